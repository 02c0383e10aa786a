/*
 * Sets, clears and tests a mark kept as one bit of a character's format byte in the editor buffer.
 * Range, word and whole-text calls all end in TTextMarks::Set, which changes the bytes in place
 * and then asks for a repaint.
 */
#include "richtext/engine/TextMarks.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorTypes.h"

#include <algorithm>

namespace {

bool IsMarkable(char16_t c)
{
    // The format byte of these characters holds something else, such as an object's id, which a
    // mark bit would alter.
    return c != chCR && c != chLF && c != 0 && c != chObject;
}

} // namespace

// Marks change how characters are drawn, not how they are laid out: the bits are set in place and
// the control repaints.
void TTextMarks::Set(TEditorInfo& AInfo, std::uint32_t AStart, std::uint32_t AEnd, bool AOn)
{
    TEditorBuffer& buffer = AInfo.Buffer();
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    // The terminator's bytes hold the last paragraph's format, never a mark.
    const std::uint32_t last = std::min(AEnd, buffer.TextLength());
    // AEnd is inclusive, but the text length bounds the loop: in a text of 10, a range 8 to 20
    // touches 8 and 9.
    for (std::uint32_t i = AStart; i <= last && i < buffer.TextLength(); ++i) {
        if (!IsMarkable(buffer.CharAt(i)))
            continue;
        const std::uint8_t b = buffer.FormatByte(i);
        // Both branches keep the format bits under FormatMask, so clearing a mark brings back the
        // plain format.
        buffer.SetFormatByte(i, AOn ? std::uint8_t(b | TEditorBuffer::MarkBit) : std::uint8_t(b & TEditorBuffer::FormatMask));
    }
    AInfo.RepaintParent();
}

namespace {

void MarkWord(TEditorInfo& AInfo, std::uint32_t idx, bool AOn)
{
    std::uint32_t start = 0, end = 0;
    // No word at idx, or an empty range, changes nothing and skips the repaint.
    if (!AInfo.EditorBuffer().GetWordRangeAt(idx, start, end) || end < start)
        return;
    TTextMarks::Set(AInfo, start, end, AOn);
}

} // namespace

void MarkRange(TEditorInfo& AInfo, std::uint32_t AStart, std::uint32_t AEnd)
{
    TTextMarks::Set(AInfo, AStart, AEnd, true);
}

void UnMarkRange(TEditorInfo& AInfo, std::uint32_t AStart, std::uint32_t AEnd)
{
    TTextMarks::Set(AInfo, AStart, AEnd, false);
}

void ClearMarks(TEditorInfo& AInfo)
{
    TTextMarks::Set(AInfo, 0, AInfo.EditorBuffer().TextLength(), false);
}

void MarkWordAt(TEditorInfo& AInfo, std::uint32_t idx)
{
    MarkWord(AInfo, idx, true);
}

void UnMarkWordAt(TEditorInfo& AInfo, std::uint32_t idx)
{
    MarkWord(AInfo, idx, false);
}

bool IsMarkedAt(const TEditorInfo& AInfo, std::uint32_t idx)
{
    const TEditorBuffer& buffer = AInfo.EditorBuffer();
    // The bound is tested first, so no format byte is read for an idx at or past the end.
    return idx < buffer.TextLength() && (buffer.FormatByte(idx) & TEditorBuffer::MarkBit) != 0;
}
