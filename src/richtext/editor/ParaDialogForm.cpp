// The paragraph format dialog's form: six pages behind their buttons, the paragraph sketch, and
// OK and CANCEL.
#include "richtext/editor/ParaDialog.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/FxLabel.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "imaging/DibCanvas.h"
#include "richtext/editor/FEPublicResources.h"
#include "richtext/engine/LinePainter.h"

#include <QPainter>

#include <cmath>
#include <iterator>

namespace {

constexpr float kWidth = 780;
constexpr float kHeight = 500;
// The six pages share one area, 0 to 470 across and 84 to 434 down; the paragraph preview takes
// the space to the right of it.
constexpr float kPagesTop = 84;
constexpr float kPageWidth = 470;
constexpr float kPageHeight = 350;
constexpr float kRow = 34;

// Stored RGB colours (0x00BBGGRR) of the shading table, five rows of eight.
constexpr std::uint32_t kShadingColors[] = {
    0xFFFFFF, 0xF2F2F2, 0xD9D9D9, 0xBFBFBF, 0xA6A6A6, 0x808080, 0x595959, 0x000000,
    0xE6F0FF, 0xCCE5FF, 0xCCFFFF, 0xCCFFE5, 0xE5FFCC, 0xFFFFCC, 0xFFE5CC, 0xFFCCE5,
    0x9999FF, 0x99CCFF, 0x99FFFF, 0x99FF99, 0xFFFF99, 0xFFCC99, 0xFF9999, 0xFF99CC,
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00C000, 0xFFC000, 0xFF8000, 0xFF0000, 0x800080,
    0x000080, 0x004080, 0x008080, 0x006000, 0x806000, 0x800000, 0x400000, 0x400040,
};
// The row count is worked out from the table, 40 / 8 = 5, so the table has to keep whole rows: a
// partial last row would not be counted in the panel's height.
constexpr int kShadingColumns = 8;
constexpr float kShadingCell = 28;

// Leaves OnChange unset. Callers attach their handler afterwards, so setting the type, range and
// step here cannot reach it and write to the paragraph.
TAdvSpinBox* MakeSpin(QWidget* parent, const QRectF& r, double min, double max, double step, bool decimals)
{
    auto* box = new TAdvSpinBox(parent);
    dialoglook::StyleSpinBox(*box);
    box->SetDecimalDigits(2);
    box->SetValueType(decimals ? TNumValueType::Float : TNumValueType::Integer);
    box->SetMin(min);
    box->SetMax(max);
    box->SetIncrement(step);
    box->setGeometry(r.toRect());
    return box;
}

// The panel draws the frame and the list sits one pixel inside it on each side, so a 242 by 172
// frame holds a 240 by 170 list. The caller gets the list, not the panel.
TOrvListControl* MakeList(QWidget* parent, const QRectF& frame)
{
    TAdvPanel* box = dialoglook::MakePanel(parent, dialoglook::FieldFill, frame, AllSides);
    auto* list = new TOrvListControl(box);
    dialoglook::StyleList(*list);
    list->SetBounds(1, 1, float(frame.width()) - 2, float(frame.height()) - 2);
    return list;
}

TDexButton* MakeToggle(QWidget* parent, const QString& text, const QRectF& r)
{
    TDexButton* b = dialoglook::MakeButton(parent, text, r);
    TButtonTextSettings settings = b->TextSettings();
    settings.Size = 12;
    b->SetTextSettings(settings);
    // The button keeps its state between clicks, which the border handlers read through
    // IsPressed() to tell on from off.
    b->SetStaysPressed(true);
    return b;
}

} // namespace

