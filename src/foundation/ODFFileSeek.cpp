// Seeks, find and replace, and relations of TODFFile.
#include "foundation/ODFFile.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFormula.h"
#include "foundation/ODFIndex.h"
#include "foundation/VietTables.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

// Every seek is one binary search over the logical records. On a table that can change through
// itself each probe moves the cursor. A table that cannot (read-only or packed) keeps the keys of
// the upper levels of the search tree between seeks, since every search over the same order
// probes the same positions first, and reads a neighbour aside instead of moving to it; the seek
// then puts the cursor where the probes would have left it. Either way the tables this one drives
// follow once, from the record the seek ends on, which leaves them where a move at every probe
// would have left them.

struct TODFFile::TSeekKey {
    TStructItem* Field { nullptr };
    bool CaseSensitive { false };
    bool Advanced { false };
};

// Keys of the search tree's upper levels. Any change of the key field, index, filter or record
// count voids them; attaching an index or a filter, and a new index entry, drop them.
struct TODFFile::TProbeCache {
    static constexpr std::uint64_t Nodes = std::uint64_t(1) << 16; // the first 16 levels
    static constexpr std::size_t MaxBytes = std::size_t(4) << 20;

    const TStructItem* Field { nullptr };
    const TODFIndex* Index { nullptr };
    const TODFFilter* Filter { nullptr };
    bool UseFilter { false };
    std::uint32_t Count { 0 };
    std::size_t Width { 0 };
    std::vector<std::uint32_t> Slots; // per node (heap numbering from 1): 1 + its key's number in Keys, or 0
    std::vector<std::uint8_t> Keys;   // the key field's bytes, Width each
    std::vector<std::uint8_t> Aside;  // a record read aside, or a cached key at the field's place
};

void TODFFile::TProbeCacheDeleter::operator()(TProbeCache* cache) const
{
    delete cache;
}

void TODFFile::dropProbes()
{
    FProbeCache.reset();
    ++FProbeEpoch;
}

// The keys that one search compares, each given as a field to read.
class TODFFile::TKeyProbe {
public:
    TKeyProbe(TODFFile& table, const TStructItem& field);
    ~TKeyProbe();
    TKeyProbe(const TKeyProbe&) = delete;
    TKeyProbe& operator=(const TKeyProbe&) = delete;

    // The key of logical record m, which is node (0 for none) of the search tree.
    const TStructItem& At(std::uint32_t m, std::uint64_t node);
    // The key of logical record m; the cursor need not go there.
    const TStructItem& Look(std::uint32_t m);
    // The cursor to m, unless it is there already; then the driven tables follow.
    void Finish(std::uint32_t m);
    std::uint32_t Last() const { return FLast; }

private:
    TODFFile& FTable;
    const TStructItem& FField;
    // The table's cache, held here while the search runs, so that a comparison event that
    // changes the table cannot free it under the search.
    std::unique_ptr<TProbeCache, TProbeCacheDeleter> FOwned;
    TProbeCache* FCache { nullptr };
    std::uint64_t FEpoch { 0 };
    std::uint8_t* FAside { nullptr }; // the cache's Aside
    TStructItem FAsideItem;
    std::size_t FOffset { 0 };        // the field's place in a record
    std::uint32_t FAsideAt { 0 };     // the logical record in FAside, when it holds a whole one
    std::uint32_t FAsideRecord { 0 }; // and its physical number
    std::uint32_t FLast { 0 };        // the last record examined
    std::uint32_t FCursor { 0 };      // where the cursor really is; 0 when not moved yet
};

TODFFile::TKeyProbe::TKeyProbe(TODFFile& table, const TStructItem& field) : FTable(table), FField(field)
{
    table.lookForChanges();
    const std::uint8_t* at = field.FieldInfo().fiBuffer;
    const std::size_t width = field.FieldSize();
    if (table.writable() || !at || width == 0)
        return;
    const TODFIndex* index = table.odfIndexer.get();
    const TODFFilter* filter = table.odfFilter.get();
    const std::uint32_t count = table.Reccount();
    FOwned = std::move(table.FProbeCache);
    FEpoch = table.FProbeEpoch;
    if (!FOwned || FOwned->Field != &field || FOwned->Index != index || FOwned->Filter != filter
        || FOwned->UseFilter != table.FUseFilter || FOwned->Count != count) {
        FOwned.reset(new TProbeCache);
        FOwned->Field = &field;
        FOwned->Index = index;
        FOwned->Filter = filter;
        FOwned->UseFilter = table.FUseFilter;
        FOwned->Count = count;
        FOwned->Width = width;
        // A search over count records uses the nodes below the power of two above count.
        std::uint64_t nodes = 1;
        while (nodes <= count && nodes < TProbeCache::Nodes)
            nodes <<= 1;
        FOwned->Slots.assign(std::size_t(nodes), 0);
        FOwned->Aside.assign(table.odfBuffer.size(), 0);
    }
    FCache = FOwned.get();
    FAside = FCache->Aside.data();
    FOffset = std::size_t(at - table.odfBuffer.data());
    FAsideItem = TStructItem(TFieldInfo { field.FieldInfo().fiField, FAside + FOffset, true });
}

