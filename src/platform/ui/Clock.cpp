#include "platform/ui/Clock.h"

#include "platform/LocalTime.h"
#include "platform/ui/Clock_p.h"
#include "platform/ui/Timer.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qint64 MsPerDay = 86'400'000;

QElapsedTimer& Monotonic()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// Hands Qt's animation timer the manual time, so animations move only when the test says so.
class TManualAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return isRunning() ? TClock::NowMs() - FStartMs : 0; }
    void Step()
    {
        if (isRunning())
            advance();
    }

protected:
    void start() override
    {
        FStartMs = TClock::NowMs();
        QAnimationDriver::start();
    }

private:
    qint64 FStartMs { 0 };
};

struct TClockState {
    bool Manual { false };
    qint64 NowMs { 0 };
    QDate DayAtSwitch;
    qint64 DayMsAtSwitch { 0 };
    qint64 NowMsAtSwitch { 0 };
    qint64 NextOrder { 0 };
    std::vector<TTimer*> Timers;
    std::unique_ptr<TManualAnimationDriver> Driver;
};

TClockState& State()
{
    static TClockState state;
    return state;
}

// Qt's animation timer starts and stops through queued calls (two hops to start an animation, one
// to stop the timer when the last one ends). They are delivered before time moves, so an animation
// starts at the present moment, and at each switch of time, so no stale tick carries over.
void DeliverQueuedAnimationCalls()
{
    if (!QCoreApplication::instance())
        return;
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Manual time's local moment: the day and time it was switched to, moved on by Advance.
QDateTime ManualLocalNow()
{
    const TClockState& s = State();
    const qint64 ms = s.DayMsAtSwitch + (s.NowMs - s.NowMsAtSwitch);
    return QDateTime(s.DayAtSwitch.addDays(ms / MsPerDay), QTime::fromMSecsSinceStartOfDay(int(ms % MsPerDay)));
}

void MoveTo(qint64 ms)
{
    TClockState& s = State();
    DeliverQueuedAnimationCalls();
    s.NowMs = std::max(s.NowMs, ms);
    if (s.Driver)
        s.Driver->Step();
}

} // namespace

qint64 TClock::NowMs()
{
    const TClockState& s = State();
    return s.Manual ? s.NowMs : Monotonic().elapsed();
}

qint64 TClock::MillisecondOfDay()
{
    const TClockState& s = State();
    if (!s.Manual)
        return QTime::currentTime().msecsSinceStartOfDay();
    return (s.DayMsAtSwitch + (s.NowMs - s.NowMsAtSwitch)) % MsPerDay;
}

void TClock::UseManualTime(QTime timeOfDay, QDate day)
{
    TClockState& s = State();
    if (!s.Manual) {
        DeliverQueuedAnimationCalls();
        s.NowMs = Monotonic().elapsed();
        s.Manual = true;
        s.Driver = std::make_unique<TManualAnimationDriver>();
        s.Driver->install();
    }
    s.NowMsAtSwitch = s.NowMs;
    s.DayMsAtSwitch = timeOfDay.isValid() ? timeOfDay.msecsSinceStartOfDay() : 0;
    s.DayAtSwitch = day.isValid() ? day : ManualDay();
    SetLocalTimeSource(&ManualLocalNow);
    for (TTimer* t : s.Timers)
        t->Arm();
}

void TClock::UseRealTime()
{
    TClockState& s = State();
    if (!s.Manual)
        return;
    DeliverQueuedAnimationCalls();
    s.Manual = false;
    SetLocalTimeSource(nullptr);
    if (s.Driver) {
        s.Driver->uninstall();
        s.Driver.reset();
    }
    for (TTimer* t : s.Timers)
        t->Arm();
}

bool TClock::IsManual() { return State().Manual; }

void TClock::Advance(qint64 ms)
{
    TClockState& s = State();
    if (!s.Manual || ms < 0)
        return;
    const qint64 target = s.NowMs + ms;
    for (;;) {
        // A handler may create, delete or re-arm timers, so the next one is looked up afresh.
        TTimer* next = nullptr;
        for (TTimer* t : s.Timers) {
            if (!t->Running() || t->FDue > target)
                continue;
            if (!next || t->FDue < next->FDue || (t->FDue == next->FDue && t->FOrder < next->FOrder))
                next = t;
        }
        if (!next)
            break;
        MoveTo(next->FDue);
        next->FDue += next->FInterval;
        next->FOrder = s.NextOrder++;
        next->Tick(); // may delete the timer
    }
    MoveTo(target);
}

void ClockRegisterTimer(TTimer* t) { State().Timers.push_back(t); }
void ClockUnregisterTimer(TTimer* t)
{
    auto& v = State().Timers;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}
qint64 ClockNextOrder() { return State().NextOrder++; }
