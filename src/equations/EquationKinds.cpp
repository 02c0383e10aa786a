#include "equations/EquationKinds.h"

#include "equations/EQSimpleItems.h"
#include "equations/EQSymbolChar.h"

#include <algorithm>
#include <iterator>

namespace {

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
    { 8, "TEQSimpleSuperscript", &Make<TEQSimpleSuperscript> },
    { 9, "TEQSimpleSubscript", &Make<TEQSimpleSubscript> },
    { 10, "TEQSymbolChar", &Make<TEQSymbolChar> },
    { 13, "TEQSimpleVectorEx", &Make<TEQSimpleVectorEx> },  // old data; written as 39
    { 19, "TEQSimpleAngle", &Make<TEQSimpleAngle> },     // old data only
    { 21, "TEQSimpleValue", &Make<TEQSimpleValue> },     // old data only
    { 39, "TEQSimpleVectorEx", &Make<TEQSimpleVectorEx> },
    { 42, "TEQSymbolChar", &Make<TEQSymbolChar> },      // old data; written as 10
    { 43, "TEQSimpleAngleEx", &Make<TEQSimpleAngleEx> },
    { 44, "TEQSimpleRect", &Make<TEQSimpleRect> },
};

const TKind* Find(int ACode)
{
    const auto it = std::lower_bound(std::begin(Kinds), std::end(Kinds), ACode,
        [](const TKind& k, int code) { return k.Code < code; });
    return it != std::end(Kinds) && it->Code == ACode ? it : nullptr;
}

} // namespace

std::unique_ptr<TEquationItem> CreateEquationItem(int ACode)
{
    const TKind* kind = Find(ACode);
    return kind ? kind->Create() : nullptr;
}

const char* EquationKindName(int ACode)
{
    const TKind* kind = Find(ACode);
    return kind ? kind->Name : "?";
}

bool IsEquationKind(int ACode)
{
    return Find(ACode) != nullptr;
}
