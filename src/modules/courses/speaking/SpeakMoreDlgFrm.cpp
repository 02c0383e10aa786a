/*
 * Shows the dialogues as tiles, fetches the one the learner taps and hands it to the practice
 * page. The list text comes from the run state in the context, else from the server or, offline,
 * from the cache; BuildTiles turns it into tiles, whose thumbnails are then loaded one after
 * another for the rows in view. A tap leads through OpenTile either straight to OpenDialogFile or
 * through StartDownload, BeginDownload and DownloadDone. Connection tests and downloads answer
 * later, so FProbing and FThread hold off a second one while the first is under way.
 */
#include "modules/courses/speaking/SpeakMoreDlgFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/GestureRecognizer.h"
#include "controls/OrvListControl.h"
#include "controls/SmallScrollBar.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/speaking/DialogList.h"
#include "modules/courses/speaking/DlgThumbnails.h"
#include "modules/courses/speaking/SpeakDialogFile.h"
#include "modules/courses/speaking/SpeakPracticeFrm.h"
#include "platform/FontMapping.h"
#include "platform/SaveFile.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/ProgressBar.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/ShellParts.h"
#include "shell/SplashParts.h"
#include "shell/WebQueryThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

const QString kListFile = QStringLiteral("Speaking/Dialogs.list");
const QString kKey = QStringLiteral("SpeakingDialog");
const QString kNoInternet = QStringLiteral("Bạn đang không kết nối internet!");
const QString kDeleteAsk = QStringLiteral(
    "Bạn muốn xóa tất cả các bài đàm thoại đã tải?\n(Bạn có thể xóa cho trống chỗ trên máy, khi cần bạn vẫn có thể tải lại.)");
constexpr int kBoardItem = 356;
constexpr int kStyleItem = 357;
constexpr int kDeleteItem = 360;
constexpr int kTopHeight = 44;
constexpr int kNumbersWidth = 44;
constexpr int kStep = 158;
constexpr int kTile = TDialogThumbItem::TileSize;
// A list is a few lines a dialogue; more is not a list.
constexpr qint64 kMaxListSize = 1 << 20;
// A dialogue file holds a sound and two pictures; more is not one of ours.
constexpr qint64 kMaxDialogSize = 64ll << 20;

QLabel* PageLabel(QWidget* parent, const QString& text, int pixels, QColor colour, bool bold = false)
{
    QLabel* label = NewShellLabel(parent, text, u"Segoe UI", pixels, colour, bold);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QString ConfigFile(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    return data ? data->ConfigFilename : QString();
}

} // namespace

// AResult is emptied at once and filled when the thread ends, so it must outlive the request:
// FetchList passes the text in the context's run state, not a local. ADone runs only if AReceiver
// is still alive, but the text is written either way.
void TKySpeakingGetList::Create(QString* AResult, QObject* AReceiver, std::function<void()> ADone)
{
    AResult->clear();
    // The connection test runs on the worker before the fetch; offline, the text stays empty.
    TWebQueryThread* query = TWebQueryThread::ForServerFile(kListFile);
    query->MaxSize = kMaxListSize;
    // Each byte is one character, up to a zero byte.
    const auto text = [](const QByteArray& body) {
        const qsizetype zero = body.indexOf('\0');
        return QString::fromLatin1(zero < 0 ? body : body.left(zero));
    };
    query->Check = [text](const QByteArray& body) { return CheckDialogList(text(body)); };
    QPointer<QObject> receiver(AReceiver);
    query->OnTerminate = [AResult, receiver, text, done = std::move(ADone)](TWebQueryThread& t) {
        *AResult = text(t.FBytes);
        if (receiver && done)
            done();
    };
    query->start();
}

