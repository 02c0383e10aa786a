/*
 * Checks the plain string functions that bring a typed or inflected word to a form that can be
 * looked up. One group normalizes text: case, punctuation, spaces and the characters at which a
 * word is cut off. The other strips endings by numbered rules, where a rule rewrites the word in
 * place and reports whether it applied, and a further check asks whether any rule leads from one
 * word to another. The tests share no state, and most run over tables of inputs and expected
 * results.
 */
#include "modules/words/WordStemming.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char16_t* In;
    const char16_t* Out;
};

QString S(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

TEST(ReduceWord, NormalForms)
{
    // Some accented letters survive, such as é and œ, but ï, ü and the Chinese character end the
    // text where they stand, so "naïve" gives "na" and "über" nothing. Typed runs of spaces shrink
    // to one, while the gap left by a dropped "&" keeps both of its spaces. A bare "'s" is kept,
    // as removing it would leave no word.
    const TextCase cases[] = {
        { u"", u"" },
        { u"   ", u"" },
        { u"\"Hello,   World!\"", u"hello world" },
        { u"Don\u2019t", u"don't" },
        { u"teacher's", u"teacher" },
        { u"'s", u"'s" },
        { u"dogs'", u"dogs" },
        { u"na\u00EFve", u"na" },
        { u"\u00FCber", u"" },
        { u"well-known", u"well-known" },
        { u"rock & roll", u"rock  roll" },
        { u"  Caf\u00C9  ", u"caf\u00E9" },
        { u"(U.S.A.)", u"usa" },
        { u"\u201Cquoted\u201D", u"quoted" },
        { u"B52 bomber", u"b52 bomber" },
        { u"\u0153uvre", u"\u0153uvre" },
        { u"x\u4E2Dy", u"x" },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.In).toStdString());
        EXPECT_EQ(ReduceWord(S(c.In)), S(c.Out));
    }
}

TEST(KeepWordChars, LeadingWordCharacters)
{
    // Unlike ReduceWord, this keeps "&" and the curly apostrophe, turns a tab into a space and
    // stops at the first capital, so "Capital" yields nothing.
    const TextCase cases[] = {
        { u"fish & chips!", u"fish & chips" },
        { u"it\u2019s", u"it\u2019s" },
        { u"tab\there", u"tab here" },
        { u"Capital", u"" },
        { u"end.", u"end" },
        { u"co-op", u"co-op" },
        { u"caf\u00E9 au lait", u"caf\u00E9 au lait" },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.In).toStdString());
        EXPECT_EQ(KeepWordChars(S(c.In)), S(c.Out));
    }
}

TEST(RootWord, EveryRuleOnItsExample)
{
    struct Case {
        int Rule;
        const char16_t* Word;
        const char16_t* Root; // null: the rule does not apply
    };
    // The rules look at endings, not at meaning. Rule 16 drops three letters and adds y without
    // asking for an i: "happier" gives "happy", but "lover" gives "loy". Rule 6 may leave nothing
    // of "ing", whereas rule 7 needs a doubled letter before the ending and refuses it. Numbers
    // outside the rules, 0 and 24, return false.
    const Case cases[] = {
        { 1, u"cats", u"cat" }, { 2, u"boxes", u"box" }, { 3, u"cities", u"city" }, { 4, u"quickly", u"quick" },
        { 5, u"making", u"make" }, { 6, u"going", u"go" }, { 7, u"running", u"run" }, { 8, u"used", u"use" },
        { 9, u"played", u"play" }, { 10, u"tried", u"try" }, { 11, u"stopped", u"stop" }, { 12, u"leaves", u"leaf" },
        { 13, u"faster", u"fast" }, { 14, u"larger", u"large" }, { 15, u"bigger", u"big" },
        { 16, u"happier", u"happy" }, { 17, u"fastest", u"fast" }, { 18, u"largest", u"large" },
        { 19, u"biggest", u"big" }, { 20, u"happiest", u"happy" }, { 21, u"happily", u"happy" },
        { 22, u"simply", u"simple" }, { 23, u"quickly", u"quick" },
        // Lengths at the edge and endings that differ.
        { 6, u"ing", u"" }, { 7, u"ing", nullptr }, { 1, u"is", u"i" }, { 2, u"bus", nullptr }, { 1, u"s", u"" },
        { 11, u"played", nullptr }, { 11, u"eed", nullptr }, { 11, u"aaed", u"a" }, { 19, u"est", nullptr },
        { 16, u"lover", u"loy" }, { 3, u"CITIES", nullptr }, { 24, u"cats", nullptr }, { 0, u"cats", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("rule %1 on %2").arg(c.Rule).arg(S(c.Word)).toStdString());
        QString w = S(c.Word);
        EXPECT_EQ(RootWord(w, c.Rule), c.Root != nullptr);
        // When a rule doesn't apply the word must come back unchanged, so a caller can try the
        // next rule on the same string.
        EXPECT_EQ(w, c.Root ? S(c.Root) : S(c.Word));
    }
    // Every rule takes an empty word as it is.
    for (int k = 1; k <= RootRuleCount; ++k) {
        QString empty;
        EXPECT_TRUE(RootWord(empty, k));
        EXPECT_TRUE(empty.isEmpty());
    }
    // The word ends in s, so rule 1 would fit; it is refused for its 257 characters and isn't cut.
    QString tooLong = QString(256, u'a') + QStringLiteral("s");
    EXPECT_FALSE(RootWord(tooLong, 1));
    EXPECT_EQ(tooLong.size(), 257);
}

TEST(IsRootWordOf, AnyRuleExactly)
{
    EXPECT_TRUE(IsRootWordOf(u"running", u"run"));
    EXPECT_TRUE(IsRootWordOf(u"running", u" run "));
    EXPECT_FALSE(IsRootWordOf(u"running", u"Run"));
    EXPECT_TRUE(IsRootWordOf(u"happiest", u"happy"));
    EXPECT_FALSE(IsRootWordOf(u"went", u"go"));
    // Only the root is trimmed: " cats" loses its s and becomes " cat", which differs from "cat".
    EXPECT_FALSE(IsRootWordOf(u" cats", u"cat "));
}

TEST(LowerWord, PlainAndOtherCapitals)
{
    // Accented capitals are lowered too, while digits and hyphens pass through.
    const TextCase cases[] = {
        { u"word", u"word" },
        { u"Word", u"word" },
        { u"B52-X", u"b52-x" },
        { u"\u00C9T\u00C9", u"\u00E9t\u00E9" },
        { u"caf\u00C9", u"caf\u00E9" },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.In).toStdString());
        EXPECT_EQ(LowerWord(S(c.In)), S(c.Out));
    }
}
