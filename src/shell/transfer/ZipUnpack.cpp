#include "shell/transfer/ZipUnpack.h"

#include "foundation/PathAlias.h"
#include "platform/DiskSpace.h"
#include "platform/FileStream.h"
#include "platform/Workers.h"
#include "shell/transfer/DownloadFiles.h"
#include "shell/transfer/UnpackNote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// An unpack, step by step, and what a kill between two steps leaves:
//
//   PlanUnpack            nothing written
//   stage ".unpack-XXXXXX" made and locked, entries written into it as "0", "1", ...
//                         a kill leaves a stage without a note: RecoverUnpacks removes it
//   note "moves" written, then one syncfs for the stage's files and the note
//   moves: folders made, each staged file renamed to its place
//                         a kill leaves a whole note: RecoverUnpacks makes the rest of the moves
//   the folders moved into synced, note removed, stage removed

namespace {

const QString kStagePrefix = QStringLiteral(".unpack-");
const QString kNote = QStringLiteral("moves");

TError Refuse(int index, const QString& text)
{
    return TError { TReadError::Refused, index, text };
}

TError IoError(const QString& text)
{
    return TError { TReadError::Io, 0, text };
}

// A stage's folder, open and locked while its unpack runs, so that a recovery elsewhere leaves it.
class TStage {
public:
    ~TStage()
    {
        if (FLock >= 0)
            ::close(FLock);
    }

    // Made with a new name in folder.
    Result<void> Make(const QString& folder)
    {
        QByteArray name = QFile::encodeName(folder + u'/' + kStagePrefix) + "XXXXXX";
        if (!::mkdtemp(name.data()))
            return IoError(QStringLiteral("%1: the unpacking folder cannot be made").arg(folder));
        FPath = QFile::decodeName(name);
        FLock = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (FLock < 0 || ::flock(FLock, LOCK_EX) != 0)
            return IoError(QStringLiteral("%1: the unpacking folder cannot be locked").arg(FPath));
        return {};
    }
    // An existing stage, when no running unpack holds it.
    bool Take(const QString& path)
    {
        FPath = path;
        FLock = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        return FLock >= 0 && ::flock(FLock, LOCK_EX | LOCK_NB) == 0;
    }

    QString Path() const { return FPath; }
    QString File(const QString& name) const { return FPath + u'/' + name; }

    // One flush of the volume for every staged file and the note, instead of a sync per file.
    void Sync() const
    {
        if (FLock >= 0)
            ::syncfs(FLock);
    }

    // The stage and what is left in it.
    void Remove() const
    {
        if (!FPath.isEmpty())
            QDir(FPath).removeRecursively();
    }

private:
    QString FPath;
    int FLock { -1 };
};

// The moves of a whole note; nullopt for a note that was cut off or does not read.
std::optional<std::vector<TUnpackMove>> ReadNote(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseUnpackNote(file.readAll());
}

// Makes the moves of a note; a staged file already gone was moved before a kill.
Result<void> MakeMoves(const TStage& stage, const QString& folder, const std::vector<TUnpackMove>& moves)
{
    for (const TUnpackMove& m : moves) {
        const QString to = folder + u'/' + m.To;
        const QString parent = m.From.isEmpty() ? to : QFileInfo(to).path();
        if (!QDir().mkpath(parent))
            return IoError(QStringLiteral("%1: the folder cannot be made").arg(parent));
        if (m.From.isEmpty())
            continue;
        const QString from = stage.File(m.From);
        if (!QFileInfo::exists(from))
            continue;
        if (const Result<void> renamed = RenameFile(from, to); !renamed)
            return IoError(QStringLiteral("%1: %2").arg(to, renamed.error().Text));
    }
    return {};
}

// The end of an unpack whose moves were all made: the renames reach the disk with their
// folders, then the note goes.
void Finish(const TStage& stage, const QString& folder, const std::vector<TUnpackMove>& moves)
{
    QSet<QString> folders { folder };
    for (const TUnpackMove& m : moves)
        folders.insert(QFileInfo(folder + u'/' + m.To).path());
    for (const QString& f : std::as_const(folders))
        SyncFolder(f);
    RemoveFile(stage.File(kNote));
    stage.Remove();
}

// Writes entry index of zip into the stage under name.
Result<void> StageEntry(TZipFile& zip, int index, const QString& path)
{
    TFileStream out(path, EFileOpen::Create, EFileShare::DenyNone);
    if (!out.isOpen())
        return IoError(out.errorString());
    return CopyEntry(zip, index, out);
}

// Nothing of the target may stand in a move's way: a folder where a file goes, a file where a
// folder goes.
Result<void> CheckTargets(const QString& folder, const std::vector<TUnpackMove>& moves)
{
    for (const TUnpackMove& m : moves) {
        const QFileInfo to(folder + u'/' + m.To);
        if (m.From.isEmpty() ? (to.exists() && !to.isDir()) : to.isDir())
            return Refuse(0, QStringLiteral("%1: a %2 of that name is in the way").arg(m.To, to.isDir() ? QStringLiteral("folder") : QStringLiteral("file")));
        for (const QString& up : ParentsOf(m.To)) {
            const QFileInfo parent(folder + u'/' + up);
            if (parent.exists() && !parent.isDir())
                return Refuse(0, QStringLiteral("%1: a file of that name is in the way").arg(up));
        }
    }
    return {};
}

} // namespace

