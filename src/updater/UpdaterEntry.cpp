#include "updater/UpdaterEntry.h"

#include "platform/FileStream.h"
#include "platform/UserLock.h"
#include "updater/Form1.h"
#include "updater/UpdateInstall.h"

#include <QApplication>

int UpdaterEntry(int argc, char** argv)
{
    // One updater of the user's at a time; another user's does not hold this one up.
    if (TakeUserLock(QStringLiteral("KYVUPDATOR")) == EUserLock::Taken)
        return 0;
    // Under a file-size limit an install then fails and puts the old files back, rather than
    // ending the updater half way.
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    TForm1 form(app.arguments());
    // Before anything else, whatever the command line: a program cut in the middle of its swap
    // is made whole, new or old.
    RecoverUpdate(form.ProgramFolder());
    if (form.Terminated())
        return 0;
    form.show();
    return app.exec();
}
