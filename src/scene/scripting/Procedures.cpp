/*
 * Runs the bodies of script procedures and keeps the state that all runs of a scene share: nesting
 * depth, stop flag, line and time budget, activation stack and background queue. A call evaluates
 * its arguments into a list of locals, binds the body to the scene, takes a depth level, opens an
 * activation and runs the lines. The outermost run starts the budget and, when it ends, drains the
 * queue filled by threaded calls. The scopes here must end in the reverse order of their start,
 * since each restores what it found.
 */
#include "scene/scripting/Procedures.h"

#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroLines.h"
#include "platform/ui/Clock.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

namespace {

void runBackground(TScriptState& state)
{
    // Each queued body is an outermost run, whose scope calls this function again when it ends.
    // The flag makes that inner call return, and the loop below takes whatever was queued
    // meanwhile instead of nesting.
    if (state.Draining)
        return;
    state.Draining = true;
    while (!state.Background.empty()) {
        // Taken out of the queue before it runs, because the body may itself add to the queue.
        TBackgroundRun run = std::move(state.Background.front());
        state.Background.pop_front();
        auto* body = dynamic_cast<TMacroScript*>(run.Body.get());
        if (!body)
            continue;
        // Nothing else is running at this point, so each body starts with its line count at 0 and
        // an earlier stop cleared. One that is stopped does not keep the rest from running.
        TMacroRunScope scope(run.Scene, run.Obj.get(), evOnProc);
        if (!scope.Entered())
            continue;
        TActivationScope activation(run.Scene, run.Obj.get(), evOnProc, run.Params.get(), false);
        body->RunLines(run.Obj.get(), *run.Params, 0, body->Count() - 1);
    }
    state.Draining = false;
}

// The declared parameters added to params, each given the value of the call's argument at its place.
// A list that holds the same parameters from the last call of the same procedure keeps them, so
// the body's slots stay bound; its other variables go.
void fillParameters(TVariableList& params, const TProcedureInfo& Proc, const TToken* Call, const TProccessInfo& Caller)
{
    const int declaredCount = int(Proc.piParams.size());
    bool kept = params.Count() >= declaredCount;
    // Compares the addresses of the name data, not the characters. Qt strings share their data
    // when copied, so equal addresses mean the same name. Equal names stored apart only cause the
    // list to be built anew.
    for (int i = 0; kept && i < declaredCount; ++i)
        kept = params.At(std::size_t(i))->Name.constData() == Proc.piParams[std::size_t(i)].Name.constData();
    if (kept)
        params.KeepFirst(declaredCount);
    else
        params.Recycle();
    TProccessInfo info = Caller;
    const int given = Call ? Call->ArgumentCount() : 0;
    for (int i = 0; i < declaredCount; ++i) {
        const TProcedureParam& declared = Proc.piParams[std::size_t(i)];
        TVariableItem* p = kept ? params.At(std::size_t(i)) : params.AddVar(declared.Name, declared.Type);
        if (kept) {
            // An object argument of the last call may have turned a number parameter into an
            // object one, so the declared type is set again along with the empty values.
            p->VarType = declared.Type;
            p->Value = 0;
            if (!p->StValue.isNull())
                p->StValue = QString();
            if (p->ObjValue.id() != 0)
                p->ObjValue = {};
        }
        // A parameter without an argument keeps its empty value. Arguments beyond the declared
        // ones are never evaluated.
        if (i >= given)
            continue;
        double value = 0;
        QString text;
        TDGObjBase* obj = nullptr;
        switch (Call->GetArgumentValue(&info, i, value, text, obj)) {
        // Dates and truth values are numbers to a parameter as well.
        case vtNumber: case vtDate: case vtLogical:
            // A parameter that is not a number takes the text that came with the value instead.
            if (p->VarType == vtNumber)
                p->Value = value;
            else
                p->StValue = text;
            break;
        case vtText:
            // Text is not converted: given to a number parameter it is ignored and the parameter
            // stays 0.
            if (p->VarType == vtText)
                p->StValue = text;
            break;
        case vtObject:
            // A number parameter accepts an object and becomes an object variable for this call,
            // as in AssignVariable. A text parameter ignores it.
            if (p->VarType == vtNumber || p->VarType == vtObject) {
                p->VarType = vtObject;
                p->ObjValue = obj;
                p->Value = ObjectNumber(obj);
            }
            break;
        default:
            break;
        }
    }
}

// Makes a list of its own rather than a spare one: a background run keeps it after the calling
// script has gone on or ended.
std::unique_ptr<TVariableList> makeParameters(const TProcedureInfo& Proc, const TToken* Call, const TProccessInfo& Caller)
{
    auto params = std::make_unique<TVariableList>();
    fillParameters(*params, Proc, Call, Caller);
    return params;
}

TMacroScript* boundBody(TProcedureInfo& Proc, TDGScene* Scene)
{
    TMacroList* macro = Proc.piMacro.get();
    // The engine's scripts are all of the one type: the cheap test first.
    auto* body = macro && typeid(*macro) == typeid(TMacroScript) ? static_cast<TMacroScript*>(macro)
                                                                  : dynamic_cast<TMacroScript*>(macro);
    // Binding is done only when the body belongs to another scene or to none, so repeated calls in
    // one scene do not pay for it. The result is null when the procedure has no body of this type.
    if (body && body->Scene() != Scene)
        body->Prepare(Scene, nullptr);
    return body;
}

} // namespace

