#pragma once
// The GUI resource pack KyGUI.rsf of the Data folder: the pictures and sounds that the screens
// take by number, listed in content/gui/items.tsv and drawn here (or kept as PNG beside it).

#include <QString>
#include <QStringList>

// Writes DATA/KyGUI.rsf from SOURCE/gui; appends the file made to made. Needs a QGuiApplication,
// since the icons draw text.
bool WriteGuiResources(const QString& source, const QString& data, QStringList& made, QString& error);
