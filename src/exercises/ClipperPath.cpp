/*
 * Collects rectangles as closed subject polygons in one Clipper object and works out their
 * combined outline anew for each call of Solution. DrawPath and FillPath take that outline and
 * paint it, changing the painter's state only between save and restore. Rectangles accumulate over
 * the object's life, and there are no clip polygons.
 */
#include "exercises/ClipperPath.h"

#include <clipper.hpp>

#include <QPainter>

#include <cmath>

namespace {

ClipperLib::ClipType ClipTypeOf(TClipperPath::TPathClipType t)
{
    switch (t) {
    case TClipperPath::TPathClipType::pctIntersection: return ClipperLib::ctIntersection;
    case TClipperPath::TPathClipType::pctUnion: return ClipperLib::ctUnion;
    case TClipperPath::TPathClipType::pctDifference: return ClipperLib::ctDifference;
    case TClipperPath::TPathClipType::pctXor: return ClipperLib::ctXor;
    }
    return ClipperLib::ctUnion;
}

// Clipper works on whole numbers; halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
ClipperLib::cInt Rounded(double v) { return ClipperLib::cInt(std::llround(v)); }

} // namespace

TClipperPath::TClipperPath()
    : FClipper(std::make_unique<ClipperLib::Clipper>())
{
}

// Defined here because the header only declares Clipper, and unique_ptr needs the complete type to
// delete it.
TClipperPath::~TClipperPath() = default;

void TClipperPath::AddRectangle(const QRectF& R)
{
    const ClipperLib::Path path { { Rounded(R.left()), Rounded(R.top()) }, { Rounded(R.right()), Rounded(R.top()) },
        { Rounded(R.right()), Rounded(R.bottom()) }, { Rounded(R.left()), Rounded(R.bottom()) } };
    // The library throws for coordinates beyond its range; such a rectangle is left out.
    try {
        FClipper->AddPath(path, ClipperLib::ptSubject, true);
    } catch (const ClipperLib::clipperException&) {
    }
}

QPainterPath TClipperPath::Solution(TPathClipType AType, double shift) const
{
    ClipperLib::Paths solution;
    bool done = false;
    try {
        // With subjects alone, an intersection comes out empty, while a union joins the
        // rectangles.
        done = FClipper->Execute(ClipTypeOf(AType), solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException&) {
        done = false;
    }
    QPainterPath path;
    if (!done)
        return path;
    for (const ClipperLib::Path& polygon : solution) {
        if (polygon.empty())
            continue;
        path.moveTo(double(polygon.front().X) + shift, double(polygon.front().Y) + shift);
        for (std::size_t i = 1; i < polygon.size(); ++i)
            path.lineTo(double(polygon[i].X) + shift, double(polygon[i].Y) + shift);
        path.closeSubpath();
    }
    return path;
}

void TClipperPath::DrawPath(QPainter& ACanvas, TPathClipType AType, float AOpacity, const QPen& ABrush) const
{
    // A pen 3 wide shifts the outline by -1.5 in both directions.
    const QPainterPath path = Solution(AType, -ABrush.widthF() / 2);
    if (path.isEmpty())
        return;
    ACanvas.save();
    // Multiplies with the painter's own opacity: 0.5 and 0.5 give 0.25.
    ACanvas.setOpacity(ACanvas.opacity() * AOpacity);
    ACanvas.strokePath(path, ABrush);
    ACanvas.restore();
}

void TClipperPath::FillPath(QPainter& ACanvas, TPathClipType AType, float AOpacity, const QBrush& ABrush) const
{
    const QPainterPath path = Solution(AType);
    if (path.isEmpty())
        return;
    ACanvas.save();
    ACanvas.setOpacity(ACanvas.opacity() * AOpacity);
    ACanvas.fillPath(path, ABrush);
    ACanvas.restore();
}
