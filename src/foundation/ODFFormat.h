#pragma once
// The bytes of a table file: header (current 126-byte form and the older 28-byte one), field
// descriptors, memo references and type codes, with the reader and writer of the table's head.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class TByteReader;
class TByteWriter;

inline constexpr std::uint32_t ODFVersion3 = 0x00030000;
inline constexpr std::uint32_t ODFDatabaseVersion = 0x00010000;
inline constexpr std::size_t ODFHeaderSize = 126;
inline constexpr std::size_t ODFHeaderV2Size = 28;
inline constexpr std::size_t ODFFieldSize = 18;
inline constexpr std::size_t ODFDescriptionSize = 101;
inline constexpr std::size_t MemoFieldSize = 10;
// hdfOffset is a u16, so header and descriptors never take more bytes than this.
inline constexpr std::size_t ODFMaxHeadSize = 0xFFFF;
inline constexpr std::uint8_t ODFHasMemoFlag = 0xFF;
inline constexpr std::uint16_t ODFStylePacked = 1;

// Field type codes; the comment gives the accessor letter.
enum TODFFieldType : std::uint8_t {
    ftString = 0,   // fs, declared width 1..255
    ftChar = 1,     // fc
    ftByte = 2,     // fb
    ftWord = 3,     // fw
    ftInteger = 4,  // fi
    ftLongInt = 5,  // fl
    ftReal = 6,     // fr, 6-byte real
    ftLogical = 7,  // flog
    ftDate = 8,     // fd
    ftMemo = 9,     // fm
    ftDouble = 10,  // fe
    ftUnicode = 11, // fu, 2 x declared characters
};
inline constexpr std::uint8_t ftLastType = ftUnicode;

// Width in bytes of a fixed-width type; 0 for the two text types (their width is declared)
// and for codes this system does not know.
constexpr std::uint8_t FieldTypeWidth(std::uint8_t type)
{
    switch (type) {
    case ftChar: case ftByte: case ftLogical: return 1;
    case ftWord: case ftInteger: return 2;
    case ftLongInt: case ftDate: return 4;
    case ftReal: return 6;
    case ftDouble: return 8;
    case ftMemo: return 10;
    default: return 0;
    }
}

// What a memo holds (mfStyle).
enum TMemoStyle : std::uint8_t {
    msNone = 0,
    msText = 1,
    msFmtText = 2,
    msBitmap = 3,
    msData = 4,
    msJpeg = 5,
    msUserData = 6,
    msUnicode = 7,
    msWave = 8,
    msDex = 9,
    msCFText = 10,
    msCUText = 11,
    msPng = 12,
    msMp3 = 13,
    msUtf8 = 16,
    msCUtf8 = 17,
};

// "(None)", "(Text)", ... "(CUtf8)"; "(Unknown)" for a code outside the list.
QString MemoStyleName(std::uint8_t code);

// The 10-byte reference of a memo field into the memo file (or into a packed table).
struct TMemoField {
    std::uint8_t mfStyle { 0 };
    std::uint8_t mfReserved { 0 };
    std::uint32_t mfPosition { 0 };
    std::uint32_t mfSize { 0 };

    bool HasData() const { return mfSize != 0 && mfPosition != 0; }
    // p must hold MemoFieldSize bytes.
    static TMemoField Load(const std::uint8_t* p);
    void Store(std::uint8_t* p) const;
    bool operator==(const TMemoField&) const = default;
};

// Header of a current-form table, and the in-memory header of an older one.
struct TODFHeader {
    std::uint32_t hdVersion { ODFVersion3 };
    std::uint32_t hdDatabaseVersion { ODFDatabaseVersion };
    std::uint16_t hdStructSize { std::uint16_t(ODFHeaderSize) };
    std::uint32_t hdfDeleteds { 0 };
    std::uint16_t hdfStyle { 0 };
    std::uint32_t hdfRecNum { 0 };
    std::uint16_t hdfOffset { std::uint16_t(ODFHeaderSize) };
    std::uint16_t hdfRecSize { 1 };
    std::uint8_t hdfHasMemo { 0 };
    std::array<std::uint8_t, ODFDescriptionSize> hdfDescription {};

    bool operator==(const TODFHeader&) const = default;
};

