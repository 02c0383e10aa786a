/*
 * Converts case, composes typed letters, compares texts and encodes character references for
 * Vietnamese text. The tables are built at compile time from short literal rows: the case table
 * comes first, because the typing and collation tables derive their capital halves from it. Static
 * assertions check sizes, duplicates and missing capitals, so a bad edit of a row tends to stop
 * the build. Comparisons walk sort keys through KeyCursor and give the order that comparing
 * VietSortKey texts would, without building them.
 */
#include "foundation/VietTables.h"

#include "foundation/GeneralTypes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace {

// ---- Case table ---------------------------------------------------------------------------------
// Member i of one string pairs with member i of the other; each pair is the Unicode case pair.

constexpr char16_t kLowerMembers[] =
    u"aáàảãạbcdđeéèẻẹêếềểễệfghiíìỉĩịjklmnoóòỏõọôốồổỗộơớờởỡợpqrstuúùủũụưứừửữựvwxyýỳỷỹỵz"
    u"âấầẩẫậăắằẳẵặäëïöüÿåîûçñœæẽ";
// A letter added here needs its partner at the same place in kLowerMembers. The assertions below
// catch unequal lengths and repeated letters, but not two letters swapped in one string.
constexpr char16_t kUpperMembers[] =
    u"AÁÀẢÃẠBCDĐEÉÈẺẸÊẾỀỂỄỆFGHIÍÌỈĨỊJKLMNOÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢPQRSTUÚÙỦŨỤƯỨỪỬỮỰVWXYÝỲỶỸỴZ"
    u"ÂẤẦẨẪẬĂẮẰẲẴẶÄËÏÖÜŸÅÎÛÇÑŒÆẼ";

// Less one for the zero that ends the literal.
constexpr std::size_t kCasePairCount = std::size(kLowerMembers) - 1;
static_assert(kCasePairCount == 106 && std::size(kUpperMembers) == std::size(kLowerMembers));

constexpr auto kCasePairs = [] {
    std::array<TVietCasePair, kCasePairCount> t {};
    for (std::size_t i = 0; i < kCasePairCount; ++i)
        t[i] = TVietCasePair { kLowerMembers[i], kUpperMembers[i] };
    return t;
}();

// The same pairs ordered by their lower and by their upper member, for binary search.
template <bool ByUpper>
constexpr auto sortedPairs()
{
    auto t = kCasePairs;
    std::sort(t.begin(), t.end(), [](const TVietCasePair& a, const TVietCasePair& b) {
        return ByUpper ? a.Upper < b.Upper : a.Lower < b.Lower;
    });
    return t;
}
constexpr auto kByLower = sortedPairs<false>();
constexpr auto kByUpper = sortedPairs<true>();

// Compares neighbours, so t must already be sorted by the member tested. A repeated member would
// leave the binary search to pick one of two partners.
template <bool ByUpper>
constexpr bool hasDuplicates(const std::array<TVietCasePair, kCasePairCount>& t)
{
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (ByUpper ? t[i - 1].Upper == t[i].Upper : t[i - 1].Lower == t[i].Lower)
            return true;
    }
    return false;
}
static_assert(!hasDuplicates<false>(kByLower) && !hasDuplicates<true>(kByUpper));

constexpr const TVietCasePair* findByLower(char16_t ch)
{
    const auto it = std::lower_bound(kByLower.begin(), kByLower.end(), ch,
                                     [](const TVietCasePair& p, char16_t c) { return p.Lower < c; });
    // lower_bound gives the first pair not below ch, which may be a different letter, so equality
    // is tested as well. The pointer leads into a constant table and stays valid.
    return (it != kByLower.end() && it->Lower == ch) ? &*it : nullptr;
}

constexpr const TVietCasePair* findByUpper(char16_t ch)
{
    const auto it = std::lower_bound(kByUpper.begin(), kByUpper.end(), ch,
                                     [](const TVietCasePair& p, char16_t c) { return p.Upper < c; });
    return (it != kByUpper.end() && it->Upper == ch) ? &*it : nullptr;
}

