// Presses, drags and releases: taps place the caret, a mostly horizontal drag or a long press
// selects, any other drag pans; double clicks select a word; the two handles move the
// selection's ends.
#include "richtext/editor/FormatEditor.h"

#include "controls/GestureRecognizer.h"
#include "controls/MouseDragObject.h"
#include "controls/SelectionControl.h"
#include "platform/Rounding.h"
#include "platform/ui/Timer.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// Wait between a tap's release and its handling. A press that arrives inside it clears
// FHandleTapNow, so the tap then does nothing.
constexpr int kTapDelay = 10;
// A drag starts only once the pointer moved more than this both ways.
constexpr float kDragThreshold = 3;

} // namespace

// Records the press point and the text index under it; taps, word selection and drag selection
// later work from FLastIndexAtMouse rather than measuring again.
void TFormatEditor::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    const int X = RoundHalfEven(x), Y = RoundHalfEven(y);
    // The index must be stored before DoubleClickAt, because SelectWordAt reads it. FIsLeftDown is
    // not set here, so the release that follows returns early and starts no tap.
    if (shift.testFlag(TShiftFlag::Double)) {
        FOldMousePos = QPointF(x, y);
        FLastIndexAtMouse = IndexAtPoint(X, Y);
        DoubleClickAt(X, Y, shift);
        TAbstractFormatEditor::MouseDown(button, shift, x, y);
        return;
    }
    TAbstractFormatEditor::MouseDown(button, shift, x, y);
    if (button == Qt::LeftButton) {
        FIsLeftDown = true;
        // A press while a tap waits makes that tap void.
        FHandleTapNow = !(FTapTimer && FTapTimer->Enabled());
        // The recognizer is global and can outlive this editor, so the callback holds a QPointer
        // and tests it before use.
        GlobalGestureRecognizer().MouseDown(x, y, [ed = QPointer<TFormatEditor>(this)](QObject*) {
            if (ed)
                ed->LongPressed();
        });
        FOldMousePos = QPointF(x, y);
        FLastIndexAtMouse = IndexAtPoint(X, Y);
        int index = -1;
        if (FDragObject && FDragObject->Mode() == TMouseDragObject::ModeRubberBand) {
            FDragObject->MouseDown(X, Y);
        } else if (LinkClickAt(X, Y)) {
            // The press ends here: no tap, long press or drag follows it.
            FIsLeftDown = false;
            GlobalGestureRecognizer().DiscardLongPress();
            releaseMouse();
        } else if (HitTest(X, Y, index) == 3) {
            // Objects are looked up in document coordinates, hence the added view origin. Only a
            // floated object in a document that may be changed starts a drag.
            TObjectItem* on = nullptr;
            if (FInfo->Objects().MouseDown(X, Y + ViewOrigin().y(), on) && on && on->Floated() && FCanModify)
                BeginObjectDrag(X, Y, on);
        } else {
            FDragObject.reset();
        }
    } else if (button == Qt::RightButton) {
        // A right press can open an object as a double click does; when shift carries Right,
        // DoubleClickAt stops before selecting a word.
        DoubleClickAt(X, Y, shift);
    }
}

void TFormatEditor::MouseMove(TShiftState shift, float x, float y)
{
    TAbstractFormatEditor::MouseMove(shift, x, y);
    GlobalGestureRecognizer().MouseMove(x, y);
    const int X = RoundHalfEven(x), Y = RoundHalfEven(y);
    if (!FIsLeftDown) {
        UpdateMouseCursor(X, Y);
        return;
    }
    // Once selecting, by drag or by long press, every further move extends the selection and the
    // threshold no longer counts.
    if (FDoingSelecting) {
        ExtendSelectionTo(X, Y);
        return;
    }
    // The distance is from the press point, or while panning from the previous move, since panning
    // advances FOldMousePos.
    const float dx = x - float(FOldMousePos.x());
    const float dy = y - float(FOldMousePos.y());
    if (!(std::abs(dx) > kDragThreshold && std::abs(dy) > kDragThreshold) && !FPanning && !FDragObject)
        return;
    if (FDragObject) {
        DragMouseMove(X, Y);
        return;
    }
    if (FPanning) {
        // The text follows the pointer: moving up from y 200 to 180 adds 20 to the origin.
        // FOldMousePos must then advance, or the next move would add the same 20 again.
        ScrollTo(ViewOrigin().y() + RoundHalfEven(float(FOldMousePos.y()) - y));
        FOldMousePos = QPointF(x, y);
    } else if (std::abs(dx) > std::abs(dy) && FLastIndexAtMouse >= 0) {
        // With dx 10 and dy 4 the drag selects; with dx 4 and dy 10, or with no text index under
        // the press, it pans.
        BeginSelecting();
        ExtendSelectionTo(X, Y);
    } else {
        // FPanning holds until the release, so later moves skip both the threshold and the choice
        // of direction. The caret hidden here comes back in MouseUp.
        FPanning = true;
        GlobalGestureRecognizer().DiscardLongPress();
        HideCaret();
        ScrollTo(ViewOrigin().y() + RoundHalfEven(float(FOldMousePos.y()) - y));
        FOldMousePos = QPointF(x, y);
    }
}

