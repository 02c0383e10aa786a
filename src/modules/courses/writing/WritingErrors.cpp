/*
 * Shows a list of errors, the chosen one's document with its key words, and a search list that
 * leads into the same records. The constructor builds the widgets, opens the table, fills both
 * lists and restores the saved row. A pick in the search list only selects a row of the main list,
 * whose handler RowSelected loads the document, words and title. Row i is record i + 1, and the
 * last record has no row because it holds the word index. MainPanelResized decides whether the
 * search panel stands beside the text or is opened by a button.
 */
#include "modules/courses/writing/WritingErrors.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/writing/WritingData.h"
#include "platform/FontMapping.h"
#include "platform/ui/Screen.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int kBackgroundItem = 210;
constexpr int kIconsItem = 212;
constexpr int kShowListItem = 33;
constexpr int kShowSearchItem = 35;
constexpr int kTemplateItem = 326;
constexpr int kTopHeight = 52;
constexpr int kWordsWidth = 140;
constexpr int kSearchWidth = 170;
constexpr int kSearchTop = kTopHeight + 8;
const QString kKey = QStringLiteral("CommonErrors");
const QString kContent = QStringLiteral("Content");
const QString kWords = QStringLiteral("Words");

// Sets up what the three lists share. Numbers are off here, and listContent turns them on again
// for its icons.
TOrvListControl* NewList(QWidget* parent, const char* name, const char16_t* family, int pixels, int indent)
{
    auto* list = new TOrvListControl(parent);
    list->setObjectName(QString::fromLatin1(name));
    QFont font(MapFontFamily(QString::fromUtf16(family)));
    font.setPixelSize(pixels);
    list->SetFont(font);
    list->SetIndent(indent);
    list->SetShowLines(false);
    list->SetShowNumber(false);
    list->SetAutoNumbering(false);
    return list;
}

} // namespace

TWritingErrorFrm::TWritingErrorFrm(QWidget* AOwner, TScreenContext& AContext)
    : TWritingListPage(AOwner, AContext, WritingErrorsListWidth)
{
    std::unique_ptr<TOrvResourceFile> pack = WritingResources(FContext);
    // The handler reads FBackground when it paints, so the bitmap may be loaded further down.
    panMain = NewMainPanel(theme::writing::Page.Argb(), [this](QPainter& p, const QRectF& r) { PaintFlushRight(p, r, FBackground, 0.1f); });
    layoutTop = new QWidget(panMain);
    lbTitle = NewFormatLabel(layoutTop, QString(), u"MyriadProCond", 18, theme::writing::ErrorsTitleInk.Stored());
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->SetWordWrap(false);
    lineTop = NewFlatPanel(layoutTop, theme::writing::ErrorsTitleInk.Argb());
    SetShowListButton(
        NewGlyphButton(layoutTop, QStringLiteral("cmdShowList"), pack.get(), kShowListItem, theme::ToolButtonSize));
    cmdShowSearch = NewGlyphButton(
        layoutTop, QStringLiteral("cmdShowSearch"), pack.get(), kShowSearchItem, theme::ToolButtonSize);
    cmdShowSearch->OnClick = [this](TControl*) { cmdShowSearchClick(); };

    layoutContent = new QWidget(panMain);
    layoutContent->setObjectName(QStringLiteral("layoutContent"));
    docContent = new TDocumentView(layoutContent);
    docContent->setObjectName(QStringLiteral("docContent"));
    // The template is loaded from the pack below, ahead of RestoreErrorRow, so it is in place for
    // the first document.
    docContent->SetDocumentType(dtUseTemplate);
    docContent->SetOptions(EditorOption(eoNoModify));
    docContent->SetScrollbarSize(8);
    docContent->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    docContent->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docContent); };
    ConnectDocumentWords(FContext, docContent);
    layoutWords = new QWidget(layoutContent);
    listWords = NewList(layoutWords, "listWords", u"MyriadProCond", 16, 4);
    listWords->SetTextAlignment(TTextAlign::Trailing);
    listWords->SetHideScrollbars(true);
    lineWords = NewFlatPanel(layoutWords, theme::writing::WordsLine.Argb());

    panSearch = NewFlatPanel(panMain, theme::writing::SearchPanel.Argb(0xBE));
    panSearch->setObjectName(QStringLiteral("panSearch"));
    TPanelStroke border;
    border.Color = theme::writing::SearchBorder.Argb();
    panSearch->SetStroke(border);
    // The width and top set here stay: MainPanelResized reads both back from the panel and works
    // out only x and the height.
    panSearch->setGeometry(0, kSearchTop, kSearchWidth, 300);
    QLabel* header = NewShellLabel(panSearch, QStringLiteral("Search"), u"Segoe UI", 16, theme::writing::ListInk.Q(), true);
    header->setGeometry(10, 4, kSearchWidth - 20, 30);
    listSearch = NewList(panSearch, "listSearch", u"Tahoma", 14, 8);
    listSearch->SetTextColor(theme::writing::ListInk.Stored());
    listSearch->SetOnChanged([this](QObject*) { SearchRowSelected(listSearch->ItemIndex()); });
    if (!IsTouchPlatform())
        listSearch->SetMinimumHeight(0);

    panList->SetFillColor(theme::writing::List.Argb());
    panList->SetStroke(TPanelStroke { TBrushKind::None });
    listContent = NewList(panList, "listContent", u"Arial", 15, 4);
    listContent->SetUseFormatText(true);
    // The icons stand where the numbers would.
    listContent->SetShowNumber(true);
    listContent->SetTextColor(theme::writing::ListInk.Stored());
    listContent->SetSpecialMColor(theme::writing::ListInk.Stored());
    dexIcons = new TDEXImage(this);
    if (pack) {
        LoadImageList(*dexIcons, *pack, kIconsItem);
        FBackground = pack->GetBitmap(kBackgroundItem);
        // Without its template the page keeps the documents' own formats.
        docContent->LoadTemplateFromResource(pack.get(), kTemplateItem);
    }
    listContent->SetIcons(dexIcons);
    // Connected before RestoreErrorRow, so that the row selected there can load its document.
    listContent->SetOnChanged([this](QObject*) { RowSelected(listContent->ItemIndex()); });

    odfErrors = OpenWritingTable(FContext, this, QStringLiteral("CErrors.oda"));
    FillErrorContents();
    RestoreErrorRow();
}

