#pragma once
// What the labels and the check box share: their setters' change test, their alignment as
// drawing flags, the vertical place of wrapped format text, the default caption font and the size
// of a font in points.

#include "imaging/DibFont.h"
#include "imaging/WrappedText.h"

#include <QFont>
#include <QRectF>
#include <QStringView>

class TDibCanvas;

namespace dflabel {

// Stores value in field when it differs; true when it did.
template <class T>
bool Change(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// WordWrap gives dtoWordBreak; Center, Leading, Trailing give dtoCenter, dtoLeft, dtoRight
// across and dtoVCenter, dtoTop, dtoBottom down.
TDibFontDrawTextOptions TextFlags(bool wordWrap, TTextAlign hAlign, TTextAlign vAlign);

// DrawFormatText places only single lines vertically, so wrapped text is measured in a copy of R
// first: Center moves R's top down by half the room left, Trailing puts the text's end on R's
// bottom, Leading keeps R.
void PlaceWrapped(TDibCanvas& canvas, QRectF& r, QStringView text, TDibFontDrawTextOptions flags, TTextAlign vAlign);

// The font a new label or check box starts with.
QFont DefaultFont();

// A font's size in points; a size in pixels counts 0.75 points a pixel.
double FontPoints(const QFont& font);

} // namespace dflabel
