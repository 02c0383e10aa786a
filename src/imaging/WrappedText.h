#pragma once
// Line breaking of plain text for a rectangle of a drawing surface (the multi-line edit box keeps
// the result as its lines) and drawing of text word-wrapped into a rectangle.

#include "foundation/DataStringList.h"

#include <QRect>
#include <QString>

class TDibCanvas;

// Horizontal or vertical place of text in its rectangle.
enum class TTextAlign { Center, Leading, Trailing };

// Breaks Text into lines of Rect's width less Margin on both sides, measured on Canvas. One item a
// line: its text (ending in CR LF where a CR ended it) and, as data, the offset where it begins
// in Text; an empty text gives one empty line at 0. Words are never split, a word wider than the
// line overflows it, spaces stay at the end of the line they follow and LF breaks nothing. Unless
// Unlimited, only the lines that fit Rect's height in steps of LineHeight are made and Text is
// cut where the first line that does not fit would begin.
TDataStringList WrapLines(TDibCanvas& Canvas, QString& Text, const QRect& Rect, int Margin, float LineHeight,
    bool Unlimited);

// Draws Text word-wrapped into Rect at the surface's text colour, clip and origin, one line every
// LineHeightPts points (at 96 units an inch), or every TextHeight when it is 0. Lines below Rect
// are drawn too.
void DrawWrappedText(TDibCanvas& Canvas, const QRect& Rect, int Margin, int LineHeightPts, const QString& Text,
    TTextAlign Align);

// Text that fits Width on Canvas: the text itself, or as much of it as fits followed by "…", so
// that a cut line shows it goes on.
QString ElideText(TDibCanvas& Canvas, const QString& Text, float Width);
