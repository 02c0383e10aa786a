#pragma once
// The demo pictures of the Data folder: a few small pictures drawn here, each kept as a DEX
// picture in the memo "Picture" of a record whose "Word" names it, as the browser over a table
// shows them; three of them also as picture files in "Pictures/" for inserting into documents.

#include <QString>
#include <QStringList>

// Writes "DemoPictures.odf", its memo file and the picture files into DATA; appends the files made to made.
bool WriteDemoPictures(const QString& data, QStringList& made, QString& error);
