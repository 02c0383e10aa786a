#pragma once
// The demo document of the Data folder, "Demo.etf": a short lesson holding one object of every
// kind (picture, sound, caption, text box, drawing, equation) and a link; and the Vietnamese-
// English dictionary's template "VEDic.itf", the format tables its entries are shown with.

#include <QString>
#include <QStringList>

// Writes DATA/Demo.etf and DATA/VEDic.itf; appends the files made to made.
bool WriteDemoDocument(const QString& data, QStringList& made, QString& error);