TWritingErrorFrm::~TWritingErrorFrm()
{
    // Saves the row index, counted from 0, as it is, and RestoreErrorRow reads it so; the lessons
    // page saves a record number, one higher.
    const QString config = WritingConfigFile(FContext);
    if (!config.isEmpty())
        WriteConfigInt(config, kKey, listContent->ItemIndex());
}

void TWritingErrorFrm::FillErrorContents()
{
    TODFFile* table = odfErrors->Active() ? odfErrors->ODF() : nullptr;
    if (!table)
        return;
    listContent->SetEnableUpdate(false);
    listContent->Clear();
    const int count = int(table->Reccount());
    // The last record holds only the word index.
    for (int r = 1; r < count; ++r) {
        // Headings get rows too, which keeps row r - 1 on record r.
        table->Go(std::uint32_t(r));
        const int level = table->GetFb(u"Level");
        const QString title = table->GetStringValue(u"Title");
        TOrvListItem* row = nullptr;
        if (level == 0) {
            row = listContent->AddItem(QStringLiteral("~M") + title + QStringLiteral("~m"), false);
            row->Enabled = false;
            row->Number = 0;
            row->Color = theme::writing::ErrorsHeadingInk.Stored();
        } else {
            row = listContent->AddItem(title, false);
            row->Enabled = true;
            row->Number = 4;
        }
        // Level 0 starts at 4, level 1 at 28 and level 2 at 52.
        row->Indent = level * 24 + 4;
    }
    listContent->SetEnableUpdate(true);
    FillErrorSearch();
}

void TWritingErrorFrm::FillErrorSearch()
{
    TODFFile* table = odfErrors->Active() ? odfErrors->ODF() : nullptr;
    // The index is read from record Reccount, so an empty table would ask for record 0.
    if (!table || table->Reccount() == 0)
        return;
    listSearch->SetEnableUpdate(false);
    listSearch->Clear();
    const QString index = ReadMemoAnsiText(odfErrors, int(table->Reccount()), kWords);
    // Each word carries its record number as item data, which SearchRowSelected turns into a row.
    for (const auto& [word, record] : ParseErrorWordIndex(index))
        listSearch->AddItemData(word, record);
    listSearch->SetEnableUpdate(true);
}

void TWritingErrorFrm::RestoreErrorRow()
{
    // Row 0 is not tried: a missing, zero or negative value starts the search at row 1. With 5
    // saved and row 5 a disabled heading, row 6 is taken if enabled; when no enabled row follows,
    // nothing is selected.
    int i = 1;
    const QString config = WritingConfigFile(FContext);
    if (!config.isEmpty())
        i = ReadConfigInt(config, kKey, 1);
    if (i <= 0)
        i = 1;
    for (; i < listContent->Count(); ++i) {
        if (listContent->GetListItem(i)->Enabled) {
            listContent->SetItemIndex(i);
            return;
        }
    }
}

