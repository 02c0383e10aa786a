#pragma once
// Routines that the whole program shares: the process count, the connection test and the
// content server's address (from the transfer library), the program's version, and two small
// text and table routines.

#include "shell/transfer/Connection.h"

#include <QString>

#include <cstdint>

class TODFFile;

// Points added to every document font, and the base of the paragraph scale (2 + 12) / 12.
inline constexpr std::int16_t DocumentFontOffset = 2;
// Whether the dictionary screens speak a looked-up word by themselves ("AutoSpeak").
extern bool AutoSpeakEnabled;

// The number of running processes whose executable file name equals the file-name part of
// AName, ignoring ASCII case; this process counts too when its name matches. 0 when the
// processes cannot be listed.
int CountProcessesByName(const QString& AName);

// "major.minor" of the program's version, and (major << 16) | minor taken back from that text
// (0 when it does not have two parts).
QString GetExeVersionText();
int GetExeVersionNumber();

// The text without the drawing surface's marks: every "~" code goes whole, as FormatCodeLength
// measures it ("~C00A000apple" gives "apple"), and every "\" goes with the one character after it.
QString StripFormatMarks(const QString& AText);
// Whether the table has a field of that name (ignoring case) whose type code is AType.
bool IsFieldOfType(const TODFFile* ATable, const QString& AName, std::uint8_t AType);
