#include "modules/words/WordStemming.h"

#include <algorithm>
#include <array>

namespace {

// Characters a typed word may hold; the scan of ReduceWord keeps them.
bool IsKeptChar(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
        return true;
    switch (c) {
    case u'à': case u'á': case u'â': case u'ä': case u'å': case u'ç': case u'è': case u'é':
    case u'ê': case u'ñ': case u'ò': case u'ó': case u'ô': case u'œ':
        return true;
    default:
        return false;
    }
}

// Punctuation that ReduceWord drops without ending its scan.
bool IsSkippedChar(char16_t c)
{
    switch (c) {
    case u'!': case u'&': case u'(': case u')': case u'*': case u'+': case u',': case u'.':
    case u'/': case u':': case u';': case u'?': case u'[': case u'\\': case u']': case u'{':
    case u'}': case u'"': case u'\u2018': case u'\u201C': case u'\u201D': case u'\u2013':
    case u'\u2014':
        return true;
    default:
        return false;
    }
}

bool IsQuoteChar(char16_t c)
{
    return c == u'\'' || c == u'"' || c == u'\u2018' || c == u'\u2019' || c == u'\u201C' || c == u'\u201D';
}

bool IsWordChar(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u'à': case u'á': case u'â': case u'è': case u'é': case u'ê': case u'ç': case u'œ':
    case u'å': case u'ä': case u'ñ': case u' ': case u'-': case u'&': case u'\'':
    case u'\u2018': case u'\u2019': case u'\u201C': case u'\u201D':
        return true;
    default:
        return false;
    }
}

// Trims the characters up to U+0020 at both ends, as the look-ups trim.
QStringView TrimControls(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] <= u' ')
        ++a;
    while (b > a && s[b - 1] <= u' ')
        --b;
    return s.mid(a, b - a);
}

// One suffix rule: the ending it needs, the least length of the word, how many characters it
// takes off and what it puts on; Double asks that the two letters before the ending be equal.
struct TRootRule {
    const char16_t* Ending;
    qsizetype MinLength;
    qsizetype Remove;
    const char16_t* Append;
    bool Double;
};

constexpr std::array<TRootRule, RootRuleCount> kRules { {
    { u"s", 1, 1, u"", false },     // cats -> cat
    { u"es", 2, 2, u"", false },    // boxes -> box
    { u"ies", 3, 3, u"y", false },  // cities -> city
    { u"ly", 2, 2, u"", false },    // quickly -> quick
    { u"ing", 3, 3, u"e", false },  // making -> make
    { u"ing", 3, 3, u"", false },   // going -> go
    { u"ing", 4, 4, u"", false },   // running -> run
    { u"ed", 2, 1, u"", false },    // used -> use
    { u"ed", 2, 2, u"", false },    // played -> play
    { u"ied", 3, 3, u"y", false },  // tried -> try
    { u"ed", 4, 3, u"", true },     // stopped -> stop
    { u"ves", 3, 3, u"f", false },  // leaves -> leaf
    { u"er", 2, 2, u"", false },    // faster -> fast
    { u"er", 2, 1, u"", false },    // larger -> large
    { u"er", 3, 3, u"", false },    // bigger -> big
    { u"er", 3, 3, u"y", false },   // happier -> happy
    { u"est", 3, 3, u"", false },   // fastest -> fast
    { u"est", 3, 2, u"", false },   // largest -> large
    { u"est", 4, 4, u"", false },   // biggest -> big
    { u"est", 4, 4, u"y", false },  // happiest -> happy
    { u"ily", 3, 3, u"y", false },  // happily -> happy
    { u"ly", 2, 1, u"e", false },   // simply -> simple
    { u"ly", 2, 2, u"", false },    // quickly -> quick
} };

} // namespace

QString LowerWord(const QString& AText)
{
    // A word typed or clicked is mostly plain lower-case ASCII, which Unicode's mapping keeps as it
    // is: the text is handed back shared, without the look-up of every character's case.
    if (std::all_of(AText.begin(), AText.end(), [](QChar c) { return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z'); }))
        return AText;
    return AText.toLower();
}

QString ReduceWord(const QString& ASt)
{
    if (ASt.isEmpty())
        return QString();
    // The usual word is in its normal form already: kept characters only, which are all lower
    // case and hold no space, control or quote; it is handed back shared.
    if (std::all_of(ASt.begin(), ASt.end(), [](QChar c) { return IsKeptChar(c.unicode()); }))
        return ASt;
    const QString lower = LowerWord(ASt);
    const QStringView s = TrimControls(lower);
    if (s.isEmpty())
        return QString();
    // Most words are in their normal form already: kept characters only, no quote at the end.
    if (s.size() == lower.size() && !IsQuoteChar(s.back().unicode()) && !(s.size() > 2 && s.endsWith(u"'s"))
        && std::all_of(s.begin(), s.end(), [](QChar c) { return IsKeptChar(c.unicode()); }))
        return lower;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u' ') {
            // Only the last space of a run counts; the look-ahead is into the input, so a space
            // before dropped punctuation still counts.
            if (i + 1 >= s.size() || s[i + 1] != u' ')
                out += u' ';
        } else if (IsSkippedChar(c)) {
            continue;
        } else if (c == u'\'' || c == u'\u2019') {
            out += u'\'';
        } else if (IsKeptChar(c)) {
            out += QChar(c);
        } else {
            break;
        }
    }
    QString r = TrimControls(out).toString();
    if (r.size() > 2 && r.endsWith(u"'s"))
        r.chop(2);
    if (!r.isEmpty() && IsQuoteChar(r.back().unicode()))
        r.chop(1);
    return r;
}

QString KeepWordChars(const QString& AText)
{
    if (std::all_of(AText.begin(), AText.end(), [](QChar c) { return c.unicode() >= u' ' && IsWordChar(c.unicode()); }))
        return AText;
    QString out;
    out.reserve(AText.size());
    for (const QChar ch : AText) {
        const char16_t c = ch.unicode();
        if (c < u' ')
            out += u' ';
        else if (IsWordChar(c))
            out += ch;
        else
            break;
    }
    return out;
}

bool RootWord(QString& AWord, int Style)
{
    if (AWord.isEmpty())
        return true;
    if (Style < 1 || Style > RootRuleCount || AWord.size() > 255)
        return false;
    const TRootRule& rule = kRules[std::size_t(Style - 1)];
    const qsizetype length = AWord.size();
    if (length < rule.MinLength || !AWord.endsWith(QStringView(rule.Ending)))
        return false;
    if (rule.Double) {
        const qsizetype before = length - qsizetype(std::char_traits<char16_t>::length(rule.Ending));
        if (AWord[before - 1] != AWord[before - 2])
            return false;
    }
    AWord.chop(rule.Remove);
    AWord += QStringView(rule.Append);
    return true;
}

bool IsRootWordOf(QStringView st, QStringView root)
{
    const QStringView wanted = TrimControls(root);
    for (int k = 1; k <= RootRuleCount; ++k) {
        QString w = st.toString();
        if (RootWord(w, k) && w == wanted)
            return true;
    }
    return false;
}
