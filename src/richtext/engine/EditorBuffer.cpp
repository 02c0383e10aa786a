/*
 * Keeps a document's text and one format byte per character in two parallel arrays that share a
 * movable gap, so that edits in one place move little memory. Two positions follow the text: the
 * zero terminator and one more, whose format bytes belong to the last paragraph. InsertBuffer and
 * DeleteBuffer do the basic edits and shift the hyperlinks with them; code that fills the arrays
 * directly closes the gap first and sets the length afterwards. The word and sentence searches
 * work on logical indexes, which do not count the gap.
 */
#include "richtext/engine/EditorBuffer.h"

#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/HyperLinks.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::uint32_t kInitialSize = 256;
constexpr std::uint64_t kBlock = 512;

// The characters that end the letters before a period when looking for an abbreviation.
constexpr bool EndsAbbreviation(char16_t c)
{
    switch (c) {
    case u' ': case u'\r': case u'\n': case 0: case u'.': case u'!': case u'?': case u',': case u':':
    case u';': case u'-':
        return true;
    default:
        return false;
    }
}

bool IsTitleAbbreviation(QStringView letters)
{
    // IsSentenceEnd has room for three letters; a longer title here needs its limit and its array
    // raised as well.
    for (const char16_t* t : { u"mr", u"mrs", u"ms", u"dr" })
        if (letters.compare(QStringView(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Both arrays hold FCurrentSize positions, and each resize must keep them equal, since one raw
// index serves both.
TEditorBuffer::TEditorBuffer(TEditorInfo& AInfo)
    : EditorInfo(AInfo)
    , FCurrentSize(kInitialSize)
    , FText(kInitialSize, 0)
    , FFormat(kInitialSize, 0)
{
}

void TEditorBuffer::Clear()
{
    // Rounding makes this 1024 positions, not 256. If it is refused, the present buffers stay in
    // use and are emptied below.
    Resize(kInitialSize);
    CloseGap();
    std::fill(FText.begin(), FText.end(), char16_t(0));
    FFormat[0] = 0;
    FFormat[1] = 0;
    FTextLength = 0;
    FGapStart = Content();
}

// Logical indexes stay the same; just the raw place of the characters between the old and new gap
// start changes. It is const but moves memory, so even a reading call can make a pointer from an
// earlier Span stale.
void TEditorBuffer::MoveGap(std::uint32_t At) const
{
    const std::uint32_t gap = GapSize();
    if (At == FGapStart || gap == 0) {
        FGapStart = At;
        return;
    }
    char16_t* text = FText.data();
    std::uint8_t* formats = FFormat.data();
    if (At < FGapStart) {
        // [At, FGapStart) moves up behind the gap.
        const std::size_t n = FGapStart - At;
        std::memmove(text + At + gap, text + At, n * sizeof(char16_t));
        std::memmove(formats + At + gap, formats + At, n);
    } else {
        // What followed the gap up to At moves down in front of it.
        const std::size_t n = At - FGapStart;
        std::memmove(text + FGapStart, text + FGapStart + gap, n * sizeof(char16_t));
        std::memmove(formats + FGapStart, formats + FGapStart + gap, n);
    }
    FGapStart = At;
    // With the gap at the end, the spare space is zeroed, so the arrays read as plain
    // zero-terminated text.
    if (At == Content()) {
        std::fill(text + At, text + FCurrentSize, char16_t(0));
        std::fill(formats + At, formats + FCurrentSize, std::uint8_t(0));
    }
}

// Gives pointers to a range that is contiguous in both arrays. They hold until the gap moves or
// the buffers are resized.
TEditorBuffer::TSpan TEditorBuffer::Span(std::uint32_t From, std::uint32_t Count) const
{
    const std::uint64_t end = std::uint64_t(From) + Count;
    if (end > Content()) {
        CloseGap();
        return { FText.data() + From, FFormat.data() + From };
    }
    if (FGapStart > From && FGapStart < end) {
        // To the nearer end of the range: at most Count positions move.
        MoveGap(FGapStart - From <= end - FGapStart ? From : std::uint32_t(end));
    }
    const std::size_t at = From < FGapStart ? From : std::size_t(From) + GapSize();
    return { FText.data() + at, FFormat.data() + at };
}

QStringView TEditorBuffer::TextSpan(std::uint32_t From, std::uint32_t Count) const
{
    if (From >= FTextLength)
        return {};
    // The terminator is left out, however large Count is.
    Count = std::min(Count, FTextLength - From);
    return QStringView(Span(From, Count).Text, qsizetype(Count));
}

void TEditorBuffer::SetFormatByte(std::uint32_t Idx, std::uint8_t Value)
{
    if (Idx >= Content())
        return;
    // Positions from the gap start on lie GapSize() further up in the raw arrays. The two
    // positions after the text are accepted too, as the last paragraph's bytes are there.
    FFormat[Idx < FGapStart ? Idx : std::size_t(Idx) + GapSize()] = Value;
}

// Takes the length anew from the first zero, for text stored directly in the array; a zero inside
// the text therefore ends it.
void TEditorBuffer::UpdateLength()
{
    CloseGap();
    const auto zero = std::find(FText.begin(), FText.end(), char16_t(0));
    FTextLength = std::uint32_t(zero - FText.begin());
    // The terminator and the byte after it must lie inside the buffers.
    if (FTextLength + 2 > FCurrentSize) {
        FTextLength = FCurrentSize - 2;
        FText[FTextLength] = 0;
    }
    FGapStart = Content();
}

bool TEditorBuffer::Fits(std::uint64_t positions) const
{
    // FMaxSize counts bytes, and 0 means no limit. The positions include the two after the text,
    // of which one is the terminator: 10 characters are 12 positions and 22 bytes.
    return FMaxSize == 0 || 2 * positions - 2 <= FMaxSize;
}

// Makes room for n positions, the two after the text included, and can shrink the buffers as well
// as grow them. A result of false leaves text and size as they were.
bool TEditorBuffer::Resize(std::uint32_t n)
{
    if (n < 2 || !Fits(n))
        return false;
    // Leaves more than one block spare: 258 positions give 1024, and 512 give 1536.
    const std::uint64_t size = ((std::uint64_t(n) + kBlock) / kBlock + 1) * kBlock;
    if (size > std::numeric_limits<std::uint32_t>::max())
        return false;
    if (size == FCurrentSize)
        return true;
    // A new size is rare (once a block of 512): the text is laid out plainly first.
    CloseGap();
    try {
        FText.resize(std::size_t(size), 0);
        FFormat.resize(std::size_t(size), 0);
    } catch (const std::bad_alloc&) {
        // The first array may have grown before the second failed, so both go back to the old
        // size; FCurrentSize is not changed until both have succeeded.
        FText.resize(FCurrentSize);
        FFormat.resize(FCurrentSize);
        return false;
    }
    FCurrentSize = std::uint32_t(size);
    if (FTextLength + 2 > FCurrentSize) {
        FTextLength = FCurrentSize - 2;
        FText[FTextLength] = 0;
    }
    FGapStart = Content();
    return true;
}

void TEditorBuffer::MoveLinks(std::uint32_t Index, std::int64_t Delta)
{
    EditorInfo.Links().UpdateAt(Index, Delta);
}

// Opens Size zeroed positions at Index, where Index may be the text's end. The checks and the
// resize come before any edit, so a refusal leaves text and links unchanged.
bool TEditorBuffer::InsertBuffer(std::uint32_t Index, std::uint32_t Size)
{
    if (Index > FTextLength)
        return false;
    if (Size == 0)
        return true;
    const std::uint64_t needed = std::uint64_t(FTextLength) + Size + 2;
    if (needed > std::numeric_limits<std::uint32_t>::max() || !Fits(needed))
        return false;
    if (needed > FCurrentSize && !Resize(std::uint32_t(needed)))
        return false;
    // The opened positions are the gap's first ones, zeroed; the gap then starts behind them, so
    // the caller writes them in place.
    MoveGap(Index);
    std::fill_n(FText.data() + Index, Size, char16_t(0));
    std::fill_n(FFormat.data() + Index, Size, std::uint8_t(0));
    FGapStart = Index + Size;
    FTextLength += Size;
    // Links at or behind the edit shift by the signed count: positive here, negative in
    // DeleteBuffer.
    MoveLinks(Index, Size);
    return true;
}

void TEditorBuffer::DeleteBuffer(std::uint32_t Index, std::uint32_t Size)
{
    if (Index >= FTextLength || Size == 0)
        return;
    // Stops at the text's end, so the terminator and the position after it survive with their
    // format bytes.
    Size = std::min(Size, FTextLength - Index);
    // The removed positions, just behind the gap, join it.
    MoveGap(Index);
    FTextLength -= Size;
    // May shrink the buffers. The result can be ignored, because the old size still holds the
    // shorter text.
    Resize(FTextLength + 2);
    MoveLinks(Index, -std::int64_t(Size));
}

// Buffer must not view this object's own text: the gap moves, and the arrays may be reallocated,
// before it is read.
bool TEditorBuffer::InsertChar(QStringView Buffer, std::uint8_t FormatByte, std::uint32_t Index)
{
    if (Buffer.size() > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        return false;
    const auto count = std::uint32_t(Buffer.size());
    if (!InsertBuffer(Index, count))
        return false;
    // The new positions lie in front of the gap.
    for (std::uint32_t i = 0; i < count; ++i) {
        const char16_t c = Buffer[i].unicode();
        FText[Index + i] = c;
        // The byte of a line break holds paragraph data, not a character format, so FormatByte
        // must not go there.
        FFormat[Index + i] = (c == chCR || c == chLF || c == 0) ? 0 : FormatByte;
    }
    return true;
}

bool TEditorBuffer::DeleteChar(std::uint32_t Index, std::uint32_t Count)
{
    DeleteBuffer(Index, Count);
    return true;
}

// Steps left over line breaks, whose bytes are no character formats: in "ab" followed by CR LF,
// index 3 gives the format of "b". With no character to the left the result is 0.
std::uint8_t TEditorBuffer::FormatAt(std::uint32_t Idx) const
{
    if (Idx >= FCurrentSize)
        Idx = FTextLength;
    std::int64_t i = Idx;
    while (i >= 0 && IsLineBreakChar(CharAt(std::uint32_t(i))))
        --i;
    return i < 0 ? 0 : FormatByte(std::uint32_t(i)) & FormatMask;
}

bool TEditorBuffer::AddFormatText(QStringView TBuf, std::span<const std::uint8_t> FBuf)
{
    const std::uint64_t n = std::uint64_t(TBuf.size());
    // The two extra bytes are the paragraph bytes of the added text's last paragraph.
    if (FBuf.size() < n + 2)
        return false;
    // Two CR LF pairs set the new text off by an empty paragraph. With 10 characters present and 5
    // added, the new text starts at 14 and the length becomes 19.
    const std::uint32_t gap = FTextLength == 0 ? 0 : 4;
    const std::uint64_t needed = std::uint64_t(FTextLength) + gap + n + 2;
    if (needed > std::numeric_limits<std::uint32_t>::max() || !Fits(needed))
        return false;
    if (needed > FCurrentSize && !Resize(std::uint32_t(needed)))
        return false;
    CloseGap();
    std::uint32_t at = FTextLength;
    for (std::uint32_t k = 0; k < gap; ++k, ++at) {
        FText[at] = (k % 2 == 0) ? chCR : chLF;
        FFormat[at] = 0;
    }
    std::copy(TBuf.utf16(), TBuf.utf16() + n, FText.begin() + at);
    std::copy(FBuf.begin(), FBuf.begin() + std::ptrdiff_t(n + 2), FFormat.begin() + at);
    FText[at + n] = 0;
    FTextLength = at + std::uint32_t(n);
    // Must be set before UpdateLength, whose CloseGap would otherwise move characters that are
    // already in place.
    FGapStart = Content();
    UpdateLength();
    return true;
}

Result<void> TEditorBuffer::LoadTextFrom(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(TError { TReadError::Io, 0, file.errorString() });
    // Two bytes make a character, low byte first; an odd last byte is ignored.
    const qint64 chars = file.size() / 2;
    if (chars + 2 > qint64(std::numeric_limits<std::uint32_t>::max()) || !Fits(std::uint64_t(chars) + 2))
        return Fail(TError { TReadError::Refused, 0, QStringLiteral("The text is longer than a document may be") });
    const QByteArray bytes = file.read(chars * 2);
    if (bytes.size() != chars * 2)
        return Fail(TError { TReadError::Io, bytes.size(), file.errorString() });
    if (!Resize(std::uint32_t(chars) + 2))
        return Fail(TError { TReadError::Refused, 0, QStringLiteral("No memory for the text") });
    // The gap has to be at the end before the arrays are filled, so that UpdateLength finds
    // nothing to move.
    CloseGap();
    std::fill(FText.begin(), FText.end(), char16_t(0));
    std::fill(FFormat.begin(), FFormat.end(), std::uint8_t(0));
    for (qint64 i = 0; i < chars; ++i)
        FText[std::size_t(i)] = char16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    UpdateLength();
    FLastError = {};
    return {};
}

// A paragraph's format is the byte at its CR, or at the terminator for the last one. The loop
// includes pos equal to FTextLength so that an empty last paragraph is checked too.
void TEditorBuffer::DeleteParas(std::uint8_t FormatID)
{
    std::uint32_t pos = 0;
    while (pos <= FTextLength) {
        std::uint32_t end = pos;
        while (end < FTextLength && CharAt(end) != chCR)
            ++end;
        if (end == FTextLength) {
            if (FormatByte(end) == FormatID) {
                DeleteBuffer(pos, FTextLength - pos);
                // The text now ends at pos, behind the previous paragraph's CR LF. The empty
                // paragraph left there takes over that pair's two bytes, or zeros when nothing
                // precedes it.
                const bool hasPrevious = pos >= 2 && CharAt(pos - 2) == chCR;
                const std::uint8_t format = hasPrevious ? FormatByte(pos - 2) : 0;
                const std::uint8_t align = hasPrevious ? FormatByte(pos - 1) : 0;
                SetFormatByte(FTextLength, format);
                SetFormatByte(FTextLength + 1, align);
            }
            return;
        }
        if (FormatByte(end) == FormatID)
            DeleteBuffer(pos, end + 2 - pos);
        else
            pos = end + 2;
    }
}

// Reduces each run of empty paragraphs to one and removes those at the start: CR LF, "a", three CR
// LF pairs and "b" become "a", two pairs and "b".
void TEditorBuffer::DeleteDoubleSpaceParas()
{
    std::uint32_t pos = 0;
    bool previousEmpty = true; // the first paragraph counts as following an empty one
    while (pos < FTextLength) {
        if (CharAt(pos) == chCR) {
            if (previousEmpty) {
                DeleteBuffer(pos, 2);
                continue;
            }
            previousEmpty = true;
            pos += 2;
            continue;
        }
        std::uint32_t end = pos;
        while (end < FTextLength && CharAt(end) != chCR)
            ++end;
        if (end == FTextLength)
            return;
        previousEmpty = false;
        pos = end + 2;
    }
}

QString TEditorBuffer::GetWordAt(std::uint32_t Idx) const
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    if (!GetWordRangeAt(Idx, start, end))
        return {};
    return TextSpan(start, end + 1 - start).toString();
}

// AEnd is the word's last character, not the position after it. On a break character the range is
// the word that follows: index 2 in "ab cd" gives 3 to 4. If another break follows, AEnd is AStart
// - 1, which GetWordAt turns into an empty string.
bool TEditorBuffer::GetWordRangeAt(std::uint32_t Idx, std::uint32_t& AStart, std::uint32_t& AEnd) const
{
    if (FTextLength == 0 || Idx >= FTextLength)
        return false;
    std::int64_t k = Idx;
    while (k >= 0 && !IsWordBreakChar(CharAt(std::uint32_t(k))))
        --k;
    const auto start = std::uint32_t(k + 1);
    std::uint32_t end = start;
    while (end < FTextLength && !IsWordBreakChar(CharAt(end)))
        ++end;
    AStart = start;
    // Cannot wrap below 0: a start of 0 means the character at Idx belongs to the word, so end is
    // at least 1.
    AEnd = end - 1;
    return true;
}

// A period does not count after a title: in "Dr. No" the one at index 2 ends nothing, while the
// one in "Hi." does.
bool TEditorBuffer::IsSentenceEnd(std::uint32_t Idx) const
{
    const char16_t c = CharAt(Idx);
    if (c == chCR || c == chLF || c == 0 || c == u'!' || c == u'?' || c == u';')
        return true;
    if (c != u'.')
        return false;
    if (Idx < 2)
        return true;
    std::uint32_t from = Idx;
    while (from > 0 && !EndsAbbreviation(CharAt(from - 1)))
        --from;
    // No title is longer than three letters.
    if (Idx - from > 3)
        return true;
    char16_t letters[3] = {};
    for (std::uint32_t i = from; i < Idx; ++i)
        letters[i - from] = CharAt(i);
    return !IsTitleAbbreviation(QStringView(letters, qsizetype(Idx - from)));
}

// AStart is the position after the previous end mark, blanks included, and AEnd is the closing
// mark itself or the text's end. Index 5 in "Hi. Go on!" gives 3 and 9; an index on a mark gives
// the sentence after it.
bool TEditorBuffer::GetSentenceRangeAt(std::uint32_t Idx, std::uint32_t& AStart, std::uint32_t& AEnd) const
{
    if (FTextLength == 0 || Idx >= FTextLength)
        return false;
    std::uint32_t start = Idx;
    while (start > 0 && !IsSentenceEnd(start))
        --start;
    if (IsSentenceEnd(start))
        ++start;
    std::uint32_t end = start;
    while (end < FTextLength && !IsSentenceEnd(end))
        ++end;
    AStart = start;
    AEnd = end;
    return true;
}

std::uint32_t TEditorBuffer::RightWord(std::uint32_t Idx) const
{
    for (std::uint32_t i = Idx; i < FTextLength; ++i) {
        const char16_t c = CharAt(i);
        // A blank followed by another is passed over, so a run of blanks counts as one break: from
        // 0 in "ab  cd" the result is 4. Reading i + 1 at the last character meets the terminator.
        if (IsWordBreakChar(c) && !(c == u' ' && CharAt(i + 1) == u' '))
            return i + 1;
    }
    return FTextLength;
}

std::uint32_t TEditorBuffer::LeftWord(std::uint32_t Idx) const
{
    Idx = std::min(Idx, FTextLength);
    if (Idx < 1)
        return 0;
    // Starting one to the left makes a call at a word's start go to the word before: in "ab cd", 5
    // gives 3 and 3 gives 0.
    std::uint32_t i = Idx - 1;
    while (i > 0) {
        const char16_t before = CharAt(i - 1);
        const bool doubleBlank = before == u' ' && i >= 2 && CharAt(i - 2) == u' ';
        if (IsWordBreakChar(before) && !doubleBlank)
            break;
        --i;
    }
    return i;
}
