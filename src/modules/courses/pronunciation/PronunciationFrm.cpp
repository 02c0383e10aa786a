/*
 * Runs the pronunciation screen: a list of unit tiles, the instructions, and a unit page with a
 * tracker picture, an exercise and sound. A tap on a tile opens a unit that is on disk, or
 * downloads it first. Opening covers the page, a worker thread reads the unit file, and UnitLoaded
 * fills the controls back on the GUI thread. Player1 serves the tracker picture; Player2 serves
 * the exercise, both for single ranges and for playing the sentences one after another.
 * FCurrentUnit names the unit on the page and is saved when the screen is destroyed.
 */
#include "modules/courses/pronunciation/PronunciationFrm.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "exercises/ExerciseHolder.h"
#include "exercises/TrackerControl.h"
#include "foundation/ODFFile.h"
#include "foundation/PathAlias.h"
#include "foundation/SentenceList.h"
#include "imaging/MemoTexts.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/pronunciation/PronuncItem.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DownloadManager.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/SoundPlayer.h"
#include "shell/SplashParts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

// What the worker reads of a unit file for the GUI thread.
struct TPronUnitData {
    // A sound comes in one of two forms: File, Position and Length when the memo lies in one
    // stretch, or Bytes when it does not. Present is false for a missing or empty one.
    struct TSound {
        QString File;
        qint64 Position { 0 };
        std::uint32_t Length { 0 };
        QByteArray Bytes; // a memo that does not lie in one stretch, read whole
        bool Present { false };
    };
    TSound MainSound;
    TSound Sound;
    QByteArray Unit;
    QByteArray Exercise;
};

namespace {

constexpr int kBackgroundItem = 123;
constexpr int kQAItem = 124;
constexpr int kPlayGlyph = 125;
constexpr int kStopGlyph = 126;
constexpr int kDoneGlyph = 127;
constexpr int kInstructionsItem = 341;
constexpr int kInstructsIconItem = 353;
constexpr int kSuccessSound = 354;
constexpr int kWrongSound = 355;

constexpr int kTileWidth = 250;
constexpr int kTileHeight = 80;
// A step is the tile plus a gap of 8: 250 + 8 across and 80 + 8 down.
constexpr int kTileStep = 258;
constexpr int kRowStep = 88;
constexpr int kBarHeight = 48;
// A unit file is a few hundred kilobytes; the cap keeps a wrong reply from filling the disk.
constexpr qint64 kMaxUnitFile = qint64(64) << 20;

const QString kKey = QStringLiteral("Pronunciations");
// StartUnitDownload looks for the CR LF in this text and puts a plain LF in its place.
const QString kNoInternet = QStringLiteral("Bạn đang không kết nối internet.\r\nBạn cần tải bài học này trước khi học.");
const QString kDeleteAsk = QStringLiteral("Bạn thật sự muốn xóa dữ liệu này?");
const QString kDownloading = QStringLiteral("Đang tải. Vui lòng chờ...");


QWidget* NewPanel(QWidget* parent, const QString& name, std::optional<QColor> fill = std::nullopt)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    // Qt paints the palette's Window colour on a child widget when autofill is on; without a fill
    // the parent shows through.
    if (fill) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, *fill);
        w->setPalette(pal);
    }
    return w;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, int pixels, QColor ink, bool bold = false)
{
    QLabel* l = NewFormLabel(parent, text, u"Segoe UI", pixels, ink, bold);
    l->setObjectName(name);
    return l;
}

// Where a memo lies in the file, or its bytes when it is chained over several blocks.
TPronUnitData::TSound ReadSound(TODFFile& table, QStringView field)
{
    TPronUnitData::TSound s;
    if (!table.GetStructOfName(field) || !table.GetFm(field).HasData())
        return s;
    // A memo in one stretch is not copied: the player later reads it from the file at this
    // position.
    if (table.MemoInPlace(field, s.File, s.Position, s.Length)) {
        s.Present = s.Length > 0;
        return s;
    }
    std::uint32_t size = 0;
    s.Bytes = table.ReadFromMemo(field, size);
    s.Bytes.truncate(size);
    s.Present = size > 0;
    return s;
}

QByteArray ReadMemo(TODFFile& table, QStringView field)
{
    // A field the table lacks gives the same empty result as one without data, so the caller has
    // one case to handle.
    if (!table.GetStructOfName(field) || !table.GetFm(field).HasData())
        return {};
    std::uint32_t size = 0;
    QByteArray bytes = table.ReadFromMemo(field, size);
    bytes.truncate(size);
    return bytes;
}

// The worker's part of a load: record 1 of the unit file, read without touching a control.
TPronUnitData ReadUnitFile(const QString& path)
{
    TPronUnitData d;
    const std::unique_ptr<TODFFile> table = TODFFile::Create(path, odfReadOnly);
    // A file that does not open or has no record gives empty data; UnitLoaded then shows a page
    // without picture, exercise or sound.
    if (table->State() < 0 || table->Reccount() < 1)
        return d;
    table->Go(1);
    d.MainSound = ReadSound(*table, u"MainSound");
    d.Sound = ReadSound(*table, u"Sound");
    d.Unit = ReadMemo(*table, u"Unit");
    d.Exercise = ReadMemo(*table, u"Exercise");
    return d;
}

