#include "scene/scripting/MacroCommands.h"

#include "foundation/GeneralTypes.h"

#include <iterator>

namespace {

constexpr const char16_t* kCommandNames[] = {
    u"Show", u"Hide", u"SwapVisible", u"Active", u"Deactive", u"SwapActive", u"Die", u"ShowAndActive",
    u"SetXPos", u"SetYPos", u"SetDib", u"PlayFrames", u"MakeFloat", u"SwapFloat", u"EnableEndEvent",
    u"PlaySound", u"StopSound", u"EnableOnClick", u"EnableCollide", u"SwapCollide", u"RaiseEvent", u"If",
    u"EndIf", u"For", u"EndFor", u"While", u"EndWhile", u"Break", u"Set", u"Bury", u"NewFrom", u"SetCurrent",
    u"CallProc", u"CallOnClick", u"CallOnAction", u"CallMouseDown", u"CallMouseUp", u"CallDrop", u"CallOnMove",
    u"CallOnEnd", u"CallOnCollide", u"CallOnSoundEnd", u"CallOnUser", u"Scroll", u"Else", u"FadeIn",
    u"FadeOut", u"ScrollTo", u"Random", u"CallMainProc", u"MoveTo", u"LineTo", u"SetGraph",
    u"SetGraphOpacity", u"SmoothLineTo", u"Select", u"Case", u"EndSelect", u"CaseElse", u"Var", u"Global",
    u"DrawDib", u"FreeDib", u"FreeData", u"PlaySoundData", u"SetFocus", u"PlayMSSound", u"LoopSound",
    u"StopMSSound", u"PlayFile", u"PlayFileLoop", u"StopFile", u"BarTo", u"MoveFront", u"MoveBack",
    u"MoveAbove", u"MoveBelow", u"ReplaceDib", u"DrawDibItem", u"Clear", u"DeleteItem", u"AddItem", u"Float",
    u"Do", u"ShowCursor", u"HideCursor", u"AppVar", u"LoadScene", u"LoadSubScene", u"ClearSubScene",
    u"Repeat", u"Until", u"SetArray", u"FreeArray", u"ScenePause", u"SceneResume", u"SetData", u"SetSubData",
    u"odfAppendBlank", u"odfInsertBlank", u"odfFlush", u"Execute", u"SoundVolume", u"Sort", u"RaiseError",
    u"EnableItem", u"Invalidate", u"Log", u"ProcessLoop", u"DrawObject", u"PathTo", u"PathFrom",
    u"RaiseString", u"SetDataString", u"SetSubDataString", u"MoveSubSceneBelow", u"DoThread",
    u"TurnAnimation", u"PlayFramesEx",
};
static_assert(std::size(kCommandNames) == MacroCommandCount);

} // namespace

QString MacroCommandName(int Code)
{
    if (Code < 1 || Code > MacroCommandCount)
        return {};
    return QString::fromUtf16(kCommandNames[Code - 1]);
}

int MacroCommandOfName(QStringView Name)
{
    for (std::size_t i = 0; i < std::size(kCommandNames); ++i)
        if (SameTextAscii(Name, QStringView(kCommandNames[i])))
            return int(i) + 1;
    return 0;
}
