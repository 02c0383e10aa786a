#include "platform/SaveFile.h"

#include "platform/FileStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTempSuffix[] = ".kytmp";

// Whether an open file and a name are the same file.
bool SameFile(int fd, const QByteArray& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

// Removes the temporary files in folder whose names match, unless a running save holds its lock
// on them. Not a step of the test seam: it removes nothing that a caller was told is stored.
int RemoveStale(const QString& folder, const QRegularExpression& names)
{
    int removed = 0;
    const QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : found) {
        if (!names.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path) && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

QRegularExpression TempNamesOf(const QString& fileName)
{
    const QString target = fileName.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(fileName);
    return QRegularExpression(QStringLiteral("\\A\\.%1\\.[A-Za-z0-9]{6}%2\\z").arg(target, QRegularExpression::escape(QLatin1StringView(kTempSuffix))));
}

} // namespace

int RemoveStaleSaveFiles(const QString& folder)
{
    return RemoveStale(folder, TempNamesOf(QString()));
}

TSaveFile::TSaveFile(const QString& path)
    : FPath(path)
{
}

TSaveFile::~TSaveFile()
{
    Abandon();
}

void TSaveFile::Fail(int error, const QString& path)
{
    FFailed = true;
    setErrorString(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

void TSaveFile::Abandon()
{
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTempName.isEmpty()) {
        ::unlink(FTempName.constData());
        FTempName.clear();
    }
    if (isOpen())
        QIODevice::close();
}

bool TSaveFile::Open()
{
    Abandon();
    FFailed = false;
    const QFileInfo target(FPath);
    RemoveStale(target.absolutePath(), TempNamesOf(target.fileName()));
    const QByteArray pattern = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX" + kTempSuffix;
    // The lock tells a sweep that this save runs; a sweep that came between the making of the
    // file and the lock has removed it, and another is made.
    for (int attempt = 0; attempt < 3 && FFd < 0; ++attempt) {
        QByteArray temp = pattern;
        FFd = ::mkostemps(temp.data(), int(sizeof kTempSuffix - 1), O_CLOEXEC);
        if (FFd < 0) {
            Fail(errno, FPath);
            return false;
        }
        if (::flock(FFd, LOCK_EX) != 0 || !SameFile(FFd, temp)) {
            ::close(FFd);
            FFd = -1;
            continue;
        }
        FTempName = temp;
    }
    if (FFd < 0) {
        Fail(EAGAIN, FPath);
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TSaveFile::writeData(const char* data, qint64 size)
{
    if (FFd < 0 || FFailed)
        return -1;
    // One step per write call, so that a test can stop between any two of them.
    constexpr qint64 kChunk = 1 << 20;
    qint64 done = 0;
    while (done < size) {
        if (FileStepHook && !FileStepHook(TFileStep::Write)) {
            Fail(ENOSPC, FPath);
            return -1;
        }
        const ssize_t n = ::pwrite(FFd, data + done, std::size_t(std::min(size - done, kChunk)), off_t(pos() + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, FPath);
            return -1;
        }
        done += n;
    }
    return done;
}

bool TSaveFile::Commit()
{
    if (FFd < 0 || FFailed) {
        if (errorString().isEmpty() || !FFailed)
            setErrorString(QStringLiteral("%1: the file was not written").arg(FPath));
        Abandon();
        return false;
    }
    // A file that exists keeps its access rights; a new one gets the usual 0644 rather than
    // mkostemp's 0600.
    struct stat old {};
    const QByteArray target = QFile::encodeName(FPath);
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0644);
    if (::fchmod(FFd, mode) != 0 || ::fsync(FFd) != 0) {
        Fail(errno, FPath);
        Abandon();
        return false;
    }
    const int closed = ::close(FFd);
    FFd = -1;
    if (closed != 0) {
        Fail(errno, FPath);
        Abandon();
        return false;
    }
    if (const Result<void> renamed = RenameFile(QFile::decodeName(FTempName), FPath); !renamed) {
        FFailed = true;
        setErrorString(QStringLiteral("%1: %2").arg(FPath, renamed.error().Text));
        Abandon();
        return false;
    }
    FTempName.clear();
    QIODevice::close();
    // The rename itself reaches the disk with the folder.
    SyncFolder(QFileInfo(FPath).absolutePath());
    return true;
}

Result<void> SaveWholeFile(const QString& path, const QByteArray& data)
{
    TSaveFile file(path);
    if (file.Open() && file.write(data) == data.size() && file.Commit())
        return {};
    return Result<void>::Fail(TReadError::Io, 0, file.errorString());
}
