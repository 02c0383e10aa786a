// The block runner: the run's variables, the block structure of the language, declarations, and
// the operands of each line.
#include "scene/scripting/MacroLines.h"

#include "platform/Rounding.h"
#include "scene/core/ObjBase.h"
#include "scene/core/Scene.h"
#include "scene/scripting/MacroCommands.h"
#include "scene/scripting/Procedures.h"
#include "scene/scripting/ScriptValues.h"

#include <array>

namespace {

constexpr int kMaxDepth = TScriptLimits::MaxOpenBlocks;

QString dollarName(const QString& name) { return name.startsWith(u'$') ? name : u'$' + name; }

} // namespace

// ---- Runs ---------------------------------------------------------------------------------------

void TMacroScript::Execute(TDGObjBase* obj, int kind)
{
    if (!FScene || FScene->Designing)
        return;
    TDGScene* scene = FScene;
    const int k = kind & 0xFF;
    TMacroRunScope scope(scene, obj, k);
    if (!scope.Entered())
        return;
    {
        TVariableList vars;
        SetEventVariables(vars, k);
        RunLines(obj, vars, 0, Count() - 1);
        if (k == 18) {
            if (const TVariableItem* key = vars.GetVar(QStringLiteral("$Key")))
                scene->FEventString = key->StValue;
        } else if (k == 25) {
            if (const TVariableItem* handled = vars.GetVar(QStringLiteral("$Handled")))
                scene->FEventValue1 = handled->Value;
        } else if (k == 34) {
            if (const TVariableItem* value = vars.GetVar(QStringLiteral("$ApplicationValue")))
                scene->FEventValue2 = RoundHalfEven(value->Value);
        }
    }
}

void TMacroScript::ExecuteCustom(TDGObjBase* obj, TVariableList& vars)
{
    TMacroRunScope scope(FScene, obj, evOnProc);
    if (!scope.Entered())
        return;
    RunLines(obj, vars, 0, Count() - 1);
}

void ExecuteMacroText(TDGScene* Scene, TDGObjBase* Obj, const QString& Text)
{
    if (Text.trimmed().isEmpty())
        return;
    std::unique_ptr<TMacroScript> script = ParseMacroScript(Text, true);
    if (!script)
        return;
    script->Prepare(Scene, Obj);
    script->Execute(Obj, 0);
}

void TMacroScript::SetEventVariables(TVariableList& Vars, int Kind) const
{
    if (!FScene)
        return;
    const TDGScene& s = *FScene;
    const auto number = [&](const char16_t* name, double value) { Vars.AddVar(QString::fromUtf16(name), vtNumber, value); };
    const auto text = [&](const char16_t* name, const QString& value, double n = 0) {
        Vars.AddVar(QString::fromUtf16(name), vtText, n, value);
    };
    const auto object = [&](const char16_t* name, TDGObjBase* obj, double n) {
        Vars.AddVar(QString::fromUtf16(name), vtObject, n, {}, obj);
    };
    switch (Kind) {
    case 2:
        number(u"$Dx", s.FEventValue1);
        number(u"$Dy", s.FEventValue2);
        number(u"$EndPath", s.FEventValue3);
        break;
    case 4: case 5: case 35: case 36: case 37:
        number(u"$MouseX", s.FEventValue1);
        number(u"$MouseY", s.FEventValue2);
        break;
    case 6:
        object(u"$CollidedObject", s.EventObject.get(), ObjectNumber(s.EventObject.get()));
        number(u"$CollidedEdge", s.FEventValue2);
        break;
    case 8:
        object(u"$DropOnObject", s.EventObject.get(), s.FEventValue1);
        break;
    case 9:
        number(u"$SoundID", s.FEventValue1);
        break;
    case 15:
        number(u"$DataID", s.FEventValue1);
        text(u"$DataText", s.FEventString);
        break;
    case 16:
        text(u"$ItemText", s.FEventString);
        number(u"$ItemHeight", s.FEventValue1);
        number(u"$ItemIndex", s.FEventValue2);
        break;
    case 17:
        number(u"$OldFrame", s.FEventValue1);
        number(u"$NewFrame", s.FEventValue2);
        break;
    case 18: case 61:
        text(u"$Key", s.FEventString, s.FEventValue1);
        break;
    case 21: {
        bool ok = false;
        const int delta = s.FEventString.trimmed().toInt(&ok);
        number(u"$MouseX", s.FEventValue1);
        number(u"$MouseY", s.FEventValue2);
        number(u"$Delta", ok ? delta : 0);
        break;
    }
    case 22:
        object(u"$Object", s.EventObject.get(), s.FEventValue1);
        number(u"$ItemIndex", s.FEventValue2);
        break;
    case 25:
        number(u"$MouseX", s.FEventValue1);
        number(u"$MouseY", s.FEventValue2);
        number(u"$SwipeX", s.FLastGestureInfo.SwipingX ? s.FLastGestureInfo.VelocityX : 0);
        number(u"$SwipeY", s.FLastGestureInfo.SwipingY ? s.FLastGestureInfo.VelocityY : 0);
        number(u"$Handled", 0);
        break;
    case 31:
        number(u"$ScrollX", s.FEventValue1);
        number(u"$ScrollY", s.FEventValue2);
        break;
    case 34:
        number(u"$ApplicationID", s.FEventValue1);
        number(u"$ApplicationValue", s.FEventValue2);
        text(u"$ApplicationString", s.FEventString);
        break;
    case 60:
        number(u"$Event", s.FEventValue1);
        break;
    default:
        break;
    }
}

