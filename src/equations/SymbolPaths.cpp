/*
 * Places a glyph of the symbol table at device size against a rectangle and then moves chosen
 * entries of its outline to the rectangle's edges, so that the ends keep their shape while the
 * lines between them grow. PlaceGlyph scales and aligns, a builder shifts entries by number, and
 * Finish turns them back into a path. The entry numbers depend on the order of points in the
 * table's outlines, so a redrawn glyph needs its numbers here checked.
 */
#include "equations/SymbolPaths.h"

#include "equations/EQItems_p.h"
#include "equations/EquationCanvas.h"
#include "equations/PathDataEx.h"
#include "equations/SymbolObject.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"

namespace {

// The glyph at the surface's device size, with the device rectangle of ARect.
struct TPlacedGlyph {
    TPathDataEx Points;
    QRectF R;
    float Scale { 1 };
};

enum class THorizontal { Left, Right, Centre };

TPlacedGlyph PlaceGlyph(TDibCanvas& ACanvas, const QRectF& ARect, int AGlyph, THorizontal AAlign)
{
    TPlacedGlyph g;
    g.Scale = ACanvas.ScaleFactor();
    g.R = ScaleRectF(ARect, g.Scale);
    TPathData path = GetSymbolPath(AGlyph, CanvasFontSize(ACanvas) * g.Scale);
    const QRectF b = path.GetBounds();
    double x = g.R.left() - b.left();
    if (AAlign == THorizontal::Right)
        x = g.R.right() - b.right();
    else if (AAlign == THorizontal::Centre)
        x = g.R.left() + (g.R.width() - b.width()) / 2 - b.left();
    path.Translate(x, g.R.top() - b.top());
    g.Points.PathFrom(path);
    return g;
}

// Turns a wanted x into a relative move, so that a curve's control points go along. GetPoints does
// not check its index, hence the test.
void MoveToX(TPathDataEx& p, int i, double x)
{
    if (i < p.Count())
        p.MoveRelPointTo(i, x - p.GetPoints(i).Point.x(), 0);
}

// The offset is in logical units: 0.5 at scale 2 moves the path by one device pixel.
TPathData Finish(TPlacedGlyph& g, double dx, double dy)
{
    TPathData path = g.Points.ToPathData();
    path.Translate(dx * g.Scale, dy * g.Scale);
    return path;
}

} // namespace

TPathData GetArrowPath(TDibCanvas& ACanvas, const QRectF& ARect, int AStyle)
{
    if (AStyle == 2) {
        TPlacedGlyph g = PlaceGlyph(ACanvas, ARect, GlyphLeftArrow, THorizontal::Left);
        MoveToX(g.Points, 1, g.R.right());
        MoveToX(g.Points, 2, g.R.right());
        return Finish(g, 0.5, 0);
    }
    if (AStyle == 3) {
        TPlacedGlyph g = PlaceGlyph(ACanvas, ARect, GlyphDoubleArrow, THorizontal::Left);
        if (g.Points.Count() > 5) {
            // Entries 0 to 11 and 24 move by one distance, which puts entry 5 on the right edge;
            // the others stay at the left.
            const double d = g.R.right() - PointX(g.Points, 5);
            g.Points.MoveRelPoints(0, 11, d, 0);
            g.Points.MoveRelPointTo(24, d, 0);
        }
        return Finish(g, 0.5, 0);
    }
    TPlacedGlyph g = PlaceGlyph(ACanvas, ARect, GlyphRightArrow, THorizontal::Right);
    MoveToX(g.Points, 1, g.R.left());
    MoveToX(g.Points, 2, g.R.left());
    return Finish(g, 0.5, 0);
}

TPathData GetBarPath(TDibCanvas& ACanvas, const QRectF& ARect)
{
    TPlacedGlyph g = PlaceGlyph(ACanvas, ARect, GlyphBar, THorizontal::Left);
    MoveToX(g.Points, 1, g.R.right());
    MoveToX(g.Points, 2, g.R.right());
    return Finish(g, 0.5, 0);
}

TPathData GetHatPath(TDibCanvas& ACanvas, const QRectF& ARect)
{
    TPlacedGlyph g = PlaceGlyph(ACanvas, ARect, GlyphHat, THorizontal::Centre);
    if (g.Points.Count() > 5) {
        const double d1 = g.R.right() - PointX(g.Points, 1);
        g.Points.MoveRelPointTo(1, d1, 0);
        // The inner points follow by 7/8 of the way: when the tip moves by 16, its neighbour moves
        // by 14.
        g.Points.MoveRelPointTo(2, d1 - d1 / 8, 0);
        const double d5 = g.R.left() - PointX(g.Points, 5);
        g.Points.MoveRelPointTo(4, d5 - d5 / 8, 0);
        g.Points.MoveRelPointTo(5, d5, 0);
    }
    return Finish(g, 0.5, 0.5);
}

// The middle stays centred while entries 3 to 13 and 19 to 27 shift as rigid groups.
TPathData GetBracePath(TDibCanvas& ACanvas, const QRectF& ARect)
{
    TPlacedGlyph g = PlaceGlyph(ACanvas, ARect, GlyphHorzBrace, THorizontal::Centre);
    if (g.Points.Count() > 9)
        g.Points.MoveRelPoints(3, 13, g.R.left() - PointX(g.Points, 9), 0);
    if (g.Points.Count() > 23)
        g.Points.MoveRelPoints(19, 27, g.R.right() - PointX(g.Points, 23), 0);
    return Finish(g, 0, 0.5);
}

TPathData GetArcPath(const QRectF& R)
{
    TPathData path;
    path.AddArc(R.center(), QPointF(R.width() / 2, R.height() / 2), 200, 140);
    return path;
}

TPathData GetArrowHeadPath(TDibCanvas& ACanvas)
{
    TPathData path = GetSymbolPath(GlyphArrowHead, CanvasFontSize(ACanvas) * ACanvas.ScaleFactor());
    const QRectF b = path.GetBounds();
    path.Translate(-b.left(), -b.top());
    return path;
}
