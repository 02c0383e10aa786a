// The draw of a run's questions, as a pure function, and what records and items really give.

#include "RunTestSupport.h"

#include "modules/exams/QAContent.h"
#include "modules/exams/QADraw.h"
#include "modules/exams/QARunBuild.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The value comes first and the number of copies second: Repeat(1, 24, { 30 }) is 24 records of
// one question followed by one record of 30.
std::vector<int> Repeat(int count, int n, std::vector<int> tail = {})
{
    std::vector<int> v(std::size_t(n), count);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
}

TEST(RunDraw, EndsAsTheRecordsAllow)
{
    struct Case {
        const char* name;
        std::vector<int> counts;
        int wanted;
        EQADrawStyle style;
        int expectWanted;
        int expectPlaced;
    };
    // Wanted is cut to the sum of the positive counts, whatever the style: { 1, 3, 1, 2 } gives 7
    // although the game can place just the two singles. The limit on records does not lower it, so
    // 150 stays 150 with 100 placed. In the second case the record of 30 never fits into 25, so
    // the draw ends at 24 in any order.
    const Case cases[] = {
        { "30 available, 50 wanted", Repeat(1, 30), 50, EQADrawStyle::Normal, 30, 30 },
        { "24 placed, only a large record left", Repeat(1, 24, { 30 }), 25, EQADrawStyle::Normal, 25, 24 },
        { "every record too large", { 5, 6, 7 }, 4, EQADrawStyle::Normal, 4, 0 },
        { "no more than 100 records", Repeat(1, 150), 150, EQADrawStyle::Normal, 150, 100 },
        { "the game takes singles only", { 1, 3, 1, 2 }, 25, EQADrawStyle::Single, 7, 2 },
        { "only groups give the game nothing", { 2, 3, 2 }, 25, EQADrawStyle::Single, 7, 0 },
        { "no counts, negative counts", { 0, -4, 0, 1 }, 25, EQADrawStyle::Normal, 1, 1 },
        { "an empty library", {}, 25, EQADrawStyle::Normal, 0, 0 },
        { "nothing wanted", Repeat(1, 5), 0, EQADrawStyle::Normal, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The numbers must not depend on the order of the draw, so the same result is asked of
        // twenty seeds.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            std::mt19937 rng(seed);
            const TQADraw d = DrawQARecords(c.counts, c.wanted, c.style, rng);
            EXPECT_EQ(d.Wanted, c.expectWanted);
            EXPECT_EQ(d.Placed, c.expectPlaced);
        }
    }
}

// Over many random libraries: no record twice, the placed count is what the records hold, and a
// draw that ends short leaves no record that would still fit.
TEST(RunDraw, StopsOnlyWhenNothingFits)
{
    // Fixed seeds here and for each round's draw make a failing round come back the same on the
    // next run.
    std::mt19937 maker(2026);
    for (int round = 0; round < 300; ++round) {
        // Up to 159 records, so some rounds can run into the limit of 100 drawn records.
        std::vector<int> counts(std::size_t(maker() % 160));
        // The remainder is 0 to 6, so counts run from -1 to 5 and take in records that must never
        // be drawn.
        for (int& c : counts)
            c = int(maker() % 7) - 1;
        const int wanted = int(maker() % 120);
        const EQADrawStyle style = round % 2 ? EQADrawStyle::Single : EQADrawStyle::Normal;
        std::mt19937 rng { std::uint32_t(round) };
        const TQADraw d = DrawQARecords(counts, wanted, style, rng);
        SCOPED_TRACE(round);
        const std::set<int> unique(d.Records.begin(), d.Records.end());
        ASSERT_EQ(unique.size(), d.Records.size());
        int placed = 0;
        for (const int rec : d.Records) {
            ASSERT_GE(rec, 1);
            ASSERT_LE(rec, int(counts.size()));
            // Record numbers start at 1 and the vector at 0, so record 1 is counts[0].
            placed += counts[std::size_t(rec) - 1];
        }
        EXPECT_EQ(placed, d.Placed);
        EXPECT_LE(d.Placed, d.Wanted);
        // A draw stopped by the limit on records may well leave some that would fit, so those
        // rounds are left out of this check.
        if (d.Placed < d.Wanted && d.Records.size() < std::size_t(QAMaxDrawnRecords)) {
            for (std::size_t i = 0; i < counts.size(); ++i) {
                // A record fits when it has questions and no more than are still needed: with 25
                // wanted and 24 placed, a count of 1 fits and a count of 2 does not. In the Single
                // style just a count of 1 will do.
                const bool fits = counts[i] > 0 && counts[i] <= d.Wanted - d.Placed
                    && (style == EQADrawStyle::Normal || counts[i] == 1);
                EXPECT_FALSE(fits && !unique.count(int(i) + 1)) << "record " << i + 1 << " still fits";
            }
        }
    }
}

