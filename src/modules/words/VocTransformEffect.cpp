/*
 * Draws a widget's upright picture turned and scaled about FCentre. Each setter returns early on
 * an unchanged value; otherwise it asks for a repaint or, for the reach, for a new bounding
 * rectangle. draw() reads the stored values, and what it paints must stay inside
 * boundingRectFor().
 */
#include "modules/words/VocTransformEffect.h"

#include <QPainter>
#include <QTransform>

TTransformEffect::TTransformEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void TTransformEffect::SetAngle(float value)
{
    if (value == FAngle)
        return;
    FAngle = value;
    update();
}

void TTransformEffect::SetScale(float value)
{
    if (value == FScale)
        return;
    FScale = value;
    update();
}

void TTransformEffect::SetCentre(QPointF value)
{
    if (value == FCentre)
        return;
    FCentre = value;
    update();
}

void TTransformEffect::SetReach(float value)
{
    if (value == FReach)
        return;
    FReach = value;
    updateBoundingRect();
}

QRectF TTransformEffect::boundingRectFor(const QRectF& rect) const
{
    return rect.adjusted(-FReach, -FReach, FReach, FReach);
}

void TTransformEffect::draw(QPainter* painter)
{
    if (FAngle == 0 && FScale == 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (picture.isNull())
        return;
    // The source's top-left lies at offset in the painter's coordinates, the widget's origin
    // where the source rectangle says.
    const QPointF origin = QPointF(offset) - sourceBoundingRect(Qt::LogicalCoordinates).topLeft();
    const QPointF centre = origin + FCentre;
    QTransform t;
    // A point passes these steps last to first: centre to the origin, scale, turn, back. With
    // centre (10, 0), scale 2 and angle 90, (11, 0) becomes (1, 0), (2, 0), (0, 2) and at last
    // (10, 2).
    t.translate(centre.x(), centre.y());
    t.rotate(FAngle);
    t.scale(FScale, FScale);
    t.translate(-centre.x(), -centre.y());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setTransform(t, true);
    painter->drawPixmap(offset, picture);
    painter->restore();
}
