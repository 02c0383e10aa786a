/*
 * Shows the contents page of a listening course: the units of one level, the chosen unit's
 * description, and buttons to open, fetch or remove its file. SetSettings must come first; it
 * reads the layout, activates odfBook and makes the level buttons. SetLevel then fills the list
 * from the book, and SetUnitIndex picks a row. The list's change handler, UnitListChanged, sets
 * FUnitFile and FUnitFilename, on which the buttons, the download and the removal work. Positions
 * are kept in FAnchors for the page's standard size and worked out again by PlaceAnchored whenever
 * the page is resized.
 */
#include "modules/courses/listening/LisContents.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/ReadMemoDibObject.h"
#include "modules/courses/listening/LisData.h"
#include "platform/FileStream.h"
#include "platform/FontMapping.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"
#include "shell/SoundPlayer.h"
#include "shell/SplashParts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

// Skin pictures are drawn at half their pixel size: a background 1536 pixels wide covers 768 units
// of the page.
constexpr float kSkinScale = 2.0f;
// The unit list's trail icons in the GUI resource file.
constexpr int kStatesPicture = 348;
// A unit holds its tasks' pictures and sounds; more than any unit of a course.
constexpr qint64 kMaxUnitSize = qint64(64) << 20;

// Leaves its drawing to OnPaint, so the page can paint from its own fields without a subclass for
// each panel.
class TPaintedPanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (OnPaint)
            OnPaint(p);
    }
};

class TClickLayer : public TPaintedPanel {
public:
    using TPaintedPanel::TPaintedPanel;
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepted, so that the press does not travel on to the parent widget.
        event->accept();
        if (OnClick)
            OnClick();
    }
};

QRectF Bounds(const TLisRect& r)
{
    return QRectF(r.Left, r.Top, double(r.Width()), double(r.Height()));
}

} // namespace

// Three condensed faces, compared without case, share one replacement: "swis721 cn bt" gives
// "MyriadProCond". Other names pass unchanged, so the result can go straight to MapFontFamily.
QString MapCondensedFontName(const QString& AName)
{
    for (const char16_t* condensed : { u"Swiss Condense", u"Swis721 Cn BT", u"Myriad Condense" }) {
        if (AName.compare(QString::fromUtf16(condensed), Qt::CaseInsensitive) == 0)
            return QStringLiteral("MyriadProCond");
    }
    return AName;
}

// Which page edges a control keeps its distance to. A style other than 0 pins it to the top left.
// With style 0 and a background that has top and bottom cap margins, the height decides. The
// margin is in picture pixels and AY in page units, hence the half: with a top margin of 200, a
// control at 80 stays at the top and one at 120 follows the bottom. No edges means that the
// background gives no rule, and Place then uses the top left.
Qt::Edges ListeningContentAnchors(std::uint8_t AStyle, const QMargins& ABackgroundMargins, double AY)
{
    if (AStyle != 0)
        return Qt::LeftEdge | Qt::TopEdge;
    if (ABackgroundMargins.top() >= 1 && ABackgroundMargins.bottom() >= 1)
        return Qt::LeftEdge | (AY < ABackgroundMargins.top() / 2.0 ? Qt::TopEdge : Qt::BottomEdge);
    return {};
}

// Builds the marked-up text of a row. The unit value ">>" makes the row a heading, which AEnabled
// reports as not selectable; an empty unit gives a selectable row with the title alone. Unit "3"
// with title "Travel" becomes "~M3:~m Travel". AEnabled may be null.
QString ListeningUnitRowText(const QString& AUnit, const QString& ATitle, bool* AEnabled)
{
    const bool heading = AUnit.compare(u">>", Qt::CaseInsensitive) == 0;
    if (AEnabled)
        *AEnabled = !heading;
    if (AUnit.isEmpty())
        return QStringLiteral("~M") + ATitle + QStringLiteral("~m");
    if (heading)
        return QStringLiteral("~N") + ATitle + QStringLiteral("~m");
    return QStringLiteral("~M") + AUnit + QStringLiteral(":~m ") + ATitle;
}

