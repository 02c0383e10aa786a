#include "modules/words/VocLexGroup.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DFLabel.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/OrvListModel.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DEXBitmap.h"
#include "imaging/MemoTexts.h"
#include "modules/words/LexiconText.h"
#include "platform/ui/Control.h"

#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {


// The texts' colours on each fill, stored as the labels take them (blue-green-red).
struct TTileColours {
    std::uint32_t Title, Desc, Rows, Name, Gloss;
};
constexpr TTileColours kColours { theme::words::LexTitleInk.Stored(), theme::words::LexDescInk.Stored(),
    theme::words::LexRowsInk.Stored(), theme::words::LexNameInk.Stored(), theme::words::LexGlossInk.Stored() };
constexpr TTileColours kFocusedColours { theme::words::LexFocusedTitleInk.Stored(),
    theme::words::LexFocusedDescInk.Stored(), theme::words::LexFocusedRowsInk.Stored(), theme::words::LexFocusedNameInk.Stored(),
    theme::words::LexFocusedGlossInk.Stored() };
constexpr int kIcon = 64;
// The panel stands this far in from the tile's sides, its corners rounded with this radius.
constexpr int kMargin = 4;
constexpr int kRadius = 6;

TFxLabel* TileLabel(QWidget* parent, float points)
{
    auto* l = new TFxLabel(parent);
    // As the screen's other labels: twice the pixels only on a dense screen. A surface of twice
    // the size on a plain one is four times the text to draw, shrunk again at every paint.
    l->SetSurfaceScale(LabelScale());
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    l->SetFont(f);
    l->SetFontColor(theme::TextOnDark.Stored());
    l->SetWordWrap(true);
    return l;
}

