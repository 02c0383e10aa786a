#pragma once
// Glyphs of the symbol table reshaped to span a rectangle: arrows as long as the text they stand
// over, bars, hats and braces as wide as their content; and the arc and arrow head of the arc
// accent. Rectangles are logical units of the surface; the paths come back in device pixels,
// ready for FillDevicePath.

#include "equations/PathData.h"

#include <QRectF>

class TDibCanvas;

// Glyph numbers of the table that these builders and the elements stretch.
inline constexpr int GlyphRightArrow = 21;
inline constexpr int GlyphLeftArrow = 22;
inline constexpr int GlyphDoubleArrow = 23;
inline constexpr int GlyphBar = 26;
inline constexpr int GlyphHat = 27;
inline constexpr int GlyphArrowHead = 29;
inline constexpr int GlyphHorzBrace = 38;

// Style 2 points left, 3 both ways, any other right.
TPathData GetArrowPath(TDibCanvas& ACanvas, const QRectF& ARect, int AStyle);
TPathData GetBarPath(TDibCanvas& ACanvas, const QRectF& ARect);
TPathData GetHatPath(TDibCanvas& ACanvas, const QRectF& ARect);
TPathData GetBracePath(TDibCanvas& ACanvas, const QRectF& ARect);
// The upper part of the ellipse inscribed in R (device pixels): from 200 degrees, 140 degrees on.
TPathData GetArcPath(const QRectF& R);
// Glyph 29 at the surface's font size, its bounds starting at (0, 0).
TPathData GetArrowHeadPath(TDibCanvas& ACanvas);
