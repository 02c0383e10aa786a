#pragma once
// TFontID: the 136-byte font record stored beside an equation (in the equation file, at the head
// of the buffer form and in a document's equation object), and its conversions to a Qt font.
//
//   offset size field
//        0  129 ftFaceName   8-bit family name, zero-terminated; at most 50 characters written
//      129    1 ftBold       Boolean
//      130    1 ftItalic     Boolean
//      131    1 ftUnderline  Boolean, written 0 and ignored when applied
//      132    4 ftSize       i32 point size

#include <QFont>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t FontIDSize = 136;

struct TFontID {
    std::array<std::uint8_t, 129> ftFaceName {};
    bool ftBold { false };
    bool ftItalic { false };
    bool ftUnderline { false };
    std::int32_t ftSize { 0 };

    // The record's 136 bytes.
    std::array<std::byte, FontIDSize> Bytes() const;
    // From at least 136 bytes; a shorter span gives the empty record.
    static TFontID FromBytes(std::span<const std::byte> bytes);
};

// Family cut to 50 characters (Latin-1, "?" for other characters), size rounded half to even,
// bold and italic; underline off.
TFontID FontToFontID(const QFont& AFont);
// Family, size, weight and slant together; underline and strike-out off.
void SetFontIDToFont(const TFontID& AFontID, QFont& AFont);