// The 28-byte header of an older table, as it stands in the file.
struct TODFHeaderV2 {
    std::array<std::uint8_t, 13> hdfCode {};
    std::uint32_t hdfDeleteds { 0 };
    std::uint16_t hdfReserved { 0 };
    std::uint32_t hdfRecNum { 0 };
    std::uint16_t hdfOffset { std::uint16_t(ODFHeaderV2Size) };
    std::uint16_t hdfRecSize { 1 };
    std::uint8_t hdfHasMemo { 0 };

    // True for the oldest signature "QV Database File", whose text runs over bytes 13 to 16.
    bool IsQV() const;
    static TODFHeaderV2 Tellopor();
    static TODFHeaderV2 QV();
    bool operator==(const TODFHeaderV2&) const = default;
};

// One 18-byte field descriptor.
struct TODFField {
    std::array<std::uint8_t, 11> ofName {};
    std::uint8_t ofType { 0 };
    std::uint32_t ofPosition { 0 };
    std::uint8_t ofLength { 0 };
    std::uint8_t ofDecimal { 0 };

    bool operator==(const TODFField&) const = default;
};

// The 43-byte index block of a packed table, after its descriptors.
inline constexpr std::size_t ODAHeaderSize = 43;
struct TODAHeader {
    std::uint8_t hdaIndexed { 0 };                        // 1: records in the order of an index
    std::array<std::uint8_t, 16> hdaIndexFieldname {};    // 8-bit, zero-terminated
    std::uint8_t hdaIndexCaseSensitive { 0 };
    std::uint8_t hdaIndexAdvanced { 0 };
    std::uint32_t hdaAddressTableOfset { 0 };
    std::uint32_t hdaDataOfset { 0 };
    std::uint32_t hdaVersion { 2 };
    std::uint32_t hdaReserved1 { 0 };
    std::uint32_t hdaReserved2 { 0 };
    std::uint32_t hdaReserved3 { 0 };

    bool operator==(const TODAHeader&) const = default;
};

// hdaVersion of the files this system writes; from it on a memo's stored size counts 12 bytes
// more than its data, as a one-block memo in a memo file does.
inline constexpr std::uint32_t ODAVersion2 = 2;

// Reads the index block of a packed table. blockPosition is where it lies (hdfOffset), recNum the
// table's hdfRecNum and fileSize the size of the file: the position table and the first record
// must lie after the block and inside the file.
Result<TODAHeader> ReadODAHeader(std::span<const std::byte> block, std::uint64_t blockPosition,
                                 std::uint32_t recNum, std::uint64_t fileSize);
QByteArray WriteODAHeader(const TODAHeader& header);
// hdaIndexFieldname as text, each byte the character of the same code, at most 15 characters.
QString ODAIndexFieldName(const TODAHeader& header);

// Header and descriptors of a table as read: an older table comes converted to the current
// header, with its own 28 bytes kept for writing back.
struct TODFTableLayout {
    std::uint16_t Version { 3 }; // 3 current form, 2 older form
    TODFHeader Header;
    TODFHeaderV2 OldHeader;      // only for Version 2
    std::vector<TODFField> Fields;

    bool Packed() const { return Version == 3 && Header.hdfStyle == ODFStylePacked; }
};

enum class TODFLayoutRead {
    ByStyle,   // hdfStyle 1 is read as a packed table, whose records have variable length
    Ordinary,  // every table is read as an ordinary one (a table inside a larger file)
};

// Reads the header and the descriptors from the table's first bytes. head must hold at least
// hdfOffset bytes (ODFMaxHeadSize always suffice, or the whole table when it is shorter);
// tableSize is the number of bytes from the table's start to the end of its file, which the
// records of an ordinary table must fit into.
Result<TODFTableLayout> ReadTableLayout(std::span<const std::byte> head, std::uint64_t tableSize,
                                        TODFLayoutRead mode = TODFLayoutRead::ByStyle);

// Descriptor reader and writer (18 bytes at the current position).
TODFField ReadField(TByteReader& reader);
void WriteField(TByteWriter& writer, const TODFField& field);

// The 126-byte header.
QByteArray WriteHeader(const TODFHeader& header);
// The 28-byte older header; a "QV Database File" signature is written whole over bytes 0 to 16.
QByteArray WriteHeader(const TODFHeaderV2& header);
// The header in the form the table was read in: for an older table its 28 bytes with the
// deleted count and the record count of the current header.
QByteArray WriteHeader(const TODFTableLayout& layout);
// Header followed by the descriptors, as a new table begins.
QByteArray WriteTableHead(const TODFHeader& header, std::span<const TODFField> fields);
