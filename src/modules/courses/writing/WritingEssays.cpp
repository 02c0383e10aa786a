/*
 * Builds the essays page and connects its topic list, search list and document view through one
 * value, the record number in the essays table. Each list row carries that number as its item
 * data, and a selection in either list passes it to ShowEssay, which loads the text, sets the
 * title and lays out the head again. The search works on the rows now in the topic list rather
 * than on the table, so it covers just the level last filled. The text size and the record shown
 * are read while the page is built and stored when it is destroyed.
 */
#include "modules/courses/writing/WritingEssays.h"

#include "controls/ABCSelector.h"
#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/writing/WritingData.h"
#include "platform/FontMapping.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>

namespace {

// These are item numbers in the resource pack opened by the constructor; kSearchItem serves two
// buttons, the one that opens the search and the one that starts it.
constexpr int kBackgroundItem = 214;
constexpr int kDecoItem = 215;
constexpr int kNormalItem = 216;
constexpr int kLargeItem = 217;
constexpr int kLevelsItem = 218;
constexpr int kBackListItem = 219;
constexpr int kSearchItem = 13;
constexpr int kShowListItem = 33;
constexpr int kHeaderHeight = 64;
constexpr int kLevelBarHeight = 44;
constexpr int kBottomHeight = 55;
constexpr int kLettersWidth = 32;
// The view takes this as its spacing and FitTitle adds half of it to the column width, so a change
// here also moves the column layout.
constexpr std::uint16_t kSpacing = 50;
const QString kKey = QStringLiteral("Essays");
const QString kContent = QStringLiteral("Content");

// Shared by the topic list and the search list, so that a found row looks like the row it came
// from. The caller still has to attach the icons and the change handler.
TOrvListControl* NewTopicList(QWidget* parent, const char* name)
{
    auto* list = new TOrvListControl(parent);
    list->setObjectName(QString::fromLatin1(name));
    QFont font(MapFontFamily(QStringLiteral("MyriadProCond")));
    font.setPixelSize(16);
    list->SetFont(font);
    list->SetIndent(34);
    list->SetShowLines(false);
    // The level icons stand where the numbers would.
    list->SetShowNumber(true);
    // The rows bring their own Number, the essay's level, so the list must not count them itself.
    list->SetAutoNumbering(false);
    list->SetUseFormatText(true);
    list->SetTextColor(theme::writing::ListInk.Stored());
    list->SetSpecialMColor(theme::writing::ListInk.Stored());
    return list;
}

// The pack's dark glyphs on a light disc, so that they read on the dark headers. A bare picture
// would leave the disc out.
void LightDisc(TDexButton* b)
{
    b->SetFill(true);
    b->SetOutline(false);
    b->SetCircleShape(true);
    b->Colors()->SetBackColor(theme::writing::GlyphDisc.Stored());
    b->SetGlyphLayout(TPicButtonLayout::blLeft);
}

} // namespace


