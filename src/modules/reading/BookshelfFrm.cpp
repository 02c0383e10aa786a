/*
 * Fills a scrolling shelf with a tile for each book, from the server's catalogue or from a folder
 * on the device, and reports a tapped tile through OnShowPreview. FItems holds the tiles in the
 * order shown, and FDwlCoverList is the queue of those waiting for a thumbnail. Thumbnails load
 * one after another: the first in the queue works, and its OnThumbnailDone takes it off and starts
 * the next. Code that deletes a tile must therefore take it out of both lists and stop its
 * transfer.
 */
#include "modules/reading/BookshelfFrm.h"

#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/GestureRecognizer.h"
#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "modules/reading/BookCatalogue.h"
#include "modules/reading/BookFetch.h"
#include "modules/reading/BookFiles.h"
#include "modules/reading/BookScrollBox.h"
#include "modules/reading/ReadingBookItem.h"
#include "modules/reading/ReadingParts.h"
#include "shell/Common.h"
#include "platform/Workers.h"
#include "shell/ScreenContext.h"
#include "shell/SplashParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kCellWidth = 150;
constexpr int kCellHeight = 220;
constexpr int kRowGap = 16;
constexpr int kTopGap = 8;
constexpr int kRowHeight = 44;
constexpr int kLoadCoverMs = 10;

QLabel* ErrorLabel(QWidget* parent, const QString& text, int pixels, bool bold)
{
    QLabel* label = NewFormLabel(parent, text, u"Segoe UI", pixels, Qt::white, bold);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QString ServerBooksUrl()
{
    return GetServerUrl(QStringLiteral("Books/"));
}

} // namespace

TBookshelfFrm::TBookshelfFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("Bookshelf"));
    ListBooks = new TBookScrollBox(this);
    ListBooks->setObjectName(QStringLiteral("ListBooks"));
    // The box's width decides the number of columns, so each resize of it arranges the tiles anew.
    ListBooks->OnResize = [this] { Arrange(); };
    ListBooks->OnMouseDown = [this](const QPointF& p) { ListBooksMouseDown(p); };
    ListBooks->OnMouseMove = [this](const QPointF& p) { ListBooksMouseMove(p); };
    ListBooks->OnMouseUp = [this](const QPointF& p) { ListBooksMouseUp(p); };

    ltServerError = new QWidget(this);
    ltServerError->setObjectName(QStringLiteral("ltServerError"));
    lbError = ErrorLabel(ltServerError, QStringLiteral("Cannot access server!"), 22, true);
    Label4 = ErrorLabel(ltServerError, QStringLiteral("(Bạn cần kết nối internet để tải sách)"), 15, false);
    cmdRetry = NewPillButton(ltServerError, QString(), QStringLiteral("RETRY"), theme::ActionPill);
    cmdRetry->setObjectName(QStringLiteral("cmdRetry"));
    cmdRetry->OnClick = [this](TControl*) { cmdRetryClick(); };
    ltServerError->hide();

    aniWaiting = new TActivityIndicator(this);
    // Runs from the start, until tiles or the error panel take its place.
    aniWaiting->SetEnabled(true);

    timeLoadCover.SetEnabled(false);
    timeLoadCover.SetInterval(kLoadCoverMs);
    timeLoadCover.OnTimer = [this] { timeLoadCoverTimer(); };
    // Tests find the parts by their member names.
    NameParts({
        { ListBooks, "ListBooks" },
        { ltServerError, "ltServerError" },
        { lbError, "lbError" },
        { Label4, "Label4" },
        { cmdRetry, "cmdRetry" },
        { aniWaiting, "aniWaiting" },
    });
}

// The timer and the tiles' transfers stop while the form is still whole, because their callbacks
// capture it. The tiles themselves are deleted with their parent widget.
TBookshelfFrm::~TBookshelfFrm()
{
    timeLoadCover.SetEnabled(false);
    for (TReadingBookItem* item : FItems)
        item->StopDownloading();
}

// Kept in the screen context and not in the form, so another shelf made with the same context
// takes it over. 0 is the grid; Arrange treats other values as the list.
int TBookshelfFrm::ViewStyle() const
{
    return FContext.Entry<TBookshelfRunState>().ViewStyle;
}

void TBookshelfFrm::SetDefaultCover(const QImage* ACover)
{
    // Keeps the pointer for tiles made later, not a copy, so the picture must stay alive as long
    // as the shelf uses it.
    FDefaultCover = ACover;
    for (TReadingBookItem* item : FItems)
        item->SetDefaultCover(ACover);
}

