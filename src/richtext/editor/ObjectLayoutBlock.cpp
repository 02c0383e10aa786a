/*
 * Builds the controls that edit how an object sits in the text: floating, side, wrapping, margins
 * and size. Data makes a round trip: ShowInfo copies an object's record into the controls, and
 * WriteInfo copies them back into a record the caller supplies. The block's kind decides which
 * controls exist, and those left out stay null, which the code tests before it uses them.
 * Switches, buttons and margin boxes report to Changed, which passes the news to the owner's
 * OnChange. The size and position page wraps a block of the Position kind and adds width and
 * height.
 */
#include "richtext/editor/ObjectLayoutBlock.h"

#include "controls/AdvSpinBox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DialogLook.h"
#include "controls/FxLabel.h"
#include "richtext/editor/FEPublicResources.h"
#include "platform/Rounding.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/ObjectInfo.h"

namespace {

constexpr float kRow = 34;

} // namespace

// Starts from a zeroed record, so fields not set here are zero. Layout 0 is the value the block
// shows as Left.
TObjectInfo NewFloatingObjectInfo(std::uint16_t style, std::uint32_t size)
{
    TObjectInfo info = ZeroObjectInfo();
    info.oiStyle = style;
    info.oiSize = size;
    info.oiFloated = true;
    info.oiWrapText = true;
    info.oiLayout = 0;
    info.oiMargins = TObjectMargins {};
    return info;
}

TCharFormat NewObjectCharFormat(std::int16_t height)
{
    TCharFormat f;
    f.SetFaceName(u"Times New Roman");
    f.ftHeight = height;
    f.ftShadColor = 0x808080;
    f.ftScale = 100;
    return f;
}

// The switch starts where the caption's width ends: x 0 and a caption width of 110 put it at 110.
// label may be null when the caller has no use for the caption.
TDexSwitch* MakeObjectSwitch(
    QWidget* parent, const QString& caption, float x, float y, float captionWidth, TFxLabel** label)
{
    TFxLabel* made = dialoglook::MakeCaption(parent, caption, QRectF(x, y, captionWidth, 26));
    if (label)
        *label = made;
    auto* sw = new TDexSwitch(parent);
    sw->SetImage(FEPublicResources()->dexSwitch);
    sw->SetBounds(x + captionWidth, y + 1, 44, 24);
    return sw;
}

TAdvSpinBox* MakeObjectSpinBox(QWidget* parent, const QRectF& bounds, double min, double max, double value)
{
    auto* box = new TAdvSpinBox(parent);
    dialoglook::StyleSpinBox(*box);
    // The range goes in before the value, so that the value meets its own limits and not the box's
    // initial ones.
    box->SetMin(min);
    box->SetMax(max);
    box->SetValue(value);
    box->setGeometry(bounds.toRect());
    return box;
}

