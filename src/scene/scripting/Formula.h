#pragma once
// The formula language of the scene scripts: an expression parsed once into a tree of tokens
// and compiled from it into a flat program (ParseFormula), bound to its scene (TFormula::Prepare)
// and evaluated from the program whenever its script line runs (TFormula::GetValue,
// GetFormulaValue). The tree stays as the parsed form: binding and the callers read it.

#include "scene/model/Macro.h"
#include "scene/model/SceneTypes.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDGScene;
class TDGObjBase;
class TVariableList;
class TProcedureInfo;
class TFormula;
class TToken;
class TFormulaProgram;

// The context of one evaluation: the scene whose script runs, the object whose script runs (THIS;
// none for scene scripts) and the running script's local variables.
struct TProccessInfo {
    TDGScene* Animator { nullptr };
    TDGObjBase* AniObj { nullptr };
    TVariableList* VarList { nullptr };
};
using PProccessInfo = TProccessInfo*;

// Operator codes of ttkOperator; 0 is none.
enum TFormulaOperator : std::uint8_t {
    foNone = 0,
    foAdd = 1,
    foSub = 2,
    foMul = 3,
    foDiv = 4,
    foMod = 5,
    foIntDiv = 6,
    foPower = 7,
    foAnd = 8,
    foOr = 9,
    foNot = 10,
    foXor = 11,
    foGreater = 12,
    foLess = 13,
    foEqual = 14,
    foNotEqual = 15,
    foGreaterEqual = 16,
    foLessEqual = 17,
};

// Token kinds of ttkType. With a child list, 6 ... 160 are the built-in functions by number.
enum TTokenKind : std::uint8_t {
    tkName = 1,
    tkNumber = 2,
    tkString = 3,
    tkObject = 6,
    tkFirstFunction = 6,
    tkLastFunction = 160,
    tkProc = 161,
    tkUserFunction = 162,     // a script-declared function called with empty brackets
    tkUserFunctionArgs = 163, // a script-declared function called with arguments
};

// How the object of a name is found (ttkObjStyle).
enum TObjStyle : std::uint8_t {
    osNamed = 0,
    osThis = 1,
    osCurrent = 2,
    osVariable = 3,
    osScene = 4,
};

// One node of a formula's tree: an operand, a group, a bracket or a call, and the operator that
// joins it to the next token of its list.
class TToken {
public:
    TToken(double Value, std::uint8_t AType, const QString& st, TDGObjBase* obj, std::uint8_t AOperator,
        std::unique_ptr<TFormula> ANext);
    ~TToken();
    TToken(const TToken&) = delete;
    TToken& operator=(const TToken&) = delete;

    // The token's value and kind; clears the three outputs first.
    std::uint8_t GetValue(PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj) const;
    // Resolves the token's name, property code and script-declared function against scene Ani.
    void Bind(TDGScene* Ani);
    // The object style of Name; sets ttkObj for a named scene object.
    std::uint8_t BindObject(TDGScene* Ani, const QString& Name);
    // The value of a name token: a variable, an object, its property or a scene value.
    std::uint8_t GetOperandValue(PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj) const;
    // A variable that holds a number, read in place; false where the full read must answer (any
    // other kind, a property of the variable's object, a name no list holds). Defined beside the
    // evaluator, the only caller.
    inline bool ReadNumberVariable(PProccessInfo Info, double& Value) const;
    // The same for a plain "$name" of a numeric list, the three lists already taken from the
    // context.
    inline bool ReadNumberSlot(const TVariableList* Local, const TVariableList* Global, const TVariableList* App,
        double& Value) const;
    // The bound named object, or null once it is gone.
    TDGObjBase* NamedObject(const TDGScene* Scene) const;
    // Runs the bound script-declared function through the installed runner; kind 0 without one.
    std::uint8_t CallUserFunction(PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj) const;

    // For a call: the number of arguments, and the value of argument Index (0-based) evaluated in
    // Info; kind 0 and cleared outputs for an index out of range.
    int ArgumentCount() const;
    std::uint8_t GetArgumentValue(PProccessInfo Info, int Index, double& Value, QString& st, TDGObjBase*& obj) const;
    // The same for the context a user-function runner is given.
    std::uint8_t GetArgumentValue(const TProccessInfo& Info, int Index, double& Value, QString& st, TDGObjBase*& obj) const;

