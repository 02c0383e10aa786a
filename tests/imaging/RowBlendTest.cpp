#include "imaging/RowBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Glyph-like rows: runs of blank, solid and partly covered pixels.
std::vector<std::uint8_t> CoverageRow(std::mt19937& rng, int n)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(n));
    int kind = 0;
    for (auto& c : row) {
        if (rng() % 5 == 0)
            kind = int(rng() % 3);
        c = std::uint8_t(kind == 0 ? 0 : (kind == 1 ? 255 : rng() % 256));
    }
    return row;
}

// The same rows as premultiplied pixels of random colours.
std::vector<std::uint32_t> PixelRow(std::mt19937& rng, int n)
{
    std::vector<std::uint32_t> row;
    for (std::uint8_t a : CoverageRow(rng, n))
        row.push_back(ByteMul(0xFF000000u | (rng() & 0xFFFFFF), a));
    return row;
}

std::vector<std::uint32_t> Background(std::mt19937& rng, int n, bool opaque)
{
    std::vector<std::uint32_t> row;
    for (int i = 0; i < n; ++i)
        row.push_back(opaque ? 0xFF000000u | (rng() & 0xFFFFFF) : ByteMul(0xFF000000u | rng(), rng() % 256));
    return row;
}

// Calls check with each vector form this build and processor run; returns how many ran.
template <typename F>
int ForEachVectorRoute(F&& check)
{
    int routes = 0;
    for (TBlendRoute route : { TBlendRoute::Sse2, TBlendRoute::Avx2 }) {
        if (const TRowBlends* blends = RowBlendsOf(route)) {
            SCOPED_TRACE(BlendRouteName(route));
            check(*blends);
            ++routes;
        }
    }
    return routes;
}

} // namespace

// Every form of both blends gives the one-pixel form's pixels, for rows of every leftover width
// after the eight- and four-pixel groups, at any start, over opaque and translucent backgrounds,
// for full, partial and faint opacity or colour, and leaves the pixels past the rows alone.
TEST(RowBlend, EveryRouteBlendsTheSamePixels)
{
    const TRowBlends* scalar = RowBlendsOf(TBlendRoute::Scalar);
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(&RowBlends(), RowBlendsOf(BlendRowRoute()));
    std::mt19937 rng(16);
    constexpr int kGuard = 9;
    const int routes = ForEachVectorRoute([&](const TRowBlends& route) {
        const TRowBlends* blends = &route;
        for (int n = 0; n <= 35; ++n) {
            for (int start = 0; start < 3; ++start) {
                for (std::uint32_t alpha : { 255u, 254u, 128u, 1u }) {
                    SCOPED_TRACE(testing::Message() << "width " << n << " start " << start << " alpha " << alpha);
                    const bool opaque = alpha != 128;
                    const std::vector<std::uint32_t> in = PixelRow(rng, n + start);
                    std::vector<std::uint32_t> expected = Background(rng, n + start + kGuard, opaque);
                    std::vector<std::uint32_t> got = expected;
                    scalar->Row(expected.data() + start, in.data() + start, n, alpha);
                    blends->Row(got.data() + start, in.data() + start, n, alpha);
                    ASSERT_EQ(got, expected) << "pixels";

                    // A block of three rows; the colour's alpha stands for the opacity: opaque,
                    // and a translucent pen.
                    const std::uint32_t color = ByteMul(0xFF000000u | (rng() & 0xFFFFFF), alpha);
                    const int stride = n + start + kGuard;
                    const int coverageStride = n + start + 1;
                    const std::vector<std::uint8_t> coverage = CoverageRow(rng, 3 * coverageStride);
                    expected = Background(rng, 3 * stride, opaque);
                    got = expected;
                    scalar->Coverage(expected.data() + start, stride, coverage.data() + start, coverageStride, n, 3, color);
                    blends->Coverage(got.data() + start, stride, coverage.data() + start, coverageStride, n, 3, color);
                    ASSERT_EQ(got, expected) << "coverage";
                    // A glyph's own mask: rows back to back, the block ending where the mask does.
                    const std::vector<std::uint8_t> tight = CoverageRow(rng, 3 * n);
                    expected = Background(rng, 3 * stride, opaque);
                    got = expected;
                    scalar->Coverage(expected.data() + start, stride, tight.data(), n, n, 3, color);
                    blends->Coverage(got.data() + start, stride, tight.data(), n, n, 3, color);
                    ASSERT_EQ(got, expected) << "coverage of a mask";
                }
            }
        }
    });
    // SSE2 is part of every x86-64 processor.
#if defined(__x86_64__)
    EXPECT_GT(routes, 0);
#endif
}

