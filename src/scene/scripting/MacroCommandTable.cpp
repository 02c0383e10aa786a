// The command table: each command that is no block structure a thin bridge to an operation of the
// scene or of the line's object.
#include "scene/scripting/MacroCommandTable.h"

#include "platform/Rounding.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroCommands.h"
#include "scene/scripting/MacroLines.h"
#include "scene/runtime/SceneSoundFront.h"
#include "scene/runtime/ScenePen.h"

#include <iterator>

namespace {

using A = TCommandArg;
using Args = TCommandArgs;

// Turns a command code into its work: MacroCommandEntry indexes kCommands, and
// TMacroItem::ExecuteCommand calls the entry's handler with a TCommandArgs holding the scene, the
// caller's THIS, the line, its object and both operands. Numbers come as x unrounded, i rounded
// half to even and f true when not 0, so 0.4 is 0 as i1 but true as f1. Handlers keep no state of
// their own; they pass the call to the object, the scene, a sound or pen front made for that call,
// or the host's event callbacks. The order of kCommands is the numbering of the commands.
void sceneTask(TDGScene& s, int task, double n1, double n2, const QString& text)
{
    // A scene without a listener drops the task silently. The numbers go out unrounded, so SetData
    // with 2.5 sends 2.5 with task 6. Tasks 1 to 3 are guarded in their table entries and are not
    // sent from a sub scene; tasks 4 to 9 have no such test.
    if (s.Events().OnSceneTask)
        s.Events().OnSceneTask(&s, task, n1, n2, text);
}

// The Call commands run the object's event script with the caller's THIS.
template <int Kind>
void callEvent(const Args& a)
{
    // A line without an object and an object without a script for this event both make the command
    // do nothing. Only the script comes from a.o: when a script running for object P calls
    // CallOnClick on object Q, Q's script runs with P as THIS. CallMainProc follows the same
    // pattern with the scene's own sevProc script.
    if (a.o)
        if (TMacroList* script = a.o->Macro(Kind))
            script->Execute(a.This, Kind);
}

// Loop is fixed at compile time, so PlayMSSound and LoopSound share this body as two separate
// handlers that differ only in the last argument passed on.
template <bool Loop>
void playMSSound(const Args& a)
{
    // The text form wins: a sound given by text is played by that text, and the rounded number i1
    // counts only when the text is empty.
    if (!a.t1.isEmpty())
        TSceneSoundFront(a.S).PlayMSSoundItem(a.o, a.i2, a.t1, Loop);
    else
        TSceneSoundFront(a.S).PlayMSSoundItem(a.o, a.i2, a.i1, Loop);
}

// The line's object as the kind interface I; none for another kind.
template <class I>
I* as(const Args& a)
{
    // A dynamic_cast of a null pointer gives null, so one test of the result covers both a line
    // without an object and an object of another kind. The handlers that use this do nothing in
    // either case.
    return dynamic_cast<I*>(a.o);
}

// The null handler makes ExecuteCommand return at once if such a line reaches it. The entry is
// still needed, because it holds the command's place in the numbering and carries its name.
constexpr TCommandEntry block(const char16_t* name) { return { name, A::Structure, A::Structure, A::Structure, nullptr }; }
// For commands whose line names an object and takes no values. ExecuteCommand does not test the
// object before the call, so a handler that uses a.o directly must check it for null first.
constexpr TCommandEntry onObject(const char16_t* name, TCommandHandler h) { return { name, A::Object, A::None, A::None, h }; }

// A row's position is its command code: Show is 1, Hide is 2. A row inserted in the middle would
// shift the codes of all rows after it, so a new command belongs at the end, with
// MacroCommandCount raised to match. The kinds after the name describe the line's operand and its
// two values, and the handler must read the fields that fit them, such as f2 for a Truth in the
// last place. Set and Random need no handler, since ExecuteCommand deals with them before it looks
// here; any other row with a null handler is passed over.
const TCommandEntry kCommands[] = {
    onObject(u"Show", [](const Args& a) { if (a.o && !a.o->Visible()) a.o->SetVisible(true); }),
    onObject(u"Hide", [](const Args& a) { if (a.o && a.o->Visible()) a.o->SetVisible(false); }),
    onObject(u"SwapVisible", [](const Args& a) { if (a.o) a.o->SetVisible(!a.o->Visible()); }),
    onObject(u"Active", [](const Args& a) { if (a.o && !a.o->Active()) a.o->SetActive(true); }),
    onObject(u"Deactive", [](const Args& a) { if (a.o && a.o->Active()) a.o->SetActive(false); }),
    onObject(u"SwapActive", [](const Args& a) { if (a.o) a.o->SetActive(!a.o->Active()); }),
    onObject(u"Die", [](const Args& a) { if (a.o) a.o->Die(); }),
    onObject(u"ShowAndActive", [](const Args& a) {
        if (a.o) {
            // As in Show, SetVisible is called only for a real change, so an object already
            // visible does not go through it again.
            if (!a.o->Visible())
                a.o->SetVisible(true);
            // There is no matching test here: SetActive(true) is called even for an object that is
            // already active, whereas the Active command skips such an object.
            a.o->SetActive(true);
        }
    }),
    { u"SetXPos", A::Object, A::Number, A::None, [](const Args& a) { if (a.o) a.o->SetXPos(float(a.x1)); } },
    { u"SetYPos", A::Object, A::Number, A::None, [](const Args& a) { if (a.o) a.o->SetYPos(float(a.x1)); } },
    { u"SetDib", A::Object, A::Number, A::None, [](const Args& a) { if (a.o) a.o->AssignDib(a.i1, a.S.GetDib(a.i1)); } },
    { u"PlayFrames", A::Object, A::Number, A::Number, [](const Args& a) { if (auto* p = as<IDGRangePlayer>(a)) p->PlayFrames(a.i1, a.i2); } },
    { u"MakeFloat", A::Object, A::Truth, A::None, [](const Args& a) { if (a.o) a.o->SetFloatWhenClick(a.f1); } },
    onObject(u"SwapFloat", [](const Args& a) { if (a.o) a.o->SetFloatWhenClick(!a.o->FloatWhenClick()); }),
    { u"EnableEndEvent", A::Object, A::Truth, A::None, [](const Args& a) { if (a.o) a.o->SetEndEventEnabled(a.f1); } },
    { u"PlaySound", A::Object, A::NumberOrText, A::Number, [](const Args& a) {
        // The text is preferred to the number, as in playMSSound. The second value is passed on as
        // unsigned 32 bits, so -1 arrives as 4294967295.
        if (!a.t1.isEmpty())
            TSceneSoundFront(a.S).PlaySoundItem(a.t1, a.o, std::uint32_t(a.i2));
        else
            TSceneSoundFront(a.S).PlaySoundItem(a.i1, a.o, std::uint32_t(a.i2));
    } },
    onObject(u"StopSound", [](const Args& a) { TSceneSoundFront(a.S).StopSound(a.o); }),
    { u"EnableOnClick", A::Object, A::Truth, A::None, [](const Args& a) { if (a.o) a.o->SetClickEventEnabled(a.f1); } },
    { u"EnableCollide", A::Object, A::Truth, A::None, [](const Args& a) { if (a.o) a.o->SetCollideEventEnabled(a.f1); } },
    onObject(u"SwapCollide", [](const Args& a) { if (a.o) a.o->SetCollision(!a.o->Collision()); }),
    { u"RaiseEvent", A::Object, A::Number, A::Number, [](const Args& a) { if (a.S.Events().OnUserEvent) a.S.Events().OnUserEvent(&a.S, a.o, a.i1, a.i2); } },
    block(u"If"),
    block(u"EndIf"),
    block(u"For"),
    block(u"EndFor"),
    block(u"While"),
    block(u"EndWhile"),
    block(u"Break"),
    { u"Set", A::Variable, A::NumberOrText, A::None, nullptr },
    onObject(u"Bury", [](const Args& a) { if (a.o) a.S.DeleteThis(a.o); }),
    onObject(u"NewFrom", [](const Args& a) {
        // While the scene is being designed the command ends here, so it neither calls NewFrom nor
        // touches the current object.
        if (a.S.Designing())
            return;
        // A line without an object sets an empty current object instead of leaving the previous
        // one in place.
        if (a.o)
            a.S.NewFrom(a.o);
        else
            a.S.SetCurrentObj({});
    }),
    onObject(u"SetCurrent", [](const Args& a) { a.S.SetCurrentObj(a.o); }),
    onObject(u"CallProc", callEvent<evOnProc>),
    onObject(u"CallOnClick", callEvent<evOnClick>),
    onObject(u"CallOnAction", callEvent<evOnAction>),
    onObject(u"CallMouseDown", callEvent<evOnMouseDown>),
    onObject(u"CallMouseUp", callEvent<evOnMouseUp>),
    onObject(u"CallDrop", callEvent<evOnDrop>),
    onObject(u"CallOnMove", callEvent<evOnMove>),
    onObject(u"CallOnEnd", callEvent<evOnEnd>),
    onObject(u"CallOnCollide", callEvent<evOnCollide>),
    onObject(u"CallOnSoundEnd", callEvent<evOnSoundEnd>),
    onObject(u"CallOnUser", callEvent<evOnUser>),
    { u"Scroll", A::Object, A::Number, A::Number, [](const Args& a) { a.S.Scroll(a.o, float(a.i1), float(a.i2)); } },
    block(u"Else"),
    { u"FadeIn", A::None, A::Number, A::Number, [](const Args& a) { a.S.FadeIn(a.i1, std::uint32_t(a.i2)); } },
    { u"FadeOut", A::None, A::Number, A::Number, [](const Args& a) { a.S.FadeOut(a.i1, std::uint32_t(a.i2)); } },
    { u"ScrollTo", A::Object, A::Number, A::Number, [](const Args& a) { a.S.ScrollTo(a.o, float(a.i1), float(a.i2)); } },
    { u"Random", A::Variable, A::Number, A::Number, nullptr },
    { u"CallMainProc", A::None, A::None, A::None, [](const Args& a) { if (TMacroList* main = a.S.ScriptHost().Script(sevProc)) main->Execute(a.This, sevProc); } },
    { u"MoveTo", A::Object, A::Number, A::Number, [](const Args& a) { TScenePen(a.S).MoveTo(a.o, float(a.x1), float(a.x2)); } },
    { u"LineTo", A::Object, A::Number, A::Number, [](const Args& a) { TScenePen(a.S).LineTo(a.o, float(a.x1), float(a.x2)); } },
    { u"SetGraph", A::Object, A::Number, A::Number, [](const Args& a) { TScenePen(a.S).SetGraphAttr(a.o, std::uint32_t(a.i1), a.i2); } },
    { u"SetGraphOpacity", A::Object, A::Number, A::None, [](const Args& a) { TScenePen(a.S).SetGraphOpacity(a.o, a.i1); } },
    { u"SmoothLineTo", A::Object, A::Number, A::Number, [](const Args& a) { TScenePen(a.S).LineTo(a.o, float(a.x1), float(a.x2)); } },
    block(u"Select"),
    block(u"Case"),
    block(u"EndSelect"),
    block(u"CaseElse"),
    block(u"Var"),
    block(u"Global"),
    { u"DrawDib", A::Object, A::Number, A::Number, nullptr },
    { u"FreeDib", A::Variable, A::None, A::None, nullptr },
    { u"FreeData", A::Variable, A::None, A::None, [](const Args& a) {
        // The operand is a variable, so the line supplies its name and the value is looked up here
        // among the variables of the run. An unknown variable, or one holding a text or an object,
        // is ignored. The number is the one that object management gave the data, as GETMEMODATA
        // returns it; it is rounded because variables hold doubles, so 3.0 frees entry 3. The
        // handler does not reset the variable, which still holds the number afterwards.
        if (const TVariableItem* v = a.Line.FindVariable(a.Line.Name, a.Vars); v && v->VarType == vtNumber)
            a.S.ObjManagement().FreeData(RoundHalfEven(v->Value));
    } },
    { u"PlaySoundData", A::Object, A::Number, A::Number, [](const Args& a) { TSceneSoundFront(a.S).PlaySoundData(a.S.ObjManagement().GetData(a.i1), a.o, a.i2); } },
    onObject(u"SetFocus", [](const Args& a) {
        // A missing object has a meaning of its own here: the scene's focus is set to none.
        if (a.o)
            a.o->SetFocus();
        else
            a.S.SetFocus(nullptr);
    }),
    { u"PlayMSSound", A::Object, A::NumberOrText, A::Number, playMSSound<false> },
    { u"LoopSound", A::Object, A::NumberOrText, A::Number, playMSSound<true> },
    { u"StopMSSound", A::None, A::None, A::None, [](const Args& a) { TSceneSoundFront(a.S).StopMSSound(); } },
    { u"PlayFile", A::Object, A::Text, A::Number, [](const Args& a) { TSceneSoundFront(a.S).PlaySoundFile(a.t1, false, a.o, a.i2); } },
    { u"PlayFileLoop", A::Object, A::Text, A::Number, [](const Args& a) { TSceneSoundFront(a.S).PlaySoundFile(a.t1, true, a.o, a.i2); } },
    { u"StopFile", A::None, A::None, A::None, [](const Args& a) { TSceneSoundFront(a.S).StopSoundFile(); } },
    { u"BarTo", A::Object, A::Number, A::Number, [](const Args& a) { TScenePen(a.S).BarTo(a.o, float(a.x1), float(a.x2)); } },
    onObject(u"MoveFront", [](const Args& a) { a.S.PrepareMove(0, a.o, nullptr); }),
    onObject(u"MoveBack", [](const Args& a) { a.S.PrepareMove(1, a.o, nullptr); }),
    { u"MoveAbove", A::Object, A::Object, A::None, [](const Args& a) { a.S.PrepareMove(2, a.o, a.o1); } },
    { u"MoveBelow", A::Object, A::Object, A::None, [](const Args& a) { a.S.PrepareMove(3, a.o, a.o1); } },
    { u"ReplaceDib", A::Object, A::Number, A::Number, nullptr },
    { u"DrawDibItem", A::None, A::Number, A::None, [](const Args& a) { TScenePen(a.S).DrawDibItem(a.i1); } },
    onObject(u"Clear", [](const Args& a) { ClearKind(a.o); }),
    { u"DeleteItem", A::Object, A::Number, A::None, [](const Args& a) { if (auto* l = as<IDGItemList>(a)) l->DeleteItem(a.i1); } },
    { u"AddItem", A::Object, A::Text, A::Number, [](const Args& a) { if (auto* l = as<IDGItemList>(a)) l->AddItem(a.t1, a.i2); } },
    onObject(u"Float", [](const Args& a) { if (a.o) a.o->Float(); }),
    block(u"Do"),
    { u"ShowCursor", A::None, A::None, A::None, [](const Args& a) { a.S.OnOffCursor(true); } },
    { u"HideCursor", A::None, A::None, A::None, [](const Args& a) { a.S.OnOffCursor(false); } },
    block(u"AppVar"),
    { u"LoadScene", A::None, A::Text, A::None, [](const Args& a) { if (!a.S.ThisIsSubScene()) sceneTask(a.S, 1, 0, 0, a.t1); } },
    { u"LoadSubScene", A::None, A::Text, A::None, [](const Args& a) { if (!a.S.ThisIsSubScene()) sceneTask(a.S, 2, 0, 0, a.t1); } },
    { u"ClearSubScene", A::None, A::None, A::None, [](const Args& a) { if (!a.S.ThisIsSubScene()) sceneTask(a.S, 3, 0, 0, {}); } },
    block(u"Repeat"),
    block(u"Until"),
    { u"SetArray", A::Variable, A::Number, A::NumberOrText, nullptr },
    { u"FreeArray", A::Variable, A::None, A::None, nullptr },
    { u"ScenePause", A::None, A::None, A::None, [](const Args& a) { sceneTask(a.S, 4, 0, 0, {}); } },
    { u"SceneResume", A::None, A::None, A::None, [](const Args& a) { sceneTask(a.S, 5, 0, 0, {}); } },
    { u"SetData", A::None, A::Number, A::Number, [](const Args& a) { sceneTask(a.S, 6, a.x1, a.x2, {}); } },
    { u"SetSubData", A::None, A::Number, A::Number, [](const Args& a) { sceneTask(a.S, 7, a.x1, a.x2, {}); } },
    onObject(u"odfAppendBlank", [](const Args& a) { if (auto* t = as<IDGTableFile>(a)) t->AppendBlank(); }),
    onObject(u"odfInsertBlank", [](const Args& a) { if (auto* t = as<IDGTableFile>(a)) t->InsertBlank(); }),
    onObject(u"odfFlush", [](const Args& a) { if (auto* t = as<IDGTableFile>(a)) t->Flush(); }),
    { u"Execute", A::Object, A::Text, A::None, [](const Args& a) { ExecuteMacroText(&a.S, a.o, a.t1); } },
    { u"SoundVolume", A::Object, A::Number, A::Number, [](const Args& a) { TSceneSoundFront(a.S).SetSoundVolume(a.o, a.i1, a.i2); } },
    onObject(u"Sort", [](const Args& a) { if (auto* b = as<IDGListBox>(a)) b->Sort(); }),
    { u"RaiseError", A::None, A::Number, A::Text, [](const Args& a) { if (a.S.Events().OnError) a.S.Events().OnError(&a.S, a.i1, a.t2); } },
    { u"EnableItem", A::Object, A::Text, A::Truth, [](const Args& a) { if (auto* t = as<IDGTracker>(a)) t->EnableItem(a.t1, a.f2); } },
    { u"Invalidate", A::None, A::None, A::None, [](const Args& a) { a.S.SetNeedDrawNow(true); } },
    { u"Log", A::None, A::NumberOrText, A::None, [](const Args& a) { MacroLog(&a.S, a.t1, a.x1); } },
    block(u"ProcessLoop"),
    { u"DrawObject", A::Object, A::Object, A::Truth, [](const Args& a) { if (a.o1) TScenePen(a.S).DrawObjectOn(a.o, a.o1, a.f2); } },
    { u"PathTo", A::Object, A::Number, A::Number, [](const Args& a) { TScenePen(a.S).PathTo(a.o, float(a.x1), float(a.x2)); } },
    { u"PathFrom", A::Object, A::Object, A::Truth, [](const Args& a) { if (a.o && a.o1) a.o->PathFrom(a.o1, a.f2); } },
    { u"RaiseString", A::Object, A::Number, A::Text, [](const Args& a) { if (a.S.Events().OnStringEvent) a.S.Events().OnStringEvent(&a.S, a.o, a.i1, a.t2); } },
    { u"SetDataString", A::None, A::Number, A::Text, [](const Args& a) { sceneTask(a.S, 8, a.x1, 0, a.t2); } },
    { u"SetSubDataString", A::None, A::Number, A::Text, [](const Args& a) { sceneTask(a.S, 9, a.x1, 0, a.t2); } },
    { u"MoveSubSceneBelow", A::None, A::Truth, A::None, [](const Args& a) { if (!a.S.ThisIsSubScene()) a.S.SetSubSceneBelow(a.f1); } },
    block(u"DoThread"),
    { u"TurnAnimation", A::Object, A::Text, A::Truth, [](const Args& a) { if (a.o) a.o->TurnAnimation(a.t1, a.f2); } },
    { u"PlayFramesEx", A::Object, A::Number, A::Number, [](const Args& a) { if (auto* p = as<IDGRangePlayer>(a)) p->PlayFramesEx(a.i1, a.i2); } },
};
// A row added or removed without a matching change of MacroCommandCount fails to compile. The
// check does not see the order: if Show and Hide were swapped, it would still pass and the two
// commands would exchange their codes.
static_assert(std::size(kCommands) == MacroCommandCount);

} // namespace

// Gives the row of a command code, or null for a code outside the table. A caller must test the
// row and then its Handler, as ExecuteCommand does, because structure rows have none. The pointer
// leads into a static array, so it stays valid and is not to be freed.
const TCommandEntry* MacroCommandEntry(int Code)
{
    // Codes start at 1 and the array at 0: code 1 gives kCommands[0], which is Show, and code
    // MacroCommandCount gives the last row, PlayFramesEx. Zero and negative codes fail the first
    // test, so the index stays inside the table.
    return Code >= 1 && Code <= MacroCommandCount ? &kCommands[Code - 1] : nullptr;
}
