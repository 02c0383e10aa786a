// Packed read-only tables in TODFFile: writing one from an open table, opening one, loading its
// variable-length records and reading the memos it holds. The byte layout stands in ODFFormat.cpp.
//
// A packed record has no length of its own, so each record is taken to end where the next one
// begins (the last one at the end of the file): the position table must ascend, which every
// writer's files do as records are written one after another. A record whose fields run past
// that end, or whose memo data would, is damaged and loads as zeros; nothing read from the file
// sizes an allocation before it has been checked against the file's size.
//
// Records and memos are read from the table's map of the file, in place. Where the system will
// not map the file, reading goes through a window of its bytes instead: a record that follows
// the last one read loads up to 256 KB at once, any other record only a few KB of its own bytes.
#include "foundation/ODFFile.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/MemoFile.h"
#include "foundation/ODFIndex.h"
#include "foundation/StreamOps.h"
#include "platform/FileStream.h"
#include "platform/SaveFile.h"

#include <QFile>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 PackedWindowBytes = 256 * 1024;
constexpr qint64 PackedProbeBytes = 4 * 1024;
constexpr qint64 PackedCopyChunk = 1024 * 1024;
constexpr qsizetype PackedWriteChunk = 1024 * 1024;
constexpr std::uint64_t MaxPackedPosition = std::numeric_limits<std::uint32_t>::max();

std::span<const std::byte> AsBytes(const QByteArray& b)
{
    return { reinterpret_cast<const std::byte*>(b.constData()), std::size_t(b.size()) };
}

