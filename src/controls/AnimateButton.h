#pragma once
// An image button that plays frames of an image list on a timer: one frame range while idle and
// another while pressed, each with its own frame interval and looping style.

#include "controls/DEXImage.h"
#include "platform/ui/Control.h"
#include "platform/ui/Timer.h"

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

// abssReturn plays forward and back, abssCycle restarts at the first frame, abssOnce stops at
// the last.
enum TAnimateButtonSpriteStyle { abssReturn, abssCycle, abssOnce };

// One animation: a frame range, milliseconds a frame, and what happens at the end of the range.
class TAnimateButtonAnimateInfo {
public:
    TAnimateButtonAnimateInfo() = default;

    // Copies the four values into Dest; a null target is left alone.
    void AssignTo(TAnimateButtonAnimateInfo* Dest) const;

    std::uint16_t startFrame() const { return FStartFrame; }
    void setStartFrame(std::uint16_t Value) { FStartFrame = Value; }
    std::uint16_t endFrame() const { return FEndFrame; }
    void setEndFrame(std::uint16_t Value) { FEndFrame = Value; }
    std::uint16_t interval() const { return FInterval; }
    void setInterval(std::uint16_t Value) { FInterval = Value; }
    TAnimateButtonSpriteStyle loopStyle() const { return FLoopStyle; }
    void setLoopStyle(TAnimateButtonSpriteStyle Value) { FLoopStyle = Value; }

private:
    std::uint16_t FStartFrame { 0 };
    std::uint16_t FEndFrame { 0 };
    std::uint16_t FInterval { 30 };
    TAnimateButtonSpriteStyle FLoopStyle { abssReturn };
};

class TAnimateButton : public TControl {
public:
    // Never takes the focus; still on frame 0 until an animation starts.
    explicit TAnimateButton(QWidget* parent = nullptr);
    ~TAnimateButton() override;

    // Runs AFrom..ATo (each within 0 ... frame count - 1 once an image is set) every AInterval
    // ms; nothing when that range is running already, whatever the interval and style.
    void Animate(int AFrom, int ATo, int AInterval, TAnimateButtonSpriteStyle AStyle);
    // The idle animation.
    void StartAnimation();
    // Timer off, range and frame 0.
    void StopAnimation();

    // Copies this button's settings, image, handlers and bounds into Dest when it is an animated
    // button; any other target is left unchanged.
    void AssignTo(QObject* Dest) const;

    // The frames, lent; forgotten when destroyed. An image with a size gives the button its size.
    TDEXImage* Image() const { return FImage; }
    void SetImage(TDEXImage* Value);
    // The idle and the pressed animation, owned; the setters copy the values.
    TAnimateButtonAnimateInfo* stateNormal() const { return FNormal.get(); }
    void setStateNormal(const TAnimateButtonAnimateInfo& Value) { Value.AssignTo(FNormal.get()); }
    TAnimateButtonAnimateInfo* statePressed() const { return FPressed.get(); }
    void setStatePressed(const TAnimateButtonAnimateInfo& Value) { Value.AssignTo(FPressed.get()); }

    // The frame shown; setting it needs an image with frames and is clamped to them.
    int FrameIndex() const { return FCurrentFrame; }
    void SetFrameIndex(int Value);

    // The running animation, for screens and tests.
    int FrameFrom() const { return FFrameFrom; }
    int FrameTo() const { return FFrameTo; }
    TAnimateButtonSpriteStyle SpriteStyle() const { return FSpriteStyle; }
    const TTimer& Timer() const { return FTimer; }

    // An abssOnce range reached its end.
    std::function<void(TAnimateButton* Sender)> OnAnimationEnd;

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void Paint(QPainter& painter) override;

private:
    void AnimateWith(const TAnimateButtonAnimateInfo& info);
    void AnimationTick();
    void ShowFrame(int frame);

    TWatchedImage FImage;
    std::unique_ptr<TAnimateButtonAnimateInfo> FNormal;
    std::unique_ptr<TAnimateButtonAnimateInfo> FPressed;
    TAnimateButtonSpriteStyle FSpriteStyle { abssCycle };
    TTimer FTimer;
    int FFrameFrom { 0 };
    int FFrameTo { 0 };
    int FCurrentFrame { 0 };
    int FIncreasement { 1 };
    bool FLeftDown { false };
};
