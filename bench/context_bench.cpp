// Drawing a 256 x 256 picture on a 1024 x 768 context, each operation beside a painter doing the
// same work on its own: the slice-by-slice drawings (displacement and shear) against one painter
// call per slice, and the single-call drawings against the bare painter call. The shear once more
// with ten times the pixels, for the growth line. The ratios are printed at the end, with the
// row blends that ran.
#include "imaging/DGContext.h"
#include "imaging/RowBlend.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

constexpr int CW = 1024;
constexpr int CH = 768;
// The peers draw one slice for each of these 256 columns or rows, so S sets both the pixels and
// the number of painter calls.
constexpr int S = 256;

// About ten times the pixels of S x S.
constexpr int S10 = 810;

QImage Picture(int side = S)
{
    // Written without premultiplication, so a colour may be larger than its alpha; the conversion
    // at the end scales the colours.
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgba(x & 255, y & 255, (x * y) & 255, (x + y) < 64 ? 0 : 200 + (x & 55)));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Shared by the benchmarks of this program, which only read it; a drawing that changed it would
// alter the input of those that run later.
struct TFixture {
    TDibObject Dib;
    TLinePoint Lines {};
    TGradientMask Mask;
};

TFixture& Fixture()
{
    static TFixture f;
    // The picture also serves as the mark that the fixture is filled, so the lines and the mask
    // are set in this same block.
    if (f.Dib.IsEmpty()) {
        f.Dib.AssignBitmap(Picture());
        // A wave of at most 12 pixels up or down, with a period of about 126 entries, so the 256
        // columns span about two waves.
        for (int i = 0; i < 2049; ++i)
            f.Lines[std::size_t(i)] = std::int16_t(std::lround(12 * std::sin(i * 0.05)));
        f.Mask.EndValue = 0.3f;
    }
    return f;
}

