#pragma once
// Bounds and inverse maps of objects drawn rotated, scaled or skewed: a scene point back into the
// object's untransformed coordinates, and the scene rectangle the transformed object covers.
// The transform centre C is a fraction of the object's size ((0.5, 0.5) is the middle); angles are
// degrees, clockwise on the screen; a skew is horizontal, or vertical when Vertical is set.

#include <QPointF>
#include <QRectF>

class TDGObjBase;

QPointF SceneToLocalRotated(float X, float Y, const TDGObjBase& Obj, QPointF C, float Angle);
QPointF SceneToLocalScaledRotated(float X, float Y, const TDGObjBase& Obj, QPointF C, float Angle, float ScaleX,
    float ScaleY);
// The mirror factors are not applied here.
QPointF SceneToLocalSkewed(float X, float Y, const TDGObjBase& Obj, float Angle, bool IsSkewed, bool Vertical,
    float SkewAngle, QPointF C);
QPointF SceneToLocalSkewedCentered(float X, float Y, const TDGObjBase& Obj, float Angle, bool IsSkewed, bool Vertical,
    float SkewAngle);
// Scaling, rotation and skew; the skew step applies whatever IsSkewed says.
QPointF SceneToLocalTransformed(float X, float Y, const TDGObjBase& Obj, float Angle, QPointF Scale, bool IsSkewed,
    bool Vertical, float SkewAngle, QPointF C);

QRectF GetRotatedBounds(const TDGObjBase& Obj, QPointF C, float Angle);
QRectF GetScaledRotatedBounds(const TDGObjBase& Obj, QPointF C, float Angle, float ScaleX, float ScaleY);
QRectF GetSkewedBounds(const TDGObjBase& Obj, float Angle, bool IsSkewed, bool Vertical, float SkewAngle, QPointF C);
QRectF GetSkewedBoundsCentered(const TDGObjBase& Obj, float Angle, bool IsSkewed, bool Vertical, float SkewAngle);
QRectF GetTransformedBounds(const TDGObjBase& Obj, float Angle, QPointF Scale, bool IsSkewed, bool Vertical,
    float SkewAngle, QPointF C);

// Where a point of the untransformed picture lands after scaling, mirroring and rotation, in
// object coordinates.
QPointF TransformLocalPoint(float X, float Y, const TDGObjBase& Obj, QPointF C, float Angle, float ScaleX,
    float ScaleY);
