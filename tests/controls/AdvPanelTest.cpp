// The panel on screen: a tiled bitmap fill from the control's origin cut by the clip, solid fills
// with outlines of all or some sides, a stroke thicker than the panel, and a paint event that
// replaces the default painting and runs once. A rounded solid fill comes out as the whole
// outline filled in one go would, over any background and at any scale.
#include "controls/AdvPanel.h"

#include "UiTestSupport.h"
#include "imaging/ShapePath.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

// Compares channel by channel and leaves alpha out. The tests tell apart pure colours, which
// differ by 255 in at least one channel, so a tolerance of 12 absorbs small rounding without
// mixing them up.
bool Near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A white window; the panel under test sits at (10, 10).
class AdvPanelOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(120, 120);
        Host.setAutoFillBackground(true);
        QPalette pal = Host.palette();
        // White marks what the panel left unpainted: the tests read it both beside the panel and
        // where a fill should draw nothing.
        pal.setColor(QPalette::Window, Qt::white);
        Host.setPalette(pal);
        Panel = new TAdvPanel(&Host);
        Panel->SetBounds(10, 10, 25, 25);
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    QImage Shot(const QString& name)
    {
        const QImage shot = Host.grab().toImage();
        SaveShot(shot, name);
        return shot;
    }
    // Takes a point local to the panel and adds the panel's place at (10, 10), so a test may
    // resize the panel but must keep that corner. At a ratio of 2, local x 24.5 is read at (24.5 +
    // 10) * 2 = 69.
    static QColor PixelAt(const QImage& shot, QPointF local)
    {
        const double dpr = shot.devicePixelRatio();
        return shot.pixelColor(int((local.x() + 10) * dpr), int((local.y() + 10) * dpr));
    }

    QWidget Host;
    TAdvPanel* Panel { nullptr };
};

// Used where the fill alone is judged, so that no outline covers the pixels at the edges.
TPanelStroke NoStroke()
{
    TPanelStroke s;
    s.Kind = TBrushKind::None;
    return s;
}

} // namespace

TEST_F(AdvPanelOnScreen, ABitmapFillIsTiledFromTheOriginAndCutByTheClip)
{
    // A 10 x 10 tile: green with a red 2 x 2 corner at its top left.
    QImage tile(10, 10, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::green);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            tile.setPixelColor(x, y, Qt::red);
    TPanelFill fill;
    fill.Kind = TBrushKind::Bitmap;
    fill.Bitmap = tile;
    Panel->SetFill(fill);
    Panel->SetStroke(NoStroke());
    const QImage shot = Shot(QStringLiteral("advpanel-tiles"));
    // Tiles of 10 on a panel of 25 start at 0, 10 and 20. Half a pixel further in falls inside the
    // red corner of each tile, so a tiling that began at the window's origin with another phase,
    // or stretched the bitmap, would miss it.
    for (QPointF corner : { QPointF(0, 0), QPointF(10, 0), QPointF(20, 0), QPointF(0, 20), QPointF(20, 20) })
        EXPECT_TRUE(Near(PixelAt(shot, corner + QPointF(0.5, 0.5)), Qt::red)) << corner.x() << "," << corner.y();
    // This point is 4.5 into the third tile, past its 2 pixel red corner, so it is green. One
    // pixel further, at 25.5, the window shows.
    EXPECT_TRUE(Near(PixelAt(shot, { 24.5, 24.5 }), Qt::green)) << "the last tile is cut at 25";
    EXPECT_TRUE(Near(PixelAt(shot, { 25.5, 5.5 }), Qt::white));
    EXPECT_TRUE(Near(PixelAt(shot, { 5.5, 25.5 }), Qt::white));

    // A null image with the kind still Bitmap: the white window must show through, with neither
    // the old tile nor a solid colour in its place.
    fill.Bitmap = QImage();
    Panel->SetFill(fill);
    EXPECT_TRUE(Near(PixelAt(Shot(QStringLiteral("advpanel-no-bitmap")), { 12.5, 12.5 }), Qt::white))
        << "a bitmap fill without a bitmap paints nothing";
}

