// The block runner: the run's variables, the block structure of the language, declarations, and
// the operands of each line.
#include "scene/scripting/MacroLines.h"

#include "platform/Rounding.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroCommands.h"
#include "scene/scripting/MacroRunLegacy.h"
#include "scene/scripting/Procedures.h"
#include "scene/scripting/ScriptMachine.h"
#include "scene/scripting/ScriptProgram.h"
#include "scene/scripting/ScriptValues.h"

namespace {

// Names are stored with a leading dollar sign, so a declaration of x and one of $x both give $x.
QString dollarName(const QString& name) { return name.startsWith(u'$') ? name : u'$' + name; }

} // namespace

// ---- Runs ---------------------------------------------------------------------------------------

void TMacroScript::Execute(TDGObjBase* obj, int kind)
{
    // A script with no scene, or one whose scene is being designed, does nothing at all: no run is
    // counted and no variable is made.
    if (!FScene || FScene->Designing())
        return;
    TDGScene* scene = FScene;
    // Just the low byte picks the event: 274 & 0xFF is 18, so that kind is handled as 18 both here
    // and in SetEventVariables.
    const int k = kind & 0xFF;
    TMacroRunScope scope(scene, obj, k);
    if (!scope.Entered())
        return;
    {
        // Declared before the activation, which keeps a pointer to the list, so the list outlives
        // it. Both go before the run scope ends, and the end of the outermost scope starts the
        // queued background runs.
        TVariableList vars;
        // The false gives this activation an event of its own, taken from the host, even when
        // another script is in the middle of a run.
        TActivationScope activation(scene, obj, k, &vars, false);
        SetEventVariables(vars, k);
        // The result is not looked at: a script that ended early, by Break for instance, still
        // hands its values back below.
        RunLines(obj, vars, 0, Count() - 1);
        // For these three kinds the script answers through its variables. What it left in them
        // goes to the host after the last line, while the list is still alive.
        if (k == 18) {
            if (const TVariableItem* key = vars.GetVar(QStringLiteral("$Key")))
                scene->ScriptHost().SetEventText(key->StValue);
        } else if (k == 25) {
            if (const TVariableItem* handled = vars.GetVar(QStringLiteral("$Handled")))
                scene->ScriptHost().SetEventValue1(handled->Value);
        } else if (k == 34) {
            // The variable is a double and the host takes a whole number; halves go to the even
            // neighbour, so 2.5 gives 2 and 3.5 gives 4.
            if (const TVariableItem* value = vars.GetVar(QStringLiteral("$ApplicationValue")))
                scene->ScriptHost().SetEventValue2(RoundHalfEven(value->Value));
        }
    }
}

// Runs on the caller's own list, so whatever the lines set is there for the caller afterwards. No
// event variables are added, and the activation shares the event of the run around it when there
// is one.
void TMacroScript::ExecuteCustom(TDGObjBase* obj, TVariableList& vars)
{
    TMacroRunScope scope(FScene, obj, evOnProc);
    if (!scope.Entered())
        return;
    TActivationScope activation(FScene, obj, evOnProc, &vars, true);
    RunLines(obj, vars, 0, Count() - 1);
}

// Parses, binds and runs a text in one go. Kind 0 has no case in SetEventVariables, so the text
// starts without event variables. Blank text, or text that gives no script, does nothing. The
// script is destroyed on return.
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

