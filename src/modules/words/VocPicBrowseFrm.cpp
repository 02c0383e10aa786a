/*
 * Shows a page for browsing pictures: a strip of random ones scrolling past, a grid of the whole
 * table or of one category, and a side panel with the chosen picture, its word and its meaning.
 * The constructor builds the widgets, and Setup then opens the table, loads the resources and
 * restores the place kept in TBrowseRunState, which the destructor writes. Clicks in the grid and
 * in the strip both end in ShowPicture, but with different table objects: the form's own for the
 * grid, the dictionary manager's for the strip. A timer moves the strip and tops it up.
 */
#include "modules/words/WordsContext.h"
#include "modules/words/VocPicBrowseFrm.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/ImageBrowser.h"
#include "controls/ImageView.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFilter.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/ReadMemoDibObject.h"
#include "modules/words/DictManager.h"
#include "platform/FontMapping.h"
#include "platform/ui/Timer.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>


// The order matters: BuildCategoryList adds one row per entry and listCatsMouseClicked uses the
// row number as an index here. A parent's bits are the sum of its sub-entries' bits: Animals is 2
// + 4 + 1024 + 2048 + 32768 + 512 + 65536 = 101894, so a new sub-entry's bit must be added to its
// parent too. Zero bits select the records without any category.
const TPictureCategory PictureCategories[19] = {
    { u"All", 1, AllCategories, false },
    { u"Human Body", 8, 64, false },
    { u"Animals", 2, 101894, false },
    { u"Birds", 3, 2, true },
    { u"Fish", 4, 4, true },
    { u"Mammals", 12, 1024, true },
    { u"Amphibians", 13, 2048, true },
    { u"Rodents", 17, 32768, true },
    { u"Insects", 11, 512, true },
    { u"Prehistorical Animals", 18, 65536, true },
    { u"Plants", 14, 4096, false },
    { u"Flowers", 6, 16, false },
    { u"Fruit", 5, 8, false },
    { u"Food", 15, 8192, false },
    { u"Nature", 7, 32, false },
    { u"Music", 10, 256, false },
    { u"Transportation", 16, 16384, false },
    { u"Things", 9, 128, false },
    { u"Miscellanous", 19, 0, false },
};

namespace {

constexpr int kTitleHeight = 44;
constexpr int kStripHeight = 74;
constexpr int kToolsHeight = 69;
constexpr int kLeftWidth = 315;
// This number and the next two, kCategoryIcons and kTemplate, are looked up in the resource pack
// that LoadPictures opens.
constexpr int kSoundGlyph = 77;
constexpr int kCategoryIcons = 78;
constexpr int kTemplate = 320;
constexpr int kCatsIndent = 50;

QWidget* NewLine(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    // A plain child widget paints no background of its own; with this set, Qt fills it with the
    // palette's Window colour.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, theme::words::BrowseStrip.Q());
    w->setPalette(pal);
    return w;
}

// A widget that hands its painting to a function.
class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* parent)
        : QWidget(parent)
    {
        // Without tracking, Qt sends move events only while a button is held, and the strip's
        // speed has to follow a pointer that merely hovers.
        setMouseTracking(true);
    }
    // Called inside paintEvent; the painter is valid only during that call. While it is unset
    // nothing is drawn.
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (OnPaint)
            OnPaint(p);
    }
};

} // namespace

// Scans the table from the first record to the last and notes the positions that match, so it
// moves the table's current record. SetCategory removes the former filter before calling, so that
// the scan is not narrowed by the last category.
std::unique_ptr<TODFFilter> BuildCategoryFilter(TODFFile& ATable, std::uint32_t ABits)
{
    auto filter = TODFFilter::CreateMemory();
    const std::uint32_t count = ATable.Reccount();
    for (std::uint32_t p = 1; p <= count; ++p) {
        ATable.Go(p);
        const auto attr = std::uint32_t(ATable.GetFl(u"Attr"));
        // One shared bit is enough: with 101894 for Animals, an Attr of 4 is kept and an Attr of
        // 64 is not. Zero needs its own test, because masking with zero would match no record at
        // all.
        if (ABits != 0 ? (attr & ABits) != 0 : attr == 0)
            filter->Write(p);
    }
    filter->Finish();
    return filter;
}

// ---- TRandomImageItem

