/*
 * Brings a program folder out of an interrupted update by working from what is on disk.
 * RecoverUpdate takes the folder lock, then RecoverLocked picks a direction from the journal's
 * file name: forward first, and back if that fails or a roll-back had already begun. RollForward
 * and RollBack keep no progress record; the presence of each entry's .new and .old file tells them
 * which steps are done, so both can resume. Finish has to come last, because it removes the
 * journal and the files that the other two depend on.
 */
#include "updater/UpdateSwap_p.h"

#include <QFileInfo>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

const QString UpdateStageName = QStringLiteral(".kyvupdate");

namespace UpdateSwap {

const QString JournalName = QStringLiteral("journal");
const QString JournalTempName = QStringLiteral("journal.tmp");
// The same journal under another name: the name alone records that the direction is now backwards.
const QString UndoName = QStringLiteral("undo");

namespace {

// The journal, or nullopt for one that does not read.
std::optional<TUpdateJournal> ReadJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseUpdateJournal(file.readAll());
}

// Keeps the old file under backup: a second name for it where the volume allows, so that the
// program's file never goes missing; else the file itself moves.
Result<void> KeepOld(const QString& target, const QString& backup)
{
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0)
        return {};
    // These errors mean that a hard link cannot be had here, so the rename below is tried. Any
    // other, such as EEXIST or ENOSPC, ends the swap with the target still in place.
    if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
        return IoError(QStringLiteral("%1: %2").arg(backup, ErrnoText()));
    if (const Result<void> renamed = RenameFile(target, backup); !renamed)
        return IoError(QStringLiteral("%1: %2").arg(target, renamed.error().Text));
    return {};
}

} // namespace