TLexSubjectText ReadSubjectText(TODFObj* ATable, int N)
{
    TLexSubjectText text;
    TODFFile* t = ATable && ATable->Active() ? ATable->ODF() : nullptr;
    if (t && N >= 1 && std::uint32_t(N) <= t->Reccount()) {
        t->Go(std::uint32_t(N));
        text.Title = QStringLiteral("~B") + t->GetStringValue(u"SetOf").trimmed() + QStringLiteral("~b");
        text.Desc = ReadMemoUnicodeText(ATable, N, QStringLiteral("Desc")).trimmed();
        text.Rows = ReadLexGroupRows(ATable, N);
    }
    return text;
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

std::vector<TLexGroupRow> ReadLexGroupRows(TODFObj* ATable, int N)
{
    std::vector<TLexGroupRow> rows;
    TODFFile* t = ATable && ATable->Active() ? ATable->ODF() : nullptr;
    if (!t || N < 1 || std::uint32_t(N) > t->Reccount())
        return rows;
    t->Go(std::uint32_t(N));
    const std::int32_t from = t->GetFl(u"From");
    const std::int32_t to = t->GetFl(u"To");
    for (std::int32_t j = std::max(from, 1); j <= to && std::uint32_t(j) <= t->Reccount(); ++j) {
        t->Go(std::uint32_t(j));
        const std::int32_t pic = t->GetFl(u"PicID");
        const QString title = t->GetStringValue(u"SetOf");
        const QString desc = ReadMemoUnicodeText(ATable, j, QStringLiteral("Desc"));
        rows.push_back(TLexGroupRow { LexGroupRowText(title, desc), j, pic });
    }
    return rows;
}

void FillLexGroupList(TOrvListControl& AList, const std::vector<TLexGroupRow>& ARows)
{
    AList.ListModel()->SetEnableUpdated(false);
    AList.Clear();
    for (const TLexGroupRow& row : ARows)
        AList.AddItemData(row.Text, row.Record)->Number = row.Pic;
    AList.ListModel()->SetEnableUpdated(true);
}

void FillLexGroupList(TOrvListControl& AList, TODFObj* ATable, int N)
{
    FillLexGroupList(AList, ReadLexGroupRows(ATable, N));
}

TLexSubjects::TLexSubjects() = default;
TLexSubjects::~TLexSubjects() = default;

void TLexSubjects::Use(TODFObj* ATable)
{
    if (ATable != FTable) {
        FIcons.clear();
        FTexts.clear();
        FTable = ATable;
    }
}

const TLexSubjectText& TLexSubjects::Text(TODFObj* ATable, int N)
{
    Use(ATable);
    const auto it = FTexts.find(N);
    if (it != FTexts.end())
        return it->second;
    return FTexts.emplace(N, ReadSubjectText(ATable, N)).first->second;
}

const TDEXBitmap* TLexSubjects::Icon(TODFObj* ATable, int N)
{
    Use(ATable);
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
    // The group list takes the focus; a painted tile holds it for the list until it is made.
    setFocusPolicy(Qt::NoFocus);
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
    panBackground->SetXRadius(kRadius);
    panBackground->SetYRadius(kRadius);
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
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbDesc = TileLabel(panBackground, 10);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    listGroup = new TOrvListControl(panBackground);
    PrepareLexGroupList(*listGroup, FDexKinds);
    ShowFocusColours(false);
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
    // The list takes over the group and the focus the painted tile kept.
    ShowAs(FGroupIndex, FGroupSelected, false);
    if (hasFocus())
        listGroup->setFocus();
    setFocusPolicy(Qt::NoFocus);
}

void TKyVocLexGroupItem::Unrealize()
{
    // Taken back, the tile is no stop of the focus until it is in view again.
    setFocusPolicy(Qt::NoFocus);
    if (!listGroup)
        return;
    FGroupIndex = listGroup->ItemIndex();
    const TOrvListItem* row = listGroup->GetListItem(FGroupIndex);
    FGroupSelected = row && row->Selected();
    const bool focused = listGroup->hasFocus();
    FPressTarget = nullptr;
    TAdvPanel* panel = std::exchange(panBackground, nullptr);
    cmdIcon = nullptr;
    lbTitle = nullptr;
    lbDesc = nullptr;
    listGroup = nullptr;
    FStale = true;
    // The tile takes the focus before its list goes, so the list leaves it while it still stands.
    if (focused)
        setFocus();
    // The controls are all children of the panel.
    delete panel;
    update();
}

void TKyVocLexGroupItem::Reach()
{
    if (Realized()) {
        if (FStale)
            Realize();
        return;
    }
    // A tile once in view takes the focus by key, as its list did when it was made there.
    setFocusPolicy(Qt::TabFocus);
}

void TKyVocLexGroupItem::ShowAs(int ARow, bool ASelected, bool AFocused)
{
    if (ARow >= 0) {
        const auto click = std::exchange(FGroupClick, nullptr);
        listGroup->SetItemIndex(ARow);
        if (!ASelected)
            listGroup->ClearSelection();
        FGroupClick = click;
    }
    ShowFocusColours(AFocused);
}

void TKyVocLexGroupItem::ShowFocusColours(bool AFocused)
{
    const TTileColours& c = AFocused ? kFocusedColours : kColours;
    panBackground->SetFillColor(AFocused ? theme::words::LexGroupFocused.Argb() : theme::words::LexGroup.Argb());
    lbTitle->SetFontColor(c.Title);
    lbDesc->SetFontColor(c.Desc);
    if (listGroup->SpecialMColor() == c.Name && listGroup->TextColor() == c.Rows)
        return;
    listGroup->SetSpecialMColor(c.Name);
    listGroup->SetSpecialNColor(c.Gloss);
    listGroup->SetTextColor(c.Rows);
    // The rows' pictures were drawn in the other colours.
    listGroup->ListModel()->ClearCaches();
    listGroup->update();
}

int TKyVocLexGroupItem::GroupCount() const
{
    TODFFile* t = odfLexicon && odfLexicon->Active() ? odfLexicon->ODF() : nullptr;
    if (!t || SubjectIndex < 1 || std::uint32_t(SubjectIndex) > t->Reccount())
        return 0;
    t->Go(std::uint32_t(SubjectIndex));
    const std::int64_t from = std::max<std::int32_t>(t->GetFl(u"From"), 1);
    const std::int64_t to = std::min<std::int64_t>(t->GetFl(u"To"), t->Reccount());
    return int(std::max<std::int64_t>(0, to - from + 1));
}

int TKyVocLexGroupItem::GroupIndex() const { return listGroup ? listGroup->ItemIndex() : FGroupIndex; }

void TKyVocLexGroupItem::SetGroupIndex(int ARow)
{
    ARow = std::max(ARow, -1);
    if (listGroup) {
        const auto click = std::exchange(FGroupClick, nullptr);
        listGroup->SetItemIndex(ARow);
        FGroupClick = click;
        return;
    }
    // As the list: a row past the last and the current row change nothing.
    if (ARow == FGroupIndex || ARow >= GroupCount())
        return;
    FGroupIndex = ARow;
    FGroupSelected = ARow >= 0;
    update();
}

int TKyVocLexGroupItem::GroupRecord(int ARow) const
{
    if (listGroup)
        return ARow >= 0 && ARow < listGroup->Count() ? listGroup->GetItemData(ARow) : 0;
    if (ARow < 0 || ARow >= GroupCount())
        return 0;
    // GroupCount left the table on the subject.
    return std::max<std::int32_t>(odfLexicon->ODF()->GetFl(u"From"), 1) + ARow;
}

void TKyVocLexGroupItem::ClearGroupSelection()
{
    if (listGroup) {
        listGroup->ClearSelection();
        return;
    }
    if (FGroupSelected) {
        FGroupSelected = false;
        update();
    }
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
    // A kept tile shows no group of its last subject.
    FGroupIndex = -1;
    FGroupSelected = false;
    if (!Realized())
        update();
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
    ShowFocusColours(listGroup->hasFocus());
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
    TLexSubjectText own;
    const TLexSubjectText& text = FSubjects ? FSubjects->Text(odfLexicon, N) : (own = ReadSubjectText(odfLexicon, N));
    lbTitle->SetText(text.Title);
    PlaceDescription();
    lbDesc->SetText(text.Desc);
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
    const TDEXBitmap* icon
        = FSubjects ? FSubjects->Icon(odfLexicon, N) : (own.LoadFromMemo(t, N, QStringLiteral("Words")) ? &own : nullptr);
    // A subject without an icon shows none, not the last subject's.
    cmdIcon->SetGlyph(icon ? icon : &none);
    if (FSubjects)
        FillLexGroupList(*listGroup, FSubjects->Text(odfLexicon, N).Rows);
    else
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
    panBackground->setGeometry(kMargin, 0, std::max(0, width() - 2 * kMargin), height());
    cmdIcon->setGeometry(8, 8, kIcon, kIcon);
    const int top = 8 + kIcon + 16;
    listGroup->setGeometry(6, top, std::max(0, panBackground->width() - 12), std::max(0, panBackground->height() - top - 6));
    PlaceDescription();
}

void TKyVocLexGroupItem::listGroupEnter()
{
    ShowFocusColours(true);
}

void TKyVocLexGroupItem::listGroupExit()
{
    // A list let go of by Unrealize has no panel any more.
    if (panBackground)
        ShowFocusColours(false);
}

void TKyVocLexGroupItem::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!FPictures)
        Realize();
}

