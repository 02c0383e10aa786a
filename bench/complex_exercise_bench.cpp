// The complex worksheet and the tracker's outline beside Qt:
// - loading a complex buffer whose picture is four JPEG tiles (a 1600 x 1600 worksheet and 40
//   items), beside Qt decoding the same four JPEG tiles: the goal is within 1.2x;
// - the union of 500 item rectangles (and ten times that) with Clipper, beside
//   QPainterPath::united, merged pairwise so that each union joins paths of like size.
#include "exercises/ClipperPath.h"
#include "exercises/ComplexModel.h"
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "imaging/BitmapCodecs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Side is twice Tile, which gives 2 x 2 = 4 tiles. The benchmark names and the printed ratio speak
// of four, so they must change along with these two.
constexpr int Side = 1600;
constexpr int Tile = 800;
// Used both for the buffer our model loads and for the peer's separate tiles; with different
// values the two sides would decode different data. The printed ratio repeats the 85 as text.
constexpr std::uint16_t Quality = 85;
constexpr int SmallUnion = 500;
// Must stay ten times SmallUnion, because the growth line printed at the end says so.
constexpr int LargeUnion = 5000;

QImage Worksheet()
{
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 253, 244));
    QPainter p(&image);
    // The fixed seed gives the same picture in each run of one build, so the JPEG data, and with
    // it the decoding work, does not vary between runs.
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        // Bars 40 to 239 wide and 3 to 14 high; those that start near the right or bottom edge are
        // clipped by the painter.
        p.fillRect(QRect(random.bounded(Side), random.bounded(Side), 40 + random.bounded(200), 3 + random.bounded(12)),
            QColor(random.bounded(200), random.bounded(200), random.bounded(200)));
    }
    return image;
}

// The input of both sides, made from one picture: the whole buffer for the model, the bare JPEG
// tiles for Qt.
struct TSheet {
    QByteArray buffer;
    std::vector<QByteArray> jpegs;
};

const TSheet& Sheet()
{
    // Built on the first call and kept for the rest of the program. Both benchmarks call Sheet
    // before their loops, so the drawing and encoding stay out of the times.
    static const TSheet sheet = [] {
        TSheet s;
        const QImage image = Worksheet();
        TLargeImage picture(Tile);
        picture.SplitFromBitmap(image);
        std::vector<TComplexItemRecord> items;
        // Items sit 40 apart and are 30 high, so they never overlap; the last one covers y = 1560
        // to 1589, still inside the 1600 of the sheet.
        for (int i = 0; i < 40; ++i)
            items.push_back({ std::uint8_t(i % 2 ? 1 : 6), QRect(40, 40 * i, 200, 30), 0, QStringLiteral("answer %1").arg(i) });
        s.buffer = exercises::WriteComplexBuffer(QStringLiteral("DejaVu Sans"), 12, 0, 1, &picture, items, Quality);
        for (const auto& tile : picture.List)
            s.jpegs.push_back(BitmapToJpegStream(tile->Image, Quality));
        return s;
    }();
    return sheet;
}

void OursLoad(benchmark::State& state)
{
    const TSheet& s = Sheet();
    TExerComplexModel model(QRectF(0, 0, 800, 600));
    // Only a view of the bytes; it stays valid because the sheet is static and is not changed
    // after it is built.
    const auto bytes = std::as_bytes(std::span(s.buffer.constData(), std::size_t(s.buffer.size())));
    for (auto _ : state) {
        // A failed load is reported as an error, since its time would say nothing about loading.
        if (!model.SetDataBuffer(bytes))
            state.SkipWithError("the buffer does not load");
        benchmark::DoNotOptimize(model.ItemCount());
    }
}

void PeerDecode(benchmark::State& state)
{
    const TSheet& s = Sheet();
    for (auto _ : state) {
        for (const QByteArray& jpeg : s.jpegs) {
            // Naming the format spares Qt from probing the data for it, so the peer's time is as
            // close to pure decoding as it can be.
            QImage tile = QImage::fromData(jpeg, "JPG");
            benchmark::DoNotOptimize(tile.constBits());
        }
    }
}

