/*
 * Compiles a formula's token tree into a flat array of ops, binds its names to a scene, and
 * evaluates the ops with operators applied strictly left to right. Compiling comes first, because
 * it reads names as written and binding shortens some of them; evaluation then needs both the ops
 * and the bindings. A list of plain numbers and variables also gets a compact step sequence for a
 * small stack of doubles. If a variable there turns out not to hold a number, the steps give up
 * without writing a result and the general list evaluator starts over. Tokens point into the
 * program that the root formula owns, so they can be evaluated only while that root lives.
 */
#include "scene/scripting/Formula.h"

#include "scene/model/Macro.h"
#include "platform/LocalTime.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"
#include "scene/model/PropNames.h"
#include "scene/model/Scene.h"
#include "scene/scripting/FormulaFunctionTable.h"
#include "scene/scripting/Formula_p.h"
#include "scene/scripting/Procedures.h"

#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The one slot that SetUserFunctionRunner writes and CallUserFunction reads. Being a
// function-local static, it is constructed on first use, so setting it from another file's static
// initializer works.
TUserFunctionRunner& UserFunctionRunner()
{
    static TUserFunctionRunner runner;
    return runner;
}

// Bind gives this code to the "Object.$Field" form, and GetOperandValue then reads ttkFieldname
// from the object as a table file instead of asking it for a property.
constexpr std::uint16_t kODFField = 149;

// Decides whether GetOperandValue asks the scene or the target object, so it has to stay in step
// with SceneValue. A code handled only there is not reached, and a code listed only here reads as
// the number 0.
bool IsSceneCode(int code)
{
    switch (code) {
    case 78: case 79: case 80: case 81: case 89:
    case 126: case 127: case 128: case 129:
    case 148: case 156: case 159: case 160: case 162: case 163: case 166: case 167: case 182:
    case 186: case 187: case 188: case 189: case 222:
    case 386: case 387: case 388: case 389: case 392: case 399: case 412: case 413: case 440:
        return true;
    default:
        return false;
    }
}

// The scene value of an "@" code that the evaluator answers itself.
std::uint8_t SceneValue(const TDGScene& s, int code, double& Value, QString& st)
{
    // Text codes return vtText at once and leave Value alone; number codes break out to the shared
    // vtNumber at the end.
    switch (code) {
    case 78: Value = s.ScriptHost().GlobalValue(1); break;
    case 79: Value = s.ScriptHost().GlobalValue(2); break;
    case 80: Value = s.ScriptHost().GlobalValue(3); break;
    // The event values of the run this formula belongs to, not of an event raised inside it.
    case 81: Value = ScriptStateOf(&s).EventArgs(&s).Value1; break;
    case 89: Value = ScriptStateOf(&s).EventArgs(&s).Value2; break;
    case 126: Value = LocalNow().time().hour(); break;
    case 127: Value = LocalNow().time().minute(); break;
    case 128: Value = LocalNow().time().second(); break;
    case 129: Value = LocalNow().time().msec(); break;
    case 148: st = ScriptStateOf(&s).EventArgs(&s).Text; return vtText;
    case 156: st = s.DataPath(); return vtText;
    case 159: Value = std::fabs(s.PositionX()); break;
    case 160: Value = std::fabs(s.PositionY()); break;
    case 162: st = s.CharacterPath(); return vtText;
    case 163: st = s.ScenePath(); return vtText;
    case 166: Value = s.Pen().X; break;
    case 167: Value = s.Pen().Y; break;
    case 182: Value = s.ThisIsSubScene() ? 1 : 0; break;
    case 186: Value = s.ViewWidth(); break;
    case 187: Value = s.ViewHeight(); break;
    case 188: Value = s.EnableSizeX() ? 1 : 0; break;
    case 189: Value = s.EnableSizeY() ? 1 : 0; break;
    case 222: st = QLocale::system().decimalPoint(); return vtText;
    case 386: Value = s.VisibleBounds().left(); break;
    case 387: Value = s.VisibleBounds().top(); break;
    // QRect's right and bottom are one short of the stored edges.
    case 388: Value = s.VisibleBounds().left() + s.VisibleBounds().width(); break;
    // With top 10 and height 100 this gives 110, where bottom() would give 109.
    case 389: Value = s.VisibleBounds().top() + s.VisibleBounds().height(); break;
    case 392: Value = s.IsPhone() ? 1 : 0; break;
    case 412: Value = s.SceneWidth(); break;
    case 413: Value = s.SceneHeight(); break;
    default: Value = 0; break; // @Testing, @Designing: no test or design mode here
    }
    return vtNumber;
}

// The limit is inclusive and absolute, not relative: 1 and 1.0005 count as equal, 1 and 1.002 do
// not, whatever the size of the numbers.
bool Near3(double a, double b) { return std::fabs(a - b) <= 0.001; }

