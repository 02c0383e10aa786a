#include "imaging/DGContext.h"

#include "DGContextTestSupport.h"

#include <QRegion>

#include <cmath>
#include <limits>

using namespace dgtest;

// ---------------------------------------------------------------------------------------------
// Rotation and scaling

namespace {

// Left half red, right half blue; 8 x 8 with a green top row, so turns can be told apart.
QImage Halves()
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, y == 0 ? qRgb(0, 255, 0) : x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

bool IsRed(QRgb p) { return qRed(p) > 200 && qBlue(p) < 50 && qGreen(p) < 50 && qAlpha(p) > 250; }
bool IsBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 50 && qGreen(p) < 50 && qAlpha(p) > 250; }

} // namespace

TEST(DGContext, DrawRotateTurnsAboutTheCentre)
{
    const auto dib = Dib(Halves());
    struct Case {
        const char* name;
        double angle;
        QPoint red, blue; // a pixel well inside each half, after turning
        QPoint green;     // a pixel of the top row, after turning
    };
    const Case cases[] = {
        { "0", 0, { 6, 9 }, { 10, 9 }, { 8, 4 } },
        { "90", 90, { 9, 6 }, { 9, 10 }, { 11, 8 } },
        { "180", 180, { 10, 9 }, { 6, 9 }, { 8, 11 } },
        { "-90", -90, { 9, 10 }, { 9, 6 }, { 4, 8 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDGDibContext ctx(16, 16);
        ctx.DrawRotate(dib.get(), 4, 4, c.angle, 100);
        const QImage shot = Shot(ctx);
        SaveShot(shot, (std::string("DrawRotate") + c.name).c_str());
        EXPECT_TRUE(IsRed(shot.pixel(c.red)));
        EXPECT_TRUE(IsBlue(shot.pixel(c.blue)));
        EXPECT_GT(qGreen(shot.pixel(c.green)), 200);
        // The turned square covers (4, 4) ... (11, 11) and nothing else.
        EXPECT_EQ(shot.pixel(3, 8), kClear);
        EXPECT_EQ(shot.pixel(12, 8), kClear);
        EXPECT_EQ(qAlpha(shot.pixel(4, 4)), 255);
        EXPECT_EQ(qAlpha(shot.pixel(11, 11)), 255);
    }
    // A negative angle draws as the same angle plus 360.
    TDGDibContext a(16, 16), b(16, 16);
    a.DrawRotate(dib.get(), 4, 4, QPointF(-1, 1), QPointF(0.25, 0.5), -90.0, 100);
    b.DrawRotate(dib.get(), 4, 4, QPointF(-1, 1), QPointF(0.25, 0.5), 270.0, 100);
    ExpectSame(Shot(a), Shot(b));
}

TEST(DGContext, DrawRotateMirrorsAboutTheCentrePoint)
{
    const auto dib = Dib(Halves());
    TDGDibContext ctx(16, 16);
    ctx.DrawRotate(dib.get(), 4, 4, QPointF(-1, 1), QPointF(0.5, 0.5), 0.0, 100);
    const QImage shot = Shot(ctx);
    EXPECT_TRUE(IsBlue(shot.pixel(5, 9)));
    EXPECT_TRUE(IsRed(shot.pixel(10, 9)));
}

TEST(DGContext, DrawScaleRotateKeepsTheCentrePoint)
{
    const auto dib = Dib(Halves());
    TDGDibContext ctx(32, 32);
    // Centre (0.5, 0.5) of the picture at (8, 8) lies at (12, 12); doubled it covers 4 ... 19.
    ctx.DrawScaleRotate(dib.get(), 8, 8, 2, 2, 0.0, 100);
    EXPECT_EQ(ctx.Canvas()->transform(), QTransform::fromTranslate(12, 12));
    const QImage shot = Shot(ctx);
    EXPECT_EQ(shot.pixel(3, 12), kClear);
    EXPECT_EQ(shot.pixel(20, 12), kClear);
    EXPECT_TRUE(IsRed(shot.pixel(5, 12)));
    EXPECT_TRUE(IsBlue(shot.pixel(18, 12)));
    EXPECT_GT(qGreen(shot.pixel(12, 4)), 200);
    EXPECT_EQ(shot.pixel(12, 3), kClear);

    // Turned by 90 about the top-left corner and mirrored across: red ends up below the corner.
    TDGDibContext turned(32, 32);
    turned.DrawScaleRotate(dib.get(), 16, 16, 1, 1, 90.0, QPointF(1, 1), QPointF(0, 0), 100);
    const QImage t = Shot(turned);
    EXPECT_TRUE(IsRed(t.pixel(12, 18)));
    EXPECT_TRUE(IsBlue(t.pixel(12, 22)));
    EXPECT_EQ(t.pixel(17, 18), kClear);
}

TEST(DGContext, DrawScaleScalesAboutTheCentreWithTheIdentityMatrix)
{
    const auto dib = Dib(Halves());
    TDGDibContext ctx(32, 32);
    ctx.Canvas()->setTransform(QTransform::fromTranslate(7, 7));
    // Centre (0, 0): the top-left corner stays at (4, 4); the picture becomes 16 x 4.
    ctx.DrawScale(dib.get(), 4, 4, 2, 0.5f, 100, QPointF(0, 0), QPointF(-1, -1));
    EXPECT_EQ(ctx.Canvas()->transform(), QTransform());
    const QImage shot = Shot(ctx);
    EXPECT_EQ(shot.pixel(3, 5), kClear);
    EXPECT_TRUE(IsRed(shot.pixel(6, 6)));  // flip is not used
    EXPECT_TRUE(IsBlue(shot.pixel(17, 6)));
    EXPECT_EQ(shot.pixel(20, 5), kClear);
    EXPECT_EQ(shot.pixel(10, 8), kClear);
}

TEST(DGContext, DrawFrameRotateTurnsTheFullFrameAboutItsPivot)
{
    // One 4 x 4 frame (Halves scaled down) in an 8 x 8 full frame at offset (0, 0).
    QImage cell = Halves().scaled(4, 4);
    auto dib = Dib(cell);
    dib->AddFrameInfo(QPoint(0, 0), QPoint(0, 0), QSize(4, 4), QSize(8, 8), QStringLiteral("f"));
    TDGDibContext ctx(24, 24);
    // Half a turn about the full frame's centre puts the cell in the frame's bottom-right quarter.
    ctx.DrawFrameRotate(dib.get(), 0, 8, 8, 180.0f, QPointF(0.5, 0.5), 100);
    const QImage shot = Shot(ctx);
    SaveShot(shot, "DrawFrameRotate");
    EXPECT_EQ(shot.pixel(9, 9), kClear);
    EXPECT_EQ(qAlpha(shot.pixel(12, 12)), 255);
    EXPECT_EQ(qAlpha(shot.pixel(15, 15)), 255);
    EXPECT_EQ(shot.pixel(16, 16), kClear);

    // Scaled by 2 after the turn: the same quarter, twice as far from the pivot (12, 12).
    TDGDibContext scaled(32, 32);
    scaled.DrawFrameScaleRotate(dib.get(), 0, 8, 8, 2, 2, 180.0f, QPointF(0.5, 0.5), 100, QPointF(1, 1));
    const QImage s = Shot(scaled);
    EXPECT_EQ(s.pixel(11, 11), kClear);
    EXPECT_EQ(qAlpha(s.pixel(12, 12)), 255);
    EXPECT_EQ(qAlpha(s.pixel(19, 19)), 255);
    EXPECT_EQ(s.pixel(20, 20), kClear);
}

// ---------------------------------------------------------------------------------------------
// Shearing

TEST(DGContext, DrawSkewWithoutAnglesIsDrawDib)
{
    const auto dib = Dib(Coded(5, 4));
    TDGDibContext a(10, 10), b(10, 10);
    a.DrawSkew(dib.get(), QPointF(2, 3), QPointF(1, 1), QSizeF(0, 0), 70);
    b.DrawDib(dib.get(), 2, 3, 70);
    ExpectSame(Shot(a), Shot(b));
}

TEST(DGContext, DrawSkewVerticalShearDrawsColumns)
{
    const auto dib = Dib(Filled(10, 4, Qt::red));
    TDGDibContext ctx(20, 20);
    ctx.Canvas()->setTransform(QTransform::fromTranslate(50, 50)); // replaced by the identity
    // sy = 45 about x = 2: column u moves down by u - 2.
    ctx.DrawSkew(dib.get(), QPointF(2, 5), QPointF(2, 0), QSizeF(0, 45), 100);
    const QImage shot = Shot(ctx);
    SaveShot(shot, "DrawSkewColumns");
    for (int u = 0; u < 10; ++u) {
        const int top = 5 + u - 2;
        SCOPED_TRACE(u);
        EXPECT_EQ(shot.pixel(2 + u, top - 1), kClear);
        EXPECT_EQ(shot.pixel(2 + u, top), qRgb(255, 0, 0));
        EXPECT_EQ(shot.pixel(2 + u, top + 3), qRgb(255, 0, 0));
        EXPECT_EQ(shot.pixel(2 + u, top + 4), kClear);
    }
}

TEST(DGContext, DrawSkewHorizontalShearDrawsRows)
{
    const auto dib = Dib(Striped(4, 6));
    TDGDibContext ctx(20, 20);
    // sx = 45 about y = 0: row v moves right by v; the row's source is 3 pixels stretched to 4.
    ctx.DrawSkew(dib.get(), QPointF(1, 2), QPointF(0, 0), QSizeF(45, 0), 100);
    const QImage shot = Shot(ctx);
    for (int v = 0; v < 6; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(shot.pixel(v, 2 + v), kClear);
        EXPECT_EQ(qAlpha(shot.pixel(1 + v, 2 + v)), 255);
        EXPECT_EQ(qAlpha(shot.pixel(4 + v, 2 + v)), 255);
        EXPECT_EQ(shot.pixel(5 + v, 2 + v), kClear);
        EXPECT_NEAR(qRed(shot.pixel(1 + v, 2 + v)), 10, 12);
    }
}

TEST(DGContext, DrawSkewMultiplyDrawsInTheCanvasCoordinates)
{
    QImage red = Filled(10, 4, Qt::red);
    {
        // A translating matrix: the slices move with it.
        TDGDibContext ctx(30, 30);
        ctx.Canvas()->setTransform(QTransform::fromTranslate(5, 5));
        ctx.DrawSkewMultiply(&red, QPointF(0, 0), QPointF(0, 0), QSizeF(0, 45), 100);
        EXPECT_EQ(ctx.Canvas()->transform(), QTransform::fromTranslate(5, 5));
        const QImage shot = Shot(ctx);
        EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 0, 0));
        EXPECT_EQ(shot.pixel(14, 14), qRgb(255, 0, 0));
        EXPECT_EQ(shot.pixel(14, 13), kClear);
    }
    {
        // A turning matrix goes through the canvas: a quarter turn about (15, 15) takes the
        // slices' column direction to the left.
        TDGDibContext ctx(30, 30);
        ctx.Canvas()->setTransform(QTransform().rotate(90) * QTransform::fromTranslate(15, 15));
        ctx.DrawSkewMultiply(&red, QPointF(0, 0), QPointF(0, 0), QSizeF(0, 45), 100);
        const QImage shot = Shot(ctx);
        SaveShot(shot, "DrawSkewMultiplyTurned");
        EXPECT_EQ(qAlpha(shot.pixel(13, 16)), 255); // slice 1 covers x 10 ... 13, y 16
        EXPECT_EQ(qAlpha(shot.pixel(4, 24)), 255);  // slice 9 moved down 9 then turned
        EXPECT_EQ(shot.pixel(16, 16), kClear);
    }
    {
        // Without angles the whole bitmap at pt.
        TDGDibContext ctx(30, 30);
        ctx.DrawSkewMultiply(&red, QPointF(3, 4), QPointF(0, 0), QSizeF(0, 0), 100);
        const QImage shot = Shot(ctx);
        EXPECT_EQ(shot.pixel(3, 4), qRgb(255, 0, 0));
        EXPECT_EQ(shot.pixel(12, 7), qRgb(255, 0, 0));
        EXPECT_EQ(shot.pixel(2, 4), kClear);
    }
}

