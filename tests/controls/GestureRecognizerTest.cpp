/*
 * Drives the gesture recogniser through presses, moves and releases on a manual clock, so that
 * each time limit can be hit to the millisecond. One group of tests calls a recogniser directly;
 * the other sends mouse events to a window whose control feeds the shared recogniser and copies
 * its answers on release. Advancing the clock also runs the timer behind the long press, so the
 * order of advances and calls is part of each case. The clock is shared by the whole process and
 * has to go back to real time after each test.
 */
#include "controls/GestureRecognizer.h"

#include "platform/ui/Clock.h"
#include "platform/ui/Control.h"

#include "UiTestSupport.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Starting at noon keeps these tests away from midnight, where the milliseconds of the day begin
// again at 0.
class GestureTime : public ::testing::Test {
protected:
    void SetUp() override { TClock::UseManualTime(QTime(12, 0)); }
    void TearDown() override { TClock::UseRealTime(); }
};

// A press at (x0, y0), then after ms milliseconds the release at (x1, y1).
void PressAndRelease(TGestureRecognizer& g, QPointF from, qint64 ms, QPointF to)
{
    g.MouseDown(float(from.x()), float(from.y()));
    // Long press ticks that fall due in this span fire here, before the release.
    TClock::Advance(ms);
    g.MouseUp(float(to.x()), float(to.y()));
}

// A surface that feeds the shared recogniser as every control does, and reads it after release.
class TGestureArea : public TControl {
public:
    using TControl::TControl;

    // Counts over the whole life of the area and is never reset, so a late long press from an
    // earlier gesture still shows up.
    int LongPresses { 0 };
    bool Tapped { false };
    bool SwipedX { false };
    bool SwipedY { false };
    double VelocityX { 0 };
    double VelocityY { 0 };

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override
    {
        TControl::MouseDown(button, shift, x, y);
        GlobalGestureRecognizer().MouseDown(x, y, [this](QObject*) { ++LongPresses; });
    }
    void MouseMove(TShiftState shift, float x, float y) override
    {
        TControl::MouseMove(shift, x, y);
        // Moves without the left button are not passed on, since they belong to no press.
        if (shift.testFlag(TShiftFlag::Left))
            GlobalGestureRecognizer().MouseMove(x, y);
    }
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override
    {
        TGestureRecognizer& g = GlobalGestureRecognizer();
        // The release has to come first, because it is what settles the answers read below. They
        // are copied out since the recogniser is shared and the next press may change them.
        g.MouseUp(x, y);
        Tapped = g.JustTapped();
        SwipedX = g.SwipedX();
        SwipedY = g.SwipedY();
        VelocityX = g.VelocityX();
        VelocityY = g.VelocityY();
        TControl::MouseUp(button, shift, x, y);
    }
};

class GestureOnScreen : public GestureTime {
protected:
    void SetUp() override
    {
        // The manual clock must be running before the area exists and takes events. The inherited
        // TearDown restores the real clock.
        GestureTime::SetUp();
        Host.resize(400, 300);
        Area = new TGestureArea(&Host);
        Area->SetBounds(0, 0, 400, 300);
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    QWindow* Window() { return Host.windowHandle(); }
    // Left button moves from one point to another in steps, stepMs apart.
    void DragTo(QPoint from, QPoint to, int steps, qint64 stepMs)
    {
        // Starting at 1 leaves out the press point, and multiplying before dividing makes the last
        // step land exactly on the target. The whole drag takes steps * stepMs.
        for (int i = 1; i <= steps; ++i) {
            TClock::Advance(stepMs);
            QTest::mouseMove(Window(), from + (to - from) * i / steps);
        }
    }

    QWidget Host;
    TGestureArea* Area { nullptr };
};

} // namespace

// A tap needs less than 1000 ms and less than 8 units on both axes; a swipe needs less than 300 ms
// and more than 88 units on its axis. The cases sit on the limits and just beside them.
TEST_F(GestureTime, TapAndSwipeThresholdsAreStrict)
{
    struct Case {
        const char* name;
        qint64 ms;
        QPointF to; // the press is at (100, 100)
        bool tap;
        bool swipeX;
        bool swipeY;
    };
    const Case cases[] = {
        { "999 ms within 7.9 units is a tap", 999, { 107.9, 92.1 }, true, false, false },
        { "1000 ms is no tap", 1000, { 100, 100 }, false, false, false },
        { "a move of exactly 8 units is no tap", 10, { 108, 100 }, false, false, false },
        { "89 units in 299 ms swipes along x", 299, { 189, 100 }, false, true, false },
        { "exactly 88 units is no swipe", 299, { 12, 100 }, false, false, false },
        { "exactly 300 ms is no swipe", 300, { 100, 189 }, false, false, false },
        { "both axes at once", 100, { 11, 200 }, false, true, true },
    };
    // One recogniser serves all the cases, so each release must also replace the answers of the
    // one before.
    TGestureRecognizer g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressAndRelease(g, { 100, 100 }, c.ms, c.to);
        EXPECT_EQ(g.JustTapped(), c.tap);
        EXPECT_EQ(g.SwipedX(), c.swipeX);
        EXPECT_EQ(g.SwipedY(), c.swipeY);
        // The distance keeps its sign: a release at x = 12 gives -88.
        EXPECT_FLOAT_EQ(float(g.Distance().width()), float(c.to.x() - 100));
    }
}