// A field's bytes, a few dozen at most: in words, the last one overlapping the one before, as the
// string move that an inlined memcpy becomes here takes longer to start than such a copy to run.
void CopyField(std::uint8_t* to, const std::uint8_t* from, std::size_t n)
{
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            std::memcpy(to + i, from + i, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// The memo reference of a field; a field narrower than a reference reads its missing bytes as 0.
TMemoField LoadMemoField(const std::uint8_t* field, std::size_t width)
{
    std::uint8_t bytes[MemoFieldSize] {};
    std::memcpy(bytes, field, std::min(width, MemoFieldSize));
    return TMemoField::Load(bytes);
}

void StoreMemoField(std::uint8_t* field, std::size_t width, const TMemoField& m)
{
    if (width >= MemoFieldSize)
        return m.Store(field);
    std::uint8_t bytes[MemoFieldSize];
    m.Store(bytes);
    std::memcpy(field, bytes, width);
}

// One used field of a record in packed form; a memo's data comes from memoFile. Fails when the
// memo file cannot be read or the data is too large for a packed memo.
Result<void> PackField(TByteWriter& w, const TODFField& f, const std::uint8_t* record, QIODevice* memoFile,
    QByteArray& memo)
{
    const std::uint8_t* field = record + f.ofPosition;
    const std::size_t width = f.ofLength;
    switch (f.ofType) {
    case ftString: {
        const auto length = std::size_t(std::find(field, field + width, 0) - field);
        w.u16(std::uint16_t(length));
        w.bytes(field, length);
        return {};
    }
    case ftUnicode: {
        std::size_t units = 0;
        while (2 * units + 1 < width && LoadU16(field + 2 * units) != 0)
            ++units;
        w.u16(std::uint16_t(units));
        w.bytes(field, 2 * units);
        return {};
    }
    case ftMemo: {
        const TMemoField m = LoadMemoField(field, width);
        if (!m.HasData()) {
            w.u32(0);
            return {};
        }
        if (!memoFile)
            return Result<void>::Fail(TReadError::Io, 0, QStringLiteral("the memo file is not open"));
        const std::uint32_t length = KY_TRY(ReadMemo(*memoFile, m.mfPosition, m.mfSize, memo));
        if (length > MaxPackedPosition - MemoBlockHeaderSize)
            return Result<void>::Fail(TReadError::Refused, m.mfPosition, QStringLiteral("a memo too large for a packed table"));
        w.u32(length + MemoBlockHeaderSize);
        w.u8(m.mfStyle);
        w.bytes(memo.constData(), length);
        return {};
    }
    default:
        w.bytes(field, width);
        return {};
    }
}

} // namespace

// ---- Writing

bool TODFFile::CreateArchive(const QString& fileName, const TODFProcessingViewProc& progress)
{
    if (!ready() || FArchived)
        return false;
    // The record in the buffer and the records held back belong in the copy, and the memo file
    // must hold every memo they point at.
    if (writable() && (!writeBack() || !commitRun()))
        return false;

    std::vector<TODFField> fields;
    bool memos = false;
    for (int i = 0; i < odfStructure->Count(); ++i) {
        const TStructItem* item = odfStructure->GetItem(i);
        if (!item->UsedField())
            continue;
        // The reader would take such a field's width, which no packed form of it could match.
        if (item->FieldType() > ftLastType)
            return false;
        memos = memos || item->FieldType() == ftMemo;
        fields.push_back(item->FieldInfo().fiField);
    }

    const std::uint32_t count = odfHeader.hdfRecNum;
    TODFHeader h = odfHeader;
    h.hdVersion = ODFVersion3;
    h.hdStructSize = std::uint16_t(ODFHeaderSize);
    h.hdfStyle = ODFStylePacked;
    h.hdfOffset = std::uint16_t(ODFHeaderSize + ODFFieldSize * fields.size());

    TODAHeader a;
    if (odfIndexer) {
        a.hdaIndexed = 1;
        const QByteArray name = EncodeCp1252(odfIndexer->FieldName().left(15)).left(15);
        std::copy(name.begin(), name.end(), a.hdaIndexFieldname.begin());
        a.hdaIndexCaseSensitive = odfIndexer->Info().idxCaseSensitive;
        a.hdaIndexAdvanced = odfIndexer->Info().idxAdvanced;
    }
    a.hdaAddressTableOfset = std::uint32_t(h.hdfOffset + ODAHeaderSize);
    const std::uint64_t dataAt = a.hdaAddressTableOfset + 4 * std::uint64_t(count);
    if (dataAt > MaxPackedPosition)
        return false;
    a.hdaDataOfset = std::uint32_t(dataAt);
    a.hdaVersion = ODAVersion2;

    // One reader of the memo file for the whole copy, buffered: the memos come mostly in order.
    std::unique_ptr<QFile> memoFile;
    if (memos) {
        CommitOtherRuns(this);
        memoFile = std::make_unique<QFile>(odfMemoFile);
        if (!memoFile->open(QIODevice::ReadOnly))
            return false;
    }

    TSaveFile out(fileName);
    if (!out.Open())
        return false;
    const QByteArray head = WriteTableHead(h, fields) + WriteODAHeader(a);
    bool ok = WriteExact(out, head.constData(), head.size());

    // The position table is written once the records' sizes are known.
    std::vector<std::uint32_t> positions(count);
    ok = ok && out.seek(qint64(dataAt));
    const std::vector<std::uint8_t> blank(odfBuffer.size(), 0);
    std::uint64_t end = dataAt;
    QByteArray memo;
    TByteWriter w;
    for (std::uint32_t n = 1; ok && n <= count; ++n) {
        positions[n - 1] = std::uint32_t(end);
        Go(n);
        // Positions that the table's order leaves without a record hold a blank one.
        const std::uint8_t* record = CurrentRecord != 0 ? odfBuffer.data() : blank.data();
        const std::size_t before = w.data().size();
        for (std::size_t i = 0; ok && i < fields.size(); ++i) {
            const Result<void> packed = PackField(w, fields[i], record, memoFile.get(), memo);
            if (!packed) {
                fail(packed.error().Code, packed.error().Offset,
                    odfMemoFile + QStringLiteral(": record %1: ").arg(n) + packed.error().Text);
                ok = false;
            }
        }
        end += w.data().size() - before;
        // Every record must start at a position a u32 can hold; the last may end past it.
        ok = ok && (n == count || end <= MaxPackedPosition);
        if (ok && w.data().size() >= PackedWriteChunk) {
            ok = WriteExact(out, w.data().constData(), w.data().size());
            w = TByteWriter();
        }
        if (progress)
            progress(std::int32_t(std::min<std::uint32_t>(n, std::numeric_limits<std::int32_t>::max())),
                std::int32_t(std::min<std::uint32_t>(count, std::numeric_limits<std::int32_t>::max())));
    }
    ok = ok && WriteExact(out, w.data().constData(), w.data().size());

    TByteWriter table;
    for (std::uint32_t p : positions)
        table.u32(p);
    ok = ok && out.seek(a.hdaAddressTableOfset) && WriteExact(out, table.data().constData(), table.data().size());
    return ok && out.Commit();
}

// ---- Opening and reading

// Reads the index block and the position table after the descriptors, which the common part of
// opening has read. False for a damaged table.
bool TODFFile::openPacked(qint64 fileSize)
{
    const std::uint64_t blockAt = odfHeader.hdfOffset;
    QByteArray block(qsizetype(ODAHeaderSize), '\0');
    qint64 got = 0;
    if (!odfHandle->seek(qint64(blockAt)))
        return false;
    ReadExact(*odfHandle, block.data(), block.size(), &got);
    block.truncate(qsizetype(got));
    const auto oda = ReadODAHeader(AsBytes(block), blockAt, odfHeader.hdfRecNum, std::uint64_t(fileSize));
    if (!oda) {
        fail(oda.error().Code, oda.error().Offset, QStringLiteral("not a table: ") + oda.error().Text);
        return false;
    }

    // The table lies inside the file, so its size is bounded by the file's. Its u32 values are
    // read into place and then turned from little-endian bytes into numbers where they lie.
    const std::uint32_t count = odfHeader.hdfRecNum;
    std::vector<std::uint32_t> positions(count);
    auto* bytes = reinterpret_cast<std::uint8_t*>(positions.data());
    if (!odfHandle->seek(oda->hdaAddressTableOfset)
        || !ReadExact(*odfHandle, reinterpret_cast<char*>(bytes), 4 * qint64(count))) {
        fail(TReadError::Truncated, oda->hdaAddressTableOfset, QStringLiteral("the record positions run past the end"));
        return false;
    }
    std::uint32_t previous = oda->hdaDataOfset;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t p = LoadU32(bytes + 4 * std::size_t(i));
        if (p < previous || p > fileSize) {
            fail(TReadError::Inconsistent, oda->hdaAddressTableOfset + 4 * qint64(i),
                QStringLiteral("the position of record %1 is damaged").arg(i + 1));
            return false;
        }
        positions[i] = previous = p;
    }

    FArchived = true;
    odfMode = odfReadOnly;
    odaHeader = *oda;
    // The descriptors as read: what callers do to the fields later cannot change the records.
    FPackedFields.clear();
    for (int i = 0; i < odfStructure->Count(); ++i)
        FPackedFields.push_back(odfStructure->GetItem(i)->FieldInfo().fiField);
    FPackedPositions = std::move(positions);
    FPackedFileSize = fileSize;
    remapTo(fileSize);
    return true;
}