void OpenSound(TBassSoundPlayer& player, const TPronUnitData::TSound& s)
{
    // Closed first, so that a unit without this sound does not keep the one before.
    player.Close();
    if (!s.Present)
        return;
    if (s.Bytes.isEmpty())
        player.LoadInFile(s.File, std::uint32_t(s.Position), s.Length);
    else
        player.OpenMemory(s.Bytes);
}

QString DataFolderPath(const TScreenContext& AContext, const QString& name)
{
    // Without a data object the bare name is used, which is relative to the working directory.
    const TKyDataObj* data = AContext.Data;
    return data ? data->DataAlias->GetFullPath(name) : name;
}

} // namespace

// Reads a label, a colon and two numbers: "a1:1200-3400" gives Start 1200 and End 3400. What
// stands before the first colon is ignored, and blanks around either number are allowed. An id
// without a colon, or with one or three parts after it, gives no range.
std::optional<TSoundRange> ParseSoundRange(const QString& AID)
{
    const qsizetype colon = AID.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QStringList parts = AID.mid(colon + 1).trimmed().split(u'-');
    if (parts.size() != 2)
        return std::nullopt;
    const auto whole = [](const QString& t, std::uint32_t& out) {
        // The digits 0 to 9 alone pass, so a sign is refused; toUInt then refuses a value above
        // 4294967295, which leaves ok false.
        if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
        bool ok = false;
        out = t.toUInt(&ok);
        return ok;
    };
    TSoundRange r;
    if (!whole(parts[0].trimmed(), r.Start) || !whole(parts[1].trimmed(), r.End))
        return std::nullopt;
    // An empty or backward range would make the player run on to the end of the sound.
    if (r.End <= r.Start)
        return std::nullopt;
    return r;
}

