/*
 * Shows the library screen: device books in a strip, the server's shelf beneath, and a preview
 * that takes the place of both. ListDeviceBooks rebuilds the strip and queues the covers, which
 * DeviceThumbnailDone and timeLoading work through one at a time before timeServer lets the shelf
 * ask for its catalogue. Taps from the strip and the shelf meet in ShowBookPreview, which sets
 * FCurrentItem; ReadBook and RemoveBook later act on that item. Tiles can be destroyed while
 * callbacks are pending, so the current item and the cover queue are held in QPointers.
 */
#include "modules/reading/BookLibFrm.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/GestureRecognizer.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "modules/reading/BookFetch.h"
#include "modules/reading/BookFiles.h"
#include "modules/reading/BookPreviewFrm.h"
#include "modules/reading/BookshelfFrm.h"
#include "modules/reading/ReadingParts.h"
#include "platform/FontMapping.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/SplashParts.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kDefaultCover = 186;
constexpr int kTitlePicture = 187;
constexpr int kSidePicture = 188;
constexpr int kCheckMarks = 189;
constexpr int kBackground = 243;
constexpr int kTopHeight = 56;
constexpr int kDeviceHeight = 170;
constexpr int kTileWidth = 110;
constexpr int kTileHeight = 150;
constexpr int kSortWidth = 200;
constexpr int kSortRowHeight = 36;

} // namespace

