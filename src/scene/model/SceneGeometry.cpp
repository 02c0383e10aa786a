/*
 * Carries points between the scene and an object's own coordinates, and finds the rectangle a
 * transformed object covers. Points are first taken relative to the object's top left corner, then
 * to a pivot inside it, and the pivot is added back after the turn. The bounds functions pass
 * their point map to one helper, which runs it on the four corners and moves the result to the
 * object's place in the scene. Nothing is stored between calls; the object is only read for its
 * size, position and flips.
 */
#include "scene/model/SceneGeometry.h"

#include "scene/model/ObjBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// With y growing downwards, a positive angle turns clockwise: (1, 0) by 90 degrees becomes (0, 1),
// which lies below the origin.
QPointF rotate(QPointF p, double degrees)
{
    const double a = degrees * kRad;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return QPointF(p.x() * c - p.y() * s, p.x() * s + p.y() * c);
}

// The result is relative to the object's top left corner, not to the scene: a 200 × 100 object
// with C (0.5, 0.5) gives (100, 50).
QPointF pivot(const TDGObjBase& obj, QPointF C) { return QPointF(obj.Width() * C.x(), obj.Height() * C.y()); }

// Expects a point already relative to the pivot, otherwise the flip would move the object as well.
// Just the sign of the factors counts, and applying it twice gives the point back.
QPointF mirror(const TDGObjBase& obj, QPointF p)
{
    if (obj.FlipX() < 0)
        p.setX(-p.x());
    if (obj.FlipY() < 0)
        p.setY(-p.y());
    return p;
}

// A skew by the angle about the anchor: (0, H × Cy) horizontally, (W × Cx, 0) vertically.
QPointF skew(const TDGObjBase& obj, QPointF p, bool vertical, double degrees, QPointF C)
{
    // The tangent is the shift per unit of distance from the anchor line. At 45 degrees with
    // height 100 and C.y 0.5, a point at y 100 moves 50 to the right, one at y 0 moves 50 to the
    // left, and the row y 50 stays.
    const double t = std::tan(degrees * kRad);
    if (vertical)
        return QPointF(p.x(), p.y() + t * (p.x() - obj.Width() * C.x()));
    return QPointF(p.x() + t * (p.y() - obj.Height() * C.y()), p.y());
}

// The rotation (and, when skewed, the skew) of SceneToLocalSkewed, with the signs given.
QPointF skewedMap(QPointF p, const TDGObjBase& obj, double angle, bool isSkewed, bool vertical, double skewAngle,
    QPointF C)
{
    // The pivot is taken off for the rotation and added back before the skew, since skew expects
    // object coordinates and subtracts its own anchor.
    const QPointF c = pivot(obj, C);
    const QPointF r = rotate(p - c, angle) + c;
    if (!isSkewed || skewAngle == 0)
        return r;
    return skew(obj, r, vertical, skewAngle, C);
}

QPointF transformedMap(QPointF p, const TDGObjBase& obj, double angle, QPointF scale, bool vertical,
    double skewAngle, QPointF C)
{
    const QPointF c = pivot(obj, C);
    QPointF q = p - c;
    q = QPointF(q.x() * scale.x(), q.y() * scale.y());
    q = rotate(q, angle) + c;
    // No flag is needed here: a zero skew angle has a zero tangent and leaves the point unchanged.
    return skew(obj, q, vertical, skewAngle, C);
}

// The maps used here keep straight lines straight, so the extremes of the transformed rectangle
// lie at its corners and four points are enough. The map takes scene coordinates and answers in
// object coordinates; shift then leads back to the scene.
template <typename Map>
QRectF boundsOf(const QRectF& corners, QPointF shift, Map map)
{
    const QPointF pts[4] = { map(corners.left(), corners.top()), map(corners.right(), corners.top()),
        map(corners.left(), corners.bottom()), map(corners.right(), corners.bottom()) };
    double l = pts[0].x(), r = pts[0].x(), t = pts[0].y(), b = pts[0].y();
    for (const QPointF& p : pts) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRectF(QPointF(l, t), QPointF(r, b)).translated(shift);
}

QRectF objectCorners(const TDGObjBase& obj) { return QRectF(obj.XPos(), obj.YPos(), obj.Width(), obj.Height()); }

QPointF objectPos(const TDGObjBase& obj) { return QPointF(obj.XPos(), obj.YPos()); }

} // namespace

QPointF TransformLocalPoint(float X, float Y, const TDGObjBase& Obj, QPointF C, float Angle, float ScaleX, float ScaleY)
{
    const QPointF c = pivot(Obj, C);
    // Scaling and mirroring both work along the object's own axes, so they must come before the
    // rotation.
    QPointF p((X - c.x()) * ScaleX, (Y - c.y()) * ScaleY);
    return rotate(mirror(Obj, p), Angle) + c;
}