// Creates the controls and their handlers but loads nothing from the paragraph. The page widgets
// have to exist before the page builders run, because each builder uses its page as the parent.
void TParaDialog::BuildForm()
{
    setFixedSize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BPARAGRAPH FORMAT~b"), kWidth, kHeight);
    const QString pages[] = { QStringLiteral("INDENTS"), QStringLiteral("SPACING"), QStringLiteral("SHADING"),
        QStringLiteral("BORDERS"), QStringLiteral("TABS"), QStringLiteral("BULLET") };
    // i is the caption index, the slot in both arrays and the TPage value at once, so the captions
    // must stay in TPage order. The lambda copies i, as the loop variable is gone when the click
    // comes.
    for (int i = 0; i < 6; ++i) {
        FPageButtons[std::size_t(i)] = dialoglook::MakeGroupButton(
            this, pages[i], QStringLiteral("grTabs"), QRectF(8 + 78 * float(i), 44, 74, 32));
        FPageButtons[std::size_t(i)]->OnClick = [this, i](TControl*) { ShowPage(TPage(i)); };
        // The pages get the same rectangle and lie on top of each other, so the page buttons go
        // through ShowPage() to switch between them.
        auto* page = new QWidget(this);
        page->setGeometry(0, int(kPagesTop), int(kPageWidth), int(kPageHeight));
        FPages[std::size_t(i)] = page;
    }
    BuildIndentsPage(FPages[pgIndents]);
    BuildSpacingPage(FPages[pgSpacing]);
    BuildShadingPage(FPages[pgShading]);
    BuildBordersPage(FPages[pgBorders]);
    BuildTabsPage(FPages[pgTabs]);
    BuildBulletPage(FPages[pgBullet]);

    dialoglook::MakeCaption(this, QStringLiteral("~BPreview"), QRectF(kPageWidth + 12, 84, 200, 24));
    // The left edge is 482 and the width 780 - 470 - 20 = 290, so the panel ends at 772, in line
    // with the right edge of the OK button.
    FPreview = dialoglook::MakePanel(this, dialoglook::FormFill, QRectF(kPageWidth + 12, 112, kWidth - kPageWidth - 20, 260));
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->OnPaint = [this](TControl*, QPainter& canvas, const QRectF&) {
        PaintParagraphSketch(canvas, QRectF(0, 0, FPreview->Width(), FPreview->Height()));
    };

    // Both buttons are placed from the right edge: CANCEL covers 584 to 673 and OK 683 to 772.
    // Their parent is the strip returned by MakeFrame(), not the dialog itself.
    FCmdCancel = dialoglook::MakeButton(strip, QStringLiteral("CANCEL"), QRectF(kWidth - 196, 7, 89, 44));
    FCmdOK = dialoglook::MakeButton(strip, QStringLiteral("OK"), QRectF(kWidth - 97, 7, 89, 44));
    FCmdOK->OnClick = [this](TControl*) { cmdOKClick(); };
    FCmdCancel->OnClick = [this](TControl*) { cmdCancelClick(); };
}

