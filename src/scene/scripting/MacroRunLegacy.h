#pragma once
// The line-by-line runner, which a scene's script state turns on (TScriptState::LegacyRunner)
// so the differential fuzz target can run one text both ways.

class TDGObjBase;
class TMacroScript;
class TVariableList;

bool LegacyRunLines(TMacroScript& Script, TDGObjBase* Obj, TVariableList& Vars, int First, int Last);
