#pragma once
// A stack of whole-document snapshots: each keeps the first shown character, the caret and the
// document stream; undoing loads the newest back into the control.

#include "foundation/Result.h"
#include "richtext/engine/UndoInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class TEditorProcessor;

class TUndoOperator {
public:
    explicit TUndoOperator(TEditorProcessor* AInfo) : EditorInfo(AInfo) { }

    int Count() const { return int(List.size()); }
    // Pushes the document as it is now; with a capacity, the oldest snapshot makes room. Nothing
    // when the document gives no data.
    void CreateUndo();
    // Loads the newest snapshot back, with its top line and caret, and drops it; nothing when
    // the stack is empty. A snapshot that does not read back is refused and stays.
    Result<void> Undo();
    void ClearLast();
    void Clear() { List.clear(); }
    const TUndoInfo* Items(int Index) const;

    std::vector<std::unique_ptr<TUndoInfo>> List;
    TEditorProcessor* EditorInfo { nullptr };
    // 0: no limit.
    std::int32_t Max { 0 };
};