TKySpeakMoreDlgFrm::TKySpeakMoreDlgFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FGesture(std::make_unique<TGestureRecognizer>())
    , FContext(AContext)
{
    setObjectName(QStringLiteral("SpeakMoreDlgFrm"));
    resize(768, 574);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(theme::speaking::MoreDialogsPage.Argb()));
    setPalette(palette);

    panList = new QWidget(this);
    panList->setObjectName(QStringLiteral("panList"));
    panTop = NewShellPanel(panList, theme::speaking::MoreDialogsTop.Argb());
    panTop->setObjectName(QStringLiteral("panTop"));
    cmdListBack = NewTextButton(panTop, QStringLiteral("‹ BACK"), 14, theme::TextOnDark.Stored(), true, theme::speaking::MoreDialogsBackTint.Stored());
    cmdListBack->setObjectName(QStringLiteral("cmdListBack"));
    cmdListBack->SetBounds(4, 6, 80, 32);
    cmdListBack->OnClick = [this](TControl*) { cmdListBackClick(); };
    cmdListBack->hide();
    lbDialogues = PageLabel(panTop, QStringLiteral("DIALOGUES"), 18, theme::TextOnDark.Q(), true);
    cmdDelete = new TDexButton(panTop);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setCursor(Qt::PointingHandCursor);
    cmdDelete->SetGlyphScale(2);
    cmdDelete->resize(44, 44);
    cmdDelete->OnClick = [this](TControl*) { cmdDeleteClick(); };
    cmdDelete->hide();

    layoutError = new QWidget(panList);
    layoutError->setObjectName(QStringLiteral("layoutError"));
    PageLabel(layoutError, QStringLiteral("Cannot get speaking dialogues on server."), 15, theme::speaking::MoreDialogsErrorInk.Q(), true)
        ->setObjectName(QStringLiteral("lbError"));
    cmdReload = NewPillButton(layoutError, QStringLiteral("cmdReload"), QStringLiteral("RELOAD"),
        theme::courses::SpeakingPagePill);
    cmdReload->SetBounds(0, 0, 110, 32);
    cmdReload->OnClick = [this](TControl*) { FetchList(); };
    layoutError->hide();

    layoutListLoading = new QWidget(panList);
    layoutListLoading->setObjectName(QStringLiteral("layoutListLoading"));
    PageLabel(layoutListLoading, QStringLiteral("Loading . . ."), 16, theme::speaking::MoreDialogsLoadingInk.Q())
        ->setObjectName(QStringLiteral("lbListLoading"));
    aniLoading1 = new TActivityIndicator(layoutListLoading);
    aniLoading1->resize(40, 40);
    aniLoading1->SetEnabled(false);
    layoutListLoading->hide();

    Browser = new QScrollArea(panList);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setFrameShape(QFrame::NoFrame);
    Browser->setWidgetResizable(false);
    Browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Browser->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    Browser->viewport()->setAutoFillBackground(false);
    Browser->verticalScrollBar()->setStyleSheet(SmallScrollBarSheet(theme::speaking::MoreDialogsScrollHandle.Stored()) + QStringLiteral("QScrollBar:vertical { width: 8px; }"));
    FTileContent = new QWidget;
    FTileContent->setObjectName(QStringLiteral("BrowserContent"));
    // The tiles lie on the page's own ground.
    FTileContent->setAutoFillBackground(true);
    FTileContent->setPalette(palette);
    Browser->setWidget(FTileContent);
    // Both widgets send their mouse events to eventFilter; the viewport is the one hit where the
    // tiles do not fill the page.
    FTileContent->installEventFilter(this);
    Browser->viewport()->installEventFilter(this);
    // A movement of the bar sets the count back to zero and restarts the timer. UpdateVisibleRange
    // runs at the second tick without a movement in between, so rows that are merely scrolled past
    // do not have their thumbnails loaded.
    connect(Browser->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        FScrollTicks = 0;
        timeScroll.SetEnabled(false);
        timeScroll.SetEnabled(true);
    });
    Browser->hide();
    FScroll = std::make_unique<TFloatAnimation>(nullptr, [this](float v) { Browser->verticalScrollBar()->setValue(int(std::lround(v))); });
    FScroll->Duration = 0.2f;
    FScroll->Interpolation = TInterpolationType::Quadratic;
    FScroll->AnimationType = TAnimationType::Out;

    panNumbers = NewShellPanel(panList, theme::speaking::MoreDialogsNumbers.Argb());
    panNumbers->setObjectName(QStringLiteral("panNumbers"));
    listNumbers = new TOrvListControl(panNumbers);
    listNumbers->setObjectName(QStringLiteral("listNumbers"));
    QFont numbersFont(MapFontFamily(QStringLiteral("Segoe UI")));
    numbersFont.setPixelSize(14);
    listNumbers->SetFont(numbersFont);
    listNumbers->SetShowLines(false);
    listNumbers->SetShowNumber(false);
    listNumbers->SetAutoNumbering(false);
    listNumbers->SetMinimumHeight(32);
    // A two-digit number stands whole in the 44-wide strip.
    listNumbers->SetIndent(0);
    listNumbers->SetTextAlignment(TTextAlign::Center);
    listNumbers->SetHideScrollbars(true);
    // The text of the row is the number to jump to, not the row's own index. The index is negative
    // while no row is chosen, and then nothing moves.
    const auto jump = [this] {
        const int row = listNumbers->ItemIndex();
        if (row >= 0)
            JumpTo(listNumbers->GetItem(row).toInt());
    };
    listNumbers->SetOnChanged([jump](QObject*) { jump(); });
    // A click on the number already chosen changes no row, and must still take the list back there.
    listNumbers->OnMouseClicked = [jump](QObject*, float, float, TShiftState) { jump(); };
    panNumbers->hide();

    Content = new QWidget(this);
    Content->setObjectName(QStringLiteral("Content"));
    Content->hide();

    panDownload = new QWidget(this);
    panDownload->setObjectName(QStringLiteral("panDownload"));
    panLoading = new QWidget(panDownload);
    panLoading->setObjectName(QStringLiteral("panLoading"));
    imgThumbnail = new QLabel(panLoading);
    imgThumbnail->setObjectName(QStringLiteral("imgThumbnail"));
    imgThumbnail->setScaledContents(true);
    lbDownloadTitle = PageLabel(panLoading, QString(), 16, theme::speaking::DownloadTitleInk.Q(), true);
    lbDownloadTitle->setObjectName(QStringLiteral("lbDownloadTitle"));
    PageLabel(panLoading, QStringLiteral("Loading dialogue . . ."), 14, theme::speaking::MoreDialogsLoadingInk.Q())
        ->setObjectName(QStringLiteral("lbLoadingDialogue"));
    ProgressBar1 = new TProgressBar(panLoading);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->SetColors(theme::speaking::DownloadTrack.Q(), theme::speaking::DownloadBar.Q());
    aniLoading2 = new TActivityIndicator(panLoading);
    aniLoading2->resize(40, 40);
    aniLoading2->SetEnabled(false);
    panLoadError = new QWidget(panDownload);
    panLoadError->setObjectName(QStringLiteral("panLoadError"));
    PageLabel(panLoadError, QStringLiteral("Cannot load dialogue."), 16, theme::speaking::LoadErrorInk.Q(), true)
        ->setObjectName(QStringLiteral("lbLoadError"));
    // Has no action: the learner leaves through the hub's page buttons.
    cmdReturnToList = NewPillButton(panLoadError, QStringLiteral("cmdReturnToList"), QStringLiteral("☰"),
        theme::courses::SpeakingPagePill);
    cmdReturnToList->SetBounds(0, 0, 110, 32);
    panLoadError->hide();
    panDownload->hide();

    dexBoard = new TDEXImage(this);
    dexStyle = new TDEXImage(this);

    Waiting.SetEnabled(false);
    Waiting.SetInterval(25);
    Waiting.OnTimer = [this] {
        Waiting.SetEnabled(false);
        LoadList();
        setEnabled(true);
    };
    timeWaitDownload.SetEnabled(false);
    timeWaitDownload.SetInterval(10);
    timeWaitDownload.OnTimer = [this] { BeginDownload(); };
    timeScroll.SetEnabled(false);
    timeScroll.SetInterval(1000);
    timeScroll.OnTimer = [this] {
        if (++FScrollTicks >= 2) {
            timeScroll.SetEnabled(false);
            UpdateVisibleRange();
        }
    };
    timeThumbnail.SetEnabled(false);
    timeThumbnail.SetInterval(20);
    timeThumbnail.OnTimer = [this] { ThumbnailTick(); };

    DialogFolder(FContext);
    CreatePracticer();
    FCurrentIndex = -1;
    LoadListImages();
    const QString config = ConfigFile(FContext);
    const QString last = config.isEmpty() ? QString() : ReadConfigString(config, kKey, QString());
    const QString lastFile = DialogFolderFile(FContext, last);
    // The dialogue shown last, whose name SetDialogShown keeps, is opened again if its file still
    // exists and loads. The list is then not loaded here; ShowListAgain does it on the first way
    // back, when it finds FListLoaded false.
    if (!lastFile.isEmpty() && QFileInfo(lastFile).isFile() && OpenDialogFile(lastFile))
        return;
    StartListLoading();
    // Tests find the parts by their member names.
    NameParts({
        { panList, "panList" },
        { panTop, "panTop" },
        { cmdListBack, "cmdListBack" },
        { lbDialogues, "lbDialogues" },
        { cmdDelete, "cmdDelete" },
        { layoutError, "layoutError" },
        { cmdReload, "cmdReload" },
        { layoutListLoading, "layoutListLoading" },
        { aniLoading1, "aniLoading1" },
        { Browser, "Browser" },
        { FTileContent, "FTileContent" },
        { panNumbers, "panNumbers" },
        { listNumbers, "listNumbers" },
        { Content, "Content" },
        { panDownload, "panDownload" },
        { panLoading, "panLoading" },
        { imgThumbnail, "imgThumbnail" },
        { lbDownloadTitle, "lbDownloadTitle" },
        { ProgressBar1, "ProgressBar1" },
        { aniLoading2, "aniLoading2" },
        { panLoadError, "panLoadError" },
        { cmdReturnToList, "cmdReturnToList" },
    });
}

