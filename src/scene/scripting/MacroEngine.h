#pragma once
// The script language as the scene core sees it: parses scripts into TMacroScript.
// InstallMacroEngine makes it the core's engine and lets formulas call script-declared functions;
// the hosts that play scenes call it once at start.

#include "scene/model/Macro.h"

class TMacroEngine : public IMacroEngine {
public:
    // Neither a scene's scripts nor a procedure body are bracket-checked when they are read.
    std::unique_ptr<TMacroList> Parse(const QString& source, int mode) override;
};

void InstallMacroEngine();
