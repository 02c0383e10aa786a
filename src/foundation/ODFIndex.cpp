#include "foundation/ODFIndex.h"

// Index file, current form (version 3), little-endian, packed:
//
//   offset  size       field
//   0       4          idxVersion        u32 0x00030000
//   4       11         idxFieldName      8-bit text, at most 10 characters, zero-padded
//   15      4          idxCount          u32 number of entries
//   19      1          idxCaseSensitive  1 when ordered case-sensitively
//   20      1          idxAdvanced       1 when built with key kind 3 or 5
//   21      1          idxReserved1      0
//   22      1          idxReserved2      0
//   23      4 * count  entries           u32 record numbers (1-based) in ascending key order
//
// Old form (version 2), read only: every file whose first four bytes are not 0x00030000.
//
//   offset  size       field
//   0       11         field name
//   11      4          number of entries
//   15      4 * count  entries
//
// A sub-index has the same layout, counted from its start inside a larger file.
//
// Key file entries (kind: size): the u32 record number, then the key.
//   0, 3: 260   256 bytes of 8-bit text, zero-terminated
//   1:    10    6-byte real
//   2:    8     u16 year, u8 month, u8 day
//   4, 5: 516   256 UTF-16 units, zero-terminated
//
// A file-backed index reads its entries a 4 KB page at a time and keeps the last few pages it
// used; its own insertions, removals and header writes drop them. Another opener's changes to
// the entries show once the page holding them is replaced; the count, read at opening, does not
// follow them either.

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/Real48.h"
#include "foundation/StreamOps.h"
#include "foundation/VietTables.h"
#include "platform/FileStream.h"
#include "platform/TempFolder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