TKyPronunciationFrm::TKyPronunciationFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("KyPronunciationFrm"));
    Title = QStringLiteral("Pronunciations");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::pronunciation::Ground.Q());
    setPalette(pal);

    // The unit and the instructions: a centred column over a tiled background.
    panMain = NewPanel(this, QStringLiteral("panMain"));
    panMain->installEventFilter(this);
    DarkDeco = NewPanel(panMain, QStringLiteral("DarkDeco"), theme::pronunciation::Ground.Q());
    panSplit1 = NewPanel(panMain, QStringLiteral("panSplit1"), theme::pronunciation::Splitter.Q());
    panSplit2 = NewPanel(panMain, QStringLiteral("panSplit2"), theme::pronunciation::Splitter.Q());
    panContent = NewPanel(panMain, QStringLiteral("panContent"), theme::pronunciation::Page.Q());
    UnitContent = new TTrackerControl(panContent);
    UnitContent->setObjectName(QStringLiteral("UnitContent"));
    // The picture is drawn for a column 768 wide and follows the column up to 1024.
    UnitContent->AutoScale = true;
    UnitContent->EnableStretch = true;
    panTools = NewPanel(panContent, QStringLiteral("panTools"), theme::pronunciation::Tools.Q());
    cmdPlay = NewPillButton(panTools, QStringLiteral("cmdPlay"), QStringLiteral(" PLAY"),
        theme::courses::PronunciationToolPill);
    cmdStop = NewPillButton(panTools, QStringLiteral("cmdStop"), QStringLiteral(" STOP"),
        theme::courses::PronunciationToolPill);
    cmdStop->setEnabled(false);
    ltDone = NewPanel(panTools, QStringLiteral("ltDone"));
    cmdDone = NewPillButton(ltDone, QStringLiteral("cmdDone"), QStringLiteral(" DONE"),
        theme::courses::PronunciationDonePill);
    cmdDone->SetTextSettings({ MapFontFamily(u"Segoe UI"), 12.0f, true, false });
    ltDone->hide();
    Exercise = new TExerciseHolder(panContent);
    Exercise->setObjectName(QStringLiteral("Exercise"));
    Exercise->AutoScale = true;
    Exercise->EnableStretch = true;
    dexQA = new TDEXImage(this);
    Exercise->BitmapQA = dexQA;
    Exercise->hide();
    AdvPanel2 = NewPanel(panContent, QStringLiteral("AdvPanel2"), theme::pronunciation::TitleBar.Q());
    cmdShowList = NewPillButton(AdvPanel2, QStringLiteral("cmdShowList"), QStringLiteral("☰ UNITS"),
        theme::courses::PronunciationBarPill);
    lbCurrentUnit = NewLabel(AdvPanel2, QStringLiteral("lbCurrentUnit"), QString(), 17, Qt::white, true);
    lbCurrentUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    panInstructions = NewPanel(panMain, QStringLiteral("panInstructions"), theme::pronunciation::Page.Q());
    panInstructions->installEventFilter(this);
    panIntroTitle = NewPanel(panInstructions, QStringLiteral("panIntroTitle"), theme::pronunciation::TitleBar.Q());
    lbIntroTitle = NewLabel(panIntroTitle, QStringLiteral("lbIntroTitle"), QStringLiteral("Instructions"), 30, Qt::white, true);
    lbIntroTitle->setAlignment(Qt::AlignCenter);
    cmdShowList2 = NewPillButton(panIntroTitle, QStringLiteral("cmdShowList2"), QStringLiteral("☰ UNITS"),
        theme::courses::PronunciationBarPill);
    lbIntroChoose = NewLabel(panIntroTitle, QStringLiteral("lbIntroChoose"), QStringLiteral("Choose a unit..."), 15,
        theme::pronunciation::IntroChooseInk.Q());
    panIntroBottom = NewPanel(panInstructions, QStringLiteral("panIntroBottom"), theme::pronunciation::TitleBar.Q());
    ContentBox = new QScrollArea(panInstructions);
    ContentBox->setObjectName(QStringLiteral("ContentBox"));
    ContentBox->setFrameShape(QFrame::NoFrame);
    ContentBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picContent = new QLabel;
    picContent->setObjectName(QStringLiteral("picContent"));
    picContent->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ContentBox->setWidget(picContent);
    panInstructions->hide();

    // The list of unit tiles.
    panList = NewPanel(this, QStringLiteral("panList"), theme::pronunciation::Ground.Q());
    ltListTop = NewPanel(panList, QStringLiteral("ltListTop"), theme::pronunciation::TitleBar.Q());
    NewLabel(ltListTop, QStringLiteral("lbChoose"), QStringLiteral("Choose a unit . . ."), 20, Qt::white, true)
        ->setGeometry(16, 0, 400, kBarHeight);
    UnitsBrowser = new QScrollArea(panList);
    UnitsBrowser->setObjectName(QStringLiteral("UnitsBrowser"));
    UnitsBrowser->setFrameShape(QFrame::NoFrame);
    // LayoutUnitTiles sizes UnitsArea itself, so the scroll area must leave its size alone.
    UnitsBrowser->setWidgetResizable(false);
    {
        QPalette dark = UnitsBrowser->palette();
        dark.setColor(QPalette::Window, theme::pronunciation::Ground.Q());
        dark.setColor(QPalette::Base, theme::pronunciation::Ground.Q());
        UnitsBrowser->setPalette(dark);
        UnitsBrowser->viewport()->setPalette(dark);
    }
    UnitsArea = new QWidget;
    UnitsArea->setObjectName(QStringLiteral("UnitsArea"));
    UnitsBrowser->setWidget(UnitsArea);
    // Both are watched, because a press on a tile travels up through UnitsArea, while one beside
    // or below the tiles may land on the viewport.
    UnitsBrowser->viewport()->installEventFilter(this);
    UnitsArea->installEventFilter(this);
    UnitsBrowser->hide();
    lbListLoading = NewLabel(panList, QStringLiteral("lbListLoading"), QStringLiteral("Loading . . ."), 18, Qt::white);
    lbListLoading->setAlignment(Qt::AlignCenter);
    cmdListBack = NewPillButton(panList, QStringLiteral("cmdListBack"), QStringLiteral("BACK"),
        theme::courses::PronunciationBarPill);
    panList->hide();

    panLoading = NewPanel(this, QStringLiteral("panLoading"), theme::pronunciation::Loading.Q());
    aniLoading = new TActivityIndicator(panLoading);
    NewLabel(panLoading, QStringLiteral("lbLoading"), QStringLiteral("Loading . . ."), 18, Qt::white)
        ->setObjectName(QStringLiteral("lbLoading"));
    panLoading->hide();
    panDownload = NewPanel(this, QStringLiteral("panDownload"), theme::pronunciation::Ground.Q());
    layoutDownload = NewPanel(panDownload, QStringLiteral("layoutDownload"));
    FDownloader = new TDownloadManager(layoutDownload);
    FDownloader->SetEnableCancel(false);
    if (TKyDataObj* data = FContext.Data)
        FDownloader->SetPathAlias(data->DataAlias);
    FDownloader->SetTextColor(Qt::white);
    FDownloader->Limits.MaxSize = kMaxUnitFile;
    FDownloader->OnDownloadFinish = [this](QObject*) { DownloadFinished(); };
    FDownloader->OnDownloadError = [this](QObject*, const QString& m) { DownloadError(m); };
    panDownload->hide();

    Player1 = new TBassSoundPlayer(this);
    Player2 = new TBassSoundPlayer(this);
    soundSuccess = new TBassSoundPlayer(this);
    soundWrong = new TBassSoundPlayer(this);
    // These two have handlers because their stop changes the page; the two result sounds simply
    // play out.
    Player1->OnStop = [this](TBassSoundPlayer*) { Player1Stopped(); };
    Player2->OnStop = [this](TBassSoundPlayer*) { Player2Stopped(); };

    const auto newTimer = [](int ms) {
        auto t = std::make_unique<TTimer>();
        // Switched off before the interval is set, so that making a timer does not start it.
        t->SetEnabled(false);
        t->SetInterval(ms);
        return t;
    };
    // The delays are 10 ms before the tiles are built, 100 ms for the loading cover to be painted,
    // and 2 s of silence between two sentences.
    timeWaitLoadList = newTimer(10);
    Waiting = newTimer(100);
    timePause = newTimer(2000);
    timeWaitLoadList->OnTimer = [this] { BuildTiles(); };
    Waiting->OnTimer = [this] { StartLoad(); };
    timePause->OnTimer = [this] { timePauseTimer(); };

    UnitContent->OnHottrack = [this](QObject*, const QRect&, const QString& id) { TrackerHottrack(id); };
    Exercise->OnHottrack = [this](QObject*, const QRect&, const QString& id) { ExerciseHottrack(id); };
    cmdPlay->OnClick = [this](TControl*) { cmdPlayClick(); };
    cmdStop->OnClick = [this](TControl*) { StopAutoPlay(); };
    cmdDone->OnClick = [this](TControl*) { cmdDoneClick(); };
    cmdShowList->OnClick = [this](TControl*) { ShowUnitList(); };
    cmdShowList2->OnClick = [this](TControl*) { ShowUnitList(); };
    cmdListBack->OnClick = [this](TControl*) { ShowPanel(panMain); };

    // The resources come before the timer is started, as BuildTiles needs FInstructsIcon for tile
    // 0.
    LoadResources();
    timeWaitLoadList->SetEnabled(true);
    // Tests find the parts by their member names.
    NameParts({
        { panMain, "panMain" },
        { DarkDeco, "DarkDeco" },
        { panSplit1, "panSplit1" },
        { panSplit2, "panSplit2" },
        { panContent, "panContent" },
        { UnitContent, "UnitContent" },
        { panTools, "panTools" },
        { cmdPlay, "cmdPlay" },
        { cmdStop, "cmdStop" },
        { ltDone, "ltDone" },
        { cmdDone, "cmdDone" },
        { Exercise, "Exercise" },
        { AdvPanel2, "AdvPanel2" },
        { cmdShowList, "cmdShowList" },
        { lbCurrentUnit, "lbCurrentUnit" },
        { panInstructions, "panInstructions" },
        { panIntroTitle, "panIntroTitle" },
        { cmdShowList2, "cmdShowList2" },
        { lbIntroTitle, "lbIntroTitle" },
        { lbIntroChoose, "lbIntroChoose" },
        { panIntroBottom, "panIntroBottom" },
        { ContentBox, "ContentBox" },
        { picContent, "picContent" },
        { panList, "panList" },
        { UnitsBrowser, "UnitsBrowser" },
        { UnitsArea, "UnitsArea" },
        { lbListLoading, "lbListLoading" },
        { ltListTop, "ltListTop" },
        { cmdListBack, "cmdListBack" },
        { panLoading, "panLoading" },
        { aniLoading, "aniLoading" },
        { panDownload, "panDownload" },
        { layoutDownload, "layoutDownload" },
        { FDownloader, "FDownloader" },
    });
}

