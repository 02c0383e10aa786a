#include "equations/EquationPalettes.h"

#include <array>

namespace {

constexpr std::uint8_t kRun = 1;
constexpr std::uint8_t kFraction = 2;
constexpr std::uint8_t kRoot = 3;
constexpr std::uint8_t kIntegral = 4;
constexpr std::uint8_t kSigma = 5;
constexpr std::uint8_t kProduct = 6;
constexpr std::uint8_t kUnion = 7;
constexpr std::uint8_t kSuper = 8;
constexpr std::uint8_t kSub = 9;
constexpr std::uint8_t kSymbol = 10;
constexpr std::uint8_t kFence = 11;
constexpr std::uint8_t kBars = 12;
constexpr std::uint8_t kMixed = 17;
constexpr std::uint8_t kIntersection = 23;
constexpr std::uint8_t kArrow = 24;
constexpr std::uint8_t kStyledArrow = 25;
constexpr std::uint8_t kEvaluation = 27;
constexpr std::uint8_t kMultiIntegral = 32;
constexpr std::uint8_t kMinMax = 35;
constexpr std::uint8_t kBrace = 36;
constexpr std::uint8_t kSign = 37;
constexpr std::uint8_t kValueBars = 38;
constexpr std::uint8_t kVector = 39;
constexpr std::uint8_t kAngle = 43;
constexpr std::uint8_t kRectangle = 44;
constexpr std::uint8_t kArrowEx = 45;
constexpr std::uint8_t kArc = 47;

constexpr TPaletteEntry None {};
constexpr TPaletteEntry Sym(std::uint8_t code) { return { kSymbol, code }; }

constexpr std::array<TPaletteEntry, 24> kTexts { {
    { kRun },
    { kVector, 2 }, { kVector, 1 }, { kVector, 3 },
    { kAngle },
    None, None, None,
    { kArc, 0 }, { kArc, 1 },
    None, None, None,
    { kValueBars, 1 }, { kValueBars, 2 }, { kValueBars, 3 }, { kValueBars, 4 },
    { kSuper },
    { kSub },
    { kValueBars, 1, 1 }, { kValueBars, 2, 1 },
    { kVector, 1, 1 },
    { kRectangle, 0 }, { kRectangle, 1 },
} };

constexpr std::array<TPaletteEntry, 44> MakeSymbols()
{
    std::array<TPaletteEntry, 44> t {};
    // The Latin letters of the Symbol font are the Greek ones.
    for (int i = 0; i < 26; ++i)
        t[std::size_t(i)] = Sym(std::uint8_t(97 + i));
    const std::uint8_t more[] = { 70, 71, 81, 86, 84, 88, 89, 35, 39, 38, 165, 176 };
    for (int i = 0; i < 12; ++i)
        t[std::size_t(26 + i)] = Sym(more[i]);
    for (int i = 0; i < 6; ++i)
        t[std::size_t(38 + i)] = { kSign, std::uint8_t(3 + i) };
    return t;
}
constexpr std::array<TPaletteEntry, 44> kSymbols = MakeSymbols();

constexpr std::array<TPaletteEntry, 23> kSigns { {
    Sym(43), Sym(45), Sym(180), Sym(42), Sym(47), Sym(58), Sym(60), Sym(163), Sym(61), Sym(185), Sym(187),
    Sym(62), Sym(179), Sym(186), Sym(64), Sym(126), Sym(37), Sym(137),
    { kSign, 0 }, { kSign, 1 }, Sym(177), { kSign, 2 }, Sym(184),
} };

constexpr std::array<TPaletteEntry, 19> kFractions { {
    { kFraction },
    { kMixed },
    { kRoot, 0 }, { kRoot, 1 },
    { kIntegral, 0 }, { kIntegral, 1 },
    { kMultiIntegral, 2, 0, 0 }, { kMultiIntegral, 2, 1, 0 }, { kMultiIntegral, 2, 0, 1 }, { kMultiIntegral, 2, 1, 1 },
    { kMultiIntegral, 3, 0, 0 }, { kMultiIntegral, 3, 1, 0 }, { kMultiIntegral, 3, 0, 1 }, { kMultiIntegral, 3, 1, 1 },
    None, None, None, None, None,
} };

constexpr std::array<TPaletteEntry, 17> kSums { {
    { kSigma, 0, 0 }, { kSigma, 1, 1 },
    { kProduct, 0, 0 }, { kProduct, 1, 1 },
    { kIntersection, 0, 0 }, { kIntersection, 1, 1 },
    { kUnion, 0, 0 }, { kUnion, 1, 1 },
    { kMinMax, 1, 0, 0 }, { kMinMax, 0, 1, 0 }, { kMinMax, 1, 1, 0 },
    { kMinMax, 1, 0, 1 }, { kMinMax, 0, 1, 1 }, { kMinMax, 1, 1, 1 },
    { kMinMax, 1, 0, 2 }, { kMinMax, 0, 1, 2 }, { kMinMax, 1, 1, 2 },
} };

constexpr std::array<TPaletteEntry, 28> kBrackets { {
    // Fences: style, superscript, subscript.
    { kFence, 1, 0, 0 }, { kFence, 1, 1, 0 }, { kFence, 1, 0, 1 }, { kFence, 1, 1, 1 },
    { kFence, 2, 0, 0 }, { kFence, 2, 1, 0 }, { kFence, 2, 0, 1 }, { kFence, 2, 1, 1 },
    { kFence, 3, 0, 0 }, { kFence, 3, 1, 0 }, { kFence, 3, 0, 1 }, { kFence, 3, 1, 1 },
    // Bars: superscript, subscript, bar count.
    { kBars, 0, 0, 0 }, { kBars, 1, 0, 1 }, { kBars, 0, 1, 1 }, { kBars, 1, 1, 1 },
    { kBars, 0, 0, 2 }, { kBars, 1, 0, 2 }, { kBars, 0, 1, 2 }, { kBars, 1, 1, 2 },
    { kEvaluation, 1, 1 },
    { kFence, 6 },
    { kBrace, 0 }, { kBrace, 1 }, { kBrace, 2, 1 }, { kBrace, 3, 1 },
    { kFence, 4 },
    { kFence, 5 },
} };

constexpr std::array<TPaletteEntry, 12> kPolys {};

constexpr std::array<TPaletteEntry, 14> kSets { {
    Sym(199), Sym(200), Sym(204), Sym(203), Sym(206), Sym(207), Sym(205), Sym(202), Sym(217), Sym(218), Sym(34),
    Sym(36), Sym(201), Sym(198),
} };

constexpr std::array<TPaletteEntry, 9> kSpecChars { {
    Sym(68), Sym(209), Sym(208), Sym(94),
    { kStyledArrow, 0 }, { kStyledArrow, 1 }, { kStyledArrow, 2 }, { kStyledArrow, 3 }, { kStyledArrow, 4 },
} };

constexpr std::array<TPaletteEntry, 10> kArrows { {
    Sym(174), Sym(172), Sym(222), Sym(220), Sym(219), Sym(171), Sym(173), Sym(175), Sym(221), Sym(223),
} };

// Arrows: text style, arrow style.
constexpr std::array<TPaletteEntry, 20> kSpecArrows { {
    { kArrow, 0, 1 }, { kArrow, 0, 2 }, { kArrow, 0, 3 },
    { kArrow, 1, 1 }, { kArrow, 2, 1 }, { kArrow, 3, 1 },
    { kArrow, 1, 2 }, { kArrow, 2, 2 }, { kArrow, 3, 2 },
    { kArrow, 1, 3 }, { kArrow, 2, 3 }, { kArrow, 3, 3 },
    { kArrowEx, 0, 1 }, { kArrowEx, 1, 1 }, { kArrowEx, 2, 1 }, { kArrowEx, 3, 1 },
    { kArrowEx, 0, 2 }, { kArrowEx, 1, 2 }, { kArrowEx, 2, 2 }, { kArrowEx, 3, 2 },
} };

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
    if (ATag < 0 || std::size_t(ATag) >= entries.size())
        return {};
    return entries[std::size_t(ATag)];
}
