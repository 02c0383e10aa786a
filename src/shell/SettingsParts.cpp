/*
 * Draws a tool button as one of three line glyphs with QPainter, without image files. Paint reads
 * the style along with the enabled, pressed and hover state at each repaint, so a change of style
 * or of the enabled state has to ask for a repaint itself.
 */
#include "shell/SettingsParts.h"

#include "controls/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

TStyleToolButton::TStyleToolButton(QWidget* parent, TStyle AStyle)
    : TControl(parent)
    , FStyle(AStyle)
{
    SetBounds(0, 0, 44, 44);
    setCursor(Qt::PointingHandCursor);
}

void TStyleToolButton::SetStyle(TStyle Value)
{
    // An unchanged style returns early, so setting it again on a refresh costs no repaint.
    if (Value == FStyle)
        return;
    FStyle = Value;
    update();
}

QString TStyleToolButton::StyleLookup() const
{
    switch (FStyle) {
    case Back:
        return QStringLiteral("backtoolbutton");
    case Trash:
        return QStringLiteral("trashtoolbutton");
    case Organize:
        break;
    }
    return QStringLiteral("organizetoolbutton");
}

void TStyleToolButton::changeEvent(QEvent* event)
{
    // Paint dims a disabled button to 35% opacity, so this switch must show at once.
    if (event->type() == QEvent::EnabledChange)
        update();
    TControl::changeEvent(event);
}

void TStyleToolButton::Paint(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = LocalRect();
    const double s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // A disabled button gets no disc, even with the mouse over it.
    const bool lit = isEnabled() && (IsPressed() || IsMouseOver());
    painter.setOpacity(isEnabled() ? 1.0 : 0.35);
    if (lit) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::shell::HoverVeil.Q(45));
        painter.drawEllipse(c, s * 0.42, s * 0.42);
    }
    // The pen is about 2.4 pixels wide at side 44 and stops thinning at 1.5, reached at side 27.
    QPen pen(Qt::white, std::max(1.5, s / 18), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The glyph coordinates are written for a side of 44 and scaled by u: at side 22, u is 0.5 and
    // the chevron is 9 pixels high instead of 18.
    const double u = s / 44;
    switch (FStyle) {
    case Back: {
        // A chevron pointing left.
        QPainterPath chevron;
        chevron.moveTo(c.x() + 4 * u, c.y() - 9 * u);
        chevron.lineTo(c.x() - 5 * u, c.y());
        chevron.lineTo(c.x() + 4 * u, c.y() + 9 * u);
        painter.drawPath(chevron);
        break;
    }
    case Trash: {
        // A bin with its lid and handle.
        painter.drawLine(QPointF(c.x() - 10 * u, c.y() - 7 * u), QPointF(c.x() + 10 * u, c.y() - 7 * u));
        painter.drawLine(QPointF(c.x() - 3 * u, c.y() - 10 * u), QPointF(c.x() + 3 * u, c.y() - 10 * u));
        QPainterPath bin;
        bin.moveTo(c.x() - 7.5 * u, c.y() - 7 * u);
        bin.lineTo(c.x() - 6 * u, c.y() + 11 * u);
        bin.lineTo(c.x() + 6 * u, c.y() + 11 * u);
        bin.lineTo(c.x() + 7.5 * u, c.y() - 7 * u);
        painter.drawPath(bin);
        for (double x : { -2.5, 2.5 })
            painter.drawLine(QPointF(c.x() + x * u, c.y() - 3 * u), QPointF(c.x() + x * u, c.y() + 7 * u));
        break;
    }
    case Organize: {
        // An arrow into a tray: download.
        painter.drawLine(QPointF(c.x(), c.y() - 11 * u), QPointF(c.x(), c.y() + 4 * u));
        QPainterPath head;
        // The arrow's tip ends level with the upper ends of the tray.
        head.moveTo(c.x() - 6 * u, c.y() - 2 * u);
        head.lineTo(c.x(), c.y() + 4 * u);
        head.lineTo(c.x() + 6 * u, c.y() - 2 * u);
        painter.drawPath(head);
        QPainterPath tray;
        tray.moveTo(c.x() - 10 * u, c.y() + 4 * u);
        tray.lineTo(c.x() - 10 * u, c.y() + 10 * u);
        tray.lineTo(c.x() + 10 * u, c.y() + 10 * u);
        tray.lineTo(c.x() + 10 * u, c.y() + 4 * u);
        painter.drawPath(tray);
        break;
    }
    }
}
