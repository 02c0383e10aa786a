#pragma once
// Draws image parts straight into the scanlines of a context's bitmap, for the operations that
// draw an image one row or column at a time, where a painter call per slice would cost more than
// the pixels themselves.

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <span>
#include <vector>

class QPainter;

// The part src of an image with the given bounds, clipped to them, and dst moved and cut to match;
// false when nothing is left.
bool ClipImagePart(const QRectF& src, const QRectF& dst, const QRect& bounds, QRectF& clippedSrc,
    QRectF& clippedDst);

class TDirectBlitter {
public:
    // True when painter draws onto target in a way the blitter reproduces: premultiplied 32-bit
    // pixels in both images, source-over, a matrix without rotation or shear, no clip or a
    // rectangular one. Otherwise the caller draws through the painter.
    bool Begin(QPainter& painter, const QImage& target, const QImage& source);
    // The part src of source into dst (painter coordinates), clipped to the source, the target
    // and the painter's clip. Nearest-pixel sampling, or bilinear when smooth.
    void Blit(const QImage& source, const QRectF& src, const QRectF& dst, float opacity, bool smooth);

    // The columns of DrawOnLineX in one pass over the target's rows: source column c (rows 0 ...
    // srcRows - 1, stretched over the picture's height) at (c, offsets[c]) of the painter's
    // coordinates, at opacities[c]. Only for a matrix that maps pixels one to one (scales 1 or -1,
    // whole-pixel offsets); false otherwise, and nothing is drawn.
    bool BlitColumns(const QImage& source, int srcRows, std::span<const int> offsets, std::span<const float> opacities);

private:
    struct TTap {
        int a { 0 };
        int b { 0 };
        std::uint32_t wb { 0 }; // weight of b, 0 ... 256
    };
    // Where device pixel i0 samples the source on an axis, and the step per pixel, in 32.32 fixed
    // point.
    struct TSteps {
        std::int64_t First { 0 };
        std::int64_t Step { 0 };
    };
    static TSteps AxisSteps(double d0, double d1, double s0, double s1, int i0, bool smooth);
    void MapAxis(double d0, double d1, double s0, double s1, int limit0, int limit1, int i0, int i1,
        bool smooth, std::vector<TTap>& taps) const;

    std::uint32_t* FBits { nullptr };
    qsizetype FStride { 0 }; // in pixels
    QRect FClip;
    QTransform FTransform;
    std::vector<TTap> FColumns;
    std::vector<TTap> FRows;
    std::vector<int> FTops;
    std::vector<int> FRowStarts;
    std::vector<std::uint32_t> FAlphas;
};
