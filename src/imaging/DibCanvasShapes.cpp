// Shapes and bitmaps of the drawing surface: fills, outlines with rounded, bevelled or notched
// corners, single sides, lines and bitmaps.
#include "imaging/DibCanvas.h"

#include "imaging/DibCanvas_p.h"

#include <QPainterPath>

#include <array>
#include <cmath>

using namespace dibcanvas_detail;

namespace {

QRectF Deflated(const QRectF& r, double d)
{
    return r.adjusted(d, d, -d, -d);
}

// Corner geometry in a local frame: the corner point C, axis A along the side that leads into the
// corner (pointing away from it), axis B along the side that leaves it. The corner runs from
// C + ra * A to C + rb * B.
struct TCornerFrame {
    QPointF C;
    QPointF A;
    QPointF B;
    double ra { 0 };
    double rb { 0 };
    bool Active { false };

    QPointF At(double a, double b) const { return C + A * a + B * b; }
    QPointF Start() const { return Active ? At(ra, 0) : C; }
    QPointF End() const { return Active ? At(0, rb) : C; }
};

// The corners clockwise from the top right, so that the top side leads into the first one.
std::array<TCornerFrame, 4> CornerFrames(const QRectF& r, double xr, double yr, TCorners corners)
{
    xr = std::clamp(xr, 0.0, std::abs(r.width()) / 2);
    yr = std::clamp(yr, 0.0, std::abs(r.height()) / 2);
    const bool rounded = xr > 0 && yr > 0;
    std::array<TCornerFrame, 4> f;
    f[0] = { r.topRight(), QPointF(-1, 0), QPointF(0, 1), xr, yr, rounded && corners.testFlag(TCorner::TopRight) };
    f[1] = { r.bottomRight(), QPointF(0, -1), QPointF(-1, 0), yr, xr,
        rounded && corners.testFlag(TCorner::BottomRight) };
    f[2] = { r.bottomLeft(), QPointF(1, 0), QPointF(0, -1), xr, yr,
        rounded && corners.testFlag(TCorner::BottomLeft) };
    f[3] = { r.topLeft(), QPointF(0, 1), QPointF(1, 0), yr, xr, rounded && corners.testFlag(TCorner::TopLeft) };
    return f;
}

// Appends the corner from its start (the path's current point) to its end.
void AddCorner(QPainterPath& path, const TCornerFrame& f, TCornerType type)
{
    if (!f.Active)
        return;
    // Control distance of a cubic that follows a quarter ellipse.
    constexpr double k = 0.5522847498;
    switch (type) {
    case TCornerType::Bevel:
        path.lineTo(f.End());
        break;
    case TCornerType::InnerRound:
        path.cubicTo(f.At(f.ra, k * f.rb), f.At(k * f.ra, f.rb), f.End());
        break;
    case TCornerType::InnerLine:
        path.lineTo(f.At(f.ra, f.rb / 2));
        path.lineTo(f.At(f.ra / 2, f.rb));
        path.lineTo(f.End());
        break;
    case TCornerType::Round:
        path.cubicTo(f.At(f.ra * (1 - k), 0), f.At(0, f.rb * (1 - k)), f.End());
        break;
    }
}

QPainterPath RoundedPath(const QRectF& r, double xr, double yr, TCorners corners, TCornerType type)
{
    const auto f = CornerFrames(r, xr, yr, corners);
    QPainterPath path;
    path.moveTo(f[3].End());
    for (const TCornerFrame& c : f) {
        path.lineTo(c.Start());
        AddCorner(path, c, type);
    }
    path.closeSubpath();
    return path;
}

// Only the sides in ASides; a rounded corner is drawn when a side next to it is.
QPainterPath SidesPath(const QRectF& r, double xr, double yr, TCorners corners, TSides sides, TCornerType type)
{
    const auto f = CornerFrames(r, xr, yr, corners);
    // The side that leads into each corner of CornerFrames, and the one that leaves it.
    constexpr TSide into[4] = { TSide::Top, TSide::Right, TSide::Bottom, TSide::Left };
    constexpr TSide outOf[4] = { TSide::Right, TSide::Bottom, TSide::Left, TSide::Top };
    QPainterPath path;
    path.moveTo(f[3].End());
    for (int i = 0; i < 4; ++i) {
        if (sides.testFlag(into[i]))
            path.lineTo(f[i].Start());
        else
            path.moveTo(f[i].Start());
        if (f[i].Active && (sides.testFlag(into[i]) || sides.testFlag(outOf[i])))
            AddCorner(path, f[i], type);
        else
            path.moveTo(f[i].End());
    }
    return path;
}

} // namespace

// Shapes and bitmaps -------------------------------------------------------------------------

void TDibCanvas::FillRect(const QRectF& Rt, std::uint32_t AColor, float AOpacity)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    TOpacityScope opacity(*c, AOpacity);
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
    c->fillPath(RoundedPath(r, XRadius * double(FScale), YRadius * double(FScale), Corners, TCornerType::Round),
        AlphaColor(AColor));
}

void TDibCanvas::StrokePath(QPainter& ACanvas, const QPainterPath& APath, const QPen& APen, float AOpacity)
{
    TOpacityScope opacity(ACanvas, AOpacity);
    ACanvas.setPen(APen);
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
    StrokePath(*c, RoundedPath(r, XRadius * double(FScale), YRadius * double(FScale), ACorners, ACornerType),
        QPen(AlphaColor(AColor), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), AOpacity);
}

void TDibCanvas::Rectangle(const QRectF& ARect, float XRadius, float YRadius, TCorners ACorners, const QPen& AStroke,
    float AOpacity, TCornerType ACornerType)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    QPen pen(AStroke);
    const double w = AStroke.widthF() * double(FScale);
    pen.setWidthF(w);
    const QRectF r = Deflated(ScaleRectF(ARect, FScale), w / 2);
    StrokePath(*c, RoundedPath(r, XRadius * double(FScale), YRadius * double(FScale), ACorners, ACornerType), pen,
        AOpacity);
}

void TDibCanvas::DrawRectSides(const QRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
    TAlphaColor AColor, TSides ASides, int LineWidth, float AOpacity, TCornerType ACornerType)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    const double w = LineWidth * double(FScale);
    const QRectF r = Deflated(ScaleRectF(ARect.translated(FOriginX, FOriginY), FScale), w / 2);
    StrokePath(*c, SidesPath(r, XRadius * double(FScale), YRadius * double(FScale), ACorners, ASides, ACornerType),
        QPen(AlphaColor(AColor), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), AOpacity);
}

void TDibCanvas::Line(float x1, float y1, float x2, float y2, std::uint32_t AColor, float AOpacity, float ALineWidth)
{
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
    c->drawImage(QPointF(X, Y), Bm);
}

void TDibCanvas::DrawBitmap(const QImage& ABitmap, const QRectF& SourceRect, const QRectF& DesRect, float AOpacity)
{
    QPainter* c = Canvas();
    if (!c || ABitmap.isNull())
        return;
    TOpacityScope opacity(*c, AOpacity);
    c->drawImage(ScaleRectF(DesRect, FScale), ABitmap, SourceRect);
}

void TDibCanvas::DrawBitmap(const QImage& ABitmap, const QRectF& DesRect, float AOpacity)
{
    DrawBitmap(ABitmap, QRectF(ABitmap.rect()), DesRect, AOpacity);
}

void TDibCanvas::InvertRect(const QRectF&)
{
}
