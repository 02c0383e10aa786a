#pragma once
// The 200-byte head that every embedded object carries, in memory and at the start of its record
// in the document stream, and its twelve-line text form.

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>

class TByteReader;
class TByteWriter;

// Kind codes of oiStyle.
inline constexpr std::uint16_t osPicture = 1;
inline constexpr std::uint16_t osSound = 3;
inline constexpr std::uint16_t osPictureOld = 5;
inline constexpr std::uint16_t osCaption = 6;
inline constexpr std::uint16_t osDrawing = 7;
inline constexpr std::uint16_t osTextBox = 9;
inline constexpr std::uint16_t osPictureOld2 = 10;
inline constexpr std::uint16_t osEquation = 257;

constexpr bool IsPictureStyle(std::uint16_t style)
{
    return style == osPicture || style == osPictureOld || style == osPictureOld2;
}

// Points, 64-bit floats; 2 each when made.
struct TObjectMargins {
    double omLeft { 2.0 };
    double omTop { 2.0 };
    double omRight { 2.0 };
    double omBottom { 2.0 };
    friend bool operator==(const TObjectMargins&, const TObjectMargins&) = default;
};

// The byte layout, little-endian, 200 bytes:
//   offset size field
//        0    2 oiStyle         kind code (1, 5 and 10 picture, 3 sound, 6 caption, 7 drawing,
//                               9 text box, 257 equation)
//        2    1 oiID            1 ... 255 within the document
//        3  129 oiIDText        8-bit name, zero-terminated, at most 128 characters
//      132    2 oiWidth         pixels before the bitmap scale
//      134    2 oiHeight
//      136    4 oiSize          bytes of kind data after this head
//      140    1 oiLink          the host supplies the data
//      141    2 oiAction        signed; 1 while a sound is on
//      143    2 oiBelowHeight   part of an inline object below the base line
//      145    1 oiFloated
//      146    4 oiPosition      signed; a floating object's top in document pixels
//      150    1 oiLayout        0 left, 1 right
//      151    4 oiData          signed
//      155   32 oiMargins       left, top, right, bottom: 64-bit floats, points
//      187    1 oiWrapText
//      188    4 oiAnchorAt      character index of the anchoring line's start
//      192    1 oiScale         bitmap scale; 0 is read as 1
//      193    1 oiAutoDark
//      194    2 oiReservedWord
//      196    4 oiReserved2     signed
struct TObjectInfo {
    static constexpr std::size_t Size = 200;
    static constexpr std::size_t IDTextSize = 129;
    static constexpr std::uint16_t MaxIDText = 128;

    // Field by field; the reader's failure flag tells whether all 200 bytes were there.
    static TObjectInfo Read(TByteReader& r);
    void Write(TByteWriter& w) const;

    QString IDText() const;
    // Cut at 128 characters, written in the 8-bit code page; the rest of the field is zeroed.
    void SetIDText(QStringView text);

    // The twelve lines of style, id, name, floated, layout, data, wrap, anchor, scale, auto
    // dark and the two reserved fields, joined by CR LF.
    QString ToText() const;
    // A record of all zeros unless the text has at least ten lines; then those fields, marked
    // as linked. Sizes, margins and the position are not part of the form.
    static TObjectInfo FromText(QStringView text);

    friend bool operator==(const TObjectInfo&, const TObjectInfo&) = default;

    std::uint16_t oiStyle { 0 };
    std::uint8_t oiID { 0 };
    std::array<std::uint8_t, IDTextSize> oiIDText {};
    std::uint16_t oiWidth { 0 };
    std::uint16_t oiHeight { 0 };
    std::uint32_t oiSize { 0 };
    bool oiLink { false };
    std::int16_t oiAction { 0 };
    std::uint16_t oiBelowHeight { 0 };
    bool oiFloated { false };
    std::int32_t oiPosition { 0 };
    std::uint8_t oiLayout { 0 };
    std::int32_t oiData { 0 };
    TObjectMargins oiMargins {};
    bool oiWrapText { false };
    std::uint32_t oiAnchorAt { 0 };
    std::uint8_t oiScale { 0 };
    bool oiAutoDark { false };
    std::uint16_t oiReservedWord { 0 };
    std::int32_t oiReserved2 { 0 };
};
using PObjectInfo = TObjectInfo*;

// A record of all zeros (margins included), the state ObjectInfoFromText starts from.
TObjectInfo ZeroObjectInfo();
