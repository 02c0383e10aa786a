#pragma once
// Rectangles joined into one outline through Clipper (polyclipping), drawn as a painter path:
// the tracker's hot region of every item of one label.

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <memory>

class QPainter;

namespace ClipperLib {
class Clipper;
}

class TClipperPath {
public:
    enum class TPathClipType { pctIntersection, pctUnion, pctDifference, pctXor };

    TClipperPath();
    ~TClipperPath();
    TClipperPath(const TClipperPath&) = delete;
    TClipperPath& operator=(const TClipperPath&) = delete;

    // A closed four-point subject path, coordinates rounded.
    void AddRectangle(const QRectF& R);
    // The solution polygons as closed figures, shifted by (shift, shift); empty when Clipper
    // refuses the work.
    QPainterPath Solution(TPathClipType AType, double shift = 0) const;
    // Stroked with ABrush, shifted by half its width; nothing on failure.
    void DrawPath(QPainter& ACanvas, TPathClipType AType, float AOpacity, const QPen& ABrush) const;
    void FillPath(QPainter& ACanvas, TPathClipType AType, float AOpacity, const QBrush& ABrush) const;

private:
    std::unique_ptr<ClipperLib::Clipper> FClipper;
};
