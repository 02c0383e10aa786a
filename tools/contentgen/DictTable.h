#pragma once
// A dictionary table: the records of an English dictionary put in the order of the dictionary's
// key comparison (homonyms by their number) and packed, so that the program's look-ups can
// binary-search it by headword.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

struct TDictRecord {
    QString Word;
    std::uint8_t Ord { 0 };
    // Document streams, each compressed as a memo of a document; empty for none.
    QByteArray Meanings;
    QByteArray Header;
    QByteArray Footer;
    QString Root;
    std::int32_t SoundPos { 0 };
    std::uint32_t Attributes { 0 };
    // 8-bit text, one derived word a line.
    QByteArray Sames;
};

// Field widths of both dictionaries.
inline constexpr int DictWordWidth = 80;
inline constexpr int DictRootWidth = 80;

enum class TDictKind { EnglishVietnamese, EnglishEnglish };

// Writes the packed table at path (the English-Vietnamese one has the memo "Sames"), the records
// sorted first; work is a folder for the table before packing.
bool WriteDictionaryTable(const QString& path, const QString& work, std::vector<TDictRecord> records, TDictKind kind,
    QString& error);

// A document stream as its memo stores it: compressed with zlib.
QByteArray PackDocument(const QByteArray& stream);
