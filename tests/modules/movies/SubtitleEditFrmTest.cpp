/*
 * Drives the subtitle timing editor with synthetic mouse and wheel events and reads the outcome
 * back from the form and its subtitle manager. The fixture loads three subtitles into the manager
 * the form points at, while a fake player supplies the position and playing state. One scale links
 * the numbers in the tests: the origin counts units of 10 ms and a pixel is one unit, so x on the
 * strip stands for (origin + x) * 10 ms.
 */
#include "MoviesTestSupport.h"
#include "ScreenTestSupport.h"
#include "ChildOf.h"

#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/TrackBar.h"
#include "modules/movies/SubtitleEditFrm.h"
#include "modules/movies/SubtitleManager.h"
#include "platform/ui/Control.h"

#include <gtest/gtest.h>

namespace {

struct Editor : ::testing::Test {
    TMovieSubtitleManager Man;
    TFakeVideoPlayer Player;
    TTestScreenContext Context;
    // Declared after Man, Player and Context, which it refers to: members are destroyed in reverse
    // order, so those three outlive the form.
    TSubtitleEditFrm Frm { nullptr, Context };
    int ListChanges { 0 };
    std::vector<TSubtitleItem*> Selected;

    void SetUp() override
    {
        Frm.resize(600, 170);
        Frm.SetManager(&Man);
        Frm.Media = &Player;
        Frm.OnListChanged = [this](QObject*) { ++ListChanges; };
        Frm.OnSelectItem = [this](QObject*, TSubtitleItem* item) { Selected.push_back(item); };
        // Items 1 and 2 touch at 12000 ms on purpose; the grip test needs two edges at the same x.
        ASSERT_TRUE(Man.LoadSRTText(QStringLiteral("1\n00:00:10,000 --> 00:00:12,000\nOne\n\n"
                                                   "2\n00:00:12,000 --> 00:00:13,500\nTwo\n\n"
                                                   "3\n00:00:20,000 --> 00:00:21,000\nThree\n")));
        Frm.show();
        ASSERT_TRUE(ShowAndActivate(&Frm));
        // The tests do not open the player, so its Duration() stays 0 and the film's length has to
        // be passed in here.
        Frm.SetMovieLength(60000);
        ChildOf<TDFCheckbox>(Frm, "opSync")->SetIsChecked(false);
    }
    QWidget* Strip() { return ChildOf<TControl>(Frm, "panIndicate"); }
};

TEST_F(Editor, TimesAndStripPositions)
{
    Frm.SetOrigin(1000);
    ASSERT_EQ(Frm.Origin(), 1000);
    struct Case {
        std::int64_t ms;
        int x;
    };
    // Times round to the nearest pixel: 11504 ms is 150.4 and gives 150, 11506 ms is 150.6 and
    // gives 151. A time before the origin gives a negative x.
    const Case cases[] = { { 10000, 0 }, { 11500, 150 }, { 11504, 150 }, { 11506, 151 }, { 9000, -100 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(Frm.TimeToX(c.ms), c.x);
    }
    EXPECT_EQ(Frm.XToTime(150), 11500);
    EXPECT_EQ(Frm.XToTime(149.6), 11500);
    // The origin stays between 0 and the track bar's maximum (the film's length less the strip).
    Frm.SetOrigin(-5);
    EXPECT_EQ(Frm.Origin(), 0);
    Frm.SetOrigin(999999);
    EXPECT_EQ(Frm.Origin(), 6000 - 600);
}

TEST_F(Editor, ShiftClickCreatesAHalfSecondItem)
{
    // An empty place at 11.5 s.
    Man.OffsetList(0, 2, 10000);
    Frm.SetOrigin(1000);
    // x 150 at origin 1000 is 11500 ms, and the new item runs 500 ms from there.
    Click(Strip(), QPointF(150, 40), Qt::ShiftModifier);
    ASSERT_EQ(Man.Count(), 4);
    const TSubtitleItem* made = Frm.Current();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->siTimeFrom, 11500);
    EXPECT_EQ(made->siTimeTo, 12000);
    EXPECT_EQ(ListChanges, 1);
    ASSERT_FALSE(Selected.empty());
    EXPECT_EQ(Selected.back(), made);
    EXPECT_TRUE(Man.HasModified());
    EXPECT_TRUE(ChildOf<TDexButton>(Frm, "cmdDelete")->isEnabled());
    // A click without Shift on an empty place creates nothing.
    Click(Strip(), QPointF(500, 40));
    EXPECT_EQ(Man.Count(), 4);
}

TEST_F(Editor, EdgeDragsKeepMoreThanATenthOfASecond)
{
    // At 900 the strip starts at 9000 ms, which leaves room to the left of item 1 for its start
    // edge.
    Frm.SetOrigin(900);
    TSubtitleItem* one = Man.Items(0);
    Click(Strip(), QPointF(200, 40));
    ASSERT_EQ(Frm.Current(), one);
    // Start edge at x 100, end edge at x 300 (10000 and 12000 ms).
    Drag(Strip(), QPointF(101, 40), { QPointF(250, 40), QPointF(295, 40) });
    // x 250 sets 11500 ms. x 295 would be 11950 and leave only 50 ms, so that move is ignored and
    // not clamped to 11900.
    EXPECT_EQ(one->siTimeFrom, 11500);
    EXPECT_EQ(one->siTimeTo, 12000);
    // The end edge follows to 11700 ms, then stops 100 ms after the start.
    Drag(Strip(), QPointF(299, 40), { QPointF(270, 40), QPointF(250, 40) });
    EXPECT_EQ(one->siTimeTo, 11700);
    EXPECT_TRUE(Man.HasModified());
    // Dragging an edge must not scroll the strip as a drag on an empty place does.
    EXPECT_EQ(Frm.Origin(), 900);
    EXPECT_EQ(Frm.CurrentTask, 0);
}

TEST_F(Editor, AnEdgeGripWinsOverTheNeighbour)
{
    Frm.SetOrigin(900);
    // Items 1 and 2 meet at 12000 ms (x 300); with item 1 selected its end edge is taken.
    Click(Strip(), QPointF(200, 40));
    ASSERT_EQ(Frm.Current(), Man.Items(0));
    // The click above has already reported a selection; clearing it lets the check below prove
    // that the press reports none.
    Selected.clear();
    // x 302 is 12020 ms, inside item 2, yet still within reach of the selected item's end edge.
    SendMouse(Strip(), QEvent::MouseButtonPress, QPointF(302, 40), Qt::LeftButton);
    EXPECT_EQ(Frm.CurrentTask, 2);
    EXPECT_TRUE(Selected.empty());
    EXPECT_EQ(Frm.Current(), Man.Items(0));
    SendMouse(Strip(), QEvent::MouseButtonRelease, QPointF(302, 40), Qt::NoButton);
    EXPECT_EQ(Frm.CurrentTask, 0);
}

TEST_F(Editor, WheelStepsATenthOfASecond)
{
    Frm.SetOrigin(15);
    Wheel(Strip(), QPointF(100, 40), -120);
    EXPECT_EQ(Frm.Origin(), 25);
    Wheel(Strip(), QPointF(100, 40), 120);
    Wheel(Strip(), QPointF(100, 40), 120);
    Wheel(Strip(), QPointF(100, 40), 120);
    // Three notches back from 25 go 15, 5 and then -5, which is held at 0.
    EXPECT_EQ(Frm.Origin(), 0);
}

TEST_F(Editor, PlayingWithSyncTakesNoInput)
{
    ChildOf<TDFCheckbox>(Frm, "opSync")->SetIsChecked(true);
    Player.PlayingNow = true;
    Player.Pos = 30000;
    ASSERT_FALSE(Frm.CanEdit());
    // Pos is a plain field of the fake, so setting it tells the form nothing; the new position
    // must be handed over as well.
    Frm.SetMoviePosition(30000);
    // Following the film centres it: 30000 ms is unit 3000, less half of the 600 pixel strip.
    EXPECT_EQ(Frm.Origin(), 3000 - 300);
    Click(Strip(), QPointF(150, 40), Qt::ShiftModifier);
    Wheel(Strip(), QPointF(100, 40), -120);
    Drag(Strip(), QPointF(100, 40), { QPointF(20, 40) });
    EXPECT_EQ(Man.Count(), 3);
    EXPECT_EQ(Frm.Origin(), 3000 - 300);
    // Stopped, the same strip takes the click again.
    Player.PlayingNow = false;
    EXPECT_TRUE(Frm.CanEdit());
    Drag(Strip(), QPointF(100, 40), { QPointF(20, 40) });
    // Pulling the strip 80 pixels left, from x 100 to x 20, brings later times into view, so the
    // origin grows by 80.
    EXPECT_EQ(Frm.Origin(), 3000 - 300 + 80);
}

TEST_F(Editor, ButtonsShiftAndDelete)
{
    Frm.SelectItem(Man.Items(1));
    ASSERT_EQ(Frm.Current(), Man.Items(1));
    Player.Pos = 14000;
    // The selected item moves to the player's position, 12000 to 14000, and the items after it
    // shift by the same 2000 ms.
    QTest::mouseClick(ChildOf<TDexButton>(Frm, "cmdSyncSelToEnd"), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Man.Items(0)->siTimeFrom, 10000);
    EXPECT_EQ(Man.Items(1)->siTimeFrom, 14000);
    EXPECT_EQ(Man.Items(2)->siTimeFrom, 22000);
    Player.Pos = 13000;
    QTest::mouseClick(ChildOf<TDexButton>(Frm, "cmdSyncAllToEnd"), Qt::LeftButton, {}, QPoint(10, 10));
    // Here the shift is 13000 - 14000 = -1000 ms and reaches the items before the selected one
    // too.
    EXPECT_EQ(Man.Items(0)->siTimeFrom, 9000);
    EXPECT_EQ(Man.Items(1)->siTimeFrom, 13000);
    TSubtitleItem* gone = Man.Items(1);
    QTest::mouseClick(ChildOf<TDexButton>(Frm, "cmdDelete"), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Man.IndexOf(gone), -1);
    EXPECT_EQ(Frm.Current(), nullptr);
    // The two shifts and the delete together report one list change.
    EXPECT_EQ(ListChanges, 1);
    EXPECT_FALSE(ChildOf<TDexButton>(Frm, "cmdDelete")->isEnabled());
}

TEST_F(Editor, Shots)
{
    Frm.SetOrigin(900);
    Frm.SelectItem(Man.Items(0));
    Player.Pos = 12500;
    Frm.SetMoviePosition(12500);
    SaveShot(Frm.grab().toImage(), QStringLiteral("movies-timing-editor"));
    const QImage shot = Frm.grab().toImage();
    // The selected box is drawn red, the next one blue, on black.
    const QColor selected = LogicalPixel(shot, 200, 28 + 60);
    const QColor other = LogicalPixel(shot, 340, 28 + 60);
    // Comparing channels instead of exact colours leaves the shades free to change. At origin 900,
    // x 200 is 11000 ms in item 1 and x 340 is 12400 ms in item 2.
    EXPECT_GT(selected.red(), selected.blue());
    EXPECT_GT(other.blue(), other.red());
}

} // namespace
