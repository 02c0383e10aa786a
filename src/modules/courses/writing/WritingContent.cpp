/*
 * Shows a table of lessons as an indented list and the chosen lesson's document on a drawn sheet
 * of paper. The constructor builds the widgets, opens the table, fills the list and then restores
 * the saved row; a change of row goes to RowSelected, which loads the record's document and title.
 * Row i stands for record i + 1 in the list, in FRows and in the memo calls alike. The destructor
 * saves the selected record for the next time. MainPanelResized derives the inner geometry from
 * the main panel's size.
 */
#include "modules/courses/writing/WritingContent.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/Screen.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QPainter>

namespace {

constexpr int kMainGround = 209;
constexpr int kBackgroundItem = 210;
constexpr int kPaperItem = 211;
constexpr int kIconsItem = 212;
constexpr int kDecoItem = 213;
constexpr int kShowListItem = 135;
const QString kKey = QStringLiteral("Writing");
const QString kContent = QStringLiteral("Content");

} // namespace

TWritingContentFrm::TWritingContentFrm(QWidget* AOwner, TScreenContext& AContext)
    : TWritingListPage(AOwner, AContext, WritingLessonsListWidth)
{
    std::unique_ptr<TOrvResourceFile> pack = WritingResources(FContext);
    panMain = new TAdvPanel(this);
    panMain->setObjectName(QStringLiteral("panMain"));
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panMain->SetStroke(none);
    TPanelFill ground;
    ground.Color = theme::writing::ContentGround.Argb();
    if (pack) {
        ground.Bitmap = pack->GetBitmap(kMainGround);
        // The fill becomes a bitmap only when one was loaded; otherwise the ground colour set
        // above stands.
        if (!ground.Bitmap.isNull())
            ground.Kind = TBrushKind::Bitmap;
        FBackground = pack->GetBitmap(kBackgroundItem);
        FPaper = pack->GetDibObject(kPaperItem);
    }
    panMain->SetFill(ground);
    panMain->OnPaint = [this](TControl*, QPainter& p, const QRectF& r) { PaintMainPanel(p, r); };
    panMain->OnResize = [this](TControl*) { MainPanelResized(); };

    dexDeco = new TDEXImage(this);
    picDeco = new TDexPicture(panMain);
    picDeco->setObjectName(QStringLiteral("picDeco"));
    // The decoration sits in the panel's lower right corner and may lie over the paper; mouse
    // events pass to what is under it.
    picDeco->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* show = new TDexButton(panMain);
    show->setObjectName(QStringLiteral("cmdShowList"));
    show->setCursor(Qt::PointingHandCursor);
    show->SetGlyphScale(2);
    show->setGeometry(8, 8, 44, 44);
    if (pack) {
        LoadImageList(*dexDeco, *pack, kDecoItem);
        LoadButtonGlyph(*show, *pack, kShowListItem);
    }
    picDeco->SetPicture(dexDeco);
    picDeco->resize(dexDeco->Width(), dexDeco->Height());
    SetShowListButton(show);

    auto* paper = new TWritingPaintedLayout(panMain);
    paper->setObjectName(QStringLiteral("layoutPaper"));
    paper->OnPaint = [this, paper](QPainter& p) {
        if (FPaper && !FPaper->IsEmpty())
            FPaper->Draw9Patches(p, QRectF(paper->rect()), 1, 1);
    };
    layoutPaper = paper;
    layoutTitle = new QWidget(layoutPaper);
    lbTitle = NewFormatLabel(layoutTitle, QString(), u"MyriadProCond", 18, theme::writing::ContentTitleInk.Stored());
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->SetVertTextAlign(TTextAlign::Trailing);
    lbTitle->SetWordWrap(false);
    lineTitle = NewFlatPanel(layoutTitle, theme::writing::ContentTitleInk.Argb());
    docContent = new TDocumentView(layoutPaper);
    docContent->setObjectName(QStringLiteral("docContent"));
    docContent->SetOptions(EditorOption(eoNoModify));
    docContent->SetScrollbarSize(8);
    docContent->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    docContent->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docContent); };

    panList->SetFillColor(theme::writing::ContentList.Argb());
    TPanelStroke edge = none;
    panList->SetStroke(edge);
    listContent = new TOrvListControl(panList);
    listContent->setObjectName(QStringLiteral("listContent"));
    QFont font(MapFontFamily(QStringLiteral("MyriadProCond")));
    font.setPixelSize(16);
    listContent->SetFont(font);
    listContent->SetIndent(4);
    listContent->SetShowLines(false);
    listContent->SetHighlightBarColor(1);
    listContent->SetUseFormatText(true);
    listContent->SetShowNumber(true);
    // Number carries the icon's index here, set row by row in FillWritingContents, so automatic
    // numbering has to stay off.
    listContent->SetAutoNumbering(false);
    dexIcons = new TDEXImage(this);
    if (pack)
        LoadImageList(*dexIcons, *pack, kIconsItem);
    listContent->SetIcons(dexIcons);
    if (!IsTouchPlatform())
        listContent->SetMinimumHeight(28);
    // Connected before the list is filled and restored, so a change raised there reaches
    // RowSelected as a click does.
    listContent->SetOnChanged([this](QObject*) { RowSelected(listContent->ItemIndex()); });

    odfWriting = OpenWritingTable(FContext, this, QStringLiteral("Writings.oda"));
    FillWritingContents();
    RestoreWritingRow();
}