TEST(DGContext, SteepShearStaysInsideTheBitmap)
{
    const auto dib = Dib(Filled(6, 6, Qt::red));
    TDGDibContext ctx(10, 10);
    ctx.DrawSkew(dib.get(), QPointF(0, 0), QPointF(0, 0), QSizeF(89.999, 0), 100);
    ctx.DrawSkew(dib.get(), QPointF(0, 0), QPointF(3, 3), QSizeF(0, -89.999), 100);
    ctx.DrawSkew(dib.get(), QPointF(1e9, -1e9), QPointF(0, 0), QSizeF(0, 30), 100);
    const QImage shot = Shot(ctx);
    EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0)); // row 0 is not moved
}

// ---------------------------------------------------------------------------------------------
// Displacement

TEST(DGContext, DrawOnLineXWithFlatLinesIsDrawDib)
{
    const auto dib = Dib(Striped(6, 5));
    TLinePoint lines {};
    TDGDibContext a(12, 12), b(12, 12);
    a.DrawOnLineX(dib.get(), 3, 4, QRectF(), QPoint(1, 1), &lines, 7, 60);
    b.DrawDib(dib.get(), 3, 4, 60);
    ExpectSame(Shot(a), Shot(b), 1);
}

TEST(DGContext, DrawOnLineXMovesColumnsWithNegativeDelta)
{
    const QImage striped = Striped(4, 3);
    const auto dib = Dib(striped);
    TLinePoint lines {};
    lines[2046] = 2;
    lines[2047] = -1;
    lines[0] = 1;
    lines[1] = 3;
    TDGDibContext ctx(10, 10);
    // delta -2: columns 0 ... 3 read indices 2046, 2047, 0, 1.
    ctx.DrawOnLineX(dib.get(), 2, 3, QRectF(), QPoint(1, 1), &lines, -2, 100);
    const QImage shot = Shot(ctx);
    SaveShot(shot, "DrawOnLineX");
    const int shift[] = { 2, -1, 1, 3 };
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const int top = 3 + shift[c];
        EXPECT_EQ(shot.pixel(2 + c, top - 1), kClear);
        EXPECT_EQ(shot.pixel(2 + c, top), striped.pixel(c, 0));
        EXPECT_EQ(shot.pixel(2 + c, top + 2), striped.pixel(c, 0));
        EXPECT_EQ(shot.pixel(2 + c, top + 3), kClear);
    }
    // The extreme negative delta wraps the same way.
    TDGDibContext far(10, 10);
    far.DrawOnLineX(dib.get(), 2, 3, QRectF(), QPoint(1, 1), &lines, std::numeric_limits<int>::min(), 100);
    EXPECT_EQ(Shot(far).pixel(2, 4), striped.pixel(0, 0)); // INT_MIN mod 2048 = 0: lines[0] = 1
    // No table: nothing.
    TDGDibContext none(10, 10);
    none.DrawOnLineX(dib.get(), 2, 3, QRectF(), QPoint(1, 1), nullptr, 0, 100);
    EXPECT_EQ(Shot(none), Filled(10, 10, Qt::transparent));
}

