#pragma once
// The parsed form of a script: one TMacroItem a statement, held by a TMacroScript, the script
// language's own TMacroList. Parsing turns source text into lines, binding resolves the lines'
// names and formulas against a scene, and Decode writes the source text back; running the lines
// is MacroRun.cpp, the commands MacroCommandSet.cpp.

#include "scene/model/Macro.h"
#include "scene/model/SceneTypes.h"
#include "scene/scripting/Formula.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TDGObjBase;
class TDGScene;
class TFormula;
class TProcedureInfo;
class TVariableList;

// Operand codes beside the property codes.
inline constexpr std::int16_t FncVariable = -1;
inline constexpr std::int16_t FncODFField = 149;

class TMacroScript;
class TScriptProgram;

// A line's operands worked out for one run of it. The run holds them, never the line, so a run
// nested inside the line (a Call command, a formula's function) cannot change what it reads.
struct TLineValues {
    TObjRef Obj;
    double Number1 { 0 };
    double Number2 { 0 };
    QString Text1;
    QString Text2;
    TObjRef Object1;
    TObjRef Object2;
    // The kind of the first formula's result, which picks the type of a variable a Set adds.
    std::uint8_t Type1 { vtNone };
};

// One statement of a script.
class TMacroItem {
public:
    TMacroItem();
    ~TMacroItem();
    TMacroItem(const TMacroItem&) = delete;
    TMacroItem& operator=(const TMacroItem&) = delete;

    // Every field but the scene; the copy has no
    // formulas, so it must be bound before it runs.
    void CopyFrom(const TMacroItem& Source);
    // Resolves the operand and prepares the formulas against FParent, with Obj as THIS.
    void Analyze(TDGObjBase* Obj);
    // The statement's source text without indentation.
    QString DecodeLine() const;

    // ---- Running (MacroRun.cpp) ----
    // Resolves the object operand and evaluates both formulas into Values.
    void EvaluateOperands(TDGObjBase* Obj, TVariableList& Vars, TLineValues& Values) const;
    void EvaluateParam1(TDGObjBase* Obj, TVariableList& Vars, TLineValues& Values) const;
    void EvaluateParam2(TDGObjBase* Obj, TVariableList& Vars, TLineValues& Values) const;
    // A Set line whole, as EvaluateOperands then ExecuteCommand; a number into a variable that
    // holds a number is stored in place.
    void RunSet(TDGObjBase* Obj, TVariableList& Vars, TLineValues& Values) const;
    // The first formula as If reads it: its number (an object's number, 0 for a text) is not 0.
    bool Condition(TDGObjBase* Obj, TVariableList& Vars) const;
    // The run's list, then the scene's global and application lists; "$" put in front.
    TVariableItem* FindVariable(const QString& AName, TVariableList& Vars) const;
    void AssignVariable(TVariableList& Vars, const QString& AName, double Value, const QString& Text, TDGObjBase* Obj,
        std::uint8_t Type) const;
    int GetSelectValue(TVariableList& Vars, const TLineValues& Values) const;
    // Commands other than the block structure (MacroCommandSet.cpp).
    void ExecuteCommand(TDGObjBase* Obj, TVariableList& Vars, const TLineValues& Values) const;
    // Do and DoThread (Procedures.cpp).
    void CallProcedure(TDGObjBase* Obj, TVariableList& Vars);
    void CallProcedureThread(TDGObjBase* Obj, TVariableList& Vars);

    QString FOriginName;
    TVarSlot FVar;
    TDGScene* FParent { nullptr };
    TProcedureInfo* FProc { nullptr };
    std::uint16_t Command { 0 };
    QString Name;
    QString Parameter1;
    QString Parameter2;
    TObjRef Obj0;
    QString StObj0;
    std::uint8_t objStyle0 { osNamed };
    std::int16_t Fnc0 { 0 };
    std::unique_ptr<TFormula> Formula1;
    std::unique_ptr<TFormula> Formula2;
    QString Fieldname;
    QString Comment;
    // The 1-based source line of a parsed script's statement, or the number Decode gave it last
    // (mutable: Decode numbers the lines of a script it only reads).
    mutable std::int32_t LineIndex { -1 };

private:
    std::uint8_t EvaluateParam(TFormula* Formula, TDGObjBase* Obj, TVariableList& Vars, double& Number,
        QString& Text, TObjRef& Object) const;
    // The assignment (Set) and Random, by the operand's code.
    void Assign(TVariableList& Vars, const TLineValues& Values) const;
    void StoreRandom(TVariableList& Vars, const TLineValues& Values) const;
    void ResolveObjectWord(const QString& Word, TDGObjBase* Obj);
    void SetPropertyName(const QString& Property);

