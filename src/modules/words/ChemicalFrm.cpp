/*
 * Builds a popup of chemical elements from a single memo text whose lines read
 * "name,symbol,number". The constructor creates the table component, captions and list, then
 * places them with Arrange and fills the list through LoadElements. From then on the list holds
 * the only copy of the data: ListDrawItem splits a line at its commas when it paints a row, and
 * ListMouseClicked cuts the name from the same line to search for it.
 */
#include "modules/words/ChemicalFrm.h"

#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "imaging/MemoTexts.h"
#include "platform/FontMapping.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

namespace {

constexpr QSize kDesign(288, 428);
constexpr int kHeaderHeight = 50;
constexpr int kSymbolX = 146;
constexpr int kNumberMargin = 12;
constexpr std::uint32_t kBlack = 0;

TFxLabel* HeaderLabel(QWidget* parent, const QString& text)
{
    TFxLabel* label = NewFormatLabel(parent, QStringLiteral("~B") + text, u"MyriadProCond", 15,
        theme::words::TableHeaderInk.Stored());
    // Bottom alignment puts the one-line captions level with the lower line of "Atomic number",
    // the one caption whose wrapping is turned back on.
    label->SetWordWrap(false);
    label->SetVertTextAlign(TTextAlign::Trailing);
    return label;
}

} // namespace

TKyChemicalFrm::TKyChemicalFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyTablePopupFrm(AOwner, AContext, QStringLiteral("~bCHEMICAL ELEMENTS~B"), kDesign)
{
    odfTables = new TODFObj(this);
    if (TKyDataObj* data = FContext.Data)
        odfTables->SetAlias(data->AppAlias);
    odfTables->SetFilename(QStringLiteral("Tables.oda"));

    lbElement = HeaderLabel(this, QStringLiteral("Element"));
    lbSymbol = HeaderLabel(this, QStringLiteral("Symbol"));
    lbNumber = HeaderLabel(this, QStringLiteral("Atomic number"));
    lbNumber->SetTextAlign(TTextAlign::Trailing);
    lbNumber->SetWordWrap(true);

    List = new TOrvListControl(this);
    List->setObjectName(QStringLiteral("List"));
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(14);
    List->SetFont(font);
    List->SetAutoLineHeight(false);
    List->SetMinimumHeight(0);
    List->SetOnMeasureItem([](QObject*, int, TOrvListItem*, int& h) { h = 24; }); // rows of 28
    List->SetShowLines(false);
    List->SetShowNumber(false);
    List->SetLineColor(theme::words::StripeLine.Stored());
    List->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* p, bool selected) {
        ListDrawItem(canvas, index, p, selected);
    });
    List->OnMouseClicked = [this](QObject*, float, float, TShiftState) { ListMouseClicked(); };

    // Arrange uses the three captions and List without null checks, so it runs only after they
    // exist. The base constructor cannot reach this override.
    Arrange();
    LoadElements();
}

void TKyChemicalFrm::Arrange()
{
    const QRect area = ClientArea();
    const float labelTop = float(area.top());
    const float labelHeight = kHeaderHeight - 8;
    // 138 wide from 4, so the caption ends at 142, just short of the symbol column at 146.
    // ListDrawItem gives the names the same span.
    lbElement->SetBounds(float(area.left() + 4), labelTop, float(kSymbolX - 8), labelHeight);
    lbSymbol->SetBounds(float(area.left() + kSymbolX), labelTop, 58, labelHeight);
    // "Atomic number" takes two lines beside "Symbol" in the narrow card.
    lbNumber->SetBounds(float(area.right() - 72 - kNumberMargin + 1), labelTop, 72, labelHeight);
    // The list takes what is left under the header; the clamp keeps its height from going negative
    // in a very low client area.
    List->SetBounds(float(area.left()), float(area.top() + kHeaderHeight), float(area.width()),
        float(std::max(0, area.height() - kHeaderHeight)));
}

void TKyChemicalFrm::LoadElements()
{
    odfTables->SetActive(true);
    // When the table doesn't open, the list simply stays without rows.
    if (!odfTables->Active())
        return;
    List->SetText(ReadMemoAnsiText(odfTables, 1, QStringLiteral("Contents")));
    // SetText has already taken the text, so the table needn't stay open while the popup shows.
    odfTables->SetActive(false);
}

void TKyChemicalFrm::ListDrawItem(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected)
{
    if (Index < 0 || !p)
        return;
    TOrvListModel* model = List->ListModel();
    // The row's rectangle is in the list's coordinates, with p->y as its top.
    const QRectF row(0, p->y, List->Width(), p->Height);
    // Selection wins over the stripe; unselected odd rows get no fill of their own here.
    if (ASelected)
        ACanvas.FillRect(row, model->HighlightBarColor(), 1.0f);
    else if (Index % 2 == 0)
        ACanvas.FillRect(row, model->LineColor(), 1.0f);
    // A line without its commas shows what it has.
    const QString name = p->Content.section(u',', 0, 0);
    const QString symbol = p->Content.section(u',', 1, 1);
    // Without an end index this section runs to the end of the line, so further commas stay in the
    // number: "a,b,1,2" gives "1,2".
    const QString number = p->Content.section(u',', 2);
    const auto flags = dtoLeft | dtoVCenter;
    ACanvas.SetTextColor(ASelected ? model->HighTextColor() : model->TextColor());
    ACanvas.DrawText(QRectF(4, row.top(), kSymbolX - 8, row.height()), name, flags);
    ACanvas.SetTextColor(ASelected ? model->HighNumberColor() : model->NumberColor());
    // The caption's x is relative to the popup and the row's to the list, hence the subtraction:
    // 146 + 4 = 150.
    const float symbolX = float(lbSymbol->x() - List->x() + 4);
    ACanvas.DrawText(QRectF(symbolX, row.top(), 70, row.height()), symbol, flags);
    ACanvas.SetTextColor(ASelected ? model->SpecialMHighColor() : kBlack);
    ACanvas.DrawText(QRectF(0, row.top(), row.width() - kNumberMargin, row.height()), number, dtoRight | dtoVCenter);
}

void TKyChemicalFrm::ListMouseClicked()
{
    const int row = List->ItemIndex();
    // A negative index means no row is selected, so there is no name to look up.
    if (row < 0)
        return;
    const QString name = List->GetItem(row).section(u',', 0, 0);
    FContext.SearchEDic(name, 0, false, true, true);
}
