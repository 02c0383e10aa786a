#pragma once
// How scene objects write and read the values of their property texts: booleans "1"/"0", numbers
// with two decimals and ".", rectangles joined by ",", lists ended by character 27, colours as
// "$00" and six hexadecimal digits (blue, green, red), digests as lower-case MD5 hex.
//
// Number texts never go through the user's locale: "." is the decimal separator everywhere, so a
// scene written on one machine reads the same on every other.

#include "foundation/IntRect.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// The separator of the list texts.
inline constexpr char16_t AttrListSeparator = 27;

QString BoolToAttr(bool Value);
// False only for a text that begins with "0"; the empty text is true.
bool AttrToBool(QStringView Text);

// Fixed notation with two decimals, rounded to 9 significant digits first; a value with more than
// 9 digits before the point in exponent form ("1.23456789E+09").
QString FloatToAttr(double Value);
// What a label or text field shows of a number: general format of at most 15 significant digits
// (exponent form only beyond them or below 0.00001, with at least two exponent digits), every "."
// and "," then replaced by Separator; an empty Separator counts as ",".
QString FormatDecimalText(double Value, const QString& Separator);
// "." and "," both read as the decimal separator; Default when the text is no number (two
// separators make it none: "1.234,5").
double AttrToFloatDef(QStringView Text, double Default);
inline double AttrToFloat(QStringView Text) { return AttrToFloatDef(Text, 0); }
// The same for a single-precision field: a number beyond its range counts as no number.
float AttrToSingleDef(QStringView Text, float Default);
// A decimal integer (sign allowed, spaces around it allowed) that fits 32 bits, else Default.
std::int32_t AttrToIntDef(QStringView Text, std::int32_t Default);

// Every "." and "," becomes the decimal separator; with Decimals > 0 and a separator after the
// first character, the fraction after the first one is cut or zero-padded to Decimals digits.
QString FloatTextToLocale(QStringView Text, int Decimals);
// The same towards ".", starting from the decimal separator.
QString FloatTextToDot(QStringView Text, int Decimals);

QString RectToAttr(const TIntRect& Rect);
QString RectFToAttr(const QRectF& Rect);
// Parts split at "," and line breaks: 1 to 4 give left, top, right, bottom; a missing or bad
// part gives 0, parts after the fourth are ignored.
TIntRect AttrToRect(QStringView Text);
QRectF AttrToRectF(QStringView Text);

// Every line followed by character 27, the last one too; an empty list gives the empty text.
QString StringsToAttr(const QStringList& List);
// One "Key:Value" line of an object's property text, CR ended, appended to Text.
void AppendAttrLine(QString& Text, const char16_t* Key, const QString& Value);
// Appends every non-empty part between characters 27 (and line breaks); List is not cleared.
void AttrToStrings(QStringView Text, QStringList& List);

// Colours are stored RGB values 0x00BBGGRR.
QString ByteToHex(std::uint32_t Value);
// Hexadecimal digits from left to right, no character checked ("a" counts 42); the value wraps
// at 32 bits.
std::int32_t HexToInt(QStringView Text);
QString ColorToAttr(std::uint32_t Color);
// 0 for a text shorter than 9 characters; characters 4-5, 6-7 and 8-9 are blue, green and red.
std::uint32_t AttrToColor(QStringView Text);

// The lines of a text as a string list takes them: split at CR LF, CR, LF and at separator (when
// not 0); a final empty line is not a line.
QStringList SplitLines(QStringView Text, char16_t Separator = 0);

// MD5 of the characters as 7-bit bytes (a character above 127 counts as "?"), 32 lower-case hex
// digits.
QString TextToMD5Hex(QStringView Text);
