#include "scene/scripting/Procedures.h"

#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroLines.h"
#include "platform/ui/Clock.h"

#include <algorithm>
#include <optional>

namespace {

void runBackground(TScriptState& state)
{
    if (state.Draining)
        return;
    state.Draining = true;
    while (!state.Background.empty()) {
        TBackgroundRun run = std::move(state.Background.front());
        state.Background.pop_front();
        auto* body = dynamic_cast<TMacroScript*>(run.Body.get());
        if (!body)
            continue;
        TMacroRunScope scope(run.Scene, run.Obj.get(), evOnProc);
        if (!scope.Entered())
            continue;
        TActivationScope activation(run.Scene, run.Obj.get(), evOnProc, run.Params.get(), false);
        body->RunLines(run.Obj.get(), *run.Params, 0, body->Count() - 1);
    }
    state.Draining = false;
}

// The declared parameters added to params, each given the value of the call's argument at its place.
void fillParameters(TVariableList& params, const TProcedureInfo& Proc, const TToken* Call, const TProccessInfo& Caller)
{
    TProccessInfo info = Caller;
    const int given = Call ? Call->ArgumentCount() : 0;
    for (int i = 0; i < int(Proc.piParams.size()); ++i) {
        const TProcedureParam& declared = Proc.piParams[std::size_t(i)];
        TVariableItem* p = params.AddVar(declared.Name, declared.Type);
        if (i >= given)
            continue;
        double value = 0;
        QString text;
        TDGObjBase* obj = nullptr;
        switch (Call->GetArgumentValue(&info, i, value, text, obj)) {
        // Dates and truth values are numbers to a parameter as well.
        case vtNumber: case vtDate: case vtLogical:
            if (p->VarType == vtNumber)
                p->Value = value;
            else
                p->StValue = text;
            break;
        case vtText:
            if (p->VarType == vtText)
                p->StValue = text;
            break;
        case vtObject:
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

std::unique_ptr<TVariableList> makeParameters(const TProcedureInfo& Proc, const TToken* Call, const TProccessInfo& Caller)
{
    auto params = std::make_unique<TVariableList>();
    fillParameters(*params, Proc, Call, Caller);
    return params;
}

// A call's parameter and local list, taken from the state's spares and given back emptied when
// the call ends, so a call made at every turn allocates nothing once the spares are warm.
class TCallLocals {
public:
    explicit TCallLocals(TScriptState& State) : FState(State)
    {
        if (State.SpareLocals.empty()) {
            FList = std::make_unique<TVariableList>();
        } else {
            FList = std::move(State.SpareLocals.back());
            State.SpareLocals.pop_back();
        }
    }
    ~TCallLocals()
    {
        FList->Recycle();
        FState.SpareLocals.push_back(std::move(FList));
    }
    TCallLocals(const TCallLocals&) = delete;
    TCallLocals& operator=(const TCallLocals&) = delete;
    TVariableList& operator*() const { return *FList; }
    TVariableList* get() const { return FList.get(); }

private:
    TScriptState& FState;
    std::unique_ptr<TVariableList> FList;
};

TMacroScript* boundBody(TProcedureInfo& Proc, TDGScene* Scene)
{
    auto* body = dynamic_cast<TMacroScript*>(Proc.piMacro.get());
    if (body && body->Scene() != Scene)
        body->Prepare(Scene, nullptr);
    return body;
}

} // namespace

TScriptDepth::TScriptDepth(TDGScene* Scene, int Levels, const char16_t* Prefix, const QString& Name)
{
    if (!Scene)
        return;
    TScriptState& state = ScriptStateOf(Scene);
    if (state.Stopped)
        return;
    if (state.Depth + Levels > state.Limits.MaxDepth) {
        state.Stop(Scene, QString::fromUtf16(Prefix) + Name);
        return;
    }
    state.Depth += Levels;
    FState = &state;
    FLevels = Levels;
}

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
    if (state.Runs++ == 0) {
        state.Lines = 0;
        state.Stopped = false;
        state.BudgetStartMs = state.InFrame ? state.FrameMs : TClock::NowMs();
    }
    return &state;
}

} // namespace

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
    FDepth.Leave();
    FState->RunObject = FOuterObject;
    FState->RunKind = FOuterKind;
    if (--FState->Runs == 0)
        runBackground(*FState);
}

