/*
 * Checks the colour table and the alpha track bar both as bare objects, for sizes, colour search
 * and point-to-cell mapping, and in a real window, for mouse input and painted pixels. The window
 * tests put the control at (10, 10) in a white host: mouse events go to the host's window with
 * that offset added, and results come from the control's getters or from a grab of the host. The
 * control has to be created before the host is shown, since Qt keeps a child added to a visible
 * parent hidden.
 */
#include "controls/ColorCtrls.h"

#include "UiTestSupport.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A grab holds device pixels, so the logical point is scaled first: at a ratio of 2, (11, 11)
// reads pixel (22, 22). The product is cut, not rounded, so 18.5 at a ratio of 1 reads pixel 18.
QColor PixelAt(const QImage& image, QPointF logical)
{
    const double dpr = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * dpr), int(logical.y() * dpr));
}

std::uint32_t RgbAt(const QImage& image, QPointF logical) { return PixelAt(image, logical).rgba(); }

// A white window holding the control under test at (10, 10).
class ColorOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(400, 400);
        // The white fill gives pixels outside the control a known value, which the painting test
        // reads just past the table's right edge.
        Host.setAutoFillBackground(true);
        QPalette pal = Host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        Host.setPalette(pal);
    }
    bool Show() { return ShowAndActivate(&Host); }
    QWindow* Window() { return Host.windowHandle(); }
    QImage Shot(const QString& name)
    {
        const QImage shot = Host.grab().toImage();
        SaveShot(shot, name);
        return shot;
    }

    QWidget Host;
};

class ColorTableOnScreen : public ColorOnScreen {
protected:
    void SetUp() override
    {
        ColorOnScreen::SetUp();
        Table = new TColorTable(&Host);
        Table->SetPosition(QPointF(10, 10));
        // The callback stores what SelColor returns during the call, which shows whether the
        // colour is set before OnClick fires.
        Table->OnClick = [this](TControl*) { ClickedColor = Table->SelColor(); };
        ASSERT_TRUE(Show());
    }
    // A window point for a point in the table.
    QPoint At(QPointF local) { return (local + QPointF(10, 10)).toPoint(); }
    QPointF CellCentre(int index) { return Table->CellRect(index).center(); }

    TColorTable* Table { nullptr };
    std::uint32_t ClickedColor { 0 };
};

} // namespace

TEST(ColorTable, SizeFollowsTheCellSizeAlone)
{
    TColorTable table;
    EXPECT_EQ(table.CellSize(), 16);
    // 16 cells a side plus 5 pixels: 16 x 16 + 5 = 261, and with a cell size of 20, 325.
    EXPECT_EQ(table.size(), QSize(261, 261));
    table.SetCellSize(20);
    EXPECT_EQ(table.size(), QSize(325, 325));
    table.SetCellSize(22);
    EXPECT_EQ(table.size(), QSize(357, 357));
    table.resize(100, 50);
    EXPECT_EQ(table.size(), QSize(357, 357));
    table.SetBounds(5, 5, 40, 40);
    EXPECT_EQ(table.geometry(), QRect(5, 5, 357, 357));
    table.SetCellSize(0);
    EXPECT_EQ(table.CellSize(), 22) << "a cell size of 0 is refused";
    // Cell 17 is column 1, row 1. It starts at 3 + 22 = 25 and is 21 wide, one less than the cell
    // size, which leaves the gap between neighbours.
    EXPECT_EQ(table.CellRect(17), QRectF(QPointF(25, 25), QPointF(46, 46)));
}

TEST(ColorTable, StandardColoursAndTheirSearch)
{
    TColorTable table;
    EXPECT_EQ(table.ColorAt(0), 0xFF0000C1u);
    EXPECT_EQ(table.ColorAt(34), 0xFFE4EEFFu);
    EXPECT_EQ(table.ColorAt(149), 0xFF830000u);
    EXPECT_EQ(table.ColorAt(255), 0xFFFFFFFFu);
    EXPECT_EQ(table.SearchColor(0xFF0000C1), 0) << "not 13 or 14, which repeat it";
    EXPECT_EQ(table.SearchColor(0xFE0000C1), -1) << "alpha below FF";
    EXPECT_EQ(table.SearchColor(0xFF123456), -1);
    EXPECT_EQ(table.SearchColor(0xFF000000), 173) << "the first of the many blacks";
}

