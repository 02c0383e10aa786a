/*
 * Decides whether a path lies within the folders fixed for a scene. Roots are resolved when they
 * are set and the path under test is resolved on each query, so both sides of the comparison are
 * in canonical form. A root that could not be resolved is stored empty and matches nothing.
 */
#include "scene/model/SceneRoots.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The prefix is compared with its delimiter, so root /a/scene holds /a/scene/img but not
// /a/scene2.
bool inside(const QString& canonical, const QString& root)
{
    if (root.isEmpty() || canonical.isEmpty())
        return false;
    if (canonical == root)
        return true;
    // The file system's root is the one canonical folder that ends with a delimiter.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return canonical.startsWith(prefix);
}

} // namespace

QString TSceneRoots::Canonical(const QString& Folder)
{
    if (Folder.isEmpty())
        return {};
    const QFileInfo info(QString(Folder).replace(u'\\', u'/'));
    // A path naming a plain file gives an empty result too, not just a missing folder.
    return info.isDir() ? info.canonicalFilePath() : QString();
}

void TSceneRoots::Fix(const QString& Data, const QString& Scene, const QString& User)
{
    // All three are replaced, so a folder that no longer resolves also drops the root set before
    // it.
    FData = Canonical(Data);
    FScene = Canonical(Scene);
    FUser = Canonical(User);
    FFixed = true;
}

void TSceneRoots::FixData(const QString& Data)
{
    FData = Canonical(Data);
    FFixed = true;
}

void TSceneRoots::FixScene(const QString& Scene)
{
    FScene = Canonical(Scene);
    FFixed = true;
}

void TSceneRoots::FixUser(const QString& User)
{
    FUser = Canonical(User);
    FFixed = true;
}

bool TSceneRoots::HoldsFolder(const QString& Folder) const
{
    const QString folder = Canonical(Folder);
    return inside(folder, FData) || inside(folder, FScene) || inside(folder, FUser);
}

bool TSceneRoots::MayWrite(const QString& File) const
{
    const QFileInfo info(QString(File).replace(u'\\', u'/'));
    const QString name = info.fileName();
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // Only the folder has to exist, which lets a file that is yet to be created pass.
    const QString folder = Canonical(info.absolutePath());
    if (!inside(folder, FScene) && !inside(folder, FUser))
        return false;
    // A table is written through a link to wherever it points, so a link must point inside too.
    if (info.isSymLink()) {
        // A link whose target does not exist has no canonical path, and is refused.
        const QString target = info.canonicalFilePath();
        const QString targetFolder = QFileInfo(target).absolutePath();
        return !target.isEmpty() && (inside(targetFolder, FScene) || inside(targetFolder, FUser));
    }
    return true;
}
