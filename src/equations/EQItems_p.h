#pragma once
// What the element kinds share in their layout and drawing: rectangles by their edges, placing a
// child row, and reading and moving glyph points by their number.

#include "equations/Equation.h"
#include "equations/PathDataEx.h"

#include <QRectF>

#include <initializer_list>

inline QRectF Edges(double l, double t, double r, double b)
{
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// Gives the row its base point (and its font size) and lays it out.
inline void LayRow(TEquation& ARow, TDibCanvas& ACanvas, QPointF At)
{
    ARow.SetBasePoint(At);
    ARow.Invalidate(ACanvas);
}

inline void LayRow(TEquation& ARow, TDibCanvas& ACanvas, QPointF At, float ASize)
{
    ARow.SetFontSize(ASize);
    LayRow(ARow, ACanvas, At);
}

// A limit row laid out where it starts, at its size, when it is shown: its width, or 0.
inline double LayLimit(TEquation& ARow, TDibCanvas& ACanvas, bool AShown, QPointF At, float ASize)
{
    if (!AShown)
        return 0;
    LayRow(ARow, ACanvas, At, ASize);
    return ARow.Width();
}

// A glyph point's coordinates; 0 for a number the outline does not have.
inline double PointX(const TPathDataEx& p, int i)
{
    return i >= 0 && i < p.Count() ? p.GetPoints(i).Point.x() : 0;
}

inline double PointY(const TPathDataEx& p, int i)
{
    return i >= 0 && i < p.Count() ? p.GetPoints(i).Point.y() : 0;
}

inline void MovePoints(TPathDataEx& p, std::initializer_list<int> points, double dx, double dy)
{
    for (int i : points)
        p.MoveRelPointTo(i, dx, dy);
}