QPointF SceneToLocalRotated(float X, float Y, const TDGObjBase& Obj, QPointF C, float Angle)
{
    const QPointF c = pivot(Obj, C);
    const QPointF v(X - Obj.XPos() - c.x(), Y - Obj.YPos() - c.y());
    // Undoes the forward map in reverse order: first the turn, then the mirror. For an unflipped
    // 100 × 100 object at (10, 20), centre (0.5, 0.5) and angle 90, scene point (60, 120) gives v
    // (0, 50), turned back to (50, 0), and so local (100, 50), the middle of the right edge.
    return mirror(Obj, rotate(v, -Angle)) + c;
}

QPointF SceneToLocalScaledRotated(float X, float Y, const TDGObjBase& Obj, QPointF C, float Angle, float ScaleX,
    float ScaleY)
{
    const QPointF u = SceneToLocalRotated(X, Y, Obj, C, Angle);
    const double w = Obj.Width();
    const double h = Obj.Height();
    // The same as (u - c) / Scale + c, written out per axis. For width 100, C.x 0.5, ScaleX 2 and
    // u.x 100 it gives 50 + 50 × 0.5 = 75. Both scales must be non-zero.
    return QPointF(u.x() / ScaleX + (w - w / ScaleX) * C.x(), u.y() / ScaleY + (h - h / ScaleY) * C.y());
}

QPointF SceneToLocalSkewed(float X, float Y, const TDGObjBase& Obj, float Angle, bool IsSkewed, bool Vertical,
    float SkewAngle, QPointF C)
{
    return skewedMap(QPointF(X - Obj.XPos(), Y - Obj.YPos()), Obj, -Angle, IsSkewed, Vertical, -SkewAngle, C);
}

QPointF SceneToLocalSkewedCentered(float X, float Y, const TDGObjBase& Obj, float Angle, bool IsSkewed, bool Vertical,
    float SkewAngle)
{
    return SceneToLocalSkewed(X, Y, Obj, Angle, IsSkewed, Vertical, SkewAngle, QPointF(0.5, 0.5));
}

QPointF SceneToLocalTransformed(float X, float Y, const TDGObjBase& Obj, float Angle, QPointF Scale, bool, bool Vertical,
    float SkewAngle, QPointF C)
{
    return transformedMap(QPointF(X - Obj.XPos(), Y - Obj.YPos()), Obj, -Angle,
        QPointF(1.0 / Scale.x(), 1.0 / Scale.y()), Vertical, -SkewAngle, C);
}

QRectF GetRotatedBounds(const TDGObjBase& Obj, QPointF C, float Angle)
{
    const QPointF c = pivot(Obj, C);
    // A 100 × 50 object at (0, 0) turned by 90 degrees about its middle covers x 25 to 75 and y
    // -25 to 75.
    return boundsOf(objectCorners(Obj), objectPos(Obj), [&](double x, double y) {
        const QPointF v(x - Obj.XPos() - c.x(), y - Obj.YPos() - c.y());
        return rotate(mirror(Obj, v), Angle) + c;
    });
}

QRectF GetScaledRotatedBounds(const TDGObjBase& Obj, QPointF C, float Angle, float ScaleX, float ScaleY)
{
    const QPointF c = pivot(Obj, C);
    // The corners, the offset taken off in the map and the final shift all use this one rectangle,
    // so they cancel correctly.
    const QRectF r = Obj.ObjRect();
    return boundsOf(r, r.topLeft(), [&](double x, double y) {
        const QPointF p((x - r.left() - c.x()) * ScaleX, (y - r.top() - c.y()) * ScaleY);
        return rotate(mirror(Obj, p), Angle) + c;
    });
}

QRectF GetSkewedBounds(const TDGObjBase& Obj, float Angle, bool IsSkewed, bool Vertical, float SkewAngle, QPointF C)
{
    return boundsOf(objectCorners(Obj), objectPos(Obj), [&](double x, double y) {
        return skewedMap(QPointF(x - Obj.XPos(), y - Obj.YPos()), Obj, Angle, IsSkewed, Vertical, SkewAngle, C);
    });
}

QRectF GetSkewedBoundsCentered(const TDGObjBase& Obj, float Angle, bool IsSkewed, bool Vertical, float SkewAngle)
{
    return GetSkewedBounds(Obj, Angle, IsSkewed, Vertical, SkewAngle, QPointF(0.5, 0.5));
}

QRectF GetTransformedBounds(const TDGObjBase& Obj, float Angle, QPointF Scale, bool, bool Vertical, float SkewAngle,
    QPointF C)
{
    return boundsOf(objectCorners(Obj), objectPos(Obj), [&](double x, double y) {
        return transformedMap(QPointF(x - Obj.XPos(), y - Obj.YPos()), Obj, Angle, Scale, Vertical, SkewAngle, C);
    });
}
