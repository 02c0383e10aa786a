// Hyperlinks and comments in the editor, and the clipboard.

#include "richtext/editor/FormatEditor.h"

#include "richtext/editor/HyperlinkFrm.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/UndoOperator.h"

#include <QPointer>

// Notes, meaning links and comments, are kept on ranges of text, and the clipboard commands work
// on the selection. Editing a link takes two steps: SetHyperLink selects the note's range and
// opens the popup, and HyperlinkDone later applies the answer to the selection it finds then, so
// the selection carries the range between them. Note changes go straight to the processor's
// Links() and are followed by RefreshContent where the view must show them. Paste goes through
// ReplaceRangeWith, and cut copies before it deletes.
void TFormatEditor::AddHyperlink(int AStart, int AEnd, const QString& AText, int AData, const QString& AComment)
{
    FInfo->Links().SetHyperLinkAt(AStart, AEnd, AText, AData, AComment);
}

void TFormatEditor::SetHyperLink(int Kind)
{
    const bool asComment = Kind != 0;
    TLinkItem* note = FInfo->Links().HyperLinkAt(FInfo->eiIndex());
    if (!note && !FInfo->eiSelecting())
        return;
    QString target;
    int number = 0;
    if (note) {
        target = note->Info.Text();
        number = note->Info.ikData;
        // Selects the whole note, not just the caret's place in it: with a note from 10 to 15 and
        // the caret at 12, HyperlinkDone later works on 10 to 15.
        FInfo->SetSelText(std::uint32_t(note->Info.ikStart), std::uint32_t(note->Info.ikEnd));
    }
    if (asComment)
        return;
    // The popup's answer may come after the editor is destroyed; the guarded pointer is null by
    // then and the answer is dropped.
    QPointer<TFormatEditor> self(this);
    ShowHyperlinkPopup(FInfo->GetSelText(), target, number, [self](QObject* Sender, bool ARemove) {
        if (self)
            self->HyperlinkDone(Sender, ARemove);
    });
}

void TFormatEditor::HyperlinkDone(QObject* Sender, bool ARemove)
{
    const std::uint32_t low = FInfo->SelectionLow();
    const std::uint32_t high = FInfo->SelectionHigh();
    if (ARemove) {
        FInfo->Links().RemoveAt(low, high);
    } else if (auto* popup = dynamic_cast<THyperlinkFrm*>(Sender)) {
        // An empty range has no text to carry a link.
        if (low == high)
            return;
        FInfo->Links().SetHyperLinkAt(std::int32_t(low), std::int32_t(high), popup->Text(), popup->Data(), {});
    } else {
        return;
    }
    // A removed note may be the one under the pointer.
    SetHotspot(nullptr);
    RefreshContent();
    DoChanged();
}

void TFormatEditor::ClearHyperlinks()
{
    SetHotspot(nullptr);
    FInfo->Links().Clear();
    FInfo->SetCurrentHotspot(nullptr);
    RefreshContent();
}

void TFormatEditor::BrowseHyperLinks()
{
}

// Looks the note up at the caret, not at X and Y, so the caret must already stand where the press
// was. The coordinates only rule out presses beside the note.
bool TFormatEditor::LinkClickAt(int X, int Y)
{
    const std::uint32_t caret = FInfo->eiIndex();
    if (FInfo->CharAt(caret) == chObject)
        return false;
    TLinkItem* note = FInfo->Links().HyperLinkAt(caret);
    if (!note)
        return false;
    TEditorLines& lines = FInfo->Lines();
    const int line = lines.GetLineAtPoint(int(Y + ViewOrigin().y() - lines.AbsTopLinePos()));
    if (line < 0)
        return false;
    // Only a line that holds part of the note: a press on another line places the caret there.
    const std::int64_t lineStart = lines.At(line);
    // The last line has no successor, so its end is one past the text: with 20 characters it is
    // 21, and a note starting at 20 still counts.
    const std::int64_t lineEnd = line + 1 < lines.Count() ? std::int64_t(lines.At(line + 1)) : std::int64_t(FInfo->TextLength()) + 1;
    if (note->Info.ikEnd < lineStart || note->Info.ikStart >= lineEnd)
        return false;
    if (X > GetCaretOffset(line, note->Info.ikEnd).x())
        return false;
    if (note->IsComment()) {
        if (OnCommentClick)
            OnCommentClick(this, X, Y, note->CommentInfo());
    } else if (OnHyperLink) {
        OnHyperLink(this, &note->Info);
    }
    // The press counts as handled even when no handler is assigned.
    return true;
}

// The clipboard.

bool TFormatEditor::CanPaste()
{
    return TEditorBuffer::CanPaste();
}

void TFormatEditor::EditCopy()
{
    if (FInfo->eiSelecting())
        FInfo->EditorBuffer().CopyToClipboard(FInfo->SelectionLow(), FInfo->SelectionHigh());
}

void TFormatEditor::EditCut()
{
    if (!FInfo->eiSelecting())
        return;
    // The copy must come first, because deleting the block takes away the text it reads.
    EditCopy();
    // A document that may not change is only copied from.
    if (CanModify())
        DeleteBlock();
}

void TFormatEditor::EditPaste()
{
    // An empty clipboard leaves the selection as it is.
    if (!CanModify() || !CanPaste())
        return;
    const bool selected = FInfo->eiSelecting();
    const std::uint32_t from = selected ? FInfo->SelectionLow() : FInfo->eiIndex();
    const std::uint32_t to = selected ? FInfo->SelectionHigh() : FInfo->eiIndex();
    const std::uint32_t n = ReplaceRangeWith(from, to, [this](TEditorBuffer& Buffer, std::uint32_t Index) {
        // PasteFromClipboard takes no index, so the caret is set to the insertion point
        // beforehand.
        FInfo->Caret().SetPosition(Index);
        return Buffer.PasteFromClipboard();
    }, TEditorEditPath::Clipboard);
    if (n == 0)
        FUndoObj->ClearLast();
}