// Gives the event's general values the names scripts know them by. For kind 17, Value1 of 3 and
// Value2 of 4 become $OldFrame 3 and $NewFrame 4. Kinds without a case add nothing. Execute calls
// it on a new list before the first line runs.
void TMacroScript::SetEventVariables(TVariableList& Vars, int Kind) const
{
    if (!FScene)
        return;
    const TDGScene& s = *FScene;
    const TEventArgs e = ScriptStateOf(FScene).EventArgs(FScene);
    const auto number = [&](const char16_t* name, double value) { Vars.AddVar(QString::fromUtf16(name), vtNumber, value); };
    const auto text = [&](const char16_t* name, const QString& value, double n = 0) {
        Vars.AddVar(QString::fromUtf16(name), vtText, n, value);
    };
    // An object variable carries its object and a number for it, so a script can use it either
    // way. The caller gives the number, since some events bring it in Value1 and others need
    // ObjectNumber.
    const auto object = [&](const char16_t* name, TDGObjBase* obj, double n) {
        Vars.AddVar(QString::fromUtf16(name), vtObject, n, {}, obj);
    };
    switch (Kind) {
    case 2:
        number(u"$Dx", e.Value1);
        number(u"$Dy", e.Value2);
        number(u"$EndPath", e.Value3);
        break;
    case 4: case 5: case 35: case 36: case 37:
        number(u"$MouseX", e.Value1);
        number(u"$MouseY", e.Value2);
        break;
    case 6:
        object(u"$CollidedObject", e.Object.get(), ObjectNumber(e.Object.get()));
        number(u"$CollidedEdge", e.Value2);
        break;
    case 8:
        object(u"$DropOnObject", e.Object.get(), e.Value1);
        break;
    case 9:
        number(u"$SoundID", e.Value1);
        break;
    case 15:
        number(u"$DataID", e.Value1);
        text(u"$DataText", e.Text);
        break;
    case 16:
        text(u"$ItemText", e.Text);
        number(u"$ItemHeight", e.Value1);
        number(u"$ItemIndex", e.Value2);
        break;
    case 17:
        number(u"$OldFrame", e.Value1);
        number(u"$NewFrame", e.Value2);
        break;
    case 18: case 61:
        text(u"$Key", e.Text, e.Value1);
        break;
    case 21: {
        bool ok = false;
        // The delta comes as text because both numeric values hold the mouse position. " 120 "
        // gives 120; text that is no whole number gives 0.
        const int delta = e.Text.trimmed().toInt(&ok);
        number(u"$MouseX", e.Value1);
        number(u"$MouseY", e.Value2);
        number(u"$Delta", ok ? delta : 0);
        break;
    }
    case 22:
        object(u"$Object", e.Object.get(), e.Value1);
        number(u"$ItemIndex", e.Value2);
        break;
    case 25:
        number(u"$MouseX", e.Value1);
        number(u"$MouseY", e.Value2);
        // An axis that is not being swiped reports 0, whatever velocity the gesture holds for it.
        number(u"$SwipeX", s.LastGestureInfo().SwipingX ? s.LastGestureInfo().VelocityX : 0);
        number(u"$SwipeY", s.LastGestureInfo().SwipingY ? s.LastGestureInfo().VelocityY : 0);
        // Starts at 0, so a script that never touches it tells the host 0 when Execute reads it
        // back.
        number(u"$Handled", 0);
        break;
    case 31:
        number(u"$ScrollX", e.Value1);
        number(u"$ScrollY", e.Value2);
        break;
    case 34:
        number(u"$ApplicationID", e.Value1);
        number(u"$ApplicationValue", e.Value2);
        text(u"$ApplicationString", e.Text);
        break;
    case 60:
        number(u"$Event", e.Value1);
        break;
    default:
        break;
    }
}

// ---- The runner ---------------------------------------------------------------------------------

bool TMacroScript::RunLines(TDGObjBase* Obj, TVariableList& Vars, int First, int Last)
{
    // The result tells how the lines ended: false means they were stopped or not allowed to run,
    // and true means the range was completed. Both checks come before the choice of runner, so
    // they hold for either one.
    if (!FScene || !(FScene->Playing() || FScene->EnableExecuteCode()))
        return false;
    // An empty range counts as completed. A script with no lines gets here as 0 to -1.
    if (First > Last)
        return true;
    if (ScriptStateOf(FScene).LegacyRunner)
        return LegacyRunLines(*this, Obj, Vars, First, Last);
    // The run keeps its program, whatever binds the script again while it runs.
    const std::shared_ptr<const TScriptProgram> program = Program();
    return RunScriptProgram(*this, *program, Obj, Vars, First, Last);
}

// ---- Operands -----------------------------------------------------------------------------------