namespace {

constexpr std::uint32_t kCurrentVersion = 0x00030000;
constexpr std::uint32_t kOldVersion = 0x00020000;
constexpr int kCurrentHeaderSize = 23;
constexpr int kOldHeaderSize = 15;
constexpr std::size_t kTextUnits = 256;

// ---- Entry codecs -------------------------------------------------------------------------------

void readU8Array(TByteReader& r, std::uint8_t* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = r.u8();
}

// Length of zero-terminated text held in an array of kTextUnits.
template <class T>
std::size_t boundedLength(const T* p)
{
    std::size_t n = 0;
    while (n < kTextUnits && p[n] != 0)
        ++n;
    return n;
}

// Compares two code-unit sequences, ASCII-folded or not; a proper prefix is the smaller.
template <class T>
int compareUnits(const T* a, std::size_t na, const T* b, std::size_t nb, bool fold)
{
    const std::size_t n = std::min(na, nb);
    for (std::size_t i = 0; i < n; ++i) {
        const int x = fold ? FoldAscii(a[i]) : int(a[i]);
        const int y = fold ? FoldAscii(b[i]) : int(b[i]);
        if (x != y)
            return x - y;
    }
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

} // namespace

QByteArray EncodeIdxRec(const TIdxRec& rec)
{
    TByteWriter w;
    w.u32(rec.Position);
    w.bytes(rec.Contents.data(), rec.Contents.size());
    return w.take();
}

TIdxRec DecodeIdxRec(const QByteArray& bytes)
{
    TByteReader r(bytes);
    TIdxRec rec;
    rec.Position = r.u32();
    readU8Array(r, rec.Contents.data(), rec.Contents.size());
    return rec;
}

QByteArray EncodeIdxRecNum(const TIdxRecNum& rec)
{
    TByteWriter w;
    w.u32(rec.Position);
    w.bytes(rec.Value.data(), rec.Value.size());
    return w.take();
}

TIdxRecNum DecodeIdxRecNum(const QByteArray& bytes)
{
    TByteReader r(bytes);
    TIdxRecNum rec;
    rec.Position = r.u32();
    readU8Array(r, rec.Value.data(), rec.Value.size());
    return rec;
}

QByteArray EncodeIdxDateRec(const TIdxDateRec& rec)
{
    TByteWriter w;
    w.u32(rec.Position);
    w.u16(rec.Date.Year);
    w.u8(rec.Date.Month);
    w.u8(rec.Date.Day);
    return w.take();
}

TIdxDateRec DecodeIdxDateRec(const QByteArray& bytes)
{
    TByteReader r(bytes);
    TIdxDateRec rec;
    rec.Position = r.u32();
    rec.Date.Year = r.u16();
    rec.Date.Month = r.u8();
    rec.Date.Day = r.u8();
    return rec;
}

QByteArray EncodeIdxWideRec(const TIdxWideRec& rec)
{
    TByteWriter w;
    w.u32(rec.Position);
    for (const char16_t c : rec.Contents)
        w.u16(c);
    return w.take();
}

TIdxWideRec DecodeIdxWideRec(const QByteArray& bytes)
{
    TByteReader r(bytes);
    TIdxWideRec rec;
    rec.Position = r.u32();
    for (char16_t& c : rec.Contents)
        c = r.u16();
    return rec;
}

int IdxEntrySize(std::uint8_t recType)
{
    switch (recType) {
    case 0:
    case 3:
        return kIdxRecSize;
    case 1:
        return kIdxRecNumSize;
    case 2:
        return kIdxDateRecSize;
    case 4:
    case 5:
        return kIdxWideRecSize;
    default:
        return 0;
    }
}

// ---- Comparisons --------------------------------------------------------------------------------

int TODFIndex::StrCompEx(const std::uint8_t* s1, const std::uint8_t* s2)
{
    return compareUnits(s1, boundedLength(s1), s2, boundedLength(s2), false);
}

int TODFIndex::StrICompEx(const std::uint8_t* s1, const std::uint8_t* s2)
{
    return AnsiStrLICompare(s1, s2, kTextUnits);
}

int TODFIndex::ExStrComp(const std::uint8_t* s1, const std::uint8_t* s2)
{
    return StrICompEx(s1, s2);
}

int TODFIndex::idxVietStrComp(const char16_t* w1, const char16_t* w2)
{
    return VietStrComp(QStringView(w1, qsizetype(boundedLength(w1))), QStringView(w2, qsizetype(boundedLength(w2))));
}

int TODFIndex::idxVietStrIComp(const char16_t* w1, const char16_t* w2)
{
    return VietStrIComp(QStringView(w1, qsizetype(boundedLength(w1))), QStringView(w2, qsizetype(boundedLength(w2))));
}

int StrNearCompEx(const std::uint8_t* key, const std::uint8_t* stored, int len)
{
    // 0x92 and 0x93 are the Windows-1252 bytes of U+2019 and U+201C, the form in which those two
    // marks reach 8-bit text; as widened bytes the marks themselves never occur.
    static constexpr char16_t kDropped[] = { u' ', u'-', u'\'', u'\u2019', u'\u201C', u',', u'.', u';', u':',
        u'(', u'/', u'\\', 0x92, 0x93 };
    const std::size_t cut = std::size_t(std::max(len, 0));
    const std::size_t keyLength = std::min(boundedLength(key), cut);
    std::uint8_t kept[kTextUnits];
    std::size_t keptLength = 0;
    const std::size_t storedLength = boundedLength(stored);
    for (std::size_t i = 0; i < storedLength && keptLength < cut; ++i) {
        if (std::find(std::begin(kDropped), std::end(kDropped), char16_t(stored[i])) == std::end(kDropped))
            kept[keptLength++] = stored[i];
    }
    return compareUnits(key, keyLength, kept, keptLength, true);
}

int WStrNearComp(const char16_t* a, const char16_t* b, int len)
{
    const std::size_t cut = std::size_t(std::max(len, 0));
    return compareUnits(a, std::min(boundedLength(a), cut), b, std::min(boundedLength(b), cut), true);
}

// ---- Sorting the key file -----------------------------------------------------------------------
//
// Every key becomes a byte string whose plain byte order (a proper prefix first) is the order of
// its kind, so the sort and the merge compare with memcmp alone. The keys are sorted in memory in
// runs bounded by TIndexSortLimits::RunBytes; a file that needs more than one run has its runs
// written, compacted, to a temporary file and merged, at most FanIn at a time.

namespace {

// A wide Vietnamese key folded and unfolded: 256 units of up to 4 key units each, twice, with
// two 2-byte terminators.
constexpr std::size_t kMaxKeyBytes = 2 * (4 * kTextUnits + 1) * 2;
constexpr std::size_t kRunEntryHeader = 6; // u32 record number, u16 key length
constexpr std::size_t kMaxRunEntry = kRunEntryHeader + kMaxKeyBytes;
constexpr std::size_t kIoChunk = std::size_t(1) << 20;
// Keeps arena offsets inside 32 bits.
constexpr std::size_t kMaxRunBytes = std::size_t(1) << 30;
constexpr std::size_t kCursorBuffer = std::size_t(64) << 10;
static_assert(kCursorBuffer >= 2 * kMaxRunEntry);

void putUnitBE(std::uint8_t*& out, char16_t u)
{
    *out++ = std::uint8_t(u >> 8);
    *out++ = std::uint8_t(u);
}

class TKeyMaker {
public:
    TKeyMaker(std::uint8_t recType, bool caseSensitive) : FType(recType), FCase(caseSensitive) { }

    // The key bytes of a fixed-size key-file entry, as a key list holds them: a text up to its
    // zero, a UTF-16 text up to its zero unit, a number or a date whole.
    std::size_t KeyLength(const std::uint8_t* key) const
    {
        switch (FType) {
        case 0:
        case 3: return boundedLength(key);
        case 1: return 6;
        case 2: return 4;
        default: {
            std::size_t n = 0;
            while (n < kTextUnits && LoadU16(key + 2 * n) != 0)
                ++n;
            return 2 * n;
        }
        }
    }

