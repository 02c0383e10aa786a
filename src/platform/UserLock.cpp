/*
 * Takes a per-user lock by holding flock on a file in the runtime folder; the kernel drops it when
 * the process ends, so a lock file left behind blocks nobody.
 */
#include "platform/UserLock.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

EUserLock TakeUserLock(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return EUserLock::Unusable;
    const QByteArray path = QFile::encodeName(folder + u'/' + name + QStringLiteral(".lock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return EUserLock::Unusable;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return EUserLock::Held; // the descriptor stays open, and the lock held, for the life of the process
    // errno is read before close, which may overwrite it. EWOULDBLOCK alone means that another
    // holder exists.
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return taken ? EUserLock::Taken : EUserLock::Unusable;
}
