/*
 * Asks statvfs for a volume's free bytes.
 */
#include "platform/DiskSpace.h"

#include <QFile>

#include <sys/statvfs.h>

qint64 GetDiskFreeOfPath(const QString& path)
{
    if (path.isEmpty())
        return -1;
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // f_bavail counts f_frsize units, not f_bsize: 10 of 4096 give 40960.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}