void TMacroItem::EvaluateOperands(TDGObjBase* Obj, TVariableList& Vars, TLineValues& Values) const
{
    // Starts from the object bound to the line and replaces it where the target is known only at
    // run time. Fnc0 is tried first; objStyle0 counts only when no case above it matches. A line
    // without a parent keeps the bound object.
    Values.Obj = Obj0;
    if (FParent) {
        TObjRef& target = Values.Obj;
        switch (Fnc0) {
        case 78: target = FParent->ScriptHost().GlobalObject(1); break;
        case 79: target = FParent->ScriptHost().GlobalObject(2); break;
        case 80: target = FParent->ScriptHost().GlobalObject(3); break;
        case 81: case 89: target = ScriptStateOf(FParent).EventArgs(FParent).Object; break;
        case FncVariable: {
            // An assignment to a variable writes the variable itself, not an object it holds.
            if (Command == mcSet)
                break;
            const TVariableItem* v = FindVariable(Name, Vars);
            // A number variable may hold an object too, so both types are asked. A text or missing
            // variable gives an empty reference rather than the bound object.
            target = v && (v->VarType == vtNumber || v->VarType == vtObject) ? v->ObjValue : TObjRef();
            break;
        }
        default:
            switch (objStyle0) {
            case osThis: target = Obj; break;
            case osCurrent: target = FParent->CurrentObj(); break;
            case osVariable: {
                const TVariableItem* v = FindVariable(Name, Vars);
                target = v ? v->ObjValue : TObjRef();
                break;
            }
            default: break;
            }
        }
    }
    // The target is settled before either formula is evaluated, and the first formula before the
    // second. A formula can call a procedure that changes variables, so the order shows in the
    // result.
    EvaluateParam1(Obj, Vars, Values);
    EvaluateParam2(Obj, Vars, Values);
}

// Brings a formula's result to one shape. Text has number 0, an object has its number, and other
// types, such as dates, keep the value as a number. A line without the formula gets vtNone with 0,
// empty text and no object.
std::uint8_t TMacroItem::EvaluateParam(TFormula* Formula, TDGObjBase* Obj, TVariableList& Vars, double& Number,
    QString& Text, TObjRef& Object) const
{
    if (!Formula) {
        Number = 0;
        Text.clear();
        Object = {};
        return vtNone;
    }
    double value = 0;
    QString st;
    TDGObjBase* obj = nullptr;
    const std::uint8_t type = GetFormulaValue(FParent, Obj, &Vars, Formula, value, st, obj);
    // Every field is set, so a run can keep one set of values for all its lines.
    switch (type) {
    case vtText:
        Number = 0;
        Text = std::move(st);
        Object = {};
        break;
    case vtObject:
        Number = ObjectNumber(obj);
        Text.clear();
        Object = obj;
        break;
    default:
        Number = value;
        Text.clear();
        Object = {};
    }
    return type;
}

void TMacroItem::EvaluateParam1(TDGObjBase* Obj, TVariableList& Vars, TLineValues& Values) const
{
    Values.Type1 = EvaluateParam(Formula1.get(), Obj, Vars, Values.Number1, Values.Text1, Values.Object1);
}

void TMacroItem::EvaluateParam2(TDGObjBase* Obj, TVariableList& Vars, TLineValues& Values) const
{
    // The type of the second operand is dropped; TLineValues gets one only for the first.
    EvaluateParam(Formula2.get(), Obj, Vars, Values.Number2, Values.Text2, Values.Object2);
}

// Two common assignments skip the general route: one to the result of the running function, and
// one of a number to a number variable. The rest must end as EvaluateOperands followed by
// ExecuteCommand would leave it.
void TMacroItem::RunSet(TDGObjBase* Obj, TVariableList& Vars, TLineValues& Values) const
{
    // "@Result :=", the last line of most functions, straight into the call's entry.
    if (Fnc0 == 178 && FParent && Formula1 && !Formula2 && !FParent->ScriptHost().UserFunctionResults().empty()) {
        double value = 0;
        QString st;
        TDGObjBase* obj = nullptr;
        const std::uint8_t type = GetFormulaValue(FParent, Obj, &Vars, Formula1.get(), value, st, obj);
        // Fetched and tested after the formula, not before: the formula can call functions, which
        // push and pop entries in this same vector, so an earlier reference to an entry might no
        // longer hold.
        std::vector<TUserFunctionResultInfo>& results = FParent->ScriptHost().UserFunctionResults();
        if (results.empty()) {
            MacroLog(FParent, QStringLiteral("Error Result"));
            return;
        }
        // The last entry belongs to the innermost call. All three fields are written, so nothing
        // stays from an earlier assignment: after a text and then 5, the entry holds 5, an empty
        // text and no object.
        TUserFunctionResultInfo& r = results.back();
        r.ufValue = type == vtText ? 0 : type == vtObject ? ObjectNumber(obj) : value;
        r.ufStValue = type == vtText ? std::move(st) : QString();
        r.ufObjValue = type == vtObject ? obj : nullptr;
        return;
    }
    if (Fnc0 != FncVariable || !FParent || !Formula1 || Formula2) {
        EvaluateOperands(Obj, Vars, Values);
        ExecuteCommand(Obj, Vars, Values);
        return;
    }
    double value = 0;
    QString st;
    TDGObjBase* obj = nullptr;
    const std::uint8_t type = GetFormulaValue(FParent, Obj, &Vars, Formula1.get(), value, st, obj);
    // Only a plain result going to a variable that exists and is now a number is stored directly.
    // The variable is looked up after the formula has run, so a change of type made by the formula
    // is seen.
    if (type != vtText && type != vtObject) {
        if (TVariableItem* v = FindVariable(Name, Vars); v && v->VarType == vtNumber) {
            v->Value = value;
            // A number replaces the object the variable held, or a later use of it as a target
            // would still find the old one.
            if (v->ObjValue.id() != 0)
                v->ObjValue = TObjRef();
            return;
        }
    }
    // Anything else as the two steps would have it.
    Values.Obj = Obj0;
    Values.Type1 = type;
    Values.Number1 = type == vtText ? 0 : type == vtObject ? ObjectNumber(obj) : value;
    Values.Text1 = type == vtText ? std::move(st) : QString();
    Values.Object1 = type == vtObject ? obj : nullptr;
    Values.Number2 = 0;
    Values.Text2.clear();
    Values.Object2 = {};
    Assign(Vars, Values);
}

