#include "equations/PathData.h"
#include "equations/PathDataEx.h"

#include <gtest/gtest.h>

#include <QLocale>

TEST(PathData, ParsesAbsoluteAndRelativeCommands)
{
    TPathData p(u"M10,20 l5,0 h5 v5 H10 z");
    ASSERT_EQ(p.Count(), 6);
    EXPECT_EQ(p.Points(1).Point, QPointF(15, 20));
    EXPECT_EQ(p.Points(2).Point, QPointF(20, 20));
    EXPECT_EQ(p.Points(3).Point, QPointF(20, 25));
    EXPECT_EQ(p.Points(4).Point, QPointF(10, 25));
    EXPECT_EQ(p.Points(5).Kind, TPathPointKind::Close);
}