TKyLisContentFrm::TKyLisContentFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
    , Player(std::make_unique<TBassSoundPlayer>())
{
    UnitList = new TOrvListControl(this);
    UnitList->setObjectName(QStringLiteral("UnitList"));
    UnitList->SetUseFormatText(true);
    UnitList->SetShowNumber(false);
    UnitList->SetAutoNumbering(false);
    UnitList->SetShowLines(false);
    UnitList->SetIndent(4);
    UnitList->SetHighlightBarColor(MakeRGBColor(52, 52, 52));
    UnitList->SetSpecialMHighColor(MakeRGBColor(255, 252, 178));
    UnitList->SetSpecialNHighColor(MakeRGBColor(139, 255, 0));
    UnitList->SetScrollbarColor(MakeRGBColor(67, 67, 67));
    UnitList->SetMinimumHeight(32);
    UnitList->SetOnChanged([this](QObject*) { UnitListChanged(); });

    Descriptions = new QScrollArea(this);
    Descriptions->setFrameShape(QFrame::NoFrame);
    Descriptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Descriptions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Descriptions->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    Descriptions->viewport()->setAutoFillBackground(false);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    auto* desc = new TPaintedPanel;
    desc->OnPaint = [this](QPainter& p) {
        if (FDescDib)
            FDescDib->Draw(p, QPointF(0, 0), kSkinScale, 1.0f);
    };
    panDesc = desc;
    Descriptions->setWidget(panDesc);
    Descriptions->hide();
    docDesc = new TDocumentView(this);
    docDesc->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    docDesc->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docDesc); };
    docDesc->hide();
    lbNoDescs = NewShellLabel(this, QStringLiteral("No Descriptions"), u"Segoe UI", 24, theme::listening::Shade.Q(102),
        false);
    lbNoDescs->setAlignment(Qt::AlignCenter);
    lbNoDescs->hide();
    lbUnitTitle = NewFormatLabel(this, QString(), u"Segoe UI", 20, theme::listening::UnitTitleInk.Stored());
    lbUnitTitle->SetVertTextAlign(TTextAlign::Leading);
    // The label has no click handler here; eventFilter catches its presses and plays the unit's
    // sound again.
    lbUnitTitle->installEventFilter(this);

    const auto button = [this](const char* name, std::function<void()> click) {
        auto* b = new TDexButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCursor(Qt::PointingHandCursor);
        b->SetGlyphScale(kSkinScale);
        b->OnClick = [click = std::move(click)](TControl*) { click(); };
        // Buttons start hidden. SetSettings shows Help when the course has it, and
        // UpdateUnitButtons shows the others to suit the chosen unit.
        b->hide();
        return b;
    };
    cmdOpen = button("cmdOpen", [this] { cmdOpenClick(); });
    cmdDownload = button("cmdDownload", [this] { cmdDownloadClick(); });
    cmdRemove = button("cmdRemove", [this] { cmdRemoveClick(); });
    cmdHelp = button("cmdHelp", [this] { cmdHelpClick(); });
    aniDownloading = new TActivityIndicator(this);
    aniDownloading->resize(32, 32);
    aniDownloading->hide();
    pbDownloading = new TProgressBar(this);
    pbDownloading->hide();

    auto* layer = new TClickLayer(this);
    layer->OnPaint = [layer](QPainter& p) { p.fillRect(layer->rect(), theme::listening::Shade.Q(140)); };
    layer->OnClick = [layer] { layer->hide(); };
    ltPopups = layer;
    auto* help = new TPaintedPanel(ltPopups);
    help->OnPaint = [this](QPainter& p) {
        if (!FHelpContent.isNull())
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(FHelpContent.size()) / kSkinScale), FHelpContent);
    };
    // Presses on the help picture fall through to the layer behind it, so a press anywhere closes
    // the popup.
    help->setAttribute(Qt::WA_TransparentForMouseEvents);
    panHelp = help;
    ltPopups->hide();

    PathAlias1 = new TPathAlias(this);
    dexStates = new TDEXImage(this);
    if (TKyDataObj* data = FContext.Data) {
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile())
            LoadImageList(*dexStates, *pack, kStatesPicture);
    }
    // Rows choose from these icons by TrailIconIndex: 0 when the unit's file is on disk, -1 for no
    // icon.
    UnitList->SetTrailIcons(dexStates);
    NameParts({
        { Descriptions, "Descriptions" },
        { panDesc, "panDesc" },
        { docDesc, "docDesc" },
        { lbNoDescs, "lbNoDescs" },
        { lbUnitTitle, "lbUnitTitle" },
        { aniDownloading, "aniDownloading" },
        { pbDownloading, "pbDownloading" },
        { ltPopups, "ltPopups" },
        { panHelp, "panHelp" },
    });
}

