#pragma once
// What the library shows for a tapped tile: the book as a three-dimensional picture with its
// title, kind and introduction. A device book offers READ and Remove; a server book is shown from
// its side files on the server and offers DOWNLOAD with a progress bar.
//
// A download, started by cmdDownloadClick:
//   idle --offline: the no-internet box; the free-space check refuses: its box--> idle
//   idle --StartSizeProbe: HEAD for the book's length--> probing --SizeKnown--> CheckAvailableSpaces
//   --StartDownload: "book.download" made, GET--> downloading --DownloadEnded-->
//     cancelled: "book.download" deleted; whole and a book: renamed over file + ".oda",
//     OnDownloadDone; otherwise: the error box, any old book kept --> idle
//   probing or downloading --cmdHidePreviewClick / StopDownloading--> cancelled

#include "modules/reading/BookFetch.h"
#include "modules/reading/ReadingBookItem.h"
#include "shell/transfer/KeepGoing.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class TScreenContext;
class QLabel;
class TActivityIndicator;
class TDexButton;
class TDocumentView;
class TProgressBar;
struct TCharFormatHelper;

class TBookPreviewFrm : public QWidget {
public:
    // Hidden, no tile, not downloading; the pictures loaded.
    TBookPreviewFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TBookPreviewFrm() override;

    void ShowPreview(TReadingBookItem* AItem);
    void ShowServerItemPreview(TReadingBookItem* AItem);
    // Ends a running download; its partial file goes.
    void StopDownloading();
    void ReleaseResources();
    void ReloadResources();

    const TReadingBookItem* CurrentItem() const { return FCurrentItem; }
    const QImage& BigBook() const { return FBigBook; }
    bool Downloading() const { return FDownloading; }
    // The book's size in megabytes that the free-space check was asked about.
    double BookDataSize() const { return FBookDataSize; }

    // The template, badge and default cover as loaded.
    const QImage& BookTemplate() const { return FBook; }
    const QImage& AudioBadge() const { return FAudioCover; }
    QImage MakeBigBook(const QImage& ACover, const QString& ATitle, bool AAudio) const;

    std::function<void(TBookPreviewFrm* Sender)> OnHidePreview;
    // A book was downloaded to AFilename; the handler may hand back another tile to show
    // (the new device tile), or none.
    std::function<void(TBookPreviewFrm* Sender, const QString& AFilename, TReadingBookItem*& ACurrentItem)> OnDownloadDone;
    std::function<void(TBookPreviewFrm* Sender)> OnReadBook;
    std::function<void(TBookPreviewFrm* Sender, const QString& AFilename)> OnRemoveBook;

    void cmdHidePreviewClick();
    void cmdRemoveClick();
    void cmdReadClick();
    void cmdDownloadClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    virtual void LoadResources();
    void FrameResize();
    void layoutCoverPainting(QPainter& painter);
    void docPreviewCreateFont(TCharFormatHelper& AFormat);
    void docPreviewRecolor();
    void ShowTitles(TReadingBookItem* AItem);
    void FitTitle();
    void LoadIntroduction(TReadingBookItem* AItem);
    void CoverArrived(const QByteArray& AData);
    void StartSizeProbe();
    void SizeKnown(TBookFetch& fetch);
    void StartDownload();
    void DownloadEnded(TBookFetch& fetch);
    void DownloadFailed();
    void EndDownload();

    QPointer<TReadingBookItem> FCurrentItem;
    // The title as shown in full, upper-cased.
    QString FTitle;
    QImage FCurrentCover;
    QImage FBook;
    QImage FAudioCover;
    QImage FDefaultBookCover;
    QImage FBigBook;
    bool FDownloading { false };
    TKeepGoing FKeepDownload;
    QPointer<TReadingBookItem> FDownloadItem;
    // The book's file name on the server and in the books folder, as the download began.
    QString FDownloadName;
    // The HEAD that gives the book's length, then the book's GET into "book.download".
    TBookFetch FSizeProbe;
    TBookFetch FDownload;
    double FBookDataSize { 0 };
    TScreenContext& FContext;

    // The parts, for the library's look and for tests.
    TDocumentView* docPreview { nullptr };
    TActivityIndicator* waiterIntro { nullptr };
    QWidget* layoutDownload { nullptr };
    QLabel* lbSizeInfo { nullptr };
    TDexButton* cmdDownload { nullptr };
    QWidget* layoutDownloading { nullptr };
    QLabel* lbDownloading { nullptr };
    TProgressBar* pbDownload { nullptr };
    TDexButton* cmdRead { nullptr };
    QLabel* lbTitle { nullptr };
    TDexButton* cmdHidePreview { nullptr };
    QLabel* lbBookStyle { nullptr };
    TDexButton* cmdRemove { nullptr };
    QWidget* layoutCover { nullptr };
    TActivityIndicator* waiterCover { nullptr };
};
