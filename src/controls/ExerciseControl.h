#pragma once
// The control half of every exercise and of the owner-drawn list: it hosts one model on a form,
// shows the model's picture, routes presses, moves and releases to it, pans and swipes the content
// on a 2 ms timer, rubber-bands it at the ends, carries a small scroll bar and moves a focused
// edit box out of the way of the on-screen keyboard.

#include "controls/ExerciseModel.h"
#include "platform/ui/Control.h"
#include "platform/ui/Timer.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>

#include <functional>
#include <memory>

class QPainter;
class QScrollBar;
class TDibCanvas;
class TSentenceList;

class TExerciseControl : public TControl {
public:
    // Makes the model of a control for the control's local rectangle (the real size arrives later
    // through Resize).
    using TCreateModel = std::function<std::unique_ptr<TExerciseModel>(TExerciseControl* AControl, const QRectF& ALocal)>;

    // Focusable; the model from ACreateModel (none without one), its events bound; a hidden
    // vertical scroll bar at the right edge; the swipe timer off.
    explicit TExerciseControl(QWidget* AOwner = nullptr, const TCreateModel& ACreateModel = {});
    ~TExerciseControl() override;

    TExerciseModel* Model() const { return FModel.get(); }
    TDibCanvas* DibCanvas() const;
    float CanvasScale() const;
    TExerciseState Status() const;
    int ExerciseHeight() const;
    int ExerciseWidth() const;
    QPointF Origin() const;
    void SetOrigin(const QPointF& Value);
    bool Captured() const { return IsCaptured(); }
    void SetCaptured(bool Value);
    QScrollBar* Scrollbar() const { return FScrollbar; }
    bool EnableUpdate() const;
    void SetEnableUpdate(bool Value);
    bool Doing() const;
    bool Editable() const;
    // The edit box that a kind placed over an answer widget.
    QWidget* FocusedControl() const { return FFocusedControl; }
    void SetFocusedControl(QWidget* Value) { FFocusedControl = Value; }
    int ScrollRange() const { return FScrollRange; }
    const QImage* RequestBitmap() const;
    void SetRequestBitmap(std::unique_ptr<QImage> Value);

    // Copied into the model's font at every change.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    TColor TextColor() const { return FTextColor; }
    // A changed value goes to the model, which is drawn again.
    void SetTextColor(TColor Value);
    bool UseDibFont() const;
    void SetUseDibFont(bool Value);
    Qt::CursorShape HotCursor { Qt::PointingHandCursor };
    Qt::CursorShape DoingCursor { Qt::PointingHandCursor };
    Qt::CursorShape DefaultCursor { Qt::ArrowCursor };
    bool EnablePanning() const { return FEnablePanning; }
    void SetEnablePanning(bool Value) { FEnablePanning = Value; }
    // The colour of the bar's thumb.
    TColor ScrollbarColor() const { return FScrollColor; }
    void SetScrollbarColor(TColor Value);
    // 8 ... 32: the bar's width, or its height when it is horizontal.
    int ScrollbarSize() const { return FScrollSize; }
    void SetScrollbarSize(int Value);
    const TPanelFill& Fill() const;
    void SetFill(const TPanelFill& Value);
    const TPanelStroke& Stroke() const;
    // The bar moves inside the new frame.
    void SetStroke(const TPanelStroke& Value);

    // Gesture state, for the kinds and the tests.
    bool Swiping() const { return FSwiping; }
    bool Bouncing() const { return FBouncing; }
    // The rubber-band offset of the content, each axis -80 ... 80 model units.
    QPoint BouncingPos() const { return FBouncingPos; }
    const TTimer& SwipeTimer() const { return FSwipeTimer; }

    // The model's Refresh.
    void Refresh();
    // The on-screen keyboard covers VKBounds (screen pixels): the focused box moves up out of it.
    void KeyboardShown(const QRect& VKBounds);
    void KeyboardHidden();
    // The focused box in screen coordinates; empty without one.
    QRectF GetFocusedControlAbsoluteRect() const;