// The bytes at..at + count from the window, refilled when they are not in it; null when they
// pass limit or cannot be read. ahead: the caller reads on in order, so the window may run far
// past limit; otherwise it stays inside it.
const std::uint8_t* TODFFile::packedBytes(qint64 at, qint64 count, qint64 limit, bool ahead)
{
    if (count > limit - at)
        return nullptr;
    // No bytes are always there (a record whose fields take none); nothing reads through this.
    static const std::uint8_t none = 0;
    if (count == 0)
        return &none;
    if (at >= FPackedWindowAt && at + count <= FPackedWindowAt + qint64(FPackedWindow.size()))
        return FPackedWindow.data() + (at - FPackedWindowAt);
    const qint64 length = ahead ? std::min(std::max(count, PackedWindowBytes), FPackedFileSize - at)
                                : std::min(std::max(count, PackedProbeBytes), limit - at);
    FPackedWindow.resize(std::size_t(length));
    FPackedWindowAt = at;
    // One pread, as for a memo: a random look-up pays one call.
    const qint64 got = std::max<qint64>(odfHandle->ReadAt(at, FPackedWindow.data(), length), 0);
    if (got < length)
        FPackedWindow.resize(std::size_t(got)); // the file got shorter under us
    return got >= count ? FPackedWindow.data() : nullptr;
}

