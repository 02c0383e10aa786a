/*
 * Holds a path as one entry per segment, a curve carrying its two control points, so that an index
 * names a whole segment and editing cannot split a curve. PathFrom and ToPathData convert from and
 * to the flat list of TPathData, and the text form goes through them. The free functions at the
 * end work on angles in degrees, with 0 pointing up and 90 to the right, and on distances.
 */
#include "equations/PathDataEx.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void TPathDataEx::PathFrom(const TPathData& APath)
{
    FPathData.clear();
    const int n = APath.Count();
    for (int i = 0; i < n; ++i) {
        const TPathPoint& p = APath.Points(i);
        if (p.Kind == TPathPointKind::CurveTo) {
            // A curve's first point is its first control point; a cut-off curve keeps its last point.
            const QPointF c1 = p.Point;
            // Each missing point falls back on the one before it, so a curve with a single point
            // left has all three in the same place.
            const QPointF c2 = i + 1 < n ? APath.Points(i + 1).Point : c1;
            const QPointF end = i + 2 < n ? APath.Points(i + 2).Point : c2;
            FPathData.push_back(TPathPointEx::CreateCurve(c1, c2, end));
            i += 2;
        } else {
            FPathData.push_back(TPathPointEx::Create(p.Kind, p.Point));
        }
    }
}

TPathData TPathDataEx::ToPathData() const
{
    TPathData path;
    for (const TPathPointEx& p : FPathData) {
        switch (p.Kind) {
        case TPathPointKind::MoveTo:
            path.MoveTo(p.Point);
            break;
        case TPathPointKind::LineTo:
            path.LineTo(p.Point);
            break;
        case TPathPointKind::CurveTo:
            path.CurveTo(p.CtrPoint1, p.CtrPoint2, p.Point);
            break;
        case TPathPointKind::Close:
            // The entry's own position is not used: ClosePath takes the latest move's point, so
            // the close follows a start that was moved.
            path.ClosePath();
            break;
        }
    }
    return path;
}

QString TPathDataEx::GetData() const
{
    return ToPathData().Data();
}

void TPathDataEx::SetData(const QString& Value)
{
    PathFrom(TPathData(Value));
}

void TPathDataEx::MovePointTo(int AIndex, QPointF Pt)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    const QPointF at = FPathData[std::size_t(AIndex)].Point;
    // Goes through the relative move so that a curve's control points travel with its end and the
    // curve keeps its arms.
    MoveRelPointTo(AIndex, Pt.x() - at.x(), Pt.y() - at.y());
}

void TPathDataEx::MoveRelPointTo(int AIndex, double Dx, double Dy)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    TPathPointEx& p = FPathData[std::size_t(AIndex)];
    const QPointF d(Dx, Dy);
    p.Point += d;
    if (p.Kind == TPathPointKind::CurveTo) {
        p.CtrPoint1 += d;
        p.CtrPoint2 += d;
    }
}

void TPathDataEx::MoveRelPoints(int first, int last, double Dx, double Dy)
{
    // The range includes both ends and is clipped to the entries present: -2 to 1 moves entries 0
    // and 1, and a reversed range moves nothing.
    for (int i = std::max(first, 0); i <= std::min(last, Count() - 1); ++i)
        MoveRelPointTo(i, Dx, Dy);
}

void TPathDataEx::Delete(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        FPathData.erase(FPathData.begin() + AIndex);
}

void TPathDataEx::AddLinePoint(QPointF Pt)
{
    FPathData.push_back(TPathPointEx::Create(TPathPointKind::LineTo, Pt));
}

void TPathDataEx::InsertLinePoint(int AIndex, QPointF Pt)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    FPathData[std::size_t(AIndex)].Kind = TPathPointKind::LineTo;
    FPathData.insert(FPathData.begin() + AIndex + 1, TPathPointEx::Create(TPathPointKind::LineTo, Pt));
}

