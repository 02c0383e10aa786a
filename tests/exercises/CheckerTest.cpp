// The checker exercise: its content text, the three mark cycles, clicks on boxes and rows on a
// form, row heights, picture rows and marking.
#include "exercises/ExerciseChecker.h"

#include "ExerciseTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckerContentText, OneItemALine)
{
    TExerciseCheckerModel m(QRectF(0, 0, 400, 300));
    // Mixes CR LF, LF and a lone CR as line ends. The number before the backslash is the answer; a
    // line without a backslash, or with something else before it, gets 0. The closing lone
    // backslash still makes an item, with an empty sentence, while the blank line makes none.
    m.SetDataText(u"2\\The sun is cold.\r\nJust a statement\n\n1\\Right\rx\\Not a number\r\n\\"_qs);
    ASSERT_EQ(m.Count(), 5) << "empty lines are skipped";
    struct Case {
        int answer;
        const char16_t* sentence;
    };
    const Case cases[] = { { 2, u"The sun is cold." }, { 0, u"Just a statement" }, { 1, u"Right" },
        { 0, u"Not a number" }, { 0, u"" } };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.GetItem(i)->Answer, cases[i].answer);
        EXPECT_EQ(m.GetItem(i)->Sentence, QString::fromUtf16(cases[i].sentence));
        EXPECT_EQ(m.GetItem(i)->Status, 0);
    }
    m.SetDataText(QString());
    EXPECT_EQ(m.Count(), 0);
}

