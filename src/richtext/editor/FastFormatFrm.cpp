/*
 * Lists a document's character or paragraph formats as drawn rows and describes the selected one
 * below the list. The base class builds the controls and handles the list's events; its two
 * subclasses answer through virtual methods that read one of the document's format tables. A row's
 * index is the format's index throughout. UpdateFromDoc has to come first: until then there is no
 * document, and the handlers measure, draw and describe nothing.
 */
#include "richtext/editor/FastFormatFrm.h"

#include "controls/AdvPanel.h"
#include "controls/FxLabel.h"
#include "controls/DialogLook.h"
#include "controls/OrvListControl.h"
#include "platform/ui/Screen.h"
#include "richtext/editor/FormatRows.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorParagraphs.h"

namespace {

constexpr float kHeight = 480;
constexpr float kListHeight = 260;
constexpr float kNumberRight = 30;
constexpr float kSampleLeft = 34;

} // namespace

TFastFormatFrm::TFastFormatFrm(QWidget* AOwner)
    : QWidget(AOwner)
{
    resize(PopupWidth, int(kHeight));
    FPanBackground = dialoglook::MakePanel(this, dialoglook::FormFill, QRectF(0, 0, PopupWidth, kHeight));
    FPanBackground->setObjectName(QStringLiteral("panBackground"));
    TAdvPanel* box = dialoglook::MakePanel(FPanBackground, dialoglook::FieldFill,
        QRectF(8, 8, PopupWidth - 16, kListHeight), AllSides);
    FListFormats = new TOrvListControl(box);
    formatrows::StyleFormatList(*FListFormats);
    FListFormats->SetBounds(1, 1, PopupWidth - 18, kListHeight - 2);
    FListFormats->SetAutoLineHeight(false);
    // Rows as tall as a fingertip on touch screens.
    if (IsTouchPlatform())
        FListFormats->SetMinimumHeight(44);
    // FDoc is tested before FormatCount(), which is pure virtual in this class: while this
    // constructor runs FDoc is still null, so the call cannot be reached too early. A row outside
    // the table leaves h as the list set it.
    FListFormats->SetOnMeasureItem([this](QObject*, int index, TOrvListItem*, int& h) {
        if (FDoc && index < FormatCount())
            h = RowHeight(index);
    });
    FListFormats->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* p, bool selected) {
        DrawRow(canvas, index, p, selected);
    });
    FListFormats->SetOnChanged([this](QObject*) {
        const int row = FListFormats->ItemIndex();
        FLbDesc->SetText(FDoc && row >= 0 && row < FormatCount() ? Description(row) : QString());
    });
    FListFormats->OnDblClick = [this](TControl*) {
        if (FOnApply)
            FOnApply(this);
    };
    // The caption ends at 274 + 26 = 300 and the description starts at 302. It is 480 - 260 - 50 =
    // 170 high, which leaves 8 free at the bottom.
    dialoglook::MakeCaption(FPanBackground, QStringLiteral("Descriptions"), QRectF(8, kListHeight + 14, 200, 26));
    // The descriptions are format text of our own making (bold headings).
    FLbDesc = dialoglook::MakeCaption(FPanBackground, QString(), QRectF(12, kListHeight + 42, PopupWidth - 24, kHeight - kListHeight - 50));
    FLbDesc->setObjectName(QStringLiteral("lbDesc"));
    FLbDesc->SetWordWrap(true);
    FLbDesc->SetVertTextAlign(TTextAlign::Leading);
}

void TFastFormatFrm::UpdateFromDoc(TEditorInfo& ADoc)
{
    // Only the address is kept, so the document must outlive the picker's use of it. It is set
    // before the rows are added, because measuring a row needs it.
    FDoc = &ADoc;
    FListFormats->SetEnableUpdate(false);
    FListFormats->Clear();
    for (int i = 0; i < FormatCount(); ++i)
        FListFormats->AddItemData(QString::number(i), i);
    FListFormats->SetEnableUpdate(true);
    FListFormats->SetItemIndex(-1);
    FLbDesc->SetText(QString());
}

void TFastFormatFrm::SetColor(std::uint32_t AColor) { FPanBackground->SetFillColor(AColor); }

int TFastFormatFrm::SelFormat() const { return FListFormats->ItemIndex(); }

void TFastFormatFrm::DrawRow(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected)
{
    // The rows are a snapshot from UpdateFromDoc, while FormatCount() reads the table as it is
    // now. A row whose format has gone since then is left blank.
    const QRectF row(p->x, p->y, FListFormats->ListModel()->ItemWidth(), p->Height);
    if (!FDoc || Index >= FormatCount())
        return;
    formatrows::DrawNumber(ACanvas, row, Index, kNumberRight, 2);
    DrawSample(ACanvas, row, Index);
    if (ASelected)
        formatrows::DrawSelection(ACanvas, row);
}

// Character formats --------------------------------------------------------------------------------

TFastFontFrm::TFastFontFrm(QWidget* AOwner)
    : TFastFormatFrm(AOwner)
{
    setObjectName(QStringLiteral("FastFontFrm"));
}

int TFastFontFrm::FormatCount() const { return FDoc ? FDoc->Fonts().Count() : 0; }

QString TFastFontFrm::Description(int Index) const { return FDoc->Fonts().GetFormatItem(Index)->EnglishDescription(); }

// A format that needs a row of 30 returns 26 here, and the list makes it 30 again.
int TFastFontFrm::RowHeight(int Index)
{
    // The list adds 4 to what it is given.
    return formatrows::CharRowHeight(*FDoc->Fonts().GetFormatItem(Index), 4) - 4;
}

void TFastFontFrm::DrawSample(TDibCanvas& ACanvas, const QRectF& Row, int Index)
{
    formatrows::DrawFaceName(ACanvas, Row, *FDoc->Fonts().GetFormatItem(Index), kSampleLeft, 1);
}

// Paragraph formats --------------------------------------------------------------------------------

TFastParaFrm::TFastParaFrm(QWidget* AOwner)
    : TFastFormatFrm(AOwner)
{
    setObjectName(QStringLiteral("FastParaFrm"));
    // The list's rows are as tall as a paragraph miniature needs.
    ListFormats()->SetMinimumHeight(44);
}

int TFastParaFrm::FormatCount() const { return FDoc ? FDoc->Paragraphs().Count() : 0; }

QString TFastParaFrm::Description(int Index) const { return FDoc->Paragraphs().GetFormatItem(Index)->EnglishDescription(); }

// Zero leaves the height to the list, whose minimum the constructor set to 44, so it does not
// depend on the format.
int TFastParaFrm::RowHeight(int) { return 0; }

void TFastParaFrm::DrawSample(TDibCanvas& ACanvas, const QRectF& Row, int Index)
{
    // The miniature gets what is left beside the number: a row 362 wide leaves 362 - 34 = 328.
    const QRectF area = Row.adjusted(kSampleLeft, 0, 0, 0);
    formatrows::DrawParagraph(ACanvas, area, *FDoc->Paragraphs().GetFormatItem(Index), int(area.width()));
}