TEST_F(AdvPanelOnScreen, SolidFillsWithAllOrSomeSidesOutlined)
{
    Panel->SetBounds(10, 10, 60, 40);
    TPanelFill fill;
    fill.Color = 0xFF0000FF;
    Panel->SetFill(fill);
    TPanelStroke stroke;
    stroke.Color = 0xFFFF0000;
    stroke.Thickness = 4;
    Panel->SetStroke(stroke);
    struct Case {
        const char* name;
        TSides sides;
        bool top;
        bool bottom;
    };
    // With a stroke of 4 on a panel 40 high, y 1.5 lies in the top band (0 to 4) and y 38.5 in the
    // bottom one (36 to 40). Where a side is left out, the same point has to show the blue fill
    // instead.
    const Case cases[] = {
        { "all sides", AllSides, true, true },
        { "the top only", TSide::Top, true, false },
        { "all but the top", TSides(TSide::Left) | TSide::Bottom | TSide::Right, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel->SetSides(c.sides);
        // The flags' number goes into the name, so each set of sides has a picture of its own.
        const QImage shot = Shot(QStringLiteral("advpanel-sides-%1").arg(int(c.sides.toInt())));
        EXPECT_TRUE(Near(PixelAt(shot, { 30.5, 20.5 }), Qt::blue));
        EXPECT_TRUE(Near(PixelAt(shot, { 30.5, 1.5 }), c.top ? Qt::red : Qt::blue));
        EXPECT_TRUE(Near(PixelAt(shot, { 30.5, 38.5 }), c.bottom ? Qt::red : Qt::blue))
            << "the fill runs on past an undrawn side";
    }

    // The last case left the top side off, so all sides are set again before the thick stroke is
    // tried.
    Panel->SetSides(AllSides);
    // 70 is more than both the width of 60 and the height of 40, so no room for the fill is left
    // between the sides.
    stroke.Thickness = 70;
    Panel->SetStroke(stroke);
    const QImage shot = Shot(QStringLiteral("advpanel-thick-stroke"));
    EXPECT_FALSE(Near(PixelAt(shot, { 30.5, 20.5 }), Qt::blue)) << "a stroke thicker than the panel drops the fill";
}

// Every pixel a different colour, some of them translucent, so that a corner's partly covered
// pixels show any difference in how they were blended.
QImage Background(QSize pixels, qreal dpr)
{
    // The picture depends on nothing but its size and scale, so two calls give equal images and
    // one can serve as the yardstick for the other. Alpha varies where x + y divides by 3: (3, 0)
    // gets 33, while (1, 0) gets 255. The format stores premultiplied colours, so each value is
    // converted before it is set.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            image.setPixel(
                x, y, qPremultiply(qRgba(x * 7 % 256, y * 5 % 256, (x * y) % 256, (x + y) % 3 ? 255 : x * 11 % 256)));
    // From here on a painter on this image works in logical units, while the loops above counted
    // device pixels.
    image.setDevicePixelRatio(dpr);
    return image;
}

