#include "foundation/AnswerNormalizer.h"

#include "foundation/GeneralTypes.h"

namespace {

struct TContraction {
    QStringView Short;
    QStringView Long;
};

// Searched in this order and the first that occurs wins, so "i'll" and "we'll" always become
// "i will" and "we will" and their "shall" pairs never apply.
constexpr TContraction kContractions[] = {
    { u"i'm", u"i am" },
    { u"you're", u"you are" },
    { u"we're", u"we are" },
    { u"he's", u"he is" },
    { u"she's", u"she is" },
    { u"it's", u"it is" },
    { u"they're", u"they are" },
    { u"i'll", u"i will" },
    { u"i'll", u"i shall" },
    { u"he'll", u"he will" },
    { u"she'll", u"she will" },
    { u"it'll", u"it will" },
    { u"we'll", u"we will" },
    { u"we'll", u"we shall" },
    { u"you'll", u"you will" },
    { u"they'll", u"they will" },
    { u"i've", u"i have" },
    { u"we've", u"we have" },
    { u"you've", u"you have" },
    { u"they've", u"they have" },
    { u"haven't", u"have not" },
    { u"hasn't", u"has not" },
    { u"hadn't", u"had not" },
    { u"what's", u"what is" },
    { u"where's", u"where is" },
    { u"that's", u"that is" },
    { u"amn't", u"am not" },
    { u"isn't", u"is not" },
    { u"aren't", u"are not" },
    { u"doesn't", u"does not" },
    { u"didn't", u"did not" },
    { u"shouldn't", u"should not" },
    { u"wouldn't", u"would not" },
    { u"'s", u" is" },
    { u"'m", u" am" },
    { u"can't", u"can not" },
    { u"cannot", u"can not" },
    { u"couldn't", u"could not" },
};

// Spaces and control characters, as trimming knows them.
bool IsBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QStringView TrimBlanks(QStringView s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && IsBlank(s[first]))
        ++first;
    while (last > first && IsBlank(s[last - 1]))
        --last;
    return s.sliced(first, last - first);
}

bool IsDropped(char16_t c)
{
    switch (c) {
    case u'!':
    case u'"':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
    case u'[':
    case u']':
    case u'\u201C':
    case u'\u201D':
        return true;
    default:
        return false;
    }
}

// Only A to Z: Vietnamese and other letters keep their case, and no Unicode folding may make
// a letter such as the long s match an "s" of the table.
qsizetype IndexOfAscii(QStringView text, QStringView what)
{
    const qsizetype last = text.size() - what.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype k = 0;
        while (k < what.size() && FoldAscii(text[i + k].unicode()) == FoldAscii(what[k].unicode()))
            ++k;
        if (k == what.size())
            return i;
    }
    return -1;
}

QString LowerAscii(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    return out;
}

} // namespace

QString NormalizeAnswerText(QStringView text)
{
    const QStringView t = TrimBlanks(text);
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u' ') {
            // The next character of the input decides, so a space before a dropped comma stays.
            if (i + 1 < t.size() && t[i + 1] == u' ')
                continue;
            out += QChar(c);
        } else if (c == u'\u2018' || c == u'\u2019') {
            out += u'\'';
        } else if (!IsDropped(c)) {
            out += QChar(c);
        }
    }
    return TrimBlanks(out).toString();
}

QString ExpandContraction(QStringView text)
{
    for (const TContraction& pair : kContractions) {
        const qsizetype at = IndexOfAscii(text, pair.Short);
        if (at >= 0) {
            QString out;
            out.reserve(text.size() - pair.Short.size() + pair.Long.size());
            out.append(text.first(at)).append(pair.Long).append(text.sliced(at + pair.Short.size()));
            return out;
        }
    }
    return text.toString();
}

QString ExpandContractions(QStringView text)
{
    // Every change removes an apostrophe or splits a "cannot", and no replacement makes a new
    // one, so this ends.
    QString current = text.toString();
    for (;;) {
        QString next = ExpandContraction(current);
        if (next == current)
            return current;
        current = std::move(next);
    }
}

bool SameAnswer(QStringView A, QStringView B)
{
    if (A.isEmpty() || B.isEmpty())
        return false;
    const auto prepare = [](QStringView s) {
        return TrimBlanks(ExpandContractions(LowerAscii(NormalizeAnswerText(s)))).toString();
    };
    return prepare(A) == prepare(B);
}