// The drawing context's resampling and column blends give the one-pixel forms' pixels on every
// route: rows resampled at steps above and below one pixel, from any phase and up to the sampled
// part's ends (where the second pixel is the first again), and columns shifted each on its own,
// partly off the picture, at opacities from none to full.
TEST(RowBlend, ResampledAndColumnRoutesMatchTheOnePixelForm)
{
    const TRowBlends* scalar = RowBlendsOf(TBlendRoute::Scalar);
    std::mt19937 rng(7);
    constexpr int kSource = 48;
    constexpr int kRows = 9;
    const std::vector<std::uint32_t> source = PixelRow(rng, kSource * kRows);
    std::vector<int> rowStart(kRows);
    for (int j = 0; j < kRows; ++j)
        rowStart[std::size_t(j)] = ((j * 5) % kRows) * kSource;
    ForEachVectorRoute([&](const TRowBlends& route) {
        const TRowBlends* blends = &route;
        for (int n = 0; n <= 35; ++n) {
            for (std::uint32_t alpha : { 256u, 255u, 100u }) {
                SCOPED_TRACE(testing::Message() << "width " << n << " alpha " << alpha);
                const double steps[] = { 0.996, 1.0, 0.37, 1.6 };
                for (double step : steps) {
                    const std::int64_t fixedStep = std::llround(step * 4294967296.0);
                    const std::int64_t first = std::int64_t(rng() % (1u << 31)) - (std::int64_t(1) << 31);
                    const int lo = int(rng() % 3);
                    const int hi = std::min(kSource, lo + 2 + int(step * n));
                    std::vector<std::uint32_t> expected = Background(rng, n + 4, alpha != 100);
                    std::vector<std::uint32_t> got = expected;
                    scalar->Resampled(expected.data(), source.data(), first, fixedStep, lo, hi, n, alpha);
                    blends->Resampled(got.data(), source.data(), first, fixedStep, lo, hi, n, alpha);
                    ASSERT_EQ(got, expected) << "resampled at step " << step;
                }
                std::vector<int> top(std::size_t(n) + 1);
                std::vector<std::uint32_t> alphas(std::size_t(n) + 1);
                for (int k = 0; k <= n; ++k) {
                    top[std::size_t(k)] = int(rng() % 13) - 2;
                    alphas[std::size_t(k)] = k % 7 == 3 ? 0 : (k % 5 == 1 ? alpha : 256 - k);
                }
                for (int y = -1; y <= kRows + 10; ++y) {
                    std::vector<std::uint32_t> expected = Background(rng, n + 4, true);
                    std::vector<std::uint32_t> got = expected;
                    scalar->Columns(expected.data(), source.data(), top.data(), rowStart.data(), alphas.data(), n, y, kRows);
                    blends->Columns(got.data(), source.data(), top.data(), rowStart.data(), alphas.data(), n, y, kRows);
                    ASSERT_EQ(got, expected) << "columns at row " << y;
                }
            }
        }
    });
}

// The one-pixel forms are source-over: solid ink covers, blank ink keeps, and half ink at half
// opacity keeps three quarters of a white pixel.
TEST(RowBlend, OnePixelFormIsSourceOver)
{
    const TRowBlends* scalar = RowBlendsOf(TBlendRoute::Scalar);
    const std::uint32_t in[3] = { 0xFF102030u, 0x00000000u, 0x80000000u };
    std::uint32_t out[3] = { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu };
    scalar->Row(out, in, 3, 255);
    EXPECT_EQ(out[0], 0xFF102030u);
    EXPECT_EQ(out[1], 0xFFFFFFFFu);
    EXPECT_EQ(out[2], 0xFF7F7F7Fu);
    std::uint32_t half[1] = { 0xFFFFFFFFu };
    scalar->Row(half, in + 2, 1, 128);
    EXPECT_EQ(half[0], 0xFFBFBFBFu);

    const std::uint8_t coverage[3] = { 255, 0, 128 };
    std::uint32_t glyph[3] = { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu };
    scalar->Coverage(glyph, 3, coverage, 3, 3, 1, 0xFF000000u);
    EXPECT_EQ(glyph[0], 0xFF000000u);
    EXPECT_EQ(glyph[1], 0xFFFFFFFFu);
    EXPECT_EQ(glyph[2], 0xFF7F7F7Fu);
}