// Gives the same answer as testing Number1 after EvaluateParam1, without filling operands. Text is
// false even when it reads "1", an object is true if its number is not 0, and a missing formula is
// false.
bool TMacroItem::Condition(TDGObjBase* Obj, TVariableList& Vars) const
{
    if (!Formula1)
        return false;
    double value = 0;
    QString st;
    TDGObjBase* obj = nullptr;
    switch (GetFormulaValue(FParent, Obj, &Vars, Formula1.get(), value, st, obj)) {
    case vtText: return false;
    case vtObject: return ObjectNumber(obj) != 0;
    default: return value != 0;
    }
}

// Looks among the run's own variables, the scene's globals and the application's variables.
// Without a parent only the run's list is there to search. The result may be null, and callers
// test for it.
TVariableItem* TMacroItem::FindVariable(const QString& AName, TVariableList& Vars) const
{
    return FVar.Find(AName, &Vars, FParent ? &FParent->ScriptHost().GlobalVars() : nullptr,
        FParent ? FParent->ScriptHost().AppVars() : nullptr);
}

// The variable's type, not the value's, decides what is stored: a Value of 3 with an empty Text
// leaves a text variable empty. An unknown name makes a new local variable for a Set line and is
// ignored for other commands.
void TMacroItem::AssignVariable(TVariableList& Vars, const QString& AName, double Value, const QString& Text,
    TDGObjBase* Obj, std::uint8_t Type) const
{
    TVariableItem* v = FindVariable(AName, Vars);
    if (!v && Command == mcSet)
        v = Vars.AddVar(dollarName(AName), VarTypeOfResult(Type));
    if (!v)
        return;
    switch (v->VarType) {
    case vtNumber:
        v->Value = Value;
        v->ObjValue = Obj;
        // A number variable given an object turns into an object variable. From then on this
        // method takes the object alone and derives the number from it, ignoring Value.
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

// Finds the whole number a Select compares with its Case lists, from the formula if there is one,
// else from the variable, else from a property of the target object. Rounding gives 2 for 2.5, so
// Case 2 matches.
int TMacroItem::GetSelectValue(TVariableList& Vars, const TLineValues& Values) const
{
    if (FSceneValue) {
        double value = 0;
        QString text;
        TDGObjBase* obj = nullptr;
        // The formula is evaluated with no current object, unlike the operands of a line.
        GetFormulaValue(FParent, nullptr, &Vars, FSceneValue.get(), value, text, obj);
        return RoundHalfEven(value);
    }
    if (Fnc0 == FncVariable) {
        const TVariableItem* v = FindVariable(Name, Vars);
        if (!v) {
            MacroLog(FParent, QStringLiteral("Variable not found: ") + Name);
            return 0;
        }
        // Text and object variables count as 0, as do a missing variable and a missing object, so
        // they can match a Case 0.
        return v->VarType == vtNumber ? RoundHalfEven(v->Value) : 0;
    }
    TDGObjBase* obj = Values.Obj.get();
    if (!obj)
        return 0;
    double number = 0;
    QString text;
    TDGObjBase* result = nullptr;
    obj->GetValue(Fnc0, number, text, result);
    return RoundHalfEven(number);
}