TEST(AdvPanelFill, ARoundedFillIsTheWholeOutlineFilledAtOnce)
{
    struct Case {
        const char* name;
        QRect bounds;
        float radius;
        TCorners corners;
        TCornerType type;
        std::uint32_t color;
        float opacity;
    };
    // The radius of 30 on 40 x 18 exceeds half of both sides (20 and 9). Translucency comes in two
    // ways, through the colour's own alpha (0x80) and through the panel's opacity with an opaque
    // colour, since the two reach the painter by different routes.
    const Case cases[] = {
        { "a tile's panel", QRect(4, 0, 292, 120), 6, AllCorners, TCornerType::Round, 0xFF4E6E82, 1 },
        { "radii past half the sides", QRect(3, 5, 40, 18), 30, AllCorners, TCornerType::Round, 0xFF60A272, 1 },
        { "two corners, bevelled", QRect(7, 2, 50, 60), 9.5f, TCorners(TCorner::TopLeft) | TCorner::BottomRight,
            TCornerType::Bevel, 0xFF102030, 1 },
        { "notched", QRect(1, 1, 61, 47), 7, AllCorners, TCornerType::InnerLine, 0xFFC08040, 1 },
        { "translucent", QRect(2, 3, 50, 50), 6, AllCorners, TCornerType::InnerRound, 0x80FF0000, 1 },
        { "faded", QRect(2, 3, 50, 50), 6, AllCorners, TCornerType::Round, 0xFF4E6E82, 0.5f },
    };
    QWidget host;
    host.resize(320, 140);
    for (const Case& c : cases) {
        for (const qreal dpr : { 1.0, 2.0, 1.5 }) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << dpr);
            // A new panel for each scale starts with nothing kept from the one before. It stays
            // outside the loop over the places, because the second and third paintings depend on
            // what the earlier ones left in it.
            TAdvPanel panel(&host);
            panel.SetBounds(c.bounds.x(), c.bounds.y(), c.bounds.width(), c.bounds.height());
            TPanelFill fill;
            fill.Color = c.color;
            panel.SetFill(fill);
            panel.SetStroke(NoStroke());
            panel.SetXRadius(c.radius);
            panel.SetYRadius(c.radius);
            panel.SetCorners(c.corners);
            panel.SetCornerType(c.type);
            panel.SetOpacity(c.opacity);
            // Off the picture's origin, on whole pixels at each scale; the second place keeps the
            // ends it draws, and the third draws them from what the second kept.
            for (const QPoint at : { QPoint(4, 2), QPoint(10, 6), QPoint(6, 4) }) {
                SCOPED_TRACE(testing::Message() << "at " << at.x() << ", " << at.y());
                // The extra 16 x 8 holds the largest offset, (10, 6), and leaves a rim of
                // background on the far sides, where paint outside the panel would show. The 292 x
                // 120 panel at 1.5 gives 462 x 192 pixels.
                const QSize pixels = (c.bounds.size() + QSize(16, 8)) * dpr;
                QImage painted = Background(pixels, dpr);
                // Without the DrawWindowBackground flag, render() does not fill in a window
                // background first, so the panel blends with the prepared picture.
                panel.render(&painted, at, QRegion(), QWidget::DrawChildren);
                QImage expected = Background(pixels, dpr);
                {
                    // The block ends the painter before the image is compared. The opacity, the
                    // place and the outline are the panel's own, but the path is filled in a
                    // single call.
                    QPainter p(&expected);
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setOpacity(c.opacity);
                    p.translate(at);
                    p.fillPath(RectanglePath(QRectF(0, 0, c.bounds.width(), c.bounds.height()), c.radius, c.radius,
                                   c.corners, c.type),
                        QColor::fromRgba(c.color));
                }
                // Exact equality with no tolerance: one pixel blended twice or left out along a
                // seam between parts fails the test.
                EXPECT_TRUE(painted == expected);
                // Without this check, a panel and an outline that both drew nothing would pass as
                // equal.
                EXPECT_FALSE(painted == Background(pixels, dpr)) << "the panel was drawn";
            }
        }
    }
}

TEST_F(AdvPanelOnScreen, APaintEventReplacesTheDefaultPaintingAndRunsOnce)
{
    TPanelFill fill;
    fill.Color = 0xFF00FF00;
    Panel->SetFill(fill);
    Panel->SetStroke(NoStroke());
    int calls = 0;
    bool withDefault = false;
    // Set after the window was shown, so the paintings of its first appearance are not in the
    // count. The rectangle passed in is the panel's own, starting at (0, 0), not its place in the
    // window.
    Panel->OnPaint = [&](TControl* sender, QPainter& canvas, const QRectF& rect) {
        ++calls;
        EXPECT_EQ(sender, Panel);
        EXPECT_EQ(rect, QRectF(0, 0, 25, 25));
        if (withDefault)
            Panel->DoDefaultPaint(canvas);
        canvas.fillRect(QRectF(0, 0, 5, 5), Qt::magenta);
    };
    QImage shot = Shot(QStringLiteral("advpanel-onpaint"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Near(PixelAt(shot, { 2.5, 2.5 }), Qt::magenta));
    EXPECT_TRUE(Near(PixelAt(shot, { 15.5, 15.5 }), Qt::white)) << "no default painting behind the handler";

    // The handler holds this flag by reference, so the same handler now calls DoDefaultPaint as
    // well. Its magenta square comes afterwards and stays on top, while (15.5, 15.5), outside the
    // square, turns from white to green.
    withDefault = true;
    shot = Shot(QStringLiteral("advpanel-onpaint-default"));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Near(PixelAt(shot, { 2.5, 2.5 }), Qt::magenta));
    EXPECT_TRUE(Near(PixelAt(shot, { 15.5, 15.5 }), Qt::green)) << "DoDefaultPaint first, then the handler";
}