void TFormatEditor::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TAbstractFormatEditor::MouseUp(button, shift, x, y);
    // A link click or an opened object has already cleared FIsLeftDown, so its release ends here
    // and cannot become a tap.
    if (button != Qt::LeftButton || !FIsLeftDown)
        return;
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    gestures.MouseUp(x, y);
    // Kept aside because the flag is cleared before the tap test below, and a pan must not also
    // place the caret.
    const bool panned = FPanning;
    FIsLeftDown = false;
    FPanning = false;
    if (panned)
        ShowCaret();
    if (FDoingSelecting) {
        FInfo->Selection().Order();
        UpdateSelectors();
    }
    FDoingSelecting = false;
    EndObjectDrag(RoundHalfEven(x), RoundHalfEven(y));
    FInfo->Objects().MouseUp(RoundHalfEven(x), RoundHalfEven(y) + ViewOrigin().y());
    if (gestures.JustTapped() && !panned)
        StartTapTimer();
}

void TFormatEditor::StartTapTimer()
{
    // FHandleTapNow was settled at the press: false when that press came while an earlier tap was
    // still waiting.
    if (!FHandleTapNow)
        return;
    if (!FTapTimer) {
        FTapTimer = std::make_unique<TTimer>();
        FTapTimer->SetInterval(kTapDelay);
        FTapTimer->OnTimer = [this] { TapTimerFired(); };
    }
    FTapTimer->SetEnabled(true);
}

void TFormatEditor::TapTimerFired()
{
    // The timer is kept for the next tap, stopped.
    if (FTapTimer)
        FTapTimer->SetEnabled(false);
    // The flag is read again here because a press or a double click may have cleared it after the
    // timer started.
    if (FHandleTapNow)
        HandleTap(RoundHalfEven(FOldMousePos.x()), RoundHalfEven(FOldMousePos.y()));
}

// Drops the selection and puts the caret at the index stored by the press; the coordinates are not
// used. With no index (-1) the caret keeps its place.
void TFormatEditor::HandleTap(int X, int Y)
{
    (void)X, (void)Y;
    if (FInfo->eiSelecting()) {
        FInfo->Deselect();
        RefreshContent();
        ShowCaret();
        UpdateSelectors();
    }
    if (FLastIndexAtMouse >= 0) {
        FInfo->Caret().SetPosition(std::uint32_t(FLastIndexAtMouse));
        FInfo->SetCurrentLine(FInfo->Lines().GetLinePos(FInfo->eiIndex()));
    }
    PreChar = 0;
    UpdateCaret();
    SyncTextService();
}

void TFormatEditor::LongPressed()
{
    // After this FDoingSelecting is set, so the next move extends the selection at once. A pan or
    // an object drag already under way wins over the long press.
    if (!FPanning && !FDragObject)
        BeginSelecting();
}

void TFormatEditor::BeginSelecting()
{
    FDoingSelecting = true;
    // A long press may come with no index under it; without the max, -1 would become 4294967295 as
    // an unsigned position.
    const std::uint32_t at = std::uint32_t(std::max(FLastIndexAtMouse, 0));
    FInfo->Caret().SetPosition(at);
    FInfo->Deselect();
    FInfo->SetCurrentLine(FInfo->Lines().GetLinePos(at));
    ReleaseCapture();
    setCursor(Qt::ArrowCursor);
    Capture();
}

