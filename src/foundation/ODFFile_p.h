#pragma once
// Private to the table file: the memo file seen through a write cache, so that a memo write costs
// a few writes of whole pages instead of a system call per header field.

#include <QByteArray>
#include <QIODevice>

#include <map>
#include <memory>

class QFileDevice;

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
