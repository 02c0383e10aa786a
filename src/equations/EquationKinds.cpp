/*
 * Maps stored kind codes to element types through one sorted constant table. Creating an element,
 * naming a code and testing a code all go through Find, so they agree on which codes exist.
 * Several codes may lead to the same type, which lets old data load into current elements.
 */
#include "equations/EquationKinds.h"

#include "equations/EQAccents.h"
#include "equations/EQArrows.h"
#include "equations/EQFences.h"
#include "equations/EQFractions.h"
#include "equations/EQSimpleItems.h"
#include "equations/EQSymbolChar.h"

#include <algorithm>
#include <iterator>

namespace {

// Passes TItemOrigin::Loaded to the constructor, unlike the makers for new insertions, which use
// the default one. One signature for every type lets the table store them as plain pointers.
template <typename T>
std::unique_ptr<TEquationItem> Make()
{
    return std::make_unique<T>(TItemOrigin::Loaded);
}

struct TKind {
    int Code;
    const char* Name;
    std::unique_ptr<TEquationItem> (*Create)();
};

// One line a kind code, in code order; the same table serves the three readers.
constexpr TKind Kinds[] = {
    { 1, "TEQSimpleExpression", &Make<TEQSimpleExpression> },
    { 2, "TEQFraction", &Make<TEQFraction> },
    { 3, "TEQSquareRoot", &Make<TEQSquareRoot> },
    { 4, "TEQIntegral", &Make<TEQIntegral> },
    { 8, "TEQSimpleSuperscript", &Make<TEQSimpleSuperscript> },
    { 9, "TEQSimpleSubscript", &Make<TEQSimpleSubscript> },
    { 10, "TEQSymbolChar", &Make<TEQSymbolChar> },
    { 11, "TEQFence", &Make<TEQFence> },
    { 12, "TEQAbsolute", &Make<TEQAbsolute> },
    { 13, "TEQSimpleVectorEx", &Make<TEQSimpleVectorEx> },  // old data; written as 39
    { 17, "TEQFractionEx", &Make<TEQFractionEx> },
    { 18, "TEQTripleExpression", &Make<TEQTripleExpression> },
    { 19, "TEQSimpleAngle", &Make<TEQSimpleAngle> },     // old data only
    { 20, "TEQSimpleArcEx", &Make<TEQSimpleArcEx> },     // old data; written as 47
    { 21, "TEQSimpleValue", &Make<TEQSimpleValue> },     // old data only
    { 24, "TEQArrow", &Make<TEQArrow> },
    { 25, "TEQSpecialArrow", &Make<TEQSpecialArrow> },
    { 27, "TEQRightIntegral", &Make<TEQRightIntegral> },
    { 32, "TEQMultiIntegral", &Make<TEQMultiIntegral> },
    { 35, "TEQMinMax", &Make<TEQMinMax> },
    { 36, "TEQHorzBracket", &Make<TEQHorzBracket> },
    { 37, "TEQSign", &Make<TEQSign> },
    { 38, "TEQSimpleValueEx", &Make<TEQSimpleValueEx> },
    { 39, "TEQSimpleVectorEx", &Make<TEQSimpleVectorEx> },
    { 42, "TEQSymbolChar", &Make<TEQSymbolChar> },      // old data; written as 10
    { 43, "TEQSimpleAngleEx", &Make<TEQSimpleAngleEx> },
    { 44, "TEQSimpleRect", &Make<TEQSimpleRect> },
    { 45, "TEQArrowEx", &Make<TEQArrowEx> },
    { 47, "TEQSimpleArcEx", &Make<TEQSimpleArcEx> },
};

// Relies on ascending Code order. Code 22 stops at the line for 24, fails the equality test and
// gives null; negative or very large codes give null too.
const TKind* Find(int ACode)
{
    const auto it = std::lower_bound(std::begin(Kinds), std::end(Kinds), ACode,
        [](const TKind& k, int code) { return k.Code < code; });
    return it != std::end(Kinds) && it->Code == ACode ? it : nullptr;
}

} // namespace

// The caller owns the element and must handle null for an unknown code. The element is not told
// which code made it: 13 and 39 both give a TEQSimpleVectorEx built the same way.
std::unique_ptr<TEquationItem> CreateEquationItem(int ACode)
{
    const TKind* kind = Find(ACode);
    return kind ? kind->Create() : nullptr;
}

// Never null, so the result can be printed directly. Codes 10 and 42 share a name, so a name does
// not identify a code.
const char* EquationKindName(int ACode)
{
    const TKind* kind = Find(ACode);
    return kind ? kind->Name : "?";
}

// True for the old codes as well, such as 19. It is false for 5, 6, 7 and 23, which exist only as
// insertion codes; their element is stored under 18.
bool IsEquationKind(int ACode)
{
    return Find(ACode) != nullptr;
}