TEST(DGContext, DrawOnLineXMirrorsAndMasks)
{
    const QImage striped = Striped(5, 3);
    const auto dib = Dib(striped);
    TLinePoint lines {};
    TGradientMask mask; // 1 at the left edge down to 0 at the right
    TDGDibContext ctx(10, 10);
    ctx.Canvas()->setTransform(QTransform::fromTranslate(1, 1)); // multiplied, not replaced
    ctx.DrawOnLineX(dib.get(), 2, 2, QRectF(), QPoint(-1, 1), &lines, 0, 100, &mask);
    EXPECT_EQ(ctx.Canvas()->transform().map(QPointF(0, 0)), QPointF(8, 3));
    const QImage shot = Shot(ctx);
    // Column c lands at 3 + 4 - c with opacity 1 - c / 5.
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const QRgb p = shot.pixel(7 - c, 4);
        EXPECT_NEAR(qAlpha(p), 255 * (1.0 - c / 5.0), 2);
        if (c < 4) {
            EXPECT_NEAR(qRed(qUnpremultiply(p)), qRed(striped.pixel(c, 0)), 4);
        }
    }
    EXPECT_EQ(shot.pixel(8, 4), kClear);
}

TEST(DGContext, DrawOnLineYMovesRowsAndReplacesTheMatrix)
{
    const QImage coded = Coded(4, 4);
    const auto dib = Dib(coded);
    TLinePoint lines {};
    lines[2047] = 2;
    lines[0] = -1;
    lines[1] = 0;
    lines[2] = 1;
    TDGDibContext ctx(12, 12);
    ctx.Canvas()->setTransform(QTransform::fromTranslate(5, 5));
    ctx.DrawOnLineY(dib.get(), 3, 2, QRectF(), QPoint(1, 1), &lines, -1, 100);
    EXPECT_EQ(ctx.Canvas()->transform(), QTransform::fromTranslate(3, 2));
    const QImage shot = Shot(ctx);
    const int shift[] = { 2, -1, 0, 1 };
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const int left = 3 + shift[r];
        EXPECT_EQ(shot.pixel(left - 1, 2 + r), kClear);
        EXPECT_EQ(shot.pixel(left, 2 + r), coded.pixel(0, r));
        EXPECT_EQ(shot.pixel(left + 4, 2 + r), kClear);
        // Three source pixels spread over four: the row's last pixel is not drawn.
        EXPECT_EQ(shot.pixel(left + 3, 2 + r), coded.pixel(2, r));
    }
}

