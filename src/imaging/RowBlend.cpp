/*
 * Blends rows of premultiplied 32-bit pixels over a destination in four ways: a plain row, a block
 * of glyph coverage in one colour, a linearly resampled row, and columns that each have their own
 * vertical offset. Each way exists for single pixels and, where the build allows, for groups of
 * four and eight. The wide routines hand what is left of a row to the narrower ones by passing on
 * the index where they stopped. The best route the processor runs is picked once, and callers
 * reach its four functions through a table.
 */
#include "imaging/RowBlend.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#include <immintrin.h>
// The eight-wide code needs a 64-bit target, as _mm_cvtsi64_si128 exists only there. Its functions
// enable AVX2 by their own target attribute, so the rest of the file is built without it and
// RouteRuns must confirm the processor before one is called.
#define KY_ROWBLEND_AVX2 1
#endif

// Each pixel: s = the source pixel times its opacity; out = s + out * (255 - alpha of s) / 255.
// That is the raster engine's source-over of a pixel at a constant alpha, and of a glyph's
// coverage in a solid pen.

namespace {

// ---- one pixel at a time ----

inline void BlendOne(std::uint32_t& out, std::uint32_t s)
{
    // The plain addition cannot carry into the next channel as long as s is premultiplied, each
    // channel no larger than its alpha. With alpha 128 a channel adds at most 128 to 255 * 127 /
    // 255 = 127, which is 255.
    out = s + ByteMul(out, 255 - (s >> 24));
}

// Takes pixels first ... n - 1, so it serves both as the whole scalar routine (first = 0) and as
// the tail behind a vector loop. Here alpha runs to 255 for full opacity, unlike the 256 of the
// resampling and column routines.
inline void BlendPixels(std::uint32_t* out, const std::uint32_t* in, int first, int n, std::uint32_t alpha)
{
    for (int i = first; i < n; ++i) {
        std::uint32_t p = in[i];
        // Alpha 0 means nothing to add, so the destination is neither read nor written.
        if ((p >> 24) == 0)
            continue;
        if (alpha < 255)
            p = ByteMul(p, alpha);
        BlendOne(out[i], p);
    }
}

// The colour is premultiplied; scaling it by the coverage scales its alpha too, so BlendOne needs
// no separate opacity.
inline void BlendCoverages(std::uint32_t* out, const std::uint8_t* coverage, int first, int n, std::uint32_t color)
{
    for (int i = first; i < n; ++i) {
        if (coverage[i] != 0)
            BlendOne(out[i], ByteMul(color, coverage[i]));
    }
}

// f is the source position of pixel 0 in 32.32 fixed point and step the distance between
// neighbouring output pixels. The high half picks the source pixel, the top 8 bits of the low half
// the weight towards the next one: f = 0x180000000 is position 1.5, so pixels 1 and 2 are mixed
// with weight 128 of 256.
inline void ResampledPixels(std::uint32_t* out, const std::uint32_t* row, std::int64_t f, std::int64_t step, int lo,
    int hi, int first, int n, std::uint32_t alpha)
{
    // Moves to the position of pixel first; the product is made in 64 bits because step is.
    // Callers therefore pass the position of pixel 0 even when they only want the tail.
    f += first * step;
    for (int k = first; k < n; ++k, f += step) {
        const int base = int(f >> 32);
        // Positions before lo or after hi - 1 repeat the edge pixel. std::clamp needs lo <= hi -
        // 1, so the source range must hold at least one pixel.
        const std::uint32_t a = row[std::clamp(base, lo, hi - 1)];
        const std::uint32_t b = row[std::clamp(base + 1, lo, hi - 1)];
        std::uint32_t p = Lerp256(a, b, std::uint32_t((f & 0xFFFFFFFF) >> 24));
        // Full opacity is 256 in this family, since the products are divided by 256 with a shift.
        if (alpha < 256)
            p = Mul256(p, alpha);
        BlendOver256(out[k], p);
    }
}

// Blends one output row y of a picture whose columns start at different heights. Column k shows
// source row y - top[k] at opacity alpha[k]; rowStart gives the index in source where each source
// row begins.
inline void ColumnPixels(std::uint32_t* out, const std::uint32_t* source, const int* top, const int* rowStart,
    const std::uint32_t* alpha, int first, int n, int y, int rows)
{
    for (int k = first; k < n; ++k) {
        const int j = y - top[k];
        // The cast makes one comparison reject both sides: with y = 10 and top = 12, j is -2,
        // which becomes 4294967294 and exceeds any row count. The test must come before
        // rowStart[j] is read.
        if (alpha[k] == 0 || unsigned(j) >= unsigned(rows))
            continue;
        std::uint32_t p = source[rowStart[j] + k];
        if (alpha[k] < 256)
            p = Mul256(p, alpha[k]);
        BlendOver256(out[k], p);
    }
}

#if defined(__SSE2__)
// ---- four at a time ----
// Always inlined, so that inside the AVX2 routines it is encoded as AVX: a legacy SSE instruction
// run while the upper halves of the vector registers are dirty costs many times more on some
// processors.

// x * a / 255 per channel, a given per 16-bit lane.
__attribute__((always_inline)) inline __m128i ByteMul4(__m128i x, __m128i a)
{
    // Alpha and green are handled apart from red and blue, so that each 8-bit channel has a 16-bit
    // lane for its product.
    const __m128i rbMask = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i ag = _mm_srli_epi16(x, 8);
    __m128i rb = _mm_and_si128(x, rbMask);
    ag = _mm_mullo_epi16(ag, a);
    rb = _mm_mullo_epi16(rb, a);
    // Divides by 255 without a division, as (t + t / 256 + 128) / 256. For 200 * 128, t = 25600
    // and (25600 + 100 + 128) / 256 gives 100. The largest sum, 65025 + 254 + 128 = 65407, still
    // fits the unsigned lane.
    ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
    rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
    // The results sit in the high byte of each lane. For alpha and green that is already their
    // place in the pixel, so masking is enough; red and blue are shifted down.
    return _mm_or_si128(_mm_andnot_si128(rbMask, ag), _mm_srli_epi16(rb, 8));
}

// s + dst * (255 - alpha of s) / 255 for four pixels.
__attribute__((always_inline)) inline __m128i Over4(__m128i s, __m128i dst)
{
    __m128i a = _mm_srli_epi32(s, 24);
    // Copies the alpha into the upper 16-bit half of the pixel's lane, because ByteMul4 expects a
    // factor for each half.
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    return _mm_add_epi32(s, ByteMul4(dst, _mm_sub_epi16(_mm_set1_epi16(255), a)));
}

// Blends pixels from first on in groups of four as far as they go; returns where it stopped.
__attribute__((always_inline)) inline int BlendQuads(std::uint32_t* out, const std::uint32_t* in, int first, int n,
    std::uint32_t alpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i opacity = _mm_set1_epi16(short(alpha));
    int i = first;
    // The bound keeps a load from reaching past pixel n - 1; up to three pixels are left to the
    // caller.
    for (; i + 4 <= n; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i srcAlpha = _mm_srli_epi32(src, 24);
        // The byte mask is 0xFFFF only when all four comparisons held. Four clear pixels are
        // common around ink, and skipping them saves the read and write of the destination.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(srcAlpha, zero)) == 0xFFFF)
            continue;
        // Solid ink at full opacity covers what was there.
        if (alpha >= 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(srcAlpha, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), src);
            continue;
        }
        if (alpha < 255)
            src = ByteMul4(src, opacity);
        // Mixed groups are blended whole. A clear premultiplied pixel among them is 0, and the old
        // pixel times 255 / 255 comes out exactly as it was.
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Over4(src, dst));
    }
    return i;
}