TActivationScope::TActivationScope(TDGScene* Scene, TDGObjBase* Obj, int Kind, TVariableList* Locals, bool FromCaller)
{
    if (!Scene)
        return;
    FState = &ScriptStateOf(Scene);
    FFromCaller = FromCaller && !FState->Activations.empty();
    TActivation run { Obj, Kind, Locals, {}, FState->CurrentLine };
    run.Event = FFromCaller ? FState->Activations.back().Event
                                                           : Scene->ScriptHost().Event();
    FState->Activations.push_back(std::move(run));
}

TActivationScope::~TActivationScope()
{
    if (!FState)
        return;
    FState->CurrentLine = FState->Activations.back().ReturnLine;
    // A body runs on its caller's event: what it wrote to the event values is the caller's too.
    if (FFromCaller && FState->Activations.size() >= 2) {
        const auto last = FState->Activations.end() - 1;
        (last - 1)->Event = std::move(last->Event);
    }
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
    if (State.Lines >= State.Limits.MaxLines) {
        State.Stop(Scene, QStringLiteral("Script stopped after %1 lines").arg(State.Limits.MaxLines));
        return false;
    }
    return true;
}

void RenewMacroBudget(TScriptState& State)
{
    State.Lines = 0;
    State.BudgetStartMs = TClock::NowMs();
}

void DoProcedure(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call, const TProccessInfo& Caller)
{
    if (!Proc || !Scene)
        return;
    TCallLocals params(ScriptStateOf(Scene));
    fillParameters(*params, *Proc, Call, Caller);
    TMacroScript* body = boundBody(*Proc, Scene);
    if (!body)
        return;
    // A formula evaluated outside any run (by a host) starts one.
    std::optional<TMacroRunScope> run;
    if (ScriptStateOf(Scene).Runs == 0)
        run.emplace(Scene, Obj, evOnProc);
    TScriptDepth depth(Scene, 1, u"Too many nested calls: ", Proc->piName);
    if (!depth.Entered())
        return;
    TActivationScope activation(Scene, Obj, evOnProc, params.get(), true);
    body->RunLines(Obj, *params, 0, body->Count() - 1);
}

void DoProcedureThread(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call,
    const TProccessInfo& Caller)
{
    if (!Proc || !Scene)
        return;
    std::unique_ptr<TVariableList> params = makeParameters(*Proc, Call, Caller);
    if (!Proc->piMacro)
        return;
    TBackgroundRun run { Scene, Obj, Proc->piMacro->Clone(), std::move(params) };
    if (!run.Body)
        return;
    run.Body->Prepare(Scene, nullptr);
    TScriptState& state = ScriptStateOf(Scene);
    state.Background.push_back(std::move(run));
    if (state.Runs == 0)
        runBackground(state);
}

void TMacroItem::CallProcedure(TDGObjBase* Obj, TVariableList& Vars)
{
    if (!FProc || !FParent)
        return;
    TUserFunctionResultInfo entry;
    entry.ufReturnType = FProc->piReturnType;
    FParent->ScriptHost().UserFunctionResults().push_back(entry);
    const std::size_t depth = FParent->ScriptHost().UserFunctionResults().size();
    DoProcedure(FProc, FParent, Obj, Formula1 ? Formula1->Items(0) : nullptr, TProccessInfo { FParent, Obj, &Vars });
    // The body's own calls have popped their entries; this one's result is dropped.
    if (FParent->ScriptHost().UserFunctionResults().size() >= depth)
        FParent->ScriptHost().UserFunctionResults().resize(depth - 1);
}

void TMacroItem::CallProcedureThread(TDGObjBase* Obj, TVariableList& Vars)
{
    if (!FProc || !FParent)
        return;
    DoProcedureThread(FProc, FParent, Obj, Formula1 ? Formula1->Items(0) : nullptr, TProccessInfo { FParent, Obj, &Vars });
}

void InstallUserFunctionRunner()
{
    SetUserFunctionRunner([](const TProccessInfo& Info, TProcedureInfo& Proc, const TToken& Call) {
        DoProcedure(&Proc, Info.Animator, Info.AniObj, &Call, Info);
    });
}