// The fields are in inches with steps of 0.1. The left indent may go down to -10 while the right
// one stops at 0; the "At" field has the same range as the left indent.
void TParaDialog::BuildIndentsPage(QWidget* page)
{
    dialoglook::MakeCaption(page, QStringLiteral("Left:"), QRectF(8, 8, 80, 28));
    FEdLeft = MakeSpin(page, QRectF(96, 8, 110, 28), -10, 5, 0.1, true);
    dialoglook::MakeCaption(page, QStringLiteral("inches"), QRectF(214, 8, 80, 28));
    dialoglook::MakeCaption(page, QStringLiteral("Right:"), QRectF(8, 8 + kRow, 80, 28));
    FEdRight = MakeSpin(page, QRectF(96, 8 + kRow, 110, 28), 0, 5, 0.1, true);
    dialoglook::MakeCaption(page, QStringLiteral("inches"), QRectF(214, 8 + kRow, 80, 28));
    FEdLeft->OnChange = [this](TAdvSpinBox*) { edLeftChange(); };
    FEdRight->OnChange = [this](TAdvSpinBox*) { edRightChange(); };

    dialoglook::MakeCaption(page, QStringLiteral("~B Special"), QRectF(8, 84, 200, 26));
    const QString special[] = { QStringLiteral("(none)"), QStringLiteral("First line"), QStringLiteral("Hanging") };
    // The button index is what SpecialClick() receives: 0 for none, 1 for first line, 2 for
    // hanging. Reordering the captions would change what a click means.
    for (int i = 0; i < 3; ++i) {
        FSpecial[std::size_t(i)] = dialoglook::MakeGroupButton(
            page, special[i], QStringLiteral("grSpecial"), QRectF(8 + 112 * float(i), 114, 108, 32));
        FSpecial[std::size_t(i)]->OnClick = [this, i](TControl*) { SpecialClick(i); };
    }
    // This caption and its unit are kept in members, unlike the fixed captions above, so they can
    // still be reached after the page is built.
    FLbSpecAt = dialoglook::MakeCaption(page, QStringLiteral("At:"), QRectF(8, 154, 80, 28));
    FEdSpecAt = MakeSpin(page, QRectF(96, 154, 110, 28), -10, 5, 0.1, true);
    FLbSpecUnit = dialoglook::MakeCaption(page, QStringLiteral("inches"), QRectF(214, 154, 80, 28));
    FEdSpecAt->OnChange = [this](TAdvSpinBox*) { edSpecAtChange(); };

    dialoglook::MakeCaption(page, QStringLiteral("~BAlignment"), QRectF(8, 200, 200, 26));
    const QString align[] = { QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
        QStringLiteral("Justify") };
    for (int i = 0; i < 4; ++i) {
        FAlign[std::size_t(i)] = dialoglook::MakeGroupButton(
            page, align[i], QStringLiteral("grAlign"), QRectF(8 + 96 * float(i), 230, 92, 32));
        // ptAlign takes the button index as it is: 0 left, 1 center, 2 right, 3 justify. The
        // FEnableUpdate test keeps a change made while the controls are being filled from being
        // stored as an edit.
        FAlign[std::size_t(i)]->OnClick = [this, i](TControl*) {
            if (!FEnableUpdate)
                return;
            FPara.ptAlign = std::uint8_t(i);
            Changed();
        };
    }
}

// The two distances are rounded to whole points and stored at once. Their minimum of 0 matters:
// the fields are written as unsigned 16-bit values, where -6 would turn into 65530.
void TParaDialog::BuildSpacingPage(QWidget* page)
{
    dialoglook::MakeCaption(page, QStringLiteral("Before:"), QRectF(8, 8, 80, 28));
    FEdBefore = MakeSpin(page, QRectF(96, 8, 110, 28), 0, 36, 6, false);
    dialoglook::MakeCaption(page, QStringLiteral("points"), QRectF(214, 8, 80, 28));
    dialoglook::MakeCaption(page, QStringLiteral("After:"), QRectF(8, 8 + kRow, 80, 28));
    FEdAfter = MakeSpin(page, QRectF(96, 8 + kRow, 110, 28), 0, 36, 6, false);
    dialoglook::MakeCaption(page, QStringLiteral("points"), QRectF(214, 8 + kRow, 80, 28));
    FEdBefore->OnChange = [this](TAdvSpinBox* box) {
        if (!FEnableUpdate)
            return;
        FPara.ptBefore = std::uint16_t(std::lround(box->Value()));
        Changed();
    };
    FEdAfter->OnChange = [this](TAdvSpinBox* box) {
        if (!FEnableUpdate)
            return;
        FPara.ptAfter = std::uint16_t(std::lround(box->Value()));
        Changed();
    };

    dialoglook::MakeCaption(page, QStringLiteral("~BLine spacing"), QRectF(8, 84, 200, 26));
    // The height allows 24 for each of the six entries plus 8, 152 in all; a further entry needs
    // the factor raised.
    FListLineSpacing = MakeList(page, QRectF(8, 112, 200, 6 * 24 + 8));
    FListLineSpacing->SetStringItems({ QStringLiteral("Single"), QStringLiteral("1.5 line"), QStringLiteral("Double"),
        QStringLiteral("At least..."), QStringLiteral("Exact..."), QStringLiteral("Multiple") });
    FListLineSpacing->SetOnChanged([this](QObject*) { listLineSpacingChanged(); });
    FLbLineAt = dialoglook::MakeCaption(page, QStringLiteral("At least:"), QRectF(220, 112, 110, 28));
    FEdLineAt = MakeSpin(page, QRectF(220, 144, 110, 28), 6, 72, 1, false);
    FLbLineUnit = dialoglook::MakeCaption(page, QStringLiteral("points"), QRectF(338, 144, 80, 28));
    FEdLineAt->OnChange = [this](TAdvSpinBox*) { edLineAtChange(); };
}