// ---- The block runner ---------------------------------------------------------------------------
//
// Each activation keeps its own block state; For and Case bodies run in activations of their own.
// "executing" is always current if AND current while after a block line:
//   If      pushes (taken, else pending), sets current if        EndIf   pops, restores it
//   While   pushes (condition, start line), sets current while   EndWhile jumps back or pops
//   Repeat  pushes its line while executing                      Until   jumps back or pops
// A stop (Break, a Global outside OnInit, a stopped inner activation) ends the whole run.

bool TMacroScript::RunLines(TDGObjBase* Obj, TVariableList& Vars, int First, int Last)
{
    if (!FScene || !(FScene->FPlaying || FScene->EnableExecuteCode))
        return false;
    if (First > Last)
        return true;
    TDGScene* scene = FScene;
    TScriptState& state = ScriptStateOf(scene);
    std::array<bool, kMaxDepth + 1> ifTaken {};
    std::array<bool, kMaxDepth + 1> elsePending {};
    std::array<bool, kMaxDepth + 1> whileTrue {};
    std::array<int, kMaxDepth + 1> whileStart {};
    std::array<int, kMaxDepth + 1> repeatStart {};
    int ifDepth = 0, whileDepth = 0, repeatDepth = 0;
    bool currentIf = true, elseAllowed = false, currentWhile = true, executing = true;
    const auto tooDeep = [&](int depth) {
        if (depth < kMaxDepth)
            return false;
        MacroLog(scene, QStringLiteral("Too many nested blocks"));
        return true;
    };
    const auto runBody = [&](int from, int to) { return RunLines(Obj, Vars, from, to); };

    int i = First;
    while (i >= 0 && i < Count()) {
        TMacroItem& line = *FList[std::size_t(i)];
        state.CurrentLine = line.LineIndex;
        if (!CountMacroStep(state, scene))
            return false;
        switch (line.Command) {
        case mcNone:
            break;
        case mcIf:
            if (tooDeep(ifDepth))
                return false;
            ++ifDepth;
            if (executing) {
                line.EvaluateParam1(Obj, Vars);
                const bool taken = line.IPara1 != 0;
                ifTaken[ifDepth] = taken;
                elsePending[ifDepth] = !taken;
                currentIf = taken;
                elseAllowed = !taken;
                executing = currentIf && currentWhile;
            } else {
                ifTaken[ifDepth] = false;
                elsePending[ifDepth] = false;
                elseAllowed = false;
            }
            break;
        case mcElse:
            if (elseAllowed) {
                if (ifDepth > 0)
                    ifTaken[ifDepth] = true;
                currentIf = true;
                executing = currentWhile;
            } else {
                executing = false;
                if (ifDepth > 0)
                    ifTaken[ifDepth] = false;
            }
            break;
        case mcEndIf:
            if (ifDepth > 0)
                --ifDepth;
            currentIf = ifDepth == 0 ? true : ifTaken[ifDepth];
            elseAllowed = ifDepth == 0 ? false : elsePending[ifDepth];
            executing = currentIf && currentWhile;
            break;
        case mcWhile:
            if (tooDeep(whileDepth))
                return false;
            ++whileDepth;
            if (executing) {
                line.EvaluateOperands(Obj, Vars);
                whileTrue[whileDepth] = line.IPara1 != 0;
                whileStart[whileDepth] = i;
                currentWhile = whileTrue[whileDepth];
                executing = currentIf && currentWhile;
            } else {
                whileTrue[whileDepth] = false;
            }
            break;
        case mcEndWhile:
            if (currentWhile && executing && whileDepth > 0) {
                i = whileStart[whileDepth] - 1;
                --whileDepth;
            } else {
                if (whileDepth > 0)
                    --whileDepth;
                currentWhile = whileDepth == 0 ? true : whileTrue[whileDepth];
                executing = currentIf && currentWhile;
            }
            break;
        case mcRepeat:
            if (executing) {
                if (tooDeep(repeatDepth))
                    return false;
                ++repeatDepth;
                repeatStart[repeatDepth] = i;
            }
            break;
        case mcUntil:
            if (executing) {
                line.EvaluateOperands(Obj, Vars);
                if (repeatDepth < 1)
                    return false;
                if (line.IPara1 == 0)
                    i = repeatStart[repeatDepth];
                else
                    --repeatDepth;
            }
            break;
        case mcBreak:
            if (executing)
                return false;
            break;
        case mcFor: {
            if (!executing)
                break;
            TVariableItem* var = Vars.GetVar(line.Name);
            if (!var)
                var = Vars.AddVar(dollarName(line.Name), vtNumber);
            line.EvaluateParam1(Obj, Vars);
            line.EvaluateParam2(Obj, Vars);
            const int end = ForEnd(i);
            if (end >= Count())
                return true;
            if (end > i + 1) {
                TScriptDepth body(scene, 1, u"Too many nested blocks");
                if (!body.Entered())
                    return false;
                const int from = RoundHalfEven(line.IPara1);
                const int to = RoundHalfEven(line.IPara2);
                const int step = from < to ? 1 : -1;
                for (long long v = from;; v += step) {
                    var->Value = double(v);
                    if (!runBody(i + 1, end - 1))
                        return false;
                    if (v == to)
                        break;
                }
            }
            i = end;
            break;
        }
        case mcSelect: {
            if (!executing)
                break;
            TScriptDepth body(scene, 1, u"Too many nested blocks");
            if (!body.Entered())
                return false;
            line.EvaluateOperands(Obj, Vars);
            const QString key = u',' + QString::number(line.GetSelectValue(Vars)) + u',';
            int nesting = 0;
            int matched = -1;
            bool bodyRun = false;
            int j = i + 1;
            for (; j < Count(); ++j) {
                const TMacroItem& other = *FList[std::size_t(j)];
                if (other.Command == mcSelect) {
                    ++nesting;
                } else if (other.Command == mcEndSelect) {
                    if (nesting > 0) {
                        --nesting;
                        continue;
                    }
                    if (matched >= 0 && !bodyRun && !runBody(matched, j - 1))
                        return false;
                    break;
                } else if (nesting > 0 || bodyRun) {
                    continue;
                } else if (other.Command == mcCase) {
                    if (matched < 0) {
                        if ((u',' + other.Parameter1 + u',').contains(key))
                            matched = j + 1;
                    } else {
                        if (!runBody(matched, j - 1))
                            return false;
                        bodyRun = true;
                    }
                } else if (other.Command == mcCaseElse) {
                    if (matched >= 0) {
                        if (!runBody(matched, j - 1))
                            return false;
                        bodyRun = true;
                    } else {
                        matched = j + 1;
                    }
                }
            }
            if (j >= Count())
                return false;
            i = j;
            break;
        }
        case mcVar: {
            // A declaration run again, as in a loop, finds its variable and adds no second one.
            const QString name = line.Name.trimmed();
            if (!name.isEmpty() && !Vars.GetVar(name))
                Vars.AddVar(dollarName(name), VarTypeOfName(line.Parameter1));
            break;
        }
        case mcGlobal: {
            if (this != scene->macroOnInit.get())
                return false;
            const QString name = line.Name.trimmed();
            if (!name.isEmpty() && !scene->GlobalVarList.GetVar(name))
                scene->GlobalVarList.AddVar(dollarName(name), VarTypeOfName(line.Parameter1));
            break;
        }
        case mcAppVar:
            if (scene->AppVarList && !line.Name.trimmed().isEmpty() && !scene->AppVarList->GetVar(line.Name.trimmed()))
                scene->AppVarList->AddVar(dollarName(line.Name.trimmed()), VarTypeOfName(line.Parameter1));
            break;
        case mcDo:
            if (executing)
                line.CallProcedure(Obj, Vars);
            break;
        case mcDoThread:
            if (executing)
                line.CallProcedureThread(Obj, Vars);
            break;
        case mcProcessLoop:
            // One nested frame deep at most: a frame's own script asking for one gets none.
            if (executing && scene->FPlayer && !state.InNestedFrame) {
                TScriptDepth frame(scene, 1, u"Too many nested runs");
                if (!frame.Entered())
                    return false;
                const long long frames = state.Frames;
                state.InNestedFrame = true;
                scene->FPlayer->ProcessLoop();
                state.InNestedFrame = false;
                if (state.Frames != frames)
                    RenewMacroBudget(state);
            }
            break;
        default:
            if (executing) {
                line.EvaluateOperands(Obj, Vars);
                line.ExecuteCommand(Obj, Vars);
            }
            break;
        }
        ++i;
        if (i > Last)
            return true;
    }
    return false;
}