TKyPronunciationFrm::~TKyPronunciationFrm()
{
    FDownloader->StopDownload();
    // After the open unit was deleted this can write -1, which ShowLastUnit raises to 0.
    if (const TKyDataObj* data = FContext.Data)
        WriteConfigInt(data->ConfigFilename, kKey, FCurrentUnit);
    // The token goes first, so that a load still under way hands its result to nobody.
    FAliveToken.reset();
    // Waiting here keeps the worker from outliving the screen; closing can take as long as the
    // read of one unit file.
    if (FLoader.joinable())
        FLoader.join();
}

bool TKyPronunciationFrm::QueryClose()
{
    FDownloader->StopDownload();
    return true;
}

void TKyPronunciationFrm::LoadResources()
{
    const TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    // Without the resource file the screen goes on with plain colours, no glyphs and no result
    // sounds.
    if (!pack)
        return;
    setUpdatesEnabled(false);
    FBackground = pack->GetBitmap(kBackgroundItem);
    if (!FBackground.isNull()) {
        QPixmap tile = QPixmap::fromImage(FBackground);
        // At ratio 2 a bitmap 256 pixels wide covers 128 logical pixels.
        tile.setDevicePixelRatio(2);
        QPalette pal = DarkDeco->palette();
        pal.setBrush(QPalette::Window, QBrush(tile));
        DarkDeco->setPalette(pal);
    }
    LoadImageList(*dexQA, *pack, kQAItem);
    const struct {
        TDexButton* Button;
        int Item;
    } glyphs[] = { { cmdPlay, kPlayGlyph }, { cmdStop, kStopGlyph }, { cmdDone, kDoneGlyph } };
    for (const auto& g : glyphs) {
        LoadButtonGlyph(*g.Button, *pack, g.Item);
        g.Button->SetGlyphScale(2);
    }
    const QImage instructions = pack->GetBitmap(kInstructionsItem);
    if (!instructions.isNull()) {
        // The pack keeps pictures at twice their logical size.
        QPixmap pm = QPixmap::fromImage(instructions);
        pm.setDevicePixelRatio(2);
        picContent->setPixmap(pm);
        picContent->resize(pm.deviceIndependentSize().toSize());
    }
    FInstructsIcon = pack->GetBitmap(kInstructsIconItem);
    soundSuccess->LoadFromResource(pack.get(), kSuccessSound);
    soundWrong->LoadFromResource(pack.get(), kWrongSound);
    setUpdatesEnabled(true);
}