void TParaDialog::BuildShadingPage(QWidget* page)
{
    const int rows = int(std::size(kShadingColors)) / kShadingColumns;
    // The extra 2 leaves a margin of one pixel all round: 8 * 28 + 2 = 226 wide and 5 * 28 + 2 =
    // 142 high.
    FTableShading = dialoglook::MakePanel(page, dialoglook::FormFill,
        QRectF(8, 8, kShadingColumns * kShadingCell + 2, float(rows) * kShadingCell + 2));
    FTableShading->setObjectName(QStringLiteral("tableShading"));
    FTableShading->OnPaint = [](TControl*, QPainter& canvas, const QRectF&) {
        for (std::size_t i = 0; i < std::size(kShadingColors); ++i) {
            // The table fills row by row: entry 10 has column 10 % 8 = 2 and row 10 / 8 = 1, so
            // its cell starts at (57, 29).
            const QRectF cell(1 + float(i % kShadingColumns) * kShadingCell, 1 + float(i / kShadingColumns) * kShadingCell,
                kShadingCell, kShadingCell);
            // The colour is converted for painting alone; a click passes on the stored value from
            // the table unchanged.
            canvas.fillRect(cell.adjusted(2, 2, -2, -2), QColor::fromRgba(RGBToAlphaColor(kShadingColors[i])));
            canvas.setPen(QColor(0x77, 0x77, 0x77));
            canvas.drawRect(cell.adjusted(2, 2, -2, -2));
        }
    };
    FTableShading->OnMouseDown = [this](TControl*, Qt::MouseButton, TShiftState, float x, float y) {
        // Reverses the cell layout used for painting: a press at (60, 30) gives column int(59 /
        // 28) = 2 and row int(29 / 28) = 1, which is entry 10.
        const int col = int((x - 1) / kShadingCell);
        const int row = int((y - 1) / kShadingCell);
        const int i = row * kShadingColumns + col;
        // The cast truncates toward zero, so without the x >= 1 test a press at x = 0 would count
        // as column 0. The column test stops the right margin from wrapping: x = 225 gives column
        // 8, and index 8 is the first colour of the second row.
        if (x >= 1 && y >= 1 && col < kShadingColumns && i >= 0 && i < int(std::size(kShadingColors)))
            ShadingColorClick(kShadingColors[std::size_t(i)]);
    };
    const float below = 8 + float(rows) * kShadingCell + 14;
    FCmdMoreColors = dialoglook::MakeButton(page, QStringLiteral("MORE COLORS"), QRectF(8, below, 150, 40));
    FCmdMoreColors->OnClick = [this](TControl*) { cmdMoreColorsClick(); };
    FShading = dialoglook::MakePanel(page, 0xFFFFFFFF, QRectF(170, below, 70, 40), AllSides);
    FShading->setObjectName(QStringLiteral("Shading"));
}

