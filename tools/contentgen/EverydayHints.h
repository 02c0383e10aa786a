#pragma once
// The tables of the everyday hints: "CommWords.oda", the headwords of the English-Vietnamese
// dictionary's hand-made list with their sounds; "GrammarSum.oda", grammar points with the units
// they come from; and "Phrases.oda", short phrases with their situations and spoken sounds.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct TPhraseRecord {
    QString Situation;
    QString Phrase;
    QByteArray Sound;
};

// The situation and phrase are 8-bit memos whose letters above 255 are character references;
// the sound a memo of its own.
bool WritePhraseTable(const QString& path, const QString& work, const std::vector<TPhraseRecord>& records,
    QString& error);

// Writes the three tables into DATA; EVDic.oda must be there already.
bool WriteEverydayHints(const QString& source, const QString& data, QStringList& made, QString& error);
