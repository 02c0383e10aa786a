// The roads by which a document's text changes: each removes a range, writes what replaces it,
// keeps the cursor and the highlight on their text and reports the change once, so that the
// layout lays out again from the changed line and the controls follow.
#include "richtext/engine/EditorInfo.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/HyperLinks.h"

#include <QString>

#include <algorithm>
#include <vector>

std::uint32_t TEditorInfo::ReplaceRange(std::uint32_t AFrom, std::uint32_t ATo, QStringView AText,
    std::uint8_t FormatByte)
{
    // A terminator inside the text would cut the document short, and a placeholder without its
    // object names none: the one is dropped, the other becomes a blank.
    QString clean;
    if (std::any_of(AText.begin(), AText.end(), [](QChar c) { return c.unicode() == 0 || c.unicode() == chObject; })) {
        for (QChar c : AText)
            if (c.unicode() != 0)
                clean.append(c.unicode() == chObject ? QChar(u' ') : c);
        AText = clean;
    }
    // A text that would pass the buffer's limit is refused before anything is removed.
    const TEditorBuffer& buffer = *FBuffers;
    // The same ordering and clamping that Change does, needed here early for the size test. In a
    // text of 10 characters, 12 and 4 give low 4 and removed 6.
    const std::uint32_t low = std::min({ AFrom, ATo, buffer.TextLength() });
    const std::uint32_t removed = std::min(std::max(AFrom, ATo), buffer.TextLength()) - low;
    // Each character counts twice against the limit, and a limit of 0 means none. A shrinking edit
    // makes the difference negative; the unsigned sum wraps back to the right value, so 10
    // characters replaced by 4 count as 12 less.
    if (buffer.MaximumSize() != 0
        && std::uint64_t(buffer.BufferSize()) + 2 * (std::int64_t(AText.size()) - std::int64_t(removed))
            > buffer.MaximumSize())
        return 0;
    // CR LF inside the text splits the paragraph at AFrom: both halves keep its word.
    const std::uint16_t paraWord = FParas->GetParaWord(low);
    return Change(AFrom, ATo,
        [&](TEditorBuffer& buf, std::uint32_t at) -> std::uint32_t {
            // Returning 0 tells Change that nothing went in. With an empty text this makes the
            // call a plain deletion, which is still reported.
            if (AText.isEmpty() || !buf.InsertChar(AText, FormatByte, at))
                return 0;
            if (AText.contains(QChar(chCR))) {
                for (qsizetype k = 0; k < AText.size(); ++k) {
                    // The paragraph word is split over the break: the low byte on the CR, the high
                    // byte on the LF. A word of 0x0102 puts 0x02 on the CR and 0x01 on the LF.
                    if (AText[k] == QChar(chCR))
                        buf.SetFormatByte(at + std::uint32_t(k), std::uint8_t(paraWord & 0xFF));
                    else if (AText[k] == QChar(chLF))
                        buf.SetFormatByte(at + std::uint32_t(k), std::uint8_t(paraWord >> 8));
                }
            }
            return std::uint32_t(AText.size());
        },
        false);
}

std::uint32_t TEditorInfo::ReplaceRangeWith(std::uint32_t AFrom, std::uint32_t ATo, const TDocumentInserter& Insert)
{
    return Change(AFrom, ATo, Insert, false);
}

std::uint32_t TEditorInfo::InsertBreak(std::uint32_t AFrom, std::uint32_t ATo, std::uint16_t Word)
{
    return Change(AFrom, ATo,
        [Word](TEditorBuffer& buf, std::uint32_t at) -> std::uint32_t {
            static constexpr char16_t kBreak[2] = { chCR, chLF };
            // The pair goes in with format byte 0 and gets its two halves of Word just after,
            // before Change reports and anyone lays out the new paragraph.
            if (!buf.InsertChar(QStringView(kBreak, 2), 0, at))
                return 0;
            buf.SetFormatByte(at, std::uint8_t(Word & 0xFF));
            buf.SetFormatByte(at + 1, std::uint8_t(Word >> 8));
            return 2;
        },
        false);
}

