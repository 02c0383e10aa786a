#pragma once
// How the lists of a document's formats draw their rows (the format review and the toolbar's
// pickers): the format's number, its face name drawn in the format itself or a miniature of the
// paragraph, and the outline of the selected row. Rows lie on a white ground, as on a page.

#include <QRectF>

class TDibCanvas;
class TFontItem;
class TOrvListControl;
class TParagraphItem;

namespace formatrows {

// The ground of the rows, a stored RGB colour.
inline constexpr unsigned RowGround = 0xFFFFFF;

// Gives a list of formats its white ground, dark row text and no numbers of its own.
void StyleFormatList(TOrvListControl& list);
// The height of a character format's line (its font built), at least Minimum.
int CharRowHeight(TFontItem& Item, int Minimum);
// The black one-pixel outline at opacity 0.3.
void DrawSelection(TDibCanvas& Canvas, const QRectF& Row);
// "n." in black: its right end at Right and its top at Top, both from the row's corner.
void DrawNumber(TDibCanvas& Canvas, const QRectF& Row, int Number, float Right, float Top);
// "n." in black, centred in the first Width units of the row, its top at Top.
void DrawNumberCentred(TDibCanvas& Canvas, const QRectF& Row, int Number, float Width, float Top);
// The format's face name in the format, its line's top at (X, Y) from the row's corner; clipped
// to the row.
void DrawFaceName(TDibCanvas& Canvas, const QRectF& Row, TFontItem& Item, float X, float Y);
// The paragraph's miniature in Area, Width document pixels standing for its width.
void DrawParagraph(TDibCanvas& Canvas, const QRectF& Area, TParagraphItem& Item, int Width);

} // namespace formatrows
