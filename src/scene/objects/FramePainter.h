#pragma once
// The frame painter of the scene's text and background objects: a filled and/or bordered
// rectangle, square or with rounded corners, whose border lies inside the rectangle and never
// spills over a rectangle smaller than itself.

#include "imaging/DibCanvas.h"

#include <QBrush>
#include <QPen>
#include <QRectF>

class QPainter;

// Paints on Canvas with its current matrix. Opacity runs from 0 to 1. The stroke's width is
// changed: a square border leaves it 1, a rounded frame gives it back as it came.
void DrawFilledFrame(QPainter& Canvas, QRectF Rect, QBrush& Fill, QPen& Stroke, bool DoFill, int BorderSize,
    int RoundSize, TCorners Corners, float Opacity);
