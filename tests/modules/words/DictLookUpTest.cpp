/*
 * Checks how a typed word, with or without a homonym number, is turned into a record of the
 * English-Vietnamese table, and what is then read from that record. The fixture writes a small
 * dictionary with three entries for "bank" and makes it the current one. RecordOf finds the
 * expected records by a plain scan, so the expectations do not rest on the search under test.
 */
#include "DictTestSupport.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictLookUp.h"

#include <gtest/gtest.h>

namespace {

TDictRecord Sound(TDictRecord r, std::int32_t pos)
{
    r.SoundPos = pos;
    return r;
}

class DictLookUpTest : public ::testing::Test {
protected:
    // The first "bank" is marked to be passed over and has sound position 0, the second has 7. The
    // marked "zebra" closes the table, which gives the tests an entry with no successor.
    DictLookUpTest()
        : D({ Entry("apple"), Sound(Entry("bank", 1, dict_attr::PassOver), 0), Sound(Entry("bank", 2), 7),
              Entry("bank", 3), Entry("happy"), Entry("stop"), Sound(Entry("zebra", 0, dict_attr::PassOver), 9) })
    {
        M().SetDicDatabase(M().odfEVDic);
    }
    TDictManager& M() { return *D.Manager; }
    TODFObj& Dic() { return *M().odfEVDic; }
    // Moves the table's current record and leaves it on the match, or on the last record when it
    // returns 0.
    std::int32_t RecordOf(const char* word, int ord)
    {
        TODFFile& t = *Dic().ODF();
        for (std::uint32_t r = 1; r <= t.Reccount(); ++r) {
            t.Go(r);
            if (t.GetStringValue(u"Word") == QLatin1String(word) && t.GetFb(u"Ord") == ord)
                return std::int32_t(r);
        }
        return 0;
    }
    TTestDictionary D;
};

} // namespace

TEST_F(DictLookUpTest, AHomonymNumberPicksItsEntryAmongTheHeadwords)
{
    ASSERT_TRUE(D.Written) << qPrintable(D.Error);
    struct Case {
        const char* name;
        const char* word;
        std::int32_t id;
        std::int32_t expected;
    };
    const std::int32_t bank1 = RecordOf("bank", 1);
    const Case cases[] = {
        { "any entry", "bank", 0, bank1 },
        { "the second", "bank", 2, RecordOf("bank", 2) },
        { "the third, last of its word", "bank", 3, RecordOf("bank", 3) },
        { "a number it lacks gives the first", "bank", 6, bank1 },
        { "an inflected form", "stopped", 0, RecordOf("stop", 0) },
        { "the last record", "zebra", 4, RecordOf("zebra", 0) },
        { "nothing", "qqq", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DictLookUp(M(), QString::fromLatin1(c.word), c.id, nullptr), c.expected);
    }
}

TEST_F(DictLookUpTest, AnEntryMarkedToBePassedOverGivesWayToTheNextOfItsWord)
{
    EXPECT_EQ(SkipPassedOver(Dic(), RecordOf("bank", 1)), RecordOf("bank", 2));
    EXPECT_EQ(SkipPassedOver(Dic(), RecordOf("bank", 2)), RecordOf("bank", 2));
    // The last record has no next entry to give way to.
    EXPECT_EQ(SkipPassedOver(Dic(), RecordOf("zebra", 0)), RecordOf("zebra", 0));
}

TEST_F(DictLookUpTest, TheStemmingRuleNamesTheSectionToScrollTo)
{
    std::int32_t style = 0;
    ASSERT_GT(DictLookUp(M(), QStringLiteral("stopped"), 0, &style), 0);
    // The style that DictLookUp stored picks the section, and the language only picks its name:
    // "stopped" gives the verb section in both. A plural such as "apples" and style 1 name no
    // section.
    EXPECT_EQ(StemmedSection(style, TDictLanguage::EnglishVietnamese), u"động từ"_qs);
    EXPECT_EQ(StemmedSection(style, TDictLanguage::EnglishEnglish), u"verb"_qs);
    ASSERT_GT(DictLookUp(M(), QStringLiteral("happier"), 0, &style), 0);
    EXPECT_EQ(StemmedSection(style, TDictLanguage::EnglishVietnamese), u"tính từ"_qs);
    EXPECT_EQ(StemmedSection(style, TDictLanguage::EnglishEnglish), u"adjective"_qs);
    ASSERT_GT(DictLookUp(M(), QStringLiteral("apples"), 0, &style), 0);
    EXPECT_TRUE(StemmedSection(style, TDictLanguage::EnglishVietnamese).isEmpty());
    EXPECT_TRUE(StemmedSection(1, TDictLanguage::EnglishEnglish).isEmpty());
}

TEST_F(DictLookUpTest, TheEnglishVietnameseSoundIsTheFirstEntryOfTheWordThatHasOne)
{
    // The first "bank" has position 0, which counts as no sound, so the second one's 7 is
    // returned. The mark on "zebra" does not hide its sound. A word without a sound and a word
    // without an entry both give 0.
    EXPECT_EQ(SoundPosFromEV(Dic(), QStringLiteral("bank")), 7);
    EXPECT_EQ(SoundPosFromEV(Dic(), QStringLiteral("zebra")), 9);
    EXPECT_EQ(SoundPosFromEV(Dic(), QStringLiteral("apple")), 0);
    EXPECT_EQ(SoundPosFromEV(Dic(), QStringLiteral("pear")), 0);
}
