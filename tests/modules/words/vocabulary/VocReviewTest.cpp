// The notebook's review texts: date titles, the dates a notebook holds, the rows of the word
// list and the sticker board's text form.
#include "modules/words/VocReview.h"
#include "modules/words/VocSticker.h"

#include "foundation/ODFFile.h"
#include "modules/words/VocNotebook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the text functions behind the notebook's review without opening a window. Dates are
// encoded as numbers and turned into titles, a notebook written to a temporary folder is asked for
// its dates, and word rows are split into their two parts. Sticker lines are built, joined, split
// and read back, so the writing and reading sides are held to each other.
double DateOf(int y, int m, int d)
{
    double v = 0;
    EncodeDate(y, m, d, v);
    return v;
}

} // namespace

TEST(VocReview, DateTitlesAndTheCalendarSheet)
{
    struct Case {
        int Day;
        bool Month;
        const char* Title;
    } cases[] = {
        { 1, false, "~BWords of May 1st, 2024" },
        { 2, false, "~BWords of May 2nd, 2024" },
        { 3, false, "~BWords of May 3rd, 2024" },
        { 4, false, "~BWords of May 4th, 2024" },
        // The teens take "th" whatever their last digit.
        { 11, false, "~BWords of May 11th, 2024" },
        { 12, false, "~BWords of May 12th, 2024" },
        { 13, false, "~BWords of May 13th, 2024" },
        { 21, false, "~BWords of May 21st, 2024" },
        { 22, false, "~BWords of May 22nd, 2024" },
        { 23, false, "~BWords of May 23rd, 2024" },
        { 30, false, "~BWords of May 30th, 2024" },
        { 3, true, "~BWords of May, 2024" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        EXPECT_EQ(DateTexts(DateOf(2024, 5, c.Day), c.Month).Title, QString::fromLatin1(c.Title));
    }
    // In month mode the sheet still shows the day.
    const TDateTexts t = DateTexts(DateOf(2024, 5, 3), true);
    // The month and the day carry the bold code, the day of the week does not. 3 May 2024 was a
    // Friday.
    EXPECT_EQ(t.Month, "~BMAY");
    EXPECT_EQ(t.Day, "~B3");
    EXPECT_EQ(t.DayOfWeek, "FRIDAY");
    EXPECT_EQ(DateTexts(DateOf(2026, 3, 1), false).DayOfWeek, "SUNDAY");
}

// Each date once, in the order of its first live record; deleted records and invalid dates
// count for nothing.
TEST(VocReview, TheDatesOfANotebookInTheOrderOfTheirFirstRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("n.odf");
    ASSERT_TRUE(CreateVocabularyFile(path));
    auto t = TODFFile::Create(path, odfReadWrite);
    // Only two dates survive: 27 February is deleted, 30 February does not exist and 5 March comes
    // twice. 5 March stays ahead of 2 March because its record comes first.
    const struct {
        TODFDate Date;
        bool Deleted;
    } rows[] = {
        { { 2026, 2, 27 }, true },
        { { 2026, 3, 5 }, false },
        { { 2026, 3, 2 }, false },
        { { 2026, 2, 30 }, false },
        { { 2026, 3, 5 }, false },
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(AppendVocabularyWord(*t, r.Date, "w", "m"));
        // Set right after the append, so that the mark falls on the record just added.
        t->setDeleted(r.Deleted);
    }
    ASSERT_TRUE(CommitNotebook(*t));
    const std::vector<TReviewDate> dates = ReviewDates(*t);
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0].Text, TODFDate({ 2026, 3, 5 }).ToString());
    // Year, month and day are packed as year * 65536 + month * 256 + day, here 132775936 + 768 + 5
    // = 132776709.
    EXPECT_EQ(dates[0].Data, (2026 << 16) + (3 << 8) + 5);
    EXPECT_EQ(dates[1].Data, (2026 << 16) + (3 << 8) + 2);
}

TEST(VocReview, WordRowsSplitIntoWordAndMeaning)
{
    // The row is cut at its first colon, so in the third case the later "~m:" stays in the
    // meaning. The second case shows spaces trimmed and bold and italic codes dropped; without a
    // colon both parts are empty.
    struct Case {
        const char* Row;
        const char* Word;
        const char* Meaning;
    } cases[] = {
        { "~Mapple~m: quả táo", "apple", "quả táo" },
        { "~MApple~M:  ~Bquả~b ~itáo~I  ", "Apple", "quả táo" },
        { "~Mhalf: a part~m: một nửa", "half", "a part~m: một nửa" },
        { "no colon", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Row);
        const TWordRow r = SplitWordRow(QString::fromUtf8(c.Row));
        EXPECT_EQ(r.Word, QString::fromUtf8(c.Word));
        EXPECT_EQ(r.Meaning, QString::fromUtf8(c.Meaning));
    }
    // A row made by WordRowText must split back into the word it was made from.
    EXPECT_EQ(SplitWordRow(WordRowText("river", "dòng sông")).Word, "river");
}

// Words and meanings with the separators of the text form come back as they were.
TEST(VocReview, TheBoardsTextFormKeepsBackslashesLineBreaksAndPercents)
{
    // The literal "%5C" must not be decoded on the way back, and the empty pair must still yield
    // four fields.
    const QString words[][2] = {
        { "plain", "thường" },
        { "back\\slash", "a\\b\\" },
        { "two\r\nlines", "line\nfeed\r" },
        { "100%", "%5C is not a backslash" },
        { "", "" },
    };
    // Each line holds two numbers and two texts; for i = 3 the numbers are 30 and -3, so negative
    // ones are covered too.
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << StickerLine(i * 10, -i, words[i][0], words[i][1]);
    const QString text = JoinStickerLines(lines);
    // The separator stands between lines and not after the last one.
    EXPECT_FALSE(text.endsWith("\r\n"));
    const QStringList back = SplitStickerLines(text);
    ASSERT_EQ(back.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QStringList f = StickerFields(back[i]);
        ASSERT_EQ(f.size(), 4);
        EXPECT_EQ(f[0].toInt(), i * 10);
        EXPECT_EQ(f[1].toInt(), -i);
        EXPECT_EQ(f[2], words[i][0]);
        EXPECT_EQ(f[3], words[i][1]);
    }
    // Empty text gives no lines at all, not a single empty line.
    EXPECT_TRUE(SplitStickerLines(QString()).isEmpty());
}