// Takes the list given back last, so a procedure called again and again tends to get its own list,
// which fillParameters can then keep. A list in use is out of the spares, so a recursive call gets
// a different one.
TCallLocals::TCallLocals(TScriptState& State) : FSpare(State.SpareLocals)
{
    if (FSpare->empty()) {
        FList = std::make_unique<TVariableList>();
    } else {
        FList = std::move(FSpare->back());
        FSpare->pop_back();
    }
}

TCallLocals::~TCallLocals()
{
    // What the call's variables held goes now; the variables stay for the next call.
    for (int i = 0; i < FList->Count(); ++i) {
        TVariableItem* v = FList->At(std::size_t(i));
        if (!v->StValue.isNull())
            v->StValue = QString();
        if (v->ObjValue.id() != 0)
            v->ObjValue = {};
    }
    FSpare->push_back(std::move(FList));
}


// Without a scene there is no state to count in, and no level is taken.
TScriptDepth::TScriptDepth(TDGScene* Scene, int Levels, const char16_t* Prefix, const QString& Name)
{
    if (Scene)
        Enter(ScriptStateOf(Scene), Scene, Levels, Prefix, Name);
}

TScriptDepth::TScriptDepth(TScriptState& State, TDGScene* Scene, int Levels, const char16_t* Prefix, const QString& Name)
{
    Enter(State, Scene, Levels, Prefix, Name);
}

void TScriptDepth::Enter(TScriptState& State, TDGScene* Scene, int Levels, const char16_t* Prefix, const QString& Name)
{
    // After a stop no further level is granted until a new outermost run clears the flag, so the
    // scripts still open unwind instead of going deeper.
    if (State.Stopped)
        return;
    // The limit itself may be reached: with a MaxDepth of 64, one level at depth 63 is granted and
    // the next is refused. A refusal stops the whole run, not just this call.
    if (State.Depth + Levels > State.Limits.MaxDepth) {
        State.Stop(Scene, QString::fromUtf16(Prefix) + Name);
        return;
    }
    State.Depth += Levels;
    // Set only once the levels are counted, so Leave gives back exactly what was taken and a
    // refused scope gives back nothing.
    FState = &State;
    FLevels = Levels;
}

// May be called early and again by the destructor; the second call finds no state and does
// nothing.
void TScriptDepth::Leave()
{
    if (FState)
        FState->Depth -= FLevels;
    FState = nullptr;
}

TScriptDepth::~TScriptDepth() { Leave(); }

namespace {

TScriptState* beginRun(TDGScene* Scene)
{
    if (!Scene)
        return nullptr;
    TScriptState& state = ScriptStateOf(Scene);
    // Only the outermost run resets the budget; nested ones spend from the same one. The count
    // goes up even if the depth is refused afterwards, and the destructor of TMacroRunScope takes
    // it down in either case.
    if (state.Runs++ == 0) {
        state.Lines = 0;
        state.Stopped = false;
        // Within a frame the time is measured from FrameMs, so all the scripts of one frame share
        // a single time limit.
        state.BudgetStartMs = state.InFrame ? state.FrameMs : TClock::NowMs();
    }
    return &state;
}

} // namespace

// The run has to begin before the depth is asked for: beginRun clears a stop left by the previous
// run, which would otherwise make the depth refuse.
TMacroRunScope::TMacroRunScope(TDGScene* Scene, TDGObjBase* Obj, int Kind)
    : FState(beginRun(Scene))
    , FDepth(Scene, 1, u"Too many nested runs")
{
    if (!FState)
        return;
    FOuterObject = FState->RunObject;
    FOuterKind = FState->RunKind;
    FState->RunObject = Obj;
    FState->RunKind = Kind;
}