// Does nothing while there are tiles or a fetch is on its way. A catalogue already held in
// FServerList builds the tiles without asking the server again.
void TBookshelfFrm::GetBooksOnServer()
{
    if (!FItems.isEmpty() || FFetching)
        return;
    FOnServer = true;
    FSortBy = 0;
    if (!FServerList.isEmpty()) {
        BuildTiles();
        return;
    }
    FFetching = true;
    // A fresh probe is asked for only after cmdRetryClick, which raises the flag; it is lowered
    // right after this one use.
    AskOnline(this, [this](bool online) { CatalogueReady(online); }, FFreshProbe ? EProbe::Fresh : EProbe::Kept);
    FFreshProbe = false;
}

void TBookshelfFrm::CatalogueReady(bool online)
{
    // Being offline takes the same path as a failed fetch, so CatalogueArrived can fall back on
    // the cache.
    if (!online)
        return CatalogueArrived(Result<QString>::Fail(TReadError::Io, 0, QStringLiteral("offline")));
    // A slow server would hold the window for the whole of the fetch's time-out.
    QPointer<TBookshelfFrm> guard(this);
    // The worker touches no member of the form and only carries the guard along. The result is
    // posted to the application object, which outlives the form, and the guard is tested on the
    // GUI thread, where the form cannot go between test and call.
    RunOffGuiThread([guard] {
        const Result<QString> text = FetchCatalogue();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, text] {
            if (guard)
                guard->CatalogueArrived(text);
        }, Qt::QueuedConnection);
    });
}

// Prefers the fetched text, then the cached one, and shows the error panel only when both fail.
void TBookshelfFrm::CatalogueArrived(Result<QString> text)
{
    FFetching = false;
    // Noted before the cache may replace text, so that a cached catalogue is not written back to
    // the cache.
    const bool fetched = text.ok();
    if (!text)
        text = ReadCatalogueCache(BooksFolder(FContext));
    if (!text) {
        ShowServerError();
        return;
    }
    FServerList = *text;
    // Only a catalogue that came and read line by line replaces the cache. A failed cache write
    // costs only the next offline visit.
    if (fetched)
        (void)WriteCatalogueCache(BooksFolder(FContext), FServerList);
    BuildTiles();
}

void TBookshelfFrm::ShowServerError()
{
    aniWaiting->SetEnabled(false);
    aniWaiting->hide();
    ListBooks->hide();
    ltServerError->show();
    ltServerError->raise();
}

void TBookshelfFrm::cmdRetryClick()
{
    ltServerError->hide();
    ListBooks->show();
    aniWaiting->show();
    aniWaiting->SetEnabled(true);
    // GetBooksOnServer returns early while there are tiles and skips the fetch while it holds a
    // catalogue, so both are emptied first.
    FServerList.clear();
    ClearTiles();
    FFreshProbe = true;
    GetBooksOnServer();
}

// The timer and the queue are cleared before the tiles, so no later tick asks a deleted tile for
// its picture.
void TBookshelfFrm::ClearTiles()
{
    timeLoadCover.SetEnabled(false);
    FDwlCoverList.clear();
    FCurrentItem = nullptr;
    for (TReadingBookItem* item : std::as_const(FItems)) {
        item->StopDownloading();
        delete item;
    }
    FItems.clear();
}

void TBookshelfFrm::BuildTiles()
{
    const QStringList lines = CatalogueLines(FServerList);
    ClearTiles();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        auto* item = new TReadingBookItem(ListBooks->Content(), FContext);
        // The name and the server index count catalogue lines, the book ID counts tiles. With a
        // book, a blank line and a second book, the second gets "bookitem_002" and index 2, but ID
        // 1.
        item->setObjectName(QStringLiteral("bookitem_") + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')));
        item->SetServerInfo(lines[i], int(i), FDefaultCover);
        item->OnThumbnailDone = [this](TReadingBookItem*, int) { ServerThumbnailDone(); };
        item->SetBookID(int(FItems.size()));
        item->show();
        FItems << item;
    }
    Arrange();
    QueueThumbnails();
    aniWaiting->SetEnabled(false);
    aniWaiting->hide();
}

void TBookshelfFrm::QueueThumbnails()
{
    FDwlCoverList.clear();
    for (TReadingBookItem* item : std::as_const(FItems))
        FDwlCoverList << item;
    if (!FDwlCoverList.isEmpty())
        timeLoadCover.SetEnabled(true);
}

