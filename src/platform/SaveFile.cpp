#include "platform/SaveFile.h"

#include "platform/FileStream.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    QByteArray temp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX";
    FFd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (FFd < 0) {
        Fail(errno, FPath);
        return false;
    }
    FTempName = temp;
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
    QString why;
    if (!RenameFile(QFile::decodeName(FTempName), FPath, &why)) {
        FFailed = true;
        setErrorString(QStringLiteral("%1: %2").arg(FPath, why));
        Abandon();
        return false;
    }
    FTempName.clear();
    QIODevice::close();
    // The rename itself reaches the disk with the folder.
    SyncFolder(QFileInfo(FPath).absolutePath());
    return true;
}

bool SaveWholeFile(const QString& path, const QByteArray& data, QString* error)
{
    TSaveFile file(path);
    const bool ok = file.Open() && file.write(data) == data.size() && file.Commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