TKySpeakMoreDlgFrm::~TKySpeakMoreDlgFrm()
{
    // The timers are stopped first, so that none fires into a page being taken down.
    // KeepDownloading is cleared to stop a running download, and the buffer, to which the thread
    // holds a plain pointer, is handed over to it instead of being deleted with the page.
    Waiting.SetEnabled(false);
    timeWaitDownload.SetEnabled(false);
    timeScroll.SetEnabled(false);
    timeThumbnail.SetEnabled(false);
    KeepDownloading = false;
    if (FThread)
        FThread->Abandon(std::move(FDataStream));
    for (TDialogThumbItem* tile : FItems)
        tile->StopDownloading();
    FItems.clear();
}

void TKySpeakMoreDlgFrm::Message(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc)
{
    if (OnMessage)
        OnMessage(AMessage, AType, AButtons, std::move(AProc));
    else if (AProc)
        FContext.MessageDialog(AMessage, AType, AButtons, std::move(AProc));
    else
        FContext.MessageDialog(AMessage, AType, AButtons);
}

// --- The practice page ---

void TKySpeakMoreDlgFrm::LoadListImages()
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return;
    LoadImageList(*dexBoard, *pack, kBoardItem);
    LoadImageList(*dexStyle, *pack, kStyleItem);
    LoadButtonGlyph(*cmdDelete, *pack, kDeleteItem);
}

