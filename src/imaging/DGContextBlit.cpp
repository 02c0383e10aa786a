#include "imaging/DGContextBlit_p.h"

#include "imaging/RowBlend.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Device pixels whose centres lie in [min(a, b), max(a, b)), cut to [lo, hi).
bool PixelSpan(double a, double b, int lo, int hi, int& i0, int& i1)
{
    double mn = std::min(a, b);
    double mx = std::max(a, b);
    if (!(mn < mx))
        return false; // empty or NaN
    // Cut before converting so that far-off slices never overflow an int.
    mn = std::clamp(mn, double(lo) - 1.0, double(hi) + 1.0);
    mx = std::clamp(mx, double(lo) - 1.0, double(hi) + 1.0);
    i0 = std::max(lo, int(std::ceil(mn - 0.5)));
    i1 = std::min(hi, int(std::ceil(mx - 0.5)));
    return i0 < i1;
}

} // namespace

bool ClipImagePart(const QRectF& src, const QRectF& dst, const QRect& bounds, QRectF& clippedSrc,
    QRectF& clippedDst)
{
    if (!(src.width() > 0 && src.height() > 0))
        return false;
    const QRectF s = src & QRectF(bounds);
    if (!(s.width() > 0 && s.height() > 0))
        return false;
    const double kx = dst.width() / src.width();
    const double ky = dst.height() / src.height();
    clippedSrc = s;
    clippedDst = QRectF(dst.x() + (s.x() - src.x()) * kx, dst.y() + (s.y() - src.y()) * ky,
        s.width() * kx, s.height() * ky);
    return true;
}

bool TDirectBlitter::Begin(QPainter& painter, const QImage& target, const QImage& source)
{
    if (!painter.isActive() || painter.device() != &target)
        return false;
    if (target.format() != QImage::Format_ARGB32_Premultiplied
        || source.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Device pixels: a bitmap of pixel ratio 2 holds two a unit.
    FTransform = painter.deviceTransform();
    if (FTransform.type() > QTransform::TxScale)
        return false;
    FClip = target.rect();
    if (painter.hasClipping()) {
        const QRegion clip = FTransform.map(painter.clipRegion());
        if (clip.rectCount() > 1)
            return false;
        FClip &= clip.boundingRect();
    }
    // The painter writes into this same memory without detaching it; writing through bits()
    // could detach a shared image and leave the painter's output elsewhere.
    FBits = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(target.constBits()));
    FStride = target.bytesPerLine() / 4;
    return true;
}

// Device pixels i0 ... i1 - 1 on an axis where the destination runs from d0 to d1 (d1 < d0 when
// mirrored) and the source from s0 to s1; sample indices stay inside [limit0, limit1). The source
// position steps in 32.32 fixed point: exact enough over any bitmap width, and without a floor()
// per pixel. The small bias makes a position that is exactly a whole pixel land on that pixel
// whichever way the rounding of the steps went, so mirrored and unmirrored slices sample alike.
TDirectBlitter::TSteps TDirectBlitter::AxisSteps(double d0, double d1, double s0, double s1, int i0, bool smooth)
{
    constexpr double kOne = 4294967296.0;
    const double scale = (s1 - s0) / (d1 - d0);
    constexpr double kBias = 1.0 / 262144.0;
    const double first = s0 + (i0 + 0.5 - d0) * scale - (smooth ? 0.5 : 0.0) + kBias;
    return { std::llround(first * kOne), std::llround(scale * kOne) };
}

void TDirectBlitter::MapAxis(double d0, double d1, double s0, double s1, int limit0, int limit1,
    int i0, int i1, bool smooth, std::vector<TTap>& taps) const
{
    taps.resize(std::size_t(i1 - i0));
    const TSteps steps = AxisSteps(d0, d1, s0, s1, i0, smooth);
    std::int64_t f = steps.First;
    const std::int64_t step = steps.Step;
    for (TTap& t : taps) {
        const int base = int(f >> 32);
        t.a = std::clamp(base, limit0, limit1 - 1);
        if (smooth) {
            t.b = std::clamp(base + 1, limit0, limit1 - 1);
            t.wb = std::uint32_t((f & 0xFFFFFFFF) >> 24);
        } else {
            t.b = t.a;
            t.wb = 0;
        }
        f += step;
    }
}

