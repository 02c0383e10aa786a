#pragma once
// The dictionaries' illustrations: a few dozen pictures drawn here, our own shapes and colours,
// each with its word and the category bits of the picture browser. The content server offers
// them as the database "Illustrations/Illustrations.oda" and as single DEX pictures
// "Illustrations/nnnnn.dex"; the data folder holds the database's word index.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TIllustration {
    QString Word;
    // The picture as DEX data, and the word's meanings as a packed document (may be empty).
    QByteArray Picture;
    QByteArray Meanings;
    std::int32_t SoundPos { 0 };
    std::uint32_t Attr { 0 };
};

// Category bits of the picture browser.
namespace picture_category {
inline constexpr std::uint32_t Birds = 2, Fish = 4, Fruit = 8, Flowers = 16, Nature = 32, HumanBody = 64,
                               Things = 128, Music = 256, Insects = 512, Mammals = 1024, Plants = 4096,
                               Food = 8192, Transportation = 16384, Rodents = 32768,
                               Amphibians = 2048, Prehistorical = 65536;
}

// The database at path, record i holding illustration i (records in the order given), and, when
// index is not empty, its index by "Word" there; work is a folder for the table before packing.
bool WriteIllustrationTable(const QString& path, const QString& work, const std::vector<TIllustration>& pictures,
    const QString& index, QString& error);

// The drawn pictures, in their numbering order (illustration i is element i - 1); words and
// categories only, the pictures drawn as DEX data.
std::vector<TIllustration> DrawIllustrations();
