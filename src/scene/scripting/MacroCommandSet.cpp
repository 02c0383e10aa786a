// The commands that are no block structure: each a thin bridge to an operation of the scene or
// of the line's object, called after the runner resolved the operand and evaluated both formulas.
#include "scene/scripting/MacroLines.h"

#include "platform/Rounding.h"
#include "scene/core/ObjBase.h"
#include "scene/core/Scene.h"
#include "scene/scripting/MacroCommands.h"

namespace {

// The object events that the Call commands run, by command code.
int calledKind(int command)
{
    switch (command) {
    case 33: return evOnProc;
    case 34: return evOnClick;
    case 35: return evOnAction;
    case 36: return evOnMouseDown;
    case 37: return evOnMouseUp;
    case 38: return evOnDrop;
    case 39: return evOnMove;
    case 40: return evOnEnd;
    case 41: return evOnCollide;
    case 42: return evOnSoundEnd;
    case 43: return evOnUser;
    default: return 0;
    }
}

void sceneTask(TDGScene& s, int task, double n1, double n2, const QString& text)
{
    if (s.OnSceneTask)
        s.OnSceneTask(&s, task, n1, n2, text);
}

// An event value a script sets: the host that raised the event reads it in the scene, the run
// reads it back in its own arguments.
void setEventValue(TDGScene& s, int code, int number, const QString& text)
{
    TEventArgs* own = ScriptStateOf(&s).LiveEventArgs();
    switch (code) {
    case 81:
        s.FEventValue1 = number;
        if (own)
            own->Value1 = number;
        break;
    case 89:
        s.FEventValue2 = number;
        if (own)
            own->Value2 = number;
        break;
    default:
        s.FEventString = text;
        if (own)
            own->Text = text;
        break;
    }
}

} // namespace