TKyLisContentFrm::~TKyLisContentFrm()
{
    // The thread's end must not reach the page; the partial unit file goes with it.
    if (FThread) {
        // The thread writes through a bare pointer to this stream, so the stream is handed over
        // with the thread instead of being destroyed with the page.
        FThread->Abandon(std::move(FDownloadFile));
        FThread = nullptr;
    }
    // After cmdHelpClick the layer is a child of the page's parent, so Qt no longer deletes it
    // with the page, though its help panel still paints from this page's FHelpContent.
    if (ltPopups->parent() != this)
        delete ltPopups;
}

void TKyLisContentFrm::Message(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc)
{
    FContext.MessageDialog(AMessage, AType, AButtons, std::move(AProc));
}

// Records where a control belongs on the standard page and lays the page out again. The background
// must be loaded before an anchored call, since its cap margins decide the edges; without a
// background the control stays at the top left.
void TKyLisContentFrm::Place(QWidget* AControl, const QRectF& ABounds, bool AAnchored)
{
    Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge;
    if (AAnchored && FDibBk) {
        if (const Qt::Edges e = ListeningContentAnchors(FGUIContent.lcStyle, FDibBk->CapInsets(), ABounds.y()); e != Qt::Edges())
            edges = e;
    }
    // A later Place of the same control replaces its entry.
    FAnchors[AControl] = { ABounds, edges };
    PlaceAnchored();
}

// Moves the recorded bounds by the difference between the page's height and the standard height.
// With a standard of 520 and a page of 600, a control held by the bottom edge moves from 480 to
// 560, while one held by top and bottom grows by 80. Widths and left positions do not change.
void TKyLisContentFrm::PlaceAnchored()
{
    // A resize can arrive before SetSettings has set the standard size; there is nothing to place
    // then.
    if (FStandard.isEmpty())
        return;
    const double dh = height() - FStandard.height();
    for (auto it = FAnchors.cbegin(); it != FAnchors.cend(); ++it) {
        QRectF r = it->Bounds;
        if (it->Edges.testFlag(Qt::BottomEdge))
            it->Edges.testFlag(Qt::TopEdge) ? r.setBottom(r.bottom() + dh) : r.translate(0, dh);
        it.key()->setGeometry(r.toRect());
    }
}