void TKyPronunciationFrm::BuildTiles()
{
    // A second run would add the tiles to FItems once more, so the timer is switched off at once.
    timeWaitLoadList->SetEnabled(false);
    cmdListBack->hide();
    ltListTop->hide();
    TODFObj index;
    if (TKyDataObj* data = FContext.Data)
        index.SetAlias(data->DataAlias);
    index.SetOpenMode(omRead);
    index.SetShareMode(osDenyNone);
    index.SetFilename(QStringLiteral("Pronuncs.oda"));
    index.SetActive(true);
    if (!index.Active())
        return;
    UnitsArea->setUpdatesEnabled(false);
    const auto add = [this](const QString& name, const QImage& picture, int number) {
        auto* tile = new TPronuncItem(UnitsArea, FContext);
        tile->setObjectName(name);
        tile->SetImage(picture);
        tile->SetUnitNumber(number);
        tile->FOnDelete = [this](TPronuncItem* t) { DeleteUnit(t); };
        tile->show();
        FItems.push_back(tile);
    };
    // Tile 0 goes first and the units follow in order, since ShowLastUnit and DownloadFinished
    // pass a unit number to Tile.
    add(QStringLiteral("unititem_00"), FInstructsIcon, 0);
    const int count = int(index.ODF()->Reccount());
    for (int n = 1; n <= count; ++n) {
        // A damaged thumbnail leaves its tile without a picture; the unit still opens.
        Result<QImage> thumbnail = ReadMemoBitmap(&index, n, QStringLiteral("Thumbnail"));
        add(QStringLiteral("unititem_%1").arg(n, 2, 10, QLatin1Char('0')), thumbnail ? std::move(thumbnail).value() : QImage(), n);
    }
    LayoutUnitTiles();
    UnitsArea->setUpdatesEnabled(true);
    index.SetActive(false);
    UnitsBrowser->show();
    lbListLoading->hide();
    ltListTop->show();
    ShowLastUnit();
    // Asked after ShowLastUnit, which may have opened a unit and so set FCurrentUnit.
    cmdListBack->setVisible(FCurrentUnit >= 0);
}

// Sets the tiles in centred rows. A viewport 1000 wide holds (1000 - 8) / 258 = 3 columns, which
// take 774 and start at (1000 - 774) / 2 = 113. The tiles stand at 113, 371 and 629; the next, at
// 887, would end at 1137 and goes to a new row.
void TKyPronunciationFrm::LayoutUnitTiles()
{
    const int W = int(RoundHalfEven(UnitsBrowser->viewport()->width()));
    const int columns = std::max(1, (W - 8) / kTileStep);
    const int left = std::max(0, (W - columns * kTileStep) / 2);
    int x = left;
    int y = 8;
    for (TPronuncItem* tile : FItems) {
        // The first tile of a row is never moved on, so a viewport narrower than a tile still gets
        // one per row.
        if (x != left && x + kTileWidth >= W) {
            x = left;
            y += kRowStep;
        }
        tile->setGeometry(x, y, kTileWidth, kTileHeight);
        x += kTileStep;
    }
    // Seven tiles in three columns have their last row at y = 184, which makes the area 272 high.
    UnitsArea->resize(std::max(W, 1), FItems.empty() ? 1 : y + kRowStep);
}

void TKyPronunciationFrm::ShowLastUnit()
{
    const TKyDataObj* data = FContext.Data;
    int n = data ? ReadConfigInt(data->ConfigFilename, kKey, 0) : 0;
    // With 21 tiles a saved 40 becomes 20 and a -1 becomes 0; without tiles the upper bound is
    // held at 0.
    n = std::clamp(n, 0, std::max(0, TileCount() - 1));
    TPronuncItem* tile = Tile(n);
    // A saved 0 leads to the list and not to the instructions, as does a unit whose file has gone.
    if (n > 0 && tile && tile->Ready())
        OpenUnit(n);
    else
        ShowUnitList();
}

void TKyPronunciationFrm::ShowUnitList()
{
    ShowPanel(panList);
    // There is a page to go back to while FCurrentUnit is not negative; deleting the open unit
    // makes it -1.
    cmdListBack->setVisible(FCurrentUnit >= 0);
}

void TKyPronunciationFrm::ShowPanel(QWidget* APanel)
{
    panList->setVisible(APanel == panList);
    panMain->setVisible(APanel == panMain);
    if (APanel == panMain)
        ArrangeMain();
    else
        ArrangeList();
}

void TKyPronunciationFrm::TapTiles(const QPoint& AViewportPoint)
{
    // The tiles' positions count from the top of UnitsArea: with the list scrolled down by 176, a
    // tap at y = 20 means y = 196 there, in the row that starts at 184.
    const QPoint at = AViewportPoint + QPoint(UnitsBrowser->horizontalScrollBar()->value(), UnitsBrowser->verticalScrollBar()->value());
    for (TPronuncItem* tile : FItems) {
        if (!tile->geometry().contains(at))
            continue;
        if (tile->Ready())
            OpenUnit(tile->UnitNumber());
        else
            StartUnitDownload(tile->UnitNumber());
        return;
    }
}

void TKyPronunciationFrm::OpenUnit(int n)
{
    // The unit is already on the page: showing it again keeps the exercise as it was left, and no
    // file is read.
    if (n == FCurrentUnit) {
        ShowPanel(panMain);
        return;
    }
    StopAllSound();
    FCurrentUnit = n;
    // The instructions came with the resources, so there is nothing to load and no loading cover.
    if (n <= 0) {
        ShowPanel(panMain);
        panContent->hide();
        panInstructions->show();
        ArrangeMain();
        return;
    }
    panList->hide();
    panLoading->setGeometry(rect());
    panLoading->show();
    panLoading->raise();
    aniLoading->SetEnabled(true);
    panInstructions->hide();
    // Disabled until UnitLoaded, so that the old page's buttons cannot act while its data is
    // replaced.
    panMain->setEnabled(false);
    FLoadingUnit = n;
    // The read starts from the timer and not here, so that the loading cover is painted first.
    Waiting->SetEnabled(true);
}

