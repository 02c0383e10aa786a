/*
 * Runs timers, the local date and animations on a clock that stands still until a test moves it.
 * The ManualTime fixture sets noon before each test and gives the real clock back afterwards, so
 * no manual time leaks into the next one. TClock::Advance runs whatever falls due on the way, and
 * the tests read the effects once it returns, without waiting. Intervals and Advance count
 * milliseconds, while a TFloatAnimation takes Duration and Delay in seconds. The easing test at
 * the end needs no clock: it checks the curve function alone.
 */
#include "platform/ui/Clock.h"

#include "platform/LocalTime.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/Timer.h"

#include <QPropertyAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class ManualTime : public ::testing::Test {
protected:
    void SetUp() override { TClock::UseManualTime(QTime(12, 0)); }
    // gtest calls this after a failed test body too, so one failure does not leave the clock
    // stopped for the rest.
    void TearDown() override { TClock::UseRealTime(); }
};

} // namespace

TEST_F(ManualTime, TimersFireAtTheirOwnMomentsInOrder)
{
    std::vector<std::pair<char, qint64>> fired;
    const qint64 t0 = TClock::NowMs();
    TTimer fast;
    fast.SetInterval(100);
    fast.OnTimer = [&] { fired.emplace_back('f', TClock::NowMs() - t0); };
    TTimer slow;
    slow.SetInterval(250);
    slow.OnTimer = [&] { fired.emplace_back('s', TClock::NowMs() - t0); };

    TClock::Advance(99);
    EXPECT_TRUE(fired.empty());
    TClock::Advance(401); // at 500 the slow tick comes first: it was scheduled at 250, the fast one at 400
    // All seven ticks come from the one Advance(401), and each handler reads its own due time from
    // NowMs, not the final 500.
    const std::vector<std::pair<char, qint64>> expected {
        { 'f', 100 }, { 'f', 200 }, { 's', 250 }, { 'f', 300 }, { 'f', 400 }, { 's', 500 }, { 'f', 500 },
    };
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(TClock::NowMs() - t0, 500);
}

TEST_F(ManualTime, TimerChangesRestartTheCountdown)
{
    int ticks = 0;
    TTimer timer;
    timer.SetInterval(100);
    timer.OnTimer = [&] { ++ticks; };
    TClock::Advance(60);
    // Set at 60, so the tick moves from 100 to 160: none at 120, one at 160.
    timer.SetInterval(100); // a new countdown from here
    TClock::Advance(60);
    EXPECT_EQ(ticks, 0);
    TClock::Advance(40);
    EXPECT_EQ(ticks, 1);

    timer.SetEnabled(false);
    TClock::Advance(500);
    EXPECT_EQ(ticks, 1);
    // Enabling starts a full interval too: on at 660, due at 760, whatever was left when it was
    // disabled.
    timer.SetEnabled(true);
    TClock::Advance(99);
    EXPECT_EQ(ticks, 1);
    TClock::Advance(1);
    EXPECT_EQ(ticks, 2);

    timer.SetInterval(0);
    TClock::Advance(1000);
    EXPECT_EQ(ticks, 2) << "an interval of 0 stops the ticks";
}

TEST_F(ManualTime, AHandlerMayStopOrDeleteItsTimer)
{
    int oneShot = 0;
    TTimer once;
    once.SetInterval(100);
    once.OnTimer = [&] {
        ++oneShot;
        once.SetEnabled(false);
    };
    auto doomed = std::make_unique<TTimer>();
    doomed->SetInterval(50);
    int doomedTicks = 0;
    doomed->OnTimer = [&] {
        // Counted first: reset destroys the timer that holds this handler.
        ++doomedTicks;
        doomed.reset();
    };
    // Long enough for 10 ticks of the first timer and 20 of the second, had they gone on.
    TClock::Advance(1000);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(doomedTicks, 1);
}

TEST_F(ManualTime, TimeOfDayFollowsAndWrapsAtMidnight)
{
    TClock::UseManualTime(QTime(23, 59, 59, 900));
    EXPECT_EQ(TClock::MillisecondOfDay(), 86'399'900);
    TClock::Advance(250);
    // 100 ms remain of the day's 86'400'000, so 250 ms end 150 ms into the next.
    EXPECT_EQ(TClock::MillisecondOfDay(), 150);
}

TEST_F(ManualTime, TheLocalDateFollowsIntoTheNextDayAndYear)
{
    EXPECT_EQ(LocalToday(), TClock::ManualDay()) << "a fixed day unless the test names one";
    TClock::UseManualTime(QTime(23, 59, 59, 900), QDate(2024, 12, 31));
    EXPECT_EQ(LocalNow(), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 900)));
    TClock::Advance(100);
    EXPECT_EQ(LocalNow(), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    TClock::Advance(2 * 86'400'000 + 5);
    EXPECT_EQ(LocalNow(), QDateTime(QDate(2025, 1, 3), QTime(0, 0, 0, 5)));
    TClock::UseRealTime();
    // Two clocks are read one after the other, so a second may turn between them.
    EXPECT_LE(std::abs(LocalNow().secsTo(QDateTime::currentDateTime())), 1) << "the wall clock again";
}

