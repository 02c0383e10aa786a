/*
 * Installs one engine that lives until the program ends and passes scripts to the parser without
 * bracket checks.
 */
#include "scene/scripting/MacroEngine.h"

#include "scene/scripting/MacroLines.h"
#include "scene/scripting/Procedures.h"

std::unique_ptr<TMacroList> TMacroEngine::Parse(const QString& source, int)
{
    return ParseMacroScript(source, false);
}

void InstallMacroEngine()
{
    static TMacroEngine engine;
    SetMacroEngine(&engine);
    InstallUserFunctionRunner();
}
