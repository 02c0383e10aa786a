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
    for (const char16_t* t : { u"mr", u"mrs", u"ms", u"dr" })
        if (letters.compare(QStringView(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TEditorBuffer::TEditorBuffer(TEditorInfo& AInfo)
    : EditorInfo(AInfo)
    , FCurrentSize(kInitialSize)
    , FText(kInitialSize, 0)
    , FFormat(kInitialSize, 0)
{
}

void TEditorBuffer::Clear()
{
    Resize(kInitialSize);
    std::fill(FText.begin(), FText.end(), char16_t(0));
    FFormat[0] = 0;
    FFormat[1] = 0;
    FTextLength = 0;
}

void TEditorBuffer::UpdateLength()
{
    const auto zero = std::find(FText.begin(), FText.end(), char16_t(0));
    FTextLength = std::uint32_t(zero - FText.begin());
    // The terminator and the byte after it must lie inside the buffers.
    if (FTextLength + 2 > FCurrentSize) {
        FTextLength = FCurrentSize - 2;
        FText[FTextLength] = 0;
    }
}

bool TEditorBuffer::Fits(std::uint64_t positions) const
{
    return FMaxSize == 0 || 2 * positions - 2 <= FMaxSize;
}

bool TEditorBuffer::Resize(std::uint32_t n)
{
    if (n < 2 || !Fits(n))
        return false;
    const std::uint64_t size = ((std::uint64_t(n) + kBlock) / kBlock + 1) * kBlock;
    if (size > std::numeric_limits<std::uint32_t>::max())
        return false;
    if (size == FCurrentSize)
        return true;
    try {
        FText.resize(std::size_t(size), 0);
        FFormat.resize(std::size_t(size), 0);
    } catch (const std::bad_alloc&) {
        FText.resize(FCurrentSize);
        FFormat.resize(FCurrentSize);
        return false;
    }
    FCurrentSize = std::uint32_t(size);
    if (FTextLength + 2 > FCurrentSize) {
        FTextLength = FCurrentSize - 2;
        FText[FTextLength] = 0;
    }
    return true;
}

void TEditorBuffer::MoveLinks(std::uint32_t Index, std::int64_t Delta)
{
    if (EditorInfo.eiLinks)
        EditorInfo.eiLinks->UpdateAt(Index, Delta);
}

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
    // The terminator and the byte after it move with the text.
    const std::size_t tail = FTextLength + 2 - Index;
    std::memmove(FText.data() + Index + Size, FText.data() + Index, tail * sizeof(char16_t));
    std::memmove(FFormat.data() + Index + Size, FFormat.data() + Index, tail);
    FTextLength += Size;
    MoveLinks(Index, Size);
    return true;
}

void TEditorBuffer::DeleteBuffer(std::uint32_t Index, std::uint32_t Size)
{
    if (Index >= FTextLength || Size == 0)
        return;
    Size = std::min(Size, FTextLength - Index);
    const std::size_t tail = FTextLength + 2 - (Index + Size);
    std::memmove(FText.data() + Index, FText.data() + Index + Size, tail * sizeof(char16_t));
    std::memmove(FFormat.data() + Index, FFormat.data() + Index + Size, tail);
    const std::uint32_t oldEnd = FTextLength + 2;
    FTextLength -= Size;
    std::fill(FText.begin() + FTextLength + 2, FText.begin() + oldEnd, char16_t(0));
    std::fill(FFormat.begin() + FTextLength + 2, FFormat.begin() + oldEnd, std::uint8_t(0));
    Resize(FTextLength + 2);
    MoveLinks(Index, -std::int64_t(Size));
}

bool TEditorBuffer::InsertChar(QStringView Buffer, std::uint8_t FormatByte, std::uint32_t Index)
{
    if (Buffer.size() > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        return false;
    const auto count = std::uint32_t(Buffer.size());
    if (!InsertBuffer(Index, count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const char16_t c = Buffer[i].unicode();
        FText[Index + i] = c;
        FFormat[Index + i] = (c == chCR || c == chLF || c == 0) ? 0 : FormatByte;
    }
    return true;
}

bool TEditorBuffer::DeleteChar(std::uint32_t Index, std::uint32_t Count)
{
    DeleteBuffer(Index, Count);
    return true;
}

std::uint8_t TEditorBuffer::FormatAt(std::uint32_t Idx) const
{
    if (Idx >= FCurrentSize)
        Idx = FTextLength;
    std::int64_t i = Idx;
    while (i >= 0 && IsLineBreakChar(FText[std::size_t(i)]))
        --i;
    return i < 0 ? 0 : FFormat[std::size_t(i)] & FormatMask;
}

bool TEditorBuffer::AddFormatText(QStringView TBuf, std::span<const std::uint8_t> FBuf)
{
    const std::uint64_t n = std::uint64_t(TBuf.size());
    if (FBuf.size() < n + 2)
        return false;
    const std::uint32_t gap = FTextLength == 0 ? 0 : 4;
    const std::uint64_t needed = std::uint64_t(FTextLength) + gap + n + 2;
    if (needed > std::numeric_limits<std::uint32_t>::max() || !Fits(needed))
        return false;
    if (needed > FCurrentSize && !Resize(std::uint32_t(needed)))
        return false;
    std::uint32_t at = FTextLength;
    for (std::uint32_t k = 0; k < gap; ++k, ++at) {
        FText[at] = (k % 2 == 0) ? chCR : chLF;
        FFormat[at] = 0;
    }
    std::copy(TBuf.utf16(), TBuf.utf16() + n, FText.begin() + at);
    std::copy(FBuf.begin(), FBuf.begin() + std::ptrdiff_t(n + 2), FFormat.begin() + at);
    FText[at + n] = 0;
    FTextLength = at + std::uint32_t(n);
    UpdateLength();
    return true;
}

bool TEditorBuffer::LoadTextFrom(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 chars = file.size() / 2;
    if (chars + 2 > qint64(std::numeric_limits<std::uint32_t>::max()) || !Fits(std::uint64_t(chars) + 2))
        return false;
    const QByteArray bytes = file.read(chars * 2);
    if (bytes.size() != chars * 2)
        return false;
    if (!Resize(std::uint32_t(chars) + 2))
        return false;
    std::fill(FText.begin(), FText.end(), char16_t(0));
    std::fill(FFormat.begin(), FFormat.end(), std::uint8_t(0));
    for (qint64 i = 0; i < chars; ++i)
        FText[std::size_t(i)] = char16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    UpdateLength();
    return true;
}

void TEditorBuffer::DeleteParas(std::uint8_t FormatID)
{
    std::uint32_t pos = 0;
    while (pos <= FTextLength) {
        std::uint32_t end = pos;
        while (end < FTextLength && FText[end] != chCR)
            ++end;
        if (end == FTextLength) {
            if (FFormat[end] == FormatID) {
                DeleteBuffer(pos, FTextLength - pos);
                const bool hasPrevious = pos >= 2 && FText[pos - 2] == chCR;
                FFormat[FTextLength] = hasPrevious ? FFormat[pos - 2] : 0;
                FFormat[FTextLength + 1] = hasPrevious ? FFormat[pos - 1] : 0;
            }
            return;
        }
        if (FFormat[end] == FormatID)
            DeleteBuffer(pos, end + 2 - pos);
        else
            pos = end + 2;
    }
}

void TEditorBuffer::DeleteDoubleSpaceParas()
{
    std::uint32_t pos = 0;
    bool previousEmpty = true; // the first paragraph counts as following an empty one
    while (pos < FTextLength) {
        if (FText[pos] == chCR) {
            if (previousEmpty) {
                DeleteBuffer(pos, 2);
                continue;
            }
            previousEmpty = true;
            pos += 2;
            continue;
        }
        std::uint32_t end = pos;
        while (end < FTextLength && FText[end] != chCR)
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
    return Text().mid(start, qsizetype(end + 1) - qsizetype(start)).toString();
}

bool TEditorBuffer::GetWordRangeAt(std::uint32_t Idx, std::uint32_t& AStart, std::uint32_t& AEnd) const
{
    if (FTextLength == 0 || Idx >= FTextLength)
        return false;
    std::int64_t k = Idx;
    while (k >= 0 && !IsWordBreakChar(FText[std::size_t(k)]))
        --k;
    const auto start = std::uint32_t(k + 1);
    std::uint32_t end = start;
    while (end < FTextLength && !IsWordBreakChar(FText[end]))
        ++end;
    AStart = start;
    AEnd = end - 1;
    return true;
}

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
    while (from > 0 && !EndsAbbreviation(FText[from - 1]))
        --from;
    return !IsTitleAbbreviation(QStringView(FText.data() + from, qsizetype(Idx - from)));
}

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
        const char16_t c = FText[i];
        if (IsWordBreakChar(c) && !(c == u' ' && FText[i + 1] == u' '))
            return i + 1;
    }
    return FTextLength;
}

std::uint32_t TEditorBuffer::LeftWord(std::uint32_t Idx) const
{
    Idx = std::min(Idx, FTextLength);
    if (Idx < 1)
        return 0;
    std::uint32_t i = Idx - 1;
    while (i > 0) {
        const char16_t before = FText[i - 1];
        const bool doubleBlank = before == u' ' && i >= 2 && FText[i - 2] == u' ';
        if (IsWordBreakChar(before) && !doubleBlank)
            break;
        --i;
    }
    return i;
}
