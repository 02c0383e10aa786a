#pragma once
// Where the bytes of a sound come from: a memory block, or a stretch of a file read in place.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TSoundSource {
public:
    virtual ~TSoundSource() = default;
    virtual qint64 Size() const = 0;
    // Up to n bytes at pos; fewer only where the source ends; -1 on a read error.
    virtual qint64 ReadAt(qint64 pos, void* data, qint64 n) = 0;
};

// The block is shared, not copied: QByteArray's own sharing keeps it alive for the sound.
std::unique_ptr<TSoundSource> MemorySoundSource(QByteArray data);

// length bytes at offset of the file, read in place; length 0 runs to the end of the file. An
// error when the file cannot be opened or the stretch does not lie inside it.
[[nodiscard]] Result<std::unique_ptr<TSoundSource>> FileSoundSource(const QString& path, qint64 offset = 0,
    qint64 length = 0);

// A read position over a source, for the decoders' stream callbacks.
class TSoundCursor {
public:
    explicit TSoundCursor(std::unique_ptr<TSoundSource> source) : FSource(std::move(source)) { }

    qint64 Size() const { return FSource->Size(); }
    qint64 Tell() const { return FPos; }
    qint64 Read(void* data, qint64 n);
    // whence as for lseek; -1, position unchanged, for a target outside 0 ... Size.
    qint64 Seek(qint64 offset, int whence);
    TSoundSource& Source() { return *FSource; }

private:
    std::unique_ptr<TSoundSource> FSource;
    qint64 FPos { 0 };
};
