#include "modules/words/DictKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(DictKeys, Folding)
{
    struct Case {
        const char16_t* In;
        const char16_t* Out;
    };
    const Case cases[] = {
        { u"o'clock", u"oclock" },
        { u"o\u2019clock", u"oclock" },
        { u"well-known", u"well known" },
        { u"caf\u00E9", u"cafe" },
        { u"\u00C5ngstr\u00F6m", u"Angstrom" },
        { u"pi\u00F1ata", u"pinata" },
        { u"na\u00EFve", u"na\u00EFve" },
        { u"\u00C9clair", u"\u00C9clair" },
        { u"a.b,c;d:e(f/g\\h", u"abcdefgh" },
        { u"\u201Cquote\u201D", u"quote\u201D" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.In).toStdString());
        EXPECT_EQ(FoldDictionaryKey(QString::fromUtf16(c.In)), QString::fromUtf16(c.Out));
    }
}

TEST(DictKeys, TextComparison)
{
    EXPECT_EQ(CompareText(u"Cafe", u"cafe"), 0);
    EXPECT_LT(CompareText(u"abc", u"abcd"), 0);
    EXPECT_GT(CompareText(u"b", u"Abc"), 0);
    // Only ASCII letters fold.
    EXPECT_NE(CompareText(u"\u00E9", u"\u00C9"), 0);
    EXPECT_EQ(StrLIComp(u"Apple", u"applesauce", 5), 0);
    EXPECT_LT(StrLIComp(u"ap", u"apple", 5), 0);
    EXPECT_EQ(StrLIComp(u"ap", u"APPLE", 2), 0);
}

TEST(DictKeys, KeyComparison)
{
    // Equal only up to the case of ASCII letters.
    EXPECT_EQ(DictKeyCompare(u"Cafe", u"cafe"), 0);
    EXPECT_NE(DictKeyCompare(u"caf\u00E9", u"cafe"), 0);
    EXPECT_NE(DictKeyCompare(u"o'clock", u"oclock"), 0);
    // Folded first: a folded key that is a prefix of another sorts before it, whatever follows.
    EXPECT_LT(DictKeyCompare(u"cafe", u"caf\u00E9"), 0);
    EXPECT_LT(DictKeyCompare(u"caf\u00E9", u"cafes"), 0);
    EXPECT_LT(DictKeyCompare(u"well-known", u"wellness"), 0);
    EXPECT_GT(DictKeyCompare(u"cafes", u"caf\u00E9"), 0);

    // The order the dictionaries are stored in.
    std::vector<QString> keys { u"cafes"_qs, u"caf\u00E9"_qs, u"Cab"_qs, u"cafe"_qs, u"o'clock"_qs, u"oclock"_qs,
        u"oak"_qs, u"well-known"_qs, u"well"_qs, u"wellness"_qs };
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return DictKeyCompare(a, b) < 0; });
    const std::vector<QString> expected { u"Cab"_qs, u"cafe"_qs, u"caf\u00E9"_qs, u"cafes"_qs, u"oak"_qs,
        u"o'clock"_qs, u"oclock"_qs, u"well"_qs, u"well-known"_qs, u"wellness"_qs };
    EXPECT_EQ(keys, expected);
}

TEST(DictKeys, PrefixComparison)
{
    EXPECT_EQ(DictPrefixCompare(u"caf\u00E9", u"cafe", 4), 0);
    EXPECT_EQ(DictPrefixCompare(u"o'clock", u"ocl", 3), 0);
    EXPECT_LT(DictPrefixCompare(u"apart", u"apple", 5), 0);
}

TEST(DictKeys, TableKeysInTheirCodePage)
{
    // Byte 0x92 of a stored key is the typographic apostrophe, which the folding drops.
    const QString widened = QStringLiteral("o") + QChar(0x92) + QStringLiteral("clock");
    EXPECT_EQ(FoldDictionaryKey(DictKeyFromTable(widened)), u"oclock"_qs);
    // So the tables' comparison orders it as the folded key: after "oclock", before "oclocks".
    EXPECT_GT(DictTableKeyCompare(widened, u"oclock"), 0);
    EXPECT_LT(DictTableKeyCompare(widened, u"oclocks"), 0);
    EXPECT_LT(DictTableKeyCompare(u"oak", widened), 0);
    EXPECT_EQ(DictTableKeyCompare(u"OAK", u"oak"), 0);
}

// The comparison is the order of Fold(key) + TAB + key with a to z as capitals, for every pair:
// plain words, prefixes, case, and folded characters before, at and after the first difference.
TEST(DictKeys, KeyComparisonIsTheFoldedOrder)
{
    const QString keys[] = { u"run"_qs, u"Run"_qs, u"runs"_qs, u"ru"_qs, u"run-on"_qs, u"run on"_qs, u"runon"_qs,
        u"run."_qs, u"ru'n"_qs, u"r\u00FAn"_qs, u"rune"_qs, u"run\u00E9"_qs, u"ran"_qs, u"RAN"_qs, u"a\tb"_qs, u"a"_qs,
        u"ab"_qs, u"a b"_qs, u"a-b"_qs, u"a.b"_qs, u"\u00C5b"_qs, u"Ab"_qs, u"zz"_qs, u""_qs };
    const auto sortKey = [](const QString& k) {
        QString s = FoldDictionaryKey(k) + u'\t' + k;
        for (QChar& c : s) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        }
        return s;
    };
    const auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const QString& a : keys) {
        for (const QString& b : keys) {
            SCOPED_TRACE((a + QStringLiteral(" | ") + b).toStdString());
            EXPECT_EQ(sign(DictKeyCompare(a, b)), sign(sortKey(a).compare(sortKey(b))));
        }
    }
}

// The seeks compare keys of the plain bytes themselves, as capitals byte by byte with a prefix
// first: the key rule must agree for every pair of them, also after a common start and before
// more text, and a byte the rule folds or drops must not be plain.
TEST(DictKeys, PlainKeyBytesKeepTheByteOrder)
{
    const std::array<bool, 256>& plain = DictPlainKeyBytes();
    EXPECT_FALSE(plain[0]);
    for (const char c : { '\t', '-', '\'', ',', '.', '(', '/', '\\' })
        EXPECT_FALSE(plain[std::uint8_t(c)]) << c;
    for (int c = 0x80; c < 0x100; ++c)
        EXPECT_FALSE(plain[std::size_t(c)]) << c;
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    const auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    for (int x = 1; x < 0x80; ++x) {
        if (!plain[std::size_t(x)])
            continue;
        const QString one = QStringLiteral("k") + QChar(x);
        EXPECT_LT(DictTableKeyCompare(u"k", one), 0) << x;
        for (int y = 1; y < 0x80; ++y) {
            if (!plain[std::size_t(y)])
                continue;
            const QString other = QStringLiteral("k") + QChar(y);
            const int expected = upper(x) != upper(y) ? sign(upper(x) - upper(y)) : 1;
            EXPECT_EQ(sign(DictTableKeyCompare(one + u'z', other)), expected) << x << " " << y;
        }
    }
}