TMacroRunScope::~TMacroRunScope()
{
    if (!FState)
        return;
    // Given back here and not by the member's own destructor, which comes after this body: the
    // background runs started below would otherwise begin one level down.
    FDepth.Leave();
    FState->RunObject = FOuterObject;
    FState->RunKind = FOuterKind;
    if (--FState->Runs == 0)
        runBackground(*FState);
}

TActivationScope::TActivationScope(TDGScene* Scene, TDGObjBase* Obj, int Kind, TVariableList* Locals, bool FromCaller)
{
    if (Scene)
        Enter(ScriptStateOf(Scene), Scene, Obj, Kind, Locals, FromCaller);
}

TActivationScope::TActivationScope(TScriptState& State, TDGScene* Scene, TDGObjBase* Obj, int Kind, TVariableList* Locals,
    bool FromCaller)
{
    Enter(State, Scene, Obj, Kind, Locals, FromCaller);
}

void TActivationScope::Enter(TScriptState& State, TDGScene* Scene, TDGObjBase* Obj, int Kind, TVariableList* Locals,
    bool FromCaller)
{
    FState = &State;
    std::vector<TActivation>& runs = FState->Activations;
    // A body with no activation below it has no caller to share with and takes the event from the
    // host.
    const bool fromCaller = FromCaller && !runs.empty();
    TActivation& run = runs.emplace_back();
    run.Obj = Obj;
    run.Kind = Kind;
    run.Locals = Locals;
    run.ReturnLine = FState->CurrentLine;
    // A body runs on its caller's event: it reads and writes the caller's arguments in place.
    if (fromCaller) {
        // EventOf is an index, so it stays valid when the vector grows. The call's own entry is
        // already the last, which puts the caller at size - 2. An event run at 0 has EventOf 0,
        // and bodies at 1 and 2 called from it have 0 as well.
        run.EventOf = runs[runs.size() - 2].EventOf;
    } else {
        run.EventOf = runs.size() - 1;
        run.Event = Scene->ScriptHost().Event();
    }
}

TActivationScope::~TActivationScope()
{
    if (!FState)
        return;
    // The caller's line is current again once the body has ended. The entry must be the last one,
    // so activations close strictly in reverse order.
    FState->CurrentLine = FState->Activations.back().ReturnLine;
    FState->Activations.pop_back();
}

bool CountMacroStepChecked(TScriptState& State, TDGScene* Scene)
{
    if (State.Stopped)
        return false;
    ++State.Lines;
    if ((State.Lines & (State.Limits.ClockEvery - 1)) == 0
        && TClock::NowMs() - State.BudgetStartMs > State.Limits.MaxRunMs) {
        State.Stop(Scene, QStringLiteral("Script stopped after %1 ms").arg(State.Limits.MaxRunMs));
        return false;
    }
    // The line that reaches the limit is itself refused: with a limit of 1000, 999 lines run.
    if (State.Lines >= State.Limits.MaxLines) {
        State.Stop(Scene, QStringLiteral("Script stopped after %1 lines").arg(State.Limits.MaxLines));
        return false;
    }
    return true;
}

// Starts both limits again from now, but leaves a stop in force.
void RenewMacroBudget(TScriptState& State)
{
    State.Lines = 0;
    State.BudgetStartMs = TClock::NowMs();
}

void DoProcedure(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call, const TProccessInfo& Caller)
{
    if (!Proc || !Scene)
        return;
    TScriptState& state = ScriptStateOf(Scene);
    // The arguments are evaluated before the call takes its level or opens its activation, so they
    // run as part of the caller and see its variables. The list is declared first and so outlives
    // the activation that points to it.
    TCallLocals params(state);
    fillParameters(*params, *Proc, Call, Caller);
    TMacroScript* body = boundBody(*Proc, Scene);
    if (!body)
        return;
    // A formula evaluated outside any run (by a host) starts one.
    std::optional<TMacroRunScope> run;
    if (state.Runs == 0)
        run.emplace(Scene, Obj, evOnProc);
    TScriptDepth depth(state, Scene, 1, u"Too many nested calls: ", Proc->piName);
    if (!depth.Entered())
        return;
    TActivationScope activation(state, Scene, Obj, evOnProc, params.get(), true);
    body->RunLines(Obj, *params, 0, body->Count() - 1);
}