    // Writes the sortable key of the key bytes key .. key + length to out (room for
    // kMaxKeyBytes); its length. A number takes 6 bytes, a date 4, text at most 256 units.
    std::size_t Make(const std::uint8_t* key, std::size_t length, std::uint8_t* out) const
    {
        std::uint8_t* const start = out;
        switch (FType) {
        case 0:
        case 3: {
            const bool fold = FType == 3 || !FCase;
            const std::size_t n = std::min(length, kTextUnits);
            for (std::size_t i = 0; i < n; ++i)
                *out++ = std::uint8_t(fold ? FoldAscii(key[i]) : key[i]);
            *out++ = 0;
            break;
        }
        case 1: {
            if (length < 6)
                return 0;
            // Every 6-byte real is finite and none is minus zero, so the double's bits order it.
            std::uint64_t bits = std::bit_cast<std::uint64_t>(Real48ToDouble(key));
            bits = (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
            for (int i = 7; i >= 0; --i)
                *out++ = std::uint8_t(bits >> (8 * i));
            break;
        }
        case 2:
            if (length < 4)
                return 0;
            // Year, month, day from the most significant: calendar order for every valid date.
            *out++ = key[1];
            *out++ = key[0];
            *out++ = key[2];
            *out++ = key[3];
            break;
        case 4: {
            for (std::size_t i = 0; i < std::min(length / 2, kTextUnits); ++i) {
                const char16_t u = LoadU16(key + 2 * i);
                if (u == 0)
                    break;
                putUnitBE(out, char16_t(FoldAscii(u)));
            }
            putUnitBE(out, 0);
            break;
        }
        case 5: {
            char16_t text[kTextUnits];
            std::size_t n = 0;
            for (; n < std::min(length / 2, kTextUnits); ++n) {
                text[n] = LoadU16(key + 2 * n);
                if (text[n] == 0)
                    break;
            }
            const QString sortKey = VietSortKey(QStringView(text, qsizetype(n)));
            // Case-insensitively the folded key decides and the exact key breaks ties, as
            // VietStrIComp orders.
            if (!FCase) {
                for (const QChar c : sortKey)
                    putUnitBE(out, char16_t(FoldAscii(c.unicode())));
                putUnitBE(out, 0);
            }
            for (const QChar c : sortKey)
                putUnitBE(out, c.unicode());
            putUnitBE(out, 0);
            break;
        }
        }
        return std::size_t(out - start);
    }

private:
    std::uint8_t FType;
    bool FCase;
};

int compareKeys(const std::uint8_t* a, std::size_t na, const std::uint8_t* b, std::size_t nb)
{
    const int c = std::memcmp(a, b, std::min(na, nb));
    if (c != 0)
        return c;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

// The first eight key bytes, zero-padded: ordering by it never contradicts compareKeys.
std::uint64_t keyPrefix(const std::uint8_t* key, std::size_t n)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = (v << 8) | (i < n ? key[i] : 0);
    return v;
}

// Collects writes into large blocks; the file streams are unbuffered.
class TBufferedOut {
public:
    explicit TBufferedOut(QIODevice& dev) : FDev(dev) { FBuffer.reserve(kIoChunk); }

    void Append(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        FBuffer.insert(FBuffer.end(), p, p + n);
        FWritten += qint64(n);
        if (FBuffer.size() >= kIoChunk)
            Flush();
    }
    void AppendU32(std::uint32_t v)
    {
        std::uint8_t b[4];
        StoreU32(b, v);
        Append(b, 4);
    }
    bool Flush()
    {
        if (FOk && !FBuffer.empty())
            FOk = FDev.write(reinterpret_cast<const char*>(FBuffer.data()), qint64(FBuffer.size())) == qint64(FBuffer.size());
        FBuffer.clear();
        return FOk;
    }
    bool Ok() const { return FOk; }
    qint64 Written() const { return FWritten; }

private:
    QIODevice& FDev;
    std::vector<std::uint8_t> FBuffer;
    qint64 FWritten { 0 };
    bool FOk { true };
};

struct TRun {
    qint64 Start { 0 };
    qint64 End { 0 };
};

// Reads the compacted entries of one run: u32 record number, u16 key length, key bytes.
class TRunCursor {
public:
    TRunCursor(QIODevice& dev, const TRun& run) : FDev(dev), FNext(run.Start), FEnd(run.End), FBuffer(kCursorBuffer) { }

    // Moves to the next entry; false at the end of the run or on a damaged run (Failed).
    bool Advance()
    {
        if (!Ensure(kRunEntryHeader))
            return false;
        const std::uint8_t* p = FBuffer.data() + FPos;
        Position = LoadU32(p);
        KeyLength = LoadU16(p + 4);
        if (KeyLength > kMaxKeyBytes || !Ensure(kRunEntryHeader + KeyLength)) {
            FFailed = true;
            return false;
        }
        Key = FBuffer.data() + FPos + kRunEntryHeader;
        Prefix = keyPrefix(Key, KeyLength);
        FPos += kRunEntryHeader + KeyLength;
        return true;
    }
    bool Failed() const { return FFailed; }

    std::uint32_t Position { 0 };
    std::size_t KeyLength { 0 };
    const std::uint8_t* Key { nullptr };
    std::uint64_t Prefix { 0 };

private:
    // At least n bytes buffered from FPos; false at the end of the run.
    bool Ensure(std::size_t n)
    {
        if (FLength - FPos >= n)
            return true;
        std::memmove(FBuffer.data(), FBuffer.data() + FPos, FLength - FPos);
        FLength -= FPos;
        FPos = 0;
        const qint64 want = std::min<qint64>(qint64(FBuffer.size() - FLength), FEnd - FNext);
        if (want > 0) {
            if (!FDev.seek(FNext) || FDev.read(reinterpret_cast<char*>(FBuffer.data() + FLength), want) != want) {
                FFailed = true;
                return false;
            }
            FNext += want;
            FLength += std::size_t(want);
        }
        if (FLength == 0)
            return false;
        if (FLength < n)
            FFailed = true;
        return FLength >= n;
    }

