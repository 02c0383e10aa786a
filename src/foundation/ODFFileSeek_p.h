#pragma once
// Private to the table's seeks and to the relations that move by them (ODFFileSeek.cpp,
// ODFFileFind.cpp): the key of a seek, the probes of one search, and the binary search with its
// walks.

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFIndex.h"
#include "platform/Rounding.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

struct TODFFile::TSeekKey {
    TStructItem* Field { nullptr };
    bool CaseSensitive { false };
    bool Advanced { false };
};

// The keys that one search compares, each given as a field to read. On a table that can change
// through itself each key is read by moving the cursor to its record. On any other table it is
// read aside, from the map of the file: only the key's bytes of an ordinary record (of a packed
// one, whose fields have no fixed place, the fields up to the key), and the cursor goes once, to
// where the probes would have left it, when the search is done.
class TODFFile::TKeyProbe {
public:
    TKeyProbe(TODFFile& table, const TStructItem& field);
    TKeyProbe(const TKeyProbe&) = delete;
    TKeyProbe& operator=(const TKeyProbe&) = delete;

    // The key of logical record m, read as the search goes.
    const TStructItem& At(std::uint32_t m);
    // The key of logical record m; the cursor need not go there.
    const TStructItem& Look(std::uint32_t m) { return At(m); }
    // A search that stands at m between lo and hi goes on to the middle of one side, and then to
    // the middle of one side of that: the keys of both next probes and the places of the four
    // after them are asked for now, so that each probe finds what it reads in the cache. A probe
    // on a large table costs little more than the wait for memory, and this overlaps the waits.
    void Ahead(std::uint32_t lo, std::uint32_t m, std::uint32_t hi)
    {
        if (FTree) {
            followTree(lo, m, hi);
            // Where the index's tree does not hold both next keys, they are read from records.
            if (!FIndexSlots || (FNode != 0 && childrenHeld(FNode)))
                return;
        }
        if (!FPrefetch)
            return;
        const auto side = [this](std::uint32_t from, std::uint32_t to) {
            const std::uint32_t c = from + (to - from) / 2;
            FTable.prefetchKey(c, FOffset);
            if (from < c)
                FTable.prefetchPlace(from + (c - 1 - from) / 2);
            if (c < to)
                FTable.prefetchPlace(c + 1 + (to - c - 1) / 2);
        };
        if (lo < m)
            side(lo, m - 1);
        if (m < hi)
            side(m + 1, hi);
    }
    // From now on a long key of a slot may be given by its first KnownOfLong bytes, with Known()
    // saying so, for a search whose comparisons can often decide on them (ComparePlain8).
    void TakePrefixes() { FPrefixes = FSlotInPlace && FField.FieldType() == ftString; }
    static constexpr std::size_t KnownOfLong = PackedKeySlot - 1;
    // How many bytes of the key that At gave last are known: all of it but for a long one's prefix.
    std::size_t Known() const { return FPartial != 0 ? KnownOfLong : std::numeric_limits<std::size_t>::max(); }
    // The whole key of probed, which At gave last: read from its record when At gave only a prefix.
    const TStructItem& Whole(const TStructItem& probed);
    // From now on the probes of the first levels of a search may be answered by the tree of the
    // attached index (TODFFile::FIndexTree); every key At gives must then be compared by Text8.
    void TakeIndexTree();
    // The key At gave last compared with a zero-terminated text as CompareText8 compares: by the
    // tree node's bytes where they settle it, else by the key read from its record. The node never
    // settles an equal key, so a key found is one its record holds. text is padded (PaddedText8).
    int Text8(const TStructItem& probed, const std::uint8_t* text, bool fold);
    // The cursor to m, unless it is there already; then the driven tables follow.
    void Finish(std::uint32_t m);
    std::uint32_t Last() const { return FLast; }

private:
    // The node of the search tree that probe m of the range lo to hi stands at, when the search
    // came down the tree to it; 0 when it did not, and the key is read from its record's slot.
    void followTree(std::uint32_t lo, std::uint32_t m, std::uint32_t hi);
    // Both children of node are in the index's tree and read.
    bool childrenHeld(std::size_t node) const;

