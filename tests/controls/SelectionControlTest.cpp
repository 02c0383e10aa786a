// The selection control on screen: grips resizing by their table (MinSize, Proportional), moves
// with bounds and constraints, the start-moving question, skewed hits and what it paints.
#include "controls/SelectionControl.h"

#include "UiTestSupport.h"

#include "controls/DEXImage.h"

#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using TGrab = TSelectionControl::TGrabHandle;

// Puts a 60 x 40 selection control at (100, 100) on a grey 400 x 300 form and counts its OnTrack
// and OnChange calls. The tests act through real mouse events on the window and then compare
// bounds, counters and pixels. The form owns the control.
class SelectionOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(400, 300);
        Form.setAutoFillBackground(true);
        QPalette pal = Form.palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        Form.setPalette(pal);
        Sel = new TSelectionControl(&Form);
        Sel->SetBounds(100, 100, 60, 40);
        Sel->OnTrack = [this](TControl*) { ++Tracks; };
        Sel->OnChange = [this](TControl*) { ++Changes; };
        ASSERT_TRUE(ShowAndActivate(&Form));
    }

    // A widget has no window handle until its native window exists, so this is of use only after
    // ShowAndActivate has run in SetUp.
    QWindow* Window() { return Form.windowHandle(); }

    // A press at a point of the control (local coordinates; the form is the window, so the
    // control's position maps them), a move by delta in two steps, a release.
    void Drag(QPointF local, QPoint delta)
    {
        const QPoint from = (Sel->Position() + local).toPoint();
        QTest::mousePress(Window(), Qt::LeftButton, {}, from);
        // The two moves are why the tests expect two OnTrack calls per drag; the release at the
        // same point adds one OnChange and no further track.
        QTest::mouseMove(Window(), from + delta / 2);
        QTest::mouseMove(Window(), from + delta);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, from + delta);
    }

    QImage Shot(const QString& name)
    {
        const QImage image = Form.grab().toImage();
        SaveShot(image, name);
        return image;
    }

    QWidget Form;
    TSelectionControl* Sel { nullptr };
    int Tracks { 0 };
    int Changes { 0 };
};

} // namespace

TEST_F(SelectionOnScreen, SettersClampGripAndMinSize)
{
    EXPECT_EQ(Sel->BoundsRect(), QRectF(100, 100, 60, 40)) << "the widget's margin is not part of the bounds";
    struct Case {
        float grip;
        float expected;
    };
    // The grip size is held to 1..20: 0.5 rises to 1, 25 falls to 20 and 7 passes unchanged. The
    // bounds must stay the same whatever room the widget takes around them for its grips.
    for (const Case c : { Case { 0.5f, 1 }, Case { 25, 20 }, Case { 7, 7 } }) {
        Sel->SetGripSize(c.grip);
        EXPECT_EQ(Sel->GripSize(), c.expected);
        EXPECT_EQ(Sel->BoundsRect(), QRectF(100, 100, 60, 40));
        // The widget may begin left of the bounds by its margin; the extra 1 allows for a
        // fractional margin that int() cuts down.
        EXPECT_GE(Sel->geometry().left(), 100 - int(Sel->Margin()) - 1);
    }
    for (const int m : { 0, -5 }) {
        Sel->SetMinSize(m);
        EXPECT_EQ(Sel->MinSize(), 1);
    }
}