TODFFile::TKeyProbe::~TKeyProbe()
{
    // Given back unless the keys were dropped meanwhile or a nested search left its own.
    if (FOwned && FTable.FProbeEpoch == FEpoch && !FTable.FProbeCache)
        FTable.FProbeCache = std::move(FOwned);
}

const TStructItem& TODFFile::TKeyProbe::At(std::uint32_t m, std::uint64_t node)
{
    FLast = m;
    const bool inTree = FCache && node != 0 && node < FCache->Slots.size();
    if (inTree) {
        if (const std::uint32_t slot = FCache->Slots[std::size_t(node)]) {
            FAsideAt = 0;
            std::memcpy(FAside + FOffset, FCache->Keys.data() + std::size_t(slot - 1) * FCache->Width, FCache->Width);
            return FAsideItem;
        }
    }
    FTable.probe(m);
    FCursor = m;
    if (inTree && FCache->Keys.size() + FCache->Width <= TProbeCache::MaxBytes) {
        const std::uint8_t* key = FField.FieldInfo().fiBuffer;
        FCache->Keys.insert(FCache->Keys.end(), key, key + FCache->Width);
        FCache->Slots[std::size_t(node)] = std::uint32_t(FCache->Keys.size() / FCache->Width);
    }
    return FField;
}

const TStructItem& TODFFile::TKeyProbe::Look(std::uint32_t m)
{
    if (!FCache)
        return At(m, 0);
    FLast = m;
    if (m == FCursor || m == 0 || m > FTable.odfHeader.hdfRecNum)
        return FField;
    // A position that names no record shows the bytes the buffer holds, as a move there would.
    std::memcpy(FAside, FTable.odfBuffer.data(), FTable.odfBuffer.size());
    FAsideAt = 0;
    if (const std::uint32_t r = FTable.physicalOf(m)) {
        FTable.readRecord(r, FAside);
        FAsideAt = m;
        FAsideRecord = r;
    }
    return FAsideItem;
}

void TODFFile::TKeyProbe::Finish(std::uint32_t m)
{
    if (m != FCursor && m == FAsideAt) {
        // The record read aside becomes the current one, as loading it would make it; the table
        // cannot change through itself, so there is nothing to write back.
        FTable.FPosition = m;
        FTable.CurrentRecord = FAsideRecord;
        std::memcpy(FTable.odfBuffer.data(), FAside, FTable.odfBuffer.size());
        if (!FTable.ReadOnly())
            FTable.odfTempBuffer = FTable.odfBuffer;
    } else if (m != FCursor) {
        FTable.probe(m);
    }
    FTable.settle();
}

