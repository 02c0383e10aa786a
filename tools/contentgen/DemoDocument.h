#pragma once
// The demo document of the Data folder, "Demo.etf": a short lesson holding one object of every
// kind (picture, sound, caption, text box, drawing, equation) and a link.

#include <QString>
#include <QStringList>

// Writes DATA/Demo.etf; appends the files made to made.
bool WriteDemoDocument(const QString& data, QStringList& made, QString& error);