// Creates the parts first and fills them last: FillEssayTopics and RestoreEssay use the level
// buttons, the list, the title and the view, so they have to stay at the end. The resource pack is
// local and may be null; the pictures needed for later painting are therefore kept in members, and
// the painters test them before drawing.
TWritingEssaysFrm::TWritingEssaysFrm(QWidget* AOwner, TScreenContext& AContext)
    : TWritingListPage(AOwner, AContext, WritingEssaysListWidth)
{
    // Read before the view exists, because its font callback and the enabled state of the two size
    // buttons depend on it.
    FLargeFont = FContext.Entry<TWritingRunState>().LargeFont;
    std::unique_ptr<TOrvResourceFile> pack = WritingResources(FContext);
    if (pack) {
        FBackground = pack->GetDibObject(kBackgroundItem);
        FDeco = pack->GetDibObject(kDecoItem);
    }
    panMain = NewMainPanel(theme::writing::Page.Argb(), [this](QPainter& p, const QRectF& r) {
        if (FBackground && !FBackground->IsEmpty())
            FBackground->Draw9Patches(p, r, 1, 1);
    });
    layoutTop = new QWidget(panMain);
    layoutTop->setObjectName(QStringLiteral("layoutTop"));
    lbTitle = NewFormatLabel(layoutTop, QString(), u"Cambria", 18, theme::writing::EssaysTitleInk.Stored());
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->SetTextAlign(TTextAlign::Center);
    lbTitle->SetVertTextAlign(TTextAlign::Trailing);
    lineTop = NewFlatPanel(layoutTop, theme::writing::EssaysTitleInk.Argb());
    SetShowListButton(
        NewGlyphButton(layoutTop, QStringLiteral("cmdShowList"), pack.get(), kShowListItem, theme::ToolButtonSize));
    docContent = new TDocumentView(panMain);
    docContent->setObjectName(QStringLiteral("docContent"));
    docContent->SetOptions(EditorOption(eoNoModify));
    docContent->SetSpacing(kSpacing);
    docContent->SetLineBetween(true);
    docContent->SetLineBetweenColor(theme::writing::EssayLines.Stored());
    docContent->SetScrollbarSize(8);
    // FLargeFont is looked up each time a font is made, not when the callback is set. That is why
    // SetLargeFont can switch the size by having the view recreate its fonts. The 2 is added after
    // the document adjustment, so a height of 16 coming out of AdjustDocumentFont becomes 18.
    docContent->SetOnCreateFont([this](QObject*, TCharFormatHelper& f) {
        AdjustDocumentFont(f);
        if (FLargeFont)
            f.ftHeight = std::int16_t(f.ftHeight + 2);
    });
    docContent->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docContent); };
    ConnectDocumentWords(FContext, docContent);
    auto* bottom = new TWritingPaintedLayout(panMain);
    bottom->setObjectName(QStringLiteral("layoutBottom"));
    bottom->OnPaint = [this, bottom](QPainter& p) {
        if (FDeco && !FDeco->IsEmpty())
            FDeco->Draw9Patches(p, QRectF(bottom->rect()), 2, 1);
    };
    layoutBottom = bottom;
    cmdNormal = NewGlyphButton(layoutBottom, QStringLiteral("cmdNormal"), pack.get(), kNormalItem, QSize(70, 44));
    cmdLarge = NewGlyphButton(layoutBottom, QStringLiteral("cmdLarge"), pack.get(), kLargeItem, QSize(70, 44));
    cmdNormal->OnClick = [this](TControl*) { SetLargeFont(false); };
    cmdLarge->OnClick = [this](TControl*) { SetLargeFont(true); };
    // The button of the size in use is disabled; SetLargeFont keeps the same rule.
    cmdNormal->setEnabled(FLargeFont);
    cmdLarge->setEnabled(!FLargeFont);

    panList->SetFillColor(theme::writing::List.Argb());
    panList->SetStroke(TPanelStroke { TBrushKind::None });
    // One icon set for both lists, so it belongs to the page and not to either list.
    dexLevels = new TDEXImage(this);
    if (pack)
        LoadImageList(*dexLevels, *pack, kLevelsItem);

    layoutContents = new QWidget(panList);
    layoutContents->setObjectName(QStringLiteral("layoutContents"));
    panTopics = NewFlatPanel(layoutContents, theme::writing::EssaysBar.Argb());
    QLabel* topics = NewShellLabel(panTopics, QStringLiteral("TOPICS"), u"Segoe UI", 20, theme::writing::ListInk.Q(), true);
    topics->setGeometry(16, 0, 200, kHeaderHeight);
    cmdSearch = NewGlyphButton(panTopics, QStringLiteral("cmdSearch"), pack.get(), kSearchItem, QSize(44, 44));
    cmdSearch->OnClick = [this](TControl*) { cmdSearchClick(); };
    LightDisc(cmdSearch);
    listContent = NewTopicList(layoutContents, "listContent");
    listContent->SetIcons(dexLevels);
    // A change can also leave no row selected, with a negative index, and then the essay on show
    // stays. The item data is the record number; the row index would be wrong, as the list holds
    // one level only.
    listContent->SetOnChanged([this](QObject*) {
        const int i = listContent->ItemIndex();
        if (i >= 0)
            ShowEssay(listContent->GetItemData(i));
    });
    ABCSelector1 = new TABCSelector(layoutContents);
    ABCSelector1->setObjectName(QStringLiteral("ABCSelector1"));
    ABCSelector1->SetFillColor(theme::writing::List.Argb());
    ABCSelector1->SetLightButtons(true);
    ABCSelector1->SetTextColor(theme::writing::ListInk.Stored());
    ABCSelector1->EnableDoubleChar = false;
    ABCSelector1->OnCharClick = [this](TABCSelector*, const QString& text) { listContent->ScrollSeekNear(text); };
    panLevels = NewFlatPanel(layoutContents, theme::writing::EssaysBar.Argb());
    // Levels count from 1 to 3 while the button array starts at 0, hence l - 1. The lambda copies
    // l, so each button keeps its own level.
    for (int l = 1; l <= 3; ++l) {
        TDexButton* b = NewTextButton(panLevels, QStringLiteral("LEVEL %1").arg(l), 14, theme::writing::ListInk.Stored(), true, theme::writing::LevelTint.Stored());
        b->setObjectName(QStringLiteral("cmdLevel%1").arg(l));
        b->SetStaysPressed(true);
        b->SetGroupName(QStringLiteral("levels"));
        b->OnClick = [this, l](TControl*) { FillEssayTopics(l); };
        FLevelButtons[l - 1] = b;
    }

    layoutSearch = new QWidget(panList);
    layoutSearch->setObjectName(QStringLiteral("layoutSearch"));
    panSearchTop = NewFlatPanel(layoutSearch, theme::writing::EssaysSearchTop.Argb());
    QLabel* search = NewShellLabel(panSearchTop, QStringLiteral("SEARCH"), u"Segoe UI", 13, theme::writing::ListInk.Q(), true);
    search->setGeometry(8, 2, 120, 18);
    edSearch = new TDibEdit(panSearchTop);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->SetPromptText(QStringLiteral("type minum 3 letters..."));
    edSearch->OnChange = [this](TControl*) { SearchChanged(); };
    // Enter does what the start button does and obeys the same enabled state, so a text refused by
    // SearchChanged can't be searched from the keyboard. Key and character are cleared even when
    // no search runs, so the edit has nothing left to handle. The button is created further down,
    // which is fine because the handler reads the member only when a key arrives.
    edSearch->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        if (cmdStartSearch->isEnabled())
            StartSearch();
        key = 0;
        ch = QChar();
    };
    cmdStartSearch
        = NewGlyphButton(panSearchTop, QStringLiteral("cmdStartSearch"), pack.get(), kSearchItem, QSize(40, 40));
    // The edit starts empty and SearchChanged runs only on a change, so the first state is set by
    // hand.
    cmdStartSearch->setEnabled(false);
    cmdStartSearch->OnClick = [this](TControl*) { StartSearch(); };
    cmdBackList = NewGlyphButton(panSearchTop, QStringLiteral("cmdBackList"), pack.get(), kBackListItem, QSize(40, 40));
    cmdBackList->OnClick = [this](TControl*) { cmdBackListClick(); };
    LightDisc(cmdStartSearch);
    LightDisc(cmdBackList);
    listSearch = NewTopicList(layoutSearch, "listSearch");
    listSearch->SetIcons(dexLevels);
    listSearch->SetOnChanged([this](QObject*) {
        const int i = listSearch->ItemIndex();
        if (i >= 0)
            ShowEssay(listSearch->GetItemData(i));
    });
    // The two layouts share the same rectangle of the list panel, so exactly one may be visible;
    // cmdSearchClick and cmdBackListClick swap them.
    layoutSearch->hide();

    odfEssays = OpenWritingTable(FContext, this, QStringLiteral("Essays.oda"));
    FCurrentIndex = 0;
    FCurrentLevel = 0;
    // The list opens on level 1 whatever essay is restored next: RestoreEssay changes neither the
    // level nor the selected row.
    FillEssayTopics(1);
    RestoreEssay();
}

