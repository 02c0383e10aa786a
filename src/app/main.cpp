// KYVARNEL: the learning program. One instance at a time; the splash takes it from there.
#include "Modules.h"
#include "SingleInstance.h"
#include "StartupProbe.h"
#include "equations/InstallEquations.h"
#include "modules/words/DictManager.h"
#include "platform/EndSignals.h"
#include "platform/FileStream.h"
#include "platform/audio/SoundEngine.h"
#include "scene/scripting/MacroEngine.h"
#include "shell/HubFrm.h"
#include "shell/SplashFrm.h"
#include "updater/UpdateRecovery.h"

#include <QApplication>
#include <QSessionManager>

#include <filesystem>

namespace {

// The program ends one way, whoever asks: the event loop returns, and deleting the window below
// lets every screen store its place. The window's close gets there as the last window closes; a
// kill and the session manager come here, and no screen may keep the program for them.
void EndProgram()
{
    if (TKyhubFrm* hub = KyhubFrm())
        hub->Terminate();
    else
        QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    // A second instance of the user's ends at once, without a word.
    if (!ClaimSingleInstance(QStringLiteral("KYVARNEL")))
        return 0;
    // Before anything reads the program's folder: an update cut off in its swap is finished or
    // undone, so that the program never runs half new. The updater's own recovery does the same.
    std::error_code noExe;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", noExe);
    if (!noExe)
        RecoverUpdate(QFile::decodeName(exe.parent_path().c_str()));
    // Under a file-size limit a save then fails and keeps the old file, rather than ending the
    // program with the user's work.
    IgnoreFileSizeSignal();

    QApplication app(argc, argv);
    // A kill, Ctrl+C or a closed terminal would otherwise end the program where it stands, and
    // a logout then loses what the screens store only as they close.
    const TEndSignals endSignals(EndProgram);
    // The screens store their places only as they go, so the session's commit ends the program.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager&) { EndProgram(); });
    // Inline equations of the drawing surface's markup draw with the data folder's glyph table.
    InstallEquations();
    // Scenes read their event scripts and procedures in the script language.
    InstallMacroEngine();
    InstallModules();
    InstallStartupProbe();
    auto* splash = new TKySplashFrm();
    splash->show();
    const int result = app.exec();
    // Every screen and player goes before the sound output is stopped, the dictionary manager's
    // speaker among them (the application would free the manager only after this).
    delete KyhubFrm();
    delete DictManager();
    StopSoundEngine();
    return result;
}
