/*
 * Builds two ten-button palettes on one widget and shows one at a time, so the visible palette is
 * itself the mode that IsSelectingMode reads back. MakePalette wires each button with its task
 * number, and a click runs through ButtonClick to the FOnTask callback. The selection palette's
 * pointer can change sides, and PlaceLayout must follow each such change to keep the buttons
 * inside the body.
 */
#include "richtext/editor/QuickToolFrm.h"

#include "controls/AdvPanel.h"
#include "controls/CalloutPanel.h"
#include "controls/DEXImage.h"
#include "controls/Theme.h"
#include "richtext/editor/FEPublicResources.h"

#include <QPainter>

namespace {

// With these sizes the block is 5 * 40 + 6 * 4 = 224 wide and 2 * 40 + 3 * 4 = 92 high, a gap
// lying on both outer edges too.
constexpr float kButton = 40;
constexpr float kGap = 4;
constexpr int kPerRow = 5;
// The glyph inside its button.
constexpr float kGlyph = 30;

// The buttons' block: two rows of five.
constexpr float kBlockWidth = kPerRow * kButton + (kPerRow + 1) * kGap;
constexpr float kBlockHeight = 2 * kButton + 3 * kGap;

} // namespace

TFEQuickToolFrm::TFEQuickToolFrm(QWidget* AOwner)
    : QWidget(AOwner)
{
    setObjectName(QStringLiteral("FEQuickToolFrm"));
    FToolNormal = MakePalette(NormalTasks, FNormalButtons, nullptr);
    FToolNormal->setObjectName(QStringLiteral("ToolNormal"));
    FToolNormal->SetCalloutPosition(TCalloutPosition::Left);
    FToolSelected = MakePalette(SelectedTasks, FSelectedButtons, &FLayout1);
    FToolSelected->setObjectName(QStringLiteral("ToolSelected"));
    FToolSelected->SetCalloutPosition(TCalloutPosition::Bottom);
    // The pointer takes its room from the palette's bounds, so the normal palette grows in width
    // and the other in height. PlaceLayout comes after both the pointer side and the bounds are
    // set, because it reads the resulting body.
    const float reach = FToolNormal->CalloutLength();
    FToolNormal->SetBounds(0, 0, kBlockWidth + reach, kBlockHeight);
    FToolSelected->SetBounds(0, 0, kBlockWidth, kBlockHeight + reach);
    PlaceLayout();
    ShowNormal();
}

// A non-null layout both receives the button holder and marks the palette whose holder PlaceLayout
// positions later; with null the holder is placed here for good.
TCalloutPanel* TFEQuickToolFrm::MakePalette(
    const std::array<int, 10>& tasks, std::array<TAdvPanel*, 10>& buttons, QWidget** layout)
{
    auto* palette = new TCalloutPanel(this);
    palette->SetFillColor(theme::richtext::QuickToolsCallout.Argb());
    auto* holder = new QWidget(palette);
    holder->setGeometry(0, 0, int(kBlockWidth), int(kBlockHeight));
    if (layout)
        *layout = holder;
    // The normal palette's buttons sit right of its pointer; PlaceLayout moves the other's.
    if (!layout)
        holder->move(int(palette->CalloutLength()), 0);
    for (int i = 0; i < 10; ++i) {
        const int tag = tasks[std::size_t(i)];
        auto* button = new TAdvPanel(holder);
        button->SetFillColor(theme::richtext::QuickToolButton.Argb());
        button->SetXRadius(5);
        button->SetYRadius(5);
        // Index 7 gives column 2, row 1, hence x = 4 + 2 * 44 = 92 and y = 4 + 44 = 48.
        button->SetBounds(kGap + float(i % kPerRow) * (kButton + kGap), kGap + float(i / kPerRow) * (kButton + kGap),
            kButton, kButton);
        button->OnMouseDown = [button](TControl*, Qt::MouseButton, TShiftState, float, float) {
            button->SetFillColor(theme::richtext::QuickToolButtonDown.Argb());
        };
        button->OnMouseUp = [button](TControl*, Qt::MouseButton, TShiftState, float, float) {
            button->SetFillColor(theme::richtext::QuickToolButton.Argb());
        };
        // The panel paints itself first, or its fill would cover the glyph. The task number also
        // selects the image, so renumbering a task changes its picture.
        button->OnPaint = [button, tag](TControl*, QPainter& canvas, const QRectF&) {
            button->DoDefaultPaint(canvas);
            const float at = (kButton - kGlyph) / 2;
            FEPublicResources()->dexTools->DrawInRect(canvas, QRectF(at, at, kGlyph, kGlyph), 100, tag, 1, 1);
        };
        button->OnClick = [this, tag](TControl*) { ButtonClick(tag); };
        buttons[std::size_t(i)] = button;
    }
    return palette;
}

void TFEQuickToolFrm::PlaceLayout()
{
    const QRectF body = FToolSelected->BodyRect();
    FLayout1->move(int(body.left()), int(body.top()));
}

void TFEQuickToolFrm::ShowNormal()
{
    FToolSelected->hide();
    FToolNormal->show();
    resize(FToolNormal->size());
}

void TFEQuickToolFrm::ShowSelected()
{
    FToolNormal->hide();
    FToolSelected->show();
    resize(FToolSelected->size());
}

// Top and bottom pointers need the same height, so only the holder moves and the form keeps its
// size.
void TFEQuickToolFrm::SetToolPosition(bool ABelow)
{
    FToolSelected->SetCalloutPosition(ABelow ? TCalloutPosition::Top : TCalloutPosition::Bottom);
    PlaceLayout();
}

// Tests the explicit hide flag, not visibility, so the answer also holds while the form itself is
// not on screen.
bool TFEQuickToolFrm::IsSelectingMode() const { return !FToolSelected->isHidden(); }

void TFEQuickToolFrm::ButtonClick(int Tag)
{
    // Without a selection there is no block: the delete button clears the whole document.
    const int task = Tag == TaskDeleteBlock && !IsSelectingMode() ? TaskClearDocument : Tag;
    // Task 14 arrives as 144 from the normal palette and as 14 from the other; with no callback
    // set the click does nothing.
    if (FOnTask)
        FOnTask(this, task);
}