void TBookshelfFrm::timeLoadCoverTimer()
{
    // Fires once per thumbnail; ServerThumbnailDone switches it on again for the next.
    timeLoadCover.SetEnabled(false);
    while (!FDwlCoverList.isEmpty() && !FDwlCoverList.first())
        FDwlCoverList.removeFirst();
    if (FDwlCoverList.isEmpty())
        return;
    if (FOnServer)
        FDwlCoverList.first()->DownloadThumbnail(ServerBooksUrl());
    else
        FDwlCoverList.first()->LoadCover();
}

// The finished tile is taken to be the first in the queue, so no more than one may load at a time.
// In the list style the queue rests until SetViewStyle goes back to the grid.
void TBookshelfFrm::ServerThumbnailDone()
{
    if (!FDwlCoverList.isEmpty())
        FDwlCoverList.removeFirst();
    if (!FDwlCoverList.isEmpty() && ViewStyle() == 0)
        timeLoadCover.SetEnabled(true);
}

// Works like ServerThumbnailDone, but starts the next tile directly and not through the timer.
void TBookshelfFrm::DeviceThumbnailDone()
{
    if (!FDwlCoverList.isEmpty())
        FDwlCoverList.removeFirst();
    if (!FDwlCoverList.isEmpty() && ViewStyle() == 0 && FDwlCoverList.first())
        FDwlCoverList.first()->LoadCover();
}

void TBookshelfFrm::GetBooksOnDevice(TPathAlias* AAlias)
{
    FOnServer = false;
    ClearTiles();
    const QString folder = AAlias ? AAlias->GetFullPath(QString()) : QString();
    // An empty path is caught here, because QDir would take it for the current directory. The
    // shelf is then empty.
    const QFileInfoList files = folder.isEmpty() ? QFileInfoList() : QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!HasExtensionAscii(file.fileName(), u".oda"))
            continue;
        // The extension alone does not make a book: a file whose table is of no known kind gets no
        // tile.
        const int kind = CheckBookTable(file.absoluteFilePath(), QString());
        if (kind == NoBook)
            continue;
        const int n = int(FItems.size());
        auto* item = new TReadingBookItem(ListBooks->Content(), FContext);
        item->setObjectName(QStringLiteral("ibook_") + QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')));
        item->SetCreatedTime(file.lastModified());
        item->SetHardDiskInfo(file.absoluteFilePath(), kind == AudioBook, n, FDefaultCover);
        item->OnThumbnailDone = [this](TReadingBookItem*, int) { DeviceThumbnailDone(); };
        item->SetBookID(n);
        item->show();
        FItems << item;
    }
    FSortBy = 1;
    // The stable sort keeps the folder's order by name for books that compare as equal.
    std::stable_sort(FItems.begin(), FItems.end(), TBookCompare(FSortBy));
    Renumber();
    Arrange();
    FDwlCoverList.clear();
    for (TReadingBookItem* item : std::as_const(FItems))
        FDwlCoverList << item;
    if (!FDwlCoverList.isEmpty())
        FDwlCoverList.first()->LoadCover();
    aniWaiting->SetEnabled(false);
    aniWaiting->hide();
}

// Rewrites the index, which is the tile's place in FItems; the book ID given at creation stays. It
// has to follow each sort or removal, since DeleteBookOfIndex finds a tile by that place.
void TBookshelfFrm::Renumber()
{
    for (qsizetype i = 0; i < FItems.size(); ++i)
        FItems[i]->SetBookIndex(int(i));
}

void TBookshelfFrm::Arrange()
{
    if (FItems.isEmpty())
        return;
    const int width = ListBooks->width();
    if (ViewStyle() == 0) {
        // A width of 500 gives 3 columns with a pitch of 166.7, so each tile stands 8.3 in from
        // its column's edge. Seven tiles make (7 + 2) / 3 = 3 rows and a content height of 8 + 3 *
        // 236 = 716. A shelf narrower than a tile still has one column.
        const int columns = std::max(1, width / kCellWidth);
        const double pitch = double(width) / columns;
        double x = 0;
        int y = kTopGap;
        for (TReadingBookItem* item : std::as_const(FItems)) {
            item->SetViewStyle(0);
            item->SetBounds(float(x + (pitch - kCellWidth) / 2), float(y), kCellWidth, kCellHeight);
            x += pitch;
            // Compared with a little room: the pitch times the columns may fall a hair short.
            if (x + 0.5 >= width) {
                x = 0;
                y += kCellHeight + kRowGap;
            }
        }
        const int rows = (int(FItems.size()) + columns - 1) / columns;
        ListBooks->SetContentHeight(kTopGap + rows * (kCellHeight + kRowGap));
    } else {
        int y = 0;
        for (TReadingBookItem* item : std::as_const(FItems)) {
            item->SetViewStyle(1);
            item->SetBounds(0, float(y), float(width), kRowHeight);
            y += kRowHeight;
        }
        ListBooks->SetContentHeight(y);
    }
}

