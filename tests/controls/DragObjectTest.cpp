/*
 * Drives a mouse-drag object in its move, resize and rubber-band modes, first through real mouse
 * events on a shown window and then by direct calls without one. On screen, a host control passes
 * its mouse handlers to the object, records what the object answers, and lets it paint over a
 * white ground so that frame and grips can be checked as pixels. The direct tests do the
 * arithmetic: press, move and release points go in, and rectangle, task number and changed flag
 * come out. A drag needs its press first, because the rectangle is worked out from the press
 * point.
 */
#include "controls/MouseDragObject.h"

#include "platform/ui/Control.h"

#include "UiTestSupport.h"

#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// An owner as the editor is one: it forwards its mouse handlers and paints the object.
class TDragHost : public TControl {
public:
    explicit TDragHost(QWidget* parent)
        : TControl(parent)
    {
        Drag.ParentControl = this;
    }

    TMouseDragObject Drag;
    // Starts at -2 because -1 is a real answer of the object's MouseMove, so a drag in which no
    // move arrived can be told apart.
    int LastTask { -2 };
    bool Dropped { false };
    bool ChangedAtDrop { false };
    TIntRect DropRect;

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override
    {
        TControl::MouseDown(button, shift, x, y);
        Drag.MouseDown(int(x), int(y));
    }
    void MouseMove(TShiftState shift, float x, float y) override
    {
        TControl::MouseMove(shift, x, y);
        LastTask = Drag.MouseMove(int(x), int(y));
    }
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override
    {
        // The object ends its drag first, so the changed flag and rectangle recorded below are
        // those of the finished drop.
        Drag.MouseUp(int(x), int(y));
        Dropped = true;
        ChangedAtDrop = Drag.Changed();
        DropRect = Drag.GetRect();
        TControl::MouseUp(button, shift, x, y);
    }
    void Paint(QPainter& painter) override
    {
        // The white ground is what the dark-pixel counts and the checks for clear pixels are
        // measured against.
        painter.fillRect(LocalRect(), Qt::white);
        Drag.Paint(painter);
    }
};

class DragOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(400, 300);
        Area = new TDragHost(&Host);
        // The area fills the host from its origin, so window points sent by the tests are also the
        // area's own coordinates.
        Area->SetBounds(0, 0, 400, 300);
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    QImage Rendered()
    {
        const double s = ExpectedScale();
        // The image is sized in device pixels and told its ratio, so the painting stays in logical
        // units while single pixels are read at the scaled place.
        QImage image(Area->size() * s, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(s);
        Area->render(&image, QPoint(), QRegion(), {});
        return image;
    }
    // Dark pixels along a column between two rows (a dashed line has gaps, so count them).
    int DarkInColumn(const QImage& image, int x, int y0, int y1)
    {
        // x and the rows are logical units, scaled only for the lookup; y1 itself is not counted.
        const double s = ExpectedScale();
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            dark += qGray(image.pixel(int(x * s), int(y * s))) < 200 ? 1 : 0;
        return dark;
    }
    QWindow* Window() { return Host.windowHandle(); }

    QWidget Host;
    TDragHost* Area { nullptr };
};

TMouseDragObject Object(std::uint8_t mode, int x, int y, int w, int h)
{
    // The mode goes in before the rectangle, since setting a mode can empty the rectangle, as the
    // last test shows for the rubber band.
    TMouseDragObject d;
    d.SetMode(mode);
    d.UpdatePosAndSize(x, y, w, h);
    return d;
}

} // namespace

