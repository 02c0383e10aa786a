#pragma once
// The demo pictures of the Data folder: a few small pictures drawn here, each kept as a DEX
// picture in the memo "Picture" of a record whose "Word" names it, as the browser over a table
// shows them.

#include <QString>
#include <QStringList>

// Writes "DemoPictures.odf" and its memo file into DATA; appends the files made to made.
bool WriteDemoPictures(const QString& data, QStringList& made, QString& error);