// Stacks the groups from the top, with y as the running height, and ends up as tall as its kind
// needs. With rows of 34, Floating takes 34 + 68 + 102 = 204, Position 170 and MarginsOnly 102.
// The positions are fixed here: hiding a group later doesn't move the ones below it.
TObjectLayoutBlock::TObjectLayoutBlock(QWidget* parent, QPointF at, TLayoutBlockKind kind, const QString& group)
    : QWidget(parent)
    , FKind(kind)
{
    float y = 0;
    if (kind == TLayoutBlockKind::Floating) {
        FFloating = MakeObjectSwitch(this, QStringLiteral("Floating:"), 0, y);
        FFloating->setObjectName(QStringLiteral("ckFloating"));
        y += kRow;
    }
    if (kind != TLayoutBlockKind::MarginsOnly) {
        FFloatOptions = new QWidget(this);
        FFloatOptions->setObjectName(QStringLiteral("ltFloatOptions"));
        FFloatOptions->setGeometry(0, int(y), int(BlockWidth), int(2 * kRow));
        dialoglook::MakeCaption(FFloatOptions, QStringLiteral("Align:"), QRectF(0, 0, 110, 26));
        FLeft = dialoglook::MakeGroupButton(FFloatOptions, QStringLiteral("Left"), group, QRectF(110, 0, 80, 28));
        FRight = dialoglook::MakeGroupButton(FFloatOptions, QStringLiteral("Right"), group, QRectF(194, 0, 80, 28));
        FWrap = MakeObjectSwitch(FFloatOptions, QStringLiteral("Wrap text:"), 0, kRow);
        FWrap->setObjectName(QStringLiteral("ckWrap"));
        FLeft->OnClick = [this](TControl*) { Changed(); };
        FRight->OnClick = [this](TControl*) { Changed(); };
        FWrap->OnChange = [this](TDexSwitch*) {
            UpdateVisibility();
            Changed();
        };
        y += 2 * kRow;
    }
    if (FFloating)
        FFloating->OnChange = [this](TDexSwitch*) {
            UpdateVisibility();
            Changed();
        };

    FMargins = new QWidget(this);
    FMargins->setObjectName(QStringLiteral("MarginBlock"));
    FMargins->setGeometry(0, int(y), int(BlockWidth), int(kRow + 2 * kRow));
    dialoglook::MakeCaption(FMargins, QStringLiteral("~BMargins~b (points)"), QRectF(0, 0, BlockWidth, 26));
    const QString names[] = { QStringLiteral("Left:"), QStringLiteral("Top:"), QStringLiteral("Right:"),
        QStringLiteral("Bottom:") };
    // Two boxes to a row: i = 3 gives x 156 and top 68, the lower right one. The order left, top,
    // right, bottom is also the index order that ShowInfo and WriteMargins rely on, so the three
    // must change together.
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2) * 156.0f;
        const float top = kRow + float(i / 2) * kRow;
        dialoglook::MakeCaption(FMargins, names[i], QRectF(x, top, 66, 26));
        FMargin[std::size_t(i)] = MakeObjectSpinBox(FMargins, QRectF(x + 68, top, 72, 28), 0, 100, 2);
        FMargin[std::size_t(i)]->OnChange = [this](TAdvSpinBox*) { Changed(); };
    }
    y += 3 * kRow;
    setGeometry(int(at.x()), int(at.y()), int(BlockWidth), int(y));
    // The starting state is set only now because the wrap switch's handler runs UpdateVisibility,
    // which needs FMargins to exist.
    if (FWrap)
        FWrap->SetChecked(true);
    if (FLeft)
        FLeft->SetIsPressed(true);
    UpdateVisibility();
}

void TObjectLayoutBlock::ShowInfo(const TObjectInfo& info)
{
    if (FFloating)
        FFloating->SetChecked(info.oiFloated);
    if (FWrap)
        FWrap->SetChecked(info.oiWrapText);
    if (FLeft) {
        // A layout above 1 is neither left nor right, so a Position block shows no side for it.
        // The other kind with these buttons shows Left for anything but 1: layout 2 presses Left
        // there.
        if (FKind == TLayoutBlockKind::Position && info.oiLayout > 1) {
            FLeft->SetIsPressed(false);
            FRight->SetIsPressed(false);
        } else {
            (info.oiLayout == 1 ? FRight : FLeft)->SetIsPressed(true);
        }
    }
    const double m[] = { info.oiMargins.omLeft, info.oiMargins.omTop, info.oiMargins.omRight, info.oiMargins.omBottom };
    for (int i = 0; i < 4; ++i)
        FMargin[std::size_t(i)]->SetValue(m[i]);
    UpdateVisibility();
}

void TObjectLayoutBlock::WriteMargins(TObjectInfo& info) const
{
    info.oiMargins.omLeft = FMargin[0]->Value();
    info.oiMargins.omTop = FMargin[1]->Value();
    info.oiMargins.omRight = FMargin[2]->Value();
    info.oiMargins.omBottom = FMargin[3]->Value();
}

