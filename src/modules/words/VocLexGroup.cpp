#include "modules/words/VocLexGroup.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DEXBitmap.h"
#include "imaging/MemoTexts.h"
#include "modules/words/LexiconText.h"

#include <utility>

namespace {

constexpr std::uint32_t kFocusedFill = 0xFF60A272;
constexpr std::uint32_t kFill = 0xFF4E6E82;
constexpr int kIcon = 64;

TFxLabel* TileLabel(QWidget* parent, float points)
{
    auto* l = new TFxLabel(parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    l->SetFont(f);
    l->SetFontColor(0xFFFFFF);
    l->SetWordWrap(true);
    return l;
}

} // namespace

void PrepareLexGroupList(TOrvListControl& AList, TDEXImage* AKinds)
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(12.1);
    AList.SetFont(f);
    AList.SetUseFormatText(true);
    AList.SetShowNumber(true);
    AList.SetAutoNumbering(false);
    AList.SetIndent(38);
    AList.SetIcons(AKinds);
}

void FillLexGroupList(TOrvListControl& AList, TODFObj* ATable, int N)
{
    AList.ListModel()->SetEnableUpdated(false);
    AList.Clear();
    TODFFile* t = ATable && ATable->Active() ? ATable->ODF() : nullptr;
    if (t && N >= 1 && std::uint32_t(N) <= t->Reccount()) {
        t->Go(std::uint32_t(N));
        const std::int32_t from = t->GetFl(u"From");
        const std::int32_t to = t->GetFl(u"To");
        for (std::int32_t j = std::max(from, 1); j <= to && std::uint32_t(j) <= t->Reccount(); ++j) {
            t->Go(std::uint32_t(j));
            const std::int32_t pic = t->GetFl(u"PicID");
            const QString title = t->GetStringValue(u"SetOf");
            const QString desc = ReadMemoUnicodeText(ATable, j, QStringLiteral("Desc"));
            TOrvListItem* item = AList.AddItemData(LexGroupRowText(title, desc), j);
            item->Number = pic;
        }
    }
    AList.ListModel()->SetEnableUpdated(true);
}

TLexSubjectIcons::TLexSubjectIcons() = default;
TLexSubjectIcons::~TLexSubjectIcons() = default;

const TDEXBitmap* TLexSubjectIcons::Icon(TODFObj* ATable, int N)
{
    if (ATable != FTable) {
        FIcons.clear();
        FTable = ATable;
    }
    const auto it = FIcons.find(N);
    if (it != FIcons.end())
        return it->second.get();
    TODFFile* t = ATable && ATable->Active() ? ATable->ODF() : nullptr;
    auto icon = std::make_unique<TDEXBitmap>();
    if (!t || !icon->LoadFromMemo(t, N, QStringLiteral("Words")))
        icon.reset();
    return FIcons.emplace(N, std::move(icon)).first->second.get();
}

TKyVocLexGroupItem::TKyVocLexGroupItem(QWidget* AOwner)
    : QWidget(AOwner)
{
    resize(300, 400);
}

void TKyVocLexGroupItem::Realize()
{
    if (listGroup) {
        if (FStale)
            Fill();
        return;
    }
    panBackground = new TAdvPanel(this);
    panBackground->SetFillColor(kFill);
    panBackground->SetXRadius(6);
    panBackground->SetYRadius(6);
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panBackground->SetStroke(none);
    panBackground->OnResize = [this](TControl*) { PlaceDescription(); };
    cmdIcon = new TDexButton(panBackground);
    cmdIcon->SetOutline(false);
    cmdIcon->SetFill(false);
    cmdIcon->SetGlyphScale(1);
    cmdIcon->OnClick = [this](TControl*) {
        if (FIconClick)
            FIconClick(this);
        listGroup->setFocus();
    };
    lbTitle = TileLabel(panBackground, 12);
    lbDesc = TileLabel(panBackground, 10);
    lbDesc->SetFontColor(0xE0E8F0);
    listGroup = new TOrvListControl(panBackground);
    PrepareLexGroupList(*listGroup, FDexKinds);
    listGroup->SetTextColor(0x202020);
    // Rows take their text's height where no finger needs a larger one.
    listGroup->SetMinimumHeight(0);
    listGroup->SetCanFocus(true);
    listGroup->SetOnChanged([this](QObject*) {
        if (FGroupClick)
            FGroupClick(this);
    });
    listGroup->OnEnter = [this](TControl*) { listGroupEnter(); };
    listGroup->OnExit = [this](TControl*) { listGroupExit(); };
    resizeEvent(nullptr);
    for (QWidget* w : { static_cast<QWidget*>(panBackground), static_cast<QWidget*>(cmdIcon),
             static_cast<QWidget*>(lbTitle), static_cast<QWidget*>(lbDesc), static_cast<QWidget*>(listGroup) })
        w->show();
    Fill();
}