// An unchanged result also means that the letter has no capital in the table;
// typingCapitalsComplete relies on this.
constexpr char16_t toUpperByTable(char16_t ch)
{
    const TVietCasePair* p = findByLower(ch);
    return p ? p->Upper : ch;
}

// ---- Typing table -------------------------------------------------------------------------------
// A row per letter and a cell per digit key 1 to 9; a space is a key that composes nothing. Only the
// lower-case rows are written out: each has a capital twin made through the case table.

struct TypingRow {
    char16_t Letter;
    // Index k belongs to digit key k + 1. Nine keys and the closing zero fill the array, and
    // shorter rows are padded with zeros.
    char16_t Cells[10];
};

// The place in the string selects the key, so the spaces must be kept: in the row of d, eight of
// them put đ on key 9.
constexpr TypingRow kTypingRows[] = {
    { u'a', u"áàảãạâåăä" },
    { u'â', u"ấầẩẫậ" },
    { u'ă', u"ắằẳẵặ" },
    { u'e', u"éèẻẽẹê æë" },
    { u'ê', u"ếềểễệ" },
    { u'i', u"íìỉĩịî  ï" },
    { u'o', u"óòỏõọôơœö" },
    { u'ô', u"ốồổỗộ" },
    { u'ơ', u"ớờởỡợ" },
    { u'u', u"úùủũụûư ü" },
    { u'ư', u"ứừửữự" },
    { u'y', u"ýỳỷỹỵ   ÿ" },
    { u'd', u"        đ" },
    { u'c', u"      ç" },
    { u'n', u"   ñ" },
};

// Zero marks the cells after the end of a short row, a space a gap within one.
constexpr bool isTypingCell(char16_t c) { return c != 0 && c != u' '; }

constexpr std::size_t countTypingCells()
{
    std::size_t n = 0;
    for (const TypingRow& r : kTypingRows) {
        for (int k = 0; k < 9; ++k)
            n += isTypingCell(r.Cells[k]) ? 1 : 0;
    }
    return n;
}
static_assert(countTypingCells() == 80);

// Every composed letter and every row letter must have its capital, or a capital key would be lost.
constexpr bool typingCapitalsComplete()
{
    for (const TypingRow& r : kTypingRows) {
        if (toUpperByTable(r.Letter) == r.Letter)
            return false;
        for (int k = 0; k < 9; ++k) {
            if (isTypingCell(r.Cells[k]) && toUpperByTable(r.Cells[k]) == r.Cells[k])
                return false;
        }
    }
    return true;
}
static_assert(typingCapitalsComplete());

// The first 80 entries are lower-case and the next 80 their capitals in the same order: a with 1
// gives á in entry 0, A with 1 gives Á in entry 80.
constexpr auto kTyping = [] {
    std::array<TComplexItem, 2 * countTypingCells()> t {};
    std::size_t n = 0;
    for (const bool capital : { false, true }) {
        for (const TypingRow& r : kTypingRows) {
            for (int k = 0; k < 9; ++k) {
                const char16_t cell = r.Cells[k];
                if (!isTypingCell(cell))
                    continue;
                TComplexItem& e = t[n++];
                e.ciSet[0] = capital ? toUpperByTable(r.Letter) : r.Letter;
                e.ciSet[1] = char16_t(u'1' + k);
                e.ciSet[2] = 0;
                e.ciCode = capital ? toUpperByTable(cell) : cell;
            }
        }
    }
    return t;
}();
static_assert(kTyping.size() == 160);

// ---- Collation table ----------------------------------------------------------------------------
// Each vowel row: its base letter, its modifier digit (0 for a plain vowel) and its forms without a
// tone and then with the tones 1 to 5 (acute, grave, hook above, tilde, dot below).

struct VowelRow {
    char16_t Base;
    char16_t Modifier;
    // The index is the tone number, 0 being the form without a tone; the seventh place takes the
    // closing zero.
    char16_t Forms[7];
};