// Coverage rows are short (a glyph's width) and mixed, so the groups are blended without tests,
// which would mostly guess wrong.
__attribute__((always_inline)) inline int BlendCoverageQuads(std::uint32_t* out, const std::uint8_t* coverage,
    int first, int n, std::uint32_t color)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i solid = _mm_set1_epi32(int(color));
    int i = first;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t four;
        // Copying through memcpy reads four coverage bytes at any address without an alignment or
        // aliasing problem.
        std::memcpy(&four, coverage + i, 4);
        // Each coverage byte in both 16-bit halves of its pixel's lane.
        __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero), zero);
        c = _mm_or_si128(c, _mm_slli_epi32(c, 16));
        const __m128i s = ByteMul4(solid, c);
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // Untested groups are harmless to uncovered pixels: coverage 0 makes s zero, and Over4
        // then writes back the old value unchanged.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Over4(s, dst));
    }
    return i;
}
// The 256ths family: x * a / 256 per channel, a given per 16-bit lane (0 ... 256).
__attribute__((always_inline)) inline __m128i Mul256x4(__m128i x, __m128i a)
{
    // A factor of 256 returns x exactly, and 255 * 256 = 65280 still fits a 16-bit lane. The
    // fraction is dropped, not rounded. Alpha and green stay in the high byte, so only red and
    // blue are shifted.
    const __m128i rbMask = _mm_set1_epi32(0x00ff00ff);
    const __m128i rb = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(x, rbMask), a), 8);
    const __m128i ag = _mm_andnot_si128(rbMask, _mm_mullo_epi16(_mm_srli_epi16(x, 8), a));
    return _mm_or_si128(rb, ag);
}

