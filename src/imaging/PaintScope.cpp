/*
 * Draws part of a picture with smooth scaling and its own opacity between a painter save and
 * restore.
 */
#include "imaging/PaintScope.h"

void DrawBitmapPart(QPainter& canvas, const QImage& image, const QRectF& source, const QRectF& target, float opacity)
{
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.setOpacity(std::clamp(double(opacity), 0.0, 1.0));
    canvas.drawImage(target, image, source);
    canvas.restore();
}
