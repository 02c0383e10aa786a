// The edit box's pointer: caret placement, drag selection, panning, the wheel, double clicks,
// the long-press magnifier and the two selection handles.
#include "controls/DibEdit.h"

#include "controls/DibEditMagnifier.h"
#include "controls/DibEditShared.h"
#include "controls/GestureRecognizer.h"
#include "controls/SelectionControl.h"
#include "platform/Rounding.h"

#include <algorithm>

void TCustomDibEdit::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // Read before the base handler, so that it tells the state before this press.
    const bool wasFocused = hasFocus();
    TControl::MouseDown(button, shift, x, y);
    // The second press of a double click must not end the selection or start a drag; DblClick
    // selects the word.
    if (shift.testFlag(TShiftFlag::Double))
        return;
    // The first press on an unfocused auto-select box only focuses it, everything selected.
    if (wasFocused || !FAutoSelect) {
        EndSelection();
        SetCaretFromPoint(x);
        FIsLeftDown = true;
        // The long press fires later, when the box may be gone, so the callback holds a guarded
        // pointer.
        QPointer<TCustomDibEdit> self(this);
        GlobalGestureRecognizer().MouseDown(x, y, [self](QObject*) {
            if (self)
                self->ShowMagnifier();
        });
    }
    FOldMouseX = x;
}

void TCustomDibEdit::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    GlobalGestureRecognizer().MouseMove(x, y);
    if (!FIsLeftDown)
        return;
    // A visible glass turns the drag into caret placement, with the glass following the caret
    // instead of a selection starting.
    const bool glass = FGlass && FGlass->isVisible();
    if (FSelecting) {
        ExtendDragSelection(x);
    } else if (FAlignment != TTextAlign::Leading || FScrollRange <= 0 || glass) {
        if (glass) {
            SetCaretFromPoint(x);
            const QPointF at = OverlayOffset() + QPointF(XPos - FGlass->width() / 2.0, 8.0 - FGlass->height());
            FGlass->move(at.toPoint());
        } else {
            BeginDragSelection(x);
        }
    } else {
        // A drag pans the text while it can scroll that way, and selects once it cannot.
        const float dx = x - FOldMouseX;
        // A drag to the left scrolls forward, hence the minus sign. With XOrg 0 and a range of 40,
        // a move of -5 pans by 5, while a move of +5 has nothing to uncover and starts a
        // selection. Once FPanning is set, this branch only scrolls until MouseUp clears it.
        if (FPanning)
            ScrollBy(-RoundHalfEven(dx));
        else if (dx > 0)
            XOrg > 0 ? PanBy(-RoundHalfEven(dx)) : BeginDragSelection(x);
        else
            XOrg < FScrollRange ? PanBy(-RoundHalfEven(dx)) : BeginDragSelection(x);
    }
    FOldMouseX = x;
}

void TCustomDibEdit::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    if (FIsLeftDown)
        GlobalGestureRecognizer().MouseUp(x, y);
    FIsLeftDown = false;
    FPanning = false;
    if (FGlass)
        FGlass->hide();
    // Pairs with the BeginSelection call in BeginDragSelection.
    if (FSelecting)
        FTextService->EndSelection();
}

void TCustomDibEdit::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TControl::MouseWheel(shift, wheelDelta, handled);
    if (FAlignment != TTextAlign::Leading)
        return;
    // The step is 8 whatever the size of the wheel delta: -120 and -15 both scroll forward by 8.
    ScrollBy(wheelDelta < 0 ? 8 : -8);
    handled = true;
}

void TCustomDibEdit::DblClick()
{
    TControl::DblClick();
    SelectWordAtCaret();
}

void TCustomDibEdit::BeginDragSelection(float x)
{
    if (FReadOnly)
        return;
    // The caret's place before this move becomes the fixed end. Pressed at 3 and dragged to 5, the
    // selection is (3, 5); until the caret reaches another character nothing is selected.
    const int old = FCharPos;
    SetCaretFromPoint(x);
    if (FCharPos == old)
        return;
    SetSelecting(true);
    FSelected = QPoint(old, FCharPos);
    RefreshContent();
    FTextService->BeginSelection();
}

void TCustomDibEdit::ExtendDragSelection(float x)
{
    SetCaretFromPoint(x);
    // Only the moving end changes, and it may pass the fixed one: (3, 5) dragged back to 1 becomes
    // (3, 1). Drawing therefore orders the ends with min and max.
    FSelected.setY(FCharPos);
    RefreshContent();
}

void TCustomDibEdit::ShowMagnifier()
{
    if (!EnsureHandles())
        return;
    const QPointF local(XPos - FGlass->width() / 2.0, 8.0 - FGlass->height());
    FGlass->move((OverlayOffset() + local).toPoint());
    // The offset brings the view back down to the text. A glass 40 high stands at y -32 with its
    // centre at -12; the offset is 24, so it shows the box around y 12.
    FGlass->SetZoomRegionCenter(QPointF(0, 8.0 - local.y() / 2.0));
    FGlass->show();
    FGlass->raise();
}

// Handles ----------------------------------------------------------------------------------------

QPointF TCustomDibEdit::HandlePoint(int pos, bool start)
{
    // The handle must exist already, because its size sets the place. It is centred on the
    // character edge; a start handle 30 high stands at y -20, mostly above the box.
    TSelectionControl* handle = start ? FStartSelector : FEndSelector;
    const double y = start ? -2.0 / 3.0 * handle->Height() : 8.0;
    return QPointF(CharOffset(pos) + FMargin - handle->Width() / 2.0, y);
}

void TCustomDibEdit::StartHandleTracked()
{
    // The handle's position is in the overlay parent's coordinates; taking the offset away gives
    // the box's own.
    const double hx = FStartSelector->Position().x() - OverlayOffset().x();
    const int x = RoundHalfEven(hx + FStartSelector->Width() / 2.0);
    // The selection made with the handles never becomes empty.
    const int i = std::min(CharIndexAt(float(x)), FSelected.y() - 1);
    if (i == FSelected.x())
        return;
    FSelected.setX(std::max(i, 0));
    RefreshContent();
    update();
    SetCaretFromPoint(float(x));
}

void TCustomDibEdit::EndHandleTracked()
{
    const double hx = FEndSelector->Position().x() - OverlayOffset().x();
    const int x = RoundHalfEven(hx + FEndSelector->Width() / 2.0);
    // The end stays at least one past the start and within the text: with a selection of (2, 6) in
    // 8 characters, a handle dragged to 1 gives 3.
    const int i = std::min(std::max(CharIndexAt(float(x)), FSelected.x() + 1), int(FText.size()));
    if (i == FSelected.y())
        return;
    FSelected.setY(i);
    RefreshContent();
    update();
    SetCaretFromPoint(float(x));
}
