/*
 * Presents the server's courses as tiles and takes a course through download, unpacking, opening
 * and removal. GetListeningsOnServer chooses between the cached list and a fetch on a worker; both
 * paths meet in ShowServerList, which rebuilds the tiles and starts a chain that loads their
 * covers one after another. A download passes through TileDownloadClick, a connection test,
 * StartCourseDownload, CourseDownloadDone and InstallDone. FProbing, FDownloadFile and FInstalling
 * cover its successive stages, and together they keep a second one from starting. Tiles are
 * deleted and rebuilt when a list arrives, so work that waits on a worker or a dialog holds a
 * QPointer or copied names, not a bare tile pointer.
 */
#include "modules/courses/listening/ListeningBox.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/GestureRecognizer.h"
#include "controls/SmallScrollBar.h"
#include "controls/Theme.h"
#include "foundation/GeneralTypes.h"
#include "foundation/PathAlias.h"
#include "modules/courses/listening/LisCommon.h"
#include "modules/courses/listening/ListeningIcon.h"
#include "modules/courses/listening/ListeningList.h"
#include "shell/ConfigFile.h"
#include "platform/FileStream.h"
#include "platform/LocalTime.h"
#include "platform/SaveFile.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/ProgressBar.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/transfer/DownloadFiles.h"
#include "shell/DownloadManager.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"
#include "shell/SplashParts.h"
#include "shell/WebQueryThread.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

const QString ListeningDownloadErrorMessage = QStringLiteral("There are some errors in downloading.");
const QString ListeningInstallErrorMessage = QStringLiteral("Cannot install the listening course.");

