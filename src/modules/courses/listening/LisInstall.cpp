// Installing a downloaded course archive: unpacked all or nothing into a hidden stage beside the
// course folders, which takes the course folder's place only once it holds a course.
#include "modules/courses/listening/LisCommon.h"

#include "foundation/PathAlias.h"
#include "platform/Workers.h"
#include "platform/Zip.h"
#include "shell/transfer/ZipUnpack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

namespace {

// Hidden, so that no scan lists them; the name they were made for follows the prefix.
const QString kStagePrefix = QStringLiteral(".install-");
const QString kOldPrefix = QStringLiteral(".replaced-");

// A course is its course file, its units with their sounds and a few pictures. Its download may
// bring 128 MiB, and sounds and pictures hardly shrink in a zip, so twice that is room enough;
// no file of a course passes a unit's 64 MiB.
constexpr TUnpackLimits kCourseLimits { 4096, qint64(256) << 20, qint64(64) << 20 };

QString UniqueName(const QString& prefix, const QString& name)
{
    return prefix + name + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

} // namespace

bool InstallListeningArchive(const QString& AZipFile, const QString& AListenings, const QString& AName)
{
    if (!IsPlainName(AName) || !QDir().mkpath(AListenings))
        return false;
    const QDir listenings(AListenings);
    const QString stage = listenings.filePath(UniqueName(kStagePrefix, AName));
    if (!QDir().mkpath(stage))
        return false;
    TZipFile zip;
    bool ok = zip.Open(AZipFile).ok() && UnzipArchive(zip, stage, EUnpackFolders::Keep, kCourseLimits).ok();
    zip.Close();
    ok = ok && TKyListeningManager::IsCourseFolder(stage);
    if (!ok) {
        QDir(stage).removeRecursively();
        return false;
    }
    // An existing course of that name is replaced whole: moved aside, the stage put in its place,
    // then removed. A kill between the two renames is put right by RecoverListeningInstalls.
    const QString target = listenings.filePath(AName);
    QString old;
    if (QFileInfo::exists(target)) {
        old = listenings.filePath(UniqueName(kOldPrefix, AName));
        if (!QDir().rename(target, old)) {
            QDir(stage).removeRecursively();
            return false;
        }
    }
    if (!QDir().rename(stage, target)) {
        if (!old.isEmpty())
            QDir().rename(old, target);
        QDir(stage).removeRecursively();
        return false;
    }
    if (!old.isEmpty())
        QDir(old).removeRecursively();
    return true;
}

int RecoverListeningInstalls(const QString& AListenings)
{
    QDir dir(AListenings);
    int handled = 0;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const bool stage = name.startsWith(kStagePrefix);
        if (!stage && !name.startsWith(kOldPrefix))
            continue;
        ++handled;
        const QString path = dir.filePath(name);
        if (!stage) {
            // The course it was moved aside for never arrived: it goes back.
            const QString course = name.mid(kOldPrefix.size()).section(u'-', 0, -2);
            if (IsPlainName(course) && !QFileInfo::exists(dir.filePath(course)) && QDir().rename(path, dir.filePath(course)))
                continue;
        }
        QDir(path).removeRecursively();
    }
    return handled;
}

void TKyListeningManager::AddListening(const QString& ZipFile, const QString& LisName, QObject* AReceiver,
    std::function<void(bool AInstalled)> ADone)
{
    QPointer<TKyListeningManager> self(this);
    QPointer<QObject> receiver(AReceiver);
    const QString folder = FPath;
    RunOffGuiThread([self, receiver, folder, ZipFile, LisName, done = std::move(ADone)] {
        const bool installed = InstallListeningArchive(ZipFile, folder, LisName);
        QFile::remove(ZipFile);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, receiver, installed, done] {
                if (!self)
                    return;
                if (installed)
                    self->GetListeningList();
                if (receiver && done)
                    done(installed);
            },
            Qt::QueuedConnection);
    });
}
