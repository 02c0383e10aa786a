/*
 * Keeps the notes that sit on character ranges of a document and converts them to and from a
 * binary section. An edit reaches each note through UpdateAt, which shifts its ends, after which
 * the list drops the notes left empty. Saving writes a 16-bit count, then each note as a fixed
 * head followed by the text of a comment. Loading reads the same order into a temporary list and
 * appends it once every note has been read.
 */
#include "richtext/engine/HyperLinks.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/StreamOps.h"
#include "platform/Rounding.h"
#include "richtext/engine/FormatTables_p.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Bytes a comment takes after its head: two per UTF-16 unit plus a two-byte zero, so "abc" gives
// 8. An empty text gives 0 rather than 2, which is how a stored hyperlink is told from a comment.
// At MaxCommentLength the result is 65534, which still fits the 16-bit field.
std::uint16_t CommentSize(const QString& text)
{
    return text.isEmpty() ? 0 : std::uint16_t(2 * text.size() + 2);
}

} // namespace

THyperTextInfo THyperTextInfo::Read(TByteReader& r)
{
    // The reads follow the stored layout, 4 + 4 + 2 + 2 + 256 = 268 bytes, so their order must
    // match Write. Nothing is checked here: TLinkItem::Read tests the reader's failed() before it
    // uses the result.
    THyperTextInfo i;
    i.ikStart = r.i32();
    i.ikEnd = r.i32();
    i.ikData = r.i16();
    i.ikTextSize = r.u16();
    r.bytes(i.ikText.data(), i.ikText.size());
    return i;
}

void THyperTextInfo::Write(TByteWriter& w) const
{
    w.i32(ikStart);
    w.i32(ikEnd);
    w.i16(ikData);
    w.u16(ikTextSize);
    w.bytes(ikText.data(), ikText.size());
}

QString THyperTextInfo::Text() const
{
    return AnsiArrayToString(std::span<const std::uint8_t>(ikText));
}

void THyperTextInfo::SetText(QStringView text)
{
    // Clearing first keeps the tail of a longer earlier target out of the stored bytes and out of
    // operator==, which compares the whole array.
    ikText.fill(0);
    StringToAnsiArray(text, ikText, MaxText);
}

std::unique_ptr<TLinkItem> TLinkItem::Create(std::int32_t AStart, std::int32_t AEnd, QStringView AText, int AData)
{
    auto item = std::make_unique<TLinkItem>();
    item->Info.ikStart = AStart;
    item->Info.ikEnd = AEnd;
    item->Info.ikData = std::int16_t(AData);
    item->Info.SetText(AText);
    return item;
}

std::unique_ptr<TLinkItem> TLinkItem::CreateAsComment(std::int32_t AStart, std::int32_t AEnd, int AData,
                                                      QStringView AComment)
{
    auto item = std::make_unique<TLinkItem>();
    item->Info.ikStart = AStart;
    item->Info.ikEnd = AEnd;
    item->Info.ikData = std::int16_t(AData);
    // The stored text ends at its first zero, so a longer one would not read back.
    const qsizetype zero = AComment.indexOf(QChar(0));
    item->FText = AComment.left(zero >= 0 ? zero : AComment.size()).left(MaxCommentLength).toString();
    item->Info.ikTextSize = CommentSize(item->FText);
    return item;
}