TEST_F(DragOnScreen, MovedRectangleFollowsTheMouseAndDrops)
{
    Area->Drag.UpdatePosAndSize(50, 50, 100, 80);
    // The press lies 10 units inside the corner (50, 50) and that distance is kept: the last move,
    // to (160, 110), is +100, +50 from the press and puts the corner at (150, 100).
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(60, 60));
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(Window(), QPoint(60 + 20 * i, 60 + 10 * i));
    EXPECT_EQ(Area->Drag.PositionX(), 150);
    EXPECT_EQ(Area->Drag.PositionY(), 100);
    EXPECT_EQ(Area->LastTask, -1);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(160, 110));
    ASSERT_TRUE(Area->Dropped);
    EXPECT_TRUE(Area->ChangedAtDrop);
    EXPECT_EQ(Area->DropRect, (TIntRect { 150, 100, 250, 180 }));

    // The dashed frame is drawn where the rectangle now is, and nowhere else.
    const QImage image = Rendered();
    SaveShot(image, QStringLiteral("drag-moved"));
    EXPECT_GT(DarkInColumn(image, 150, 100, 180), 20);
    // The right edge 250 is exclusive, so the frame's last column is 249.
    EXPECT_GT(DarkInColumn(image, 249, 100, 180), 20);
    EXPECT_EQ(DarkInColumn(image, 50, 50, 130), 0);
    EXPECT_EQ(DarkInColumn(image, 200, 110, 170), 0) << "the inside stays clear";
}

TEST_F(DragOnScreen, RubberBandDraggedUpAndLeftIsNormalisedAndShown)
{
    Area->Drag.SetMode(TMouseDragObject::ModeRubberBand);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(Window(), QPoint(180, 170));
    QTest::mouseMove(Window(), QPoint(150, 120));
    EXPECT_EQ(Area->LastTask, TMouseDragObject::RubberBandTask);
    // Width and height keep their sign, 150 - 200 = -50 and 120 - 200 = -80, while GetRect swaps
    // the edges into order.
    EXPECT_EQ(Area->Drag.Width(), -50);
    EXPECT_EQ(Area->Drag.Height(), -80);
    EXPECT_EQ(Area->Drag.GetRect(), (TIntRect { 150, 120, 200, 200 }));
    const QImage image = Rendered();
    EXPECT_GT(DarkInColumn(image, 150, 120, 200), 20);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_FALSE(Area->ChangedAtDrop) << "a rubber band never counts as changed";
}

TEST_F(DragOnScreen, ResizeModePaintsItsGrips)
{
    Area->Drag.SetMode(TMouseDragObject::ModeResize);
    Area->Drag.UpdatePosAndSize(100, 100, 120, 80);
    // The rectangle ends at (220, 180), so this is the centre of its bottom-right grip; the move
    // by +30, +20 takes that corner to (250, 200).
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(215, 175));
    QTest::mouseMove(Window(), QPoint(245, 195));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(245, 195));
    EXPECT_EQ(Area->DropRect, (TIntRect { 100, 100, 250, 200 }));
    EXPECT_TRUE(Area->ChangedAtDrop);

    const QImage image = Rendered();
    const double s = ExpectedScale();
    // The grips stay where they were built until the next UpdatePosAndSize.
    EXPECT_EQ(image.pixel(int(105 * s), int(105 * s)), 0xFF000000u);
    EXPECT_EQ(image.pixel(int(215 * s), int(175 * s)), 0xFF000000u);
    EXPECT_EQ(image.pixel(int(160 * s), int(140 * s)), 0xFFFFFFFFu);
}

TEST(MouseDragObject, StartsAsTheFrameworkCreatesIt)
{
    TMouseDragObject d;
    EXPECT_EQ(d.Mode(), TMouseDragObject::ModeMove);
    // The limits in the tests below rest on this default region, for example 640 - 50 as the
    // furthest left edge of a box 50 wide.
    EXPECT_EQ(d.Region(), (TIntRect { 0, 0, 640, 480 }));
    EXPECT_EQ(d.Orientation, doAnywhere);
    EXPECT_EQ(d.GetRect(), TIntRect {});
    EXPECT_FALSE(d.Changed());
}

