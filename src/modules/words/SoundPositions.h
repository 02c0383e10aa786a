#pragma once
// Where the dictionaries' pronunciation sounds and illustrations lie: a sound position names one
// record of one of six sound volumes of the data folder, and a file below the content server's
// base address; an illustration number names a record of the illustrations database and a file
// on the server.

#include <QByteArray>
#include <QString>

#include <cstdint>

class TODFFile;

inline constexpr int SoundVolumeCount = 6;
inline constexpr std::int32_t SoundsPerVolume = 25000;

// 1 for positions 1 ... 25000, 2 for 25001 ... 50000, and so on to 5; every other value (0, a
// negative one, or one above 125000) lies in volume 6.
int SoundVolumeOf(std::int32_t APos);
// The record of the position in its volume: APos - (volume - 1) x 25000. Below 1 for a position
// that no volume holds.
std::int64_t SoundRecordOf(std::int32_t APos);
// "EDS01.oda" ... "EDS06.oda".
QString SoundVolumeName(int AVolume);
// The "Sound" memo of record ARecord of an open volume; empty for no table, a record it does not
// hold, or a record without a sound.
QByteArray SoundOfVolume(TODFFile* ATable, std::int64_t ARecord);

// Below the server's base address: "DicSounds/" + p div 1000 in at least 3 digits + "/" + p in at
// least 8 digits + ".mp3" ("DicSounds/040/00040123.mp3"); empty for a position below 1.
QString ServerSoundPath(std::int32_t APos);
// "Illustrations/" + i in at least 5 digits + ".dex"; empty for a number below 1.
QString ServerPicturePath(std::int32_t AIndex);

// The sound position an embedded sound object names in its id text: the decimal before the
// first "-" ("40123-2" is 40123); 0 when that is no number.
std::int32_t SoundPosOfObjectText(const QString& AText);
