#pragma once
// The two English dictionaries of the Data folder: EVDic.oda from the hand-made word list of
// content/words, EEDic.oda from Debian's WordNet 3.0 (its most frequent words and every headword
// of the first), with pronunciations from espeak-ng, the irregular forms of WordNet's exception
// lists as referring entries, and sound positions shared by both. WordNet's licence is copied
// beside them.

#include <QString>
#include <QStringList>

// The English-English dictionary's share of WordNet: its most frequent words.
inline constexpr int EEDicFrequentWords = 3000;

bool WriteDictionaries(const QString& source, const QString& data, QStringList& made, QString& error);
