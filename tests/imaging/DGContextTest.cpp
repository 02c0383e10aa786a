/*
 * Tests TDGDibContext by drawing small pictures whose pixels are known and comparing the resulting
 * bitmap pixel by pixel. Drawing opens the context's canvas on its bitmap, and the canvas stays
 * open until EndScene; Shot closes it and copies the bitmap, so tests that end in Shot need no
 * EndScene of their own. The bitmap is either owned by the context or borrowed from the caller,
 * and the life-cycle tests pin down what happens to each. The later tests take pictures from
 * Coded, where a pixel's colour tells its source position, so a wrong offset, mirror or clip shows
 * at once.
 */
#include "imaging/DGContext.h"

#include "DGContextTestSupport.h"


using namespace dgtest;

// ---------------------------------------------------------------------------------------------
// Life cycle

TEST(DGContext, CreateMakesAnOwnedTransparentBitmap)
{
    TDGDibContext ctx(7, 5);
    ASSERT_NE(ctx.Bitmap(), nullptr);
    EXPECT_FALSE(ctx.Invalid());
    EXPECT_EQ(ctx.Width(), 7);
    EXPECT_EQ(ctx.Height(), 5);
    EXPECT_EQ(ctx.PixelFormat(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(ctx.Bitmap()->pixel(3, 3), kClear);
    EXPECT_NE(ctx.Canvas(), nullptr);
}

TEST(DGContext, FailedCreateLeavesNoBitmapAndInvalid)
{
    // One side of zero or less is enough to make the creation fail, whatever the other side is.
    for (QSize size : { QSize(0, 0), QSize(-3, 4), QSize(4, 0) }) {
        TDGDibContext ctx(size.width(), size.height());
        EXPECT_EQ(ctx.Bitmap(), nullptr);
        EXPECT_TRUE(ctx.Invalid());
        EXPECT_EQ(ctx.PixelFormat(), QImage::Format_Invalid);
        EXPECT_EQ(ctx.Canvas(), nullptr);
        EXPECT_FALSE(ctx.BeginScene());
        // Drawing without a canvas does nothing and does not crash.
        ctx.FillRect(QRectF(0, 0, 2, 2), 0xFF, 100);
        ctx.ScrollContent(1, 1);
        ctx.Clear();
    }
}

TEST(DGContext, BorrowedBitmapOutlivesTheContext)
{
    QImage image = Filled(6, 4, Qt::green);
    {
        // The inner block destroys the context before the image is read. The image lives on the
        // stack, so the context must neither free it nor keep a painter on it, and what was drawn
        // must remain.
        auto ctx = TDGDibContext::CreateFrom(&image);
        EXPECT_EQ(ctx->Bitmap(), &image);
        EXPECT_FALSE(ctx->Invalid());
        EXPECT_EQ(ctx->Width(), 6);
        EXPECT_EQ(ctx->Height(), 4);
        ctx->FillRect(QRectF(0, 0, 1, 1), 0x0000FF, 100);
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 3), QColor(Qt::green).rgb());

    auto none = TDGDibContext::CreateFrom(nullptr);
    EXPECT_EQ(none->Width(), 0);
    // Having no bitmap because none was given is not a failure: Invalid stays false, unlike after
    // a creation with a bad size, though there is no canvas in either case.
    EXPECT_FALSE(none->Invalid());
    EXPECT_EQ(none->Canvas(), nullptr);
}

TEST(DGContext, SetBitmapFreesTheOwnedOneAndBorrowsTheNew)
{
    TDGDibContext ctx(4, 4);
    // The fill opens the canvas, so SetBitmap has to let go of a bitmap that is still being
    // painted on. The fill on the borrowed one below sets up the same situation for
    // SetBitmap(nullptr).
    ctx.FillRect(QRectF(0, 0, 4, 4), 0, 100);
    QImage other = Filled(9, 3, Qt::white);
    ctx.SetBitmap(&other); // the sanitiser reports the owned bitmap if it leaks
    EXPECT_EQ(ctx.Bitmap(), &other);
    EXPECT_EQ(ctx.Width(), 9);
    EXPECT_EQ(ctx.Height(), 3);
    ctx.FillRect(QRectF(0, 0, 1, 1), 0, 100);
    ctx.SetBitmap(nullptr);
    EXPECT_EQ(ctx.Width(), 0);
    EXPECT_EQ(ctx.Canvas(), nullptr);
    // The borrowed picture keeps what was drawn on it after the context has dropped it.
    EXPECT_EQ(other.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(DGContext, EndSceneClosesTheCanvasButKeepsItsMatrix)
{
    QImage image = Filled(8, 8, Qt::transparent);
    auto ctx = TDGDibContext::CreateFrom(&image);
    ASSERT_TRUE(ctx->BeginScene());
    // Scenes nest: two BeginScene calls need two EndScene calls before the canvas closes.
    ASSERT_TRUE(ctx->BeginScene());
    ctx->Canvas()->setTransform(QTransform::fromTranslate(3, 2));
    ctx->EndScene();
    EXPECT_TRUE(ctx->Canvas()->isActive()); // the inner scene keeps it open
    ctx->EndScene();
    // Closed, the bitmap may be replaced, as an owner resizing its picture does between frames.
    image = Filled(10, 10, Qt::transparent);
    ctx->SetBitmap(&image);
    ASSERT_TRUE(ctx->BeginScene());
    ctx->Canvas()->setTransform(QTransform::fromTranslate(3, 2));
    ctx->EndScene();
    // QPainter starts with a fresh state on each begin, so the context has to store the matrix at
    // EndScene and set it again here.
    ASSERT_TRUE(ctx->BeginScene());
    EXPECT_EQ(ctx->Canvas()->transform(), QTransform::fromTranslate(3, 2));
    const auto dib = Dib(Filled(1, 1, Qt::red));
    ctx->NormalDrawDib(dib.get(), QPointF(0, 0), QPointF(0, 0), QSizeF(1, 1), 1.0f);
    ctx->EndScene();
    // Drawn at (0, 0), the red pixel lands at (3, 2), which shows that the restored matrix is
    // really used.
    EXPECT_EQ(image.pixel(3, 2), qRgb(255, 0, 0));
}

TEST(DGContext, ClearMakesEveryPixelTransparent)
{
    TDGDibContext ctx(5, 5);
    ctx.FillRect(QRectF(0, 0, 5, 5), 0x123456, 100);
    // The clip admits one pixel only; Clear must still reach (4, 4), far outside it.
    ctx.Canvas()->setClipRect(QRect(0, 0, 1, 1));
    ctx.Clear(); // with the canvas open and clipped
    EXPECT_EQ(ctx.Bitmap()->pixel(4, 4), kClear);
    ctx.FillRect(QRectF(0, 0, 5, 5), 0x123456, 100);
    ctx.EndScene();
    ctx.Clear(); // with the canvas closed
    // Pixel (0, 0) lies inside the clip set above, so the second fill coloured it whether or not
    // that clip still holds, and only Clear can have emptied it.
    EXPECT_EQ(ctx.Bitmap()->pixel(0, 0), kClear);
}

TEST(DGContext, DrawOnAndDrawStretchOnCopyTheBitmap)
{
    TDGDibContext ctx(2, 2);
    ctx.FillRect(QRectF(0, 0, 1, 1), 0x0000FF, 100);
    ctx.FillRect(QRectF(1, 1, 1, 1), 0xFF0000, 100);
    ctx.EndScene();
    QImage target = Filled(6, 6, Qt::transparent);
    QPainter p(&target);
    // Unscaled, the red pixel (0, 0) goes to (4, 0) and the blue pixel (1, 1) to (5, 1).
    ctx.DrawOn(&p, 4, 0, 1.0f);
    // The 2 x 2 bitmap doubles to 4 x 4 at (0, 2). Only its outer corners (0, 2) and (3, 5) are
    // checked, since smooth scaling may blend the colours in between.
    ctx.DrawStretchOn(&p, 0, 2, 4, 4, 1.0f);
    // A null painter must be ignored.
    ctx.DrawOn(nullptr, 0, 0, 1.0f);
    p.end();
    EXPECT_EQ(target.pixel(4, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(5, 1), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(0, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(3, 5), qRgb(0, 0, 255));
}

TEST(DGContext, InkBoundsFollowEveryChangeOfTheBitmap)
{
    TDGDibContext ctx(20, 12);
    ctx.EndScene();
    EXPECT_TRUE(ctx.InkBounds().isEmpty());
    // Ink means any alpha above 0, so a fill at 40 percent opacity counts in full.
    ctx.FillRect(QRectF(4, 3, 5, 2), 0x2040C0, 40);
    // Still open: anything may be drawn yet.
    EXPECT_EQ(ctx.InkBounds(), QRect(0, 0, 20, 12));
    ctx.EndScene();
    EXPECT_EQ(ctx.InkBounds(), QRect(4, 3, 5, 2));
    // Opened again, by the context or by a painter of its own, the bitmap is looked at again.
    ctx.BeginScene();
    ctx.FillRect(QRectF(15, 9, 1, 1), 0xFFFFFF, 100);
    ctx.EndScene();
    // The bounds are one rectangle around all ink, here from the first fill's corner to the new
    // pixel. This QRect constructor takes both corners as inclusive.
    EXPECT_EQ(ctx.InkBounds(), QRect(QPoint(4, 3), QPoint(15, 9)));
    {
        // The block ends this painter before InkBounds is asked. The context takes no part in the
        // change, so it has to notice by itself that the bitmap differs.
        QPainter outside(ctx.Bitmap());
        outside.fillRect(QRect(1, 10, 1, 1), Qt::red);
    }
    EXPECT_EQ(ctx.InkBounds(), QRect(QPoint(1, 3), QPoint(15, 10)));
    // Alpha 1 is the faintest ink there is and is written without any painter, yet it must stretch
    // the bounds to the top row and the last column.
    ctx.Bitmap()->setPixel(19, 0, qRgba(0, 0, 0, 1));
    EXPECT_EQ(ctx.InkBounds(), QRect(QPoint(1, 0), QPoint(19, 10)));
    ctx.Clear();
    EXPECT_TRUE(ctx.InkBounds().isEmpty());
}

TEST(DGContext, DrawStretchOnLooksAsTheWholeBitmapDrawnOver)
{
    TDGDibContext ctx(20, 12);
    ctx.FillRect(QRectF(4, 3, 5, 2), 0x2040C0, 40);
    ctx.FillRect(QRectF(8, 4, 3, 5), 0x10E080, 100);
    ctx.EndScene();
    // A QImage copy shares its data until one side is written to, so this reference keeps its
    // contents when the context draws again further down.
    const QImage whole = *ctx.Bitmap();
    struct TCase {
        QRectF Place;
        QPainter::CompositionMode Mode;
    };
    // The places cover a whole-pixel shift, a fractional shift, doubling and shrinking. With
    // SourceOver a transparent source pixel changes nothing, so drawing just the inked part can
    // look the same. With Source at opacity 0.8 it fades the target instead, so the full 20 x 12
    // area has to be drawn.
    const TCase cases[] = {
        { QRectF(3, 4, 20, 12), QPainter::CompositionMode_SourceOver },
        { QRectF(2.5, 1.25, 20, 12), QPainter::CompositionMode_SourceOver },
        { QRectF(1, 2, 40, 24), QPainter::CompositionMode_SourceOver },
        { QRectF(0, 1, 13, 7), QPainter::CompositionMode_SourceOver },
        // Other modes take the transparent pixels too.
        { QRectF(3, 4, 20, 12), QPainter::CompositionMode_Source },
    };
    for (const TCase& c : cases) {
        QImage ours = Filled(48, 32, QColor(200, 120, 40));
        QImage plain = ours;
        {
            QPainter p(&ours);
            p.setCompositionMode(c.Mode);
            ctx.DrawStretchOn(&p, float(c.Place.x()), float(c.Place.y()), float(c.Place.width()),
                float(c.Place.height()), 0.8f);
        }
        {
            QPainter p(&plain);
            p.setCompositionMode(c.Mode);
            // The painter given to DrawStretchOn gets no such hint, so the method has to turn
            // smooth scaling on itself to match this one.
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setOpacity(0.8);
            p.drawImage(c.Place, whole, QRectF(whole.rect()));
        }
        // No tolerance: if only part of the bitmap is drawn, its place must be chosen so that
        // sampling at the edges equals that of the whole.
        EXPECT_EQ(ours, plain) << c.Place.x() << "," << c.Place.y() << " " << c.Place.width();
    }
    // Ink drawn after a first drawing shows in the next.
    ctx.FillRect(QRectF(0, 11, 1, 1), 0x0000FF, 100);
    ctx.EndScene();
    // The earlier ink spans (4, 3) to (10, 8). Pixel (0, 11) lies outside, so bounds remembered
    // from the first drawing would cut it off.
    QImage target = Filled(20, 12, Qt::white);
    {
        QPainter p(&target);
        ctx.DrawStretchOn(&p, 0, 0, 20, 12, 1.0f);
    }
    EXPECT_EQ(target.pixel(0, 11), qRgb(255, 0, 0));
}

TEST(DGContext, ScrollContentMovesTheContents)
{
    const QImage coded = Coded(6, 5);
    TDGDibContext ctx(6, 5);
    const auto dib = Dib(coded);
    ctx.DrawDib(dib.get(), 0, 0, 100);
    // Contents move right by 2 and up by 1: (2, 0) then shows the old (0, 1), while columns 0 and
    // 1 and row 4, which nothing moves into, become transparent.
    ctx.ScrollContent(2, -1);
    const QImage shot = Shot(ctx);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(shot.pixel(x, y), Expected(coded, 2, -1, x, y)) << x << "," << y;
}

TEST(DGContext, ScrollContentOnABorrowedBitmapContinuesOnAnOwnedCopy)
{
    QImage image = Coded(4, 4);
    const QImage before = image.copy();
    auto ctx = TDGDibContext::CreateFrom(&image);
    ctx->ScrollContent(1, 0);
    EXPECT_EQ(image, before);
    // The scroll swaps the borrowed bitmap for one the context owns, so a caller holding on to its
    // image no longer sees what the context draws. The fill below checks that this lasts beyond
    // the scroll itself.
    ASSERT_NE(ctx->Bitmap(), &image);
    EXPECT_EQ(ctx->Bitmap()->pixel(0, 0), kClear);
    EXPECT_EQ(ctx->Bitmap()->pixel(1, 2), before.pixel(0, 2));
    ctx->FillRect(QRectF(0, 0, 4, 4), 0, 100);
    EXPECT_EQ(image, before);
}

// ---------------------------------------------------------------------------------------------
// Plain drawing

TEST(DGContext, FillRectConvertsTheColourAndIgnoresTheMatrix)
{
    TDGDibContext ctx(6, 6);
    // Were the matrix applied, the first square would cover pixels 3 and 4; the clear pixel at (3,
    // 3) shows that it is not.
    ctx.Canvas()->setTransform(QTransform::fromTranslate(3, 3));
    ctx.FillRect(QRectF(0, 0, 2, 2), 0x0000FF, 100); // stored RGB: red
    ctx.FillRect(QRectF(4, 0, 2, 2), 0xFF0000, 50);  // blue at half opacity
    const QImage shot = Shot(ctx);
    EXPECT_EQ(shot.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(3, 3), kClear);
    // The format is premultiplied, so half-opaque blue is stored as about 128 in both blue and
    // alpha; qUnpremultiply brings the blue back to 255.
    const QRgb half = shot.pixel(5, 1);
    EXPECT_EQ(qBlue(qUnpremultiply(half)), 255);
    EXPECT_NEAR(qAlpha(half), 128, 1);
}

TEST(DGContext, LineUsesTheCanvasMatrixAndWidth)
{
    TDGDibContext ctx(10, 10);
    ctx.Canvas()->setTransform(QTransform::fromTranslate(0, 2));
    // The matrix moves y 3 to 5, and a width of 2 covers 4 to 6, which is rows 4 and 5 without a
    // blurred edge. From x 1 to 9 the line fills columns 1 to 8; square caps would also ink column
    // 0.
    ctx.Line(1, 3, 9, 3, 2.0f, 0x00FF00, 100);
    const QImage shot = Shot(ctx);
    for (int x = 1; x < 9; ++x) {
        EXPECT_EQ(shot.pixel(x, 4), qRgb(0, 255, 0));
        EXPECT_EQ(shot.pixel(x, 5), qRgb(0, 255, 0));
        EXPECT_EQ(shot.pixel(x, 3), kClear);
        EXPECT_EQ(shot.pixel(x, 6), kClear);
    }
    EXPECT_EQ(shot.pixel(0, 4), kClear); // flat caps
}

TEST(DGContext, RectangleFrameGrowsInwards)
{
    // LineWidth 3 on (0, 0, 10, 10): outlines inset by 0.5, 1.5 and 2.5, all three overloads,
    // with and without antialiasing.
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        // Form 3 repeats the QRectF overload of form 2 with the lower quality, and the same pixels
        // are expected.
        TDGDibContext ctx(12, 12, form == 3 ? TCanvasQuality::HighPerformance : TCanvasQuality::HighQuality);
        // The frame is still expected at (0, 0): Rectangle, like FillRect, ignores the canvas
        // matrix.
        ctx.Canvas()->setTransform(QTransform::fromTranslate(5, 5));
        if (form == 0)
            ctx.Rectangle(0, 0, 10, 10, 3, 0x0000FF, 100);
        else if (form == 1)
            ctx.Rectangle(QPointF(0, 0), 10, 10, 3, 0x0000FF, 100);
        else
            ctx.Rectangle(QRectF(0, 0, 10, 10), 3, 0x0000FF, 100);
        const QImage shot = Shot(ctx);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x < 10 && y < 10;
                // Of the ten pixels across, 0 to 2 and 7 to 9 belong to the ring. The bitmap is
                // two pixels larger, so growth to the right or downwards would be seen.
                const bool ring = inside && (x < 3 || y < 3 || x > 6 || y > 6);
                EXPECT_EQ(shot.pixel(x, y), ring ? qRgb(255, 0, 0) : kClear) << x << "," << y;
            }
    }
}

TEST(DGContext, RectangleWiderThanHalfStopsAtTheMiddle)
{
    TDGDibContext ctx(4, 4);
    // Only the insets 0.5 and 1.5 fit into a side of 4, although 9 lines are asked for. Half
    // opacity betrays overlaps: a pixel drawn twice would have an alpha of about 191 instead of
    // 128.
    ctx.Rectangle(0, 0, 4, 4, 9, 0x000000, 50);
    const QImage shot = Shot(ctx);
    // Two outlines fill the 4 x 4 square once each; none is drawn twice.
    EXPECT_NEAR(qAlpha(shot.pixel(0, 0)), 128, 1);
    EXPECT_NEAR(qAlpha(shot.pixel(1, 1)), 128, 1);
}

// ---------------------------------------------------------------------------------------------
// DEX images, no rotation

TEST(DGContext, DrawDibCopiesPixelForPixel)
{
    const QImage coded = Coded(5, 4);
    const auto dib = Dib(coded);
    TDGDibContext ctx(10, 10);
    ctx.DrawDib(dib.get(), 3, 2, 100);
    const QImage shot = Shot(ctx);
    // Writes a PNG only if the environment variable KY_TEST_SHOTS names a folder; otherwise it
    // does nothing.
    SaveShot(shot, "DrawDib");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(shot.pixel(x, y), Expected(coded, 3, 2, x, y)) << x << "," << y;
}

TEST(DGContext, DrawDibMirrorsThePartAboutItsCentre)
{
    const QImage coded = Coded(6, 5);
    const auto dib = Dib(coded);
    struct Case {
        const char* name;
        QPointF flip;
    };
    const Case cases[] = { { "none", { 1, 1 } }, { "x", { -1, 1 } }, { "y", { 1, -1 } }, { "both", { -1, -1 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDGDibContext ctx(8, 8);
        // The part (1, 1, 3 x 2) at (2, 4).
        ctx.DrawDib(dib.get(), QPointF(2, 4), QPointF(1, 1), QSizeF(3, 2), c.flip, 100);
        // When mirrored, the matrix origin sits on the far edge of the part: 2 + 3 = 5 across and
        // 4 + 2 = 6 down. Later calls that use the canvas matrix inherit this.
        EXPECT_EQ(ctx.Canvas()->transform().map(QPointF(0, 0)),
            QPointF(c.flip.x() > 0 ? 2 : 5, c.flip.y() > 0 ? 4 : 6)); // the matrix stays set
        const QImage shot = Shot(ctx);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                QRgb want = kClear;
                if (x >= 2 && x < 5 && y >= 4 && y < 6) {
                    // Mirroring swaps pixels within the part only: column 2 of the target shows u
                    // = 2 and column 4 shows u = 0, while the part as a whole stays at x 2 to 4.
                    const int u = c.flip.x() > 0 ? x - 2 : 4 - x;
                    const int v = c.flip.y() > 0 ? y - 4 : 5 - y;
                    want = coded.pixel(1 + u, 1 + v);
                }
                EXPECT_EQ(shot.pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(DGContext, PartsAreClippedToTheImage)
{
    const QImage coded = Coded(4, 4);
    const auto dib = Dib(coded);
    TDGDibContext ctx(10, 10);
    // Only (2 ... 3, 3) lies on the image; it must land where it would in the full part.
    ctx.DrawDib(dib.get(), QPointF(1, 1), QPointF(2, 3), QSizeF(6, 5), QPointF(1, 1), 100);
    ctx.Canvas()->resetTransform(); // DrawDib left its matrix
    // The part starts one pixel before the image on both axes, so image pixel (0, 0) lands at (7,
    // 7) and (6, 6) stays clear. Moving the clipped rest to (6, 6) would be wrong.
    ctx.NormalDrawDib(dib.get(), QPointF(6, 6), QPointF(-1, -1), QSizeF(3, 3), 1.0f);
    const QImage shot = Shot(ctx);
    EXPECT_EQ(shot.pixel(1, 1), coded.pixel(2, 3));
    EXPECT_EQ(shot.pixel(2, 1), coded.pixel(3, 3));
    EXPECT_EQ(shot.pixel(3, 1), kClear);
    EXPECT_EQ(shot.pixel(1, 2), kClear);
    EXPECT_EQ(shot.pixel(6, 6), kClear);
    EXPECT_EQ(shot.pixel(7, 7), coded.pixel(0, 0));
    EXPECT_EQ(shot.pixel(8, 8), coded.pixel(1, 1));
}

TEST(DGContext, NormalDrawDibKeepsTheCanvasMatrix)
{
    const QImage coded = Coded(3, 3);
    const auto dib = Dib(coded);
    TDGDibContext ctx(8, 8);
    ctx.Canvas()->setTransform(QTransform::fromTranslate(4, 1));
    // The position goes through the matrix: (1, 1) becomes (5, 2). Opacity runs from 0 to 1 here,
    // whereas DrawDib takes it in percent.
    ctx.NormalDrawDib(dib.get(), QPointF(1, 1), QPointF(0, 0), QSizeF(3, 3), 0.5f);
    EXPECT_EQ(ctx.Canvas()->transform(), QTransform::fromTranslate(4, 1));
    const QImage shot = Shot(ctx);
    EXPECT_EQ(shot.pixel(4, 1), kClear);
    const QRgb p = shot.pixel(5, 2);
    EXPECT_NEAR(qAlpha(p), 128, 1);
    // At half alpha the stored colour has lost precision, so the value computed back may differ by
    // a step or two.
    EXPECT_NEAR(qRed(qUnpremultiply(p)), qRed(coded.pixel(0, 0)), 2);
}

TEST(DGContext, EmptyImagesDrawNothing)
{
    // This picture never gets a bitmap. It and a null pointer must both leave the target untouched
    // in the calls below, whatever angle, scale or frame index comes with them.
    TDibObject empty;
    TDGDibContext ctx(4, 4);
    ctx.DrawDib(nullptr, 0, 0, 100);
    ctx.DrawDib(&empty, 0, 0, 100);
    ctx.NormalDrawFrame(&empty, QPointF(0, 0), 0, 1.0f);
    ctx.DrawFrame(&empty, QPointF(0, 0), 0, QPointF(1, 1), 100);
    ctx.DrawFrameEx(&empty, QPointF(0, 0), 0, QPoint(0, 0), QSize(2, 2), QPoint(1, 1), 100);
    ctx.DrawRotate(&empty, 0, 0, 45.0, 100);
    ctx.DrawScaleRotate(&empty, 0, 0, 2, 2, 45.0, 100);
    ctx.DrawFrameRotate(&empty, 0, 0, 0, 45.0f, QPointF(0.5, 0.5), 100);
    ctx.DrawScale(&empty, 0, 0, 2, 2, 100, QPointF(0.5, 0.5));
    ctx.DrawSkew(&empty, QPointF(0, 0), QPointF(0, 0), QSizeF(10, 0), 100);
    ctx.DrawSkewMultiply(nullptr, QPointF(0, 0), QPointF(0, 0), QSizeF(10, 0), 100);
    TLinePoint lines {};
    ctx.DrawOnLineX(&empty, 0, 0, QRectF(), QPoint(1, 1), &lines, 0, 100);
    ctx.DrawOnLineY(&empty, 0, 0, QRectF(), QPoint(1, 1), &lines, 0, 100);
    EXPECT_EQ(Shot(ctx), Filled(4, 4, Qt::transparent));
}

// ---------------------------------------------------------------------------------------------
// Frames

namespace {

// A sheet of two 3 x 2 cells side by side; each sits at offset (1, 2) in a 6 x 5 frame, so the
// mirrored offset is (2, 1).
std::unique_ptr<TDibObject> FramedDib(const QImage& sheet)
{
    auto dib = Dib(sheet);
    dib->SetFrameDimension(6, 5);
    // The arguments are the cell's place on the sheet, its offset in the frame, the cell size and
    // the frame size. The mirrored offset is what remains on the other side: 6 - 1 - 3 = 2 and 5 -
    // 2 - 2 = 1.
    dib->AddFrameInfo(QPoint(0, 0), QPoint(1, 2), QSize(3, 2), QSize(6, 5), QStringLiteral("a"));
    dib->AddFrameInfo(QPoint(3, 0), QPoint(1, 2), QSize(3, 2), QSize(6, 5), QStringLiteral("b"));
    return dib;
}

} // namespace

TEST(DGContext, FramesArePlacedByTheirOffsetOrFlipOffset)
{
    const QImage sheet = Coded(6, 2);
    const auto dib = FramedDib(sheet);
    ASSERT_EQ(dib->Frames(1)->flipOffset, QPoint(2, 1));
    struct Case {
        const char* name;
        QPointF flip;
        QPoint at; // where the cell's top-left lands
    };
    // Each axis picks its offset separately. From (10, 10), mirroring x gives 10 + 2 across but
    // keeps 10 + 2 down; mirroring y keeps 10 + 1 across and gives 10 + 1 down.
    const Case cases[] = { { "plain", { 1, 1 }, { 11, 12 } }, { "mirrored x", { -1, 1 }, { 12, 12 } },
        { "mirrored y", { 1, -1 }, { 11, 11 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDGDibContext ctx(20, 20);
        ctx.DrawFrame(dib.get(), QPointF(10, 10), 1, c.flip, 100);
        const QImage shot = Shot(ctx);
        for (int v = 0; v < 2; ++v)
            for (int u = 0; u < 3; ++u) {
                // Frame 1 starts at sheet column 3, and mirroring reverses the pixels inside the
                // cell without moving to another cell.
                const int su = c.flip.x() > 0 ? u : 2 - u;
                const int sv = c.flip.y() > 0 ? v : 1 - v;
                EXPECT_EQ(shot.pixel(c.at.x() + u, c.at.y() + v), sheet.pixel(3 + su, sv)) << u << "," << v;
            }
        // Frame 0 adjoins this cell on the sheet, so the columns beside it must stay clear to show
        // that nothing of the neighbour leaks in.
        EXPECT_EQ(shot.pixel(c.at.x() - 1, c.at.y()), kClear);
        EXPECT_EQ(shot.pixel(c.at.x() + 3, c.at.y()), kClear);
    }
}

TEST(DGContext, NormalDrawFrameAndMissingFrames)
{
    const QImage sheet = Coded(6, 2);
    const auto dib = FramedDib(sheet);
    TDGDibContext ctx(20, 20);
    ctx.NormalDrawFrame(dib.get(), QPointF(0, 0), 0, 1.0f);
    // With two frames only 0 and 1 exist. An index of 2 or -1 must draw nothing, so the whole
    // target is compared with a copy of frame 0 alone.
    ctx.NormalDrawFrame(dib.get(), QPointF(0, 10), 2, 1.0f);
    ctx.DrawFrame(dib.get(), QPointF(10, 10), -1, QPointF(1, 1), 100);
    ctx.DrawFrameEx(dib.get(), QPointF(10, 10), 2, QPoint(0, 0), QSize(6, 5), QPoint(1, 1), 100);
    ctx.DrawFrameRotate(dib.get(), 2, 10, 10, 0.0f, QPointF(0.5, 0.5), 100); // index == count
    ctx.DrawFrameScaleRotate(dib.get(), -1, 10, 10, 1, 1, 0.0f, QPointF(0.5, 0.5), 100);
    const QImage shot = Shot(ctx);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(shot.pixel(x, y), Expected(sheet.copy(0, 0, 3, 2), 1, 2, x, y)) << x << "," << y;

    // Without frames the whole picture stands for the frame.
    const QImage coded = Coded(3, 3);
    const auto plain = Dib(coded);
    TDGDibContext other(6, 6);
    // Index 5 is harmless here because a picture without frames ignores it. The two copies overlap
    // at (3, 3), so the checks use the outer corners (1, 1) and (5, 5).
    other.NormalDrawFrame(plain.get(), QPointF(1, 1), 5, 1.0f);
    other.DrawFrame(plain.get(), QPointF(3, 3), 5, QPointF(1, 1), 100);
    const QImage both = Shot(other);
    EXPECT_EQ(both.pixel(1, 1), coded.pixel(0, 0));
    EXPECT_EQ(both.pixel(5, 5), coded.pixel(2, 2));
}

TEST(DGContext, DrawFrameExDrawsPartOfAFrameInsideItsCell)
{
    const QImage sheet = Coded(6, 2);
    const auto dib = FramedDib(sheet);
    {
        // The part from the frame's origin: the offset (1, 2) is taken twice off the size, and
        // the picture starts at pt + offset.
        TDGDibContext ctx(20, 20);
        // What remains of the size is 4 - 2 * 1 = 2 by 6 - 2 * 2 = 2, placed at (10 + 1, 10 + 2).
        // Columns 11, 12 and rows 12, 13 are therefore inked.
        ctx.DrawFrameEx(dib.get(), QPointF(10, 10), 0, QPoint(0, 0), QSize(4, 6), QPoint(1, 1), 100);
        const QImage shot = Shot(ctx);
        EXPECT_EQ(shot.pixel(11, 12), sheet.pixel(0, 0));
        EXPECT_EQ(shot.pixel(12, 13), sheet.pixel(1, 1));
        EXPECT_EQ(shot.pixel(13, 12), kClear); // width 4 - 2 = 2
        EXPECT_EQ(shot.pixel(11, 14), kClear);
    }
    {
        // A part reaching past the cell's right edge stops there instead of showing frame 1.
        TDGDibContext ctx(20, 20);
        // Part origin (2, 2) less the offset (1, 2) is column 1, row 0 of the cell. Only columns 1
        // and 2 are left; sheet column 3 already belongs to frame 1. The picture still starts at
        // pt + offset, not further right.
        ctx.DrawFrameEx(dib.get(), QPointF(10, 10), 0, QPoint(2, 2), QSize(6, 5), QPoint(1, 1), 100);
        const QImage shot = Shot(ctx);
        EXPECT_EQ(shot.pixel(11, 12), sheet.pixel(1, 0));
        EXPECT_EQ(shot.pixel(12, 12), sheet.pixel(2, 0));
        EXPECT_EQ(shot.pixel(13, 12), kClear);
        EXPECT_EQ(shot.pixel(14, 12), kClear);
    }
    {
        // A part entirely left of the picture draws nothing.
        TDGDibContext ctx(20, 20);
        // The width becomes 1 - 2 = -1, and a size that is not positive must end the call without
        // drawing.
        ctx.DrawFrameEx(dib.get(), QPointF(10, 10), 0, QPoint(0, 0), QSize(1, 5), QPoint(1, 1), 100);
        EXPECT_EQ(Shot(ctx), Filled(20, 20, Qt::transparent));
    }
}

