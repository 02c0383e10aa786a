// The pure rules of the picture and example sub-screens: the word entry's markup, the catalogue's
// tile grid, the blanking of a word in its example and which entries the quiz may draw.
#include "modules/words/DictManager.h"
#include "modules/words/VocExampleFrm.h"
#include "modules/words/VocPicturesFrm.h"

#include <gtest/gtest.h>

TEST(PictureSubjects, AWordEntryColoursItsClassAndSetsBracketsInItalics)
{
    struct Case {
        const char* name;
        const char16_t* word;
        const char16_t* meanings;
        const char16_t* entry;
    };
    const Case cases[] = {
        { "class first", u"cup", u"(n) cái tách, cái chén", u"~Mcup~m: ~C682680~I(n)~i~C202020 cái tách, cái chén" },
        { "no class", u"cup", u"cái tách", u"~Mcup~m: cái tách" },
        { "later brackets too", u"kettle", u"(n) ấm (ấm điện)", u"~Mkettle~m: ~C682680~I(n)~i~C202020 ấm ~I(ấm điện)~i" },
        { "an open bracket only", u"x", u"(n ấm", u"~Mx~m: ~I(n ấm" },
        { "empty meanings", u"x", u"", u"~Mx~m: " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatWordEntry(QString::fromUtf16(c.word), QString::fromUtf16(c.meanings)), QString::fromUtf16(c.entry));
    }
}

TEST(PictureSubjects, TilesFillColumnsOf128FromACentredMargin)
{
    // 700 wide: (700 - 8) div 128 = 5 columns, margin (700 - 640) / 2 = 30.
    const std::vector<QPoint> at = SubjectTilePositions(700, 7);
    ASSERT_EQ(at.size(), 7u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(at[std::size_t(i)], QPoint(30 + 128 * i, 8)) << i;
    // Tile 5 wraps to column 0 of the second row, 177 below the first (8 + 177 = 185); tile 6
    // stands one column on, at 30 + 128 = 158.
    EXPECT_EQ(at[5], QPoint(30, 185));
    EXPECT_EQ(at[6], QPoint(158, 185));
    // Too narrow for one column: every tile on a row of its own at the margin.
    const std::vector<QPoint> narrow = SubjectTilePositions(100, 2);
    EXPECT_EQ(narrow[0], QPoint(50, 8));
    EXPECT_EQ(narrow[1], QPoint(50, 185));
}

TEST(LearningByExamples, MaskWordBlanksTheWordWithItsInflectedEnding)
{
    struct Case {
        const char* word;
        const char* sentence;
        const char* masked;
    };
    // The blank is five underscores whatever the word's length, and case is ignored in the match.
    // A sentence without the word gives an empty string, not the sentence itself, so a caller can
    // tell that nothing was masked. "go" is masked too: the three-letter minimum belongs to
    // IsExampleCandidate.
    const Case cases[] = {
        { "apple", "I like apples.", "I like _____." },
        { "baby", "The babies sleep all day long in their cots.", "The _____ sleep all day long in their cots." },
        { "leaf", "The leaves fall in autumn.", "The _____ fall in autumn." },
        { "stop", "He stopped the car at the corner.", "He _____ the car at the corner." },
        { "Apple", "APPLES are red.", "_____ are red." },
        { "cat", "The dog (a big one) barks.", "" },
        { "go", "She said \"going\" twice.", "She said \"_____\" twice." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(MaskWord(QString::fromUtf8(c.word), QString::fromUtf8(c.sentence)), QString::fromUtf8(c.masked));
    }
    // Two letters stay as they are; capitalizing starts at three.
    EXPECT_EQ(Capitalize(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(Capitalize(QStringLiteral("abc")), QStringLiteral("Abc"));
}

TEST(LearningByExamples, OnlyEntriesWithExamplesNotPassedOverOfThreeLettersAreDrawn)
{
    struct Case {
        const char* name;
        std::uint32_t attributes;
        const char* word;
        bool candidate;
    };
    constexpr std::uint32_t ex = dict_attr::Examples;
    // Each refused row fails one condition only, so a failure points to the check at fault.
    // PassOver wins even when Examples is set.
    const Case cases[] = {
        { "examples", ex | dict_attr::Noun, "apple", true },
        { "no examples", dict_attr::Noun, "apple", false },
        { "passed over", ex | dict_attr::PassOver, "apple", false },
        { "two letters", ex, "go", false },
        { "three letters", ex, "cat", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsExampleCandidate(c.attributes, QString::fromUtf8(c.word)), c.candidate);
    }
}
