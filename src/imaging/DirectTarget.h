#pragma once
// The pixels a painter draws into, where the bitmap font and platform-font glyphs write them
// directly: a premultiplied ARGB bitmap of its own, source-over, through a whole-pixel
// translation and at most one clip rectangle.

#include <QRect>

#include <cstdint>

class QPainter;

struct TDirectTarget {
    std::uint32_t* Bits { nullptr };
    // In pixels.
    qsizetype Stride { 0 };
    // Device pixels that may be drawn on.
    QRect Clip;
    // The painter's translation.
    int Dx { 0 };
    int Dy { 0 };
    double Opacity { 1 };

    explicit operator bool() const { return Bits != nullptr; }
    // Empty when the painter draws anything else or some other way.
    static TDirectTarget Of(QPainter& painter);
};
