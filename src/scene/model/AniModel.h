#pragma once
// Animation without scripts: TAnimationModel, a clock counted in frame ticks that eases a value
// from a start to a stop value, once, back and forth or in a loop; TDGAnimator, which drives one
// property of one scene object with such a clock.
//
//   stopped --Start--> running --ProcessTick (end reached, not looping)--> stopped
//                      running --Stop / StopAtCurrent--> stopped
// Every end runs DoFinish; a paused model ignores its ticks.

#include "platform/ui/FloatAnimation.h"

#include <QEasingCurve>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TDGObjBase;

class TAnimationModel {
public:
    TAnimationModel();
    virtual ~TAnimationModel() = default;

    // Copies the settings (duration as stored, directions, loop, curve, values), not the run.
    void Assign(const TAnimationModel& Source);

    std::uint32_t Duration() const { return FDuration; }
    // An unchanged value is ignored; below 5 becomes 5.
    void SetDuration(std::uint32_t Value);
    float CurrentTime() const { return FTime; }
    bool Inverse() const { return FInverse; }
    void SetInverse(bool Value) { FInverse = Value; }
    bool Loop() const { return FLoop; }
    void SetLoop(bool Value) { FLoop = Value; }
    bool Pause() const { return FPause; }
    void SetPause(bool Value) { FPause = Value; }
    bool Running() const { return FRunning; }
    bool AutoReverse() const { return FAutoReverse; }
    void SetAutoReverse(bool Value) { FAutoReverse = Value; }
    float StartValue() const { return FStartFloat; }
    void SetStartValue(float Value) { FStartFloat = Value; }
    float StopValue() const { return FStopFloat; }
    void SetStopValue(float Value) { FStopFloat = Value; }
    bool StartFromCurrent() const { return FStartFromCurrent; }
    void SetStartFromCurrent(bool Value) { FStartFromCurrent = Value; }
    TInterpolationType Interpolation() const { return FInterpolation; }
    void SetInterpolation(TInterpolationType Value);
    TAnimationType AnimationType() const { return FAnimationType; }
    void SetAnimationType(TAnimationType Value);
    // Positions in the two lists; values outside them are ignored.
    int GetAnimationTypeIndex() const { return int(FAnimationType); }
    void SetAnimationTypeIndex(int Value);
    int GetInterpolationIndex() const { return int(FInterpolation); }
    void SetInterpolationIndex(int Value);
    // The eased fraction of the current time; 0 for a duration of 0.
    double GetNormalizedTime() const;

    // Nothing for a duration below 2 ticks.
    void Start();
    // Advances a running, unpaused model by deltaTime ticks; time is not used.
    void ProcessTick(float time, float deltaTime);
    // End the run, with the end value applied or where the value stands.
    void Stop();
    void StopAtCurrent();

    virtual void FirstFrame();
    virtual void ProcessAnimation();
    void DoFinish();

    std::function<void(TAnimationModel* Sender, float& AValue)> FOnGetFirstFrame;
    std::function<void(TAnimationModel* Sender, float Value)> FOnProcess;
    std::function<void(TAnimationModel* Sender)> FOnFinish;

private:
    void UpdateCurve();

    std::int32_t FTickCount { 0 };
    std::uint32_t FDuration { 10 };
    float FTime { 0 };
    bool FInverse { false };
    bool FSavedInverse { false };
    bool FLoop { false };
    bool FPause { false };
    bool FRunning { false };
    TInterpolationType FInterpolation { TInterpolationType::Linear };
    TAnimationType FAnimationType { TAnimationType::In };
    bool FAutoReverse { false };
    float FStartFloat { 0 };
    float FStopFloat { 0 };
    bool FStartFromCurrent { false };
    // One shared curve for each interpolation and type: models are ticked every frame, and many.
    const QEasingCurve* FCurve { nullptr };
};

class TDGAnimator {
public:
    // Named "Nonamed", switched off.
    explicit TDGAnimator(TDGObjBase* Obj);
    // Unnamed, switched off, then the data text.
    TDGAnimator(TDGObjBase* Obj, const QString& AData);
    ~TDGAnimator();
    TDGAnimator(const TDGAnimator&) = delete;
    TDGAnimator& operator=(const TDGAnimator&) = delete;

    const QString& AnimationName() const { return FAniName; }
    void SetAnimationName(const QString& Value) { FAniName = Value; }
    const QString& PropertyName() const { return FPropname; }
    void SetPropertyName(const QString& Value) { FPropname = Value; }
    int PropIdx() const { return FPropIdx; }
    TAnimationModel& Model() { return FModel; }
    const TAnimationModel& Model() const { return FModel; }
    TDGObjBase* Object() const { return FObj; }

    void ResolveProperty();
    // When the scene starts playing.
    void BeforePlay();
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // One tick.
    void Action();

    // "name;property;active;start;stop;fromCurrent;duration;autoReverse;loop;type;interpolation;"
    QString GetDataString() const;
    // Parts by position; a missing part leaves its value.
    void SetDataString(const QString& st);
    // "Start", "Stop", "StartFromCurrent", "AutoReverse", "Loop", "Duration", "Type",
    // "Interpolation" (any case); false for another name.
    bool SetValueString(const QString& propName, float AValue);
    // -1 for another name.
    float GetValueString(const QString& propName) const;

private:
    void CreateModel();
    void GetFirstValue(float& AValue);
    void ProcessValue(float Value);

    QString FAniName;
    bool FActive { false };
    TDGObjBase* FObj { nullptr };
    QString FPropname;
    int FPropIdx { -1 };
    // Held in place: the frame step reaches every model once per tick.
    TAnimationModel FModel;
};
