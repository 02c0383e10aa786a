/*
 * Construction and each changed setting end in Arm, which starts or stops the QTimer or, in manual
 * time, records a due moment for TClock.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Clock.h"
#include "platform/ui/Clock_p.h"

TTimer::TTimer(QObject* parent)
    : QObject(parent)
{
    QObject::connect(&FQTimer, &QTimer::timeout, this, [this] { Tick(); });
    ClockRegisterTimer(this);
    Arm();
}

TTimer::~TTimer() { ClockUnregisterTimer(this); }

void TTimer::SetInterval(int ms)
{
    FInterval = ms;
    Arm();
}

void TTimer::SetEnabled(bool enabled)
{
    if (FEnabled == enabled)
        return;
    FEnabled = enabled;
    Arm();
}

void TTimer::Arm()
{
    if (TClock::IsManual()) {
        FQTimer.stop();
        FDue = TClock::NowMs() + FInterval;
        // A new number per arming queues this timer behind those scheduled earlier for the same
        // moment.
        FOrder = ClockNextOrder();
        return;
    }
    if (Running())
        FQTimer.start(FInterval);
    else
        FQTimer.stop();
}

void TTimer::Tick()
{
    if (OnTimer)
        OnTimer();
}
