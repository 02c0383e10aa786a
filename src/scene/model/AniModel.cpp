/*
 * Moves one numeric property of a scene object along an easing curve, tick by tick. BeforePlay or
 * SetActive looks up the property by name and starts the model; Action then advances it by one
 * tick per call. The model turns its clock into a value and hands it through FOnProcess to
 * ProcessValue, which writes it to the object. When a run ends, FOnFinish clears FActive, the flag
 * that Action tests. The same settings can be saved and loaded as one line of text, or read and
 * set singly by name.
 */
#include "scene/model/AniModel.h"

#include "platform/Rounding.h"
#include "scene/model/AttrText.h"
#include "scene/model/ObjBase.h"
#include "scene/model/PropNames.h"
#include "scene/model/Scene.h"

#include <array>

namespace {

// The two property codes that need the scroll offset. They must agree with the codes that
// PropIDOfName returns for the positions.
constexpr int kXPos = 5;
constexpr int kYPos = 6;

} // namespace

// ---- TAnimationModel ----------------------------------------------------------------------------

TAnimationModel::TAnimationModel() { UpdateCurve(); }

void TAnimationModel::Assign(const TAnimationModel& Source)
{
    FDuration = Source.FDuration;
    FInverse = Source.FInverse;
    FAutoReverse = Source.FAutoReverse;
    FLoop = Source.FLoop;
    FAnimationType = Source.FAnimationType;
    FInterpolation = Source.FInterpolation;
    FStartFloat = Source.FStartFloat;
    FStopFloat = Source.FStopFloat;
    FStartFromCurrent = Source.FStartFromCurrent;
    // FCurve depends on the two fields copied above, so it has to be chosen anew. Both setters do
    // the same.
    UpdateCurve();
}

void TAnimationModel::SetDuration(std::uint32_t Value)
{
    if (Value == FDuration)
        return;
    // Every duration set here passes the lower limit in Start and can be divided by. A running
    // clock is not touched: if a forward run stands at 8 and the duration becomes 5, the next tick
    // clamps the time to 5 and treats it as the end.
    FDuration = Value < 5 ? 5 : Value;
}

void TAnimationModel::SetInterpolation(TInterpolationType Value)
{
    FInterpolation = Value;
    UpdateCurve();
}

void TAnimationModel::SetAnimationType(TAnimationType Value)
{
    FAnimationType = Value;
    UpdateCurve();
}

void TAnimationModel::SetAnimationTypeIndex(int Value)
{
    if (Value >= 0 && Value <= 2)
        SetAnimationType(TAnimationType(Value));
}

void TAnimationModel::SetInterpolationIndex(int Value)
{
    // The limits protect the curve table: the last interpolation, 10, with the last type, 2, is
    // entry 32 of 33.
    if (Value >= 0 && Value <= 10)
        SetInterpolation(TInterpolationType(Value));
}

void TAnimationModel::UpdateCurve()
{
    // Built once, on the first call, and shared by every model, so FCurve stays valid for the
    // whole run of the program and no model owns it. Interpolation 2 with type 1 is entry 2 * 3 +
    // 1 = 7.
    static const auto curves = [] {
        std::array<QEasingCurve, 33> all;
        for (int i = 0; i < 11; ++i)
            for (int t = 0; t < 3; ++t) {
                QEasingCurve& c = all[std::size_t(i * 3 + t)];
                c = EasingCurveOf(TInterpolationType(i), TAnimationType(t));
                // The framework's defaults for an amplitude, period and overshoot of 0: the change
                // (1), 0.3 of the duration, 1.70158.
                c.setAmplitude(1.0);
                c.setPeriod(0.3);
                c.setOvershoot(1.70158);
            }
        return all;
    }();
    FCurve = &curves[std::size_t(int(FInterpolation) * 3 + int(FAnimationType))];
}

double TAnimationModel::GetNormalizedTime() const
{
    if (FDuration == 0)
        return 0;
    return FCurve->valueForProgress(double(FTime) / double(FDuration));
}

