#include "SingleInstance.h"

#include "foundation/GeneralTypes.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The file name of this process's executable, as the process list names it.
QString OwnExecutableName()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    QString name = QFile::decodeName(exe.filename().c_str());
    const QLatin1StringView deleted(" (deleted)");
    if (name.endsWith(deleted))
        name.chop(deleted.size());
    return name;
}

} // namespace

bool ClaimSingleInstance(const QString& name)
{
    if (!SameTextAscii(OwnExecutableName(), name))
        return true;
    // Qt makes the folder the user's own (mode 0700), per user and per session.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return true;
    const QByteArray path = QFile::encodeName(folder + u'/' + name.toUpper() + QStringLiteral(".lock"));
    // Not inherited by programs this one starts (the updater), so the lock ends with this process.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true; // the descriptor stays open, and the lock held, for the life of the process
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
}
