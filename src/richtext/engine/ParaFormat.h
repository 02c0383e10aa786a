#pragma once
// The paragraph-format record stored as it is in documents, its parts (indents, borders, bullet,
// tab stops), the default format and the tab-stop routines shared with the dialogs and the ruler.
// Indents, the bullet indent and tab positions are inches; spacing and border distances points.

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>

class TByteReader;
class TByteWriter;

// One tab stop, 11 bytes: tbPosition f64 (0), tbAlign u8 (8: 0 left, 1 centre, 2 right,
// 3 decimal, 4 bar), tbLeader u8 (9: 0 none, 1 dots, 2 dashes, 3 underline), tbDefault u8
// (10: an automatic stop rather than one the user set).
struct TTab {
    static constexpr std::size_t Size = 11;
    static TTab Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    friend bool operator==(const TTab&, const TTab&) = default;

    double tbPosition { 0 };
    std::uint8_t tbAlign { 0 };
    std::uint8_t tbLeader { 0 };
    std::uint8_t tbDefault { 0 };
};

// The set stops come first in ascending position; the rest are automatic, half an inch apart.
inline constexpr int TabCount = 51;
using TTabArray = std::array<TTab, TabCount>;

// 24 bytes: inFirst (0), inLeft (8), inRight (16). inFirst is relative to inLeft.
struct TIndent {
    static TIndent Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    friend bool operator==(const TIndent&, const TIndent&) = default;

    double inFirst { 0 };
    double inLeft { 0 };
    double inRight { 0 };
};

// Marks in the high four bits of beStyle; the low four bits are the line kind (0 none, 1-5 solid
// of that width, 6-10 the double, dotted and mixed lines).
inline constexpr std::uint8_t BorderBoxMark = 0x10;
inline constexpr std::uint8_t BorderShadowMark = 0x20;

// 13 bytes: beStyle u8 (0), beSpace f64 points (1), beColor u32 (9).
struct TBorderEdge {
    static TBorderEdge Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    friend bool operator==(const TBorderEdge&, const TBorderEdge&) = default;

    std::uint8_t beStyle { 0 };
    double beSpace { 0 };
    std::uint32_t beColor { 0 };
};

// 52 bytes: btLeft (0), btTop (13), btRight (26), btBottom (39).
struct TBorder {
    static TBorder Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    bool HasLine() const;
    friend bool operator==(const TBorder&, const TBorder&) = default;

    TBorderEdge btLeft;
    TBorderEdge btTop;
    TBorderEdge btRight;
    TBorderEdge btBottom;
};

// 68 bytes:
//   offset size field
//        0    1 blPresent
//        1   51 blFaceName   8-bit text, zero-terminated, at most 50 characters
//       52    1 blChar       symbol number of the glyph
//       53    2 blSize       signed points, 0 or less means 12
//       55    4 blColor
//       59    1 blHanging    the bullet hangs left of the text; no first-line indent
//       60    8 blIndent     f64 inches, the area the bullet is centred in
struct TBullet {
    static constexpr std::size_t FaceNameSize = 51;
    static TBullet Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    QString FaceName() const;
    void SetFaceName(QStringView name);
    friend bool operator==(const TBullet&, const TBullet&) = default;

    std::uint8_t blPresent { 0 };
    std::array<std::uint8_t, FaceNameSize> blFaceName {};
    std::uint8_t blChar { 0 };
    std::int16_t blSize { 0 };
    std::uint32_t blColor { 0 };
    std::uint8_t blHanging { 0 };
    double blIndent { 0 };
};

// Kinds in the low 16 bits of ptLineSpacing; the high 16 bits are points for lsAtLeast and
// lsExactly and tenths of the multiple for lsMultiple.
enum TLineSpacingKind : std::uint16_t {
    lsSingle,
    lsOneAndHalf,
    lsDouble,
    lsAtLeast,
    lsExactly,
    lsMultiple,
};

// The paragraph format, 722 bytes, also the record of the paragraph-table section:
//   offset size field
//        0   24 ptIndent
//       24    1 ptAlign        stored only; the alignment in the format bytes is the one used
//       25   52 ptBorder
//       77    4 ptShading      0xFFFFFF means none
//       81   68 ptBullet
//      149  561 ptTabs         51 TTab
//      710    2 ptBefore       u16 points
//      712    2 ptAfter        u16 points
//      714    4 ptLineSpacing  kind | amount << 16
//      718    4 ptReserved     signed
struct TParaFormat {
    static constexpr std::size_t Size = 722;
    static TParaFormat Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    friend bool operator==(const TParaFormat&, const TParaFormat&) = default;

    TIndent ptIndent;
    std::uint8_t ptAlign { 0 };
    TBorder ptBorder;
    std::uint32_t ptShading { 0 };
    TBullet ptBullet;
    TTabArray ptTabs {};
    std::uint16_t ptBefore { 0 };
    std::uint16_t ptAfter { 0 };
    std::uint32_t ptLineSpacing { 0 };
    std::int32_t ptReserved { 0 };
};

inline constexpr std::uint32_t NoShading = 0xFFFFFF;

// The factor of lsMultiple spacing from its stored amount. The paragraph dialog stores the
// multiple times ten and older documents a whole multiple: above 10 are tenths (15 is 1.5), 1 to
// 9 whole multiples, and 10 is a single line, as the dialog writes it; 0 counts as single too.
double LineSpacingMultiple(std::uint16_t Amount);

// The format of a new paragraph: no indents, justified, no borders (2 points of space), no
// shading, the default bullet (not present, "Symbol" 183, hanging, 0.3 inch) and reset tabs.
TParaFormat DefaultParaFormat();
TBullet DefaultBullet();
// An edge of style 0, 2 points of space and colour 0.
TBorderEdge DefaultBorderEdge();

// Tab-stop routines on a table of 51 entries.
bool SameTabPosition(double A, double B);
// Sets a stop at Position; the entry index it now occupies.
int AddTabStop(TTabArray& Tabs, double Position, std::uint8_t Align, std::uint8_t Leader);
void DeleteTabStop(TTabArray& Tabs, double Position);
void ResetTabStops(TTabArray& Tabs);
// The number of set stops (those before the first automatic one).
int SetTabCount(const TTabArray& Tabs);
