/*
 * Paints a list of rectangles in one colour and opacity, all shifted by a common origin. The first
 * and last rectangles give the selection's end points, so their order in the list matters.
 */
#include "richtext/engine/DocumentSelection.h"

#include <QColor>
#include <QPainter>

void TDocumentSelection::Clear()
{
    FList.clear();
    FOrigin = QPointF();
}

void TDocumentSelection::Draw(QPainter& Canvas) const
{
    if (FList.isEmpty())
        return;
    // Save and restore keep the opacity from affecting later painting.
    Canvas.save();
    Canvas.setOpacity(FOpacity);
    const QColor color = QColor::fromRgba(FColor);
    for (const QRectF& r : FList)
        Canvas.fillRect(r.translated(FOrigin), color);
    Canvas.restore();
}

QPointF TDocumentSelection::GetSelStartPoint() const
{
    return FList.isEmpty() ? QPointF() : FList.first().topLeft() + FOrigin;
}

QPointF TDocumentSelection::GetSelEndPoint() const
{
    return FList.isEmpty() ? QPointF() : FList.last().bottomRight() + FOrigin;
}