void TKyLisContentFrm::SetSettings(const QString& APath)
{
    // File names are simply appended to this path later, so it must end with a slash.
    FPathname = APath.endsWith(u'/') ? APath : APath + u'/';
    PathAlias1->SetPath(FPathname);
    Result<TListeningCourseData> course = ReadListeningCourseFile(FPathname + QStringLiteral("Listen.dat"));
    // When the data file cannot be read, the path is already changed but layout, levels and book
    // stay as they were.
    if (!course)
        return;
    FLevels = course->Levels;
    FGUIInfo = course->GUIInfo;
    FGUIContent = course->GUIContent;
    // Holds back repainting while the controls are placed one after another. It comes after the
    // early return, so the matching call below is reached.
    setUpdatesEnabled(false);
    if (odfBook) {
        odfBook->SetAlias(PathAlias1);
        odfBook->SetActive(true);
    }
    FHelpPicIndex = FGUIInfo.Slot(lis_slot::ContentsHelpPicture).Picture;
    FFoldername = FGUIContent.lcFolder.left(40);

    TOrvResourceFile pack(FPathname + QStringLiteral("Listen.rsf"));
    FDibBk = pack.GetDibObject(FGUIInfo.Slot(lis_slot::ContentsBackground).Picture);
    // An empty picture counts as none, so the null tests in Place and paintEvent cover both cases.
    if (FDibBk && FDibBk->IsEmpty())
        FDibBk.reset();
    // Set before the resize, whose event lays the page out from this size. A picture of 1536 by
    // 1040 gives 768 by 520, the same as the default without a picture.
    FStandard = FDibBk ? QSizeF(FDibBk->Width() / kSkinScale, FDibBk->Height() / kSkinScale) : QSizeF(768, 520);
    resize(FStandard.toSize());
    LoadButtonGlyph(*cmdOpen, pack, FGUIInfo.Slot(lis_slot::Open).Picture);
    LoadButtonGlyph(*cmdDownload, pack, FGUIInfo.Slot(lis_slot::Download).Picture);
    LoadButtonGlyph(*cmdRemove, pack, FGUIInfo.Slot(lis_slot::Remove).Picture);
    const auto glyphSize = [](TDexButton* b) {
        return QSizeF(std::max(1, b->Image()->Width()), std::max(1, b->Image()->Height()));
    };
    FHasHelp = FGUIContent.lcHasHelp;
    if (FHasHelp) {
        LoadButtonGlyph(*cmdHelp, pack, FGUIInfo.Slot(lis_slot::ContentsHelp).Picture);
        Place(cmdHelp, QRectF(QPointF(FGUIContent.lcHelpButton), glyphSize(cmdHelp)), true);
        cmdHelp->show();
    } else {
        cmdHelp->hide();
    }
    Place(cmdOpen, QRectF(QPointF(FGUIContent.lcOpenButton), glyphSize(cmdOpen)), true);
    // Same place as Open: UpdateUnitButtons shows Open for a unit that is on disk and Download for
    // one that is not, not both.
    Place(cmdDownload, QRectF(QPointF(FGUIContent.lcOpenButton), glyphSize(cmdDownload)), true);
    Place(cmdRemove, QRectF(QPointF(FGUIContent.lcRemoveButton), glyphSize(cmdRemove)), true);

    FHasDescription = FGUIContent.lcHasDescriptions;
    Descriptions->hide();
    docDesc->hide();
    // A title font size of 8 or less means that the page shows no unit title.
    if (FGUIContent.lcTitleFontSize > 8) {
        lbUnitTitle->SetMColor(FGUIContent.lcTitleLabelColor);
        lbUnitTitle->SetFontColor(FGUIContent.lcTitleFontColor);
        QFont font(MapFontFamily(MapCondensedFontName(FGUIContent.lcTitleFontname.left(120))));
        font.setPixelSize(FGUIContent.lcTitleFontSize);
        lbUnitTitle->SetFont(font);
        lbUnitTitle->show();
    } else {
        lbUnitTitle->hide();
    }
    Place(UnitList, Bounds(FGUIContent.lcListRegion), false);
    // The list grows with the page, unless the page keeps its size anyway.
    if (FGUIContent.lcStyle == 0)
        FAnchors[UnitList].Edges = Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge;
    Place(lbUnitTitle, Bounds(FGUIContent.lcTitleRegion), true);
    Place(aniDownloading, QRectF(FGUIContent.lcIndicator.Left, FGUIContent.lcIndicator.Top, 32, 32), true);
    // At least 6 high, so that a flat or empty region in the course data still gives a visible
    // bar.
    Place(pbDownloading, QRectF(FGUIContent.lcProgress.Left, FGUIContent.lcProgress.Top,
        double(FGUIContent.lcProgress.Width()), std::max(6.0, double(FGUIContent.lcProgress.Height()))), true);
    if (FHasDescription) {
        // The picture, the document and the "No Descriptions" label share one region;
        // UnitListChanged picks the one to show.
        Place(Descriptions, Bounds(FGUIContent.lcDescRegion), false);
        Place(docDesc, Bounds(FGUIContent.lcDescRegion), false);
        Place(lbNoDescs, Bounds(FGUIContent.lcDescRegion), false);
    }
    setUpdatesEnabled(true);

    UnitList->SetShowLines(FGUIContent.lcShowLine);
    UnitList->SetLineColor(FGUIContent.lcLineColor);
    UnitList->SetSpecialMColor(FGUIContent.lcListLabelColor);
    QFont listFont(MapFontFamily(MapCondensedFontName(FGUIContent.lcListFontname)));
    listFont.setPixelSize(std::max(8, int(FGUIContent.lcListFontSize)));
    UnitList->SetFont(listFont);
    UnitList->SetTextColor(FGUIContent.lcListFontColor);
    UnitList->SetSpecialNColor(FGUIInfo.liIntervalColor);
    CreateLevelButtons(pack);
}

