#pragma once
// A book in the library as a tile: a book table on the device, or a line of the server's
// catalogue. It holds the book's title, kind, file and size text, draws its cover thumbnail, and
// fetches a server book's side files (thumbnail, cover, introduction). TBookCompare orders tiles.
//
// In cell view (0) the tile draws the cover in its top 150 units with the title over it, or under
// it once a thumbnail has come; in list view (1) it is a row of the title and the kind.

#include "modules/reading/BookFetch.h"
#include "platform/ui/Control.h"
#include "shell/transfer/KeepGoing.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

class TScreenContext;
class QDateTime;
class QLabel;
class TDocumentView;

class TReadingBookItem : public TControl {
public:
    // 150 x 200, no cover, cell view.
    TReadingBookItem(QWidget* AOwner, TScreenContext& AContext);
    ~TReadingBookItem() override;

    // A device tile: the book table at the full path APath.
    void SetHardDiskInfo(const QString& APath, bool AAudio, int AIndex, const QImage* ADefaultCover);
    // A server tile of one catalogue line.
    void SetServerInfo(const QString& ALine, int AIndex, const QImage* ADefaultCover);
    // "yyyyMMdd hh:mm:ss", the form the sort by file time compares.
    void SetCreatedTime(const QDateTime& ATime);
    void SetDefaultCover(const QImage* ACover);

    // The cover of a device book (the picture in "Contents" of record 1); null when the table
    // does not open or holds no picture that decodes.
    QImage GetJPEGCover() const;
    // A device tile's thumbnail, made from its cover on a later turn of the event loop; then
    // OnThumbnailDone.
    void LoadCover();
    // ABaseUrl is the content server's base followed by "Books/".
    void DownloadThumbnail(const QString& ABaseUrl);
    void DownloadIntroduction(const QString& ABaseUrl, TDocumentView* AView);
    void DownloadCover(const QString& ABaseUrl);
    // Ends every download of the tile; none of them raises an event afterwards.
    void StopDownloading();

    int ViewStyle() const { return FViewStyle; }
    void SetViewStyle(int AStyle);

    QString Title() const { return FTitle; }
    // "Audio Book" or "Normal Book".
    QString BookStyle() const;
    // The thumbnail, else the default cover (null when there is neither).
    const QImage* Cover() const;
    bool HasThumbnail() const { return !FCover.isNull(); }
    bool HasAudio() const { return FAudioBook; }
    QString DataSizeInfo() const { return FDataSizeInfo; }
    // A device tile's full path; a server tile's catalogue file name (empty when it had none or
    // it was no plain name).
    QString FileName() const { return FFileName; }
    QString CreatedTime() const { return FCreateTime; }
    int BookIndex() const { return FIndex; }
    void SetBookIndex(int AIndex) { FIndex = AIndex; }
    int BookID() const { return FBookID; }
    void SetBookID(int AID) { FBookID = AID; }
    bool Downloading() const { return FThumbFetch.Running() || FIntroFetch.Running(); }

    // The thumbnail is ready or given up, with the tile's index.
    std::function<void(TReadingBookItem* Sender, int AIndex)> OnThumbnailDone;
    // The introduction download ended.
    std::function<void(TReadingBookItem* Sender)> OnFinishIntro;
    // The cover download ended, with what arrived (empty when nothing did); the receiver checks it.
    std::function<void(TReadingBookItem* Sender, const QByteArray& AData)> OnFinishCover;

protected:
    void Paint(QPainter& painter) override;
    void Resize() override;

private:
    void ShowInfo();
    void ShowListTitle();
    void MakeThumbnail();
    void FinishThumbnail(int ATitleHeight);
    void ThumbnailArrived(TBookFetch& fetch);
    void IntroductionArrived(TBookFetch& fetch);
    void CoverArrived(TBookFetch& fetch);
    void PlaceTitle();

    int FIndex { 0 };
    int FBookID { 0 };
    int FViewStyle { 0 };
    const QImage* FDefaultCover { nullptr };
    QPointer<TDocumentView> FIntroDoc;
    QImage FCover;
    QString FTitle;
    QString FFileName;
    bool FAudioBook { false };
    QString FCreateTime;
    QString FDataSizeInfo;
    // The title's place: over the cover with margins, or at the bottom once a cover has come.
    int FTitleAtBottom { 0 };
    TKeepGoing FContinueDownload;
    TBookFetch FThumbFetch;
    TBookFetch FIntroFetch;
    TBookFetch FCoverFetch;
    TScreenContext& FContext;

    // The parts, for the bookshelf's look and for tests.
    QLabel* lbTitle { nullptr };
    QWidget* ltViewList { nullptr };
    QLabel* lbInfo { nullptr };
    QLabel* lbTitle2 { nullptr };
};

// Orders tiles: kind 1 by file time, kind 2 by title, any other kind by BookID (the order they
// were made in). Texts compare folding only A to Z.
class TBookCompare {
public:
    explicit TBookCompare(int ASortBy) : SortBy(ASortBy) { }
    int Compare(const TReadingBookItem* Left, const TReadingBookItem* Right) const;
    bool operator()(const TReadingBookItem* Left, const TReadingBookItem* Right) const { return Compare(Left, Right) < 0; }

    int SortBy { 0 };
};

// The size a thumbnail of a cover of that size gets: fitted into 100 x 150, aspect kept.
QSize ThumbnailSize(QSize ACover);