// x weighted a plus y weighted b per channel (a + b = 256 per 16-bit lane).
__attribute__((always_inline)) inline __m128i Lerp256x4(__m128i x, __m128i y, __m128i a, __m128i b)
{
    // Both products are added before the shift, so the fraction is lost once only. Because the
    // weights add up to 256 the sum is at most 65280. With x = 100, y = 200 and weights 192 and 64
    // the sum is 32000, giving 125.
    const __m128i rbMask = _mm_set1_epi32(0x00ff00ff);
    const __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(x, rbMask), a),
                                          _mm_mullo_epi16(_mm_and_si128(y, rbMask), b)),
        8);
    const __m128i ag = _mm_andnot_si128(rbMask, _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(x, 8), a),
                                                    _mm_mullo_epi16(_mm_srli_epi16(y, 8), b)));
    return _mm_or_si128(rb, ag);
}

// A 32-bit value per pixel in both 16-bit halves of its lane.
__attribute__((always_inline)) inline __m128i Both16x4(__m128i v)
{
    return _mm_or_si128(v, _mm_slli_epi32(v, 16));
}

// Source-over in 256ths: the old pixel keeps 256 - alpha parts. A clear s keeps all 256, so the
// pixel is unchanged; a solid one leaves 1 part, and 255 * 1 / 256 drops to 0, so it covers
// completely.
__attribute__((always_inline)) inline __m128i Over256x4(__m128i s, __m128i d)
{
    const __m128i keep = _mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(s, 24));
    return _mm_add_epi32(s, Mul256x4(d, Both16x4(keep)));
}

// Does the position steps and the pixel fetches one by one, since SSE2 cannot load from scattered
// indexes, and only the mixing and blending four at a time. f is a local copy, so the caller's
// value still belongs to pixel 0 when it goes on to the tail.
__attribute__((always_inline)) inline int ResampledQuads(std::uint32_t* out, const std::uint32_t* row, std::int64_t f,
    std::int64_t step, int lo, int hi, int first, int n, std::uint32_t alpha)
{
    const __m128i opacity = _mm_set1_epi16(short(alpha));
    f += first * step;
    int k = first;
    for (; k + 4 <= n; k += 4) {
        alignas(16) std::uint32_t a[4];
        alignas(16) std::uint32_t b[4];
        alignas(16) std::uint32_t w[4];
        for (int i = 0; i < 4; ++i, f += step) {
            const int base = int(f >> 32);
            a[i] = row[std::clamp(base, lo, hi - 1)];
            b[i] = row[std::clamp(base + 1, lo, hi - 1)];
            w[i] = std::uint32_t((f & 0xFFFFFFFF) >> 24);
        }
        const __m128i wb = Both16x4(_mm_load_si128(reinterpret_cast<const __m128i*>(w)));
        // The weight of the second pixel is 0 ... 255, so that of the first is 1 ... 256 and the
        // pair always adds up to 256, as Lerp256x4 requires.
        const __m128i wa = _mm_sub_epi16(_mm_set1_epi16(256), wb);
        __m128i p = Lerp256x4(_mm_load_si128(reinterpret_cast<const __m128i*>(a)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(b)), wa, wb);
        if (alpha < 256)
            p = Mul256x4(p, opacity);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), Over256x4(p, d));
    }
    return k;
}

