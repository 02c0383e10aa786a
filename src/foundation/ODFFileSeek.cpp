// The seeks of TODFFile and the index entries they find places for.
#include "foundation/ODFFile.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFileSeek_p.h"
#include "foundation/ODFFile_p.h"
#include "foundation/VietTables.h"

#include <algorithm>

// Every seek is one binary search over the logical records. On a table that can change through
// itself each probe moves the cursor. A table that cannot (read-only or packed) reads each key
// aside instead, from the map of the file, and the seek then puts the cursor where the probes
// would have left it. Either way the tables this one drives follow once, from the record the seek
// ends on, which leaves them where a move at every probe would have left them. Nothing read from
// the records is kept from one seek to the next, so each sees what other openers have written;
// only a large table that others may not write keeps the keys of its index's first levels.

using namespace odfseek;

TODFFile::TKeyProbe::TKeyProbe(TODFFile& table, const TStructItem& field) : FTable(table), FField(field)
{
    const std::uint8_t* at = field.FieldInfo().fiBuffer;
    FWidth = field.FieldSize();
    if (table.writable() || !at || FWidth == 0)
        return;
    FOffset = std::size_t(at - table.odfBuffer.data());
    if (table.FArchived && (FPackedFields = table.packedFieldsThrough(FOffset)) == 0)
        return;
    FAside = true;
    // A table without keys to keep finds that out at once, so asking again costs nothing.
    if (table.FArchived && &field == table.FPackedKey && table.FPackedKeys.empty())
        table.readPackedKeys();
    FKeyColumn = &field == table.FPackedKey && table.FPackedKeys.size() == table.FPackedPositions.size() * PackedKeySlot;
    // Where the fields read aside end: the key's end, unless damaged descriptors say otherwise.
    std::size_t bytes = FOffset + FWidth;
    for (std::size_t i = 0; i < FPackedFields; ++i)
        bytes = std::max<std::size_t>(bytes, std::size_t(table.FPackedFields[i].ofPosition) + table.FPackedFields[i].ofLength);
    if (bytes <= FInline.size()) {
        FBytes = FInline.data();
    } else {
        FHeap.resize(bytes);
        FBytes = FHeap.data();
    }
    std::memset(FBytes, 0, bytes);
    FAsideItem = TStructItem(TFieldInfo { field.FieldInfo().fiField, FBytes + FOffset, true });
    // A slot is zero after its key; every reader of a text stops at its first zero, and any other
    // field reads its width, which must then lie inside the slot.
    FSlotItem = FAsideItem;
    FSlotInPlace = FKeyColumn && (FWidth < PackedKeySlot || field.FieldType() == ftString);
    // Below these the records, or a packed table's key slots, stay in the processor's caches from
    // one search to the next, and asking for the next probes' keys ahead would only cost.
    constexpr qint64 PrefetchFrom = qint64(8) << 20;
    constexpr std::size_t SlotsPrefetchFrom = std::size_t(256) << 10;
    FPrefetch = FKeyColumn ? table.FPackedKeys.size() > SlotsPrefetchFrom : table.FMap.Length() > PrefetchFrom;
    FKeyLength = FWidth;
    // The tree is laid out over the records as they stand, in their own order.
    FCount = table.Reccount();
    FTree = FKeyColumn && !table.odfIndexer && !(table.FUseFilter && table.odfFilter) && !table.FPackedTree.empty()
        && FCount == table.FPackedPositions.size();
    if (FTree)
        FLines = &table.FPackedTree;
    FTreeItem = FAsideItem;
}

void TODFFile::TKeyProbe::TakeIndexTree()
{
    if (!FAside || FTree || !FTable.readyIndexTree(FField))
        return;
    FTree = true;
    FIndexSlots = true;
    FLines = &FTable.FIndexTree;
    FTreeNodes = FLines->size() * KeysPerLine;
    FPrefetch = true;
}

