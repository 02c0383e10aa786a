#pragma once
// One undo snapshot: the first visible line, the caret and the whole document as GetData made it.

#include <QByteArray>

#include <cstdint>

class TUndoInfo {
public:
    // Takes the block; it lives as long as the snapshot.
    void SetUndo(std::int32_t ATop, std::int32_t AIdx, QByteArray ABuf)
    {
        uiTopIndex = ATop;
        uiIndex = AIdx;
        uiBuffer = std::move(ABuf);
        uiBufSize = std::uint32_t(uiBuffer.size());
    }

    std::int32_t uiTopIndex { 0 };
    std::int32_t uiIndex { -1 };
    QByteArray uiBuffer;
    std::uint32_t uiBufSize { 0 };
};
