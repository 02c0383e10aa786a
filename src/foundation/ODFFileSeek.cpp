// The seeks of TODFFile and the index entries they find places for.
#include "foundation/ODFFile.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFileSeek_p.h"
#include "foundation/VietTables.h"

#include <algorithm>

// Every seek is one binary search over the logical records. On a table that can change through
// itself each probe moves the cursor. A table that cannot (read-only or packed), and that no other
// opener can change either (packed, or opened denying others writing), keeps the keys of the upper
// levels of the search tree between seeks, since every search over the same order
// probes the same positions first, and reads a neighbour aside instead of moving to it; the seek
// then puts the cursor where the probes would have left it. Either way the tables this one drives
// follow once, from the record the seek ends on, which leaves them where a move at every probe
// would have left them.

using namespace odfseek;

void TODFFile::TProbeCacheDeleter::operator()(TProbeCache* cache) const
{
    delete cache;
}

void TODFFile::dropProbes()
{
    FProbeCache.reset();
    ++FProbeEpoch;
}

TODFFile::TKeyProbe::TKeyProbe(TODFFile& table, const TStructItem& field) : FTable(table), FField(field)
{
    const std::uint8_t* at = field.FieldInfo().fiBuffer;
    const std::size_t width = field.FieldSize();
    // Keys kept from one search to the next would not show another opener's writes.
    if (table.writable() || !table.FOthersKeptOut || !at || width == 0)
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
    // A table searched again and again through the same keys gets its upper levels in one pass:
    // single random record reads are what a search costs. Only where no one else writes the file
    // and its records lie at fixed places.
    if (++FCache->Searches == TProbeCache::FillAfter && !table.FArchived)
        Fill();
}

void TODFFile::TKeyProbe::Fill()
{
    TProbeCache& c = *FCache;
    const std::size_t nodes = c.Slots.size();
    // Only the records the file holds (a damaged header may count more), and a table small
    // enough for the map of wanted records to stay within 64 MB.
    const std::size_t rs = FTable.odfHeader.hdfRecSize;
    const qint64 room = FTable.odfHandle->size() - FTable.FDataOffset;
    const std::uint32_t records = std::uint32_t(std::min<qint64>(FTable.odfHeader.hdfRecNum, rs ? std::max<qint64>(room, 0) / qint64(rs) : 0));
    if (records == 0 || records > (std::uint32_t(1) << 24))
        return;
    // The range each node searches, as BinarySearch and FirstEqual descend: the left child takes
    // lo .. m - 1, the right one m + 1 .. hi. Each record wanted is marked with its node.
    struct TRange {
        std::uint32_t Lo { 1 }, Hi { 0 };
    };
    std::vector<TRange> ranges(nodes);
    std::vector<std::uint32_t> nodeOf(std::size_t(records) + 1, 0);
    const std::size_t keys = (TProbeCache::MaxBytes - std::min(TProbeCache::MaxBytes, c.Keys.size())) / c.Width;
    std::size_t wanted = 0;
    if (nodes > 1)
        ranges[1] = { 1, c.Count };
    for (std::size_t node = 1; node < nodes && wanted < keys; ++node) {
        const TRange r = ranges[node];
        if (r.Lo > r.Hi)
            continue;
        const std::uint32_t m = r.Lo + (r.Hi - r.Lo) / 2;
        if (2 * node + 1 < nodes) {
            ranges[2 * node] = { r.Lo, m - 1 };
            ranges[2 * node + 1] = { m + 1, r.Hi };
        }
        if (c.Slots[node] == 0)
            if (const std::uint32_t record = FTable.physicalOf(m); record != 0 && record <= records && nodeOf[record] == 0) {
                nodeOf[record] = std::uint32_t(node);
                ++wanted;
            }
    }

    // The records in pieces of up to 1 MB, each from the next wanted record on; a read that fails
    // leaves the rest to the probes.
    const std::uint32_t perPiece = std::uint32_t(std::max<std::size_t>(1, (std::size_t(1) << 20) / rs));
    std::vector<std::uint8_t> piece;
    c.Keys.reserve(c.Keys.size() + wanted * c.Width);
    for (std::uint32_t first = 1; first <= records && wanted > 0;) {
        while (first <= records && nodeOf[first] == 0)
            ++first;
        if (first > records)
            break;
        const std::uint32_t last = first + std::min(perPiece - 1, records - first);
        piece.resize(std::size_t(last - first + 1) * rs);
        if (FTable.odfHandle->ReadAt(FTable.recordOffset(first), piece.data(), qint64(piece.size())) != qint64(piece.size()))
            return;
        for (std::uint32_t r = first; r <= last; ++r) {
            if (const std::uint32_t node = nodeOf[r]) {
                const std::uint8_t* key = piece.data() + std::size_t(r - first) * rs + FOffset;
                c.Keys.insert(c.Keys.end(), key, key + c.Width);
                c.Slots[node] = std::uint32_t(c.Keys.size() / c.Width);
                --wanted;
            }
        }
        first = last + 1;
    }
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
    // The search key as the event takes it, made once for all the probes.
    const QString theirs = OnStrComp ? WidenBytes(wanted, std::size_t(text.size())) : QString();
    const auto byEvent = [&](const TStructItem& f) {
        ReadText8(f, rec);
        int r = 0;
        OnStrComp(*this, rec.widened(), theirs, r);
        return r;
    };
    // The index's text comparison, which finds the first of equal keys whatever the case flag.
    const auto folded = [&](const TStructItem& f) { return CompareText8(f, wanted, true); };
    const auto exact = [&](const TStructItem& f) { return CompareText8(f, wanted, false); };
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
    const QString theirs = OnStrNearComp ? WidenBytes(wanted, std::size_t(text.size())) : QString();
    const auto byEvent = [&](const TStructItem& f) {
        ReadText8(f, rec);
        const QString mine = rec.widened();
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
    const auto prefix = [&](const TStructItem& f) { return ComparePrefix8(f, wanted, std::size_t(len)); };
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