void TMacroItem::ExecuteCommand(TDGObjBase* Obj, TVariableList& Vars, const TLineValues& Values) const
{
    if (!FParent)
        return;
    // Assignments are most lines of a script and need none of the values worked out below.
    if (Command == mcSet) {
        Assign(Vars, Values);
        return;
    }
    TDGScene& S = *FParent;
    TDGObjBase* o = Values.Obj.get();
    const double x1 = Values.Number1, x2 = Values.Number2;
    const int i1 = RoundHalfEven(x1), i2 = RoundHalfEven(x2);
    const QString& t1 = Values.Text1;
    const QString& t2 = Values.Text2;
    TDGObjBase* o1 = Values.Object1.get();
    const bool f1 = x1 != 0, f2 = x2 != 0;

    switch (Command) {
    case 1: if (o && !o->Visible()) o->SetVisible(true); break;
    case 2: if (o && o->Visible()) o->SetVisible(false); break;
    case 3: if (o) o->SetVisible(!o->Visible()); break;
    case 4: if (o && !o->Active()) o->SetActive(true); break;
    case 5: if (o && o->Active()) o->SetActive(false); break;
    case 6: if (o) o->SetActive(!o->Active()); break;
    case 7: if (o) o->Die(); break;
    case 8:
        if (o) {
            if (!o->Visible())
                o->SetVisible(true);
            o->SetActive(true);
        }
        break;
    case 9: if (o) o->SetXPos(float(x1)); break;
    case 10: if (o) o->SetYPos(float(x1)); break;
    case 11: if (o) o->AssignDib(i1, S.GetDib(i1)); break;
    case 12: S.PlayFrames(o, i1, i2); break;
    case 13: if (o) o->SetFloatWhenClick(f1); break;
    case 14: if (o) o->SetFloatWhenClick(!o->FloatWhenClick()); break;
    case 15: if (o) o->EnableEndEvent = f1; break;
    case 16:
        if (!t1.isEmpty())
            S.PlaySoundItem(t1, o, std::uint32_t(i2));
        else
            S.PlaySoundItem(i1, o, std::uint32_t(i2));
        break;
    case 17: S.StopSound(o); break;
    case 18: if (o) o->EnableClickEvent = f1; break;
    case 19: if (o) o->EnableCollideEvent = f1; break;
    case 20: if (o) o->SetCollision(!o->Collision()); break;
    case 21: if (S.OnUserEvent) S.OnUserEvent(&S, o, i1, i2); break;
    case 30: if (o) S.DeleteThis(o); break;
    case 31:
        if (S.Designing)
            break;
        if (o)
            S.NewFrom(o);
        else
            S.CurrentObj = {};
        break;
    case 32: S.CurrentObj = o; break;
    case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 43:
        if (o)
            if (TMacroList* script = o->Macro(calledKind(Command)))
                script->Execute(Obj, calledKind(Command));
        break;
    case 44: S.Scroll(o, float(i1), float(i2)); break;
    case 46: S.FadeIn(i1, std::uint32_t(i2)); break;
    case 47: S.FadeOut(i1, std::uint32_t(i2)); break;
    case 48: S.ScrollTo(o, float(i1), float(i2)); break;
    case mcRandom: StoreRandom(Vars, Values); break;
    case 50: if (S.macroProc) S.macroProc->Execute(Obj, sevProc); break;
    case 51: S.MoveTo(o, float(x1), float(x2)); break;
    case 52: case 55: S.LineTo(o, float(x1), float(x2)); break;
    case 53: S.SetGraphAttr(o, std::uint32_t(i1), i2); break;
    case 54: S.SetGraphOpacity(o, i1); break;
    case mcFreeData:
        if (const TVariableItem* v = FindVariable(Name, Vars); v && v->VarType == vtNumber)
            S.ObjManagement().FreeData(RoundHalfEven(v->Value));
        break;
    case 65: S.PlaySoundData(S.ObjManagement().GetData(i1), o, i2); break;
    case 66:
        if (o)
            o->SetFocus();
        else
            S.SetFocus(nullptr);
        break;
    case 67: case 68:
        if (!t1.isEmpty())
            S.PlayMSSoundItem(o, i2, t1, Command == 68);
        else
            S.PlayMSSoundItem(o, i2, i1, Command == 68);
        break;
    case 69: S.StopMSSound(); break;
    case 70: S.PlaySoundFile(t1, false, o, i2); break;
    case 71: S.PlaySoundFile(t1, true, o, i2); break;
    case 72: S.StopSoundFile(); break;
    case 73: S.BarTo(o, float(x1), float(x2)); break;
    case 74: S.PrepareMove(0, o, nullptr); break;
    case 75: S.PrepareMove(1, o, nullptr); break;
    case 76: S.PrepareMove(2, o, o1); break;
    case 77: S.PrepareMove(3, o, o1); break;
    case 79: S.DrawDibItem(i1); break;
    case 80: S.executeClear(o); break;
    case 81: S.executeDeleteItem(o, i1); break;
    case 82: S.executeAddItem(o, t1, i2); break;
    case 83: if (o) o->Float(); break;
    case mcShowCursor: S.OnOffCursor(true); break;
    case mcHideCursor: S.OnOffCursor(false); break;
    case mcLoadScene: if (!S.ThisIsSubScene) sceneTask(S, 1, 0, 0, t1); break;
    case mcLoadSubScene: if (!S.ThisIsSubScene) sceneTask(S, 2, 0, 0, t1); break;
    case mcClearSubScene: if (!S.ThisIsSubScene) sceneTask(S, 3, 0, 0, {}); break;
    case mcScenePause: sceneTask(S, 4, 0, 0, {}); break;
    case mcSceneResume: sceneTask(S, 5, 0, 0, {}); break;
    case 97: sceneTask(S, 6, x1, x2, {}); break;
    case 98: sceneTask(S, 7, x1, x2, {}); break;
    case 99: S.executeAppendBlank(o); break;
    case 100: S.executeInsertBlank(o); break;
    case 101: S.executeFlush(o); break;
    case 102: ExecuteMacroText(&S, o, t1); break;
    case 103: S.SetSoundVolume(o, i1, i2); break;
    case 104: S.executeSort(o); break;
    case 105: if (S.OnError) S.OnError(&S, i1, t2); break;
    case 106: S.executeEnableItem(o, t1, f2); break;
    case mcInvalidate: S.NeedDrawNow = true; break;
    case mcLog: MacroLog(&S, t1, x1); break;
    case 110: if (o1) S.DrawObjectOn(o, o1, f2); break;
    case 111: S.PathTo(o, float(x1), float(x2)); break;
    case 112: if (o && o1) o->PathFrom(o1, f2); break;
    case 113: if (S.OnStringEvent) S.OnStringEvent(&S, o, i1, t2); break;
    case 114: sceneTask(S, 8, x1, 0, t2); break;
    case 115: sceneTask(S, 9, x1, 0, t2); break;
    case 116: if (!S.ThisIsSubScene) S.SubSceneBelow = f1; break;
    case 118: if (o) o->TurnAnimation(t1, f2); break;
    case 119: S.PlayFramesEx(o, i1, i2); break;
    default:
        // DrawDib, FreeDib, ReplaceDib, SetArray and FreeArray act on images and arrays held by
        // handle, which the handle table does not hold yet.
        break;
    }
}