void DoProcedureThread(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call,
    const TProccessInfo& Caller)
{
    if (!Proc || !Scene)
        return;
    // The arguments are evaluated now, with the caller's variables, although the body may run much
    // later.
    std::unique_ptr<TVariableList> params = makeParameters(*Proc, Call, Caller);
    if (!Proc->piMacro)
        return;
    // The queued run owns a copy of the body, bound separately below, and so does not depend on
    // the procedure's own script.
    TBackgroundRun run { Scene, Obj, Proc->piMacro->Clone(), std::move(params) };
    if (!run.Body)
        return;
    run.Body->Prepare(Scene, nullptr);
    TScriptState& state = ScriptStateOf(Scene);
    state.Background.push_back(std::move(run));
    // Inside a run the body waits until the outermost one ends; outside any run it is run before
    // this returns.
    if (state.Runs == 0)
        runBackground(state);
}

void TMacroItem::CallProcedure(TDGObjBase* Obj, TVariableList& Vars)
{
    if (!FProc || !FParent)
        return;
    // The body's assignments to its result need an entry to write to, even though a statement has
    // no use for the value.
    TUserFunctionResultInfo entry;
    entry.ufReturnType = FProc->piReturnType;
    FParent->ScriptHost().UserFunctionResults().push_back(entry);
    const std::size_t depth = FParent->ScriptHost().UserFunctionResults().size();
    // The first item of the formula is the token that carries the arguments; without a formula the
    // parameters stay empty.
    DoProcedure(FProc, FParent, Obj, Formula1 ? Formula1->Items(0) : nullptr, TProccessInfo { FParent, Obj, &Vars });
    // The body's own calls have popped their entries; this one's result is dropped.
    if (FParent->ScriptHost().UserFunctionResults().size() >= depth)
        FParent->ScriptHost().UserFunctionResults().resize(depth - 1);
}

TStatementCall::TStatementCall(TScriptState& State, TMacroItem& Line, TDGObjBase* Obj, TVariableList& Vars)
    : FScene(Line.FParent)
    , FParams(State)
{
    // The same steps, in the same order, as CallProcedure and DoProcedure.
    TUserFunctionResultInfo entry;
    entry.ufReturnType = Line.FProc->piReturnType;
    FScene->ScriptHost().UserFunctionResults().push_back(entry);
    FResultDepth = FScene->ScriptHost().UserFunctionResults().size();
    TFormula* args = Line.Formula1.get();
    fillParameters(*FParams, *Line.FProc, args ? args->Items(0) : nullptr, TProccessInfo { FScene, Obj, &Vars });
    TMacroScript* body = boundBody(*Line.FProc, FScene);
    if (!body)
        return;
    FDepth.emplace(State, FScene, 1, u"Too many nested calls: ", Line.FProc->piName);
    if (!FDepth->Entered())
        return;
    FActivation.emplace(State, FScene, Obj, evOnProc, FParams.get(), true);
    // Set last, so a body is there to run only when it was found, its level granted and its
    // activation opened. The lines are not run here; that is left to the holder of this object.
    FBody = body;
}

TStatementCall::~TStatementCall()
{
    // Closed by hand in the reverse order of opening, before the result entry goes. The parameter
    // list is a member and is released after this body, so the activation never points to a list
    // that is gone.
    FActivation.reset();
    FDepth.reset();
    // The body's own calls have popped their entries; this one's result is dropped.
    std::vector<TUserFunctionResultInfo>& results = FScene->ScriptHost().UserFunctionResults();
    if (results.size() >= FResultDepth)
        results.resize(FResultDepth - 1);
}

void TMacroItem::CallProcedureThread(TDGObjBase* Obj, TVariableList& Vars)
{
    if (!FProc || !FParent)
        return;
    // No result entry is pushed as in CallProcedure, because this can return before the body has
    // run.
    DoProcedureThread(FProc, FParent, Obj, Formula1 ? Formula1->Items(0) : nullptr, TProccessInfo { FParent, Obj, &Vars });
}

void InstallUserFunctionRunner()
{
    // Formulas reach procedures through this function, with the scene and object they are
    // evaluated for. DoProcedure starts a run of its own if none is active.
    SetUserFunctionRunner([](const TProccessInfo& Info, TProcedureInfo& Proc, const TToken& Call) {
        DoProcedure(&Proc, Info.Animator, Info.AniObj, &Call, Info);
    });
}