// Four columns of output row y at a time. There is no early exit for hidden columns; they are
// carried through as zero pixels.
__attribute__((always_inline)) inline int ColumnQuads(std::uint32_t* out, const std::uint32_t* source, const int* top,
    const int* rowStart, const std::uint32_t* alpha, int first, int n, int y, int rows)
{
    int k = first;
    for (; k + 4 <= n; k += 4) {
        alignas(16) std::uint32_t p[4];
        for (int i = 0; i < 4; ++i) {
            const int j = y - top[k + i];
            // rowStart and source are read only for a column that covers row y. The 0 used
            // otherwise blends as a clear pixel and leaves the destination as it was; an opacity
            // of 0 has the same effect further down.
            p[i] = unsigned(j) < unsigned(rows) ? source[rowStart[j] + k + i] : 0;
        }
        const __m128i opacity = Both16x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + k)));
        const __m128i s = Mul256x4(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), opacity);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), Over256x4(s, d));
    }
    return k;
}
#endif

void BlendRowScalar(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t alpha)
{
    BlendPixels(out, in, 0, n, alpha);
}

// Both strides count elements of their own pointer: pixels for out, bytes for coverage. They are
// added after each row, so they may be larger than width.
void BlendCoverageScalar(std::uint32_t* out, std::ptrdiff_t outStride, const std::uint8_t* coverage,
    std::ptrdiff_t coverageStride, int width, int height, std::uint32_t color)
{
    for (int y = 0; y < height; ++y, out += outStride, coverage += coverageStride)
        BlendCoverages(out, coverage, 0, width, color);
}

void BlendResampledScalar(std::uint32_t* out, const std::uint32_t* row, std::int64_t f, std::int64_t step, int lo,
    int hi, int n, std::uint32_t alpha)
{
    ResampledPixels(out, row, f, step, lo, hi, 0, n, alpha);
}

void BlendColumnsScalar(std::uint32_t* out, const std::uint32_t* source, const int* top, const int* rowStart,
    const std::uint32_t* alpha, int n, int y, int rows)
{
    ColumnPixels(out, source, top, rowStart, alpha, 0, n, y, rows);
}

#if defined(__SSE2__)
void BlendResampledSse2(std::uint32_t* out, const std::uint32_t* row, std::int64_t f, std::int64_t step, int lo,
    int hi, int n, std::uint32_t alpha)
{
    // The inner call runs first as an argument: it blends the groups of four and returns the index
    // at which the single-pixel loop takes over. Both get the same f, as each works out its own
    // starting position from it.
    ResampledPixels(out, row, f, step, lo, hi, ResampledQuads(out, row, f, step, lo, hi, 0, n, alpha), n, alpha);
}

void BlendColumnsSse2(std::uint32_t* out, const std::uint32_t* source, const int* top, const int* rowStart,
    const std::uint32_t* alpha, int n, int y, int rows)
{
    // Same chaining: the groups of four are done while the argument is evaluated, then the
    // remaining columns singly.
    ColumnPixels(out, source, top, rowStart, alpha, ColumnQuads(out, source, top, rowStart, alpha, 0, n, y, rows), n,
        y, rows);
}

void BlendRowSse2(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t alpha)
{
    BlendPixels(out, in, BlendQuads(out, in, 0, n, alpha), n, alpha);
}

void BlendCoverageSse2(std::uint32_t* out, std::ptrdiff_t outStride, const std::uint8_t* coverage,
    std::ptrdiff_t coverageStride, int width, int height, std::uint32_t color)
{
    // The vector part restarts at 0 in every row, and its return value tells where the single
    // pixels of that row begin.
    for (int y = 0; y < height; ++y, out += outStride, coverage += coverageStride)
        BlendCoverages(out, coverage, BlendCoverageQuads(out, coverage, 0, width, color), width, color);
}
#endif

