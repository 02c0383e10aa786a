/*
 * Fills a two-column pane for one book at a time: ShowPreview reads a book on the device at once,
 * while ShowServerItemPreview asks for the parts and lets the tile's callbacks fill them in later.
 * Both first end a transfer that belongs to another tile. A download runs through
 * cmdDownloadClick, SizeKnown, StartDownload and DownloadEnded with waits in between, so
 * FDownloading marks the pane as busy and FKeepDownload tells a later step whether the book is
 * still wanted. FBigBook holds the composed picture, which layoutCoverPainting scales and draws.
 */
#include "modules/reading/BookPreviewFrm.h"

#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFObj.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/OrvResourceFile.h"
#include "modules/reading/BookFiles.h"
#include "modules/reading/BookPicture.h"
#include "modules/reading/ReadingParts.h"
#include "modules/reading/ReadingBookItem.h"
#include "platform/FileStream.h"
#include "platform/FontMapping.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/SplashParts.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPainter>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

const QString kNoInternet = QStringLiteral("Bạn đang không kết nối internet!");
const QString kDownloadError = QStringLiteral("Có lỗi trong quá trình tải sách. Vui lòng tải lại!");
const QString kRemoveQuestion = QStringLiteral("Bạn thật sự muốn xóa quyển sách này?");

// This number and the three after it select entries of the resource pack that LoadResources opens.
constexpr int kBookPicture = 184;
constexpr int kAudioBadge = 185;
constexpr int kDefaultCover = 186;
constexpr int kRemoveGlyph = 96;
// The cover column takes half the pane up to this limit: a pane 1200 wide gives it 600, one 1600
// wide gives it 700 and leaves the other 900 to the text.
constexpr int kMaxCoverWidth = 700;
// Strips kept free above and below the introduction; in a pane 800 high it reaches from 92 to 728.
constexpr int kTopHeight = 92;
constexpr int kInfoHeight = 72;
constexpr int kMargin = 20;
constexpr int kTitlePixels = 28;
constexpr int kTitleMinPixels = 20;

QLabel* NewLabel(QWidget* parent, QStringView family, int pixels, bool bold, QColor colour)
{
    return NewFormLabel(parent, QString(), family, pixels, colour, bold);
}

} // namespace

