#pragma once
// Small drawing helpers shared by the GUI pack's pictures: places at fractions of a box, so that
// every picture scales with its cell, and the strokes and colours they are drawn with.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <initializer_list>

namespace gui_drawing {

inline const QColor kInk(0x2d, 0x4a, 0x66);
inline const QColor kAccent(0xe0, 0x7b, 0x00);
inline const QColor kMuted(0x9a, 0xa3, 0xab);
inline const QColor kRed(0xd0, 0x34, 0x34);
inline const QColor kGreen(0x2e, 0x9d, 0x4a);
inline const QColor kFace(0x3a, 0x6e, 0xa5);
inline const QColor kYellow(0xf2, 0xc2, 0x1b);
inline const QColor kPaper(0xfb, 0xf7, 0xee);

// The rectangle at fractions of the box.
inline QRectF Part(const QRectF& r, double x0, double y0, double x1, double y1)
{
    return QRectF(r.left() + x0 * r.width(), r.top() + y0 * r.height(), (x1 - x0) * r.width(), (y1 - y0) * r.height());
}

inline QPointF At(const QRectF& r, double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); }

// A closed path through points at fractions of the box.
inline QPainterPath Polygon(const QRectF& r, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        const QPointF at = At(r, pt.x(), pt.y());
        first ? path.moveTo(at) : path.lineTo(at);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// A round-capped pen a twelfth of the box wide, times weight.
inline QPen Stroke(const QRectF& r, QColor c, double weight = 1.0)
{
    QPen pen(c, std::max(1.0, r.width() / 12.0 * weight));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace gui_drawing