TKyBookLibFrm::TKyBookLibFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("BookLibrary"));
    FTitleImage = new TDEXImage(this);
    FSideImage = new TDEXImage(this);
    FCheckMarks = new TDEXImage(this);

    // FBackground is read at each paint, so an image loaded later shows without rebuilding the
    // box; until then a plain colour fills it.
    panBackground = new TPaintedBox(this, [this](QPainter& p, const QRect& r) {
        if (FBackground.isNull())
            p.fillRect(r, theme::reading::LibraryGround.Q());
        else
            p.drawTiledPixmap(r, QPixmap::fromImage(FBackground));
    });
    panBackground->setObjectName(QStringLiteral("panBackground"));
    ltMain = new QWidget(panBackground);
    ltMain->setObjectName(QStringLiteral("ltMain"));
    panTop = new TPaintedBox(ltMain, [](QPainter& p, const QRect& r) { p.fillRect(r, theme::reading::LibraryBar.Q(0xE0)); });
    panTop->setObjectName(QStringLiteral("panTop"));
    cmdBack = NewPillButton(panTop, QStringLiteral("cmdBack"), QStringLiteral("❮  Back"),
        theme::reading::LibraryBarPill);
    cmdBack->OnClick = [this](TControl*) { cmdBackClick(); };
    picTitle = new TDexPicture(panTop);
    picTitle->SetPicture(FTitleImage);
    picTitle->SetStretch(true);
    picTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    cmdSortBy = NewPillButton(panTop, QStringLiteral("cmdSortBy"), QStringLiteral("Sort"),
        theme::reading::LibraryBarPill);
    cmdSortBy->OnClick = [this](TControl*) { cmdSortByClick(); };
    cmdViewCells = NewPillButton(panTop, QStringLiteral("cmdViewCells"), QStringLiteral("▦"),
        theme::reading::LibraryBarPill);
    cmdViewCells->OnClick = [this](TControl*) { cmdViewCellsClick(); };
    cmdViewList = NewPillButton(panTop, QStringLiteral("cmdViewList"), QStringLiteral("☰"),
        theme::reading::LibraryBarPill);
    cmdViewList->OnClick = [this](TControl*) { cmdViewListClick(); };

    panDevice = new TPaintedBox(ltMain, [](QPainter& p, const QRect& r) { p.fillRect(r, theme::reading::DeviceBar.Q(0xB0)); });
    panDevice->setObjectName(QStringLiteral("panDevice"));
    picSide = new TDexPicture(panDevice);
    picSide->SetPicture(FSideImage);
    picSide->SetStretch(true);
    ListDeviceLib = new QScrollArea(panDevice);
    ListDeviceLib->setObjectName(QStringLiteral("ListDeviceLib"));
    ListDeviceLib->setFrameShape(QFrame::NoFrame);
    ListDeviceLib->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListDeviceLib->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListDeviceLib->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("DeviceStrip"));
    ListDeviceLib->setWidget(strip);
    // Mouse events of the strip go through eventFilter, because the tiles on it let the mouse
    // pass.
    strip->installEventFilter(this);
    aniWaiting = new TActivityIndicator(panDevice);
    aniWaiting->SetEnabled(true);

    ltBooks = new QWidget(ltMain);
    ltBooks->setObjectName(QStringLiteral("ltBooks"));
    FServerBooks = new TBookshelfFrm(ltBooks, FContext);
    FServerBooks->setObjectName(QStringLiteral("ServerBooks"));
    // The shelf and the device tiles are given the address of this one member, so LoadResources
    // and ReleaseResources change the image in place.
    FServerBooks->SetDefaultCover(&FDefaultCover);
    FServerBooks->OnShowPreview = [this](TBookshelfFrm*, TReadingBookItem* book, bool onServer) { ShowBookPreview(book, onServer); };

    FBookPreview = new TBookPreviewFrm(panBackground, FContext);
    FBookPreview->OnHidePreview = [this](TBookPreviewFrm*) { PreviewHidden(); };
    // The item comes by reference, so BookDownloaded can replace the preview's pointer once the
    // tiles have been rebuilt.
    FBookPreview->OnDownloadDone = [this](TBookPreviewFrm*, const QString& path, TReadingBookItem*& item) { BookDownloaded(path, item); };
    FBookPreview->OnReadBook = [this](TBookPreviewFrm*) { ReadBook(); };
    FBookPreview->OnRemoveBook = [this](TBookPreviewFrm*, const QString& path) { RemoveBook(path); };
    FBookPreview->hide();

    ltSort = new QWidget(this);
    ltSort->setObjectName(QStringLiteral("ltSort"));
    ltSort->installEventFilter(this);
    panSort = new TPaintedBox(ltSort, [](QPainter& p, const QRect& r) {
        p.fillRect(r, theme::reading::SortPanel.Q());
        p.setPen(theme::reading::SortInk.Q());
        p.setFont(ReadingFont(u"Segoe UI", 13, true));
        p.drawText(QRect(12, 0, r.width() - 24, 32), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("SORT"));
    });
    panSort->setObjectName(QStringLiteral("panSort"));
    ListOptions = new TOrvListControl(panSort);
    ListOptions->setObjectName(QStringLiteral("ListOptions"));
    ListOptions->SetFont(ReadingFont(u"Segoe UI", 15));
    ListOptions->SetShowNumber(true);
    ListOptions->SetAutoNumbering(false);
    ListOptions->SetShowLines(false);
    ListOptions->SetIcons(FCheckMarks);
    ListOptions->SetMinimumHeight(kSortRowHeight);
    // The number stored with a row is the sort key handed to SetSortBy, not the row's index: row 1
    // carries 2.
    ListOptions->AddItemData(QStringLiteral("Unsorted"), 0);
    ListOptions->AddItemData(QStringLiteral("By Title"), 2);
    ListOptions->OnMouseClicked = [this](QObject*, float x, float y, TShiftState) {
        ListOptionsMouseClicked(ListOptions->GetItemAt(x, y));
    };
    ltSort->hide();

    timeServer.SetEnabled(false);
    timeServer.SetInterval(30);
    timeServer.OnTimer = [this] { timeServerTimer(); };
    timeLoading.SetEnabled(false);
    timeLoading.SetInterval(5);
    timeLoading.OnTimer = [this] { timeLoadingTimer(); };

    // Must follow the creation of the widgets: it fills the image lists, touches both rows of
    // ListOptions and lays out the parts through Arrange.
    LoadResources();
    // The visible button offers the style not in use, so exactly one of the two shows.
    cmdViewCells->setVisible(FServerBooks->ViewStyle() != 0);
    cmdViewList->setVisible(FServerBooks->ViewStyle() == 0);
    // Stays disabled until ListDeviceBooks has run to its end.
    cmdBack->setEnabled(false);
    // Tests find the parts by their member names.
    NameParts({
        { panBackground, "panBackground" },
        { ltMain, "ltMain" },
        { panTop, "panTop" },
        { cmdBack, "cmdBack" },
        { picTitle, "picTitle" },
        { cmdSortBy, "cmdSortBy" },
        { cmdViewCells, "cmdViewCells" },
        { cmdViewList, "cmdViewList" },
        { panDevice, "panDevice" },
        { picSide, "picSide" },
        { ListDeviceLib, "ListDeviceLib" },
        { aniWaiting, "aniWaiting" },
        { ltBooks, "ltBooks" },
        { ltSort, "ltSort" },
        { panSort, "panSort" },
        { ListOptions, "ListOptions" },
    });
}

