#pragma once
// The small routines of the scripts' value vocabulary: type words and result types of variables,
// and numbers written with a chosen decimal separator.

#include <QString>
#include <QStringView>

#include <cstdint>

// "NUMBER" 2, "STRING" 3, "OBJECT" 6 without regard to case; 0 for any other word.
std::uint8_t VarTypeOfName(QStringView Name);
// The type a variable made for a formula result gets: text and object stay, all else is a number.
std::uint8_t VarTypeOfResult(std::uint8_t Type);
// General format with at most 15 significant digits, every "." and "," made Separator (","
// when it is empty): 2.5 with ";" gives "2;5".
QString FormatDecimalText(double Value, const QString& Separator);