void TKyPronunciationFrm::StartLoad()
{
    Waiting->SetEnabled(false);
    const int n = FLoadingUnit;
    const QString path = DataFolderPath(FContext, PronunciationUnitFile(n));
    // An earlier worker is waited for, so two reads never run at once.
    if (FLoader.joinable())
        FLoader.join();
    // The players let go of the old unit's file before the new one is read.
    Player1->Close();
    Player2->Close();
    std::weak_ptr<int> token = FAliveToken;
    // The worker gets the path ready-made and copies of the rest, and does not touch the controls.
    FLoader = std::jthread([this, n, path, token] {
        auto data = std::make_shared<TPronUnitData>(ReadUnitFile(path));
        // The result goes through the event queue of qApp to the GUI thread. The destructor runs
        // there too, so a token that locks means the screen lives through UnitLoaded; an expired
        // one drops the data. The shared pointer keeps the data alive after the worker has ended.
        QMetaObject::invokeMethod(qApp, [this, n, token, data] {
            if (token.lock())
                UnitLoaded(n, *data);
        }, Qt::QueuedConnection);
    });
}

// Fills the page from what the worker read. The parts fall back one by one: a missing sound leaves
// its player closed, an unusable picture is cleared, and an unusable exercise is cleared and
// hidden, so nothing of the unit before stays on the page.
void TKyPronunciationFrm::UnitLoaded(int n, TPronUnitData& AData)
{
    FLoadingUnit = -1;
    OpenSound(*Player1, AData.MainSound);
    OpenSound(*Player2, AData.Sound);
    if (AData.Unit.isEmpty() || !UnitContent->SetDataBuffer(std::as_bytes(std::span(AData.Unit.constData(), std::size_t(AData.Unit.size())))))
        UnitContent->Clear();
    Exercise->Clear();
    ltDone->hide();
    // Dropped before the new exercise is read; cmdPlayClick does nothing while there are no
    // sentences.
    FSents.reset();
    if (!AData.Exercise.isEmpty() && Exercise->AddExerciseEx(AData.Exercise)) {
        ltDone->setVisible(Exercise->ButtonsNeeded());
        Exercise->show();
        FSents = Exercise->GetSentences();
    } else {
        Exercise->Clear();
        Exercise->hide();
    }
    panList->hide();
    panMain->show();
    panContent->show();
    panInstructions->hide();
    aniLoading->SetEnabled(false);
    panLoading->hide();
    lbCurrentUnit->setText(QStringLiteral("<b>UNIT %1</b>").arg(n));
    panMain->setEnabled(true);
    ArrangeMain();
}

void TKyPronunciationFrm::TrackerHottrack(const QString& AID)
{
    const QString id = AID.trimmed();
    // The id "units" opens the list, one with a colon plays a range of the main sound, and others
    // are ignored.
    if (id == u"units")
        ShowUnitList();
    else if (id.contains(u':'))
        PlayRange(Player1, id);
}

void TKyPronunciationFrm::ExerciseHottrack(const QString& AID)
{
    const QString id = AID.trimmed();
    // Player2 is shared with the sentence run, which switches this tracking off while it lasts.
    if (id.contains(u':'))
        PlayRange(Player2, id);
}

void TKyPronunciationFrm::PlayRange(TBassSoundPlayer* APlayer, const QString& AID)
{
    const std::optional<TSoundRange> range = ParseSoundRange(AID);
    if (!range)
        return;
    // The tag is built from the parsed numbers, so "a:10-20" and "b: 10 - 20" count as the same
    // range.
    const QString tag = QStringLiteral("%1-%2").arg(range->Start).arg(range->End);
    // The range already being heard goes on and is not started over when its id is reported again.
    if (APlayer->Playing() && APlayer->TextID == tag)
        return;
    APlayer->Stop();
    // Set after Stop, because the OnStop handlers clear TextID.
    APlayer->TextID = tag;
    APlayer->SetStartPos(range->Start);
    APlayer->SetEndPos(range->End);
    APlayer->Play();
}

void TKyPronunciationFrm::Player1Stopped()
{
    Player1->TextID.clear();
    UnitContent->SetSelText(QString());
}

void TKyPronunciationFrm::cmdPlayClick()
{
    // Stopped before FAutoPlaying is set: otherwise Player2Stopped would take this for the end of
    // a sentence and start the pause.
    Player2->Stop();
    if (!FSents || FSents->Count() == 0)
        return;
    cmdPlay->setEnabled(false);
    cmdStop->setEnabled(true);
    FCurSentIndex = 0;
    FAutoPlaying = true;
    Exercise->SetEnableTracking(false);
    PlaySentence(0);
}

void TKyPronunciationFrm::PlaySentence(int AIndex)
{
    // A sentence whose range is empty or backward is passed over: the player would run on to
    // the end of the sound.
    for (FCurSentIndex = AIndex; FCurSentIndex < FSents->Count(); ++FCurSentIndex) {
        const TWaveSentence* s = FSents->Items(FCurSentIndex);
        if (s->WaveEnd <= s->WaveStart)
            continue;
        // With no tag, PlayRange cannot take this sentence for a range it started itself.
        Player2->TextID.clear();
        Player2->SetStartPos(s->WaveStart);
        Player2->SetEndPos(s->WaveEnd);
        Exercise->SetCurrentSentence(s);
        Player2->Play();
        // A sentence that did not start may bring no stop event, so the pause is started here and
        // the run goes on to the next one.
        if (!Player2->Playing() && FAutoPlaying)
            timePause->SetEnabled(true);
        return;
    }
    StopAutoPlay();
}

