#pragma once
// The start screen's "LISTENING COURSES" panel: a tile for each course the content server offers
// (its list kept for 30 days in "Listenings.list"), with its cover and whether it is installed;
// a course downloads and installs from its tile, and an installed one opens or is removed there.
//
// Layers of the list panel:
//   loading --ShowServerList--> list | server error
//   list --TileDownloadClick--> downloading --CourseDownloadDone--> list | error
//   server error --cmdRefreshClick--> loading;  error --cmdLisErrorOKClick--> list

#include "platform/ui/Timer.h"
#include "shell/TaskRegistry.h"
#include "shell/MessageFrm.h"
#include "shell/transfer/KeepGoing.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class TActivityIndicator;
class TAdvPanel;
class TDEXImage;
class TDexButton;
class TDownloaderThread;
class TFileStream;
class TFloatAnimation;
class TFxLabel;
class TGestureRecognizer;
class TKyListeningManager;
class TListeningIconFrm;
class TProgressBar;
class TScreenContext;

class TListeningBox : public TKyListeningBox {
public:
    TListeningBox(QWidget* AOwner, TScreenContext& AContext, TKyListeningManager& AManager);
    // A course download still running is dropped and its file deleted.
    ~TListeningBox() override;

    void LoadResources(TOrvResourceFile& APack) override;
    void GetListeningsOnServer() override;
    // 1 (the start screen's portrait arrangement) puts the tiles in one row.
    void ArrangeOrient(std::uint8_t AOrient) override;
    void SetArrangeOrient(bool ASingleRow);
    bool SingleRow() const { return FSingleRow; }
    bool ForceDownloadListeningList { false };

    // The cache is older than 30 days, missing, or a fetch is forced.
    bool ListCacheExpired() const;
    QString CacheFile() const;
    void SaveListCache();
    QString LoadListCache() const;

    // Handlers, public so that the tests reach each transition.
    void ServerListDone(const QString& AText, bool AFromServer);
    void ShowServerList(bool AShowRefresh);
    void TileDownloadClick(TListeningIconFrm* ATile);
    void TileOpenClick(TListeningIconFrm* ATile);
    void TileDeleteClick(TListeningIconFrm* ATile);
    void cmdCancelLisDownloadClick();
    void cmdLisErrorOKClick();
    void cmdRefreshClick();
    void ArrangeTiles();
    void TapAt(QPointF AContentPoint);

    // The state, for tests.
    const std::vector<TListeningIconFrm*>& Tiles() const { return FLisItems; }
    QString ListText() const { return FListeningOnServerText; }
    bool Downloading() const { return FDownloadFile != nullptr || FInstalling; }
    const TTimer& TasksTimer() const { return timeLisTasks; }
    QString DownloadPath() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTiles();
    void StartCovers();
    void TileThumbnailDone();
    void SetListVisible(bool AVisible);
    void ShowListPanel(bool AServerError);
    void ShowRefreshButton(bool AShow);
    void ShowDownloadPanel(const QString& AName);
    void HideDownloadPanel();
    void ShowErrorPanel(const QString& AMessage);
    void StartCourseDownload(TListeningIconFrm* ATile);
    void CourseDownloadDone(TDownloaderThread& AThread);
    void InstallDone(bool AInstalled);
    void HideAllTasks();
    void ArrangePanel();
    void Message(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc = {});
    void ListeningsChanged();

    TScreenContext& FContext;
    TKyListeningManager& FManager;
    bool FSingleRow { false };
    QString FListeningOnServerText;
    QStringList FListeningOnServerList;
    std::vector<TListeningIconFrm*> FLisItems;
    int FLisLoadIconIndex { 0 };
    bool FCoversOnline { false };
    // Counts the chains of covers started, one a build of the tiles.
    unsigned FCoverChain { 0 };
    bool FDownloadSuccess { false };
    TKeepGoing FKeepDownload;
    bool FInstalling { false };
    bool FProbing { false };
    std::unique_ptr<TFileStream> FDownloadFile;
    QPointer<TDownloaderThread> FThread;
    QString FDownloadLisName;
    QString FDownloadCourseName;

    QLabel* lbLisTitle { nullptr };
    TFxLabel* lbLisIntro { nullptr };
    TAdvPanel* panLisList { nullptr };
    QScrollArea* listListenings { nullptr };
    QWidget* FTileContent { nullptr };
    TActivityIndicator* aniLoadList { nullptr };
    QWidget* ltLisServerError { nullptr };
    QWidget* ltLisDownload { nullptr };
    QLabel* lbLisDownload { nullptr };
    TProgressBar* pbLisDownload { nullptr };
    TDexButton* cmdCancelLisDownload { nullptr };
    QWidget* ltLisError { nullptr };
    QLabel* lbLisError { nullptr };
    TDexButton* cmdLisErrorOK { nullptr };
    TDexButton* cmdRefresh { nullptr };
    TDEXImage* dexLisItemBoard { nullptr };
    TTimer timeLisTasks;
    TTimer timeLoadLisIcons;
    std::unique_ptr<TGestureRecognizer> FGesture;
    std::unique_ptr<TFloatAnimation> FScroll;
};

// The messages of the library.
extern const QString ListeningDownloadErrorMessage;
extern const QString ListeningInstallErrorMessage;
