#pragma once
// Writing a whole file safely: the bytes go to a temporary file beside it, which is flushed and
// renamed over the target only once it is complete, so a failed or killed save leaves the old
// file whole. Each write and the rename are steps of the file layer's test seam (FileStepHook),
// and writes are unbuffered, so a full disk shows at the write that meets it. The temporary file
// (".NAME.XXXXXX.kytmp") is locked while its save runs; one that a killed save left is removed
// when the next save of NAME starts, or by RemoveStaleSaveFiles.

#include "platform/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A write-only device over the temporary file of a save; it may seek, to fill in a header last.
// Nothing replaces the target until Commit() succeeds; a writer destroyed without it removes its temporary file.
class TSaveFile : public QIODevice {
public:
    explicit TSaveFile(const QString& path);
    ~TSaveFile() override;

    // Creates the temporary file beside the target, after removing what killed saves of it left;
    // false (errorString() says why) when the folder is missing or not writable.
    bool Open();
    // Flushes the temporary file to the disk and renames it over the target. False when any
    // write failed before or a step fails now; the old file is then untouched.
    bool Commit();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Abandon();
    void Fail(int error, const QString& path);

    QString FPath;
    QByteArray FTempName;
    int FFd { -1 };
    bool FFailed { false };
};

// Removes from folder the temporary files of saves that no running save holds (a killed
// program's); the count removed.
int RemoveStaleSaveFiles(const QString& folder);

// SaveWholeFile writes data in one save. It fails, saying why, when the file cannot be created,
// written or renamed (a full disk, a missing folder).
Result<void> SaveWholeFile(const QString& path, const QByteArray& data);