void TAnimationModel::Start()
{
    if (FDuration < 2)
        return;
    // The tick count marks that a single back-and-forth run has turned round. Looping runs never
    // read it.
    if (!FLoop)
        FTickCount = 0;
    // The direction flips during a back-and-forth run, so the chosen one is kept aside. A restart
    // in mid-run takes it back, since saving at that moment could store the flipped direction.
    if (FAutoReverse) {
        if (FRunning)
            FInverse = FSavedInverse;
        else
            FSavedInverse = FInverse;
    }
    FRunning = true;
    FTime = FInverse ? float(FDuration) : 0.0f;
    // The first value must be fetched before the first step, which already calculates with
    // FStartFloat.
    FirstFrame();
    ProcessAnimation();
}

void TAnimationModel::ProcessTick(float, float deltaTime)
{
    if (!FRunning || FPause)
        return;
    // Example for duration 10 with auto-reverse, no loop and steps of 1: tick 10 reaches the end,
    // sets the count to 1 and turns round; tick 20 is back at 0, finds the count used and ends the
    // run.
    FTime = FInverse ? FTime - deltaTime : FTime + deltaTime;
    const float duration = float(FDuration);
    if (FTime >= duration) {
        FTime = duration;
        if (FLoop) {
            // A loop without auto-reverse jumps to the other end before the value is calculated,
            // so the tick that reaches 10 of 10 already shows the value for time 0.
            if (FAutoReverse)
                FInverse = true;
            else
                FTime = 0;
        } else if (!FAutoReverse) {
            FRunning = false;
        } else if (FTickCount == 0) {
            FTickCount = 1;
            FInverse = true;
        } else {
            FRunning = false;
        }
    } else if (FTime <= 0) {
        FTime = 0;
        if (FLoop) {
            if (FAutoReverse)
                FInverse = false;
            else
                FTime = duration;
        } else if (FAutoReverse && FTickCount == 0) {
            FTickCount = 1;
            FInverse = false;
        } else {
            FRunning = false;
        }
    }
    // The value of the last tick is applied before the finish is reported, so the object has its
    // end value when FOnFinish runs.
    ProcessAnimation();
    if (!FRunning) {
        if (FAutoReverse)
            FInverse = FSavedInverse;
        DoFinish();
    }
}

void TAnimationModel::Stop()
{
    if (!FRunning)
        return;
    // The saved direction comes back first, because it decides which end counts as the last. A
    // forward model stops at its full duration even if it was on its way back.
    if (FAutoReverse)
        FInverse = FSavedInverse;
    FTime = FInverse ? 0.0f : float(FDuration);
    ProcessAnimation();
    FRunning = false;
    DoFinish();
}

void TAnimationModel::StopAtCurrent()
{
    if (!FRunning)
        return;
    if (FAutoReverse)
        FInverse = FSavedInverse;
    // The clock goes to the end as in Stop, but ProcessAnimation is not called, so the property
    // keeps the value it last received.
    FTime = FInverse ? 0.0f : float(FDuration);
    FRunning = false;
    DoFinish();
}

void TAnimationModel::FirstFrame()
{
    // The callback receives FStartFloat by reference, so the value it finds replaces the start
    // value that was set.
    if (FStartFromCurrent && FOnGetFirstFrame)
        FOnGetFirstFrame(this, FStartFloat);
}

void TAnimationModel::ProcessAnimation()
{
    // From 10 to 30, with an eased fraction of 0.3, the value is 10 + 20 * 0.3 = 16. A curve that
    // overshoots goes past the stop value; nothing is clamped here.
    if (FOnProcess)
        FOnProcess(this, float(FStartFloat + (FStopFloat - FStartFloat) * GetNormalizedTime()));
}

void TAnimationModel::DoFinish()
{
    if (FOnFinish)
        FOnFinish(this);
}

// ---- TDGAnimator --------------------------------------------------------------------------------