void TKySpeakMoreDlgFrm::CreatePracticer()
{
    FPracticer = new TKySpeakPracticeFrm(Content, FContext);
    FPracticer->setObjectName(QStringLiteral("Practicer"));
    FPracticer->hide();
    FPracticer->FOnShowList = [this](QObject*) { ShowListAgain(); };
}

bool TKySpeakMoreDlgFrm::ShowPracticer(bool AShow)
{
    FPracticer->setVisible(AShow);
    return AShow;
}

Result<void> TKySpeakMoreDlgFrm::LoadDialogStream(QIODevice* AStream)
{
    return FPracticer->LoadDataFromStream(AStream);
}

QString TKySpeakMoreDlgFrm::GetDialogTitle() const
{
    return FPracticer->Title();
}

void TKySpeakMoreDlgFrm::ClosePracticer()
{
    FPracticer->ClosePractice();
}

void TKySpeakMoreDlgFrm::ActiveChanged(bool OnOff)
{
    if (!OnOff)
        ClosePracticer();
}

// --- The list ---

void TKySpeakMoreDlgFrm::StartListLoading()
{
    Browser->hide();
    layoutError->hide();
    aniLoading1->show();
    aniLoading1->SetEnabled(true);
    layoutListLoading->show();
    layoutListLoading->raise();
    // The page takes no input until Waiting fires; that timer calls LoadList and enables the page
    // again. Going through the timer lets the event loop draw the loading sign first.
    setEnabled(false);
    Waiting.SetEnabled(true);
}

void TKySpeakMoreDlgFrm::LoadList()
{
    if (FProbing)
        return;
    // One connection test for the list and all its thumbnails; it runs off the GUI thread.
    FProbing = true;
    ProbeInternetAsync(this, [this](bool online) {
        FProbing = false;
        FOnline = online;
        // A text already in the run state is used again without asking the server. Only an empty
        // one leads to FetchList, or offline to the cache; if the cache gives nothing either, the
        // error layer is shown.
        if (FContext.Entry<TDialogListRunState>().Text.isEmpty()) {
            if (online)
                return FetchList();
            FContext.Entry<TDialogListRunState>().Text = LoadDialogListCache(FContext);
            if (FContext.Entry<TDialogListRunState>().Text.isEmpty())
                return ShowListError();
        }
        BuildTiles();
    });
}

void TKySpeakMoreDlgFrm::ShowListError()
{
    layoutError->show();
    layoutError->raise();
    layoutListLoading->hide();
    aniLoading1->SetEnabled(false);
    aniLoading1->hide();
}

// Also the action of the RELOAD button, so it first puts the loading layer back in place of the
// error. The answer goes straight into the run state, where ListReceived and BuildTiles read it.
void TKySpeakMoreDlgFrm::FetchList()
{
    layoutError->hide();
    layoutListLoading->show();
    layoutListLoading->raise();
    aniLoading1->SetEnabled(false);
    aniLoading1->hide();
    TKySpeakingGetList::Create(&FContext.Entry<TDialogListRunState>().Text, this, [this] { ListReceived(); });
}

void TKySpeakMoreDlgFrm::ListReceived()
{
    // Emptiness is the one test for failure. It works because Create empties the text before the
    // request, so an old list cannot pass for a new answer. The cache is written only after this
    // test, so a failed fetch leaves it as it was.
    if (FContext.Entry<TDialogListRunState>().Text.isEmpty()) {
        aniLoading1->SetEnabled(false);
        layoutListLoading->hide();
        layoutError->show();
        layoutError->raise();
        return;
    }
    SaveDialogListCache(FContext, FContext.Entry<TDialogListRunState>().Text);
    BuildTiles();
}