    TObjRef ttkObj;
    std::uint8_t ttkObjStyle { osNamed };
    std::uint16_t ttkFunction { 0 };
    QString ttkFieldname;
    TProcedureInfo* ttkProc { nullptr };
    double ttkValue { 0 };
    QString ttkString;
    TObjRef ttkObject;
    std::uint8_t ttkType { 0 };
    std::uint8_t ttkOperator { foNone };
    // The brackets a call of a script-declared function sits in, which its depth counts too.
    std::uint8_t ttkDepth { 0 };
    std::unique_ptr<TFormula> ttkChildExpr;

private:
    friend class TFormulaCompiler;
    // The name as parsed, kept for binding again.
    QString FSourceName;
    TVarSlot FVar;
    // The token's step in its formula's program.
    const TFormulaProgram* FProgram { nullptr };
    std::int32_t FOp { -1 };
    // The name is a variable's ("$..."); binding keeps its first character, and reading the flag
    // spares every read a look at the name's characters.
    bool FIsVariable { false };
    // Where the named object sat in its scene's list when bound; -1 for none or a nested one.
    std::int32_t FObjIndex { -1 };
};

// An ordered, owning list of tokens: one expression, a group, a bracket or an argument list.
class TFormula {
public:
    TFormula() = default;
    ~TFormula();
    TFormula(const TFormula&) = delete;
    TFormula& operator=(const TFormula&) = delete;

    // The token at Index; null outside 0 ... Count-1.
    TToken* Items(int Index) const
    {
        return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
    }
    TToken* GetItems(int Index) const { return Items(Index); }
    int Count() const { return int(FList.size()); }
    // For the parser: ParseFormula compiles the finished tree, and the program then refers to its
    // tokens, so none is taken out afterwards.
    TToken* Add(std::unique_ptr<TToken> Token);
    // A formula nested past the bracket limit: it holds no tokens and gives 0.
    bool Refused() const { return FRefused; }
    void SetRefused() { FRefused = true; }

    // The value of the list, left to right; does not clear the outputs first, and an empty list
    // gives kind 2 with the outputs as the caller set them. Only reads the program.
    std::uint8_t GetValue(PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj) const;
    // Binds every token of the tree to scene Ani.
    void Prepare(TDGScene* Ani);
    void PrepareTokens(TDGScene* Ani, TFormula* List);

private:
    friend class TFormulaCompiler;
    std::vector<std::unique_ptr<TToken>> FList;
    bool FRefused { false };
    // The program of the whole formula, owned by its outermost list, and this list's step in it.
    std::unique_ptr<const TFormulaProgram> FOwned;
    const TFormulaProgram* FProgram { nullptr };
    std::int32_t FStart { -1 };
};

inline int TToken::ArgumentCount() const
{
    return ttkChildExpr ? ttkChildExpr->Count() : 0;
}

// A new formula for the expression text, compiled; never null, reports nothing (a refused one
// logs when it is bound to a scene).
std::unique_ptr<TFormula> ParseFormula(const QString& Text);
// Text without the spaces (code 32) outside double quotes.
QString StripFormulaSpaces(QStringView Text);
// The function number of a name (6 ... 163); 162 for a name that is not a built-in function.
std::uint16_t FunctionIdOfName(QStringView Name);
// The built-in name of a function number 6 ... 163; empty otherwise.
QString FunctionNameOfId(int Id);
// The operator code of one character; 0 for any other character.
std::uint8_t OperatorOfChar(QChar Ch);

// Evaluates Formula (null gives kind 2 and the outputs unchanged) for Scene, Obj and VarList.
std::uint8_t GetFormulaValue(TDGScene* Scene, TDGObjBase* Obj, TVariableList* VarList, const TFormula* Formula,
    double& Value, QString& st, TDGObjBase*& obj);

// Runs a script-declared function's body for a call token. The formula side pushes the result
// entry on the scene's user-function results before the call and reads and pops it afterwards;
// the runner gives each declared parameter the value of the call's argument at the same position
// (TToken::GetArgumentValue in Info) and runs Proc's body, whose @Result assignment writes the
// top entry. Until a runner is installed, calls of script-declared functions give kind 0.
using TUserFunctionRunner = std::function<void(const TProccessInfo& Info, TProcedureInfo& Proc, const TToken& Call)>;
// An empty runner uninstalls.
void SetUserFunctionRunner(TUserFunctionRunner Runner);