namespace {

// Longer than any key, for the comparisons that take a length.
constexpr int WholeText = std::numeric_limits<int>::max();

// An 8-bit key, zero-terminated as the index comparisons take it.
struct TText8 {
    std::array<std::uint8_t, 256> Bytes {};
    std::size_t Length { 0 };
    const std::uint8_t* data() const { return Bytes.data(); }
    QString widened() const { return WidenBytes(Bytes.data(), Length); }
};

// A UTF-16 key, zero-terminated; a field holds at most 127 units.
struct TText16 {
    std::array<char16_t, 129> Units {};
    std::size_t Length { 0 };
    const char16_t* data() const { return Units.data(); }
    QStringView view() const { return QStringView(Units.data(), qsizetype(Length)); }
};

// The key text of an 8-bit text or character field: its bytes up to the first zero, at most
// 255. The bytes are taken as they stand; widening them and encoding back to Windows-1252 would
// turn 0x80 to 0x9F, which the code page spells with other characters, into "?".
void ReadText8(const TStructItem& field, TText8& out)
{
    const std::uint8_t* p = field.FieldInfo().fiBuffer;
    const std::size_t width = field.FieldType() == ftChar ? 1 : std::min<std::size_t>(field.FieldLength(), 255);
    std::size_t n = 0;
    if (p) {
        while (n < width && p[n] != 0) {
            out.Bytes[n] = p[n];
            ++n;
        }
    }
    out.Bytes[n] = 0;
    out.Length = n;
}

// The units of a UTF-16 field up to its terminator or its width, as TStructItem::fu gives them.
void ReadText16(const TStructItem& field, TText16& out)
{
    const std::uint8_t* p = field.FieldInfo().fiBuffer;
    const std::size_t units = std::min<std::size_t>(field.FieldLength() / 2, out.Units.size() - 1);
    std::size_t n = 0;
    if (p) {
        while (n < units) {
            const char16_t u = LoadU16(p + 2 * n);
            if (u == 0)
                break;
            out.Units[n++] = u;
        }
    }
    out.Units[n] = 0;
    out.Length = n;
}

// A text's units, zero-terminated.
const char16_t* Units(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

QByteArray UntilZero(const QByteArray& text)
{
    const qsizetype zero = text.indexOf('\0');
    return zero >= 0 ? text.left(zero) : text;
}

QStringView UntilZero(QStringView text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero >= 0 ? text.left(zero) : text;
}

int Sign(std::int64_t v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// The common binary search: lo = 1, hi = count, comparing the middle until one compares equal.
// Gives the position found, or 0; keys.Last() is the position examined last, and below the
// first position not known to come before the key.
template <class Keys, class Compare>
std::uint32_t BinarySearch(Keys& keys, std::uint32_t count, Compare&& compare, std::uint32_t* below = nullptr)
{
    std::uint32_t lo = 1;
    std::uint32_t hi = count;
    std::uint32_t m = 0;
    std::uint64_t node = 1;
    int c = -1;
    while (lo <= hi && c != 0) {
        m = lo + (hi - lo) / 2;
        c = compare(keys.At(m, node));
        if (c < 0) {
            lo = m + 1;
            node = 2 * node + 1;
        } else {
            hi = m - 1;
            node = 2 * node;
        }
    }
    if (below)
        *below = lo;
    return c == 0 ? m : 0;
}

// From a position m found by compare back to the first record of the run that compares equal;
// the one before it (or the first record) is the last examined. equalAtM: m is known to compare
// equal, so it is not compared again.
template <class Keys, class Compare>
std::uint32_t WalkToFirst(Keys& keys, std::uint32_t m, Compare&& compare, bool equalAtM)
{
    if (equalAtM)
        --m;
    while (m > 0 && compare(keys.Look(m)) == 0)
        --m;
    return m + 1;
}

// From a position m found by a search back over the equal records before it, but not before stop:
// the records before the search's below are known to come before the key when the walk compares
// as the search did.
template <class Keys, class Compare>
std::uint32_t WalkBack(Keys& keys, std::uint32_t m, std::uint32_t stop, Compare&& compare)
{
    stop = std::max<std::uint32_t>(stop, 1);
    while (m > stop && compare(keys.Look(m - 1)) == 0)
        --m;
    return m;
}

// The first position that compares equal, or 0, for a comparison that follows the order of the
// records: the search goes on past an equal position towards the first. Until it meets one it
// examines what BinarySearch examines, so keys.Last() is the same when there is none. The same
// record as a walk back from an equal one finds, in fewer steps over a long run of equal keys.
template <class Keys, class Compare>
std::uint32_t FirstEqual(Keys& keys, std::uint32_t count, Compare&& compare)
{
    std::uint32_t lo = 1;
    std::uint32_t hi = count;
    std::uint32_t found = 0;
    std::uint64_t node = 1;
    while (lo <= hi) {
        const std::uint32_t m = lo + (hi - lo) / 2;
        const int c = compare(keys.At(m, node));
        if (c < 0) {
            lo = m + 1;
            node = 2 * node + 1;
        } else {
            if (c == 0)
                found = m;
            hi = m - 1;
            node = 2 * node;
        }
    }
    return found;
}

// A seek for an equal key: the record found, the probe finished there; where none compares equal
// the table goes to its last record and the answer is 0.
template <class Keys, class Compare>
std::uint32_t SeekEqual(TODFFile& table, Keys& keys, std::uint32_t count, Compare&& compare)
{
    const std::uint32_t m = BinarySearch(keys, count, compare);
    if (m == 0) {
        table.Go(count);
        return 0;
    }
    keys.Finish(m);
    return m;
}

// A near seek that found nothing stays on the last record it examined.
template <class Keys>
std::int32_t NearResult(Keys& keys, std::uint32_t m)
{
    if (m == 0) {
        m = keys.Last();
        keys.Finish(m);
    }
    return std::int32_t(m);
}

// The integer search key: the key rounded, halves to even. Keys beyond every integer field's
// range stay beyond it instead of being clamped onto its largest value.
std::int64_t IntegerKey(double key)
{
    if (std::isnan(key))
        return 0;
    if (key >= 2147483647.5)
        return std::int64_t(1) << 31;
    if (key < -2147483648.5)
        return -(std::int64_t(1) << 31) - 1;
    return RoundHalfEven(key);
}

std::int64_t IntegerValue(const TStructItem& field)
{
    switch (field.FieldType()) {
    case ftChar: return field.fc();
    case ftByte: return field.fb();
    case ftWord: return field.fw();
    case ftInteger: return field.fi();
    case ftLongInt: return field.fl();
    default: return 0;
    }
}

bool IsIntegerType(std::uint8_t type)
{
    return type >= ftByte && type <= ftLongInt;
}

// Whether a replacement of that kind can be stored into a field of that type.
bool KindSuits(int kind, std::uint8_t type)
{
    switch (kind) {
    case fvkNumber: return (type >= ftByte && type <= ftLogical) || type == ftDouble;
    case fvkText: return type == ftString || type == ftChar || type == ftUnicode;
    case fvkDate: return type == ftDate;
    case fvkLogical: return type == ftLogical;
    default: return false;
    }
}

// Stores a value of the given kind; false when it does not go into the field.
bool StoreValue(TStructItem& field, int kind, double value, const QString& text)
{
    const std::uint8_t type = field.FieldType();
    switch (kind) {
    case fvkNumber:
    case fvkLogical:
        switch (type) {
        case ftChar: field.setFc(std::uint8_t(RoundHalfEven(value))); return true;
        case ftByte: field.setFb(std::uint8_t(RoundHalfEven(value))); return true;
        case ftWord: field.setFw(std::uint16_t(RoundHalfEven(value))); return true;
        case ftInteger: field.setFi(std::int16_t(RoundHalfEven(value))); return true;
        case ftLongInt: field.setFl(std::int32_t(RoundHalfEven(value))); return true;
        case ftReal: return field.setFr(value);
        case ftDouble: field.setFe(value); return true;
        case ftLogical: field.setFlog(value != 0); return true;
        default: return false;
        }
    case fvkText:
        if (type != ftString && type != ftChar && type != ftUnicode)
            return false;
        field.SetDataString(text);
        return true;
    case fvkDate:
        if (type != ftDate)
            return false;
        field.setFd(TODFDate::FromPacked(DateToODFDate(value)));
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Keys and probes

bool TODFFile::seekKey(TSeekKey& key) const
{
    if (!ready())
        return false;
    if (odfIndexer) {
        key.Field = GetStructOfName(odfIndexer->FieldName());
        key.CaseSensitive = odfIndexer->CaseSensitive();
        key.Advanced = odfIndexer->Advanced();
    } else if (FArchived && odaHeader.hdaIndexed == 1) {
        key.Field = GetStructOfName(IndexFieldname());
        key.CaseSensitive = odaHeader.hdaIndexCaseSensitive != 0;
        key.Advanced = odaHeader.hdaIndexAdvanced != 0;
    }
    return key.Field != nullptr;
}

// Go without the relation move.
void TODFFile::probe(std::uint32_t n)
{
    if (!ready() || n == 0 || n > std::max(odfHeader.hdfRecNum, Reccount()))
        return;
    FPosition = n;
    writeBack();
    CurrentRecord = physicalOf(n);
    leaveRun();
    if (CurrentRecord != 0)
        loadRecord();
}

// The tables this one drives follow the record it is on.
void TODFFile::settle()
{
    if (CurrentRecord != 0)
        moveRelated();
}

// ---- Text seeks

std::uint32_t TODFFile::Seek(const QByteArray& key)
{
    return seekText8(key, false);
}

std::uint32_t TODFFile::ISeek(const QByteArray& key)
{
    return seekText8(key, true);
}

std::uint32_t TODFFile::seekText8(const QByteArray& key, bool ignoreCase)
{
    const QByteArray text = UntilZero(key);
    TSeekKey sk;
    if (text.isEmpty() || !seekKey(sk) || (sk.Field->FieldType() != ftString && sk.Field->FieldType() != ftChar))
        return 0;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return 0;

    const auto* wanted = reinterpret_cast<const std::uint8_t*>(text.constData());
    TText8 rec;
    const auto byEvent = [&](const TStructItem& f) {
        ReadText8(f, rec);
        int r = 0;
        OnStrComp(*this, rec.widened(), WidenBytes(wanted, std::size_t(text.size())), r);
        return r;
    };
    // The index's text comparison, which finds the first of equal keys whatever the case flag.
    const auto folded = [&](const TStructItem& f) {
        ReadText8(f, rec);
        return TODFIndex::ExStrComp(rec.data(), wanted);
    };
    const auto exact = [&](const TStructItem& f) {
        ReadText8(f, rec);
        return TODFIndex::StrCompEx(rec.data(), wanted);
    };
    const auto walk = [&](const TStructItem& f) { return OnStrComp ? byEvent(f) : folded(f); };

    const bool caseMatters = !ignoreCase && !OnStrComp && sk.CaseSensitive;
    // An advanced index orders its keys without regard to case whatever its case flag, so a
    // case-sensitive search of it looks for the run of keys equal without regard to case and
    // then for the exact key inside the run.
    const bool exactOrder = caseMatters && !sk.Advanced;
    TKeyProbe keys(*this, *sk.Field);
    std::uint32_t below = 0;
    std::uint32_t m = BinarySearch(keys, count, [&](const TStructItem& f) { return exactOrder ? exact(f) : walk(f); }, &below);
    if (m == 0) {
        Go(count);
        return 0;
    }
    m = WalkBack(keys, m, exactOrder ? 1 : below, walk);
    if (caseMatters && !exactOrder) {
        bool found = false;
        for (std::uint32_t n = m; n <= count && !found; ++n) {
            const TStructItem& f = keys.Look(n);
            if (folded(f) != 0)
                break;
            found = exact(f) == 0;
        }
        if (!found) {
            Go(count);
            return 0;
        }
    }
    // Record m compares equal under the walk comparison (it was found by it, or by the exact
    // comparison, which implies it), so no step moves on to m + 1.
    keys.Finish(ignoreCase ? keys.Last() : m);
    return m;
}

std::uint32_t TODFFile::Seek(QStringView key)
{
    const QStringView wanted = UntilZero(key);
    TSeekKey sk;
    if (wanted.isEmpty() || !seekKey(sk) || sk.Field->FieldType() != ftUnicode)
        return 0;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return 0;

    TText16 rec;
    TKeyProbe keys(*this, *sk.Field);
    if (sk.Advanced) {
        const QString sortKey = VietSortKey(wanted);
        const auto compare = [&](const TStructItem& f) {
            ReadText16(f, rec);
            return sk.CaseSensitive ? VietKeyComp(rec.view(), sortKey) : VietKeyIComp(rec.view(), sortKey);
        };
        std::uint32_t below = 0;
        std::uint32_t m = BinarySearch(keys, count, compare, &below);
        if (m == 0) {
            Go(count);
            return 0;
        }
        m = WalkBack(keys, m, below, compare);
        keys.Finish(m);
        return m;
    }

    // A plain UTF-16 index orders its keys without regard to case whatever its case flag: the
    // search finds the run of keys equal without regard to case, and a case-sensitive seek then
    // the first exact key inside it.
    const QString text = wanted.toString();
    const auto folded = [&](const TStructItem& f) {
        ReadText16(f, rec);
        return WStrNearComp(rec.data(), Units(text), WholeText);
    };
    std::uint32_t below = 0;
    std::uint32_t m = BinarySearch(keys, count, folded, &below);
    if (m == 0) {
        Go(count);
        return 0;
    }
    m = WalkBack(keys, m, below, folded);
    if (sk.CaseSensitive) {
        std::uint32_t exactAt = 0;
        for (std::uint32_t n = m; n <= count && exactAt == 0; ++n) {
            if (folded(keys.Look(n)) != 0)
                break;
            if (rec.view() == wanted)
                exactAt = n;
        }
        if (exactAt == 0) {
            Go(count);
            return 0;
        }
        m = exactAt;
    }
    keys.Finish(m);
    return m;
}

std::uint32_t TODFFile::Seek(const QString& text)
{
    if (FIndexFieldType == ftString)
        return Seek(EncodeCp1252(QStringView(text).left(255)));
    if (FIndexFieldType == ftUnicode)
        return Seek(QStringView(text));
    return 0;
}

// ---- Number and date seeks

std::uint32_t TODFFile::Seek(double key)
{
    TSeekKey sk;
    if (!seekKey(sk))
        return 0;
    const std::uint8_t type = sk.Field->FieldType();
    if (!IsIntegerType(type) && type != ftReal && type != ftDouble)
        return 0;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return 0;
    const std::int64_t whole = IntegerKey(key);
    const auto compare = [&](const TStructItem& f) {
        switch (type) {
        case ftReal: return RoundHalfEven(f.fr() - key);
        case ftDouble: return RoundHalfEven(f.fe() - key);
        default: return Sign(IntegerValue(f) - whole);
        }
    };
    TKeyProbe keys(*this, *sk.Field);
    return SeekEqual(*this, keys, count, compare);
}

std::uint32_t TODFFile::Seek(TDateTimeKey key)
{
    TSeekKey sk;
    if (!seekKey(sk) || sk.Field->FieldType() != ftDate)
        return 0;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return 0;
    TODFDate keyDate;
    keyDate.FromDate(key.Value);
    // A stored date that is no calendar date never matches; it is placed by its year, month and
    // day, as the index orders it.
    const auto compare = [&](const TStructItem& f) {
        const TODFDate stored = f.fd();
        double day = 0;
        if (stored.ToDate(day))
            return RoundHalfEven(day - key.Value);
        return stored.ToInt() < keyDate.ToInt() ? -1 : 1;
    };
    TKeyProbe keys(*this, *sk.Field);
    return SeekEqual(*this, keys, count, compare);
}

// ---- Near seeks

std::int32_t TODFFile::SeekNear(const QByteArray& key)
{
    return seekNear8(key, false);
}

std::int32_t TODFFile::ISeekNear(const QByteArray& key)
{
    return seekNear8(key, true);
}

std::int32_t TODFFile::seekNear8(const QByteArray& key, bool loose)
{
    const QByteArray text = UntilZero(key);
    TSeekKey sk;
    if (text.isEmpty() || !seekKey(sk) || sk.Field->FieldType() != ftString)
        return -1;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return 0;

    const auto* wanted = reinterpret_cast<const std::uint8_t*>(text.constData());
    const int len = int(std::min<qsizetype>(text.size(), WholeText));
    TText8 rec;
    const auto byEvent = [&](const TStructItem& f) {
        ReadText8(f, rec);
        const QString mine = rec.widened();
        const QString theirs = WidenBytes(wanted, std::size_t(text.size()));
        int r = 0;
        // The loose form hands the search text first; its result is turned to say where the
        // record stands, so that the search moves towards the key.
        if (loose) {
            OnStrNearComp(*this, theirs, mine, len, r);
            return -r;
        }
        OnStrNearComp(*this, mine, theirs, len, r);
        return r;
    };
    const auto prefix = [&](const TStructItem& f) {
        ReadText8(f, rec);
        return AnsiStrLICompare(rec.data(), wanted, std::size_t(len));
    };
    const auto near = [&](const TStructItem& f) {
        ReadText8(f, rec);
        return -StrNearCompEx(wanted, rec.data(), len);
    };
    const auto search = [&](const TStructItem& f) { return OnStrNearComp ? byEvent(f) : (loose ? near(f) : prefix(f)); };

    TKeyProbe keys(*this, *sk.Field);
    std::uint32_t m = 0;
    if (!loose && !OnStrNearComp && (!sk.CaseSensitive || sk.Advanced)) {
        // The prefix comparison follows an order without regard to case. A walk back from an
        // equal record would end on the record before the first one, or on the first record.
        m = FirstEqual(keys, count, prefix);
        if (m != 0)
            keys.Finish(std::max<std::uint32_t>(m - 1, 1));
    } else {
        m = BinarySearch(keys, count, search);
        // The loose walk always compares by StrNearCompEx, which an event may not agree with.
        const bool same = !loose || !OnStrNearComp;
        if (m != 0) {
            m = loose ? WalkToFirst(keys, m, near, same) : WalkToFirst(keys, m, search, same);
            keys.Finish(keys.Last());
        }
    }
    return NearResult(keys, m);
}

std::int32_t TODFFile::SeekNear(QStringView key)
{
    const QStringView wanted = UntilZero(key);
    TSeekKey sk;
    if (!seekKey(sk))
        return 0;
    if (wanted.isEmpty() || sk.Field->FieldType() != ftUnicode)
        return -1;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return 0;

    TText16 rec;
    const QString text = sk.Advanced ? VietSortKey(wanted) : wanted.toString();
    const int len = int(std::min<qsizetype>(text.size(), WholeText));
    const auto compare = [&](const TStructItem& f) {
        ReadText16(f, rec);
        if (!sk.Advanced)
            return WStrNearComp(rec.data(), Units(text), len);
        const QString recordKey = VietSortKey(rec.view());
        return WStrNearComp(Units(recordKey), Units(text), len);
    };
    TKeyProbe keys(*this, *sk.Field);
    std::uint32_t m = 0;
    if (!sk.Advanced || !sk.CaseSensitive) {
        // Both orders are without regard to case here, as the comparison is.
        m = FirstEqual(keys, count, compare);
        if (m != 0)
            keys.Finish(std::max<std::uint32_t>(m - 1, 1));
    } else if ((m = BinarySearch(keys, count, compare)) != 0) {
        m = WalkToFirst(keys, m, compare, true);
        keys.Finish(keys.Last());
    }
    return NearResult(keys, m);
}

std::int32_t TODFFile::SeekNear(const QString& text)
{
    if (FIndexFieldType == ftString)
        return SeekNear(EncodeCp1252(QStringView(text).left(255)));
    if (FIndexFieldType == ftUnicode)
        return SeekNear(QStringView(text));
    return 0;
}

// ---- Index entries

std::int32_t TODFFile::UpdateStrIndex(const QString& text)
{
    if (!ready() || !odfIndexer)
        return -1;
    const TStructItem* field = GetStructOfName(odfIndexer->FieldName());
    if (!field)
        return -1;
    const std::uint32_t count = Reccount();
    const std::uint32_t entries = odfIndexer->Count();
    const auto whole = [&](const TStructItem& f) { return f.GetDataStr().compare(text, Qt::CaseSensitive); };
    std::uint32_t place = 1;
    if (count > 0) {
        const qsizetype len = text.size();
        const auto prefix = [&](const TStructItem& f) {
            return QStringView(f.GetDataStr()).left(len).compare(text, Qt::CaseSensitive);
        };
        TKeyProbe keys(*this, *field);
        BinarySearch(keys, count, prefix);
        std::uint32_t m = keys.Last();
        const int c = whole(keys.Look(m));
        if (c < 0) {
            ++m;
            while (m <= count && whole(keys.Look(m)) < 0)
                ++m;
        } else if (c > 0) {
            while (m > 1 && whole(keys.Look(m - 1)) > 0)
                --m;
        }
        place = m;
        keys.Finish(keys.Last());
    }
    odfIndexer->InsertAt(place, count + 1);
    dropProbes();
    // An index opened from its file takes no entries; that is no success.
    if (odfIndexer->Count() != entries + 1)
        return -1;
    return std::int32_t(place);
}

// ---- Find and replace

std::uint32_t TODFFile::Find(const QString& expression)
{
    if (!ready())
        return 0;
    FFindingFormula.reset();
    FFindingFormula = ScanFormula(*this, expression);
    FFindingAt = 1;
    const std::uint32_t count = Reccount();
    // Without records the formula would be evaluated on a buffer that holds none.
    if (count == 0)
        return 0;
    Go(1);
    double value = 0;
    QString st;
    const int kind = FFindingFormula->GetValue(value, st);
    if (kind != fvkNumber && kind != fvkLogical)
        return 0;
    while (!(value > 0) && FFindingAt < count) {
        Go(++FFindingAt);
        value = 0;
        st.clear();
        FFindingFormula->GetValue(value, st);
    }
    return value > 0 ? FFindingAt : 0;
}

std::uint32_t TODFFile::FindNext()
{
    if (!ready() || !FFindingFormula)
        return 0;
    const std::uint32_t count = Reccount();
    while (FFindingAt < count) {
        Go(++FFindingAt);
        double value = 0;
        QString st;
        FFindingFormula->GetValue(value, st);
        if (value > 0)
            return FFindingAt;
    }
    return 0;
}

std::uint32_t TODFFile::Replace(QStringView fieldName, const QString& replacement, const QString& condition)
{
    if (!ready() || odfMode != odfReadWrite)
        return 0;
    TStructItem* field = GetStructOfName(fieldName);
    if (!field)
        return 0;
    const std::unique_ptr<TODFFormula> value = ScanFormula(*this, replacement);
    Go(1);
    double v = 0;
    QString st;
    if (!KindSuits(value->GetValue(v, st), field->FieldType()))
        return 0;
    std::unique_ptr<TODFFormula> test;
    if (!condition.isEmpty())
        test = ScanFormula(*this, condition);

    const std::uint32_t count = Reccount();
    std::uint32_t changed = 0;
    for (std::uint32_t n = 1; n <= count; ++n) {
        Go(n);
        bool qualifies = true;
        if (test) {
            double c = 0;
            QString cs;
            const int kind = test->GetValue(c, cs);
            qualifies = (kind == fvkNumber || kind == fvkLogical) && c != 0;
        }
        if (qualifies) {
            v = 0;
            st.clear();
            const int kind = value->GetValue(v, st);
            if (StoreValue(*field, kind, v, st))
                ++changed;
        }
        if (OnProgress)
            OnProgress(*this, n);
    }
    return changed;
}

// ---- Relations

bool TODFFile::SetRelation(TODFFile* other, QStringView fieldName)
{
    if (!other || fieldName.isEmpty()) {
        untie();
        return true;
    }
    if (!ready())
        return false;
    TStructItem* own = GetStructOfName(fieldName);
    TStructItem* theirs = other->GetStructOfName(fieldName);
    if (!own || !theirs || own->FieldType() != theirs->FieldType())
        return false;
    // A table that drove itself, directly or through others, would move without end.
    for (const TODFFile* t = other; t; t = t->odfRelation.pArea) {
        if (t == this)
            return false;
    }
    untie();
    odfRelation.pArea = other;
    odfRelation.pRelate = own;
    other->odfRelation.pField = theirs;
    other->FDrivers.push_back(this);
    return true;
}

// Ends the relation this table drives; the driven table keeps its key field while another
// table still drives it.
void TODFFile::untie()
{
    if (TODFFile* driven = odfRelation.pArea) {
        std::erase(driven->FDrivers, this);
        if (driven->FDrivers.empty())
            driven->odfRelation.pField = nullptr;
    }
    odfRelation.pArea = nullptr;
    odfRelation.pRelate = nullptr;
}

// A table going away leaves no table pointing at it.
void TODFFile::dropRelations()
{
    for (TODFFile* driver : FDrivers) {
        driver->odfRelation.pArea = nullptr;
        driver->odfRelation.pRelate = nullptr;
    }
    FDrivers.clear();
    odfRelation.pField = nullptr;
    untie();
}

void TODFFile::moveRelated()
{
    if (odfRelation.pArea && odfRelation.pRelate)
        odfRelation.pArea->followRelation(*odfRelation.pRelate);
}

// Moves this driven table to the record whose key field matches the driving field's value, or
// to its last record when none does.
void TODFFile::followRelation(const TStructItem& driving)
{
    const TStructItem* field = odfRelation.pField;
    if (!ready() || !field)
        return;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return;

    const std::uint8_t type = field->FieldType();
    std::int64_t whole = 0;
    double real = 0;
    TODFDate date;
    TText8 text;
    TText8 rec;
    bool exactText = false;
    switch (type) {
    case ftString: {
        ReadText8(driving, text);
        // Text keys compare as the driven table's order has them.
        TSeekKey sk;
        exactText = seekKey(sk) && sk.Field == field && sk.CaseSensitive && !sk.Advanced;
        break;
    }
    case ftChar:
    case ftByte:
    case ftWord:
    case ftInteger:
    case ftLongInt:
        whole = IntegerValue(driving);
        break;
    case ftReal:
        real = driving.fr();
        break;
    case ftDouble:
        real = driving.fe();
        break;
    case ftDate:
        date = driving.fd();
        break;
    default:
        // Logical, memo and UTF-16 keys are never compared, so no record matches.
        Go(count);
        return;
    }
    const auto compare = [&](const TStructItem& f) {
        switch (type) {
        case ftString:
            ReadText8(f, rec);
            return exactText ? TODFIndex::StrCompEx(rec.data(), text.data()) : TODFIndex::ExStrComp(rec.data(), text.data());
        // Reals match within half a unit, as a number seek does.
        case ftReal: return RoundHalfEven(f.fr() - real);
        case ftDouble: return RoundHalfEven(f.fe() - real);
        // By year, month and day: the order of calendar days for every valid date, and equal
        // dates match also when they are none.
        case ftDate: return Sign(std::int64_t(f.fd().ToInt()) - date.ToInt());
        default: return Sign(IntegerValue(f) - whole);
        }
    };
    TKeyProbe keys(*this, *field);
    SeekEqual(*this, keys, count, compare);
}