    virtual void UpdateControl();
    virtual void Hint();
    virtual void ReDo();
    virtual float Done();
    virtual void Answer();
    virtual bool CanHint() const;
    virtual bool CanDone() const;
    virtual std::unique_ptr<TSentenceList> GetSentences();

    // Fired by the kinds when the learner changes an answer.
    TNotifyEvent OnChanged;
    // Without a handler a long press does nothing.
    TNotifyEvent OnLongPressed;
    TExtendedClickedEvent OnMouseClicked;
    TExerciseSwipeEvent OnSwiping;

protected:
    // Visibility and size go to the model.
    virtual void UpdateModelBounds();
    virtual bool CanPan() const;
    virtual void LongPressed(float X, float Y);
    virtual void StartSwipeHorizontal();
    virtual void StartSwipeVertical();
    virtual void StopSwiping();
    virtual void SwipeTimerTick();
    virtual void DoMouseClicked(TShiftState Shift, float X, float Y);
    virtual void UpdateScrollbar(QObject* Sender, int AMax, int APos, bool AVisible);
    virtual void HorzScrollChanged(QObject* Sender, int Value);
    virtual void VertScrollChanged(QObject* Sender, int Value);
    virtual void OriginChanged(QObject* Sender);
    // Renders the model into its surface and repaints.
    virtual void RefreshContent();
    // The model's picture at the bounce offset; the list paints its row pictures instead.
    virtual void PaintModelPicture(QPainter& painter);
    // Where the focus ring goes while the exercise shows its focus: round the whole control.
    virtual QRectF FocusRingRect() const { return LocalRect(); }

    void StopBouncing();
    // Moves the bar without its change reaching the model.
    void MoveScrollbarTo(int Value);
    // The bar's orientation; the bounce axis follows the caller's choice.
    void SetScrollbarOrientation(Qt::Orientation orientation);
    bool VerticalScroll() const { return FVerticalScroll; }
    void SetVerticalScroll(bool Value) { FVerticalScroll = Value; }
    bool DoubleClicking() const { return FDoubleClicking; }
    // A press is in progress (any button).
    bool LeftDown() const { return FLeftDown; }

    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void Resize() override;
    void HiddenBoundsChanged() override;
    void EndUpdate() override;
    // Saves the painter, clips to the control when there is a fill or frame, then fill, picture
    // and frame.
    void Paint(QPainter& painter) override;
    void DoPaint(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void DoLongPress();
    // Orientation 1 along x, 2 along y; velocity in units per second.
    void StartSwipe(int orientation, double velocity);
    void UpdateBouncing(const QPointF& P);
    void StartBounceBack();
    void ScrollbarChange(int Value);
    void PlaceScrollbar();
    void UpdateScrollbarMargins();
    void ScrollForKeyboard(float h);

    std::unique_ptr<TExerciseModel> FModel;
    TColor FScrollColor { 0x808080 };
    int FScrollSize { 10 };
    QFont FFont;
    TColor FTextColor { 0 };
    QScrollBar* FScrollbar { nullptr };
    QMargins FScrollMargins;
    bool FDisableScrollbarEvent { false };
    int FScrollRange { 0 };
    bool FLeftDown { false };
    bool FDoubleClicking { false };
    bool FEnablePanning { true };
    float Fx { 0 };
    float Fy { 0 };
    double FSwipeDistance { 0 };
    int FSwipeDirection { 0 };
    int FSwipeOrientation { 0 };
    bool FSwiping { false };
    TTimer FSwipeTimer;
    QPointer<QWidget> FFocusedControl;
    float FVKScrollHeight { 0 };
    bool FVerticalScroll { true };
    QPointF FBouncingOrg;
    QPoint FBouncingPos;
    float FBouncingDirection { 1 };
    bool FBouncing { false };
};