Result<std::unique_ptr<TLinkItem>> TLinkItem::Read(TByteReader& r)
{
    const std::size_t at = r.position();
    auto item = std::make_unique<TLinkItem>();
    item->Info = THyperTextInfo::Read(r);
    if (r.failed())
        return Result<std::unique_ptr<TLinkItem>>::Fail(TReadError::Truncated, std::int64_t(at),
                                                        QStringLiteral("The link section ends inside a note"));
    const std::size_t textSize = item->Info.ikTextSize;
    if (textSize > r.remaining())
        return Result<std::unique_ptr<TLinkItem>>::Fail(TReadError::Inconsistent, std::int64_t(r.position()),
                                                        QStringLiteral("A comment's text runs past the section"));
    // UTF-16 up to its first zero; an odd last byte belongs to no character.
    bool ended = false;
    // Units after the first zero are still read, only not kept, so that the reader ends up at the
    // next note. A size of 9 reads four units and leaves one byte to skip.
    for (std::size_t i = 0; i < textSize / 2; ++i) {
        const char16_t c = r.u16();
        ended = ended || c == 0;
        if (!ended)
            item->FText.append(QChar(c));
    }
    r.skip(textSize % 2);
    return item;
}

std::unique_ptr<TLinkItem> TLinkItem::CreateFromText(QStringView AText)
{
    auto item = std::make_unique<TLinkItem>();
    const QList<QStringView> lines = AText.split(kLineBreak);
    if (lines.size() < 4)
        return item;
    // A line that is not a number becomes 0, and lines past the fourth are ignored.
    item->Info.ikStart = lines[0].toInt();
    item->Info.ikEnd = lines[1].toInt();
    item->Info.ikData = std::int16_t(lines[2].toInt());
    item->Info.SetText(lines[3]);
    return item;
}

void TLinkItem::Write(TByteWriter& w) const
{
    THyperTextInfo head = Info;
    // The size is worked out anew on a copy, because FText is public and may have changed since
    // ikTextSize was set.
    head.ikTextSize = CommentSize(FText);
    head.Write(w);
    if (head.ikTextSize != 0) {
        w.bytes(FText.constData(), std::size_t(FText.size()) * 2);
        w.u16(0);
    }
}

bool TLinkItem::WriteToStream(QIODevice& AStream) const
{
    return WriteSection(AStream, [this](TByteWriter& w) { Write(w); });
}

std::uint32_t TLinkItem::GetSize() const
{
    return std::uint32_t(THyperTextInfo::Size) + CommentSize(FText);
}

QString TLinkItem::GetTextData() const
{
    return QString::number(Info.ikStart) + kLineBreak + QString::number(Info.ikEnd) + kLineBreak
        + QString::number(Info.ikData) + kLineBreak + Info.Text();
}

bool TLinkItem::InItem(std::int64_t Idx) const
{
    return Info.ikStart <= Idx && Idx <= Info.ikEnd;
}

bool TLinkItem::IntersectAt(std::int64_t AStart, std::int64_t AEnd) const
{
    return (Info.ikStart >= AStart && Info.ikStart <= AEnd) || (Info.ikEnd >= AStart && Info.ikEnd <= AEnd);
}

// An insertion exactly at ikStart moves only the end, so the new characters join the note; one at
// ikEnd extends it too. Deleting 5 characters at 8 turns 10 ... 20 into 8 ... 15, the start being
// held at 8 instead of falling to 5. Deleting 20 there gives 8 ... 8, an empty range that
// THyperLinks::UpdateAt removes.
void TLinkItem::UpdateAt(std::int64_t Idx, std::int64_t Delta)
{
    // A deletion moves a later end back, but never before the point where the deletion
    // starts: the characters between are gone, not part of the note.
    if (Idx < Info.ikStart)
        Info.ikStart = ClampToRange<std::int32_t>(std::max<std::int64_t>(Info.ikStart + Delta, Idx));
    if (Idx <= Info.ikEnd)
        Info.ikEnd = ClampToRange<std::int32_t>(std::max<std::int64_t>(Info.ikEnd + Delta, Idx));
}

TCommentInfo TLinkItem::CommentInfo() const
{
    return TCommentInfo { Info.ikStart, Info.ikEnd, Info.ikData, FText };
}

TLinkItem* THyperLinks::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FList[std::size_t(Index)].get();
}

bool THyperLinks::Holds(const TLinkItem* Link) const
{
    // Compares addresses and never dereferences Link, so it can be asked about a note that is
    // already destroyed.
    return std::any_of(FList.begin(), FList.end(), [Link](const auto& item) { return item.get() == Link; });
}

