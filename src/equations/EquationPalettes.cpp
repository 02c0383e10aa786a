/*
 * Holds, as constant tables, what each tool button inserts, and finds an entry by palette and
 * button tag. The position in a table is the tag, so adding, dropping or moving an entry shifts
 * every button behind it. A button that inserts nothing keeps its place with an entry of kind 0.
 * kPalettes joins the tables to their ids and is indexed by the id's value; its spans point at
 * static tables and stay valid while the program runs.
 */
#include "equations/EquationPalettes.h"

#include "equations/EquationInserts.h"

#include <array>

namespace {

// Holds the place of a button that inserts nothing, so that later tags stay right: after three of
// these in kTexts the first arc is tag 8.
constexpr TPaletteEntry None {};
// The character code travels as Para1.
constexpr TPaletteEntry Sym(std::uint8_t code) { return { ikSymbol, code }; }

// Parameters left out are 0. The array length has to match the list: one entry too many does not
// compile, while one too few silently adds a button that inserts nothing.
constexpr std::array<TPaletteEntry, 24> kTexts { {
    { ikRun },
    { ikVector, 2 }, { ikVector, 1 }, { ikVector, 3 },
    { ikAngle },
    None, None, None,
    { ikArc, 0 }, { ikArc, 1 },
    None, None, None,
    { ikValueBars, 1 }, { ikValueBars, 2 }, { ikValueBars, 3 }, { ikValueBars, 4 },
    { ikSuperscript },
    { ikSubscript },
    { ikValueBars, 1, 1 }, { ikValueBars, 2, 1 },
    { ikVector, 1, 1 },
    { ikRectangle, 0 }, { ikRectangle, 1 },
} };

constexpr std::array<TPaletteEntry, 44> MakeSymbols()
{
    // The three loops fill all 26 + 12 + 6 = 44 places: tags 0 to 25 hold codes 97 to 122, tags 26
    // to 37 the codes listed below, and tags 38 to 43 the signs 3 to 8.
    std::array<TPaletteEntry, 44> t {};
    // The Latin letters of the Symbol font are the Greek ones.
    for (int i = 0; i < 26; ++i)
        t[std::size_t(i)] = Sym(std::uint8_t(97 + i));
    const std::uint8_t more[] = { 70, 71, 81, 86, 84, 88, 89, 35, 39, 38, 165, 176 };
    for (int i = 0; i < 12; ++i)
        t[std::size_t(26 + i)] = Sym(more[i]);
    for (int i = 0; i < 6; ++i)
        t[std::size_t(38 + i)] = { ikSign, std::uint8_t(3 + i) };
    return t;
}
// Built at compile time, so an index past the array in MakeSymbols is a compile error.
constexpr std::array<TPaletteEntry, 44> kSymbols = MakeSymbols();

// Signs 0 to 2 are here; 3 to 8 are at the end of kSymbols.
constexpr std::array<TPaletteEntry, 23> kSigns { {
    Sym(43), Sym(45), Sym(180), Sym(42), Sym(47), Sym(58), Sym(60), Sym(163), Sym(61), Sym(185), Sym(187),
    Sym(62), Sym(179), Sym(186), Sym(64), Sym(126), Sym(37), Sym(137),
    { ikSign, 0 }, { ikSign, 1 }, Sym(177), { ikSign, 2 }, Sym(184),
} };

// The multiple integrals go through the four combinations of their last two parameters, first for
// 2 and then for 3. Tags 14 to 18 insert nothing.
constexpr std::array<TPaletteEntry, 19> kFractions { {
    { ikFraction },
    { ikMixed },
    { ikRoot, 0 }, { ikRoot, 1 },
    { ikIntegral, 0 }, { ikIntegral, 1 },
    { ikMultiIntegral, 2, 0, 0 }, { ikMultiIntegral, 2, 1, 0 }, { ikMultiIntegral, 2, 0, 1 }, { ikMultiIntegral, 2, 1, 1 },
    { ikMultiIntegral, 3, 0, 0 }, { ikMultiIntegral, 3, 1, 0 }, { ikMultiIntegral, 3, 0, 1 }, { ikMultiIntegral, 3, 1, 1 },
    None, None, None, None, None,
} };

// From tag 8 on, the first two parameters repeat 1 0, 0 1 and 1 1 for each value of the third, so
// tag 8 + 3 + 2 = 13 is { 1, 1, 1 }.
constexpr std::array<TPaletteEntry, 17> kSums { {
    { ikSum, 0, 0 }, { ikSum, 1, 1 },
    { ikProduct, 0, 0 }, { ikProduct, 1, 1 },
    { ikIntersection, 0, 0 }, { ikIntersection, 1, 1 },
    { ikUnion, 0, 0 }, { ikUnion, 1, 1 },
    { ikMinMax, 1, 0, 0 }, { ikMinMax, 0, 1, 0 }, { ikMinMax, 1, 1, 0 },
    { ikMinMax, 1, 0, 1 }, { ikMinMax, 0, 1, 1 }, { ikMinMax, 1, 1, 1 },
    { ikMinMax, 1, 0, 2 }, { ikMinMax, 0, 1, 2 }, { ikMinMax, 1, 1, 2 },
} };

// Fence and bar entries give their parameters in different orders, so one cannot be copied into
// the other. Fence styles 4 to 6 come without script variants, 6 at tag 21 and 4 and 5 at tags 26
// and 27.
constexpr std::array<TPaletteEntry, 28> kBrackets { {
    // Fences: style, superscript, subscript.
    { ikFence, 1, 0, 0 }, { ikFence, 1, 1, 0 }, { ikFence, 1, 0, 1 }, { ikFence, 1, 1, 1 },
    { ikFence, 2, 0, 0 }, { ikFence, 2, 1, 0 }, { ikFence, 2, 0, 1 }, { ikFence, 2, 1, 1 },
    { ikFence, 3, 0, 0 }, { ikFence, 3, 1, 0 }, { ikFence, 3, 0, 1 }, { ikFence, 3, 1, 1 },
    // Bars: superscript, subscript, bar count.
    { ikBars, 0, 0, 0 }, { ikBars, 1, 0, 1 }, { ikBars, 0, 1, 1 }, { ikBars, 1, 1, 1 },
    { ikBars, 0, 0, 2 }, { ikBars, 1, 0, 2 }, { ikBars, 0, 1, 2 }, { ikBars, 1, 1, 2 },
    { ikEvaluation, 1, 1 },
    { ikFence, 6 },
    { ikBrace, 0 }, { ikBrace, 1 }, { ikBrace, 2, 1 }, { ikBrace, 3, 1 },
    { ikFence, 4 },
    { ikFence, 5 },
} };

// All twelve entries are empty, so tags 0 to 11 exist but insert nothing.
constexpr std::array<TPaletteEntry, 12> kPolys {};

constexpr std::array<TPaletteEntry, 14> kSets { {
    Sym(199), Sym(200), Sym(204), Sym(203), Sym(206), Sym(207), Sym(205), Sym(202), Sym(217), Sym(218), Sym(34),
    Sym(36), Sym(201), Sym(198),
} };

constexpr std::array<TPaletteEntry, 9> kSpecChars { {
    Sym(68), Sym(209), Sym(208), Sym(94),
    { ikStyledArrow, 0 }, { ikStyledArrow, 1 }, { ikStyledArrow, 2 }, { ikStyledArrow, 3 }, { ikStyledArrow, 4 },
} };

constexpr std::array<TPaletteEntry, 10> kArrows { {
    Sym(174), Sym(172), Sym(222), Sym(220), Sym(219), Sym(171), Sym(173), Sym(175), Sym(221), Sym(223),
} };

// Arrows: text style, arrow style.
constexpr std::array<TPaletteEntry, 20> kSpecArrows { {
    { ikArrow, 0, 1 }, { ikArrow, 0, 2 }, { ikArrow, 0, 3 },
    { ikArrow, 1, 1 }, { ikArrow, 2, 1 }, { ikArrow, 3, 1 },
    { ikArrow, 1, 2 }, { ikArrow, 2, 2 }, { ikArrow, 3, 2 },
    { ikArrow, 1, 3 }, { ikArrow, 2, 3 }, { ikArrow, 3, 3 },
    { ikArrowEx, 0, 1 }, { ikArrowEx, 1, 1 }, { ikArrowEx, 2, 1 }, { ikArrowEx, 3, 1 },
    { ikArrowEx, 0, 2 }, { ikArrowEx, 1, 2 }, { ikArrowEx, 2, 2 }, { ikArrowEx, 3, 2 },
} };

// Has to keep the order of TEquationPaletteId, since EquationPalette uses the id as an index:
// Signs is 2 and so must be the third row.
const std::array<TEquationPalette, EquationPaletteCount> kPalettes { {
    { TEquationPaletteId::Texts, u"dexText", kTexts },
    { TEquationPaletteId::Symbols, u"dexSymbols", kSymbols },
    { TEquationPaletteId::Signs, u"dexSigns", kSigns },
    { TEquationPaletteId::Fractions, u"dexFractions", kFractions },
    { TEquationPaletteId::Sums, u"dexSums", kSums },
    { TEquationPaletteId::Brackets, u"dexBrackets", kBrackets },
    { TEquationPaletteId::Polys, u"dexPolys", kPolys },
    { TEquationPaletteId::Sets, u"dexSets", kSets },
    { TEquationPaletteId::SpecChars, u"dexSpecChars", kSpecChars },
    { TEquationPaletteId::Arrows, u"dexArrows", kArrows },
    { TEquationPaletteId::SpecArrows, u"dexSpecArrows", kSpecArrows },
} };

} // namespace

std::span<const TEquationPalette> EquationPalettes()
{
    return kPalettes;
}

const TEquationPalette& EquationPalette(TEquationPaletteId AId)
{
    return kPalettes[std::size_t(AId)];
}

TPaletteEntry PaletteEntry(TEquationPaletteId AId, int ATag)
{
    const std::span<const TPaletteEntry> entries = EquationPalette(AId).Entries;
    // kTexts has 24 entries, so tag 23 is its last and tag 24 already gives the empty entry, whose
    // Inserts() is false.
    if (ATag < 0 || std::size_t(ATag) >= entries.size())
        return {};
    return entries[std::size_t(ATag)];
}