namespace {

// Unpacks the used fields of a record from at up to end into out (zeroed, hdfRecSize bytes, which
// every field lies inside). bytes(position, count) gives the bytes there, or null past end.
template <typename TBytes>
bool UnpackRecord(std::span<const TODFField> fields, bool sizeCountsHeader, qint64 at, qint64 end,
    std::uint8_t* out, TBytes&& bytes)
{
    for (const TODFField& f : fields) {
        std::uint8_t* field = out + f.ofPosition;
        const qint64 width = f.ofLength;
        switch (f.ofType) {
        case ftString:
        case ftUnicode: {
            const std::uint8_t* p = bytes(at, 2);
            if (!p)
                return false;
            const qint64 length = qint64(LoadU16(p)) * (f.ofType == ftUnicode ? 2 : 1);
            at += 2;
            if (length > end - at)
                return false;
            // Bytes beyond the field's width are skipped.
            const qint64 take = std::min(length, width);
            if (take > 0) {
                p = bytes(at, take);
                if (!p)
                    return false;
                CopyField(field, p, std::size_t(take));
            }
            at += length;
            break;
        }
        case ftMemo: {
            const std::uint8_t* p = bytes(at, 5);
            if (!p) {
                // An empty memo is its four zero bytes alone, also at the very end.
                p = bytes(at, 4);
                if (!p || LoadU32(p) != 0)
                    return false;
                at += 4;
                break;
            }
            const std::uint32_t stored = LoadU32(p);
            at += 4;
            if (stored == 0)
                break; // the reference stays all zero
            const std::uint8_t code = p[4];
            at += 1;
            const qint64 length = sizeCountsHeader ? qint64(stored) - qint64(MemoBlockHeaderSize) : qint64(stored);
            if (length < 0 || length > end - at || std::uint64_t(at) > MaxPackedPosition)
                return false;
            StoreMemoField(field, std::size_t(width), TMemoField { code, 0, std::uint32_t(at), stored });
            at += length;
            break;
        }
        default: {
            // The fixed-width types, and codes this system does not know, take their width.
            const std::uint8_t* p = bytes(at, width);
            if (!p)
                return false;
            CopyField(field, p, std::size_t(width));
            at += width;
            break;
        }
        }
    }
    return true;
}

} // namespace

