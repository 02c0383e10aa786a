/*
 * Draws two small clickable controls with painter calls alone, loading no picture. Both
 * constructors store what to show and set the hand cursor; Paint then asks the control for its
 * pressed and hover state, so no lit flag is kept here. The round button chooses between two
 * drawings by its glyph, both inside the same centred circle.
 */
#include "shell/StartParts.h"

#include "controls/Theme.h"
#include "platform/FontMapping.h"
#include "shell/Placeholders.h"

#include <QPainter>
#include <QPainterPath>

TTipToolButton::TTipToolButton(QWidget* parent, TGlyph glyph)
    : TControl(parent)
    , FGlyph(glyph)
{
    setCursor(Qt::PointingHandCursor);
}

void TTipToolButton::Paint(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = LocalRect();
    // The circle takes the shorter side less 10 pixels, which leaves 5 free around it: a 36 by 36
    // button gets a circle 26 across.
    const double side = std::min(r.width(), r.height()) - 10;
    const QRectF circle(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    const bool lit = IsPressed() || IsMouseOver();
    if (FGlyph == Next) {
        // A white chevron in a ring, on the card's blue top bar.
        painter.setPen(QPen(theme::TextOnDark.Q(lit ? 255 : 210), 2));
        painter.setBrush(lit ? theme::shell::HoverVeil.Q(40) : QColor(Qt::transparent));
        painter.drawEllipse(circle);
        QPainterPath chevron;
        const QPointF c = circle.center();
        const double a = side * 0.18;
        chevron.moveTo(c.x() - a * 0.6, c.y() - a);
        chevron.lineTo(c.x() + a * 0.6, c.y());
        chevron.lineTo(c.x() - a * 0.6, c.y() + a);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
        return;
    }
    // A light bulb on the instructions' bottom bar.
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit ? theme::shell::BulbDiscLit.Q() : theme::shell::BulbDisc.Q());
    painter.drawEllipse(circle);
    const QPointF c = circle.center();
    const double b = side * 0.22;
    painter.setBrush(theme::shell::BulbGlass.Q());
    painter.drawEllipse(QPointF(c.x(), c.y() - b * 0.35), b, b);
    // The neck starts 0.45 b below the centre, inside the glass, which reaches down to b - 0.35 b
    // = 0.65 b, so the two join without a gap. It ends at 1.15 b, just above the base at 1.2 b.
    painter.drawRect(QRectF(c.x() - b * 0.45, c.y() + b * 0.45, b * 0.9, b * 0.7));
    painter.setBrush(theme::shell::BulbBase.Q());
    painter.drawRect(QRectF(c.x() - b * 0.45, c.y() + b * 1.2, b * 0.9, b * 0.3));
}

TTipCaptionButton::TTipCaptionButton(QWidget* parent, const QString& text)
    : TControl(parent)
    , FText(text)
{
    setCursor(Qt::PointingHandCursor);
}

void TTipCaptionButton::Paint(QPainter& painter)
{
    if (IsPressed() || IsMouseOver())
        painter.fillRect(LocalRect(), theme::shell::HoverVeil.Q(36));
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(LocalRect(), Qt::AlignCenter, FText);
}

