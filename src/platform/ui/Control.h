#pragma once
// Base of the program's own controls: a QWidget with float bounds, the framework's mouse, key and
// focus handlers with logical coordinates, a hit-test shape, opacity for its own painting and the
// framework's events. Controls override the virtual handlers below, not Qt's event handlers.

#include "platform/ui/ShiftState.h"

#include <QFlags>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;


TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});

class TControl : public QWidget {
public:
    explicit TControl(QWidget* parent = nullptr);

    // Bounds in the parent's logical coordinates. The widget's geometry is each value rounded half
    // to even; a size below 0 counts as 0. Geometry set from outside (a layout, resize) is taken
    // back into the bounds.
    QRectF BoundsRect() const;
    void SetBounds(const QRectF& r);
    void SetBounds(float x, float y, float w, float h) { SetBounds(QRectF(x, y, w, h)); }
    QPointF Position() const { return BoundsRect().topLeft(); }
    void SetPosition(const QPointF& p) { SetBounds(QRectF(p, BoundsRect().size())); }
    float Width() const { return float(BoundsRect().width()); }
    void SetWidth(float w);
    float Height() const { return float(BoundsRect().height()); }
    void SetHeight(float h);
    QRectF LocalRect() const { return QRectF(QPointF(0, 0), BoundsRect().size()); }