TEST(RunDraw, SeededDrawsRepeat)
{
    const std::vector<int> counts = Repeat(1, 60, { 3, 2, 4 });
    // A draw uses up numbers from its generator, so a repeat needs a fresh one with the same seed,
    // not a second draw from a. Two different seeds could in principle agree, but with 63 records
    // to choose from that is most unlikely.
    std::mt19937 a(11), b(11), c(12);
    const TQADraw first = DrawQARecords(counts, 25, EQADrawStyle::Normal, a);
    EXPECT_EQ(first.Records, DrawQARecords(counts, 25, EQADrawStyle::Normal, b).Records);
    EXPECT_NE(first.Records, DrawQARecords(counts, 25, EQADrawStyle::Normal, c).Records);
}

TEST(RunDraw, ContentGivesAtMostItsCount)
{
    const QString three = NumberedQuestions(1, 3);
    struct Case {
        const char* name;
        int limit;
        int expect;
    };
    for (const Case& c : { Case { "cut to two", 2, 2 }, Case { "all three", 3, 3 }, Case { "fewer than said", 5, 3 },
             Case { "none", 0, 0 } }) {
        SCOPED_TRACE(c.name);
        // The part reports its count and carries its text, and both are checked, since a count
        // that disagreed with the text would put a run's total out. The limit is a ceiling: asking
        // 5 of three questions gives 3.
        const TQAContentPart part = QAContentUpTo(three, c.limit);
        EXPECT_EQ(part.Count, c.expect);
        const std::vector<TQAEntry> read = ReadQAContent(part.Text);
        ASSERT_EQ(int(read.size()), c.expect);
        const std::vector<TQAEntry> all = ReadQAContent(three);
        for (int i = 0; i < c.expect; ++i)
            EXPECT_EQ(read[std::size_t(i)], all[std::size_t(i)]);
    }
    // Parts are written in the one form, so parts joined as a run joins them count what each counted.
    const QString joined = QAContentUpTo(three, 3).Text + QStringLiteral("\r\n") + QAContentUpTo(three, 2).Text;
    EXPECT_EQ(CountQAContent(joined), 5);
}

TEST(RunDraw, FileItemsOneThreeOneGiveTheGameTwo)
{
    // The three items hold 1, 3 and 1 questions. Single skips the middle one and leaves 2, Normal
    // takes all 5. The passage comes with the group of three, so PassageExists tells of the items
    // taken and not of the whole list.
    const TQAItemList items = ItemsOf({ 1, 3, 1 });
    const TQABuiltExam single = BuildFileExam(items, EQADrawStyle::Single);
    EXPECT_EQ(single.Total, 2);
    EXPECT_FALSE(single.PassageExists);
    const TQABuiltExam normal = BuildFileExam(items, EQADrawStyle::Normal);
    EXPECT_EQ(normal.Total, 5);
    EXPECT_TRUE(normal.PassageExists);
    EXPECT_EQ(CountQAContent(normal.Content), 5);
}

TEST(RunDraw, LibraryRecordsGiveWhatTheirContentHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lib.odf"));
    // Record 2 says 3 questions but holds 1; record 3 says 0 but holds 2; record 4's ReqIdx
    // names no record.
    MakeLibrary(path, { { 2, -1, 0, QStringLiteral("Passage one.") }, { 1, 3 }, { 2, 0 }, { 1, -1, 40 } });
    TODFObj table;
    table.SetFilename(path);
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    // These are the counts the records state, not what their content holds. The draw chooses by
    // them, so record 3, stating 0, is passed over although it has two questions.
    EXPECT_EQ(QALibraryCounts(table), (std::vector<int> { 2, 3, 0, 1 }));
    std::mt19937 rng(3);
    // With 50 wanted and 6 stated, every record that can be drawn is drawn, so the seed affects
    // just their order.
    const TQABuiltExam exam = BuildLibraryExam(table, 50, EQADrawStyle::Normal, rng);
    ASSERT_EQ(exam.Records.size(), 3u);
    int total = 0;
    for (const TQAPlacedRecord& r : exam.Records) {
        SCOPED_TRACE(r.Record);
        // Indexed by record number, so the first 0 is a filler for record 0. Record 2 states 3 but
        // gives the 1 it holds, and the exam's total is 2 + 1 + 1 = 4.
        const int expect[] = { 0, 2, 1, 0, 1 };
        EXPECT_EQ(r.Count, expect[r.Record]);
        EXPECT_EQ(r.HasPassage, r.Record == 1);
        // A ReqIdx of 40 in a library of four records leads nowhere, and the placed record then
        // carries 0 for its request.
        EXPECT_EQ(r.RequestRecord, r.Record == 4 ? 0 : r.Record);
        total += r.Count;
    }
    EXPECT_EQ(exam.Total, 4);
    EXPECT_EQ(CountQAContent(exam.Content), 4);
    EXPECT_TRUE(exam.PassageExists);
}

} // namespace