void TWritingErrorFrm::RowSelected(int AIndex)
{
    if (AIndex < 0 || !odfErrors->Active())
        return;
    LoadEditorFromMemo(odfErrors, AIndex + 1, docContent, kContent);
    listWords->Clear();
    // SetText gets the words joined by line ends, one key word a row. PlaceWords has to follow, as
    // the list's height depends on its rows.
    listWords->SetText(SplitErrorWords(ReadMemoAnsiText(odfErrors, AIndex + 1, kWords)).join(u'\n'));
    PlaceWords();
    if (TODFFile* table = odfErrors->ODF()) {
        // The record is set again here, so the title does not depend on where the memo reads left
        // the table.
        table->Go(std::uint32_t(AIndex + 1));
        lbTitle->SetText(table->GetStringValue(u"Title"));
    }
    HideListIfOverlay();
}

void TWritingErrorFrm::SearchRowSelected(int AIndex)
{
    if (AIndex < 0)
        return;
    // Record 12 becomes row 11. The index holds only record numbers above 0, so the result is not
    // negative; loading is left to listContent's handler.
    listContent->SetItemIndex(listSearch->GetItemData(AIndex) - 1);
    // A visible search button means the panel lies over the text, so it closes after a pick;
    // beside the text it stays open.
    if (cmdShowSearch->isVisible())
        panSearch->hide();
}

void TWritingErrorFrm::cmdShowSearchClick()
{
    panSearch->setVisible(!panSearch->isVisible());
    panSearch->raise();
}

void TWritingErrorFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeList(panMain, WritingErrorsDock(width()));
    listContent->setGeometry(panList->rect());
}

// The title's left edge depends on whether cmdShowList is visible, so it is placed again when
// docking changes.
void TWritingErrorFrm::ListDockedChanged() { PlaceTitle(); }

void TWritingErrorFrm::PlaceTitle()
{
    // 56 leaves room for the list button; the same amount is kept free at the right for the search
    // button.
    const int left = cmdShowList->isVisible() ? 56 : 16;
    lbTitle->setGeometry(left, 0, std::max(0, layoutTop->width() - left - 56), kTopHeight - 2);
}

void TWritingErrorFrm::MainPanelResized()
{
    const int w = panMain->width();
    const int h = panMain->height();
    layoutTop->setGeometry(0, 0, w, kTopHeight);
    cmdShowList->move(4, 4);
    cmdShowSearch->move(w - 48, 4);
    lineTop->setGeometry(0, kTopHeight - 1, w, 1);
    PlaceTitle();

    panSearch->setGeometry(w - 10 - panSearch->width(), panSearch->y(), panSearch->width(),
        std::max(0, h - panSearch->y() - 20));
    listSearch->setGeometry(2, 40, panSearch->width() - 4, std::max(0, panSearch->height() - 42));
    // x is the text's width if the panel stays. At a width of 700 the panel starts at 520 and x is
    // 490, so both show; at 500 x is 290, so the panel closes and the text gets 470. With a panel
    // of 170 the change comes below a width of 560.
    const int x = panSearch->x() - 30;
    int contentWidth = x;
    if (x < 350) {
        // A resize in the narrow state also closes a panel that the button had opened.
        panSearch->hide();
        cmdShowSearch->show();
        contentWidth = w - 30;
    } else {
        panSearch->show();
        cmdShowSearch->hide();
    }
    layoutContent->setGeometry(10, kTopHeight, std::max(0, contentWidth), std::max(0, h - kTopHeight));
    layoutWords->setGeometry(0, 0, kWordsWidth, layoutContent->height());
    lineWords->setGeometry(kWordsWidth - 3, 0, 3, layoutWords->height());
    docContent->setGeometry(kWordsWidth + 10, 0, std::max(0, layoutContent->width() - kWordsWidth - 10),
        layoutContent->height());
    // Comes after layoutWords has its new height, in which PlaceWords centres the list.
    PlaceWords();
}

void TWritingErrorFrm::PlaceWords()
{
    // As high as its rows, centred in the strip.
    const int h = std::min(layoutWords->height(), listWords->MaxHeight() + 8);
    // A strip of 500 and rows of 92 give a height of 100 at y 200; a longer list is cut to the
    // strip's height and starts at 0.
    listWords->setGeometry(0, (layoutWords->height() - h) / 2, kWordsWidth - 8, h);
}