// Saves the text size for the next page of this run and the record number for later runs. With no
// config file name the record is not written. If no essay was ever shown the number is 0, which
// RestoreEssay reads as the first record.
TWritingEssaysFrm::~TWritingEssaysFrm()
{
    FContext.Entry<TWritingRunState>().LargeFont = FLargeFont;
    const QString config = WritingConfigFile(FContext);
    if (!config.isEmpty())
        WriteConfigInt(config, kKey, FCurrentIndex);
}

// Presses the button of the level itself, because the constructor calls this without a click.
// Without an active table it stops there, leaving the list and FCurrentLevel as they were.
// Otherwise it walks the whole table and keeps the records whose Level equals ALevel.
void TWritingEssaysFrm::FillEssayTopics(int ALevel)
{
    for (int l = 1; l <= 3; ++l)
        FLevelButtons[l - 1]->SetIsPressed(l == ALevel);
    TODFFile* table = odfEssays->Active() ? odfEssays->ODF() : nullptr;
    if (!table)
        return;
    FCurrentLevel = ALevel;
    // Updates are held back while the rows are replaced; the early return stands above this line,
    // so each switch off is matched by the switch on below.
    listContent->SetEnableUpdate(false);
    listContent->Clear();
    const std::uint32_t count = table->Reccount();
    // Records are numbered from 1 up to and including the count, and r is stored unchanged as the
    // row's data, ready for ShowEssay.
    for (std::uint32_t r = 1; r <= count; ++r) {
        table->Go(r);
        if (table->GetFb(u"Level") != ALevel)
            continue;
        TOrvListItem* row = listContent->AddItemData(table->GetStringValue(u"Topic"), int(r));
        // StartSearch copies this number to the rows it finds, so both lists show the same level
        // icon.
        row->Number = ALevel;
        row->Enabled = true;
    }
    listContent->SetEnableUpdate(true);
}

