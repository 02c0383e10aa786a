#pragma once
// The tables of the everyday hints: "CommWords.oda", the headwords of the English-Vietnamese
// dictionary's hand-made list with their sounds; "GrammarSum.oda", grammar points with the units
// they come from; and "Phrases.oda", short phrases with their situations and spoken sounds.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TPhraseRecord {
    QString Situation;
    QString Phrase;
    QByteArray Sound;
};

struct TCommonWord {
    QString Word;
    std::int32_t SoundPos { 0 };
    std::uint8_t ID { 0 };
};
bool WriteCommonWordTable(const QString& path, const QString& work, const std::vector<TCommonWord>& words,
    QString& error);

// Code: three digits of the grammar unit and the part; Content: a document packed as its memo
// stores it.
struct TGrammarPoint {
    QString Code;
    QByteArray Content;
};
bool WriteGrammarTable(const QString& path, const QString& work, const std::vector<TGrammarPoint>& points,
    QString& error);

// The situation and phrase are 8-bit memos whose letters above 255 are character references;
// the sound a memo of its own.
bool WritePhraseTable(const QString& path, const QString& work, const std::vector<TPhraseRecord>& records,
    QString& error);

// Writes the three tables into DATA; EVDic.oda must be there already.
bool WriteEverydayHints(const QString& source, const QString& data, QStringList& made, QString& error);
