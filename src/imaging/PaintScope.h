#pragma once
// Painter helpers of the drawing code: an opacity that holds for one routine, and a bitmap part
// drawn as the framework's canvas draws bitmaps.

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <algorithm>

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

// The part source of image into target: smooth scaling, an opacity of its own (clamped to 0 ... 1),
// the painter's other settings left as they were.
void DrawBitmapPart(QPainter& canvas, const QImage& image, const QRectF& source, const QRectF& target, float opacity);
