// The matcher exercise: its content text, column widths, shuffling, dragging from connector to
// connector on a form (a drop outside, scrolling while dragging) and marking.
#include "exercises/ExerciseMatcher.h"

#include "ExerciseTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The backslash separates the left lines from the partner list, and the first line break after
// that list starts the right lines. The break just before the backslash adds no empty left item.
QString Matcher(const QString& partners) { return u"L1\nL2\nL3\n\\"_qs + partners + u"\nR1\nR2\nR3"_qs; }

TEST(MatcherContentText, PartnersByPosition)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<int> correct;
        int right;
    };
    // Partners are written from 1 and stored from 0, so 2 becomes 1. An empty entry and one too
    // large for int both read as 0 and are stored as -1, and -4 becomes -5. Entries beyond the
    // last left item are ignored. Nothing limits the result to the right items: the last case
    // stores 0 and 1 with no right item at all, so FCorrect needs a range check before it is used
    // as an index.
    const Case cases[] = {
        { "2,3,1", Matcher(u"2,3,1"_qs), { 1, 2, 0 }, 3 },
        { "a short list expects the first right item", Matcher(u"3"_qs), { 2, 0, 0 }, 3 },
        { "empty, zero, negative and huge entries", Matcher(u",0,-4"_qs), { -1, -1, -5 }, 3 },
        { "a number past int", Matcher(u"99999999999,2,2,2,2"_qs), { -1, 1, 1 }, 3 },
        { "no right items", u"A\nB\\1,2"_qs, { 0, 1 }, 0 },
    };
    TExerciseMatcherModel m(QRectF(0, 0, 400, 300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.SetDataText(c.text);
        // Stops the case here if the counts differ, because the loop below indexes the expected
        // list by the model's count.
        ASSERT_EQ(m.LeftCount(), int(c.correct.size()));
        EXPECT_EQ(m.RightCount(), c.right);
        for (int i = 0; i < m.LeftCount(); ++i)
            EXPECT_EQ(m.LeftItem(i)->FCorrect, c.correct[std::size_t(i)]);
    }
    m.SetDataText(QString());
    // The 2 is left over from the last case in the table. A text without a backslash, by contrast,
    // does count as new content and empties both columns.
    EXPECT_EQ(m.LeftCount(), 2) << "an empty text changes nothing";
    m.SetDataText(u"no backslash"_qs);
    EXPECT_EQ(m.LeftCount(), 0);
    EXPECT_EQ(m.RightCount(), 0);
}

TEST(MatcherModel, ShufflingKeepsThePartners)
{
    TExerciseMatcherModel m(QRectF(0, 0, 400, 300));
    m.SetDataText(DemoText(u"matcher.txt"_qs));
    ASSERT_EQ(m.RightCount(), 4);
    // Compares sentences rather than indexes: a shuffle moves the right items and must rewrite
    // each FCorrect to follow its partner, so the numbers may change while the pairs may not.
    const auto partners = [&] {
        QStringList p;
        for (int i = 0; i < m.LeftCount(); ++i)
            p << m.RightItem(m.LeftItem(i)->FCorrect)->Sentence;
        return p;
    };
    const QStringList before = partners();
    EXPECT_EQ(before, QStringList({ u"quả táo"_qs, u"giáo viên"_qs, u"mưa"_qs, u"vui vẻ"_qs }));
    // A single shuffle could happen to leave the order alone, so several rounds are run, each
    // starting from the previous order.
    for (int round = 0; round < 5; ++round) {
        m.Shuffle();
        EXPECT_EQ(partners(), before);
    }
    m.SetDataText(u"a\\1\nonly"_qs);
    m.Shuffle();
    EXPECT_EQ(m.RightItem(0)->Sentence, u"only"_qs);
}

TEST(MatcherModel, ColumnWidthsAndMarks)
{
    TExerciseMatcherModel m(QRectF(0, 0, 400, 300));
    m.SetDataText(Matcher(u"1,2,3"_qs));
    EXPECT_EQ(m.LeftWidth(), 160);
    m.SetFixedLeftWidth(50);
    // 80 + 240 for the columns, 80 between them and the margin of 8 make 408, more than the 400
    // available. One step takes 8 from each column, leaving 72 and 232.
    EXPECT_EQ(m.LeftWidth(), 80 - 8) << "1 ... 79 becomes 80, then both shrink to leave 8 units";
    EXPECT_EQ(m.RightWidth(), 400 - 80 - 80 - 8);
    m.SetFixedRightWidth(300);
    EXPECT_LE(m.LeftWidth() + m.RightWidth() + 80 + 8, 400) << "a wide pair shrinks until it fits";
    // Shrinking starts again from the fixed 80, not from the 72 of before. 80 + 300 + 80 + 8 is
    // 468 and each step frees 16 units: four steps reach 404, the fifth 388, so 40 comes off each
    // column.
    EXPECT_EQ(m.LeftWidth(), 80 - 8 * 5);
    EXPECT_EQ(m.RightWidth(), 300 - 8 * 5);
    m.SetOption(0);
    EXPECT_EQ(m.LeftWidth(), 160);

    EXPECT_FALSE(m.CanDone());
    EXPECT_FLOAT_EQ(m.Done(), 0) << "nothing joined";
    m.ReDo();
    // Hint works on the current item, so a left item has to be picked first. The hinted pair
    // counts as right, but the hint is subtracted again: (1 - 1) / 3 = 0.
    m.MouseDown({}, 10, float(m.LeftItem(0)->FRegion.center().y()));
    EXPECT_EQ(m.CurrentIndex(), 0);
    m.Hint();
    EXPECT_EQ(m.LeftItem(0)->FCurrentConnect, 0);
    EXPECT_TRUE(m.CanDone());
    EXPECT_FLOAT_EQ(m.Done(), (1 - 1) / 3.0f);
    m.Answer();
    EXPECT_EQ(m.LeftItem(2)->FCurrentConnect, 2);
    m.ReDo();
    EXPECT_EQ(m.HintCount(), 0);
    EXPECT_EQ(m.LeftItem(2)->FCurrentConnect, -1);
}

