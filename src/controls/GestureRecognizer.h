#pragma once
// Turns the press, moves and release of one pointer into taps, long presses and fast swipes with
// their velocity, plus the two-finger double touch. Controls forward their own mouse handlers to
// it and read the results right after MouseUp.

#include "platform/ui/Timer.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <functional>

class TGestureRecognizer : public QObject {
public:
    using TLongPressedEvent = std::function<void(QObject* sender)>;

    explicit TGestureRecognizer(QObject* owner = nullptr);

    // Milliseconds since local midnight, 0 ... 86,399,999, from the UI clock.
    static qint64 MilisecondOfNow();

    // Starts a press at (X, Y), the caller's local coordinates. With a handler the long-press
    // timer starts; an empty handler replaces any handler left from before.
    void MouseDown(float X, float Y, TLongPressedEvent ALongPressedEvent = {});
    // A move of more than 10 units from the press point cancels the pending long press.
    void MouseMove(float X, float Y);
    // Ends the press and decides tap, swipes and velocities.
    void MouseUp(float X, float Y);
    // Measures the press in progress afresh from now and (X, Y).
    void ResetMouseDown(float X, float Y);
    // A press in progress has lasted more than 600 ms (polled; moving does not clear it).
    bool LongPressed() const;
    void DiscardLongPress();

    void TouchDown(float X, float Y);
    void TouchMove(float X, float Y);
    void TouchUp(float X, float Y);

    bool JustTapped() const { return FTapped == 1 && !FDoubleTouch; }
    bool SwipedX() const { return FFastX; }
    bool SwipedY() const { return FFastY; }
    // Units per second, positive towards growing x or y.
    double VelocityX() const { return FVelocityX; }
    double VelocityY() const { return FVelocityY; }
    // Release point minus press point.
    QSizeF Distance() const;
    bool DoubleTouch() const { return FDoubleTouch; }
    QPointF DownedPos() const { return downPoint; }
    const TLongPressedEvent& OnLongPressed() const { return FOnLongPressed; }
    void SetOnLongPressed(TLongPressedEvent handler) { FOnLongPressed = std::move(handler); }

    // The long-press timer, for callers that watch its ticks (Tag counts them per press).
    const TTimer& Timer() const { return FTimer; }

private:
    void TimerTick();

    bool FPressing { false };
    TTimer FTimer;
    // Times are milliseconds of the day as unsigned 32-bit numbers, so a press across midnight
    // gives a wrapped, very large elapsed time.
    std::uint32_t downTime { 0 };
    std::uint32_t upTime { 0 };
    QPointF downPoint;
    QPointF upPoint;
    int FTapped { -1 }; // -1 undecided, 0 no tap, 1 tap
    bool FFastX { false };
    bool FFastY { false };
    double FVelocityX { 0 };
    double FVelocityY { 0 };
    std::uint32_t FTouchTime { 0 };
    int FTouchCount { 0 };
    bool FDoubleTouch { false };
    TLongPressedEvent FOnLongPressed;
};

// The one recogniser every control feeds; it holds the state of one pointer, so a control that
// presses before another's release takes the press over.
TGestureRecognizer& GlobalGestureRecognizer();