TEST(DGContext, DirectAndCanvasSlicingAgree)
{
    // A clip of two rectangles sends the slices through the canvas; one rectangle or none lets
    // them be written straight into the bitmap. Both must give the same pixels.
    const auto dib = Dib(Coded(7, 6));
    TLinePoint lines {};
    for (int i = 0; i < 2049; ++i)
        lines[std::size_t(i)] = std::int16_t((i * 7) % 5 - 2);
    TGradientMask mask;
    mask.StartValue = 0.9f;
    mask.EndValue = 0.3f;
    // 0: columns under a mirroring matrix (one pass over the rows); 1: rows; 2: columns under a
    // scaling matrix (slice by slice).
    auto draw = [&](bool split, int kind) {
        TDGDibContext ctx(24, 24);
        QPainter* c = ctx.Canvas();
        const QTransform m = kind == 2 ? QTransform::fromScale(2, 2) * QTransform::fromTranslate(-3, 1)
                                       : QTransform::fromScale(-1, 1) * QTransform::fromTranslate(22, 1);
        c->setTransform(m);
        // The hole lies where nothing is drawn: device pixel (0, 0), or (1, 1) ... (2, 2) scaled.
        const QRegion hole = kind == 2 ? QRegion(2, 0, 1, 1) : QRegion(21, -1, 1, 1);
        if (split)
            c->setClipRegion(QRegion(-10, -10, 50, 50) - hole);
        else
            c->setClipRect(QRect(-10, -10, 50, 50));
        if (kind == 1)
            ctx.DrawOnLineY(dib.get(), 3, 4, QRectF(), QPoint(-1, 1), &lines, 11, 70);
        else
            ctx.DrawOnLineX(dib.get(), 3, 4, QRectF(), QPoint(1, -1), &lines, -5, 80, &mask);
        return Shot(ctx);
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        ExpectSame(draw(false, kind), draw(true, kind), 2);
    }
}