void TParaDialog::BuildBordersPage(QWidget* page)
{
    const QString sides[] = { QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"),
        QStringLiteral("Bottom") };
    const char* names[] = { "opLeft", "opTop", "opRight", "opBottom" };
    for (int i = 0; i < 4; ++i) {
        FSides[std::size_t(i)] = MakeToggle(page, sides[i], QRectF(8 + 62 * float(i), 8, 58, 30));
        FSides[std::size_t(i)]->setObjectName(QLatin1String(names[i]));
        // FSides counts from 0 and the sides from 1, so button 0, Left, is passed as TSide(1). The
        // captions have to stay in the order of the TSide values.
        FSides[std::size_t(i)]->OnClick = [this, i](TControl*) { SideButtonClick(TSide(i + 1)); };
    }
    // These toggles are given no group name, so releasing one when another goes down is left to
    // the click handlers.
    FBdNone = MakeToggle(page, QStringLiteral("None"), QRectF(8, 44, 78, 30));
    FBdBox = MakeToggle(page, QStringLiteral("Box"), QRectF(90, 44, 78, 30));
    FBdShadow = MakeToggle(page, QStringLiteral("Shadow"), QRectF(172, 44, 78, 30));
    FBdNone->OnClick = [this](TControl*) { cmdBdNoneClick(); };
    FBdBox->OnClick = [this](TControl*) { PresetClick(BorderBoxMark); };
    FBdShadow->OnClick = [this](TControl*) { PresetClick(BorderShadowMark); };

    dialoglook::MakeCaption(page, QStringLiteral("Border style:"), QRectF(8, 80, 160, 26));
    FListBdStyles = MakeList(page, QRectF(8, 106, 242, 172));
    // The highlight is painted first because the sample goes on top of it. The row index picks the
    // sample, and the handlers store row + 1 as the style, so rows and samples must keep the same
    // order.
    FListBdStyles->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* p, bool selected) {
        const QRectF r(p->x, p->y, FListBdStyles->ListModel()->ItemWidth(), p->Height);
        if (selected)
            canvas.FillRect(r, FListBdStyles->ListModel()->HighlightBarColor(), 1.0f);
        QPainter& painter = *canvas.Canvas();
        painter.save();
        // Without antialiasing the thin lines stay sharp instead of blurring across neighbouring
        // pixel rows.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The samples are light lines on the dark list.
        painter.setPen(QColor(0xF5, 0xF5, 0xF5));
        painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
        DrawBorderStyleSample(painter, index, r.adjusted(10, 0, -10, 0), canvas.ScaleFactor());
        painter.restore();
    });
    FListBdStyles->SetOnChanged([this](QObject*) { listBdStylesChanged(); });

    dialoglook::MakeCaption(page, QStringLiteral("Color:"), QRectF(8, 286, 70, 26));
    FCbBorderColor = dialoglook::MakeColorBox(page, QRectF(80, 286, 90, 26));
    FCbBorderColor->OnChange = [this](TOrvComboColorBox* box) {
        // With no side chosen there is no edge to write to. The colour stays in the box, and
        // ControlsToEdge() picks it up when a side or a preset is switched on.
        if (!FEnableUpdate || FBorderSelecting == sdNone)
            return;
        Edge(TSide(FBorderSelecting)).beColor = AlphaColorToRGB(box->Color());
        Changed();
    };
    dialoglook::MakeCaption(page, QStringLiteral("Distance from text:"), QRectF(8, 318, 160, 26));
    FEdBdDistance = MakeSpin(page, QRectF(170, 317, 90, 28), 0, 36, 1, false);
    FEdBdDistance->OnChange = [this](TAdvSpinBox* box) {
        if (!FEnableUpdate || FBorderSelecting == sdNone)
            return;
        Edge(TSide(FBorderSelecting)).beSpace = box->Value();
        Changed();
    };

    FBdPreview = dialoglook::MakePanel(page, dialoglook::FormFill, QRectF(262, 8, 200, 270));
    FBdPreview->setObjectName(QStringLiteral("bdPreview"));
    FBdPreview->OnPaint = [this](TControl*, QPainter& canvas, const QRectF&) {
        PaintBorderSketch(canvas, QRectF(0, 0, FBdPreview->Width(), FBdPreview->Height()));
    };
    FBdPreview->OnMouseDown = [this](TControl*, Qt::MouseButton, TShiftState, float x, float y) { bdPreviewMouseDown(x, y); };
    for (QWidget*& mark : FIndicators) {
        // A radius of 5 on a 10 by 10 panel makes a full circle. ShowSide() later centres the two
        // dots on the ends of the chosen side.
        auto* dot = dialoglook::MakePanel(FBdPreview, 0xFF1E90FF, QRectF(0, 0, 10, 10));
        dot->SetXRadius(5);
        dot->SetYRadius(5);
        // The dots lie over the sketch; with hit testing on, they would catch presses meant for
        // the panel below.
        dot->SetHitTest(false);
        mark = dot;
    }
}

