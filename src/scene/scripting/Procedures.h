#pragma once
// Running script-declared procedures and functions: the parameters from a call's arguments, the
// body in a run of its own, the result entry of Do, and the background runs of DoThread.

#include "scene/scripting/Formula.h"

class TDGObjBase;
class TDGScene;
class TProcedureInfo;
class TVariableList;

// Runs Proc's body for Scene with Obj as THIS and the declared parameters filled from the
// arguments of Call (none: every parameter at its default), evaluated in Caller. Nothing for a
// null procedure; a call nested deeper than MaxProcedureDepth is logged and not run.
void DoProcedure(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call, const TProccessInfo& Caller);
// The same, but the body runs in the background: after the script run that asked for it has
// ended, on the same thread, so it never races the frame step. The caller goes on at once.
void DoProcedureThread(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call,
    const TProccessInfo& Caller);

inline constexpr int MaxProcedureDepth = 256;
// Lines one run may carry out between two frames; a script that loops without end stops there.
inline constexpr long long MaxMacroSteps = 10'000'000;

// Marks a script run on this thread; when the outermost one ends, the background bodies it left
// run, in the order they were asked for.
class TMacroRunScope {
public:
    TMacroRunScope();
    ~TMacroRunScope();
    TMacroRunScope(const TMacroRunScope&) = delete;
    TMacroRunScope& operator=(const TMacroRunScope&) = delete;
};

// Counts one line of this thread's run; false, and logged once, past MaxMacroSteps.
bool CountMacroStep(TDGScene* Scene);
// A frame ran while a script waits (ProcessLoop): the count starts again.
void ResetMacroSteps();

// Lets formulas call script-declared functions: installs the runner into the formula language.
void InstallUserFunctionRunner();
