#include "platform/FileStream.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>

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
