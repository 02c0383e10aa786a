#pragma once
// The library the reader lays over itself for one visit: the books on the device as a row of
// covers, the server's books on a shelf below, and the preview of a tapped book. It reports the
// book chosen for reading, a book being removed and its own closing.
//
// Device covers load one after another, then the catalogue is asked for once:
//   LoadBooks --no device book: GetBooksOnServer at once
//            --else LoadCover of the first tile--> DeviceThumbnailDone --tiles left: timeLoading
//   (5 ms), LoadCover of the next-- --none left: timeServer (30 ms, once a visit)-->
//   timeServerTimer: GetBooksOnServer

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
class QScrollArea;
class TActivityIndicator;
class TBookPreviewFrm;
class TBookshelfFrm;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TOrvListControl;

// A book chosen or removed: AFile is its name without folder when chosen, its full path when
// removed; URL is always false for the device.
using TKySelectBookEvent = std::function<void(QObject* Sender, const QString& AFile, bool URL)>;

class TKyBookLibFrm : public QWidget {
public:
    TKyBookLibFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyBookLibFrm() override;

    // Lists the device books (the preview hidden); the server's follow the covers.
    void LoadBooks();
    void ReleaseResources();
    void ReloadResources();

    int DeviceBookCount() const { return int(FDeviceItems.size()); }
    TReadingBookItem* DeviceBook(int AIndex) const { return FDeviceItems.value(AIndex); }
    const TReadingBookItem* CurrentItem() const { return FCurrentItem; }
    TBookshelfFrm* ServerBooks() const { return FServerBooks; }
    TBookPreviewFrm* BookPreview() const { return FBookPreview; }
    // The catalogue has been asked for on this visit.
    bool ServerAsked() const { return timeServer.Tag != 0; }

    // Full path of the book open in the reader.
    QString OpeningBook;

    std::function<void(QObject* Sender)> OnBookClose;
    TKySelectBookEvent OnBookSelect;
    TKySelectBookEvent OnBookRemove;

    TTimer timeServer;
    TTimer timeLoading;

    void cmdBackClick();
    // The back button shows only where there is a book to go back to.
    void ShowBack(bool AShow);
    void cmdSortByClick();
    void ListOptionsMouseClicked(int ARow);
    void cmdViewCellsClick();
    void cmdViewListClick();
    // A tap on the device strip at a point of its content.
    void DeviceStripTapped(const QPointF& AContentPoint);
    void ShowBookPreview(TReadingBookItem* AItem, bool AOnServer);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadResources();
    void ListDeviceBooks();
    void DeviceThumbnailDone();
    void timeServerTimer();
    void timeLoadingTimer();
    void OpenPreview();
    void PreviewHidden();
    void BookDownloaded(const QString& APath, TReadingBookItem*& ACurrentItem);
    void ReadBook();
    void RemoveBook(const QString& APath);
    void Arrange();

    QList<TReadingBookItem*> FDeviceItems;
    QList<QPointer<TReadingBookItem>> FDwlCoverList;
    TBookshelfFrm* FServerBooks { nullptr };
    TBookPreviewFrm* FBookPreview { nullptr };
    QPointer<TReadingBookItem> FCurrentItem;
    QImage FDefaultCover;
    QImage FBackground;
    TDEXImage* FTitleImage { nullptr };
    TDEXImage* FSideImage { nullptr };
    TDEXImage* FCheckMarks { nullptr };
    TScreenContext& FContext;

    // The parts, for the reader's look and for tests.
    QWidget* panBackground { nullptr };
    QWidget* ltMain { nullptr };
    QWidget* panTop { nullptr };
    TDexButton* cmdBack { nullptr };
    TDexPicture* picTitle { nullptr };
    TDexButton* cmdSortBy { nullptr };
    TDexButton* cmdViewCells { nullptr };
    TDexButton* cmdViewList { nullptr };
    QWidget* panDevice { nullptr };
    TDexPicture* picSide { nullptr };
    QScrollArea* ListDeviceLib { nullptr };
    TActivityIndicator* aniWaiting { nullptr };
    QWidget* ltBooks { nullptr };
    QWidget* ltSort { nullptr };
    QWidget* panSort { nullptr };
    TOrvListControl* ListOptions { nullptr };
};
