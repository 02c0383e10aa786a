#pragma once
// String and number-text helpers of the formula functions. Positions count from 1, as in the
// formulas that call them.

#include <QString>

#include <cstdint>

// The text count times in a row; empty for a count of 0 or less.
QString StrRepeat(const QString& text, int count);
QString StrSpaces(int count);
// The first or last n characters, the whole text when shorter, empty for n of 0 or less.
QString StrLeft(const QString& text, int n);
QString StrRight(const QString& text, int n);
// count characters from index (below 1 counts as 1), cut at the end of the text.
QString StrMid(const QString& text, int index, int count);
// target with its characters from index on replaced one for one by source's; the length stays.
// An index outside 1 to target's length gives target unchanged.
QString StrOverwrite(const QString& source, const QString& target, int index);
// Eight capital hexadecimal digits, no prefix.
QString IntToHex8(std::uint32_t value);
// Eight "0" or "1" for the bits of the low byte, highest bit first.
QString ByteToBinStr(std::uint32_t value);