TBookPreviewFrm::TBookPreviewFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("BookPreview"));
    // Painting goes through a callback that reads FBigBook, so a new picture needs no more than
    // layoutCover->update() to appear.
    layoutCover = new TPaintedBox(this, [this](QPainter& p, const QRect&) { layoutCoverPainting(p); });
    layoutCover->setObjectName(QStringLiteral("layoutCover"));
    // A child of layoutCover, so FrameResize places it in that box's coordinates and it lies over
    // the picture.
    waiterCover = new TActivityIndicator(layoutCover);
    waiterCover->hide();

    lbTitle = NewLabel(this, u"MyriadProCond", kTitlePixels, true, Qt::white);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbBookStyle = NewLabel(this, u"Segoe UI", 14, true, theme::reading::BookStyleInk.Q());
    lbBookStyle->setObjectName(QStringLiteral("lbBookStyle"));
    cmdHidePreview = NewPillButton(this, QString(), QStringLiteral("❮"), theme::reading::HidePreviewPill);
    cmdHidePreview->setObjectName(QStringLiteral("cmdHidePreview"));
    cmdHidePreview->OnClick = [this](TControl*) { cmdHidePreviewClick(); };
    cmdRemove = NewPillButton(this, QString(), QStringLiteral(" Remove"), theme::reading::RemovePill);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->SetTextSettings({ MapFontFamily(u"Segoe UI"), 14.0f, true, false });
    cmdRemove->OnClick = [this](TControl*) { cmdRemoveClick(); };

    docPreview = new TDocumentView(this);
    docPreview->setObjectName(QStringLiteral("docPreview"));
    docPreview->SetOptions(EditorOption(eoNoModify) | EditorOption(eoObjectClick));
    docPreview->SetEnableSelecting(false);
    docPreview->SetOnCreateFont([this](QObject*, TCharFormatHelper& f) { docPreviewCreateFont(f); });
    docPreview->OnRecolor = [this](QObject*) { docPreviewRecolor(); };
    waiterIntro = new TActivityIndicator(this);
    waiterIntro->hide();

    // This strip, layoutDownloading and cmdRead share the space under the introduction; the show
    // and hide calls of the steps below decide which one is seen.
    layoutDownload = new QWidget(this);
    layoutDownload->setObjectName(QStringLiteral("layoutDownload"));
    lbSizeInfo = NewLabel(layoutDownload, u"Segoe UI", 15, false, theme::reading::SizeInfoInk.Q());
    cmdDownload = NewPillButton(layoutDownload, QString(), QStringLiteral("DOWNLOAD"), theme::ActionPill);
    cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
    cmdDownload->OnClick = [this](TControl*) { cmdDownloadClick(); };
    layoutDownload->hide();

    layoutDownloading = new QWidget(this);
    layoutDownloading->setObjectName(QStringLiteral("layoutDownloading"));
    lbDownloading = NewLabel(layoutDownloading, u"Segoe UI", 15, false, Qt::white);
    lbDownloading->setText(QStringLiteral("Downloading . . ."));
    pbDownload = new TProgressBar(layoutDownloading);
    pbDownload->SetColors(theme::reading::ProgressTrack.Q(), theme::Accent.Q());
    layoutDownloading->hide();

    cmdRead = NewPillButton(this, QString(), QStringLiteral("READ"), theme::ActionPill);
    cmdRead->setObjectName(QStringLiteral("cmdRead"));
    cmdRead->OnClick = [this](TControl*) { cmdReadClick(); };
    cmdRead->hide();

    // Comes after the buttons are made, because it puts the glyph on cmdRemove. The method is
    // virtual, but called from a constructor it runs this class's version even if a subclass
    // overrides it.
    LoadResources();
    hide();
    // Tests find the parts by their member names.
    NameParts({
        { docPreview, "docPreview" },
        { waiterIntro, "waiterIntro" },
        { layoutDownload, "layoutDownload" },
        { lbSizeInfo, "lbSizeInfo" },
        { cmdDownload, "cmdDownload" },
        { layoutDownloading, "layoutDownloading" },
        { lbDownloading, "lbDownloading" },
        { pbDownload, "pbDownload" },
        { cmdRead, "cmdRead" },
        { lbTitle, "lbTitle" },
        { cmdHidePreview, "cmdHidePreview" },
        { lbBookStyle, "lbBookStyle" },
        { cmdRemove, "cmdRemove" },
        { layoutCover, "layoutCover" },
        { waiterCover, "waiterCover" },
    });
}

TBookPreviewFrm::~TBookPreviewFrm()
{
    // A download given up takes its partial file with it.
    FKeepDownload = false;
    // Both fetches hold callbacks that capture this form, so they are given up while its members
    // still exist.
    FSizeProbe.Abandon();
    FDownload.Abandon();
}

// Takes the three source pictures and the Remove glyph from the pack. Without a data object or a
// pack it returns early and the pictures stay as they were; with a null template no book picture
// can be composed and the cover box stays empty.
void TBookPreviewFrm::LoadResources()
{
    const TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return;
    FBook = pack->GetBitmap(kBookPicture);
    FAudioCover = pack->GetBitmap(kAudioBadge);
    FDefaultBookCover = pack->GetBitmap(kDefaultCover);
    LoadButtonGlyph(*cmdRemove, *pack, kRemoveGlyph);
    cmdRemove->SetGlyphLayout(TPicButtonLayout::blLeft);
}

void TBookPreviewFrm::ReleaseResources()
{
    FBook = QImage();
    FAudioCover = QImage();
    FDefaultBookCover = QImage();
    FBigBook = QImage();
    layoutCover->update();
}

// Brings back the source pictures only. FBigBook stays null until the next ShowPreview or the next
// arriving cover composes it again.
void TBookPreviewFrm::ReloadResources()
{
    LoadResources();
}

QImage TBookPreviewFrm::MakeBigBook(const QImage& ACover, const QString& ATitle, bool AAudio) const
{
    // The leading :: picks the free function; without it the compiler would find this member first
    // and reject the five arguments.
    return ::MakeBigBook(ACover, ATitle, AAudio, FBook, FAudioCover);
}

// AItem must not be null. FTitle is set before FitTitle runs, which measures it and may put a
// shorter text on the label.
void TBookPreviewFrm::ShowTitles(TReadingBookItem* AItem)
{
    FTitle = QLocale().toUpper(AItem->Title());
    lbBookStyle->setText(QLocale().toUpper(AItem->BookStyle()));
    FitTitle();
}

