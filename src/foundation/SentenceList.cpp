/*
 * Stores and searches a list of sentences in which each ties a time range in a sound to a
 * character range in a text. Decode and Encode hold the 13-byte layout in one place, and the
 * stream, file, memory and memo paths all end in them. The load paths clear the list before they
 * read, and the file and memo variants check their source first. Look-ups are linear walks in list
 * order, so the order of the sentences decides which of several matches is returned.
 */
#include "foundation/SentenceList.h"

// Stored form of a sentence list (stream, file, memory block or memo field), little-endian:
//
//   offset  size    field
//   0       4       magic 0xDCA0
//   4       4       n, the number of sentences
//   8       13 * n  sentences, each:
//                     +0   4  WaveStart (ms)
//                     +4   4  WaveEnd (ms)
//                     +8   2  TextStart
//                     +10  2  TextLen
//                     +12  1  Used (0 or 1)

#include "foundation/ByteStream.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/StreamOps.h"
#include "platform/SaveFile.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kHeadSize = 8;
constexpr std::size_t kSentenceSize = TWaveSentence::GetSize();

// Takes the fields in stored order and checks for failure once, after the last one, so a short
// block yields null and no half-filled sentence.
std::unique_ptr<TWaveSentence> Decode(TByteReader& r)
{
    auto s = std::make_unique<TWaveSentence>();
    s->WaveStart = r.u32();
    s->WaveEnd = r.u32();
    s->TextStart = r.u16();
    s->TextLen = r.u16();
    // Any non-zero byte counts as used; a stored 2 loads as true and is saved again as 1.
    s->Used = r.u8() != 0;
    if (r.failed())
        return nullptr;
    return s;
}

// Must write the same fields in the same order and widths as Decode reads them. Content is left
// out, so it is lost over a save and load.
void Encode(const TWaveSentence& s, TByteWriter& w)
{
    w.u32(s.WaveStart);
    w.u32(s.WaveEnd);
    w.u16(s.TextStart);
    w.u16(s.TextLen);
    w.u8(s.Used ? 1 : 0);
}

// Text ranges include both ends: a sentence of 10 characters at 0 holds positions 0 to 10.
bool HoldsText(const TWaveSentence& s, int pos)
{
    // The 16-bit fields are added as int, so 65000 + 1000 gives 66000 and does not wrap.
    return s.TextStart <= pos && pos <= s.TextStart + s.TextLen;
}

} // namespace

Result<std::unique_ptr<TWaveSentence>> TWaveSentence::Read(QIODevice& f)
{
    std::array<char, kSentenceSize> bytes;
    if (!ReadExact(f, bytes.data(), qint64(bytes.size())))
        return Result<std::unique_ptr<TWaveSentence>>::Fail(TReadError::Truncated, 0,
            QStringLiteral("the stream ends inside a sentence"));
    return ReadMem(std::as_bytes(std::span(bytes)));
}

Result<std::unique_ptr<TWaveSentence>> TWaveSentence::ReadMem(std::span<const std::byte> p)
{
    TByteReader r(p);
    auto s = Decode(r);
    if (!s)
        return Result<std::unique_ptr<TWaveSentence>>::Fail(TReadError::Truncated, 0,
            QStringLiteral("a sentence needs %1 bytes, the block holds %2").arg(kSentenceSize).arg(p.size()));
    return s;
}