TEST(ColorTable, ColorIndexTakesOnlyNewIndexesOnTheGrid)
{
    TColorTable table;
    EXPECT_EQ(table.ColorIndex(), 0);
    // Index 0 with colour 0 means nothing has been picked yet, because cell 0 itself is
    // 0xFF0000C1.
    EXPECT_EQ(table.SelColor(), 0u);
    table.SetColorIndex(0);
    EXPECT_EQ(table.SelColor(), 0u) << "the same index changes nothing";
    table.SetColorIndex(256);
    table.SetColorIndex(-1);
    EXPECT_EQ(table.ColorIndex(), 0);
    table.SetColorIndex(149);
    EXPECT_EQ(table.ColorIndex(), 149);
    EXPECT_EQ(table.SelColor(), 0xFF830000u);
}

TEST(ColorTable, PointsMapToCellsByNearestPixel)
{
    struct Case {
        const char* name;
        QPointF p;
        int index;
    };
    // The grid starts at 2, and column and row are (rounded coordinate - 2) div 16. For (90, 154)
    // that is 5 and 9, so the index is 9 x 16 + 5 = 149. The bounds test uses the point before
    // rounding: 1.9 is outside although it rounds to 2, and 257.7 is inside, held in column 15
    // although it rounds to 258.
    const Case cases[] = {
        { "the grid's first point", { 2, 2 }, 0 },
        { "just before the grid", { 1.9, 2 }, -1 },
        { "the grid's right edge is off it", { 16 * 16 + 2, 2 }, -1 },
        { "last pixel of the last column", { 16 * 16 + 1, 16 * 16 + 1 }, 255 },
        { "a half pixel before the right edge stays in its row", { 16 * 16 + 1.7, 2 }, 15 },
        { "a point rounds to its nearest pixel", { 17.5, 2 }, 1 },
        { "and not beyond it", { 17.4, 2 }, 0 },
        { "row and column", { 5 * 16 + 10, 9 * 16 + 10 }, 149 },
    };
    TColorTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.IndexAt(c.p), c.index);
    }
}

TEST_F(ColorTableOnScreen, PressPicksTheColourUnderIt)
{
    struct Case {
        const char* name;
        QPointF local;
        int index;
        std::uint32_t color;
    };
    const Case cases[] = {
        { "the first cell picks at once, though index 0 is the start value", { 2, 2 }, 0, 0xFF0000C1 },
        { "a cell in the middle", CellCentre(149), 149, 0xFF830000 },
        { "the last cell", { 257, 257 }, 255, 0xFFFFFFFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a value left by the case before cannot pass for a new OnClick.
        ClickedColor = 0;
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At(c.local));
        EXPECT_EQ(Table->ColorIndex(), c.index);
        EXPECT_EQ(Table->SelColor(), c.color);
        EXPECT_EQ(ClickedColor, c.color) << "OnClick sees the new colour";
    }

    // A hover is set up first, so that the press off the grid has a frame to remove.
    QTest::mouseMove(Window(), At(CellCentre(17)));
    ASSERT_EQ(Table->HotIndex(), 17);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At({ 16 * 16 + 2, 2 }));
    EXPECT_EQ(Table->ColorIndex(), 255) << "an off-grid press picks nothing";
    EXPECT_EQ(Table->HotIndex(), -1) << "but hides the hover frame";
}

TEST_F(ColorTableOnScreen, PaintsTheCellsOnItsColour)
{
    Table->SetColor(0xFF102030);
    const QImage shot = Shot(QStringLiteral("color-table"));
    EXPECT_EQ(RgbAt(shot, QPointF(10, 10) + CellCentre(0)), 0xFF0000C1u);
    EXPECT_EQ(RgbAt(shot, QPointF(10, 10) + CellCentre(149)), 0xFF830000u);
    EXPECT_EQ(RgbAt(shot, QPointF(10, 10) + CellCentre(255)), 0xFFFFFFFFu);
    EXPECT_EQ(RgbAt(shot, QPointF(11, 11)), 0xFF102030u) << "the margin";
    // Column 0 ends at 3 + 15 = 18 and column 1 starts at 19, so x 18.5 lies between them.
    EXPECT_EQ(RgbAt(shot, QPointF(10, 10) + QPointF(18.5, 5)), 0xFF102030u) << "the gap between cells";
    EXPECT_EQ(RgbAt(shot, QPointF(10 + 261.5, 20)), 0xFFFFFFFFu) << "outside the table";
}

