/*
 * Keeps one choice in two places, the drawn face and the list inside the popup, and carries
 * changes between them. Appearance setters store their value for the face and hand the list or its
 * panel what it needs; RenderFace draws the face into FDibCanvas, and Paint only puts that surface
 * on the widget. A user's choice ends in ListChoice, which closes the popup, takes over the list's
 * row and fires OnChanged. FDisableHideDropDown is raised around list moves that are no choice, so
 * that ListChoice ignores them.
 */
#include "controls/DFComboBox.h"

#include "controls/CustomPopup.h"
#include "controls/DFLabel_p.h"
#include "controls/DibEditShared.h"
#include "controls/FocusRing.h"
#include "controls/GeneralResources.h"
#include "controls/OrvListControl.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "platform/ui/Screen.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Gives a null QChar for control characters and for 127, so Enter or Backspace reaches KeyDown by
// its key code alone. Only the first UTF-16 unit of the event's text counts.
QChar TypedChar(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return QChar();
    const QChar c = text.at(0);
    return (c.unicode() < 32 || c.unicode() == 127) ? QChar() : c;
}

} // namespace

TDFComboBox::TDFComboBox(QWidget* AOwner)
    : TControl(AOwner)
    , FFont(dflabel::DefaultFont())
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
    // Has to come before SizeSurface, which multiplies the box's size by this factor to get the
    // surface's pixels.
    FDibCanvas->SetScaleFactor(GlobalScreenScale());
    SetCanFocus(true);
    SetTabStop(true);

    FPopup = new TCustomPopup(this);
    FPopup->SetPlacementTarget(this);
    // The drop-down grows to what it shows when it opens.
    const QSizeF size = GetDefaultSize();
    FPopup->resize(int(size.width()), ListHeight);
    FListPanel = new TAdvPanel(FPopup);
    FListPanel->SetBounds(0, 0, float(size.width()), float(ListHeight));
    FListPanel->SetStroke({ TBrushKind::Solid, 0xFF000000, 1.0f });
    FListBox = new TOrvListControl(FListPanel);
    FListBox->SetFont(FFont);
    FListBox->SetShowNumber(false);
    FListBox->SetIndent(4);
    // The list stays 1 unit inside the panel on each side, which leaves the panel's frame visible:
    // a panel of 100 x 120 holds a list of 98 x 118.
    FListPanel->OnResize = [this](TControl* panel) {
        FListBox->SetBounds(1, 1, panel->Width() - 2, panel->Height() - 2);
    };
    FListBox->SetBounds(1, 1, float(size.width() - 2), float(ListHeight - 2));
    FListBox->SetOnChanged([this](QObject*) { ListChoice(); });
    // A tap on the row that is already current changes nothing in the list, yet it is a choice.
    FListBox->OnMouseClicked = [this](QObject*, float, float, TShiftState) { ListChoice(); };
    // While the drop-down is open its keys are the box's.
    FPopup->installEventFilter(this);
    FListBox->installEventFilter(this);
    // FFill keeps its value here; the call is made for the panel, which gets its fill only in
    // SetFill, so FListPanel must exist by now.
    SetFill(FFill);

    SetBounds(0, 0, float(size.width()), float(size.height()));
    SizeSurface();
}

// Unhooks the filter and both callbacks while the box is still whole. Members such as FText and
// FDibCanvas end right after this body, and a late call from the list would reach into them.
TDFComboBox::~TDFComboBox()
{
    FPopup->removeEventFilter(this);
    FListBox->removeEventFilter(this);
    FListBox->SetOnChanged(nullptr);
    FListBox->OnMouseClicked = nullptr;
}

// Shape -------------------------------------------------------------------------------------------

void TDFComboBox::SetFill(const TPanelFill& Value)
{
    FFill = Value;
    // During an update only the redraw is left out: the value is stored, the panel is set at once,
    // and the face shows the new fill with the next RedrawFace.
    if (!IsUpdating())
        RedrawFace();
    TPanelFill panel = FFill;
    // The box may go without a fill, but the drop-down then gets solid white, so that its rows
    // have a background to stand on.
    if (panel.Kind == TBrushKind::None)
        panel = { TBrushKind::Solid, 0xFFFFFFFF, {} };
    FListPanel->SetFill(panel);
}

void TDFComboBox::SetStroke(const TPanelStroke& Value)
{
    FStroke = Value;
    if (!IsUpdating())
        RedrawFace();
    // Only the colour is taken over. The panel keeps its own kind and thickness, so the drop-down
    // stays framed even when the box's stroke is of another kind.
    TPanelStroke panel = FListPanel->Stroke();
    panel.Color = FStroke.Color;
    FListPanel->SetStroke(panel);
}

