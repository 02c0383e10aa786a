/*
 * Keeps the state a scene's scripts share and guards each access by number. Globals and key
 * scripts are numbered from 1 while their arrays start at 0, so a number is checked before 1 is
 * taken off. One out of range reads as 0 or none, and a write to it is dropped. Script and
 * SetScript both find their place through ScriptSlot.
 */
#include "scene/model/SceneScriptHost.h"

void TSceneScriptHost::SetEventValues(double Value1, double Value2)
{
    FEvent.Value1 = Value1;
    FEvent.Value2 = Value2;
}

// Value2 is not touched and keeps what the previous event left.
void TSceneScriptHost::SetKeyEventValues(double Value1, const QString& Text)
{
    FEvent.Value1 = Value1;
    FEvent.Text = Text;
}

void TSceneScriptHost::ClearEvent()
{
    FEvent.Value1 = 0;
    FEvent.Value2 = 0;
    FEvent.Text.clear();
}

std::int32_t TSceneScriptHost::GlobalValue(int N) const
{
    return N >= 1 && N <= 3 ? FGlobalValues[std::size_t(N - 1)] : 0;
}

void TSceneScriptHost::SetGlobalValue(int N, std::int32_t Value)
{
    if (N >= 1 && N <= 3)
        FGlobalValues[std::size_t(N - 1)] = Value;
}

TObjRef TSceneScriptHost::GlobalObject(int N) const
{
    return N >= 1 && N <= 3 ? FGlobalObjects[std::size_t(N - 1)] : TObjRef();
}

void TSceneScriptHost::SetGlobalObject(int N, TObjRef Obj)
{
    if (N >= 1 && N <= 3)
        FGlobalObjects[std::size_t(N - 1)] = Obj;
}

void TSceneScriptHost::ResetGlobals()
{
    FUserFunctionResults.clear();
    FGlobalValues.fill(0);
    FGlobalObjects.fill(TObjRef());
}

std::unique_ptr<TMacroList>* TSceneScriptHost::ScriptSlot(int Kind)
{
    // Key 3 down is kind 3 at index 2; key 3 up is kind 13 at index 12.
    if (Kind >= 1 && Kind <= 20)
        return &FKeyScripts[std::size_t(Kind - 1)];
    switch (Kind) {
    case sevProc: return &FProc;
    case sevScroll: return &FOnScroll;
    case sevInit: return &FOnInit;
    case sevFadeOut: return &FOnFadeOut;
    case sevApp: return &FOnApp;
    case sevMouseDown: return &FOnMouseDown;
    case sevMouseMove: return &FOnMouseMove;
    case sevMouseUp: return &FOnMouseUp;
    case sevClose: return &FOnClose;
    case sevResize: return &FOnResize;
    case sevKeyPressed: return &FOnKeyPressed;
    case sevGoBack: return &FOnGoBack;
    default: return nullptr;
    }
}

TMacroList* TSceneScriptHost::Script(int Kind) const
{
    std::unique_ptr<TMacroList>* slot = const_cast<TSceneScriptHost*>(this)->ScriptSlot(Kind);
    return slot ? slot->get() : nullptr;
}

void TSceneScriptHost::SetScript(int Kind, std::unique_ptr<TMacroList> Script)
{
    // The assignment frees the slot's former script; for an unknown kind the passed script is
    // freed instead.
    if (std::unique_ptr<TMacroList>* slot = ScriptSlot(Kind))
        *slot = std::move(Script);
}

void TSceneScriptHost::FreeScripts()
{
    for (auto& m : FKeyScripts)
        m.reset();
    // A named slot added to ScriptSlot must be listed here too, or its script survives this call.
    for (auto* m : { &FProc, &FOnScroll, &FOnInit, &FOnFadeOut, &FOnApp, &FOnMouseDown, &FOnMouseMove, &FOnMouseUp,
             &FOnClose, &FOnResize, &FOnKeyPressed, &FOnGoBack })
        m->reset();
}