TRandomImageItem::TRandomImageItem(TODFObj* ATable, float x, QRandomGenerator& ARandom)
{
    // A missing or closed table counts as empty. The item then keeps a null image and a region
    // without width, which is how AppendRandoms recognises a failed draw.
    const std::uint32_t n = ATable && ATable->Active() && ATable->ODF() ? ATable->ODF()->Reccount() : 0;
    Region = QRectF(x, 0, 0, kStripHeight);
    if (n == 0)
        return;
    // The upper bound is exclusive, so the result runs from 1 to n, matching record numbers that
    // start at 1.
    Index = int(ARandom.bounded(1u, n + 1));
    const std::unique_ptr<TDibObject> picture = ReadMemoDibObject(ATable, Index, QStringLiteral("Picture"));
    // The height divides in the next step, so a picture without height must be turned away here.
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return;
    // The picture is scaled to the strip's height and its width follows: 200 by 148 gives a scale
    // of 0.5 and a width of 100, and Draw below receives 2. A very narrow picture still gets one
    // pixel.
    const float scale = float(kStripHeight) / float(picture->Height());
    const int w = std::max(1, int(std::lround(picture->Width() * scale)));
    image = QImage(w, kStripHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture's own scale divides its size.
    picture->Draw(p, QPointF(0, 0), 1 / scale, 1);
    // The last pixel column becomes a separating line. It lies inside the width, so neighbours can
    // stand edge to edge without a gap to reckon with.
    p.fillRect(QRectF(w - 1, 0, 1, kStripHeight), theme::words::BrowseStripLine.Q());
    p.end();
    Region = QRectF(x, 0, w, kStripHeight);
}

void TRandomImageItem::Draw(QPainter& ACanvas, float x, float y, float AOpacity) const
{
    if (image.isNull())
        return;
    // The opacity is put back to 1 afterwards, since the painter is shared with the items drawn
    // next.
    ACanvas.setOpacity(AOpacity);
    ACanvas.drawImage(Region.translated(x, y), image);
    ACanvas.setOpacity(1);
}

// ---- TKyVocPicBrowseFrm

TKyVocPicBrowseFrm::TKyVocPicBrowseFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyVocChildFrm(AOwner, AContext)
{
    setObjectName(QStringLiteral("KyVocPicBrowseFrm"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::words::PicturesPaper.Q());
    setPalette(pal);
    lbTitle->SetText(QStringLiteral("BROWSING ILLUSTRATIONS"));

    panLeft = new QWidget(this);
    panLeft->setObjectName(QStringLiteral("panLeft"));
    cmdSound = new TDexButton(panLeft);
    cmdSound->setObjectName(QStringLiteral("cmdSound"));
    cmdSound->SetGlyphCount(4);
    cmdSound->SetGlyphScale(2);
    cmdSound->setGeometry(4, 0, 44, 44);
    cmdSound->setCursor(Qt::PointingHandCursor);
    cmdSound->OnClick = [this](TControl*) { cmdSoundClick(); };
    cmdSound->hide();
    lbWord = new TFxLabel(panLeft);
    lbWord->setObjectName(QStringLiteral("lbWord"));
    {
        QFont f(MapFontFamily(u"Seravek"));
        f.setPointSizeF(14);
        lbWord->SetFont(f);
    }
    lbWord->SetWordWrap(false);
    ltMeanings = new QWidget(panLeft);
    ltMeanings->setObjectName(QStringLiteral("ltMeanings"));
    Preview = new TOrvImageViewControl(ltMeanings);
    Preview->setObjectName(QStringLiteral("Preview"));
    // The preview sets its own height from the picture; ShowPicture relies on that to place the
    // meaning below it.
    Preview->SetScaleMode(imageViewFitTop);
    Preview->SetAutoSize(true);
    docMeaning = new TDocumentView(ltMeanings);
    docMeaning->setObjectName(QStringLiteral("docMeaning"));
    docMeaning->SetEnableSelecting(false);
    docMeaning->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    docMeaning->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docMeaning); };
    lineRight = NewLine(this, "lineRight");
    lineBottom = NewLine(this, "lineBottom");

    auto* strip = new TPaintBox(this);
    strip->setObjectName(QStringLiteral("panRandoms"));
    strip->OnPaint = [this](QPainter& p) { panRandomsPaint(p); };
    // The strip's mouse, leave and resize events are handled in this form's eventFilter, so the
    // paint box needs no subclass for them.
    strip->installEventFilter(this);
    panRandoms = strip;
    panRandoms->setObjectName(QStringLiteral("panRandoms"));
    ltTools = new QWidget(this);
    ltTools->setObjectName(QStringLiteral("ltTools"));
    cmdCategories
        = NewPillButton(ltTools, QStringLiteral("cmdCategories"), QStringLiteral("☰"), theme::words::CategoriesPill);
    cmdCategories->OnClick = [this](TControl*) { cmdCategoriesClick(); };
    listAlphabet = new TOrvListControl(ltTools);
    listAlphabet->setObjectName(QStringLiteral("listAlphabet"));
    listAlphabet->SetColumnWidth(44);
    listAlphabet->SetColumnSpacing(1);
    listAlphabet->SetColumnLines(false);
    listAlphabet->SetHideScrollbars(true);
    listAlphabet->SetShowNumber(false);
    listAlphabet->SetAutoNumbering(false);
    // The same 40 is the list's height in ArrangeRight, so one row of letters fills it.
    listAlphabet->SetOnMeasureItem([](QObject*, int, TOrvListItem*, int& h) { h = 40; });
    listAlphabet->SetOnDrawItem([this](QObject*, TDibCanvas& ACanvas, int, TOrvListItem* p, bool ASelected) {
        TOrvListModel& model = *listAlphabet->ListModel();
        const QRectF r(p->x, p->y, model.ItemWidth(), p->Height);
        if (ASelected)
            ACanvas.FillRect(r, model.HighlightBarColor(), 1.0f);
        ACanvas.SetTextColor(ASelected ? model.HighTextColor() : model.TextColor());
        const float w = ACanvas.TextWidth(p->Content);
        // Centres the letter in its cell: a text 12 wide in a column of 44 starts 16 from the left
        // edge.
        ACanvas.TextOut(float(r.x() + (r.width() - w) / 2), float(r.y() + (r.height() - ACanvas.TextHeight()) / 2), p->Content);
    });
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        listAlphabet->AddItem(QString(QChar(c)), false);
    listAlphabet->OnMouseClicked = [this](QObject*, float, float, TShiftState) { listAlphabetMouseClicked(); };
    lbCategory = NewFormLabel(ltTools, QStringLiteral("Category: All"), u"Segoe UI", 14, theme::words::FormInk.Q(), true);
    lbCategory->setObjectName(QStringLiteral("lbCategory"));
    PicBrowser = new TOrvImageODFBrowser(this);
    PicBrowser->setObjectName(QStringLiteral("PicBrowser"));
    PicBrowser->SetFieldname(QStringLiteral("Picture"));
    PicBrowser->SetTextFieldname(QStringLiteral("Word"));
    PicBrowser->SetCellSize(QSize(150, 120));
    PicBrowser->OnSelChanged = [this](TControl*) { PicBrowserSelChanged(); };

    // A child of the form, not a window of its own, so it is clipped to the form;
    // cmdCategoriesClick fits it inside and raises it over its siblings.
    popupCats = new QWidget(this);
    popupCats->setObjectName(QStringLiteral("popupCats"));
    popupCats->setAutoFillBackground(true);
    {
        QPalette p = popupCats->palette();
        p.setColor(QPalette::Window, theme::words::ListPaper.Q());
        popupCats->setPalette(p);
    }
    auto* heading = NewFormLabel(popupCats, QStringLiteral("CATEGORIES"), u"MyriadProCond", 18, theme::words::FormInk.Q(), true);
    heading->setGeometry(12, 4, 240, 32);
    listCats = new TOrvListControl(popupCats);
    listCats->setObjectName(QStringLiteral("listCats"));
    listCats->SetIndent(kCatsIndent);
    listCats->SetAutoNumbering(false);
    listCats->SetShowNumber(true);
    listCats->OnMouseClicked = [this](QObject*, float, float, TShiftState) { listCatsMouseClicked(); };
    popupCats->resize(280, 560);
    listCats->setGeometry(0, 40, 280, 520);
    popupCats->hide();

    timeRandoms = std::make_unique<TTimer>();
    // Stays off until FillRandoms has put pictures in the strip.
    timeRandoms->SetEnabled(false);
    timeRandoms->SetInterval(30);
    timeRandoms->OnTimer = [this] { timeRandomsTimer(); };

    // The grid, the alphabet and the category filter work on this object; the strip draws from the
    // one RandomTable returns.
    odfPictures = new TODFObj(this);
    if (TKyDataObj* data = FContext.Data)
        odfPictures->SetAlias(data->DataAlias);
    odfPictures->SetFilename(QStringLiteral("Illustrations.oda"));
    dexCategory = new TDEXImage(this);
    PicBrowser->SetDatabase(odfPictures);
}