TEST_F(SelectionOnScreen, GripsResizeByTheirTable)
{
    struct Case {
        const char* name;
        QPointF grip;
        QPoint delta;
        // The edges opposite the grip stay where they are, also when a limit is hit. Left top past
        // both edges keeps right 160 and bottom 140, so MinSize 15 gives 160 - 15 = 145 and 140 -
        // 15 = 125. Dragged 150 up, the top would be at -50; it stops at the parent's 0, and with
        // the bottom still at 140 the height is 140.
        QRectF expected;
    };
    // The control is (100, 100, 60, 40) with MinSize 15.
    const Case cases[] = {
        { "right bottom", { 60, 40 }, { 20, 10 }, { 100, 100, 80, 50 } },
        { "left top", { 0, 0 }, { -10, -20 }, { 90, 80, 70, 60 } },
        { "right top", { 60, 0 }, { 10, 5 }, { 100, 105, 70, 35 } },
        { "left bottom", { 0, 40 }, { 5, 10 }, { 105, 100, 55, 50 } },
        { "middle left", { 0, 20 }, { 10, 0 }, { 110, 100, 50, 40 } },
        { "middle top", { 30, 0 }, { 0, -15 }, { 100, 85, 60, 55 } },
        { "right bottom past the left edge: MinSize wide at the same left edge", { 60, 40 }, { -100, 0 },
            { 100, 100, 15, 40 } },
        { "middle right below the minimum keeps the left edge", { 60, 20 }, { -55, 0 }, { 100, 100, 15, 40 } },
        { "middle bottom above the minimum keeps the top edge", { 30, 40 }, { 0, -100 }, { 100, 100, 60, 15 } },
        { "left top past both edges stops at MinSize", { 0, 0 }, { 200, 150 }, { 145, 125, 15, 15 } },
        { "left top past the parent's top: shrunk to fit", { 0, 0 }, { 0, -150 }, { 100, 0, 60, 140 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sel->SetBounds(100, 100, 60, 40);
        // Zeroed after SetBounds, so that only what the drag itself reports is counted.
        Tracks = Changes = 0;
        Drag(c.grip, c.delta);
        EXPECT_EQ(Sel->BoundsRect(), c.expected);
        EXPECT_EQ(Tracks, 2);
        EXPECT_EQ(Changes, 1);
        EXPECT_EQ(Sel->ActiveHandle(), TGrab::None) << "the release ends the resize";
    }
}

TEST_F(SelectionOnScreen, ProportionalKeepsTheRatioAndHasNoMiddleGrips)
{
    // The ratio kept from here on is that of the current bounds, 60 / 40 = 1.5.
    Sel->SetProportional(true);
    Drag({ 0, 40 }, { 12, 0 });
    // 48 wide at the ratio 1.5 is 32 high; the top edge stays.
    EXPECT_EQ(Sel->BoundsRect(), QRectF(112, 100, 48, 32));

    Sel->SetBounds(100, 100, 60, 40);
    EXPECT_EQ(Sel->HandleAtPoint({ 60, 20 }), TGrab::None);
    EXPECT_EQ(Sel->HandleAtPoint({ 30, 0 }), TGrab::None);
    EXPECT_EQ(Sel->HandleAtPoint({ 60, 40 }), TGrab::RightBottom);
    Drag({ 58, 20 }, { 10, 0 });
    EXPECT_EQ(Sel->BoundsRect(), QRectF(110, 100, 60, 40)) << "where a middle grip was, the body moves";

    Sel->SetBounds(100, 100, 60, 40);
    Sel->SetMinSize(30);
    // At ratio 1.5 a width of 30 would leave a height of only 20, so the height sets the limit: 30
    // high and 30 * 1.5 = 45 wide.
    Drag({ 60, 40 }, { -100, -100 });
    EXPECT_EQ(Sel->BoundsRect(), QRectF(100, 100, 45, 30)) << "the height reaches MinSize first";

    const QImage shot = Shot(u"selection-proportional"_qs);
    const QRgb background = qRgb(0x80, 0x80, 0x80);
    // The control is now (100, 100, 45, 30), so its top edge has its middle at x 122.5 and its
    // corner is at (145, 130). The first sample lies just above the edge, where a middle grip
    // would stick out.
    EXPECT_EQ(LogicalPixel(shot, 122, 98).rgb(), background) << "no middle grip drawn";
    EXPECT_EQ(LogicalPixel(shot, 145, 130).rgb(), qRgb(255, 255, 255)) << "the corner grip is";
}

TEST_F(SelectionOnScreen, MovesStayInBoundsAndFollowTheConstraint)
{
    using C = TSelectionControl::TSelectionConstrain;
    struct Case {
        const char* name;
        C constraint;
        // Empty means that the parent's area is the limit; the loop switches custom bounds on only
        // for a non-empty rectangle.
        QRectF custom;
        QPoint delta;
        // The limits apply to the whole control, not just its corner. In the parent, 100 + 170 =
        // 270 is held at 300 - 40 = 260; in the custom bounds, whose right edge is 250, x is held
        // at 250 - 60 = 190.
        QPointF expected;
    };
    const Case cases[] = {
        { "anywhere", C::Anywhere, {}, { 15, 7 }, { 115, 107 } },
        { "vertical only", C::Vertical, {}, { 15, 7 }, { 100, 107 } },
        { "horizontal only", C::Horizontal, {}, { 15, 7 }, { 115, 100 } },
        { "kept inside the parent", C::Anywhere, {}, { -120, 170 }, { 0, 260 } },
        { "kept inside custom bounds", C::Anywhere, { 50, 50, 200, 100 }, { 250, -100 }, { 190, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sel->SetBounds(100, 100, 60, 40);
        Sel->SetConstraint(c.constraint);
        Sel->SetCustomBounds(c.custom);
        Sel->SetUseCustomBounds(!c.custom.isEmpty());
        Tracks = Changes = 0;
        // The press is at the control's centre, away from the grips on its edges, so the body is
        // dragged.
        Drag({ 30, 20 }, c.delta);
        EXPECT_EQ(Sel->Position(), c.expected);
        EXPECT_EQ(Sel->Width(), 60);
        EXPECT_EQ(Tracks, 2);
        EXPECT_EQ(Changes, 1);
    }

    Sel->SetBounds(100, 100, 60, 40);
    Sel->SetDisableMoving(true);
    Drag({ 30, 20 }, { 15, 7 });
    EXPECT_EQ(Sel->Position(), QPointF(100, 100));
}

TEST_F(SelectionOnScreen, RefusedStartKeepsTheControlAndSendsNoChange)
{
    QPointF asked;
    bool refuse = true;
    // The handler answers through continueMove. It reads refuse by reference, so the same handler
    // can accept the second drag.
    Sel->OnStartMoving = [&](TControl*, float x, float y, bool& continueMove) {
        asked = QPointF(x, y);
        continueMove = !refuse;
    };
    Drag({ 30, 20 }, { 15, 7 });
    EXPECT_EQ(asked, QPointF(130, 120)) << "the press point in the parent's coordinates";
    EXPECT_EQ(Sel->Position(), QPointF(100, 100));
    EXPECT_EQ(Tracks, 0);
    EXPECT_EQ(Changes, 0);

    refuse = false;
    Drag({ 30, 20 }, { 15, 7 });
    EXPECT_EQ(Sel->Position(), QPointF(115, 107));
    EXPECT_EQ(Changes, 1) << "the suppression lasted one release";

    // Cleared so that a call from the grip drag would show: it would store the press point, which
    // is not (0, 0).
    asked = {};
    Drag({ 60, 40 }, { 5, 5 });
    EXPECT_EQ(asked, QPointF()) << "a grip resizes without asking";
}

TEST_F(SelectionOnScreen, WithoutResizeNoGripsAndEveryPressMoves)
{
    Sel->SetCanResize(false);
    EXPECT_EQ(Sel->HandleAtPoint({ 60, 40 }), TGrab::None);
    // One pixel inside the right bottom corner, where a grip would have taken the press if
    // resizing were allowed.
    Drag({ 59, 39 }, { 10, 10 });
    EXPECT_EQ(Sel->BoundsRect(), QRectF(110, 110, 60, 40));
    const QImage shot = Shot(u"selection-no-grips"_qs);
    // The moved control ends at (170, 150), so this point lies outside it, where a corner grip
    // would otherwise stick out.
    EXPECT_EQ(LogicalPixel(shot, 171, 151).rgb(), qRgb(0x80, 0x80, 0x80)) << "nothing beyond the corner";
    EXPECT_EQ(LogicalPixel(shot, 112, 110).rgb(), qRgb(0x10, 0x72, 0xC5)) << "the dashed outline in LineColor";

    // A press just outside the control goes on to the parent.
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(172, 152));
    // Had the press been taken by the control, this move would drag it by 18 in each direction and
    // change the bounds checked below.
    QTest::mouseMove(Window(), QPoint(190, 170));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(190, 170));
    EXPECT_EQ(Sel->BoundsRect(), QRectF(110, 110, 60, 40));
}

TEST_F(SelectionOnScreen, HotGripTurnsSelColorAndGoesWhenThePointerLeaves)
{
    QImage shot = Shot(u"selection-grips"_qs);
    EXPECT_EQ(LogicalPixel(shot, 161, 141).rgb(), qRgb(255, 255, 255)) << "grips stick out of the control";
    // No button is down: hovering alone makes the grip hot, and the next shot shows it in red.
    QTest::mouseMove(Window(), QPoint(161, 141));
    EXPECT_EQ(Sel->HotHandle(), TGrab::RightBottom);
    shot = Shot(u"selection-hot-grip"_qs);
    EXPECT_EQ(LogicalPixel(shot, 161, 141).rgb(), qRgb(255, 0, 0));
    QTest::mouseMove(Window(), QPoint(300, 250));
    EXPECT_EQ(Sel->HotHandle(), TGrab::None);
}

TEST_F(SelectionOnScreen, SkewedCornerStillHitsItsGrip)
{
    Sel->SetSkew(true);
    Sel->SetSkewDistance(20);
    // The top-left corner is drawn t * (0 - H / 2) to the left of the control.
    const QPointF drawn = Sel->SkewPoint({ 0, 0 });
    // H is 40, so the corner moves by 0.364 * -20 = -7.28, where 0.364 is the tangent of 20
    // degrees.
    EXPECT_NEAR(drawn.x(), -7.28, 0.01);
    // HandleAtPoint works in unskewed coordinates, so a point on screen goes through UnskewPoint
    // first. The plain corner (0, 0) is carried about 7.28 to the right by it and misses the grip.
    EXPECT_EQ(Sel->HandleAtPoint(Sel->UnskewPoint(drawn)), TGrab::LeftTop);
    EXPECT_EQ(Sel->HandleAtPoint(Sel->UnskewPoint({ 0, 0 })), TGrab::None) << "the unskewed corner is no grip";

    // The corner is drawn at x 92.72, which rounds to 93: left of the unskewed bounds, yet the
    // press must still reach the control.
    const QPoint at = (Sel->Position() + drawn).toPoint();
    QTest::mousePress(Window(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Sel->ActiveHandle(), TGrab::LeftTop);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, at);
    Shot(u"selection-skewed"_qs);
}

TEST_F(SelectionOnScreen, PaintsFrameNOfItsPictureAndForgetsADestroyedList)
{
    auto* list = new TDEXImage(&Form);
    QImage strip(40, 20, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::red);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the strip is read. The left half stays red and the right half turns blue.
    QPainter(&strip).fillRect(20, 0, 20, 20, Qt::blue);
    TDibObject dib;
    dib.AssignBitmap(strip);
    // Two frames out of 40 x 20 make each 20 x 20: frame 0 is red and frame 1 blue, so a wrong
    // index shows as a wrong colour.
    dib.CreateFrames(2, true);
    list->AssignDib(&dib);
    // Without grips the picture's corners are left uncovered for the pixel checks at (101, 101)
    // and (118, 118).
    Sel->SetCanResize(false);
    Sel->SetPicture(list);
    EXPECT_EQ(Sel->BoundsRect(), QRectF(100, 100, 20, 20)) << "sized to one image";
    Sel->SetFrameIndex(1);
    QImage shot = Shot(u"selection-picture"_qs);
    EXPECT_EQ(LogicalPixel(shot, 101, 101).rgb(), qRgb(0, 0, 255));
    EXPECT_EQ(LogicalPixel(shot, 118, 118).rgb(), qRgb(0, 0, 255));

    // Deleting a child by hand is allowed in Qt, as it takes itself off its parent. The control
    // has to drop its pointer then, because the next shot paints it again.
    delete list;
    EXPECT_EQ(Sel->Picture(), nullptr);
    shot = Shot(u"selection-picture-gone"_qs);
    EXPECT_EQ(LogicalPixel(shot, 110, 110).rgb(), qRgb(0x80, 0x80, 0x80)) << "only the outline is left";
}
