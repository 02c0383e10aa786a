/*
 * Draws a Symbol-font character code as a glyph. Two tables built at compile time give the glyph
 * number and tell whether the code is an operator; the glyph is then loaded at the font size times
 * the surface's scale. Calculate divides the glyph's pixel measures by that scale to get FRect in
 * logical units, and Paint multiplies back to device pixels. Calculate must therefore run for a
 * surface before Paint, and any change of code, size or scale reloads the glyph.
 */
#include "equations/EQSymbolChar.h"

#include "equations/EquationCanvas.h"
#include "equations/EquationIO_p.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"

#include <array>

namespace {

// Symbol-font character code to glyph number; 0 means no glyph.
constexpr std::array<std::uint8_t, 256> MakeGlyphTable()
{
    // Starts as all zeros, so a code that is not listed below has no glyph.
    std::array<std::uint8_t, 256> t {};
    const std::pair<int, int> pairs[] = { { 34, 115 }, { 35, 73 }, { 36, 116 }, { 37, 129 }, { 38, 75 },
        { 39, 74 }, { 42, 92 }, { 43, 89 }, { 45, 90 }, { 47, 93 }, { 58, 94 }, { 60, 124 }, { 61, 125 },
        { 62, 123 }, { 64, 127 }, { 68, 84 }, { 70, 66 }, { 71, 67 }, { 81, 68 }, { 84, 70 }, { 86, 69 },
        { 88, 71 }, { 89, 72 }, { 94, 87 }, { 126, 128 }, { 137, 130 }, { 163, 119 }, { 165, 76 },
        { 171, 23 }, { 172, 22 }, { 173, 24 }, { 174, 21 }, { 175, 25 }, { 176, 77 }, { 177, 134 },
        { 179, 120 }, { 180, 91 }, { 184, 135 }, { 185, 121 }, { 186, 126 }, { 187, 122 }, { 198, 118 },
        { 199, 105 }, { 200, 106 }, { 201, 117 }, { 202, 112 }, { 203, 108 }, { 204, 107 }, { 205, 111 },
        { 206, 109 }, { 207, 110 }, { 208, 86 }, { 209, 85 }, { 217, 113 }, { 218, 114 }, { 219, 102 },
        { 220, 101 }, { 221, 103 }, { 222, 100 }, { 223, 104 } };
    for (const auto& [code, glyph] : pairs)
        t[std::size_t(code)] = std::uint8_t(glyph);
    // The lowercase letters follow one another: 97 gives glyph 40 and 122 gives 65.
    for (int code = 97; code <= 122; ++code)
        t[std::size_t(code)] = std::uint8_t(code - 57);
    return t;
}

// A std::uint8_t index cannot pass the 256 entries, so the lookups need no range check.
constexpr std::array<std::uint8_t, 256> GlyphTable = MakeGlyphTable();

// Each code marked here also has a glyph in GlyphTable; keep it so when adding one, since the mark
// just shifts a drawn glyph.
constexpr std::array<bool, 256> MakeOperatorTable()
{
    std::array<bool, 256> t {};
    // * + - / : < = > and the congruence, similarity, inequality, equivalence and approximation
    // signs, plus-minus, times, divide, perpendicular and "contains".
    for (int code : { 39, 42, 43, 45, 47, 58, 60, 61, 62, 64, 94, 126, 163, 177, 179, 180, 184, 185, 186, 187 })
        t[std::size_t(code)] = true;
    // Arrows; intersection to "not an element of"; and, or; double arrows.
    for (int code = 171; code <= 175; ++code)
        t[std::size_t(code)] = true;
    for (int code = 199; code <= 207; ++code)
        t[std::size_t(code)] = true;
    for (int code = 217; code <= 223; ++code)
        t[std::size_t(code)] = true;
    return t;
}

constexpr std::array<bool, 256> OperatorTable = MakeOperatorTable();

} // namespace

TEQSymbolChar::TEQSymbolChar(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 10;
}

int TEQSymbolChar::GlyphOfCharCode(std::uint8_t ACode)
{
    return GlyphTable[ACode];
}

bool TEQSymbolChar::IsOperatorCode(std::uint8_t ACode)
{
    return OperatorTable[ACode];
}

void TEQSymbolChar::UpdateCharID()
{
    FCharID = GlyphOfCharCode(FCharCode);
}

void TEQSymbolChar::CharFields(TEqFields& AFields)
{
    AFields.Byte(FCharCode);
    AFields.Int(FFontHeight);
    AFields.Bool(FLockFontSize, TTextTruth::LowByte);
}

void TEQSymbolChar::SetCharCode(std::uint8_t Value)
{
    if (Value == FCharCode)
        return;
    FCharCode = Value;
    // The glyph number has to be chosen first, because LoadSymbol works from FCharID and not from
    // the code.
    UpdateCharID();
    LoadSymbol();
}

void TEQSymbolChar::SetFontSize(float Value)
{
    if (Value == FFontSize)
        return;
    // The base class stores the new size before LoadSymbol reads it.
    TEquationItem::SetFontSize(Value);
    LoadSymbol();
}

void TEQSymbolChar::LoadSymbol()
{
    // The old glyph goes first, so a code without a glyph leaves none behind.
    FSymbol.reset();
    if (FCharID <= 0)
        return;
    // Size 12 at scale 2 loads a glyph of size 24, whose measures are later divided by 2.
    FSymbol = CreateSymbolObject(FCharID, FFontSize * FScaleFactor);
    FSymbol->AlignHorizonToZero();
}

float TEQSymbolChar::GetSymbolWidth() const
{
    return FSymbol ? FSymbol->Width() / FScaleFactor : 0;
}

void TEQSymbolChar::Calculate(TDibCanvas& ACanvas)
{
    // Reading stored fields sets FCharID without loading anything, so the first layout loads the
    // glyph here.
    if (ACanvas.ScaleFactor() != FScaleFactor || !FSymbol) {
        FScaleFactor = ACanvas.ScaleFactor();
        LoadSymbol();
    }
    const double x = FBasePoint.x();
    const double y = FBasePoint.y();
    if (FSymbol) {
        // Puts the glyph's baseline on the element's base point, in line with the text beside it.
        const double top = y - FSymbol->Baseline() / FScaleFactor;
        // A glyph 20 pixels wide at scale 2 with FSpace 3 takes 13 units.
        FRect = QRectF(QPointF(x, top),
            QPointF(x + GetSymbolWidth() + FSpace, top + FSymbol->Height() / FScaleFactor));
        return;
    }
    // Without a glyph the element keeps a box one text line high and FSpace wide, which Paint
    // passes to the draw-region handler.
    const double top = y - ACanvas.BaselineLocal();
    FRect = QRectF(QPointF(x, top), QPointF(x + FSpace, top + ACanvas.TextHeight()));
}

void TEQSymbolChar::Paint(TDibCanvas& ACanvas)
{
    if (!FSymbol) {
        CallDrawRegion(FRect);
        return;
    }
    // Device pixels of the surface, its origin included, as the surrounding text is drawn.
    const double lead = IsOperator() ? FSpace / 2 : 0;
    // An operator at left 50 with FSpace 4, origin 0 and scale 2 is drawn at pixel 104: half the
    // space goes before it and half stays after.
    const QPointF at((FRect.left() + lead + ACanvas.OriginX()) * FScaleFactor, (FRect.top() + ACanvas.OriginY()) * FScaleFactor);
    FSymbol->Draw(ACanvas.Canvas(), at, RGBToAlphaColor(FColor), 1);
}
