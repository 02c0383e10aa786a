#include "platform/ui/Control.h"

#include "platform/ui/FloatAnimation.h"

#include "platform/Rounding.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QGraphicsEffect>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Key presses being handled by controls just now: a focus moved by one of their handlers came
// from the keyboard. GUI thread only.
int gKeyDispatch = 0;

TShiftState ShiftStateOf(const QSinglePointEvent* event)
{
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    const QPointingDevice* device = event->pointingDevice();
    if (device && device->type() == QInputDevice::DeviceType::TouchScreen)
        shift |= TShiftFlag::Touch;
    return shift;
}

// The printable character a key typed; control characters (Backspace, Return, Ctrl+C) are left
// to their keys.
QChar KeyCharOf(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return QChar();
    const QChar c = text.at(0);
    return (c.unicode() < 32 || c.unicode() == 127) ? QChar() : c;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift |= TShiftFlag::Shift;
    if (modifiers & Qt::AltModifier)
        shift |= TShiftFlag::Alt;
    if (modifiers & Qt::ControlModifier)
        shift |= TShiftFlag::Ctrl;
    if (buttons & Qt::LeftButton)
        shift |= TShiftFlag::Left;
    if (buttons & Qt::RightButton)
        shift |= TShiftFlag::Right;
    if (buttons & Qt::MiddleButton)
        shift |= TShiftFlag::Middle;
    return shift;
}

TControl::TControl(QWidget* parent)
    : QWidget(parent)
    , FBounds(geometry())
{
    // Hover moves reach MouseMove as the framework's do, for hot tracking.
    setMouseTracking(true);
    UpdateFocusPolicy();
}

QRectF TControl::BoundsRect() const
{
    // Geometry set from outside (a layout, resize, move) wins over the float bounds it no longer
    // matches; hidden widgets get no resize or move events, so this is checked on every read.
    const QRect g = geometry();
    if (RoundHalfEven(FBounds.x()) != g.x())
        FBounds.moveLeft(g.x());
    if (RoundHalfEven(FBounds.y()) != g.y())
        FBounds.moveTop(g.y());
    if (RoundHalfEven(FBounds.width()) != g.width())
        FBounds.setWidth(g.width());
    if (RoundHalfEven(FBounds.height()) != g.height())
        FBounds.setHeight(g.height());
    return FBounds;
}

void TControl::SetWidth(float w)
{
    const QRectF b = BoundsRect();
    SetBounds(QRectF(b.x(), b.y(), w, b.height()));
}

void TControl::SetHeight(float h)
{
    const QRectF b = BoundsRect();
    SetBounds(QRectF(b.x(), b.y(), b.width(), h));
}

void TControl::SetBounds(const QRectF& r)
{
    FBounds = QRectF(r.x(), r.y(), std::max(0.0, r.width()), std::max(0.0, r.height()));
    setGeometry(QRect(RoundHalfEven(FBounds.x()), RoundHalfEven(FBounds.y()), RoundHalfEven(FBounds.width()),
        RoundHalfEven(FBounds.height())));
    if (!isVisible())
        HiddenBoundsChanged();
}

void TControl::HiddenBoundsChanged() { }

void TControl::SetCanFocus(bool value)
{
    FCanFocus = value;
    UpdateFocusPolicy();
}

void TControl::SetTabStop(bool value)
{
    FTabStop = value;
    UpdateFocusPolicy();
}

void TControl::UpdateFocusPolicy()
{
    // Focus by press is given in MouseDown, at the point the framework gives it, so Qt's own
    // click focus (which comes before the press handler) stays off.
    setFocusPolicy(FCanFocus && FTabStop ? Qt::TabFocus : Qt::NoFocus);
}