void TBookshelfFrm::SetViewStyle(int AStyle)
{
    if (AStyle == ViewStyle())
        return;
    FContext.Entry<TBookshelfRunState>().ViewStyle = AStyle;
    Arrange();
    // Takes up the thumbnails that were left waiting while the list was shown.
    if (!FDwlCoverList.isEmpty() && ViewStyle() == 0)
        timeLoadCover.SetEnabled(true);
}

void TBookshelfFrm::SetSortBy(int ASortBy)
{
    if (ASortBy == FSortBy)
        return;
    FSortBy = ASortBy;
    std::stable_sort(FItems.begin(), FItems.end(), TBookCompare(FSortBy));
    Renumber();
    Arrange();
}

// A thumbnail already on its way is not stopped; when it reports, it finds the queue empty and
// starts nothing.
void TBookshelfFrm::StopLoading()
{
    timeLoadCover.SetEnabled(false);
    FDwlCoverList.clear();
}

TReadingBookItem* TBookshelfFrm::BookIsInList(const QString& ATitle) const
{
    for (TReadingBookItem* item : FItems) {
        if (SameTextAscii(item->Title(), ATitle))
            return item;
    }
    return nullptr;
}

TReadingBookItem* TBookshelfFrm::BookOfFile(const QString& AFileName) const
{
    for (TReadingBookItem* item : FItems) {
        if (SameTextAscii(item->FileName(), AFileName))
            return item;
    }
    return nullptr;
}

void TBookshelfFrm::DeleteBookOfIndex(int AIndex)
{
    if (AIndex < 0 || AIndex >= FItems.size())
        return;
    TReadingBookItem* item = FItems.takeAt(AIndex);
    // Asked before removeAll, which takes the tile off the queue and the answer with it.
    const bool wasFetching = !FDwlCoverList.isEmpty() && FDwlCoverList.first() == item;
    FDwlCoverList.removeAll(item);
    item->StopDownloading();
    delete item;
    // The tile whose thumbnail was on its way will not report; the next one starts instead.
    if (wasFetching && !FDwlCoverList.isEmpty() && ViewStyle() == 0)
        timeLoadCover.SetEnabled(true);
    Renumber();
    Arrange();
}

void TBookshelfFrm::ListBooksMouseDown(const QPointF& p)
{
    (*FContext.Gestures).MouseDown(float(p.x()), float(p.y()));
}

void TBookshelfFrm::ListBooksMouseMove(const QPointF& p)
{
    (*FContext.Gestures).MouseMove(float(p.x()), float(p.y()));
}

void TBookshelfFrm::ListBooksMouseUp(const QPointF& p)
{
    TGestureRecognizer& gestures = *FContext.Gestures;
    // The recogniser has to see the release before it can tell a tap from a drag.
    gestures.MouseUp(float(p.x()), float(p.y()));
    if (!gestures.JustTapped())
        return;
    for (TReadingBookItem* item : std::as_const(FItems)) {
        // Both the point and the tiles' bounds are in content coordinates, so the scroll position
        // needs no correction.
        if (item->BoundsRect().contains(p)) {
            FCurrentItem = item;
            if (OnShowPreview)
                OnShowPreview(this, item, FOnServer);
            return;
        }
    }
}

void TBookshelfFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Arrange is not called here, as the box's own resize reaches it through OnResize.
    ListBooks->setGeometry(rect());
    ltServerError->setGeometry(rect());
    const int w = width();
    const int top = std::max(0, height() / 2 - 80);
    lbError->setGeometry(16, top, std::max(0, w - 32), 32);
    Label4->setGeometry(16, top + 36, std::max(0, w - 32), 44);
    cmdRetry->SetBounds(float(w - 120) / 2, float(top + 92), 120, 44);
    aniWaiting->setGeometry(w / 2 - 24, height() / 2 - 24, 48, 48);
    // Raised so that ListBooks, which fills the whole form, does not cover it.
    aniWaiting->raise();
}

void TBookshelfFrm::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), theme::reading::ShelfGround.Q());
}
