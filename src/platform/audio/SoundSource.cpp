/*
 * Serves a sound's bytes by absolute position, from memory or from a stretch of an open file, and
 * adds a cursor for readers that expect a moving position. Both sources answer a negative position
 * or count with -1 and a position at or past the end with 0, and they cut a read short at their
 * end. The sources keep no read position of their own; only the cursor does.
 */
#include "platform/audio/SoundSource.h"

#include "platform/FileStream.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

class TMemorySource final : public TSoundSource {
public:
    explicit TMemorySource(QByteArray data) : FData(std::move(data)) { }
    qint64 Size() const override { return FData.size(); }
    qint64 ReadAt(qint64 pos, void* data, qint64 n) override
    {
        if (pos < 0 || n < 0)
            return -1;
        if (pos >= FData.size())
            return 0;
        const qint64 part = std::min(n, FData.size() - pos);
        std::memcpy(data, FData.constData() + pos, std::size_t(part));
        return part;
    }

private:
    QByteArray FData;
};

class TFileRangeSource final : public TSoundSource {
public:
    TFileRangeSource(std::unique_ptr<TFileStream> file, qint64 offset, qint64 length)
        : FFile(std::move(file)), FOffset(offset), FLength(length) { }
    qint64 Size() const override { return FLength; }
    qint64 ReadAt(qint64 pos, void* data, qint64 n) override
    {
        if (pos < 0 || n < 0)
            return -1;
        if (pos >= FLength)
            return 0;
        // Positions count from the start of the stretch. With FOffset 100 and FLength 50, a read
        // of 20 at 40 takes 10 bytes from file position 140, never the bytes behind the stretch.
        return FFile->ReadAt(FOffset + pos, data, std::min(n, FLength - pos));
    }

private:
    std::unique_ptr<TFileStream> FFile;
    qint64 FOffset { 0 };
    qint64 FLength { 0 };
};

} // namespace

std::unique_ptr<TSoundSource> MemorySoundSource(QByteArray data)
{
    return std::make_unique<TMemorySource>(std::move(data));
}

Result<std::unique_ptr<TSoundSource>> FileSoundSource(const QString& path, qint64 offset, qint64 length)
{
    using R = Result<std::unique_ptr<TSoundSource>>;
    if (path.isEmpty())
        return R::Fail(TReadError::Io, 0, QStringLiteral("No file name"));
    auto file = std::make_unique<TFileStream>(path, EFileOpen::Read, EFileShare::DenyNone);
    if (!file->isOpen())
        return R::Fail(TReadError::Io, 0, file->errorString());
    const qint64 fileSize = file->size();
    if (length == 0 && offset >= 0 && offset <= fileSize)
        length = fileSize - offset;
    // Comparing with the remainder avoids a sum that could overflow: in a 100-byte file, offset 90
    // with length 20 fails because 20 exceeds 10. An offset equal to the file size with length 0
    // passes as an empty source.
    if (offset < 0 || length < 0 || offset > fileSize || length > fileSize - offset)
        return R::Fail(TReadError::Truncated, offset, QStringLiteral("The stretch lies outside the file"));
    return std::unique_ptr<TSoundSource>(std::make_unique<TFileRangeSource>(std::move(file), offset, length));
}

qint64 TSoundCursor::Read(void* data, qint64 n)
{
    const qint64 got = FSource->ReadAt(FPos, data, n);
    // At the end or on an error the position stays where it was.
    if (got > 0)
        FPos += got;
    return got;
}

qint64 TSoundCursor::Seek(qint64 offset, int whence)
{
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = FPos;
    else if (whence == SEEK_END)
        base = Size();
    else if (whence != SEEK_SET)
        return -1;
    // Only a positive offset can overflow the sum, since base is never negative.
    if ((offset > 0 && base > std::numeric_limits<qint64>::max() - offset))
        return -1;
    const qint64 target = base + offset;
    // Standing exactly at the end is allowed; the next read there returns 0.
    if (target < 0 || target > Size())
        return -1;
    FPos = target;
    return FPos;
}
