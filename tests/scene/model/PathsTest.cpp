/*
 * Checks how paths are generated, read, edited and turned into text. The path object builds its
 * points from a line, a sine wave or a curve list, and the item list converts to and from text and
 * reads the old binary form. Bad indexes, empty input and odd steps are tested along with the
 * normal cases, because callers get zeros, an empty list or no change for them. The last test
 * covers the angle and distance helpers.
 */
#include "foundation/ByteStream.h"
#include "equations/PathDataEx.h"
#include "scene/model/Paths.h"

#include <cmath>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rounds each point to whole numbers so that a path can be compared with a plain table. Halves go
// up here: on the shallow line y is 0.5 at x 1 and shows as 1.
std::vector<QPoint> pointsOf(const TDGPathObject& path)
{
    std::vector<QPoint> pts;
    for (int i = 0; i < path.GetMaxPoint(); ++i)
        pts.push_back(path.GetPoint(i).toPoint());
    return pts;
}

} // namespace

TEST(Paths, LinearPathsRunFromTheStartTowardsTheEnd)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2, step;
        std::vector<QPoint> points;
        // Expected at every point of the path; -1 means that the angle is not checked. Right is
        // 90, down 180 and left 270.
        float angle;
    } const cases[] = {
        { "right", 0, 0, 5, 0, 1, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 } }, 90 },
        { "left", 5, 0, 0, 0, 1, { { 5, 0 }, { 4, 0 }, { 3, 0 }, { 2, 0 }, { 1, 0 }, { 0, 0 } }, 270 },
        { "shallow", 0, 0, 4, 2, 1, { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 } }, -1 },
        { "step 3 reaching the end", 0, 0, 9, 0, 3, { { 0, 0 }, { 3, 0 }, { 6, 0 }, { 9, 0 } }, 90 },
        { "step 3 short of the end", 0, 0, 10, 0, 3, { { 0, 0 }, { 3, 0 }, { 6, 0 }, { 9, 0 } }, 90 },
        { "reversed with a step", 4, 2, 0, 0, 3, { { 3, 2 }, { 0, 0 } }, -1 },
        { "step below 1 counts as 1", 0, 0, 0, 2, 0, { { 0, 0 }, { 0, 1 }, { 0, 2 } }, 180 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDGPathObject path;
        path.EnableRotating = true;
        // A step that does not divide the length stops short: 0 to 10 by 3 ends at 9. Running
        // left, the steps are counted from the low end, so 4 to 0 by 3 starts at 3 and ends
        // exactly at 0.
        path.CreateLinear(c.x1, c.y1, c.x2, c.y2, c.step);
        EXPECT_EQ(pointsOf(path), c.points);
        // Creating a line switches rotation off, whatever it was before.
        EXPECT_FALSE(path.EnableRotating);
        if (c.angle >= 0) {
            for (int i = 0; i < path.GetMaxPoint(); ++i)
                EXPECT_FLOAT_EQ(path.GetAngle(i), c.angle);
        }
    }
}