void TDirectBlitter::Blit(const QImage& source, const QRectF& src, const QRectF& dst, float opacity, bool smooth)
{
    QRectF s, d;
    if (!FBits || !ClipImagePart(src, dst, source.rect(), s, d))
        return;
    if (!(opacity > 0.0f))
        return;
    const std::uint32_t alpha = std::uint32_t(std::lround(std::min(opacity, 1.0f) * 256.0f));
    if (alpha == 0)
        return;

    const double x0 = FTransform.m11() * d.left() + FTransform.dx();
    const double x1 = FTransform.m11() * d.right() + FTransform.dx();
    const double y0 = FTransform.m22() * d.top() + FTransform.dy();
    const double y1 = FTransform.m22() * d.bottom() + FTransform.dy();
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    if (!PixelSpan(x0, x1, FClip.left(), FClip.right() + 1, i0, i1)
        || !PixelSpan(y0, y1, FClip.top(), FClip.bottom() + 1, j0, j1))
        return;

    // Samples never leave the clipped part, so a part next to other pictures in a sheet does not
    // pick up their pixels.
    const int sx0 = std::max(0, int(std::floor(s.left())));
    const int sx1 = std::min(source.width(), std::max(sx0 + 1, int(std::ceil(s.right()))));
    const int sy0 = std::max(0, int(std::floor(s.top())));
    const int sy1 = std::min(source.height(), std::max(sy0 + 1, int(std::ceil(s.bottom()))));
    MapAxis(y0, y1, s.top(), s.bottom(), sy0, sy1, j0, j1, smooth, FRows);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(source.constBits());
    const qsizetype srcStride = source.bytesPerLine() / 4;
    const int n = i1 - i0;
    // Smooth slices of a single source row (a shear's rows) are resampled along the row as they
    // are blended, eight pixels at a time where the processor can.
    const bool singleRows = smooth
        && std::all_of(FRows.begin(), FRows.end(), [](const TTap& t) { return t.a == t.b || t.wb == 0; });
    if (singleRows) {
        const TSteps steps = AxisSteps(x0, x1, s.left(), s.right(), i0, true);
        const TBlendResampled resample = RowBlends().Resampled;
        for (int j = j0; j < j1; ++j) {
            resample(FBits + j * FStride + i0, pixels + FRows[std::size_t(j - j0)].a * srcStride, steps.First,
                steps.Step, sx0, sx1, n, alpha);
        }
        return;
    }
    MapAxis(x0, x1, s.left(), s.right(), sx0, sx1, i0, i1, smooth, FColumns);

    const TTap* cols = FColumns.data();
    for (int j = j0; j < j1; ++j) {
        const TTap& row = FRows[std::size_t(j - j0)];
        const std::uint32_t* ra = pixels + row.a * srcStride;
        const std::uint32_t* rb = pixels + row.b * srcStride;
        std::uint32_t* out = FBits + j * FStride + i0;
        if (!smooth) {
            for (int k = 0; k < n; ++k) {
                std::uint32_t p = ra[cols[k].a];
                if (alpha < 256)
                    p = Mul256(p, alpha);
                BlendOver256(out[k], p);
            }
        } else if (row.a == row.b || row.wb == 0) {
            // A single source row among rows that mix: only the horizontal weights count.
            for (int k = 0; k < n; ++k) {
                std::uint32_t p = Lerp256(ra[cols[k].a], ra[cols[k].b], cols[k].wb);
                if (alpha < 256)
                    p = Mul256(p, alpha);
                BlendOver256(out[k], p);
            }
        } else {
            for (int k = 0; k < n; ++k) {
                const TTap& col = cols[k];
                const std::uint32_t top = Lerp256(ra[col.a], ra[col.b], col.wb);
                const std::uint32_t bottom = Lerp256(rb[col.a], rb[col.b], col.wb);
                std::uint32_t p = Lerp256(top, bottom, row.wb);
                if (alpha < 256)
                    p = Mul256(p, alpha);
                BlendOver256(out[k], p);
            }
        }
    }
}