// Makes one button per level, numbered from 1 like the book's Level field. A course with a single
// level gets none, which SetLevel takes into account.
void TKyLisContentFrm::CreateLevelButtons(TOrvResourceFile& APack)
{
    if (FLevels.size() <= 1)
        return;
    for (std::size_t i = 0; i < FLevels.size(); ++i) {
        const TListeningLevelItem& level = FLevels[i];
        auto* b = new TDexButton(this);
        b->setObjectName(QStringLiteral("Level_%1").arg(i + 1));
        b->setCursor(Qt::PointingHandCursor);
        b->SetGlyphScale(kSkinScale);
        LoadButtonGlyph(*b, APack, level.lvButton);
        b->setProperty("tag", int(i + 1));
        const int tag = int(i + 1);
        b->OnClick = [this, tag](TControl*) { LevelButtonClick(tag); };
        const QRectF r(QPointF(level.lvButtonPos), QSizeF(std::max(1, b->Image()->Width()), std::max(1, b->Image()->Height())));
        // The edge comes from the course's own setting and not from the cap margins, so the entry
        // is written directly and the page laid out once after the loop.
        FAnchors[b] = { r, Qt::LeftEdge | (FGUIContent.lcLevelButtonAlign != 0 ? Qt::BottomEdge : Qt::TopEdge) };
        b->show();
        FLevelButtons.push_back(b);
    }
    PlaceAnchored();
}

void TKyLisContentFrm::UpdateLevelButtons()
{
    for (TDexButton* b : FLevelButtons)
        b->setEnabled(b->property("tag").toInt() != FCurrentLevel);
}

void TKyLisContentFrm::LevelButtonClick(int ATag)
{
    SetLevel(ATag);
    // SetLevel has reset FCurrentUnit to -1 when the level changed, so this call is not taken for
    // a repeat; it lands on the first selectable row.
    SetUnitIndex(0);
}

// The level goes first, because changing it refills the list to which AUnit refers.
void TKyLisContentFrm::SetCurrent(int ALevel, int AUnit)
{
    SetLevel(ALevel);
    SetUnitIndex(AUnit);
}

void TKyLisContentFrm::SetLevel(int ALevel)
{
    if (ALevel == FCurrentLevel)
        return;
    FCurrentLevel = ALevel;
    // Falls back to level 1 outside the buttons: with three levels, 5 becomes 1. A course with one
    // level has no buttons, so any number becomes 1.
    if (FCurrentLevel <= 0 || std::size_t(FCurrentLevel) > FLevelButtons.size())
        FCurrentLevel = 1;
    if (odfBook && odfBook->Active()) {
        TODFFile& t = *odfBook->ODF();
        UnitList->Clear();
        // Records count from 1, rows from 0.
        for (std::uint32_t r = 1; r <= t.Reccount(); ++r) {
            t.Go(r);
            if (t.GetFb(u"Level") != FCurrentLevel)
                continue;
            bool enabled = true;
            const QString unit = t.GetStringValue(u"Unit").trimmed();
            // The row carries its record number, since the two differ once other levels are
            // skipped: if level 2 begins at record 13, its row 0 carries 13. UnitListChanged finds
            // the record through it.
            TOrvListItem* item = UnitList->AddItemData(ListeningUnitRowText(unit, t.GetStringValue(u"Title"), &enabled), int(r));
            item->Enabled = enabled;
            const QString file = t.GetStringValue(u"UnitFile").trimmed();
            item->TrailIconIndex = enabled && IsPlainName(file) && QFile::exists(FPathname + file + QStringLiteral(".lis")) ? 0 : -1;
        }
    }
    // Makes the next SetUnitIndex take effect even for the row number that was current before.
    FCurrentUnit = -1;
    // A level change that selects no row leaves nothing to open, fetch or remove.
    cmdOpen->hide();
    cmdDownload->hide();
    cmdRemove->hide();
    UpdateLevelButtons();
}