// Brings the stored number into the range of the table, since the table may be shorter than when
// it was written. With 40 records, a stored 57 gives 40, and 0 or -3 gives 1. An empty table is
// left early, as the upper limit would otherwise turn the number into 0.
void TWritingEssaysFrm::RestoreEssay()
{
    TODFFile* table = odfEssays->Active() ? odfEssays->ODF() : nullptr;
    if (!table || table->Reccount() == 0)
        return;
    int r = 0;
    const QString config = WritingConfigFile(FContext);
    if (!config.isEmpty())
        r = ReadConfigInt(config, kKey, 0);
    if (r <= 0)
        r = 1;
    if (r > int(table->Reccount()))
        r = int(table->Reccount());
    ShowEssay(r);
}

// The one way to put an essay on show, used by both lists and by the restore. A record outside 1
// to the record count is ignored, and the current essay, title and FCurrentIndex stay.
void TWritingEssaysFrm::ShowEssay(int ARecord)
{
    TODFFile* table = odfEssays->Active() ? odfEssays->ODF() : nullptr;
    if (!table || ARecord < 1 || ARecord > int(table->Reccount()))
        return;
    LoadEditorFromMemo(odfEssays, ARecord, docContent, kContent);
    // Topic is read from the table's current record, so the table is placed explicitly instead of
    // relying on where the load left it.
    table->Go(std::uint32_t(ARecord));
    lbTitle->SetText(QStringLiteral("~B") + EssayTitleText(table->GetStringValue(u"Topic")));
    // A longer or shorter title can change the height of the head, and with it the top of the
    // document.
    FitTitle();
    FCurrentIndex = ARecord;
    HideListIfOverlay();
}

void TWritingEssaysFrm::cmdSearchClick()
{
    layoutContents->hide();
    layoutSearch->show();
    edSearch->setFocus();
}

void TWritingEssaysFrm::cmdBackListClick()
{
    layoutSearch->hide();
    layoutContents->show();
}

// Lowers the text with the same locale call as StartSearch, so the text tested is the text
// searched for.
void TWritingEssaysFrm::SearchChanged()
{
    cmdStartSearch->setEnabled(EssaySearchAllowed(QLocale().toLower(edSearch->GetText())));
}

// Finds topics that contain the typed text anywhere, ignoring case: "art" matches both "Modern
// Art" and "Starting Work". It does not check the length itself, and an empty text would match
// every row; the callers rely on the start button's enabled state for that. Each hit takes over
// the record number and level of its source row, so selecting it opens the essay without another
// lookup.
void TWritingEssaysFrm::StartSearch()
{
    const QString s = QLocale().toLower(edSearch->GetText());
    listSearch->SetEnableUpdate(false);
    listSearch->Clear();
    for (int i = 0; i < listContent->Count(); ++i) {
        const QString topic = listContent->GetItem(i);
        if (!QLocale().toLower(topic).contains(s))
            continue;
        TOrvListItem* row = listSearch->AddItemData(EssayMatchText(topic, s), listContent->GetItemData(i));
        row->Number = listContent->GetListItem(i)->Number;
        row->Enabled = true;
    }
    listSearch->SetEnableUpdate(true);
}

// The flag has to change before the fonts are recreated, because the font callback reads it during
// that call.
void TWritingEssaysFrm::SetLargeFont(bool ALarge)
{
    FLargeFont = ALarge;
    docContent->RecreateFonts();
    cmdNormal->setEnabled(FLargeFont);
    cmdLarge->setEnabled(!FLargeFont);
}

// PlaceListParts measures the list panel, so the panel is arranged first.
void TWritingEssaysFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeList(panMain, WritingEssaysDock(width()));
    PlaceListParts();
}