namespace {

double TanDeg(double degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

} // namespace

QPoint GetRectEdgePoint(double Angle, int X, int Y, const QRect& R)
{
    int left = R.left();
    int top = R.top();
    // Computed from the width because QRect::right() is one less. Right and bottom are thus
    // exclusive, and a point on them counts as outside and is returned unchanged.
    const int right = R.left() + R.width();
    const int bottom = R.top() + R.height();
    if (!(X >= left && X < right && Y >= top && Y < bottom))
        return QPoint(X, Y);
    double g = Angle;
    if (g < 0)
        g += 360;
    // Whole turns come off as in integer division of the truncated angle; the fraction stays.
    g -= std::trunc(std::trunc(g) / 360) * 360;
    if (!(g > 0))
        g = 0;

    // A point on the left or top edge would have no distance to it, so that edge moves out by 10.
    // This must come after the test above, which needs the real edges. Right and bottom need no
    // such step, as the point cannot lie on them.
    if (X == left)
        left -= 10;
    if (Y == top)
        top -= 10;
    const auto r = [](double v) { return RoundHalfEven(v); };
    const double x = X;
    const double y = Y;
    if (g == 0)
        return QPoint(X, top);
    if (g == 90)
        return QPoint(right, Y);
    if (g == 180)
        return QPoint(X, bottom);
    if (g == 270)
        return QPoint(left, Y);
    // The angle picks the edge, and the tangent turns the distance to that edge into the shift
    // along it. From (50,50) in a 100 by 100 rectangle at the origin, 30 degrees gives 50 +
    // round(28.87) = 79 on the top line. The other sectors do the same, measured from their
    // nearest axis.
    if (g <= 45)
        return QPoint(X + r(TanDeg(g) * (y - top)), top);
    if (g < 90)
        // The ray leaves through the right edge here; the mirror of the next sector.
        return QPoint(right, Y - r(TanDeg(90 - g) * (right - x)));
    if (g <= 135)
        return QPoint(right, Y + r(TanDeg(g - 90) * (right - x)));
    if (g < 180)
        return QPoint(X + r(TanDeg(180 - g) * (bottom - y)), bottom);
    if (g <= 225)
        return QPoint(X - r(TanDeg(g - 180) * (bottom - y)), bottom);
    if (g < 270)
        return QPoint(left, Y + r(TanDeg(270 - g) * (x - left)));
    if (g <= 315)
        return QPoint(left, Y - r(TanDeg(g - 270) * (x - left)));
    return QPoint(X - r(TanDeg(360 - g) * (y - top)), top);
}

double GetLineAngle(float X1, float Y1, float X2, float Y2)
{
    const auto same = [](float a, float b) {
        // The tolerance grows with the coordinates but is at least 0.0001: near 1000 it is about
        // 0.1. Points that agree in both directions have no angle and give 0.
        const float tolerance = std::max(1e-4f, std::min(std::abs(a), std::abs(b)) * 1e-4f);
        return std::abs(a - b) <= tolerance;
    };
    if (same(X1, X2) && same(Y1, Y2))
        return 0;
    // Adding 1 keeps both divisors above zero and draws the result towards the diagonal: 3 to the
    // right and 1 up gives atan(4 / 2), about 63.4 degrees.
    const float dx = std::abs(X2 - X1) + 1;
    const float dy = std::abs(Y2 - Y1) + 1;
    const double toDeg = 180.0 / std::numbers::pi;
    // Each quadrant adds its angle to the axis it starts from, so the ratio alternates between dx
    // / dy and dy / dx.
    if (X2 > X1 && Y2 < Y1)
        return std::atan(double(dx / dy)) * toDeg;
    if (X2 > X1 && Y2 > Y1)
        return 90 + std::atan(double(dy / dx)) * toDeg;
    if (X2 < X1 && Y2 > Y1)
        return 180 + std::atan(double(dx / dy)) * toDeg;
    if (X2 < X1 && Y2 < Y1)
        return 270 + std::atan(double(dy / dx)) * toDeg;
    if (X1 == X2 && Y2 < Y1)
        return 0;
    if (Y1 == Y2 && X2 > X1)
        return 90;
    if (X1 == X2 && Y2 > Y1)
        return 180;
    if (Y1 == Y2 && X2 < X1)
        return 270;
    return 0;
}

float GetPointDistance(float X1, float Y1, float X2, float Y2)
{
    // Points that share a coordinate return the plain difference; the rest use hypot, so 3 across
    // and 4 down give 5.
    if (X1 == X2 && Y1 == Y2)
        return 0;
    if (X1 == X2)
        return std::abs(Y2 - Y1);
    if (Y1 == Y2)
        return std::abs(X2 - X1);
    return std::hypot(X2 - X1, Y2 - Y1);
}