// The position field and the style and leader buttons get no handler here, so picking a value does
// not by itself change the paragraph. That is left to Set, Clear and Clear all.
void TParaDialog::BuildTabsPage(QWidget* page)
{
    dialoglook::MakeCaption(page, QStringLiteral("Position:"), QRectF(8, 8, 80, 28));
    FEdTabPos = MakeSpin(page, QRectF(96, 8, 110, 28), 0, 10, 0.1, true);
    dialoglook::MakeCaption(page, QStringLiteral("inch"), QRectF(214, 8, 60, 28));
    dialoglook::MakeCaption(page, QStringLiteral("Style:"), QRectF(8, 44, 80, 26));
    const QString styles[] = { QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
        QStringLiteral("Number"), QStringLiteral("Bar") };
    // Five buttons 34 apart end at 72 + 136 + 30 = 238, just above the Set row at 252; a sixth
    // would overlap it.
    for (int i = 0; i < 5; ++i)
        FTabStyle[std::size_t(i)] = dialoglook::MakeGroupButton(
            page, styles[i], QStringLiteral("grTabStyle"), QRectF(8, 72 + 34 * float(i), 110, 30));
    dialoglook::MakeCaption(page, QStringLiteral("Leading"), QRectF(130, 44, 80, 26));
    const QString leaders[] = { QStringLiteral("None"), QStringLiteral("..................."),
        QStringLiteral("----------"), QStringLiteral("__________") };
    for (int i = 0; i < 4; ++i)
        FTabLeader[std::size_t(i)] = dialoglook::MakeGroupButton(
            page, leaders[i], QStringLiteral("grTabLeader"), QRectF(130, 72 + 34 * float(i), 130, 30));
    FCmdTabSet = dialoglook::MakeButton(page, QStringLiteral("Set"), QRectF(8, 252, 80, 36));
    FCmdTabClear = dialoglook::MakeButton(page, QStringLiteral("Clear"), QRectF(94, 252, 80, 36));
    FCmdTabClearAll = dialoglook::MakeButton(page, QStringLiteral("Clear all"), QRectF(180, 252, 96, 36));
    FCmdTabSet->OnClick = [this](TControl*) { cmdTabSetClick(); };
    FCmdTabClear->OnClick = [this](TControl*) { cmdTabClearClick(); };
    FCmdTabClearAll->OnClick = [this](TControl*) { cmdTabClearAllClick(); };
    dialoglook::MakeCaption(page, QStringLiteral("Tabs:"), QRectF(290, 8, 80, 26));
    FListTabs = MakeList(page, QRectF(290, 36, 170, 252));
    FListTabs->SetOnChanged([this](QObject*) { listTabsChanged(); });
}