// Works from FTitle and not from the label's text, so it can run again after each resize and undo
// an earlier shortening.
void TBookPreviewFrm::FitTitle()
{
    // A long title first gets smaller, then ends in an ellipsis, so it never runs under Remove.
    const int room = lbTitle->width();
    QFont font = lbTitle->font();
    // Starts again at the full size, so a wider pane lets the title grow back. A title too wide at
    // 28, 27 and 26 that fits at 25 stays at 25; at 20 the loop ends whether it fits or not.
    int pixels = kTitlePixels;
    font.setPixelSize(pixels);
    while (pixels > kTitleMinPixels && QFontMetrics(font).horizontalAdvance(FTitle) > room)
        font.setPixelSize(--pixels);
    lbTitle->setFont(font);
    // elidedText returns a title that fits unchanged; for a shortened one the tool tip still gives
    // the whole text.
    lbTitle->setText(QFontMetrics(font).elidedText(FTitle, Qt::ElideRight, room));
    lbTitle->setToolTip(FTitle);
}

// Shows a book from the device, with the default cover if it has none. Null clears the current
// tile and the picture and returns before the other parts are touched.
void TBookPreviewFrm::ShowPreview(TReadingBookItem* AItem)
{
    // A download belongs to the book it was started for.
    if (AItem != FDownloadItem)
        StopDownloading();
    FCurrentItem = AItem;
    FDownloadItem = nullptr;
    FBigBook = QImage();
    if (!AItem)
        return;
    layoutDownload->hide();
    cmdRead->show();
    cmdRemove->show();
    QImage cover = AItem->GetJPEGCover();
    if (cover.isNull())
        cover = FDefaultBookCover;
    FBigBook = MakeBigBook(cover, AItem->Title(), AItem->HasAudio());
    FCurrentCover = AItem->Cover() ? *AItem->Cover() : QImage();
    layoutCover->update();
    ShowTitles(AItem);
    LoadIntroduction(AItem);
}

// Looks in two places: the Words field of record 1 and, if that is empty, the Contents field of
// record 2, provided its title marks it as an introduction. A table that does not open leaves the
// preview empty.
void TBookPreviewFrm::LoadIntroduction(TReadingBookItem* AItem)
{
    docPreview->Clear();
    TODFObj table;
    table.SetFilename(AItem->FileName());
    table.SetActive(true);
    if (table.Active()) {
        TODFFile* odf = table.ODF();
        odf->Go(1);
        // A damaged introduction leaves the emptied preview with the view's message over it.
        if (odf->GetFm(u"Words").mfSize > 0) {
            LoadEditorFromMemo(&table, 1, docPreview, QStringLiteral("Words"));
        } else if (odf->Reccount() >= 2) {
            odf->Go(2);
            const QString title = odf->GetStringValue(u"Title");
            // INTRODUCTION has to be the whole title, ABOUT just its first five letters: "ABOUT
            // THIS BOOK" passes, "INTRODUCTION TO PART ONE" does not.
            const QString upper = QLocale().toUpper(title);
            if (upper == u"INTRODUCTION" || SameTextAscii(QStringView(title).left(5), u"ABOUT"))
                LoadEditorFromMemo(&table, 2, docPreview, QStringLiteral("Contents"));
        }
    }
    docPreview->SetEnableSelecting(false);
    docPreview->Refresh();
}

// Shows a tile known from the catalogue. Title, kind and size are there at once; introduction and
// cover are requested at the end and come later, each with its own waiting sign until then.
void TBookPreviewFrm::ShowServerItemPreview(TReadingBookItem* AItem)
{
    // Coming back to the tile that is being downloaded leaves its transfer running.
    if (AItem != FDownloadItem)
        StopDownloading();
    FBigBook = QImage();
    FCurrentItem = AItem;
    if (!AItem)
        return;
    FDownloadItem = AItem;
    FCurrentCover = AItem->Cover() ? *AItem->Cover() : QImage();
    cmdRemove->hide();
    ShowTitles(AItem);
    lbSizeInfo->setText(AItem->DataSizeInfo());
    docPreview->Clear();
    docPreview->Refresh();
    waiterIntro->show();
    waiterIntro->SetEnabled(true);
    waiterCover->show();
    waiterCover->SetEnabled(true);
    cmdRead->hide();
    // While this same tile is still being fetched the DOWNLOAD strip stays out of sight;
    // StopDownloading or DownloadFailed brings it back.
    layoutDownload->setVisible(!FDownloading);
    // A catalogue line without a usable file offers nothing to fetch.
    cmdDownload->setEnabled(!AItem->FileName().isEmpty());
    // Both handlers are set before the requests below, so an answer that comes at once finds them
    // in place.
    AItem->OnFinishIntro = [this](TReadingBookItem*) {
        waiterIntro->SetEnabled(false);
        waiterIntro->hide();
    };
    // The tile may finish after another book was chosen; the test of the sender then drops its
    // cover, which would otherwise appear under the wrong title.
    AItem->OnFinishCover = [this](TReadingBookItem* sender, const QByteArray& data) {
        if (sender == FCurrentItem)
            CoverArrived(data);
    };
    const QString base = GetServerUrl(QStringLiteral("Books/"));
    AItem->DownloadIntroduction(base, docPreview);
    AItem->DownloadCover(base);
    layoutCover->update();
}

