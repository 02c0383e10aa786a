#pragma once
// Private to the table file: the name and lock of its files, the test seam of compaction, and the
// memo file seen through a write cache, so that a memo write costs a few writes of whole pages
// instead of a system call per header field.

#include "platform/FileStream.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include <memory>

class QFileDevice;

// The memo file of a table: its full name with the extension replaced by ".odm".
inline QString MemoPathOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot > slash ? path.left(dot) : path) + QStringLiteral(".odm");
}

// The lock a table file is opened with, from the share bits of its access code. flock has only
// shared and exclusive locks, so a deny-read request becomes exclusive.
inline EFileShare ShareOf(std::uint16_t accessCode)
{
    switch ((accessCode >> 4) & 7) {
    case 1: return EFileShare::Exclusive;
    case 2: return EFileShare::DenyWrite;
    case 3: return EFileShare::Exclusive;
    default: return EFileShare::DenyNone;
    }
}

// A random-access device over an open memo file: reads come from the file or from changed pages,
// writes change pages in memory until Commit. With undo kept, a failed Commit, and Rollback after
// a good one, put the file back as it was at the last Settle (or at the start); without it a
// page's first contents are never kept, so the pages cost their own size alone.
class TMemoCache final : public QIODevice {
public:
    enum class TUndo { Keep, None };
    explicit TMemoCache(std::unique_ptr<TFileStream> file, TUndo undo = TUndo::Keep);
    ~TMemoCache() override;

    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }
    bool seek(qint64 pos) override;

    // Sets room aside on the disk for the file to grow to end (and ahead bytes more, when it can),
    // so that the Commit that writes it cannot meet a full disk. False when there is no such room.
    bool ReserveTo(qint64 end, qint64 ahead = 0);
    // Writes the changed pages. The bytes past the file's old end go first, in one write from the
    // old end on, so the file never shows a hole where a block header belongs; then the changed
    // pages inside it from the highest down, so a block split off the end of another is on disk
    // before the block that gives up the room. A memo written anew becomes visible only when a
    // record points at it, which its writer does after Commit.
    bool Commit();
    // Undoes everything since the last Settle, committed or not (as far as undo is kept).
    bool Rollback();
    // Forgets the old contents: the committed state is final.
    void Settle();
    qint64 PendingBytes() const { return qint64(FPages.size()) * PageSize; }
    TFileStream& File() { return *FFile; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    static constexpr qint64 PageSize = 4096;

    QByteArray& page(qint64 index);
    bool readFile(qint64 position, char* out, qint64 n);
    bool writeFile(qint64 position, const char* data, qint64 n);
    bool writeInside();

    std::unique_ptr<TFileStream> FFile;
    std::map<qint64, QByteArray> FPages; // changed, not yet committed
    // What an undo needs, once: for each write inside the file as it was at the last Settle, the
    // bytes it covered before it, in the order of the writes (an undo puts them back last first).
    struct TUndoRange {
        qint64 Position;
        QByteArray Before;
    };
    std::vector<TUndoRange> FUndoLog;
    TUndo FUndo;
    qint64 FFileSize { 0 };    // size of the file as written so far
    qint64 FSettledSize { 0 }; // size of the file at the last Settle
    qint64 FSize { 0 };        // size as seen through the cache
    qint64 FReserved { 0 };    // room on the disk up to here
    bool FWritten { false };   // the file has changed since the last Settle
};