void TControl::SetHitTest(bool value)
{
    FHitTest = value;
    setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

bool TControl::PointInObject(const QPointF& local) const
{
    const QRectF r = LocalRect();
    return local.x() >= r.left() && local.y() >= r.top() && local.x() < r.right() && local.y() < r.bottom();
}

void TControl::SetOpacity(float value)
{
    value = Clamp01(value);
    if (value == FOpacity)
        return;
    FOpacity = value;
    update();
}

void TControl::SetDisabledOpacity(float value)
{
    value = Clamp01(value);
    if (value == FDisabledOpacity)
        return;
    FDisabledOpacity = value;
    if (!isEnabled())
        update();
}

float TControl::AbsoluteOpacity() const
{
    const TControl* parentControl = nullptr;
    for (const QWidget* w = parentWidget(); w && !parentControl; w = w->parentWidget())
        parentControl = dynamic_cast<const TControl*>(w);
    float result = FOpacity;
    if (parentControl)
        result *= parentControl->AbsoluteOpacity();
    // A disabled branch dims once, at its top control, not again at every level below it.
    if (!isEnabled() && (!parentControl || parentControl->isEnabled()))
        result *= FDisabledOpacity;
    return result;
}

void TControl::Capture() { grabMouse(); }

void TControl::ReleaseCapture()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

bool TControl::IsCaptured() const { return QWidget::mouseGrabber() == this || FButtonsDown != Qt::NoButton; }

QPointF TControl::LocalToAbsolute(const QPointF& p) const { return mapTo(window(), p); }

QPointF TControl::AbsoluteToLocal(const QPointF& p) const { return mapFrom(window(), p); }

QPointF TControl::LocalToScreen(const QPointF& p) const { return mapToGlobal(p); }

QPointF TControl::ScreenToLocal(const QPointF& p) const { return mapFromGlobal(p); }

void TControl::BeginUpdate()
{
    ++FUpdating;
    for (QObject* child : children())
        if (auto* control = dynamic_cast<TControl*>(child))
            control->BeginUpdate();
}

void TControl::EndUpdate()
{
    if (FUpdating == 0)
        return;
    for (QObject* child : children())
        if (auto* control = dynamic_cast<TControl*>(child))
            control->EndUpdate();
    --FUpdating;
}

void TControl::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (FCanFocus && !hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    } else if (hasFocus() && FFocusShown) {
        // A press on the focused control: the pointer is in use, the focus need not show.
        FFocusShown = false;
        update();
    }
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, float x, float y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseClick(Qt::MouseButton button, TShiftState /*shift*/, float x, float y)
{
    if (button == Qt::LeftButton && FPressed && !FDoubleClick && isEnabled() && PointInObject(QPointF(x, y)))
        Click();
}

void TControl::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, handled);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TControl::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, keyChar, shift);
}

void TControl::KeyUp(int& key, QChar& keyChar, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, keyChar, shift);
}

void TControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::Paint(QPainter& /*painter*/) { }

void TControl::DoPaint(QPainter& painter)
{
    if (OnPaint)
        OnPaint(this, painter, LocalRect());
}

void TControl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    PaintOwn(painter);
}

void TControl::PaintOwn(QPainter& painter)
{
    painter.setOpacity(AbsoluteOpacity());
    if (OnPainting)
        OnPainting(this, painter, LocalRect());
    Paint(painter);
    DoPaint(painter);
}

namespace {

// render() readies a widget that is not shown as if it were: its window polished, the move and
// resize events it held back sent, its children laid out while they count as shown. Asked for one
// pixel and no children, it does all of that and next to no drawing.
void PrepareToPaint(QWidget& widget)
{
    if (widget.isVisible())
        return;
    static QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    widget.render(&pixel, QPoint(), QRegion(0, 0, 1, 1), {});
}

// A plain widget is rendered into a picture of its own and the picture drawn: render() onto a
// painter that is itself painting a widget places and clips by that widget, not by the painter.
void RenderPlain(QPainter& painter, QWidget& widget)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage picture(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.drawImage(QPoint(), picture);
}

void PaintShownChildren(QPainter& painter, QWidget& parent);

QWidget* ShownChild(QObject* object)
{
    auto* child = qobject_cast<QWidget*>(object);
    return child && !child->isWindow() && !child->isHidden() && !child->size().isEmpty() ? child : nullptr;
}

// AContained: the caller saved the painter's state and restores it right after.
void PaintControlTree(QPainter& painter, TControl& control, bool AContained)
{
    // Nothing is drawn after a control that shows no children, so the caller's state holds it.
    const QObjectList& children = control.children();
    const bool alone = AContained && std::none_of(children.begin(), children.end(), ShownChild);
    if (!alone)
        painter.save();
    if (control.autoFillBackground())
        painter.fillRect(control.rect(), control.palette().brush(control.backgroundRole()));
    control.PaintOwn(painter);
    if (alone)
        return;
    painter.restore();
    PaintShownChildren(painter, control);
}

void PaintShownChildren(QPainter& painter, QWidget& parent)
{
    for (QObject* object : parent.children()) {
        QWidget* child = ShownChild(object);
        if (!child)
            continue;
        // Each child starts from the parent's state, clipped to its own rectangle within the parent's.
        painter.save();
        painter.translate(child->pos());
        painter.setClipRect(QRect(QPoint(), child->size()), Qt::IntersectClip);
        // A widget with an effect is drawn through the effect, which render() applies.
        if (auto* control = dynamic_cast<TControl*>(child); control && !child->graphicsEffect())
            PaintControlTree(painter, *control, true);
        else
            RenderPlain(painter, *child);
        painter.restore();
    }
}

} // namespace

