// Shapes and bitmaps of the drawing surface: fills, outlines with rounded, bevelled or notched
// corners, single sides, lines and bitmaps.
#include "imaging/DibCanvas.h"

#include "imaging/DibCanvas_p.h"
#include "imaging/ShapePath.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace dibcanvas_detail;

namespace {

// Moves each edge inward by d. Called with half the pen width, it keeps a stroke centred on the
// result inside r: for edges 0 and 100 and a 4 pixel pen, d is 2, the centre lines run at 2 and
// 98, and the ink covers 0 to 4 and 96 to 100.
QRectF Deflated(const QRectF& r, double d)
{
    return r.adjusted(d, d, -d, -d);
}

} // namespace

// Shapes and bitmaps -------------------------------------------------------------------------

void TDibCanvas::FillRect(const QRectF& Rt, std::uint32_t AColor, float AOpacity)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    TOpacityScope opacity(*c, AOpacity);
    // The origin counts in logical units, so it is added before scaling: x 10 with origin 5 at
    // scale 2 lands on pixel 30.
    c->fillRect(ScaleRectF(Rt.translated(FOriginX, FOriginY), FScale), StoredColor(AColor));
}

void TDibCanvas::FillRect(const QRectF& Rt, float XRadius, float YRadius, TCorners Corners, TAlphaColor AColor,
    float AOpacity)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    TOpacityScope opacity(*c, AOpacity);
    const QRectF r = ScaleRectF(Rt.translated(FOriginX, FOriginY), FScale);
    // The path is built in device pixels, so the radii are scaled like the rectangle.
    c->fillPath(RectanglePath(r, XRadius * double(FScale), YRadius * double(FScale), Corners, TCornerType::Round),
        AlphaColor(AColor));
}

// Expects path and pen already in device pixels. The pen and brush set here stay on the painter
// afterwards, so later drawing must set its own.
void TDibCanvas::StrokePath(QPainter& ACanvas, const QPainterPath& APath, const QPen& APen, float AOpacity)
{
    TOpacityScope opacity(ACanvas, AOpacity);
    ACanvas.setPen(APen);
    // drawPath also fills with the painter's current brush; without this the inside of an outline
    // would be painted too.
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawPath(APath);
}

void TDibCanvas::Rectangle(float x1, float y1, float x2, float y2, std::uint32_t AColor, float LineWidth,
    float AOpacity)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    const double w = LineWidth * double(FScale);
    const QRectF r = Deflated(ScaleRectF(QRectF(QPointF(x1, y1), QPointF(x2, y2)).translated(FOriginX, FOriginY),
        FScale), w / 2);
    // The miter join fills the corners out to a square point.
    QPen pen(StoredColor(AColor), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    TOpacityScope opacity(*c, AOpacity);
    c->setPen(pen);
    c->setBrush(Qt::NoBrush);
    c->drawRect(r);
}

void TDibCanvas::Rectangle(const QRectF& Rt, std::uint32_t AColor, float LineWidth, float AOpacity)
{
    Rectangle(float(Rt.left()), float(Rt.top()), float(Rt.right()), float(Rt.bottom()), AColor, LineWidth, AOpacity);
}

void TDibCanvas::Rectangle(const QRectF& ARect, float XRadius, float YRadius, TCorners ACorners, TAlphaColor AColor,
    int LineWidth, float AOpacity, TCornerType ACornerType)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    const double w = LineWidth * double(FScale);
    const QRectF r = Deflated(ScaleRectF(ARect.translated(FOriginX, FOriginY), FScale), w / 2);
    // The radii apply to the stroke's centre line, which lies w / 2 inside the rectangle, not to
    // its outer edge.
    StrokePath(*c, RectanglePath(r, XRadius * double(FScale), YRadius * double(FScale), ACorners, ACornerType),
        QPen(AlphaColor(AColor), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), AOpacity);
}

void TDibCanvas::Rectangle(const QRectF& ARect, float XRadius, float YRadius, TCorners ACorners, const QPen& AStroke,
    float AOpacity, TCornerType ACornerType)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    // Works on a copy so that the caller's dash pattern, cap and join carry over. Qt measures
    // dashes in pen widths, so they grow with the scaled width.
    QPen pen(AStroke);
    const double w = AStroke.widthF() * double(FScale);
    pen.setWidthF(w);
    const QRectF r = Deflated(ScaleRectF(ARect, FScale), w / 2);
    StrokePath(*c, RectanglePath(r, XRadius * double(FScale), YRadius * double(FScale), ACorners, ACornerType), pen,
        AOpacity);
}