void TKySpeakMoreDlgFrm::BuildTiles()
{
    FDownloadedCount = 0;
    // The old tiles are about to be deleted, so what refers to them goes first: the thumbnail
    // under way, the pending tick and the pointers in FItems. With both ends at -1 the next
    // UpdateVisibleRange sees a change even if the same indexes are in view.
    FThumbnailStartIdx = -1;
    FThumbnailEndIdx = -1;
    FLoadingThumbnail = nullptr;
    timeThumbnail.SetEnabled(false);
    const QStringList lines = SplitDialogList(FContext.Entry<TDialogListRunState>().Text);
    FItems.clear();
    FTileContent->setUpdatesEnabled(false);
    for (QWidget* old : FTileContent->findChildren<TDialogThumbItem*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A blank line gives no tile but uses up its number: if the third line is blank, the next
        // tile is number 4 and yet stands at index 2 in FItems. An item number is therefore not an
        // index into FItems.
        if (lines[i].trimmed().isEmpty())
            continue;
        auto* tile = new TDialogThumbItem(FTileContent, FContext, dexBoard, dexStyle);
        tile->setObjectName(QStringLiteral("DialogThumbnail_%1").arg(i, 4, 10, QLatin1Char('0')));
        tile->SetInfoFromText(lines[i], int(i) + 1);
        if (tile->IsReady())
            ++FDownloadedCount;
        tile->show();
        FItems.push_back(tile);
    }
    LayoutTiles();
    FTileContent->setUpdatesEnabled(true);
    aniLoading1->SetEnabled(false);
    aniLoading1->hide();
    layoutListLoading->hide();
    Browser->show();
    // While the list is hidden neither is done; ShowListAgain sets the button and starts the
    // thumbnails when the list comes back.
    if (panList->isVisible()) {
        cmdDelete->setVisible(FDownloadedCount > 0);
        UpdateVisibleRange();
    }
    listNumbers->SetEnableUpdate(false);
    listNumbers->Clear();
    // The count includes blank lines, in step with the numbers the tiles were given.
    for (const QString& n : DialogJumpNumbers(int(lines.size())))
        listNumbers->AddItem(n, false);
    listNumbers->SetEnableUpdate(true);
    // Set before ArrangeParts, which shows the strip of numbers only when this is true. The strip
    // takes 44 from the browser's width, and the resized viewport then reaches LayoutTiles through
    // the event filter.
    FListLoaded = true;
    ArrangeParts();
}

int TKySpeakMoreDlgFrm::Columns() const
{
    const int W = Browser->viewport()->width();
    // A viewport 700 wide gives 692 / 158 = 4. The result is at least one, since JumpTo divides by
    // it.
    return std::max(1, (W - 8) / kStep);
}

void TKySpeakMoreDlgFrm::LayoutTiles()
{
    const int W = Browser->viewport()->width();
    const int columns = std::max(0, (W - 8) / kStep);
    // What the columns leave over is halved into two margins. A width of 700 holds 4 columns, 632
    // in all, so the tiles of a row start at 34, 192, 350 and 508; x is then 666, and the test on
    // x + kTile begins the next row.
    const int left = (W - columns * kStep) / 2;
    int x = left, y = 8;
    for (TDialogThumbItem* tile : FItems) {
        tile->setGeometry(x, y, kTile, kTile);
        x += kStep;
        if (x + kTile >= W) {
            x = left;
            y += kStep;
        }
    }
    // QRect's bottom is the last pixel row inside the tile, so 1 is added to reach its edge, then
    // 8 for the same margin as above the first row. An empty list gets a height of 0.
    const int bottom = FItems.empty() ? 0 : FItems.back()->geometry().bottom() + 1 + 8;
    FTileContent->resize(W, bottom);
}

void TKySpeakMoreDlgFrm::JumpTo(int ANumber)
{
    QScrollBar* bar = Browser->verticalScrollBar();
    FScroll->StartValue = float(bar->value());
    // Clamped to what the bar can reach, so that for a number in the last rows the animation ends
    // where the list ends. The moving bar in turn brings on UpdateVisibleRange through
    // valueChanged.
    FScroll->StopValue = float(std::clamp((ANumber / Columns()) * kStep, bar->minimum(), bar->maximum()));
    FScroll->Start();
}

// --- Thumbnails, one at a time ---

void TKySpeakMoreDlgFrm::UpdateVisibleRange()
{
    const QRect view(0, Browser->verticalScrollBar()->value(), Browser->viewport()->width(), Browser->viewport()->height());
    int start = -1, end = -1;
    for (int i = 0; i < int(FItems.size()); ++i) {
        const QRect bounds = FItems[std::size_t(i)]->geometry();
        // The tiles lie row by row from the top, so the first one below the view ends the search.
        if (bounds.top() > view.bottom())
            break;
        if (bounds.intersects(view)) {
            if (start < 0)
                start = i;
            end = i;
        }
    }
    // An unchanged range is left alone, so a thumbnail under way goes on loading. A caller that
    // wants a new start, such as ShowListAgain, sets both ends to -1 first.
    if (start == FThumbnailStartIdx && end == FThumbnailEndIdx)
        return;
    if (FLoadingThumbnail)
        FLoadingThumbnail->StopDownloading();
    FLoadingThumbnail = nullptr;
    FThumbnailStartIdx = start;
    FThumbnailEndIdx = end;
    FNextThumbnail = start;
    timeThumbnail.SetEnabled(true);
}