void TFormatEditor::ExtendSelectionTo(int X, int Y)
{
    HideCaret();
    // The caret's index before the move tells SelectKey where this step began, so it must be read
    // before SetPosition.
    const std::uint32_t old = FInfo->eiIndex();
    const int at = IndexAtPoint(X, Y);
    // IndexAtPoint can give -1, which becomes 0; anything past the text becomes its length.
    FInfo->Caret().SetPosition(std::uint32_t(std::clamp(at, 0, int(FInfo->TextLength()))));
    UpdateCaret();
    if (FInfo->eiIndex() != old) {
        FInfo->SelectKey(old, FInfo->eiIndex(), true);
        RefreshContent();
    }
}

void TFormatEditor::DoubleClickAt(int X, int Y, TShiftState Shift)
{
    // Objects are asked first, and only when the document may be changed. Press and drag state are
    // dropped before ModifyObject, so later moves neither select nor drag.
    if (TObjectItem* obj = FCanModify ? FInfo->Objects().DblClick(X, Y + ViewOrigin().y()) : nullptr) {
        FIsLeftDown = false;
        FDragObject.reset();
        ModifyObject(obj);
        return;
    }
    if (!Shift.testFlag(TShiftFlag::Right))
        SelectWordAt(X, Y);
}

// Works from FLastIndexAtMouse, not from the coordinates, so the caller must have stored the index
// of this press.
void TFormatEditor::SelectWordAt(int X, int Y)
{
    (void)X, (void)Y;
    if (FLastIndexAtMouse >= 0) {
        FInfo->Caret().SetPosition(std::uint32_t(FLastIndexAtMouse));
        FInfo->SetCurrentLine(FInfo->Lines().GetLinePos(FInfo->eiIndex()));
    }
    UpdateCaret();
    std::uint32_t start = 0, end = 0;
    // The word's end is inclusive: a word on 5 to 9 is selected as 5 to 10. The last test refuses
    // an empty range, and also an end of 4294967295, where adding 1 wraps to 0.
    if (FLastIndexAtMouse >= 0 && FInfo->EditorBuffer().GetWordRangeAt(std::uint32_t(FLastIndexAtMouse), start, end)
        && end + 1 > start) {
        FInfo->SetSelText(start, end + 1);
        if (OnTextClick)
            OnTextClick(this);
    }
    // The first click of the pair may have left a tap waiting; handling it now would deselect the
    // word.
    FHandleTapNow = false;
}

// Returns 3 for an object, 2 for a link, 1 for selected text and 0 for the rest. It also updates
// FSelectedObj and the hotspot, and writes Index only when a line was found.
int TFormatEditor::HitTest(int X, int Y, int& Index)
{
    int line = -1;
    const int i = IndexAtPointEx(X, Y, line);
    if (line < 0)
        return 0;
    Index = i;
    FSelectedObj = FInfo->Objects().ObjectAt(X, Y + ViewOrigin().y());
    if (FSelectedObj)
        return 3;
    if (i < 0 || std::uint32_t(i) >= FInfo->TextLength())
        return 0;
    if (TLinkItem* link = FInfo->Links().HyperLinkAt(i)) {
        // A link may run on to the next line, so its end is cut to this line's end: a link on 10
        // to 40 in a line covering 0 to 29 gives min(41, 30) = 30. A pointer right of that offset
        // is not on the link.
        const std::uint32_t lineEnd = std::min<std::uint32_t>(std::uint32_t(link->Info.ikEnd) + 1,
            FInfo->Lines().At(line) + std::uint32_t(FInfo->Lines().GetLineLength(line)));
        if (X > GetCaretOffset(line, int(lineEnd)).x()) {
            SetHotspot(nullptr);
            return 0;
        }
        SetHotspot(link);
        return 2;
    }
    SetHotspot(nullptr);
    // Low belongs to the selection and high does not: for 5 to 10, index 9 gives 1 and index 10
    // gives 0.
    return FInfo->eiSelecting() && std::uint32_t(i) >= FInfo->SelectionLow() && std::uint32_t(i) < FInfo->SelectionHigh()
        ? 1
        : 0;
}

