/*
 * Tables of UTF-16 literals pin down how answers are matched at three levels: whole comparison,
 * clean-up of punctuation and blanks, and expansion of contractions. Each test walks its table,
 * turns both columns into QString and records the input with SCOPED_TRACE so that a failure names
 * its row. The rows share no state, so they can be added or reordered freely.
 */
#include "foundation/AnswerNormalizer.h"

#include <gtest/gtest.h>

TEST(AnswerNormalizer, SameAnswer)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool expected;
    };
    // Case folding reaches ASCII letters only: the accented pairs and the long s (U+017F) must not
    // match. Two empty texts are no match, yet "?!" and "..." are, although both normalise to
    // nothing.
    const Case cases[] = {
        { u"I'm here.", u"i am here", true },
        { u"He said: \"Yes!\"", u"he said yes", true },
        { u"He said: \u201CYes!\u201D", u"he said yes", true },
        { u"can't", u"cannot", true },
        { u"can't", u"can not", true },
        { u"John\u2019s car", u"john is car", true },
        { u"\u2018Tom\u2019m", u"'tom am", true },
        { u"\u0110i", u"\u0111i", false },
        { u"\u0110I", u"\u0110i", true },
        { u"", u"", false },
        { u"", u"x", false },
        { u"x", u"", false },
        { u"?!", u"...", true },
        { u"  a   b  ", u"a b", true },
        { u"a\tb", u"a b", false },
        { u"\t\r\nhello\n", u"hello", true },
        { u"(It's) [fine];", u"it is fine", true },
        { u"She's", u"she is", true },
        { u"I'll go", u"i shall go", false },
        { u"We'll", u"we will", true },
        { u"They're sure they'll win", u"they are sure they will win", true },
        { u"WHAT'S that's", u"what is that is", true },
        { u"Isn't it", u"is not it", true },
        { u"ca n't", u"ca n not", false },
        { u"hello", u"helo", false },
        { u"caf\u00C9", u"caf\u00E9", false },
        { u"it'\u017F", u"it is", false },
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf16(c.a);
        const QString b = QString::fromUtf16(c.b);
        SCOPED_TRACE((a + QStringLiteral(" | ") + b).toStdString());
        EXPECT_EQ(SameAnswer(a, b), c.expected);
        // The result must not depend on which side holds the contraction or the punctuation.
        EXPECT_EQ(SameAnswer(b, a), c.expected);
    }
}

TEST(AnswerNormalizer, NormalizeAnswerText)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Runs of blanks do not collapse again once punctuation is gone, so "a , b" keeps both blanks
    // around the lost comma. The ends are trimmed after that removal, which is why "x ." gives
    // "x". Tabs inside the text stay, and so does letter case.
    const Case cases[] = {
        { u"a  b", u"a b" },
        { u"a , b", u"a  b" },
        { u"  a     b  ", u"a b" },
        { u"\x01\ta b\r\n", u"a b" },
        { u"a\t\tb", u"a\t\tb" },
        { u"!\"(),.:;?[]\u201C\u201D", u"" },
        { u"\u2018x\u2019", u"'x'" },
        { u"It's \u00AByes\u00BB", u"It's \u00AByes\u00BB" },
        { u"x .", u"x" },
        { u". x", u"x" },
        { u"Vi\u1EC7t Nam!", u"Vi\u1EC7t Nam" },
        { u"", u"" },
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(NormalizeAnswerText(in), QString::fromUtf16(c.out));
    }
}

TEST(AnswerNormalizer, ExpandContraction)
{
    struct Case {
        const char16_t* in;
        const char16_t* once;
        const char16_t* all;
    };
    // Only the matched stretch takes the table's lower-case spelling; the X in "Xcannotcannot" is
    // kept. Full lower-casing of U+0130 yields two code units, so a match position taken from such
    // a copy would be one off in the last row.
    const Case cases[] = {
        { u"no change", u"no change", u"no change" },
        { u"I'M", u"i am", u"i am" },
        // The first pair of the table that occurs wins, wherever it stands in the text.
        { u"it's i'm", u"it's i am", u"it is i am" },
        { u"i'll we'll", u"i will we'll", u"i will we will" },
        // A plain substring match, not limited to words.
        { u"whatever's", u"whatever is", u"whatever is" },
        { u"Xcannotcannot", u"Xcan notcannot", u"Xcan notcan not" },
        { u"Don't", u"Don't", u"Don't" },
        { u"couldn't've", u"could not've", u"could not've" },
        { u"\u0130'm", u"\u0130 am", u"\u0130 am" },
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(ExpandContraction(in), QString::fromUtf16(c.once));
        EXPECT_EQ(ExpandContractions(in), QString::fromUtf16(c.all));
    }
}
