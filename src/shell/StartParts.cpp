#include "shell/StartParts.h"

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
    const double side = std::min(r.width(), r.height()) - 10;
    const QRectF circle(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    const bool lit = IsPressed() || IsMouseOver();
    if (FGlyph == Next) {
        // A white chevron in a ring, on the card's blue top bar.
        painter.setPen(QPen(QColor(255, 255, 255, lit ? 255 : 210), 2));
        painter.setBrush(lit ? QColor(255, 255, 255, 40) : Qt::transparent);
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
    painter.setBrush(lit ? QColor(0x01, 0x5C, 0x86) : QColor(0x24, 0x4E, 0x6E));
    painter.drawEllipse(circle);
    const QPointF c = circle.center();
    const double b = side * 0.22;
    painter.setBrush(QColor(0xFF, 0xE0, 0x6A));
    painter.drawEllipse(QPointF(c.x(), c.y() - b * 0.35), b, b);
    painter.drawRect(QRectF(c.x() - b * 0.45, c.y() + b * 0.45, b * 0.9, b * 0.7));
    painter.setBrush(QColor(0xDD, 0xE4, 0xEA));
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
        painter.fillRect(LocalRect(), QColor(255, 255, 255, 36));
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(LocalRect(), Qt::AlignCenter, FText);
}