void TFormatEditor::UpdateMouseCursor(int X, int Y)
{
    // A result of zero or more from the drag object means it has dealt with this move, so the
    // text's cursor is not set over it.
    if (FDragObject && DragMouseMove(X, Y) >= 0)
        return;
    switch (HitTest(X, Y, MouseIndex)) {
    case 3:
        setCursor(!FCanModify && !(FOptions & EditorOption(eoObjectClick)) ? Qt::ArrowCursor : Qt::PointingHandCursor);
        break;
    case 1:
    case 2:
        setCursor(Qt::PointingHandCursor);
        break;
    default:
        setCursor(Qt::IBeamCursor);
        break;
    }
}

// --- The selection handles ---

bool TFormatEditor::SelectorStartMoving(TSelectionControl* Sender)
{
    (void)Sender;
    FInfo->Selection().Order();
    return true;
}

// Moves the caret to the text under a handle's probe point. False means the index did not change,
// and the callers then leave the selection alone.
bool TFormatEditor::CaretToHandle(int X, int Y)
{
    const int at = IndexAtPoint(X, Y);
    if (at == int(FInfo->eiIndex()))
        return false;
    FInfo->Caret().SetPosition(std::uint32_t(at));
    UpdateCaret();
    FInfo->Selection().Order();
    return true;
}

void TFormatEditor::StartSelectorMoved()
{
    // The probe lies 2 above the handle's bottom edge, at mid width: bounds at (100, 40) sized 20
    // by 30 give (110, 68). The end handle is probed 5 below its top instead.
    const QRectF b = FStartSelector->BoundsRect();
    if (!CaretToHandle(RoundHalfEven(b.x() + b.width() / 2), RoundHalfEven(b.y() + b.height() - 2)))
        return;
    // The selection keeps at least one character: the start never passes the end.
    const std::uint32_t start = std::min<std::uint32_t>(FInfo->eiIndex(), FInfo->eiSelEnd() - 1);
    if (start != FInfo->eiSelStart()) {
        FInfo->Selection().Select(start, FInfo->eiSelEnd());
        SelectionChanged();
    }
}

void TFormatEditor::EndSelectorMoved()
{
    const QRectF b = FEndSelector->BoundsRect();
    if (!CaretToHandle(RoundHalfEven(b.x() + b.width() / 2), RoundHalfEven(b.y() + 5)))
        return;
    // Mirror of the start handle's rule: with the start at 5, dragging the end to 3 gives 6, so
    // one character stays selected.
    const std::uint32_t end = std::max<std::uint32_t>(FInfo->eiIndex(), FInfo->eiSelStart() + 1);
    if (end != FInfo->eiSelEnd()) {
        // KeepAnchor moves only the end; the start stays where it was.
        FInfo->Selection().SetPosition(end, TDocumentCursor::KeepAnchor);
        SelectionChanged();
    }
}

// UpdateSelectors leaves both handles alone while one is pressed, so the release asks for the
// placement that was skipped.
void TFormatEditor::SelectorReleased() { UpdateSelectors(); }

void TFormatEditor::UpdateSelectors()
{
    if (!FStartSelector || !FEndSelector)
        return;
    // A handle being dragged places itself.
    if (FStartSelector->IsPressed() || FEndSelector->IsPressed())
        return;
    if (!FInfo->eiSelecting() || !hasFocus()) {
        FStartSelector->setVisible(false);
        FEndSelector->setVisible(false);
        return;
    }
    // Low and high, not start and end, so a selection made backwards still gets the start handle
    // at its front.
    const int low = int(FInfo->SelectionLow()), high = int(FInfo->SelectionHigh());
    const QPointF lo = PointOfIndex(low), loBottom = PointOfIndexBottom(low);
    const QPointF hi = PointOfIndex(high), hiBottom = PointOfIndexBottom(high);
    const QRectF local = LocalRect();
    PlaceHandle(FStartSelector, true, lo.x(), lo.y(), loBottom.y() - lo.y());
    PlaceHandle(FEndSelector, false, hiBottom.x(), hi.y(), hiBottom.y() - hi.y());
    // Must follow PlaceHandle, as it tests the new bounds: a handle scrolled out of view is hidden
    // while the other may stay.
    for (TSelectionControl* h : { FStartSelector, FEndSelector })
        h->setVisible(h->BoundsRect().intersects(local));
}