QStringList ParentsOf(const QString& path)
{
    QStringList parents;
    for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1))
        parents << path.left(slash);
    return parents;
}

Result<void> CopyEntry(TZipFile& zip, int index, QFile& out)
{
    bool writeFailed = false;
    const Result<void> read = zip.Read(index, [&](std::span<const std::byte> piece) {
        writeFailed = out.write(reinterpret_cast<const char*>(piece.data()), qint64(piece.size())) != qint64(piece.size());
        return !writeFailed;
    });
    if (writeFailed || !out.flush())
        return IoError(QStringLiteral("%1: %2").arg(zip.Entry(index).Name, out.errorString()));
    KY_TRY(read);
    return {};
}

Result<std::vector<TUnpackStep>> PlanUnpack(const std::vector<TZipEntry>& entries, EUnpackFolders folders,
    const TUnpackLimits& limits)
{
    if (qsizetype(entries.size()) > limits.MaxEntries)
        return Refuse(0, QStringLiteral("%1 entries, more than the %2 allowed").arg(entries.size()).arg(limits.MaxEntries));
    std::vector<TUnpackStep> plan;
    plan.reserve(entries.size());
    QSet<QString> files;
    QSet<QString> dirs;
    qint64 total = 0;
    for (int i = 0; i < int(entries.size()); ++i) {
        const TZipEntry& e = entries[std::size_t(i)];
        if (e.Symlink)
            return Refuse(i, QStringLiteral("%1: a symbolic link").arg(e.Name));
        if (e.Encrypted)
            return Refuse(i, QStringLiteral("%1: an encrypted entry").arg(e.Name));
        const bool folder = e.IsFolder();
        if (folder && folders == EUnpackFolders::Flatten)
            return Refuse(i, QStringLiteral("%1: a folder where entries go under their own names").arg(e.Name));
        QString path = folders == EUnpackFolders::Flatten ? FileNamePart(e.Name) : e.Name;
        if (folder)
            path.chop(1);
        if (!IsPlainSubPath(path))
            return Refuse(i, QStringLiteral("%1: not a plain name inside the folder").arg(e.Name));
        path.replace(u'\\', u'/');
        if (e.Size > limits.MaxEntrySize)
            return Refuse(i, QStringLiteral("%1: %2 bytes, more than the %3 an entry may have").arg(e.Name).arg(e.Size).arg(limits.MaxEntrySize));
        if (e.Size < 0 || e.Size > limits.MaxTotalSize - total)
            return Refuse(i, QStringLiteral("%1: the entries pass %2 bytes").arg(e.Name).arg(limits.MaxTotalSize));
        total += e.Size;
        plan.push_back({ i, path, folder });
        if (folder) {
            dirs.insert(path);
            continue;
        }
        if (files.contains(path))
            return Refuse(i, QStringLiteral("%1: a second entry of that name").arg(e.Name));
        files.insert(path);
        for (const QString& up : ParentsOf(path))
            dirs.insert(up);
    }
    // A name that is a file for one entry and a folder for another.
    for (const QString& dir : std::as_const(dirs)) {
        if (files.contains(dir))
            return Refuse(0, QStringLiteral("%1: both a file and a folder").arg(dir));
    }
    return plan;
}