#if defined(KY_ROWBLEND_AVX2)
// ---- eight at a time ----
// The leftover pixels are blended here too, never by a call into the SSE2 routines.

__attribute__((target("avx2"))) inline __m256i ByteMul8(__m256i x, __m256i a)
{
    // The same arithmetic as ByteMul4 on eight pixels; shifts and products stay within 16-bit
    // lanes, so the split of the register into two 128-bit halves does not matter.
    const __m256i rbMask = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i ag = _mm256_srli_epi16(x, 8);
    __m256i rb = _mm256_and_si256(x, rbMask);
    ag = _mm256_mullo_epi16(ag, a);
    rb = _mm256_mullo_epi16(rb, a);
    ag = _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half);
    rb = _mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half);
    return _mm256_or_si256(_mm256_andnot_si256(rbMask, ag), _mm256_srli_epi16(rb, 8));
}

__attribute__((target("avx2"))) inline __m256i Over8(__m256i s, __m256i dst)
{
    __m256i a = _mm256_srli_epi32(s, 24);
    a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    return _mm256_add_epi32(s, ByteMul8(dst, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
}

// Goes through a row in eights, then a group of four, then single pixels. With n = 15 that is
// pixels 0 ... 7, 8 ... 11 and 12 ... 14.
__attribute__((target("avx2"))) void BlendRowAvx2(std::uint32_t* out, const std::uint32_t* in, int n,
    std::uint32_t alpha)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(255);
    const __m256i opacity = _mm256_set1_epi16(short(alpha));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i srcAlpha = _mm256_srli_epi32(src, 24);
        // All 32 mask bits set read as -1 in the signed result, which means that all eight pixels
        // are clear.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(srcAlpha, zero)) == -1)
            continue;
        // Copying is right only at full opacity; with a lower alpha a solid pixel still lets the
        // old one through and must be blended.
        if (alpha >= 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(srcAlpha, opaque)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), src);
            continue;
        }
        if (alpha < 255)
            src = ByteMul8(src, opacity);
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Over8(src, dst));
    }
    BlendPixels(out, in, BlendQuads(out, in, i, n, alpha), n, alpha);
}

// Unlike the four-wide version this one tests for an empty group: one 64-bit comparison covers
// eight coverage bytes and saves the whole blend.
__attribute__((target("avx2"))) void BlendCoverageAvx2(std::uint32_t* out, std::ptrdiff_t outStride,
    const std::uint8_t* coverage, std::ptrdiff_t coverageStride, int width, int height, std::uint32_t color)
{
    const __m256i solid = _mm256_set1_epi32(int(color));
    for (int y = 0; y < height; ++y, out += outStride, coverage += coverageStride) {
        int i = 0;
        for (; i + 8 <= width; i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, coverage + i, 8);
            if (eight == 0)
                continue;
            // Widens each byte to a 32-bit lane, then the next step repeats it in the upper half
            // so that all four channels are multiplied by the coverage.
            __m256i c = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight)));
            c = _mm256_or_si256(c, _mm256_slli_epi32(c, 16));
            const __m256i s = ByteMul8(solid, c);
            const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Over8(s, dst));
        }
        BlendCoverages(out, coverage, BlendCoverageQuads(out, coverage, i, width, color), width, color);
    }
}
#endif

#if defined(KY_ROWBLEND_AVX2)
__attribute__((target("avx2"))) inline __m256i Mul256x8(__m256i x, __m256i a)
{
    const __m256i rbMask = _mm256_set1_epi32(0x00ff00ff);
    const __m256i rb = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(x, rbMask), a), 8);
    const __m256i ag = _mm256_andnot_si256(rbMask, _mm256_mullo_epi16(_mm256_srli_epi16(x, 8), a));
    return _mm256_or_si256(rb, ag);
}

// Repeats a value below 65536 in the upper half of its lane, giving the 16-bit multiplications a
// factor for every channel.
__attribute__((target("avx2"))) inline __m256i Both16x8(__m256i v)
{
    return _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
}

