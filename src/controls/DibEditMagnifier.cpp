/*
 * Paints an enlarged piece of the source widget. Setting the centre offset or the scale only
 * stores it and requests a repaint, and paintEvent works out the region afresh from where the
 * glass then stands.
 */
#include "controls/DibEditMagnifier.h"

#include <QImage>
#include <QPainter>

TMagnifierGlass::TMagnifierGlass(QWidget* parent, QWidget* source)
    : QWidget(parent)
    , FSource(source)
{
    // The glass only shows; presses go to what lies below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(80, 40);
}

void TMagnifierGlass::SetZoomRegionCenter(const QPointF& value)
{
    FZoomRegionCenter = value;
    update();
}

void TMagnifierGlass::SetLoupeScale(float value)
{
    // Zero or less becomes 1, since paintEvent divides by this value.
    FLoupeScale = value > 0 ? value : 1.0f;
    update();
}

void TMagnifierGlass::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    const QRectF frame(0.5, 0.5, width() - 1.0, height() - 1.0);
    p.fillRect(rect(), Qt::white);
    if (FSource) {
        // The source point under the glass's centre, in the source's coordinates.
        const QPointF centre = QPointF(width() / 2.0, height() / 2.0);
        const QPointF inSource = FSource->mapFromGlobal(mapToGlobal(centre)) + FZoomRegionCenter;
        const QImage* image = SourceImage ? SourceImage() : nullptr;
        QImage grabbed;
        float scale = SourceScale ? SourceScale() : 1.0f;
        // Without a ready picture the widget is grabbed, and the grab's own pixel ratio replaces
        // the scale.
        if (!image || image->isNull()) {
            grabbed = FSource->grab().toImage();
            image = &grabbed;
            scale = float(grabbed.devicePixelRatio());
        }
        const double w = width() / FLoupeScale;
        const double h = height() / FLoupeScale;
        // An 80 by 40 glass at 1.5 shows about 53 by 27 units, or 107 by 53 pixels at scale 2.
        const QRectF from((inSource.x() - w / 2) * scale, (inSource.y() - h / 2) * scale, w * scale, h * scale);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), *image, from);
    }
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(frame);
}
