#pragma once
// What equation elements do on the drawing surface beyond its own operations: set the font size
// they measure with, and fill or stroke a path given in device pixels (the surface's origin applied, so
// glyphs stay with the text drawn around them).

#include <QRectF>
#include <QString>

#include <cstdint>

class TDibCanvas;
class TPathData;

// The surface font's size in points.
float CanvasFontSize(const TDibCanvas& ACanvas);
// Gives the surface font that size; sizes of 0 or below (elements not yet given a size) are ignored.
void SetCanvasFontSize(TDibCanvas& ACanvas, float APoints);
// Draws a text run's text centred at the top of ARect (logical units), as the surface's DrawText
// with dtoCenter and dtoTop does.
void DrawRunText(TDibCanvas& ACanvas, const QRectF& ARect, const QString& AText);
// Fills APath (device pixels) with the opaque form of a stored colour at AOpacity (0 ... 1).
void FillDevicePath(TDibCanvas& ACanvas, const TPathData& APath, std::uint32_t AColor, float AOpacity = 1);
// Strokes APath (device pixels) with a line of AThickness device pixels, opaque.
void StrokeDevicePath(TDibCanvas& ACanvas, const TPathData& APath, std::uint32_t AColor, float AThickness);
