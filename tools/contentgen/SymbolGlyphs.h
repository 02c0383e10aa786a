#pragma once
// The glyphs that the equation elements stretch by the number of their points: arrows, bar, hat,
// braces, brackets, union and intersection, root, sum, product and integral; and the arrow head
// that must match the arrows' heads. Their commands come
// in the order the stretching assumes (each move, line, curve or close is one point).

#include "equations/PathData.h"

#include <QString>

// Where the glyphs sit in a cell of the fonts' metrics, in design units (y down from the cell top).
struct TGlyphCell {
    double Baseline { 186 };
    // The height of the minus sign's middle: arrows and braces centre on it.
    double Axis { 123 };
};

// The outline of a drawn glyph; empty for a name this list does not have.
TPathData DrawnGlyph(const QString& name, const TGlyphCell& cell);
