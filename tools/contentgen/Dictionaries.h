#pragma once
// The two English dictionaries of the Data folder: EVDic.oda from the hand-made word list of
// content/words, EEDic.oda from Debian's WordNet 3.0, with pronunciations from espeak-ng, the
// irregular forms of WordNet's exception lists as referring entries, illustrations and sound
// positions shared by both. WordNet's licence is copied beside them. With a server folder, the
// spoken words' sounds (espeak-ng, as MP3) and the illustrations go there, and the data folder
// gets the release file of their expected sizes.

#include <QString>
#include <QStringList>

// The English-English dictionary holds every WordNet lemma (Full) or its most frequent words
// (Demo); the sounds are made for the hand-made list and the most frequent words in both.
enum class TDictionarySize { Demo, Full };
inline constexpr int EEDicFrequentWords = 3000;

// Full in an optimised build; under the sanitizers of the test build the full one takes minutes,
// and the tests keep their small tables.
TDictionarySize DefaultDictionarySize();

// server is the content server's folder (its "OrvApps/Kyvel" below it), or empty for none.
bool WriteDictionaries(const QString& source, const QString& data, const QString& server, TDictionarySize size,
    QStringList& made, QString& error);