// The child widgets are deleted by the QWidget base destructor, after this class's own members are
// gone. Timers, downloads and tile callbacks that lead back here are therefore stopped or cleared
// first.
TKyBookLibFrm::~TKyBookLibFrm()
{
    timeServer.SetEnabled(false);
    timeLoading.SetEnabled(false);
    FBookPreview->StopDownloading();
    FServerBooks->StopLoading();
    for (TReadingBookItem* item : std::as_const(FDeviceItems))
        item->OnThumbnailDone = nullptr;
}

void TKyBookLibFrm::LoadResources()
{
    const TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    // Without a pack the images stay as they are, and the screen falls back to its plain
    // background.
    if (!pack)
        return;
    FDefaultCover = pack->GetBitmap(kDefaultCover);
    FBackground = pack->GetBitmap(kBackground);
    LoadImageList(*FTitleImage, *pack, kTitlePicture);
    // Set again because ReleaseResources detaches the picture from its list.
    picTitle->SetPicture(FTitleImage);
    LoadImageList(*FSideImage, *pack, kSidePicture);
    LoadImageList(*FCheckMarks, *pack, kCheckMarks);
    // The check mark shows on the chosen row only.
    ListOptions->GetListItem(0)->Number = 2;
    ListOptions->GetListItem(1)->Number = 1;
    // The title's and side picture's widths follow from the images just loaded, so the layout is
    // worked out again.
    Arrange();
}

void TKyBookLibFrm::ReleaseResources()
{
    FDefaultCover = QImage();
    picTitle->SetPicture(nullptr);
    FBookPreview->hide();
    FBookPreview->ReleaseResources();
}

void TKyBookLibFrm::ReloadResources()
{
    LoadResources();
    FServerBooks->SetDefaultCover(&FDefaultCover);
    FBookPreview->ReloadResources();
}

void TKyBookLibFrm::LoadBooks()
{
    FBookPreview->hide();
    ltMain->show();
    ListDeviceBooks();
}

// Rebuilds the strip from the folder's present content. It runs on LoadBooks and again after a
// download, so it first has to undo what an earlier run left pending: the timer, the cover queue,
// the current item and the old tiles.
void TKyBookLibFrm::ListDeviceBooks()
{
    timeLoading.SetEnabled(false);
    FDwlCoverList.clear();
    FCurrentItem = nullptr;
    for (TReadingBookItem* item : std::as_const(FDeviceItems)) {
        // deleteLater keeps an old tile alive until the event loop gets to it. With its callback
        // cleared, a cover finishing in that time can't remove the head of the new queue.
        item->OnThumbnailDone = nullptr;
        item->deleteLater();
    }
    FDeviceItems.clear();

    QWidget* strip = ListDeviceLib->widget();
    const QString folder = BooksFolder(FContext);
    const QFileInfoList files = folder.isEmpty() ? QFileInfoList()
                                                 : QDir(folder).entryInfoList({ QStringLiteral("*.oda") }, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!HasExtensionAscii(file.fileName(), u".oda"))
            continue;
        const int kind = CheckBookFile(FContext, file.fileName());
        if (kind == NoBook)
            continue;
        // Counted from accepted books, so rejected files leave no gap: the first tile is
        // "ibook_000", the next "ibook_001".
        const int n = int(FDeviceItems.size());
        auto* item = new TReadingBookItem(strip, FContext);
        item->setObjectName(QStringLiteral("ibook_") + QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')));
        item->SetCreatedTime(file.lastModified());
        item->SetHardDiskInfo(file.absoluteFilePath(), kind == AudioBook, n, &FDefaultCover);
        item->OnThumbnailDone = [this](TReadingBookItem*, int) { DeviceThumbnailDone(); };
        item->SetBookID(n);
        // Taps reach the strip, which finds the tile.
        item->setAttribute(Qt::WA_TransparentForMouseEvents);
        item->show();
        FDeviceItems << item;
    }
    // Tiles stand edge to edge: the third one starts at x = 220, and three of them make the strip
    // 330 wide.
    for (qsizetype i = 0; i < FDeviceItems.size(); ++i) {
        FDeviceItems[i]->SetBookIndex(int(i));
        FDeviceItems[i]->SetViewStyle(0);
        FDeviceItems[i]->SetBounds(float(kTileWidth * i), 0, kTileWidth, kTileHeight);
    }
    strip->resize(int(kTileWidth * FDeviceItems.size()), kTileHeight);
    // With no covers to wait for, the catalogue is requested at once, and the Tag of 1 keeps the
    // cover chain from requesting it again.
    if (FDeviceItems.isEmpty()) {
        FServerBooks->GetBooksOnServer();
        timeServer.Tag = 1;
    } else {
        // The whole queue is filled before the first load starts, since DeviceThumbnailDone takes
        // the head as the tile that has finished.
        for (TReadingBookItem* item : std::as_const(FDeviceItems))
            FDwlCoverList << item;
        FDwlCoverList.first()->LoadCover();
    }
    // The indicator stands for the listing alone; covers go on loading after it has gone.
    aniWaiting->SetEnabled(false);
    aniWaiting->hide();
    cmdBack->setEnabled(true);
}