__attribute__((target("avx2"))) inline __m256i Over256x8(__m256i s, __m256i d)
{
    const __m256i keep = _mm256_sub_epi32(_mm256_set1_epi32(256), _mm256_srli_epi32(s, 24));
    return _mm256_add_epi32(s, Mul256x8(d, Both16x8(keep)));
}

// Keeps eight 32.32 positions in two registers and gathers the two source pixels of each output
// pixel directly. The position f itself is never advanced, because the tail routines count from
// pixel 0.
__attribute__((target("avx2"))) void BlendResampledAvx2(std::uint32_t* out, const std::uint32_t* row,
    std::int64_t f, std::int64_t step, int lo, int hi, int n, std::uint32_t alpha)
{
    const __m256i rbMask = _mm256_set1_epi32(0x00ff00ff);
    const __m256i opacity = _mm256_set1_epi16(short(alpha));
    const __m256i low = _mm256_set1_epi32(lo);
    const __m256i high = _mm256_set1_epi32(hi - 1);
    const __m256i one = _mm256_set1_epi32(1);
    // Positions of pixels 0 ... 3 and 4 ... 7 of a group, in 64-bit lanes.
    __m256i f0 = _mm256_add_epi64(_mm256_set1_epi64x(f), _mm256_set_epi64x(3 * step, 2 * step, step, 0));
    __m256i f1 = _mm256_add_epi64(f0, _mm256_set1_epi64x(4 * step));
    // Each register moves on by eight steps per group, as the two together cover eight output
    // pixels.
    const __m256i eight = _mm256_set1_epi64x(8 * step);
    // The high and the low halves of the eight positions, in pixel order.
    const __m256i odd = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
    // In little-endian order the even 32-bit elements are the low halves of the 64-bit positions,
    // the fractions, and the odd ones the high halves, the source indexes.
    const __m256i even = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        // Each permutation collects four halves at the bottom of its register; 0x20 then joins the
        // bottom of f0 with the bottom of f1, so the indexes stand in pixel order 0 ... 7.
        const __m256i base = _mm256_permute2x128_si256(_mm256_permutevar8x32_epi32(f0, odd),
            _mm256_permutevar8x32_epi32(f1, odd), 0x20);
        const __m256i fraction = _mm256_srli_epi32(_mm256_permute2x128_si256(_mm256_permutevar8x32_epi32(f0, even),
                                                       _mm256_permutevar8x32_epi32(f1, even), 0x20),
            24);
        // Signed minimum and maximum keep a negative index at lo. The limits must be applied
        // before the gathers, which would otherwise read outside the row.
        const __m256i ia = _mm256_min_epi32(_mm256_max_epi32(base, low), high);
        const __m256i ib = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(base, one), low), high);
        const __m256i x = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), ia, 4);
        const __m256i y = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), ib, 4);
        const __m256i wb = Both16x8(fraction);
        const __m256i wa = _mm256_sub_epi16(_mm256_set1_epi16(256), wb);
        const __m256i rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(x, rbMask), wa),
                                                 _mm256_mullo_epi16(_mm256_and_si256(y, rbMask), wb)),
            8);
        const __m256i ag = _mm256_andnot_si256(rbMask,
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(x, 8), wa), _mm256_mullo_epi16(_mm256_srli_epi16(y, 8), wb)));
        __m256i p = _mm256_or_si256(rb, ag);
        if (alpha < 256)
            p = Mul256x8(p, opacity);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), Over256x8(p, d));
        f0 = _mm256_add_epi64(f0, eight);
        f1 = _mm256_add_epi64(f1, eight);
    }
    // k is where the eights stopped; a group of four and then single pixels finish the row from
    // there.
    ResampledPixels(out, row, f, step, lo, hi, ResampledQuads(out, row, f, step, lo, hi, k, n, alpha), n, alpha);
}

