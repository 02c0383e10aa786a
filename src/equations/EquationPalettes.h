#pragma once
// The equation editor's eleven palettes: for each tool button (by its tag) the element it inserts,
// as a kind code and its parameters for TEquationModel::AddItem. The form inserts from these
// tables and contentgen draws each button's picture from them, so a button shows what it inserts.

#include <QStringView>

#include <cstdint>
#include <span>

struct TPaletteEntry {
    // 0: the button inserts nothing.
    std::uint8_t Kind { 0 };
    std::uint8_t Para1 { 0 };
    std::uint8_t Para2 { 0 };
    std::uint8_t Para3 { 0 };

    bool Inserts() const { return Kind != 0; }
};

// In the order of the form's palette buttons.
enum class TEquationPaletteId {
    Texts,
    Symbols,
    Signs,
    Fractions,
    Sums,
    Brackets,
    Polys,
    Sets,
    SpecChars,
    Arrows,
    SpecArrows,
};
inline constexpr int EquationPaletteCount = 11;

struct TEquationPalette {
    TEquationPaletteId Id;
    // The image list's name on the form ("dexText", ...).
    QStringView Name;
    // One entry a tool button, the tag being the index.
    std::span<const TPaletteEntry> Entries;
};

std::span<const TEquationPalette> EquationPalettes();
const TEquationPalette& EquationPalette(TEquationPaletteId AId);
// The entry of a tag; the empty entry for a tag outside the palette.
TPaletteEntry PaletteEntry(TEquationPaletteId AId, int ATag);
