/*
 * Finds the listening courses by scanning one folder and keeps them as a list in memory, from
 * which lookups by position or name are answered. A folder counts as a course when its three files
 * are there and the data file can be read. The list shows the state of the last scan:
 * RemoveListening changes disk and list together, while files changed by other means show up after
 * the next GetListeningList. ListeningCourses makes a context's manager on first use, in the order
 * recover, create, scan, so that a course put back by the recovery is already in the first list.
 */
#include "modules/courses/listening/LisCommon.h"

#include "foundation/PathAlias.h"
#include "modules/courses/listening/LisCourseFile.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kCourseData = QStringLiteral("Listen.dat");

} // namespace

TKyListeningManager::TKyListeningManager(const QString& APath, QObject* AOwner)
    : QObject(AOwner)
    , FPath(QDir::cleanPath(APath))
{
}

TKyListeningManager::~TKyListeningManager() = default;

bool TKyListeningManager::HasCourseFiles(const QString& AFolder)
{
    const QDir dir(AFolder);
    return QFileInfo(dir.filePath(kCourseData)).isFile() && QFileInfo(dir.filePath(QStringLiteral("Listen.rsf"))).isFile()
        && QFileInfo(dir.filePath(QStringLiteral("Listen.oda"))).isFile();
}

bool TKyListeningManager::IsCourseFolder(const QString& AFolder)
{
    // The cheap look for the three files comes first, so the data file is parsed only when they
    // are there.
    return HasCourseFiles(AFolder) && ReadListeningCourseFile(QDir(AFolder).filePath(kCourseData)).ok();
}

void TKyListeningManager::DeleteFolderFiles(const QString& AFolder)
{
    QDir dir(AFolder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

void TKyListeningManager::GetListeningList()
{
    // Cleared before the folder check, so a missing folder gives an empty list and not the old
    // one.
    FList.clear();
    FScanned = true;
    QDir dir(FPath);
    if (!dir.exists())
        return;
    // By name, so that the menu, the library and the screen read one order on every scan. Hidden
    // folders are the stages and leftovers of installs.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!IsPlainName(name))
            continue;
        const QString folder = dir.filePath(name);
        if (!HasCourseFiles(folder))
            continue;
        const Result<TListeningCourseData> course = ReadListeningCourseFile(QDir(folder).filePath(kCourseData));
        if (!course)
            continue;
        auto info = std::make_unique<TKyListeningInfo>();
        // The name comes from the data file and may differ from the folder's name, so the folder
        // is stored too; RemoveListening needs it.
        info->lisName = course->Name;
        info->lisFolder = folder;
        FList.push_back(std::move(info));
    }
}

std::optional<TKyListeningInfo> TKyListeningManager::GetListenings(int Index) const
{
    if (Index < 0 || Index >= ListeningCount())
        return std::nullopt;
    return *FList[std::size_t(Index)];
}

QString TKyListeningManager::GetListeningNames(int Index) const
{
    return Index >= 0 && Index < ListeningCount() ? FList[std::size_t(Index)]->lisName : QString();
}

int TKyListeningManager::FindListening(const QString& AName) const
{
    for (std::size_t i = 0; i < FList.size(); ++i) {
        if (FList[i]->lisName.compare(AName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void TKyListeningManager::RemoveListening(const QString& AName)
{
    const int index = FindListening(AName);
    if (index < 0)
        return;
    const QString folder = FList[std::size_t(index)]->lisFolder;
    if (QFileInfo(folder).isDir()) {
        DeleteFolderFiles(folder);
        // A folder that still holds subfolders stays.
        QDir().rmdir(folder);
    }
    // Later courses move down one place, and their task IDs with them: of three courses, removing
    // index 1 turns 7002 into 7001.
    FList.erase(FList.begin() + index);
}

TKyListeningManager& ListeningCourses(TScreenContext& AContext)
{
    // A reference into the context's entry, so the manager made below stays there for later calls.
    std::unique_ptr<TKyListeningManager>& manager = AContext.Entry<TListeningCoursesEntry>().Manager;
    if (!manager) {
        TKyDataObj* data = AContext.Data;
        const QString folder = data && data->ListeningAlias ? data->ListeningAlias->Folder()
                                                            : TPathAlias::GetDefaultPath() + QStringLiteral("Listenings");
        RecoverListeningInstalls(folder);
        manager = std::make_unique<TKyListeningManager>(folder);
        manager->GetListeningList();
    }
    return *manager;
}
