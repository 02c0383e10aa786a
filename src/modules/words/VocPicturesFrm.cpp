/*
 * Shows a catalogue of picture subjects as tiles, and one opened subject as a picture with hot
 * regions above a word list, both of which speak and name words. Setup builds the tiles, then
 * reopens the last subject; afterwards OpenSubject is reached from a tile click through a short
 * timer, or straight from a finished download. In a subject file record 1 holds the picture and
 * the records from 2 on hold the words, so list row n is record n + 2. Subject indexes count from
 * 1, and 0 means none. The sound player and the open subject table are shared by the picture and
 * the list.
 */
#include "modules/words/VocPicturesFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "exercises/TrackerControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "foundation/TextHelpers.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "platform/ui/Timer.h"
#include "shell/ScreenContext.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DownloadManager.h"
#include "shell/MessageFrm.h"
#include "shell/SoundPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>


namespace {

// Steps of 128 and 177 leave a gap of 8 around tiles of 120 by 169. Change a size and its step
// together, or neighbouring tiles touch or overlap.
constexpr int kTileWidth = 120;
constexpr int kTileHeight = 169;
constexpr int kTileStep = 128;
constexpr int kRowStep = 177;
constexpr int kTitleHeight = 44;
// The width of a column of the word list.
constexpr int kWordColumn = 200;
// These four are picture numbers inside the resource pack that LoadPictures opens, not sizes like
// the constants above.
constexpr int kBulletPicture = 62;
constexpr int kTitlePicture = 65;
constexpr int kThumbnailPicture = 351;
constexpr int kShowListGlyph = 33;
// A subject is a picture and a few dozen short sounds; the cap keeps a wrong reply off the disk.
constexpr qint64 kMaxSubjectFile = qint64(32) << 20;

// The configuration key of the last subject's index: written by the destructor, read back by
// RestoreSubject.
const QString kKey = QStringLiteral("VocabularyPictures");
const QString kDamaged = QStringLiteral(
    "There are errors in the data file. Please remove and redownload it.\n(Có lỗi khi nạp file dữ liệu. Vui lòng xóa rồi tải lại.)");
const QString kOffline = QStringLiteral("Bạn đang không kết nối internet!");
const QString kDownloading = QStringLiteral("Đang tải. Vui lòng chờ...");
const QString kDownloadFailed = QStringLiteral("Có lỗi trong quá trình tải. Vui lòng download lại!");
const QString kRemoveAsk = QStringLiteral("Bạn thật sự muốn xóa chủ đề này: ~B%s~b?");


// A panel of the screen, filled when given an ARGB colour.
QWidget* NewPanel(QWidget* parent, const QString& name, std::uint32_t fill = 0)
{
    QWidget* w = fill ? static_cast<QWidget*>(NewFlatPanel(parent, fill)) : new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// Without a data object the bare name comes back, which Qt then resolves against the current
// directory.
QString DataPath(const TKyDataObj* data, const QString& name)
{
    return data ? data->DataAlias->GetFullPath(name) : name;
}

} // namespace

// Builds the marked-up line shown in the word list and the preview strip. "cat" with the meanings
// "(n) con mèo" becomes "~Mcat~m: ~C682680~I(n)~i~C202020 con mèo". Empty meanings leave the word
// and its colon.
QString FormatWordEntry(const QString& AWord, const QString& AMeanings)
{
    QString st = AMeanings;
    // This test has to come before the replacements below, after which the text would start with
    // "~I(" and no longer match. An opening parenthesis that is never closed gets no colour.
    if (st.startsWith(u'(')) {
        const qsizetype close = st.indexOf(u')');
        if (close >= 0)
            st = QStringLiteral("~C682680") + st.left(close + 1) + QStringLiteral("~C202020") + st.mid(close + 1);
    }
    st.replace(u'(', QStringLiteral("~I("));
    st.replace(u')', QStringLiteral(")~i"));
    return QStringLiteral("~M") + AWord + QStringLiteral("~m: ") + st;
}

// Places tiles row by row and centres the columns. For a width of 800, (800 - 8) / 128 gives 6
// columns taking 768, so the margin is 16 and the tiles stand at x = 16, 144 ... 656; the seventh
// starts the next row at y = 185. A count of 0 gives an empty list.
std::vector<QPoint> SubjectTilePositions(double AWidth, int ACount)
{
    const int W = int(RoundHalfEven(AWidth));
    const int columns = std::max(0, (W - 8) / kTileStep);
    const int margin = (W - columns * kTileStep) / 2;
    std::vector<QPoint> out;
    int x = margin;
    int y = 8;
    for (int i = 0; i < ACount; ++i) {
        out.emplace_back(x, y);
        x += kTileStep;
        // The wrap is tested after a tile has been placed, so a width too narrow for even one
        // column still gets one tile per row. At a width of 100 there are 0 columns, the margin is
        // 50, and every tile lands at x = 50.
        if (x + kTileWidth >= W) {
            x = margin;
            y += kRowStep;
        }
    }
    return out;
}

// ---- TSubjPicIcon

TSubjPicIcon::TSubjPicIcon(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    // The download and open buttons take the same corner, which works because UpdateState shows
    // just one of them at a time. The click handlers test their callback when clicked, not here,
    // as BuildSubjects assigns the callbacks after construction.
    resize(kTileWidth, kTileHeight);
    cmdDownload = NewPillButton(this, QStringLiteral("cmdDownload"), QStringLiteral("⬇"),
        theme::words::DownloadRoundTool);
    cmdDownload->resize(theme::words::RoundToolSize);
    cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
    cmdOpen = NewPillButton(this, QStringLiteral("cmdOpen"), QStringLiteral("▶"), theme::words::OpenRoundTool);
    cmdOpen->resize(theme::words::RoundToolSize);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdRemove = NewPillButton(this, QStringLiteral("cmdRemove"), QStringLiteral("✕"), theme::words::RemoveRoundTool);
    cmdRemove->resize(theme::words::RoundToolSize);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdDownload->move(kTileWidth - 44, kTileHeight - 46);
    cmdOpen->move(kTileWidth - 44, kTileHeight - 46);
    cmdRemove->move(0, kTileHeight - 46);
    cmdDownload->OnClick = [this](TControl*) {
        if (OnDownloadClick)
            OnDownloadClick(this);
    };
    cmdOpen->OnClick = [this](TControl*) {
        if (OnOpenClick)
            OnOpenClick(this);
    };
    cmdRemove->OnClick = [this](TControl*) {
        if (OnDeleteClick)
            OnDeleteClick(this);
    };
}

// The list is shared by the tiles and belongs to the form; a tile keeps the pointer and must not
// delete it.
void TSubjPicIcon::SetThumbnail(TDEXImage* AList)
{
    FThumbnail = AList;
    update();
}

// Reads one catalogue record, counted from 1, which also becomes the subject's index. The table
// stores the file name without its extension, so "animals" turns into "animals.oda". With an
// inactive table the name and title stay as they were.
void TSubjPicIcon::LoadFrom(TODFObj* AODF, int AIndex)
{
    FIndex = AIndex;
    // A damaged icon leaves the subject without one; its title still shows.
    Result<QImage> icon = ReadMemoBitmap(AODF, AIndex, QStringLiteral("Icon"));
    FIcon = icon ? std::move(icon).value() : QImage();
    if (AODF && AODF->Active() && AODF->ODF()) {
        TODFFile& t = *AODF->ODF();
        t.Go(std::uint32_t(AIndex));
        FFilename = t.GetStringValue(u"Filename").trimmed() + QStringLiteral(".oda");
        FTitle = t.GetStringValue(u"Title").trimmed();
    }
    UpdateState();
}

// The file's presence on disk is the sole record of whether a subject is downloaded. Nothing
// watches the folder, so this has to be called after whatever adds or removes the file, as
// DownloadFinished and RemoveSubjectFile do.
void TSubjPicIcon::UpdateState()
{
    // A name from the table that is not a plain file name never names a file here.
    const bool present = IsPlainName(FFilename) && QFileInfo::exists(DataPath(FContext.Data, FFilename));
    cmdOpen->setVisible(present);
    cmdRemove->setVisible(present);
    cmdDownload->setVisible(!present);
}

// FFrame serves both as the frame number in the thumbnail list and as the switch for the chosen
// colours in paintEvent.
void TSubjPicIcon::SetSelected(bool Value)
{
    FFrame = Value ? 1 : 0;
    update();
}

void TSubjPicIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), FFrame == 1 ? theme::words::TileChosen.Q() : theme::words::PlaceholderGround.Q());
    if (!FIcon.isNull()) {
        // The icon is fitted into the top 120 by 120 square and centred there, leaving the lower
        // part of the tile for the buttons. An icon of 200 by 100 is drawn 120 by 60 at (0, 30).
        const QSizeF s = QSizeF(FIcon.size()).scaled(QSizeF(kTileWidth, kTileWidth), Qt::KeepAspectRatio);
        p.drawImage(QRectF((kTileWidth - s.width()) / 2, (kTileWidth - s.height()) / 2, s.width(), s.height()), FIcon);
    }
    // A list that is empty, or has no second frame for a chosen tile, falls through to the plain
    // outline below, so the selection stays visible without the resource pack.
    if (FThumbnail && !FThumbnail->IsEmpty() && FThumbnail->Count() > FFrame) {
        // The frame is drawn over the whole tile at its own scale.
        const float sx = float(width()) / std::max(1.0f, FThumbnail->FrameWidth());
        const float sy = float(height()) / std::max(1.0f, FThumbnail->FrameHeight());
        p.save();
        p.scale(sx, sy);
        FThumbnail->Draw(p, 0, 0, FFrame);
        p.restore();
    } else {
        p.setPen(QPen(FFrame == 1 ? theme::words::TileChosenFrame.Q() : theme::words::TileFrame.Q(), FFrame == 1 ? 3 : 1));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

// ---- TKyVocPicturesFrm

TKyVocPicturesFrm::TKyVocPicturesFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyVocChildFrm(AOwner, AContext)
{
    // Four sibling panels share the form: the subject view, the catalogue, the loading notice and
    // the download box. All start hidden, and the methods below bring one to the front by show and
    // raise.
    setObjectName(QStringLiteral("KyVocPicturesFrm"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::words::PicturesPaper.Q());
    setPalette(pal);
    lbTitle->SetText(QStringLiteral("LEARNING BY ~BPICTURES~b"));
    cmdShowList = new TDexButton(panTitle);
    cmdShowList->setObjectName(QStringLiteral("cmdShowList"));
    cmdShowList->setGeometry(0, 0, 44, 44);
    cmdShowList->SetGlyphCount(2);
    cmdShowList->SetGlyphScale(2);
    cmdShowList->setCursor(Qt::PointingHandCursor);
    cmdShowList->OnClick = [this](TControl*) { cmdShowListClick(); };
    lbTitle->move(52, 3);

    layoutMain = NewPanel(this, QStringLiteral("layoutMain"));
    layoutMain->setObjectName(QStringLiteral("layoutMain"));
    // The filter lets eventFilter lay out the picture, strip and list again whenever this panel
    // changes size.
    layoutMain->installEventFilter(this);
    Content = new TTrackerControl(layoutMain);
    Content->setObjectName(QStringLiteral("Content"));
    Content->TrackerModel()->ShowHotRegion = true;
    Content->AutoScale = true;
    Content->EnableStretch = true;
    Content->OnHottrack = [this](QObject*, const QRect&, const QString& id) { ContentHottrack(id); };
    panPreview = NewPanel(layoutMain, QStringLiteral("panPreview"), theme::words::PanelPaper.Argb());
    lbPreview = new TFxLabel(panPreview);
    lbPreview->setObjectName(QStringLiteral("lbPreview"));
    {
        QFont f(MapFontFamily(u"Merriweather"));
        f.setPointSizeF(16);
        lbPreview->SetFont(f);
    }
    lbPreview->SetWordWrap(false);
    listWords = new TOrvListControl(layoutMain);
    listWords->setObjectName(QStringLiteral("listWords"));
    listWords->SetColumnWidth(kWordColumn);
    listWords->SetColumnSpacing(12);
    listWords->SetUseFormatText(true);
    listWords->SetIndent(4);
    listWords->SetShowNumber(false);
    // The entries carry their own dark and violet inks, which read on a pale bar and not on the
    // list's usual deep blue one.
    listWords->SetHighlightBarColor(theme::words::PicturesWordBar.Stored());
    listWords->ListModel()->SetHighTextColor(theme::words::TextInk.Stored());
    listWords->ListModel()->SetSpecialMHighColor(listWords->ListModel()->SpecialMColor());
    listWords->OnMouseClicked = [this](QObject*, float x, float y, TShiftState) { listWordsMouseClicked(x, y); };
    listWords->OnDblClick = [this](TControl*) { listWordsDblClick(); };
    layoutMain->hide();

    panList = NewPanel(this, QStringLiteral("panList"), theme::words::PicturesGround.Argb());
    ltTop = NewPanel(panList, QStringLiteral("ltTop"), theme::words::PicturesTop.Argb());
    cmdListBack = NewPillButton(ltTop, QStringLiteral("cmdListBack"), QStringLiteral("◀"), theme::words::BackRoundTool);
    cmdListBack->resize(theme::words::RoundToolSize);
    cmdListBack->setObjectName(QStringLiteral("cmdListBack"));
    cmdListBack->OnClick = [this](TControl*) { HideSubjectList(); };
    picTitle = new QLabel(ltTop);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    Subjects = new QScrollArea(panList);
    Subjects->setObjectName(QStringLiteral("Subjects"));
    Subjects->setFrameShape(QFrame::NoFrame);
    Subjects->setWidgetResizable(false);
    Subjects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        QPalette dark = Subjects->palette();
        dark.setColor(QPalette::Window, theme::words::PicturesGround.Q());
        dark.setColor(QPalette::Base, theme::words::PicturesGround.Q());
        Subjects->setPalette(dark);
        Subjects->viewport()->setPalette(dark);
    }
    // Made without a parent because QScrollArea::setWidget takes ownership. The area is not
    // resizable by the scroll view, so ArrangeIcons has to size it.
    SubjectsArea = new QWidget;
    SubjectsArea->setObjectName(QStringLiteral("SubjectsArea"));
    Subjects->setWidget(SubjectsArea);
    // Watching the viewport rather than the scroll area also catches the narrowing when the
    // vertical scroll bar appears, so the grid is laid out for the width really left.
    Subjects->viewport()->installEventFilter(this);
    panList->hide();

    panLoading = NewPanel(this, QStringLiteral("panLoading"), theme::words::PicturesPaper.Argb());
    panLoading->setObjectName(QStringLiteral("panLoading"));
    auto* loading = NewFormLabel(panLoading, QStringLiteral("Loading . . ."), u"Segoe UI", 18, theme::words::FormInk.Q());
    loading->setObjectName(QStringLiteral("lbLoading"));
    loading->setAlignment(Qt::AlignCenter);
    panLoading->hide();
    Waiting = std::make_unique<TTimer>();
    Waiting->SetEnabled(false);
    // The 100 ms give the loading notice a chance to be painted before OpenSubject occupies the
    // interface thread.
    Waiting->SetInterval(100);
    Waiting->OnTimer = [this] { WaitingTimer(); };

    panDownload = NewPanel(this, QStringLiteral("panDownload"), theme::words::PicturesDownload.Argb());
    panDownload->setObjectName(QStringLiteral("panDownload"));
    ltDownload = new TAdvPanel(panDownload);
    ltDownload->setObjectName(QStringLiteral("ltDownload"));
    ltDownload->SetFillColor(theme::words::PicturesDownloadBox.Argb());
    ltDownload->SetXRadius(10);
    ltDownload->SetYRadius(10);
    ltDownload->resize(421, 72);
    FDownloader = new TDownloadManager(ltDownload);
    FDownloader->setGeometry(0, 0, 421, 72);
    if (TKyDataObj* data = FContext.Data)
        FDownloader->SetPathAlias(data->DataAlias);
    FDownloader->SetEnableCancel(true);
    FDownloader->SetTextColor(Qt::white);
    // Caps a subject at 32 << 20 = 33,554,432 bytes.
    FDownloader->Limits.MaxSize = kMaxSubjectFile;
    FDownloader->OnDownloadFinish = [this](QObject*) { DownloadFinished(); };
    panDownload->hide();

    Player = new TBassSoundPlayer(this);
    odfPictures = new TODFObj(this);
    odfContent = new TODFObj(this);
    // Two folders are in play: the catalogue is looked up through the application's alias, the
    // downloaded subjects through the data alias that the downloader also uses.
    if (TKyDataObj* data = FContext.Data) {
        odfPictures->SetAlias(data->AppAlias);
        odfContent->SetAlias(data->DataAlias);
    }
    odfPictures->SetFilename(QStringLiteral("SubjVocs.oda"));
    dexBullet = new TDEXImage(this);
    dexTitle = new TDEXImage(this);
    dexThumbnail = new TDEXImage(this);
}

TKyVocPicturesFrm::~TKyVocPicturesFrm()
{
    // The child widgets are still alive here, since QWidget deletes them after this body, so the
    // downloader and the picture can still be used. The scroll origin goes to the screen context
    // and the subject index to the configuration file; an index of 0 makes the next start show the
    // catalogue.
    Stop();
    FContext.Entry<TPicturesRunState>().Origin = Content->TrackerModel()->LocalOrigin();
    if (const TKyDataObj* data = FContext.Data)
        WriteConfigInt(data->ConfigFilename, kKey, FCurrentIndex);
}

// Maps the index, counted from 1, to the vector, counted from 0. Out of range gives null, which
// OpenSubject and DownloadFinished check for.
TSubjPicIcon* TKyVocPicturesFrm::Tile(int AIndex) const
{
    return AIndex >= 1 && AIndex <= TileCount() ? FIcons[std::size_t(AIndex - 1)] : nullptr;
}

bool TKyVocPicturesFrm::CatalogueShown() const { return panList->isVisible(); }

void TKyVocPicturesFrm::Setup()
{
    // The tiles must exist before RestoreSubject, which limits the saved index by their count and
    // finds the file name through them. Painting is held back until they are all in place.
    setUpdatesEnabled(false);
    LoadPictures();
    lbPreview->SetText(QString());
    BuildSubjects();
    layoutMain->lower();
    setUpdatesEnabled(true);
    FContext.ShowReferences(false);
    RestoreSubject();
}

// Without a resource pack the image lists stay empty and the tiles draw their own outlines.
void TKyVocPicturesFrm::LoadPictures()
{
    const TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return;
    LoadImageList(*dexBullet, *pack, kBulletPicture);
    LoadImageList(*dexTitle, *pack, kTitlePicture);
    LoadImageList(*dexThumbnail, *pack, kThumbnailPicture);
    LoadButtonGlyph(*cmdShowList, *pack, kShowListGlyph);
    const QImage title = pack->GetBitmap(kTitlePicture);
    if (!title.isNull()) {
        QPixmap pm = QPixmap::fromImage(title);
        // A ratio of 2 shows the picture at half its pixel size, sharp on dense displays: 400 by
        // 80 pixels take up 200 by 40. The label is given that size here because resizeEvent only
        // moves it.
        pm.setDevicePixelRatio(2);
        picTitle->setPixmap(pm);
        picTitle->resize(pm.deviceIndependentSize().toSize());
    }
}

// Makes one tile per catalogue record, in record order, so a tile's position in FIcons plus 1 is
// its subject index. SubjectsArea owns the tiles and FIcons merely points at them. The method
// appends, so it is meant to run once per form.
void TKyVocPicturesFrm::BuildSubjects()
{
    odfPictures->SetActive(true);
    if (!odfPictures->Active() || !odfPictures->ODF())
        return;
    const int count = int(odfPictures->ODF()->Reccount());
    for (int i = 1; i <= count; ++i) {
        auto* tile = new TSubjPicIcon(SubjectsArea, FContext);
        tile->setObjectName(QStringLiteral("subjicon_") + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
        tile->SetThumbnail(dexThumbnail);
        tile->LoadFrom(odfPictures, i);
        tile->OnDownloadClick = [this](TSubjPicIcon* t) { DownloadSubject(t); };
        tile->OnOpenClick = [this](TSubjPicIcon* t) { OpenSubjectClick(t); };
        tile->OnDeleteClick = [this](TSubjPicIcon* t) { RemoveSubject(t); };
        tile->show();
        FIcons.push_back(tile);
    }
    ArrangeIcons();
}

void TKyVocPicturesFrm::RestoreSubject()
{
    const TKyDataObj* data = FContext.Data;
    int n = data ? ReadConfigInt(data->ConfigFilename, kKey, 0) : 0;
    // The catalogue may hold fewer subjects than when the index was saved: 12 saved with 9 tiles
    // becomes 9. With no tiles it becomes 0 and the catalogue is shown.
    n = std::min(n, TileCount());
    if (n > 0 && OpenSubject(n)) {
        // The saved scroll origin applies to a loaded picture, so it is set after OpenSubject has
        // succeeded.
        Content->TrackerModel()->SetOrigin(QPointF(FContext.Entry<TPicturesRunState>().Origin));
        Content->Refresh();
    } else {
        ShowSubjectList();
    }
    MarkSelectedIcon();
}

void TKyVocPicturesFrm::OpenSubjectClick(TSubjPicIcon* ATile)
{
    // Choosing the subject already open just closes the catalogue and keeps the picture's scroll
    // position.
    if (ATile->SubjectIndex() == FCurrentIndex) {
        HideSubjectList();
        return;
    }
    layoutMain->hide();
    panLoading->setGeometry(rect());
    panLoading->show();
    panLoading->raise();
    // Keeps the catalogue from being opened again while the timer is pending; WaitingTimer enables
    // the button whether or not the subject opens.
    cmdShowList->setEnabled(false);
    HideSubjectList();
    // The tag carries the subject index over to WaitingTimer.
    Waiting->Tag = ATile->SubjectIndex();
    Waiting->SetEnabled(true);
}

void TKyVocPicturesFrm::WaitingTimer()
{
    // Switching the timer off first makes it fire once per click; left on, it would load the
    // subject again every 100 ms.
    Waiting->SetEnabled(false);
    OpenSubject(Waiting->Tag);
    panLoading->hide();
    cmdShowList->setEnabled(true);
}

// Opens a subject by index and returns whether it is now shown. A missing file or one that does
// not load leads back to the catalogue, the latter after a message; an index of 0 or less just
// clears the picture.
bool TKyVocPicturesFrm::OpenSubject(int AIndex)
{
    lbPreview->SetText(QString());
    // Forgets the word last played, or PlayWordSound could replay the previous subject's sound for
    // a word that both subjects contain.
    Player->TextID.clear();
    if (AIndex <= 0) {
        Content->Clear();
        return false;
    }
    Player->Stop();
    Player->Close();
    TSubjPicIcon* tile = Tile(AIndex);
    const QString name = tile ? tile->SubjectFilename() : QString();
    // Only a plain name in the data folder is opened; anything else counts as no file.
    if (!IsPlainName(name) || !QFileInfo::exists(DataPath(FContext.Data, name))) {
        ShowSubjectList();
        return false;
    }
    panDownload->hide();
    // The panel is shown and laid out before loading, so the picture control already has its size
    // when the data arrives.
    layoutMain->show();
    Content->show();
    ArrangeMain();
    if (!LoadSubjectFile(name)) {
        layoutMain->hide();
        FContext.ShowMessage(kDamaged);
        ShowSubjectList();
        return false;
    }
    // Set once the file has loaded, so a subject that fails to open does not become the current
    // one.
    FCurrentIndex = AIndex;
    MarkSelectedIcon();
    return true;
}

// Replaces the open subject table and fills the picture and the word list from it. Both failure
// paths close the table and empty the picture and the list together, so the sound and lookup
// methods find an inactive table and do nothing.
bool TKyVocPicturesFrm::LoadSubjectFile(const QString& AFilename)
{
    odfContent->SetActive(false);
    odfContent->SetFilename(AFilename);
    odfContent->SetActive(true);
    TODFFile* table = odfContent->ODF();
    if (!odfContent->Active() || !table || table->Reccount() < 1) {
        odfContent->SetActive(false);
        Content->Clear();
        ClearWordList();
        return false;
    }
    table->Go(1);
    // The subject's picture comes from the server: read through the length-checked reader, and a
    // picture that does not read is a damaged file.
    std::uint32_t size = 0;
    QByteArray memo = table->GetStructOfName(u"Data") ? table->ReadFromMemo(u"Data", size) : QByteArray();
    // Keeps no more than the length the reader reported: 1000 bytes with a reported 940 are cut to
    // 940. A reported 0 leaves nothing, which counts as damaged.
    memo.truncate(std::min<qsizetype>(memo.size(), size));
    if (memo.isEmpty() || !Content->SetDataBuffer(std::as_bytes(std::span(memo.constData(), std::size_t(memo.size()))))) {
        odfContent->SetActive(false);
        Content->Clear();
        ClearWordList();
        return false;
    }
    BuildWordList();
    return true;
}

// Fills FWordList and the visible list in step, starting at record 2 because record 1 is the
// picture. Record 5 thus becomes entry 3 in both, and a file with one record gives an empty list.
void TKyVocPicturesFrm::BuildWordList()
{
    FWordList.clear();
    TODFFile* table = odfContent->ODF();
    const std::uint32_t count = table ? table->Reccount() : 0;
    for (std::uint32_t r = 2; r <= count; ++r) {
        table->Go(r);
        FWordList << FormatWordEntry(table->GetStringValue(u"Word").trimmed(), table->GetStringValue(u"Meanings").trimmed());
    }
    listWords->setUpdatesEnabled(false);
    listWords->Clear();
    for (const QString& entry : FWordList)
        listWords->AddItem(entry, false);
    listWords->setUpdatesEnabled(true);
    listWords->Refresh();
}

void TKyVocPicturesFrm::ClearWordList()
{
    FWordList.clear();
    listWords->Clear();
    listWords->Refresh();
}

void TKyVocPicturesFrm::ContentHottrack(const QString& AID)
{
    PlayWordSound(AID);
    TODFFile* table = odfContent->Active() ? odfContent->ODF() : nullptr;
    if (!table)
        return;
    const std::uint32_t r = table->Seek(AID);
    // The test for 2 must come first: r is unsigned, so r - 2 would wrap around for 0 (not found)
    // or 1 (the picture's record).
    if (r >= 2 && int(r - 2) < FWordList.size())
        lbPreview->SetText(FWordList[qsizetype(r - 2)]);
}

// Plays a word found through the table's index. When the player still holds that word it is played
// again without reading the table; an unknown word leaves the player as it is.
void TKyVocPicturesFrm::PlayWordSound(const QString& AWord)
{
    if (Player->TextID == AWord && Player->Ready()) {
        Player->Play();
        return;
    }
    TODFFile* table = odfContent->Active() ? odfContent->ODF() : nullptr;
    if (!table)
        return;
    const std::uint32_t r = table->Seek(AWord);
    if (r == 0)
        return;
    Player->LoadFromODAMemo(odfContent, int(r), QStringLiteral("Data"));
    Player->Play();
    // Recorded after loading, so that the shortcut above matches the sound the player was last
    // given.
    Player->TextID = AWord;
}

void TKyVocPicturesFrm::listWordsMouseClicked(float X, float Y)
{
    const int row = listWords->GetItemAt(X, Y);
    if (row < 0 || !odfContent->Active())
        return;
    // A click loads by row, not by word, so the remembered word must go. Otherwise, after "cat"
    // from the picture and "dog" from the list, pointing at "cat" again would play "dog".
    Player->TextID.clear();
    Player->LoadFromODAMemo(odfContent, row + 2, QStringLiteral("Data"));
    Player->Play();
    // The strip above names the word that plays, as it does for a picture's region.
    if (row < FWordList.size())
        lbPreview->SetText(FWordList[row]);
}

void TKyVocPicturesFrm::listWordsDblClick()
{
    const int row = listWords->ItemIndex();
    TODFFile* table = odfContent->Active() ? odfContent->ODF() : nullptr;
    if (row < 0 || !table)
        return;
    table->Go(std::uint32_t(row + 2));
    // The word is read from the table because the list entry carries the markup and the meanings
    // as well.
    const QString word = table->GetStringValue(u"Word").trimmed();
    FContext.SearchEDic(word, 0, true, true, true);
}

void TKyVocPicturesFrm::cmdShowListClick()
{
    if (!panList->isVisible() || panList->x() < -2)
        ShowSubjectList();
    else
        HideSubjectList();
}

// Covers the whole form, title included. The back button appears when there is a current subject
// to return to.
void TKyVocPicturesFrm::ShowSubjectList()
{
    panList->setGeometry(rect());
    panList->show();
    panList->raise();
    cmdListBack->setVisible(FCurrentIndex > 0);
}

void TKyVocPicturesFrm::HideSubjectList() { panList->hide(); }

void TKyVocPicturesFrm::ArrangeIcons()
{
    const int W = Subjects->viewport()->width();
    const std::vector<QPoint> at = SubjectTilePositions(W, TileCount());
    // Starting at 1 gives an empty catalogue an area of height 1. Otherwise the height ends one
    // row step below the last row: two rows start at 8 and 185, so it is 185 + 177 = 362.
    int bottom = 1;
    for (std::size_t i = 0; i < at.size(); ++i) {
        FIcons[i]->setGeometry(at[i].x(), at[i].y(), kTileWidth, kTileHeight);
        bottom = std::max(bottom, at[i].y() + kRowStep);
    }
    SubjectsArea->resize(std::max(W, 1), bottom);
}

// With a current index of 0 no tile matches, so all are cleared.
void TKyVocPicturesFrm::MarkSelectedIcon()
{
    for (int i = 1; i <= TileCount(); ++i)
        Tile(i)->SetSelected(i == FCurrentIndex);
}

void TKyVocPicturesFrm::DownloadSubject(TSubjPicIcon* ATile)
{
    // The probe answers later, by which time the tile may be gone; QPointer then reads as null.
    // The checks for connection, space and name come before the screen changes, so leaving early
    // has nothing to undo.
    QPointer<TSubjPicIcon> tile = ATile;
    ProbeInternetAsync(this, [this, tile](bool online) {
        if (!tile)
            return;
        if (!online) {
            FContext.ShowMessage(kOffline);
            return;
        }
        TKyDataObj* data = FContext.Data;
        if (data && !data->CheckAvailableSpaces(3))
            return;
        // The name comes from the catalogue table and names the file written, opened and removed.
        if (!IsPlainName(tile->SubjectFilename())) {
            FContext.MessageDialog(kDownloadFailed, mtError, mbOK);
            return;
        }
        HideSubjectList();
        layoutMain->hide();
        panDownload->setGeometry(rect());
        panDownload->show();
        panDownload->raise();
        ltDownload->move((width() - ltDownload->width()) / 2, (height() - ltDownload->height()) / 2);
        cmdShowList->setEnabled(false);
        // Index and name are kept in the form because the download ends later, in
        // DownloadFinished, which opens the subject by this index.
        FDownloadSubjIndex = tile->SubjectIndex();
        FFilenameToDownload = tile->SubjectFilename();
        FDownloader->DownloadUnzipFile(GetServerBaseUrl() + QStringLiteral("PicSubjects/") + FFilenameToDownload,
            FFilenameToDownload, kDownloading);
    });
}

void TKyVocPicturesFrm::DownloadFinished()
{
    panDownload->hide();
    // The button was disabled when the download began and is released on success and failure
    // alike.
    cmdShowList->setEnabled(true);
    if (FDownloader->Success()) {
        OpenSubject(FDownloadSubjIndex);
        // The tile is refreshed even if the subject did not open, since the file may be on disk
        // and then needs its open and remove buttons.
        if (TSubjPicIcon* tile = Tile(FDownloadSubjIndex))
            tile->UpdateState();
    } else {
        FContext.MessageDialog(kDownloadFailed, mtError, mbOK);
        ShowSubjectList();
    }
}

void TKyVocPicturesFrm::RemoveSubject(TSubjPicIcon* ATile)
{
    if (!IsPlainName(ATile->SubjectFilename()))
        return;
    // Worked out before the question is asked and made absolute, so that RemoveSubjectFile can
    // compare it with the path of the open table.
    const QString path = QFileInfo(DataPath(FContext.Data, ATile->SubjectFilename())).absoluteFilePath();
    QString ask = kRemoveAsk;
    ask.replace(QStringLiteral("%s"), QLocale().toUpper(ATile->SubjectTitle()));
    QPointer<TSubjPicIcon> tile = ATile;
    FContext.MessageDialog(ask, mtConfirmation, mbYes | mbNo, [this, tile, path](int result) {
        if (result == mrYes && tile)
            RemoveSubjectFile(tile, path);
    });
}

// Deletes a subject's file. If it is the open one, the player, picture, list and table are
// released first, because Windows refuses to delete a file that is held open; the index drops to 0
// so that a later click on the tile loads afresh.
void TKyVocPicturesFrm::RemoveSubjectFile(TSubjPicIcon* ATile, const QString& APath)
{
    TODFFile* table = odfContent->Active() ? odfContent->ODF() : nullptr;
    if (table && QFileInfo(odfContent->Alias() ? odfContent->Alias()->GetFullPath(odfContent->Filename()) : odfContent->Filename())
                         .absoluteFilePath()
                         .compare(APath, Qt::CaseInsensitive)
            == 0) {
        Player->Stop();
        Player->Close();
        Content->Clear();
        FCurrentIndex = 0;
        cmdListBack->hide();
        ClearWordList();
        lbPreview->SetText(QString());
        odfContent->SetActive(false);
        MarkSelectedIcon();
    }
    QFile::remove(APath);
    // Looks at the disk again instead of assuming success: if the file could not be deleted, the
    // tile keeps its open and remove buttons.
    ATile->UpdateState();
}

void TKyVocPicturesFrm::Stop() { FDownloader->StopDownload(); }

// Reacts to resizes of the two watched widgets and passes every event on, consuming none itself.
// Subjects is tested because the constructor installs the filter on layoutMain before creating it.
bool TKyVocPicturesFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (Subjects && watched == Subjects->viewport())
            ArrangeIcons();
        else if (watched == layoutMain)
            layoutMainResize();
    }
    return TKyVocChildFrm::eventFilter(watched, event);
}

