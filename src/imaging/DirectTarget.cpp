#include "imaging/DirectTarget.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

TDirectTarget TDirectTarget::Of(QPainter& painter)
{
    TDirectTarget target;
    if (!painter.isActive())
        return target;
    QPaintDevice* device = painter.device();
    // A widget's painter draws on an image behind the widget: the window's, or the picture that
    // the widget is rendered into.
    QPaintEngine* engine = painter.paintEngine();
    if (device && device->devType() != QInternal::Image && engine && engine->type() == QPaintEngine::Raster)
        device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return target;
    auto* image = static_cast<QImage*>(device);
    // Writing into shared pixel data would detach it away from the painter.
    if (image->format() != QImage::Format_ARGB32_Premultiplied || !image->isDetached())
        return target;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return target;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())
        || std::fabs(t.dx()) > 1.0e6 || std::fabs(t.dy()) > 1.0e6)
        return target;
    target.Dx = int(t.dx());
    target.Dy = int(t.dy());
    target.Clip = image->rect();
    // The part of the image given to the painter, in the image's pixels.
    if (const QRegion system = engine ? engine->systemClip() : QRegion(); !system.isEmpty()) {
        if (system.rectCount() > 1)
            return target;
        target.Clip &= system.boundingRect();
    }
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        if (region.rectCount() > 1)
            return target;
        target.Clip &= region.boundingRect().translated(target.Dx, target.Dy);
    }
    target.Opacity = std::clamp(painter.opacity(), 0.0, 1.0);
    target.Bits = reinterpret_cast<std::uint32_t*>(image->bits());
    target.Stride = image->bytesPerLine() / 4;
    return target;
}
