#include "modules/words/DictKeys.h"

#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"

#include <algorithm>

namespace {

// The folded form of one character; 0 for one that is dropped.
char16_t FoldChar(char16_t c)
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

int DictKeyCompare(QStringView st1, QStringView st2)
{
    if (CompareText(st1, st2) == 0)
        return 0;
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

QString DictKeyFromTable(const QString& widened)
{
    QString s = widened;
    for (QChar& ch : s) {
        if (ch.unicode() >= 0x80 && ch.unicode() <= 0x9F)
            ch = QChar(DecodeCp1252Char(std::uint8_t(ch.unicode())));
    }
    return s;
}
