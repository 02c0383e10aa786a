#pragma once
// A file opened with an access mode and a share mode, as the table database opens its files.
// Share modes are advisory flock() locks, so they only keep out openers that ask for one too.

#include <QFile>
#include <QString>

enum class EFileOpen {
    Read,       // an existing file, read only
    ReadWrite,  // an existing file, read and write
    Create,     // a new empty file, replacing any of that name, read and write
};

enum class EFileShare {
    DenyNone,   // no lock
    DenyWrite,  // shared lock: other shared openers are let in, exclusive ones are not
    Exclusive,  // exclusive lock: every other locking opener is kept out
};

class TFileStream : public QFile {
public:
    // Opens at once; when the file or its lock cannot be had, isOpen() is false and
    // errorString() says why.
    TFileStream(const QString& path, EFileOpen mode, EFileShare share);

    // Reads up to size bytes at pos, neither using nor moving the stream's position; fewer only
    // where the file ends. The count read, or -1 (errorString() says why).
    qint64 ReadAt(qint64 pos, void* data, qint64 size);
};