TEST(MouseDragObject, MoveCountsAsChangedBeyondTenUnits)
{
    struct Case {
        int dx, dy;
        bool changed;
    };
    // Ten units on both axes together still count as unmoved; eleven on either axis alone are
    // enough.
    const Case cases[] = { { 10, 10, false }, { -10, 10, false }, { 11, 0, true }, { 0, -11, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        TMouseDragObject d = Object(TMouseDragObject::ModeMove, 100, 100, 50, 50);
        d.MouseDown(110, 110);
        d.MouseMove(110 + c.dx, 110 + c.dy);
        d.MouseUp(110 + c.dx, 110 + c.dy);
        EXPECT_EQ(d.Changed(), c.changed);
    }
}

TEST(MouseDragObject, MovesStayInTheRegionAndAlongTheirOrientation)
{
    TMouseDragObject d = Object(TMouseDragObject::ModeMove, 100, 100, 50, 40);
    // Pressing exactly on the corner makes the pointer's position equal the rectangle's, so any
    // difference afterwards comes from a limit.
    d.MouseDown(100, 100);
    d.MouseMove(700, -30);
    EXPECT_EQ(d.PositionX(), 640 - 50);
    EXPECT_EQ(d.PositionY(), 0);
    d.MouseMove(-20, 900);
    EXPECT_EQ(d.PositionX(), 0);
    EXPECT_EQ(d.PositionY(), 480 - 40);

    // A right or bottom of -1 lifts that limit, while left and top still hold. The new region
    // applies to the drag already under way.
    d.SetRegion({ 20, 10, -1, -1 });
    d.MouseMove(5000, 6000);
    EXPECT_EQ(d.PositionX(), 5000) << "no right limit";
    EXPECT_EQ(d.PositionY(), 6000);
    d.MouseMove(-5000, -5000);
    EXPECT_EQ(d.PositionX(), 20);
    EXPECT_EQ(d.PositionY(), 10);

    // The orientation is read at each move: the locked axis keeps its last value, here x at 20,
    // and later y at 300.
    d.Orientation = doVertical;
    d.MouseMove(300, 300);
    EXPECT_EQ(d.PositionX(), 20);
    EXPECT_EQ(d.PositionY(), 300);
    d.Orientation = doHorizontal;
    d.MouseMove(200, 50);
    EXPECT_EQ(d.PositionX(), 200);
    EXPECT_EQ(d.PositionY(), 300);
    d.MouseUp(200, 50);
    EXPECT_EQ(d.MouseMove(0, 0), -1) << "no move without a press";
    EXPECT_EQ(d.PositionX(), 200);
}

TEST(MouseDragObject, GripsAndTheirHitTest)
{
    TMouseDragObject d = Object(TMouseDragObject::ModeResize, 100, 100, 200, 100);
    // Corners come first, clockwise from the top left, then the middles of the left, top, right
    // and bottom sides. Each grip is 10 x 10 and lies inside the rectangle; the left one starts at
    // 100 + 100 / 2 - 5 = 145.
    const TIntRect expected[8] = {
        { 100, 100, 110, 110 }, { 290, 100, 300, 110 }, { 290, 190, 300, 200 }, { 100, 190, 110, 200 },
        { 100, 145, 110, 155 }, { 195, 100, 205, 110 }, { 290, 145, 300, 155 }, { 195, 190, 205, 200 },
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.ControlRect(i), expected[i]);
        // Before a press the move answers which grip lies under the pointer.
        EXPECT_EQ(d.MouseMove(expected[i].Left + 5, expected[i].Top + 5), i);
    }
    // 8 stands for the body between the grips, -1 for a point outside the rectangle.
    EXPECT_EQ(d.MouseMove(150, 130), 8);
    EXPECT_EQ(d.MouseMove(50, 50), -1);

    d.Offset(10, 20);
    EXPECT_EQ(d.ControlRect(0), (TIntRect { 110, 120, 120, 130 }));
    TMouseDragObject m = Object(TMouseDragObject::ModeMove, 100, 100, 200, 100);
    m.Offset(10, 20);
    EXPECT_EQ(m.ControlRect(0), (TIntRect { 100, 100, 110, 110 })) << "grips move only in resize mode";
}