TEST_F(GestureTime, VelocityIsSignedUnitsPerSecondAndZeroWithoutTime)
{
    TGestureRecognizer g;
    // 200 units to the left in 0.25 s are -800 a second, and 50 down are 200.
    PressAndRelease(g, { 300, 50 }, 250, { 100, 100 });
    EXPECT_DOUBLE_EQ(g.VelocityX(), -800.0);
    EXPECT_DOUBLE_EQ(g.VelocityY(), 200.0);

    // No time has passed, so there is nothing to divide by, and the velocity is 0 rather than
    // infinite.
    PressAndRelease(g, { 300, 50 }, 0, { 100, 100 });
    EXPECT_EQ(g.VelocityX(), 0.0) << "a release in the press's millisecond";
    EXPECT_EQ(g.VelocityY(), 0.0);
}

TEST_F(GestureTime, StrayReleaseIsNoTapButKeepsTheSwipe)
{
    TGestureRecognizer g;
    PressAndRelease(g, { 0, 0 }, 100, { 200, 0 });
    ASSERT_TRUE(g.SwipedX());
    const double velocity = g.VelocityX();
    // A release with no press before it clears the tap but leaves the swipe and its velocity from
    // the last real gesture.
    g.MouseUp(0, 0);
    EXPECT_FALSE(g.JustTapped());
    EXPECT_TRUE(g.SwipedX());
    EXPECT_EQ(g.VelocityX(), velocity);

    PressAndRelease(g, { 0, 0 }, 100, { 1, 1 });
    ASSERT_TRUE(g.JustTapped());
    g.MouseUp(1, 1);
    EXPECT_FALSE(g.JustTapped()) << "the second release without a press";
}

// The event and the poll have different limits. The event comes with the sixth 100 ms tick, at
// exactly 600 ms, while LongPressed() wants more than 600 and turns true at 601.
TEST_F(GestureTime, LongPressFiresOnceAtTheSixthTick)
{
    TGestureRecognizer g;
    int fired = 0;
    QObject* sender = nullptr;
    g.MouseDown(10, 10, [&](QObject* s) {
        ++fired;
        sender = s;
    });
    TClock::Advance(599);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(g.LongPressed());
    TClock::Advance(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sender, &g);
    EXPECT_FALSE(g.Timer().Enabled());
    TClock::Advance(1);
    EXPECT_TRUE(g.LongPressed()) << "polled: more than 600 ms";
    // Brings the time since the press to 999 ms, the last millisecond that still counts as a tap.
    // A long press that has fired does not prevent the tap.
    TClock::Advance(1000 - 602);
    g.MouseUp(13, 13);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(g.JustTapped()) << "released within 1000 ms and 8 units";
}

TEST_F(GestureTime, MovingMoreThanTenUnitsCancelsTheLongPress)
{
    TGestureRecognizer g;
    int fired = 0;
    g.MouseDown(10, 10, [&](QObject*) { ++fired; });
    g.MouseMove(20, 0); // exactly 10 each way
    TClock::Advance(300);
    // 10.5 units down is past the limit of 10, so the long press is cancelled halfway through its
    // 600 ms.
    g.MouseMove(10, 20.5f);
    TClock::Advance(1000);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(g.LongPressed()) << "the poll does not care about the move";

    g.MouseDown(10, 10, [&](QObject*) { ++fired; });
    g.DiscardLongPress();
    TClock::Advance(1000);
    EXPECT_EQ(fired, 0);
}

TEST_F(GestureTime, PressWithoutHandlerLeavesNoHandlerBehind)
{
    TGestureRecognizer g;
    int fired = 0;
    g.MouseDown(10, 10, [&](QObject*) { ++fired; });
    TClock::Advance(300);
    // This press comes 300 ms after the first, right on a tick, so six more ticks end exactly 600
    // ms later. Without the restarted count the timer would stop after another 300 ms.
    g.MouseDown(10, 10); // the timer keeps running, with its count restarted
    EXPECT_FALSE(bool(g.OnLongPressed()));
    EXPECT_TRUE(g.Timer().Enabled());
    TClock::Advance(599);
    EXPECT_TRUE(g.Timer().Enabled());
    TClock::Advance(1);
    EXPECT_FALSE(g.Timer().Enabled()) << "the sixth tick came due";
    EXPECT_EQ(fired, 0);
}

TEST_F(GestureTime, ResetMouseDownMeasuresFromNow)
{
    TGestureRecognizer g;
    g.MouseDown(0, 0);
    TClock::Advance(900);
    // The press is 1400 ms old when released, but only 500 ms count from here. The 2 units to (52,
    // 52) are measured from the new point too.
    g.ResetMouseDown(50, 50);
    EXPECT_EQ(g.DownedPos(), QPointF(50, 50));
    TClock::Advance(500);
    EXPECT_FALSE(g.LongPressed());
    g.MouseUp(52, 52);
    EXPECT_TRUE(g.JustTapped());
}