void TKySpeakMoreDlgFrm::ThumbnailTick()
{
    timeThumbnail.SetEnabled(false);
    // The chain of thumbnails ends here: ThumbnailDone just moves to the next index, and the tick
    // that finds it beyond the range does nothing more. With no tile in view FNextThumbnail is -1,
    // which stops it as well. A hidden list also ends the chain until ShowListAgain starts it
    // anew.
    if (FNextThumbnail < 0 || FNextThumbnail < FThumbnailStartIdx || FNextThumbnail > FThumbnailEndIdx
        || FNextThumbnail >= int(FItems.size()) || !panList->isVisible())
        return;
    TDialogThumbItem* tile = FItems[std::size_t(FNextThumbnail)];
    // The callback and FLoadingThumbnail are both set before the call, so they are in place even
    // if the tile finishes within it.
    tile->FOnThumbnailDone = [this](TDialogThumbItem* t) { ThumbnailDone(t); };
    FLoadingThumbnail = tile;
    tile->LoadThumbnail(FOnline);
}

void TKySpeakMoreDlgFrm::ThumbnailDone(TDialogThumbItem* ATile)
{
    if (FLoadingThumbnail == ATile)
        FLoadingThumbnail = nullptr;
    // The tile is looked up by its pointer, and one that is no longer in FItems does not carry the
    // chain on. If it is found at index 6, the next tick loads index 7, provided that is still in
    // the range.
    const auto it = std::find(FItems.begin(), FItems.end(), ATile);
    if (it == FItems.end())
        return;
    FNextThumbnail = int(it - FItems.begin()) + 1;
    timeThumbnail.SetEnabled(true);
}

// --- Opening a dialogue ---

void TKySpeakMoreDlgFrm::TapAt(QPointF APoint)
{
    // APoint is in the coordinates of FTileContent, like the tiles' geometry. A tap in the gap
    // between two tiles opens nothing.
    for (TDialogThumbItem* tile : FItems) {
        if (tile->geometry().contains(APoint.toPoint())) {
            OpenTile(tile);
            return;
        }
    }
}

void TKySpeakMoreDlgFrm::OpenTile(TDialogThumbItem* ATile)
{
    timeThumbnail.SetEnabled(false);
    if (ATile->IsReady()) {
        // SetDialogShown sets the flag again only when the file has loaded, so after a failure
        // ShowListAgain offers no BACK button.
        FDialogReady = false;
        if (OpenDialogFile(DialogFolderFile(FContext, ATile->Filename())))
            FCurrentIndex = ATile->GetItemIndex();
        return;
    }
    StartDownload(ATile);
}