void TDFComboBox::SetXRadius(float Value)
{
    FXRadius = Value;
    RedrawFace();
}

void TDFComboBox::SetYRadius(float Value)
{
    FYRadius = Value;
    RedrawFace();
}

void TDFComboBox::SetCorners(TCorners Value)
{
    FCorners = Value;
    RedrawFace();
}

void TDFComboBox::SetCornerType(TCornerType Value)
{
    FCornerType = Value;
    RedrawFace();
}

void TDFComboBox::SetSides(TSides Value)
{
    FSides = Value;
    RedrawFace();
}

// Properties --------------------------------------------------------------------------------------

void TDFComboBox::SetItems(const QStringList& Value)
{
    FItems = Value;
    RebuildList();
}

void TDFComboBox::SetFont(const QFont& Value)
{
    FFont = Value;
    FontChanged();
}

void TDFComboBox::FontChanged()
{
    FDibCanvas->SetFont(FFont);
    FListBox->SetFont(FFont);
    RedrawFace();
}

void TDFComboBox::SetTextColor(TColor Value)
{
    if (Value == FTextColor)
        return;
    FTextColor = Value;
    FListBox->SetTextColor(Value);
    RedrawFace();
}

void TDFComboBox::SetUseDibFont(bool Value)
{
    if (Value == FUseDibFont)
        return;
    FUseDibFont = Value;
    FDibCanvas->SetUseDibFont(Value);
    FListBox->SetUseDibFont(Value);
    RedrawFace();
}

void TDFComboBox::SetShowLines(bool Value)
{
    FShowLines = Value;
    FListBox->SetShowLines(Value);
}

void TDFComboBox::SetAutoLineHeight(bool Value)
{
    FAutoLineHeight = Value;
    FListBox->SetAutoLineHeight(Value);
}

void TDFComboBox::SetHighTextColor(TColor Value)
{
    FHighTextColor = Value;
    FListBox->SetHighTextColor(Value);
}

void TDFComboBox::SetHighlightBarColor(TColor Value)
{
    FBarColor = Value;
    FListBox->SetHighlightBarColor(Value);
}

void TDFComboBox::SetLineColor(TColor Value)
{
    FLineColor = Value;
    FListBox->SetLineColor(Value);
}

void TDFComboBox::SetUseFormatText(bool Value)
{
    FUseSpecText = Value;
    FListBox->SetUseFormatText(Value);
}

void TDFComboBox::SetSpecialMColor(TColor Value)
{
    FMColor = Value;
    FListBox->SetSpecialMColor(Value);
}

void TDFComboBox::SetSpecialNColor(TColor Value)
{
    FNColor = Value;
    FListBox->SetSpecialNColor(Value);
}

void TDFComboBox::SetSpecialMHighColor(TColor Value)
{
    FMHColor = Value;
    FListBox->SetSpecialMHighColor(Value);
}

void TDFComboBox::SetSpecialNHighColor(TColor Value)
{
    FNHColor = Value;
    FListBox->SetSpecialNHighColor(Value);
}

void TDFComboBox::SetMinimumHeight(int Value)
{
    FMinimumHeight = Value;
    FListBox->SetMinimumHeight(Value);
}

void TDFComboBox::SetScrollbarColor(TColor Value)
{
    FScrollColor = Value;
    FListBox->SetScrollbarColor(Value);
}

// Icons take the place of the row numbers: the area is shown, automatic numbering is off, and the
// indent is the image width plus IconMargin, so 16 + 4 gives 20. IconMargin is read only at this
// moment; a later change to it takes effect with the next SetIcons.
void TDFComboBox::SetIcons(TDEXImage* Value)
{
    FIcons = Value;
    FListBox->SetIcons(Value);
    if (Value) {
        FListBox->SetShowNumber(true);
        FListBox->SetAutoNumbering(false);
        FListBox->SetIndent(Value->Width() + IconMargin);
    } else {
        FListBox->SetShowNumber(false);
        FListBox->SetAutoNumbering(true);
        FListBox->SetIndent(4);
    }
}

void TDFComboBox::SetOnDrawItem(TOrvListDrawItem Value)
{
    // Copied before Value is moved on to the list; in the other order the face's own handler could
    // end up empty.
    FOnDrawItem = Value;
    FListBox->SetOnDrawItem(std::move(Value));
}