std::uint32_t TEditorInfo::InsertObjectMark(std::uint32_t AFrom, std::uint32_t ATo, std::uint8_t ID)
{
    return Change(AFrom, ATo,
        [ID](TEditorBuffer& buf, std::uint32_t at) -> std::uint32_t {
            const char16_t mark = chObject;
            // The object's ID is stored as the format byte of its placeholder. Change reads it
            // back from there when the placeholder is removed, to delete the object too.
            return buf.InsertChar(QStringView(&mark, 1), ID, at) ? 1 : 0;
        },
        false);
}

void TEditorInfo::RewriteRange(std::uint32_t AFrom, QStringView AText)
{
    // The sum is taken in 64 bits so that it cannot wrap, and text past the end of the document is
    // ignored: 5 characters at 8 in a text of 10 rewrite only 8 and 9.
    const std::uint32_t end = std::min<std::uint64_t>(std::uint64_t(AFrom) + AText.size(), TextLength());
    if (AFrom >= end)
        return;
    Change(AFrom, end,
        [&](TEditorBuffer& buf, std::uint32_t at) -> std::uint32_t {
            // A command rewrites in place; closing the gap once is fine for it.
            char16_t* text = buf.TextBuffer();
            for (std::uint32_t k = 0; at + k < end; ++k)
                text[at + k] = AText[qsizetype(k)].unicode();
            // Change uses this count for both Removed and Inserted, so the reported Delta is 0.
            return end - at;
        },
        true);
}

void TEditorInfo::ChangeFormats(std::uint32_t AFrom, std::uint32_t ATo,
    const std::function<void(TEditorBuffer& Buffer)>& Change)
{
    // Change here is the callback parameter, which hides the member function of that name. It may
    // be empty; the range is reported all the same.
    if (Change)
        Change(*FBuffers);
    FormatsChanged(AFrom, ATo);
}

void TEditorInfo::FormatsChanged(std::uint32_t AFrom, std::uint32_t ATo)
{
    if (AFrom > ATo)
        std::swap(AFrom, ATo);
    // Clamped against the length after the callback has run. No cursor has to move, because Follow
    // returns every position unchanged for a change of formats only.
    ATo = std::min(ATo, TextLength());
    AFrom = std::min(AFrom, ATo);
    TDocumentChange c;
    c.From = AFrom;
    c.Removed = c.Inserted = ATo - AFrom;
    c.FormatsOnly = true;
    Report(c);
}

void TEditorInfo::DeleteParagraphs(std::uint8_t FormatID)
{
    const std::uint32_t before = TextLength();
    FBuffers->DeleteParas(FormatID);
    // The change is reported as the whole text replaced, and for that Follow would send every
    // cursor inside the old text to the end of the new one. The cursors are therefore held by
    // HoldCursors, before the listeners hear of the change.
    HoldCursors();
    Deselect();
    Report(TDocumentChange { 0, before, TextLength(), true, false });
}

void TEditorInfo::DeleteDoubleSpaceParagraphs()
{
    const std::uint32_t before = TextLength();
    FBuffers->DeleteDoubleSpaceParas();
    // As in DeleteParagraphs, cursors and selection are settled first, then the whole text is
    // reported as replaced.
    HoldCursors();
    Deselect();
    Report(TDocumentChange { 0, before, TextLength(), true, false });
}