bool TDirectBlitter::BlitColumns(const QImage& source, int srcRows, std::span<const int> offsets,
    std::span<const float> opacities)
{
    const double m11 = FTransform.m11();
    const double m22 = FTransform.m22();
    const double dx = FTransform.dx();
    const double dy = FTransform.dy();
    constexpr double kFar = 1 << 24;
    if (!FBits || std::abs(m11) != 1.0 || std::abs(m22) != 1.0 || dx != std::floor(dx) || dy != std::floor(dy)
        || std::abs(dx) > kFar || std::abs(dy) > kFar)
        return false;
    const int w = std::min<int>(source.width(), int(std::min(offsets.size(), opacities.size())));
    const int h = source.height();
    srcRows = std::clamp(srcRows, 1, h);
    if (w <= 0 || h <= 0)
        return true;
    const int ox = int(dx);
    const int oy = int(dy);
    const bool down = m22 > 0;
    const bool right = m11 > 0;

    // Which source row each of a column's h rows shows, counted from the column's logical top.
    MapAxis(0, h, 0, srcRows, 0, srcRows, 0, h, false, FRows);
    FTops.resize(std::size_t(w));
    FAlphas.resize(std::size_t(w));
    std::int64_t yMin = std::numeric_limits<std::int64_t>::max();
    std::int64_t yMax = std::numeric_limits<std::int64_t>::min();
    for (int c = 0; c < w; ++c) {
        const std::int64_t top = down ? std::int64_t(oy) + offsets[c] : std::int64_t(oy) - offsets[c] - h;
        FTops[std::size_t(c)] = int(std::clamp<std::int64_t>(top, -(std::int64_t(1) << 30), std::int64_t(1) << 30));
        const float o = opacities[c];
        FAlphas[std::size_t(c)] = o > 0.0f ? std::uint32_t(std::lround(std::min(o, 1.0f) * 256.0f)) : 0;
        yMin = std::min(yMin, top);
        yMax = std::max(yMax, top + h);
    }
    const int y0 = int(std::max<std::int64_t>(yMin, FClip.top()));
    const int y1 = int(std::min<std::int64_t>(yMax, std::int64_t(FClip.bottom()) + 1));
    // Columns whose device column lies in the clip: x = ox + c, or ox - 1 - c when mirrored.
    const std::int64_t cLo = right ? std::int64_t(FClip.left()) - ox : std::int64_t(ox) - 1 - FClip.right();
    const std::int64_t cHi = right ? std::int64_t(FClip.right()) - ox : std::int64_t(ox) - 1 - FClip.left();
    const int c0 = int(std::max<std::int64_t>(cLo, 0));
    const int c1 = int(std::min<std::int64_t>(cHi, w - 1));
    if (y0 >= y1 || c0 > c1)
        return true;

    const auto* pixels = reinterpret_cast<const std::uint32_t*>(source.constBits());
    const qsizetype srcStride = source.bytesPerLine() / 4;
    if (right) {
        // A row of the target at a time across the columns, eight at a time where the processor
        // can. Counted upwards, a column's row j is top + h - 1 - y, that is -y less -(top + h - 1).
        FRowStarts.resize(std::size_t(h));
        for (int j = 0; j < h; ++j)
            FRowStarts[std::size_t(j)] = int(FRows[std::size_t(j)].a * srcStride);
        if (!down) {
            for (int& top : FTops)
                top = -(top + h - 1);
        }
        const TBlendColumns columns = RowBlends().Columns;
        for (int y = y0; y < y1; ++y) {
            columns(FBits + y * FStride + ox + c0, pixels + c0, FTops.data() + c0, FRowStarts.data(),
                FAlphas.data() + c0, c1 - c0 + 1, down ? y : -y, h);
        }
        return true;
    }
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* out = FBits + y * FStride;
        for (int c = c0; c <= c1; ++c) {
            const std::uint32_t alpha = FAlphas[std::size_t(c)];
            const int top = FTops[std::size_t(c)];
            const int j = down ? y - top : top + h - 1 - y;
            if (alpha == 0 || unsigned(j) >= unsigned(h))
                continue;
            std::uint32_t p = pixels[FRows[std::size_t(j)].a * srcStride + c];
            if (alpha < 256)
                p = Mul256(p, alpha);
            BlendOver256(out[right ? ox + c : ox - 1 - c], p);
        }
    }
    return true;
}
