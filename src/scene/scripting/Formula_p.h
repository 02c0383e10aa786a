#pragma once
// Shared by the evaluator and the built-in functions: Near, the compiled form of a formula and the
// argument reader of a call.

#include "scene/scripting/Formula.h"
#include "scene/scripting/ScriptValues.h"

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
using TArg = TScriptValue;

// The steps of a formula's program: the tree in pre-order, each operand followed by what it
// holds. A list's operands are evaluated left to right and joined by their operators; the group
// of "*", "/", ":", "%" and "^" that the parser made is a list of its own, which gives the two
// levels of precedence.
enum TFormulaOpCode : std::uint8_t {
    opList,   // a list (the formula, a bracket, a group, an argument); End is past its operands,
              // B is 1 when they are all numbers and names; Numeric (below) when they are all
              // written numbers, plain variables and lists of the same
    opNumber, // Number
    opText,   // Texts[A]
    opObject, // the object of Tokens[T]
    opName,   // the variable, object, property or scene value of Tokens[T], bound by Prepare
    opCall,   // built-in function Function with B arguments starting at ArgStarts[A]
    opUser,   // the script-declared function of Tokens[T], its B arguments as opCall's
};

struct TFormulaOp {
    std::uint8_t Code { opNumber };
    // The operator that joins this operand to the next of its list.
    std::uint8_t Operator { foNone };
    std::uint16_t Function { 0 };
    std::int32_t End { 0 };
    std::int32_t A { 0 };
    std::int32_t B { 0 };
    std::int32_t T { 0 };
    // A list of numbers alone: 1, or 2 where its number steps start at NumberSteps[A] (the
    // outermost such list of a run of them).
    std::uint8_t Numeric { 0 };
    double Number { 0 };
};

// A numeric list again, in postfix order over a small stack of numbers: push an operand, join an
// operand to the top with Operator, or join the top to the one below it.
enum TNumberStepCode : std::uint8_t {
    nsPushNumber,
    nsPushVariable,
    nsNumber,
    nsVariable,
    nsJoinTop,
    nsEnd,
};

struct TNumberStep {
    std::uint8_t Code { nsEnd };
    std::uint8_t Operator { foNone };
    const TToken* Variable { nullptr };
    double Number { 0 };
};

// Deeper numeric lists keep to the general evaluator.
constexpr int kNumberStackDepth = 32;

// Built once from the tree; evaluation only reads it.
class TFormulaProgram {
public:
    std::vector<TFormulaOp> Ops;
    std::vector<TNumberStep> NumberSteps;
    std::vector<QString> Texts;
    std::vector<const TToken*> Tokens;
    std::vector<std::int32_t> ArgStarts;
};

// Builds a parsed formula's program and gives every list and token its step.
class TFormulaCompiler {
public:
    static void Compile(TFormula& Root);

private:
    explicit TFormulaCompiler(TFormulaProgram& P) : FP(P) { }
    void List(TFormula& L, std::uint8_t Operator);
    void Operand(TToken& T);
    void Arguments(TToken& Call, std::int32_t At);
    std::int32_t Push(const TFormulaOp& Op);
    void NumberSteps(std::int32_t List);
    bool EmitNumbers(std::int32_t List, int Depth);
    bool EmitOperand(bool First, std::uint8_t Operator, std::int32_t At, int Depth);

    TFormulaProgram& FP;
    // The numeric lists that are not an operand of another numeric list.
    std::vector<std::int32_t> FNumberRoots;
};

// The value of the operand at step Op, into a cleared Out.
void EvalFormulaOperand(const TFormulaProgram& P, std::int32_t Op, PProccessInfo Info, TScriptValue& Out);
// The value and kind of a numeric list from its number steps at First, worked out without a value
// object as EvalList into clear outputs gives it; false (and nothing to undo) once a variable does
// not hold a number, where EvalList must answer.
bool EvalNumberSteps(const TFormulaProgram& P, std::int32_t First, PProccessInfo Info, double& Value, std::uint8_t& Kind);
// The value of the list at step At into Acc, which holds the caller's outputs (cleared for all
// but the outermost list); Acc.Kind is the result's kind.
void EvalList(const TFormulaProgram& P, std::int32_t At, PProccessInfo Info, TScriptValue& Acc);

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
    TCallArgs(const TFormulaProgram& P, std::int32_t Call, PProccessInfo Info)
        : FProgram(P), FCall(P.Ops[std::size_t(Call)]), FInfo(Info)
    {
    }
    int Count() const { return FCall.B; }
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
    const TFormulaProgram& FProgram;
    const TFormulaOp& FCall;
    PProccessInfo FInfo;
};

// The built-in function of the call at step Call; kind 0 for a number with no function.
std::uint8_t CallBuiltinFunction(const TFormulaProgram& P, std::int32_t Call, PProccessInfo Info, TScriptValue& Out);