void TKyVocPicturesFrm::resizeEvent(QResizeEvent* event)
{
    // No Qt layouts are used, so each panel is placed by hand here, hidden ones included, ready
    // for when they are shown.
    TKyVocChildFrm::resizeEvent(event);
    ArrangeMain();
    panList->setGeometry(rect());
    ltTop->setGeometry(0, 0, width(), kTitleHeight + 16);
    cmdListBack->move(8, 8);
    // The title picture is centred but never starts left of 60, which leaves room for the back
    // button.
    picTitle->move(std::max(60, (width() - picTitle->width()) / 2), (ltTop->height() - picTitle->height()) / 2);
    Subjects->setGeometry(0, ltTop->height(), width(), std::max(0, height() - ltTop->height()));
    panLoading->setGeometry(rect());
    if (QWidget* label = panLoading->findChild<QWidget*>(QStringLiteral("lbLoading")))
        label->setGeometry(rect());
    panDownload->setGeometry(rect());
    ltDownload->move((width() - ltDownload->width()) / 2, (height() - ltDownload->height()) / 2);
}

void TKyVocPicturesFrm::ArrangeMain()
{
    layoutMain->setGeometry(0, kTitleHeight, width(), std::max(0, height() - kTitleHeight));
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
    // and the filter would then lay out the children too late.
    layoutMainResize();
}

void TKyVocPicturesFrm::layoutMainResize()
{
    const int W = layoutMain->width();
    const int H = layoutMain->height();
    // The picture gets the height less 200, up to 600, and the list takes what remains below the
    // strip of 40. A height of 700 gives 500, 40 and 160; 1000 gives 600, 40 and 360; 150 gives 0,
    // 40 and 110.
    const int th = std::clamp(H - 200, 0, 600);
    Content->setGeometry(0, 0, W, th);
    panPreview->setGeometry(0, th, W, 40);
    lbPreview->setGeometry(12, 0, std::max(0, W - 24), 40);
    listWords->setGeometry(0, th + 40, W, std::max(0, H - th - 40));
    // The list holds a column to two thirds of its width: set before the list had its size,
    // the width would stay cut to two thirds of the size it was made with.
    listWords->SetColumnWidth(kWordColumn);
}