void BM_DrawOnLineX(benchmark::State& state)
{
    TFixture& f = Fixture();
    // Made outside the loop, so its allocation is not timed. The target is not cleared between
    // iterations; the peer's is not either, so both draw over their own earlier results.
    TDGDibContext ctx(CW, CH);
    for (auto _ : state) {
        // Each draw starts from the identity, whatever transform the one before left on the
        // canvas.
        ctx.Canvas()->resetTransform();
        ctx.DrawOnLineX(&f.Dib, 100, 100, QRectF(), QPoint(1, 1), &f.Lines, -40, 90, &f.Mask);
    }
    benchmark::DoNotOptimize(ctx.Bitmap()->constBits());
}
BENCHMARK(BM_DrawOnLineX)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Peer: the same columns, one painter call each.
void BM_PainterColumns(benchmark::State& state)
{
    TFixture& f = Fixture();
    QImage target(CW, CH, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    const QImage& image = *f.Dib.Image();
    for (auto _ : state) {
        // Replaces the transform, so the offset does not add up over the iterations.
        p.setTransform(QTransform::fromTranslate(100, 100));
        for (int c = 0; c < S; ++c) {
            // The 0.9 answers the 90 passed to DrawOnLineX; the mask is read from 0 to 255/256
            // across the picture.
            p.setOpacity(0.9 * f.Mask.GetValue(float(c) / S));
            // Adding 2008 modulo 2048 is the offset of -40 without a negative index: column 0
            // reads entry 2008, column 40 entry 0, column 255 entry 215. The source is 255 high
            // and the target 256, so each slice is slightly stretched.
            p.drawImage(QRectF(c, f.Lines[std::size_t((c + 2008) % 2048)], 1, S), image, QRectF(c, 0, 1, S - 1));
        }
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_PainterColumns)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_DrawSkew(benchmark::State& state)
{
    TFixture& f = Fixture();
    TDGDibContext ctx(CW, CH);
    for (auto _ : state)
        ctx.DrawSkew(&f.Dib, QPointF(100, 100), QPointF(0, S / 2), QSizeF(20, 0), 100);
    benchmark::DoNotOptimize(ctx.Bitmap()->constBits());
}
BENCHMARK(BM_DrawSkew)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_DrawSkew10x(benchmark::State& state)
{
    // Static because the library may call this function several times; the large picture is then
    // made just once.
    static TDibObject dib;
    if (dib.IsEmpty())
        dib.AssignBitmap(Picture(S10));
    // Sheared by 20 degrees about its middle row, the picture reaches about x = 300 + 810 + 147 =
    // 1257. A context 1024 wide would clip it, and the growth figure would count pixels that were
    // never drawn.
    TDGDibContext ctx(2 * CW, 2 * CH + 200);
    for (auto _ : state)
        ctx.DrawSkew(&dib, QPointF(300, 100), QPointF(0, S10 / 2), QSizeF(20, 0), 100);
    benchmark::DoNotOptimize(ctx.Bitmap()->constBits());
}
BENCHMARK(BM_DrawSkew10x)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Peer: the same sheared rows, one smooth painter call each.
void BM_PainterRows(benchmark::State& state)
{
    TFixture& f = Fixture();
    QImage target(CW, CH, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& image = *f.Dib.Image();
    // The 20 degrees given to DrawSkew, as a shift per row of about 0.364 pixels. Measured from
    // the middle row, row 0 moves about 46.6 pixels left and row 255 about 46.2 right.
    const double tx = std::tan(20 * std::numbers::pi / 180);
    for (auto _ : state)
        for (int v = 0; v < S; ++v)
            p.drawImage(QRectF(100 + tx * (v - S / 2), 100 + v, S, 1), image, QRectF(0, v, S - 1, 1));
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_PainterRows)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_DrawDibMirrored(benchmark::State& state)
{
    TFixture& f = Fixture();
    TDGDibContext ctx(CW, CH);
    for (auto _ : state)
        ctx.DrawDib(&f.Dib, QPointF(100, 100), QPointF(0, 0), QSizeF(S, S), QPointF(-1, 1), 100);
    benchmark::DoNotOptimize(ctx.Bitmap()->constBits());
}
BENCHMARK(BM_DrawDibMirrored)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Peer: the bare painter call with the same matrix.
void BM_PainterMirrored(benchmark::State& state)
{
    TFixture& f = Fixture();
    QImage target(CW, CH, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    const QImage& image = *f.Dib.Image();
    for (auto _ : state) {
        // Qt applies the left matrix first. The mirroring moves x = 0..256 to -256..0, and the
        // shift by 100 + 256 brings it to 100..356, the place of an unmirrored picture drawn at
        // 100.
        p.setTransform(QTransform::fromScale(-1, 1) * QTransform::fromTranslate(100 + S, 100));
        p.drawImage(QRectF(0, 0, S, S), image, QRectF(0, 0, S, S));
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_PainterMirrored)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_DrawScaleRotate(benchmark::State& state)
{
    TFixture& f = Fixture();
    TDGDibContext ctx(CW, CH, TCanvasQuality::HighQuality);
    for (auto _ : state)
        ctx.DrawScaleRotate(&f.Dib, 300, 200, 1.5f, 1.5f, 30.0, 100);
    benchmark::DoNotOptimize(ctx.Bitmap()->constBits());
}
BENCHMARK(BM_DrawScaleRotate)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Peer: the bare painter call with the same matrix and target rectangle.
void BM_PainterScaleRotate(benchmark::State& state)
{
    TFixture& f = Fixture();
    QImage target(CW, CH, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QImage& image = *f.Dib.Image();
    for (auto _ : state) {
        QTransform m;
        m.rotate(30);
        // Turns first and then moves, so the rotation is about the picture's centre, at (300 +
        // 128, 200 + 128) = (428, 328).
        p.setTransform(m * QTransform::fromTranslate(300 + S / 2, 200 + S / 2));
        // A square of 1.5 x 256 = 384 centred on the origin. Turned by 30 degrees it reaches about
        // 262 pixels from the centre each way, which stays inside the target, so nothing is
        // clipped.
        p.drawImage(QRectF(-0.75 * S, -0.75 * S, 1.5 * S, 1.5 * S), image, QRectF(0, 0, S, S));
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_PainterScaleRotate)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The route is printed with the results because the times of our drawings are only comparable
    // between runs that used the same row blend.
    std::printf("row blends: %s; peers: QPainter::drawImage per slice (rows smooth), the bare call otherwise\n",
        BlendRouteName(BlendRowRoute()));
    reporter.PrintRatio("BM_DrawOnLineX", "BM_PainterColumns", "goal <= 0.6");
    reporter.PrintRatio("BM_DrawSkew", "BM_PainterRows", "goal <= 1.1");
    // Both sides are our own drawing here, so the expected value is not near 1 but 810 x 810 /
    // (256 x 256), about 10.01.
    reporter.PrintRatio("BM_DrawSkew10x", "BM_DrawSkew", "growth at 10x the pixels, 10 is linear");
    reporter.PrintRatio("BM_DrawDibMirrored", "BM_PainterMirrored", "goal <= 1.1");
    reporter.PrintRatio("BM_DrawScaleRotate", "BM_PainterScaleRotate", "goal <= 1.1");
    benchmark::Shutdown();
    return 0;
}