// Selects the first row at or after AUnit that is not a heading: with a heading in row 0, asking
// for 0 selects row 1. When only headings follow, the last row is tried.
void TKyLisContentFrm::SetUnitIndex(int AUnit)
{
    if (AUnit == FCurrentUnit)
        return;
    const int count = UnitList->Count();
    int row = std::max(0, AUnit);
    while (row < count && !UnitList->GetListItem(row)->Enabled)
        ++row;
    if (row >= count)
        row = count - 1;
    // The last row may be a heading too; it cannot be chosen.
    if (row >= 0 && !UnitList->GetListItem(row)->Enabled)
        return;
    // A new row is reported through the list's change handler. If the list already stands on the
    // row there is no change to report, so the handler is called directly; otherwise the unit
    // fields would stay those of the previous level.
    if (row != UnitList->ItemIndex())
        UnitList->SetItemIndex(row);
    else if (row >= 0 && FCurrentUnit != row)
        UnitListChanged();
}

// Both names come from course data and become parts of a path or an address, so neither may be
// anything but a plain name.
bool TKyLisContentFrm::UnitNamesPlain() const
{
    return IsPlainName(FUnitFile) && IsPlainName(FFoldername);
}

QString TKyLisContentFrm::UnitURL() const
{
    if (!UnitNamesPlain())
        return QString();
    return GetServerUrl(QStringLiteral("Listenings/") + FFoldername + u'/' + FUnitFile + QStringLiteral(".lis"));
}

// Takes over the chosen row: reads its record, sets the unit fields, shows title and description,
// then updates the buttons and plays the sound. The fields must be set before UpdateUnitButtons,
// which looks for the file under them.
void TKyLisContentFrm::UnitListChanged()
{
    const int row = UnitList->ItemIndex();
    if (row < 0 || !odfBook || !odfBook->Active())
        return;
    FCurrentUnit = row;
    const int record = UnitList->GetItemData(row);
    TODFFile& t = *odfBook->ODF();
    t.Go(std::uint32_t(record));
    FUnitFile = t.GetStringValue(u"UnitFile").trimmed();
    FUnitFilename = FPathname + FUnitFile + QStringLiteral(".lis");
    const QString unit = t.GetStringValue(u"Unit").trimmed();
    const QString title = t.GetStringValue(u"Title");
    lbUnitTitle->SetText(unit.isEmpty() ? QStringLiteral("~M") + title + QStringLiteral("~m")
                                        : QStringLiteral("~M") + unit + QStringLiteral(":~m~B ") + title + QStringLiteral("~b"));
    if (FHasDescription) {
        // Dropped first, so that the panel cannot paint the previous unit's picture when this one
        // has none.
        FDescDib.reset();
        lbNoDescs->hide();
        const TMemoField memo = t.GetFm(u"Desc");
        // The memo's style decides the view: a picture in the scroll area, a text in the document
        // view, and for anything else, also an empty memo, the "No Descriptions" label.
        const std::uint8_t kind = memo.HasData() ? memo.mfStyle : 0;
        if (kind == msDex) {
            FDescDib = ReadMemoDibObject(odfBook, record, QStringLiteral("Desc"));
            if (FDescDib && !FDescDib->IsEmpty()) {
                // The panel gets the picture's size at skin scale, matching its painting; what
                // exceeds the region can be scrolled.
                panDesc->resize(int(FDescDib->Width() / kSkinScale), int(FDescDib->Height() / kSkinScale));
                Descriptions->show();
                Descriptions->verticalScrollBar()->setValue(0);
                panDesc->update();
            } else {
                FDescDib.reset();
                Descriptions->hide();
            }
            docDesc->hide();
        } else if (kind == msCFText) {
            Descriptions->hide();
            docDesc->show();
            LoadEditorFromMemo(odfBook, record, docDesc, QStringLiteral("Desc"));
        } else {
            Descriptions->hide();
            docDesc->hide();
            lbNoDescs->setGeometry(docDesc->geometry());
            lbNoDescs->show();
        }
    }
    UpdateUnitButtons();
    PlayUnitSound(record);
}

