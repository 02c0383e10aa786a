#pragma once
// The dictionaries' pronunciations as the content server offers them: the six sound volumes
// (packed tables, one MP3 sound a record in the memo "Sound"), the single sounds below
// "DicSounds/", and the release file of the data folder that names the volumes' expected sizes.

#include "modules/words/DictRelease.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A volume at path: record k holds sounds[k - 1] (an empty one leaves its memo empty); work is
// a folder for the table before packing.
bool WriteSoundVolume(const QString& path, const QString& work, const std::vector<QByteArray>& sounds, QString& error);

// The release file at path, one line a size that is not 0.
bool WriteDictRelease(const QString& path, const TDictReleaseSizes& sizes, QString& error);
