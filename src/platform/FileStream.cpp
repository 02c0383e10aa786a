#include "platform/FileStream.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

TFileStream::TFileStream(const QString& path, EFileOpen mode, EFileShare share)
    : QFile(path)
{
    // Unbuffered, so that every write reaches the file at once, as other openers of a
    // shared file expect.
    QIODevice::OpenMode flags = QIODevice::Unbuffered;
    switch (mode) {
    case EFileOpen::Read:
        flags |= QIODevice::ReadOnly;
        break;
    case EFileOpen::ReadWrite:
        flags |= QIODevice::ReadWrite | QIODevice::ExistingOnly;
        break;
    case EFileOpen::Create:
        // No Truncate here: the old contents go only once the lock is ours, so a refused
        // Create leaves another opener's file whole.
        flags |= QIODevice::ReadWrite;
        break;
    }
    if (!open(flags))
        return;

    if (share != EFileShare::DenyNone) {
        const int operation = (share == EFileShare::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        int result;
        do
            result = ::flock(handle(), operation);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            close();
            setErrorString(error == EWOULDBLOCK
                    ? QStringLiteral("The file is in use by another opener")
                    : QString::fromLocal8Bit(std::strerror(error)));
            return;
        }
    }

    if (mode == EFileOpen::Create && !resize(0)) {
        const QString error = errorString();
        close();
        setErrorString(error);
    }
}

qint64 TFileStream::ReadAt(qint64 pos, void* data, qint64 size)
{
    if (!isOpen() || !isReadable() || handle() < 0) {
        setErrorString(QStringLiteral("The file is not open for reading"));
        return -1;
    }
    if (pos < 0 || size < 0 || size > std::numeric_limits<qint64>::max() - pos) {
        setErrorString(QStringLiteral("Invalid position or size"));
        return -1;
    }
    // One pread as a rule; the loop covers interruptions and short reads.
    auto* out = static_cast<char*>(data);
    qint64 done = 0;
    while (done < size) {
        const ssize_t part = ::pread(handle(), out + done, std::size_t(size - done), off_t(pos + done));
        if (part > 0) {
            done += part;
        } else if (part == 0) {
            break;
        } else if (errno != EINTR) {
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            return -1;
        }
    }
    return done;
}