constexpr VowelRow kVowelRows[] = {
    { u'a', 0, u"aáàảãạ" },
    { u'a', u'6', u"âấầẩẫậ" },
    { u'a', u'8', u"ăắằẳẵặ" },
    { u'e', 0, u"eéèẻẽẹ" },
    { u'e', u'6', u"êếềểễệ" },
    { u'i', 0, u"iíìỉĩị" },
    { u'o', 0, u"oóòỏõọ" },
    { u'o', u'6', u"ôốồổỗộ" },
    { u'o', u'7', u"ơớờởỡợ" },
    { u'u', 0, u"uúùủũụ" },
    { u'u', u'7', u"ưứừửữự" },
    { u'y', 0, u"yýỳỷỹỵ" },
};

// Six plain rows give 5 keys each and six modified rows 6 each; with đ that makes 67, and 134 with
// the capitals.
constexpr std::size_t countCollation()
{
    std::size_t n = 1; // d with stroke
    for (const VowelRow& r : kVowelRows)
        n += r.Modifier ? 6 : 5; // a plain vowel without a tone is its own key
    return 2 * n;
}
static_assert(countCollation() == 134);

// A key is the base letter, "{", then two digits: á becomes "a{10", â "a{60" and ấ "a{61". As "{"
// follows "z" in code order, á sorts after a and any plain letter. Tones are 1 to 5 and modifiers
// 6 to 8, so the toned forms of a plain vowel come before its modified forms.
constexpr auto kCollation = [] {
    std::array<TVietCodeItem, countCollation()> t {};
    std::size_t n = 0;
    for (const bool capital : { false, true }) {
        const auto cased = [capital](char16_t c) { return capital ? toUpperByTable(c) : c; };
        for (const VowelRow& r : kVowelRows) {
            // A plain vowel starts at tone 1, because its form 0 is the base letter, which needs
            // no key.
            for (int tone = r.Modifier ? 0 : 1; tone <= 5; ++tone) {
                TVietCodeItem& e = t[n++];
                e.Code = cased(r.Forms[tone]);
                e.ABCStr[0] = cased(r.Base);
                e.ABCStr[1] = u'{';
                e.ABCStr[2] = r.Modifier ? r.Modifier : char16_t(u'0' + tone);
                e.ABCStr[3] = r.Modifier ? char16_t(u'0' + tone) : u'0';
                e.ABCStr[4] = 0;
            }
        }
        TVietCodeItem& d = t[n++];
        d.Code = cased(u'đ');
        d.ABCStr[0] = cased(u'd');
        // The key of đ is just "d{"; it ends at the zeros that t {} put in the array.
        d.ABCStr[1] = u'{';
    }
    // collationKey depends on this order, both for its binary search and for taking the front
    // entry as the smallest code.
    std::sort(t.begin(), t.end(),
              [](const TVietCodeItem& a, const TVietCodeItem& b) { return a.Code < b.Code; });
    return t;
}();

constexpr bool collationCodesDistinct()
{
    for (std::size_t i = 1; i < kCollation.size(); ++i) {
        if (kCollation[i - 1].Code == kCollation[i].Code)
            return false;
    }
    return true;
}
static_assert(collationCodesDistinct());

// Every collation letter is at or above U+00C0, so plain ASCII text never needs the search.
static_assert(kCollation.front().Code >= 0x00C0);

// Null means that the character is its own key. Otherwise the result is a zero-terminated text in
// the constant table.
const char16_t* collationKey(char16_t ch)
{
    if (ch < kCollation.front().Code)
        return nullptr;
    const auto it = std::lower_bound(kCollation.begin(), kCollation.end(), ch,
                                     [](const TVietCodeItem& e, char16_t c) { return e.Code < c; });
    return (it != kCollation.end() && it->Code == ch) ? it->ABCStr : nullptr;
}

// ---- Comparison ---------------------------------------------------------------------------------

QStringView untilZero(QStringView s)
{
    const qsizetype z = s.indexOf(QChar(u'\0'));
    return z < 0 ? s : s.left(z);
}

// Walks the sort key of a text (or the text itself) one code unit at a time, so that comparisons
// build no key strings.
class KeyCursor {
public:
    // Keeps a view, so the text must outlive the cursor. With mapped false the text is taken to be
    // a finished key and is walked as it stands.
    KeyCursor(QStringView text, bool mapped) : FText(untilZero(text)), FMapped(mapped) { }