bool TODFFile::readPackedRecord(std::uint32_t n, std::uint8_t* out, std::size_t fieldCount)
{
    const std::span<const TODFField> fields(FPackedFields.data(), std::min(fieldCount, FPackedFields.size()));
    // Only the bytes of the fields read are set; those of all fields when all are read.
    std::size_t extent = odfBuffer.size();
    if (fieldCount != SIZE_MAX) {
        extent = 0;
        for (const TODFField& f : fields)
            extent = std::max<std::size_t>(extent, std::size_t(f.ofPosition) + f.ofLength);
    }
    std::memset(out, 0, extent);
    const std::size_t count = FPackedPositions.size();
    if (n == 0 || n > count)
        return false;
    const qint64 at = FPackedPositions[n - 1];
    const qint64 end = n < count ? qint64(FPackedPositions[n]) : FPackedFileSize;
    const bool ahead = FPackedLastRead != 0 && n == FPackedLastRead + 1;
    const bool back = FPackedLastRead != 0 && n + 1 == FPackedLastRead;
    FPackedLastRead = n;
    const bool sizeCountsHeader = odaHeader.hdaVersion >= ODAVersion2;

    bool ok;
    if (end <= FMap.Length()) {
        // Unpacked where it lies; a page that the file no longer holds fails the record.
        struct TUnpack {
            std::span<const TODFField> Fields;
            bool SizeCountsHeader;
            qint64 At, End;
            std::uint8_t* Out;
            bool Ok { false };
            void operator()(const std::uint8_t* base)
            {
                const qint64 e = End;
                Ok = UnpackRecord(Fields, SizeCountsHeader, At, e, Out,
                    [base, e](qint64 position, qint64 size) { return size <= e - position ? base + position : nullptr; });
            }
        } unpack { fields, sizeCountsHeader, at, end, out };
        ok = FMap.Guarded(unpack) && unpack.Ok;
    } else if (end - at <= PackedWindowBytes) {
        // The usual record fits the window whole: one look at the window, then plain reads.
        const bool inWindow = at >= FPackedWindowAt && end <= FPackedWindowAt + qint64(FPackedWindow.size());
        const std::uint8_t* base = nullptr;
        if (inWindow) {
            base = FPackedWindow.data() + (at - FPackedWindowAt);
        } else if (back) {
            // Reading backwards, the window ends with this record and holds those before it.
            const qint64 from = std::max<qint64>(odaHeader.hdaDataOfset, end - PackedWindowBytes);
            const std::uint8_t* window = packedBytes(from, end - from, end, false);
            base = window ? window + (at - from) : nullptr;
        } else {
            base = packedBytes(at, end - at, end, ahead);
        }
        ok = base && UnpackRecord(fields, sizeCountsHeader, at, end, out,
            [base, at, end](qint64 position, qint64 size) { return size <= end - position ? base + (position - at) : nullptr; });
    } else {
        // A record with a large memo: its fields come piece by piece, the memo's data is skipped.
        ok = UnpackRecord(fields, sizeCountsHeader, at, end, out,
            [this, end, ahead](qint64 position, qint64 size) { return packedBytes(position, size, end, ahead); });
    }
    if (!ok)
        std::memset(out, 0, extent);
    return ok;
}

std::size_t TODFFile::packedFieldsThrough(std::size_t offset) const
{
    for (std::size_t i = 0; i < FPackedFields.size(); ++i) {
        if (FPackedFields[i].ofPosition == offset)
            return i + 1;
    }
    return 0;
}

void TODFFile::readPackedKeys()
{
    FPackedKeys.clear();
    FPackedTree.clear();
    if (!FPackedKey || !FPackedKey->FieldInfo().fiBuffer)
        return;
    const std::size_t offset = std::size_t(FPackedKey->FieldInfo().fiBuffer - odfBuffer.data());
    const std::size_t width = FPackedKey->FieldSize();
    const std::size_t fields = packedFieldsThrough(offset);
    if (fields == 0 || width == 0)
        return;
    std::vector<std::uint8_t> record(odfBuffer.size(), 0);
    const std::size_t count = FPackedPositions.size();
    FPackedKeys.assign(count * PackedKeySlot, 0);
    for (std::size_t n = 1; n <= count; ++n) {
        // A damaged record's key reads as zeros, as loading it gives them.
        readPackedRecord(std::uint32_t(n), record.data(), fields);
        const std::uint8_t* key = record.data() + offset;
        std::size_t length = width;
        while (length > 0 && key[length - 1] == 0)
            --length;
        std::uint8_t* slot = FPackedKeys.data() + (n - 1) * PackedKeySlot;
        if (length < PackedKeySlot) {
            slot[0] = std::uint8_t(length);
            std::memcpy(slot + 1, key, length);
        } else {
            slot[0] = PackedKeyLong;
            std::memcpy(slot + 1, key, PackedKeySlot - 1);
        }
    }
    buildPackedTree();
}

