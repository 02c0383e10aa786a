#pragma once
// "Grammars.oda", the grammar units of the demo: for each unit its title, number and two lesson
// documents (with the examples' Vietnamese translations, and a brief one without), stored
// compressed as the editor stores documents in memo fields.

#include <QString>
#include <QStringList>

// Writes DATA/Grammars.oda; appends the file made to made.
bool WriteGrammarLessons(const QString& data, QStringList& made, QString& error);