bool TKySpeakMoreDlgFrm::OpenDialogFile(const QString& AFullName)
{
    QFile file(AFullName);
    if (AFullName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // The list is hidden only after the file has loaded, so a failure leaves the learner on it.
    // The constructor takes the false as its sign to load the list instead.
    if (!LoadDialogStream(&file))
        return false;
    panList->hide();
    SetDialogShown(AFullName);
    return true;
}

void TKySpeakMoreDlgFrm::SetDialogShown(const QString& AFullName)
{
    ShowPracticeArea();
    FDialogReady = true;
    // The name is kept without its folder, and the constructor has DialogFolderFile build the path
    // again at the next start. A dialogue shown from memory never comes here, so it does not
    // replace the name kept before.
    const QString config = ConfigFile(FContext);
    if (!config.isEmpty())
        WriteConfigString(config, kKey, QFileInfo(AFullName).fileName());
}

// The common last step for a file, a download and the BACK button. It puts the download page away
// but not the list, which the callers have hidden before.
void TKySpeakMoreDlgFrm::ShowPracticeArea()
{
    ShowPracticer(true);
    panDownload->hide();
    aniLoading2->SetEnabled(false);
    Content->show();
    Content->raise();
    ArrangeParts();
}

void TKySpeakMoreDlgFrm::StartDownload(TDialogThumbItem* ATile)
{
    // A tile without a plain file name has nothing to fetch.
    const QString target = DialogFolderFile(FContext, ATile->Filename());
    // A tap that comes while a download or a connection test is under way is dropped, not queued.
    if (FThread || FProbing || target.isEmpty())
        return;
    FProbing = true;
    // The answer comes later, and BuildTiles may have deleted the tile by then; the QPointer is
    // null in that case and the download is given up.
    QPointer<TDialogThumbItem> tile(ATile);
    ProbeInternetAsync(this, [this, tile, target](bool online) {
        FProbing = false;
        if (!online) {
            Message(kNoInternet, mtInformation, mbOK);
            return;
        }
        if (!tile)
            return;
        if (TKyDataObj* data = FContext.Data; data && !data->CheckAvailableSpaces(3))
            return;
        FDownloadURL = GetServerUrl(QStringLiteral("Speaking/") + tile->Filename());
        // Set before the file has arrived, so that DownloadDone can find the tile again; a reply
        // that is not a dialogue sets it back to -1.
        FCurrentIndex = tile->GetItemIndex();
        const QString thumb = tile->GetThumbnailFilename();
        imgThumbnail->setPixmap(!thumb.isEmpty() && QFileInfo(thumb).isFile() ? QPixmap(thumb) : QPixmap());
        lbDownloadTitle->setText(tile->Title());
        FDownloadFile = target;
        panList->hide();
        ProgressBar1->SetValue(0);
        panDownload->show();
        panDownload->raise();
        panLoading->show();
        aniLoading2->show();
        aniLoading2->SetEnabled(true);
        panLoadError->hide();
        ArrangeParts();
        // The thread is started from the timer, after control has gone back to the event loop, so
        // that the page with the title and the picture can be drawn first.
        timeWaitDownload.SetEnabled(true);
    });
}

void TKySpeakMoreDlgFrm::BeginDownload()
{
    timeWaitDownload.SetEnabled(false);
    FDialogReady = false;
    FDataStream = std::make_unique<QBuffer>();
    FDataStream->open(QIODevice::ReadWrite);
    TDownloadLimits limits;
    limits.MaxSize = kMaxDialogSize;
    // The thread sets both flags; it stops when KeepDownloading is cleared.
    auto* thread = new TDownloaderThread(FDownloadURL, FDataStream.get(), ProgressBar1, KeepDownloading.Start(), limits);
    thread->OnTerminate = [this](TDownloaderThread& t) { DownloadSuccess = t.Outcome().ok(); DownloadDone(t); };
    FThread = thread;
}

void TKySpeakMoreDlgFrm::DownloadDone(TDownloaderThread& AThread)
{
    // Cleared at the start, so that a new download is possible whatever the outcome. The buffer
    // moves into a local for the same reason and is freed at the end of this call.
    FThread = nullptr;
    panLoading->hide();
    aniLoading2->SetEnabled(false);
    KeepDownloading = false;
    const std::unique_ptr<QBuffer> stream = std::move(FDataStream);
    // The body must be whole: as long as the server announced, when it announced a length.
    const bool whole = DownloadSuccess && stream && (AThread.DataSize() < 0 || stream->size() == AThread.DataSize());
    const QByteArray bytes = whole ? stream->data() : QByteArray();
    // Only a dialogue file is kept, so that a broken reply never stands as downloaded.
    bool isDialogue = false;
    if (whole) {
        QBuffer probe;
        probe.setData(bytes);
        probe.open(QIODevice::ReadOnly);
        isDialogue = ReadSpeakDialog(probe).ok();
    }
    if (!isDialogue) {
        FCurrentIndex = -1;
        panLoadError->show();
        panLoadError->raise();
        return;
    }
    const bool saved = !DialogFolder(FContext).isEmpty() && SaveWholeFile(FDownloadFile, bytes);
    // The disk gets the copy in bytes, while the page loads from the buffer, so a failed save does
    // not keep the learner from practising. The buffer goes back to 0 because the download has
    // written it from the start, and ReadSpeakDialog reads from the current position.
    stream->seek(0);
    if (!LoadDialogStream(stream.get())) {
        panLoadError->show();
        panLoadError->raise();
        return;
    }
    // The tile looks for its file again, so that the next tap finds it ready and OpenTile needs no
    // second download.
    for (TDialogThumbItem* tile : FItems)
        if (tile->GetItemIndex() == FCurrentIndex)
            tile->CheckExisted();
    if (saved) {
        SetDialogShown(FDownloadFile);
    } else {
        // Shown from memory; the page does not name a file that is not there.
        ShowPracticeArea();
        FDialogReady = true;
    }
}

// --- Back to the list, deleting ---

void TKySpeakMoreDlgFrm::CountDownloaded()
{
    // Counted anew from the tiles' own check of their files, since downloads add files and
    // DeleteAllDialogs takes them away. The delete button shows only while the count is above
    // zero.
    FDownloadedCount = 0;
    for (TDialogThumbItem* tile : FItems) {
        tile->CheckExisted();
        if (tile->IsReady())
            ++FDownloadedCount;
    }
    cmdDelete->setVisible(FDownloadedCount > 0);
}

void TKySpeakMoreDlgFrm::ShowListAgain()
{
    ClosePracticer();
    CountDownloaded();
    Content->hide();
    panDownload->hide();
    panList->show();
    cmdListBack->setVisible(FDialogReady);
    // Loading stops while the list is hidden, so the range is reset to make UpdateVisibleRange
    // start again at the first tile in view.
    FThumbnailStartIdx = -1;
    FThumbnailEndIdx = -1;
    ArrangeParts();
    if (!FListLoaded)
        StartListLoading();
    else
        UpdateVisibleRange();
}

void TKySpeakMoreDlgFrm::cmdListBackClick()
{
    if (!FDialogReady)
        return;
    timeThumbnail.SetEnabled(false);
    panList->hide();
    ShowPracticeArea();
}

void TKySpeakMoreDlgFrm::cmdDeleteClick()
{
    // The answer may come after the page is gone, so the callback holds a QPointer and not a bare
    // this.
    QPointer<TKySpeakMoreDlgFrm> self(this);
    Message(kDeleteAsk, mtConfirmation, mbYes | mbNo, [self](int result) {
        if (self && result == mrYes)
            self->DeleteAllDialogs();
    });
}

void TKySpeakMoreDlgFrm::DeleteAllDialogs()
{
    for (TDialogThumbItem* tile : FItems) {
        const QString file = DialogFolderFile(FContext, tile->Filename());
        if (!file.isEmpty())
            QFile::remove(file);
        tile->CheckExisted();
    }
    cmdListBack->hide();
    CountDownloaded();
}

// --- Input and layout ---

bool TKySpeakMoreDlgFrm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    // Needed besides resizeEvent, because the viewport also changes its width when the strip of
    // numbers comes or goes while the page keeps its size.
    if (watched == Browser->viewport() && type == QEvent::Resize)
        LayoutTiles();
    if (!mouse || (watched != FTileContent && watched != Browser->viewport()))
        return QWidget::eventFilter(watched, event);
    const auto* m = static_cast<QMouseEvent*>(event);
    // A point on the viewport lacks the part that is scrolled away, so the bar's value is added:
    // 30 from the top with the bar at 316 becomes 346, the place in FTileContent that TapAt
    // expects.
    const QPointF p = watched == FTileContent ? m->position() : m->position() + QPointF(0, Browser->verticalScrollBar()->value());
    if (type == QEvent::MouseButtonPress) {
        timeScroll.SetEnabled(false);
        timeThumbnail.SetEnabled(false);
        FGesture->MouseDown(float(p.x()), float(p.y()));
    } else if (type == QEvent::MouseMove) {
        FGesture->MouseMove(float(p.x()), float(p.y()));
    } else {
        FGesture->MouseUp(float(p.x()), float(p.y()));
        if (FGesture->JustTapped())
            TapAt(p);
    }
    return true;
}

