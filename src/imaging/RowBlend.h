#pragma once
// Source-over blends of a row of pixels onto a premultiplied ARGB row: premultiplied pixels at an
// opacity (bitmap-font glyphs), or one colour through coverage bytes (platform-font glyphs). Eight,
// four or one pixel at a time as the processor allows; every form gives the one-pixel form's
// pixels, which are those of Qt's raster engine.

#include <cstddef>
#include <cstdint>

// x * a / 255 for the four channels of a premultiplied pixel (a = 0 ... 255), rounded as the
// raster engine rounds.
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

// n premultiplied pixels of in onto out at opacity alpha (0 ... 255).
using TBlendRow = void (*)(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t alpha);
// A block of width x height pixels of the premultiplied colour onto out, each at the opacity of
// its coverage byte; strides in pixels and bytes.
using TBlendCoverage = void (*)(std::uint32_t* out, std::ptrdiff_t outStride, const std::uint8_t* coverage,
    std::ptrdiff_t coverageStride, int width, int height, std::uint32_t color);

// The drawing context's own blits count in 256ths and cut instead of rounding:

// Each byte of a premultiplied pixel times a / 256, a in 0 ... 256.
inline std::uint32_t Mul256(std::uint32_t x, std::uint32_t a)
{
    const std::uint32_t rb = (((x & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((x >> 8) & 0x00FF00FFu) * a) & 0xFF00FF00u;
    return rb | ag;
}

// x weighted 256 - b plus y weighted b, per byte.
inline std::uint32_t Lerp256(std::uint32_t x, std::uint32_t y, std::uint32_t b)
{
    const std::uint32_t a = 256 - b;
    const std::uint32_t rb = (((x & 0x00FF00FFu) * a + (y & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((x >> 8) & 0x00FF00FFu) * a + ((y >> 8) & 0x00FF00FFu) * b) & 0xFF00FF00u;
    return rb | ag;
}

// Premultiplied source-over in 256ths: solid s covers d, clear s keeps it.
inline void BlendOver256(std::uint32_t& d, std::uint32_t s)
{
    d = s + Mul256(d, 256 - (s >> 24));
}

// n pixels resampled along a source row, over out at opacity alpha (0 ... 256): pixel k is the
// mix of row[i] and row[i + 1] about position f + k * step (32.32 fixed point; i and i + 1 kept
// in [lo, hi), the part of the row that may be sampled), by the position's fraction in 256ths.
using TBlendResampled = void (*)(std::uint32_t* out, const std::uint32_t* row, std::int64_t f, std::int64_t step,
    int lo, int hi, int n, std::uint32_t alpha);
// n pixels over out, pixel k from column k of the source row that starts at rowStart[y - top[k]]
// (pixels from source), where 0 <= y - top[k] < rows, at alpha[k] (0 ... 256): a row of columns
// each shifted up or down on its own.
using TBlendColumns = void (*)(std::uint32_t* out, const std::uint32_t* source, const int* top, const int* rowStart,
    const std::uint32_t* alpha, int n, int y, int rows);

enum class TBlendRoute { Scalar, Sse2, Avx2 };

struct TRowBlends {
    TBlendRow Row { nullptr };
    TBlendCoverage Coverage { nullptr };
    TBlendResampled Resampled { nullptr };
    TBlendColumns Columns { nullptr };
};

// The widest form the processor runs, picked once.
TBlendRoute BlendRowRoute();
const TRowBlends& RowBlends();
// One form; null where this build or processor cannot run it.
const TRowBlends* RowBlendsOf(TBlendRoute route);
const char* BlendRouteName(TBlendRoute route);
