#pragma once
// The installed listening courses: one folder each below "Listenings" in the program folder,
// listed by a scan of that folder. The manager installs a downloaded course archive (unpacked off
// the GUI thread into a stage that replaces the course folder whole once it is a course) and
// removes a course. Course indexes, and with them the task IDs 7000 + i, are positions in its list.

#include "shell/TaskRegistry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TScreenContext;

class TKyListeningManager : public QObject, public TKyListeningCourses {
public:
    // APath: the "Listenings" folder. No scan runs until GetListeningList.
    explicit TKyListeningManager(const QString& APath, QObject* AOwner = nullptr);
    ~TKyListeningManager() override;

    QString Path() const { return FPath; }

    // Rescans the folder: each direct subfolder that IsCourseFolder accepts, by name.
    void GetListeningList();
    int ListeningCount() const { return int(FList.size()); }
    // The course at Index; none outside 0 ... count - 1.
    std::optional<TKyListeningInfo> GetListenings(int Index) const override;
    QString GetListeningNames(int Index) const override;
    // The first course of that name, ignoring case; -1 when none.
    int FindListening(const QString& AName) const;
    bool ListeningExists(const QString& AName) const { return FindListening(AName) >= 0; }

    // Installs the course archive ZipFile as the folder LisName, on a worker; ADone runs on the
    // GUI thread with the outcome after the rescan, unless AReceiver is gone by then. The
    // archive is deleted in every case. LisName must be a plain name.
    void AddListening(const QString& ZipFile, const QString& LisName, QObject* AReceiver,
        std::function<void(bool AInstalled)> ADone);
    // Deletes the files of the course's folder and the folder, and drops it from the list.
    void RemoveListening(const QString& AName);

    // Whether the folder holds "Listen.dat", "Listen.rsf" and "Listen.oda".
    static bool HasCourseFiles(const QString& AFolder);
    // HasCourseFiles, and "Listen.dat" starts with "OrvLSIFF" and holds its records.
    static bool IsCourseFolder(const QString& AFolder);
    // Deletes every file directly inside the folder.
    static void DeleteFolderFiles(const QString& AFolder);

    // TKyListeningCourses, for the shell's menu and task switch.
    int GetListeningCount() const override { return ListeningCount(); }

private:
    QString FPath;
    std::vector<std::unique_ptr<TKyListeningInfo>> FList;
    bool FScanned { false };
};

// Unpacks the course archive into a stage inside AListenings and, when the stage holds a course,
// puts it in place of the folder AName (an existing one is replaced whole, never merged). Any
// thread. False, with nothing changed, when the archive cannot be unpacked or is no course.
bool InstallListeningArchive(const QString& AZipFile, const QString& AListenings, const QString& AName);

// Finishes what a killed install left in AListenings: a course moved aside whose replacement never
// arrived goes back, stages go. The count of leftovers handled.
int RecoverListeningInstalls(const QString& AListenings);

// The courses of a context, over its data module's listening folder; made and scanned on first use.
struct TListeningCoursesEntry {
    std::unique_ptr<TKyListeningManager> Manager;
};
TKyListeningManager& ListeningCourses(TScreenContext& AContext);
