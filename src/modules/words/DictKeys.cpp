#include "modules/words/DictKeys.h"

#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"

#include <algorithm>
#include <array>

namespace {

// The folded form of one character; 0 for one that is dropped.
constexpr char16_t FoldChar(char16_t c)
{
    switch (c) {
    case u'-': return u' ';
    case u'Â': case u'Å': return u'A';
    case u'Ö': return u'O';
    case u'Ü': return u'U';
    case u'à': case u'á': case u'â': case u'ã': return u'a';
    case u'è': case u'é': case u'ê': return u'e';
    case u'ñ': return u'n';
    case u'ô': case u'õ': case u'ö': case u'ø': return u'o';
    case u'ù': case u'ú': case u'ü': return u'u';
    case u'\'': case u'\u2019': case u'\u201C': case u',': case u'.': case u';': case u':': case u'(':
    case u'/': case u'\\':
        return 0;
    default: return c;
    }
}

// The characters of Fold(key) + TAB + key, one at a time, without building the text: the keys
// are folded at every comparison of a search.
class TFoldedKey {
public:
    explicit TFoldedKey(QStringView key) : FKey(key) { }
    // False at the end.
    bool Next(char16_t& c)
    {
        while (FFolding) {
            if (FAt >= FKey.size()) {
                FFolding = false;
                FAt = 0;
                c = u'\t';
                return true;
            }
            const char16_t f = FoldChar(FKey[FAt++].unicode());
            if (f != 0) {
                c = f;
                return true;
            }
        }
        if (FAt >= FKey.size())
            return false;
        c = FKey[FAt++].unicode();
        return true;
    }

private:
    QStringView FKey;
    qsizetype FAt { 0 };
    bool FFolding { true };
};

} // namespace

QString FoldDictionaryKey(QStringView AKey)
{
    QString out;
    out.reserve(AKey.size());
    for (const QChar ch : AKey) {
        if (const char16_t f = FoldChar(ch.unicode()))
            out += QChar(f);
    }
    return out;
}

int CompareText(QStringView a, QStringView b)
{
    return CompareTextPrefix(a, b, b.size());
}

int StrLIComp(QStringView a, QStringView b, qsizetype n)
{
    n = std::max<qsizetype>(n, 0);
    return CompareText(a.left(std::min(a.size(), n)), b.left(std::min(b.size(), n)));
}

namespace {

// A character that folding keeps as it is and that sorts after the TAB between a folded key and
// the key: while both keys hold only such characters, the folded keys are the keys themselves.
constexpr auto PlainKeyChars = [] {
    std::array<bool, 128> plain {};
    for (char16_t c = u'\t' + 1; c < 128; ++c)
        plain[c] = FoldChar(c) == c;
    return plain;
}();

constexpr bool IsPlainKeyChar(char16_t c)
{
    return c < 128 && PlainKeyChars[c];
}

// The key comparison of two keys that hold only plain characters as far as it decides: false
// when a character that folding changes comes first.
bool ComparePlainKeys(QStringView st1, QStringView st2, int& result)
{
    const qsizetype n = std::min(st1.size(), st2.size());
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t x = st1[i].unicode();
        const char16_t y = st2[i].unicode();
        if (!IsPlainKeyChar(x) || !IsPlainKeyChar(y))
            break;
        if (const int d = int(FoldAscii(x)) - int(FoldAscii(y))) {
            result = d;
            return true;
        }
    }
    if (i < n)
        return false;
    if (st1.size() == st2.size()) {
        result = 0;
        return true;
    }
    // The shorter key's fold ends with the TAB, before the longer one's next plain character.
    const QStringView longer = st1.size() > n ? st1 : st2;
    if (!IsPlainKeyChar(longer[n].unicode()))
        return false;
    result = st1.size() > n ? 1 : -1;
    return true;
}

} // namespace

int DictKeyCompare(QStringView st1, QStringView st2)
{
    // Keys equal but for the case of a to z are equal in the folded order too (folding leaves
    // those letters alone, and the order ends with the keys themselves), so one pass decides both.
    // Most keys are plain words, compared directly; the rest character by character as folded.
    int result = 0;
    if (ComparePlainKeys(st1, st2, result))
        return result;
    TFoldedKey a(st1), b(st2);
    char16_t x = 0, y = 0;
    for (;;) {
        const bool moreA = a.Next(x);
        const bool moreB = b.Next(y);
        if (!moreA || !moreB)
            return moreA ? 1 : (moreB ? -1 : 0);
        const int d = int(FoldAscii(x)) - int(FoldAscii(y));
        if (d != 0)
            return d;
    }
}

int DictPrefixCompare(QStringView st1, QStringView st2, qsizetype len)
{
    return StrLIComp(FoldDictionaryKey(st1), FoldDictionaryKey(st2), len);
}

const std::array<bool, 256>& DictPlainKeyBytes()
{
    // ComparePlainKeys decides keys of these characters as the byte order does, each byte widened
    // to the character of its code.
    static constexpr auto plain = [] {
        std::array<bool, 256> bytes {};
        for (char16_t c = 0; c < 128; ++c)
            bytes[c] = IsPlainKeyChar(c);
        return bytes;
    }();
    return plain;
}

int DictTableKeyCompare(QStringView st1, QStringView st2)
{
    // Only a character from 0x80 on can be a typographic mark; plain keys have none.
    int result = 0;
    if (ComparePlainKeys(st1, st2, result))
        return result;
    return DictKeyCompare(DictKeyFromTable(st1.toString()), DictKeyFromTable(st2.toString()));
}

QString DictKeyFromTable(const QString& widened)
{
    QString s = widened;
    for (QChar& ch : s) {
        if (ch.unicode() >= 0x80 && ch.unicode() <= 0x9F)
            ch = QChar(DecodeCp1252Char(std::uint8_t(ch.unicode())));
    }
    return s;
}