TEST(CheckerModel, MarksCycleByStatusNumber)
{
    struct Case {
        int statusNumber;
        std::vector<int> cycle;
    };
    // Every cycle starts from mark 0. With status number 1 a click goes 0, 2, 0; with 2 it goes 0,
    // 1, 2, 1 and does not come back to empty; with 3 it goes 0, 1, 2, 0. The value 0 acts like 2,
    // and 9 acts like 3.
    const Case cases[] = { { 1, { 2, 0, 2, 0 } }, { 2, { 1, 2, 1, 2 } }, { 0, { 1, 2, 1, 2 } }, { 3, { 1, 2, 0, 1 } },
        { 9, { 1, 2, 0, 1 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusNumber);
        TExerciseCheckerModel m(QRectF(0, 0, 400, 300));
        m.SetStatusNumber(c.statusNumber);
        m.SetDataText(u"1\\one"_qs);
        const QPointF box = m.GetItem(0)->ButtonRng.center();
        for (int expected : c.cycle) {
            // Calling the model directly marks at the press. Through the control, as the form test
            // below shows, the mark comes with the release.
            m.MouseDown({}, float(box.x()), float(box.y()));
            EXPECT_EQ(m.GetItem(0)->Status, expected);
        }
    }
}

TEST(CheckerModel, MarksAndRowHeights)
{
    TExerciseCheckerModel m(QRectF(0, 0, 400, 300));
    m.SetDataText(u"1\\a\n2\\b\n1\\c\n2\\d"_qs);
    // Empty boxes count as unanswered under the default status number, so marking is not yet
    // possible.
    EXPECT_FALSE(m.CanDone());
    // The first three rows get their own answers 1, 2 and 1, and the last gets 1 where 2 is right,
    // so the mark is 3 / 4.
    for (int i = 0; i < 4; ++i)
        m.GetItem(i)->Status = std::uint8_t(i < 3 ? m.GetItem(i)->Answer : 1);
    EXPECT_TRUE(m.CanDone());
    EXPECT_FLOAT_EQ(m.Done(), 0.75f);
    EXPECT_EQ(m.Status(), TExerciseState::esDone);
    EXPECT_FALSE(m.CanDone());
    m.Answer();
    EXPECT_EQ(m.GetItem(3)->Status, 2);
    m.ReDo();
    EXPECT_EQ(m.GetItem(3)->Status, 0);
    // Right after ReDo all boxes are 0, so this shows that the status number alone decides whether
    // 0 counts as an answer.
    m.SetStatusNumber(3);
    EXPECT_TRUE(m.CanDone()) << "with three marks an empty box is an answer";

    EXPECT_EQ(m.GetItem(0)->Region.height(), 30) << "never lower than BoxSize";
    // A measured text height of 4 and a box of 10 both lie below 24, so the row's lower limit is
    // what decides the height.
    m.OnMeasureItem = [](QObject*, const QRectF&, const QString&, float& h) { h = 4; };
    m.SetBoxSize(10);
    EXPECT_EQ(m.GetItem(0)->Region.height(), 24) << "never lower than 24 on the desktop";
    EXPECT_EQ(m.GetItem(0)->TextHeight, 4);
    QImage tall(40, 90, QImage::Format_ARGB32_Premultiplied);
    tall.fill(Qt::red);
    // The picture becomes item 4, behind the four text rows: 90 + 8 gives 98, and it starts 2
    // below the row before it.
    m.AddPicItem(tall, 1);
    EXPECT_EQ(m.GetItem(4)->Region.height(), 98) << "a picture's row is the picture + 8";
    EXPECT_EQ(m.GetItem(4)->Region.top(), m.GetItem(3)->Region.bottom() + 2);
    EXPECT_EQ(m.ExerciseHeight(), int(m.GetItem(4)->Region.bottom()));

    // The cells are 20 high, so the box of 10 set above grows to 24.
    auto marks = MarkImages();
    m.SetCheckBitmap(marks.get());
    EXPECT_EQ(m.BoxSize(), 24) << "raised to the image + 4";
    // The size is lowered after the list is in place; handing over the same list must not raise it
    // to 24 a second time.
    m.SetBoxSize(10);
    m.SetCheckBitmap(marks.get());
    EXPECT_EQ(m.BoxSize(), 10) << "the same list again changes nothing";
}

using CheckerOnForm = ExerciseOnForm<TExerciseChecker>;

TEST_F(CheckerOnForm, ClicksMarkBoxesAndHighlightRows)
{
    // Owned by the test body, which ends before the fixture destroys the control; hence the list
    // is taken away again in the last line.
    auto marks = MarkImages();
    Control->CheckerModel()->SetCheckBitmap(marks.get());
    Control->SetDataText(DemoText(u"checker.txt"_qs));
    TExerciseCheckerModel& m = *Control->CheckerModel();
    ASSERT_EQ(m.Count(), 6);
    int changes = 0;
    m.OnChanged = [&](QObject*) { ++changes; };
    const QPointF box = m.GetItem(1)->ButtonRng.center();
    Press(box);
    EXPECT_EQ(m.GetItem(1)->Status, 0) << "the press alone marks nothing";
    Release(box);
    EXPECT_EQ(m.GetItem(1)->Status, 1);
    EXPECT_EQ(changes, 1);
    Tap(box);
    EXPECT_EQ(m.GetItem(1)->Status, 2);
    Tap(m.GetItem(2)->Region.center());
    EXPECT_EQ(m.CurrentItem(), 2) << "a click beside the boxes highlights its row";
    EXPECT_EQ(m.GetItem(2)->Status, 0);
    const QImage doing = Shot(u"checker-doing"_qs);
    EXPECT_EQ(LogicalPixel(doing, 5, m.GetItem(2)->Region.center().y()), QColor(0xB4, 0xD6, 0xF2)) << "the highlight";
    // MarkImages numbers its cells from 0, so image 1 is the green one.
    EXPECT_EQ(LogicalPixel(doing, box.x(), box.y()), QColor(0, 160, 0)) << "mark 2 shows image 1";
    // Hint fills in the highlighted row, which the tap beside the boxes made row 2.
    Control->Hint();
    EXPECT_EQ(m.GetItem(2)->Status, m.GetItem(2)->Answer);
    Control->Done();
    const QImage done = Shot(u"checker-done"_qs);
    EXPECT_NE(LogicalPixel(done, 5, m.GetItem(2)->Region.center().y() + 8), QColor(0xB4, 0xD6, 0xF2))
        << "no highlight once marked";
    // Row 0 was left empty and is therefore wrong; the colour is that of the fourth cell of
    // MarkImages.
    EXPECT_EQ(LogicalPixel(done, 5, m.GetItem(0)->Region.top() + 5), QColor(220, 0, 0)) << "the wrong sign";
    Tap(box);
    EXPECT_EQ(m.GetItem(1)->Status, 2) << "clicks are ignored once marked";
    m.SetCheckBitmap(nullptr);
}

} // namespace

TEST_F(CheckerOnForm, TheWheelScrollsByTheDesktopsLines)
{
    const QString text = DemoText(u"checker.txt"_qs);
    ASSERT_FALSE(text.isEmpty());
    // One copy may not be long enough to scroll. The shared check turns the wheel by a notch and a
    // third, and reaching the end of the content would cut that distance short.
    Control->SetDataText(text + text + text + text);
    ASSERT_GT(Control->CheckerModel()->ScrollRange(), 100);
    ExpectWheelScrollsByLines();
}