namespace {

// The path on the content server; the two names below it are files in the manager's own folder.
const QString kListFile = QStringLiteral("Listenings/ListeningList.list");
const QString kCacheName = QStringLiteral("Listenings.list");
const QString kDownloadName = QStringLiteral("listening.download");
constexpr int kCacheDays = 30;
// The refresh glyph of the GUI resource file.
constexpr int kRefreshGlyph = 370;
// A list of courses is a few lines; a cache larger than this is not one.
constexpr qint64 kMaxCacheSize = 4 << 20;
// A course archive holds its course file, pictures and the sounds of its front page; its units
// come one by one.
constexpr qint64 kMaxCourseArchive = qint64(128) << 20;
// Distance between the left edges of neighbouring tiles; kRowStep is the same from one row's top
// to the next. Both include the gap, so they have to grow with the tile's size.
constexpr int kStep = 158;
constexpr int kRowStep = 216;
constexpr int kRefreshSize = 32;

QLabel* LayerLabel(QWidget* parent, const QString& text, int pixels, bool bold)
{
    QLabel* label = NewShellLabel(parent, text, u"Segoe UI", pixels, Qt::white, bold);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

TListeningBox::TListeningBox(QWidget* AOwner, TScreenContext& AContext, TKyListeningManager& AManager)
    : TKyListeningBox(AOwner)
    , FContext(AContext)
    , FManager(AManager)
    , FGesture(std::make_unique<TGestureRecognizer>())
{
    setObjectName(QStringLiteral("ListeningBox"));
    lbLisTitle = NewShellLabel(this, QStringLiteral("LISTENING COURSES"), u"Segoe UI", 16,
        theme::listening::TitleInk.Q(), true);
    lbLisTitle->setAlignment(Qt::AlignCenter);
    // The intro is the panel's one paragraph; at the design's size 10 and 0.6 opacity its tone
    // marks faded into the green, so it is set at the start screen's reading size and stronger.
    lbLisIntro = NewFormatLabel(this,
        QStringLiteral("~BListening Courses~b là công cụ giúp bạn học tốt (nhất là luyện nghe) theo các giáo trình phổ biến."),
        u"Segoe UI", 14, theme::TextOnDark.Stored());
    lbLisIntro->SetWordWrap(true);
    lbLisIntro->SetOpacity(0.85f);
    lbLisIntro->OnResize = [this](TControl*) { ArrangePanel(); };

    panLisList = NewShellPanel(this, theme::listening::PanelFill.Argb());
    panLisList->SetStroke({ TBrushKind::Solid, theme::listening::PanelBorder.Argb(), 1.0f, Qt::SolidLine });
    listListenings = new QScrollArea(panLisList);
    listListenings->setObjectName(QStringLiteral("listListenings"));
    listListenings->setFrameShape(QFrame::NoFrame);
    listListenings->setWidgetResizable(false);
    listListenings->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    listListenings->viewport()->setAutoFillBackground(false);
    // The program's thin bars in the panel's light green, not the platform's.
    const QString bars = SmallScrollBarSheet(0x7BA15B)
        + QStringLiteral("QScrollBar:horizontal { height: 8px; } QScrollBar:vertical { width: 8px; }");
    listListenings->horizontalScrollBar()->setStyleSheet(bars);
    listListenings->verticalScrollBar()->setStyleSheet(bars);
    // Created without a parent because setWidget on the next line hands it to the scroll area,
    // which then owns and deletes it.
    FTileContent = new QWidget;
    listListenings->setWidget(FTileContent);
    // The scroll area fills the widget it is given; the tiles lie on the panel's own green.
    FTileContent->setAutoFillBackground(false);
    // The same filter is put on each tile in BuildTiles, so a press on a tile and one between
    // tiles arrive at one place.
    FTileContent->installEventFilter(this);
    // The bar is chosen at each step from FSingleRow, so this one animation serves both
    // arrangements. TapAt sets its start and stop values.
    FScroll = std::make_unique<TFloatAnimation>(nullptr, [this](float v) {
        QScrollBar* bar = FSingleRow ? listListenings->horizontalScrollBar() : listListenings->verticalScrollBar();
        bar->setValue(int(std::lround(v)));
    });
    FScroll->Duration = 0.2f;
    FScroll->Interpolation = TInterpolationType::Quadratic;
    FScroll->AnimationType = TAnimationType::Out;

    // ArrangePanel centres this by subtracting 20, half of the size set here; the two must change
    // together.
    aniLoadList = new TActivityIndicator(panLisList);
    aniLoadList->resize(40, 40);
    aniLoadList->SetEnabled(true);

    ltLisServerError = new QWidget(panLisList);
    auto* serverText = NewFormatLabel(ltLisServerError,
        QStringLiteral("~BCannot access information from server.~b Please check your internet connection."), u"Segoe UI", 13,
        0xFFFFFF);
    serverText->setObjectName(QStringLiteral("lbServerError"));
    serverText->SetWordWrap(true);
    serverText->SetTextAlign(TTextAlign::Center);
    // The Retry button has no action of its own: the refresh button fetches again.
    TDexButton* retry = NewPillButton(ltLisServerError, QString(), QStringLiteral("Retry"),
        theme::courses::ListeningBoxPill);
    retry->SetBounds(0, 0, 96, 30);
    retry->setObjectName(QStringLiteral("cmdRetry"));
    ltLisServerError->hide();

    ltLisDownload = new QWidget(panLisList);
    LayerLabel(ltLisDownload, QStringLiteral("Downloading"), 15, true)->setObjectName(QStringLiteral("lbDownloading"));
    lbLisDownload = LayerLabel(ltLisDownload, QString(), 13, false);
    pbLisDownload = new TProgressBar(ltLisDownload);
    pbLisDownload->SetColors(theme::listening::DeepGreen.Q(), theme::listening::TitleInk.Q());
    cmdCancelLisDownload = NewPillButton(ltLisDownload, QStringLiteral("cmdCancelLisDownload"), QStringLiteral("CANCEL"),
        theme::courses::ListeningBoxPill);
    cmdCancelLisDownload->SetBounds(0, 0, 96, 30);
    cmdCancelLisDownload->OnClick = [this](TControl*) { cmdCancelLisDownloadClick(); };
    ltLisDownload->hide();

    ltLisError = new QWidget(panLisList);
    lbLisError = LayerLabel(ltLisError, QString(), 14, true);
    cmdLisErrorOK = NewPillButton(ltLisError, QStringLiteral("cmdLisErrorOK"), QStringLiteral("OK"), theme::courses::ListeningBoxPill);
    cmdLisErrorOK->SetBounds(0, 0, 96, 30);
    cmdLisErrorOK->OnClick = [this](TControl*) { cmdLisErrorOKClick(); };
    ltLisError->hide();

    cmdRefresh = new TDexButton(this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->SetBounds(0, 0, kRefreshSize, kRefreshSize);
    cmdRefresh->setCursor(Qt::PointingHandCursor);
    cmdRefresh->OnClick = [this](TControl*) { cmdRefreshClick(); };
    cmdRefresh->hide();

    NameParts({
        { lbLisTitle, "lbLisTitle" },
        { lbLisIntro, "lbLisIntro" },
        { panLisList, "panLisList" },
        { FTileContent, "TileContent" },
        { aniLoadList, "aniLoadList" },
        { ltLisServerError, "ltLisServerError" },
        { ltLisDownload, "ltLisDownload" },
        { lbLisDownload, "lbLisDownload" },
        { pbLisDownload, "pbLisDownload" },
        { ltLisError, "ltLisError" },
        { lbLisError, "lbLisError" },
    });

    dexLisItemBoard = new TDEXImage(this);

    // Fires once per start, as the handler switches the timer off. TapAt starts it, so an opened
    // task view closes after 5 seconds without another press.
    timeLisTasks.SetEnabled(false);
    timeLisTasks.SetInterval(5000);
    timeLisTasks.OnTimer = [this] {
        timeLisTasks.SetEnabled(false);
        HideAllTasks();
    };
    // Also a one-shot: each firing loads the cover of one tile, and TileThumbnailDone starts it
    // again for the next. The range check covers an index that no longer fits the current tiles.
    timeLoadLisIcons.SetEnabled(false);
    timeLoadLisIcons.SetInterval(10);
    timeLoadLisIcons.OnTimer = [this] {
        timeLoadLisIcons.SetEnabled(false);
        if (FLisLoadIconIndex >= 0 && FLisLoadIconIndex < int(FLisItems.size()))
            FLisItems[std::size_t(FLisLoadIconIndex)]->LoadIconImage(FCoversOnline);
    };
    SetListVisible(false);
}

// The download thread writes through a raw pointer to the stream in FDownloadFile. While a thread
// exists the stream must therefore outlive this panel, and Abandon takes over its ownership.
TListeningBox::~TListeningBox()
{
    if (FThread)
        FThread->Abandon(std::move(FDownloadFile));
    else if (FDownloadFile) {
        // Closed before the removal, because Windows does not delete a file that is still held
        // open exclusively.
        FDownloadFile->close();
        QFile::remove(DownloadPath());
    }
}

// The tiles were given a pointer to this same image list when they were built, so filling it in
// place and repainting them is enough; they need no rebuild.
void TListeningBox::LoadResources(TOrvResourceFile& APack)
{
    LoadImageList(*dexLisItemBoard, APack, 349);
    dexLisItemBoard->SetCount(2);
    LoadButtonGlyph(*cmdRefresh, APack, kRefreshGlyph);
    for (TListeningIconFrm* tile : FLisItems)
        tile->update();
}

QString TListeningBox::CacheFile() const
{
    return QDir(FManager.Path()).filePath(kCacheName);
}

QString TListeningBox::DownloadPath() const
{
    return QDir(FManager.Path()).filePath(kDownloadName);
}

// Age is counted in calendar days and the limit itself still passes: a file written on 1 March is
// used on 31 March (30 days) and expired on 1 April (31). The absolute value makes a file dated
// more than 30 days ahead, say after a clock change, expire too.
bool TListeningBox::ListCacheExpired() const
{
    const QFileInfo cache(CacheFile());
    if (ForceDownloadListeningList || !cache.isFile())
        return true;
    const qint64 days = std::llabs(cache.lastModified().date().daysTo(LocalToday()));
    return days > kCacheDays;
}

void TListeningBox::SaveListCache()
{
    if (!QDir().mkpath(FManager.Path()))
        return;
    // A list that cannot be kept is fetched from the server again next time.
    (void)SaveWholeFile(CacheFile(), EncodeListeningCache(FListeningOnServerText));
}

// Returns an empty text for a file that is missing, cannot be opened or is larger than 4 MB. Age
// is not looked at here, which lets ShowServerList fall back on an expired list when the server
// gives none.
QString TListeningBox::LoadListCache() const
{
    QFile file(CacheFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCacheSize)
        return {};
    return DecodeListeningCache(file.readAll());
}

void TListeningBox::GetListeningsOnServer()
{
    // Cleared first, so that with a fresh cache ShowServerList finds no fetched text and goes on
    // to read the file.
    FListeningOnServerText.clear();
    if (ListCacheExpired()) {
        SetListVisible(false);
        // The connection test runs on the worker before the fetch; offline, the text stays empty.
        TWebQueryThread* query = TWebQueryThread::ForServerFile(kListFile);
        query->Check = [](const QByteArray& body) {
            return CheckListeningList(TNameValueText::Decode(body).Lines.join(QStringLiteral("\r\n")));
        };
        // The query can end after the panel is gone; the guarded pointer turns its answer into a
        // no-op then.
        QPointer<TListeningBox> self(this);
        query->OnTerminate = [self](TWebQueryThread& t) {
            if (self)
                self->ServerListDone(t.FResult, true);
        };
        query->start();
    } else {
        ShowServerList(true);
    }
    // A forced fetch counts once. The flag is reset after ListCacheExpired has read it, so the
    // next call goes by the cache's age again.
    ForceDownloadListeningList = false;
}

void TListeningBox::ServerListDone(const QString& AText, bool AFromServer)
{
    // An answer of nothing but white space is treated as no answer. It is then not saved, so a
    // failed fetch leaves the previous cache file as the fallback.
    FListeningOnServerText = AText.trimmed().isEmpty() ? QString() : AText;
    if (!FListeningOnServerText.isEmpty())
        SaveListCache();
    ShowRefreshButton(FListeningOnServerText.isEmpty());
    // The refresh button stays hidden just when a usable list has come straight from the server;
    // in the other cases there may be something newer to fetch.
    ShowServerList(!(AFromServer && !FListeningOnServerText.isEmpty()));
}

// Tries three sources in order: the text just fetched, the cache file, and finally the server
// error layer. AShowRefresh matters in the first case alone; a cached list and an error both show
// the button, since a new fetch may do better.
void TListeningBox::ShowServerList(bool AShowRefresh)
{
    if (!FListeningOnServerText.isEmpty()) {
        FListeningOnServerList = ListeningListLines(FListeningOnServerText);
        BuildTiles();
        ShowListPanel(false);
        ShowRefreshButton(AShowRefresh);
    } else if (const QString cached = LoadListCache(); !cached.trimmed().isEmpty()) {
        FListeningOnServerText = cached;
        FListeningOnServerList = ListeningListLines(cached);
        BuildTiles();
        ShowListPanel(false);
        ShowRefreshButton(true);
    } else {
        ShowListPanel(true);
        ShowRefreshButton(true);
    }
    aniLoadList->SetEnabled(false);
    aniLoadList->hide();
}

void TListeningBox::BuildTiles()
{
    // With no lines the tiles already on screen are kept, not cleared.
    if (FListeningOnServerList.isEmpty())
        return;
    // Deleting at once, rather than later, also nulls the QPointer that TileDownloadClick holds
    // while its connection test runs.
    for (TListeningIconFrm* tile : FLisItems)
        delete tile;
    FLisItems.clear();
    for (qsizetype i = 0; i < FListeningOnServerList.size(); ++i) {
        const QString line = FListeningOnServerList[i].trimmed();
        if (line.isEmpty())
            continue;
        auto* tile = new TListeningIconFrm(FTileContent, FManager, dexLisItemBoard);
        tile->setObjectName(QStringLiteral("ListeningIcon_") + IntToStrZeroPad(i, 2));
        // This is the line's index in the list, not the tile's position in FLisItems. With the
        // lines "A", blank, "B" the tiles have ItemIndex 0 and 2 but lie at positions 0 and 1.
        tile->ItemIndex = int(i);
        tile->SetInfoFrom(line);
        tile->OnThumbnailDone = [this](TListeningIconFrm*) { TileThumbnailDone(); };
        tile->OnDownloadClick = [this](TListeningIconFrm* t) { TileDownloadClick(t); };
        tile->OnOpenClick = [this](TListeningIconFrm* t) { TileOpenClick(t); };
        tile->OnDeleteClick = [this](TListeningIconFrm* t) { TileDeleteClick(t); };
        tile->installEventFilter(this);
        tile->show();
        FLisItems.push_back(tile);
    }
    ArrangeTiles();
    if (!FLisItems.empty())
        StartCovers();
}

// Starts the chain at the first tile: connection test, timer, LoadIconImage, TileThumbnailDone,
// timer again. The timer is stopped first, so a firing left from an earlier chain does not load a
// cover before the new answer is in.
void TListeningBox::StartCovers()
{
    FLisLoadIconIndex = 0;
    timeLoadLisIcons.SetEnabled(false);
    // One connection test for all the covers of a list; the answer for tiles rebuilt since is dropped.
    const unsigned generation = ++FCoverChain;
    QPointer<TListeningBox> self(this);
    ProbeInternetAsync(this, [self, generation](bool online) {
        if (!self || generation != self->FCoverChain)
            return;
        self->FCoversOnline = online;
        self->timeLoadLisIcons.SetEnabled(true);
    });
}

// Goes on through the timer instead of calling the next tile directly. Control returns to the
// event loop between covers, and a tile that reports back from inside LoadIconImage does not nest
// the calls deeper with each cover. The chain ends after the last tile.
void TListeningBox::TileThumbnailDone()
{
    ++FLisLoadIconIndex;
    if (FLisLoadIconIndex < int(FLisItems.size()))
        timeLoadLisIcons.SetEnabled(true);
}

void TListeningBox::ArrangeOrient(std::uint8_t AOrient)
{
    SetArrangeOrient(AOrient != 0);
}

void TListeningBox::SetArrangeOrient(bool ASingleRow)
{
    FSingleRow = ASingleRow;
    ArrangeTiles();
}

// Places the tiles and sizes their container to fit them, which gives the scroll bars their range.
// It reads the scroll area's size, so it has to run after that has been set, as at the end of
// ArrangePanel.
void TListeningBox::ArrangeTiles()
{
    if (FSingleRow) {
        // Left edges fall at 8, 166, 324 and so on.
        for (std::size_t k = 0; k < FLisItems.size(); ++k)
            FLisItems[k]->move(8 + kStep * int(k), 8);
        listListenings->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        listListenings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // QRect's right() is the last pixel inside the tile, hence the 1 added to get its outer
        // edge.
        const int right = FLisItems.empty() ? 0 : FLisItems.back()->geometry().right() + 1;
        const bool scrolls = right + 8 > listListenings->width();
        // A visible horizontal bar takes height from the viewport. Without subtracting it the
        // content would be taller than the view, with its lower strip out of reach because the
        // vertical bar is off.
        const int bar = scrolls ? listListenings->horizontalScrollBar()->sizeHint().height() : 0;
        FTileContent->resize(right + 8, std::max(0, listListenings->height() - bar));
        return;
    }
    listListenings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listListenings->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Laid out over the whole width, then again beside the scroll bar when the rows overflow.
    const auto layout = [this](int W) {
        // For W = 500, c = 492 / 158 = 3 columns and m = (500 - 474) / 2 = 13, so tiles start at
        // 13, 171 and 329. The next start, 487, has 13 pixels left, and the row wraps.
        const int c = std::max(0, (W - 8) / kStep);
        const int m = (W - kStep * c) / 2;
        int x = m, y = 8;
        for (TListeningIconFrm* tile : FLisItems) {
            tile->move(x, y);
            x += kStep;
            if (x + TListeningIconFrm::TileWidth >= W) {
                x = m;
                y += kRowStep;
            }
        }
        // Measured from the last tile and not from y, because y has already moved on when that
        // tile fills its row; using it would add an empty row.
        return FLisItems.empty() ? 0 : FLisItems.back()->geometry().bottom() + 1 + 8;
    };
    int W = listListenings->width();
    int bottom = layout(W);
    // Taking the bar's width away can change both margin and column count, so the whole layout
    // runs again. With an 8-pixel bar the 500 above becomes 492: still 3 columns, but with a
    // margin of 9.
    if (bottom > listListenings->height()) {
        W -= listListenings->verticalScrollBar()->sizeHint().width();
        bottom = layout(W);
    }
    FTileContent->resize(W, bottom);
}

// Switches between the list and the loading indicator; exactly one of the two is set visible.
// Raising the indicator puts it above the layers that share its place.
void TListeningBox::SetListVisible(bool AVisible)
{
    listListenings->setVisible(AVisible);
    aniLoadList->setVisible(!AVisible);
    aniLoadList->SetEnabled(!AVisible);
    if (!AVisible)
        aniLoadList->raise();
}

void TListeningBox::ShowListPanel(bool AServerError)
{
    ltLisServerError->setVisible(AServerError);
    listListenings->setVisible(!AServerError);
    if (AServerError)
        ltLisServerError->raise();
}

// The title's side margins depend on whether the button is visible, so a change needs a new
// arrangement.
void TListeningBox::ShowRefreshButton(bool AShow)
{
    cmdRefresh->setVisible(AShow);
    ArrangePanel();
}

// Runs twice for one download: on the click, after which the caller disables the cancel button,
// and again when the transfer starts, which enables it and sets the progress back to 0.
void TListeningBox::ShowDownloadPanel(const QString& AName)
{
    listListenings->hide();
    lbLisDownload->setText(AName);
    pbLisDownload->SetValue(0);
    cmdCancelLisDownload->setEnabled(true);
    ltLisDownload->show();
    ltLisDownload->raise();
}

// Leaves the list hidden: the caller decides whether the list or the error layer comes next.
void TListeningBox::HideDownloadPanel()
{
    ltLisDownload->hide();
}

void TListeningBox::ShowErrorPanel(const QString& AMessage)
{
    lbLisError->setText(AMessage);
    listListenings->hide();
    ltLisError->show();
    ltLisError->raise();
}

void TListeningBox::cmdLisErrorOKClick()
{
    ltLisError->hide();
    listListenings->show();
}

void TListeningBox::cmdRefreshClick()
{
    // Set before the call, because GetListeningsOnServer reads the flag and then clears it. Hiding
    // the button keeps it from starting a second fetch while this one runs.
    ForceDownloadListeningList = true;
    ShowRefreshButton(false);
    GetListeningsOnServer();
}

void TListeningBox::Message(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc)
{
    FContext.MessageDialog(AMessage, AType, AButtons, std::move(AProc));
}

void TListeningBox::ListeningsChanged()
{
    FContext.ListeningsChanged();
}

// Does nothing while another course is being probed, fetched or unpacked, since they all use the
// one download file and the one layer.
void TListeningBox::TileDownloadClick(TListeningIconFrm* ATile)
{
    if (Downloading() || FProbing)
        return;
    if (TKyDataObj* data = FContext.Data; data && !data->CheckAvailableSpaces(2))
        return;
    FProbing = true;
    // The connection test may take seconds offline: the click is answered at once by the
    // download layer, which has nothing to cancel until the download starts.
    ShowDownloadPanel(ATile->ListeningName());
    cmdCancelLisDownload->setEnabled(false);
    // The list may be rebuilt before the test answers, which deletes this tile. The pointer is
    // then null, and the panel goes back to the list without a message; the offline message is for
    // a failed test.
    QPointer<TListeningIconFrm> tile(ATile);
    ProbeInternetAsync(this, [this, tile](bool online) {
        FProbing = false;
        if (!online || !tile) {
            HideDownloadPanel();
            listListenings->show();
            if (!online)
                Message(QStringLiteral("Bạn đang không kết nối internet!"), mtError, mbOK);
            return;
        }
        StartCourseDownload(tile);
    });
}

void TListeningBox::StartCourseDownload(TListeningIconFrm* ATile)
{
    // The folder's name comes from the server's list: only a plain name stays inside "Listenings".
    // Without an address there is nothing to install, and the download fails as such.
    if (!ATile->ZipURL().isEmpty() && !IsPlainName(ATile->FolderName())) {
        HideDownloadPanel();
        ShowErrorPanel(ListeningInstallErrorMessage);
        return;
    }
    QDir().mkpath(FManager.Path());
    // Opened before any layer or state is changed for the transfer, so a failure here has just the
    // layer to take back.
    auto file = std::make_unique<TFileStream>(DownloadPath(), EFileOpen::Create, EFileShare::Exclusive);
    if (!file->isOpen()) {
        HideDownloadPanel();
        listListenings->show();
        Message(CreateFileErrorMessage, mtError, mbOK);
        return;
    }
    // From here Downloading() is true, which blocks further download clicks.
    FDownloadFile = std::move(file);
    // Copied because CourseDownloadDone needs the folder name when the tile may already have been
    // replaced.
    FDownloadLisName = ATile->FolderName();
    FDownloadCourseName = ATile->ListeningName();
    ShowDownloadPanel(ATile->ListeningName());
    // The transfer is bounded to 128 << 20 = 134,217,728 bytes, and the finished file is checked
    // as a course archive, with an unknown kind refused.
    TDownloadLimits limits;
    limits.MaxSize = kMaxCourseArchive;
    limits.Check = CheckFileBody([](const QString& path) { return CheckDownloadedFile(path, QStringLiteral("course.zip"), EUnknownKind::Refuse); });
    // The thread borrows the stream; FDownloadFile remains its owner until CourseDownloadDone
    // takes it or the destructor hands it to Abandon. Resetting it elsewhere would leave the
    // thread writing through a dangling pointer.
    auto* thread = new TDownloaderThread(ATile->ZipURL(), FDownloadFile.get(), pbLisDownload, FKeepDownload.Start(), limits);
    // The outcome is stored first, since CourseDownloadDone reads FDownloadSuccess.
    thread->OnTerminate = [this](TDownloaderThread& t) { FDownloadSuccess = t.Outcome().ok(); CourseDownloadDone(t); };
    FThread = thread;
}

void TListeningBox::cmdCancelLisDownloadClick()
{
    // Just lowers the flag. The file is removed and the list comes back in CourseDownloadDone,
    // once the thread has ended, so the layer can stay a moment after the click.
    FKeepDownload = false;
}

void TListeningBox::CourseDownloadDone(TDownloaderThread& AThread)
{
    FThread = nullptr;
    // Taking the stream out empties FDownloadFile, so during the install Downloading() rests on
    // FInstalling alone. Without that flag a click on another tile could overwrite the archive
    // being unpacked.
    std::unique_ptr<TFileStream> file = std::move(FDownloadFile);
    // Success alone is not enough; the file must also have the size the thread reports. With 990
    // bytes on disk out of 1000 the download counts as broken.
    const bool whole = FDownloadSuccess && file && file->size() == AThread.DataSize();
    // The stream was opened for exclusive use, so it is closed before the file is deleted below or
    // read by the installer.
    if (file)
        file->close();
    // Tested before completeness, because a cancelled file is usually short as well and would
    // otherwise bring up the error layer. A cancel that comes after the last byte still discards
    // the course.
    if (!FKeepDownload) {
        QFile::remove(DownloadPath());
        HideDownloadPanel();
        listListenings->show();
        return;
    }
    if (!whole) {
        QFile::remove(DownloadPath());
        HideDownloadPanel();
        ShowErrorPanel(ListeningDownloadErrorMessage);
        return;
    }
    // The archive unpacks on a worker; the layer stays, without its cancel, until it is done.
    FInstalling = true;
    cmdCancelLisDownload->setEnabled(false);
    FManager.AddListening(DownloadPath(), FDownloadLisName, this, [this](bool installed) { InstallDone(installed); });
}

// On failure the list stays hidden until OK is pressed on the error layer. On success each tile
// refreshes its state, which also reaches tiles rebuilt since the download began.
void TListeningBox::InstallDone(bool AInstalled)
{
    FInstalling = false;
    HideDownloadPanel();
    if (!AInstalled) {
        ShowErrorPanel(ListeningInstallErrorMessage);
        return;
    }
    for (TListeningIconFrm* tile : FLisItems)
        tile->UpdateState();
    ListeningsChanged();
    listListenings->show();
}

void TListeningBox::TileOpenClick(TListeningIconFrm* ATile)
{
    // A negative ID leaves the click without effect; TileDeleteClick applies the same test.
    if (ATile->ListeningID() < 0)
        return;
    // Set before the event, so that its handler can read the selection from the box it is passed.
    // ID 12 gives 7012.
    SelectedListeningID = 7000 + ATile->ListeningID();
    if (OnOpenEvent)
        OnOpenEvent(this);
}

void TListeningBox::TileDeleteClick(TListeningIconFrm* ATile)
{
    if (ATile->ListeningID() < 0)
        return;
    // The answer may come after the tile or the whole panel has been deleted, so the callback
    // holds a copy of the name and a guarded pointer, and touches no tile from before the
    // question.
    const QString name = ATile->ListeningName();
    QPointer<TListeningBox> self(this);
    Message(QStringLiteral("Do you really want to remove the listening course %1?\n(Bạn thực sự muốn xóa giáo trình luyện nghe này?)")
                .arg(name),
        mtConfirmation, mbYes | mbNo, [self, name](int result) {
            if (!self || result != mrYes)
                return;
            self->FManager.RemoveListening(name);
            for (TListeningIconFrm* tile : self->FLisItems)
                tile->UpdateState();
            self->ListeningsChanged();
        });
}

void TListeningBox::HideAllTasks()
{
    for (TListeningIconFrm* tile : FLisItems)
        tile->HideTask();
}

// Takes a point in the coordinates of FTileContent, not of the visible part. The tile found there
// is scrolled towards the left or top edge and shows its task view.
void TListeningBox::TapAt(QPointF AContentPoint)
{
    for (TListeningIconFrm* tile : FLisItems) {
        if (!tile->geometry().contains(AContentPoint.toPoint()))
            continue;
        QScrollBar* bar = FSingleRow ? listListenings->horizontalScrollBar() : listListenings->verticalScrollBar();
        FScroll->StartValue = float(bar->value());
        // Limited to the bar's range, as the last tiles cannot reach the edge: with a maximum of
        // 200, a tile at x = 324 scrolls to 200.
        FScroll->StopValue = float(std::clamp(FSingleRow ? tile->x() : tile->y(), bar->minimum(), bar->maximum()));
        FScroll->Start();
        tile->ShowTask();
        timeLisTasks.SetEnabled(true);
    }
}

bool TListeningBox::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    // Presses on a tile (outside its buttons) and on the space between tiles; taken here, so that
    // they do not reach the content again.
    if (!mouse || !widget || (widget != FTileContent && widget->parentWidget() != FTileContent))
        return TKyListeningBox::eventFilter(watched, event);
    const auto* m = static_cast<QMouseEvent*>(event);
    // Positions are brought into the content's coordinates, so the recognizer sees one system
    // wherever the press began. A point (10, 20) in a tile at (166, 8) becomes (176, 28).
    const QPointF p = widget == FTileContent ? m->position() : QPointF(widget->mapToParent(m->position().toPoint()));
    // A press closes any open task view at once and stops its timer; if the release completes a
    // tap, TapAt then opens the view of the tile under it.
    if (type == QEvent::MouseButtonPress) {
        timeLisTasks.SetEnabled(false);
        HideAllTasks();
        FGesture->MouseDown(float(p.x()), float(p.y()));
    } else if (type == QEvent::MouseMove) {
        FGesture->MouseMove(float(p.x()), float(p.y()));
    } else {
        FGesture->MouseUp(float(p.x()), float(p.y()));
        // Asked after MouseUp has been passed on, because the release is what completes a tap.
        if (FGesture->JustTapped())
            TapAt(p);
    }
    return true;
}

// Lays out everything from the panel's size, top to bottom. It runs on a resize, when the refresh
// button appears or goes, and when the intro label changes its own size.
void TListeningBox::ArrangePanel()
{
    const int W = width(), H = height();
    // The button's width is kept free on both sides, not just on the right, so the title stays
    // centred.
    const int margin = cmdRefresh->isVisible() ? kRefreshSize : 0;
    lbLisTitle->setGeometry(margin, 4, std::max(0, W - 2 * margin), 26);
    cmdRefresh->SetBounds(float(W - kRefreshSize - 2), 1, kRefreshSize, kRefreshSize);
    cmdRefresh->raise();
    const float introWidth = float(std::max(0, W - 16));
    // The new width is applied with the old height first, because the wrapped text's height can be
    // measured only for a given width.
    lbLisIntro->SetBounds(8, 32, introWidth, lbLisIntro->Height());
    const float introHeight = std::max(18.0f, float(lbLisIntro->GetTextSize().height()));
    // Setting the height can call this method again through the label's OnResize. The half-pixel
    // tolerance ends that recursion as soon as the height agrees with the text.
    if (std::abs(lbLisIntro->Height() - introHeight) > 0.5f)
        lbLisIntro->SetBounds(8, 32, introWidth, introHeight);
    // The intro starts at 32 and has 4 pixels below it: a text 40 high puts the list panel at 76,
    // and the panel ends 8 above the bottom edge.
    const int top = int(std::lround(32 + introHeight + 4));
    panLisList->SetBounds(8, float(top), float(std::max(0, W - 16)), float(std::max(0, H - top - 8)));
    // One pixel in on each side, so that the layers do not cover the panel's 1-pixel border.
    const QRect inner = panLisList->rect().adjusted(1, 1, -1, -1);
    listListenings->setGeometry(inner);
    for (QWidget* layer : { ltLisServerError, ltLisDownload, ltLisError })
        layer->setGeometry(inner);
    aniLoadList->move(inner.center() - QPoint(20, 20));
    const int lw = inner.width() - 24;
    // The parts of each layer are placed around this middle line; the 48 used for the buttons is
    // half of their width of 96.
    const int cy = inner.height() / 2;
    if (auto* text = ltLisServerError->findChild<TFxLabel*>(QStringLiteral("lbServerError")))
        text->SetBounds(12, float(cy - 60), float(lw), 60);
    if (auto* retry = ltLisServerError->findChild<TDexButton*>(QStringLiteral("cmdRetry")))
        retry->SetBounds(float(inner.width() / 2 - 48), float(cy + 8), 96, 30);
    if (auto* title = ltLisDownload->findChild<QLabel*>(QStringLiteral("lbDownloading")))
        title->setGeometry(12, cy - 70, lw, 24);
    lbLisDownload->setGeometry(12, cy - 44, lw, 40);
    pbLisDownload->setGeometry(24, cy, std::max(0, inner.width() - 48), 10);
    cmdCancelLisDownload->SetBounds(float(inner.width() / 2 - 48), float(cy + 24), 96, 30);
    lbLisError->setGeometry(12, cy - 60, lw, 52);
    cmdLisErrorOK->SetBounds(float(inner.width() / 2 - 48), float(cy + 8), 96, 30);
    // Comes last, as the tiles are arranged by the scroll area's new size.
    ArrangeTiles();
}

void TListeningBox::resizeEvent(QResizeEvent*)
{
    ArrangePanel();
}
