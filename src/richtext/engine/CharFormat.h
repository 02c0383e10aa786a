#pragma once
// The character-format record stored as it is in documents and on the clipboard, with the two
// requests that change formats: a face replacement and a system-style font description.

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>

class TByteReader;
class TByteWriter;

// Bits of ftAttr; the other bits are kept as stored.
inline constexpr std::uint8_t caBold = 0x01;
inline constexpr std::uint8_t caItalic = 0x02;
inline constexpr std::uint8_t caHotLink = 0x08;

// The byte layout, little-endian, 84 bytes:
//   offset size field
//        0   51 ftFaceName        8-bit text, zero-terminated, at most 50 characters
//       51    2 ftHeight          signed, points
//       53    1 ftAttr            caBold, caItalic, caHotLink
//       54    4 ftColor           0x00BBGGRR
//       58    2 ftShadow          signed offset, 0 = none
//       60    4 ftShadColor
//       64    2 ftScale           signed per cent, 0 read as 100
//       66    2 ftScript          > 0 superscript, < 0 subscript
//       68    2 ftUnderline       0 none, 1 ... 14 the underline styles
//       70    4 ftUnderlineColor
//       74    2 ftStrikethrough   0 none, 1 single, 2 double
//       76    4 ftStrikeColor
//       80    4 ftReserved        signed; a loaded table sets it to the format's position
struct TCharFormat {
    static constexpr std::size_t Size = 84;
    static constexpr std::size_t FaceNameSize = 51;
    static constexpr std::uint16_t MaxFaceName = 50;

    // Field by field; the reader's failure flag tells whether all 84 bytes were there.
    static TCharFormat Read(TByteReader& r);
    void Write(TByteWriter& w) const;

    QString FaceName() const;
    // Cut at 50 characters, written in the 8-bit code page; the rest of the field is zeroed.
    void SetFaceName(QStringView name);
    bool Bold() const { return (ftAttr & caBold) != 0; }
    bool Italic() const { return (ftAttr & caItalic) != 0; }
    bool HotLink() const { return (ftAttr & caHotLink) != 0; }

    // Byte for byte, every field; SameCharFormat is the equality the tables use.
    friend bool operator==(const TCharFormat&, const TCharFormat&) = default;

    std::array<std::uint8_t, FaceNameSize> ftFaceName {};
    std::int16_t ftHeight { 0 };
    std::uint8_t ftAttr { 0 };
    std::uint32_t ftColor { 0 };
    std::int16_t ftShadow { 0 };
    std::uint32_t ftShadColor { 0 };
    std::int16_t ftScale { 0 };
    std::int16_t ftScript { 0 };
    std::uint16_t ftUnderline { 0 };
    std::uint32_t ftUnderlineColor { 0 };
    std::uint16_t ftStrikethrough { 0 };
    std::uint32_t ftStrikeColor { 0 };
    std::int32_t ftReserved { 0 };
};

// Two stored face names equal ignoring letter case, compared within their 51 bytes.
bool SameFaceName(const std::array<std::uint8_t, TCharFormat::FaceNameSize>& a,
                  const std::array<std::uint8_t, TCharFormat::FaceNameSize>& b);

// Equal as the format tables see it: faces ignoring case, and the colour of a decoration only
// where the decoration is present; ftReserved is not compared.
bool SameCharFormat(const TCharFormat& a, const TCharFormat& b);

// A request to replace a face (TEditorFonts::ChangeFontName). A negative Bold or Italic keeps the
// attribute, 0 clears and a positive value sets it; a negative Underline or Strikethrough keeps
// the decoration; OldSize and Size of 0 or less are not used.
struct TChangeFont {
    QString OldName;
    QString NewName;
    std::int32_t OldSize { 0 };
    std::int32_t Bold { -1 };
    std::int32_t Italic { -1 };
    std::int32_t Underline { -1 };
    bool Redraw { false };
    std::uint32_t UnderlineColor { 0 };
    std::int32_t Strikethrough { -1 };
    std::uint32_t StrikeColor { 0 };
    std::int32_t Size { 0 };
};

// A font described in the manner of a system logical font.
struct TFontTypeEx {
    std::int32_t lfHeight { 0 };
    std::int32_t lfWidth { 0 };
    std::int32_t lfWeight { 0 };
    std::uint8_t lfItalic { 0 };
    std::uint8_t lfUnderline { 0 };
    std::uint8_t lfStrikeOut { 0 };
    std::uint8_t lfCharSet { 0 };
    std::uint8_t lfOutPrecision { 0 };
    std::uint8_t lfClipPrecision { 0 };
    std::uint8_t lfQuality { 0 };
    std::uint8_t lfPitchAndFamily { 0 };
    QString lfFaceName; // at most 32 characters
    std::uint32_t lfColor { 0 };
    std::int32_t lfShadow { 0 };
    std::uint32_t lfShadColor { 0 };
    std::int32_t lfScale { 0 };
    std::int32_t lfScript { 0 };
    std::uint8_t lfHotLink { 0 };
    std::uint32_t lfUnderlineColor { 0 };
    std::uint32_t lfStrikeColor { 0 };
};
