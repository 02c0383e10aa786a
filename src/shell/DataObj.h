#pragma once
// The one application data module: the path aliases every file is resolved against, the
// settings file name, the shared tables and icons, the GUI resource file, the quick tips, the
// program's own fonts, the new-version check and the free-space check before downloads.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDEXImage;
class TODFObj;
class TOrvResourceFile;
class TPathAlias;
class TWebQueryThread;

class TKyDataObj : public QObject {
public:
    // DataModuleCreate: the settings file name, the aliases, and the data folder made when it is
    // missing. programFolder (with a trailing "/") stands in for the running program's folder.
    explicit TKyDataObj(QObject* owner = nullptr, const QString& programFolder = QString());
    // DataModuleDestroy: the program's fonts are removed; a running version query is waited for.
    ~TKyDataObj() override;

    // Fonts, icons, "RecentTip" and the order of the tips; the main window's first set-up step.
    void Setup();

    void InstallFonts();
    // The same against a given list of installed families.
    void InstallFonts(const QStringList& systemFamilies);
    void RemoveFonts();
    void LoadIcons();

    QString GetGUIFilename() const;
    // A new reader of KyGUI.rsf, owned by the caller.
    std::unique_ptr<TOrvResourceFile> OpenResourceFile() const;

    void BuildTipOrder();
    // The next quick tip, at random without repeats; empty when there is none.
    QString GetTip();

    // One step of the version check, run by the main window's new-version timer.
    void CheckNewVersion();
    // The end of the version query: the version file's text against the program's version.
    void VersionInfoReceived(const QString& AText);
    void VersionInfoReceived(const QString& AText, int AExeVersion);

    // Whether a download of about AMB megabytes may start: twice its size must be free on the
    // data folder's volume. Otherwise OnShowInfoMessage hears why, and the result is false.
    bool CheckAvailableSpaces(float AMB);
    // The free bytes of a folder's volume that the check asks; tests give a volume of their own.
    std::function<qint64(const QString& folder)> DiskFree;

    // Set by the main window: re-arms its new-version timer; shows an in-window information box.
    std::function<void()> OnPrepareCheckingNewVersion;
    std::function<void(const QString& text)> OnShowInfoMessage;

    // Components, owned by the module.
    TPathAlias* DataAlias { nullptr };
    TPathAlias* BookAlias { nullptr };
    TPathAlias* UserAlias { nullptr };
    TODFObj* odfVEDic { nullptr };
    TODFObj* odfSynAnts { nullptr };
    TODFObj* odfUsage { nullptr };
    TODFObj* odfPrefix { nullptr };
    TODFObj* odfSuffix { nullptr };
    TDEXImage* dexSearch { nullptr };
    TDEXImage* dexGo { nullptr };
    TDEXImage* dexBack { nullptr };
    TDEXImage* dexDicSound { nullptr };
    TODFObj* odfHelp { nullptr };
    TODFObj* odfInstructions { nullptr };
    TODFObj* odfKeywords { nullptr };
    TODFObj* odfPhrases { nullptr };
    TPathAlias* DialogAlias { nullptr };
    TPathAlias* ListeningAlias { nullptr };
    TPathAlias* AppAlias { nullptr };
    TDEXImage* dexSwitch { nullptr };
    TODFObj* odfTips { nullptr };

    QString ConfigFilename;
    QString FQuickTipsList;
    int FRecentTip { 0 };
    bool AppVersionChecked { false };
    bool HasNewVersion { false };
    QString NewUpdateDownloadFile;

private:
    QPointer<TWebQueryThread> FQuery;
};

// The module of the running program, while one exists.
TKyDataObj* KyDataObj();

// The program's system-font service: the default face "Segoe UI" (mapped to its free family) at
// size 12, for every widget made from here on.
void RegisterSystemFontService();

// Whether the archive name from the version file may be handed to the updater: a plain name
// (IsPlainName) ending in ".zip".
bool IsSafeUpdateArchiveName(const QString& name);
