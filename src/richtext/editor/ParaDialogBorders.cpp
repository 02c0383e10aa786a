// The paragraph dialog's borders page: the side chosen in the sketch, the side and preset buttons,
// and the sketch itself.
#include "richtext/editor/ParaDialog.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DexButton.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "foundation/GeneralTypes.h"
#include "richtext/engine/LinePainter.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr float kPageInset = 4;
constexpr float kBorderInset = 20;
constexpr float kSideReach = 16;
// The low four bits of beStyle hold the line style, numbered one above its row in the style list,
// with 0 for no line. The box and shadow marks sit outside these bits.
constexpr std::uint8_t kLineBits = 0x0F;

} // namespace

// Returns a reference into FPara, so a write through it changes the edited paragraph at once.
// sdNone would fall into the default and land on the left edge, so callers that may hold sdNone
// test for it first.
TBorderEdge& TParaDialog::Edge(TSide Side)
{
    TBorder& b = FPara.ptBorder;
    switch (Side) {
    case sdTop:
        return b.btTop;
    case sdRight:
        return b.btRight;
    case sdBottom:
        return b.btBottom;
    default:
        return b.btLeft;
    }
}

void TParaDialog::ControlsToEdge(TBorderEdge& e)
{
    e.beColor = AlphaColorToRGB(FCbBorderColor->Color());
    e.beSpace = FEdBdDistance->Value();
}

// "None" follows the four side buttons, not the stored styles, so the side buttons have to be set
// before this runs.
void TParaDialog::SyncNoneButton()
{
    bool any = false;
    for (TDexButton* side : FSides)
        any = any || side->IsPressed();
    FBdNone->SetIsPressed(!any);
}

// The page has one colour, one style row and one distance for four edges. Where the edges differ,
// the first match in the order left, top, right, bottom supplies what is shown.
void TParaDialog::LoadBorders()
{
    const TSide order[] = { sdLeft, sdTop, sdRight, sdBottom };
    bool shadow = false;
    bool box = false;
    for (TSide side : order) {
        const std::uint8_t style = Edge(side).beStyle;
        shadow = shadow || (style & BorderShadowMark);
        box = box || (style & BorderBoxMark);
        SideButton(side)->SetIsPressed((style & kLineBits) != 0);
    }
    FBdShadow->SetIsPressed(shadow);
    // Shadow wins where both marks are present, so the two preset buttons are not both down after
    // loading.
    FBdBox->SetIsPressed(!shadow && box);
    SyncNoneButton();
    // Filled while updates are off: the controls' handlers write nothing back.
    bool colour = false;
    bool line = false;
    for (TSide side : order) {
        const TBorderEdge& e = Edge(side);
        // The colour comes from the first edge with a non-zero style, even if it holds just a
        // mark. The row and distance need a real line: style 3 selects row 2, while a lone mark
        // would give row -1.
        if (!colour && e.beStyle != 0) {
            FCbBorderColor->SetColor(RGBToAlphaColor(e.beColor));
            colour = true;
        }
        if (!line && (e.beStyle & kLineBits) != 0) {
            FListBdStyles->SetItemIndex((e.beStyle & kLineBits) - 1);
            FEdBdDistance->SetValue(e.beSpace);
            line = true;
        }
    }
}

void TParaDialog::ShowSide(TSide Side)
{
    FBorderSelecting = Side;
    // The insets add up to 24, as they do in bdPreviewMouseDown() and PaintBorderSketch(): a 200
    // by 270 panel gives 24 to 176 across and 24 to 246 down. Change all three together, or marks,
    // presses and the drawn border drift apart.
    const QRectF r = QRectF(0, 0, FBdPreview->Width(), FBdPreview->Height())
                         .adjusted(kPageInset + kBorderInset, kPageInset + kBorderInset, -kPageInset - kBorderInset,
                             -kPageInset - kBorderInset);
    QPointF a;
    QPointF b;
    switch (Side) {
    case sdLeft:
        a = r.topLeft();
        b = r.bottomLeft();
        break;
    case sdTop:
        a = r.topLeft();
        b = r.topRight();
        break;
    case sdRight:
        a = r.topRight();
        b = r.bottomRight();
        break;
    case sdBottom:
        a = r.bottomLeft();
        b = r.bottomRight();
        break;
    default:
        break;
    }
    const QPointF ends[] = { a, b };
    for (int i = 0; i < 2; ++i) {
        QWidget* mark = FIndicators[std::size_t(i)];
        mark->move(int(std::lround(ends[i].x() - mark->width() / 2.0)), int(std::lround(ends[i].y() - mark->height() / 2.0)));
        mark->setVisible(Side != sdNone);
    }
    if (Side == sdNone)
        return;
    const TBorderEdge& e = Edge(Side);
    if (e.beStyle == 0)
        return;
    // Filling the controls may run their change handlers, which would write back into the side
    // just selected. The earlier value is restored, not simply true, so a caller that holds
    // updates off keeps them off.
    const bool enabled = FEnableUpdate;
    FEnableUpdate = false;
    if (e.beStyle & kLineBits)
        FListBdStyles->SetItemIndex((e.beStyle & kLineBits) - 1);
    FEdBdDistance->SetValue(e.beSpace);
    FCbBorderColor->SetColor(RGBToAlphaColor(e.beColor));
    FEnableUpdate = enabled;
}

