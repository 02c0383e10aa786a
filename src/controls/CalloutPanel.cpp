/*
 * Builds the body and its pointer as one path and paints it with a fill and an optional outline.
 * BodyRect takes the pointer's strip off the side named by FPosition, and Paint derives both parts
 * from it, so the two agree on where the body ends.
 */
#include "controls/CalloutPanel.h"

#include <QPainter>
#include <QPainterPath>

TCalloutPanel::TCalloutPanel(QWidget* parent)
    : TControl(parent)
{
}

void TCalloutPanel::SetCalloutPosition(TCalloutPosition Value)
{
    if (Value == FPosition)
        return;
    FPosition = Value;
    update();
}

void TCalloutPanel::SetFillColor(std::uint32_t Value)
{
    FFill = Value;
    update();
}

void TCalloutPanel::SetBorderColor(std::uint32_t Value)
{
    FBorder = Value;
    update();
}

void TCalloutPanel::SetBorderWidth(float Value)
{
    FBorderWidth = Value;
    update();
}

QRectF TCalloutPanel::BodyRect() const
{
    // At 100 by 60 with the pointer on the left and the default length of 11, the body runs from
    // 11 to 100 across.
    QRectF r(0, 0, Width(), Height());
    switch (FPosition) {
    case TCalloutPosition::Top:
        return r.adjusted(0, FLength, 0, 0);
    case TCalloutPosition::Left:
        return r.adjusted(FLength, 0, 0, 0);
    case TCalloutPosition::Bottom:
        return r.adjusted(0, 0, 0, -FLength);
    case TCalloutPosition::Right:
        return r.adjusted(0, 0, -FLength, 0);
    }
    return r;
}

void TCalloutPanel::Paint(QPainter& painter)
{
    const QRectF body = BodyRect();
    QPainterPath path;
    path.addRoundedRect(body, FRadius, FRadius);
    const QPointF c = body.center();
    const float h = FWidth / 2;
    QPolygonF pointer;
    // The base lies one pixel inside the body so that the two shapes overlap instead of meeting on
    // an edge. Pointing left at 100 by 60, the corners are (12, 19), (0, 30) and (12, 41).
    switch (FPosition) {
    case TCalloutPosition::Top:
        pointer << QPointF(c.x() - h, body.top() + 1) << QPointF(c.x(), 0) << QPointF(c.x() + h, body.top() + 1);
        break;
    case TCalloutPosition::Left:
        pointer << QPointF(body.left() + 1, c.y() - h) << QPointF(0, c.y()) << QPointF(body.left() + 1, c.y() + h);
        break;
    case TCalloutPosition::Bottom:
        pointer << QPointF(c.x() - h, body.bottom() - 1) << QPointF(c.x(), Height())
                << QPointF(c.x() + h, body.bottom() - 1);
        break;
    case TCalloutPosition::Right:
        pointer << QPointF(body.right() - 1, c.y() - h) << QPointF(Width(), c.y())
                << QPointF(body.right() - 1, c.y() + h);
        break;
    }
    path.addPolygon(pointer);
    path.setFillRule(Qt::WindingFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = path.simplified();
    painter.fillPath(shape, QColor::fromRgba(FFill));
    // A width of 1 is drawn with a pen of 2, of which the inner half survives the clip.
    // Intersecting keeps a clip the painter already had.
    if (qAlpha(FBorder) != 0 && FBorderWidth > 0) {
        // A stroke twice as wide, clipped to the shape: the whole line lies inside the panel.
        painter.setClipPath(shape, Qt::IntersectClip);
        painter.strokePath(shape, QPen(QColor::fromRgba(FBorder), FBorderWidth * 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    painter.restore();
}