// ---- Operands -----------------------------------------------------------------------------------

void TMacroItem::EvaluateOperands(TDGObjBase* Obj, TVariableList& Vars)
{
    if (FParent) {
        switch (Fnc0) {
        case 78: Obj0 = FParent->GlobalObject1; break;
        case 79: Obj0 = FParent->GlobalObject2; break;
        case 80: Obj0 = FParent->GlobalObject3; break;
        case 81: case 89: Obj0 = FParent->EventObject; break;
        case FncVariable: {
            // An assignment to a variable writes the variable itself, not an object it holds.
            if (Command == mcSet)
                break;
            const TVariableItem* v = FindVariable(Name, Vars);
            Obj0 = v && (v->VarType == vtNumber || v->VarType == vtObject) ? v->ObjValue : TObjRef();
            break;
        }
        default:
            switch (objStyle0) {
            case osThis: Obj0 = Obj; break;
            case osCurrent: Obj0 = FParent->CurrentObj; break;
            case osVariable: {
                const TVariableItem* v = FindVariable(Name, Vars);
                Obj0 = v ? v->ObjValue : TObjRef();
                break;
            }
            default: break;
            }
        }
    }
    EvaluateParam1(Obj, Vars);
    EvaluateParam2(Obj, Vars);
}

void TMacroItem::EvaluateParam(TFormula* Formula, TDGObjBase* Obj, TVariableList& Vars, double& Number,
    QString& Text, TObjRef& Object, bool KeepType)
{
    if (!Formula) {
        Number = 0;
        Text.clear();
        Object = {};
        if (KeepType)
            FLastReturnType = vtNone;
        return;
    }
    double value = 0;
    QString st;
    TDGObjBase* obj = nullptr;
    const std::uint8_t type = GetFormulaValue(FParent, Obj, &Vars, Formula, value, st, obj);
    switch (type) {
    case vtNumber: case vtLogical:
        Number = value;
        Object = {};
        break;
    case vtText:
        Text = std::move(st);
        break;
    case vtObject:
        Object = obj;
        Number = ObjectNumber(obj);
        break;
    default:
        Number = value;
        Text.clear();
        Object = {};
    }
    if (KeepType)
        FLastReturnType = type;
}