void TDFComboBox::SetOnMeasureItem(TOrvMeasureItem Value)
{
    FOnMeasureItem = Value;
    FListBox->SetOnMeasureItem(std::move(Value));
}

// While updating is off, SetItems just stores the lines, so a series of changes costs a single
// rebuild when it is switched on again.
void TDFComboBox::SetEnableUpdate(bool Value)
{
    if (Value == FUpdated)
        return;
    FUpdated = Value;
    if (Value)
        RebuildList();
}

void TDFComboBox::SetItemIndex(int Value)
{
    // With 3 items, 7 becomes 2 and -5 becomes -1. Without items the upper bound is itself -1, so
    // the result is always -1.
    Value = std::max(-1, std::min(Value, int(FItems.size()) - 1));
    if (Value == FItemIndex)
        return;
    // Stored before the list is told: should the list report the move, ListChoice finds the same
    // index and returns before OnChanged.
    FItemIndex = Value;
    FText = Value >= 0 ? FItems[Value] : QString();
    FListBox->SetItemIndex(Value);
    RedrawFace();
}

// The current row stays as it is, so the text may differ from the item at FItemIndex. With a draw
// handler and a current row the handler draws the face, and this text is not drawn by the box.
void TDFComboBox::SetText(const QString& Value)
{
    FText = Value;
    RedrawFace();
}

// The list and the drop-down ----------------------------------------------------------------------

void TDFComboBox::RebuildList()
{
    if (!FUpdated || !FListBox)
        return;
    FListBox->SetStringItems(FItems);
    // The current row shows as current when the list drops down; that is no choice.
    FDisableHideDropDown = true;
    FListBox->SetItemIndex(FItemIndex);
    FDisableHideDropDown = false;
}

void TDFComboBox::ListChoice()
{
    if (FDisableHideDropDown)
        return;
    FPopup->ClosePopup();
    const int i = FListBox->ItemIndex();
    // One tap can arrive twice, through the list's change handler and through its click handler.
    // The second call finds the index already taken over and stops here, so OnChanged fires once.
    if (i == FItemIndex)
        return;
    FItemIndex = i;
    if (i >= 0) {
        FText = FListBox->GetItem(i);
        RedrawFace();
    }
    if (OnChanged)
        OnChanged(this);
}

void TDFComboBox::DropDown()
{
    if (FPopup->IsOpen()) {
        FPopup->ClosePopup();
        return;
    }
    FListBox->SetFont(FFont);
    FListBox->SetTextColor(FTextColor);
    // The popup's present width is part of the maximum, so it only grows from one opening to the
    // next: opened at 180 for a box 180 wide, it stays 180 after the box shrinks to 120.
    const int w = std::max(DefaultWidth ? RoundHalfEven(Width()) : ListWidth, FPopup->width());
    // The 2 units are the list's inset above and below: rows needing 60 give a popup of 62, while
    // rows needing 300 stop at the default ListHeight of 120.
    const int h = std::min(ListHeight, FListBox->ExerciseHeight() + 2);
    FPopup->resize(w, h);
    FListPanel->SetBounds(0, 0, float(w), float(h));
    // The panel is hidden until the popup opens, and hears of its size only then.
    FListBox->SetBounds(1, 1, float(w - 2), float(h - 2));
    FPopup->Popup();
    // Key presses now land on the list, and eventFilter brings them back to KeyDown.
    FListBox->setFocus(Qt::PopupFocusReason);
}

void TDFComboBox::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    if (button == Qt::LeftButton)
        DropDown();
}

void TDFComboBox::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    TControl::KeyDown(key, keyChar, shift);
    if (FPopup->IsOpen()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListChoice();
            key = 0;
            return;
        }
        // The list moves; the drop-down stays open until Enter or a tap.
        FDisableHideDropDown = true;
        // Moves the list's row while ListChoice is held off: a box at row 1 whose list has moved
        // to row 3 still reports 1 until Enter calls ListChoice.
        FListBox->PerformKeyDown(key, keyChar, shift);
        FDisableHideDropDown = false;
        return;
    }
    if (key == Qt::Key_Down) {
        DropDown();
        key = 0;
        keyChar = QChar();
    }
}

bool TDFComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == FPopup || watched == FListBox) && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Escape goes on to the popup, which closes.
        if (keyEvent->key() != Qt::Key_Escape) {
            int key = keyEvent->key();
            QChar keyChar = TypedChar(*keyEvent);
            KeyDown(key, keyChar, ShiftStateOf(keyEvent->modifiers()));
            // Ends the event here. Passed on, the key would reach the list a second time after
            // PerformKeyDown.
            return true;
        }
    }
    return TControl::eventFilter(watched, event);
}

