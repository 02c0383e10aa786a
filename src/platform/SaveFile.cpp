#include "platform/SaveFile.h"

#include "platform/FileStream.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrorText(int error, const QString& path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

bool WriteAll(int fd, const QByteArray& data, const QString& path, QString& error)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    // One step per write call, so that a test can stop between any two of them.
    constexpr qsizetype kChunk = 64 * 1024;
    while (left > 0) {
        if (FileStepHook && !FileStepHook(TFileStep::Write)) {
            error = ErrorText(ENOSPC, path);
            return false;
        }
        const ssize_t n = ::write(fd, p, std::size_t(std::min(left, kChunk)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = ErrorText(errno, path);
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool SaveWholeFile(const QString& path, const QByteArray& data, QString* errorOut)
{
    QString ignored;
    QString& error = errorOut ? *errorOut : ignored;
    const QFileInfo target(path);
    QByteArray temp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName())
        + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrorText(errno, path);
        return false;
    }
    const QString tempName = QFile::decodeName(temp);
    // A file that exists keeps its access rights; a new one gets what mkostemp's 0600 would
    // otherwise narrow it to.
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(path).constData(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0644);
    bool ok = WriteAll(fd, data, tempName, error);
    if (ok && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)) {
        error = ErrorText(errno, tempName);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = ErrorText(errno, tempName);
        ok = false;
    }
    if (ok) {
        if (FileStepHook && !FileStepHook(TFileStep::Rename)) {
            error = ErrorText(EIO, path);
            ok = false;
        } else if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
            error = ErrorText(errno, path);
            ok = false;
        }
    }
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    SyncFolder(target.absolutePath());
    return true;
}
