/*
 * Keeps whole-document snapshots and loads the newest back through the control. CreateUndo adds at
 * the back and drops from the front when the limit is reached; Undo and ClearLast take from the
 * back. Undo drops a snapshot only once the control, if there is one, has loaded it.
 */
#include "richtext/engine/UndoOperator.h"

#include "richtext/engine/EditorHost.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"

#include <span>

void TUndoOperator::CreateUndo()
{
    if (!EditorInfo)
        return;
    QByteArray data = EditorInfo->EditorBuffer().GetData();
    if (data.isEmpty())
        return;
    // The room is made only for a snapshot that exists.
    if (Max > 0 && Count() >= Max)
        List.erase(List.begin());
    const TEditorLines& lines = EditorInfo->Lines();
    auto info = std::make_unique<TUndoInfo>();
    info->SetUndo(std::int32_t(lines.At(lines.TopLine())), std::int32_t(EditorInfo->eiIndex()), std::move(data));
    List.push_back(std::move(info));
}

Result<void> TUndoOperator::Undo()
{
    if (List.empty() || !EditorInfo)
        return {};
    // A reference into the list, so the entry may be removed only after its last use below.
    const TUndoInfo& last = *List.back();
    if (TEditorHost* control = EditorInfo->Parent()) {
        EditorInfo->SetUndoing(true);
        const Result<void> loaded =
            control->SetData(std::as_bytes(std::span(last.uiBuffer.constData(), std::size_t(last.uiBuffer.size()))));
        // Cleared before the result is examined, so a refused load does not leave the document in
        // its undoing state.
        EditorInfo->SetUndoing(false);
        KY_TRY(loaded);
        control->SetTopIndex(last.uiTopIndex);
        control->SetCaretIndex(last.uiIndex);
    }
    List.pop_back();
    return {};
}

void TUndoOperator::ClearLast()
{
    if (!List.empty())
        List.pop_back();
}

const TUndoInfo* TUndoOperator::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? List[std::size_t(Index)].get() : nullptr;
}
