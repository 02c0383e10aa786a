#pragma once
// Shared by the evaluator and the built-in functions: Near and the argument reader of a call.

#include "scene/scripting/Formula.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

// The integer nearest to x, halves to the even neighbour; clamped to 64 bits, NaN gives 0.
std::int64_t Near(double x);
// Near as an int, clamped to 32 bits, for counts, positions and sizes.
int NearInt(double x);

// One evaluated argument.
struct TArg {
    std::uint8_t Kind { vtNone };
    double Value { 0 };
    QString Text;
    TDGObjBase* Obj { nullptr };

    bool IsNumber() const { return Kind == vtNumber || Kind == vtDate || Kind == vtLogical; }
    bool IsText() const { return Kind == vtText; }
    // A text reads as 0 where a number is needed, a number as the empty text where a text is.
    double Num() const { return IsNumber() ? Value : 0; }
    QString Str() const { return IsText() ? Text : QString(); }
};

// The evaluated arguments of one call, kept in place up to a size no built-in function exceeds
// in practice; a longer list moves to the heap.
class TArgList {
public:
    std::size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    void clear()
    {
        for (std::size_t i = 0; i < std::min(FCount, kInline); ++i)
            FInline[i] = TArg();
        FMore.clear();
        FCount = 0;
    }
    void push_back(TArg a)
    {
        if (FCount < kInline && FMore.empty()) {
            FInline[FCount++] = std::move(a);
            return;
        }
        if (FMore.empty())
            FMore.assign(std::make_move_iterator(FInline.begin()), std::make_move_iterator(FInline.end()));
        FMore.push_back(std::move(a));
        ++FCount;
    }
    const TArg& operator[](std::size_t i) const { return FMore.empty() ? FInline[i] : FMore[i]; }
    TArg& operator[](std::size_t i) { return FMore.empty() ? FInline[i] : FMore[i]; }

private:
    static constexpr std::size_t kInline = 6;
    std::array<TArg, kInline> FInline;
    std::vector<TArg> FMore;
    std::size_t FCount { 0 };
};

// The argument list of one call, evaluated on demand in the caller's context.
class TCallArgs {
public:
    TCallArgs(const TToken& Call, PProccessInfo Info) : FCall(Call), FInfo(Info) { }
    int Count() const { return FCall.ArgumentCount(); }
    TArg Eval(int Index) const;
    // Every argument in order (one-argument functions evaluate them all and use the first).
    TArgList All() const;
    // The first argument after evaluating all; kind none when there is none.
    TArg First() const;
    // Arguments of the kinds Pattern names ("n" number, "s" text, "o" object, "?" any), evaluated
    // in order and stopping at the first of another kind; false then, or when the count is below
    // the pattern's length.
    bool Typed(const char* Pattern, TArgList& Out) const;
    PProccessInfo Info() const { return FInfo; }
    TDGScene* Scene() const { return FInfo ? FInfo->Animator : nullptr; }

private:
    const TToken& FCall;
    PProccessInfo FInfo;
};

// The built-in function of the call's number; kind 0 for a number with no function.
std::uint8_t CallBuiltinFunction(const TToken& Call, PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj);
