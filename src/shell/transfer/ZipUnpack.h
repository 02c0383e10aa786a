#pragma once
// Unpacking a downloaded zip archive into a folder, all or nothing. Entry names come from
// outside, so the whole archive is planned before anything is written (PlanUnpack): every name
// must be a plain name inside the folder, no two entries may land on one path, and a symbolic
// link, an encrypted entry, too many entries, an entry or a sum of entries larger than the
// archive's kind can have refuse the archive whole. No entry then yields more bytes than it
// states (TZipFile::Read). The
// entries are then written into a hidden stage inside the folder and checked; only when all of
// them are whole is a note of the moves written and are they moved into place. A kill during the
// moves is finished from the note at the next start (RecoverUnpacks); a failure before them
// leaves the folder as it was.

#include "foundation/Result.h"
#include "platform/Zip.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>
#include <vector>

class QFile;
class QObject;

enum class EUnpackFolders {
    Keep,    // entries go to their folders below the target folder, which are made as needed
    Flatten, // entries go into the target folder under their base names; folder entries fail
};

// What an archive of a kind may hold, as its entries state it; each path that unpacks one gives
// its own.
struct TUnpackLimits {
    int MaxEntries { 20000 };
    // The sum of the entries' sizes.
    qint64 MaxTotalSize { qint64(4) << 30 };
    // Any one entry's size.
    qint64 MaxEntrySize { qint64(4) << 30 };
};

// Where one entry goes.
struct TUnpackStep {
    int Index { -1 };
    // Below the target folder, segments apart by "/".
    QString Path;
    bool Folder { false };
};

// Where each entry of an archive goes, or why the archive is refused (the error's offset is the
// entry's number). Touches nothing.
[[nodiscard]] Result<std::vector<TUnpackStep>> PlanUnpack(const std::vector<TZipEntry>& entries, EUnpackFolders folders,
    const TUnpackLimits& limits = {});

// The parents of a relative path, nearest last: "a/b/c" gives "a", "a/b".
QStringList ParentsOf(const QString& path);

// Writes entry index of zip to out, open for writing, and flushes it; a failed write names the
// entry and out's error.
[[nodiscard]] Result<void> CopyEntry(TZipFile& zip, int index, QFile& out);

// Unpacks on the calling thread, which should not be the GUI thread. The entries' sizes must
// also fit the free room of the folder's volume; an entry of a kind that has a check (a table,
// a picture, a sound, a zip) must pass it. A stop asked for before the moves ends it with the
// folder unchanged. Each write, rename and removal is a step of the file layer's test seam.
[[nodiscard]] Result<void> UnzipArchive(TZipFile& zip, const QString& folder, EUnpackFolders folders,
    const TUnpackLimits& limits = {}, std::stop_token stop = {});

// The same for the archive at archivePath, on a worker thread. done runs on the GUI thread with
// the result, and not at all when receiver has been freed by then.
void UnzipArchiveAsync(const QString& archivePath, const QString& folder, EUnpackFolders folders, QObject* receiver,
    std::function<void(const Result<void>& result)> done, std::stop_token stop = {}, const TUnpackLimits& limits = {});

// Finishes the unpacks into folder that a kill cut off during their moves, and removes the
// stages of those cut off before; stages of unpacks still running are left alone. The count
// of stages handled.
int RecoverUnpacks(const QString& folder);
