#pragma once
// Where the drawing surface's inline "~" codes end, for routines that step over them without
// drawing (the mark stripper, the list's prefix search): "~C" takes its colour along, "~P" its
// two paragraph letters, every other code is the tilde and one character.

#include <QString>
#include <QStringView>

// The length of the code whose "~" stands at text[at]: 8 for "~C" and six hexadecimal digits,
// up to 4 for "~P" and its letters, 2 for any other, 1 for a "~" that ends the text. A "~C"
// without six digits after it is a code of two, so "~Cgrapefruit" keeps its word.
qsizetype FormatCodeLength(QStringView text, qsizetype at);

// The text without the codes it begins with.
QStringView WithoutLeadingFormatCodes(QStringView text);