TKyVocPicBrowseFrm::~TKyVocPicBrowseFrm()
{
    // The child widgets are deleted only later, by the base class, so the browser can still be
    // asked for its place here. A RandomIndex of 0 records that the picture last shown did not
    // come from the strip.
    timeRandoms->SetEnabled(false);
    TBrowseRunState& state = FContext.Entry<TBrowseRunState>();
    state.BrowseIndex = PicBrowser->SelIndex();
    state.RandomIndex = FCurrentRandomIndex;
    state.BrowsePos = PicBrowser->ViewportPos();
    FRandoms.clear();
}

void TKyVocPicBrowseFrm::Setup()
{
    setUpdatesEnabled(false);
    // While this is set ShowPicture does not speak, so restoring the last picture makes no sound.
    FFirstTime = true;
    FCurrentSound = 0;
    odfPictures->SetActive(true);
    if (odfPictures->Active())
        odfPictures->SetIndexFilename(QStringLiteral("Illustrations.idx"));
    PicBrowser->SetRepaintWhenLoaded(true);
    PicBrowser->Refresh();
    LoadPictures();
    BuildCategoryList();
    const TBrowseRunState& state = FContext.Entry<TBrowseRunState>();
    if (state.BrowsePos != 0)
        PicBrowser->ScrollToOrigin(state.BrowsePos);
    PicBrowser->SetSelIndex(state.BrowseIndex);
    // Agrees with the first row, All, which BuildCategoryList has just selected. SetCategory
    // compares against this value.
    FCategory = AllCategories;
    // From here on a resize of the strip refills it; earlier resizes, during layout, are ignored
    // by eventFilter.
    FRandomsMade = true;
    FillRandoms();
    FCurrentRandomIndex = 0;
    // Comes after the grid's selection is restored, so a picture last chosen from the strip is the
    // one left in the side panel.
    if (state.RandomIndex > 0) {
        FCurrentRandomIndex = state.RandomIndex;
        ShowPicture(RandomTable(), state.RandomIndex);
    }
    FFirstTime = false;
    setUpdatesEnabled(true);
    FContext.ShowReferences(false);
}

