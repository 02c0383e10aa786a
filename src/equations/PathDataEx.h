#pragma once
// An editable copy of a vector path in which a curve is one entry holding its two control points,
// so that stretching a glyph moves whole curves by their number in the path; and the screen-angle
// helpers of connectors, path movers and rotations.

#include "equations/PathData.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

struct TPathPointEx {
    TPathPointKind Kind { TPathPointKind::MoveTo };
    QPointF Point;
    QPointF CtrPoint1;
    QPointF CtrPoint2;

    static TPathPointEx Create(TPathPointKind AKind, QPointF APoint) { return { AKind, APoint, {}, {} }; }
    static TPathPointEx CreateCurve(QPointF cp1, QPointF cp2, QPointF APoint)
    {
        return { TPathPointKind::CurveTo, APoint, cp1, cp2 };
    }
};

class TPathDataEx {
public:
    // Replaces the entries by those of APath; a curve's three points become one entry.
    void PathFrom(const TPathData& APath);
    // "M", "L", "C" with their numbers and "Z ", entry after entry (the PathData number form).
    QString GetData() const;
    void SetData(const QString& Value);
    // The entries as path points again.
    TPathData ToPathData() const;

    int Count() const { return int(FPathData.size()); }
    // Index 0 ... Count - 1.
    const TPathPointEx& GetPoints(int Index) const { return FPathData[std::size_t(Index)]; }

    // These ignore an index outside 0 ... Count - 1.
    void MovePointTo(int AIndex, QPointF Pt);
    // Moves the entry's point and, for a curve, both its control points.
    void MoveRelPointTo(int AIndex, double Dx, double Dy);
    void Delete(int AIndex);
    void AddLinePoint(QPointF Pt);
    // The entry at AIndex becomes a line and a line to Pt follows it.
    void InsertLinePoint(int AIndex, QPointF Pt);
    // Moves every entry from first to last (both included, clamped to the entries) by (Dx, Dy).
    void MoveRelPoints(int first, int last, double Dx, double Dy);

private:
    std::vector<TPathPointEx> FPathData;
};

// Screen angles: degrees clockwise from up (0 up, 90 right, 180 down, 270 left).
// Where the ray from (X, Y) at Angle leaves R; (X, Y) itself when it lies outside R.
QPoint GetRectEdgePoint(double Angle, int X, int Y, const QRect& R);
double GetLineAngle(float X1, float Y1, float X2, float Y2);
float GetPointDistance(float X1, float Y1, float X2, float Y2);