TWritingContentFrm::~TWritingContentFrm()
{
    // The list is freed only after this body has run, so it can still be read here. Row 4 is saved
    // as 5; an index of -1 is saved as 0, which RestoreWritingRow reads as 1.
    const QString config = WritingConfigFile(FContext);
    if (!config.isEmpty())
        WriteConfigInt(config, kKey, listContent->ItemIndex() + 1);
}

void TWritingContentFrm::FillWritingContents()
{
    // Cleared before the table test, so no old titles remain when there is no table.
    FRows.clear();
    TODFFile* table = odfWriting->Active() ? odfWriting->ODF() : nullptr;
    if (!table)
        return;
    // Updates stay off for the whole loop, so a way out between here and the second
    // SetEnableUpdate would leave them off.
    listContent->SetEnableUpdate(false);
    listContent->Clear();
    const std::uint32_t count = table->Reccount();
    // Each record gets a row, headings too; skipping one would shift the later rows against their
    // records.
    for (std::uint32_t r = 1; r <= count; ++r) {
        table->Go(r);
        const int level = table->GetFb(u"Level");
        const QString title = table->GetStringValue(u"Title");
        FRows.push_back({ level, title });
        TOrvListItem* row = listContent->AddItem(WritingRowText(level, title), false);
        row->Number = WritingRowIcon(level);
        row->Indent = WritingRowIndent(level);
        // A record with an empty Content memo has nothing to open, so its row is disabled and
        // RestoreWritingRow passes over it.
        row->Enabled = table->GetFm(kContent).mfSize != 0;
    }
    listContent->SetEnableUpdate(true);
}

void TWritingContentFrm::RestoreWritingRow()
{
    TODFFile* table = odfWriting->Active() ? odfWriting->ODF() : nullptr;
    if (!table)
        return;
    int n = 1;
    const QString config = WritingConfigFile(FContext);
    if (!config.isEmpty())
        n = ReadConfigInt(config, kKey, 1);
    if (n <= 0)
        n = 1;
    // Takes the first enabled row from the saved record on: with 3 saved and no content in 3 and
    // 4, row 4 is chosen, which is record 5 if that has content. It does not turn back to the top,
    // so a number past the end selects nothing.
    for (int r = n; r <= int(table->Reccount()); ++r) {
        TOrvListItem* row = listContent->GetListItem(r - 1);
        if (row && row->Enabled) {
            listContent->SetItemIndex(r - 1);
            return;
        }
    }
}

void TWritingContentFrm::RowSelected(int AIndex)
{
    if (AIndex < 0 || !odfWriting->Active())
        return;
    LoadEditorFromMemo(odfWriting, AIndex + 1, docContent, kContent);
    lbTitle->SetText(WritingLessonTitle(FRows, AIndex));
    HideListIfOverlay();
}

void TWritingContentFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeList(panMain, WritingLessonsDock(width()));
}

void TWritingContentFrm::MainPanelResized()
{
    // A panel of 1000 by 700 gives a paper of 650 by 670, a title 584 wide and a document of 582
    // by 560, which leaves 50 px of paper free below it.
    const QRect paper = WritingPaperBounds(panMain->size());
    layoutPaper->setGeometry(paper);
    // The paper's own margins keep the text off its edges.
    constexpr int kSide = 30;
    layoutTitle->setGeometry(kSide, 0, std::max(0, paper.width() - 36 - kSide), 60);
    lbTitle->setGeometry(0, 0, layoutTitle->width(), 58);
    lineTitle->setGeometry(0, 58, layoutTitle->width(), 2);
    docContent->setGeometry(kSide, 60, std::max(0, paper.width() - 38 - kSide), std::max(0, paper.height() - 60 - 50));
    listContent->setGeometry(panList->rect());
    picDeco->move(panMain->width() - picDeco->width(), panMain->height() - picDeco->height());
}

void TWritingContentFrm::PaintMainPanel(QPainter& APainter, const QRectF& ARect)
{
    // The default paint fills the ground, so it has to come before the picture.
    panMain->DoDefaultPaint(APainter);
    PaintFlushRight(APainter, ARect, FBackground, 0.2f);
}
