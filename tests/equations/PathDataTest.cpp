#include "equations/PathData.h"
#include "equations/PathDataEx.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

TEST(PathData, ParsesEveryCommandAbsoluteAndRelative)
{
    struct Case {
        const char* Name;
        const char16_t* Svg;
        int Count;
        QPointF Last;
    };
    const Case cases[] = {
        { "lines", u"M10,20 l5,0 h5 v5 H10 z", 6, QPointF(10, 20) },
        { "implicit lines after a move", u"m1 1 2 2 3 3", 3, QPointF(6, 6) },
        { "curve", u"M0,0 C1,2 3,4 5,6", 4, QPointF(5, 6) },
        { "relative curve", u"M10,10 c1,2 3,4 5,6", 4, QPointF(15, 16) },
        { "smooth curve", u"M0,0 C0,10 10,10 10,0 S20,-10 20,0", 7, QPointF(20, 0) },
        { "quadratic", u"M0,0 Q5,10 10,0 T20,0", 7, QPointF(20, 0) },
        { "arc", u"M0,0 A10,10 0 0,1 20,0", 7, QPointF(20, 0) },
        { "exponents and signs", u"M1e1-2.5E0L.5.5", 2, QPointF(0.5, 0.5) },
        { "damaged text keeps what parsed", u"M0,0 L10,0 L5,x L7,7", 2, QPointF(10, 0) },
        { "unknown command", u"M0,0 L1,1 K4,4", 2, QPointF(1, 1) },
        { "a number beyond single precision", u"M0,0 L2,2 L1e39,0", 2, QPointF(2, 2) },
        { "relative steps adding up beyond it", u"M0,0 l2,2 l0,-3E38 l0,-3E38 l1,1", 3, QPointF(2, 2 - 3e38) },
        { "empty", u"", 0, QPointF() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPathData p(QStringView(c.Svg));
        ASSERT_EQ(p.Count(), c.Count);
        if (c.Count > 0) {
            EXPECT_NEAR(p.Points(c.Count - 1).Point.x(), c.Last.x(), 1e-9);
            EXPECT_NEAR(p.Points(c.Count - 1).Point.y(), c.Last.y(), 1e-9);
        }
    }
}

TEST(PathData, QuadraticAndArcBecomeCurvesThatReachTheirPoints)
{
    const TPathData quad(u"M0,0 Q6,6 12,0");
    EXPECT_EQ(quad.Points(1).Kind, TPathPointKind::CurveTo);
    EXPECT_NEAR(quad.Points(1).Point.x(), 4, 1e-9);
    EXPECT_NEAR(quad.Points(1).Point.y(), 4, 1e-9);
    // The half circle above the chord from (0,0) to (20,0).
    const QRectF b = TPathData(u"M0,0 A10,10 0 0,1 20,0").ToPainterPath().boundingRect();
    EXPECT_NEAR(b.top(), -10, 0.05);
    EXPECT_NEAR(b.width(), 20, 0.05);
}

TEST(PathData, DataIsWrittenWithPointsWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    TPathData p;
    p.MoveTo(QPointF(10, 20));
    p.LineTo(QPointF(30.5, 20));
    EXPECT_EQ(p.Data(), QStringLiteral("M10,20 L30.5,20 "));
    const TPathData back(p.Data());
    EXPECT_EQ(back.Points(1).Point, QPointF(30.5, 20));
    QLocale::setDefault(before);

    EXPECT_EQ(TPathData().Data(), QString());
    EXPECT_TRUE(TPathData(u"M0,0 L1,0 L0,1 Z").Data().endsWith(QStringLiteral("Z ")));
    // Single-precision values widened to double, in 15 digits.
    EXPECT_EQ(PathNumber(154.622406005859f), QStringLiteral("154.622406005859"));
    EXPECT_EQ(PathNumber(-0.0f), QStringLiteral("0"));
}

TEST(PathData, BoundsCountControlPointsButNotCloses)
{
    const TPathData p(u"M0,0 C0,-10 10,-10 10,0 Z");
    EXPECT_EQ(p.GetBounds(), QRectF(0, -10, 10, 10));
    EXPECT_EQ(TPathData().GetBounds(), QRectF());
}

TEST(PathDataEx, CurvesAreOneEntryAndMoveWithTheirControlPoints)
{
    TPathDataEx p;
    p.SetData(QStringLiteral("M0,0 C1,1 2,2 3,3 L4,4 Z"));
    ASSERT_EQ(p.Count(), 4);
    EXPECT_EQ(p.GetPoints(1).CtrPoint1, QPointF(1, 1));
    EXPECT_EQ(p.GetPoints(1).CtrPoint2, QPointF(2, 2));
    EXPECT_EQ(p.GetPoints(1).Point, QPointF(3, 3));
    p.MoveRelPointTo(1, 10, -1);
    EXPECT_EQ(p.GetPoints(1).CtrPoint1, QPointF(11, 0));
    EXPECT_EQ(p.GetPoints(1).CtrPoint2, QPointF(12, 1));
    EXPECT_EQ(p.GetPoints(1).Point, QPointF(13, 2));
    p.MovePointTo(2, QPointF(0, 9));
    EXPECT_EQ(p.GetPoints(2).Point, QPointF(0, 9));
    EXPECT_EQ(p.GetData(), QStringLiteral("M0,0 C11,0 12,1 13,2 L0,9 Z "));
    // Indexes outside the entries are ignored.
    p.MoveRelPointTo(4, 1, 1);
    p.MovePointTo(-1, QPointF());
    p.Delete(9);
    p.InsertLinePoint(4, QPointF());
    EXPECT_EQ(p.Count(), 4);
    EXPECT_EQ(p.ToPathData().Count(), 6);
}

TEST(PathDataEx, InsertingAfterTheFirstPointTurnsItIntoALine)
{
    TPathDataEx p;
    p.SetData(QStringLiteral("M0,0 L5,5"));
    p.InsertLinePoint(0, QPointF(2, 2));
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.GetPoints(0).Kind, TPathPointKind::LineTo);
    EXPECT_EQ(p.GetPoints(1).Point, QPointF(2, 2));
    p.AddLinePoint(QPointF(9, 9));
    p.Delete(0);
    EXPECT_EQ(p.GetData(), QStringLiteral("L2,2 L5,5 L9,9 "));
}

