#include "scene/scripting/Procedures.h"

#include "scene/core/Macro.h"
#include "scene/core/ObjBase.h"
#include "scene/core/Scene.h"
#include "scene/scripting/MacroLines.h"

#include <deque>

namespace {

// A body that DoThread left for later, with its own copy of the script: a scene loaded in the
// meantime frees the procedure it came from.
struct TBackgroundRun {
    TDGScene* Scene { nullptr };
    TObjRef Obj;
    std::unique_ptr<TMacroList> Body;
    std::unique_ptr<TVariableList> Params;
};

thread_local int tRunDepth = 0;
thread_local int tProcedureDepth = 0;
thread_local bool tDraining = false;
thread_local long long tSteps = 0;
thread_local std::deque<TBackgroundRun> tBackground;

void runBackground()
{
    if (tDraining)
        return;
    tDraining = true;
    while (!tBackground.empty()) {
        TBackgroundRun run = std::move(tBackground.front());
        tBackground.pop_front();
        auto* body = dynamic_cast<TMacroScript*>(run.Body.get());
        if (!body)
            continue;
        TMacroRunScope scope;
        body->RunLines(run.Obj.get(), *run.Params, 0, body->Count() - 1);
    }
    tDraining = false;
}

// The declared parameters, each given the value of the call's argument at its place.
std::unique_ptr<TVariableList> makeParameters(const TProcedureInfo& Proc, const TToken* Call, const TProccessInfo& Caller)
{
    auto params = std::make_unique<TVariableList>();
    TProccessInfo info = Caller;
    const int given = Call ? Call->ArgumentCount() : 0;
    for (int i = 0; i < int(Proc.piParams.size()); ++i) {
        const TProcedureParam& declared = Proc.piParams[std::size_t(i)];
        TVariableItem* p = params->AddVar(declared.Name, declared.Type);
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
    return params;
}

TMacroScript* boundBody(TProcedureInfo& Proc, TDGScene* Scene)
{
    auto* body = dynamic_cast<TMacroScript*>(Proc.piMacro.get());
    if (body && body->Scene() != Scene)
        body->Prepare(Scene, nullptr);
    return body;
}

} // namespace

TMacroRunScope::TMacroRunScope()
{
    if (tRunDepth++ == 0)
        tSteps = 0;
}

bool CountMacroStep(TDGScene* Scene)
{
    if (++tSteps < MaxMacroSteps)
        return true;
    if (tSteps == MaxMacroSteps)
        MacroLog(Scene, QStringLiteral("Script stopped after %1 lines").arg(MaxMacroSteps));
    return false;
}

void ResetMacroSteps() { tSteps = 0; }

TMacroRunScope::~TMacroRunScope()
{
    if (--tRunDepth == 0)
        runBackground();
}

void DoProcedure(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call, const TProccessInfo& Caller)
{
    if (!Proc)
        return;
    std::unique_ptr<TVariableList> params = makeParameters(*Proc, Call, Caller);
    TMacroScript* body = boundBody(*Proc, Scene);
    if (!body)
        return;
    // A procedure that calls itself without end would otherwise run the stack out.
    if (tProcedureDepth >= MaxProcedureDepth) {
        MacroLog(Scene, QStringLiteral("Too many nested calls: ") + Proc->piName);
        return;
    }
    TMacroRunScope scope;
    ++tProcedureDepth;
    body->RunLines(Obj, *params, 0, body->Count() - 1);
    --tProcedureDepth;
}

void DoProcedureThread(TProcedureInfo* Proc, TDGScene* Scene, TDGObjBase* Obj, const TToken* Call,
    const TProccessInfo& Caller)
{
    if (!Proc)
        return;
    std::unique_ptr<TVariableList> params = makeParameters(*Proc, Call, Caller);
    if (!Proc->piMacro)
        return;
    TBackgroundRun run { Scene, Obj, Proc->piMacro->Clone(), std::move(params) };
    if (!run.Body)
        return;
    run.Body->Prepare(Scene, nullptr);
    tBackground.push_back(std::move(run));
    if (tRunDepth == 0)
        runBackground();
}

void TMacroItem::CallProcedure(TDGObjBase* Obj, TVariableList& Vars)
{
    if (!FProc || !FParent)
        return;
    TUserFunctionResultInfo entry;
    entry.ufReturnType = FProc->piReturnType;
    FParent->UserFunctionResultList.push_back(entry);
    const std::size_t depth = FParent->UserFunctionResultList.size();
    DoProcedure(FProc, FParent, Obj, Formula1 ? Formula1->Items(0) : nullptr, TProccessInfo { FParent, Obj, &Vars });
    // The body's own calls have popped their entries; this one's result is dropped.
    if (FParent->UserFunctionResultList.size() >= depth)
        FParent->UserFunctionResultList.resize(depth - 1);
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