void TKyVocLexGroupItem::paintEvent(QPaintEvent*)
{
    if (Realized() || !FPictures || !odfLexicon)
        return;
    // The controls of a realized tile are drawn at their form's opacity; so is their picture.
    qreal opacity = 1;
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (const auto* control = dynamic_cast<const TControl*>(w)) {
            opacity = control->AbsoluteOpacity();
            break;
        }
    }
    FPictures->Paint(*this, opacity, odfLexicon,
        { SubjectIndex, size(), devicePixelRatioF(), FGroupIndex, FGroupSelected, hasFocus() });
}

void TKyVocLexGroupItem::enterEvent(QEnterEvent* event)
{
    // Made before the pointer can press, so hover and press reach the controls themselves.
    Realize();
    QWidget::enterEvent(event);
}

void TKyVocLexGroupItem::focusInEvent(QFocusEvent* event)
{
    // A painted tile shows the focus itself; a key or the pointer makes its controls.
    if (listGroup)
        listGroup->setFocus(event->reason());
    else
        update();
}

void TKyVocLexGroupItem::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TKyVocLexGroupItem::keyPressEvent(QKeyEvent* event)
{
    if (listGroup) {
        QWidget::keyPressEvent(event);
        return;
    }
    Realize();
    // Sent on from the list, the key goes up to the row as it would from a realized tile.
    QCoreApplication::sendEvent(listGroup, event);
    event->accept();
}

