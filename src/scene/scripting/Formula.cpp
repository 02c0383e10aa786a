#include "scene/scripting/Formula.h"

TToken::TToken(double Value, std::uint8_t AType, const QString& st, TDGObjBase* obj, std::uint8_t AOperator,
    std::unique_ptr<TFormula> ANext)
    : ttkValue(Value)
    , ttkString(st)
    , ttkObject(obj)
    , ttkType(AType)
    , ttkOperator(AOperator)
    , ttkChildExpr(std::move(ANext))
{
}

TToken::~TToken() = default;

TFormula::~TFormula() = default;

TToken* TFormula::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
}

TToken* TFormula::Add(std::unique_ptr<TToken> Token)
{
    FList.push_back(std::move(Token));
    return FList.back().get();
}