TEST(Geometry, RectEdgePoints)
{
    const QRect r(0, 0, 100, 100);
    struct Case {
        double Angle;
        int X, Y;
        QPoint Expected;
    } cases[] = {
        { 0, 50, 50, { 50, 0 } },
        { 90, 50, 50, { 100, 50 } },
        { 180, 50, 50, { 50, 100 } },
        { 270, 50, 50, { 0, 50 } },
        { 45, 50, 50, { 100, 0 } },
        { 30, 50, 50, { 79, 0 } },
        // The sector between 45 and 90 degrees leaves through the right edge.
        { 60, 50, 50, { 100, 21 } },
        { 120, 50, 50, { 100, 79 } },
        { 150, 50, 50, { 79, 100 } },
        { 225, 50, 50, { 0, 100 } },
        { 240, 50, 50, { 0, 79 } },
        { 315, 50, 50, { 0, 0 } },
        { 330, 50, 50, { 21, 0 } },
        { 420, 50, 50, { 100, 21 } },
        { -90, 50, 50, { 0, 50 } },
        { 30.5, 50, 50, { 79, 0 } },
        // A point on the left or top edge moves that edge out by 10.
        { 270, 0, 50, { -10, 50 } },
        { 0, 50, 0, { 50, -10 } },
        // Outside the rectangle the point itself.
        { 90, 100, 50, { 100, 50 } },
        { 90, 150, -5, { 150, -5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Angle);
        EXPECT_EQ(GetRectEdgePoint(c.Angle, c.X, c.Y, r), c.Expected);
    }
    // The mended sector stays on the rectangle for every angle in it.
    for (double a = 45.5; a < 90; a += 0.5) {
        const QPoint p = GetRectEdgePoint(a, 50, 50, r);
        EXPECT_EQ(p.x(), 100);
        EXPECT_GE(p.y(), 0);
    }
}

TEST(Geometry, LineAnglesAndDistances)
{
    struct Case {
        float X1, Y1, X2, Y2;
        double Angle;
    } cases[] = {
        { 0, 0, 10, -10, 45 },
        { 0, 0, 0, 10, 180 },
        { 0, 0, 0, -10, 0 },
        { 0, 0, 10, 0, 90 },
        { 0, 0, -10, 0, 270 },
        { 5, 5, 5, 5, 0 },
        { 0, 0, 10, 10, 135 },
        { 0, 0, -10, 10, 225 },
        { 0, 0, -10, -10, 315 },
        { 0, 0, 10, -4, 90 - std::atan(5.0 / 11) * 180 / M_PI },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Angle);
        EXPECT_NEAR(GetLineAngle(c.X1, c.Y1, c.X2, c.Y2), c.Angle, 1e-4);
    }
    EXPECT_EQ(GetPointDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(GetPointDistance(1, 1, 1, -4), 5);
    EXPECT_EQ(GetPointDistance(1, 1, -6, 1), 7);
    EXPECT_EQ(GetPointDistance(2, 2, 2, 2), 0);
}