// Advances the queue by one. With three tiles, the first call leaves two and starts timeLoading,
// and the third call leaves none and turns to the server.
void TKyBookLibFrm::DeviceThumbnailDone()
{
    if (!FDwlCoverList.isEmpty())
        FDwlCoverList.removeFirst();
    // A tile destroyed while waiting has become a null QPointer and would never report back, so it
    // is skipped here.
    while (!FDwlCoverList.isEmpty() && !FDwlCoverList.first())
        FDwlCoverList.removeFirst();
    if (FDwlCoverList.isEmpty()) {
        if (timeServer.Tag == 0)
            timeServer.SetEnabled(true);
    } else {
        // The next load starts from the timer, not from here, so it doesn't run nested inside the
        // finished tile's callback.
        timeLoading.SetEnabled(true);
    }
}

// Acts as a single shot by switching itself off. The queue is checked again because tiles may have
// gone during the interval; if none is left, this takes over the step to the server that
// DeviceThumbnailDone would have made.
void TKyBookLibFrm::timeLoadingTimer()
{
    timeLoading.SetEnabled(false);
    while (!FDwlCoverList.isEmpty() && !FDwlCoverList.first())
        FDwlCoverList.removeFirst();
    if (!FDwlCoverList.isEmpty())
        FDwlCoverList.first()->LoadCover();
    else if (timeServer.Tag == 0)
        timeServer.SetEnabled(true);
}

void TKyBookLibFrm::timeServerTimer()
{
    timeServer.SetEnabled(false);
    // This class never sets Tag back to 0, so later listings and covers don't start this timer
    // again.
    timeServer.Tag = 1;
    FServerBooks->GetBooksOnServer();
}