void TKyPronunciationFrm::Player2Stopped()
{
    Player2->TextID.clear();
    // In a run the sentence stays marked through the pause; after a single range the mark is
    // removed.
    if (FAutoPlaying)
        timePause->SetEnabled(true);
    else
        Exercise->SetCurrentSentence(nullptr);
}

void TKyPronunciationFrm::timePauseTimer()
{
    timePause->SetEnabled(false);
    if (!FAutoPlaying || !FSents)
        return;
    // Of 5 sentences, index 4 is the last: 4 + 1 < 5 fails and the run ends.
    if (FCurSentIndex + 1 < FSents->Count())
        PlaySentence(FCurSentIndex + 1);
    else
        StopAutoPlay();
}

void TKyPronunciationFrm::StopAutoPlay()
{
    // Cleared before Player2 stops, so that Player2Stopped does not start the pause again.
    FAutoPlaying = false;
    timePause->SetEnabled(false);
    Player2->Stop();
    FCurSentIndex = -1;
    cmdPlay->setEnabled(true);
    cmdStop->setEnabled(false);
    Exercise->SetEnableTracking(true);
    Exercise->SetCurrentSentence(nullptr);
}

void TKyPronunciationFrm::StopAllSound()
{
    StopAutoPlay();
    Player1->Stop();
    Player2->Stop();
}

void TKyPronunciationFrm::cmdDoneClick()
{
    const float mark = Exercise->Done();
    // The full mark of 1 alone earns the success sound; a part mark gets the other one.
    if (mark == 1.0f)
        soundSuccess->Play();
    else
        soundWrong->Play();
    ltDone->hide();
}

void TKyPronunciationFrm::StartUnitDownload(int n)
{
    // The probe answers through the callback, so the space check and the download itself wait for
    // it there.
    ProbeInternetAsync(this, [this, n](bool online) {
        if (!online) {
            const qsizetype br = kNoInternet.indexOf(u'\r');
            // br is the place of the CR and br + 2 the first letter after the LF, so the pair
            // becomes one LF.
            FContext.MessageDialog(kNoInternet.left(br) + u'\n' + kNoInternet.mid(br + 2), mtError, mbOK);
            return;
        }
        TKyDataObj* data = FContext.Data;
        if (data && !data->CheckAvailableSpaces(2))
            return;
        FDownloadingIndex = n;
        ShowPanel(panMain);
        panDownload->setGeometry(rect());
        panDownload->show();
        panDownload->raise();
        // ShowPanel(panMain) lays out the main page alone; the download box gets its place in
        // ArrangeList.
        ArrangeList();
        const QString file = PronunciationUnitFile(n);
        FDownloader->DownloadUnzipFile(GetServerUrl(PronunciationServerPath(n)), file, kDownloading);
    });
}

void TKyPronunciationFrm::DownloadFinished()
{
    panDownload->hide();
    TPronuncItem* tile = Tile(FDownloadingIndex);
    if (!tile)
        return ShowUnitList();
    // The file on disk decides, not the finish event: if it is not there, the list comes back.
    tile->CheckStatus();
    if (tile->Ready())
        OpenUnit(FDownloadingIndex);
    else
        ShowUnitList();
}

void TKyPronunciationFrm::DownloadError(const QString& AMessage)
{
    FContext.MessageDialog(AMessage, mtError, mbOK);
    panDownload->hide();
    ShowUnitList();
}

void TKyPronunciationFrm::DeleteUnit(TPronuncItem* ATile)
{
    // The answer can come later, when the tile may be gone; the guarded pointer is null in that
    // case.
    QPointer<TPronuncItem> tile = ATile;
    FContext.MessageDialog(kDeleteAsk, mtConfirmation, mbYes | mbNo, [this, tile](int result) {
        if (result == mrYes && tile)
            DeleteUnitFile(tile);
    });
}

void TKyPronunciationFrm::DeleteUnitFile(TPronuncItem* ATile)
{
    // A player may still read this unit's sound from the very file to be removed, so both are
    // closed before the deletion.
    if (ATile->UnitNumber() == FCurrentUnit) {
        StopAllSound();
        Player1->Close();
        Player2->Close();
        cmdListBack->hide();
        // The page shown is gone: opening the unit again, after a new download, loads it.
        FCurrentUnit = -1;
    }
    QFile::remove(DataFolderPath(FContext, ATile->Filename()));
    // The disk is asked again, so a file that could not be removed leaves the tile ready.
    ATile->CheckStatus();
}