void TKyVocPicBrowseFrm::LoadPictures()
{
    const TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    // Without the pack the page still works, only without the sound glyph, the category icons and
    // the document template.
    if (!pack)
        return;
    LoadButtonGlyph(*cmdSound, *pack, kSoundGlyph);
    LoadImageList(*dexCategory, *pack, kCategoryIcons);
    listCats->SetIcons(dexCategory);
    docMeaning->LoadTemplateFromResource(pack.get(), kTemplate);
}

void TKyVocPicBrowseFrm::BuildCategoryList()
{
    listCats->setUpdatesEnabled(false);
    listCats->Clear();
    for (const TPictureCategory& c : PictureCategories) {
        TOrvListItem* item = listCats->AddItemData(QString::fromUtf16(c.Text), int(c.Bits));
        // The row's icon is drawn by its number.
        item->Number = c.Icon;
        // Sub-entries stand at 80 instead of 50, which shows them as belonging to the entry above.
        item->Indent = kCatsIndent + (c.Sub ? 30 : 0);
    }
    listCats->setUpdatesEnabled(true);
    listCats->SetItemIndex(0);
}

TODFObj* TKyVocPicBrowseFrm::RandomTable() const
{
    // Gives null when there is no dictionary or its table does not open. Both users allow for
    // that: AppendRandoms adds nothing and ShowPicture returns.
    TDictManager* dict = WordsDictionary(FContext);
    if (!dict || !dict->odfPictures)
        return nullptr;
    // The manager's component opens and closes itself around single reads.
    if (!dict->odfPictures->Active())
        dict->odfPictures->SetActive(true);
    return dict->odfPictures->Active() ? dict->odfPictures : nullptr;
}