Result<void> UnzipArchive(TZipFile& zip, const QString& folder, EUnpackFolders folders, const TUnpackLimits& limits,
    std::stop_token stop)
{
    const Result<std::vector<TUnpackStep>> plan = PlanUnpack(zip.Entries(), folders, limits);
    KY_TRY(plan);
    if (plan->empty())
        return Refuse(0, QStringLiteral("an archive without entries"));
    qint64 total = 0;
    for (const TUnpackStep& step : *plan)
        total += zip.Entry(step.Index).Size;
    const qint64 free = GetDiskFreeOfPath(folder);
    if (free < total)
        return IoError(QStringLiteral("%1: %2 bytes to unpack, %3 free").arg(folder).arg(total).arg(free));
    RecoverUnpacks(folder);

    TStage stage;
    const auto fail = [&](const TError& error) {
        stage.Remove();
        return error;
    };
    if (const Result<void> made = stage.Make(folder); !made)
        return fail(made.error());
    std::vector<TUnpackMove> moves;
    moves.reserve(plan->size());
    for (const TUnpackStep& step : *plan) {
        if (stop.stop_requested())
            return fail(Refuse(step.Index, QStringLiteral("the unpacking was stopped")));
        if (step.Folder) {
            moves.push_back({ QString(), step.Path });
            continue;
        }
        const QString staged = QString::number(moves.size());
        if (const Result<void> written = StageEntry(zip, step.Index, stage.File(staged)); !written)
            return fail(written.error());
        if (const Result<void> kind = CheckDownloadedFile(stage.File(staged), step.Path, EUnknownKind::Accept); !kind)
            return fail(kind.error());
        moves.push_back({ staged, step.Path });
    }
    if (const Result<void> clear = CheckTargets(folder, moves); !clear)
        return fail(clear.error());
    if (stop.stop_requested())
        return fail(Refuse(0, QStringLiteral("the unpacking was stopped")));

    {
        TFileStream note(stage.File(kNote), EFileOpen::Create, EFileShare::DenyNone);
        const QByteArray text = UnpackNoteText(moves);
        if (!note.isOpen() || note.write(text) != text.size() || !note.flush())
            return fail(IoError(QStringLiteral("%1: %2").arg(stage.File(kNote), note.errorString())));
    }
    stage.Sync();
    // From here on the note stands for the new content: a failure is finished at the next start.
    KY_TRY(MakeMoves(stage, folder, moves));
    Finish(stage, folder, moves);
    return {};
}

void UnzipArchiveAsync(const QString& archivePath, const QString& folder, EUnpackFolders folders, QObject* receiver,
    std::function<void(const Result<void>& result)> done, std::stop_token stop, const TUnpackLimits& limits)
{
    QPointer<QObject> guard(receiver);
    RunOffGuiThread([=, done = std::move(done)] {
        TZipFile zip;
        Result<void> result = zip.Open(archivePath);
        if (result)
            result = UnzipArchive(zip, folder, folders, limits, stop);
        zip.Close();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, done, result] {
            if (guard)
                done(result);
        }, Qt::QueuedConnection);
    });
}

int RecoverUnpacks(const QString& folder)
{
    int handled = 0;
    const QStringList stages = QDir(folder).entryList({ kStagePrefix + u'*' }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : stages) {
        TStage stage;
        if (!stage.Take(QDir(folder).filePath(name)))
            continue;
        const std::optional<std::vector<TUnpackMove>> moves = ReadNote(stage.File(kNote));
        if (moves && MakeMoves(stage, folder, *moves))
            Finish(stage, folder, *moves);
        else if (!moves)
            stage.Remove();
        ++handled;
    }
    return handled;
}