    QIODevice& FDev;
    qint64 FNext;
    qint64 FEnd;
    std::vector<std::uint8_t> FBuffer;
    std::size_t FPos { 0 };
    std::size_t FLength { 0 };
    bool FFailed { false };
};

bool cursorAfter(const TRunCursor* a, const TRunCursor* b)
{
    if (a->Prefix != b->Prefix)
        return a->Prefix > b->Prefix;
    return compareKeys(a->Key, a->KeyLength, b->Key, b->KeyLength) > 0;
}

// Merges runs of dev in key order, handing each entry to sink(position, key, length).
template <class Sink>
bool mergeRuns(QIODevice& dev, std::span<const TRun> runs, Sink&& sink)
{
    std::vector<std::unique_ptr<TRunCursor>> cursors;
    std::vector<TRunCursor*> heap;
    for (const TRun& run : runs) {
        cursors.push_back(std::make_unique<TRunCursor>(dev, run));
        if (cursors.back()->Advance())
            heap.push_back(cursors.back().get());
        else if (cursors.back()->Failed())
            return false;
    }
    std::make_heap(heap.begin(), heap.end(), cursorAfter);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), cursorAfter);
        TRunCursor* top = heap.back();
        if (!sink(top->Position, top->Key, top->KeyLength))
            return false;
        if (top->Advance()) {
            std::push_heap(heap.begin(), heap.end(), cursorAfter);
        } else {
            if (top->Failed())
                return false;
            heap.pop_back();
        }
    }
    return true;
}

std::unique_ptr<QTemporaryFile> openRunFile(const QString& keyFile)
{
    const QFileInfo info(keyFile);
    for (const QString& folder : { info.absolutePath(), TempFolder() }) {
        auto file = std::make_unique<QTemporaryFile>(folder + u'/' + info.fileName() + QStringLiteral(".run.XXXXXX"));
        if (file->open())
            return file;
    }
    return nullptr;
}

class TKeySorter {
public:
    TKeySorter(std::uint8_t recType, bool caseSensitive, const TIndexSortLimits& limits, const QString& keyFile)
        : FMaker(recType, caseSensitive), FRunBytes(std::clamp<std::size_t>(limits.RunBytes, 1, kMaxRunBytes)),
          FFanIn(std::max(limits.FanIn, 2)), FKeyFile(keyFile)
    {
    }

    // Reads count entries of entrySize from keys and writes their record numbers in key order.
    bool Sort(QIODevice& keys, std::uint32_t count, int entrySize, TBufferedOut& out)
    {
        const std::size_t size = std::size_t(entrySize);
        const std::size_t perChunk = std::max<std::size_t>(1, kIoChunk / size);
        std::vector<std::uint8_t> chunk(perChunk * size);
        if (!keys.seek(0))
            return false;
        for (std::uint32_t done = 0; done < count;) {
            const std::size_t n = std::min<std::size_t>(perChunk, count - done);
            if (keys.read(reinterpret_cast<char*>(chunk.data()), qint64(n * size)) != qint64(n * size))
                return false;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t* entry = chunk.data() + i * size;
                if (!Add(LoadU32(entry), entry + 4, FMaker.KeyLength(entry + 4)))
                    return false;
            }
            done += std::uint32_t(n);
        }
        return Finish(out);
    }

    // The same from a key list: count entries of a record number, a key length and the key.
    bool SortList(QIODevice& keys, std::uint32_t count, TBufferedOut& out)
    {
        TRunCursor list(keys, TRun { 0, keys.size() });
        for (std::uint32_t done = 0; done < count; ++done) {
            if (!list.Advance() || !Add(list.Position, list.Key, list.KeyLength))
                return false;
        }
        return Finish(out);
    }

