#pragma once
// A shelf of book tiles in a scrolling area, as a grid of covers or a list of rows. The library
// fills one with the server's catalogue (fetched, or read from its cache), one tile a line, and
// fetches the tiles' thumbnails one after another; a tap on a tile raises OnShowPreview. It can
// also list the books of a folder, sorted by file time.
//
// The thumbnail chain: GetBooksOnServer / GetBooksOnDevice queue every tile and start it;
//   timeLoadCover --timeLoadCoverTimer: DownloadThumbnail (LoadCover on the device) of the first
//   waiting tile--> fetching --ThumbnailDone: first tile off the queue--> timeLoadCover again
//   while tiles wait in grid view; in list view the chain pauses until SetViewStyle(0).

#include "foundation/Result.h"
#include "modules/reading/ReadingBookItem.h"
#include "platform/ui/Timer.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class TScreenContext;
class QLabel;
class TActivityIndicator;
class TBookScrollBox;
class TDexButton;
class TPathAlias;

// The view style every shelf made on one screen context shares for the rest of the run.
struct TBookshelfRunState {
    int ViewStyle { 0 };
};

class TBookshelfFrm : public QWidget {
public:
    TBookshelfFrm(QWidget* AOwner, TScreenContext& AContext);
    // Stops the downloads of every tile.
    ~TBookshelfFrm() override;

    // Fills the shelf from the catalogue; nothing while it has tiles.
    void GetBooksOnServer();
    // Fills the shelf with the books of the alias's folder, by file time.
    void GetBooksOnDevice(TPathAlias* AAlias);

    // One view style for every shelf on the context: 0 a grid of covers, 1 a list of rows.
    int ViewStyle() const;
    void SetViewStyle(int AStyle);
    int SortBy() const { return FSortBy; }
    // A sort kind of TBookCompare.
    void SetSortBy(int ASortBy);
    // Stops fetching thumbnails.
    void StopLoading();

    // The first tile whose title, or file name, equals the text folding only A to Z.
    TReadingBookItem* BookIsInList(const QString& ATitle) const;
    TReadingBookItem* BookOfFile(const QString& AFileName) const;
    // Takes the tile at that place out of the shelf and frees it.
    void DeleteBookOfIndex(int AIndex);

    int BookCount() const { return int(FItems.size()); }
    TReadingBookItem* Book(int AIndex) const { return FItems.value(AIndex); }
    // Tiles still waiting for a thumbnail.
    int WaitingThumbnails() const { return int(FDwlCoverList.size()); }
    bool OnServer() const { return FOnServer; }
    // The connection test or the catalogue's fetch is under way.
    bool Fetching() const { return FFetching; }
    const TReadingBookItem* CurrentItem() const { return FCurrentItem; }
    QString ServerList() const { return FServerList; }
    const QImage* DefaultCover() const { return FDefaultCover; }
    // Lent: the shelf's owner keeps it while the shelf lives.
    void SetDefaultCover(const QImage* ACover);

    // A tile was tapped.
    std::function<void(TBookshelfFrm* Sender, TReadingBookItem* Book, bool OnServer)> OnShowPreview;

    TTimer timeLoadCover;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Online, the catalogue is fetched on a worker and CatalogueArrived shows it when it comes.
    void CatalogueReady(bool online);
    void CatalogueArrived(Result<QString> text);
    void ShowServerError();
    void BuildTiles();
    void ClearTiles();
    void Arrange();
    void Renumber();
    void QueueThumbnails();
    void ServerThumbnailDone();
    void DeviceThumbnailDone();
    void timeLoadCoverTimer();
    void cmdRetryClick();
    void ListBooksMouseDown(const QPointF& p);
    void ListBooksMouseMove(const QPointF& p);
    void ListBooksMouseUp(const QPointF& p);

    QList<TReadingBookItem*> FItems;
    QList<QPointer<TReadingBookItem>> FDwlCoverList;
    int FSortBy { 0 };
    QPointer<TReadingBookItem> FCurrentItem;
    const QImage* FDefaultCover { nullptr };
    QString FServerList;
    bool FOnServer { false };
    // The catalogue is being asked for.
    bool FFetching { false };
    // RETRY asks the connection test afresh rather than take its last answer.
    bool FFreshProbe { false };
    TScreenContext& FContext;

    // The parts, for the owner's look and for tests.
    TBookScrollBox* ListBooks { nullptr };
    QWidget* ltServerError { nullptr };
    QLabel* lbError { nullptr };
    QLabel* Label4 { nullptr };
    TDexButton* cmdRetry { nullptr };
    TActivityIndicator* aniWaiting { nullptr };
};
