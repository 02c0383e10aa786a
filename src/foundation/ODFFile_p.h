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

// Steps of TODFFile::Compact that a test can make fail through CompactStepHook.
enum class TCompactStep {
    CopyRecord, // copying physical record n into the new file
    Reopen,     // opening the new file as the table
    MoveAside,  // renaming the table out of the way
    MoveIn,     // renaming the new file to the table's name
    FreeMemos,  // freeing the memos of the deleted records
};
// A test seam: when set, Compact asks it before each step (record is the physical record number
// for CopyRecord, else 0), and a false answer makes that step fail as a full disk or a refused
// rename would. Never set by the program.
extern std::function<bool(TCompactStep step, std::uint32_t record)> CompactStepHook;

// A random-access device over an open file: reads come from the file or from changed pages,
// writes change pages in memory until Commit. A failed Commit, and Rollback after a good one,
// put the file back as it was at the last Settle (or at the start).
class TMemoCache final : public QIODevice {
public:
    explicit TMemoCache(std::unique_ptr<QFileDevice> file);
    ~TMemoCache() override;

    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }
    bool seek(qint64 pos) override;

    // Writes the changed pages: first those past the old end, then those inside it.
    bool Commit();
    // Undoes everything since the last Settle, committed or not.
    bool Rollback();
    // Forgets the old contents: the committed state is final.
    void Settle();
    qint64 PendingBytes() const { return qint64(FPages.size()) * PageSize; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    static constexpr qint64 PageSize = 4096;

    QByteArray& page(qint64 index);
    bool readFile(qint64 position, char* out, qint64 n);
    bool writeFile(qint64 position, const char* data, qint64 n);
    bool writePages(bool pastOldEnd);

    std::unique_ptr<QFileDevice> FFile;
    std::map<qint64, QByteArray> FPages;     // changed, not yet committed
    std::map<qint64, QByteArray> FOriginals; // file contents of pages changed since Settle
    qint64 FFileSize { 0 };    // size of the file as written so far
    qint64 FSettledSize { 0 }; // size of the file at the last Settle
    qint64 FSize { 0 };        // size as seen through the cache
    bool FWritten { false };   // the file has changed since the last Settle
};