private:
    bool Add(std::uint32_t position, const std::uint8_t* raw, std::size_t rawLength)
    {
        const std::size_t length = FMaker.Make(raw, rawLength, FKey);
        if (!FItems.empty() && RunFootprint() + sizeof(TItem) + 2 + length > FRunBytes && !FlushRun())
            return false;
        FItems.push_back({ keyPrefix(FKey, length), std::uint32_t(FArena.size()), position });
        FArena.push_back(std::uint8_t(length));
        FArena.push_back(std::uint8_t(length >> 8));
        FArena.insert(FArena.end(), FKey, FKey + length);
        return true;
    }

    bool Finish(TBufferedOut& out)
    {
        if (FRuns.empty()) {
            SortRun();
            for (const TItem& item : FItems)
                out.AppendU32(item.Position);
            return out.Ok();
        }
        return FlushRun() && Merge(out);
    }

    struct TItem {
        std::uint64_t Prefix;
        std::uint32_t Offset; // of the key's u16 length in FArena
        std::uint32_t Position;
    };

    std::size_t RunFootprint() const { return FArena.size() + FItems.size() * sizeof(TItem); }

    void SortRun()
    {
        const std::uint8_t* arena = FArena.data();
        std::sort(FItems.begin(), FItems.end(), [arena](const TItem& a, const TItem& b) {
            if (a.Prefix != b.Prefix)
                return a.Prefix < b.Prefix;
            const std::uint8_t* ka = arena + a.Offset;
            const std::uint8_t* kb = arena + b.Offset;
            return compareKeys(ka + 2, LoadU16(ka), kb + 2, LoadU16(kb)) < 0;
        });
    }

    bool FlushRun()
    {
        if (!FFile && !(FFile = openRunFile(FKeyFile)))
            return false;
        SortRun();
        TRun run { FRunEnd, 0 };
        if (!FFile->seek(run.Start))
            return false;
        TBufferedOut out(*FFile);
        for (const TItem& item : FItems) {
            const std::uint8_t* k = FArena.data() + item.Offset;
            out.AppendU32(item.Position);
            out.Append(k, 2 + LoadU16(k));
        }
        if (!out.Flush())
            return false;
        run.End = run.Start + out.Written();
        FRunEnd = run.End;
        FRuns.push_back(run);
        FItems.clear();
        FArena.clear();
        return true;
    }

    bool Merge(TBufferedOut& out)
    {
        // Each pass merges groups of FanIn runs into one, until one merge can finish the index.
        while (FRuns.size() > std::size_t(FFanIn)) {
            auto next = openRunFile(FKeyFile);
            if (!next)
                return false;
            TBufferedOut merged(*next);
            std::vector<TRun> runs;
            for (std::size_t i = 0; i < FRuns.size(); i += std::size_t(FFanIn)) {
                const std::size_t n = std::min(std::size_t(FFanIn), FRuns.size() - i);
                TRun run { merged.Written(), 0 };
                const bool ok = mergeRuns(*FFile, std::span(FRuns).subspan(i, n),
                    [&merged](std::uint32_t position, const std::uint8_t* key, std::size_t length) {
                        std::uint8_t head[kRunEntryHeader];
                        StoreU32(head, position);
                        StoreU16(head + 4, std::uint16_t(length));
                        merged.Append(head, sizeof head);
                        merged.Append(key, length);
                        return merged.Ok();
                    });
                if (!ok)
                    return false;
                run.End = merged.Written();
                runs.push_back(run);
            }
            if (!merged.Flush())
                return false;
            FFile = std::move(next);
            FRuns = std::move(runs);
        }
        return mergeRuns(*FFile, FRuns, [&out](std::uint32_t position, const std::uint8_t*, std::size_t) {
            out.AppendU32(position);
            return out.Ok();
        });
    }

    TKeyMaker FMaker;
    std::size_t FRunBytes;
    int FFanIn;
    QString FKeyFile;
    std::vector<TItem> FItems;
    std::vector<std::uint8_t> FArena;
    std::vector<TRun> FRuns;
    std::unique_ptr<QTemporaryFile> FFile;
    qint64 FRunEnd { 0 };
    std::uint8_t FKey[kMaxKeyBytes];
};

} // namespace

// ---- The index object ---------------------------------------------------------------------------

TODFIndex::~TODFIndex() = default;

std::unique_ptr<TODFIndex> TODFIndex::Create(const QString& AField, const QString& AName, const QString& ATemp,
    std::uint32_t MaxRec, std::uint8_t RecType, bool CaseSensitive)
{
    return Create(AField, AName, ATemp, MaxRec, RecType, CaseSensitive, TIndexSortLimits());
}

std::unique_ptr<TODFIndex> TODFIndex::Create(const QString& AField, const QString& AName, const QString& ATemp,
    std::uint32_t MaxRec, std::uint8_t RecType, bool CaseSensitive, const TIndexSortLimits& limits)
{
    const int entrySize = IdxEntrySize(RecType);
    if (entrySize == 0)
        return nullptr;
    return Build(AField, AName, ATemp, MaxRec, RecType, CaseSensitive, limits, qint64(MaxRec) * entrySize,
        [&](TKeySorter& sorter, QIODevice& keys, TBufferedOut& out) { return sorter.Sort(keys, MaxRec, entrySize, out); });
}

std::unique_ptr<TODFIndex> TODFIndex::CreateFromKeyList(const QString& AField, const QString& AName,
    const QString& AKeys, std::uint32_t MaxRec, std::uint8_t RecType, bool CaseSensitive, const TIndexSortLimits& limits)
{
    if (IdxEntrySize(RecType) == 0)
        return nullptr;
    return Build(AField, AName, AKeys, MaxRec, RecType, CaseSensitive, limits, qint64(MaxRec) * 6,
        [&](TKeySorter& sorter, QIODevice& keys, TBufferedOut& out) { return sorter.SortList(keys, MaxRec, out); });
}