void TControl::PaintTree(QPainter& painter)
{
    PrepareToPaint(*this);
    PaintControlTree(painter, *this, false);
}

void TControl::PaintChildren(QPainter& painter, QWidget& parent)
{
    PrepareToPaint(parent);
    PaintShownChildren(painter, parent);
}

void TControl::PressEvent(QMouseEvent* event, bool isDouble)
{
    const QPointF p = event->position();
    // A control holding the capture hears every press, wherever it falls.
    if (QWidget::mouseGrabber() != this && !PointInObject(p)) {
        event->ignore();
        return;
    }
    event->accept();
    // Qt may send the second press of a double click both as a press and as a double click
    // with the same time stamp: the double click then only marks the press it follows.
    if (isDouble && FLastPressButton == event->button() && FLastPressTime == event->timestamp()) {
        FLastPressButton = Qt::NoButton;
        if (event->button() == Qt::LeftButton)
            FDoubleClick = FPressed;
        DblClick();
        return;
    }
    FLastPressButton = isDouble ? Qt::NoButton : event->button();
    FLastPressTime = event->timestamp();
    FButtonsDown = event->buttons();
    if (event->button() == Qt::LeftButton) {
        FPressed = true;
        FDoubleClick = isDouble;
    }
    TShiftState shift = ShiftStateOf(event);
    if (isDouble)
        shift |= TShiftFlag::Double;
    MouseDown(event->button(), shift, float(p.x()), float(p.y()));
    if (isDouble)
        DblClick();
}

void TControl::mousePressEvent(QMouseEvent* event) { PressEvent(event, false); }

void TControl::mouseDoubleClickEvent(QMouseEvent* event) { PressEvent(event, true); }

void TControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    MouseMove(ShiftStateOf(event), float(p.x()), float(p.y()));
    event->accept();
}

void TControl::StartTriggerAnimation(const QString& state)
{
    bool value = false;
    if (state == u"Pressed")
        value = FPressed;
    else if (state == u"MouseOver")
        value = FMouseOver;
    else if (state == u"Focused")
        value = hasFocus();
    else
        return;
    const QString wanted = QStringLiteral("Is%1=%2").arg(state, value ? QStringLiteral("true") : QStringLiteral("false"));
    for (QObject* child : children())
        if (auto* animation = dynamic_cast<TFloatAnimation*>(child))
            if (animation->Trigger.split(u';').contains(wanted, Qt::CaseInsensitive))
                animation->Start();
}

void TControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    const TShiftState shift = ShiftStateOf(event);
    FLastPressButton = Qt::NoButton;
    MouseClick(event->button(), shift, float(p.x()), float(p.y()));
    MouseUp(event->button(), shift, float(p.x()), float(p.y()));
    if (event->button() == Qt::LeftButton) {
        FPressed = false;
        FDoubleClick = false;
    }
    FButtonsDown = event->buttons();
    event->accept();
}

void TControl::wheelEvent(QWheelEvent* event)
{
    bool handled = false;
    MouseWheel(ShiftStateOf(event), event->angleDelta().y(), handled);
    event->setAccepted(handled);
}

void TControl::enterEvent(QEnterEvent* event)
{
    FMouseOver = true;
    MouseEnter();
    QWidget::enterEvent(event);
}

void TControl::leaveEvent(QEvent* event)
{
    FMouseOver = false;
    MouseLeave();
    QWidget::leaveEvent(event);
}

void TControl::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    QChar keyChar = KeyCharOf(event);
    ++gKeyDispatch;
    KeyDown(key, keyChar, ShiftStateOf(event->modifiers()));
    --gKeyDispatch;
    event->setAccepted(key == 0 && keyChar.isNull());
}

void TControl::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    QChar keyChar = KeyCharOf(event);
    KeyUp(key, keyChar, ShiftStateOf(event->modifiers()));
    event->setAccepted(key == 0 && keyChar.isNull());
}

void TControl::focusInEvent(QFocusEvent* event)
{
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        FFocusShown = true;
        break;
    default:
        FFocusShown = gKeyDispatch > 0;
        break;
    }
    QWidget::focusInEvent(event);
    DoEnter();
}

void TControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    DoExit();
}

void TControl::resizeEvent(QResizeEvent* /*event*/) { Resize(); }

void TControl::changeEvent(QEvent* event)
{
    // The disabled opacity shows at once.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