TDGAnimator::TDGAnimator(TDGObjBase* Obj)
    : FAniName(QStringLiteral("Nonamed"))
    , FObj(Obj)
{
    CreateModel();
}

TDGAnimator::TDGAnimator(TDGObjBase* Obj, const QString& AData)
    : FObj(Obj)
{
    CreateModel();
    SetDataString(AData);
}

TDGAnimator::~TDGAnimator() { FObj = nullptr; }

void TDGAnimator::CreateModel()
{
    // The callbacks hold this animator's address, which is why the class must not be copied.
    FModel.FOnGetFirstFrame = [this](TAnimationModel*, float& value) { GetFirstValue(value); };
    FModel.FOnProcess = [this](TAnimationModel*, float value) { ProcessValue(value); };
    // A finished animator must be switched on again to run again.
    FModel.FOnFinish = [this](TAnimationModel*) { FActive = false; };
}

// The name is looked up at each start, so a name changed in between takes effect then; -1 marks a
// property that cannot be driven.
void TDGAnimator::ResolveProperty() { FPropIdx = FPropname.isEmpty() ? -1 : PropIDOfName(FPropname); }

void TDGAnimator::BeforePlay()
{
    if (!FActive)
        return;
    // FActive may already be true from the data text, and SetActive would return early for it, so
    // the model is started directly. Without an object or a known property the animator switches
    // itself off.
    ResolveProperty();
    if (!FObj || FPropIdx < 0)
        FActive = false;
    else
        FModel.Start();
}

void TDGAnimator::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    // An animator without an object or scene counts as being designed: the flag is kept, but no
    // clock starts until BeforePlay.
    const bool designing = !FObj || !FObj->Scene() || FObj->Scene()->Designing();
    if (Value && !designing) {
        ResolveProperty();
        if (!FObj || FPropIdx < 0)
            FActive = false;
        else
            FModel.Start();
        return;
    }
    FModel.StopAtCurrent();
}

void TDGAnimator::Action()
{
    // Time is counted in calls, not in milliseconds: a duration of 10 takes ten calls in one
    // direction.
    if (FActive && FModel.Running())
        FModel.ProcessTick(FModel.CurrentTime(), 1);
}

// The position codes of an unlocked object are stored with the scroll offset added; the animator
// works in scene coordinates without it.
static QPointF scrollOffsetOf(const TDGObjBase* obj)
{
    const TDGScene* scene = obj->Scene();
    if (!scene || obj->Locked())
        return QPointF(0, 0);
    return QPointF(scene->PositionX(), scene->PositionY());
}

void TDGAnimator::GetFirstValue(float& AValue)
{
    if (!FObj || FPropIdx < 0)
        return;
    double number = 0;
    QString text;
    TDGObjBase* obj = nullptr;
    // A property that is not a number starts from 0, without the scroll correction.
    if (FObj->GetValue(FPropIdx, number, text, obj) != vtNumber) {
        AValue = 0;
        return;
    }
    const QPointF offset = scrollOffsetOf(FObj);
    // With a stored x of 150 and a scroll of 100 the animation starts at 50. ProcessValue adds the
    // scroll of the moment back, so the object keeps its course while the scene scrolls.
    if (FPropIdx == kXPos)
        number -= offset.x();
    else if (FPropIdx == kYPos)
        number -= offset.y();
    AValue = float(number);
}

void TDGAnimator::ProcessValue(float Value)
{
    if (!FObj || FPropIdx < 0)
        return;
    const QPointF offset = scrollOffsetOf(FObj);
    double value = Value;
    if (FPropIdx == kXPos)
        value += offset.x();
    else if (FPropIdx == kYPos)
        value += offset.y();
    FObj->SetValue(FPropIdx, value, QString(), nullptr);
}