bool TKyBookLibFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ltSort && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // A press beside the panel closes it. ltSort spans the whole frame while open, so such a
        // press lands on it and not on the parts beneath.
        if (!panSort->geometry().contains(e->position().toPoint()))
            ltSort->hide();
        return false;
    }
    if (watched == ListDeviceLib->widget()) {
        // The strip's own coordinates already include the scroll.
        TGestureRecognizer& gestures = *FContext.Gestures;
        // The cast holds for mouse events alone, so the position is taken inside the mouse cases
        // and not before the switch.
        const auto at = [event] { return static_cast<QMouseEvent*>(event)->position(); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            gestures.MouseDown(float(at().x()), float(at().y()));
            return true;
        case QEvent::MouseMove:
            gestures.MouseMove(float(at().x()), float(at().y()));
            return true;
        case QEvent::MouseButtonRelease:
            // The recognizer has to see the release before JustTapped is asked, as the release is
            // what completes a tap.
            gestures.MouseUp(float(at().x()), float(at().y()));
            if (gestures.JustTapped())
                DeviceStripTapped(at());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TKyBookLibFrm::DeviceStripTapped(const QPointF& AContentPoint)
{
    for (TReadingBookItem* item : std::as_const(FDeviceItems)) {
        // Tile geometry is relative to the strip, the same coordinates as the point, so no scroll
        // offset is added.
        if (item->geometry().contains(AContentPoint.toPoint())) {
            ShowBookPreview(item, false);
            return;
        }
    }
}

// Chooses which copy of a book to preview. A server book whose title matches a device book, ASCII
// case aside, opens the device copy without a connection test.
void TKyBookLibFrm::ShowBookPreview(TReadingBookItem* AItem, bool AOnServer)
{
    if (!AItem)
        return;
    FCurrentItem = AItem;
    if (AOnServer) {
        TReadingBookItem* device = nullptr;
        for (TReadingBookItem* item : std::as_const(FDeviceItems)) {
            if (CompareTextAscii(item->Title(), AItem->Title()) == 0) {
                device = item;
                break;
            }
        }
        if (device) {
            FCurrentItem = device;
            FBookPreview->ShowPreview(device);
        } else {
            // The book's side files come from the server; offline there is nothing to show. The
            // connection test runs off the GUI thread.
            QPointer<TReadingBookItem> item(AItem);
            AskOnline(this, [this, item](bool online) {
                if (!online) {
                    FContext.MessageDialog(QStringLiteral("No internet connected."), mtInformation, mbOK);
                    return;
                }
                // Comparing with FCurrentItem lets the latest choice win: if A is tapped and then
                // B during the wait, A's answer opens nothing.
                if (item && item == FCurrentItem) {
                    FBookPreview->ShowServerItemPreview(item);
                    OpenPreview();
                }
            });
            // The preview is opened from the callback in this case, so the shared OpenPreview
            // below must not run yet.
            return;
        }
    } else {
        FBookPreview->ShowPreview(AItem);
    }
    OpenPreview();
}

// The preview and ltMain are siblings on panBackground, and one is hidden while the other shows;
// PreviewHidden reverses this.
void TKyBookLibFrm::OpenPreview()
{
    ltMain->hide();
    FBookPreview->setGeometry(panBackground->rect());
    FBookPreview->show();
    FBookPreview->raise();
}

void TKyBookLibFrm::PreviewHidden()
{
    FBookPreview->hide();
    ltMain->show();
}

// The relisting discards the existing tiles, so the preview's item has to be looked up afresh by
// its full path. If the new book isn't listed, both the preview's item and FCurrentItem end up
// null.
void TKyBookLibFrm::BookDownloaded(const QString& APath, TReadingBookItem*& ACurrentItem)
{
    ListDeviceBooks();
    ACurrentItem = nullptr;
    for (TReadingBookItem* item : std::as_const(FDeviceItems)) {
        if (CompareTextAscii(item->FileName(), APath) == 0) {
            ACurrentItem = item;
            break;
        }
    }
    FCurrentItem = ACurrentItem;
}

void TKyBookLibFrm::ReadBook()
{
    if (!FCurrentItem || !OnBookSelect)
        return;
    // Taken before the handler runs, so the name doesn't depend on what the handler does to the
    // current item.
    const QString file = QFileInfo(FCurrentItem->FileName()).fileName();
    OnBookSelect(this, file, false);
    hide();
    // Closing goes the same way as the back button, so downloads stop and OnBookClose follows
    // OnBookSelect.
    cmdBackClick();
}

void TKyBookLibFrm::RemoveBook(const QString& APath)
{
    // The owner is told first, while the files still exist.
    if (OnBookRemove)
        OnBookRemove(this, APath, false);
    const QFileInfo info(APath);
    // For "/books/tales.oda" the base is "/books/tales", so the ".odm" and ".erv" files of the
    // same name go too. Those not present are passed over.
    const QString base = info.path() + u'/' + info.completeBaseName();
    for (const QString& file : { APath, base + QStringLiteral(".odm"), base + QStringLiteral(".erv") }) {
        if (QFileInfo::exists(file))
            QFile::remove(file);
    }
    if (TReadingBookItem* item = FCurrentItem) {
        // The tile leaves both lists before its deletion is scheduled, so neither a tap nor the
        // cover chain can reach it.
        FDeviceItems.removeAll(item);
        FDwlCoverList.removeAll(item);
        item->OnThumbnailDone = nullptr;
        item->hide();
        item->deleteLater();
    }
    FCurrentItem = nullptr;
    PreviewHidden();
    // Once the book open in the reader is removed, there is nothing to go back to.
    if (CompareTextAscii(APath, OpeningBook) == 0)
        cmdBack->setEnabled(false);
}

void TKyBookLibFrm::ShowBack(bool AShow) { cmdBack->setVisible(AShow); }

void TKyBookLibFrm::cmdBackClick()
{
    FBookPreview->StopDownloading();
    hide();
    if (OnBookClose)
        OnBookClose(this);
}

void TKyBookLibFrm::cmdSortByClick()
{
    if (ltSort->isVisible()) {
        ltSort->hide();
        return;
    }
    ltSort->setGeometry(rect());
    // A heading of 32, two rows of 36 and a margin of 8 give 112; the list gets the 80 below the
    // heading. Another row needs the factor 2 raised.
    const int h = 32 + 2 * kSortRowHeight + 8;
    panSort->setGeometry(width() - kSortWidth - 8, kTopHeight, kSortWidth, h);
    ListOptions->SetBounds(0, 32, kSortWidth, float(h - 32));
    ltSort->show();
    ltSort->raise();
}

void TKyBookLibFrm::ListOptionsMouseClicked(int ARow)
{
    // Covers a click that hits no row.
    if (ARow < 0 || ARow >= ListOptions->Count())
        return;
    FServerBooks->SetSortBy(ListOptions->GetItemData(ARow));
    for (int i = 0; i < ListOptions->Count(); ++i) {
        // The Number doubles as the mark: 2 on the chosen row and 1 on the others, matching the
        // state LoadResources sets for "Unsorted".
        ListOptions->GetListItem(i)->Number = i == ARow ? 2 : 1;
        ListOptions->GetListItem(i)->ClearCache();
    }
    ListOptions->update();
    ltSort->hide();
}

// Swaps the two buttons together with the style, as cmdViewListClick does the other way round, to
// keep one of them visible.
void TKyBookLibFrm::cmdViewCellsClick()
{
    ltSort->hide();
    cmdViewCells->hide();
    cmdViewList->show();
    FServerBooks->SetViewStyle(0);
}

void TKyBookLibFrm::cmdViewListClick()
{
    ltSort->hide();
    cmdViewList->hide();
    cmdViewCells->show();
    FServerBooks->SetViewStyle(1);
}

// Places the parts from the current size and the loaded images. It runs on each resize and after
// LoadResources, so it must cope with images that are still empty and with a very small frame.
void TKyBookLibFrm::Arrange()
{
    const int w = width();
    const int h = height();
    panBackground->setGeometry(rect());
    ltMain->setGeometry(rect());
    panTop->setGeometry(0, 0, w, kTopHeight);
    cmdBack->SetBounds(10, 10, 96, 36);
    const int titleH = 40;
    // Keeps the picture's proportions at height 40: an image of 400 by 80 becomes 200 wide. The
    // height test also prevents a division by zero.
    const int titleW = FTitleImage->Height() > 0 ? FTitleImage->Width() * titleH / FTitleImage->Height() : 200;
    // Centred, but never left of 116, which is the back button's right edge at 106 plus a gap of
    // 10. With w = 400 and a title 200 wide, the centre would give 100, so 116 is used.
    picTitle->SetBounds(float(std::max(116, (w - titleW) / 2)), 8, float(titleW), titleH);
    // Both view buttons take the same place, since one of them is hidden.
    cmdViewCells->SetBounds(float(w - 54), 10, 44, 36);
    cmdViewList->SetBounds(float(w - 54), 10, 44, 36);
    cmdSortBy->SetBounds(float(w - 54 - 80), 10, 72, 36);
    panDevice->setGeometry(0, kTopHeight, w, kDeviceHeight);
    const int sideW = FSideImage->Height() > 0 ? FSideImage->Width() * (kDeviceHeight - 10) / FSideImage->Height() : 0;
    picSide->SetBounds(4, 5, float(sideW), float(kDeviceHeight - 10));
    ListDeviceLib->setGeometry(sideW + 12, 4, std::max(0, w - sideW - 16), kDeviceHeight - 4);
    aniWaiting->setGeometry(w / 2 - 24, kDeviceHeight / 2 - 24, 48, 48);
    // The shelf gets what is left under the 226 of the top bar and device strip; a lower frame
    // gives it height 0, not a negative one.
    ltBooks->setGeometry(0, kTopHeight + kDeviceHeight, w, std::max(0, h - kTopHeight - kDeviceHeight));
    FServerBooks->setGeometry(ltBooks->rect());
    FBookPreview->setGeometry(rect());
    // A hidden sort layer is skipped, as cmdSortByClick places it on opening.
    if (ltSort->isVisible()) {
        ltSort->setGeometry(rect());
        panSort->move(w - kSortWidth - 8, kTopHeight);
    }
}

void TKyBookLibFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}