void TParaDialog::bdPreviewMouseDown(float X, float Y)
{
    const QRectF r = QRectF(0, 0, FBdPreview->Width(), FBdPreview->Height())
                         .adjusted(kPageInset + kBorderInset, kPageInset + kBorderInset, -kPageInset - kBorderInset,
                             -kPageInset - kBorderInset);
    const bool betweenTopBottom = Y >= r.top() && Y <= r.bottom();
    const bool betweenLeftRight = X >= r.left() && X <= r.right();
    // A later hit replaces an earlier one. In a 200 by 270 panel a press at (30, 30) is within 16
    // of both left and top, and top wins; a press at (20, 20) is outside both spans and selects
    // nothing, which hides the marks.
    TSide side = sdNone;
    if (std::abs(X - r.left()) <= kSideReach && betweenTopBottom)
        side = sdLeft;
    if (std::abs(Y - r.top()) <= kSideReach && betweenLeftRight)
        side = sdTop;
    if (std::abs(X - r.right()) <= kSideReach && betweenTopBottom)
        side = sdRight;
    if (std::abs(Y - r.bottom()) <= kSideReach && betweenLeftRight)
        side = sdBottom;
    ShowSide(side);
}

void TParaDialog::listBdStylesChanged()
{
    if (!FEnableUpdate || FBorderSelecting == sdNone)
        return;
    const int row = FListBdStyles->ItemIndex();
    if (row < 0)
        return;
    const TSide side = TSide(FBorderSelecting);
    Edge(side).beStyle = std::uint8_t(row + 1);
    SideButton(side)->SetIsPressed(true);
    SyncNoneButton();
    Changed();
}

void TParaDialog::SideButtonClick(TSide Side)
{
    if (!FEnableUpdate)
        return;
    TBorderEdge& e = Edge(Side);
    // The button already has its new state here, so pressed means the side was just switched on.
    // With no row chosen, index -1 is raised to 0 and the side gets style 1.
    if (SideButton(Side)->IsPressed()) {
        e.beStyle = std::uint8_t(std::max(0, FListBdStyles->ItemIndex()) + 1);
        ControlsToEdge(e);
    } else {
        e.beStyle = 0;
    }
    SyncNoneButton();
    Changed();
}

void TParaDialog::cmdBdNoneClick()
{
    if (!FEnableUpdate)
        return;
    // "None" stays down while no side has a line; a tap on it then changes nothing.
    if (!FBdNone->IsPressed()) {
        SyncNoneButton();
        return;
    }
    for (TSide side : { sdLeft, sdTop, sdRight, sdBottom }) {
        Edge(side).beStyle = 0;
        SideButton(side)->SetIsPressed(false);
    }
    FBdBox->SetIsPressed(false);
    FBdShadow->SetIsPressed(false);
    Changed();
}

void TParaDialog::PresetClick(std::uint8_t Mark)
{
    if (!FEnableUpdate)
        return;
    TDexButton* button = Mark == BorderBoxMark ? FBdBox : FBdShadow;
    TDexButton* other = Mark == BorderBoxMark ? FBdShadow : FBdBox;
    const TSide order[] = { sdLeft, sdTop, sdRight, sdBottom };
    if (button->IsPressed()) {
        other->SetIsPressed(false);
        if (FListBdStyles->ItemIndex() < 0)
            FListBdStyles->SetItemIndex(0);
        const int s = FListBdStyles->ItemIndex() + 1;
        // The raised and sunk styles swap on the lower right, so the box looks lit from one side.
        const int nearStyle = s;
        // With row 8 chosen, s is 9: left and top get 9, right and bottom get 10. Styles other
        // than 9 and 10 are the same on all four sides.
        const int farStyle = s == 9 ? 10 : s == 10 ? 9 : s;
        for (TSide side : order) {
            TBorderEdge& e = Edge(side);
            const bool nearSide = side == sdLeft || side == sdTop;
            e.beStyle = std::uint8_t(Mark | (nearSide ? nearStyle : farStyle));
            ControlsToEdge(e);
        }
    } else {
        for (TSide side : order)
            Edge(side).beStyle &= kLineBits;
    }
    for (TSide side : order)
        SideButton(side)->SetIsPressed(true);
    SyncNoneButton();
    Changed();
}

void TParaDialog::PaintBorderSketch(QPainter& Canvas, const QRectF& Bounds)
{
    Canvas.save();
    const QRectF box = Bounds.adjusted(kPageInset, kPageInset, -kPageInset, -kPageInset);
    Canvas.fillRect(box, Qt::white);
    Canvas.setPen(QPen(Qt::black, 2));
    // The 2-wide pen is centred on its path, so the inset of 1 keeps the frame inside the page.
    Canvas.drawRect(box.adjusted(1, 1, -1, -1));
    QPen dash(QColor(0xD3, 0xD3, 0xD3), 1, Qt::DashLine);
    Canvas.setPen(dash);
    Canvas.drawRect(box.adjusted(16.5, 16.5, -16.5, -16.5));
    Canvas.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (int i = 0; i < 10; ++i) {
        const float y = float(box.top()) + 25 + 8 * float(i);
        const float from = float(box.left()) + (i == 0 ? 30 : 25);
        const float to = float(box.right()) - (i == 9 ? 35 : 25);
        DrawHorzLines(Canvas, from, to, y, 3, 1);
    }
    const QRectF r = box.adjusted(kBorderInset, kBorderInset, -kBorderInset, -kBorderInset);
    const TIntRect rt { int(std::lround(r.left())), int(std::lround(r.top())), int(std::lround(r.right())),
        int(std::lround(r.bottom())) };
    DrawBorderEdges(Canvas, rt, FPara.ptBorder, 1);
    Canvas.restore();
}
