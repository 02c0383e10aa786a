#pragma once
// Painter helpers of the drawing code: an opacity that holds for one routine, a plain copy for
// pictures drawn at their own size, and a bitmap part drawn as the framework's canvas draws bitmaps.

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

// Opacity is an argument of each routine, not canvas state: the painter's own comes back when
// the scope ends.
class TOpacityScope {
public:
    TOpacityScope(QPainter& p, double opacity)
        : FPainter(p)
        , FOld(p.opacity())
    {
        p.setOpacity(std::clamp(opacity, 0.0, 1.0));
    }
    ~TOpacityScope() { FPainter.setOpacity(FOld); }
    TOpacityScope(const TOpacityScope&) = delete;
    TOpacityScope& operator=(const TOpacityScope&) = delete;

private:
    QPainter& FPainter;
    qreal FOld;
};

// Qt filters a picture smoothly at several times the cost of a plain copy even where nothing is
// scaled; a picture drawn at its own size on whole device pixels looks the same without it. True
// when the source part of image was drawn so; false (nothing drawn) when target scales it.
inline bool DrawUnscaledImage(QPainter& p, const QRectF& target, const QImage& image, const QRectF& source)
{
    if (p.transform().type() > QTransform::TxTranslate)
        return false;
    const QRectF mapped = p.transform().mapRect(target);
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (std::abs(mapped.width() - source.width()) >= 1e-6 || std::abs(mapped.height() - source.height()) >= 1e-6
        || !whole(mapped.left()) || !whole(mapped.top()))
        return false;
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth)
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Drawn at a point, Qt shrinks a picture by its own pixel ratio: one of ratio 2 would come out
    // half the size, so such a picture is drawn into its exact rectangle instead.
    if (image.devicePixelRatio() != 1)
        p.drawImage(QRectF(target.topLeft(), source.size()), image, source);
    else if (source == QRectF(image.rect()))
        p.drawImage(target.topLeft(), image);
    else
        p.drawImage(target.topLeft(), image, source);
    if (smooth)
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    return true;
}

// The part source of image into target: smooth scaling, an opacity of its own (clamped to 0 ... 1),
// the painter's other settings left as they were.
void DrawBitmapPart(QPainter& canvas, const QImage& image, const QRectF& source, const QRectF& target, float opacity);