int TODFFile::TKeyProbe::Text8(const TStructItem& probed, const std::uint8_t* text, bool fold)
{
    if (&probed != &FTreeItem)
        return CompareText8Padded(probed, text, fold);
    const std::uint8_t* slot = FTreeSlot;
    const bool whole = slot[0] != PackedKeyLong;
    const std::size_t known = whole ? slot[0] : KnownOfLong;
    for (std::size_t i = 0;; ++i) {
        if (i == known && !whole)
            break;
        const std::uint8_t a = i < known ? slot[1 + i] : 0;
        const std::uint8_t b = text[i];
        if (const int d = fold ? int(FoldAscii(a)) - int(FoldAscii(b)) : int(a) - int(b))
            return d;
        if (a == 0)
            break;
    }
    if (FWholeOf != FLast) {
        // The tree was read from this record under the same index entries; should the record
        // have gone since, its key reads as zeros, as a move there would show it.
        const std::uint32_t r = FTable.physicalOf(FLast);
        if (r == 0 || !FTable.readAt(FTable.recordOffset(r) + qint64(FOffset), FBytes + FOffset, qint64(FWidth)))
            std::memset(FBytes + FOffset, 0, FWidth);
        FKeyLength = FWidth;
        FWholeOf = FLast;
    }
    return CompareText8Padded(FAsideItem, text, fold);
}

void TODFFile::TKeyProbe::followTree(std::uint32_t lo, std::uint32_t m, std::uint32_t hi)
{
    // A search starts at the root and goes to one half of the range it stood on; any other step
    // reads from the slots.
    std::size_t node = 0;
    if (lo == 1 && hi == FCount)
        node = 1;
    else if (FNode != 0 && lo == FNodeAt + 1 && hi == FNodeHi)
        node = 2 * FNode + 1;
    else if (FNode != 0 && lo == FNodeLo && hi + 1 == FNodeAt)
        node = 2 * FNode;
    // A node past the tree (a search that left its shape) reads from the slots instead.
    if (m != lo + (hi - lo) / 2 || node / KeysPerLine >= FLines->size())
        node = 0;
    FNode = node;
    FNodeAt = m;
    FNodeLo = lo;
    FNodeHi = hi;
    if (node == 0 || !FPrefetch)
        return;
    // Nodes 16k to 16k + 15, four levels down: four lines, which arrive while the levels between
    // are compared.
    const std::size_t line = 16 * node / KeysPerLine;
    const std::size_t lines = FLines->size();
    for (std::size_t i = line; i < line + 16 / KeysPerLine && i < lines; ++i)
        __builtin_prefetch((*FLines)[i].Bytes);
}

bool TODFFile::TKeyProbe::childrenHeld(std::size_t node) const
{
    const std::size_t left = 2 * node;
    if (left + 1 >= FTreeNodes)
        return false;
    // The two share a line.
    const std::uint8_t* line = (*FLines)[left / KeysPerLine].Bytes;
    return line[left % KeysPerLine * PackedKeySlot] != IndexTreeEmpty
        && line[(left + 1) % KeysPerLine * PackedKeySlot] != IndexTreeEmpty;
}

const TStructItem& TODFFile::TKeyProbe::At(std::uint32_t m)
{
    FLast = m;
    FPartial = 0;
    if (!FAside) {
        FTable.probe(m);
        FCursor = m;
        return FField;
    }
    if (m == FCursor || m == 0 || (m > FTable.odfHeader.hdfRecNum && !FTable.canGo(m)))
        return FField;
    FWholeOf = 0;
    std::uint8_t* fill = nullptr;
    if (FIndexSlots && FNode != 0 && m == FNodeAt) {
        std::uint8_t* slot = FTable.FIndexTree[FNode / KeysPerLine].Bytes + FNode % KeysPerLine * PackedKeySlot;
        if (slot[0] != IndexTreeEmpty) {
            FTreeSlot = slot;
            return FTreeItem;
        }
        fill = slot;
    }
    const bool direct = !FTable.odfIndexer && !(FTable.FUseFilter && FTable.odfFilter);
    const std::uint32_t r = direct ? m : FTable.physicalOf(m);
    if (r == 0) {
        // A position that names no record shows the bytes the buffer holds, as a move there would.
        std::memcpy(FBytes + FOffset, FTable.odfBuffer.data() + FOffset, FWidth);
        FKeyLength = FWidth;
    } else if (const std::uint8_t* slot = !FKeyColumn ? nullptr
                   : FTree && FNode != 0 && m == FNodeAt
                   ? FTable.FPackedTree[FNode / KeysPerLine].Bytes + FNode % KeysPerLine * PackedKeySlot
                   : FTable.FPackedKeys.data() + (r - 1) * PackedKeySlot;
               slot && (slot[0] != PackedKeyLong || FPrefixes)) {
        if (slot[0] == PackedKeyLong) {
            // Most comparisons are decided by the first bytes; the record is read when they are not.
            FPartial = r;
            FSlotItem.PointAt(const_cast<std::uint8_t*>(slot) + 1);
            return FSlotItem;
        }
        if (FSlotInPlace && (FWidth < PackedKeySlot || slot[0] + 1u < PackedKeySlot)) {
            FSlotItem.PointAt(const_cast<std::uint8_t*>(slot) + 1);
            return FSlotItem;
        }
        // Only what the last key left past this one needs clearing: the rest is zero already.
        std::memcpy(FBytes + FOffset, slot + 1, slot[0]);
        if (FKeyLength > slot[0])
            std::memset(FBytes + FOffset + slot[0], 0, FKeyLength - slot[0]);
        FKeyLength = slot[0];
    } else if (FTable.FArchived) {
        FTable.readPackedRecord(r, FBytes, FPackedFields);
        FKeyLength = FWidth;
    } else if (!FTable.readAt(FTable.recordOffset(r) + qint64(FOffset), FBytes + FOffset, qint64(FWidth))) {
        // Past the file's end, as a move there would read it.
        std::memset(FBytes + FOffset, 0, FWidth);
    } else if (fill) {
        // The text as CompareText8 reads it, up to its first zero.
        const std::uint8_t* key = FBytes + FOffset;
        const std::size_t width = std::min<std::size_t>(FField.FieldLength(), 255);
        const std::size_t length = std::size_t(std::find(key, key + width, 0) - key);
        if (length < PackedKeySlot) {
            fill[0] = std::uint8_t(length);
            std::memcpy(fill + 1, key, length);
        } else {
            fill[0] = PackedKeyLong;
            std::memcpy(fill + 1, key, PackedKeySlot - 1);
        }
    }
    return FAsideItem;
}

