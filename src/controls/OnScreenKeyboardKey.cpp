/*
 * Draws one keyboard key and turns mouse presses into clicks, including repeated clicks while the
 * left button is held. The key's bounds are stored in logical units and multiplied by FScale only
 * when passed to SetBounds; Paint applies the same factor to the painter, so the drawing code
 * works in logical units too. MouseDown starts the FRepeat timer, and its handler calls Click
 * until the button is released or the key is hidden. The timer and DblClick both go through Click,
 * which is where a key that stays pressed toggles FDown.
 */
#include "controls/OnScreenKeyboardKey.h"

#include "controls/Theme.h"
#include "platform/FontMapping.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// In logical units: the painter is already scaled when the corners are drawn.
constexpr float KeyRadius = 5.0f;

// A tap released within the first delay gives no repeat; a key held for 750 ms repeats at 500, 600
// and 700 ms.
constexpr int RepeatDelayMs = 500;
constexpr int RepeatIntervalMs = 100;

} // namespace

TKeyButton::TKeyButton(QWidget* parent, const QString& name)
    : TControl(parent)
{
    setObjectName(name);
    // The timer stays off until MouseDown finds FRepeatClick set.
    FRepeat.SetEnabled(false);
    FRepeat.OnTimer = [this] {
        // Only the first tick waits the long delay; from here on the short interval applies.
        FRepeat.SetInterval(RepeatIntervalMs);
        Click();
    };
}

void TKeyButton::SetCaption(const QString& value)
{
    // ApplyShift sets the captions of all three letter rows again and again, so unchanged ones
    // must not cost a repaint.
    if (value == FCaption)
        return;
    FCaption = value;
    update();
}

void TKeyButton::SetIcon(TKeyIcon value)
{
    FIcon = value;
    update();
}

void TKeyButton::SetFontSize(float value)
{
    FFontSize = value;
    update();
}

void TKeyButton::SetCaptionColor(const QColor& value)
{
    FCaptionColor = value;
    update();
}

void TKeyButton::SetDown(bool value)
{
    if (value == FDown)
        return;
    FDown = value;
    update();
}

void TKeyButton::SetScale(float value)
{
    // Paint divides by FScale, so zero, a negative number or NaN falls back to 1.
    FScale = value > 0 ? value : 1.0f;
    // The logical bounds stay the same, but the widget's pixel bounds must be worked out again
    // from the new scale.
    SetLogicalBounds(float(FLogical.x()), float(FLogical.y()), float(FLogical.width()), float(FLogical.height()));
}

void TKeyButton::SetLogicalBounds(float x, float y, float w, float h)
{
    FLogical = QRectF(x, y, w, h);
    // At scale 1.5, a logical width of 40 becomes 60 pixels.
    SetBounds(x * FScale, y * FScale, w * FScale, h * FScale);
}

void TKeyButton::Paint(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(FScale, FScale);
    // The widget's size is in pixels, so it is divided back: 60 pixels at scale 1.5 give 40 units.
    const QRectF r(QPointF(0, 0), LocalRect().size() / double(FScale));
    // Down wins over pressed, and the pressed colour shows only while the pointer is still over
    // the key.
    const QColor fill = FDown ? theme::controls::KeyFaceDown.Q()
                             : (IsPressed() && IsMouseOver() ? theme::controls::KeyFacePressed.Q() : theme::controls::KeyFace.Q());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), KeyRadius, KeyRadius);

    if (FIcon != TKeyIcon::None) {
        PaintIcon(painter, r);
        return;
    }
    if (FCaption.isEmpty())
        return;
    QFont font(MapFontFamily(u"Segoe UI"));
    // Rounds to the nearest pixel size, 20.5 giving 21, and never goes below 1 because Qt rejects
    // a pixel size of zero.
    font.setPixelSize(std::max(1, int(FFontSize + 0.5f)));
    painter.setFont(font);
    painter.setPen(FCaptionColor);
    painter.drawText(r, Qt::AlignCenter, FCaption);
}