    // The next code unit, or -1 at the end of the key.
    int next()
    {
        // The rest of a letter's key goes out before the next character is read; the key's closing
        // zero ends it.
        if (FPending && *FPending)
            return *FPending++;
        // -1 cannot be mistaken for a code unit, since those are 0 to 65535.
        if (FPos >= FText.size())
            return -1;
        const char16_t c = FText[FPos++].unicode();
        if (FMapped) {
            if (const char16_t* key = collationKey(c)) {
                FPending = key + 1;
                return key[0];
            }
        }
        return c;
    }

private:
    QStringView FText;
    bool FMapped { false };
    qsizetype FPos { 0 };
    const char16_t* FPending { nullptr };
};

// None compares code units as they are. Ascii compares what FoldAscii makes of them.
// AsciiThenExact does the same, but lets the first unfolded difference decide between keys that
// are equal when folded.
enum class Fold { None, Ascii, AsciiThenExact };

// Below 0, 0 or above 0; an end of key (-1) sorts before every code unit.
int compareKeys(KeyCursor a, KeyCursor b, Fold fold)
{
    // The first difference that folding hid. It counts only if both keys end together; any later
    // folded difference, or a shorter key, outranks it.
    int exact = 0;
    for (;;) {
        const int x = a.next();
        const int y = b.next();
        // At least one key has ended here. If just one has, it sorts first, so "ab" comes before
        // "abc".
        if (x < 0 || y < 0)
            return x != y ? (x < y ? -1 : 1) : exact;
        if (fold == Fold::None) {
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        const int fx = FoldAscii(x);
        const int fy = FoldAscii(y);
        if (fx != fy)
            return fx < fy ? -1 : 1;
        if (fold == Fold::AsciiThenExact && exact == 0 && x != y)
            exact = x < y ? -1 : 1;
    }
}

// Works in place, one code unit for one, so the length stays. Characters from the first zero on
// are left alone.
QString& convertCase(QString& text, char16_t (*convert)(char16_t))
{
    const qsizetype n = untilZero(text).size();
    if (n == 0)
        return text;
    // The non-const data() detaches first, so other QStrings sharing this text do not change.
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i)
        p[i] = convert(p[i]);
    return text;
}

} // namespace

std::span<const TComplexItem> VietTypingTable() { return kTyping; }
std::span<const TVietCasePair> VietCaseTable() { return kCasePairs; }
std::span<const TVietCodeItem> VietCollationTable() { return kCollation; }

// ---- TCharSetList -------------------------------------------------------------------------------

bool TCharSetList::IsHotKey(char16_t ch) const
{
    // Codes above 255 are looked up as 255, so U+1EA1 is a hot key exactly when U+00FF is.
    return FHotKeys.contains(QChar(std::min<char16_t>(ch, 255)));
}

// With style 0 the key is PreChar and CurChar, with style 1 the two characters of PreWord. Buf
// then holds the composed letter, or is empty when nothing matches. Any other style leaves Buf
// untouched. Composing can be repeated under style 0: a with 6 gives â, and â with 1 gives ấ.
int TCharSetList::ProcessChar(char16_t PreChar, char16_t CurChar, QStringView PreWord, QString& Buf) const
{
    // Starts as zeros, which match no table entry.
    char16_t key[2] {};
    if (FStyle == 0) {
        key[0] = PreChar;
        key[1] = CurChar;
    } else if (FStyle == 1) {
        const QStringView word = untilZero(PreWord);
        if (word.size() == 2) {
            key[0] = word[0].unicode();
            key[1] = word[1].unicode();
        }
        // any other length matches no key: every key is two characters and neither is zero
    } else {
        return FStyle;
    }

    Buf.clear();
    for (const TComplexItem& e : kTyping) {
        if (e.ciSet[0] == key[0] && e.ciSet[1] == key[1]) {
            Buf = QChar(e.ciCode);
            break;
        }
    }
    return FStyle;
}

// ---- TCaseList ----------------------------------------------------------------------------------

bool TCaseList::IsLowercase(char16_t ch) const { return findByLower(ch) != nullptr; }
// A character without a case pair, such as a digit, is neither lower nor upper case.
bool TCaseList::IsUppercase(char16_t ch) const { return findByUpper(ch) != nullptr; }

