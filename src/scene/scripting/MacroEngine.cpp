#include "scene/scripting/MacroEngine.h"

#include "scene/scripting/MacroLines.h"
#include "scene/scripting/Procedures.h"

std::unique_ptr<TMacroList> TMacroEngine::Parse(const QString& source, int)
{
    return ParseMacroScript(source, false);
}

int TMacroEngine::CurrentLine() const { return CurrentMacroLine; }

void InstallMacroEngine()
{
    static TMacroEngine engine;
    SetMacroEngine(&engine);
    InstallUserFunctionRunner();
}