template <class Sort>
std::unique_ptr<TODFIndex> TODFIndex::Build(const QString& AField, const QString& AName, const QString& ATemp,
    std::uint32_t MaxRec, std::uint8_t RecType, bool CaseSensitive, const TIndexSortLimits& limits, qint64 leastKeyBytes,
    Sort&& sort)
{
    TFileStream keys(ATemp, EFileOpen::Read, EFileShare::DenyNone);
    if (!keys.isOpen() || keys.size() < leastKeyBytes)
        return nullptr;
    auto file = std::make_unique<TFileStream>(AName, EFileOpen::Create, EFileShare::DenyNone);
    if (!file->isOpen())
        return nullptr;

    std::unique_ptr<TODFIndex> index(new TODFIndex);
    TIndexInfo& info = index->FInfo;
    info.idxVersion = kCurrentVersion;
    StringToAnsiArray(AField, info.idxFieldName, 10);
    info.idxCount = MaxRec;
    info.idxCaseSensitive = CaseSensitive ? 1 : 0;
    info.idxAdvanced = (RecType == 3 || RecType == 5) ? 1 : 0;

    TBufferedOut out(*file);
    TByteWriter header;
    header.u32(info.idxVersion);
    header.bytes(info.idxFieldName.data(), info.idxFieldName.size());
    header.u32(info.idxCount);
    header.u8(info.idxCaseSensitive);
    header.u8(info.idxAdvanced);
    header.u8(0);
    header.u8(0);
    out.Append(header.data().constData(), std::size_t(header.data().size()));
    bool ok = true;
    if (MaxRec > 0) {
        TKeySorter sorter(RecType, CaseSensitive, limits, ATemp);
        ok = sort(sorter, keys, out);
    }
    if (!out.Flush() || !ok) {
        // A half-written index would list records that are not there.
        file->remove();
        return nullptr;
    }
    index->FOffset = kCurrentHeaderSize;
    index->FFile = file.get();
    index->idxHandle = std::move(file);
    return index;
}

Result<std::unique_ptr<TODFIndex>> TODFIndex::Open(const QString& AName)
{
    return OpenSub(AName, 0);
}

std::unique_ptr<TODFIndex> TODFIndex::Empty()
{
    std::unique_ptr<TODFIndex> index(new TODFIndex);
    index->MemoryIndex = true;
    return index;
}

Result<std::unique_ptr<TODFIndex>> TODFIndex::Load(const QString& AName)
{
    using R = Result<std::unique_ptr<TODFIndex>>;
    QFile file(AName);
    if (!file.open(QIODevice::ReadOnly))
        return R::Fail(TReadError::Io, 0, AName + QStringLiteral(": the index cannot be opened: ") + file.errorString());
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return R::Fail(TReadError::Io, 0, AName + QStringLiteral(": the index cannot be read: ") + file.errorString());
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(std::move(data));
    if (!buffer->open(QIODevice::ReadWrite))
        return R::Fail(TReadError::NoMemory, 0, AName + QStringLiteral(": no memory for the index"));
    std::unique_ptr<TODFIndex> index(new TODFIndex);
    index->FMemory = buffer.get();
    index->idxHandle = std::move(buffer);
    index->ReadHeader(0);
    return index;
}

Result<std::unique_ptr<TODFIndex>> TODFIndex::OpenSub(const QString& AName, qint64 AtPosition)
{
    using R = Result<std::unique_ptr<TODFIndex>>;
    // Far positions would overflow the entry arithmetic; no file reaches them.
    if (AtPosition < 0 || AtPosition > std::numeric_limits<qint64>::max() / 2)
        return R::Fail(TReadError::Refused, AtPosition, AName + QStringLiteral(": an index cannot start at %1").arg(AtPosition));
    auto file = std::make_unique<TFileStream>(AName, EFileOpen::Read, EFileShare::DenyNone);
    if (!file->isOpen())
        return R::Fail(TReadError::Io, 0, AName + QStringLiteral(": the index cannot be opened"));
    if (AtPosition > file->size())
        return R::Fail(TReadError::Truncated, AtPosition,
            AName + QStringLiteral(": the index starts at %1, past the file's end at %2").arg(AtPosition).arg(file->size()));
    std::unique_ptr<TODFIndex> index(new TODFIndex);
    index->MemoryIndex = true;
    index->FFile = file.get();
    index->idxHandle = std::move(file);
    index->ReadHeader(AtPosition);
    return index;
}

