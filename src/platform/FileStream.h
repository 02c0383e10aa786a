#pragma once
// A file opened with an access mode and a share mode, as the table database opens its files.
// Share modes are advisory flock() locks, so they only keep out openers that ask for one too.
// Every write, truncation, rename and removal of the table database's files goes through here,
// so that a test can fail or end the process before any one of them.

#include "platform/Result.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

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

// The steps that change a file.
enum class TFileStep { Write, Truncate, Rename, Remove };

// A test seam: when set, it is asked before each step; false makes the step fail as a full disk
// would. A kill test ends the process from inside it (fork, then _exit in the child). Never set
// by the program.
extern std::function<bool(TFileStep step)> FileStepHook;
// A test seam: when set, Reserve meets a file system that cannot set room aside.
extern bool FileReserveUnsupported;

class TFileStream : public QFile {
public:
    // Opens at once; when the file or its lock cannot be had, isOpen() is false and
    // errorString() says why.
    TFileStream(const QString& path, EFileOpen mode, EFileShare share);

    // Reads up to size bytes at pos, neither using nor moving the stream's position; fewer only
    // where the file ends. The count read, or -1 (errorString() says why).
    qint64 ReadAt(qint64 pos, void* data, qint64 size);
    // Writes size bytes at pos in one step, neither using nor moving the stream's position. False,
    // with errorString() set, when not all of them reached the file.
    bool WriteAt(qint64 pos, const void* data, qint64 size);
    // Writes the pieces one after another from pos, in one step.
    struct TPiece {
        const void* Data;
        qint64 Size;
    };
    bool WriteAt(qint64 pos, std::span<const TPiece> pieces);
    // The file's length as it is now, whoever changed it (one fstat, lighter than size()'s statx);
    // -1 when not open.
    qint64 Length() const;

    // Sets room aside on the disk for the bytes at position..position + length without changing
    // the file's length, so that writes there later cannot meet a full disk. False, with
    // errorString() set, when the disk or the process's file-size limit has no such room. On a
    // file system that cannot set room aside, the volume's free room is checked instead.
    bool Reserve(qint64 position, qint64 length);

    bool resize(qint64 size) override;

    // Names the file itself (device and inode), whatever name it was opened by; 0 when not open.
    std::uint64_t Identity() const;
    // Changes whenever another opener changes the file's length or contents, as far as the file
    // system's clock can tell (its modification and change times, its length and its inode).
    struct TMark {
        std::uint64_t Inode { 0 };
        qint64 Size { -1 };
        qint64 Modified { 0 };
        qint64 Changed { 0 };
        bool operator==(const TMark&) const = default;
    };
    TMark Mark() const;

protected:
    qint64 writeData(const char* data, qint64 size) override;
};

// The mark of the file a name names now (Size -1 when there is none): a file renamed over it
// changes the mark, which the mark of an open file cannot show.
TFileStream::TMark FileMark(const QString& path);

// rename(2), replacing the target in one step (QFile::rename refuses to); a failure says why.
Result<void> RenameFile(const QString& from, const QString& to);
// Removes a file; true also when there was none.
bool RemoveFile(const QString& path);
// Flushes a folder's entries to the disk, so that a rename into it is kept.
void SyncFolder(const QString& folder);

// A write past the process's file-size limit then fails with EFBIG, which its caller sees,
// instead of ending the process with SIGXFSZ. Called once at start-up.
void IgnoreFileSizeSignal();
