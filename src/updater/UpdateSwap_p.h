#pragma once
// What an install and the recovery of a cut one share: the stage's names, the lock that keeps
// them apart, and the steps of the swap (UpdateInstall.cpp draws the whole sequence).

#include "foundation/Result.h"
#include "platform/FileStream.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateRecovery.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <unistd.h>

namespace UpdateSwap {

extern const QString JournalName;
extern const QString JournalTempName;
extern const QString UndoName;

TError IoError(const QString& text);
QString ErrnoText();
// Whether anything, a dangling link included, has that name.
bool Present(const QString& path);

class TStage {
public:
    explicit TStage(const QString& programFolder)
        : FFolder(programFolder)
        , FPath(programFolder + u'/' + UpdateStageName)
    {
    }
    QString Folder() const { return FFolder; }
    QString Path() const { return FPath; }
    QString File(const QString& name) const { return FPath + u'/' + name; }
    QString New(std::size_t i) const { return File(QString::number(i) + QStringLiteral(".new")); }
    QString Old(std::size_t i) const { return File(QString::number(i) + QStringLiteral(".old")); }
    QString Target(const QString& path) const { return FFolder + u'/' + path; }

    // Everything in the stage, and the stage. False when some of it stays.
    bool Clear() const
    {
        bool all = true;
        const QStringList names = QDir(FPath).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names)
            all = RemoveFile(File(name)) && all;
        return all && (::rmdir(QFile::encodeName(FPath).constData()) == 0 || errno == ENOENT);
    }

private:
    QString FFolder;
    QString FPath;
};

// Held while an install or a recovery works in a program folder, so that a program starting
// during an install waits for it rather than taking its half-swapped files for a cut install.
// A folder that cannot be opened is worked in without it.
class TSwapLock {
public:
    explicit TSwapLock(const QString& programFolder);
    ~TSwapLock();
    TSwapLock(const TSwapLock&) = delete;
    TSwapLock& operator=(const TSwapLock&) = delete;

private:
    int FHandle { -1 };
};

// Calls work(thread, i) for each i below count on threads threads, this one among them, each
// taking the next i; after a failure no more is handed out, and the first failure is returned.
[[nodiscard]] Result<void> OnFewThreads(std::size_t count, std::size_t threads,
    const std::function<Result<void>(std::size_t, std::size_t)>& work);

// Makes the swaps of the journal that are not made yet: a staged file still there has not
// been swapped in.
[[nodiscard]] Result<void> RollForward(const TStage& stage, const TUpdateJournal& journal);
// Undoes the swaps, last first: each kept old file goes back, and a new file that had no old
// one goes. Safe to run again after a kill.
[[nodiscard]] Result<void> RollBack(const TStage& stage, const TUpdateJournal& journal);
// The end of a swap or of its roll-back: the renames reach the disk with their folders, then
// the journal goes, and with it the kept files.
void Finish(const TStage& stage, const TUpdateJournal& journal, const QString& journalName);

// RecoverUpdate for a caller that holds the folder's lock.
ERecovery RecoverLocked(const QString& programFolder);

} // namespace UpdateSwap