// Looks at the disk on each call, so it can be used unchanged after a selection, a download or a
// removal. A file that is there gives Open and Remove; a missing one gives Download.
void TKyLisContentFrm::UpdateUnitButtons()
{
    if (FCurrentUnit < 0)
        return;
    const bool present = IsPlainName(FUnitFile) && QFile::exists(FUnitFilename);
    cmdOpen->setVisible(present);
    cmdRemove->setVisible(present);
    // A unit whose names are not plain would be written outside the course folder.
    cmdDownload->setVisible(!present && UnitNamesPlain());
}

// Brings the icon of the current row into line with the disk without refilling the list, which
// would lose the selection.
void TKyLisContentFrm::UpdateUnitMark()
{
    if (FCurrentUnit < 0)
        return;
    if (TOrvListItem* item = UnitList->GetListItem(FCurrentUnit)) {
        item->TrailIconIndex = QFile::exists(FUnitFilename) ? 0 : -1;
        item->ClearCache();
    }
    UnitList->Refresh();
}

void TKyLisContentFrm::PlayUnitSound(int ARecord)
{
    if (!odfBook || !odfBook->Active())
        return;
    // LoadFromODFMemo is given no record number, so the table must stand on the unit's record
    // first.
    odfBook->ODF()->Go(std::uint32_t(ARecord));
    if (Player->LoadFromODFMemo(odfBook, QStringLiteral("Sound")))
        Player->Play();
}

bool TKyLisContentFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbUnitTitle && event->type() == QEvent::MouseButtonPress && FCurrentUnit >= 0)
        PlayUnitSound(UnitList->GetItemData(FCurrentUnit));
    // The press is not swallowed; the label still gets it.
    return QWidget::eventFilter(watched, event);
}

void TKyLisContentFrm::cmdOpenClick()
{
    // The page opens nothing itself; the owner receives level, row and file path.
    if (OnChoosen)
        OnChoosen(this, FCurrentLevel, FCurrentUnit, FUnitFilename);
}

void TKyLisContentFrm::cmdDownloadClick()
{
    // FThread also serves as the busy flag, so a second click during a download does nothing.
    if (FThread || FCurrentUnit < 0 || !UnitNamesPlain())
        return;
    if (!IsInternetAvailable()) {
        Message(QStringLiteral("Bạn đang không kết nối internet!"), mtInformation, mbOK);
        return;
    }
    // The space check belongs to the data module; without one it is skipped.
    if (TKyDataObj* data = FContext.Data; data && !data->CheckAvailableSpaces(5))
        return;
    StartDownload();
}

QString TKyLisContentFrm::DownloadPath() const
{
    return FUnitFilename + QStringLiteral(".download");
}

// Opens the side file, switches the page to its download state and starts the thread.
// UnitDownloadDone undoes that state, on success and on failure alike.
void TKyLisContentFrm::StartDownload()
{
    // Into a name of its own, renamed over the unit only when it came whole and is a unit.
    auto file = std::make_unique<TFileStream>(DownloadPath(), EFileOpen::Create, EFileShare::Exclusive);
    if (!file->isOpen()) {
        Message(QStringLiteral("Không thể tạo file để download!"), mtInformation, mbOK);
        return;
    }
    // The page owns the stream and the thread only borrows it, so it must live until the thread
    // has ended or been abandoned.
    FDownloadFile = std::move(file);
    cmdDownload->hide();
    cmdHelp->hide();
    pbDownloading->resize(int(FGUIContent.lcProgress.Width()), pbDownloading->height());
    pbDownloading->SetValue(0);
    pbDownloading->show();
    aniDownloading->show();
    aniDownloading->SetEnabled(true);
    FDownloadSuccess = false;
    FKeepDownload = true;
    TDownloadLimits limits;
    // 64 << 20 is 67,108,864 bytes.
    limits.MaxSize = kMaxUnitSize;
    limits.Check = CheckFileBody(CheckListeningUnitFile);
    auto* thread = new TDownloaderThread(UnitURL(), FDownloadFile.get(), pbDownloading, FKeepDownload.Start(), limits);
    thread->OnTerminate = [this](TDownloaderThread& t) { FDownloadSuccess = t.Outcome().ok(); UnitDownloadDone(t); };
    FThread = thread;
}

