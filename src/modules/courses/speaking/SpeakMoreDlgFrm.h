#pragma once
// Page 3 of the basic conversations: the server's speaking dialogues as tiles whose thumbnails
// load one at a time as they come into view; a tapped tile's dialogue is downloaded into the
// dialogues folder (or opened from it) and shown in the practice page; all downloaded dialogues
// can be deleted at once. The page remembers the dialogue it showed last ("SpeakingDialog").
//
// Views, each change made by the handler named:
//   list/loading --LoadList (offline, no cache) or ListReceived (empty)--> list/error
//   list/error --FetchList (RELOAD)--> list/loading --ListReceived or LoadList--> list/tiles
//   list/tiles --OpenTile: OpenLocal--> dialogue;  --OpenTile: StartDownload--> download/loading
//   download/loading --DownloadDone--> dialogue | download/error
//   dialogue --ShowListAgain--> list;  list --cmdListBackClick--> dialogue

#include "foundation/Result.h"
#include "platform/ui/Timer.h"
#include "shell/MessageFrm.h"
#include "shell/transfer/KeepGoing.h"

#include <QBuffer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TScreenContext;
class QLabel;
class QScrollArea;
class TActivityIndicator;
class TAdvPanel;
class TDEXImage;
class TDexButton;
class TDialogThumbItem;
class TDownloaderThread;
class TFloatAnimation;
class TGestureRecognizer;
class TKySpeakPracticeFrm;
class TOrvListControl;
class TOrvResourceFile;
class TProgressBar;

// The thread that fetches "Speaking/Dialogs.list" into the run's list text; its end runs on the
// GUI thread, and not at all when the receiver has been freed by then.
class TKySpeakingGetList {
public:
    // Starts at once; the text (each byte one character) goes into *AResult, empty on failure.
    static void Create(QString* AResult, QObject* AReceiver, std::function<void()> ADone);
};

class TKySpeakMoreDlgFrm : public QWidget {
public:
    TKySpeakMoreDlgFrm(QWidget* AOwner, TScreenContext& AContext);
    // The practice page of the open dialogue, made on its first opening.
    TKySpeakPracticeFrm* Practicer() const { return FPracticer; }
    // Timers stop; the list, thumbnail and dialogue downloads are dropped.
    ~TKySpeakMoreDlgFrm() override;

    // The sub-screen calls of the hub's pages.
    virtual void Setup() { }
    virtual void ActiveChanged(bool OnOff);
    // The page's own steps, in this order.
    virtual void LoadListImages();
    virtual void CreatePracticer();
    virtual bool ShowPracticer(bool AShow);
    [[nodiscard]] virtual Result<void> LoadDialogStream(QIODevice* AStream);
    virtual QString GetDialogTitle() const;
    virtual void ClosePracticer();

    // Where messages and confirmations go; the main window's box when unset.
    std::function<void(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc)> OnMessage;

    // Handlers, public so that the tests reach each step.
    void StartListLoading();
    void LoadList();
    void FetchList();
    void ListReceived();
    void BuildTiles();
    void LayoutTiles();
    void UpdateVisibleRange();
    void JumpTo(int ANumber);
    void OpenTile(TDialogThumbItem* ATile);
    bool OpenDialogFile(const QString& AFullName);
    void StartDownload(TDialogThumbItem* ATile);
    void ShowListAgain();
    void cmdListBackClick();
    void cmdDeleteClick();
    void DeleteAllDialogs();
    // A tap at a point of the tiles' content.
    void TapAt(QPointF APoint);

    const std::vector<TDialogThumbItem*>& Items() const { return FItems; }
    int CurrentIndex() const { return FCurrentIndex; }
    bool DialogReady() const { return FDialogReady; }
    bool ListLoaded() const { return FListLoaded; }
    int DownloadedCount() const { return FDownloadedCount; }
    int ThumbnailStartIdx() const { return FThumbnailStartIdx; }
    int ThumbnailEndIdx() const { return FThumbnailEndIdx; }
    int Columns() const;
    bool Downloading() const;

    TTimer Waiting;
    TTimer timeWaitDownload;
    TTimer timeScroll;
    TTimer timeThumbnail;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Message(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc = {});
    void ShowListError();
    void ShowPracticeArea();
    void ArrangeParts();
    void ThumbnailTick();
    void ThumbnailDone(TDialogThumbItem* ATile);
    void BeginDownload();
    void DownloadDone(TDownloaderThread& AThread);
    void CountDownloaded();
    void SetDialogShown(const QString& AFullName);

    std::vector<TDialogThumbItem*> FItems;
    int FThumbnailStartIdx { -1 };
    int FThumbnailEndIdx { -1 };
    int FNextThumbnail { -1 };
    QPointer<TDialogThumbItem> FLoadingThumbnail;
    bool FListLoaded { false };
    bool FOnline { false };
    int FDownloadedCount { 0 };
    QString FDownloadFile;
    QString FDownloadURL;
    std::unique_ptr<QBuffer> FDataStream;
    QPointer<TDownloaderThread> FThread;
    bool DownloadSuccess { false };
    TKeepGoing KeepDownloading;
    int FCurrentIndex { -1 };
    bool FDialogReady { false };
    bool FProbing { false };
    int FScrollTicks { 0 };
    QImage FDownloadThumbnail;
    std::unique_ptr<TGestureRecognizer> FGesture;
    std::unique_ptr<TFloatAnimation> FScroll;
    TScreenContext& FContext;

    // The parts.
    QWidget* panList { nullptr };
    TAdvPanel* panTop { nullptr };
    TDexButton* cmdListBack { nullptr };
    QLabel* lbDialogues { nullptr };
    TDexButton* cmdDelete { nullptr };
    QWidget* layoutError { nullptr };
    TDexButton* cmdReload { nullptr };
    QWidget* layoutListLoading { nullptr };
    TActivityIndicator* aniLoading1 { nullptr };
    QScrollArea* Browser { nullptr };
    QWidget* FTileContent { nullptr };
    QWidget* panNumbers { nullptr };
    TOrvListControl* listNumbers { nullptr };
    QWidget* Content { nullptr };
    TKySpeakPracticeFrm* FPracticer { nullptr };
    QWidget* panDownload { nullptr };
    QWidget* panLoading { nullptr };
    QLabel* imgThumbnail { nullptr };
    QLabel* lbDownloadTitle { nullptr };
    TProgressBar* ProgressBar1 { nullptr };
    TActivityIndicator* aniLoading2 { nullptr };
    QWidget* panLoadError { nullptr };
    TDexButton* cmdReturnToList { nullptr };
    TDEXImage* dexBoard { nullptr };
    TDEXImage* dexStyle { nullptr };
};