char16_t TCaseList::Lowercase(char16_t ch) const
{
    const TVietCasePair* p = findByUpper(ch);
    return p ? p->Lower : ch;
}

char16_t TCaseList::Uppercase(char16_t ch) const
{
    const TVietCasePair* p = findByLower(ch);
    return p ? p->Upper : ch;
}

// ---- Shared instances and free functions --------------------------------------------------------

TCharSetList& VietCharSetList()
{
    // One instance for the whole program, handed out by non-const reference: a change made through
    // it affects every user.
    static TCharSetList list;
    return list;
}

const TCaseList& VietCaseList()
{
    static const TCaseList list;
    return list;
}

bool VietIsLower(char16_t ch) { return VietCaseList().IsLowercase(ch); }
bool VietIsUpper(char16_t ch) { return VietCaseList().IsUppercase(ch); }
char16_t VietLowerCase(char16_t ch) { return VietCaseList().Lowercase(ch); }
char16_t VietUpperCase(char16_t ch) { return VietCaseList().Uppercase(ch); }

QString& VietStrUpper(QString& text) { return convertCase(text, VietUpperCase); }
QString& VietStrLower(QString& text) { return convertCase(text, VietLowerCase); }

QString VietSortKeyChar(char16_t ch)
{
    const char16_t* key = collationKey(ch);
    return key ? QString::fromUtf16(key) : QString(QChar(ch));
}

// Converts the whole view, zeros included, whereas the comparisons stop at the first zero. "đá"
// gives "d{a{10".
QString VietSortKey(QStringView text)
{
    QString out;
    // A starting size only: a letter with a key takes two or four characters.
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const char16_t* key = collationKey(c.unicode()))
            out += QStringView(key);
        else
            out += c;
    }
    return out;
}

QString VietSortKeyP(const char16_t* text)
{
    // text must end with a zero, because the view measures its length by it.
    return text ? VietSortKey(QStringView(text)) : QString();
}

int VietStrComp(QStringView p, QStringView q)
{
    return compareKeys(KeyCursor(p, true), KeyCursor(q, true), Fold::None);
}

// Returns 0 only for keys that are equal without folding too, so texts that differ just by folding
// still get a fixed order.
int VietStrIComp(QStringView p, QStringView q)
{
    return compareKeys(KeyCursor(p, true), KeyCursor(q, true), Fold::AsciiThenExact);
}

// k must already be a sort key such as VietSortKey makes; "á" against "a{10" gives 0.
int VietKeyComp(QStringView p, QStringView k)
{
    return compareKeys(KeyCursor(p, true), KeyCursor(k, false), Fold::None);
}

int VietKeyIComp(QStringView p, QStringView k)
{
    // Unlike VietStrIComp this has no exact tie-break, so a difference that FoldAscii removes
    // gives 0.
    return compareKeys(KeyCursor(p, true), KeyCursor(k, false), Fold::Ascii);
}

// ---- Character references -----------------------------------------------------------------------

QString EncodeCharRefs(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Codes up to 255 pass unchanged and higher ones become decimal references: U+1EA1 gives
        // "&#7841#". A character stored as a surrogate pair takes two references, and
        // DecodeCharRefs restores both halves.
        if (c.unicode() <= 255) {
            out += c;
        } else {
            out += u"&#";
            out += QString::number(c.unicode());
            out += u'#';
        }
    }
    return out;
}

QString DecodeCharRefs(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] == u'&' && i + 1 < n && text[i + 1] == u'#') {
            i += 2;
            // Only the low 16 bits count, so the number is kept modulo 65536 and cannot overflow.
            std::uint32_t code = 0;
            while (i < n && text[i] >= u'0' && text[i] <= u'9') {
                // 65601 is 65536 + 65 and therefore decodes to "A".
                code = (code * 10 + std::uint32_t(text[i].unicode() - u'0')) & 0xFFFF;
                ++i;
            }
            // A reference that runs to the end without its "#" still counts as a whole reference.
            if (i < n && text[i] == u'#')
                ++i;
            // A reference with no digits, or with a value of 0 modulo 65536, is dropped: "a&##b"
            // gives "ab".
            if (code != 0)
                out += QChar(char16_t(code));
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}