void TODFFile::buildPackedTree()
{
    const std::size_t count = FPackedPositions.size();
    if (count == 0)
        return;
    // Node numbers of a range of n records stay below the power of two above n.
    std::size_t nodes = 1;
    while (nodes <= count)
        nodes *= 2;
    FPackedTree.assign((nodes + KeysPerLine - 1) / KeysPerLine, TKeyLine {});
    struct TRange {
        std::size_t Node, Lo, Hi;
    };
    std::vector<TRange> todo { { 1, 1, count } };
    while (!todo.empty()) {
        const TRange r = todo.back();
        todo.pop_back();
        const std::size_t m = r.Lo + (r.Hi - r.Lo) / 2;
        // Each line is an array of its own, so a node is reached through its line.
        assert(r.Node < nodes);
        std::memcpy(FPackedTree[r.Node / KeysPerLine].Bytes + r.Node % KeysPerLine * PackedKeySlot,
            FPackedKeys.data() + (m - 1) * PackedKeySlot, PackedKeySlot);
        if (r.Lo < m)
            todo.push_back({ 2 * r.Node, r.Lo, m - 1 });
        if (m < r.Hi)
            todo.push_back({ 2 * r.Node + 1, m + 1, r.Hi });
    }
}

// ---- Memos

std::uint32_t TODFFile::packedMemoLength(const TMemoField& m) const
{
    if (odaHeader.hdaVersion < ODAVersion2)
        return m.mfSize;
    return m.mfSize > MemoBlockHeaderSize ? m.mfSize - MemoBlockHeaderSize : 0;
}

// n bytes of memo data from the reference's position; false when they lie outside the file as it
// was opened (callers may change the reference in the record buffer) or cannot be read.
bool TODFFile::readPackedMemo(const TMemoField& m, char* out, qint64 n)
{
    const qint64 at = m.mfPosition;
    if (n > FPackedFileSize - at)
        return false;
    if (at + n <= FMap.Length())
        return FMap.Read(at, out, n);
    if (at >= FPackedWindowAt && at + n <= FPackedWindowAt + qint64(FPackedWindow.size())) {
        std::memcpy(out, FPackedWindow.data() + (at - FPackedWindowAt), std::size_t(n));
        return true;
    }
    // One pread: a seek and a buffered read would cost two calls and a copy for each memo.
    return odfHandle->ReadAt(at, out, n) == n;
}

QByteArray TODFFile::packedMemo(const TMemoField& m)
{
    const std::uint32_t length = packedMemoLength(m);
    if (length == 0 || qint64(length) > FPackedFileSize - qint64(m.mfPosition))
        return QByteArray();
    QByteArray data(qsizetype(length), Qt::Uninitialized);
    return readPackedMemo(m, data.data(), data.size()) ? data : QByteArray();
}

std::uint32_t TODFFile::copyPackedMemo(const TMemoField& m, QIODevice& stream)
{
    const std::uint32_t length = packedMemoLength(m);
    if (length == 0 || qint64(length) > FPackedFileSize - qint64(m.mfPosition))
        return 0;
    QByteArray chunk;
    for (std::uint32_t done = 0; done < length;) {
        const auto part = std::uint32_t(std::min<qint64>(length - done, PackedCopyChunk));
        chunk.resize(qsizetype(part));
        const TMemoField piece { m.mfStyle, 0, m.mfPosition + done, 0 };
        if (!readPackedMemo(piece, chunk.data(), part) || !WriteExact(stream, chunk.constData(), part))
            return 0;
        done += part;
    }
    return length;
}