TEST_F(ManualTime, QtAnimationsFollowTheClock)
{
    QWidget target;
    QPropertyAnimation slide(&target, "pos");
    slide.setStartValue(QPoint(0, 0));
    slide.setEndValue(QPoint(0, 200));
    slide.setDuration(200);
    slide.start();
    TClock::Advance(50);
    // A quarter of the 200 ms on Qt's default linear curve: 200 * 50 / 200 = 50.
    EXPECT_EQ(target.pos(), QPoint(0, 50));
    TClock::Advance(150);
    EXPECT_EQ(target.pos(), QPoint(0, 200));
    EXPECT_EQ(slide.state(), QAbstractAnimation::Stopped);
}

TEST_F(ManualTime, FloatAnimationRunsItsCourse)
{
    float value = -1;
    int finished = 0;
    TFloatAnimation ani(nullptr, [&](float v) { value = v; });
    ani.StartValue = 0;
    ani.StopValue = 100;
    ani.Duration = 0.2f;
    ani.OnFinish = [&](TFloatAnimation*) { ++finished; };
    ani.Start();
    EXPECT_TRUE(ani.Running());
    TClock::Advance(100);
    EXPECT_NEAR(value, 50, 0.01);
    TClock::Advance(100);
    EXPECT_FLOAT_EQ(value, 100);
    EXPECT_FALSE(ani.Running());
    EXPECT_EQ(finished, 1);
}

TEST_F(ManualTime, FloatAnimationEasesDelaysAndStartsFromTheCurrentValue)
{
    float value = 40;
    TFloatAnimation ani(nullptr, [&](float v) { value = v; }, [&] { return value; });
    ani.StopValue = 140;
    // The getter's value counts when the delay ends, not at Start: from 60 the halfway value is
    // 70, from 40 it would be 52.5.
    ani.StartFromCurrent = true;
    ani.Delay = 0.1f;
    ani.Duration = 0.2f;
    ani.Interpolation = TInterpolationType::Cubic;
    ani.AnimationType = TAnimationType::In;
    ani.Start();
    value = 60; // changed during the delay: the run starts from here
    TClock::Advance(100);
    EXPECT_FLOAT_EQ(value, 60);
    TClock::Advance(100);
    EXPECT_NEAR(value, 60 + 80 * 0.125, 0.01) << "cubic ease-in at half time";
    EXPECT_FLOAT_EQ(ani.StartValue, 60);
}

TEST_F(ManualTime, FloatAnimationStopsAtTheEndOrWhereItIs)
{
    struct Case {
        const char* name;
        bool atCurrent;
        float expected;
    };
    for (const Case c : { Case { "Stop writes the stop value", false, 10 }, Case { "StopAtCurrent keeps it", true, 5 } }) {
        SCOPED_TRACE(c.name);
        float value = 0;
        int finished = 0;
        TFloatAnimation ani(nullptr, [&](float v) { value = v; });
        ani.StopValue = 10;
        ani.Duration = 1;
        ani.OnFinish = [&](TFloatAnimation*) { ++finished; };
        ani.Start();
        TClock::Advance(500);
        // Half of 1 s has passed, so value is about 5 here: Stop jumps on to 10, StopAtCurrent
        // leaves 5. Both count as a finish.
        if (c.atCurrent)
            ani.StopAtCurrent();
        else
            ani.Stop();
        EXPECT_NEAR(value, c.expected, 0.01);
        EXPECT_EQ(finished, 1);
        TClock::Advance(1000);
        EXPECT_NEAR(value, c.expected, 0.01) << "nothing moves after the stop";
        ani.Stop();
        EXPECT_EQ(finished, 1) << "stopping a stopped animation does nothing";
    }
}

TEST(Easing, FractionsOfTheFrameworksCurves)
{
    struct Case {
        const char* name;
        TInterpolationType interpolation;
        TAnimationType type;
        double t;
        double expected;
    };
    // Worked by hand: quadratic out is 1 - 0.5 * 0.5 = 0.75, and cubic in-out below the middle is
    // 4 * 0.25^3 = 0.0625.
    const Case cases[] = {
        { "linear", TInterpolationType::Linear, TAnimationType::InOut, 0.3, 0.3 },
        { "quadratic in", TInterpolationType::Quadratic, TAnimationType::In, 0.5, 0.25 },
        { "quadratic out", TInterpolationType::Quadratic, TAnimationType::Out, 0.5, 0.75 },
        { "cubic in-out", TInterpolationType::Cubic, TAnimationType::InOut, 0.25, 0.0625 },
        { "bounce out ends at 1", TInterpolationType::Bounce, TAnimationType::Out, 1.0, 1.0 },
        { "back in dips below 0", TInterpolationType::Back, TAnimationType::In, 0.2, -0.0465 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(InterpolateFraction(c.interpolation, c.type, c.t), c.expected, 0.001);
    }
}
