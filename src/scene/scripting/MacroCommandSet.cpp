// A command line run after the runner resolved the operand and evaluated both formulas: Set and
// Random here, every other command through the command table.
#include "scene/scripting/MacroLines.h"

#include "platform/Rounding.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroCommandTable.h"
#include "scene/scripting/MacroCommands.h"

namespace {

// An event value a script sets: the host that raised the event reads it in the scene, the run
// reads it back in its own arguments.
void setEventValue(TDGScene& s, int code, int number, const QString& text)
{
    TEventArgs* own = ScriptStateOf(&s).LiveEventArgs();
    switch (code) {
    case 81:
        s.ScriptHost().SetEventValue1(number);
        if (own)
            own->Value1 = number;
        break;
    case 89:
        s.ScriptHost().SetEventValue2(number);
        if (own)
            own->Value2 = number;
        break;
    default:
        s.ScriptHost().SetEventText(text);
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
    if (Command == mcRandom) {
        StoreRandom(Vars, Values);
        return;
    }
    const TCommandEntry* entry = MacroCommandEntry(Command);
    if (!entry || !entry->Handler)
        return;
    const double x1 = Values.Number1, x2 = Values.Number2;
    entry->Handler(TCommandArgs { *FParent, Obj, Vars, *this, Values.Obj.get(), x1, x2, RoundHalfEven(x1),
        RoundHalfEven(x2), Values.Text1, Values.Text2, Values.Object1.get(), x1 != 0, x2 != 0 });
}

void TMacroItem::Assign(TVariableList& Vars, const TLineValues& Values) const
{
    TDGScene& S = *FParent;
    // Most assignments are to variables, which take the number unrounded.
    if (Fnc0 == FncVariable) {
        AssignVariable(Vars, Name, Values.Number1, Values.Text1, Values.Object1.get(), Values.Type1);
        return;
    }
    const int i1 = RoundHalfEven(Values.Number1);
    switch (Fnc0) {
    case 78:
        S.ScriptHost().SetGlobalValue(1, i1);
        S.ScriptHost().SetGlobalObject(1, Values.Object1);
        break;
    case 79:
        S.ScriptHost().SetGlobalValue(2, i1);
        S.ScriptHost().SetGlobalObject(2, Values.Object1);
        break;
    case 80: S.ScriptHost().SetGlobalValue(3, i1); break;
    case 81: case 89: case 148: setEventValue(S, Fnc0, i1, Values.Text1); break;
    case FncODFField:
        if (auto* table = dynamic_cast<IDGTableFile*>(Values.Obj.get()))
            table->SetField(Fieldname, i1, Values.Text1);
        break;
    case 156: S.SetDataPath(Values.Text1); break;
    case 163: S.ChangeScenePath(Values.Text1); break;
    case 166: S.SetPen({ float(i1), S.Pen().Y, S.Pen().Color, S.Pen().Width, S.Pen().Opacity }); break;
    case 167: S.SetPen({ S.Pen().X, float(i1), S.Pen().Color, S.Pen().Width, S.Pen().Opacity }); break;
    case 178:
        if (S.ScriptHost().UserFunctionResults().empty()) {
            MacroLog(&S, QStringLiteral("Error Result"));
        } else {
            TUserFunctionResultInfo& r = S.ScriptHost().UserFunctionResults().back();
            r.ufValue = Values.Number1;
            r.ufStValue = Values.Text1;
            r.ufObjValue = Values.Object1;
        }
        break;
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
    case 78: S.ScriptHost().SetGlobalValue(1, v); break;
    case 79: S.ScriptHost().SetGlobalValue(2, v); break;
    case 80: S.ScriptHost().SetGlobalValue(3, v); break;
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
