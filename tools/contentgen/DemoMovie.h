#pragma once
// The demo film of the movies screen: DATA/Movies/Demo.avi (drawn frames as Motion-JPEG, the
// lines spoken by espeak-ng as PCM), with the same lines as Demo.Eng.srt, Demo.smi and Demo.ass.

#include <QString>
#include <QStringList>

// Reads SOURCE/movies/Demo.tsv; appends the files made to made.
bool WriteDemoMovie(const QString& source, const QString& data, QStringList& made, QString& error);