bool TKyVocLexGroupItem::ForwardToControl(QMouseEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press) {
        Realize();
        FPressTarget = childAt(event->position().toPoint());
    }
    QWidget* target = FPressTarget.data();
    if (!target)
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        FPressTarget = nullptr;
    QMouseEvent copy(event->type(), target->mapFrom(this, event->position()), event->scenePosition(),
        event->globalPosition(), event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    // The copy went up from the control as far as it was wanted; the original goes no further.
    QCoreApplication::sendEvent(target, &copy);
    event->accept();
    return true;
}

void TKyVocLexGroupItem::mousePressEvent(QMouseEvent* event)
{
    if (Realized() || !ForwardToControl(event))
        QWidget::mousePressEvent(event);
}

void TKyVocLexGroupItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (Realized() || !ForwardToControl(event))
        QWidget::mouseDoubleClickEvent(event);
}

void TKyVocLexGroupItem::mouseMoveEvent(QMouseEvent* event)
{
    // A control that grabbed the pointer took the release itself.
    if (event->buttons() == Qt::NoButton)
        FPressTarget = nullptr;
    if (!FPressTarget || !ForwardToControl(event))
        QWidget::mouseMoveEvent(event);
}

void TKyVocLexGroupItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FPressTarget || !ForwardToControl(event))
        QWidget::mouseReleaseEvent(event);
}

void TKyVocLexGroupItem::wheelEvent(QWheelEvent* event)
{
    if (Realized()) {
        QWidget::wheelEvent(event);
        return;
    }
    Realize();
    QWidget* target = childAt(event->position().toPoint());
    if (!target) {
        event->ignore();
        return;
    }
    QWheelEvent copy(target->mapFrom(this, event->position()), event->globalPosition(), event->pixelDelta(),
        event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source(),
        event->pointingDevice());
    QCoreApplication::sendEvent(target, &copy);
    event->accept();
}

void TKyVocLexGroupItem::SetKeepPictures(bool Value)
{
    Realize();
    listGroup->ListModel()->SetKeepRowPictures(Value);
    lbTitle->SetKeepSurface(Value);
    lbDesc->SetKeepSurface(Value);
}

TLexTilePictures::TLexTilePictures(TDEXImage* AKinds, TLexSubjects* ASubjects)
    : FStamp(std::make_unique<TKyVocLexGroupItem>())
{
    FStamp->SetDexKinds(AKinds);
    FStamp->SetSubjects(ASubjects);
}

TLexTilePictures::~TLexTilePictures() = default;

std::size_t TLexTilePictures::TLookHash::operator()(const TLook& ALook) const
{
    return qHashMulti(0, ALook.N, ALook.Size, ALook.Dpr, ALook.Row, ALook.Selected, ALook.Focused);
}

void TLexTilePictures::Use(TODFObj* ATable)
{
    if (ATable == FTable)
        return;
    FEntries.clear();
    FDrawnOnce.clear();
    FNotWorthKeeping.clear();
    FBytes = 0;
    FTable = ATable;
}

const QImage* TLexTilePictures::Reuse(const TLook& ALook)
{
    for (TEntry& e : FEntries) {
        if (e.Look == ALook) {
            e.Used = FClock;
            e.DrawnAgain = true;
            return &e.Image;
        }
    }
    return nullptr;
}

std::vector<TLexTilePictures::TEntry>::iterator TLexTilePictures::Oldest()
{
    return std::min_element(
        FEntries.begin(), FEntries.end(), [](const TEntry& a, const TEntry& b) { return a.Used < b.Used; });
}

bool TLexTilePictures::Keeps(const TLook& ALook) const
{
    return std::any_of(FEntries.begin(), FEntries.end(), [&ALook](const TEntry& e) { return e.Look == ALook; });
}

void TLexTilePictures::Remember(std::unordered_set<TLook, TLookHash>& ASet, const TLook& ALook)
{
    // A bound on what a long session remembers; forgetting only costs a picture made once more.
    if (ASet.size() >= LooksRemembered)
        ASet.clear();
    ASet.insert(ALook);
}

