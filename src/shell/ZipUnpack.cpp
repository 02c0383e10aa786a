/*
 * Unpacks in two passes over the same entry indexes: the first resolves each name to a full path
 * and looks for clashes without writing, the second makes folders and extracts by that plan. A
 * clash found late in the archive therefore still leaves the target folder untouched.
 */
#include "shell/ZipUnpack.h"

#include "foundation/PathAlias.h"
#include "platform/Zip.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <vector>

namespace {

struct TPlannedEntry {
    QString Path;
    bool Folder { false };
};

bool Refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool UnzipArchive(TZipFile& zip, const TPathAlias& folder, EUnpackFolders folders, QString* error)
{
    const QString root = QDir::cleanPath(folder.GetFullPath(QString()));
    std::vector<TPlannedEntry> plan;
    QSet<QString> files;
    QSet<QString> dirs;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const TZipEntry& e = zip.Entry(i);
        const QString name = folders == EUnpackFolders::Flatten ? FileNamePart(e.Name) : e.Name;
        const Result<QString> path = folder.ResolveOutsideName(name);
        if (!path)
            return Refuse(error, QStringLiteral("%1: %2").arg(e.Name, path.error().Text));
        const bool isFolder = folders == EUnpackFolders::Keep && e.IsFolder();
        // Folders get a plan item too, which keeps plan[i] matched to entry i in the second pass.
        plan.push_back({ *path, isFolder });
        if (isFolder) {
            dirs.insert(*path);
            continue;
        }
        if (files.contains(*path))
            return Refuse(error, QStringLiteral("%1: a second entry of that name").arg(e.Name));
        files.insert(*path);
        // A file implies its parent folders even when the archive lists none, so each one below
        // the root is recorded. With root C:/t, the file C:/t/a/b.txt adds C:/t/a; the walk ends
        // at C:/t, which is no longer than the root.
        for (QString up = QFileInfo(*path).path(); up.size() > root.size(); up = QFileInfo(up).path())
            dirs.insert(up);
    }
    // A name that is a file for one entry and a folder for another.
    for (const QString& dir : std::as_const(dirs)) {
        // Tested once all entries are known, because a file a may come before or after an entry
        // a/b.
        if (files.contains(dir))
            return Refuse(error, QStringLiteral("%1: both a file and a folder").arg(dir.mid(root.size() + 1)));
    }

    for (int i = 0; i < zip.FileCount(); ++i) {
        const TPlannedEntry& p = plan[std::size_t(i)];
        if (p.Folder) {
            if (!QDir().mkpath(p.Path))
                return Refuse(error, QStringLiteral("%1: the folder cannot be made").arg(p.Path));
            continue;
        }
        if (folders == EUnpackFolders::Keep && !QDir().mkpath(QFileInfo(p.Path).path()))
            return Refuse(error, QStringLiteral("%1: the folder cannot be made").arg(QFileInfo(p.Path).path()));
        if (!zip.ExtractTo(i, p.Path))
            return Refuse(error, zip.LastError());
        if (folders == EUnpackFolders::Flatten) {
            const QFileInfo written(p.Path);
            if (!written.isFile() || written.size() != zip.Entry(i).Size)
                return Refuse(error, QStringLiteral("%1: not of the entry's size").arg(p.Path));
        }
    }
    return true;
}