void TMacroItem::Assign(TVariableList& Vars, const TLineValues& Values) const
{
    TDGScene& S = *FParent;
    const int i1 = RoundHalfEven(Values.Number1);
    switch (Fnc0) {
    case 78:
        S.GlobalValue1 = i1;
        S.GlobalObject1 = Values.Object1;
        break;
    case 79:
        S.GlobalValue2 = i1;
        S.GlobalObject2 = Values.Object1;
        break;
    case 80: S.GlobalValue3 = i1; break;
    case 81: case 89: case 148: setEventValue(S, Fnc0, i1, Values.Text1); break;
    case FncODFField: S.SetODFFieldInfo(Values.Obj.get(), Fieldname, i1, Values.Text1); break;
    case 156: S.SetDataPath(Values.Text1); break;
    case 163: S.ChangeScenePath(Values.Text1); break;
    case 166: S.GraphX = float(i1); break;
    case 167: S.GraphY = float(i1); break;
    case 178:
        if (S.UserFunctionResultList.empty()) {
            MacroLog(&S, QStringLiteral("Error Result"));
        } else {
            TUserFunctionResultInfo& r = S.UserFunctionResultList.back();
            r.ufValue = Values.Number1;
            r.ufStValue = Values.Text1;
            r.ufObjValue = Values.Object1;
        }
        break;
    case FncVariable: AssignVariable(Vars, Name, Values.Number1, Values.Text1, Values.Object1.get(), Values.Type1); break;
    default:
        // The other "@" values are read-only.
        if (Name.startsWith(u'@'))
            break;
        if (TDGObjBase* o = Values.Obj.get())
            o->SetValue(Fnc0, Values.Number1, Values.Text1, Values.Object1.get());
        break;
    }
}

void TMacroItem::StoreRandom(TVariableList& Vars, const TLineValues& Values) const
{
    TDGScene& S = *FParent;
    const double r = ScriptStateOf(FParent).RandomReal();
    const int v = RoundHalfEven(Values.Number1) + RoundHalfEven((Values.Number2 - Values.Number1) * r);
    switch (Fnc0) {
    case 78: S.GlobalValue1 = v; break;
    case 79: S.GlobalValue2 = v; break;
    case 80: S.GlobalValue3 = v; break;
    case 81: case 89: setEventValue(S, Fnc0, v, {}); break;
    case FncVariable: AssignVariable(Vars, Name, v, {}, nullptr, vtNone); break;
    default:
        if (Name.startsWith(u'@'))
            break;
        if (TDGObjBase* o = Values.Obj.get())
            o->SetValue(Fnc0, v, {}, nullptr);
        break;
    }
}