void TDibCanvas::DrawRectSides(const QRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
    TAlphaColor AColor, TSides ASides, int LineWidth, float AOpacity, TCornerType ACornerType)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    const double w = LineWidth * double(FScale);
    // All four edges move in, whichever sides are asked for, so a single side lies where the full
    // outline would have it.
    const QRectF r = Deflated(ScaleRectF(ARect.translated(FOriginX, FOriginY), FScale), w / 2);
    const QPainterPath path
        = RectangleSidesPath(r, XRadius * double(FScale), YRadius * double(FScale), ACorners, ASides, ACornerType);
    StrokePath(*c, path, QPen(AlphaColor(AColor), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), AOpacity);
}

namespace {

// Compares exactly: a coordinate off by a rounding error just sends Line to the ordinary stroke.
bool Whole(double v) { return v == std::floor(v); }

} // namespace

void TDibCanvas::Line(float x1, float y1, float x2, float y2, std::uint32_t AColor, float AOpacity, float ALineWidth)
{
    const double s = FScale;
    const double half = ALineWidth * s / 2;
    QPainter* c = Canvas();
    // A line along an axis with flat ends is a rectangle. Where its sides fall on whole pixels, the
    // antialiased stroke covers exactly those pixels, and filling them is many times cheaper.
    if (c && half > 0 && (x1 == x2) != (y1 == y2) && c->testRenderHint(QPainter::Antialiasing)
        && c->deviceTransform().type() <= QTransform::TxTranslate) {
        const QPointF a((x1 + FOriginX) * s, (y1 + FOriginY) * s);
        const QPointF b((x2 + FOriginX) * s, (y2 + FOriginY) * s);
        // The ends may come in either order, so min and max keep the size positive. A line from x
        // 10 to 50 at y 5, width 1, scale 2 and no origin gives 20 to 100 by 9 to 11, all whole.
        // At scale 1 its sides fall on 4.5 and 5.5, and it is stroked.
        const QRectF r = y1 == y2 ? QRectF(QPointF(std::min(a.x(), b.x()), a.y() - half), QPointF(std::max(a.x(), b.x()), a.y() + half))
                                  : QRectF(QPointF(a.x() - half, std::min(a.y(), b.y())), QPointF(a.x() + half, std::max(a.y(), b.y())));
        // Wholeness is tested where the pixels really lie, after the painter's own shift; the fill
        // below takes the unshifted r because the painter adds that shift itself.
        const QRectF d = r.translated(c->deviceTransform().dx(), c->deviceTransform().dy());
        if (Whole(d.left()) && Whole(d.top()) && Whole(d.right()) && Whole(d.bottom())) {
            TOpacityScope opacity(*c, AOpacity);
            c->fillRect(r, StoredColor(AColor));
            return;
        }
    }
    // Also reached without a canvas, where the overload returns. The width is scaled here because
    // that overload uses its pen as given.
    Line(x1, y1, x2, y2, AOpacity,
        QPen(StoredColor(AColor), ALineWidth * double(FScale), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void TDibCanvas::Line(float x1, float y1, float x2, float y2, float AOpacity, const QPen& AStroke)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    TOpacityScope opacity(*c, AOpacity);
    c->setPen(AStroke);
    c->drawLine(QPointF((x1 + FOriginX) * double(FScale), (y1 + FOriginY) * double(FScale)),
        QPointF((x2 + FOriginX) * double(FScale), (y2 + FOriginY) * double(FScale)));
}

void TDibCanvas::DrawBitmap(const QImage& Bm, float X, float Y)
{
    QPainter* c = Canvas();
    if (!c || Bm.isNull())
        return;
    TOpacityScope opacity(*c, 1);
    // The painter draws the image only when the direct copy reports that it did not.
    if (!DrawUnscaledImage(*c, QRectF(QPointF(X, Y), QSizeF(Bm.size())), Bm, QRectF(Bm.rect())))
        c->drawImage(QPointF(X, Y), Bm);
}

void TDibCanvas::DrawBitmap(const QImage& ABitmap, const QRectF& SourceRect, const QRectF& DesRect, float AOpacity)
{
    QPainter* c = Canvas();
    if (!c || ABitmap.isNull())
        return;
    TOpacityScope opacity(*c, AOpacity);
    const QRectF target = ScaleRectF(DesRect, FScale);
    if (!DrawUnscaledImage(*c, target, ABitmap, SourceRect))
        c->drawImage(target, ABitmap, SourceRect);
}

void TDibCanvas::DrawBitmap(const QImage& ABitmap, const QRectF& DesRect, float AOpacity)
{
    // A null bitmap passes an empty source rectangle, and the overload returns before using it.
    DrawBitmap(ABitmap, QRectF(ABitmap.rect()), DesRect, AOpacity);
}

void TDibCanvas::InvertRect(const QRectF&)
{
}
