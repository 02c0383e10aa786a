/*
 * Fills, lays out and paints one book tile, and gets its thumbnail, cover picture and
 * introduction. SetHardDiskInfo or SetServerInfo comes first, since the file name it stores is
 * what the later loads and downloads work from. A thumbnail is then made from the book table
 * (LoadCover) or taken from the books folder or the server (DownloadThumbnail). Both routes end by
 * raising OnThumbnailDone, even when no picture came, so that a caller working through a queue of
 * tiles can move on. The three downloads share FContinueDownload: once StopDownloading clears it,
 * a late arrival is dropped without an event.
 */
#include "modules/reading/ReadingBookItem.h"

#include "foundation/GeneralTypes.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "foundation/ODFObj.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/MemoTexts.h"
#include "modules/reading/BookCatalogue.h"
#include "modules/reading/BookFiles.h"
#include "modules/reading/ReadingParts.h"
#include "platform/Rounding.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/ScreenContext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kCellWidth = 150;
constexpr int kCellHeight = 200;
constexpr int kCoverHeight = 150;
constexpr QSize kThumbnailBox(100, 150);
// The title's height under a cover: a device thumbnail's and a server thumbnail's.
constexpr int kDeviceTitleHeight = 44;
// Measured up from the tile's bottom edge: in a tile 200 high, the title starts at 136 for a
// server thumbnail and at 156 for a device one.
constexpr int kServerTitleHeight = 64;
constexpr int kListMargin = 16;
// What a side file may weigh; the content server's are far smaller.
constexpr qint64 kMaxThumbnailBytes = 4 << 20;
// The cap for the introduction and the full cover, 16777216 bytes; thumbnails, stored or fetched,
// are held to 4194304.
constexpr qint64 kMaxSideFileBytes = 16 << 20;

QLabel* NewLabel(QWidget* parent, const QFont& font, QColor colour, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(align);
    // A label is a widget of its own and would otherwise take the press before the shelf under the
    // tile could see it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A thumbnail is kept and shown only whole: a reply cut short decodes too, half of it grey.
QImage DecodeBytes(const QByteArray& bytes)
{
    return DecodeWholeImageData(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
}

QImage DecodeStoredThumbnail(const QString& path)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is not pulled into memory. The null
    // image returned makes DownloadThumbnail fetch the picture instead.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxThumbnailBytes)
        return {};
    return DecodeBytes(file.readAll());
}

} // namespace

// The smaller of the two ratios wins, so both sides fit: a 600 x 800 cover scales by 100/600 to
// 100 x 133. Small covers are enlarged, 50 x 50 becoming 100 x 100. A very flat one keeps at least
// one pixel: 2000 x 4 would round to a height of 0 and gets 1. An empty size is returned for a
// null cover, which MakeThumbnail takes as nothing to draw.
QSize ThumbnailSize(QSize ACover)
{
    if (ACover.width() <= 0 || ACover.height() <= 0)
        return {};
    const double scale = std::min(double(kThumbnailBox.width()) / ACover.width(), double(kThumbnailBox.height()) / ACover.height());
    return QSize(std::max(1, RoundHalfEven(ACover.width() * scale)), std::max(1, RoundHalfEven(ACover.height() * scale)));
}

TReadingBookItem::TReadingBookItem(QWidget* AOwner, TScreenContext& AContext)
    : TControl(AOwner)
    , FContext(AContext)
{
    // Presses go to the shelf under the tile, which tells taps from scrolls.
    SetHitTest(false);
    lbTitle = NewLabel(this, ReadingFont(u"MyriadProCond", 17, true), Qt::white, Qt::AlignCenter);
    lbTitle->setWordWrap(true);
    ltViewList = new QWidget(this);
    ltViewList->setAttribute(Qt::WA_TransparentForMouseEvents);
    ltViewList->hide();
    lbTitle2 = NewLabel(ltViewList, ReadingFont(u"MyriadProCond", 17, true), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    lbInfo = NewLabel(ltViewList, ReadingFont(u"Segoe UI", 13, false), theme::reading::ItemInfoInk.Q(), Qt::AlignRight | Qt::AlignVCenter);
    // Resize and PlaceTitle use the labels through their pointers, so the parts are made before
    // the tile gets its size.
    SetBounds(0, 0, kCellWidth, kCellHeight);
    // Tests find the parts by their member names.
    NameParts({
        { lbTitle, "lbTitle" },
        { ltViewList, "ltViewList" },
        { lbInfo, "lbInfo" },
        { lbTitle2, "lbTitle2" },
    });
}

TReadingBookItem::~TReadingBookItem() = default;

void TReadingBookItem::ShowInfo()
{
    lbInfo->setText(BookStyle() + QStringLiteral(" (") + FDataSizeInfo + u')');
    ShowListTitle();
}

void TReadingBookItem::ShowListTitle()
{
    // A title longer than its row ends in an ellipsis rather than cut through a letter.
    const QString title = QLocale().toUpper(FTitle);
    // The cut depends on the label's present width, so Resize calls this again. FTitle keeps the
    // full text, and a wider row shows more of it.
    lbTitle2->setText(lbTitle2->fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, lbTitle2->width())));
    lbTitle2->setToolTip(title);
}