    // A focusable control takes the focus when pressed (in MouseDown); a tab stop also by Tab.
    bool CanFocus() const { return FCanFocus; }
    void SetCanFocus(bool value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    bool IsFocused() const { return hasFocus(); }
    // The focus came by the keyboard (Tab, Shift+Tab, a shortcut, or a key handler that moved it),
    // not by a press or the window's activation: the control shows it.
    bool FocusVisible() const { return hasFocus() && FFocusShown; }

    // Without hit testing the control lets every mouse event through to what lies below it.
    bool HitTest() const { return FHitTest; }
    void SetHitTest(bool value);
    // The control's shape, in local coordinates: presses outside it go on to the parent.
    virtual bool PointInObject(const QPointF& local) const;

    // Own opacity, 0 ... 1, applied when the control paints (a container of plain Qt widgets uses
    // SetContainerOpacity instead). The absolute opacity multiplies in the absolute opacity of the
    // nearest TControl ancestor and, where a disabled branch begins, DisabledOpacity.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float value);
    float DisabledOpacity() const { return FDisabledOpacity; }
    void SetDisabledOpacity(float value);
    float AbsoluteOpacity() const;

    // Draws the control and its shown children onto a painter whose origin is the control's top
    // left, as render() with DrawChildren would, without a paint event and a painter for each:
    // controls by their paint, any other widget (or one with an effect) by a picture that render()
    // makes of it. Only for a tree whose controls draw through Paint and leave paintEvent as it is.
    void PaintTree(QPainter& painter);
    // Just the shown children, as PaintTree draws them.
    static void PaintChildren(QPainter& painter, QWidget& parent);
    // What the paint event draws, without the children, onto a painter at the control's top left.
    void PaintOwn(QPainter& painter);

    // Starts the trigger animations among the control's children whose trigger names the state
    // (for "Pressed": "IsPressed=true" or "IsPressed=false") with the value the state has now.
    void StartTriggerAnimation(const QString& state);

    // A left press that began on the control is in progress.
    bool IsPressed() const { return FPressed; }
    bool IsMouseOver() const { return FMouseOver; }
    // A press captures the mouse by itself until its release; Capture holds it beyond that, and
    // the captured control hears every press, inside its shape or not.
    void Capture();
    void ReleaseCapture();
    bool IsCaptured() const;

    // Absolute coordinates are those of the control's window; screen coordinates are global.
    QPointF LocalToAbsolute(const QPointF& p) const;
    QPointF AbsoluteToLocal(const QPointF& p) const;
    QPointF LocalToScreen(const QPointF& p) const;
    QPointF ScreenToLocal(const QPointF& p) const;

    // Nested updates, passed on to TControl children; EndUpdate of the outermost one is where a
    // control that deferred its redraw does it.
    void BeginUpdate();
    virtual void EndUpdate();
    bool IsUpdating() const { return FUpdating > 0; }

    std::function<void(TControl* sender)> OnClick;
    std::function<void(TControl* sender)> OnDblClick;
    std::function<void(TControl* sender, Qt::MouseButton button, TShiftState shift, float x, float y)> OnMouseDown;
    std::function<void(TControl* sender, TShiftState shift, float x, float y)> OnMouseMove;
    std::function<void(TControl* sender, Qt::MouseButton button, TShiftState shift, float x, float y)> OnMouseUp;
    std::function<void(TControl* sender, TShiftState shift, int wheelDelta, bool& handled)> OnMouseWheel;
    std::function<void(TControl* sender)> OnMouseEnter;
    std::function<void(TControl* sender)> OnMouseLeave;
    // key is a Qt::Key, keyChar the printable character the key typed (or null); a handler that
    // takes the key sets both to 0.
    std::function<void(TControl* sender, int& key, QChar& keyChar, TShiftState shift)> OnKeyDown;
    std::function<void(TControl* sender, int& key, QChar& keyChar, TShiftState shift)> OnKeyUp;
    std::function<void(TControl* sender)> OnEnter;
    std::function<void(TControl* sender)> OnExit;
    std::function<void(TControl* sender)> OnResize;
    // Around the control's own painting: OnPainting before it, OnPaint after it.
    std::function<void(TControl* sender, QPainter& painter, const QRectF& rect)> OnPainting;
    std::function<void(TControl* sender, QPainter& painter, const QRectF& rect)> OnPaint;

protected:
    // The framework's handlers. Each base version does the framework's part (focus on press, the
    // events above); an override calls it where its control's algorithm says "the framework's
    // handler". A double click arrives as MouseDown with TShiftFlag::Double, then DblClick.
    virtual void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y);
    virtual void MouseMove(TShiftState shift, float x, float y);
    virtual void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y);
    // Runs before MouseUp; calls Click when the left press began here, was no double click and
    // ends inside the control's shape.
    virtual void MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y);
    virtual void MouseWheel(TShiftState shift, int wheelDelta, bool& handled);
    virtual void Click();
    // Ends the press before its release does, for a control that decides its click itself.
    void EndPress() { FPressed = false; }
    // Whether the left press now held is the second of a double click.
    bool IsDoubleClick() const { return FDoubleClick; }
    virtual void DblClick();
    virtual void MouseEnter();
    virtual void MouseLeave();
    // A key left unhandled (key or keyChar not 0) goes on to the parent widget.
    virtual void KeyDown(int& key, QChar& keyChar, TShiftState shift);
    virtual void KeyUp(int& key, QChar& keyChar, TShiftState shift);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Resize();
    // SetBounds of a hidden control: Qt holds its resize event back until it is shown, so a
    // control whose state follows its size brings that state up to date here.
    virtual void HiddenBoundsChanged();
    // The control's own drawing, in logical coordinates; the painter's opacity is AbsoluteOpacity.
    virtual void Paint(QPainter& painter);
    // The step after painting; calls OnPaint.
    virtual void DoPaint(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PressEvent(QMouseEvent* event, bool isDouble);
    void UpdateFocusPolicy();

    // Kept in step with the widget's geometry whenever that is set from outside.
    mutable QRectF FBounds;
    float FOpacity { 1.0f };
    float FDisabledOpacity { 0.6f };
    int FUpdating { 0 };
    // Whether the focus last arrived by the keyboard; a window's return to the front keeps it.
    bool FFocusShown { false };
    bool FCanFocus { false };
    bool FTabStop { true };
    bool FHitTest { true };
    bool FPressed { false };
    bool FDoubleClick { false };
    // The press last handled, so that the double click Qt sends after it does not press again.
    quint64 FLastPressTime { 0 };
    Qt::MouseButton FLastPressButton { Qt::NoButton };
    bool FMouseOver { false };
    Qt::MouseButtons FButtonsDown;
};