TEST(DGContext, DirectSlicingKeepsToTheClip)
{
    const auto dib = Dib(Filled(8, 8, Qt::red));
    TLinePoint lines {};
    TDGDibContext ctx(12, 12);
    ctx.Canvas()->setClipRect(QRect(2, 2, 3, 3));
    ctx.DrawOnLineX(dib.get(), 0, 0, QRectF(), QPoint(1, 1), &lines, 0, 100);
    const QImage shot = Shot(ctx);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(shot.pixel(x, y), (x >= 2 && x < 5 && y >= 2 && y < 5) ? qRgb(255, 0, 0) : kClear)
                << x << "," << y;
}

// ---------------------------------------------------------------------------------------------
// A scene compared with its golden picture

TEST(DGContext, SceneMatchesGolden)
{
    const auto halves = Dib(Halves());
    const auto coded = Dib(Coded(8, 6));
    TLinePoint lines {};
    for (int i = 0; i < 2049; ++i)
        lines[std::size_t(i)] = std::int16_t(std::lround(2 * std::sin(i * 0.7)));
    TGradientMask mask;
    mask.EndValue = 0.2f;
    TDGDibContext ctx(48, 32);
    ctx.FillRect(QRectF(0, 0, 48, 32), 0xE0E0E0, 100);
    ctx.Rectangle(1, 1, 47, 31, 2, 0x404040, 100);
    ctx.DrawRotate(halves.get(), 4, 4, 30.0, 90);
    ctx.DrawScaleRotate(coded.get(), 18, 4, 1.5f, 1.0f, -20.0, QPointF(-1, 1), QPointF(0.5, 0.5), 100);
    ctx.Canvas()->setTransform(QTransform());
    ctx.DrawSkew(coded.get(), QPointF(32, 4), QPointF(0, 3), QSizeF(25, 0), 100);
    ctx.Canvas()->setTransform(QTransform());
    ctx.DrawOnLineX(coded.get(), 6, 20, QRectF(), QPoint(1, 1), &lines, -3, 100, &mask);
    ctx.Line(20, 28, 44, 18, 1.5f, 0x0000C0, 80);
    const QImage shot = Shot(ctx);
    SaveShot(shot, "Scene");
    const QString golden = QStringLiteral(KY_TEST_DATA "/dgcontext-scene.png");
    const QImage want = QImage(golden).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(want.isNull()) << "missing " << golden.toStdString();
    ExpectSame(shot, want, 6);
}