void TReadingBookItem::SetHardDiskInfo(const QString& APath, bool AAudio, int AIndex, const QImage* ADefaultCover)
{
    FFileName = APath;
    FAudioBook = AAudio;
    FIndex = AIndex;
    FDefaultCover = ADefaultCover;
    TODFObj table;
    table.SetFilename(APath);
    table.SetActive(true);
    // A table that does not open leaves the title as it was; the tile still gets its path, kind
    // and index.
    if (table.Active()) {
        table.ODF()->Go(1);
        FTitle = table.ODF()->GetStringValue(u"Title");
    }
    ShowInfo();
    // The cover carries the title.
    lbTitle->clear();
    update();
}

void TReadingBookItem::SetServerInfo(const QString& ALine, int AIndex, const QImage* ADefaultCover)
{
    // At least four fields parted by backslashes are needed; "a\b\c" has three and is passed over.
    // Such a tile still gets its index and default cover below, and with no file name set its
    // DownloadThumbnail ends at once.
    if (ALine.trimmed().split(u'\\').size() >= 4) {
        const TBookEntry entry = ParseCatalogueLine(ALine);
        FTitle = entry.Title;
        FAudioBook = entry.AudioBook;
        FFileName = entry.FileName;
        FDataSizeInfo = entry.SizeText;
        lbTitle->setText(QLocale().toUpper(FTitle));
        ShowInfo();
    }
    FIndex = AIndex;
    SetDefaultCover(ADefaultCover);
}

void TReadingBookItem::SetCreatedTime(const QDateTime& ATime)
{
    // Fixed width with the largest unit first, so comparing the texts orders the times. Without an
    // AM/PM mark "hh" runs from 00 to 23, which puts 09:05 before 13:00.
    FCreateTime = ATime.toString(QStringLiteral("yyyyMMdd hh:mm:ss"));
}

void TReadingBookItem::SetDefaultCover(const QImage* ACover)
{
    // The pointer is kept, not the picture, so the image must outlive its use by the tile.
    FDefaultCover = ACover;
    update();
}

QString TReadingBookItem::BookStyle() const
{
    return FAudioBook ? QStringLiteral("Audio Book") : QStringLiteral("Normal Book");
}

const QImage* TReadingBookItem::Cover() const
{
    // Points into the tile or at the lent image, so the result is not to be kept past the tile's
    // life or a change of cover.
    return FCover.isNull() ? FDefaultCover : &FCover;
}

QImage TReadingBookItem::GetJPEGCover() const
{
    TODFObj table;
    table.SetFilename(FFileName);
    table.SetActive(true);
    if (!table.Active())
        return {};
    // A damaged cover reads as none, and the book shows the default one.
    Result<QImage> cover = ReadMemoBitmap(&table, 1, QStringLiteral("Contents"));
    return cover ? std::move(cover).value() : QImage();
}

void TReadingBookItem::LoadCover()
{
    // With a thumbnail already there, OnThumbnailDone is raised inside this call; otherwise it
    // comes on a later turn. A handler has to cope with both.
    if (HasThumbnail()) {
        FinishThumbnail(kDeviceTitleHeight);
        return;
    }
    // Made on a later turn, so that a whole strip of tiles shows before the first cover decodes.
    QMetaObject::invokeMethod(this, [this] {
        // The tile is the context object of the queued call, so Qt drops the call if the tile is
        // destroyed first.
        MakeThumbnail();
        FinishThumbnail(kDeviceTitleHeight);
    }, Qt::QueuedConnection);
}

void TReadingBookItem::MakeThumbnail()
{
    const QImage cover = GetJPEGCover();
    const QSize size = ThumbnailSize(cover.size());
    // FCover stays null here, yet LoadCover still goes on to FinishThumbnail, so a book without a
    // cover does not hold up the tiles behind it.
    if (size.isEmpty())
        return;
    QImage thumbnail(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and a cover with transparent parts would let them show
    // through.
    thumbnail.fill(Qt::transparent);
    QPainter p(&thumbnail);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), cover);
    // Painting ends before the image is shared with FCover; copying a QImage that is still being
    // painted on makes a deep copy.
    p.end();
    FCover = thumbnail;
}

