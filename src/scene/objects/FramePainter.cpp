/*
 * Draws a frame whose border stays inside its rectangle. DrawFilledFrame aligns the rectangle to
 * whole pixels and then takes one of three ways: a rounded path that is filled and stroked, a
 * filled square made of two nested solid rectangles, or a bare square border drawn as lines. The
 * caller's pen brings the border colour and has its width rewritten on the way.
 */
#include "scene/objects/FramePainter.h"

#include "imaging/DGContext.h"
#include "imaging/PaintScope.h"
#include "imaging/ShapePath.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>

namespace {

// Square frames are aligned to whole pixels.
QRectF snapped(const QRectF& r)
{
    return QRectF(QPointF(RoundHalfEven(r.left()), RoundHalfEven(r.top())),
        QPointF(RoundHalfEven(r.right()), RoundHalfEven(r.bottom())));
}

// The border is stroked on a line half its thickness inside each edge; a side shorter than the
// thickness collapses to a hairline strip in its middle, drawn with the smaller side as thickness.
QRectF strokedShapeRect(QRectF r, QPen& stroke, bool& doFill)
{
    const double t = stroke.widthF();
    if (t <= 0)
        return r;
    // With a 3 by 20 rectangle and a pen of 8, the pen becomes 3 and the shape a strip 0.01 wide
    // in the middle, so the stroke covers just those 3. No inside is left, hence no fill.
    if (t > r.width()) {
        doFill = false;
        stroke.setWidthF(std::min(r.width(), r.height()));
        const double left = (r.left() + r.right()) / 2;
        r.setLeft(left);
        r.setRight(left + 0.01);
    } else {
        r.adjust(t / 2, 0, -t / 2, 0);
    }
    const double tv = stroke.widthF();
    if (tv > r.height()) {
        doFill = false;
        stroke.setWidthF(std::min(r.width(), r.height()));
        const double top = (r.top() + r.bottom()) / 2;
        r.setTop(top);
        r.setBottom(top + 0.01);
    } else {
        r.adjust(0, tv / 2, 0, -tv / 2);
    }
    return r;
}

void drawRoundedFrame(QPainter& canvas, QRectF r, QBrush& fill, QPen& stroke, bool doFill, int borderSize,
    int roundSize, TCorners corners, float opacity)
{
    const double restore = stroke.widthF();
    r = strokedShapeRect(r, stroke, doFill);
    const QPainterPath path = RectanglePath(r, roundSize, roundSize, corners, TCornerType::Round);
    TOpacityScope scope(canvas, opacity);
    if (doFill)
        canvas.fillPath(path, fill);
    if (borderSize > 0) {
        canvas.setBrush(Qt::NoBrush);
        canvas.strokePath(path, stroke);
    }
    if (stroke.widthF() != restore)
        stroke.setWidthF(restore);
}

} // namespace

void DrawFilledFrame(QPainter& Canvas, QRectF Rect, QBrush& Fill, QPen& Stroke, bool DoFill, int BorderSize,
    int RoundSize, TCorners Corners, float Opacity)
{
    Rect = snapped(Rect);
    if (RoundSize > 0) {
        Stroke.setWidthF(BorderSize);
        drawRoundedFrame(Canvas, Rect, Fill, Stroke, DoFill, BorderSize, RoundSize, Corners, Opacity);
        return;
    }
    if (BorderSize < 0)
        return;
    if (DoFill) {
        TOpacityScope scope(Canvas, Opacity);
        if (BorderSize > 0) {
            // The border colour goes under the whole rectangle and the fill over its inside: 100
            // by 50 with a border of 3 leaves 94 by 44. At a width of 4 the inside would be -2
            // wide, so only border colour remains.
            Canvas.fillRect(Rect, Stroke.brush());
            Rect.adjust(BorderSize, BorderSize, -BorderSize, -BorderSize);
        }
        if (Rect.width() > 0 && Rect.height() > 0)
            Canvas.fillRect(Rect, Fill);
        return;
    }
    if (BorderSize > 0) {
        Stroke.setWidthF(1);
        const QPen old = Canvas.pen();
        Canvas.setPen(Stroke);
        TDGCanvasHelper::DrawFrameLines(Canvas, Rect, BorderSize, Opacity);
        Canvas.setPen(old);
    }
}