using MatcherOnForm = ExerciseOnForm<TExerciseMatcher>;

TEST_F(MatcherOnForm, DragsFromConnectorToConnector)
{
    auto buttons = CellImages({ QColor(0, 0, 200), QColor(0, 160, 0) }, 16, 16);
    TExerciseMatcherModel& m = *Control->MatcherModel();
    // The model is given a plain pointer while the test owns the images. It is set back to null at
    // the end because the control outlives this local variable and could otherwise paint from
    // freed images.
    m.SetButtonBitmap(buttons.get());
    Control->SetDataText(DemoText(u"matcher.txt"_qs));
    int changes = 0;
    m.OnChanged = [&](QObject*) { ++changes; };
    const QPointF from = m.LeftItem(0)->FButtonRgn.center();
    const QPointF to = m.RightItem(1)->FButtonRgn.center();
    Press(from);
    EXPECT_TRUE(m.Dragging());
    MoveTo((from + to) / 2);
    MoveTo(to);
    Release(to);
    EXPECT_FALSE(m.Dragging());
    EXPECT_EQ(m.LeftItem(0)->FCurrentConnect, 1);
    EXPECT_EQ(changes, 1);
    const QImage joined = Shot(u"matcher-joined"_qs);
    EXPECT_EQ(LogicalPixel(joined, from.x(), from.y()), QColor(0, 160, 0)) << "a joined connector";
    const QPointF middle = (from + to) / 2;
    const QColor line = LogicalPixel(joined, middle.x(), middle.y() + 0.5);
    EXPECT_TRUE(line.red() < 100 && line.blue() > 200) << "the line, in its colour";

    // Pressing a joined connector cuts the joining at once, before any move. The change count
    // stays at 1 afterwards, so neither the cut nor the failed drop calls OnChanged.
    Press(from);
    EXPECT_EQ(m.LeftItem(0)->FCurrentConnect, -1) << "the drag removes the joining";
    MoveTo(QPointF(200, 100));
    Release(QPointF(200, 100));
    EXPECT_EQ(m.LeftItem(0)->FCurrentConnect, -1) << "a drop outside a connector joins nothing";
    EXPECT_EQ(changes, 1);

    // The marked picture is taken after Done, which is what turns the line of a wrong pair red.
    const QPointF second = m.LeftItem(1)->FButtonRgn.center();
    Press(second);
    MoveTo(m.RightItem(0)->FButtonRgn.center());
    Release(m.RightItem(0)->FButtonRgn.center());
    Control->Done();
    const QImage marked = Shot(u"matcher-marked"_qs);
    const QPointF wrongMiddle = (second + m.RightItem(0)->FButtonRgn.center()) / 2;
    EXPECT_GT(LogicalPixel(marked, wrongMiddle.x(), wrongMiddle.y() + 0.5).red(), 200) << "a wrong joining is red";
    m.SetButtonBitmap(nullptr);
}

TEST_F(MatcherOnForm, DraggingBelowTheViewScrolls)
{
    auto buttons = CellImages({ QColor(0, 0, 200), QColor(0, 160, 0) }, 16, 16);
    TExerciseMatcherModel& m = *Control->MatcherModel();
    m.SetButtonBitmap(buttons.get());
    QString left, right;
    // Thirty rows make the content taller than the view. Without a scroll range the drag below
    // would have nowhere to go.
    for (int i = 0; i < 30; ++i) {
        left += QStringLiteral("left %1\n").arg(i);
        right += QStringLiteral("right %1\n").arg(i);
    }
    Control->SetDataText(left + u"\\1\n"_qs + right);
    ASSERT_GT(m.ScrollRange(), 0);
    Press(m.LeftItem(0)->FButtonRgn.center());
    // Scrolling happens once per move event while the pointer is below the view, not by time. The
    // second move goes one unit further to produce another event, and the origin then stands at
    // twice the least row height.
    MoveTo(QPointF(300, 305));
    EXPECT_EQ(Control->Origin().y(), m.MinRowHeight()) << "one least row height a move";
    MoveTo(QPointF(300, 306));
    EXPECT_EQ(Control->Origin().y(), 2 * m.MinRowHeight());
    Release(QPointF(300, 306));
    m.SetButtonBitmap(nullptr);
}

} // namespace

TEST_F(MatcherOnForm, TheWheelScrollsByTheDesktopsLines)
{
    QString left, right;
    for (int i = 0; i < 30; ++i) {
        left += QStringLiteral("left %1\n").arg(i);
        right += QStringLiteral("right %1\n").arg(i);
    }
    Control->SetDataText(left + u"\\1\n"_qs + right);
    // Leaves the wheel helper room to scroll, so that its steps are not cut off by the end of the
    // content.
    ASSERT_GT(Control->MatcherModel()->ScrollRange(), 100);
    ExpectWheelScrollsByLines();
}
