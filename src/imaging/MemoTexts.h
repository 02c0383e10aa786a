#pragma once
// Plain texts and pictures kept in memo fields of a table: UTF-16, 8-bit and UTF-8 texts (packed
// with zlib or not) and bitmaps. Each routine takes a table component, a record number counted
// from 1 and a memo field name; a closed table or a number outside 1 ... Reccount gives the empty
// result (readers) or stores nothing (writers). Readers leave the table on record Num.

#include "foundation/Result.h"

#include <QImage>
#include <QString>

#include <cstdint>

class TODFFile;
class TODFObj;

// The open table moved to record Num, or null when the component or the number is refused.
TODFFile* MemoTableAt(TODFObj* todf, int Num);

// Stores a non-empty text as a UTF-16 memo (style 7) with its terminating zero; an empty text
// stores nothing. False when nothing was stored (refused, empty or the store failed).
bool WriteMemoUnicodeText(TODFObj* todf, int Num, const QString& AName, const QString& AText);
// The memo's bytes as UTF-16 text up to its first zero character.
QString ReadMemoUnicodeText(TODFObj* todf, int Num, const QString& AName);
// Style 7 as ReadMemoUnicodeText; any other style is inflated first (a memo that does not
// inflate reads as empty).
QString ReadPackedMemoText(TODFObj* todf, int Num, const QString& AName);
// The memo's bytes up to the first zero byte, each byte the character of the same code.
QString ReadMemoAnsiText(TODFObj* todf, int Num, const QString& AName);
// The memo's bytes as UTF-8, cut at the first zero character.
QString ReadMemoUtf8Text(TODFObj* todf, int Num, const QString& AName);
// Style 16 as ReadMemoUtf8Text; any other style is inflated first.
QString ReadPackedMemoUtf8Text(TODFObj* todf, int Num, const QString& AName);
// The picture the platform codecs decode from the memo's bytes: null when the memo is empty (or
// the record is not there), an error when its bytes do not decode.
[[nodiscard]] Result<QImage> ReadMemoBitmap(TODFObj* todf, int Num, const QString& AName);
// Only on a table open for reading and writing: stores the bitmap as JPEG at quality (style 5)
// when it encodes. False when nothing was stored.
bool WriteMemoBitmap(TODFObj* todf, int Num, const QString& AName, const QImage& bitmap, std::uint16_t quality);