// Joins a number, date or truth value v of kind k to the running value of a list with operator
// Op. Kind changes only where the operator gives a truth value. A truth value is not added and
// not compared: the operator leaves the running value as it is.
[[gnu::always_inline]] inline void ApplyNumber(std::uint8_t Op, double& Value, std::uint8_t& Kind, double v, std::uint8_t k)
{
    const bool numeric = k == vtNumber || k == vtDate;
    switch (Op) {
    case foAdd:
        if (numeric)
            Value += v;
        break;
    case foSub: Value -= v; break;
    case foMul: Value *= v; break;
    // Dividing by zero leaves the running value, so 8 / 0 gives 8 and no infinity enters the rest
    // of the list.
    case foDiv:
        if (v != 0)
            Value /= v;
        break;
    case foMod: case foIntDiv: {
        // A zero divisor leaves the running value, as "/" does.
        const std::int64_t a = Near(Value), b = Near(v);
        // The lowest 64-bit integer divided by -1 does not fit in 64 bits, and C++ leaves both /
        // and % undefined for that pair, so it is skipped like a zero divisor.
        if (b == 0 || (b == -1 && a == std::numeric_limits<std::int64_t>::min()))
            break;
        // Both sides were rounded first: 13.6 and 4 become 14 and 4, giving remainder 2 and
        // quotient 3. The quotient is cut toward zero and the remainder takes the sign of the left
        // side, so -7 and 3 give -2 and -1.
        Value = double(Op == foMod ? a % b : a / b);
        break;
    }
    case foPower: {
        // The exponent is rounded to a whole number, so 2 to the power 2.6 is computed as 2 to the
        // power 3. An exponent that rounds to 0 gives 1 for every base, and the cap on the loop
        // keeps a huge exponent from costing a multiplication per unit.
        const std::int64_t n = Near(v);
        if (n == 0)
            Value = 1;
        else if (n > 0 && n <= 1024) {
            // Value is overwritten by the loop, so the base is kept apart. Value already holds the
            // first power, hence the start at 1: 3 to the power 4 takes three multiplications, 9,
            // 27, 81.
            const double base = Value;
            for (std::int64_t i = 1; i < n; ++i)
                Value *= base;
        } else if (n > 0)
            Value = std::pow(Value, double(n));
        break;
    }
    // The logical operators work on the bits of the rounded 64-bit integers: 6 and 3 give 2, while
    // 1 and 0 behave as truth values. foNot drops the running value and complements the right
    // operand, so 0 gives -1 and 5 gives -6.
    case foAnd: Value = double(Near(Value) & Near(v)); break;
    case foOr: Value = double(Near(Value) | Near(v)); break;
    case foNot: Value = double(~Near(v)); break;
    case foXor: Value = double(Near(Value) ^ Near(v)); break;
    case foGreater: case foLess: case foGreaterEqual: case foLessEqual:
        // A difference of up to 0.001 counts as equal in all four. 2.0005 is not greater than 2,
        // and 1.9995 is greater than or equal to 2, because the latter is worked out as "not
        // less".
        if (numeric) {
            switch (Op) {
            case foGreater: Value = Value - v > 0.001 ? 1 : 0; break;
            case foLess: Value = v - Value > 0.001 ? 1 : 0; break;
            case foGreaterEqual: Value = v - Value > 0.001 ? 0 : 1; break;
            default: Value = Value - v > 0.001 ? 0 : 1; break;
            }
        }
        Kind = vtLogical;
        break;
    case foEqual:
        if (numeric)
            Value = Near3(Value, v) ? 1 : 0;
        Kind = vtLogical;
        break;
    case foNotEqual:
        if (numeric)
            Value = Value != v ? 1 : 0;
        Kind = vtLogical;
        break;
    default:
        break;
    }
}

// Joins operand R to the running value Acc of a list with operator Op. Acc.Kind changes only
// where the operator gives a truth value or an object is added.
void ApplyOperator(std::uint8_t Op, TScriptValue& Acc, const TScriptValue& R)
{
    const std::uint8_t k = R.Kind;
    if (R.IsNumber()) {
        ApplyNumber(Op, Acc.Value, Acc.Kind, R.Value, k);
        return;
    }
    // A text, an object or nothing: the arithmetic reads the operand's number field as it is.
    const double v = R.Value;
    double& Value = Acc.Value;
    switch (Op) {
    case foAdd:
        // Text gathers in Acc.Text whatever Acc.Kind is, so a running number plus a text stays a
        // number with the same value. The max matters: left() returns the whole view for a
        // negative length, which would defeat the bound once the text is past it.
        if (k == vtText)
            // Bounded, as a text built from a count is, so that a sum of them is too.
            Acc.Text += QStringView(R.Text).left(std::max<qsizetype>(0, kMaxJoinedText - Acc.Text.size()));
        else if (k == vtObject) {
            Value += ObjectNumber(R.Obj);
            Acc.Kind = vtNumber;
        }
        break;
    case foSub: case foMul: case foDiv: case foMod: case foIntDiv: case foPower:
    case foAnd: case foOr: case foNot: case foXor: {
        // A throwaway kind, so that Acc.Kind keeps what the first operand gave it.
        std::uint8_t kind = Acc.Kind;
        // As a truth value would be: these operators read v whatever its kind.
        ApplyNumber(Op, Value, kind, v, vtLogical);
        break;
    }
    case foGreater: case foLess: case foGreaterEqual: case foLessEqual:
        if (k == vtObject) {
            // Passing vtNumber makes ApplyNumber really compare; with vtLogical it would leave the
            // running value alone. The kind it sets is dropped because Acc.Kind is set below for
            // every operand.
            std::uint8_t kind = Acc.Kind;
            ApplyNumber(Op, Value, kind, v, vtNumber);
        } else if (k == vtText) {
            // Compares by character code, not by the user's language: "B" is less than "a" because
            // 66 is below 97.
            const int c = QString::compare(Acc.Text, R.Text, Qt::CaseSensitive);
            switch (Op) {
            case foGreater: Value = c > 0; break;
            case foLess: Value = c < 0; break;
            case foGreaterEqual: Value = c >= 0; break;
            default: Value = c <= 0; break;
            }
        }
        Acc.Kind = vtLogical;
        break;
    // Texts must match exactly, including case, and objects must be the same object. With an
    // operand of no kind, the running value stays but still becomes a truth value.
    case foEqual:
        if (k == vtText)
            Value = Acc.Text == R.Text ? 1 : 0;
        else if (k == vtObject)
            Value = Acc.Obj == R.Obj ? 1 : 0;
        Acc.Kind = vtLogical;
        break;
    case foNotEqual:
        if (k == vtText)
            Value = Acc.Text != R.Text ? 1 : 0;
        else if (k == vtObject)
            Value = Acc.Obj != R.Obj ? 1 : 0;
        Acc.Kind = vtLogical;
        break;
    default:
        break;
    }
}

} // namespace

