#pragma once
// The dictionaries' pronunciations as the content server offers them: the six sound volumes
// (packed tables, one MP3 sound a record in the memo "Sound"), the single sounds below
// "DicSounds/", and the release file of the data folder that names the volumes' expected sizes.

#include "modules/words/DictRelease.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// A volume at path: record k holds sounds[k - 1] (an empty one leaves its memo empty); work is
// a folder for the table before packing.
bool WriteSoundVolume(const QString& path, const QString& work, const std::vector<QByteArray>& sounds, QString& error);

// The release file at path, one line a size that is not 0.
bool WriteDictRelease(const QString& path, const TDictReleaseSizes& sizes, QString& error);

// The positions of n spoken words, the most common first: six equal bands, one a volume, so
// that volume 1 holds the most common words and every volume holds some.
std::vector<std::int32_t> SpreadSoundPositions(int n);

// The words spoken by espeak-ng (en-us) without the silence around them, as MP3; an empty block
// for a word it does not speak. Encoded on several threads.
std::vector<QByteArray> WordSounds(const QStringList& words);

// Below folder ("OrvApps/Kyvel/DicSounds" of the server): the six volumes EDS01.oda ... EDS06.oda
// holding the sounds at their positions, and each sound alone as ppp/pppppppp.mp3. sizes
// receives the volumes' sizes.
bool WriteSoundFiles(const QString& folder, const QString& work, const std::vector<std::int32_t>& positions,
    const std::vector<QByteArray>& sounds, TDictReleaseSizes& sizes, QStringList& made, QString& error);
