/*
 * Drives one float through a setter, from an optional delay to a single reported end. Start
 * reaches Begin directly or by the delay timer; Begin hands the values to QVariantAnimation, whose
 * signals come back into Write and Finish. FRunning spans both the delay and the motion, and
 * Finish acts only while it is set, so stopping twice reports once.
 */
#include "platform/ui/FloatAnimation.h"

#include "platform/ui/Timer.h"

#include <QVariantAnimation>

#include <cmath>

QEasingCurve EasingCurveOf(TInterpolationType interpolation, TAnimationType type)
{
    // Each row: the In, Out and InOut curve of one interpolation.
    static constexpr QEasingCurve::Type Curves[][3] = {
        { QEasingCurve::Linear, QEasingCurve::Linear, QEasingCurve::Linear },
        { QEasingCurve::InQuad, QEasingCurve::OutQuad, QEasingCurve::InOutQuad },
        { QEasingCurve::InCubic, QEasingCurve::OutCubic, QEasingCurve::InOutCubic },
        { QEasingCurve::InQuart, QEasingCurve::OutQuart, QEasingCurve::InOutQuart },
        { QEasingCurve::InQuint, QEasingCurve::OutQuint, QEasingCurve::InOutQuint },
        { QEasingCurve::InSine, QEasingCurve::OutSine, QEasingCurve::InOutSine },
        { QEasingCurve::InExpo, QEasingCurve::OutExpo, QEasingCurve::InOutExpo },
        { QEasingCurve::InCirc, QEasingCurve::OutCirc, QEasingCurve::InOutCirc },
        { QEasingCurve::InElastic, QEasingCurve::OutElastic, QEasingCurve::InOutElastic },
        { QEasingCurve::InBack, QEasingCurve::OutBack, QEasingCurve::InOutBack },
        { QEasingCurve::InBounce, QEasingCurve::OutBounce, QEasingCurve::InOutBounce },
    };
    // The enum values index the table, so its rows and columns must keep the order of both enums:
    // Cubic with Out is [2][1], OutCubic.
    return QEasingCurve(Curves[int(interpolation)][int(type)]);
}

double InterpolateFraction(TInterpolationType interpolation, TAnimationType type, double t)
{
    return EasingCurveOf(interpolation, type).valueForProgress(t);
}

TFloatAnimation::TFloatAnimation(QObject* parent, std::function<void(float)> setter, std::function<float()> getter)
    : QObject(parent)
    , FSetter(std::move(setter))
    , FGetter(std::move(getter))
    , FAnimation(std::make_unique<QVariantAnimation>())
    , FDelayTimer(std::make_unique<TTimer>())
{
    FDelayTimer->SetEnabled(false);
    FDelayTimer->OnTimer = [this] {
        // Switched off before Begin: a zero duration finishes inside Begin, and an OnFinish that
        // calls Start may set the timer again, which switching off afterwards would cancel.
        FDelayTimer->SetEnabled(false);
        Begin();
    };
    QObject::connect(FAnimation.get(), &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (FRunning)
            Write(v.toFloat());
    });
    QObject::connect(FAnimation.get(), &QVariantAnimation::finished, this, [this] { Finish(); });
}

TFloatAnimation::~TFloatAnimation()
{
    // No callbacks into an owner that is going away.
    FRunning = false;
    FAnimation->stop();
}

void TFloatAnimation::Start()
{
    // Stopping short of the end emits no finished signal, so a restart drops the old run without
    // an OnFinish.
    FAnimation->stop();
    FDelayTimer->SetEnabled(false);
    FRunning = true;
    const int delayMs = int(std::lround(std::max(0.0f, Delay) * 1000.0f));
    if (delayMs > 0) {
        FDelayTimer->SetInterval(delayMs);
        FDelayTimer->SetEnabled(true);
        return;
    }
    Begin();
}

void TFloatAnimation::Begin()
{
    // Read here and not in Start, so a value changed during the delay is picked up; it overwrites
    // StartValue.
    if (StartFromCurrent && FGetter)
        StartValue = FGetter();
    // Whole milliseconds, negative counting as 0: 0.2 gives 200, while 0.0004 rounds to 0 and
    // jumps straight to the stop value.
    const int durationMs = int(std::lround(std::max(0.0f, Duration) * 1000.0f));
    if (durationMs <= 0) {
        Write(StopValue);
        Finish();
        return;
    }
    FAnimation->setStartValue(StartValue);
    FAnimation->setEndValue(StopValue);
    FAnimation->setDuration(durationMs);
    FAnimation->setEasingCurve(EasingCurveOf(Interpolation, AnimationType));
    FAnimation->start();
}

void TFloatAnimation::Stop()
{
    if (!FRunning)
        return;
    FAnimation->stop();
    FDelayTimer->SetEnabled(false);
    Write(StopValue);
    Finish();
}

// During the delay this run has written nothing yet, so the value stays untouched.
void TFloatAnimation::StopAtCurrent()
{
    if (!FRunning)
        return;
    FAnimation->stop();
    FDelayTimer->SetEnabled(false);
    Finish();
}

void TFloatAnimation::Write(float value)
{
    if (FSetter)
        FSetter(value);
    if (OnProcess)
        OnProcess(this);
}

void TFloatAnimation::Finish()
{
    if (!FRunning)
        return;
    // Cleared before the handler, so an OnFinish that calls Start keeps its new run.
    FRunning = false;
    if (OnFinish)
        OnFinish(this);
}