QString TDGAnimator::GetDataString() const
{
    const TAnimationModel& m = FModel;
    QString text;
    const auto add = [&text](const QString& part) {
        text += part;
        text += u';';
    };
    add(FAniName);
    add(FPropname);
    add(BoolToAttr(FActive));
    add(FloatToAttr(m.StartValue()));
    add(FloatToAttr(m.StopValue()));
    add(BoolToAttr(m.StartFromCurrent()));
    add(QString::number(m.Duration()));
    add(BoolToAttr(m.AutoReverse()));
    add(BoolToAttr(m.Loop()));
    add(QString::number(m.GetAnimationTypeIndex()));
    add(QString::number(m.GetInterpolationIndex()));
    return text;
}

void TDGAnimator::SetDataString(const QString& st)
{
    // The closing ";" of GetDataString yields no extra part. Line breaks separate parts as well.
    const QStringList parts = SplitLines(st, u';');
    const auto has = [&parts](int i) { return i < parts.size(); };
    TAnimationModel& m = FModel;
    if (has(0))
        FAniName = parts[0];
    if (has(1))
        FPropname = parts[1];
    // The flag is set directly, so loading neither starts nor stops the model.
    if (has(2))
        FActive = AttrToBool(parts[2]);
    if (has(3))
        m.SetStartValue(AttrToSingleDef(parts[3], 0));
    if (has(4))
        m.SetStopValue(AttrToSingleDef(parts[4], 0));
    if (has(5))
        m.SetStartFromCurrent(AttrToBool(parts[5]));
    // Unreadable text gives 10 and a negative number gives 0, which SetDuration raises to 5.
    if (has(6))
        m.SetDuration(std::uint32_t(std::max(0, AttrToIntDef(parts[6], 10))));
    if (has(7))
        m.SetAutoReverse(AttrToBool(parts[7]));
    if (has(8))
        m.SetLoop(AttrToBool(parts[8]));
    if (has(9))
        m.SetAnimationTypeIndex(AttrToIntDef(parts[9], 0));
    if (has(10))
        m.SetInterpolationIndex(AttrToIntDef(parts[10], 0));
}

bool TDGAnimator::SetValueString(const QString& propName, float AValue)
{
    // The return value tells whether the name is known, not whether the value was taken: a type of
    // 7 is ignored and still answers true.
    TAnimationModel& m = FModel;
    const auto is = [&propName](const char16_t* name) { return propName.compare(QStringView(name), Qt::CaseInsensitive) == 0; };
    if (is(u"Start"))
        m.SetStartValue(AValue);
    else if (is(u"Stop"))
        m.SetStopValue(AValue);
    else if (is(u"StartFromCurrent"))
        m.SetStartFromCurrent(AValue != 0);
    else if (is(u"AutoReverse"))
        m.SetAutoReverse(AValue != 0);
    else if (is(u"Loop"))
        m.SetLoop(AValue != 0);
    else if (is(u"Duration"))
        m.SetDuration(std::uint32_t(std::max(0, RoundHalfEven(AValue))));
    else if (is(u"Type"))
        m.SetAnimationTypeIndex(RoundHalfEven(AValue));
    else if (is(u"Interpolation"))
        m.SetInterpolationIndex(RoundHalfEven(AValue));
    else
        return false;
    return true;
}

float TDGAnimator::GetValueString(const QString& propName) const
{
    // Switches are returned as 1 or 0, which SetValueString accepts again.
    const TAnimationModel& m = FModel;
    const auto is = [&propName](const char16_t* name) { return propName.compare(QStringView(name), Qt::CaseInsensitive) == 0; };
    if (is(u"Start"))
        return m.StartValue();
    if (is(u"Stop"))
        return m.StopValue();
    if (is(u"StartFromCurrent"))
        return m.StartFromCurrent() ? 1 : 0;
    if (is(u"AutoReverse"))
        return m.AutoReverse() ? 1 : 0;
    if (is(u"Loop"))
        return m.Loop() ? 1 : 0;
    if (is(u"Duration"))
        return float(m.Duration());
    if (is(u"Type"))
        return float(m.GetAnimationTypeIndex());
    if (is(u"Interpolation"))
        return float(m.GetInterpolationIndex());
    return -1;
}
