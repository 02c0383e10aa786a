#include "updater/UpdateInstall.h"

#include "foundation/PathAlias.h"
#include "platform/DiskSpace.h"
#include "platform/FileStream.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdatePlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// An install, step by step, and what a kill between two steps leaves:
//
//   the staging folder ".kyvupdate" made, entries written into it as "0.new", "1.new", ...
//                       a kill leaves a stage without a journal: RecoverUpdate clears it
//   the staged files flushed; "journal.tmp" written, synced and renamed to "journal"
//   RollForward: folders made; for each file, the old one linked as "N.old" (renamed where
//   the volume has no hard links), then "N.new" renamed over it, so each file of the program
//   is at every moment whole, old or new
//                       a kill leaves a journal: RecoverUpdate makes the rest of the swaps
//   a failed swap: "journal" renamed to "undo", then RollBack renames each "N.old" back and
//   removes the new files that had no old one
//                       a kill leaves "undo": RecoverUpdate rolls back the rest
//   the folders synced, the journal (or undo) removed, the stage cleared

const QString UpdateStageName = QStringLiteral(".kyvupdate");

namespace {

const QString kJournal = QStringLiteral("journal");
const QString kJournalTemp = QStringLiteral("journal.tmp");
const QString kUndo = QStringLiteral("undo");
// The updater itself, which may come new with an update like any program file.
const QString kUpdaterPath = QStringLiteral("Data/kyvupdator");

TError IoError(const QString& text)
{
    return TError { TReadError::Io, 0, text };
}

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Whether anything, a dangling link included, has that name.
bool Present(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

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

// Calls work(thread, i) for each i below count on threads threads, this one among them, each
// taking the next i; after a failure no more is handed out, and the first failure is returned.
Result<void> OnFewThreads(std::size_t count, std::size_t threads, const std::function<Result<void>(std::size_t, std::size_t)>& work)
{
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> failed { false };
    std::mutex lock;
    TError first;
    const auto run = [&](std::size_t thread) {
        for (std::size_t i = next++; i < count && !failed; i = next++) {
            if (const Result<void> done = work(thread, i); !done) {
                std::lock_guard hold(lock);
                if (!failed.exchange(true))
                    first = done.error();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(run, t);
        run(0);
    }
    if (failed)
        return first;
    return {};
}

// Inflating and flushing are most of an install's time, so a few threads share them.
std::size_t ThreadsFor(std::size_t files)
{
    return std::clamp<std::size_t>(files / 64, 1, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// The journal, or nullopt for one that does not read.
std::optional<TUpdateJournal> ReadJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseUpdateJournal(file.readAll());
}

// A file that reached the disk before the call returned.
Result<void> WriteSynced(const QString& path, const QByteArray& data)
{
    TFileStream file(path, EFileOpen::Create, EFileShare::DenyNone);
    if (!file.isOpen() || file.write(data) != data.size() || !file.flush())
        return IoError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (::fsync(file.handle()) != 0)
        return IoError(QStringLiteral("%1: %2").arg(path, ErrnoText()));
    return {};
}

// Keeps the old file under backup: a second name for it where the volume allows, so that the
// program's file never goes missing; else the file itself moves.
Result<void> KeepOld(const QString& target, const QString& backup)
{
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0)
        return {};
    if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
        return IoError(QStringLiteral("%1: %2").arg(backup, ErrnoText()));
    QString why;
    if (!RenameFile(target, backup, &why))
        return IoError(QStringLiteral("%1: %2").arg(target, why));
    return {};
}

// Makes the swaps of the journal that are not made yet: a staged file still there has not
// been swapped in.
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
        if (swap.Existed && !Present(stage.Old(i)) && Present(target))
            KY_TRY(KeepOld(target, stage.Old(i)));
        QString why;
        if (!RenameFile(stage.New(i), target, &why))
            return IoError(QStringLiteral("%1: %2").arg(target, why));
    }
    return {};
}

// Undoes the swaps, last first: each kept old file goes back, and a new file that had no old
// one goes. Safe to run again after a kill.
Result<void> RollBack(const TStage& stage, const TUpdateJournal& journal)
{
    for (std::size_t i = journal.Files.size(); i-- > 0;) {
        const TUpdateSwap& swap = journal.Files[i];
        const QString target = stage.Target(swap.Path);
        QString why;
        if (Present(stage.Old(i))) {
            if (!RenameFile(stage.Old(i), target, &why))
                return IoError(QStringLiteral("%1: %2").arg(target, why));
        } else if (!swap.Existed && !Present(stage.New(i)) && !RemoveFile(target)) {
            return IoError(QStringLiteral("%1: the new file cannot be removed").arg(target));
        }
    }
    // Only emptied folders go; one that holds something else stays.
    for (qsizetype i = journal.Folders.size(); i-- > 0;)
        ::rmdir(QFile::encodeName(stage.Target(journal.Folders[i])).constData());
    return {};
}

// The end of a swap or of its roll-back: the renames reach the disk with their folders, then
// the journal goes, and with it the kept files.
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
    if (RemoveFile(stage.File(journalName)))
        stage.Clear();
}

// Nothing of the folder may stand in a swap's way: a folder where a file goes, a file where a
// folder goes.
Result<void> CheckTargets(const TStage& stage, const std::vector<TUnpackStep>& plan)
{
    for (const TUnpackStep& step : plan) {
        const QFileInfo target(stage.Target(step.Path));
        const bool inTheWay = step.Folder ? Present(target.filePath()) && !target.isDir() : target.isDir() && !target.isSymLink();
        if (inTheWay)
            return TError { TReadError::Refused, step.Index, QStringLiteral("%1: something else of that name is in the way").arg(step.Path) };
        for (const QString& up : ParentsOf(step.Path)) {
            const QFileInfo parent(stage.Target(up));
            if (Present(parent.filePath()) && !parent.isDir())
                return TError { TReadError::Refused, step.Index, QStringLiteral("%1: a file of that name is in the way").arg(up) };
        }
    }
    return {};
}

// The folders that the plan needs and the program's folder lacks, parents first.
QStringList FoldersToMake(const TStage& stage, const std::vector<TUnpackStep>& plan)
{
    QStringList made;
    QSet<QString> seen;
    for (const TUnpackStep& step : plan) {
        QStringList needed = ParentsOf(step.Path);
        if (step.Folder)
            needed << step.Path;
        for (const QString& folder : std::as_const(needed)) {
            if (!seen.contains(folder) && !Present(stage.Target(folder)))
                made << folder;
            seen.insert(folder);
        }
    }
    return made;
}

// An update keeps each file's permissions; a new file is an ordinary one, unless it is one of
// the two programs.
mode_t ModeFor(const QString& target, const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        return st.st_mode & 07777;
    return path == LearningProgramName || path == kUpdaterPath ? 0755 : 0644;
}

Result<void> StageEntry(TZipFile& zip, int index, const QString& staged, mode_t mode)
{
    TFileStream out(staged, EFileOpen::Create, EFileShare::DenyNone);
    if (!out.isOpen())
        return IoError(QStringLiteral("%1: %2").arg(staged, out.errorString()));
    KY_TRY(CopyEntry(zip, index, out));
    // The disk starts on the file now, so that the flush before the journal waits only for the
    // last ones.
    ::sync_file_range(out.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::fchmod(out.handle(), mode) != 0)
        return IoError(QStringLiteral("%1: %2").arg(staged, ErrnoText()));
    return {};
}

struct TStaging {
    int Index { -1 }; // the entry
    mode_t Mode { 0644 };
};

// Writes the entries into the stage as "0.new", "1.new", ..., each thread with its own reader
// of the archive, then waits until they are on the disk. Only the staged files are waited for,
// not whatever else the volume holds unwritten.
Result<void> StageEntries(TZipFile& zip, const QString& archivePath, const std::vector<TStaging>& entries, const TStage& stage)
{
    const std::size_t threads = ThreadsFor(entries.size());
    std::vector<std::unique_ptr<TZipFile>> readers;
    for (std::size_t t = 1; t < threads; ++t) {
        readers.push_back(std::make_unique<TZipFile>());
        KY_TRY(readers.back()->Open(archivePath));
    }
    KY_TRY(OnFewThreads(entries.size(), threads, [&](std::size_t thread, std::size_t i) {
        TZipFile& reader = thread == 0 ? zip : *readers[thread - 1];
        return StageEntry(reader, entries[i].Index, stage.New(i), entries[i].Mode);
    }));
    return OnFewThreads(entries.size(), threads, [&](std::size_t, std::size_t i) -> Result<void> {
        const int fd = ::open(QFile::encodeName(stage.New(i)).constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
        const QString why = ErrnoText();
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            return IoError(QStringLiteral("%1: %2").arg(stage.New(i), why));
        return {};
    });
}

} // namespace

Result<void> InstallUpdate(const QString& archivePath, const QString& programFolder, EUnpackFolders folders)
{
    TZipFile zip;
    KY_TRY(zip.Open(archivePath));
    const Result<std::vector<TUnpackStep>> plan = PlanUpdate(zip.Entries(), folders);
    KY_TRY(plan);
    const TStage stage(programFolder);
    if (Present(stage.Path()) && (RecoverUpdate(programFolder) == ERecovery::Failed || Present(stage.Path())))
        return IoError(QStringLiteral("%1: an earlier install cannot be cleared").arg(stage.Path()));
    KY_TRY(CheckTargets(stage, *plan));
    qint64 total = 0;
    for (const TUnpackStep& step : *plan)
        total += zip.Entry(step.Index).Size;
    const qint64 free = GetDiskFreeOfPath(programFolder);
    if (free < total)
        return IoError(QStringLiteral("%1: %2 bytes to install, %3 free").arg(programFolder).arg(total).arg(free));

    TUpdateJournal journal;
    journal.Folders = FoldersToMake(stage, *plan);
    std::vector<TStaging> staging;
    for (const TUnpackStep& step : *plan) {
        if (step.Folder)
            continue;
        const QString target = stage.Target(step.Path);
        staging.push_back({ step.Index, ModeFor(target, step.Path) });
        journal.Files.push_back({ step.Path, Present(target) });
    }
    if (!QDir().mkdir(stage.Path()))
        return IoError(QStringLiteral("%1: the staging folder cannot be made").arg(stage.Path()));
    const auto fail = [&](const TError& error) {
        stage.Clear();
        return error;
    };
    if (const Result<void> staged = StageEntries(zip, archivePath, staging, stage); !staged)
        return fail(staged.error());
    if (const Result<void> written = WriteSynced(stage.File(kJournalTemp), UpdateJournalText(journal)); !written)
        return fail(written.error());
    QString why;
    if (!RenameFile(stage.File(kJournalTemp), stage.File(kJournal), &why))
        return fail(IoError(QStringLiteral("%1: %2").arg(stage.File(kJournal), why)));
    SyncFolder(stage.Path());

    // From here on the journal stands for the new content.
    const Result<void> swapped = RollForward(stage, journal);
    if (swapped) {
        Finish(stage, journal, kJournal);
        return {};
    }
    // The roll-back marks itself first, so that a kill during it goes on rolling back.
    if (!RenameFile(stage.File(kJournal), stage.File(kUndo), &why))
        return swapped.error();
    if (RollBack(stage, journal))
        Finish(stage, journal, kUndo);
    return swapped.error();
}

Result<void> VerifyAndInstallUpdate(const QString& archivePath, QByteArrayView signatureFile, const TUpdateKey& key,
    const QString& programFolder, EUnpackFolders folders)
{
    KY_TRY(VerifyUpdateArchive(archivePath, signatureFile, key));
    return InstallUpdate(archivePath, programFolder, folders);
}

ERecovery RecoverUpdate(const QString& programFolder)
{
    const TStage stage(programFolder);
    if (!Present(stage.Path()))
        return ERecovery::Nothing;
    const bool undoing = Present(stage.File(kUndo));
    const QString journalName = undoing ? kUndo : kJournal;
    if (!undoing && !Present(stage.File(kJournal))) {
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
            Finish(stage, *journal, kJournal);
            return ERecovery::Finished;
        } else {
            qWarning().noquote() << QStringLiteral("A cut install cannot be finished: %1").arg(forward.error().Text);
        }
        if (!RenameFile(stage.File(kJournal), stage.File(kUndo)))
            return ERecovery::Failed;
    }
    if (const Result<void> back = RollBack(stage, *journal); !back) {
        qWarning().noquote() << QStringLiteral("A cut install cannot be rolled back: %1").arg(back.error().Text);
        return ERecovery::Failed;
    }
    Finish(stage, *journal, kUndo);
    return ERecovery::RolledBack;
}