void TODFIndex::ReadHeader(qint64 start)
{
    // Bytes missing at the end of the stream read as zero, so a cut header is still a header.
    qint64 got = 0;
    auto readAt = [this, &got](qint64 at, int n) {
        QByteArray bytes(n, '\0');
        got = idxHandle->seek(at) ? std::max<qint64>(idxHandle->read(bytes.data(), n), 0) : 0;
        std::fill(bytes.begin() + got, bytes.end(), '\0');
        return bytes;
    };
    DropPages();
    FHeaderStart = start;
    FInfo = TIndexInfo();
    const QByteArray magic = readAt(start, 4);
    if (got == 4 && LoadU32(reinterpret_cast<const std::uint8_t*>(magic.constData())) == kCurrentVersion) {
        const QByteArray header = readAt(start, kCurrentHeaderSize);
        TByteReader r(header);
        FInfo.idxVersion = r.u32();
        readU8Array(r, FInfo.idxFieldName.data(), FInfo.idxFieldName.size());
        FInfo.idxCount = r.u32();
        FInfo.idxCaseSensitive = r.u8();
        FInfo.idxAdvanced = r.u8();
        FInfo.idxReserved1 = r.u8();
        FInfo.idxReserved2 = r.u8();
        FOffset = start + kCurrentHeaderSize;
    } else {
        const QByteArray header = readAt(start, kOldHeaderSize);
        TByteReader r(header);
        FInfo.idxVersion = kOldVersion;
        readU8Array(r, FInfo.idxFieldName.data(), FInfo.idxFieldName.size());
        FInfo.idxCount = r.u32();
        FInfo.idxCaseSensitive = 1;
        FOffset = start + kOldHeaderSize;
    }
    // A count beyond the entries the file holds is damage: only the entries that are there count,
    // or every loop over the records would run on for billions of positions.
    const qint64 size = idxHandle->size();
    const auto present = std::uint64_t(std::max<qint64>(0, size - FOffset) / 4);
    FDamaged = FInfo.idxCount > present;
    if (FDamaged)
        FInfo.idxCount = std::uint32_t(present);
    idxIndex = 0;
}

void TODFIndex::Reread()
{
    if (idxHandle)
        ReadHeader(FHeaderStart);
}

QString TODFIndex::FileName() const
{
    return FFile ? FFile->fileName() : QString();
}

bool TODFIndex::ShiftRecords(std::uint32_t from, const QByteArray* file)
{
    if (MemoryIndex || !idxHandle)
        return false;
    DropPages();
    const auto shift = [from](std::uint8_t* p, std::size_t entries) {
        for (std::size_t i = 0; i < entries; ++i, p += 4) {
            const std::uint32_t r = LoadU32(p);
            if (r >= from && r != std::numeric_limits<std::uint32_t>::max())
                StoreU32(p, r + 1);
        }
    };
    const qint64 bytes = qint64(FInfo.idxCount) * 4;
    if (FMemory) {
        QByteArray& data = FMemory->buffer();
        if (FOffset + bytes > data.size())
            return false;
        shift(reinterpret_cast<std::uint8_t*>(data.data()) + FOffset, FInfo.idxCount);
        return true;
    }
    constexpr qint64 chunk = qint64(1) << 20;
    std::vector<std::uint8_t> buffer(std::size_t(std::min(bytes, chunk)));
    const bool given = file && file->size() >= FOffset + bytes;
    for (qint64 done = 0; done < bytes;) {
        const qint64 n = std::min(chunk, bytes - done);
        if (given)
            std::memcpy(buffer.data(), file->constData() + FOffset + done, std::size_t(n));
        else if (FFile->ReadAt(FOffset + done, buffer.data(), n) != n)
            return false;
        shift(buffer.data(), std::size_t(n / 4));
        if (!FFile->seek(FOffset + done) || !WriteExact(*FFile, reinterpret_cast<const char*>(buffer.data()), n))
            return false;
        done += n;
    }
    return true;
}

bool TODFIndex::WriteHeader()
{
    DropPages();
    // A loaded old-form index keeps its 15-byte header, so the rewrite never covers entries.
    TByteWriter w;
    if (FInfo.idxVersion == kCurrentVersion)
        w.u32(FInfo.idxVersion);
    w.bytes(FInfo.idxFieldName.data(), FInfo.idxFieldName.size());
    w.u32(FInfo.idxCount);
    if (FInfo.idxVersion == kCurrentVersion) {
        w.u8(FInfo.idxCaseSensitive);
        w.u8(FInfo.idxAdvanced);
        w.u8(FInfo.idxReserved1);
        w.u8(FInfo.idxReserved2);
    }
    return idxHandle->seek(FHeaderStart) && idxHandle->write(w.data()) == w.data().size();
}

std::uint32_t TODFIndex::RecordAt(std::uint32_t Pos) const
{
    if (Pos == 0 || Pos > FInfo.idxCount || !idxHandle)
        return 0;
    if (FMemory) {
        const qint64 at = FOffset + qint64(Pos - 1) * 4;
        const QByteArray& data = FMemory->data();
        if (at + 4 > data.size())
            return 0;
        return LoadU32(reinterpret_cast<const std::uint8_t*>(data.constData()) + at);
    }
    if (!FFile)
        return 0;
    const std::uint32_t entry = Pos - 1;
    const TEntryPage& page = PageOf(entry / TEntryPage::Entries);
    const std::uint32_t inPage = (entry % TEntryPage::Entries) * 4;
    // An entry that lies beyond the end of a damaged file.
    if (inPage + 4 > page.Valid)
        return 0;
    return LoadU32(page.Bytes.get() + inPage);
}