void TKeyButton::PaintIcon(QPainter& painter, const QRectF& r) const
{
    // The pictures are drawn in a square of half the key's shorter side, centred.
    const double s = std::min(r.width(), r.height()) * 0.5;
    const QRectF b(r.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    // A key of 40 by 50 units has a 20-unit square and a stroke of about 1.67; squares under 18
    // units keep the 1.5 minimum.
    QPen pen(FCaptionColor, std::max(1.5, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double l = b.left(), t = b.top(), w = b.width(), h = b.height();
    const auto at = [&](double fx, double fy) { return QPointF(l + fx * w, t + fy * h); };
    const auto arrow = [&](double x0, double x1, double y) {
        // A horizontal arrow from x0 to x1 with its head at x1.
        const double dir = x1 > x0 ? -1 : 1;
        painter.drawLine(at(x0, y), at(x1, y));
        // The head's strokes run back towards the tail: for an arrow from 0.95 to 0.2, dir is 1
        // and they end at 0.45.
        painter.drawLine(at(x1, y), at(x1 + dir * 0.25, y - 0.25));
        painter.drawLine(at(x1, y), at(x1 + dir * 0.25, y + 0.25));
    };

    switch (FIcon) {
    case TKeyIcon::Backspace: {
        QPainterPath p;
        p.moveTo(at(0.0, 0.5));
        p.lineTo(at(0.3, 0.15));
        p.lineTo(at(1.0, 0.15));
        p.lineTo(at(1.0, 0.85));
        p.lineTo(at(0.3, 0.85));
        p.closeSubpath();
        painter.drawPath(p);
        painter.drawLine(at(0.48, 0.35), at(0.78, 0.65));
        painter.drawLine(at(0.78, 0.35), at(0.48, 0.65));
        break;
    }
    case TKeyIcon::Home:
        painter.drawLine(at(0.05, 0.2), at(0.05, 0.8));
        arrow(0.95, 0.2, 0.5);
        break;
    case TKeyIcon::End:
        painter.drawLine(at(0.95, 0.2), at(0.95, 0.8));
        arrow(0.05, 0.8, 0.5);
        break;
    case TKeyIcon::Left:
        arrow(0.9, 0.1, 0.5);
        break;
    case TKeyIcon::Right:
    case TKeyIcon::Next:
        arrow(0.1, 0.9, 0.5);
        break;
    case TKeyIcon::Shift: {
        QPainterPath p;
        p.moveTo(at(0.5, 0.0));
        p.lineTo(at(1.0, 0.5));
        p.lineTo(at(0.72, 0.5));
        p.lineTo(at(0.72, 1.0));
        p.lineTo(at(0.28, 1.0));
        p.lineTo(at(0.28, 0.5));
        p.lineTo(at(0.0, 0.5));
        p.closeSubpath();
        if (FDown)
            painter.setBrush(FCaptionColor);
        painter.drawPath(p);
        break;
    }
    case TKeyIcon::HideTones:
        painter.drawLine(at(0.1, 0.3), at(0.5, 0.7));
        painter.drawLine(at(0.5, 0.7), at(0.9, 0.3));
        break;
    case TKeyIcon::Enter:
        painter.drawLine(at(0.9, 0.1), at(0.9, 0.6));
        arrow(0.9, 0.1, 0.6);
        break;
    case TKeyIcon::Done:
        painter.drawLine(at(0.05, 0.55), at(0.38, 0.85));
        painter.drawLine(at(0.38, 0.85), at(0.95, 0.15));
        break;
    case TKeyIcon::Search:
        painter.drawEllipse(QRectF(at(0.05, 0.05), QSizeF(0.6 * w, 0.6 * h)));
        // The circle's centre is 0.35 and its radius 0.3, so its rim crosses the diagonal at about
        // 0.56, where the handle begins.
        painter.drawLine(at(0.57, 0.57), at(0.95, 0.95));
        break;
    case TKeyIcon::Send: {
        QPainterPath p;
        p.moveTo(at(0.0, 0.45));
        p.lineTo(at(1.0, 0.0));
        p.lineTo(at(0.55, 1.0));
        p.lineTo(at(0.42, 0.58));
        p.closeSubpath();
        painter.drawPath(p);
        painter.drawLine(at(0.42, 0.58), at(1.0, 0.0));
        break;
    }
    case TKeyIcon::None:
        break;
    }
}

void TKeyButton::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    if (button == Qt::LeftButton && FRepeatClick) {
        // An earlier hold may have left the interval at 100 ms, so the long delay is set again for
        // each press.
        FRepeat.SetInterval(RepeatDelayMs);
        FRepeat.SetEnabled(true);
    }
    update();
}

void TKeyButton::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (button == Qt::LeftButton)
        FRepeat.SetEnabled(false);
    TControl::MouseUp(button, shift, x, y);
    update();
}

void TKeyButton::Click()
{
    // Toggled before the base call, so whatever TControl::Click runs already reads the new Down
    // state.
    if (FStaysPressed)
        SetDown(!FDown);
    TControl::Click();
}

void TKeyButton::DblClick()
{
    Click();
    TControl::DblClick();
}

void TKeyButton::hideEvent(QHideEvent* event)
{
    // A key hidden while held (the tone row closing) stops repeating.
    FRepeat.SetEnabled(false);
    TControl::hideEvent(event);
}
