#pragma once
// The rest of the files that the program checks for in its Data folder: the tables whose content
// comes with later work (empty, with their fields), the quick tips, the illustration index, the
// program's three font families, and placeholders for the formats still to come. KyGUI.rsf, the
// bitmap fonts and the music are written by their own writers.

#include <QString>
#include <QStringList>

// Writes into DATA from SOURCE/tables; appends the files made to made.
bool WriteDataFiles(const QString& source, const QString& data, QStringList& made, QString& error);