__attribute__((target("avx2"))) void BlendColumnsAvx2(std::uint32_t* out, const std::uint32_t* source,
    const int* top, const int* rowStart, const std::uint32_t* alpha, int n, int y, int rows)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i at = _mm256_set1_epi32(y);
    const __m256i count = _mm256_set1_epi32(rows);
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i j = _mm256_sub_epi32(at, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + k)));
        // Signed comparisons, so two are needed: j > -1 and rows > j. The result is all ones in
        // the lanes whose column covers row y, and it serves as the mask of both gathers.
        const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(j, none), _mm256_cmpgt_epi32(count, j));
        // With no lane inside, nothing of the group is visible in this row.
        if (_mm256_testz_si256(inside, inside))
            continue;
        // A masked gather does not touch memory for lanes switched off, so a j outside the table
        // is never used as an index; those lanes take 0.
        const __m256i start = _mm256_mask_i32gather_epi32(zero, rowStart, j, inside, 4);
        // Lanes outside hold a meaningless index here, which is why the pixel gather needs the
        // same mask again.
        const __m256i index = _mm256_add_epi32(start, _mm256_add_epi32(lanes, _mm256_set1_epi32(k)));
        const __m256i p = _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(source), index, inside, 4);
        const __m256i opacity = Both16x8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha + k)));
        // Lanes outside have p = 0 and stay clear, so the blend writes their old pixels back.
        const __m256i s = Mul256x8(p, opacity);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), Over256x8(s, d));
    }
    ColumnPixels(out, source, top, rowStart, alpha, ColumnQuads(out, source, top, rowStart, alpha, k, n, y, rows), n, y,
        rows);
}
#endif

// Answers for both the build and the processor. SSE2 needs no test at run time, since the whole
// file was then compiled for it; AVX2 does, as only single functions use it.
bool RouteRuns(TBlendRoute route)
{
    switch (route) {
    case TBlendRoute::Scalar:
        return true;
    case TBlendRoute::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case TBlendRoute::Avx2:
#if defined(KY_ROWBLEND_AVX2)
        // Prepares the data that __builtin_cpu_supports reads, in case this runs before the static
        // constructors have done so; repeating it does no harm.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

constexpr TRowBlends kScalar { &BlendRowScalar, &BlendCoverageScalar, &BlendResampledScalar, &BlendColumnsScalar };
#if defined(__SSE2__)
constexpr TRowBlends kSse2 { &BlendRowSse2, &BlendCoverageSse2, &BlendResampledSse2, &BlendColumnsSse2 };
#endif
#if defined(KY_ROWBLEND_AVX2)
constexpr TRowBlends kAvx2 { &BlendRowAvx2, &BlendCoverageAvx2, &BlendResampledAvx2, &BlendColumnsAvx2 };
#endif

} // namespace

// Gives the table of one particular route, or null when it cannot run here, so no caller gets
// functions with instructions the processor lacks. The preprocessor branches are needed because a
// table exists only when its route was compiled.
const TRowBlends* RowBlendsOf(TBlendRoute route)
{
    if (!RouteRuns(route))
        return nullptr;
    switch (route) {
    case TBlendRoute::Scalar:
        return &kScalar;
    case TBlendRoute::Sse2:
#if defined(__SSE2__)
        return &kSse2;
#else
        return nullptr;
#endif
    case TBlendRoute::Avx2:
#if defined(KY_ROWBLEND_AVX2)
        return &kAvx2;
#else
        return nullptr;
#endif
    }
    return nullptr;
}

// Tries the widest route first and falls back to the scalar one. The choice is made at the first
// call and kept; initialisation of a local static is thread-safe, so threads may make that call
// together.
TBlendRoute BlendRowRoute()
{
    static const TBlendRoute picked = [] {
        for (TBlendRoute r : { TBlendRoute::Avx2, TBlendRoute::Sse2 }) {
            if (RouteRuns(r))
                return r;
        }
        return TBlendRoute::Scalar;
    }();
    return picked;
}

const TRowBlends& RowBlends()
{
    // The dereference needs no null test: BlendRowRoute returns only a route that RouteRuns
    // accepted, or the scalar one, which runs everywhere.
    static const TRowBlends& picked = *RowBlendsOf(BlendRowRoute());
    return picked;
}

const char* BlendRouteName(TBlendRoute route)
{
    switch (route) {
    case TBlendRoute::Scalar:
        return "scalar";
    case TBlendRoute::Sse2:
        return "SSE2";
    case TBlendRoute::Avx2:
        return "AVX2";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}
