#pragma once
// What a scene keeps for its scripts: the event values outside a run, the procedures, the
// scene's and the application's variables, the three globals, the user functions' results, the
// scene scripts and the state of the script runs. The scene owns one (TDGScene::ScriptHost());
// the runtime writes the event values, the scripts read and write the rest.

#include "scene/model/Macro.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TSceneScriptHost {
public:
    // ---- The event values outside a run ----
    // The raiser of an event sets them before the event's script runs and reads back what the
    // script set; a run takes its own copy when it starts (TScriptState), so a nested event
    // leaves the outer run's alone.
    const TEventArgs& Event() const { return FEvent; }
    void SetEventValue1(double Value) { FEvent.Value1 = Value; }
    void SetEventValue2(double Value) { FEvent.Value2 = Value; }
    void SetEventValue3(double Value) { FEvent.Value3 = Value; }
    void SetEventText(const QString& Text) { FEvent.Text = Text; }
    void SetEventObject(TObjRef Obj) { FEvent.Object = Obj; }
    // What an input event hands to the scene's script.
    void SetEventValues(double Value1, double Value2);
    void SetKeyEventValues(double Value1, const QString& Text);
    // Values 1 and 2 and the text cleared, as at a load.
    void ClearEvent();

    // ---- Procedures and variables ----
    TProcedureList& Procedures() { return FProcedures; }
    const TProcedureList& Procedures() const { return FProcedures; }
    // The scene's variables ("Global $name"), freed with the scene.
    TVariableList& GlobalVars() { return FGlobalVars; }
    const TVariableList& GlobalVars() const { return FGlobalVars; }
    // The application's variables ("AppVar $name"): the player's, shared by its scenes; none
    // without a player.
    TVariableList* AppVars() const { return FAppVars; }
    void SetAppVars(TVariableList* Vars) { FAppVars = Vars; }
    // The stack of the user functions' results.
    std::vector<TUserFunctionResultInfo>& UserFunctionResults() { return FUserFunctionResults; }
    const std::vector<TUserFunctionResultInfo>& UserFunctionResults() const { return FUserFunctionResults; }

    // ---- The globals 1 ... 3 of the scripts; none outside 1 ... 3 ----
    std::int32_t GlobalValue(int N) const;
    void SetGlobalValue(int N, std::int32_t Value);
    TObjRef GlobalObject(int N) const;
    void SetGlobalObject(int N, TObjRef Obj);
    // Clears the user functions' results and the globals.
    void ResetGlobals();

    // ---- The scene scripts by file kind: virtual key N down N, up N + 10 (1 ... 10), then the
    // event kinds of TSceneEventKind (30 ... 39, 61, 62) ----
    // Null when there is none or for any other kind.
    TMacroList* Script(int Kind) const;
    // The slot of a kind; null for a kind no scene script has.
    std::unique_ptr<TMacroList>* ScriptSlot(int Kind);
    void SetScript(int Kind, std::unique_ptr<TMacroList> Script);
    void FreeScripts();

    // ---- The script runs of this scene's player; a sub scene uses its main scene's
    // (ScriptStateOf) ----
    TScriptState& RunState() { return FRunState; }
    const TScriptState& RunState() const { return FRunState; }

private:
    TEventArgs FEvent;
    TProcedureList FProcedures;
    TVariableList* FAppVars { nullptr };
    TVariableList FGlobalVars;
    std::array<std::int32_t, 3> FGlobalValues {};
    std::array<TObjRef, 3> FGlobalObjects {};
    std::vector<TUserFunctionResultInfo> FUserFunctionResults;
    std::array<std::unique_ptr<TMacroList>, 20> FKeyScripts;
    std::unique_ptr<TMacroList> FProc, FOnScroll, FOnInit, FOnFadeOut, FOnApp, FOnMouseDown, FOnMouseMove,
        FOnMouseUp, FOnClose, FOnResize, FOnKeyPressed, FOnGoBack;
    TScriptState FRunState;
};
