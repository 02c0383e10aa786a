#include "scene/model/ObjBase.h"
#include "scene/model/SceneGeometry.h"

#include <gtest/gtest.h>

namespace {

void expectNear(QPointF a, QPointF b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-3);
    EXPECT_NEAR(a.y(), b.y(), 1e-3);
}

void expectNear(const QRectF& a, const QRectF& b)
{
    EXPECT_NEAR(a.left(), b.left(), 1e-3);
    EXPECT_NEAR(a.top(), b.top(), 1e-3);
    EXPECT_NEAR(a.right(), b.right(), 1e-3);
    EXPECT_NEAR(a.bottom(), b.bottom(), 1e-3);
}

// A 100 x 50 object at (10, 20).
std::unique_ptr<TDGObjBase> box()
{
    auto obj = std::make_unique<TDGObjBase>();
    obj->SetPosition(10, 20);
    obj->SetSize(100, 50);
    return obj;
}

const QPointF kMiddle(0.5, 0.5);

} // namespace

TEST(Geometry, WithoutTransformEveryMapIsTheOffset)
{
    const auto obj = box();
    const QPointF expected(33 - 10, 44 - 20);
    expectNear(SceneToLocalRotated(33, 44, *obj, kMiddle, 0), expected);
    expectNear(SceneToLocalScaledRotated(33, 44, *obj, kMiddle, 0, 1, 1), expected);
    expectNear(SceneToLocalSkewed(33, 44, *obj, 0, true, false, 0, kMiddle), expected);
    expectNear(SceneToLocalTransformed(33, 44, *obj, 0, QPointF(1, 1), false, false, 0, kMiddle), expected);
    const QRectF rect(10, 20, 100, 50);
    expectNear(GetRotatedBounds(*obj, kMiddle, 0), rect);
    expectNear(GetScaledRotatedBounds(*obj, kMiddle, 0, 1, 1), rect);
    expectNear(GetSkewedBoundsCentered(*obj, 0, false, false, 0), rect);
    expectNear(GetTransformedBounds(*obj, 0, QPointF(1, 1), false, false, 0, kMiddle), rect);
}

TEST(Geometry, QuarterTurnAboutTheMiddle)
{
    const auto obj = box();
    expectNear(GetRotatedBounds(*obj, kMiddle, 90), QRectF(QPointF(35, -5), QPointF(85, 95)));
    expectNear(GetScaledRotatedBounds(*obj, kMiddle, 90, 1, 1), QRectF(QPointF(35, -5), QPointF(85, 95)));
    expectNear(GetScaledRotatedBounds(*obj, kMiddle, 0, 2, 1), QRectF(QPointF(-40, 20), QPointF(160, 70)));
    // The scene point one step right of the centre lies one step above it in the unrotated picture.
    expectNear(SceneToLocalRotated(61, 45, *obj, kMiddle, 90), QPointF(50, 24));
}

TEST(Geometry, TheCentreMapsToThePivotForEveryScaleAndAngle)
{
    const auto obj = box();
    for (const float angle : { 0.0f, 33.0f, 180.0f })
        for (const float scale : { 0.5f, 1.0f, 3.0f })
            expectNear(SceneToLocalScaledRotated(60, 45, *obj, kMiddle, angle, scale, scale), QPointF(50, 25));
}

TEST(Geometry, MirrorAppliesToTheRotatedButNotTheSkewedMap)
{
    const auto obj = box();
    obj->SetFlipX(-1);
    expectNear(SceneToLocalRotated(80, 45, *obj, kMiddle, 0), QPointF(30, 25));
    expectNear(SceneToLocalSkewed(80, 45, *obj, 0, false, false, 0, kMiddle), QPointF(70, 25));
    expectNear(TransformLocalPoint(70, 25, *obj, kMiddle, 0, 1, 1), QPointF(30, 25));
}

TEST(Geometry, SkewShearsAboutTheMiddleLine)
{
    const auto obj = box();
    // Horizontal: 45 degrees shifts a point by its distance from the middle row.
    expectNear(SceneToLocalSkewedCentered(60, 20, *obj, 0, true, false, 45), QPointF(75, 0));
    const QRectF bounds = GetSkewedBoundsCentered(*obj, 0, true, false, 45);
    expectNear(bounds, QRectF(QPointF(-15, 20), QPointF(135, 70)));
    // A vertical skew leaves x alone.
    expectNear(SceneToLocalSkewedCentered(10, 45, *obj, 0, true, true, 45), QPointF(0, 75));
    // Rotation only when not skewed, whatever the angle.
    expectNear(SceneToLocalSkewedCentered(60, 20, *obj, 0, false, false, 45), QPointF(50, 0));
}