    TODFFile& FTable;
    const TStructItem& FField;
    bool FAside { false };    // keys are read aside, not by moving
    bool FPrefetch { false }; // the table is too large to stay in the processor's caches
    // The record read aside, as far as the key: in place for the usual short one.
    std::array<std::uint8_t, 256> FInline;
    std::vector<std::uint8_t> FHeap;
    std::uint8_t* FBytes { nullptr };
    TStructItem FAsideItem;
    // A key slot read where it lies: one that holds the whole field, or a text that ends inside it.
    TStructItem FSlotItem;
    bool FSlotInPlace { false };
    bool FPrefixes { false };
    std::uint32_t FPartial { 0 }; // the record whose key At gave only the prefix of
    std::size_t FOffset { 0 };        // the field's place in a record
    std::size_t FWidth { 0 };
    std::size_t FPackedFields { 0 }; // a packed record's fields up to the key, which are read aside
    std::size_t FKeyLength { 0 };    // the key bytes last copied from a slot; zeros follow them
    bool FTree { false };            // the search tree of the key slots serves the probes
    const std::vector<TKeyLine>* FLines { nullptr }; // that tree
    bool FIndexSlots { false };      // it is the index's tree, of the first levels
    std::size_t FTreeNodes { 0 };
    TStructItem FTreeItem;           // a key as the index's tree holds it
    const std::uint8_t* FTreeSlot { nullptr };
    std::uint32_t FWholeOf { 0 };    // the record whose key FAsideItem holds after Text8 read it
    std::uint32_t FCount { 0 };
    std::size_t FNode { 0 };         // the tree node of probe FNodeAt, covering FNodeLo to FNodeHi
    std::uint32_t FNodeAt { 0 };
    std::uint32_t FNodeLo { 0 };
    std::uint32_t FNodeHi { 0 };
    bool FKeyColumn { false };       // the key is the packed table's order, whose keys it holds
    std::uint32_t FLast { 0 };        // the last record examined
    std::uint32_t FCursor { 0 };      // where the cursor really is; 0 when not moved yet
};

namespace odfseek {

// Longer than any key, for the comparisons that take a length.
constexpr int WholeText = std::numeric_limits<int>::max();

// An 8-bit key, zero-terminated as the index comparisons take it.
struct TText8 {
    std::array<std::uint8_t, 256> Bytes {};
    std::size_t Length { 0 };
    const std::uint8_t* data() const { return Bytes.data(); }
};

// The key text of an 8-bit field as ReadText8 reads it, each byte as the character of the same
// code, into out: a comparison event is handed a text at every probe, and out keeps its room (made
// for the longest key) from one probe to the next.
inline const QString& WidenText8(const TStructItem& field, QString& out)
{
    const std::uint8_t* p = field.FieldInfo().fiBuffer;
    const std::size_t width = !p ? 0 : (field.FieldType() == ftChar ? 1 : std::min<std::size_t>(field.FieldLength(), 255));
    const void* zero = width ? std::memchr(p, 0, width) : nullptr;
    const std::size_t n = zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - p) : width;
    out.resize(qsizetype(n));
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (std::size_t i = 0; i < n; ++i)
        to[i] = p[i];
    return out;
}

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
inline void ReadText8(const TStructItem& field, TText8& out)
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

// An 8-bit text or character field compared in place with a zero-terminated text, as the index
// comparisons compare the field's text read out (ReadText8): byte by byte, A to Z folded when
// fold is set, a proper prefix first. Only the sign counts. No copy: the seeks compare every key
// they probe.
inline int CompareText8(const TStructItem& field, const std::uint8_t* text, bool fold)
{
    const std::uint8_t* p = field.FieldInfo().fiBuffer;
    const std::size_t width = !p ? 0 : (field.FieldType() == ftChar ? 1 : std::min<std::size_t>(field.FieldLength(), 255));
    for (std::size_t i = 0;; ++i) {
        const int a = i < width ? (fold ? FoldAscii(p[i]) : p[i]) : 0;
        const int b = fold ? FoldAscii(text[i]) : text[i];
        if (a != b)
            return a - b;
        if (a == 0)
            return 0;
    }
}

// CompareText8 for a text readable in whole words as far as PaddedText8 (zeros past its end): the
// shared start of the two keys is passed over eight bytes at a time, which settles a probe among
// neighbouring words in a few steps.
constexpr std::size_t PaddedText8 = 264;
inline int CompareText8Padded(const TStructItem& field, const std::uint8_t* text, bool fold)
{
    const std::uint8_t* p = field.FieldInfo().fiBuffer;
    const std::size_t width = !p ? 0 : (field.FieldType() == ftChar ? 1 : std::min<std::size_t>(field.FieldLength(), 255));
    std::size_t i = 0;
    for (; i + 8 <= width; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, p + i, 8);
        std::memcpy(&b, text + i, 8);
        // Bytes equal as they stand are equal folded; a zero among them ends the keys there.
        if (a != b || ((a - 0x0101010101010101ULL) & ~a & 0x8080808080808080ULL) != 0)
            break;
    }
    for (;; ++i) {
        const int a = i < width ? (fold ? FoldAscii(p[i]) : p[i]) : 0;
        const int b = fold ? FoldAscii(text[i]) : text[i];
        if (a != b)
            return a - b;
        if (a == 0)
            return 0;
    }
}

