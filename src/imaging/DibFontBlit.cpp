#include "imaging/DibFont_p.h"

#include "foundation/GeneralTypes.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// The pixel work of the bitmap font: recolouring sheets, finding each glyph's ink, and blending
// rows of premultiplied glyph pixels onto a bitmap.

namespace {

// x * a / 255 for the four channels of a premultiplied pixel (a = 0 ... 255).
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

// The premultiplied pixel of an opaque ARGB colour at alpha a.
inline std::uint32_t Premultiplied(std::uint32_t argb, std::uint32_t a)
{
    return ByteMul(argb | 0xff000000u, a);
}

// Premultiplied source-over of pixels first ... n - 1 at opacity alpha (0 ... 255), one at a time.
inline void BlendPixels(std::uint32_t* out, const std::uint32_t* in, int first, int n, std::uint32_t alpha)
{
    for (int i = first; i < n; ++i) {
        std::uint32_t p = in[i];
        if ((p >> 24) == 0)
            continue;
        if (alpha < 255)
            p = ByteMul(p, alpha);
        out[i] = p + ByteMul(out[i], 255 - (p >> 24));
    }
}

#if defined(__SSE2__)
// The same four pixels at a time from first on, as far as whole groups of four go; returns where
// it stopped. Always inlined, so that inside the AVX2 routine it is encoded as AVX: a legacy SSE
// instruction run while the upper halves of the vector registers are dirty costs many times more
// on some processors.
__attribute__((always_inline)) inline int BlendQuads(std::uint32_t* out, const std::uint32_t* in, int first, int n,
    std::uint32_t alpha)
{
    const __m128i rbMask = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i opacity = _mm_set1_epi16(short(alpha));
    // x * a / 255 per channel, a given per 16-bit lane.
    const auto byteMul = [&](__m128i x, __m128i a) {
        __m128i ag = _mm_srli_epi16(x, 8);
        __m128i rb = _mm_and_si128(x, rbMask);
        ag = _mm_mullo_epi16(ag, a);
        rb = _mm_mullo_epi16(rb, a);
        ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
        rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
        return _mm_or_si128(_mm_andnot_si128(rbMask, ag), _mm_srli_epi16(rb, 8));
    };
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
            src = byteMul(src, opacity);
        __m128i a = _mm_srli_epi32(src, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i kept = byteMul(dst, _mm_sub_epi16(full, a));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi32(src, kept));
    }
    return i;
}
#endif

void BlendRowScalar(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t alpha)
{
    BlendPixels(out, in, 0, n, alpha);
}

#if defined(__SSE2__)
void BlendRowSse2(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t alpha)
{
    BlendPixels(out, in, BlendQuads(out, in, 0, n, alpha), n, alpha);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#define KY_DIBFONT_AVX2 1
__attribute__((target("avx2"))) inline __m256i ByteMulAvx2(__m256i x, __m256i a)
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

// The same eight pixels at a time, for processors that have AVX2. The leftover pixels are blended
// here too, never by a call into the SSE2 routine (see BlendQuads).
__attribute__((target("avx2"))) void BlendRowAvx2(std::uint32_t* out, const std::uint32_t* in, int n,
    std::uint32_t alpha)
{
    const __m256i full = _mm256_set1_epi16(255);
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
            src = ByteMulAvx2(src, opacity);
        __m256i a = _mm256_srli_epi32(src, 24);
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i kept = ByteMulAvx2(dst, _mm256_sub_epi16(full, a));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_add_epi32(src, kept));
    }
    BlendPixels(out, in, BlendQuads(out, in, i, n, alpha), n, alpha);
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
#if defined(KY_DIBFONT_AVX2)
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

} // namespace

TBlendRow BlendRowOf(TBlendRoute route)
{
    if (!RouteRuns(route))
        return nullptr;
    switch (route) {
    case TBlendRoute::Scalar:
        return &BlendRowScalar;
    case TBlendRoute::Sse2:
#if defined(__SSE2__)
        return &BlendRowSse2;
#else
        return nullptr;
#endif
    case TBlendRoute::Avx2:
#if defined(KY_DIBFONT_AVX2)
        return &BlendRowAvx2;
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

TBlendRow BlendRowFunction()
{
    static const TBlendRow picked = BlendRowOf(BlendRowRoute());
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

// ---- recolouring (DibFont_p.h) ----

void RecolorInPlace(QImage* sheet, std::uint32_t color)
{
    if (!sheet || sheet->isNull())
        return;
    const std::uint32_t argb = RGBToAlphaColor(color);
    for (int y = 0; y < sheet->height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(sheet->scanLine(y));
        for (int x = 0; x < sheet->width(); ++x) {
            const std::uint32_t a = row[x] >> 24;
            if (a != 0)
                row[x] = Premultiplied(argb, a);
        }
    }
}

std::unique_ptr<QImage> RecoloredCopy(const QImage* sheet, std::uint32_t color)
{
    if (!sheet || sheet->isNull())
        return nullptr;
    auto copy = std::make_unique<QImage>(sheet->size(), QImage::Format_ARGB32_Premultiplied);
    if (copy->isNull())
        return nullptr;
    const QImage src = sheet->format() == QImage::Format_ARGB32_Premultiplied
        ? *sheet
        : sheet->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::uint32_t argb = RGBToAlphaColor(color);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(copy->scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const std::uint32_t a = in[x] >> 24;
            out[x] = a == 0 ? 0 : Premultiplied(argb, a);
        }
    }
    return copy;
}

// ---- ink boxes (DibFont_p.h) ----

TDibFontInkBoxes::TSheet& TDibFontInkBoxes::SheetOf(const QImage& sheet)
{
    const qint64 key = sheet.cacheKey();
    if (FLast && FLast->Key == key)
        return *FLast;
    ++FClock;
    for (const auto& s : FSheets) {
        if (s->Key == key) {
            s->LastUse = FClock;
            FLast = s.get();
            return *s;
        }
    }
    // Nine colours, the outline and the shadow, and one to spare.
    constexpr std::size_t kKept = 12;
    if (FSheets.size() >= kKept) {
        const auto oldest = std::min_element(FSheets.begin(), FSheets.end(),
            [](const auto& a, const auto& b) { return a->LastUse < b->LastUse; });
        FSheets.erase(oldest);
    }
    auto entry = std::make_unique<TSheet>();
    entry->Key = key;
    entry->LastUse = FClock;
    FLast = entry.get();
    FSheets.push_back(std::move(entry));
    return *FLast;
}

QRect TDibFontInkBoxes::InkOf(TSheet& boxes, const QImage& sheet, int g, const QRect& cell)
{
    TBox& box = boxes.Boxes[std::size_t(g)];
    if (box.Cell == cell)
        return box.Ink;
    box.Cell = cell;
    const QRect c = cell & sheet.rect();
    int left = c.right() + 1;
    int right = c.left() - 1;
    int top = c.bottom() + 1;
    int bottom = c.top() - 1;
    for (int y = c.top(); y <= c.bottom(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(sheet.constScanLine(y));
        for (int x = c.left(); x <= c.right(); ++x) {
            if (row[x] >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        box.Ink = QRect();
        return box.Ink;
    }
    // The rest of the cell is blank, and blending blank pixels changes nothing.
    while ((right - left + 1) % 4 != 0 && (right < c.right() || left > c.left())) {
        if (right < c.right())
            ++right;
        else
            --left;
    }
    box.Ink = QRect(QPoint(left, top), QPoint(right, bottom));
    return box.Ink;
}