const TStructItem& TODFFile::TKeyProbe::Whole(const TStructItem& probed)
{
    if (FPartial == 0)
        return probed;
    FTable.readPackedRecord(FPartial, FBytes, FPackedFields);
    FKeyLength = FWidth;
    FPartial = 0;
    return FAsideItem;
}

void TODFFile::prefetchKey(std::uint32_t m, std::size_t offset) const
{
    const std::uint32_t r = physicalOf(m);
    if (r == 0 || (inRun() && r >= FRunFirst))
        return;
    if (!FArchived)
        FMap.Prefetch(recordOffset(r) + qint64(offset));
    else if (r <= FPackedPositions.size())
        FMap.Prefetch(FPackedPositions[r - 1]);
}

void TODFFile::prefetchPlace(std::uint32_t m) const
{
    if (FUseFilter && odfFilter)
        return;
    if (odfIndexer)
        odfIndexer->Prefetch(m);
    else if (FArchived && m != 0 && m <= FPackedPositions.size())
        __builtin_prefetch(&FPackedPositions[m - 1]);
}

bool TODFFile::readyIndexTree(const TStructItem& field)
{
    // Others' writes would not be seen by a tree kept from one seek to the next.
    if (!odfIndexer || FArchived || writable() || (FUseFilter && odfFilter) || ShareOf(odfMode) == EFileShare::DenyNone
        || field.FieldType() != ftString || !field.FieldInfo().fiBuffer)
        return false;
    const std::uint32_t count = Reccount();
    if (FIndexTreeOf == odfIndexer->Generation() && FIndexTreeCount == count)
        return !FIndexTree.empty();
    FIndexTree.clear();
    FIndexTreeOf = odfIndexer->Generation();
    FIndexTreeCount = count;
    // A table that stays in the processor's caches gains nothing by it.
    constexpr qint64 TreeFrom = qint64(8) << 20;
    if (FMap.Length() <= TreeFrom || count < 2 * KeysPerLine)
        return false;
    // The levels that fit whole, nodes 1 to nodes - 1, each empty until a search first reads its key.
    std::size_t nodes = 1;
    while (nodes * 2 <= std::min<std::size_t>(IndexTreeNodes, std::size_t(count) + 1))
        nodes *= 2;
    TKeyLine empty;
    std::memset(empty.Bytes, IndexTreeEmpty, sizeof empty.Bytes);
    FIndexTree.assign(nodes / KeysPerLine, empty);
    // The searches that follow reach most of the index's pages.
    odfIndexer->ReadAllPages();
    return true;
}

void TODFFile::TKeyProbe::Finish(std::uint32_t m)
{
    if (m != FCursor)
        FTable.probe(m);
    FTable.settle();
}

// ---- Keys and probes

