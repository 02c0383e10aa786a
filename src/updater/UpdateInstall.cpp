#include "updater/UpdateInstall.h"

#include "foundation/PathAlias.h"
#include "platform/DiskSpace.h"
#include "platform/FileStream.h"
#include "updater/UpdatePlan.h"
#include "updater/UpdateSwap_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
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

using namespace UpdateSwap;

namespace {

// The updater itself, which may come new with an update like any program file.
const QString kUpdaterPath = QStringLiteral("Data/kyvupdator");

// Inflating and flushing are most of an install's time, so a few threads share them.
std::size_t ThreadsFor(std::size_t files)
{
    return std::clamp<std::size_t>(files / 64, 1, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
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
    // A program starting meanwhile waits for the install rather than recovering from it.
    const TSwapLock lock(programFolder);
    const TStage stage(programFolder);
    if (Present(stage.Path()) && (RecoverLocked(programFolder) == ERecovery::Failed || Present(stage.Path())))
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
    if (const Result<void> written = WriteSynced(stage.File(JournalTempName), UpdateJournalText(journal)); !written)
        return fail(written.error());
    if (const Result<void> renamed = RenameFile(stage.File(JournalTempName), stage.File(JournalName)); !renamed)
        return fail(IoError(QStringLiteral("%1: %2").arg(stage.File(JournalName), renamed.error().Text)));
    SyncFolder(stage.Path());

    // From here on the journal stands for the new content.
    const Result<void> swapped = RollForward(stage, journal);
    if (swapped) {
        Finish(stage, journal, JournalName);
        return {};
    }
    // The roll-back marks itself first, so that a kill during it goes on rolling back.
    if (!RenameFile(stage.File(JournalName), stage.File(UndoName)))
        return swapped.error();
    if (RollBack(stage, journal))
        Finish(stage, journal, UndoName);
    return swapped.error();
}

Result<void> VerifyAndInstallUpdate(const QString& archivePath, QByteArrayView signatureFile, const TUpdateKey& key,
    const TUpdateRequest& asked, const QString& programFolder, EUnpackFolders folders)
{
    KY_TRY(VerifyUpdateArchive(archivePath, signatureFile, key, asked));
    return InstallUpdate(archivePath, programFolder, folders);
}