bool TKyPronunciationFrm::eventFilter(QObject* watched, QEvent* event)
{
    // panMain is watched from early in the constructor, so an event can arrive before these two
    // exist.
    if (!UnitsBrowser || !picContent)
        return TKyChildFrm::eventFilter(watched, event);
    if (watched == UnitsBrowser->viewport() || watched == UnitsArea) {
        if (event->type() == QEvent::Resize && watched == UnitsBrowser->viewport())
            LayoutUnitTiles();
        auto* me = dynamic_cast<QMouseEvent*>(event);
        if (me && me->button() == Qt::LeftButton) {
            // The watched widgets give points in their own coordinates; going through the global
            // position makes them comparable.
            const QPoint p = UnitsBrowser->viewport()->mapFromGlobal(me->globalPosition().toPoint());
            if (event->type() == QEvent::MouseButtonPress) {
                FPressAt = p;
                FPressed = true;
            } else if (event->type() == QEvent::MouseButtonRelease && FPressed) {
                // Cleared at once, because the same release can travel on from UnitsArea to the
                // viewport and would count as a second tap.
                FPressed = false;
                // A tap: the pointer came up where it went down.
                if ((p - FPressAt).manhattanLength() <= 10)
                    TapTiles(p);
            }
        }
    } else if (event->type() == QEvent::Resize && (watched == panMain || watched == panInstructions)) {
        // ArrangeMain resizes panInstructions and can bring itself back here; an unchanged
        // geometry raises no further resize, so this ends.
        ArrangeMain();
    }
    return TKyChildFrm::eventFilter(watched, event);
}

void TKyPronunciationFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    panMain->setGeometry(rect());
    panList->setGeometry(rect());
    panLoading->setGeometry(rect());
    panDownload->setGeometry(rect());
    ArrangeMain();
    ArrangeList();
}

void TKyPronunciationFrm::ArrangeMain()
{
    const int M = panMain->width();
    const int H = panMain->height();
    // Panel widths of 600, 900 and 1400 give columns of 600, 900 and 1024; in the last case L is
    // 188.
    const int cw = std::min(std::clamp(M, 768, 1024), std::max(M, 1));
    const int L = std::max(0, (M - cw) / 2);
    DarkDeco->setGeometry(0, 0, M, H);
    panSplit1->setGeometry(L - 2, 0, 2, H);
    panSplit2->setGeometry(L + cw, 0, 2, H);
    panContent->setGeometry(L, 0, cw, H);
    panInstructions->setGeometry(L, 0, cw, H);
    // The tracker picture keeps the shape 768 x 186.
    const int th = int(RoundHalfEven(cw / 768.0 * 186));
    UnitContent->setGeometry(0, 0, cw, th);
    panTools->setGeometry(0, th, cw, kBarHeight);
    cmdPlay->setGeometry(8, 6, 100, kBarHeight - 12);
    cmdStop->setGeometry(116, 6, 100, kBarHeight - 12);
    ltDone->setGeometry(cw - 128, 0, 128, kBarHeight);
    cmdDone->setGeometry(8, 6, 112, kBarHeight - 12);
    AdvPanel2->setGeometry(0, H - kBarHeight, cw, kBarHeight);
    cmdShowList->setGeometry(8, 6, 110, kBarHeight - 12);
    lbCurrentUnit->setGeometry(130, 0, cw - 146, kBarHeight);
    // In a column 1024 wide the picture is 248 high, so on a panel 768 high the exercise gets 768
    // - 248 - 2 * 48 = 424.
    Exercise->setGeometry(0, th + kBarHeight, cw, std::max(0, H - th - 2 * kBarHeight));
    ArrangeInstructions();
}

void TKyPronunciationFrm::ArrangeInstructions()
{
    const int W = panInstructions->width();
    const int H = panInstructions->height();
    const int B = kBarHeight;
    const int P = picContent->height();
    // A tall picture takes room from the title. On a panel 768 high, a picture of 400 leaves the
    // title at 186, one of 600 cuts it to 768 - 48 - 600 = 120, and one of 700 stops it at 96 and
    // has to scroll.
    const int title = P > H - 186 - B ? std::max(kBarHeight * 2, H - B - P) : 186;
    panIntroTitle->setGeometry(0, 0, W, title);
    cmdShowList2->setGeometry(8, 8, 110, 36);
    lbIntroTitle->setGeometry(0, 0, W, title - 28);
    lbIntroChoose->setGeometry(16, title - 34, W - 32, 26);
    panIntroBottom->setGeometry(0, H - B, W, B);
    ContentBox->setGeometry(0, title, W, std::max(0, H - title - B));
    // The label is made at least nearly as wide as the view, which centres a narrow picture; a
    // wider one keeps its own size and scrolls.
    picContent->resize(std::max(W - 2, picContent->sizeHint().width()), picContent->sizeHint().height());
}

void TKyPronunciationFrm::ArrangeList()
{
    const int W = panList->width();
    const int H = panList->height();
    ltListTop->setGeometry(0, 0, W, kBarHeight);
    UnitsBrowser->setGeometry(0, kBarHeight, W, std::max(0, H - 2 * kBarHeight));
    lbListLoading->setGeometry(0, kBarHeight, W, 60);
    cmdListBack->setGeometry(8, H - kBarHeight + 6, 100, kBarHeight - 12);
    layoutDownload->setGeometry((width() - 320) / 2, (height() - 44) / 2, 320, 44);
    FDownloader->setGeometry(0, 0, 320, 44);
    if (QWidget* label = panLoading->findChild<QWidget*>(QStringLiteral("lbLoading")))
        label->setGeometry(0, height() / 2 + 24, width(), 30);
    aniLoading->setGeometry(width() / 2 - 16, height() / 2 - 24, 32, 32);
    // Comes after the browser has its new size, from which the columns are counted.
    LayoutUnitTiles();
}