// RenderFace asks hasFocus() for the tint, so the stored picture has to be drawn again whenever
// the focus comes or goes.
void TDFComboBox::DoEnter()
{
    TControl::DoEnter();
    RedrawFace();
}

void TDFComboBox::DoExit()
{
    TControl::DoExit();
    RedrawFace();
}

// The face ----------------------------------------------------------------------------------------

void TDFComboBox::Resize()
{
    TControl::Resize();
    SizeSurface();
}

void TDFComboBox::SizeSurface()
{
    // The surface is counted in device pixels: at a scale of 1.5 a box of 100 x 25 gets 150 x 38.
    const float scale = FDibCanvas->ScaleFactor();
    FDibCanvas->SetCanvasSize(RoundHalfEven(Width() * scale), RoundHalfEven(Height() * scale));
    FDibCanvas->SetFont(FFont);
    RedrawFace();
}

void TDFComboBox::RedrawFace()
{
    RenderFace();
    update();
}

void TDFComboBox::RenderFace()
{
    TDibCanvas& dc = *FDibCanvas;
    if (!dc.BeginScene())
        return;
    QPainter* canvas = dc.Canvas();
    canvas->save();
    dc.Clear();
    const QRectF local = LocalRect();
    DrawEditBackground(dc, local, { FFill, FStroke, FXRadius, FYRadius, FCorners, FCornerType, FSides }, true);
    // Laid over the background but under the text and arrow, so the tint does not dull them. A box
    // with fewer than all sides gets none.
    if (FSides == AllSides && hasFocus())
        dc.FillRect(local, FXRadius, FYRadius, FCorners, RGBToAlphaColor(FBarColor), 0.3f);
    const TDEXImage* arrow = GeneralResources()->dexCombo;
    const float aw = float(arrow->Width());
    const float ah = float(arrow->Height());
    if (FOnDrawItem && FItemIndex >= 0) {
        // The handler gets a copy fitted to the face, so the list's own row keeps its values. If
        // the list has no such row, the handler still gets an item with the index and height
        // filled in.
        TOrvListItem copy;
        if (const TOrvListItem* row = FListBox->GetListItem(FItemIndex))
            copy.Assign(*row);
        copy.Index = FItemIndex;
        copy.y = 0;
        copy.Height = RoundHalfEven(Height());
        FOnDrawItem(this, dc, FItemIndex, &copy, false);
    } else if (!FText.isEmpty()) {
        // With an arrow 16 wide, a box of 100 x 25 leaves the text the span from 4 to 80.
        QRectF r = local.adjusted(4, 1, -4 - aw, -1);
        const float scale = dc.ScaleFactor();
        canvas->save();
        // A long text stops before the arrow.
        canvas->setClipRect(ScaleRectF(r, scale), Qt::IntersectClip);
        dc.SetTextColor(FTextColor);
        // One line centred in the box's height: set at the top, the tone marks of a capital
        // touched the frame.
        if (FUseSpecText) {
            dc.SetSpecialDibTextColor(FNColor, FMColor);
            dc.DrawFormatText(r, FText, dtoLeft | dtoVCenter);
        } else {
            dc.DrawText(r, FText, dtoLeft | dtoVCenter);
        }
        // Lifts the text's clip, which would otherwise cut away the arrow drawn next.
        canvas->restore();
    }
    const float scale = dc.ScaleFactor();
    // This goes to the bare painter in device pixels, hence the scale, while the surface's text
    // calls take logical units. An arrow of 16 x 16 in a 100 x 25 box at scale 2 lands at (168,
    // 9), 32 x 32 in size.
    arrow->DrawInRect(*canvas,
        QRectF((Width() - aw) * scale, (Height() - ah) / 2 * scale, aw * scale, ah * scale), 100, 0, 1, 1);
    canvas->restore();
    dc.EndScene();
}

// Nothing is rendered here: a changed property shows only after RedrawFace has run.
void TDFComboBox::Paint(QPainter& painter)
{
    FDibCanvas->DrawStretchOn(&painter, 0, 0, float(RoundHalfEven(Width())), float(RoundHalfEven(Height())), 1.0f);
}

void TDFComboBox::DoPaint(QPainter& painter)
{
    TControl::DoPaint(painter);
    // The ring goes onto the widget after the base has painted and is no part of the surface, so
    // GetBitmap returns the face without it.
    focusring::DrawIfShown(painter, *this);
}