bool TWaveSentence::Write(QIODevice& f) const
{
    std::array<std::byte, kSentenceSize> bytes;
    return WriteMem(bytes) && WriteExact(f, reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

bool TWaveSentence::WriteMem(std::span<std::byte> p) const
{
    // A longer block is accepted; its bytes after the first 13 stay as they are.
    if (p.size() < kSentenceSize)
        return false;
    TByteWriter w(p.first(kSentenceSize));
    Encode(*this, w);
    return w.ok();
}

bool TWaveSentence::InTime(std::uint32_t ATime) const
{
    // The first test rules out empty and reversed ranges, such as the 0 to 0 of a new sentence.
    // With both ends included, ranges 0 to 1000 and 1000 to 2000 both hold 1000, and ItemInTime
    // then gives the earlier one in the list.
    return WaveStart < WaveEnd && WaveStart <= ATime && ATime <= WaveEnd;
}

// The list keeps ownership: the pointer dangles once the sentence is deleted or the list is
// cleared or loaded again.
TWaveSentence* TSentenceList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FList[std::size_t(Index)].get();
}

void TSentenceList::Add(std::unique_ptr<TWaveSentence> p)
{
    if (p)
        FList.push_back(std::move(p));
}

int TSentenceList::IndexOf(const TWaveSentence* p) const
{
    if (!p)
        return -1;
    // Compares addresses, not contents, so an equal copy of a sentence is not found.
    const auto it = std::find_if(FList.begin(), FList.end(), [p](const auto& s) { return s.get() == p; });
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void TSentenceList::DeleteItem(int idx)
{
    if (idx >= 0 && idx < Count())
        FList.erase(FList.begin() + idx);
}

void TSentenceList::RemoveItem(const TWaveSentence* p)
{
    // IndexOf gives -1 for null or a foreign sentence, and DeleteItem ignores that index.
    DeleteItem(IndexOf(p));
}

TWaveSentence* TSentenceList::ItemInTime(std::uint32_t ATime) const
{
    for (const auto& s : FList)
        if (s->InTime(ATime))
            return s.get();
    return nullptr;
}

TWaveSentence* TSentenceList::ItemAtTime(std::uint32_t ATime) const
{
    // 1234 becomes 1200, and the start must equal that exactly: a sentence starting at 1234 is not
    // found by any ATime.
    const std::uint32_t slot = ATime - ATime % 100;
    for (const auto& s : FList)
        if (s->WaveStart == slot)
            return s.get();
    return nullptr;
}

TWaveSentence* TSentenceList::ItemAtText(int APos) const
{
    for (const auto& s : FList)
        if (HoldsText(*s, APos))
            return s.get();
    return nullptr;
}

// The gap test looks at neighbours in the list, so it relies on the list being in text order. With
// ranges 0 to 10 and 15 to 20, position 12 gives the second sentence; a position before the first
// or after the last gives null.
TWaveSentence* TSentenceList::WaveOfText(int APos) const
{
    for (std::size_t i = 0; i < FList.size(); ++i) {
        const TWaveSentence& s = *FList[i];
        if (HoldsText(s, APos))
            return FList[i].get();
        if (i + 1 < FList.size() && s.TextStart + s.TextLen < APos && APos < FList[i + 1]->TextStart)
            return FList[i + 1].get();
    }
    return nullptr;
}

bool TSentenceList::SaveToStream(QIODevice& f) const
{
    TByteWriter w;
    w.u32(Magic);
    w.u32(std::uint32_t(FList.size()));
    for (const auto& s : FList)
        Encode(*s, w);
    // The whole block is built in memory first, so a failed encoding writes nothing to the device.
    return w.ok() && WriteExact(f, w.data().constData(), w.data().size());
}

Result<void> TSentenceList::LoadFromStream(QIODevice& f)
{
    Clear();
    std::array<char, kHeadSize> head;
    if (!ReadExact(f, head.data(), qint64(head.size())))
        return Result<void>::Fail(TReadError::Truncated, 0, QStringLiteral("shorter than the sentence list's head"));
    const auto* h = reinterpret_cast<const std::uint8_t*>(head.data());
    if (LoadU32(h) != Magic)
        return Result<void>::Fail(TReadError::BadMagic, 0, QStringLiteral("no sentence list magic"));
    // The count is not trusted for allocation: the list grows only by sentences actually read.
    const std::uint32_t n = LoadU32(h + 4);
    // On a short read the error offset counts from the start of the list, not of the device: after
    // two whole sentences it is 8 + 2 * 13 = 34. On success the stream stands just behind the last
    // sentence, so data stored after the list can be read next.
    for (std::uint32_t i = 0; i < n; ++i) {
        auto s = TWaveSentence::Read(f);
        if (!s)
            return Result<void>::Fail(TReadError::Truncated, std::int64_t(kHeadSize + i * kSentenceSize),
                QStringLiteral("the list ends after %1 of its %2 sentences").arg(i).arg(n));
        FList.push_back(std::move(s).value());
    }
    return {};
}

bool TSentenceList::SaveToFile(const QString& APath) const
{
    TSaveFile file(APath);
    // The order matters: Commit is reached only when every byte of the list was accepted.
    return file.Open() && SaveToStream(file) && file.Commit();
}

Result<void> TSentenceList::LoadFromFile(const QString& APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return Result<void>::Fail(TReadError::Io, 0, QStringLiteral("%1: %2").arg(APath, file.errorString()));
    return LoadFromStream(file);
}

bool TSentenceList::SaveToMemory(std::span<std::byte> Buf) const
{
    // Has to come before first(), which must not be asked for more bytes than the span holds.
    if (Buf.size() < Size())
        return false;
    TByteWriter w(Buf.first(Size()));
    w.u32(Magic);
    w.u32(std::uint32_t(FList.size()));
    for (const auto& s : FList)
        Encode(*s, w);
    return w.ok();
}

Result<void> TSentenceList::LoadFromMemory(std::span<const std::byte> Buf)
{
    Clear();
    TByteReader r(Buf);
    const std::uint32_t magic = r.u32();
    const std::uint32_t n = r.u32();
    // Checked before the magic, so a block under 8 bytes is reported as truncated and not as a
    // wrong kind of data.
    if (r.failed())
        return Result<void>::Fail(TReadError::Truncated, 0, QStringLiteral("shorter than the sentence list's head"));
    if (magic != Magic)
        return Result<void>::Fail(TReadError::BadMagic, 0, QStringLiteral("no sentence list magic"));
    // 64-bit arithmetic: with 32 bits a large count wraps 13 * n + 8 below the block's size.
    if (std::uint64_t(n) * kSentenceSize > r.remaining())
        return Result<void>::Fail(TReadError::Inconsistent, 4,
            QStringLiteral("%1 sentences do not fit the %2 bytes after the head").arg(n).arg(r.remaining()));
    // The check above bounds n by the real size of the block, so the reservation stays in
    // proportion to it and no Decode below can return null, which the look-ups would dereference.
    // A 100-byte block has 92 bytes after the head: 7 sentences (91 bytes) pass, 8 (104 bytes) do
    // not.
    FList.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i)
        FList.push_back(Decode(r));
    return {};
}

Result<void> TSentenceList::LoadFromODFMemo(TODFObj* ODF, const QString& AField)
{
    TODFFile* table = ODF ? ODF->ODF() : nullptr;
    if (!table)
        return {};
    std::uint32_t size = 0;
    const QByteArray block = table->ReadFromMemo(AField, size);
    if (block.isEmpty())
        return {};
    // The length comes from the block itself, not from size.
    return LoadFromMemory(std::as_bytes(std::span(block.constData(), std::size_t(block.size()))));
}

void TSentenceList::Optimize()
{
    // Equal ranges hold each other. The later one is visited first and deleted, after which the
    // earlier one no longer has a twin.
    const auto holds = [](const TWaveSentence& outer, const TWaveSentence& inner) {
        return inner.WaveStart >= outer.WaveStart && outer.WaveEnd >= inner.WaveEnd;
    };
    // Going backwards, a deletion shifts only sentences that were already visited. With A 0 to
    // 1000, B 0 to 400 and C 400 to 1000, C and B stay and A goes, because it holds B.
    for (int i = Count() - 1; i >= 0; --i) {
        const TWaveSentence& s = *FList[std::size_t(i)];
        for (int j = 0; j < Count(); ++j) {
            if (j != i && holds(s, *FList[std::size_t(j)])) {
                DeleteItem(i);
                // Needed for more than speed: s refers to the sentence just freed.
                break;
            }
        }
    }
}