TEST(MouseDragObject, ResizingByEachGrip)
{
    struct Case {
        int grip;
        TIntRect after; // the pointer moves by (+20, +30)
    };
    // A corner grip moves two edges and a side grip one: grip 0 takes left and top to 120 and 130,
    // grip 4 takes only left to 120. Task 8, the body, leaves the rectangle in place.
    const Case cases[] = {
        { 0, { 120, 130, 300, 200 } }, { 1, { 100, 130, 320, 200 } }, { 2, { 100, 100, 320, 230 } },
        { 3, { 120, 100, 300, 230 } }, { 4, { 120, 100, 300, 200 } }, { 5, { 100, 130, 300, 200 } },
        { 6, { 100, 100, 320, 200 } }, { 7, { 100, 100, 300, 230 } }, { 8, { 100, 100, 300, 200 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grip);
        TMouseDragObject d = Object(TMouseDragObject::ModeResize, 100, 100, 200, 100);
        const TIntRect start = c.grip < 8 ? d.ControlRect(c.grip) : TIntRect { 150, 130, 151, 131 };
        d.MouseDown(start.Left + 5, start.Top + 5);
        EXPECT_EQ(d.MouseMove(start.Left + 25, start.Top + 35), c.grip);
        EXPECT_EQ(d.GetRect(), c.after);
        // This holds for the body too, so in resize mode the pointer's movement counts even when
        // the rectangle stays the same.
        EXPECT_TRUE(d.Changed());
    }
}

TEST(MouseDragObject, ResizeLimitsAndPressesOutside)
{
    // The top-left grip pushed past the minimum: the width stays 50, the left edge follows the
    // pointer, so the right edge moves.
    TMouseDragObject d = Object(TMouseDragObject::ModeResize, 100, 100, 200, 100);
    d.MouseDown(100, 100);
    // The width would be 300 - 280 = 20 and is raised to 50, which puts the right edge at 330.
    d.MouseMove(280, 100);
    EXPECT_EQ(d.PositionX(), 280);
    EXPECT_EQ(d.Width(), 50);

    // The pointer is held inside 0 ... region right and bottom.
    TMouseDragObject r = Object(TMouseDragObject::ModeResize, 100, 100, 200, 100);
    r.MouseDown(295, 195);
    // The pointer is held at (640, 480), so the right edge becomes 300 + 640 - 295 = 645. The
    // limit is on the pointer, and the rectangle itself may pass the region.
    r.MouseMove(2000, 2000);
    EXPECT_EQ(r.GetRect(), (TIntRect { 100, 100, 645, 485 })) << "grown by (640, 480) less the press point";

    // A press outside everything leaves the rectangle, yet a move counts as changed.
    TMouseDragObject o = Object(TMouseDragObject::ModeResize, 100, 100, 200, 100);
    o.MouseDown(20, 20);
    EXPECT_FALSE(o.Changed());
    // During a press that hit nothing the answer is 255, whereas a move outside without a press
    // answers -1.
    EXPECT_EQ(o.MouseMove(20, 20), 255);
    EXPECT_FALSE(o.Changed()) << "the pointer has not moved yet";
    EXPECT_EQ(o.MouseMove(40, 60), 255);
    EXPECT_EQ(o.GetRect(), (TIntRect { 100, 100, 300, 200 }));
    EXPECT_TRUE(o.Changed());
}

TEST(MouseDragObject, RubberBandAndOwnPainting)
{
    TMouseDragObject d;
    d.SetMode(TMouseDragObject::ModeRubberBand);
    EXPECT_EQ(d.MouseMove(10, 10), TMouseDragObject::RubberBandTask) << "also before a press";
    d.MouseDown(300, 200);
    d.MouseMove(350, 260);
    EXPECT_EQ(d.GetRect(), (TIntRect { 300, 200, 350, 260 }));
    // The press point (300, 200) stays one corner; x is held at 0, and the pointer, now up and
    // left of it, gives the other corner (0, 100).
    d.MouseMove(-30, 100);
    EXPECT_EQ(d.GetRect(), (TIntRect { 0, 100, 300, 200 })) << "the pointer stays in the region";

    QRectF painted;
    int calls = 0;
    d.OnPaint = [&](TMouseDragObject*, QPainter&, const QRectF& rt) {
        painted = rt;
        ++calls;
    };
    QImage canvas(700, 500, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    d.Paint(painter);
    EXPECT_EQ(calls, 1);
    // OnPaint receives the ordered rectangle as position and size, so 300 and 100 here are width
    // and height.
    EXPECT_EQ(painted, QRectF(0, 100, 300, 100));
    EXPECT_EQ(canvas.pixel(0, 100), 0xFFFFFFFFu) << "OnPaint replaces the frame";

    // Setting the mode again, even to the same value, empties the rectangle, so Paint returns
    // without reaching OnPaint.
    d.SetMode(TMouseDragObject::ModeRubberBand);
    d.Paint(painter);
    EXPECT_EQ(calls, 1) << "an empty rectangle draws nothing";
}