    // A Log line made inert by a binding without debugging: it keeps its text and wakes up when
    // bound again while the scene debugs.
    bool FInertLog { false };
    // The "@" scene value a Select line reads, answered by the formula language.
    std::unique_ptr<TFormula> FSceneValue;
    // The operand as parsed: binding cuts Name, and a line is bound again at every start.
    QString FUnboundName;
    bool FHasUnboundName { false };
};

// A parsed script: the lines in statement order.
class TMacroScript : public TMacroList {
public:
    TMacroScript();
    ~TMacroScript() override;

    // ---- The core's script ----
    using TMacroList::Decode;
    std::unique_ptr<TMacroList> Clone() const override;
    std::unique_ptr<TMacroList> Joined(const TMacroList& next) const override;
    void Prepare(TDGScene* scene, TDGObjBase* obj) override;
    void Execute(TDGObjBase* obj, int kind) override;
    void ExecuteCustom(TDGObjBase* obj, TVariableList& vars) override;

    // The source text; the lines are numbered from FirstLine.
    QString Decode(int FirstLine) const override;
    void Clear()
    {
        FList.clear();
        FProgram.reset();
    }
    // Clears, then appends a copy of every line of Source (none: only clears).
    void Assign(const TMacroScript* Source);
    void Add(std::unique_ptr<TMacroItem> Item)
    {
        FList.push_back(std::move(Item));
        FProgram.reset();
    }
    // A new line with only the command and the two parameter texts.
    void AddMacro(int ACommand, int, const QString& Para1, const QString& Para2);
    void Remove(int Index);
    int GetCount() const { return int(FList.size()); }
    int Count() const { return GetCount(); }
    TMacroItem* GetItem(int Index) const
    {
        return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
    }
    // Binds every line to the script's scene with Obj as THIS.
    void Analyze(TDGObjBase* Obj);

    // ---- Running (MacroRun.cpp) ----
    // Runs lines First ... Last; true when the run passed Last.
    bool RunLines(TDGObjBase* Obj, TVariableList& Vars, int First, int Last);
    // The event variables of a kind, from the scene's event fields.
    void SetEventVariables(TVariableList& Vars, int Kind) const;

    // The compiled form of the lines, made when the script is bound or first run after its lines
    // changed. A run keeps the one it started with, so a binding during the run cannot free it.
    std::shared_ptr<const TScriptProgram> Program() const;
    // The EndFor of the For at line Index; Count() when it has none.
    int ForEnd(int Index) const;

private:
    std::vector<std::unique_ptr<TMacroItem>> FList;
    mutable std::shared_ptr<const TScriptProgram> FProgram;
};

// Null for a syntax error.
std::unique_ptr<TMacroItem> ParseMacroLine(const QString& Text, bool BracketCheck);
// The script of Text; null for an empty text or one without statements. A syntax error fails
// with the 1-based number of the last physical line of the failing statement as its offset, and
// that line and the statement's column in its text.
[[nodiscard]] Result<std::unique_ptr<TMacroScript>> ParseMacroScriptText(const QString& Text, bool BracketCheck);
// The same, null on a syntax error.
std::unique_ptr<TMacroScript> ParseMacroScript(const QString& Text, bool BracketCheck);
// Parses Text with the bracket check, binds it with Obj as THIS and runs it as event kind 0.
void ExecuteMacroText(TDGScene* Scene, TDGObjBase* Obj, const QString& Text);

// Trimmed, with every run of spaces outside double quotes made one space.
QString NormalizeMacroSpaces(const QString& Text);
// The display form of a compact formula text: spaces around its operators outside quotes.
QString FormatFormulaText(const QString& Text);