// The title's side margins depend on whether the show-list button is visible, so a change of
// docking means a new fit.
void TWritingEssaysFrm::ListDockedChanged() { FitTitle(); }

// Both layouts are placed, the hidden one too, so swapping them needs no new layout. The topic
// list gives up kLettersWidth on the right to the letter strip; the search list has no strip and
// uses the full width.
void TWritingEssaysFrm::PlaceListParts()
{
    const QRect r = panList->rect();
    layoutContents->setGeometry(r);
    layoutSearch->setGeometry(r);
    panTopics->setGeometry(0, 0, r.width(), kHeaderHeight);
    cmdSearch->move(r.width() - 54, (kHeaderHeight - 44) / 2);
    // Header and level bar come off the height, and a panel lower than 108 pixels gives 0 rather
    // than a negative size.
    const int listHeight = std::max(0, r.height() - kHeaderHeight - kLevelBarHeight);
    listContent->setGeometry(0, kHeaderHeight, r.width() - kLettersWidth, listHeight);
    ABCSelector1->setGeometry(r.width() - kLettersWidth, kHeaderHeight, kLettersWidth, listHeight);
    panLevels->setGeometry(0, r.height() - kLevelBarHeight, r.width(), kLevelBarHeight);
    for (int l = 0; l < 3; ++l)
        FLevelButtons[l]->setGeometry(l * r.width() / 3, 0, r.width() / 3, kLevelBarHeight);
    panSearchTop->setGeometry(0, 0, r.width(), kHeaderHeight);
    // The 88 covers the two 40 pixel buttons and their gaps. In a panel 320 wide the edit runs
    // from 8 to 224, the start button from 228 to 268 and the back button from 272 to 312.
    edSearch->setGeometry(8, 22, r.width() - 16 - 88, 34);
    cmdStartSearch->move(r.width() - 92, 18);
    cmdBackList->move(r.width() - 48, 18);
    listSearch->setGeometry(0, kHeaderHeight, r.width(), std::max(0, r.height() - kHeaderHeight));
}

// Sizes the head to its title, then gives the document what is left above the bottom bar. It runs
// after a new title, a docking change and a resize of the main panel, since each can alter the
// width or the number of title lines.
void TWritingEssaysFrm::FitTitle()
{
    const int left = cmdShowList->isVisible() ? 56 : 16;
    const int w = panMain->width();
    // The width is set before measuring because the text height is taken from the label at that
    // width; the height of 50 is provisional. A text 48 high gives h = 64: the label becomes 58
    // high, the line sits at 62 and the document starts at 72.
    lbTitle->setGeometry(left, 0, std::max(0, w - 2 * left), 50);
    const int h = std::max(50, int(lbTitle->GetTextSize().height()) + 16);
    layoutTop->setGeometry(0, 0, w, h);
    lbTitle->setGeometry(left, 0, std::max(0, w - 2 * left), h - 6);
    lineTop->setGeometry(16, h - 2, std::max(0, w - 32), 1);
    cmdShowList->move(4, (h - 44) / 2);
    const int bottom = panMain->height() - kBottomHeight;
    docContent->setGeometry(16, h + 8, std::max(0, w - 32), std::max(0, bottom - h - 8));
    const int half = docContent->width() / 2;
    // Columns are used from 400 pixels per half. A main panel 1000 wide leaves a document of 968,
    // so half is 484 and the result 509; at 1100 wide, half is 534, cut to 500, and the result
    // 525; at 800 wide, half is 384 and 0 turns columns off. FFixColumnWidth starts at -1, which
    // no result equals, so the first call always sets the mode.
    const int columns = half >= 400 ? std::min(half, 500) + kSpacing / 2 : 0;
    // Switching the column mode drops the view's pictures: only a change does it.
    if (columns != FFixColumnWidth) {
        FFixColumnWidth = columns;
        docContent->SetFixColumnWidth(columns);
        docContent->Refresh();
    }
}

// Places the bottom bar and the size buttons, each 70 wide, on either side of the centre with 8
// pixels between them. FitTitle follows for everything above the bar.
void TWritingEssaysFrm::MainPanelResized()
{
    const int w = panMain->width();
    layoutBottom->setGeometry(0, panMain->height() - kBottomHeight, w, kBottomHeight);
    cmdNormal->move(w / 2 - 74, (kBottomHeight - 44) / 2);
    cmdLarge->move(w / 2 + 4, (kBottomHeight - 44) / 2);
    FitTitle();
}
