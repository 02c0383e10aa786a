#pragma once
// What each kind code of the editing model's AddItem inserts: the element, made and set from the
// palette entry's parameters, the text runs its rows start with, and the run that is typed into
// next. Most codes are the stored kind codes; 5, 6, 7 and 23 name big operators by their sign.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class TEquationItem;

enum TInsertKind : std::uint8_t {
    ikRun = 1,
    ikFraction = 2,
    ikRoot = 3,
    ikIntegral = 4,
    ikSum = 5,
    ikProduct = 6,
    ikUnion = 7,
    ikSuperscript = 8,
    ikSubscript = 9,
    ikSymbol = 10,
    ikFence = 11,
    ikBars = 12,
    ikMixed = 17,
    ikIntersection = 23,
    ikArrow = 24,
    ikStyledArrow = 25,
    ikEvaluation = 27,
    ikMultiIntegral = 32,
    ikMinMax = 35,
    ikBrace = 36,
    ikSign = 37,
    ikValueBars = 38,
    ikVector = 39,
    ikAngle = 43,
    ikRectangle = 44,
    ikArrowEx = 45,
    ikArc = 47,
};

// The parameters of an insertion: the sign of its table line and the palette entry's three bytes
// (a flag is any value but 0).
struct TInsertParams {
    std::uint8_t CharCode { 0 };
    std::uint8_t Para1 { 0 };
    std::uint8_t Para2 { 0 };
    std::uint8_t Para3 { 0 };
};

// When a row of the new element starts with a text run.
enum class TRunWhen : std::uint8_t {
    Never,
    Always,
    Para1,
    Para2,
    Para3,
    // Arrows and braces: with text style (Para1) 2 or more; empty, to be typed into, for style 2.
    Label,
};

struct TInsertRun {
    TRunWhen When { TRunWhen::Never };
    // Empty: a placeholder to type into.
    std::u16string_view Text {};
};

// Where typing goes after the insertion.
enum class TInsertEdit : std::uint8_t {
    // A symbol: the edit box closes and the current row stays.
    None,
    // The new element is the text run.
    Self,
    // The run of row 0 (or row 2), whose row becomes the current row.
    Row0,
    Row2,
    // Arrows and braces: nothing for text style 0, the lower run for style 2, the upper one else.
    ByTextStyle,
};

struct TInsertion {
    std::uint8_t Kind;
    std::unique_ptr<TEquationItem> (*Make)(const TInsertParams&);
    // The sign of a big operator; 0 for the other kinds.
    std::uint8_t CharCode;
    std::array<TInsertRun, 3> Runs;
    TInsertEdit Edit;
};

// The insertion of a kind code; null for a code that inserts nothing.
const TInsertion* FindInsertion(std::uint8_t AKind);
// Whether row ARow of an insertion starts with a run for these parameters, and its text.
bool RunShown(const TInsertRun& ARun, const TInsertParams& AParams);
std::u16string_view RunText(const TInsertRun& ARun, const TInsertParams& AParams);
