#pragma once
// The environment of the script fuzz targets for the whole run: an offscreen application, as a
// scene measures its fonts, and the script language installed as the scenes' engine.
#include "FuzzEnvironment.h"

#include "scene/scripting/MacroEngine.h"

#include <QGuiApplication>

#include <memory>

namespace fuzz {

struct TScriptEnvironment {
    TScriptEnvironment()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        App = std::make_unique<QGuiApplication>(Argc, Argv);
        InstallMacroEngine();
    }
    void Teardown() { App.reset(); }

    int Argc { 1 };
    char Name[12] = "fuzz_script";
    char* Argv[2] = { Name, nullptr };
    std::unique_ptr<QGuiApplication> App;
};

} // namespace fuzz