// Without a thumbnail the title keeps its place over the default cover, but the event is raised
// all the same. It comes last, when the tile's own state is settled, because the handler may start
// further work.
void TReadingBookItem::FinishThumbnail(int ATitleHeight)
{
    if (HasThumbnail()) {
        FTitleAtBottom = ATitleHeight;
        PlaceTitle();
    }
    update();
    if (OnThumbnailDone)
        OnThumbnailDone(this, FIndex);
}

void TReadingBookItem::DownloadThumbnail(const QString& ABaseUrl)
{
    if (HasThumbnail()) {
        if (OnThumbnailDone)
            OnThumbnailDone(this, FIndex);
        return;
    }
    FThumbFetch.Abandon();
    // A tile whose catalogue line named no usable file shows with the default cover.
    if (FFileName.isEmpty()) {
        FinishThumbnail(kServerTitleHeight);
        return;
    }
    const QString folder = BooksFolder(FContext);
    const QString stored = folder + FFileName + QStringLiteral("_tb.jpg");
    // With an empty folder the path would be a bare file name, looked up in the current directory.
    // A stored file that does not decode falls through to the download, and a good reply is then
    // stored under the same name.
    if (!folder.isEmpty() && QFile::exists(stored)) {
        FCover = DecodeStoredThumbnail(stored);
        if (HasThumbnail()) {
            FinishThumbnail(kServerTitleHeight);
            return;
        }
    }
    FThumbFetch.Start(ABaseUrl + FFileName + QStringLiteral("_tb.jpg"), FContinueDownload,
        [this](TBookFetch& fetch) { ThumbnailArrived(fetch); }, {}, nullptr, kMaxThumbnailBytes);
}

void TReadingBookItem::ThumbnailArrived(TBookFetch& fetch)
{
    if (!FContinueDownload) {
        fetch.Reset();
        return;
    }
    if (fetch.Whole()) {
        const QByteArray bytes = fetch.Bytes();
        FCover = DecodeBytes(bytes);
        const QString folder = BooksFolder(FContext);
        // Kept as it came, so that the next visit needs no download.
        if (HasThumbnail() && !folder.isEmpty())
            KeepSideFile(folder + FFileName + QStringLiteral("_tb.jpg"), bytes);
    }
    // The fetch is released before the event, since a handler may call DownloadThumbnail again and
    // that uses the same FThumbFetch. A failed or undecodable reply also gets here and ends with
    // the default cover.
    fetch.Reset();
    FinishThumbnail(kServerTitleHeight);
}

void TReadingBookItem::DownloadIntroduction(const QString& ABaseUrl, TDocumentView* AView)
{
    FIntroFetch.Abandon();
    // Held through a QPointer: if the view is destroyed while the download runs, the pointer turns
    // null and the text is dropped on arrival.
    FIntroDoc = AView;
    if (FFileName.isEmpty()) {
        if (OnFinishIntro)
            OnFinishIntro(this);
        return;
    }
    // The address is built now and captured by value, because ABaseUrl is a reference that may be
    // gone when the answer comes.
    AskOnline(this, [this, url = ABaseUrl + FFileName + QStringLiteral(".pfd")](bool online) {
        if (!online) {
            if (OnFinishIntro)
                OnFinishIntro(this);
            return;
        }
        FIntroFetch.Start(url, FContinueDownload, [this](TBookFetch& fetch) { IntroductionArrived(fetch); }, {},
            nullptr, kMaxSideFileBytes);
    });
}

void TReadingBookItem::IntroductionArrived(TBookFetch& fetch)
{
    if (!FContinueDownload) {
        fetch.Reset();
        return;
    }
    // Whatever becomes of the text, OnFinishIntro follows below, so it tells that the download
    // ended and not that it succeeded.
    if (fetch.Whole() && FIntroDoc) {
        const QByteArray bytes = fetch.Bytes();
        // An introduction that does not read keeps the view's last one, with its message over it.
        LoadEditorFromBuffer(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))), FIntroDoc);
    }
    fetch.Reset();
    if (OnFinishIntro)
        OnFinishIntro(this);
}