std::vector<QRect> Rectangles(int n)
{
    // With a fixed seed both union benchmarks get the same list for the same n, and the list of
    // 5000 begins with the 500 of the small one. The field stays 4000 x 4000, so more rectangles
    // also means more overlap: their summed area is about 7% of the field at 500 and about 71% at
    // 5000.
    QRandomGenerator random(11);
    std::vector<QRect> rects;
    for (int i = 0; i < n; ++i)
        rects.emplace_back(random.bounded(4000), random.bounded(4000), 20 + random.bounded(120), 14 + random.bounded(30));
    return rects;
}

void OursUnion(benchmark::State& state, int n)
{
    const std::vector<QRect> rects = Rectangles(n);
    for (auto _ : state) {
        // A new path each time, so adding the rectangles is timed, as building the paths is for
        // the peer.
        TClipperPath path;
        for (const QRect& r : rects)
            path.AddRectangle(r);
        const QPainterPath outline = path.Solution(TClipperPath::TPathClipType::pctUnion);
        benchmark::DoNotOptimize(outline.elementCount());
    }
}

void PeerUnion(benchmark::State& state, int n)
{
    const std::vector<QRect> rects = Rectangles(n);
    for (auto _ : state) {
        std::vector<QPainterPath> paths;
        paths.reserve(rects.size());
        for (const QRect& r : rects) {
            QPainterPath p;
            p.addRect(r);
            paths.push_back(p);
        }
        // Each round halves the number of paths, rounding up: 500, 250, 125, 63, 32, 16, 8, 4, 2,
        // 1. That is 499 unions in 9 rounds.
        while (paths.size() > 1) {
            std::vector<QPainterPath> next;
            for (std::size_t i = 0; i + 1 < paths.size(); i += 2)
                next.push_back(paths[i].united(paths[i + 1]));
            // With an odd number the last path has no partner and goes on to the next round
            // unchanged; without this its rectangle would be missing from the result.
            if (paths.size() % 2)
                next.push_back(paths.back());
            paths.swap(next);
        }
        benchmark::DoNotOptimize(paths.front().elementCount());
    }
}

// Gives names such as BM_ClipperUnion/500. Registration and the later lookups both use it, so the
// names agree.
std::string Name(const char* base, int n) { return std::string(base) + "/" + std::to_string(n); }

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    const TBenchApplication app("complex_exercise_bench");
    benchmark::RegisterBenchmark("BM_ComplexLoadFourTiles", OursLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_QtDecodeFourJpegTiles", PeerDecode)->Unit(benchmark::kMillisecond);
    for (const int n : { SmallUnion, LargeUnion }) {
        benchmark::RegisterBenchmark(Name("BM_ClipperUnion", n).c_str(), OursUnion, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("BM_QPainterPathUnited", n).c_str(), PeerUnion, n)->Unit(benchmark::kMillisecond);
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ComplexLoadFourTiles", "BM_QtDecodeFourJpegTiles",
        "goal <= 1.2; the same four JPEG tiles at quality 85, QImage::fromData with the format named");
    for (const int n : { SmallUnion, LargeUnion })
        reporter.PrintRatio(Name("BM_ClipperUnion", n).c_str(), Name("BM_QPainterPathUnited", n).c_str(),
            "QPainterPath::united merged pairwise");
    for (const char* base : { "BM_ClipperUnion", "BM_QPainterPathUnited" }) {
        // Uses find because a benchmark left out by a filter has no time; its growth line is then
        // skipped.
        const auto a = reporter.Times.find(Name(base, SmallUnion));
        const auto b = reporter.Times.find(Name(base, LargeUnion));
        if (a != reporter.Times.end() && b != reporter.Times.end() && a->second > 0)
            std::printf("%s: %d / %d rectangles = %.3f (growth with ten times the rectangles)\n", base, LargeUnion,
                SmallUnion, b->second / a->second);
    }
    benchmark::Shutdown();
    return 0;
}
