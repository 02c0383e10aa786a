#pragma once
// The rest of the files that the program checks for in its Data folder: the tables whose content
// comes with later work (empty, with their fields), the quick tips, the program's three font
// families, and placeholders for the formats still to come. KyGUI.rsf, the bitmap fonts, the
// music and the illustration index are written by their own writers.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class TODFFile;
class TODFStructure;

// Writes into DATA from SOURCE/tables; appends the files made to made.
bool WriteDataFiles(const QString& source, const QString& data, QStringList& made, QString& error);

// A table made in the work folder, packed into DATA as name. fill, when given, adds the records.
bool WritePackedTable(const QString& name, std::unique_ptr<TODFStructure> structure, const QString& data,
    const QTemporaryDir& work, const std::function<bool(TODFFile&)>& fill, QStringList& made, QString& error);