void TParaDialog::BuildBulletPage(QWidget* page)
{
    dialoglook::MakeCaption(page, QStringLiteral("Choose bullet"), QRectF(8, 8, 160, 26));
    FListBullets = MakeList(page, QRectF(8, 36, 130, 290));
    FListBullets->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* p, bool selected) {
        const QRectF r(p->x, p->y, FListBullets->ListModel()->ItemWidth(), p->Height);
        if (selected)
            canvas.FillRect(r, FListBullets->ListModel()->HighlightBarColor(), 1.0f);
        else if (index % 2 == 0)
            canvas.FillRect(r, 0x000000, 0.2f);
        // The background is already painted at this point, so a row beyond the end of FBullets
        // shows as an empty stripe instead of reading past the array.
        if (index < 0 || std::size_t(index) >= FBullets.size() || !canvas.Canvas())
            return;
        const TPathData& glyph = FBullets[std::size_t(index)];
        const QRectF b = glyph.GetBounds();
        const float s = canvas.ScaleFactor();
        QPainter& painter = *canvas.Canvas();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The row centre is multiplied by the scale factor because the painter works in scaled
        // pixels, while FillRect() above takes the plain rectangle. Taking off half the glyph's
        // size centres it as long as its bounds start at the origin.
        painter.translate(r.center().x() * s - b.width() / 2, r.center().y() * s - b.height() / 2);
        painter.fillPath(glyph.ToPainterPath(), Qt::white);
        painter.restore();
    });
    FListBullets->SetOnChanged([this](QObject*) { listBulletsChanged(); });

    const float x = 150;
    dialoglook::MakeCaption(page, QStringLiteral("Point size:"), QRectF(x, 36, 100, 28));
    FEdBulletSize = MakeSpin(page, QRectF(x + 104, 36, 90, 28), 8, 72, 1, false);
    FEdBulletSize->OnChange = [this](TAdvSpinBox* box) {
        if (!FEnableUpdate)
            return;
        // The range of 8 to 72 fits the 16-bit field. Size and colour end in Changed(), whereas
        // indent and hanging go through BulletChanged().
        FPara.ptBullet.blSize = std::int16_t(std::lround(box->Value()));
        Changed();
    };
    dialoglook::MakeCaption(page, QStringLiteral("Color:"), QRectF(x, 72, 100, 28));
    FCbBulletColor = dialoglook::MakeColorBox(page, QRectF(x + 104, 73, 90, 26));
    FCbBulletColor->OnChange = [this](TOrvComboColorBox* box) {
        if (!FEnableUpdate)
            return;
        FPara.ptBullet.blColor = AlphaColorToRGB(box->Color());
        Changed();
    };
    dialoglook::MakeCaption(page, QStringLiteral("Indent:"), QRectF(x, 108, 100, 28));
    FEdBulletIndent = MakeSpin(page, QRectF(x + 104, 108, 90, 28), 0, 5, 0.1, true);
    dialoglook::MakeCaption(page, QStringLiteral("inch"), QRectF(x + 200, 108, 60, 28));
    FEdBulletIndent->OnChange = [this](TAdvSpinBox* box) {
        if (!FEnableUpdate)
            return;
        FPara.ptBullet.blIndent = box->Value();
        BulletChanged();
    };
    dialoglook::MakeCaption(page, QStringLiteral("Hanging"), QRectF(x, 146, 100, 28));
    // An ordinary button serves as the switch: staying pressed gives it an on and an off state,
    // and the painting handler draws picture 1 for on and 0 for off.
    FSwHanging = new TDexButton(page);
    FSwHanging->setObjectName(QStringLiteral("swHanging"));
    FSwHanging->SetBounds(x + 104, 148, 44, 24);
    FSwHanging->SetStaysPressed(true);
    // The switch's own picture is its whole face.
    FSwHanging->OnPainting = [this](TControl*, QPainter& canvas, const QRectF&) {
        FEPublicResources()->dexSwitch->Draw(canvas, 0, 0, FSwHanging->IsPressed() ? 1 : 0);
    };
    FSwHanging->OnClick = [this](TControl*) {
        if (!FEnableUpdate)
            return;
        FPara.ptBullet.blHanging = FSwHanging->IsPressed() ? 1 : 0;
        BulletChanged();
    };
    FCmdBulletRemove = dialoglook::MakeButton(page, QStringLiteral("Remove"), QRectF(x, 190, 100, 36));
    FCmdBulletRemove->OnClick = [this](TControl*) { cmdBulletRemoveClick(); };
}