void TKyVocPicBrowseFrm::ShowPicture(TODFObj* ATable, int ARecord)
{
    // Record numbers start at 1. A refused call leaves the former picture in place, and it returns
    // before updates are switched off, so they cannot stay off.
    if (!ATable || !ATable->Active() || !ATable->ODF() || ARecord < 1)
        return;
    setUpdatesEnabled(false);
    Preview->LoadFromMemo(ATable, QStringLiteral("Picture"), ARecord);
    // The resize has to come before the meaning is placed, since that position uses the new
    // height: a preview at 0 and 260 high puts the text at 280.
    Preview->DoAutoResize();
    LoadEditorFromMemo(ATable, ARecord, docMeaning, QStringLiteral("Meanings"));
    docMeaning->setGeometry(docMeaning->x(), Preview->y() + Preview->height() + 20, docMeaning->width(),
        docMeaning->GetDocumentHeight() + 16);
    TODFFile& t = *ATable->ODF();
    // Word and SoundPos are read from the table's current record, so it is set right before them.
    t.Go(std::uint32_t(ARecord));
    lbWord->SetText(QStringLiteral("~B") + t.GetStringValue(u"Word").trimmed());
    FCurrentSound = t.GetFl(u"SoundPos");
    if (FCurrentSound < 1) {
        cmdSound->hide();
    } else {
        if (TDictManager* dict = WordsDictionary(FContext)) {
            // Done even when nothing is spoken: cmdSoundClick speaks without choosing a database
            // and depends on this choice.
            dict->SetDicDatabase(dict->odfEVDic);
            if (!FFirstTime)
                dict->SpeakWord(FCurrentSound, true, false);
        }
        cmdSound->show();
    }
    setUpdatesEnabled(true);
    panLeft->update();
}

void TKyVocPicBrowseFrm::PicBrowserSelChanged()
{
    // Marks the grid as the latest source, so that the destructor does not save a strip picture.
    FCurrentRandomIndex = 0;
    // The browser counts from 0 and the table from 1. An index of -1 would become 0, which
    // ShowPicture refuses.
    FCurrentIndex = PicBrowser->SelIndex() + 1;
    ShowPicture(odfPictures, FCurrentIndex);
}

void TKyVocPicBrowseFrm::cmdSoundClick()
{
    // Speaks the sound ShowPicture stored last; the button is hidden whenever that value is below
    // 1.
    if (TDictManager* dict = WordsDictionary(FContext))
        dict->SpeakWord(FCurrentSound, false, true);
}

void TKyVocPicBrowseFrm::listAlphabetMouseClicked()
{
    const int row = listAlphabet->ItemIndex();
    TODFFile* table = odfPictures->Active() ? odfPictures->ODF() : nullptr;
    if (row < 0 || !table)
        return;
    // The position found counts from 1 and the browser's rows from 0: a result of 120 puts row 119
    // at the top. Zero or less leaves the view where it is.
    const std::int32_t at = table->SeekNear(listAlphabet->GetItem(row).toLower());
    if (at > 0)
        PicBrowser->SetIndexInTop(at - 1);
}

void TKyVocPicBrowseFrm::cmdCategoriesClick()
{
    if (popupCats->isVisible()) {
        popupCats->hide();
        return;
    }
    const QPoint at = cmdCategories->mapTo(this, QPoint(0, cmdCategories->height()));
    // Keeps the popup within the form's width. The inner max matters when the form is narrower
    // than the popup, because std::clamp requires its upper limit not to be below the lower one.
    popupCats->move(std::clamp(at.x(), 0, std::max(0, width() - popupCats->width())), at.y());
    // Takes the room under the button, between 200 and 560: in a form 600 high with the button's
    // lower edge at 174, it becomes 418.
    popupCats->resize(popupCats->width(), std::min(560, std::max(200, height() - at.y() - 8)));
    listCats->setGeometry(0, 40, popupCats->width(), popupCats->height() - 40);
    popupCats->show();
    popupCats->raise();
}