TEST_F(ColorTableOnScreen, HoverFrameFollowsThePointer)
{
    Table->SetHighlightColor(0xFFFF00FF);
    // Samples half a pixel inside the cell's top left corner, where the frame is drawn; without a
    // frame the same point shows the cell's own colour.
    const auto frameAt = [this](const QImage& shot, int index) {
        return RgbAt(shot, QPointF(10, 10) + Table->CellRect(index).topLeft() + QPointF(0.5, 0.5));
    };

    QTest::mouseMove(Window(), At(CellCentre(17)));
    EXPECT_EQ(Table->HotIndex(), 17);
    QImage shot = Shot(QStringLiteral("color-table-hover-17"));
    EXPECT_EQ(frameAt(shot, 17), 0xFFFF00FFu);
    EXPECT_EQ(RgbAt(shot, QPointF(10, 10) + CellCentre(17)), Table->ColorAt(17)) << "the frame only outlines";

    QTest::mouseMove(Window(), At(CellCentre(18)));
    EXPECT_EQ(Table->HotIndex(), 18);
    shot = Shot(QStringLiteral("color-table-hover-18"));
    EXPECT_EQ(frameAt(shot, 18), 0xFFFF00FFu);
    EXPECT_EQ(frameAt(shot, 17), Table->ColorAt(17));

    QTest::mouseMove(Window(), At({ 1, 1 }));
    EXPECT_EQ(Table->HotIndex(), -1);
    shot = Shot(QStringLiteral("color-table-hover-none"));
    EXPECT_EQ(frameAt(shot, 18), Table->ColorAt(18));
    EXPECT_EQ(Table->ColorIndex(), 0) << "hovering picks nothing";
}

TEST(AlphaTrackBar, StandsAtOneOnABlackToWhiteRamp)
{
    TOrvAlphaTrackBar bar;
    bar.SetBounds(0, 0, 185, 19);
    EXPECT_EQ(bar.Min(), 0.0);
    EXPECT_EQ(bar.Max(), 1.0);
    EXPECT_EQ(bar.Value(), 1.0);
    EXPECT_EQ(bar.ThumbRect().right(), 185.0) << "at the white end";

    const QImage& ramp = bar.Bitmap();
    ASSERT_FALSE(ramp.isNull());
    EXPECT_LT(PixelAt(ramp, { 2, 9 }).red(), 10);
    EXPECT_GT(PixelAt(ramp, { 182, 9 }).red(), 245);
    EXPECT_NEAR(PixelAt(ramp, { 92.5, 9 }).red(), 128, 3);
    EXPECT_EQ(PixelAt(ramp, { 92, 0 }).rgba(), 0xFF000000u) << "the frame";
    EXPECT_EQ(PixelAt(ramp, { 184, 9 }).rgba(), 0xFF000000u);

    bar.SetOrientation(TOrientation::Vertical);
    bar.SetBounds(0, 0, 19, 185);
    const QImage& down = bar.Bitmap();
    EXPECT_LT(PixelAt(down, { 9, 2 }).red(), 10);
    EXPECT_GT(PixelAt(down, { 9, 182 }).red(), 245);
}

TEST_F(ColorOnScreen, AlphaBarFollowsClicksAndDrags)
{
    auto* bar = new TOrvAlphaTrackBar(&Host);
    bar->SetBounds(10, 10, 185, 19);
    int changes = 0;
    bar->OnChange = [&changes](TControl*) { ++changes; };
    ASSERT_TRUE(Show());
    const auto at = [](double x) { return QPoint(int(10 + x), 20); };
    // The thumb is 10 wide, so its centre travels from 5 to 180.

    QTest::mouseClick(Window(), Qt::LeftButton, {}, at(5 + 0.4 * 175));
    // The value is (x - 5) / 175: the click at 75 gives 70 / 175 = 0.4.
    EXPECT_DOUBLE_EQ(bar->Value(), 0.4);
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, at(1));
    EXPECT_EQ(bar->Value(), 0.0) << "beyond the travel the value stops at the minimum";

    bar->SetValue(0.4);
    QTest::mousePress(Window(), Qt::LeftButton, {}, at(77)); // on the thumb, 2 right of its centre
    EXPECT_DOUBLE_EQ(bar->Value(), 0.4) << "the thumb does not jump under the pointer";
    // The press offset of 2 is kept during the drag: 112 - 2 = 110 gives 105 / 175 = 0.6.
    QTest::mouseMove(Window(), at(77 + 35));
    EXPECT_DOUBLE_EQ(bar->Value(), 0.6);
    QTest::mouseMove(Window(), at(300 - 10 - 1));
    EXPECT_EQ(bar->Value(), 1.0);
    // Grabbed while the value is 1, so the thumb stands at the far end and leaves the black end
    // uncovered.
    const QImage shot = Shot(QStringLiteral("alpha-bar"));
    // The overshoot is not carried along: the release at 147 puts the centre at 145, and 140 / 175
    // = 0.8.
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, at(77 + 70));
    EXPECT_DOUBLE_EQ(bar->Value(), 0.8);
    EXPECT_LT(PixelAt(shot, { 13, 20 }).red(), 10) << "the ramp's black end";
}
