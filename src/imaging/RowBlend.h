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

enum class TBlendRoute { Scalar, Sse2, Avx2 };

struct TRowBlends {
    TBlendRow Row { nullptr };
    TBlendCoverage Coverage { nullptr };
};

// The widest form the processor runs, picked once.
TBlendRoute BlendRowRoute();
const TRowBlends& RowBlends();
// One form; null where this build or processor cannot run it.
const TRowBlends* RowBlendsOf(TBlendRoute route);
const char* BlendRouteName(TBlendRoute route);