// Composes the book picture from the bytes of a cover. Empty data, data that does not decode, or a
// tile deleted in the meantime leaves FBigBook null, so the box is painted without a book; the
// waiting sign goes in each of these cases.
void TBookPreviewFrm::CoverArrived(const QByteArray& AData)
{
    waiterCover->SetEnabled(false);
    waiterCover->hide();
    FBigBook = QImage();
    if (!AData.isEmpty() && FCurrentItem) {
        // The span looks at AData's own bytes without copying them, which holds because AData
        // outlives the call.
        const QImage cover = DecodeImageData(std::as_bytes(std::span(AData.constData(), std::size_t(AData.size()))));
        if (!cover.isNull())
            FBigBook = MakeBigBook(cover, FCurrentItem->Title(), FCurrentItem->HasAudio());
    }
    layoutCover->update();
}

void TBookPreviewFrm::layoutCoverPainting(QPainter& painter)
{
    if (FBigBook.isNull())
        return;
    // Takes the largest size that keeps the picture's shape inside the margins, and centres it. A
    // 400 x 800 picture in a box of 540 x 640 has an area of 500 x 600, is fitted to 300 x 600 and
    // drawn at (120, 20).
    const QRectF area = QRectF(layoutCover->rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QSizeF fitted = QSizeF(FBigBook.size()).scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.left() + (area.width() - fitted.width()) / 2, area.top() + (area.height() - fitted.height()) / 2,
        fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, FBigBook);
}

// Black is tested first, since it would otherwise pass the luminance test and merely be lightened.
// A luminance of 128 or more keeps its colour. AdjustLuminance works on the alpha form of a
// colour, hence the conversion there and back.
void TBookPreviewFrm::docPreviewCreateFont(TCharFormatHelper& AFormat)
{
    // White text on the dark ground: black turns white, other dark colours are lightened.
    if (AFormat.ftColor == 0)
        AFormat.ftColor = theme::TextOnDark.Stored();
    else if (GetLuminance(AFormat.ftColor) < 128)
        AFormat.ftColor = AlphaColorToRGB(AdjustLuminance(RGBToAlphaColor(AFormat.ftColor), 120));
    // Runs before the test for Cambria, so that test sees the face this call leaves behind.
    AdjustDocumentFont(AFormat);
    if (SameTextAscii(AFormat.ftFaceName, u"Cambria"))
        AFormat.ftFaceName = QStringLiteral("Merriweather");
}

void TBookPreviewFrm::docPreviewRecolor()
{
    ScaleDocumentParagraphs(*docPreview);
}

// The transfer ends before the pane is hidden, so no download goes on unseen; the handler is told
// last, when the pane is already gone from view.
void TBookPreviewFrm::cmdHidePreviewClick()
{
    StopDownloading();
    hide();
    if (OnHidePreview)
        OnHidePreview(this);
}

void TBookPreviewFrm::cmdRemoveClick()
{
    if (!FCurrentItem)
        return;
    // The answer may come after the tile was deleted or another one chosen. The lambda therefore
    // keeps the tile that was asked about in a QPointer, which turns null when the tile goes, and
    // does nothing then.
    const QPointer<TReadingBookItem> item = FCurrentItem;
    FContext.MessageDialog(kRemoveQuestion, mtConfirmation, mbYes | mbNo, [this, item](int result) {
        if (result == mrYes && item && OnRemoveBook)
            OnRemoveBook(this, item->FileName());
    });
}

void TBookPreviewFrm::cmdReadClick()
{
    if (OnReadBook)
        OnReadBook(this);
}

