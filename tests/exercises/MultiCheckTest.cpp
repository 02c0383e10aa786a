// The multi-column checks exercise: captions and answer codes, the options and checks styles,
// clicks on cells after scrolling, the header that stays, and marking.
#include "exercises/ExerciseMultiCheck.h"

#include "ExerciseTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MultiCheckContentText, CaptionsThenRows)
{
    TExerMultiCheckModel m(QRectF(0, 0, 400, 300));
    const QString longCode(60, u'1');
    // The first line holds the captions, split at tabs, and every later line is an answer code, a
    // backslash and a sentence. The code of 60 digits is cut to the cell limit while its sentence
    // is still read whole.
    m.SetDataText(u"Statement\tA\tB\n10\\first\n\n\\no code\n"_qs + longCode + u"\\long"_qs);
    EXPECT_EQ(m.Header(), QStringList({ u"Statement"_qs, u"A"_qs, u"B"_qs }));
    ASSERT_EQ(m.Count(), 4) << "an empty line is a row too";
    struct Case {
        int cells;
        const char16_t* sentence;
    };
    // The third row has text after its backslash but no code before it, and ends up with neither
    // cells nor a sentence.
    const Case cases[] = { { 2, u"first" }, { 0, u"" }, { 0, u"" }, { MultiCheckMaxCells, u"long" } };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.GetItem(i)->MaxAnswer(), cases[i].cells);
        EXPECT_EQ(m.GetItem(i)->Sentence, QString::fromUtf16(cases[i].sentence));
    }
    // A 1 in the code is stored as 1 and a 0 as 2. The value 0 stays free to mean a cell nobody
    // has touched, as the Status checks show.
    EXPECT_EQ(m.GetItem(0)->Answer[0], 1);
    EXPECT_EQ(m.GetItem(0)->Answer[1], 2);
    EXPECT_TRUE(m.GetItem(1)->Check()) << "a row without cells is right";
    m.GetItem(3)->CheckItem(70);
    EXPECT_EQ(m.GetItem(3)->Status[50], 0) << "a cell beyond the row does nothing";
}

TEST(MultiCheckModel, OptionsAndChecks)
{
    TExerMultiCheckItem row;
    row.SetContent(u"10\\s"_qs);
    row.CheckItem(0);
    EXPECT_EQ(row.Status[0], 1);
    EXPECT_EQ(row.Status[1], 2);
    EXPECT_TRUE(row.Check()) << "options: one pick is the whole answer";
    row.Style = TExerciseMultiCheckStyle::mcChecks;
    // The pick in options style filled both cells, since choosing one marks the others 2. They
    // must go back to 0 before the checks style can be tested for an untouched cell.
    row.Reset();
    row.CheckItem(0);
    EXPECT_FALSE(row.Check()) << "an untouched cell is wrong";
    // In checks style clicks change one cell by itself: the first sets 1, the second 2. Matching a
    // 0 in the code therefore takes two clicks.
    row.CheckItem(1);
    row.CheckItem(1);
    EXPECT_EQ(row.Status[1], 2);
    EXPECT_TRUE(row.Check());

    TExerMultiCheckModel m(QRectF(0, 0, 400, 300));
    m.SetDataText(u"S\tA\tB\n10\\one\n01\\two"_qs);
    m.GetItem(0)->CheckItem(0);
    // The press selects row 1 without answering it, and Hint then fills in the selected row.
    m.MouseDown({}, float(m.GetItem(1)->Region.center().x()), float(m.GetItem(1)->Region.center().y()));
    EXPECT_EQ(m.CurrentItem(), 1);
    m.Hint();
    EXPECT_TRUE(m.GetItem(1)->Check());
    EXPECT_FLOAT_EQ(m.Done(), 1.0f - 0.5f) << "(2 right - 1 hint) / 2";
    m.ReDo();
    EXPECT_FALSE(m.GetItem(0)->Check());
    // ReDo clears the answers but not the hints, unlike the matcher's. The mark is not held at
    // zero either: no right row minus one hint over two rows is -0.5.
    EXPECT_FLOAT_EQ(m.Done(), (0 - 1) / 2.0f) << "the hint count stays";
    m.Answer();
    EXPECT_TRUE(m.GetItem(0)->Check());
}

using MultiCheckOnForm = ExerciseOnForm<TExerciseMultiChecker>;

TEST_F(MultiCheckOnForm, CellsUnderThePointerAndAHeaderThatStays)
{
    auto qa = CellImages({ QColor(250, 250, 250), QColor(0, 160, 0), QColor(220, 0, 0) }, 16, 16);
    TExerMultiCheckModel& m = *Control->MultiCheckModel();
    m.SetBitmapQA(qa.get());
    QString text = DemoText(u"multicheck.txt"_qs);
    ASSERT_FALSE(text.isEmpty());
    for (int i = 0; i < 6; ++i)
        text += u"100\\More rows to scroll\n"_qs;
    Control->SetDataText(text);
    ASSERT_EQ(m.Count(), 10);
    EXPECT_EQ(m.Header().size(), 4);
    // Half a column past two whole ones is the middle of the third cell, counted from the end of
    // the sentence column.
    const float cell = m.SentenceWidth() + m.ColumnWidth() * 2.5f;
    Tap(QPointF(cell, m.GetItem(0)->Region.center().y()));
    EXPECT_EQ(m.GetItem(0)->Status[2], 1) << "the third cell";
    EXPECT_TRUE(m.GetItem(0)->Check());
    Shot(u"multicheck-top"_qs);
    ASSERT_GT(m.ScrollRange(), 0);
    Control->SetOrigin(QPointF(0, m.ScrollRange()));
    // Regions are in content coordinates, so the scroll offset is taken off to get the point on
    // the form. The model has to add it again to find the row.
    const double y = m.GetItem(9)->Region.center().y() - Control->Origin().y();
    Tap(QPointF(m.SentenceWidth() + m.ColumnWidth() * 0.5f, y));
    EXPECT_EQ(m.GetItem(9)->Status[0], 1) << "the cell drawn under the pointer";
    const QImage scrolled = Shot(u"multicheck-scrolled"_qs);
    EXPECT_EQ(LogicalPixel(scrolled, 3, 3).red(), LogicalPixel(Shot({}), 3, 3).red());
    EXPECT_LT(LogicalPixel(scrolled, 3, 3).lightness(), 150) << "the dark header stays on top";
    Control->Done();
    const QImage marked = Shot(u"multicheck-marked"_qs);
    // Row 1 may have been scrolled under the fixed header, where its sign cannot be seen, so the
    // pixel is checked only when the row lies below it.
    const double wrong = m.GetItem(1)->Region.center().y() - Control->Origin().y();
    if (wrong > m.HeaderHeight())
        EXPECT_EQ(LogicalPixel(marked, 8, wrong), QColor(220, 0, 0)) << "the wrong sign";
    // Detaches the images before the local owner frees them, as the control lives on until the
    // fixture is torn down.
    m.SetBitmapQA(nullptr);
}

} // namespace

TEST_F(MultiCheckOnForm, TheWheelScrollsByTheDesktopsLines)
{
    QString text = DemoText(u"multicheck.txt"_qs);
    ASSERT_FALSE(text.isEmpty());
    for (int i = 0; i < 20; ++i)
        text += u"100\\More rows to scroll\n"_qs;
    Control->SetDataText(text);
    ASSERT_GT(Control->MultiCheckModel()->ScrollRange(), 100);
    ExpectWheelScrollsByLines();
}