// Goes without the fixture because it needs its own starting time, and therefore restores the real
// clock itself in its last line.
TEST(GestureMidnight, PressAcrossMidnightIsNeitherTapNorSwipe)
{
    TClock::UseManualTime(QTime(23, 59, 59, 900));
    TGestureRecognizer g;
    g.MouseDown(0, 0);
    // The clock goes from 23:59:59.900 to 00:00:00.100. The difference is negative, and taken as
    // an unsigned 32-bit number it is about 4.2 billion ms, too long for a tap or a swipe.
    TClock::Advance(200);
    EXPECT_EQ(TGestureRecognizer::MilisecondOfNow(), 100);
    EXPECT_FALSE(g.LongPressed());
    g.MouseUp(100, 0);
    EXPECT_FALSE(g.JustTapped());
    EXPECT_FALSE(g.SwipedX());
    EXPECT_GT(g.VelocityX(), 0.0);
    EXPECT_LT(g.VelocityX(), 0.001) << "the wrapped elapsed time is about 49 days";
    TClock::UseRealTime();
}

TEST_F(GestureTime, TwoTouchesWithinHalfASecondMakeADoubleTouch)
{
    TGestureRecognizer g;
    g.TouchDown(0, 0);
    TClock::Advance(200);
    g.TouchDown(50, 0);
    // The last touch ends 499 ms after the first began, just inside the half second.
    TClock::Advance(299);
    g.MouseDown(0, 0);
    g.MouseUp(0, 0);
    g.TouchUp(0, 0);
    EXPECT_TRUE(g.DoubleTouch());
    EXPECT_FALSE(g.JustTapped()) << "a double touch is no tap";

    // One counted touch leaves the counter at 1, so the next touch is the second one and keeps
    // the first one's time.
    g.TouchDown(0, 0);
    EXPECT_FALSE(g.DoubleTouch());
    g.TouchUp(0, 0);
    TClock::Advance(600);
    g.TouchDown(0, 0);
    g.TouchUp(0, 0);
    EXPECT_FALSE(g.DoubleTouch()) << "600 ms since the first touch";
}

TEST_F(GestureOnScreen, ClickIsATap)
{
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(100, 100));
    TClock::Advance(120);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(103, 98));
    EXPECT_TRUE(Area->Tapped);
    EXPECT_FALSE(Area->SwipedX);
    EXPECT_EQ(Area->LongPresses, 0);
}

TEST_F(GestureOnScreen, HeldPressIsALongPress)
{
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(100, 100));
    // Three steps of 150 ms take 450 ms and stay within 10 units. The next 150 ms reach the 600 at
    // which the long press fires.
    DragTo({ 100, 100 }, { 106, 104 }, 3, 150);
    EXPECT_EQ(Area->LongPresses, 0);
    TClock::Advance(150);
    EXPECT_EQ(Area->LongPresses, 1) << "small moves keep the long press";
    TClock::Advance(500);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(106, 104));
    EXPECT_EQ(Area->LongPresses, 1);
    EXPECT_FALSE(Area->Tapped) << "released 1100 ms after the press";
}

TEST_F(GestureOnScreen, DragAwayCancelsTheLongPress)
{
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(100, 100));
    // The steps are 10 units each. The first is exactly at the limit and changes nothing; the
    // second, 200 ms after the press, cancels the long press.
    DragTo({ 100, 100 }, { 100, 130 }, 3, 100);
    TClock::Advance(1000);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(100, 130));
    EXPECT_EQ(Area->LongPresses, 0);
    EXPECT_FALSE(Area->Tapped);
}

TEST_F(GestureOnScreen, FastDragIsASwipeWithItsVelocity)
{
    struct Case {
        const char* name;
        QPoint to;
        int steps;
        qint64 stepMs;
        bool swipeX;
        bool swipeY;
        double velocityX;
        double velocityY;
    };
    // 200 units in 0.2 s give 1000 a second and 100 in 0.25 s give 400. The last case covers 100
    // units, enough for a swipe, but takes exactly 300 ms and so is none, though its velocity is
    // still reported.
    const Case cases[] = {
        { "left in 200 ms", { 50, 150 }, 4, 50, true, false, -1000, 0 },
        { "down in 250 ms", { 250, 250 }, 5, 50, false, true, 0, 400 },
        { "too slow", { 350, 150 }, 6, 50, false, false, 333.33333, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint from(250, 150);
        QTest::mousePress(Window(), Qt::LeftButton, {}, from);
        DragTo(from, c.to, c.steps, c.stepMs);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, c.to);
        EXPECT_EQ(Area->SwipedX, c.swipeX);
        EXPECT_EQ(Area->SwipedY, c.swipeY);
        EXPECT_NEAR(Area->VelocityX, c.velocityX, 0.001);
        EXPECT_NEAR(Area->VelocityY, c.velocityY, 0.001);
        EXPECT_EQ(Area->LongPresses, 0);
        // Runs past the 600 ms, so a long press timer left going after the release would raise the
        // count checked in the next case.
        TClock::Advance(1000);
    }
}