TEST(Paths, SineLineSwingsAcrossAndEndsExactly)
{
    TDGPathObject path;
    // A length of 100 in steps of 10 gives 100 / 10 + 1 = 11 points. The line is vertical, so the
    // wave shows only in x, at most 10 to either side.
    path.CreateSineLine(0, 0, 0, -100, 10, 5, 10);
    ASSERT_EQ(path.GetMaxPoint(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_LE(std::abs(path.GetPoint(i).x()), 10.0 + 1e-4);
        EXPECT_NEAR(path.GetPoint(i).y(), -10.0 * i, 1e-3);
    }
    EXPECT_EQ(path.GetPoint(10), QPointF(0, -100));
    EXPECT_GT(std::abs(path.GetPoint(1).x()), 5);

    // A frequency of 0 gives the line without a wave; a step of 0 counts as 1.
    path.CreateSineLine(0, 0, 0, -4, 10, 0, 0);
    ASSERT_EQ(path.GetMaxPoint(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(path.GetPoint(i), QPointF(0, -i));
}

TEST(Paths, OutsideThePathReadsAsZero)
{
    TDGPathObject path;
    path.CreateLinear(3, 4, 6, 4, 1);
    EXPECT_EQ(path.GetPoint(-1), QPointF(0, 0));
    EXPECT_EQ(path.GetPoint(path.GetMaxPoint()), QPointF(0, 0));
    EXPECT_EQ(path.GetAngle(99), 0.0f);
    path.SetIndex(2);
    // Clearing drops the points but keeps the index, so index 2 now lies outside the path and
    // reads as zero.
    path.Clear();
    EXPECT_EQ(path.Index(), 2);
    EXPECT_EQ(path.GetCurrentPoint(), QPointF(0, 0));
}

TEST(Paths, TextFormReadsBackRoundedToTwoDecimals)
{
    TPathItemList list;
    list.Add({ 10, 20, 0 });
    list.Add({ 15.5f, 20, 0 });
    EXPECT_EQ(list.ToText(), u"10.00:20.00:0.00,15.50:20.00:0.00,");

    struct Case {
        const char16_t* text;
        std::vector<std::array<float, 3>> points;
    } const cases[] = {
        { u"1:2:3,,4:5:6,", { { 1, 2, 3 }, { 4, 5, 6 } } },
        { u"7:8", { { 7, 0, 0 } } },
        { u"abc", {} },
        { u" 1 : 2 : 3 \r\n9:9:9", { { 1, 2, 3 }, { 9, 9, 9 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // Replaces what the list held, which lets the cases share it. Empty entries are skipped
        // and a line break separates points like a comma. Text without a colon gives no point, and
        // in 7:8 only the 7 is kept, with y and angle 0.
        list.SetItemsFromText(QStringView(c.text));
        ASSERT_EQ(list.GetCount(), int(c.points.size()));
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_FLOAT_EQ(list.GetItem(i)->X, c.points[std::size_t(i)][0]);
            EXPECT_FLOAT_EQ(list.GetItem(i)->Y, c.points[std::size_t(i)][1]);
            EXPECT_FLOAT_EQ(list.GetItem(i)->Angle, c.points[std::size_t(i)][2]);
        }
    }

    list.Clear();
    list.Add({ 1.234f, -5.678f, 90.001f });
    TPathItemList back;
    back.SetItemsFromText(list.ToText());
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_FLOAT_EQ(back.GetItem(0)->X, 1.23f);
    EXPECT_FLOAT_EQ(back.GetItem(0)->Y, -5.68f);
    EXPECT_FLOAT_EQ(back.GetItem(0)->Angle, 90.0f);
}

TEST(Paths, OldBufferReadsAtMost1025PointsAndNeverPastTheData)
{
    TByteWriter w;
    for (int i = 0; i < 1025; ++i) {
        w.i32(i);
        w.i32(-i);
    }
    const QByteArray bytes = w.take();
    // The span only views the bytes, so the array has to stay alive and unchanged while it is
    // used.
    const auto span = std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size())));
    TPathItemList list;
    // Each point takes 8 bytes. The count of 2000 is cut to 1025 before the data is measured, so
    // the call succeeds; a negative count succeeds too and gives an empty list.
    EXPECT_TRUE(list.SetItemsFromOldBuffer(span, 2000));
    ASSERT_EQ(list.GetCount(), 1025);
    EXPECT_EQ(list.GetItem(1024)->X, 1024);
    EXPECT_EQ(list.GetItem(1024)->Y, -1024);
    EXPECT_TRUE(list.SetItemsFromOldBuffer(span, -1));
    EXPECT_EQ(list.GetCount(), 0);
    // A buffer shorter than it says is refused whole.
    EXPECT_FALSE(list.SetItemsFromOldBuffer(span.first(8 * 10), 20));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(Paths, PathMoverCurvesShiftToTheStartPoint)
{
    TPathItemList curve;
    curve.Add({ 100, 100, 10 });
    curve.Add({ 110, 105, 20 });
    TDGPathObject path;
    path.SetIndex(1);
    // The curve is shifted so that its first point lands on the given start: 110 - 100 = 10 and
    // 105 - 100 = 5. Angles and the path's index stay as they were.
    path.CreateFromPathMover(&curve, QPointF(0, 0));
    ASSERT_EQ(path.GetMaxPoint(), 2);
    EXPECT_EQ(path.GetPoint(1), QPointF(10, 5));
    EXPECT_EQ(path.GetAngle(1), 20);
    EXPECT_EQ(path.Index(), 1);
    TPathItemList copy;
    copy.Add({ 1, 1, 1 });
    // Appends to the target without clearing it: 1 + 2 = 3 points.
    path.CopyToPathMover(&copy);
    EXPECT_EQ(copy.GetCount(), 3);
    path.CreateFromPathMover(nullptr, QPointF(0, 0));
    EXPECT_EQ(path.GetMaxPoint(), 0);
}

TEST(Paths, ListEditsIgnoreIndexesOutsideTheList)
{
    TPathItemList list;
    list.Add({ 1, 1, 0 });
    list.Insert(1, { 2, 2, 0 }); // an index equal to the count is ignored
    EXPECT_EQ(list.GetCount(), 1);
    list.Insert(0, { 0, 0, 0 });
    list.SetPoint(5, 9, 9);
    list.DeleteItem(-1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_FALSE(list.ExtractItem(2).has_value());
    const auto taken = list.ExtractItem(0);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->X, 0);
    // A negative start empties the whole list, unlike DeleteItem, which ignores a negative index.
    list.DeleteFrom(-3);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(Paths, LineAngleAndDistanceOfTheEquationHelpers)
{
    // Angles run clockwise from straight up, with y growing downwards.
    EXPECT_DOUBLE_EQ(GetLineAngle(0, 0, 0, -5), 0);
    EXPECT_DOUBLE_EQ(GetLineAngle(0, 0, 5, 0), 90);
    EXPECT_DOUBLE_EQ(GetLineAngle(0, 0, 0, 5), 180);
    EXPECT_DOUBLE_EQ(GetLineAngle(0, 0, -5, 0), 270);
    EXPECT_DOUBLE_EQ(GetLineAngle(3, 3, 3, 3), 0);
    // Each difference grows by 1 before the division.
    EXPECT_NEAR(GetLineAngle(0, 0, 4, 2), 90 + std::atan(3.0 / 5.0) * 180 / 3.14159265358979, 1e-4);
    EXPECT_FLOAT_EQ(GetPointDistance(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(GetPointDistance(2, 7, 2, -1), 8);
    EXPECT_FLOAT_EQ(GetPointDistance(1, 1, 1, 1), 0);
}
