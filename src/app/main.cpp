// KYVARNEL: the learning program. One instance at a time; the splash takes it from there.
#include "shell/Common.h"
#include "shell/SplashFrm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The literal name is counted, not the one this copy was started under, and this process
    // is among them: a second one ends at once, without a word.
    if (CountProcessesByName(QStringLiteral("KYVARNEL")) >= 2)
        return 0;

    QApplication app(argc, argv);
    auto* splash = new TKySplashFrm();
    splash->show();
    return app.exec();
}
