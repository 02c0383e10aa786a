#pragma once
// The expected sizes of the downloadable dictionary files are a setting of the content release:
// a small file of name=value lines in the data folder, written with the content. A volume or an
// illustrations database whose file has another size is absent (partial, or of another release).

#include <QString>

#include <array>
#include <cstdint>

inline const QString DictReleaseFile = QStringLiteral("DicRelease.inf");

// Index 0 ... 5 the sound volumes 1 ... 6, index 6 the illustrations database.
inline constexpr int DictReleaseItems = 7;
inline constexpr int IllustrationsReleaseItem = 6;
using TDictReleaseSizes = std::array<qint64, DictReleaseItems>;

// The name of an item's line: "EDS01" ... "EDS06", "Illustrations".
QString DictReleaseKey(int AItem);
// The sizes of the release file; 0 (absent) for every item it lacks, and for all of them when the
// file is missing, unreadable, larger than a settings file or gives no positive decimal.
TDictReleaseSizes ReadDictReleaseSizes(const QString& AFileName);
