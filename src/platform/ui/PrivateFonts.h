#pragma once
// Font files that the program adds to its own font table for as long as it runs, and removes
// again, by file name.

#include <QString>

// Adds the fonts of a TrueType file; false when the file cannot be read as a font. Adding a file
// that is already added does nothing more.
bool AddPrivateFont(const QString& AFileName);
// Removes the fonts that AddPrivateFont added from that file; nothing for any other file.
void RemovePrivateFont(const QString& AFileName);
// How many files are added now.
int PrivateFontCount();
