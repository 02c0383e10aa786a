#pragma once
// The framework's float animation: moves one float value from StartValue (or its current value)
// to StopValue over Duration seconds, after Delay seconds, eased by Interpolation and
// AnimationType. Runs on QVariantAnimation, so it follows TClock like every Qt animation.

#include <QEasingCurve>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QVariantAnimation;
class TTimer;

enum class TInterpolationType {
    Linear,
    Quadratic,
    Cubic,
    Quartic,
    Quintic,
    Sinusoidal,
    Exponential,
    Circular,
    Elastic,
    Back,
    Bounce,
};

enum class TAnimationType { In, Out, InOut };

// The framework's easing: the eased fraction of t (0 ... 1) for an interpolation and type.
QEasingCurve EasingCurveOf(TInterpolationType interpolation, TAnimationType type);
double InterpolateFraction(TInterpolationType interpolation, TAnimationType type, double t);

class TFloatAnimation : public QObject {
public:
    // setter writes the animated value; getter reads it for StartFromCurrent and may be empty.
    TFloatAnimation(QObject* parent, std::function<void(float)> setter, std::function<float()> getter = {});
    ~TFloatAnimation() override;

    float StartValue { 0.0f };
    float StopValue { 0.0f };
    // Take the start value from the getter when the animation (after its delay) begins.
    bool StartFromCurrent { false };
    float Duration { 0.2f }; // seconds
    float Delay { 0.0f };    // seconds
    TInterpolationType Interpolation { TInterpolationType::Linear };
    TAnimationType AnimationType { TAnimationType::In };
    // The framework's trigger, "IsPressed=true" and the like: the owning control starts the
    // animation when that state of it changes to the value (TControl::StartTriggerAnimation).
    QString Trigger;

    // Starts from the beginning, also when already running. A duration near 0 writes the stop
    // value and finishes at once.
    void Start();
    // Writes the stop value, then finishes. Nothing when not running.
    void Stop();
    // Finishes where the value is. Nothing when not running.
    void StopAtCurrent();
    bool Running() const { return FRunning; }

    // After each value written.
    std::function<void(TFloatAnimation* sender)> OnProcess;
    // Once for every run that ends: at its end, by Stop or by StopAtCurrent.
    std::function<void(TFloatAnimation* sender)> OnFinish;

private:
    void Begin();
    void Write(float value);
    void Finish();

    std::function<void(float)> FSetter;
    std::function<float()> FGetter;
    std::unique_ptr<QVariantAnimation> FAnimation;
    std::unique_ptr<TTimer> FDelayTimer;
    bool FRunning { false };
};