void TKyVocPicBrowseFrm::listCatsMouseClicked()
{
    const int row = listCats->ItemIndex();
    if (row < 0 || row >= int(std::size(PictureCategories)))
        return;
    SetCategory(PictureCategories[row].Bits);
    lbCategory->setText(QStringLiteral("Category: ") + QString::fromUtf16(PictureCategories[row].Text));
    popupCats->hide();
}

void TKyVocPicBrowseFrm::SetCategory(std::uint32_t ABits)
{
    if (ABits == FCategory)
        return;
    FCategory = ABits;
    TODFFile* table = odfPictures->Active() ? odfPictures->ODF() : nullptr;
    if (!table)
        return;
    // The old filter goes first, so that BuildCategoryFilter runs over the whole table. For All,
    // this is the only step needed.
    table->SetFilterTo(std::unique_ptr<TODFFilter>());
    if (ABits != AllCategories)
        table->SetFilterTo(BuildCategoryFilter(*table, ABits));
    PicBrowser->Refresh();
}

void TKyVocPicBrowseFrm::AppendRandoms(float ax)
{
    TODFObj* table = RandomTable();
    if (!table)
        return;
    // Fills 200 beyond the right edge, so the next pictures are ready before they scroll into
    // view: a strip of 700 is filled up to 900.
    const float end = float(panRandoms->width() + 200);
    // Pictures that do not read add no width: a bounded run of them ends the filling, so an empty
    // or unreadable table cannot hold the screen.
    int empty = 0;
    while (ax < end && empty < MaxEmptyDraws) {
        ++FRandomDraws;
        auto item = std::make_unique<TRandomImageItem>(table, ax, FRandom);
        if (item->image.isNull()) {
            ++empty;
            continue;
        }
        // Only failures in a row count towards the limit; one picture that reads starts the count
        // again.
        empty = 0;
        ax += float(item->Region.width());
        // Items are kept from left to right, which timeRandomsTimer needs to find the strip's left
        // end at the front.
        FRandoms.push_back(std::move(item));
    }
}

void TKyVocPicBrowseFrm::FillRandoms()
{
    // Stops the timer while the list is emptied and rebuilt. Setup and each later resize of the
    // strip come through here.
    timeRandoms->SetEnabled(false);
    FRandoms.clear();
    AppendRandoms(0);
    FRandomSpeed = 1;
    timeRandoms->SetEnabled(true);
    panRandoms->update();
}

void TKyVocPicBrowseFrm::timeRandomsTimer()
{
    for (auto& item : FRandoms)
        item->Region.translate(-FRandomSpeed, 0);
    // A picture is dropped only once its right edge has passed 0.
    std::erase_if(FRandoms, [](const std::unique_ptr<TRandomImageItem>& item) { return item->Region.right() < 0; });
    if (!FRandoms.empty()) {
        float width = 0;
        for (const auto& item : FRandoms)
            width += float(item->Region.width());
        // Pictures stand edge to edge, so the next free place is the first one's left plus all
        // widths: -30 with 100, 80 and 120 gives 270. If that is already past the filling limit,
        // AppendRandoms draws nothing.
        AppendRandoms(float(std::lround(FRandoms.front()->Region.left())) + width);
    }
    panRandoms->update();
}

void TKyVocPicBrowseFrm::panRandomsPaint(QPainter& APainter)
{
    // The ground is painted first because the pictures may not cover the whole strip, for instance
    // when none could be read.
    APainter.fillRect(panRandoms->rect(), theme::words::RandomsGround.Q());
    for (const auto& item : FRandoms)
        item->Draw(APainter, 0, 0, 1);
}

void TKyVocPicBrowseFrm::panRandomsMouseDown(float X, float Y)
{
    for (const auto& item : FRandoms) {
        // On an edge shared by two pictures the left one wins, since it is tested first.
        if (item->Region.contains(QPointF(X, Y))) {
            // Remembered so that the destructor can save it and Setup can show this picture again.
            FCurrentRandomIndex = item->Index;
            ShowPicture(RandomTable(), item->Index);
            return;
        }
    }
}

void TKyVocPicBrowseFrm::panRandomsMouseMove(float X, float)
{
    const float fromRight = float(panRandoms->width()) - X;
    // The strip runs faster towards its right edge: in a width of 700, an X of 660 gives 4, 620
    // gives 3, 560 gives 2 and 100 gives 1.
    FRandomSpeed = fromRight <= 50 ? 4 : fromRight <= 100 ? 3 : fromRight <= 150 ? 2 : 1;
}

