/*
 * Draws small shapes and texts on a surface and checks the pixels or the measures that come back.
 * Most drawing tests take a cleared surface from a helper, draw between BeginScene and EndScene,
 * and read the result as a rectangle of ink. Positions and sizes go in as drawing units and come
 * out as device pixels, so expected values are worked out by adding the origin first and then
 * multiplying by the scale. Text in platform fonts is held against metrics computed here from Qt
 * alone. Text in bitmap fonts needs a TFixedFonts object that lives as long as the surface using
 * it.
 */
#include "imaging/DibCanvas.h"

#include "DibCanvasTestSupport.h"
#include "foundation/GeneralTypes.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

using namespace canvas_test;

namespace {

// Registered while the program's static objects are set up, so the environment is in place before
// the first test runs. GoogleTest owns the object and deletes it; nothing here may free it.
// Nothing reads the variable either, hence the attribute.
[[maybe_unused]] const ::testing::Environment* const AppEnv
    = ::testing::AddGlobalTestEnvironment(new TGuiAppEnvironment);

constexpr std::uint32_t Red = 0x0000FF; // stored colours are 0x00BBGGRR
constexpr std::uint32_t Blue = 0xFF0000;
// The same red as a pixel is read back, 0xAARRGGBB. The two orders must not be mixed: Red taken as
// a QRgb would be a blue with alpha 0.
constexpr QRgb OpaqueRed = 0xFFFF0000u;

QImage Transparent(int w, int h)
{
    // QImage leaves the memory of a new image uninitialised, so without the fill the ink searches
    // would find random pixels.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A surface of w x h device pixels at scale s, cleared.
std::unique_ptr<TDibCanvas> Surface(int w, int h, float s)
{
    // The size is not multiplied by the scale: Surface(40, 40, 2) has room for 20 x 20 drawing
    // units.
    auto c = std::make_unique<TDibCanvas>();
    c->SetScaleFactor(s);
    c->SetCanvasSize(w, h);
    c->Clear();
    return c;
}

// The rows and columns with ink, as a rectangle; null when there is none.
QRect InkBox(const QImage& image)
{
    // Starts as a null rectangle, which the union with the first inked pixel simply replaces.
    // Pixels with alpha 127 or less do not count, so faint smoothed edges do not widen the box. As
    // with any QRect, right() and bottom() name the last inked column and row, not the one after.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 127)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Lines drawn between pixel rows come out half covered, so colours are told by their channels.
bool IsReddish(QRgb p)
{
    // The margins of 60 leave room for half cover: even where red itself has dropped to about 128,
    // it still stands out enough from blue and green.
    return qAlpha(p) > 60 && qRed(p) > qBlue(p) + 60 && qRed(p) > qGreen(p) + 60;
}

QFont PlatformFont(double points = 12, const QString& family = QStringLiteral("DejaVu Sans"))
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

// The metrics a surface should see for a font: its text is laid out at 96 dpi times the scale.
QFontMetricsF ExpectedMetrics(const QString& family, double points, float scale, bool bold = false)
{
    // 2835 dots per metre is 72 dpi, where one point is one pixel, so the metrics do not depend on
    // the screen the tests run on. The image is made once and kept, as just its resolution
    // matters.
    static QImage device = [] {
        QImage d(1, 1, QImage::Format_ARGB32_Premultiplied);
        d.setDotsPerMeterX(2835);
        d.setDotsPerMeterY(2835);
        return d;
    }();
    QFont f(family);
    // For 12 points at scale 2 this gives 12 * 96 / 72 * 2 = 32 points, which are 32 pixels on the
    // 72 dpi device. Results are therefore in device pixels, and callers divide them by the scale
    // to get drawing units.
    f.setPointSizeF(points * 96 / 72 * scale);
    f.setBold(bold);
    return QFontMetricsF(f, &device);
}

} // namespace

// Life cycle and target -------------------------------------------------------------------------

TEST(DibCanvas, CreatedWithItsDefaults)
{
    TDibCanvas c;
    EXPECT_FLOAT_EQ(c.ScaleFactor(), DefaultCanvasScale);
    EXPECT_EQ(c.CanvasWidth(), 20);
    EXPECT_EQ(c.CanvasHeight(), 20);
    EXPECT_EQ(c.CanvasRect(), QRectF(0, 0, 20, 20));
    // Width() is in drawing units while CanvasWidth() is in device pixels: 20 pixels make 10
    // units, so this line holds just for a default scale of 2.
    EXPECT_FLOAT_EQ(c.Width(), 10);
    ASSERT_NE(c.Bitmap(), nullptr);
    EXPECT_EQ(c.Bitmap()->size(), QSize(20, 20));
    EXPECT_EQ(c.Context()->Quality(), TCanvasQuality::HighQuality);
    EXPECT_EQ(c.TextColor(), 0u);
    EXPECT_EQ(c.TextAlignment(), TDibFontDrawTextOptions(dtoLeft));
    EXPECT_EQ(c.ScriptMode(), 0);
    EXPECT_EQ(c.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(c.BkMode(), 0u);
    EXPECT_EQ(c.Opacity(), 100);
    EXPECT_EQ(c.OriginX(), 0);
    EXPECT_FALSE(c.Shadow);
    EXPECT_EQ(c.OutlineColor, 0xFFFFFFu);
    EXPECT_FALSE(c.UseDibFont());
    EXPECT_EQ(c.DibFont(), nullptr);
    EXPECT_EQ(c.VioletTextColor(), 9699518u);
    EXPECT_EQ(c.RedTextColor(), 14018u);
    EXPECT_EQ(c.Justify().JustifyAdd, 0);
    EXPECT_GT(c.Baseline(), 0);
    EXPECT_GT(c.SpaceWidth(), 0);
}

TEST(DibCanvas, CanvasSizeClampsAndComparesTheRequest)
{
    TDibCanvas c;
    // The width is raised to the least size, 20, and the height cut to the greatest, 4096.
    c.SetCanvasSize(0, 5000);
    EXPECT_EQ(c.CanvasWidth(), 20);
    EXPECT_EQ(c.CanvasHeight(), 4096);
    EXPECT_EQ(c.Bitmap()->size(), QSize(20, 4096));
    // The request is compared before clamping: the same request makes a new context again.
    c.Bitmap()->fill(Qt::red);
    // The stored size is now 20 x 4096, which differs from 0 x 5000, so the bitmap is made anew
    // and the red fill is lost.
    c.SetCanvasSize(0, 5000);
    EXPECT_EQ(c.Bitmap()->pixel(0, 0), 0u);
    const TDGDibContext* second = c.Context();
    c.Bitmap()->fill(Qt::red);
    // This request equals the clamped size, so the context and its red pixels must stay.
    c.SetCanvasSize(20, 4096);
    EXPECT_EQ(c.Context(), second);
    // Backs up the pointer check, since a new context could happen to get the old one's address.
    // The red pixel can only be there if the bitmap was kept.
    EXPECT_EQ(c.Bitmap()->pixel(0, 0), QColor(Qt::red).rgba());
}

TEST(DibCanvas, BorrowedContextOutlivesTheSurface)
{
    // Declared outside the block so that it is still alive when the surface is destroyed.
    TDGDibContext borrowed(30, 40);
    {
        auto c = std::make_unique<TDibCanvas>();
        c->SetCanvasContext(&borrowed);
        EXPECT_EQ(c->Context(), &borrowed);
        EXPECT_EQ(c->CanvasWidth(), 30);
        EXPECT_EQ(c->CanvasHeight(), 40);
        // Resizing gives the surface a context of its own and leaves the borrowed one alone, which
        // is why it can be handed over again below.
        c->SetCanvasSize(50, 50);
        EXPECT_NE(c->Context(), &borrowed);
        c->SetCanvasContext(&borrowed);
        // Without a context nothing draws, and the sizes stay.
        c->SetCanvasContext(nullptr);
        EXPECT_EQ(c->Context(), nullptr);
        EXPECT_EQ(c->Canvas(), nullptr);
        EXPECT_FALSE(c->BeginScene());
        EXPECT_EQ(c->CanvasWidth(), 30);
        // Must return quietly although there is neither a context nor an open scene.
        c->FillRect(QRectF(0, 0, 5, 5), Red, 1);
        // Puts the borrowed context back so that the surface's destructor runs while holding it,
        // which is the case under test.
        c->SetCanvasContext(&borrowed);
    }
    // Reads the context after the surface is gone. Had the surface deleted it, this object on the
    // stack would have been destroyed twice.
    ASSERT_NE(borrowed.Bitmap(), nullptr);
    EXPECT_EQ(borrowed.Bitmap()->size(), QSize(30, 40));
}

TEST(DibCanvas, CreateFromBitmapDrawsIntoIt)
{
    QImage target = Transparent(16, 12);
    {
        auto c = TDibCanvas::CreateFromBitmap(&target);
        EXPECT_EQ(c->CanvasWidth(), 16);
        EXPECT_EQ(c->CanvasHeight(), 12);
        EXPECT_EQ(c->Bitmap(), &target);
        ASSERT_TRUE(c->BeginScene());
        c->FillRect(QRectF(1, 1, 2, 2), Red, 1);
        c->EndScene();
    }
    // No scale was set, so the default of 2 applies: the rectangle from (1, 1), 2 units wide and
    // high, covers device pixels 2 to 5 both ways. Pixel (3, 3) is inside and (1, 1) is outside.
    EXPECT_EQ(target.pixel(3, 3), OpaqueRed);
    EXPECT_EQ(target.pixel(1, 1), 0u);
}

// Shapes and bitmaps ----------------------------------------------------------------------------

TEST(DibCanvas, FillRectByScaleAndOrigin)
{
    struct Case {
        const char* name;
        float scale;
        QPoint origin;
        QRect device; // where QRectF(1, 1, 2, 3) lands
    };
    // For the third case the left edge is (1 + 3) * 2 = 8 and the top (1 + 1) * 2 = 4. Scaling
    // before adding the origin would give 5 and 3. In the last case the left edge is (1 - 1) * 3 =
    // 0.
    const Case cases[] = {
        { "scale 1", 1, QPoint(0, 0), QRect(1, 1, 2, 3) },
        { "scale 2", 2, QPoint(0, 0), QRect(2, 2, 4, 6) },
        { "origin is added before scaling", 2, QPoint(3, 1), QRect(8, 4, 4, 6) },
        { "scale 3, negative origin", 3, QPoint(-1, 0), QRect(0, 3, 6, 9) },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = Surface(24, 24, k.scale);
        c->SetViewPort(k.origin.x(), k.origin.y());
        ASSERT_TRUE(c->BeginScene());
        c->FillRect(QRectF(1, 1, 2, 3), Red, 1);
        c->EndScene();
        EXPECT_EQ(InkBox(*c->Bitmap()), k.device);
        // The box only shows where the ink ends; the centre pixel shows that the colour order is
        // right and the fill is solid.
        EXPECT_EQ(c->Bitmap()->pixel(k.device.center()), OpaqueRed);
    }
}

TEST(DibCanvas, OpacityOfFills)
{
    auto c = Surface(10, 10, 1);
    ASSERT_TRUE(c->BeginScene());
    c->FillRect(QRectF(0, 0, 10, 10), Red, 0.5f);
    c->EndScene();
    // Half of 255 is 127.5, so 127 and 128 are both right.
    EXPECT_NEAR(qAlpha(c->Bitmap()->pixel(5, 5)), 128, 1);
}

TEST(DibCanvas, RectangleOutlineLiesInside)
{
    auto c = Surface(30, 30, 2);
    ASSERT_TRUE(c->BeginScene());
    c->Rectangle(1, 1, 11, 11, Red, 1, 1);
    c->EndScene();
    SaveShot(*c->Bitmap(), QStringLiteral("canvas-rectangle"));
    // (2, 2) ... (22, 22) in device pixels with a 2-pixel frame inside it.
    EXPECT_EQ(InkBox(*c->Bitmap()), QRect(2, 2, 20, 20));
    // Takes in both rows of the frame: (2, 2) and (21, 21) are its outer corners, (3, 3) is its
    // inner corner pixel.
    for (QPoint p : { QPoint(2, 2), QPoint(3, 3), QPoint(21, 21), QPoint(12, 3), QPoint(20, 12) })
        EXPECT_EQ(c->Bitmap()->pixel(p), OpaqueRed) << p.x() << "," << p.y();
    // The first pixel inside the 2-pixel frame. It must stay clear, as an outline does not fill
    // its inside.
    EXPECT_EQ(qAlpha(c->Bitmap()->pixel(4, 4)), 0);
    EXPECT_EQ(qAlpha(c->Bitmap()->pixel(12, 12)), 0);
}

TEST(DibCanvas, RoundedCornersWhereAsked)
{
    struct Case {
        const char* name;
        TCorners corners;
        bool topLeftRound;
        bool bottomRightRound;
    };
    const Case cases[] = {
        { "all corners", AllCorners, true, true },
        { "top left only", TCorner::TopLeft, true, false },
        { "none", TCorners(), false, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = Surface(40, 40, 2);
        ASSERT_TRUE(c->BeginScene());
        // Radii of 6 units are 12 pixels here, so a rounded corner leaves its outermost pixel
        // wholly outside the curve. That is why the checks can ask for an alpha of exactly 0.
        c->FillRect(QRectF(0, 0, 20, 20), 6, 6, k.corners, 0xFF00FF00u, 1);
        c->EndScene();
        const QImage& b = *c->Bitmap();
        EXPECT_EQ(qAlpha(b.pixel(0, 0)) == 0, k.topLeftRound);
        EXPECT_EQ(qAlpha(b.pixel(39, 39)) == 0, k.bottomRightRound);
        EXPECT_EQ(b.pixel(20, 20), 0xFF00FF00u);
        // Only the first case rounds this corner. With the top left alone rounded it must stay
        // filled, which shows that the corners are told apart.
        EXPECT_EQ(b.pixel(39, 0), k.corners.testFlag(TCorner::TopRight) ? 0u : 0xFF00FF00u);
    }
}

TEST(DibCanvas, RoundedOutlineAndStroke)
{
    auto c = Surface(60, 60, 2);
    ASSERT_TRUE(c->BeginScene());
    // This overload takes its colour as 0xAARRGGBB, unlike the ones given Red: the value passed is
    // the very value read back from the bitmap.
    c->Rectangle(QRectF(0, 0, 30, 30), 5, 5, AllCorners, 0xFF0000FFu, 1, 1, TCornerType::Bevel);
    c->EndScene();
    const QImage& b = *c->Bitmap();
    // A frame 2 pixels wide inside the rectangle, cut off at the corners.
    EXPECT_EQ(b.pixel(30, 0), 0xFF0000FFu);
    EXPECT_EQ(b.pixel(59, 30), 0xFF0000FFu);
    // The frame fills rows 0 and 1, so row 3 already belongs to the empty inside.
    EXPECT_EQ(qAlpha(b.pixel(30, 3)), 0);
    EXPECT_EQ(qAlpha(b.pixel(0, 0)), 0);

    // A stroke's width is scaled, its rectangle is not moved by the origin.
    auto s = Surface(60, 60, 2);
    // If the origin were applied, the outline would begin at device pixel (20, 20) instead of (0,
    // 0).
    s->SetViewPort(10, 10);
    ASSERT_TRUE(s->BeginScene());
    // A pen 2 wide becomes 4 pixels at scale 2 and lies inside the rectangle, so column 3 is the
    // last red one on the left and column 4 is clear.
    s->Rectangle(QRectF(0, 0, 30, 30), 0, 0, TCorners(), QPen(QColor(Qt::red), 2), 1);
    s->EndScene();
    EXPECT_EQ(InkBox(*s->Bitmap()), QRect(0, 0, 60, 60));
    EXPECT_EQ(s->Bitmap()->pixel(3, 30), OpaqueRed);
    EXPECT_EQ(qAlpha(s->Bitmap()->pixel(4, 30)), 0);
}

TEST(DibCanvas, RectSidesDrawsOnlyTheGivenSides)
{
    struct Case {
        const char* name;
        TSides sides;
    };
    const Case cases[] = {
        { "top", TSide::Top },
        { "left and bottom", TSides(TSide::Left) | TSide::Bottom },
        { "all", AllSides },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = Surface(40, 40, 2);
        ASSERT_TRUE(c->BeginScene());
        c->DrawRectSides(QRectF(0, 0, 20, 20), 0, 0, TCorners(), 0xFFFF0000u, k.sides, 1, 1);
        c->EndScene();
        const QImage& b = *c->Bitmap();
        // Each side is looked at in its middle. The corner pixels would not do, as two sides meet
        // there and either one could ink them.
        EXPECT_EQ(qAlpha(b.pixel(20, 0)) > 0, k.sides.testFlag(TSide::Top));
        EXPECT_EQ(qAlpha(b.pixel(0, 20)) > 0, k.sides.testFlag(TSide::Left));
        EXPECT_EQ(qAlpha(b.pixel(20, 39)) > 0, k.sides.testFlag(TSide::Bottom));
        EXPECT_EQ(qAlpha(b.pixel(39, 20)) > 0, k.sides.testFlag(TSide::Right));
    }
}

TEST(DibCanvas, LinesScaleTheirWidthButNotAStroke)
{
    auto c = Surface(40, 40, 2);
    c->SetViewPort(1, 0);
    ASSERT_TRUE(c->BeginScene());
    // With the origin at (1, 0) the ends are (0 + 1) * 2 = 2 and (10 + 1) * 2 = 22, and the width
    // is 2 * 2 = 4 pixels, so rows 8 to 11 are covered.
    c->Line(0, 5, 10, 5, Red, 1, 2);
    // The flat cap matters: Qt's default square cap would make the line longer by half its width
    // at both ends and spoil the expected box.
    c->Line(0, 15, 10, 15, 1, QPen(QBrush(Qt::blue), 2, Qt::SolidLine, Qt::FlatCap));
    c->EndScene();
    // From x 2 to 22 at y 10, 4 pixels thick; the stroke stays 2 thick at y 30.
    EXPECT_EQ(InkBox(c->Bitmap()->copy(0, 0, 40, 20)), QRect(2, 8, 20, 4));
    // The copy begins at device row 20, so its rows 9 and 10 are rows 29 and 30, the two rows
    // around y 30.
    EXPECT_EQ(InkBox(c->Bitmap()->copy(0, 20, 40, 20)), QRect(2, 9, 20, 2));
}

TEST(DibCanvas, AColouredLineLooksAsItsStroke)
{
    struct TCase {
        float Scale;
        QPointF From, To;
        float Width;
        float Opacity;
        QPointF Shift;
    };
    // Mixes lines on and between pixel rows, a line drawn backwards, part opacity, shifted
    // painters and one slanted line, so that whichever way the coloured overload draws, it has to
    // give the stroke's pixels.
    const TCase cases[] = {
        { 1, { 2, 5.5 }, { 30, 5.5 }, 1, 1, {} },
        { 1, { 30, 5.5 }, { 2, 5.5 }, 1, 0.6f, {} },
        { 1, { 3.5, 1 }, { 3.5, 20 }, 1, 1, {} },
        { 2, { 1, 5 }, { 15, 5 }, 1, 1, {} },
        { 2, { 1, 5.25 }, { 15, 5.25 }, 1, 1, {} },
        { 1, { 0, 7 }, { 40, 7 }, 2, 0.7f, { 0, 3 } },
        { 1, { 0, 7.5 }, { 40, 7.5 }, 1, 1, { 0.5, 0.25 } },
        { 1, { 4, 4 }, { 20, 14 }, 1, 1, {} },
    };
    for (const TCase& k : cases) {
        QImage pictures[2];
        for (int i = 0; i < 2; ++i) {
            auto c = Surface(40, 40, k.Scale);
            c->SetViewPort(1, 2);
            ASSERT_TRUE(c->BeginScene());
            // Moves the painter itself, in addition to the view port, so the line has to follow
            // the painter's own transform too, including shifts by part of a pixel.
            c->Canvas()->translate(k.Shift);
            const QPointF from = k.From;
            const QPointF to = k.To;
            // The coloured overload scales its width by itself, but a pen's width is used as
            // given, so the pen gets the width already multiplied by the scale.
            if (i == 0)
                c->Line(float(from.x()), float(from.y()), float(to.x()), float(to.y()), Red, k.Opacity, k.Width);
            else
                c->Line(float(from.x()), float(from.y()), float(to.x()), float(to.y()), k.Opacity,
                    QPen(QColor(Qt::red), k.Width * k.Scale, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            c->EndScene();
            pictures[i] = *c->Bitmap();
        }
        // Two empty pictures would be equal as well, so the stroke must have left some ink before
        // the comparison means anything.
        EXPECT_FALSE(InkBox(pictures[1]).isEmpty()) << k.From.x() << "," << k.From.y();
        EXPECT_EQ(pictures[0], pictures[1]) << k.From.x() << "," << k.From.y() << " scale " << k.Scale;
    }
}

TEST(DibCanvas, BitmapsIgnoreTheOrigin)
{
    QImage source = Transparent(4, 2);
    source.fill(Qt::red);
    auto c = Surface(40, 40, 2);
    // An origin that was applied would move the pictures by 10 pixels each way, which the exact
    // boxes below would show.
    c->SetViewPort(5, 5);
    ASSERT_TRUE(c->BeginScene());
    // At device pixels, its own size, whatever the scale.
    c->DrawBitmap(source, 1, 1);
    c->EndScene();
    EXPECT_EQ(InkBox(*c->Bitmap()), QRect(1, 1, 4, 2));

    // The ink box spans everything on the bitmap, so the first picture has to go before the second
    // is measured.
    c->Clear();
    ASSERT_TRUE(c->BeginScene());
    // The destination is scaled but not moved; a part of the source picks its pixels.
    c->DrawBitmap(source, QRectF(0, 0, 2, 2), QRectF(2, 3, 4, 2), 1);
    // A null picture must draw nothing. Ink from it would start at (0, 0) and stretch the box
    // checked below.
    c->DrawBitmap(QImage(), QRectF(0, 0, 5, 5), 1);
    c->EndScene();
    // The first rectangle picks the part of the source and the second is the destination: (2, 3)
    // and 4 x 2 units, times 2, make (4, 6) and 8 x 4 pixels.
    EXPECT_EQ(InkBox(*c->Bitmap()), QRect(4, 6, 8, 4));
}

TEST(DibCanvas, APictureOfItsOwnPixelRatioKeepsItsPixels)
{
    // A picture made for a screen of ratio 2: drawn at its own size it covers its pixels, not half.
    QImage source = Transparent(8, 4);
    source.fill(Qt::red);
    source.setDevicePixelRatio(2);
    auto c = Surface(40, 40, 2);
    ASSERT_TRUE(c->BeginScene());
    c->DrawBitmap(source, 1, 1);
    c->DrawBitmap(source, QRectF(10, 10, 4, 2), 1);
    c->EndScene();
    const QImage& shown = *c->Bitmap();
    // At its own size the picture covers 8 x 4 device pixels. If its ratio of 2 were honoured, it
    // would shrink to 4 x 2.
    EXPECT_EQ(InkBox(shown.copy(0, 0, 20, 20)), QRect(1, 1, 8, 4));
    // The destination of 4 x 2 units at (10, 10) starts at device pixel (20, 20), which is the
    // corner of this copy, so the box begins at (0, 0).
    EXPECT_EQ(InkBox(shown.copy(20, 20, 20, 20)), QRect(0, 0, 8, 4));
}

TEST(DibCanvas, DrawAndStretchOntoAnotherCanvas)
{
    auto c = Surface(4, 4, 2);
    ASSERT_TRUE(c->BeginScene());
    c->FillRect(QRectF(0, 0, 2, 2), Red, 1);
    c->EndScene();
    QImage screen = Transparent(20, 20);
    {
        // The inner block ends the painter before the image it paints on is read.
        QPainter p(&screen);
        // Draw puts the 4 x 4 bitmap down pixel for pixel at (1, 2), and the surface's scale plays
        // no part; the stretched call doubles it to 8 x 8.
        c->Draw(&p, 1, 2, 1);
        c->DrawStretchOn(&p, 10, 10, 8, 8, 1);
    }
    const QImage top = screen.copy(0, 0, 10, 10);
    const QImage bottom = screen.copy(10, 10, 10, 10);
    EXPECT_EQ(InkBox(top), QRect(1, 2, 4, 4));
    EXPECT_EQ(InkBox(bottom), QRect(0, 0, 8, 8));
}

TEST(DibCanvas, ScrollContentMovesByScaledUnits)
{
    auto c = Surface(10, 10, 2);
    ASSERT_TRUE(c->BeginScene());
    c->FillRect(QRectF(0, 0, 1, 1), Red, 1);
    c->EndScene();
    c->ScrollContent(1, 2);
    // The square was 2 x 2 pixels at the corner and moves by (1 * 2, 2 * 2). The box would still
    // reach back to (0, 0) if the place it left were not cleared.
    EXPECT_EQ(InkBox(*c->Bitmap()), QRect(2, 4, 2, 2));
}

// Platform text ---------------------------------------------------------------------------------

TEST(DibCanvas, PlatformMetricsFollowTheScaledFont)
{
    auto c = Surface(100, 50, 2);
    c->SetFont(PlatformFont(12));
    const QFontMetricsF m = ExpectedMetrics(QStringLiteral("DejaVu Sans"), 12, 2);
    // The baseline is a whole number of device pixels, with the fraction of the ascent cut off.
    // The local value is that whole number divided by the scale, not the exact ascent divided by
    // it.
    EXPECT_EQ(c->Baseline(), int(m.ascent()));
    EXPECT_FLOAT_EQ(c->BaselineLocal(), float(int(m.ascent())) / 2);
    // The width of two spaces, halved for one space and halved again for the scale of 2.
    EXPECT_NEAR(c->SpaceWidth(), m.horizontalAdvance(QStringLiteral("  ")) / 4, 1e-4);
    EXPECT_NEAR(c->TextWidth(u"Hello"), m.horizontalAdvance(QStringLiteral("Hello")) / 2, 1e-4);
    EXPECT_NEAR(c->TextHeight(), std::ceil(m.ascent() + m.descent()) / 2, 1);
    EXPECT_FLOAT_EQ(c->LineHeight(), c->TextHeight());
    // A Windows family that Debian lacks is measured in its stand-in.
    c->SetFont(PlatformFont(12, QStringLiteral("Arial")));
    const QFontMetricsF arial = ExpectedMetrics(QStringLiteral("Liberation Sans"), 12, 2);
    EXPECT_NEAR(c->TextWidth(u"Hello"), arial.horizontalAdvance(QStringLiteral("Hello")) / 2, 1e-4);
    // Only the measuring uses the other family; the surface still reports the font it was given.
    EXPECT_EQ(c->Font().family(), QStringLiteral("Arial"));
}

TEST(DibCanvas, PlatformTextWidthCountsTrailingSpaces)
{
    auto c = Surface(100, 50, 2);
    c->SetFont(PlatformFont(10));
    EXPECT_NEAR(c->TextWidth(u"word   ") - c->TextWidth(u"word"), 3 * c->SpaceWidth(), 1e-4);
    // The second argument limits the text to its first 7 characters, the word and its three
    // spaces.
    EXPECT_NEAR(c->TextWidth(u"word   xyz", 7), c->TextWidth(u"word   "), 1e-6);
    EXPECT_FLOAT_EQ(c->TextWidth(u""), 0);
}

TEST(DibCanvas, PlatformTextOutPlacesTheText)
{
    struct Case {
        const char* name;
        TDibFontDrawTextOptions align;
    };
    const Case cases[] = {
        { "top-left", dtoLeft },
        { "right end at X", dtoRight },
        { "baseline at Y", dtoBaseline },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = Surface(200, 100, 2);
        c->SetFont(PlatformFont(12));
        c->SetTextAlignment(k.align);
        c->SetViewPort(2, 1);
        ASSERT_TRUE(c->BeginScene());
        const float w = c->TextOut(48, 24, u"HHH");
        c->EndScene();
        EXPECT_NEAR(w, c->TextWidth(u"HHH"), 1e-4);
        const QRect ink = InkBox(*c->Bitmap());
        SaveShot(*c->Bitmap(), QStringLiteral("canvas-textout-%1").arg(int(k.align)));
        // The pen is at device ((48 + 2) * 2, (24 + 1) * 2) = (100, 50).
        const int right = k.align == TDibFontDrawTextOptions(dtoRight) ? 100 : 100 + int(w * 2);
        EXPECT_LE(ink.right(), right);
        // The last letter's ink ends a little before its advance, so up to 6 pixels of difference
        // are allowed on the right.
        EXPECT_GE(ink.right(), right - 6);
        EXPECT_GE(ink.left(), right - int(w * 2) - 1);
        const int bottom = k.align == TDibFontDrawTextOptions(dtoBaseline) ? 49 : 50 + c->Baseline() - 1;
        // H stands on the baseline and has nothing below it, so its lowest row is the one just
        // above the baseline: row 49 when the pen is the baseline, or Baseline() further down when
        // the pen is the top of the text.
        EXPECT_EQ(ink.bottom(), bottom);
        // Setting the alpha bits leaves only the colour to be tested, so a gap between strokes,
        // which reads as 0, passes as well as black ink.
        EXPECT_EQ(c->Bitmap()->pixel(ink.center().x(), ink.center().y()) | 0xFF000000u, 0xFF000000u);
    }
}

TEST(DibCanvas, PlatformScriptIsSmallerAndShifted)
{
    auto c = Surface(200, 100, 2);
    c->SetFont(PlatformFont(12));
    const int normalBaseline = c->Baseline();
    const float normalWidth = c->TextWidth(u"H");
    c->SetTextAlignment(dtoBaseline);
    for (int mode : { 1, -1 }) {
        SCOPED_TRACE(mode);
        c->SetScriptMode(mode);
        // Script text is two thirds of the font's size, 12 * 2 / 3 = 8 points. The second mode
        // expects 8 points again, so each mode must start from the font set, not from the size
        // already made smaller.
        const QFontMetricsF small = ExpectedMetrics(QStringLiteral("DejaVu Sans"), 8, 2);
        EXPECT_EQ(c->Baseline(), int(small.ascent()));
        EXPECT_LT(c->TextWidth(u"H"), normalWidth);
        c->Clear();
        ASSERT_TRUE(c->BeginScene());
        c->TextOut(10, 25, u"H");
        c->EndScene();
        // Raised by a third of the baseline, or lowered by a quarter.
        const int shift = mode > 0 ? -(c->Baseline() / 3) : c->Baseline() / 4;
        // Y 25 is device row 50, and an H standing there ends in row 49. The shift is taken from
        // the smaller font's baseline with whole-number division.
        EXPECT_EQ(InkBox(*c->Bitmap()).bottom(), 50 - 1 + shift);
    }
    c->SetScriptMode(0);
    EXPECT_EQ(c->Baseline(), normalBaseline);
}

TEST(DibCanvas, PlatformTextOpacityAndColour)
{
    auto c = Surface(100, 50, 1);
    // Large enough for the strokes of the H to cover whole pixels, without which the greatest
    // alpha would not reach that of the opacity.
    c->SetFont(PlatformFont(20));
    c->SetTextColor(Blue);
    c->SetOpacity(50);
    ASSERT_TRUE(c->BeginScene());
    c->TextOut(2, 2, u"H");
    c->EndScene();
    int maxAlpha = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb p = c->Bitmap()->pixel(x, y);
            maxAlpha = std::max(maxAlpha, qAlpha(p));
            // Looks at faint edge pixels too: blue text must have no red anywhere, which would
            // fail if the colour's bytes were read in the other order.
            if (qAlpha(p) > 0) {
                EXPECT_EQ(qRed(p), 0);
            }
        }
    EXPECT_NEAR(maxAlpha, 128, 2);
}

TEST(DibCanvas, PlatformDrawTextWrapsAlignsAndMeasures)
{
    auto c = Surface(200, 200, 1);
    c->SetFont(PlatformFont(10));
    const QString text = QStringLiteral("one two three four five six");
    const float line = c->TextHeight();
    // With dtoCalculate the text is only measured, so no scene is open, and the bitmap is checked
    // to be empty afterwards.
    const float measured = c->DrawText(QRectF(0, 0, 60, 200), text, dtoWordBreak | dtoCalculate);
    EXPECT_GE(measured, 3 * line - 1);
    EXPECT_FLOAT_EQ(c->CalcText(QRectF(0, 0, 60, 200), text, int(text.size())), measured);
    EXPECT_TRUE(InkBox(*c->Bitmap()).isNull());
    // Without dtoWordBreak and with room to spare the text is a single line.
    EXPECT_NEAR(c->DrawText(QRectF(0, 0, 500, 200), text, dtoCalculate), line, 1);

    ASSERT_TRUE(c->BeginScene());
    const float drawn = c->DrawText(QRectF(0, 0, 60, 200), text, dtoWordBreak | dtoRight);
    c->EndScene();
    // Measuring and drawing must wrap alike, as a caller may reserve the measured height before it
    // draws.
    EXPECT_FLOAT_EQ(drawn, measured);
    const QRect ink = InkBox(*c->Bitmap());
    // Right alignment is relative to the rectangle, which ends at 60 on a surface 200 wide, so the
    // ink has to end just before 60.
    EXPECT_LE(ink.right(), 60);
    EXPECT_GE(ink.right(), 55);
    EXPECT_GE(ink.bottom(), int(2 * line));

    c->Clear();
    ASSERT_TRUE(c->BeginScene());
    c->DrawText(QRectF(0, 0, 200, 100), u"mid", dtoVCenter | dtoCenter);
    c->EndScene();
    const QRect mid = InkBox(*c->Bitmap());
    EXPECT_NEAR(mid.center().x(), 100, 3);
    EXPECT_NEAR(mid.center().y(), 50, 6);
}

TEST(DibCanvas, PlatformAdvTextOutUnderlinesAndStrikes)
{
    auto c = Surface(200, 80, 2);
    c->SetFont(PlatformFont(12));
    ASSERT_TRUE(c->BeginScene());
    const float w = c->AdvTextOut(5, 5, u"Hxxxx", 5, 1, Red, 1, Blue);
    c->EndScene();
    SaveShot(*c->Bitmap(), QStringLiteral("canvas-advtextout"));
    const QImage& b = *c->Bitmap();
    const int x0 = 10;
    const int x1 = 10 + int(w * 2);
    // Counts the pixels that pass the test in rows y0 to y1, both included, over the width of the
    // text.
    const auto count = [&](int y0, int y1, auto test) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(b.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // The underline lies 2 pixels under the baseline, the strike line at three quarters of it.
    const int under = 10 + c->Baseline() + 2;
    // The text itself is black, so reddish pixels can only come from the underline. The text is w
    // * 2 device pixels wide, so the count asks for a little more than half of one full row.
    EXPECT_GT(count(under, under + 3, IsReddish), int(w));
    const int strike = 10 + c->Baseline() / 2 + c->Baseline() / 4;
    EXPECT_GT(count(strike - 1, strike + 2, [](QRgb p) { return qAlpha(p) > 60 && qBlue(p) > qRed(p) + 60; }),
        int(w) / 2);
}

// Justification ---------------------------------------------------------------------------------

TEST(DibCanvas, TextJustificationSpreadsTheWidth)
{
    struct Case {
        int width;
        int breaks;
        float scale;
        int add;
        int running;
    };
    // The width is scaled first and then divided: 10 * 2 = 20 pixels over 3 breaks give 6 each and
    // 2 left over, and 7 over 4 give 1 and 3 left over. No width, no breaks or a negative width
    // give zeros throughout, which also keeps a break count of 0 out of the division.
    const Case cases[] = {
        { 10, 3, 2, 6, 2 },
        { 7, 4, 1, 1, 3 },
        { 0, 3, 2, 0, 0 },
        { 10, 0, 2, 0, 0 },
        { -4, 2, 1, 0, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        auto c = Surface(10, 10, k.scale);
        c->SetTextJustification(k.width, k.breaks);
        const TTextJustificationInfo& j = c->Justify();
        EXPECT_EQ(j.dfJustifyAdd, k.add);
        EXPECT_EQ(j.JustifyAdd, k.add);
        // The remainder starts all six counters, so drawing and measuring can each hand out the
        // leftover pixels from the same starting point.
        for (int v : { j.dfJustifyError, j.dfJustifyRunning, j.dfJustifyRunningGetWidth, j.JustifyError,
                 j.JustifyRunning, j.JustifyRunningGetWidth })
            EXPECT_EQ(v, k.running);
    }
}

TEST(DibCanvas, BreakWordsAndChineseCharacters)
{
    // Spaces at the end do not count: of the four here only the two between letters are breaks.
    // Limited to 3 characters, the same text has one.
    EXPECT_EQ(TDibCanvas::ComputeBreakWord(u"a b c  ", 7), 2);
    EXPECT_EQ(TDibCanvas::ComputeBreakWord(u"a b c  ", 3), 1);
    EXPECT_EQ(TDibCanvas::ComputeBreakWord(u"   ", 3), 0);
    // A count beyond the end of the text is cut to its length instead of reading on.
    EXPECT_EQ(TDibCanvas::ComputeBreakWord(u"a b", 40), 1);
    EXPECT_FALSE(TDibCanvas::IsChineseChar(QChar(0x2FFF)));
    EXPECT_TRUE(TDibCanvas::IsChineseChar(QChar(0x3000)));
    EXPECT_TRUE(TDibCanvas::IsChineseChar(QChar(0x4E00)));
    EXPECT_TRUE(TDibCanvas::IsChineseChar(QChar(0xFA2D)));
    EXPECT_FALSE(TDibCanvas::IsChineseChar(QChar(0xFA2E)));
}

TEST(DibCanvas, PlatformJustifiedLineSpreadsItsGaps)
{
    auto c = Surface(400, 60, 2);
    c->SetFont(PlatformFont(10));
    // Words are measured before the justification is set, as it widens the spaces in every later
    // measurement.
    const float aa = c->TextWidth(u"aa");
    const float bb = c->TextWidth(u"bb");
    const float cc = c->TextWidth(u"cc");
    // 11 units over 2 gaps at scale 2: 22 pixels, 11 to each gap; the closing space gets the
    // extra width as well.
    c->SetJustifyForLine(u"aa bb cc ", 9, 11);
    EXPECT_EQ(c->Justify().JustifyAdd, 11);
    // The 11 extra pixels of each space are 5.5 units at scale 2, and there are three spaces with
    // the closing one.
    const float expected = aa + bb + cc + 3 * (c->SpaceWidth() + 5.5f);
    EXPECT_NEAR(c->TextWidth(u"aa bb cc "), expected, 1e-3);
    // Text after the last space is not part of a justified line.
    EXPECT_NEAR(c->TextWidth(u"aa bb cc"), aa + bb + 2 * (c->SpaceWidth() + 5.5f), 1e-3);
    ASSERT_TRUE(c->BeginScene());
    c->DrawJustifyText(u"aa bb cc ", 9, QPoint(0, 0), 11);
    c->EndScene();
    const QRect ink = InkBox(*c->Bitmap());
    // The last glyph's ink ends a little before its advance.
    EXPECT_NEAR(ink.right(), (expected - c->SpaceWidth() - 5.5f) * 2, 6);
}

// Bitmap-font text ------------------------------------------------------------------------------

TEST(DibCanvas, DibFontWithoutAManagerDrawsInThePlatformFont)
{
    // Removes a font manager that another test may have set up, so the result does not depend on
    // the order of the tests.
    FreeGlobalDibFontManager();
    auto platform = Surface(100, 50, 2);
    platform->SetFont(PlatformFont(10));
    auto c = Surface(100, 50, 2);
    c->SetFont(PlatformFont(10));
    c->SetUseDibFont(true);
    EXPECT_EQ(c->DibFont(), nullptr);
    EXPECT_FLOAT_EQ(c->TextWidth(u"abc"), platform->TextWidth(u"abc"));

    // A family that no package names (and no "Arial" package to fall back on) does the same.
    TFixedFonts fonts;
    auto unknown = Surface(100, 50, 2);
    unknown->SetFont(PlatformFont(10));
    unknown->SetUseDibFont(true);
    // A manager exists now, but it has no face for this family, so the font stays null and the
    // platform font has to step in for both measuring and drawing.
    EXPECT_EQ(unknown->DibFont(), nullptr);
    EXPECT_FLOAT_EQ(unknown->TextWidth(u"abc"), platform->TextWidth(u"abc"));
    ASSERT_TRUE(unknown->BeginScene());
    unknown->TextOut(0, 0, u"abc");
    unknown->EndScene();
    EXPECT_FALSE(InkBox(*unknown->Bitmap()).isNull());
}

TEST(DibCanvas, DibFontFacesByStyle)
{
    // Declared before the surface and therefore destroyed after it, so the fonts outlive the
    // surface that draws with them.
    TFixedFonts fonts;
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        int cell;
    };
    const Case cases[] = {
        { "regular", false, false, kRegularW },
        { "bold", true, false, kBoldW },
        { "italic", false, true, kItalicW },
        { "bold italic", true, true, kBoldItalicW },
    };
    auto c = FixedCanvas(100, 40, 2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QFont f = c->Font();
        f.setBold(k.bold);
        f.setItalic(k.italic);
        c->SetFont(f);
        ASSERT_NE(c->DibFont(), nullptr);
        // The cells have a fixed width in device pixels, so three letters are three cells, halved
        // for the scale. Each face has its own constant, so a wrongly chosen face shows up in the
        // width.
        EXPECT_FLOAT_EQ(c->TextWidth(u"abc"), 3 * k.cell / 2.0f);
        EXPECT_FLOAT_EQ(c->SpaceWidth(), k.cell / 2.0f);
        EXPECT_FLOAT_EQ(c->TextWidth(u"abc", 2), 2 * k.cell / 2.0f);
    }
    EXPECT_EQ(c->Baseline(), kBaseline);
    EXPECT_FLOAT_EQ(c->BaselineLocal(), kBaseline / 2.0f);
    EXPECT_FLOAT_EQ(c->TextHeight(), kCellH / 2.0f);
    EXPECT_FLOAT_EQ(c->LineHeight(), kCellH / 2.0f);
    // Other scales: the faces are asked for again and the device widths stay.
    c->SetScaleFactor(1);
    ASSERT_NE(c->DibFont(), nullptr);
    // The loop left the font bold italic. At scale 1 a unit is one pixel, so the width in units is
    // the full cell width, no longer half of it.
    EXPECT_FLOAT_EQ(c->TextWidth(u"abc"), 3 * kBoldItalicW);
}

TEST(DibCanvas, DibFontTextOutPlacesTheText)
{
    TFixedFonts fonts;
    struct Case {
        const char* name;
        TDibFontDrawTextOptions align;
        const char* line; // the line read from device row `top`
        int top;
    };
    // The expected text holds the first inked column and one letter for each glyph. Two regular
    // cells of 6 pixels are 12 wide, so with the right end at 22 the text starts at column 10;
    // with the baseline at row 14 its top lies kBaseline rows higher.
    const Case cases[] = {
        // The pen is at device ((10 + 1) * 2, (5 + 2) * 2) = (22, 14).
        { "top-left", dtoLeft, "22:rr", 14 },
        { "right end at X", dtoRight, "10:rr", 14 },
        { "baseline at Y", dtoBaseline, "22:rr", 14 - kBaseline },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = FixedCanvas(100, 40, 2);
        c->SetViewPort(1, 2);
        c->SetTextAlignment(k.align);
        ASSERT_TRUE(c->BeginScene());
        EXPECT_FLOAT_EQ(c->TextOut(10, 5, u"ab"), 6);
        c->EndScene();
        EXPECT_EQ(LineText(*c->Bitmap(), k.top), k.line);
    }
}

TEST(DibCanvas, DibFontTextColourOpacityAndScript)
{
    TFixedFonts fonts;
    auto c = FixedCanvas(100, 40, 1);
    c->SetTextColor(Red);
    c->SetOpacity(50);
    // Three letters are drawn in one scene, with opacity and script mode changed between them, so
    // each call must use the settings of that moment. They are placed apart so that each can be
    // read by itself.
    ASSERT_TRUE(c->BeginScene());
    c->TextOut(0, 20, u"a");
    c->SetOpacity(100);
    c->TextOut(0, 0, u"a");
    c->SetScriptMode(1);
    EXPECT_FLOAT_EQ(c->TextWidth(u"aaa"), 3 * kRegularW * 2 / 3.0f);
    c->TextOut(20, 0, u"a");
    c->EndScene();
    // Lies within the first letter, drawn from row 20 at half opacity.
    const QRgb p = c->Bitmap()->pixel(2, 25);
    EXPECT_NEAR(qAlpha(p), 128, 1);
    EXPECT_GT(qRed(p), 120);
    EXPECT_EQ(qBlue(p), 0);
    // Superscript glyphs at 2/3 size, raised by a third of the baseline.
    EXPECT_EQ(LineText(*c->Bitmap(), 0), "0:r ^");
}

TEST(DibCanvas, ExternalDibFontIsUsedAndNeverFreed)
{
    TFixedFonts fonts;
    const QByteArray bytes = FixedFontBytes(kSymbolW);
    // Lives outside the block so that it can be measured again after the surface is gone.
    TDibFont outside;
    ASSERT_TRUE(outside.LoadFromMemory(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size())))));
    {
        auto c = FixedCanvas(100, 40, 1);
        c->SetDibFont(&outside);
        EXPECT_TRUE(c->UsingExternalDibFont);
        EXPECT_EQ(c->DibFont(), &outside);
        EXPECT_FLOAT_EQ(c->TextWidth(u"ab"), 2 * kSymbolW);
        EXPECT_FLOAT_EQ(c->SpaceWidth(), kSymbolW);
        // Font changes keep the outside font.
        QFont f = c->Font();
        f.setBold(true);
        // With a font of the surface's own, a new style or scale would choose another face; while
        // an outside font is set, both must leave it in place.
        c->SetFont(f);
        c->SetScaleFactor(2);
        EXPECT_EQ(c->DibFont(), &outside);
        c->RejectExternalDibFont();
        EXPECT_FALSE(c->UsingExternalDibFont);
        // The bold set while the outside font was in use is dropped, and the font from before it
        // comes back.
        EXPECT_FALSE(c->Font().bold());
        EXPECT_FLOAT_EQ(c->TextWidth(u"ab"), 2 * kRegularW / 2.0f);
        c->SetDibFont(&outside);
        // Passing null gives up the outside font just as RejectExternalDibFont does.
        c->SetDibFont(nullptr);
        EXPECT_FALSE(c->UsingExternalDibFont);
        EXPECT_NE(c->DibFont(), &outside);
        // Left set on purpose, so that the surface is destroyed while it still uses the font. The
        // measurement after the block then shows the font unharmed.
        c->SetDibFont(&outside);
    }
    EXPECT_FLOAT_EQ(outside.TextWidth(QStringLiteral("ab")), 2 * kSymbolW);
}

TEST(DibCanvas, DibFontJustifiedLine)
{
    TFixedFonts fonts;
    auto c = FixedCanvas(200, 40, 1);
    ASSERT_TRUE(c->BeginScene());
    // 5 extra pixels over the two inner gaps: 2 each and 1 more for the first.
    c->DrawJustifyText(u"aa bb cc ", QPoint(0, 0), 5);
    c->EndScene();
    std::vector<int> xs;
    for (const TInkRun& r : InkRuns(*c->Bitmap(), 0))
        xs.push_back(r.X);
    // The second word starts after two cells, a space, 2 extra pixels and the leftover one: 12 + 6
    // + 2 + 1 = 21. The third starts at 21 + 12 + 6 + 2 = 41. The closing space has no ink and
    // takes none of the extra width away from the inner gaps.
    EXPECT_EQ(xs, (std::vector<int> { 0, 6, 21, 27, 41, 47 }));
}

TEST(DibCanvas, DibFontDrawTextCalcTextAndUnderlines)
{
    TFixedFonts fonts;
    auto c = FixedCanvas(200, 60, 1);
    ASSERT_TRUE(c->BeginScene());
    // The rectangle holds five cells of 6 pixels and the text needs seven, so it breaks at the
    // space into two lines of three letters.
    const float h = c->DrawText(QRectF(0, 0, 30, 60), u"aaa bbb", dtoWordBreak);
    c->AdvTextOut(100, 0, u"ab", 2, 1, Red, 0, 0);
    c->EndScene();
    EXPECT_FLOAT_EQ(h, 2 * kCellH);
    EXPECT_FLOAT_EQ(c->CalcText(QRectF(0, 0, 30, 60), u"aaa bbb", 7), 2 * kCellH);
    // The copy stops at column 90 to leave out the underlined text, which starts at 100.
    EXPECT_EQ(Lines(c->Bitmap()->copy(0, 0, 90, 60)), (std::vector<std::string> { "0:rrr", "0:rrr" }));
    // The two letters cover columns 100 to 111, so the underline, in the last row of the cell, is
    // there at 105 and has ended by 115.
    EXPECT_TRUE(IsReddish(c->Bitmap()->pixel(105, kCellH - 1)));
    EXPECT_FALSE(IsReddish(c->Bitmap()->pixel(115, kCellH - 1)));
    // The face draws plain again afterwards.
    ASSERT_NE(c->DibFont(), nullptr);
    // A face left with its underline, stroke or opacity changed would pass them on to the next
    // text drawn with it.
    EXPECT_FALSE(c->DibFont()->Underline);
    EXPECT_EQ(c->DibFont()->StrokeStyle, 0);
    EXPECT_EQ(c->DibFont()->Opacity, 100);
}