// The common path of the edits above: remove, insert, shift the highlight and the cursors, report.
// The result is the number of characters inserted, so 0 may also mean that a removal alone took
// place.
std::uint32_t TEditorInfo::Change(std::uint32_t AFrom, std::uint32_t ATo, const TDocumentInserter& Insert,
    bool Rewrite)
{
    TEditorBuffer& buf = *FBuffers;
    if (AFrom > ATo)
        std::swap(AFrom, ATo);
    ATo = std::min(ATo, buf.TextLength());
    AFrom = std::min(AFrom, ATo);
    // A rewrite keeps its characters in place, so nothing counts as removed and the deletion below
    // is skipped, along with the deleting of objects.
    const std::uint32_t removed = Rewrite ? 0 : ATo - AFrom;
    if (removed == 0 && !Insert)
        return 0;
    TEditorLines& lines = *FLines;
    // Looked up before the text changes, while the line table still describes the old positions.
    const int line = lines.GetLinePos(AFrom);
    bool breaks = false;
    if (removed > 0) {
        // The IDs have to be gathered before DeleteBuffer, since they exist in the text only as
        // the format bytes of the placeholders.
        std::vector<std::uint8_t> objects;
        for (std::uint32_t i = AFrom; i < ATo; ++i) {
            const char16_t c = buf.CharAt(i);
            if (c == chObject)
                objects.push_back(buf.FormatByte(i));
            breaks = breaks || IsLineBreakChar(c);
        }
        for (std::uint8_t id : objects)
            FObjects->DeleteObject(id);
        // Even without a break character, a removal that crosses a line start disturbs the lines
        // after it. If the next line starts at 20, removing 15 up to 21 sets the flag, while 15 up
        // to 20 does not.
        if (!breaks && line + 1 < lines.Count() && ATo > lines.At(line + 1))
            breaks = true;
        AdjustHighlight(std::int32_t(AFrom), -std::int32_t(removed));
        buf.DeleteBuffer(AFrom, removed);
    }
    // The inserter runs once the gap is closed, so AFrom is its place in the shortened text. It
    // must return exactly the number of characters it put in: the highlight, the cursors and the
    // listeners all shift by that number.
    const std::uint32_t inserted = Insert ? Insert(buf, AFrom) : 0;
    if (removed == 0 && inserted == 0)
        return 0;
    if (!Rewrite && inserted > 0) {
        AdjustHighlight(std::int32_t(AFrom), std::int32_t(inserted));
        // The inserted text is scanned only when the removal has not already set the flag, and
        // only up to its first break.
        for (std::uint32_t i = AFrom; i < AFrom + inserted && !breaks; ++i)
            breaks = IsLineBreakChar(buf.CharAt(i));
    }
    TDocumentChange c;
    c.From = AFrom;
    c.Removed = Rewrite ? inserted : removed;
    c.Inserted = inserted;
    c.Breaks = breaks;
    c.FormatsOnly = Rewrite;
    // Every cursor stays on its text.
    const std::uint32_t length = buf.TextLength();
    // If 3 characters at 5 give way to 1, a cursor at 6 goes to 6 and one at 10 to 8. For a pure
    // insertion, a cursor right at AFrom ends up behind the new text.
    for (TDocumentCursor* cursor : FCursors)
        cursor->Moved(std::min(c.Follow(cursor->FPosition), length), std::min(c.Follow(cursor->FAnchor), length));
    // Reported last, so that listeners find text, highlight and cursors already in agreement.
    Report(c);
    return inserted;
}

// A whole document replaced leaves the lines behind: they follow again at the next whole layout.
Result<void> TEditorInfo::LoadData(std::span<const std::byte> Buffer)
{
    // A failed load returns here, before the cursors are touched or a layout is deferred.
    // HoldCursors has to come after the load because the new length is what bounds the cursors;
    // the loaders below keep the same order.
    KY_TRY(FBuffers->LoadData(Buffer));
    HoldCursors();
    DeferLayout();
    return {};
}

Result<void> TEditorInfo::LoadTemplate(const QString& FileName)
{
    KY_TRY(FBuffers->LoadTemplate(FileName));
    HoldCursors();
    DeferLayout();
    return {};
}

Result<void> TEditorInfo::LoadTemplateFromBuffer(std::span<const std::byte> Buf)
{
    KY_TRY(FBuffers->LoadTemplateFromBuffer(Buf));
    HoldCursors();
    DeferLayout();
    return {};
}

Result<void> TEditorInfo::LoadTemplateFromResource(TOrvResourceFile* ResFile, int ID)
{
    KY_TRY(FBuffers->LoadTemplateFromResource(ResFile, ID));
    HoldCursors();
    DeferLayout();
    return {};
}

Result<void> TEditorInfo::LoadTextFrom(const QString& FileName)
{
    KY_TRY(FBuffers->LoadTextFrom(FileName));
    HoldCursors();
    DeferLayout();
    return {};
}

void TEditorInfo::SetFormatText(QStringView AText)
{
    // Nothing is returned to test here, so the cursors and the layout are dealt with
    // unconditionally.
    FBuffers->SetFormatText(AText);
    HoldCursors();
    DeferLayout();
}

void TEditorInfo::ClearText()
{
    FObjects->Clear();
    FLinks->Clear();
    FBuffers->Clear();
    // Follows the emptying of the buffer, so that the cursors are held to the cleared text.
    HoldCursors();
    DeferLayout();
}
