#include "platform/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

std::function<bool(TFileStep step)> FileStepHook;
bool FileReserveUnsupported { false };

namespace {

bool StepAllowed(TFileStep step)
{
    return !FileStepHook || FileStepHook(step);
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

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
            setErrorString(error == EWOULDBLOCK ? QStringLiteral("The file is in use by another opener") : ErrorText(error));
            return;
        }
    }

    // Reads leave the access time alone: on a file that is also written, relatime would update it
    // on the first read after every write, and each update dirties the inode as a write does.
    // Only the file's owner may ask this; for anyone else reads go on as before.
    const int status = ::fcntl(handle(), F_GETFL);
    if (status >= 0)
        ::fcntl(handle(), F_SETFL, status | O_NOATIME);

    if (mode == EFileOpen::Create && size() != 0 && !resize(0)) {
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
            setErrorString(ErrorText(errno));
            return -1;
        }
    }
    return done;
}

bool TFileStream::WriteAt(qint64 pos, const void* data, qint64 size)
{
    const TPiece piece { data, size };
    return WriteAt(pos, std::span(&piece, 1));
}

bool TFileStream::WriteAt(qint64 pos, std::span<const TPiece> pieces)
{
    if (!isOpen() || !isWritable() || handle() < 0) {
        setErrorString(QStringLiteral("The file is not open for writing"));
        return false;
    }
    std::vector<iovec> vectors;
    vectors.reserve(pieces.size());
    qint64 total = 0;
    for (const TPiece& p : pieces) {
        if (p.Size < 0 || p.Size > std::numeric_limits<qint64>::max() - total) {
            setErrorString(QStringLiteral("Invalid position or size"));
            return false;
        }
        total += p.Size;
        if (p.Size > 0)
            vectors.push_back({ const_cast<void*>(p.Data), std::size_t(p.Size) });
    }
    if (pos < 0 || total > std::numeric_limits<qint64>::max() - pos) {
        setErrorString(QStringLiteral("Invalid position or size"));
        return false;
    }
    if (!StepAllowed(TFileStep::Write)) {
        setErrorString(ErrorText(ENOSPC));
        return false;
    }
    // One pwritev as a rule; a short write goes on from where it stopped.
    std::size_t first = 0;
    while (first < vectors.size()) {
        const int count = int(std::min<std::size_t>(vectors.size() - first, IOV_MAX));
        const ssize_t done = ::pwritev(handle(), vectors.data() + first, count, off_t(pos));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            setErrorString(ErrorText(done == 0 ? ENOSPC : errno));
            return false;
        }
        pos += done;
        for (std::size_t left = std::size_t(done); left > 0;) {
            iovec& v = vectors[first];
            const std::size_t step = std::min(left, v.iov_len);
            v.iov_base = static_cast<char*>(v.iov_base) + step;
            v.iov_len -= step;
            left -= step;
            if (v.iov_len == 0)
                ++first;
        }
    }
    return true;
}

bool TFileStream::Reserve(qint64 position, qint64 length)
{
    if (!isOpen() || !isWritable() || position < 0 || length < 0
        || length > std::numeric_limits<qint64>::max() - position) {
        setErrorString(QStringLiteral("Invalid position or size"));
        return false;
    }
    if (length == 0)
        return true;
    // Room set aside past the end does not count against the file-size limit, so the limit is
    // checked here, as the write would meet it.
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && rlim_t(position + length) > limit.rlim_cur) {
        setErrorString(ErrorText(EFBIG));
        return false;
    }
    int result;
    if (FileReserveUnsupported) {
        result = -1;
        errno = EOPNOTSUPP;
    } else {
        do
            result = ::fallocate(handle(), FALLOC_FL_KEEP_SIZE, off_t(position), off_t(length));
        while (result != 0 && errno == EINTR);
    }
    if (result == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        setErrorString(ErrorText(errno));
        return false;
    }
    // Without fallocate the free room is the best guess: what lies past the file's end must fit.
    const qint64 end = position + length;
    const qint64 needed = end - std::max(position, size());
    struct statvfs volume {};
    // A volume that reports no size at all (ramfs) cannot be judged this way.
    if (needed > 0 && ::fstatvfs(handle(), &volume) == 0 && volume.f_blocks != 0 && volume.f_frsize != 0
        && qint64(volume.f_bavail) < (needed + qint64(volume.f_frsize) - 1) / qint64(volume.f_frsize)) {
        setErrorString(ErrorText(ENOSPC));
        return false;
    }
    return true;
}

bool TFileStream::resize(qint64 size)
{
    if (!StepAllowed(TFileStep::Truncate)) {
        setErrorString(ErrorText(ENOSPC));
        return false;
    }
    return QFile::resize(size);
}

qint64 TFileStream::writeData(const char* data, qint64 size)
{
    if (!StepAllowed(TFileStep::Write)) {
        setErrorString(ErrorText(ENOSPC));
        return -1;
    }
    return QFile::writeData(data, size);
}

qint64 TFileStream::Length() const
{
    struct stat st {};
    if (!isOpen() || ::fstat(handle(), &st) != 0)
        return -1;
    return qint64(st.st_size);
}

std::uint64_t TFileStream::Identity() const
{
    struct stat st {};
    if (!isOpen() || ::fstat(handle(), &st) != 0)
        return 0;
    return (std::uint64_t(st.st_dev) << 40) ^ std::uint64_t(st.st_ino);
}

namespace {

TFileStream::TMark MarkOf(const struct stat& st)
{
    return { std::uint64_t(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec };
}

} // namespace

TFileStream::TMark TFileStream::Mark() const
{
    struct stat st {};
    if (!isOpen() || ::fstat(handle(), &st) != 0)
        return {};
    return MarkOf(st);
}

TFileStream::TMark FileMark(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return MarkOf(st);
}

Result<void> RenameFile(const QString& from, const QString& to)
{
    if (!StepAllowed(TFileStep::Rename))
        return Result<void>::Fail(TReadError::Io, 0, ErrorText(EIO));
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return Result<void>::Fail(TReadError::Io, 0, ErrorText(errno));
}

bool RemoveFile(const QString& path)
{
    if (!StepAllowed(TFileStep::Remove))
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

void SyncFolder(const QString& folder)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
