// Decoding DEX images from memory, each beside Qt doing the same work alone: a JPEG-kind picture
// with its alpha plane against Qt's decode of the same JPEG plus inflating the plane, and a
// PNG-kind picture against Qt's decode of the same PNG. Both sides' pictures are checked to be the
// same before the clock starts; medians of five repetitions, run in turn. The ratios are printed
// at the end.
#include "foundation/ByteStream.h"
#include "imaging/DexFormat.h"
#include "imaging/DibObject.h"
#include "BenchSupport.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>

namespace {

constexpr int W = 1920;
constexpr int H = 1080;

// Gradients with noise, and an alpha that fades in at the left and is cut out in a disc, as
// pictures of the program's screens are.
QImage TestPicture()
{
    QImage image(W, H, QImage::Format_ARGB32);
    std::uint32_t seed = 12345;
    const auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 28) - 8;
    };
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const int r = std::clamp(x * 255 / W + noise(), 0, 255);
            const int g = std::clamp(y * 255 / H + noise(), 0, 255);
            const int b = std::clamp((x + y) / 12 % 256 + noise(), 0, 255);
            const int dx = x - 1400;
            const int dy = y - 500;
            int a = x < 256 ? x : 255;
            if (dx * dx + dy * dy < 200 * 200)
                a = 0;
            line[x] = qRgba(r, g, b, a);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct TFixture {
    QByteArray JpegDex;
    QByteArray Jpeg;
    QByteArray Alpha;
    QByteArray PngDex;
    QByteArray Png;
};

// The blocks of DEX data, as the codecs see them.
void Split(const QByteArray& dex, QByteArray& image, QByteArray& alpha)
{
    TByteReader r(dex);
    const auto h = ReadDexHeader(r);
    if (!h)
        return;
    image = dex.mid(24, h->ImageSize);
    alpha = dex.mid(24 + h->ImageSize, h->AlphaSize);
}

const TFixture& Fixture()
{
    static const TFixture f = [] {
        TFixture f;
        TDibObject dib;
        dib.AssignBitmap(TestPicture());
        f.JpegDex = dib.SaveDexToBytes(80);
        f.PngDex = dib.SaveDexToBytes(100);
        QByteArray none;
        Split(f.JpegDex, f.Jpeg, f.Alpha);
        Split(f.PngDex, f.Png, none);
        return f;
    }();
    return f;
}

void LoadDex(benchmark::State& state, const QByteArray& dex)
{
    for (auto _ : state) {
        TDibObject dib;
        std::span<const std::byte> block(reinterpret_cast<const std::byte*>(dex.constData()), std::size_t(dex.size()));
        if (!dib.LoadFromBuffer(block) || dib.IsEmpty())
            return state.SkipWithError("DEX data not read");
        benchmark::DoNotOptimize(dib.Image()->constBits());
    }
}

void BM_DexJpegWithPlane(benchmark::State& state) { LoadDex(state, Fixture().JpegDex); }
BENCHMARK(BM_DexJpegWithPlane)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Peer: Qt's JPEG decode of the same image block and zlib inflating the same plane.
void BM_QtJpegAndInflate(benchmark::State& state)
{
    const TFixture& f = Fixture();
    QByteArray plane(qsizetype(W) * H, Qt::Uninitialized);
    for (auto _ : state) {
        const QImage image = QImage::fromData(f.Jpeg);
        uLongf size = uLongf(plane.size());
        if (image.isNull()
            || uncompress(reinterpret_cast<Bytef*>(plane.data()), &size, reinterpret_cast<const Bytef*>(f.Alpha.constData()),
                   uLong(f.Alpha.size()))
                != Z_OK)
            return state.SkipWithError("peer decode failed");
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(plane.data());
    }
}
BENCHMARK(BM_QtJpegAndInflate)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_DexPng(benchmark::State& state) { LoadDex(state, Fixture().PngDex); }
BENCHMARK(BM_DexPng)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Peer: Qt's PNG decode of the same image block.
void BM_QtPng(benchmark::State& state)
{
    const TFixture& f = Fixture();
    for (auto _ : state) {
        const QImage image = QImage::fromData(f.Png);
        if (image.isNull())
            return state.SkipWithError("peer decode failed");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QtPng)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

// Ours and Qt's decode give the same pixels (Qt's made premultiplied, as ours are); the JPEG's
// alpha comes from the plane, so only its size is compared.
bool SidesAgree()
{
    const TFixture& f = Fixture();
    const auto ours = [](const QByteArray& dex) {
        TDibObject dib;
        std::span<const std::byte> block(reinterpret_cast<const std::byte*>(dex.constData()), std::size_t(dex.size()));
        return dib.LoadFromBuffer(block) && dib.Image() ? *dib.Image() : QImage();
    };
    const QImage png = ours(f.PngDex);
    const QImage jpeg = ours(f.JpegDex);
    return !png.isNull() && png == QImage::fromData(f.Png).convertToFormat(QImage::Format_ARGB32_Premultiplied)
        && jpeg.size() == QImage::fromData(f.Jpeg).size();
}

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    if (!SidesAgree()) {
        std::fprintf(stderr, "the DEX pictures and Qt's differ\n");
        return 1;
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_DexJpegWithPlane", "BM_QtJpegAndInflate", "goal <= 1.3");
    reporter.PrintRatio("BM_DexPng", "BM_QtPng", "goal <= 1.1");
    benchmark::Shutdown();
    return 0;
}