void TODFIndex::Prefetch(std::uint32_t Pos) const
{
    if (Pos == 0 || Pos > FInfo.idxCount)
        return;
    const std::uint32_t entry = Pos - 1;
    if (FMemory) {
        const qint64 at = FOffset + qint64(entry) * 4;
        if (at + 4 <= FMemory->data().size())
            __builtin_prefetch(FMemory->data().constData() + at);
        return;
    }
    if (FPages.empty())
        return;
    const std::uint32_t number = entry / TEntryPage::Entries;
    const TEntryPage& page = FPages[number % kEntryPages];
    if (page.Number == number + 1 && page.Generation == FPageGeneration)
        __builtin_prefetch(page.Bytes.get() + (entry % TEntryPage::Entries) * 4);
}

const TODFIndex::TEntryPage& TODFIndex::PageOf(std::uint32_t number) const
{
    if (FPages.empty())
        FPages.resize(kEntryPages);
    TEntryPage& page = FPages[number % kEntryPages];
    if (page.Number == number + 1 && page.Generation == FPageGeneration)
        return page;
    constexpr qint64 pageBytes = qint64(TEntryPage::Entries) * 4;
    if (!page.Bytes)
        page.Bytes = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(pageBytes));
    const qint64 got = FFile->ReadAt(FOffset + qint64(number) * pageBytes, page.Bytes.get(), pageBytes);
    // A failed read is tried again at the next use; a short one is where the file ends.
    page.Number = got < 0 ? 0 : number + 1;
    page.Valid = std::uint32_t(std::max<qint64>(got, 0));
    page.Generation = FPageGeneration;
    return page;
}

void TODFIndex::ReadAllPages() const
{
    constexpr qint64 pageBytes = qint64(TEntryPage::Entries) * 4;
    const qint64 pages = (qint64(FInfo.idxCount) * 4 + pageBytes - 1) / pageBytes;
    if (!FFile || pages > qint64(kEntryPages))
        return;
    if (FPages.empty())
        FPages.resize(kEntryPages);
    constexpr qint64 pagesARead = 256;
    std::vector<std::uint8_t> chunk;
    for (qint64 first = 0; first < pages; first += pagesARead) {
        const qint64 n = std::min(pagesARead, pages - first);
        chunk.resize(std::size_t(n * pageBytes));
        const qint64 got = FFile->ReadAt(FOffset + first * pageBytes, chunk.data(), n * pageBytes);
        // A failed read leaves the pages to be read one by one, as they are reached.
        if (got < 0)
            return;
        for (qint64 i = 0; i < n; ++i) {
            const std::uint32_t number = std::uint32_t(first + i);
            TEntryPage& page = FPages[number % kEntryPages];
            if (page.Number == number + 1 && page.Generation == FPageGeneration)
                continue;
            if (!page.Bytes)
                page.Bytes = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(pageBytes));
            const qint64 valid = std::clamp<qint64>(got - i * pageBytes, 0, pageBytes);
            std::memcpy(page.Bytes.get(), chunk.data() + i * pageBytes, std::size_t(valid));
            page.Number = number + 1;
            page.Valid = std::uint32_t(valid);
            page.Generation = FPageGeneration;
        }
    }
}

std::uint64_t TODFIndex::NextGeneration()
{
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}

void TODFIndex::DropPages()
{
    FPageGeneration = NextGeneration();
}

std::uint32_t TODFIndex::Skip(std::int64_t Num)
{
    if (FInfo.idxCount == 0) {
        idxIndex = 0;
        return 0;
    }
    const std::int64_t last = std::int64_t(FInfo.idxCount) - 1;
    // Clamping the step first keeps the sum far from overflow.
    const std::int64_t step = std::clamp<std::int64_t>(Num, -last - 1, last + 1);
    idxIndex = std::uint32_t(std::clamp<std::int64_t>(std::int64_t(idxIndex) + step, 0, last));
    return RecordAt(idxIndex + 1);
}

void TODFIndex::InsertAt(std::uint32_t APosition, std::uint32_t ARecNo)
{
    if (MemoryIndex || !idxHandle || APosition == 0 || std::uint64_t(APosition) > std::uint64_t(FInfo.idxCount) + 1
        || FInfo.idxCount == std::numeric_limits<std::uint32_t>::max())
        return;
    const qint64 at = FOffset + qint64(APosition - 1) * 4;
    DropPages();
    if (!StreamInsertBytes(*idxHandle, at, 4))
        return;
    // The gap is open, so the count must follow even if the number cannot be written into it.
    std::uint8_t bytes[4];
    StoreU32(bytes, ARecNo);
    if (idxHandle->seek(at))
        idxHandle->write(reinterpret_cast<const char*>(bytes), 4);
    ++FInfo.idxCount;
    WriteHeader();
}

void TODFIndex::RemoveAt(std::uint32_t APosition)
{
    if (MemoryIndex || !idxHandle || APosition == 0 || APosition > FInfo.idxCount)
        return;
    DropPages();
    if (!StreamDeleteBytes(*idxHandle, FOffset + qint64(APosition - 1) * 4, 4))
        return;
    --FInfo.idxCount;
    WriteHeader();
}

QString TODFIndex::FieldName() const
{
    const auto& name = FInfo.idxFieldName;
    const auto end = std::find(name.begin(), name.end(), std::uint8_t(0));
    return QString::fromLatin1(reinterpret_cast<const char*>(name.data()), qsizetype(end - name.begin()));
}
