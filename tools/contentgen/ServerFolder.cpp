#include "ServerFolder.h"

#include "platform/Version.h"

#include <QDir>
#include <QFile>

bool WriteServerFolder(const QString& server, QStringList& made, QString& error)
{
    const QString folder = server + QStringLiteral("/OrvApps/Kyvel");
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    // The build's own version, so the program finds no newer one; the archive names are those
    // of the demo update in Updates/.
    const TProgramVersion v = ProgramVersion();
    const QString text = QStringLiteral("AppInfo=KYVARNEL\r\nMajor=%1\r\nMinor=%2\r\n32bit=32bit\r\n64bit=64bit\r\n")
                             .arg(v.Major)
                             .arg(v.Minor);
    const QString path = folder + QStringLiteral("/WindowsAppVersion.inf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toLatin1()) < 0 || !file.flush()) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path;
    return true;
}
