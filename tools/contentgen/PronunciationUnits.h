#pragma once
// The pronunciation units: the unit index "Pronuncs.oda" with a drawn thumbnail a unit, and on the
// content server "Pronunciations/PronNNN.oda", each a tracker picture of two sounds whose words
// play their stretch of the spoken word list, and an exercise of sentences read by espeak-ng.

#include <QString>
#include <QStringList>

// From SOURCE/pronunciation/units.tsv: the index into DATA, the unit files into SERVER.
bool WritePronunciationUnits(const QString& source, const QString& data, const QString& server, QStringList& made,
    QString& error);
