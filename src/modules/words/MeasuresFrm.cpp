/*
 * Fills a list with the titles held in a table file and shows the picture stored with the chosen
 * title. LoadTitles and ListChanged both open the table through odfTables, read from it and close
 * it again. They share one rule: list row n is record n + 2. The constructor selects row 0 last,
 * when the list is filled and the handler and the picture control are in place.
 */
#include "modules/words/MeasuresFrm.h"

#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "exercises/TrackerControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "platform/FontMapping.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

namespace {

constexpr QSize kDesign(780, 388);
constexpr int kListWidth = 150;

} // namespace

TKyMeasuresFrm::TKyMeasuresFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyTablePopupFrm(AOwner, AContext, QStringLiteral("~bMEASUREMENTS~B"), kDesign)
{
    odfTables = new TODFObj(this);
    if (TKyDataObj* data = FContext.Data)
        odfTables->SetAlias(data->AppAlias);
    odfTables->SetFilename(QStringLiteral("Tables.oda"));

    List = new TOrvListControl(this);
    List->setObjectName(QStringLiteral("List"));
    QFont font(MapFontFamily(u"MyriadProCond"));
    font.setPixelSize(16);
    List->SetFont(font);
    List->SetShowNumber(false);
    List->SetIndent(4);
    List->SetMinimumHeight(32);
    List->SetFill({ TBrushKind::Solid, theme::words::IndexList.Argb(), {} });
    List->SetOnChanged([this](QObject*) { ListChanged(); });

    Content = new TTrackerControl(this);
    Content->setObjectName(QStringLiteral("Content"));
    Content->AutoScale = true;
    Content->TrackerModel()->ShowHotRegion = true;
    Content->TrackerModel()->HotType = TTrackerRegionType::hrBar;
    Content->TrackerModel()->HotColor = theme::words::MeasuresHot.Stored();

    // Virtual calls made by the base constructor cannot reach this class's Arrange, so the first
    // layout is done here, once both controls exist.
    Arrange();
    LoadTitles();
    List->SetItemIndex(0);
}

void TKyMeasuresFrm::Arrange()
{
    const QRect area = ClientArea();
    List->SetBounds(float(area.left()), float(area.top()), float(kListWidth), float(area.height()));
    // The list keeps its 150 pixels; in an area narrower than that the picture gets width 0
    // instead of a negative one.
    Content->SetBounds(float(area.left() + kListWidth), float(area.top()), float(std::max(0, area.width() - kListWidth)),
        float(area.height()));
}

void TKyMeasuresFrm::LoadTitles()
{
    odfTables->SetActive(true);
    TODFFile* table = odfTables->ODF();
    if (!odfTables->Active() || !table)
        return;
    // Updates are held back while rows are added. The early return stands before this line, so a
    // table that does not open cannot leave them switched off.
    List->ListModel()->SetEnableUpdated(false);
    const std::uint32_t count = table->Reccount();
    // Record 1 is left out of the list, and a table with fewer than two records adds no rows.
    for (std::uint32_t r = 2; r <= count; ++r) {
        table->Go(r);
        List->AddItem(table->GetStringValue(u"Title"), false);
    }
    List->ListModel()->SetEnableUpdated(true);
    odfTables->SetActive(false);
}

void TKyMeasuresFrm::ListChanged()
{
    const int row = List->ItemIndex();
    if (row < 0)
        return;
    odfTables->SetActive(true);
    TODFFile* table = odfTables->ODF();
    if (!odfTables->Active() || !table)
        return;
    // Row 3 reads record 5. This must change together with the first record in LoadTitles, or
    // titles and pictures no longer match.
    const std::uint32_t record = std::uint32_t(row) + 2;
    if (record <= table->Reccount()) {
        table->Go(record);
        std::uint32_t size = 0;
        const QByteArray block = table->ReadFromMemo(u"Contents", size);
        // An empty memo leaves the table on show as it was. One that does not read leaves the
        // picture empty, which is all the page can show of it; the list still leads elsewhere.
        if (!block.isEmpty())
            (void)Content->SetDataBuffer(std::as_bytes(std::span(block.constData(), std::size_t(block.size()))));
    }
    odfTables->SetActive(false);
}