void THyperLinks::Add(std::unique_ptr<TLinkItem> item)
{
    if (item)
        FList.push_back(std::move(item));
}

void THyperLinks::UpdateAt(std::int64_t Idx, std::int64_t Delta)
{
    for (auto& item : FList)
        item->UpdateAt(Idx, Delta);
    // Erasing destroys the notes, so a pointer taken earlier from Items or HyperLinkAt may no
    // longer be valid after an edit.
    std::erase_if(FList, [](const auto& item) { return item->Info.ikStart >= item->Info.ikEnd; });
}

void THyperLinks::RemoveAt(std::int64_t AStart, std::int64_t AEnd)
{
    std::erase_if(FList, [&](const auto& item) { return item->IntersectAt(AStart, AEnd); });
}

void THyperLinks::SetHyperLinkAt(std::int32_t AStart, std::int32_t AEnd, QStringView AText, int AData,
                                 QStringView AComment)
{
    // Removal has to come first: the new note's own ends lie in the range, so RemoveAt would take
    // it as well.
    RemoveAt(AStart, AEnd);
    if (!AComment.isEmpty())
        Add(TLinkItem::CreateAsComment(AStart, AEnd, AData, AComment));
    else
        Add(TLinkItem::Create(AStart, AEnd, AText, AData));
}

TLinkItem* THyperLinks::HyperLinkAt(std::int64_t Idx) const
{
    // ikEnd counts as inside, so notes 5 ... 9 and 9 ... 12 both hold 9, and the one added earlier
    // wins.
    for (const auto& item : FList)
        if (item->InItem(Idx))
            return item.get();
    return nullptr;
}

void THyperLinks::NewLinkFromText(QStringView AText)
{
    Add(TLinkItem::CreateFromText(AText));
}

std::uint32_t THyperLinks::GetDataSize() const
{
    if (FList.empty())
        return 0;
    std::uint32_t size = 2;
    // Counts the same notes that SaveTo writes. A hyperlink and a comment "abc" give 2 + 268 + 276
    // = 546.
    for (int i = 0; i < StoredCount(); ++i)
        size += FList[std::size_t(i)]->GetSize();
    return size;
}

void THyperLinks::SaveTo(TByteWriter& w) const
{
    const int n = StoredCount();
    w.u16(std::uint16_t(n));
    for (int i = 0; i < n; ++i)
        FList[std::size_t(i)]->Write(w);
}

bool THyperLinks::SaveToStream(QIODevice& AStream) const
{
    return WriteSection(AStream, [this](TByteWriter& w) { SaveTo(w); });
}

Result<std::size_t> THyperLinks::LoadFrom(std::span<const std::byte> Buf, std::size_t Index)
{
    TByteReader r(Buf);
    if (!r.seek(Index) || r.remaining() < 2)
        return Result<std::size_t>::Fail(TReadError::Truncated, std::int64_t(Index),
                                         QStringLiteral("The link section has no count"));
    const std::uint16_t count = r.u16();
    // Every note takes at least its head, so a count beyond that is refused before anything is
    // allocated for it.
    if (std::size_t(count) * THyperTextInfo::Size > r.remaining())
        return Result<std::size_t>::Fail(TReadError::Inconsistent, std::int64_t(Index),
                                         QStringLiteral("The link count runs past the section"));
    // Notes gather here first, so one that fails to read leaves FList as it was, and those already
    // read are freed with the vector.
    std::vector<std::unique_ptr<TLinkItem>> read;
    read.reserve(count);
    for (int i = 0; i < count; ++i) {
        read.push_back(KY_TRY(TLinkItem::Read(r)));
    }
    for (auto& item : read)
        FList.push_back(std::move(item));
    // The offset counts from the start of Buf, not from Index, so it can serve as the Index of
    // whatever follows.
    return r.position();
}
