/*
 * Moves a frame number along a range on a timer and paints that frame of a lent image. The idle,
 * the pressed and a caller's own animation go through Animate, which records the range and starts
 * the timer; AnimationTick then steps the frame and applies the loop style at the ends. Pressing
 * switches to the pressed settings and releasing to the idle ones, each replacing the range before
 * it.
 */
#include "controls/AnimateButton.h"

#include "controls/DEXImage.h"

#include <QPainter>

#include <algorithm>

void TAnimateButtonAnimateInfo::AssignTo(TAnimateButtonAnimateInfo* Dest) const
{
    if (!Dest || Dest == this)
        return;
    Dest->FStartFrame = FStartFrame;
    Dest->FEndFrame = FEndFrame;
    Dest->FInterval = FInterval;
    Dest->FLoopStyle = FLoopStyle;
}

TAnimateButton::TAnimateButton(QWidget* parent)
    : TControl(parent)
    , FNormal(std::make_unique<TAnimateButtonAnimateInfo>())
    , FPressed(std::make_unique<TAnimateButtonAnimateInfo>())
{
    SetCanFocus(false);
    FTimer.SetEnabled(false);
    FTimer.OnTimer = [this] { AnimationTick(); };
}

TAnimateButton::~TAnimateButton() = default;

void TAnimateButton::SetImage(TDEXImage* Value)
{
    FImage.Set(this, Value, [this] { update(); });
    if (!Value)
        return;
    if (Value->Width() > 0 && Value->Height() > 0)
        SetBounds(QRectF(Position(), QSizeF(Value->Width(), Value->Height())));
}

void TAnimateButton::Animate(int AFrom, int ATo, int AInterval, TAnimateButtonSpriteStyle AStyle)
{
    AFrom = std::max(AFrom, 0);
    ATo = std::max(ATo, 0);
    // The limits apply before the comparison below: with 5 frames a request for 0 to 9 becomes 0
    // to 4, and counts as a repeat if 0 to 4 is recorded.
    if (FImage) {
        AFrom = std::min(AFrom, FImage->Count() - 1);
        ATo = std::min(ATo, FImage->Count() - 1);
    }
    // The range stays recorded after an abssOnce run has ended, so asking for it again does
    // nothing until StopAnimation or another range replaces it.
    if (AFrom == FFrameFrom && ATo == FFrameTo)
        return;
    FTimer.SetEnabled(false);
    FSpriteStyle = AStyle;
    FFrameFrom = AFrom;
    FFrameTo = ATo;
    FCurrentFrame = AFrom;
    update();
    // A single frame needs no timer, so abssOnce reports no end for it.
    if (AFrom == ATo)
        return;
    FIncreasement = AFrom < ATo ? 1 : -1;
    // The interval is cut to 16 bits, so 65566 runs as 30.
    FTimer.SetInterval(int(std::uint16_t(AInterval)));
    FTimer.SetEnabled(true);
}

void TAnimateButton::AnimateWith(const TAnimateButtonAnimateInfo& info)
{
    Animate(info.startFrame(), info.endFrame(), info.interval(), info.loopStyle());
}

void TAnimateButton::StartAnimation() { AnimateWith(*FNormal); }

void TAnimateButton::StopAnimation()
{
    FTimer.SetEnabled(false);
    FFrameFrom = 0;
    FFrameTo = 0;
    FCurrentFrame = 0;
    update();
}

void TAnimateButton::AnimationTick()
{
    const int shown = FCurrentFrame;
    const int next = FCurrentFrame + FIncreasement;
    FCurrentFrame = next;
    // Past a limit means beyond it in the direction of the step.
    const auto passes = [this](int frame, int limit) { return FIncreasement > 0 ? frame > limit : frame < limit; };
    switch (FSpriteStyle) {
    // Turning round steps off the limit at once: in 0 to 3, the tick after 3 computes 4, reverses
    // and shows 2. Animate starts the timer for two frames or more, so this stays inside the
    // range.
    case abssReturn: {
        const int forward = FFrameFrom < FFrameTo ? 1 : -1;
        const int limit = FIncreasement == forward ? FFrameTo : FFrameFrom;
        if (passes(next, limit)) {
            // Each end is shown once a pass: 0 1 2 3 2 1 0 1 ...
            FIncreasement = -FIncreasement;
            FCurrentFrame = limit + FIncreasement;
        }
        break;
    }
    case abssCycle:
        if (passes(next, FFrameTo))
            FCurrentFrame = FFrameFrom;
        break;
    case abssOnce:
        // The end is noticed one tick after the last frame appears, so that frame has had its
        // interval. The handler comes last, with the timer already off, so it can start another
        // animation.
        if (passes(next, FFrameTo)) {
            FCurrentFrame = FFrameTo;
            FTimer.SetEnabled(false);
            if (FCurrentFrame != shown)
                update();
            if (OnAnimationEnd)
                OnAnimationEnd(this);
            return;
        }
        break;
    }
    if (FCurrentFrame != shown)
        update();
}

void TAnimateButton::SetFrameIndex(int Value)
{
    if (!FImage || FImage->IsEmpty())
        return;
    Value = std::clamp(Value, 0, FImage->Count() - 1);
    if (Value == FCurrentFrame)
        return;
    FCurrentFrame = Value;
    update();
}

void TAnimateButton::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    FLeftDown = true;
    // With the default pressed range of 0 to 0, a running idle animation stops at frame 0 until
    // the release.
    AnimateWith(*FPressed);
}

void TAnimateButton::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (FLeftDown) {
        FLeftDown = false;
        AnimateWith(*FNormal);
    }
    TControl::MouseUp(button, shift, x, y);
}

void TAnimateButton::Paint(QPainter& painter)
{
    if (!FImage || FImage->IsEmpty() || FCurrentFrame >= FImage->Count())
        return;
    // The painter already carries the absolute opacity.
    FImage->DrawInRect(painter, LocalRect(), 100, FCurrentFrame, 1, 1);
}

void TAnimateButton::AssignTo(QObject* Dest) const
{
    auto* dest = dynamic_cast<TAnimateButton*>(Dest);
    if (!dest || dest == this)
        return;
    // Qt hides a widget when its parent changes, so visibility is settled further down, after this
    // call.
    dest->setParent(parentWidget());
    FNormal->AssignTo(dest->FNormal.get());
    FPressed->AssignTo(dest->FPressed.get());
    dest->setEnabled(isEnabled());
    dest->SetOpacity(Opacity());
    // Visible is the button's own flag, not whether its window shows: only an explicit hide is
    // copied as hidden, and a button without a parent is not opened as a window.
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        dest->hide();
    else if (dest->parentWidget())
        dest->show();
    dest->setCursor(cursor());
    dest->setToolTip(toolTip());
    dest->SetImage(FImage);
    dest->OnClick = OnClick;
    dest->OnMouseDown = OnMouseDown;
    dest->OnMouseMove = OnMouseMove;
    dest->OnMouseUp = OnMouseUp;
    dest->OnAnimationEnd = OnAnimationEnd;
    // SetImage above gives the target the image's size, so the real bounds go last.
    dest->SetBounds(BoundsRect());
}
