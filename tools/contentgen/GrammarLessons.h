#pragma once
// "Grammars.oda", the grammar units of the demo: for each unit its title, number and two lesson
// documents (with the examples' Vietnamese translations, and a brief one without), stored
// compressed as the editor stores documents in memo fields.

#include <QString>
#include <QStringList>

#include <memory>

class TODFFile;
class TODFStructure;

// The fields: Unit (8-bit text), UnitNum (byte), Content and Brief (memos).
std::unique_ptr<TODFStructure> GrammarTableFields();
// Appends one record a unit to a table of those fields.
bool FillGrammarTable(TODFFile& table);

// The units' titles by record.
QStringList GrammarUnitTitles();

// Writes DATA/Grammars.oda (GrammarTable.cpp); appends the file made to made.
bool WriteGrammarLessons(const QString& data, QStringList& made, QString& error);
