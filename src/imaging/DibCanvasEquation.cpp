#include "imaging/DibCanvasEquation.h"

#include <utility>

namespace {

// GUI thread only, like every surface that asks for it.
TInlineEquationFactory& Factory()
{
    static TInlineEquationFactory factory;
    return factory;
}

} // namespace

void InstallInlineEquationFactory(TInlineEquationFactory AFactory)
{
    Factory() = std::move(AFactory);
}

std::unique_ptr<IInlineEquation> CreateInlineEquation()
{
    const TInlineEquationFactory& factory = Factory();
    return factory ? factory() : nullptr;
}
