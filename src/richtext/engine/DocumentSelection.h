#pragma once
// The rectangles that make up a selection or a highlight on screen, painted as one translucent
// colour.

#include "foundation/GeneralTypes.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <cstdint>

class QPainter;

class TDocumentSelection {
public:
    int Count() const { return int(FList.size()); }
    void AddRect(const QRectF& Rt) { FList.append(Rt); }
    QRectF Rect(int Index) const { return FList.at(Index); }
    // Removes the rectangles and puts the origin back at (0, 0).
    void Clear();
    // Fills each rectangle, moved by the origin, in Color at Opacity.
    void Draw(QPainter& Canvas) const;
    // The top-left of the first rectangle and the bottom-right of the last, moved by the origin;
    // (0, 0) when there is none.
    QPointF GetSelStartPoint() const;
    QPointF GetSelEndPoint() const;

    float Opacity() const { return FOpacity; }
    void SetOpacity(float value) { FOpacity = value; }
    // An alpha colour 0xAARRGGBB.
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t value) { FColor = value; }
    QPointF Origin() const { return FOrigin; }
    void SetOrigin(const QPointF& value) { FOrigin = value; }

private:
    QList<QRectF> FList;
    float FOpacity { 0.3f };
    std::uint32_t FColor { RGBToAlphaColor(0xA05000) };
    QPointF FOrigin;
};
