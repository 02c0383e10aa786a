#pragma once
// Painting of laid-out lines and of paragraph and box borders: PaintEditorLine draws the line in
// the document's current-line record (shading, text runs with highlight and marks, objects, tab
// leaders, bullet, border); the border routines draw edge styles, shadows and style samples.
// Text and objects are placed in layout pixels and scale themselves; every line drawn here is
// multiplied by the scale.

#include "richtext/engine/ParaFormat.h"

#include "foundation/IntRect.h"

#include <QRectF>

#include <cstdint>

class QPainter;
class TEditorProcessor;
class TEditorInfo;
class TParagraphItem;

// The line in eiCurrentLine() with its top at Y; its height (16 more than MoreHeight for a line
// never measured), 0 and nothing drawn without a paragraph.
int PaintEditorLine(QPainter& Canvas, int Y, TParagraphItem* Para, TEditorInfo& Info);
// ALength characters from AStart on the base line Y.
void DrawLineText(QPainter& Canvas, int Y, int AStart, int ALength, TParagraphItem* Para, TEditorInfo& Info);

// The space an edge's line style takes (low four bits of the style byte).
int GetEdgeWidth(std::uint8_t Style);
void DrawBorderEdges(QPainter& Canvas, const TIntRect& Rect, const TBorder& Border, float Scale);
// Codes 1-8 a box of that line style, 9 and 10 the two three-dimensional boxes; others nothing.
void DrawBoxBorder(QPainter& Canvas, const TIntRect& Rect, int Code, std::uint32_t Colour, float Scale);
void DrawBorderShadow(QPainter& Canvas, const TIntRect& Rect, bool WithBottom, float Scale);
// Count lines of thickness Scale at Y, Y + 1, ... from X1 to X2, all scaled.
void DrawHorzLines(QPainter& Canvas, float X1, float X2, float Y, int Count, float Scale);
// The sample of line style Kind + 1 across Rect.
void DrawBorderStyleSample(QPainter& Canvas, int Kind, const QRectF& Rect, float Scale);
