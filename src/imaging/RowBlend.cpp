#include "imaging/RowBlend.h"

#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#include <immintrin.h>
#define KY_ROWBLEND_AVX2 1
#endif

// Each pixel: s = the source pixel times its opacity; out = s + out * (255 - alpha of s) / 255.
// That is the raster engine's source-over of a pixel at a constant alpha, and of a glyph's
// coverage in a solid pen.

namespace {

// ---- one pixel at a time ----

inline void BlendOne(std::uint32_t& out, std::uint32_t s)
{
    out = s + ByteMul(out, 255 - (s >> 24));
}

inline void BlendPixels(std::uint32_t* out, const std::uint32_t* in, int first, int n, std::uint32_t alpha)
{
    for (int i = first; i < n; ++i) {
        std::uint32_t p = in[i];
        if ((p >> 24) == 0)
            continue;
        if (alpha < 255)
            p = ByteMul(p, alpha);
        BlendOne(out[i], p);
    }
}

inline void BlendCoverages(std::uint32_t* out, const std::uint8_t* coverage, int first, int n, std::uint32_t color)
{
    for (int i = first; i < n; ++i) {
        if (coverage[i] != 0)
            BlendOne(out[i], ByteMul(color, coverage[i]));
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
    const __m128i rbMask = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i ag = _mm_srli_epi16(x, 8);
    __m128i rb = _mm_and_si128(x, rbMask);
    ag = _mm_mullo_epi16(ag, a);
    rb = _mm_mullo_epi16(rb, a);
    ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
    rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
    return _mm_or_si128(_mm_andnot_si128(rbMask, ag), _mm_srli_epi16(rb, 8));
}

// s + dst * (255 - alpha of s) / 255 for four pixels.
__attribute__((always_inline)) inline __m128i Over4(__m128i s, __m128i dst)
{
    __m128i a = _mm_srli_epi32(s, 24);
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
    for (; i + 4 <= n; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i srcAlpha = _mm_srli_epi32(src, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(srcAlpha, zero)) == 0xFFFF)
            continue;
        // Solid ink at full opacity covers what was there.
        if (alpha >= 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(srcAlpha, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), src);
            continue;
        }
        if (alpha < 255)
            src = ByteMul4(src, opacity);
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
        std::memcpy(&four, coverage + i, 4);
        // Each coverage byte in both 16-bit halves of its pixel's lane.
        __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero), zero);
        c = _mm_or_si128(c, _mm_slli_epi32(c, 16));
        const __m128i s = ByteMul4(solid, c);
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Over4(s, dst));
    }
    return i;
}
#endif

void BlendRowScalar(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t alpha)
{
    BlendPixels(out, in, 0, n, alpha);
}

void BlendCoverageScalar(std::uint32_t* out, std::ptrdiff_t outStride, const std::uint8_t* coverage,
    std::ptrdiff_t coverageStride, int width, int height, std::uint32_t color)
{
    for (int y = 0; y < height; ++y, out += outStride, coverage += coverageStride)
        BlendCoverages(out, coverage, 0, width, color);
}

#if defined(__SSE2__)
void BlendRowSse2(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t alpha)
{
    BlendPixels(out, in, BlendQuads(out, in, 0, n, alpha), n, alpha);
}

void BlendCoverageSse2(std::uint32_t* out, std::ptrdiff_t outStride, const std::uint8_t* coverage,
    std::ptrdiff_t coverageStride, int width, int height, std::uint32_t color)
{
    for (int y = 0; y < height; ++y, out += outStride, coverage += coverageStride)
        BlendCoverages(out, coverage, BlendCoverageQuads(out, coverage, 0, width, color), width, color);
}
#endif

#if defined(KY_ROWBLEND_AVX2)
// ---- eight at a time ----
// The leftover pixels are blended here too, never by a call into the SSE2 routines.

__attribute__((target("avx2"))) inline __m256i ByteMul8(__m256i x, __m256i a)
{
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
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(srcAlpha, zero)) == -1)
            continue;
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

__attribute__((target("avx2"))) void BlendCoverageAvx2(std::uint32_t* out, std::ptrdiff_t outStride,
    const std::uint8_t* coverage, std::ptrdiff_t coverageStride, int width, int height, std::uint32_t color)
{
    const __m256i solid = _mm256_set1_epi32(int(color));
    for (int y = 0; y < height; ++y, out += outStride, coverage += coverageStride) {
        int i = 0;
        for (; i + 8 <= width; i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, coverage + i, 8);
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
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

constexpr TRowBlends kScalar { &BlendRowScalar, &BlendCoverageScalar };
#if defined(__SSE2__)
constexpr TRowBlends kSse2 { &BlendRowSse2, &BlendCoverageSse2 };
#endif
#if defined(KY_ROWBLEND_AVX2)
constexpr TRowBlends kAvx2 { &BlendRowAvx2, &BlendCoverageAvx2 };
#endif

} // namespace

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
    return "?";
}