// Decides whether the file came whole, puts it in place and brings the page back to normal. Each
// step can turn the result to false, and a false result ends with the side file deleted and a
// message.
void TKyLisContentFrm::UnitDownloadDone(TDownloaderThread& AThread)
{
    // Cleared first, so a new download may start and the destructor does not abandon a thread that
    // has ended.
    FThread = nullptr;
    // A negative DataSize means that the size is unknown, and the comparison is skipped. With 1000
    // bytes announced and 900 written, the file is not whole.
    bool whole = FDownloadSuccess && FDownloadFile && (AThread.DataSize() < 0 || FDownloadFile->size() == AThread.DataSize());
    if (whole) {
        // Writing left the position at the end, so it goes back to the start to read the seven
        // bytes of the mark.
        FDownloadFile->seek(0);
        whole = FDownloadFile->read(7) == QByteArray(ListeningUnitMagic);
    }
    if (FDownloadFile) {
        // The stream was opened for exclusive use and must be closed before the file can be
        // renamed or removed.
        FDownloadFile->close();
        FDownloadFile.reset();
    }
    if (whole) {
        // QFile::rename does not overwrite, so an existing unit file has to go first.
        QFile::remove(FUnitFilename);
        whole = QFile::rename(DownloadPath(), FUnitFilename);
    }
    if (!whole)
        QFile::remove(DownloadPath());
    // Both look for the unit on disk, so they come after the rename.
    UpdateUnitButtons();
    UpdateUnitMark();
    cmdHelp->setVisible(FHasHelp);
    aniDownloading->SetEnabled(false);
    aniDownloading->hide();
    pbDownloading->hide();
    if (!whole)
        Message(QStringLiteral("Gặp lỗi trong quá trình download. Vui lòng download lại!"), mtInformation, mbOK);
}

void TKyLisContentFrm::cmdRemoveClick()
{
    // The answer comes through a callback, perhaps after the page is gone; the guarded pointer is
    // null then.
    QPointer<TKyLisContentFrm> self(this);
    Message(QStringLiteral("Bạn thật sự muốn xóa bài này?"), mtConfirmation, mbYes | mbNo, [self](int result) {
        if (!self || result != mrYes)
            return;
        QFile::remove(self->FUnitFilename);
        self->UpdateUnitButtons();
        self->UpdateUnitMark();
    });
}

void TKyLisContentFrm::cmdHelpClick()
{
    TOrvResourceFile pack(FPathname + QStringLiteral("Listen.rsf"));
    FHelpContent = FHelpPicIndex > 0 ? pack.GetBitmap(FHelpPicIndex) : QImage();
    if (FHelpContent.isNull())
        return;
    // The layer goes to the page's parent where there is one, so that it covers the whole of that
    // and not just the page.
    QWidget* host = parentWidget() ? parentWidget() : this;
    ltPopups->setParent(host);
    ltPopups->setGeometry(host->rect());
    const QSize size = (QSizeF(FHelpContent.size()) / kSkinScale).toSize();
    // Centred at skin scale: a picture 800 pixels wide takes 400, and in a host 1000 wide it
    // starts at 300. A picture larger than the host gets a negative start and is cut on both
    // sides.
    panHelp->setGeometry(QRect(QPoint((host->width() - size.width()) / 2, (host->height() - size.height()) / 2), size));
    // Needed each time, because setParent hides a widget.
    ltPopups->show();
    ltPopups->raise();
}

void TKyLisContentFrm::paintEvent(QPaintEvent*)
{
    if (!FDibBk)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretches the background over the page as nine patches. Its caps keep their size, which is
    // why ListeningContentAnchors ties controls to the top or bottom by the cap margins.
    FDibBk->Draw9Patches(p, QRectF(rect()), kSkinScale, 1.0f);
}

void TKyLisContentFrm::resizeEvent(QResizeEvent*)
{
    PlaceAnchored();
}