// An 8-bit text or character field compared with a zero-terminated text in the order that a
// comparison event keeps for the plain bytes: false, and result untouched, when a byte that is
// not plain comes before the keys differ, so that only the event can tell, or when the first known
// bytes of the field, all that it holds of a longer key, do not decide.
inline bool ComparePlain8(const TStructItem& field, const std::uint8_t* text, const TPlainKeyBytes& plain,
    std::size_t known, int& result)
{
    const std::uint8_t* p = field.FieldInfo().fiBuffer;
    const std::size_t width = !p ? 0 : (field.FieldType() == ftChar ? 1 : std::min<std::size_t>(field.FieldLength(), 255));
    for (std::size_t i = 0;; ++i) {
        if (i == known)
            return false;
        const std::uint8_t a = i < width ? p[i] : 0;
        const std::uint8_t b = text[i];
        if (a == 0 || b == 0) {
            // Equal, or the shorter first when the longer one goes on with a plain byte.
            if (a == b)
                result = 0;
            else if (plain[a | b])
                result = a == 0 ? -1 : 1;
            else
                return false;
            return true;
        }
        if (!plain[a] || !plain[b])
            return false;
        if (const int d = int(FoldAscii(a)) - int(FoldAscii(b))) {
            result = d;
            return true;
        }
    }
}

// A prefix comparison of the same kind: at most n bytes, folded, as AnsiStrLICompare of the
// field's text read out.
inline int ComparePrefix8(const TStructItem& field, const std::uint8_t* text, std::size_t n)
{
    const std::uint8_t* p = field.FieldInfo().fiBuffer;
    const std::size_t width = !p ? 0 : (field.FieldType() == ftChar ? 1 : std::min<std::size_t>(field.FieldLength(), 255));
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i < width ? FoldAscii(p[i]) : 0;
        const int b = FoldAscii(text[i]);
        if (a != b)
            return a - b;
        if (a == 0)
            return 0;
    }
    return 0;
}

// The units of a UTF-16 field up to its terminator or its width, as TStructItem::fu gives them.
inline void ReadText16(const TStructItem& field, TText16& out)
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
inline const char16_t* Units(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

inline QByteArray UntilZero(const QByteArray& text)
{
    const qsizetype zero = text.indexOf('\0');
    return zero >= 0 ? text.left(zero) : text;
}

inline QStringView UntilZero(QStringView text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero >= 0 ? text.left(zero) : text;
}

inline int Sign(std::int64_t v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// The common binary search: lo = 1, hi = count, comparing the middle until one compares equal.
// Gives the position found, or 0; keys.Last() is the position examined last, and below the
// first position not known to come before the key.
template <class Keys, class Compare>
inline std::uint32_t BinarySearch(Keys& keys, std::uint32_t count, Compare&& compare, std::uint32_t* below = nullptr)
{
    std::uint32_t lo = 1;
    std::uint32_t hi = count;
    std::uint32_t m = 0;
    int c = -1;
    while (lo <= hi && c != 0) {
        m = lo + (hi - lo) / 2;
        keys.Ahead(lo, m, hi);
        c = compare(keys.At(m));
        if (c < 0)
            lo = m + 1;
        else
            hi = m - 1;
    }
    if (below)
        *below = lo;
    return c == 0 ? m : 0;
}

// From a position m found by compare back to the first record of the run that compares equal;
// the one before it (or the first record) is the last examined. equalAtM: m is known to compare
// equal, so it is not compared again.
template <class Keys, class Compare>
inline std::uint32_t WalkToFirst(Keys& keys, std::uint32_t m, Compare&& compare, bool equalAtM)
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
inline std::uint32_t WalkBack(Keys& keys, std::uint32_t m, std::uint32_t stop, Compare&& compare)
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
inline std::uint32_t FirstEqual(Keys& keys, std::uint32_t count, Compare&& compare)
{
    std::uint32_t lo = 1;
    std::uint32_t hi = count;
    std::uint32_t found = 0;
    while (lo <= hi) {
        const std::uint32_t m = lo + (hi - lo) / 2;
        keys.Ahead(lo, m, hi);
        const int c = compare(keys.At(m));
        if (c < 0) {
            lo = m + 1;
        } else {
            if (c == 0)
                found = m;
            hi = m - 1;
        }
    }
    return found;
}

// A seek for an equal key: the record found, the probe finished there; where none compares equal
// the table goes to its last record and the answer is 0.
template <class Keys, class Compare>
inline std::uint32_t SeekEqual(TODFFile& table, Keys& keys, std::uint32_t count, Compare&& compare)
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
inline std::int32_t NearResult(Keys& keys, std::uint32_t m)
{
    if (m == 0) {
        m = keys.Last();
        keys.Finish(m);
    }
    return std::int32_t(m);
}

// The integer search key: the key rounded, halves to even. Keys beyond every integer field's
// range stay beyond it instead of being clamped onto its largest value.
inline std::int64_t IntegerKey(double key)
{
    if (std::isnan(key))
        return 0;
    if (key >= 2147483647.5)
        return std::int64_t(1) << 31;
    if (key < -2147483648.5)
        return -(std::int64_t(1) << 31) - 1;
    return RoundHalfEven(key);
}

inline std::int64_t IntegerValue(const TStructItem& field)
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

inline bool IsIntegerType(std::uint8_t type)
{
    return type >= ftByte && type <= ftLongInt;
}


} // namespace odfseek