void TBookPreviewFrm::cmdDownloadClick()
{
    if (!FDownloadItem || FDownloading || FDownloadItem->FileName().isEmpty())
        return;
    // Set before the answer of AskOnline arrives, so a second click in the meantime starts
    // nothing.
    FDownloading = true;
    // Fixed now, as the later steps use this name without looking at the tile again; a tile with
    // the file name "Abc" gives "Abc.oda".
    FDownloadName = FDownloadItem->FileName() + QStringLiteral(".oda");
    AskOnline(this, [this](bool online) {
        if (!online) {
            // The DOWNLOAD strip has not been hidden yet at this point, so the user can press the
            // button again.
            EndDownload();
            ShowInfoMessage(kNoInternet);
            return;
        }
        layoutDownload->hide();
        // The bar starts without a length; StartDownload hands it to the fetch of the book.
        pbDownload->SetMax(0);
        pbDownload->SetValue(0);
        layoutDownloading->show();
        // Raised before the probe starts: both fetches receive this flag, and SizeKnown takes a
        // lowered one for a cancel.
        FKeepDownload = true;
        StartSizeProbe();
    });
}

void TBookPreviewFrm::StartSizeProbe()
{
    // The catalogue's size is a text to show; the check of the free room takes the length the
    // server announces for the book.
    FSizeProbe.StartHead(GetServerUrl(QStringLiteral("Books/")) + FDownloadName, FKeepDownload,
        [this](TBookFetch& fetch) { SizeKnown(fetch); });
}

void TBookPreviewFrm::SizeKnown(TBookFetch& fetch)
{
    if (!FKeepDownload) {
        EndDownload();
        return;
    }
    const qint64 size = fetch.DataSize();
    // An announced length of 0 counts as a failure, while a negative one counts as unknown and
    // goes on to the space check as 0.0. A length of 5,242,880 bytes becomes 5.0 megabytes.
    if (size == 0) {
        DownloadFailed();
        return;
    }
    FBookDataSize = size > 0 ? double(size) / (1024.0 * 1024.0) : 0.0;
    TKyDataObj* data = FContext.Data;
    // A refusal ends without the error box of DownloadFailed, because the check shows a box of its
    // own. Without a data object the check is left out.
    if (data && !data->CheckAvailableSpaces(float(FBookDataSize))) {
        layoutDownloading->hide();
        layoutDownload->show();
        EndDownload();
        return;
    }
    StartDownload();
}

void TBookPreviewFrm::StartDownload()
{
    const QString folder = BooksFolder(FContext);
    QDir().mkpath(folder);
    // The book is written under a working name, so a half-written file does not stand under the
    // book's own name. Opening it before the request means a folder that cannot be written to
    // fails before any book data is sent.
    auto file = std::make_unique<TFileStream>(folder + BookDownloadName, EFileOpen::Create, EFileShare::Exclusive);
    if (folder.isEmpty() || !file->isOpen()) {
        DownloadFailed();
        return;
    }
    // The file moves into the fetch, which owns it until DownloadEnded takes it back with
    // TakeStream.
    FDownload.Start(GetServerUrl(QStringLiteral("Books/")) + FDownloadName, FKeepDownload, [this](TBookFetch& fetch) { DownloadEnded(fetch); }, std::move(file), pbDownload);
}

// Decides what becomes of the working file. The order matters: flush through the open handle,
// close, check that it is a book, rename, then flush the folder. A cancelled or failed download
// removes the working file instead.
void TBookPreviewFrm::DownloadEnded(TBookFetch& fetch)
{
    const QString folder = BooksFolder(FContext);
    const QString partial = folder + BookDownloadName;
    layoutDownloading->hide();
    const bool whole = FKeepDownload && fetch.Whole();
    std::unique_ptr<QIODevice> stream = fetch.TakeStream();
    // What is renamed into place has reached the disk first.
    bool synced = false;
    // TakeStream returns a general device, so the cast gets back the file StartDownload opened. If
    // there is none, synced stays false and the download counts as failed.
    if (auto* file = dynamic_cast<TFileStream*>(stream.get()); file && whole)
        synced = ::fsync(file->handle()) == 0;
    // Closes the exclusively opened file before it is checked, renamed or removed by its name.
    stream.reset();
    // A cancel is tested ahead of the failures, so it removes the file without an error box.
    if (!FKeepDownload) {
        RemoveFile(partial);
        EndDownload();
        return;
    }
    // Only a book replaces a book: an error page sent as a success leaves the old one alone.
    const QString target = folder + FDownloadName;
    // Tested from left to right: the table is read only for a whole and flushed file, and the
    // rename stands last, so the old book is replaced only after the other tests have passed.
    if (!whole || !synced || CheckBookTable(partial, QString()) == NoBook
        || !RenameFile(partial, target)) {
        // A broken download must not hold the room a full disk needs back.
        RemoveFile(partial);
        DownloadFailed();
        return;
    }
    // The rename changed the folder and not the file's contents, so the folder is flushed too for
    // the new name to last through a power cut.
    SyncFolder(folder);
    // The handler receives this pointer by reference and may put another tile or null in it.
    // Without a handler the tile stays the same, and READ is offered if there is one.
    TReadingBookItem* current = FCurrentItem;
    if (OnDownloadDone)
        OnDownloadDone(this, target, current);
    FCurrentItem = current;
    FDownloadItem = nullptr;
    cmdRead->setVisible(current != nullptr);
    if (current)
        cmdRemove->show();
    EndDownload();
}

