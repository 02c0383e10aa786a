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
    std::unique_ptr<TEquationItem> (*Create)();
};

// One line a kind code, in code order; the same table serves the three readers.
constexpr TKind Kinds[] = {
    { 1, &Make<TEQSimpleExpression> },
    { 8, &Make<TEQSimpleSuperscript> },
    { 9, &Make<TEQSimpleSubscript> },
    { 10, &Make<TEQSymbolChar> },
    { 13, &Make<TEQSimpleVectorEx> },  // old data; written as 39
    { 19, &Make<TEQSimpleAngle> },     // old data only
    { 21, &Make<TEQSimpleValue> },     // old data only
    { 39, &Make<TEQSimpleVectorEx> },
    { 42, &Make<TEQSymbolChar> },      // old data; written as 10
    { 43, &Make<TEQSimpleAngleEx> },
    { 44, &Make<TEQSimpleRect> },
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

bool IsEquationKind(int ACode)
{
    return Find(ACode) != nullptr;
}