TKyVocLexGroupItem::~TKyVocLexGroupItem()
{
    FDexKinds = nullptr;
    odfLexicon = nullptr;
}

void TKyVocLexGroupItem::SetDexKinds(TDEXImage* Value)
{
    FDexKinds = Value;
    if (listGroup)
        listGroup->SetIcons(Value);
}

void TKyVocLexGroupItem::SetGroup(TODFObj* ATable, int N)
{
    odfLexicon = ATable;
    SubjectIndex = N;
    FStale = true;
}

void TKyVocLexGroupItem::Fill()
{
    FStale = false;
    // Emptying a kept list drops its selection: no click of the user's.
    const auto click = std::exchange(FGroupClick, nullptr);
    FillControls();
    FGroupClick = click;
}

void TKyVocLexGroupItem::FillControls()
{
    // A kept tile shows nothing of its last subject.
    panBackground->SetFillColor(listGroup->hasFocus() ? kFocusedFill : kFill);
    TODFFile* t = odfLexicon && odfLexicon->Active() ? odfLexicon->ODF() : nullptr;
    const int N = SubjectIndex;
    if (!t || N < 1 || std::uint32_t(N) > t->Reccount()) {
        lbTitle->SetText({});
        lbDesc->SetText({});
        const TDEXBitmap none;
        cmdIcon->SetGlyph(&none);
        listGroup->Clear();
        return;
    }
    t->Go(std::uint32_t(N));
    lbTitle->SetText(QStringLiteral("~B") + t->GetStringValue(u"SetOf").trimmed() + QStringLiteral("~b"));
    PlaceDescription();
    lbDesc->SetText(ReadMemoUnicodeText(odfLexicon, N, QStringLiteral("Desc")).trimmed());
    LoadGroups(N);
}

void TKyVocLexGroupItem::LoadGroups(int N)
{
    SubjectIndex = N;
    TODFFile* t = odfLexicon && odfLexicon->Active() ? odfLexicon->ODF() : nullptr;
    if (!t || !listGroup)
        return;
    const TDEXBitmap none;
    TDEXBitmap own;
    const TDEXBitmap* icon = FIcons ? FIcons->Icon(odfLexicon, N) : (own.LoadFromMemo(t, N, QStringLiteral("Words")) ? &own : nullptr);
    // A subject without an icon shows none, not the last subject's.
    cmdIcon->SetGlyph(icon ? icon : &none);
    FillLexGroupList(*listGroup, odfLexicon, N);
}

void TKyVocLexGroupItem::PlaceDescription()
{
    if (!lbTitle)
        return;
    const int textLeft = 8 + kIcon + 8;
    const int w = std::max(0, panBackground->width() - textLeft - 8);
    lbTitle->setGeometry(textLeft, 8, w, 40);
    const int titleHeight = lbTitle->Text().isEmpty() ? 0 : int(lbTitle->GetTextSize().height());
    const int top = lbTitle->y() + titleHeight - 2;
    lbDesc->setGeometry(textLeft, top, w, std::max(0, 8 + kIcon + 16 - top));
}

void TKyVocLexGroupItem::resizeEvent(QResizeEvent*)
{
    if (!panBackground)
        return;
    panBackground->setGeometry(4, 0, std::max(0, width() - 8), height());
    cmdIcon->setGeometry(8, 8, kIcon, kIcon);
    const int top = 8 + kIcon + 16;
    listGroup->setGeometry(6, top, std::max(0, panBackground->width() - 12), std::max(0, panBackground->height() - top - 6));
    PlaceDescription();
}

void TKyVocLexGroupItem::listGroupEnter()
{
    panBackground->SetFillColor(kFocusedFill);
}

void TKyVocLexGroupItem::listGroupExit()
{
    panBackground->SetFillColor(kFill);
}