// The common end of a failed probe, file or transfer. The DOWNLOAD strip is back and the busy mark
// is down before the box opens, so the user can try again.
void TBookPreviewFrm::DownloadFailed()
{
    layoutDownloading->hide();
    layoutDownload->show();
    EndDownload();
    FContext.MessageDialog(kDownloadError, mtError, mbOK);
}

// Lowers the busy mark only; strips, files and fetches are the caller's business.
void TBookPreviewFrm::EndDownload()
{
    FDownloading = false;
}

void TBookPreviewFrm::StopDownloading()
{
    if (!FDownloading)
        return;
    // Lowered before the fetches are abandoned, so a step that still runs takes its cancel path
    // instead of reporting an error.
    FKeepDownload = false;
    FSizeProbe.Abandon();
    FDownload.Abandon();
    layoutDownloading->hide();
    // The DOWNLOAD strip returns only while there is a server tile that could be fetched again.
    if (FDownloadItem)
        layoutDownload->show();
    EndDownload();
}

// Places the parts by hand. At a width of 1000 the cover takes 500, the text column runs from 520
// to 980 and inner is 460. In a narrow pane the differences are cut off at 0, so no width turns
// negative.
void TBookPreviewFrm::FrameResize()
{
    const int w = width();
    const int h = height();
    const int coverWidth = std::min(w / 2, kMaxCoverWidth);
    layoutCover->setGeometry(0, 0, coverWidth, h);
    waiterCover->setGeometry(coverWidth / 2 - 24, h / 2 - 24, 48, 48);
    const int x = coverWidth + kMargin;
    const int right = w - kMargin;
    const int inner = std::max(0, right - x);
    cmdHidePreview->SetBounds(float(x), 20, 44, 44);
    // The title has the first row to itself; Remove stands at the end of the second.
    lbTitle->setGeometry(x + 56, 14, std::max(0, inner - 56), 40);
    // The label's new width changes what fits, so the title is measured again.
    FitTitle();
    // The 120 left free on the right holds the 110 of Remove and a gap of 10.
    lbBookStyle->setGeometry(x + 58, 54, std::max(0, inner - 58 - 120), 28);
    cmdRemove->SetBounds(float(right - 110), 52, 110, 32);
    const int docTop = kTopHeight;
    const int docBottom = h - kInfoHeight;
    docPreview->SetBounds(float(x), float(docTop), float(inner), float(std::max(0, docBottom - docTop)));
    waiterIntro->setGeometry(x + inner / 2 - 24, docTop + 40, 48, 48);
    const int infoTop = h - kInfoHeight + 12;
    layoutDownload->setGeometry(x, infoTop, inner, 48);
    lbSizeInfo->setGeometry(0, 0, std::max(0, inner - 170), 48);
    cmdDownload->SetBounds(float(inner - 160), 2, 160, 44);
    layoutDownloading->setGeometry(x, infoTop, inner, 48);
    lbDownloading->setGeometry(0, 0, 150, 48);
    pbDownload->setGeometry(160, 18, std::max(0, inner - 160), 12);
    cmdRead->SetBounds(float(right - 160), float(infoTop + 2), 160, 44);
}

void TBookPreviewFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FrameResize();
}

void TBookPreviewFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The ground goes first, as it covers everything; the line is then drawn at the height where
    // FrameResize ends the introduction.
    p.fillRect(rect(), theme::reading::PreviewGround.Q());
    // The line between the introduction and the buttons under it.
    p.fillRect(QRectF(layoutCover->width() + kMargin, height() - kInfoHeight, std::max(0, width() - layoutCover->width() - 2 * kMargin), 1),
        theme::TextOnDark.Q(50));
}