void TKyVocPicBrowseFrm::panRandomsMouseLeave() { FRandomSpeed = 1; }

bool TKyVocPicBrowseFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panRandoms) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* me = static_cast<QMouseEvent*>(event);
            panRandomsMouseDown(float(me->position().x()), float(me->position().y()));
            break;
        }
        case QEvent::MouseMove: {
            const auto* me = static_cast<QMouseEvent*>(event);
            panRandomsMouseMove(float(me->position().x()), float(me->position().y()));
            break;
        }
        case QEvent::Leave: panRandomsMouseLeave(); break;
        case QEvent::Resize:
            if (FRandomsMade)
                FillRandoms();
            break;
        default: break;
        }
    }
    // The strip's events are only observed here; the base class decides whether they go on to the
    // widget.
    return TKyVocChildFrm::eventFilter(watched, event);
}

void TKyVocPicBrowseFrm::resizeEvent(QResizeEvent* event)
{
    TKyVocChildFrm::resizeEvent(event);
    FrameResize();
}

void TKyVocPicBrowseFrm::FrameResize()
{
    const int W = width();
    const int H = std::max(0, height() - kTitleHeight);
    // Compares with the full height, title included. Mode 0 puts the side panel on the left, mode
    // 1 puts it on top; a square form gets mode 1.
    FLayoutMode = W > height() ? 0 : 1;
    if (FLayoutMode == 0) {
        panLeft->setGeometry(0, kTitleHeight, kLeftWidth, H);
        ltMeanings->setGeometry(0, 44, kLeftWidth, std::max(0, H - 44));
        Preview->setGeometry(8, 0, kLeftWidth - 16, 300);
        // Keeps the document's present height, which ShowPicture has fitted to its text.
        docMeaning->setGeometry(8, Preview->y() + Preview->height() + 20, kLeftWidth - 16, docMeaning->height());
        lineRight->setGeometry(kLeftWidth, kTitleHeight, 1, H);
        lineRight->show();
        lineBottom->hide();
        ArrangeRight(kLeftWidth + 1, kTitleHeight, W - kLeftWidth - 1, H);
    } else {
        // The top panel takes half the form but at most 300: a form 600 wide and 900 high gives
        // 300, leaving the lower part to start at 345 with a height of 555.
        const int h = std::min(height() / 2, 300);
        panLeft->setGeometry(0, kTitleHeight, W, h);
        ltMeanings->setGeometry(0, 44, W, std::max(0, h - 44));
        Preview->setGeometry(8, 0, W / 2 - 16, std::max(0, h - 44 - 8));
        docMeaning->setGeometry(W / 2, 0, W / 2 - 8, std::max(0, h - 52));
        lineBottom->setGeometry(0, kTitleHeight + h, W, 1);
        lineBottom->show();
        lineRight->hide();
        ArrangeRight(0, kTitleHeight + h + 1, W, std::max(0, H - h - 1));
    }
    // Starts at 52, just right of the sound button that ends at 48, and leaves 8 free at the
    // right.
    lbWord->setGeometry(52, 4, panLeft->width() - 60, 36);
}

void TKyVocPicBrowseFrm::ArrangeRight(int ALeft, int ATop, int AWidth, int AHeight)
{
    panRandoms->setGeometry(ALeft, ATop, AWidth, kStripHeight);
    ltTools->setGeometry(ALeft, ATop + kStripHeight, AWidth, kToolsHeight);
    cmdCategories->setGeometry(8, 12, 44, 44);
    lbCategory->setGeometry(AWidth - 240, 0, 232, kToolsHeight);
    // Fills the room between the categories button and the category label: a width of 700 gives
    // 392, ending at 452, 8 short of the label at 460. Below 308 it shrinks to nothing.
    listAlphabet->setGeometry(60, 14, std::max(0, AWidth - 60 - 248), 40);
    const int top = ATop + kStripHeight + kToolsHeight;
    // The browser gets the height left under the strip and the tools, which take 143 together: 555
    // leaves 412.
    PicBrowser->setGeometry(ALeft, top, AWidth, std::max(0, AHeight - kStripHeight - kToolsHeight));
}