// Rounds to the nearest 64-bit integer without undefined conversions: NaN gives 0, and infinities
// or numbers out of range give the nearest limit.
std::int64_t Near(double x)
{
    if (std::isnan(x))
        return 0;
    // In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4.
    const double r = std::nearbyint(x);
    // The constant is 2 to the power 63 as a double. The largest 64-bit integer is one less, so
    // the bound itself must already be caught here; converting it would be undefined.
    if (r >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(r);
}

// Saturates instead of wrapping: with a 32-bit int, 3e9 gives 2147483647.
int NearInt(double x)
{
    const std::int64_t n = Near(x);
    if (n > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(n);
}

// Replaces the runner for every formula in the process. While it is empty, CallUserFunction
// returns vtNone without starting anything.
void SetUserFunctionRunner(TUserFunctionRunner Runner)
{
    UserFunctionRunner() = std::move(Runner);
}

// ---- Tokens -------------------------------------------------------------------------------------

TToken::TToken(double Value, std::uint8_t AType, const QString& st, TDGObjBase* obj, std::uint8_t AOperator,
    std::unique_ptr<TFormula> ANext)
    : ttkValue(Value)
    , ttkString(st)
    , ttkObject(obj)
    , ttkType(AType)
    , ttkOperator(AOperator)
    , ttkChildExpr(std::move(ANext))
{
}

// Takes the whole tree below with it, since the token owns its bracketed formula and that formula
// owns its tokens.
TToken::~TToken() = default;

// Evaluates one argument when asked, for the code that runs a function. Nothing is kept, so asking
// twice evaluates twice, including any user function called in the argument. A token not compiled
// yet or an index out of range gives vtNone and clear outputs.
std::uint8_t TToken::GetArgumentValue(PProccessInfo Info, int Index, double& Value, QString& st, TDGObjBase*& obj) const
{
    Value = 0;
    st.clear();
    obj = nullptr;
    if (!FProgram || Index < 0 || Index >= ArgumentCount())
        return vtNone;
    const TFormulaOp& call = FProgram->Ops[std::size_t(FOp)];
    // In an opList, A and B hold the start of its number steps and its "simple" flag, not a range
    // of arguments, so reading them as one would index ArgStarts wrongly.
    if (call.Code == opList || Index >= call.B)
        return vtNone;
    TScriptValue a;
    EvalFormulaOperand(*FProgram, FProgram->ArgStarts[std::size_t(call.A + Index)], Info, a);
    Value = a.Value;
    st = std::move(a.Text);
    obj = a.Obj;
    return a.Kind;
}

std::uint8_t TToken::GetArgumentValue(const TProccessInfo& Info, int Index, double& Value, QString& st, TDGObjBase*& obj) const
{
    // Evaluation only reads its context.
    return GetArgumentValue(const_cast<PProccessInfo>(&Info), Index, Value, st, obj);
}

// Returns where the object is to be found at evaluation and fills ttkObj and FObjIndex only for a
// named one. THIS and CURRENT are matched in any case and before the scene's objects, so an object
// with such a name cannot be reached by it. An unknown name still gives osNamed, with no object
// behind it.
std::uint8_t TToken::BindObject(TDGScene* Ani, const QString& Name)
{
    ttkObj = nullptr;
    FObjIndex = -1;
    const QString upper = Name.toUpper();
    if (upper == u"THIS")
        return osThis;
    if (upper == u"CURRENT")
        return osCurrent;
    if (!Ani || Name.isEmpty())
        return osNamed;
    if (Name.startsWith(u'$'))
        return osVariable;
    TDGObjBase* found = Ani->GetObjectName(Name);
    ttkObj = found;
    // The object's place in the list is remembered so that NamedObject can check one entry by id.
    for (int i = 0; found && i < Ani->GetObjectCount(); ++i)
        if (Ani->GetObject(i) == found) {
            FObjIndex = i;
            break;
        }
    return osNamed;
}

// Resolves the token against a scene and may be repeated; each pass first clears what the previous
// one found. Only function calls and plain names have anything to resolve, and the child tokens
// are visited by PrepareTokens.
void TToken::Bind(TDGScene* Ani)
{
    if (ttkChildExpr && (ttkType == tkUserFunction || ttkType == tkUserFunctionArgs)) {
        ttkProc = nullptr;
        if (Ani && !ttkFieldname.isEmpty())
            for (int i = 0; i < Ani->ScriptHost().Procedures().Count(); ++i) {
                // The first procedure with a return type and a matching name wins, ignoring case.
                // ttkProc is a bare pointer into the scene's procedures, so bind again after they
                // change.
                TProcedureInfo* p = Ani->ScriptHost().Procedures().GetItem(i);
                if (p->piReturnType != 0 && p->piName.compare(ttkFieldname, Qt::CaseInsensitive) == 0) {
                    ttkProc = p;
                    break;
                }
            }
        return;
    }
    if (ttkChildExpr || ttkType != tkName)
        return;
    // Binding cuts ttkString down to a variable's name, so a second binding starts from the
    // name as written.
    if (FSourceName.isEmpty())
        FSourceName = ttkString;
    const QString& text = FSourceName;
    if (text.isEmpty())
        return;
    ttkString = text;
    ttkFieldname.clear();
    ttkFunction = 0;
    ttkObj = nullptr;
    FObjIndex = -1;
    if (text.startsWith(u'@')) {
        ttkFunction = std::uint16_t(PropIDOfName(text));
        ttkObjStyle = osScene;
        return;
    }
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0) {
        ttkObjStyle = BindObject(Ani, text);
        return;
    }
    // The name is split at its first dot. "$Obj.$Price" leaves ttkString "$Obj", ttkFieldname
    // "Price" and ttkFunction kODFField, while "Box.A.B" asks Box for the property "A.B".
    const QString objPart = text.left(dot);
    const QString propPart = text.mid(dot + 1);
    ttkObjStyle = BindObject(Ani, objPart);
    // Evaluation looks the variable up by ttkString, which would not match while the property part
    // is still attached.
    if (ttkObjStyle == osVariable)
        ttkString = objPart;
    if (propPart.startsWith(u'$')) {
        ttkFieldname = propPart.mid(1);
        ttkFunction = kODFField;
    } else if (!propPart.isEmpty()) {
        ttkFunction = std::uint16_t(PropIDOfName(propPart));
    }
}

// Evaluates this token alone, brackets and arguments included. Its operator plays no part, since
// that joins it to the next token of its list.
std::uint8_t TToken::GetValue(PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj) const
{
    Value = 0;
    st.clear();
    obj = nullptr;
    if (!FProgram)
        return vtNone;
    TScriptValue v;
    EvalFormulaOperand(*FProgram, FOp, Info, v);
    Value = v.Value;
    st = std::move(v.Text);
    obj = v.Obj;
    return v.Kind;
}

// If an object bound at place 3 moves to place 2 because an earlier one was removed, the id test
// at place 3 fails and the handle answers, so the binding survives such a change.
TDGObjBase* TToken::NamedObject(const TDGScene* Scene) const
{
    // The scene's own list holds only live objects, and ids are never reused, so the object at the
    // bound place with the bound id is the named one; anywhere else the handle finds it.
    if (FObjIndex >= 0 && Scene) {
        const TObjectList& list = Scene->Objects();
        if (std::size_t(FObjIndex) < list.size())
            if (TDGObjBase* o = list[std::size_t(FObjIndex)].get(); o && o->ObjectId() == ttkObj.id())
                return o;
    }
    return ttkObj.get();
}

// Called only here, and inlined where the evaluator reads its operands.
[[gnu::always_inline]] inline bool TToken::ReadNumberSlot(const TVariableList* Local, const TVariableList* Global,
    const TVariableList* App, double& Value) const
{
    // With no local list a variable is not read at all (GetOperandValue then reads an object).
    if (!Local)
        return false;
    const TVariableItem* v = FVar.Find(ttkString, Local, Global, App);
    // False means "no plain number here", not an error. Value is then untouched and nothing is
    // logged, because the full read that follows does the reporting.
    if (!v || v->VarType != vtNumber)
        return false;
    Value = v->Value;
    return true;
}

[[gnu::always_inline]] inline bool TToken::ReadNumberVariable(PProccessInfo Info, double& Value) const
{
    // A variable with a property, such as "$Obj.X", is refused: its value is the property of the
    // object it holds, not the variable's own number.
    if (!FIsVariable || !Info || !Info->VarList || (ttkObjStyle == osVariable && ttkFunction != 0))
        return false;
    const TDGScene* scene = Info->Animator;
    const TVariableItem* v = FVar.Find(ttkString, Info->VarList, scene ? &scene->ScriptHost().GlobalVars() : nullptr,
        scene ? scene->ScriptHost().AppVars() : nullptr);
    if (!v || v->VarType != vtNumber)
        return false;
    Value = v->Value;
    return true;
}

// The full read of a name. It tries the variable first, then scene codes, a table field, a
// property, and last the object itself. Callers pass clear outputs, because a variable sets only
// the field of its own kind, and one that is not found is logged and returns vtNumber with Value
// as it came in.
std::uint8_t TToken::GetOperandValue(PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj) const
{
    std::uint8_t kind = vtNumber;
    TDGScene* scene = Info ? Info->Animator : nullptr;
    TDGObjBase* varObj = nullptr;
    if (FIsVariable && Info && Info->VarList) {
        TVariableItem* v = FVar.Find(ttkString, Info->VarList, scene ? &scene->ScriptHost().GlobalVars() : nullptr,
            scene ? scene->ScriptHost().AppVars() : nullptr);
        if (v) {
            kind = v->VarType;
            switch (v->VarType) {
            case vtNumber: Value = v->Value; break;
            case vtText: st = v->StValue; break;
            case vtObject: obj = varObj = v->ObjValue.get(); break;
            default: break;
            }
        } else {
            MacroLog(scene, QStringLiteral("Variable not found: ") + ttkString);
        }
        // Only the "$Obj.Property" form goes on, with the object held by the variable as its
        // target.
        if (!(ttkObjStyle == osVariable && ttkFunction != 0))
            return kind;
    }
    TDGObjBase* target = nullptr;
    switch (ttkObjStyle) {
    case osNamed: target = NamedObject(scene); break;
    case osThis: target = Info ? Info->AniObj : nullptr; break;
    case osCurrent: target = scene ? scene->CurrentObj().get() : nullptr; break;
    case osVariable: target = varObj; break;
    default: break;
    }
    Value = 0;
    st.clear();
    obj = nullptr;
    // Tested before the target, because an "@" name binds to no object and would otherwise end as
    // a plain 0 just below.
    if (IsSceneCode(ttkFunction))
        return scene ? SceneValue(*scene, ttkFunction, Value, st) : std::uint8_t(vtNumber);
    if (!target)
        return vtNumber;
    if (ttkFunction == kODFField) {
        const auto* table = dynamic_cast<IDGTableFile*>(target);
        return !scene ? std::uint8_t(vtNumber) : table ? table->GetField(ttkFieldname, Value, st) : std::uint8_t(0);
    }
    if (ttkFunction != 0)
        return target->GetValue(ttkFunction, Value, st, obj);
    // A bare object name gives both the object and its number, so it can be compared as an object
    // or used in arithmetic.
    obj = target;
    Value = ObjectNumber(target);
    return vtObject;
}

// Runs the bound procedure and takes its result from a stack kept by the scene's script host. An
// entry is pushed before the body runs and removed after it, so nested calls each have their own.
std::uint8_t TToken::CallUserFunction(PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj) const
{
    TDGScene* scene = Info ? Info->Animator : nullptr;
    const TUserFunctionRunner& runner = UserFunctionRunner();
    if (!ttkProc || !scene || !runner)
        return vtNone;
    // Nested calls count on the run's one depth, so a function that calls itself without end
    // stops the run instead of exhausting the stack; a host's formula starts a run of its own.
    TScriptState& state = ScriptStateOf(scene);
    std::optional<TMacroRunScope> run;
    // Only a call made outside any run opens one. The scope lives to the end of this method, and
    // the depth count declared after it is released before it.
    if (state.Runs == 0)
        run.emplace(scene, Info->AniObj, evOnProc);
    TScriptDepth level(state, scene, 1 + ttkDepth, u"Too many nested calls: ", ttkProc->piName);
    if (!level.Entered())
        return vtNone;
    const std::size_t depth = scene->ScriptHost().UserFunctionResults().size();
    TUserFunctionResultInfo entry;
    // The kind returned is the procedure's declared one unless the body writes another into the
    // entry.
    entry.ufReturnType = ttkProc->piReturnType;
    scene->ScriptHost().UserFunctionResults().push_back(entry);
    runner(*Info, *ttkProc, *this);
    // The body may have left entries of its own (a run cut short); ours is the one we pushed.
    if (scene->ScriptHost().UserFunctionResults().size() <= depth)
        return vtNone;
    std::vector<TUserFunctionResultInfo>& results = scene->ScriptHost().UserFunctionResults();
    // Looked up by index after the body has run: nested calls push onto the same vector, and a
    // reference taken earlier could dangle once it grows.
    TUserFunctionResultInfo& result = results[depth];
    Value = result.ufValue;
    st = std::move(result.ufStValue);
    obj = result.ufObjValue.get();
    const std::uint8_t kind = result.ufReturnType;
    // Removes this entry and whatever the body left above it. The result has to be copied out
    // before this, since the reference dies here.
    results.resize(depth);
    return kind;
}

// ---- Formulas -----------------------------------------------------------------------------------

TFormula::~TFormula() = default;

// The returned pointer stays valid as the list grows, because the vector moves the owning pointers
// and not the tokens. A token added after compiling has no op until the formula is compiled again.
TToken* TFormula::Add(std::unique_ptr<TToken> Token)
{
    FList.push_back(std::move(Token));
    return FList.back().get();
}

// Binds the whole tree to a scene, logging first if the formula was refused. Without a scene the
// log is skipped, but the tokens still drop their earlier bindings.
void TFormula::Prepare(TDGScene* Ani)
{
    if (FRefused && Ani)
        MacroLog(Ani, QStringLiteral("Formula nested deeper than %1 brackets").arg(TScriptLimits::MaxBrackets));
    PrepareTokens(Ani, this);
}

void TFormula::PrepareTokens(TDGScene* Ani, TFormula* List)
{
    if (!List)
        return;
    for (const auto& token : List->FList) {
        token->Bind(Ani);
        PrepareTokens(Ani, token->ttkChildExpr.get());
    }
}

// The outputs are also inputs: a value, text or object the caller passes in can survive where the
// formula does not set it. An empty formula returns vtNumber and leaves all three alone, except
// that a refused one sets the number to 0.
std::uint8_t TFormula::GetValue(PProccessInfo Info, double& Value, QString& st, TDGObjBase*& obj) const
{
    if (FList.empty() || !FProgram) {
        if (FRefused)
            Value = 0;
        return vtNumber;
    }
    // A number into any outputs sets only the number (EvalList keeps the caller's text and object
    // then, and clear ones are clear already).
    if (const TFormulaOp& list = FProgram->Ops[std::size_t(FStart)]; list.Numeric == 2) {
        double value = 0;
        std::uint8_t kind = vtNumber;
        if (EvalNumberSteps(*FProgram, list.A, Info, value, kind)) {
            Value = value;
            return kind;
        }
    }
    // The caller's text is moved in and moved back below, so it is still there after a formula
    // that gives only a number.
    TScriptValue acc { vtNone, Value, std::move(st), obj };
    EvalList(*FProgram, FStart, Info, acc);
    Value = acc.Value;
    st = std::move(acc.Text);
    obj = acc.Obj;
    return acc.Kind;
}

// ---- The program --------------------------------------------------------------------------------

void TFormulaCompiler::Compile(TFormula& Root)
{
    // Ops are laid out completely before any number steps are made. Whether a numeric list lies
    // inside a larger numeric one is known only when the outer list is finished, and only the
    // outermost gets steps, which already cover the inner ones.
    auto p = std::make_unique<TFormulaProgram>();
    if (!Root.FList.empty()) {
        TFormulaCompiler c(*p);
        c.List(Root, foNone);
        if (p->Ops[0].Numeric)
            c.FNumberRoots.push_back(0);
        for (const std::int32_t list : c.FNumberRoots)
            c.NumberSteps(list);
    }
    // Tokens were pointed at the new program while it was built, so the previous one can be freed
    // here.
    Root.FOwned = std::move(p);
}

// Numeric goes from 1 (could run as steps) to 2 (has steps, starting at A). If the list needs a
// deeper stack than there is, the partial steps are dropped and it stays at 1, to be evaluated by
// EvalList.
void TFormulaCompiler::NumberSteps(std::int32_t List)
{
    const std::size_t first = FP.NumberSteps.size();
    if (!EmitNumbers(List, 1)) {
        FP.NumberSteps.resize(first);
        return;
    }
    // EvalNumberSteps has no other bound on its loop, so every sequence must end with this.
    FP.NumberSteps.push_back({ nsEnd });
    TFormulaOp& list = FP.Ops[std::size_t(List)];
    list.Numeric = 2;
    list.A = std::int32_t(first);
}

// Leaves the list's value on the stack, which holds Depth values then; false past the stack's size.
bool TFormulaCompiler::EmitNumbers(std::int32_t List, int Depth)
{
    // This is the check that keeps EvalNumberSteps inside its fixed arrays; it does not test the
    // depth itself.
    if (Depth > kNumberStackDepth)
        return false;
    const std::int32_t end = FP.Ops[std::size_t(List)].End;
    std::int32_t i = List + 1;
    if (i >= end) {
        FP.NumberSteps.push_back({ nsPushNumber, foNone, nullptr, 0 });
        return true;
    }
    if (!EmitOperand(true, foNone, i, Depth))
        return false;
    // A token's operator joins it to the next one. For "2+$a*3" in one list the steps are push 2,
    // add $a, multiply by 3, so $a = 4 gives 18. To get 14 the product must be a nested list: push
    // 2, push $a, multiply by 3, then join with add.
    std::uint8_t pending = FP.Ops[std::size_t(i)].Operator;
    for (i = FP.Ops[std::size_t(i)].End; i < end; i = FP.Ops[std::size_t(i)].End) {
        // The running value takes one slot while a nested list is worked out above it, hence one
        // more than for the first operand.
        if (!EmitOperand(false, pending, i, Depth + 1))
            return false;
        pending = FP.Ops[std::size_t(i)].Operator;
    }
    return true;
}

// The first operand of a list is pushed; a later one is joined to the top with
// Operator, a number or a variable directly, a list by pushing it and joining the two.
bool TFormulaCompiler::EmitOperand(bool First, std::uint8_t Operator, std::int32_t At, int Depth)
{
    const TFormulaOp& op = FP.Ops[std::size_t(At)];
    switch (op.Code) {
    case opNumber:
        FP.NumberSteps.push_back({ std::uint8_t(First ? nsPushNumber : nsNumber), Operator, nullptr, op.Number });
        return true;
    case opName:
        FP.NumberSteps.push_back({ std::uint8_t(First ? nsPushVariable : nsVariable), Operator,
            FP.Tokens[std::size_t(op.T)], 0 });
        return true;
    // Only nested numeric lists come here, since List marks a list numeric for no other kinds of
    // operand.
    default:
        if (!EmitNumbers(At, Depth))
            return false;
        if (!First)
            FP.NumberSteps.push_back({ nsJoinTop, Operator, nullptr, 0 });
        return true;
    }
}

// Gives an index rather than a reference because adding further ops can move the array.
std::int32_t TFormulaCompiler::Push(const TFormulaOp& Op)
{
    FP.Ops.push_back(Op);
    return std::int32_t(FP.Ops.size() - 1);
}

// Writes the list's op first, then its operands, and fills in End when they are done, so End leads
// past the whole subtree to the next sibling. "1+(2*3)" becomes op 0 list with End 5, op 1 number,
// op 2 list with End 5, ops 3 and 4 numbers.
void TFormulaCompiler::List(TFormula& L, std::uint8_t Operator)
{
    const std::int32_t at = Push({ opList, Operator });
    L.FProgram = &FP;
    L.FStart = at;
    bool simple = true;
    bool numeric = true;
    // The dot test below needs the name as written. Binding cuts "$Obj.X" to "$Obj", and compiling
    // after that would take the property for a plain variable.
    for (const auto& token : L.FList) {
        const std::size_t op = FP.Ops.size();
        Operand(*token);
        const TFormulaOp& o = FP.Ops[op];
        simple = simple && (o.Code == opNumber || o.Code == opName);
        // A name with a dot reads a property, which no double alone answers.
        numeric = numeric
            && (o.Code == opNumber || (o.Code == opList && o.Numeric)
                || (o.Code == opName && token->FIsVariable && !token->ttkString.contains(u'.')));
    }
    TFormulaOp& list = FP.Ops[std::size_t(at)];
    list.End = std::int32_t(FP.Ops.size());
    list.B = simple ? 1 : 0;
    list.Numeric = numeric ? 1 : 0;
    // The numeric lists among the operands of another kind of list get steps of their own.
    if (!numeric)
        for (std::int32_t i = at + 1; i < list.End; i = FP.Ops[std::size_t(i)].End)
            if (FP.Ops[std::size_t(i)].Code == opList && FP.Ops[std::size_t(i)].Numeric)
                FNumberRoots.push_back(i);
}

void TFormulaCompiler::Arguments(TToken& Call, std::int32_t At)
{
    const TFormula& args = *Call.ttkChildExpr;
    const std::size_t base = FP.ArgStarts.size();
    // The slots are reserved before any argument is compiled, because a nested call appends its
    // own. For f(g(1,2),3), f gets slots 0 and 1 and g gets 2 and 3, so each call's arguments stay
    // side by side from A on.
    FP.ArgStarts.resize(base + std::size_t(args.Count()));
    FP.Ops[std::size_t(At)].A = std::int32_t(base);
    FP.Ops[std::size_t(At)].B = args.Count();
    for (int i = 0; i < args.Count(); ++i) {
        // The next free index is where Operand will put the argument's first op, so it can be
        // stored beforehand.
        const std::int32_t arg = std::int32_t(FP.Ops.size());
        FP.ArgStarts[base + std::size_t(i)] = arg;
        Operand(*args.Items(i));
        if (FP.Ops[std::size_t(arg)].Code == opList && FP.Ops[std::size_t(arg)].Numeric)
            FNumberRoots.push_back(arg);
    }
}

// Appends the op for one token together with everything below it and links the token to it, so the
// token can later be evaluated on its own.
void TFormulaCompiler::Operand(TToken& T)
{
    T.FProgram = &FP;
    T.FOp = std::int32_t(FP.Ops.size());
    T.FIsVariable = T.ttkType == tkName && T.ttkString.startsWith(u'$');
    const std::uint8_t op = T.ttkOperator;
    std::int32_t at = -1;
    if (T.ttkChildExpr) {
        // Plain brackets become a nested list. List sets its own End, so the step at the bottom is
        // not needed.
        if (T.ttkType == tkName || T.ttkType == tkNumber) {
            List(*T.ttkChildExpr, op);
            return;
        }
        if (T.ttkType >= tkFirstFunction && T.ttkType <= tkLastFunction) {
            at = Push({ opCall, op, T.ttkType });
            Arguments(T, at);
        } else if (T.ttkType == tkUserFunction || T.ttkType == tkUserFunctionArgs) {
            FP.Tokens.push_back(&T);
            at = Push({ opUser, op, 0, 0, 0, 0, std::int32_t(FP.Tokens.size() - 1) });
            Arguments(T, at);
        } else {
            // Any other bracketed kind gives its number; its arguments stay readable by a runner.
            at = Push({ opNumber, op, 0, 0, 0, 0, 0, 0, T.ttkValue });
            Arguments(T, at);
        }
    } else if (T.ttkType == tkName || T.ttkType == tkObject) {
        FP.Tokens.push_back(&T);
        at = Push({ T.ttkType == tkName ? opName : opObject, op, 0, 0, 0, 0, std::int32_t(FP.Tokens.size() - 1) });
    } else if (T.ttkType == tkString) {
        FP.Texts.push_back(T.ttkString);
        at = Push({ opText, op, 0, 0, std::int32_t(FP.Texts.size() - 1) });
    } else {
        at = Push({ opNumber, op, 0, 0, 0, 0, 0, 0, T.ttkValue });
    }
    // Set after the arguments are compiled, so that a list stepping from operand to operand jumps
    // over them.
    FP.Ops[std::size_t(at)].End = std::int32_t(FP.Ops.size());
}

// Evaluates one op with its subtree, leaving its operator to the caller. Out must come in clear,
// because most cases set only the fields of their own kind.
void EvalFormulaOperand(const TFormulaProgram& P, std::int32_t Op, PProccessInfo Info, TScriptValue& Out)
{
    const TFormulaOp& op = P.Ops[std::size_t(Op)];
    switch (op.Code) {
    case opList:
        // Steps that give up have not touched Out, so EvalList can start over with it. They only
        // read variables, so nothing happens twice.
        if (op.Numeric == 2 && EvalNumberSteps(P, op.A, Info, Out.Value, Out.Kind))
            return;
        EvalList(P, Op, Info, Out);
        return;
    case opNumber:
        Out.Kind = vtNumber;
        Out.Value = op.Number;
        return;
    case opText:
        Out.Kind = vtText;
        Out.Text = P.Texts[std::size_t(op.A)];
        return;
    case opObject:
        Out.Obj = P.Tokens[std::size_t(op.T)]->ttkObject.get();
        Out.Value = ObjectNumber(Out.Obj);
        Out.Kind = vtObject;
        return;
    case opName: {
        const TToken* t = P.Tokens[std::size_t(op.T)];
        if (t->ReadNumberVariable(Info, Out.Value))
            Out.Kind = vtNumber;
        else
            Out.Kind = t->GetOperandValue(Info, Out.Value, Out.Text, Out.Obj);
        return;
    }
    case opCall:
        Out.Kind = CallBuiltinFunction(P, Op, Info, Out);
        return;
    case opUser:
        Out.Kind = P.Tokens[std::size_t(op.T)]->CallUserFunction(Info, Out.Value, Out.Text, Out.Obj);
        return;
    default:
        Out.Kind = vtNone;
        return;
    }
}

namespace {

// Simple: the list's operands are all written numbers and names (a group such as "$a*2"), so it
// calls nothing that evaluates lists and its caller can take it in.
template <bool Simple>
void EvalListOf(const TFormulaProgram& P, std::int32_t At, PProccessInfo Info, TScriptValue& Acc)
{
    const TFormulaOp* ops = P.Ops.data();
    const std::int32_t end = ops[At].End;
    std::int32_t i = At + 1;
    // An empty list is a number and keeps whatever value came in, 0 for a clear Acc.
    if (i >= end) {
        Acc.Kind = vtNumber;
        return;
    }
    const TFormulaOp& first = ops[i];
    if (Acc.Value == 0 && Acc.Text.isNull() && !Acc.Obj) {
        // Into clear outputs (every list but a host's outermost) the first operand writes
        // itself, and what keeping its value would not have kept is cleared again.
        if (first.Code == opNumber) {
            Acc.Kind = vtNumber;
            Acc.Value = first.Number;
        } else if (first.Code == opName) {
            const TToken* t = P.Tokens[std::size_t(first.T)];
            if (t->ReadNumberVariable(Info, Acc.Value))
                Acc.Kind = vtNumber;
            else
                Acc.Kind = t->GetOperandValue(Info, Acc.Value, Acc.Text, Acc.Obj);
        } else if (first.Code == opList && first.Numeric == 2 && EvalNumberSteps(P, first.A, Info, Acc.Value, Acc.Kind)) {
        } else if (!Simple && first.Code == opList && first.B) {
            EvalListOf<true>(P, i, Info, Acc);
        } else {
            EvalFormulaOperand(P, i, Info, Acc);
        }
        // Only the field that belongs to the kind may remain. Later operators read the number and
        // text fields without looking at Acc.Kind, so a leftover would leak into the result.
        switch (Acc.Kind) {
        case vtNumber: case vtDate: case vtLogical:
            if (!Acc.Text.isNull())
                Acc.Text = QString();
            Acc.Obj = nullptr;
            break;
        case vtText: Acc.Value = 0; Acc.Obj = nullptr; break;
        case vtObject:
            if (!Acc.Text.isNull())
                Acc.Text = QString();
            Acc.Value = ObjectNumber(Acc.Obj);
            break;
        default:
            Acc.Value = 0;
            if (!Acc.Text.isNull())
                Acc.Text = QString();
            Acc.Obj = nullptr;
            break;
        }
    } else {
        // The first operand sets only its own kind's fields, so a caller's other outputs stay.
        TScriptValue head;
        // Evaluated into a separate value because Acc holds the caller's outputs, which an operand
        // expecting clear ones would mix with its own.
        EvalFormulaOperand(P, i, Info, head);
        switch (head.Kind) {
        case vtNumber: case vtDate: case vtLogical: Acc.Value = head.Value; break;
        case vtText: Acc.Text = std::move(head.Text); break;
        case vtObject: Acc.Obj = head.Obj; Acc.Value = ObjectNumber(head.Obj); break;
        default: break;
        }
        Acc.Kind = head.Kind;
    }
    // The operator of the last operand stays pending when the loop ends and is not applied.
    std::uint8_t pending = first.Operator;
    // The running number stays in a register through the arithmetic; nothing else reads Acc
    // until the list ends.
    double value = Acc.Value;
    for (i = first.End; i < end; i = ops[i].End) {
        const TFormulaOp& step = ops[i];
        TScriptValue operand;
        // A number written in the formula, the commonest right operand, needs no call.
        if (step.Code == opNumber) {
            operand.Kind = vtNumber;
            operand.Value = step.Number;
        } else if (step.Code == opName) {
            // Variables holding numbers, the commonest names, are read without the full read.
            const TToken* t = P.Tokens[std::size_t(step.T)];
            if (t->ReadNumberVariable(Info, operand.Value))
                operand.Kind = vtNumber;
            else
                operand.Kind = t->GetOperandValue(Info, operand.Value, operand.Text, operand.Obj);
        } else if (step.Code == opList && step.Numeric == 2
            && EvalNumberSteps(P, step.A, Info, operand.Value, operand.Kind)) {
        } else if (!Simple && step.Code == opList && step.B) {
            EvalListOf<true>(P, i, Info, operand);
        } else {
            EvalFormulaOperand(P, i, Info, operand);
        }
        const double v = operand.Value;
        // The common arithmetic works on the local number and leaves Acc.Kind alone, so a date
        // plus 7 is still a date. Everything else, including adding a text or an object, goes
        // through ApplyOperator, which needs Acc.Value written before the call and read back after
        // it.
        switch (pending) {
        case foAdd:
            if (operand.Kind == vtNumber || operand.Kind == vtDate) {
                value += v;
                break;
            }
            [[fallthrough]];
        default:
            Acc.Value = value;
            ApplyOperator(pending, Acc, operand);
            value = Acc.Value;
            break;
        case foSub: value -= v; break;
        case foMul: value *= v; break;
        case foDiv:
            if (v != 0)
                value /= v;
            break;
        }
        pending = step.Operator;
    }
    Acc.Value = value;
}

} // namespace

// Runs one step sequence and writes Value and Kind only at its end, so a false return leaves the
// outputs as they were. The variable lists are fetched once, before the loop.
bool EvalNumberSteps(const TFormulaProgram& P, std::int32_t First, PProccessInfo Info, double& Value, std::uint8_t& Kind)
{
    const TVariableList* local = Info ? Info->VarList : nullptr;
    const TDGScene* scene = Info ? Info->Animator : nullptr;
    const TVariableList* global = scene ? &scene->ScriptHost().GlobalVars() : nullptr;
    const TVariableList* app = scene ? scene->ScriptHost().AppVars() : nullptr;
    double value[kNumberStackDepth];
    std::uint8_t kind[kNumberStackDepth];
    int top = -1;
    for (const TNumberStep* s = P.NumberSteps.data() + First;; ++s) {
        switch (s->Code) {
        case nsPushNumber:
            ++top;
            value[top] = s->Number;
            kind[top] = vtNumber;
            break;
        case nsPushVariable:
            ++top;
            // Without a variable list, or with a variable that is missing or not a number, the
            // whole sequence is given up, since a double cannot hold what the full read might
            // give.
            if (!s->Variable->ReadNumberSlot(local, global, app, value[top]))
                return false;
            kind[top] = vtNumber;
            break;
        case nsNumber:
            ApplyNumber(s->Operator, value[top], kind[top], s->Number, vtNumber);
            break;
        case nsVariable: {
            double v = 0;
            if (!s->Variable->ReadNumberSlot(local, global, app, v))
                return false;
            ApplyNumber(s->Operator, value[top], kind[top], v, vtNumber);
            break;
        }
        case nsJoinTop:
            // The right side stays in the slot just above the new top, and the result replaces the
            // left side.
            --top;
            ApplyNumber(s->Operator, value[top], kind[top], value[top + 1], kind[top + 1]);
            break;
        default:
            // The finished list has left one value, in the bottom slot.
            Value = value[0];
            Kind = kind[0];
            return true;
        }
    }
}

// Entry for any list. The simple form is used only inside EvalListOf, for lists whose B flag is
// set.
void EvalList(const TFormulaProgram& P, std::int32_t At, PProccessInfo Info, TScriptValue& Acc)
{
    EvalListOf<false>(P, At, Info, Acc);
}

// Evaluates a formula for callers that have no context yet; the context lasts only for this call.
// Without a formula it returns vtNumber and does not touch the outputs, so callers must set them
// beforehand.
std::uint8_t GetFormulaValue(TDGScene* Scene, TDGObjBase* Obj, TVariableList* VarList, const TFormula* Formula,
    double& Value, QString& st, TDGObjBase*& obj)
{
    if (!Formula)
        return vtNumber;
    TProccessInfo info { Scene, Obj, VarList };
    return Formula->GetValue(&info, Value, st, obj);
}