// Fields that have no control in this kind keep the caller's values, so a MarginsOnly block
// changes nothing but the margins. Margins are written even while their group is hidden.
void TObjectLayoutBlock::WriteInfo(TObjectInfo& info) const
{
    WriteMargins(info);
    if (FFloating)
        info.oiFloated = FFloating->Checked();
    if (FWrap)
        info.oiWrapText = FWrap->Checked();
    if (FLeft)
        info.oiLayout = FLeft->IsPressed() ? 0 : 1;
}

void TObjectLayoutBlock::SetMarginsFollowWrap(bool value)
{
    FMarginsFollowWrap = value;
    UpdateVisibility();
}

// A block without a floating switch counts as floating. A Floating block shows its margins only
// with both floating and wrap on; a Position block hides them only when FMarginsFollowWrap is set
// and wrap is off; a MarginsOnly block always shows them. FWrap exists in both kinds that read it
// here.
void TObjectLayoutBlock::UpdateVisibility()
{
    const bool floating = !FFloating || FFloating->Checked();
    if (FFloatOptions)
        FFloatOptions->setVisible(floating);
    bool margins = true;
    if (FKind == TLayoutBlockKind::Floating)
        margins = floating && FWrap->Checked();
    else if (FKind == TLayoutBlockKind::Position && FMarginsFollowWrap)
        margins = FWrap->Checked();
    FMargins->setVisible(margins);
}

void TObjectLayoutBlock::Changed()
{
    if (OnChange)
        OnChange();
}

TSizePositionPage::TSizePositionPage(QWidget* parent, const QRectF& bounds)
    : QWidget(parent)
{
    setGeometry(bounds.toRect());
    dialoglook::MakeCaption(this, QStringLiteral("~BSize"), QRectF(8, 0, 200, 26));
    dialoglook::MakeCaption(this, QStringLiteral("Width:"), QRectF(8, kRow, 70, 26));
    FWidth = MakeObjectSpinBox(this, QRectF(80, kRow, 96, 28), 50, 500, 120);
    dialoglook::MakeCaption(this, QStringLiteral("Height:"), QRectF(196, kRow, 70, 26));
    FHeight = MakeObjectSpinBox(this, QRectF(268, kRow, 96, 28), 20, 500, 60);
    dialoglook::MakeCaption(this, QStringLiteral("~BPosition"), QRectF(8, 2.5f * kRow, 200, 26));
    // The block starts at 3.5 * 34 = 119 and is 170 tall, so the page needs a height of 289 to
    // show all of it.
    FBlock = new TObjectLayoutBlock(this, QPointF(8, 3.5f * kRow), TLayoutBlockKind::Position, QStringLiteral("grAlign"));
}

void TSizePositionPage::ShowInfo(const TObjectInfo& info)
{
    FBlock->ShowInfo(info);
    FWidth->SetValue(info.oiWidth);
    FHeight->SetValue(info.oiHeight);
}

// The result is always a floating object with no ID text, link or data. Values the caller had in
// those fields are overwritten, so they have to be set after this call. The floating flag is set
// here because a Position block has no switch for it.
void TSizePositionPage::WriteInfo(TObjectInfo& info) const
{
    info.SetIDText(QString());
    info.oiLink = false;
    info.oiFloated = true;
    info.oiWrapText = FBlock->ckWrap()->Checked();
    FBlock->WriteMargins(info);
    // The boxes stop at 500, so the rounded sizes fit the 16-bit fields.
    info.oiWidth = std::uint16_t(RoundHalfEven(FWidth->Value()));
    info.oiHeight = std::uint16_t(RoundHalfEven(FHeight->Value()));
    info.oiLayout = FBlock->cmdLeft()->IsPressed() ? 0 : 1;
    info.oiData = 0;
}
