// KYVARNEL: the learning program. One instance at a time; the splash takes it from there.
#include "Modules.h"
#include "StartupProbe.h"
#include "equations/InstallEquations.h"
#include "platform/audio/SoundEngine.h"
#include "shell/Common.h"
#include "shell/HubFrm.h"
#include "shell/SplashFrm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The literal name is counted, not the one this copy was started under, and this process
    // is among them: a second one ends at once, without a word.
    if (CountProcessesByName(QStringLiteral("KYVARNEL")) >= 2)
        return 0;

    QApplication app(argc, argv);
    // Inline equations of the drawing surface's markup draw with the data folder's glyph table.
    InstallEquations();
    InstallModules();
    InstallStartupProbe();
    auto* splash = new TKySplashFrm();
    splash->show();
    const int result = app.exec();
    // Every screen and player goes before the sound output is stopped.
    delete KyhubFrm();
    StopSoundEngine();
    return result;
}