void TKySpeakMoreDlgFrm::ArrangeParts()
{
    const int W = width(), H = height();
    panList->setGeometry(0, 0, W, H);
    Content->setGeometry(0, 0, W, H);
    panDownload->setGeometry(0, 0, W, H);
    if (FPracticer)
        FPracticer->setGeometry(Content->rect());
    panTop->setGeometry(0, 0, W, kTopHeight);
    lbDialogues->setGeometry(90, 0, std::max(0, W - 180), kTopHeight);
    cmdDelete->move(W - 48, 0);
    // The strip needs a width of 370 and a loaded list. At 768 it leaves 724 for the browser;
    // without it the browser takes the whole width.
    const bool numbers = W >= 370 && FListLoaded;
    panNumbers->setVisible(numbers);
    const int listH = std::max(0, H - kTopHeight);
    panNumbers->setGeometry(W - kNumbersWidth, kTopHeight, kNumbersWidth, listH);
    listNumbers->setGeometry(panNumbers->rect());
    Browser->setGeometry(0, kTopHeight, std::max(0, W - (numbers ? kNumbersWidth : 0)), listH);
    for (QWidget* layer : { layoutError, layoutListLoading })
        layer->setGeometry(0, kTopHeight, W, listH);
    const int cy = listH / 2;
    if (auto* label = layoutError->findChild<QLabel*>(QStringLiteral("lbError")))
        label->setGeometry(16, cy - 50, std::max(0, W - 32), 40);
    cmdReload->SetBounds(float(W / 2 - 55), float(cy), 110, 32);
    if (auto* label = layoutListLoading->findChild<QLabel*>(QStringLiteral("lbListLoading")))
        label->setGeometry(16, cy - 50, std::max(0, W - 32), 30);
    aniLoading1->move(W / 2 - 20, cy - 10);
    panLoading->setGeometry(panDownload->rect());
    panLoadError->setGeometry(panDownload->rect());
    // The download page covers the top bar as well, so its middle comes from H and not from listH.
    // At a height of 574 that is 287: the picture spans 87 to 263 and the title starts at 271.
    const int dy = H / 2;
    imgThumbnail->setGeometry(W / 2 - 140, dy - 200, 280, 176);
    lbDownloadTitle->setGeometry(16, dy - 16, std::max(0, W - 32), 28);
    if (auto* label = panLoading->findChild<QLabel*>(QStringLiteral("lbLoadingDialogue")))
        label->setGeometry(16, dy + 14, std::max(0, W - 32), 24);
    ProgressBar1->setGeometry(W / 2 - 150, dy + 46, 300, 10);
    aniLoading2->move(W / 2 - 20, dy + 66);
    if (auto* label = panLoadError->findChild<QLabel*>(QStringLiteral("lbLoadError")))
        label->setGeometry(16, dy - 40, std::max(0, W - 32), 30);
    cmdReturnToList->SetBounds(float(W / 2 - 55), float(dy), 110, 32);
}

void TKySpeakMoreDlgFrm::resizeEvent(QResizeEvent*)
{
    // ArrangeParts comes first, because it gives the browser the width from which LayoutTiles
    // counts the columns.
    ArrangeParts();
    LayoutTiles();
}

bool TKySpeakMoreDlgFrm::Downloading() const
{
    // FThread is set in BeginDownload, so the connection test and the short wait before it do not
    // count as downloading.
    return FThread != nullptr;
}