void TReadingBookItem::DownloadCover(const QString& ABaseUrl)
{
    FCoverFetch.Abandon();
    if (FFileName.isEmpty()) {
        if (OnFinishCover)
            OnFinishCover(this, QByteArray());
        return;
    }
    AskOnline(this, [this, url = ABaseUrl + FFileName + QStringLiteral(".jpg")](bool online) {
        if (!online) {
            if (OnFinishCover)
                OnFinishCover(this, QByteArray());
            return;
        }
        FCoverFetch.Start(url, FContinueDownload, [this](TBookFetch& fetch) { CoverArrived(fetch); }, {}, nullptr,
            kMaxSideFileBytes);
    });
}

void TReadingBookItem::CoverArrived(TBookFetch& fetch)
{
    // The bytes are taken before Reset lets go of the fetch. They are passed on without a test for
    // wholeness, so the receiver must expect an empty or cut-short picture.
    const QByteArray bytes = fetch.Bytes();
    fetch.Reset();
    if (FContinueDownload && OnFinishCover)
        OnFinishCover(this, bytes);
}

void TReadingBookItem::StopDownloading()
{
    // Cleared before the fetches are abandoned, so an arrival handler that still runs sees the
    // stop and raises nothing. No method here sets it again.
    FContinueDownload = false;
    // Given up at once: a later fetch of the same file must not meet this one's end.
    FThumbFetch.Abandon();
    FIntroFetch.Abandon();
    FCoverFetch.Abandon();
}

void TReadingBookItem::SetViewStyle(int AStyle)
{
    if (AStyle == FViewStyle)
        return;
    FViewStyle = AStyle;
    ltViewList->setVisible(FViewStyle == 1);
    lbTitle->setVisible(FViewStyle == 0);
    Resize();
    update();
}

// In a 150 x 200 tile without a thumbnail the title gets 78 x 118 at (36, 16), centred on the
// cover. After a device thumbnail it gets the full width from 156 down, set from the top so that a
// short title stays close to the picture.
void TReadingBookItem::PlaceTitle()
{
    const int w = int(Width());
    const int h = int(Height());
    if (FTitleAtBottom > 0) {
        lbTitle->setGeometry(0, h - FTitleAtBottom, w, FTitleAtBottom);
        lbTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    } else {
        lbTitle->setGeometry(36, 16, std::max(0, w - 72), std::max(0, std::min(h, kCoverHeight) - 32));
        lbTitle->setAlignment(Qt::AlignCenter);
    }
}

void TReadingBookItem::Resize()
{
    TControl::Resize();
    PlaceTitle();
    const int w = int(Width());
    const int h = int(Height());
    ltViewList->setGeometry(0, 0, w, h);
    // The kind and size text is measured first, up to half the row, and the title takes what is
    // left. With a width of 400 and a text of 120, the text starts at 264 and the title runs from
    // 16 to 248, leaving a margin of 16 between them.
    const int infoWidth = std::min(w / 2, std::max(0, lbInfo->sizeHint().width()));
    lbInfo->setGeometry(w - kListMargin - infoWidth, 0, infoWidth, h);
    lbTitle2->setGeometry(kListMargin, 0, std::max(0, w - 3 * kListMargin - infoWidth), h);
    ShowListTitle();
}

void TReadingBookItem::Paint(QPainter& painter)
{
    if (FViewStyle == 1) {
        // The thin line under each row of the list.
        painter.fillRect(QRectF(0, Height() - 1, Width(), 1), theme::TextOnDark.Q(60));
        return;
    }
    const QImage* cover = Cover();
    if (!cover || cover->isNull())
        return;
    // The picture is scaled to this box and centred: a 100 x 150 thumbnail in a 150 wide tile is
    // drawn at its own size from x = 25, while a square default cover fills the 150 x 150.
    const QRectF box(0, 0, Width(), std::min<float>(Height(), kCoverHeight));
    const QSizeF fitted = QSizeF(cover->size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.left() + (box.width() - fitted.width()) / 2, box.top() + (box.height() - fitted.height()) / 2,
        fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, *cover);
}

// Returns 0 for ties, such as titles differing only in the case of A to Z; operator() then says
// false both ways round, as the standard sorts require. The order of tied tiles is left to the
// sort that is used.
int TBookCompare::Compare(const TReadingBookItem* Left, const TReadingBookItem* Right) const
{
    switch (SortBy) {
    case 1:
        return CompareTextAscii(Left->CreatedTime(), Right->CreatedTime());
    case 2:
        return CompareTextAscii(Left->Title(), Right->Title());
    default:
        // Compared as the eight-digit texts they were, which order as the numbers do.
        return CompareTextAscii(IntToStrZeroPad(Left->BookID(), 8), IntToStrZeroPad(Right->BookID(), 8));
    }
}