void TMacroItem::EvaluateParam1(TDGObjBase* Obj, TVariableList& Vars)
{
    EvaluateParam(Formula1.get(), Obj, Vars, IPara1, SPara1, objPara1, Command == mcSet);
}

void TMacroItem::EvaluateParam2(TDGObjBase* Obj, TVariableList& Vars)
{
    EvaluateParam(Formula2.get(), Obj, Vars, IPara2, SPara2, objPara2, false);
}

TVariableItem* TMacroItem::FindVariable(const QString& AName, TVariableList& Vars) const
{
    return FVar.Find(AName, &Vars, FParent ? &FParent->GlobalVarList : nullptr,
        FParent ? FParent->AppVarList : nullptr);
}

void TMacroItem::AssignVariable(TVariableList& Vars, const QString& AName, double Value, const QString& Text,
    TDGObjBase* Obj)
{
    TVariableItem* v = FindVariable(AName, Vars);
    if (!v && Command == mcSet) {
        v = Vars.AddVar(dollarName(AName), VarTypeOfResult(FLastReturnType));
    }
    if (!v)
        return;
    switch (v->VarType) {
    case vtNumber:
        v->Value = Value;
        v->ObjValue = Obj;
        if (Obj)
            v->VarType = vtObject;
        break;
    case vtText:
        v->StValue = Text;
        break;
    case vtObject:
        v->ObjValue = Obj;
        v->Value = ObjectNumber(Obj);
        break;
    default:
        break;
    }
}

int TMacroItem::GetSelectValue(TVariableList& Vars)
{
    if (FSceneValue) {
        double value = 0;
        QString text;
        TDGObjBase* obj = nullptr;
        GetFormulaValue(FParent, nullptr, &Vars, FSceneValue.get(), value, text, obj);
        return RoundHalfEven(value);
    }
    if (Fnc0 == FncVariable) {
        const TVariableItem* v = FindVariable(Name, Vars);
        if (!v) {
            MacroLog(FParent, QStringLiteral("Variable not found: ") + Name);
            return 0;
        }
        return v->VarType == vtNumber ? RoundHalfEven(v->Value) : 0;
    }
    TDGObjBase* obj = Obj0.get();
    if (!obj)
        return 0;
    double number = 0;
    QString text;
    TDGObjBase* result = nullptr;
    obj->GetValue(Fnc0, number, text, result);
    return RoundHalfEven(number);
}
