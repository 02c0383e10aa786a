#pragma once
// Shared by the evaluator and the built-in functions: Near and the argument reader of a call.

#include "scene/scripting/Formula.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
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
    const QString& Str() const
    {
        static const QString none;
        return IsText() ? Text : none;
    }
};

// The evaluated arguments of one call, kept in place up to a size no built-in function exceeds
// in practice (and only as many made as are used); a longer list moves to the heap.
class TArgList {
public:
    TArgList() = default;
    TArgList(const TArgList&) = delete;
    TArgList& operator=(const TArgList&) = delete;
    TArgList(TArgList&& o) noexcept { Take(o); }
    TArgList& operator=(TArgList&& o) noexcept
    {
        if (this != &o) {
            clear();
            Take(o);
        }
        return *this;
    }
    ~TArgList() { clear(); }

    std::size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    void clear()
    {
        if (FMore.empty())
            std::destroy_n(Inline(), FCount);
        FMore.clear();
        FCount = 0;
    }
    void push_back(TArg a)
    {
        if (FCount < kInline && FMore.empty()) {
            std::construct_at(Inline() + FCount, std::move(a));
            ++FCount;
            return;
        }
        if (FMore.empty()) {
            FMore.reserve(kInline * 2);
            FMore.assign(std::make_move_iterator(Inline()), std::make_move_iterator(Inline() + kInline));
            std::destroy_n(Inline(), kInline);
        }
        FMore.push_back(std::move(a));
        ++FCount;
    }
    const TArg& operator[](std::size_t i) const { return FMore.empty() ? Inline()[i] : FMore[i]; }
    TArg& operator[](std::size_t i) { return FMore.empty() ? Inline()[i] : FMore[i]; }

private:
    static constexpr std::size_t kInline = 6;
    TArg* Inline() { return std::launder(reinterpret_cast<TArg*>(FRaw)); }
    const TArg* Inline() const { return std::launder(reinterpret_cast<const TArg*>(FRaw)); }
    void Take(TArgList& o)
    {
        if (o.FMore.empty()) {
            for (std::size_t i = 0; i < o.FCount; ++i)
                std::construct_at(Inline() + i, std::move(o.Inline()[i]));
            std::destroy_n(o.Inline(), o.FCount);
        } else {
            FMore = std::move(o.FMore);
            o.FMore.clear();
        }
        FCount = o.FCount;
        o.FCount = 0;
    }

    alignas(TArg) std::byte FRaw[kInline * sizeof(TArg)];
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
