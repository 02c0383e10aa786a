#pragma once
// Outlines of the framework's rectangle with rounded, bevelled or notched corners, shared by the
// drawing surface and the controls that paint with QPainter directly.

#include "imaging/DibCanvas.h"

#include <QPainterPath>
#include <QRectF>

// The whole outline: radii are limited to half the sides, and a corner is shaped only when it is
// in corners and both radii are above 0.
QPainterPath RectanglePath(const QRectF& r, double xr, double yr, TCorners corners, TCornerType type);
// Only the sides in sides, with the shaped corners next to a drawn side.
QPainterPath RectangleSidesPath(const QRectF& r, double xr, double yr, TCorners corners, TSides sides,
    TCornerType type);
// The part of RectanglePath(r, xr, yr, corners, type) from its top side (or its bottom side) to
// the line y = cut, which lies between the rows of the top corners and those of the bottom ones:
// the same sides and corners through the same points, closed along the line.
QPainterPath RectangleEndPath(const QRectF& r, double xr, double yr, TCorners corners, TCornerType type, bool top,
    double cut);