TKyVocLexGroupItem& TLexTilePictures::Stamp(TODFObj* ATable, const TLook& ALook)
{
    TKyVocLexGroupItem& stamp = *FStamp;
    stamp.SetGroup(ATable, ALook.N);
    if (stamp.size() != ALook.Size) {
        // The stamp is never shown, so its controls are placed here rather than by a resize event.
        stamp.resize(ALook.Size);
        stamp.resizeEvent(nullptr);
    }
    stamp.Realize();
    stamp.SetKeepPictures(false);
    stamp.ShowAs(ALook.Row, ALook.Selected, ALook.Focused);
    return stamp;
}

void TLexTilePictures::Paint(QWidget& ATile, qreal AOpacity, TODFObj* ATable, const TLook& ALook)
{
    Use(ATable);
    ++FClock;
    const QImage* picture = Reuse(ALook);
    if (!picture) {
        const bool worthKeeping = !FNotWorthKeeping.count(ALook);
        // Drawn straight, the controls would not fade with their form: a fading tile takes a picture.
        if (AOpacity < 1 || (worthKeeping && FDrawnOnce.erase(ALook))) {
            picture = &Make(ATable, ALook);
        } else {
            if (worthKeeping)
                Remember(FDrawnOnce, ALook);
            TKyVocLexGroupItem& stamp = Stamp(ATable, ALook);
            QPainter painter(&ATile);
            // The stamp's controls each draw at high quality. Set once here, before any clip, the
            // painter does not take up its clips again at every control that asks for it.
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            // The stamp's controls all draw through their paint, so they go straight onto the
            // tile's painter: no paint event and painter for each.
            TControl::PaintChildren(painter, stamp);
            return;
        }
    }
    QPainter painter(&ATile);
    painter.setOpacity(AOpacity);
    painter.drawImage(QPointF(0, 0), *picture);
}

const QImage& TLexTilePictures::Picture(TODFObj* ATable, const TLook& ALook)
{
    Use(ATable);
    ++FClock;
    if (const QImage* picture = Reuse(ALook))
        return *picture;
    return Make(ATable, ALook);
}

const QImage& TLexTilePictures::Make(TODFObj* ATable, const TLook& ALook)
{
    TKyVocLexGroupItem& stamp = Stamp(ATable, ALook);
    QImage image = Blank(ALook.Size, ALook.Dpr);
    stamp.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const qsizetype bytes = image.sizeInBytes();
    if (bytes > Budget) {
        // Larger than all the pictures together may be: drawn for this paint and not kept.
        FUnkept = std::move(image);
        return FUnkept;
    }
    while (!FEntries.empty() && FBytes + bytes > Budget)
        Retire(Oldest());
    FBytes += bytes;
    FEntries.push_back(TEntry { ALook, FClock, false, std::move(image) });
    return FEntries.back().Image;
}

QImage TLexTilePictures::Retire(std::vector<TEntry>::iterator AEntry)
{
    if (!AEntry->DrawnAgain)
        Remember(FNotWorthKeeping, AEntry->Look);
    FBytes -= AEntry->Image.sizeInBytes();
    QImage image = std::move(AEntry->Image);
    FEntries.erase(AEntry);
    return image;
}

QImage TLexTilePictures::Blank(QSize ASize, qreal ADpr)
{
    const QSize pixels = ASize * ADpr;
    QImage image;
    const qsizetype bytes = qsizetype(pixels.width()) * pixels.height() * 4;
    if (FBytes + bytes > Budget && !FEntries.empty()) {
        // The picture that would go first lends its buffer: no fresh pages to fault in.
        const auto oldest = Oldest();
        if (oldest->Image.size() == pixels && oldest->Image.isDetached())
            image = Retire(oldest);
    }
    if (image.isNull()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    } else {
        // The panel paints every pixel within its rounded edges opaque (theme colours are), so only
        // the margin and the corners let the last picture show through.
        const int frame = int(std::ceil((kMargin + kRadius + 2) * ADpr));
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QColor clear(Qt::transparent);
        painter.fillRect(0, 0, pixels.width(), frame, clear);
        painter.fillRect(0, pixels.height() - frame, pixels.width(), frame, clear);
        painter.fillRect(0, 0, frame, pixels.height(), clear);
        painter.fillRect(pixels.width() - frame, 0, frame, pixels.height(), clear);
    }
    image.setDevicePixelRatio(ADpr);
    return image;
}
