#pragma once
// Running script-declared procedures and functions: the parameters from a call's arguments, the
// body in a run of its own, the result entry of Do, and the background runs of DoThread.

#include "scene/model/Macro.h"
#include "scene/scripting/Formula.h"

#include <memory>
#include <optional>
#include <vector>

class TDGObjBase;
class TDGScene;
class TMacroItem;
class TMacroScript;
class TProcedureInfo;
class TVariableList;

// Runs Proc's body for Scene with Obj as THIS and the declared parameters filled from the
// arguments of Call (none: every parameter at its default), evaluated in Caller. Nothing for a
// null procedure; a call past the depth limit is logged and stops the run.
void DoProcedure(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call, const TProccessInfo& Caller);
// The same, but the body runs in the background: after the script run that asked for it has
// ended, on the same thread, so it never races the frame step. The caller goes on at once.
void DoProcedureThread(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call,
    const TProccessInfo& Caller);

// A call's parameter and local list, taken from the state's spares and given back when the call
// ends, so a call made at every turn allocates nothing once the spares are warm. The spares are
// held here too: a scene freed by the body takes no list the call still gives back.
class TCallLocals {
public:
    explicit TCallLocals(TScriptState& State);
    ~TCallLocals();
    TCallLocals(const TCallLocals&) = delete;
    TCallLocals& operator=(const TCallLocals&) = delete;
    TVariableList& operator*() const { return *FList; }
    TVariableList* get() const { return FList.get(); }

private:
    std::shared_ptr<std::vector<std::unique_ptr<TVariableList>>> FSpare;
    std::unique_ptr<TVariableList> FList;
};

// One nesting level of the player's script state (TScriptState::Depth): a run, a call, a body,
// a nested frame. Past the limit it is not entered: the run is stopped, logged with Prefix and
// Name. Nor is it entered once the run was stopped.
class TScriptDepth {
public:
    TScriptDepth(TDGScene* Scene, int Levels, const char16_t* Prefix, const QString& Name = {});
    // The same on Scene's state, found already.
    TScriptDepth(TScriptState& State, TDGScene* Scene, int Levels, const char16_t* Prefix, const QString& Name = {});
    ~TScriptDepth();
    TScriptDepth(const TScriptDepth&) = delete;
    TScriptDepth& operator=(const TScriptDepth&) = delete;
    bool Entered() const { return FState != nullptr; }
    // Gives the levels back before the end of the scope.
    void Leave();

private:
    void Enter(TScriptState& State, TDGScene* Scene, int Levels, const char16_t* Prefix, const QString& Name);
    TScriptState* FState { nullptr };
    int FLevels { 0 };
};

// Marks a script run of Obj's (none: the scene's) event Kind, one nesting level. The outermost
// run starts the count of lines and time; when it ends, the background bodies it left run, in
// the order they were asked for.
class TMacroRunScope {
public:
    TMacroRunScope(TDGScene* Scene, TDGObjBase* Obj, int Kind);
    ~TMacroRunScope();
    TMacroRunScope(const TMacroRunScope&) = delete;
    TMacroRunScope& operator=(const TMacroRunScope&) = delete;
    bool Entered() const { return FDepth.Entered(); }

private:
    TScriptState* FState { nullptr };
    TObjRef FOuterObject;
    int FOuterKind { -1 };
    TScriptDepth FDepth;
};

// One live run on the state's stack of activations: its THIS, event and locals, and its event's
// arguments, taken from the scene (an event's script) or from the run that called it (a body).
class TActivationScope {
public:
    TActivationScope(TDGScene* Scene, TDGObjBase* Obj, int Kind, TVariableList* Locals, bool FromCaller);
    TActivationScope(TScriptState& State, TDGScene* Scene, TDGObjBase* Obj, int Kind, TVariableList* Locals, bool FromCaller);
    ~TActivationScope();
    TActivationScope(const TActivationScope&) = delete;
    TActivationScope& operator=(const TActivationScope&) = delete;

private:
    void Enter(TScriptState& State, TDGScene* Scene, TDGObjBase* Obj, int Kind, TVariableList* Locals, bool FromCaller);
    TScriptState* FState { nullptr };
};

// A Do line's call as the machine runs it, on its own stack: what Line.CallProcedure does before
// and after the body runs. Body() is the bound body to run with Params(), or null when there is
// none or the call was refused (past the depth: the run is stopped). The scope ends the call.
class TStatementCall {
public:
    TStatementCall(TScriptState& State, TMacroItem& Line, TDGObjBase* Obj, TVariableList& Vars);
    ~TStatementCall();
    TStatementCall(const TStatementCall&) = delete;
    TStatementCall& operator=(const TStatementCall&) = delete;
    TMacroScript* Body() const { return FBody; }
    TVariableList& Params() const { return *FParams; }

private:
    TDGScene* FScene;
    std::size_t FResultDepth { 0 };
    TCallLocals FParams;
    TMacroScript* FBody { nullptr };
    std::optional<TScriptDepth> FDepth;
    std::optional<TActivationScope> FActivation;
};

// Counts one line of the run; false, and the run stopped and logged once, past the lines or the
// time of the limits (the clock is read every ClockEvery lines), or once the run was stopped.
bool CountMacroStepChecked(TScriptState& State, TDGScene* Scene);
inline bool CountMacroStep(TScriptState& State, TDGScene* Scene)
{
    // Most lines only count; the clock's line and the last one are checked out of line.
    const long long next = State.Lines + 1;
    if (!State.Stopped && (next & (State.Limits.ClockEvery - 1)) != 0 && next < State.Limits.MaxLines) [[likely]] {
        State.Lines = next;
        return true;
    }
    return CountMacroStepChecked(State, Scene);
}
// A frame ran while a script waits (ProcessLoop): the count of lines and time starts again.
void RenewMacroBudget(TScriptState& State);

// Lets formulas call script-declared functions: installs the runner into the formula language.
void InstallUserFunctionRunner();
