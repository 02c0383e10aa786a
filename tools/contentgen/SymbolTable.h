#pragma once
// The symbol glyph table "Symbols.oda": outlines of free TrueType fonts and of glyphs drawn here
// point by point, as the list in content/symbols names them.

#include <QString>
#include <QStringList>

bool WriteSymbolTable(const QString& source, const QString& data, QStringList& made, QString& error);
