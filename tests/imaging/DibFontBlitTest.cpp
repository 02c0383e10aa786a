#include "imaging/DibFont_p.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Glyph-like rows: runs of blank, solid and partly covered pixels, premultiplied.
std::vector<std::uint32_t> GlyphRow(std::mt19937& rng, int n)
{
    std::vector<std::uint32_t> row(static_cast<std::size_t>(n));
    int kind = 0;
    for (int i = 0; i < n; ++i) {
        if (rng() % 5 == 0)
            kind = int(rng() % 3);
        const std::uint32_t a = kind == 0 ? 0 : (kind == 1 ? 255 : rng() % 256);
        const std::uint32_t r = (rng() % 256) * a / 255;
        const std::uint32_t g = (rng() % 256) * a / 255;
        const std::uint32_t b = (rng() % 256) * a / 255;
        row[std::size_t(i)] = a << 24 | r << 16 | g << 8 | b;
    }
    return row;
}

} // namespace

// Every form of the row blend gives the one-pixel form's pixels, for rows of every leftover width
// after the eight- and four-pixel groups, at any start, for full, partial and faint opacity, and
// leaves the pixels past the row alone.
TEST(DibFontBlit, EveryRouteBlendsTheSamePixels)
{
    const TBlendRow scalar = BlendRowOf(TBlendRoute::Scalar);
    ASSERT_NE(scalar, nullptr);
    ASSERT_NE(BlendRowFunction(), nullptr);
    EXPECT_EQ(BlendRowFunction(), BlendRowOf(BlendRowRoute()));
    std::mt19937 rng(16);
    constexpr int kGuard = 9;
    int compared = 0;
    for (TBlendRoute route : { TBlendRoute::Sse2, TBlendRoute::Avx2 }) {
        const TBlendRow blend = BlendRowOf(route);
        if (!blend)
            continue;
        SCOPED_TRACE(BlendRouteName(route));
        for (int n = 0; n <= 35; ++n) {
            for (int start = 0; start < 3; ++start) {
                for (std::uint32_t alpha : { 255u, 254u, 128u, 1u }) {
                    SCOPED_TRACE(testing::Message() << "width " << n << " start " << start << " alpha " << alpha);
                    const std::vector<std::uint32_t> in = GlyphRow(rng, n + start);
                    std::vector<std::uint32_t> expected(std::size_t(n + start + kGuard));
                    for (auto& p : expected)
                        p = 0xFF000000u | std::uint32_t(rng() & 0xFFFFFF);
                    std::vector<std::uint32_t> got = expected;
                    scalar(expected.data() + start, in.data() + start, n, alpha);
                    blend(got.data() + start, in.data() + start, n, alpha);
                    ASSERT_EQ(got, expected);
                    ++compared;
                }
            }
        }
    }
    // SSE2 is part of every x86-64 processor.
#if defined(__x86_64__)
    EXPECT_GT(compared, 0);
#endif
}

// The one-pixel form is source-over: solid ink covers, blank ink keeps, and half ink at half
// opacity keeps three quarters of a white pixel.
TEST(DibFontBlit, ScalarFormIsSourceOver)
{
    const TBlendRow scalar = BlendRowOf(TBlendRoute::Scalar);
    const std::uint32_t in[3] = { 0xFF102030u, 0x00000000u, 0x80000000u };
    std::uint32_t out[3] = { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu };
    scalar(out, in, 3, 255);
    EXPECT_EQ(out[0], 0xFF102030u);
    EXPECT_EQ(out[1], 0xFFFFFFFFu);
    EXPECT_EQ(out[2], 0xFF7F7F7Fu);
    std::uint32_t half[1] = { 0xFFFFFFFFu };
    scalar(half, in + 2, 1, 128);
    EXPECT_EQ(half[0], 0xFFBFBFBFu);
}
