#include "imaging/ShapePath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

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
    return { {
        { r.topRight(), QPointF(-1, 0), QPointF(0, 1), xr, yr, rounded && corners.testFlag(TCorner::TopRight) },
        { r.bottomRight(), QPointF(0, -1), QPointF(-1, 0), yr, xr, rounded && corners.testFlag(TCorner::BottomRight) },
        { r.bottomLeft(), QPointF(1, 0), QPointF(0, -1), xr, yr, rounded && corners.testFlag(TCorner::BottomLeft) },
        { r.topLeft(), QPointF(0, 1), QPointF(1, 0), yr, xr, rounded && corners.testFlag(TCorner::TopLeft) },
    } };
}

// Appends the corner from its start (the path's current point) to its end.
void AddCorner(QPainterPath& path, const TCornerFrame& f, TCornerType type)
{
    if (!f.Active)
        return;
    // Control distance of a cubic that follows a quarter ellipse.
    constexpr double k = 0.5522847498;
    switch (type) {
    case TCornerType::Round:
        path.cubicTo(f.At(f.ra * (1 - k), 0), f.At(0, f.rb * (1 - k)), f.End());
        break;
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
    }
}

} // namespace

QPainterPath RectanglePath(const QRectF& r, double xr, double yr, TCorners corners, TCornerType type)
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

QPainterPath RectangleEndPath(const QRectF& r, double xr, double yr, TCorners corners, TCornerType type, bool top,
    double cut)
{
    const auto f = CornerFrames(r, xr, yr, corners);
    QPainterPath path;
    if (top) {
        // As RectanglePath: the top side into the top right corner, and the left side up into the
        // top left one.
        path.moveTo(f[3].End());
        path.lineTo(f[0].Start());
        AddCorner(path, f[0], type);
        path.lineTo(r.right(), cut);
        path.lineTo(r.left(), cut);
        path.lineTo(f[3].Start());
        AddCorner(path, f[3], type);
    } else {
        path.moveTo(r.right(), cut);
        path.lineTo(f[1].Start());
        AddCorner(path, f[1], type);
        path.lineTo(f[2].Start());
        AddCorner(path, f[2], type);
        path.lineTo(r.left(), cut);
    }
    path.closeSubpath();
    return path;
}

QPainterPath RectangleSidesPath(const QRectF& r, double xr, double yr, TCorners corners, TSides sides,
    TCornerType type)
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