bool TODFFile::seekKey(TSeekKey& key) const
{
    if (!ready())
        return false;
    if (odfIndexer) {
        // The name as FieldName gives it, each byte the character of its code, without making a
        // string at every seek.
        const auto& name = odfIndexer->Info().idxFieldName;
        std::array<char16_t, 11> units {};
        std::size_t n = 0;
        while (n < name.size() && name[n] != 0) {
            units[n] = name[n];
            ++n;
        }
        key.Field = GetStructOfName(QStringView(units.data(), qsizetype(n)));
        key.CaseSensitive = odfIndexer->CaseSensitive();
        key.Advanced = odfIndexer->Advanced();
    } else if (FArchived && odaHeader.hdaIndexed == 1) {
        key.Field = FPackedKey;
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
    const QByteArray text = UntilZero(key);
    return seekText8(text, false);
}

std::uint32_t TODFFile::ISeek(const QByteArray& key)
{
    const QByteArray text = UntilZero(key);
    return seekText8(text, true);
}

std::uint32_t TODFFile::seekText8(QByteArrayView text, bool ignoreCase)
{
    TSeekKey sk;
    if (text.isEmpty() || !seekKey(sk) || (sk.Field->FieldType() != ftString && sk.Field->FieldType() != ftChar))
        return 0;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return 0;

    const auto* wanted = reinterpret_cast<const std::uint8_t*>(text.constData());
    QString mine;
    // The search key as the event takes it, made at the first probe that needs the event and
    // kept for the rest.
    QString theirs;
    const TPlainKeyBytes* plain = OnStrComp ? StrCompPlainBytes : nullptr;
    TKeyProbe keys(*this, *sk.Field);
    if (plain)
        keys.TakePrefixes();
    else if (!OnStrComp)
        keys.TakeIndexTree();
    const auto byEvent = [&](const TStructItem& probed) {
        int r = 0;
        if (plain && ComparePlain8(probed, wanted, *plain, keys.Known(), r))
            return r;
        const TStructItem& f = keys.Whole(probed);
        if (plain && &f != &probed && ComparePlain8(f, wanted, *plain, keys.Known(), r))
            return r;
        if (theirs.isNull()) {
            theirs = WidenBytes(wanted, std::size_t(text.size()));
            mine.reserve(255);
        }
        OnStrComp(*this, WidenText8(f, mine), theirs, r);
        return r;
    };
    // The index's text comparison, which finds the first of equal keys whatever the case flag.
    // The key copied once where the probes may read it in whole words; no comparison reaches
    // past a field's 255 bytes, so 256 of it decide as the whole would.
    std::array<std::uint8_t, odfseek::PaddedText8> padded {};
    std::memcpy(padded.data(), wanted, std::min<std::size_t>(std::size_t(text.size()), 256));
    const auto folded = [&](const TStructItem& f) { return keys.Text8(f, padded.data(), true); };
    const auto exact = [&](const TStructItem& f) { return keys.Text8(f, padded.data(), false); };
    const auto walk = [&](const TStructItem& f) { return OnStrComp ? byEvent(f) : folded(f); };

    const bool caseMatters = !ignoreCase && !OnStrComp && sk.CaseSensitive;
    // An advanced index orders its keys without regard to case whatever its case flag, so a
    // case-sensitive search of it looks for the run of keys equal without regard to case and
    // then for the exact key inside the run.
    const bool exactOrder = caseMatters && !sk.Advanced;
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
    if (FIndexFieldType == ftString) {
        // Encoded on the stack: a dictionary look-up seeks once for each form it tries.
        std::array<char, 256> bytes;
        const qsizetype n = std::min<qsizetype>(text.size(), 255);
        qsizetype length = 0;
        while (length < n && (bytes[std::size_t(length)] = char(EncodeCp1252Char(text[length].unicode()))) != 0)
            ++length;
        bytes[std::size_t(length)] = 0;
        return seekText8(QByteArrayView(bytes.data(), length), false);
    }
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
    QString widened;
    const QString theirs = OnStrNearComp ? WidenBytes(wanted, std::size_t(text.size())) : QString();
    if (OnStrNearComp)
        widened.reserve(255);
    const auto byEvent = [&](const TStructItem& f) {
        const QString& mine = WidenText8(f, widened);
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
    // An index opened from its file takes no entries; that is no success.
    if (odfIndexer->Count() != entries + 1)
        return -1;
    return std::int32_t(place);
}

