/*
 * Times a press from MouseDown to MouseUp and classifies it on release by its duration and travel.
 * MouseDown stores the start time and point and clears the earlier results; MouseUp works out tap,
 * swipes and velocities, which the getters then report. When a handler was given, a timer runs
 * beside this and calls it unless movement or release stops the timer first. The touch methods
 * keep a count and a time of their own and meet the pointer results only in JustTapped.
 */
#include "controls/GestureRecognizer.h"

#include "platform/ui/Clock.h"

#include <cmath>

namespace {

constexpr int LongPressTickMs = 100;
// The sixth tick, about 600 ms after the press.
constexpr int LongPressTicks = 5;
constexpr double LongPressMs = 600;
constexpr double LongPressSlop = 10;
constexpr std::uint32_t TapMaxMs = 1000;
constexpr double TapSlop = 8;
constexpr std::uint32_t SwipeMaxMs = 300;
constexpr double SwipeMinDistance = 88;
constexpr qint64 DoubleTouchMaxMs = 500;

std::uint32_t Now() { return std::uint32_t(TGestureRecognizer::MilisecondOfNow()); }

} // namespace

TGestureRecognizer::TGestureRecognizer(QObject* owner)
    : QObject(owner)
{
    FTimer.SetEnabled(false);
    FTimer.SetInterval(LongPressTickMs);
    FTimer.OnTimer = [this] { TimerTick(); };
}

qint64 TGestureRecognizer::MilisecondOfNow() { return qint64(std::uint32_t(TClock::MillisecondOfDay())); }

void TGestureRecognizer::MouseDown(float X, float Y, TLongPressedEvent ALongPressedEvent)
{
    FPressing = true;
    downTime = Now();
    downPoint = QPointF(X, Y);
    FTapped = -1;
    FFastX = false;
    FFastY = false;
    FVelocityX = 0;
    FVelocityY = 0;
    FOnLongPressed = std::move(ALongPressedEvent);
    FTimer.Tag = 0;
    if (FOnLongPressed)
        FTimer.SetEnabled(true);
}

void TGestureRecognizer::MouseMove(float X, float Y)
{
    if (std::abs(downPoint.x() - double(X)) > LongPressSlop || std::abs(downPoint.y() - double(Y)) > LongPressSlop)
        FTimer.SetEnabled(false);
}

void TGestureRecognizer::MouseUp(float X, float Y)
{
    FTimer.SetEnabled(false);
    if (!FPressing) {
        // A stray release: no tap, but the swipe of the last real release stays readable.
        FTapped = 0;
        return;
    }
    FPressing = false;
    upTime = Now();
    upPoint = QPointF(X, Y);
    // Unsigned subtraction: a press held across midnight wraps to a huge value, fails both time
    // limits and counts as neither tap nor swipe.
    const std::uint32_t elapsed = upTime - downTime;
    const double dx = upPoint.x() - downPoint.x();
    const double dy = upPoint.y() - downPoint.y();
    // Released after 200 ms with dx 5 and dy 3, the press is a tap. With dx 100 it is a swipe
    // along x instead, at 500 units per second.
    FTapped = (elapsed < TapMaxMs && std::abs(dx) < TapSlop && std::abs(dy) < TapSlop) ? 1 : 0;
    FFastX = elapsed < SwipeMaxMs && std::abs(dx) > SwipeMinDistance;
    FFastY = elapsed < SwipeMaxMs && std::abs(dy) > SwipeMinDistance;
    const double seconds = double(elapsed) / 1000.0;
    // A release in the same millisecond as the press would divide by zero.
    if (seconds > 0) {
        FVelocityX = double(float(dx)) / seconds;
        FVelocityY = double(float(dy)) / seconds;
    } else {
        FVelocityX = 0;
        FVelocityY = 0;
    }
}

void TGestureRecognizer::ResetMouseDown(float X, float Y)
{
    // The long-press timer and its tick count run on; only the measured start moves.
    downTime = Now();
    downPoint = QPointF(X, Y);
}

bool TGestureRecognizer::LongPressed() const
{
    // Signed, so a press from before midnight polled after it is no long press.
    return FPressing && double(qint64(Now()) - qint64(downTime)) > LongPressMs;
}

void TGestureRecognizer::DiscardLongPress() { FTimer.SetEnabled(false); }

void TGestureRecognizer::TouchDown(float /*X*/, float /*Y*/)
{
    FDoubleTouch = false;
    // Only the first finger sets the time, so the limit in TouchUp covers the span from the first
    // finger down to the first one lifted.
    if (FTouchCount == 0)
        FTouchTime = Now();
    ++FTouchCount;
}

void TGestureRecognizer::TouchMove(float /*X*/, float /*Y*/) { }

void TGestureRecognizer::TouchUp(float /*X*/, float /*Y*/)
{
    if (FTouchCount != 2)
        return;
    if (qint64(Now()) - qint64(FTouchTime) < DoubleTouchMaxMs)
        FDoubleTouch = true;
    FTouchCount = 0;
}

QSizeF TGestureRecognizer::Distance() const
{
    return QSizeF(float(upPoint.x() - downPoint.x()), float(upPoint.y() - downPoint.y()));
}

void TGestureRecognizer::TimerTick()
{
    ++FTimer.Tag;
    if (FTimer.Tag <= LongPressTicks)
        return;
    // Stopped before the handler runs, so that a timer started by a new press inside the handler
    // stays on.
    FTimer.SetEnabled(false);
    // A copy: the handler may start a new press, which replaces the stored one.
    const TLongPressedEvent handler = FOnLongPressed;
    if (handler)
        handler(this);
}

TGestureRecognizer& GlobalGestureRecognizer()
{
    static TGestureRecognizer recognizer;
    return recognizer;
}
