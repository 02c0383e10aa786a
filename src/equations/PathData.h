#pragma once
// A vector path as the program's stored glyphs and shapes describe it: a list of points, each a
// move, a line, one of the three points of a cubic curve or a close; read from and written as SVG
// path text, and turned into a QPainterPath for filling. Unlike QPainterPath it keeps a close as a
// point of its own, so points can be addressed by their number in the path.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <vector>

class QTransform;

enum class TPathPointKind { MoveTo, LineTo, CurveTo, Close };

struct TPathPoint {
    TPathPointKind Kind { TPathPointKind::MoveTo };
    QPointF Point;
};

class TPathData {
public:
    TPathData() = default;
    explicit TPathData(QStringView svg) { SetData(svg); }

    // SVG path commands M, L, H, V, C, S, Q, T, A and Z in both their absolute and relative
    // forms; numbers use "." whatever the locale. Text that stops parsing keeps what came before.
    void SetData(QStringView svg);
    // "M x,y L x,y C x,y x,y x,y Z " with the numbers in their shortest form.
    QString Data() const;

    void Clear() { FPoints.clear(); }
    bool IsEmpty() const { return FPoints.empty(); }
    int Count() const { return int(FPoints.size()); }
    const TPathPoint& Points(int index) const { return FPoints[std::size_t(index)]; }
    const std::vector<TPathPoint>& PointList() const { return FPoints; }

    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void CurveTo(QPointF c1, QPointF c2, QPointF end);
    // Closes the figure: a close point at the figure's start, which becomes the current point.
    void ClosePath();
    // Appends the points of another path.
    void AddPath(const TPathData& other);
    // An elliptic arc about centre with radii, from startAngle sweeping sweepAngle degrees
    // (clockwise on screen), as cubic curves; starts with a line from the current point, or a
    // move when the path is empty.
    void AddArc(QPointF centre, QPointF radii, double startAngle, double sweepAngle);

    // The rectangle of every point but the closes (control points included); empty at (0, 0)
    // for a path without points.
    QRectF GetBounds() const;
    void Translate(double dx, double dy);
    void Scale(double sx, double sy);
    void ApplyMatrix(const QTransform& m);

    // The outline for QPainter, filled with the non-zero rule as the glyphs are drawn.
    QPainterPath ToPainterPath() const;

private:
    QPointF LastPoint() const;
    QPointF FigureStart() const;

    std::vector<TPathPoint> FPoints;
};

// Number text for path data and other stored geometry: a single-precision value widened to double,
// in up to 15 significant digits, with "." as decimal separator.
QString PathNumber(float v);