TError IoError(const QString& text)
{
    return TError { TReadError::Io, 0, text };
}

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool Present(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

TSwapLock::TSwapLock(const QString& programFolder)
    : FHandle(::open(QFile::encodeName(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // A signal can interrupt the wait for the lock with EINTR; only then is it tried again.
    while (FHandle >= 0 && ::flock(FHandle, LOCK_EX) != 0 && errno == EINTR) {
    }
}

TSwapLock::~TSwapLock()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

Result<void> OnFewThreads(std::size_t count, std::size_t threads, const std::function<Result<void>(std::size_t, std::size_t)>& work)
{
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> failed { false };
    std::mutex lock;
    TError first;
    const auto run = [&](std::size_t thread) {
        // Each index is handed out once. A failure stops new work, but calls already running on
        // other threads still complete.
        for (std::size_t i = next++; i < count && !failed; i = next++) {
            if (const Result<void> done = work(thread, i); !done) {
                std::lock_guard hold(lock);
                if (!failed.exchange(true))
                    first = done.error();
            }
        }
    };
    {
        // The inner block makes the jthread destructors join before failed and first are read
        // below. With threads at 3, helpers 1 and 2 start and the caller works as thread 0.
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(run, t);
        run(0);
    }
    if (failed)
        return first;
    return {};
}

Result<void> RollForward(const TStage& stage, const TUpdateJournal& journal)
{
    for (const QString& folder : journal.Folders) {
        if (!QDir().mkpath(stage.Target(folder)))
            return IoError(QStringLiteral("%1: the folder cannot be made").arg(stage.Target(folder)));
    }
    for (std::size_t i = 0; i < journal.Files.size(); ++i) {
        const TUpdateSwap& swap = journal.Files[i];
        const QString target = stage.Target(swap.Path);
        if (!Present(stage.New(i)))
            continue;
        // If a kill came after KeepOld but before the rename, both 0.new and 0.old exist: the
        // backup is left alone and only the rename is made.
        if (swap.Existed && !Present(stage.Old(i)) && Present(target))
            KY_TRY(KeepOld(target, stage.Old(i)));
        if (const Result<void> renamed = RenameFile(stage.New(i), target); !renamed)
            return IoError(QStringLiteral("%1: %2").arg(target, renamed.error().Text));
    }
    return {};
}

Result<void> RollBack(const TStage& stage, const TUpdateJournal& journal)
{
    // The index is unsigned, so it is tested before it is lowered: three files give 2, 1, 0, and
    // an empty journal gives none.
    for (std::size_t i = journal.Files.size(); i-- > 0;) {
        const TUpdateSwap& swap = journal.Files[i];
        const QString target = stage.Target(swap.Path);
        if (Present(stage.Old(i))) {
            if (const Result<void> renamed = RenameFile(stage.Old(i), target); !renamed)
                return IoError(QStringLiteral("%1: %2").arg(target, renamed.error().Text));
        } else if (!swap.Existed && !Present(stage.New(i)) && !RemoveFile(target)) {
            return IoError(QStringLiteral("%1: the new file cannot be removed").arg(target));
        }
    }
    // Only emptied folders go; one that holds something else stays.
    for (qsizetype i = journal.Folders.size(); i-- > 0;)
        ::rmdir(QFile::encodeName(stage.Target(journal.Folders[i])).constData());
    return {};
}

void Finish(const TStage& stage, const TUpdateJournal& journal, const QString& journalName)
{
    QSet<QString> folders { stage.Folder() };
    for (const TUpdateSwap& swap : journal.Files)
        folders.insert(QFileInfo(stage.Target(swap.Path)).path());
    // Each folder's flush waits for the file system's journal; side by side they share commits.
    const QStringList list = folders.values();
    (void)OnFewThreads(std::size_t(list.size()), std::clamp<std::size_t>(std::size_t(list.size()), 1, 4), [&](std::size_t, std::size_t i) {
        SyncFolder(list[qsizetype(i)]);
        return Result<void>();
    });
    // The journal goes before the rest: a kill after this leaves a stage without one, which
    // RecoverLocked simply clears. If it cannot be removed, the files it refers to stay too.
    if (RemoveFile(stage.File(journalName)))
        stage.Clear();
}

ERecovery RecoverLocked(const QString& programFolder)
{
    const TStage stage(programFolder);
    if (!Present(stage.Path()))
        return ERecovery::Nothing;
    // Undo wins: after a partial roll-back some .new files are gone and their targets old again,
    // which RollForward would take for finished swaps.
    const bool undoing = Present(stage.File(UndoName));
    const QString journalName = undoing ? UndoName : JournalName;
    if (!undoing && !Present(stage.File(JournalName))) {
        stage.Clear();
        return ERecovery::Cleared;
    }
    const std::optional<TUpdateJournal> journal = ReadJournal(stage.File(journalName));
    if (!journal) {
        // Nothing can be done with it either way; a stage that stays would block every update.
        qWarning().noquote() << QStringLiteral("%1: the journal of an install does not read; cleared").arg(stage.Path());
        stage.Clear();
        return ERecovery::Cleared;
    }
    if (!undoing) {
        if (const Result<void> forward = RollForward(stage, *journal); forward) {
            Finish(stage, *journal, JournalName);
            return ERecovery::Finished;
        } else {
            qWarning().noquote() << QStringLiteral("A cut install cannot be finished: %1").arg(forward.error().Text);
        }
        // Renamed before the first undo step, so that a kill during RollBack resumes backwards.
        if (!RenameFile(stage.File(JournalName), stage.File(UndoName)))
            return ERecovery::Failed;
    }
    if (const Result<void> back = RollBack(stage, *journal); !back) {
        qWarning().noquote() << QStringLiteral("A cut install cannot be rolled back: %1").arg(back.error().Text);
        return ERecovery::Failed;
    }
    Finish(stage, *journal, UndoName);
    return ERecovery::RolledBack;
}

} // namespace UpdateSwap

ERecovery RecoverUpdate(const QString& programFolder)
{
    // Held by a named object until the return. RecoverLocked takes no lock itself, since a second
    // flock through a new descriptor would block on the first, even in one process.
    const UpdateSwap::TSwapLock lock(programFolder);
    return UpdateSwap::RecoverLocked(programFolder);
}
