#pragma once
// The runner of a compiled script: one loop over the lines of a run, its For and Select bodies
// held as frames of an explicit stack, not as nested calls.

class TDGObjBase;
class TMacroScript;
class TScriptProgram;
class TVariableList;

// Runs Script's lines First ... Last with Program, its compiled form; true when the run passed
// Last, false when it stopped (Break, a limit, a block the script never closes).
bool RunScriptProgram(TMacroScript& Script, const TScriptProgram& Program, TDGObjBase* Obj, TVariableList& Vars,
    int First, int Last);
