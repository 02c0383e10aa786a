// The document view's pointer, touch and key input: presses become taps, double taps, long
// presses, drag selections, pans, swipes and page turns; the wheel and keys scroll; a host that
// keeps the view hidden forwards its own pointer events.

#include "richtext/view/DocumentView.h"

#include "controls/GestureRecognizer.h"
#include "platform/ui/Timer.h"
#include "richtext/engine/DocViewColumn.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"

#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Rounded(float v)
{
    return int(std::nearbyint(v));
}

// A move longer than this along the scrolling axis starts a pan.
constexpr int kPanThreshold = 9;
// One wheel step or one Up or Down key moves the view this far when it scrolls vertically.
constexpr int kLineStep = 16;
constexpr int kColumnKeyStep = 8;

} // namespace

void TDocumentView::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    const bool isDouble = shift.testFlag(TShiftFlag::Double);
    if (button == Qt::RightButton && isDouble)
        return;
    // Remembered until the release, which MouseUp then ignores, since the gesture recogniser is
    // never told of a second press.
    FDoublePress = isDouble;
    TAbstractFormatEditor::MouseDown(button, shift, x, y);
    if (button != Qt::LeftButton)
        return;
    // A press takes hold of a view that is still moving, so both movements end before positions
    // are read.
    StopSwipe();
    StopBounce();
    if (OnHideComment)
        OnHideComment(this);
    FOldMousePos = QPointF(Rounded(x), Rounded(y));
    if (isDouble) {
        FWillRaiseTappedEvent = false;
        return;
    }
    // A press while a tap waits belongs to a double tap, not to a new tap.
    FWillRaiseTappedEvent = !FTapTimer->Enabled();
    // Stopping the timer cancels the waiting tap; its state had to be read first, on the line
    // above.
    FTapTimer->SetEnabled(false);
    // The recogniser is shared and outlives views: its handler must not reach a view that went.
    GlobalGestureRecognizer().MouseDown(x, y, [view = QPointer<TDocumentView>(this)](QObject*) {
        if (view)
            view->HandleLongPress();
    });
    FBouncingOrg = QPointF(ViewOrigin());
    // X is passed with the scroll offset added, while Y stays relative to the view. PressAt and
    // the hit tests it calls expect this mixture.
    PressAt(button, Rounded(x) + std::abs(ViewOrigin().x()), Rounded(y));
}

void TDocumentView::PressAt(Qt::MouseButton Button, int X, int Y)
{
    if (FEnableMouseFocus && !hasFocus() && CanFocus())
        setFocus(Qt::MouseFocusReason);
    // A press while text is selected acts on the selection and is not reported as a tap.
    if (FInfo->eiSelecting())
        FWillRaiseTappedEvent = false;
    // Columns count from 1: with a width of 300, X 650 is in column 3. The maximum avoids a
    // division by zero before a width is set.
    if (ColumnStartLine(X / std::max(FColumnWidth, 1) + 1) == -1)
        return;
    const int k = HitKindAt(X, Y);
    bool handled = false;
    if (Button == Qt::LeftButton && k == 1 && (FOptions & EditorOption(eoRespond)) && OnTextClick) {
        OnTextClick(this);
        handled = true;
    }
    if (Button == Qt::LeftButton && FInfo->eiSelecting()) {
        // A hit of kind 1 keeps the selection and lets a drag begin; a press elsewhere clears it
        // and tells the host.
        if (k == 1) {
            IsLeftDown = true;
            handled = true;
        } else {
            FInfo->Selection().ClearSelection();
            if (OnDocSelect)
                OnDocSelect(this, X, Y);
            SelectionChanged();
        }
    }
    int c = CharAtPoint(X, Y);
    // No character under the point means no tap, and the caret stays until the nearest character
    // is looked up below.
    if (c < 0)
        FWillRaiseTappedEvent = false;
    else
        FInfo->Caret().SetPosition(std::uint32_t(c));
    UpdateCaret();
    // Returns before the selection is touched, so a press that was taken above keeps it.
    if (handled)
        return;
    // IsLeftDown is not set on this path, so moving on after the press neither pans nor extends
    // the selection.
    if (FOptions & EditorOption(eoSingleClickWord)) {
        SelectWordAtPoint(X, Y);
    } else {
        if (c < 0)
            c = NearestCharAt(X, Y);
        FInfo->Caret().SetPosition(std::uint32_t(std::max(c, 0)));
        FInfo->Deselect();
        IsLeftDown = true;
    }
}

// Reached from the recogniser's handler and from DoGesture. Without an OnLongPressed handler the
// drag that follows selects text; with one, the host takes over and the press ends here.
void TDocumentView::HandleLongPress()
{
    if (!OnLongPressed) {
        FDoingSelecting = true;
        ReleaseCapture();
        setCursor(Qt::IBeamCursor);
        Capture();
        return;
    }
    ReleaseCapture();
    // With this off, further moves neither pan nor select, and the release arms no tap.
    IsLeftDown = false;
    OnLongPressed(this);
}

void TDocumentView::MouseMove(TShiftState shift, float x, float y)
{
    TAbstractFormatEditor::MouseMove(shift, x, y);
    // A view in motion does not follow the pointer, so the two do not compete for the origin.
    if (FSwiping || FBouncing)
        return;
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    gestures.MouseMove(x, y);
    const int dx = Rounded(x - float(FOldMousePos.x()));
    const int dy = Rounded(y - float(FOldMousePos.y()));
    if (ColumnStartLine(Rounded(x) / std::max(FColumnWidth, 1) + 1) == -1)
        return;
    // Without a press that may drag, a move only updates the cursor's shape.
    if (!IsLeftDown) {
        UpdateCursorAt(Rounded(x) + std::abs(ViewOrigin().x()), Rounded(y));
        return;
    }
    if (FDoingSelecting) {
        ExtendSelectionTo(Rounded(x), Rounded(y));
        return;
    }
    // A long press selects only if no pan has begun; once panning, the drag stays a pan to its
    // end.
    if (FEnableSelecting && gestures.LongPressed() && !FPanning) {
        ExtendSelectionTo(Rounded(x), Rounded(y));
        return;
    }
    const int along = FUseFixColumnWidth ? std::abs(dx) : std::abs(dy);
    // FOldMousePos stays at the press until a pan starts, so slow moves add up: steps of 3 pixels
    // start the pan at the fourth, at 12. After that even the smallest move scrolls.
    if (!FPanning && along <= kPanThreshold)
        return;
    FPanning = true;
    if (FUseFixColumnWidth) {
        // The content follows the finger: moving from 100 to 80 raises the offset by 20.
        FixColumnWidthScrollTo(std::abs(ViewOrigin().x()) + Rounded(float(FOldMousePos.x()) - x));
        StretchOverscroll(QPointF(FBouncingOrg.x() + Rounded(x - float(FOldMousePos.x())), 0));
    } else {
        SetOriginY(ViewOrigin().y() + Rounded(float(FOldMousePos.y()) - y));
        if (!FPageMode)
            StretchOverscroll(QPointF(0, FBouncingOrg.y() + Rounded(float(FOldMousePos.y()) - y)));
    }
    // Later moves are measured from here, not from the press, or each would scroll the whole
    // distance again.
    FOldMousePos = QPointF(x, y);
    // A finger that rests during a pan must not turn into a long press.
    gestures.DiscardLongPress();
}

void TDocumentView::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TAbstractFormatEditor::MouseUp(button, shift, x, y);
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    // The release of a double press; DblClick has its own handling, and no tap or swipe is looked
    // for.
    if (FDoublePress) {
        FDoublePress = false;
        return;
    }
    gestures.MouseUp(x, y);
    // Content pulled past its end goes back once the finger lifts.
    if (!FPageMode && !FBouncingPos.isNull())
        StartBounceBack();
    if (IsLeftDown) {
        if (FInfo->eiSelecting() && OnDocSelect)
            OnDocSelect(this, Rounded(x) + std::abs(ViewOrigin().x()), Rounded(y));
        const float velocity = float(FUseFixColumnWidth ? gestures.VelocityX() : gestures.VelocityY());
        // The order decides: a tap comes before everything, and page mode turns pages before the
        // scrolling swipes are considered.
        if (gestures.JustTapped()) {
            ArmTap(x, y);
        } else if (FPageMode) {
            FlipPageBySwipe();
        } else if (gestures.SwipedX()) {
            // A swipe along the scrolling axis keeps the view moving; one across it goes to
            // OnSwipe, with 0 for horizontal and 1 for vertical.
            if (FUseFixColumnWidth)
                StartSwipe(float(gestures.VelocityX()));
            else if (OnSwipe)
                OnSwipe(this, 0, velocity);
        } else if (gestures.SwipedY()) {
            if (FUseFixColumnWidth) {
                if (OnSwipe)
                    OnSwipe(this, 1, velocity);
            } else {
                StartSwipe(float(gestures.VelocityY()));
            }
        }
    } else if (FPageMode) {
        // Page mode still turns pages after a press that set no IsLeftDown, such as a word
        // selection by single click.
        FlipPageBySwipe();
    }
    IsLeftDown = false;
    // Runs whichever branch was taken above, so the objects learn of the release in each case.
    FInfo->Objects().MouseUp(Rounded(x) + std::abs(ViewOrigin().x()), Rounded(y));
    FDoingSelecting = false;
    FPanning = false;
}

void TDocumentView::FlipPageBySwipe()
{
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    if (!gestures.SwipedX())
        return;
    // A negative horizontal velocity goes forward one page, any other goes back one.
    SetPageIndex(gestures.VelocityX() < 0 ? FCurrentPage + 1 : FCurrentPage - 1);
}

// The tap is not raised at once. It waits for the timer, so a second press in the meantime can
// cancel it in MouseDown.
void TDocumentView::ArmTap(float X, float Y)
{
    if (!FWillRaiseTappedEvent)
        return;
    FTapPos = QPointF(X, Y);
    FTapTimer->OnTimer = [this] { TapTimerTick(); };
    FTapTimer->SetEnabled(true);
}

void TDocumentView::TapTimerTick()
{
    // Switched off first, so one tap is raised once and not at each interval.
    FTapTimer->SetEnabled(false);
    // Asked again because DoGesture may have reported a double tap while the timer ran.
    if (!FWillRaiseTappedEvent)
        return;
    const int x = Rounded(float(FTapPos.x()));
    const int y = Rounded(float(FTapPos.y()));
    // The tap is offered to an object, then to a link, then to OnDocTap. With eoObjectClick off,
    // an object swallows it; with the option on, an object that does not take the press lets it
    // pass on to the others.
    if (ObjectAtPoint(x, y)) {
        if (!(FOptions & EditorOption(eoObjectClick)))
            return;
        if (ObjectPressAt(x, y))
            return;
    }
    if (ClickLinkAt(x, y))
        return;
    if (OnDocTap)
        OnDocTap(this, FTapPos);
}

void TDocumentView::DblClick()
{
    FTapTimer->SetEnabled(false);
    // The same double tap can also arrive through DoGesture. Whichever comes first starts this
    // timer, and the other does nothing while it runs.
    if (FDblClickTimer->Enabled())
        return;
    FDblClickTimer->SetEnabled(true);
    if (FEnableMouseFocus && CanFocus() && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    // The event brings no position, so the last press supplies it.
    const int x = Rounded(float(FOldMousePos.x())) + std::abs(ViewOrigin().x());
    const int y = Rounded(float(FOldMousePos.y()));
    if (ColumnStartLine(x / std::max(FColumnWidth, 1) + 1) != -1)
        SelectWordAtPoint(x, y);
    TAbstractFormatEditor::DblClick();
}

bool TDocumentView::DoGesture(TDocGesture Gesture, bool Begins)
{
    // While a double press is held, the mouse events deal with it and the gesture is left
    // unhandled.
    if (FDoublePress)
        return false;
    if (Gesture == TDocGesture::LongTap && Begins) {
        HandleLongPress();
        return true;
    }
    if (Gesture == TDocGesture::DoubleTap) {
        FWillRaiseTappedEvent = false;
        if (!FDblClickTimer->Enabled()) {
            FDblClickTimer->SetEnabled(true);
            SelectWordAtPoint(Rounded(float(FOldMousePos.x())) + std::abs(ViewOrigin().x()), Rounded(float(FOldMousePos.y())));
        }
        return true;
    }
    return false;
}

void TDocumentView::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TAbstractFormatEditor::MouseWheel(shift, wheelDelta, handled);
    if (FUseFixColumnWidth) {
        // A wheel step moves half a column, 150 for columns 300 wide; only the sign of wheelDelta
        // counts.
        const int step = FColumnWidth / 2;
        FixColumnWidthScrollTo(std::abs(ViewOrigin().x()) + (wheelDelta <= 0 ? step : -step));
    } else if (FPageMode) {
        // A host with this handler decides about the page itself, and gets the delta with its sign
        // reversed.
        if (OnQueryNextPage)
            OnQueryNextPage(this, -wheelDelta);
        else
            SetPageIndex(wheelDelta <= 0 ? FCurrentPage + 1 : FCurrentPage - 1);
    } else {
        // With nothing to scroll, handled is left as it was.
        if (FMaxVScroll < 1)
            return;
        SetOriginY(ViewOrigin().y() + (wheelDelta <= 0 ? kLineStep : -kLineStep));
    }
    handled = true;
}

void TDocumentView::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    const bool ctrl = shift.testFlag(TShiftFlag::Ctrl);
    if (FUseFixColumnWidth)
        ColumnScrollKey(key, ctrl);
    else
        ScrollKey(key, ctrl);
    // The base class gets the key even when it has already scrolled the view.
    TAbstractFormatEditor::KeyDown(key, keyChar, shift);
}

void TDocumentView::ScrollKey(int Key, bool Ctrl)
{
    if (Ctrl && Key == Qt::Key_C) {
        CopySelection();
        return;
    }
    // Page Up, Page Down, Home and End turn pages themselves in page mode; there the arrows
    // turn pages too.
    switch (Key) {
    case Qt::Key_PageUp:
        PageUp();
        break;
    case Qt::Key_PageDown:
        PageDown();
        break;
    case Qt::Key_Home:
        ScrollToStart();
        break;
    case Qt::Key_End:
        ScrollToEnd();
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        // Outside page mode Left and Right do nothing, as the text scrolls only up and down.
        if (FPageMode)
            PageUp();
        else if (Key == Qt::Key_Up)
            SetOriginY(ViewOrigin().y() - kLineStep);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if (FPageMode)
            PageDown();
        else if (Key == Qt::Key_Down)
            SetOriginY(ViewOrigin().y() + kLineStep);
        break;
    default:
        break;
    }
}

void TDocumentView::ColumnScrollKey(int Key, bool Ctrl)
{
    if (Ctrl && Key == Qt::Key_C) {
        CopySelection();
        return;
    }
    const int x = std::abs(ViewOrigin().x());
    switch (Key) {
    case Qt::Key_PageUp:
        FixColumnWidthScrollTo(x - FColumnWidth);
        break;
    case Qt::Key_PageDown:
        FixColumnWidthScrollTo(x + FColumnWidth);
        break;
    case Qt::Key_Home:
        FixColumnWidthScrollTo(0);
        break;
    case Qt::Key_End: {
        const int count = FColumnList ? FColumnList->Count() : 0;
        // The last column ends at the view's right edge: five columns of 300 in a view of 800 give
        // 700. Columns that fit the view give 0.
        FixColumnWidthScrollTo(std::max(count * FColumnWidth - RoundedWidth(), 0));
        break;
    }
    case Qt::Key_Left: case Qt::Key_Up:
        FixColumnWidthScrollTo(x - kColumnKeyStep);
        break;
    case Qt::Key_Right: case Qt::Key_Down:
        FixColumnWidthScrollTo(x + kColumnKeyStep);
        break;
    default:
        break;
    }
}

void TDocumentView::ScrollToStart()
{
    if (FPageMode) {
        // Pages count from 1. In page mode the caret stays where it was.
        SetPageIndex(1);
        return;
    }
    SetOriginY(0);
    FInfo->Caret().SetPosition(0);
}

void TDocumentView::ScrollToEnd()
{
    if (FPageMode) {
        SetPageIndex(GetPageCount());
        return;
    }
    // Puts the document's end at the bottom edge: a height of 2000 in a view of 600 gives 1400.
    SetOriginY(int(FInfo->DocumentHeight()) - RoundedHeight());
    FInfo->Caret().SetPosition(FInfo->TextLength());
}

void TDocumentView::PageDown()
{
    if (FPageMode)
        SetPageIndex(FCurrentPage + 1);
    else
        SetOriginY(ViewOrigin().y() + RoundedHeight());
}

void TDocumentView::PageUp()
{
    if (FPageMode)
        SetPageIndex(FCurrentPage - 1);
    else
        SetOriginY(ViewOrigin().y() - RoundedHeight());
}

// Stands in for MouseDown when a host forwards its events. Objects and links respond on the press
// itself, without the tap timer.
void TDocumentView::ExternalMouseDown(float X, float Y)
{
    FWillRaiseTappedEvent = true;
    FTapTimer->SetEnabled(false);
    const int t = GetTopOffset();
    FOldMousePos = QPointF(Rounded(X), Rounded(Y));
    const int docX = Rounded(X) + std::abs(ViewOrigin().x());
    const int y = Rounded(Y);
    const int c = CharAtPoint(docX, y);
    if (c < 0)
        FWillRaiseTappedEvent = false;
    else
        FInfo->Caret().SetPosition(std::uint32_t(c));
    IsLeftDown = true;
    // A press taken by an object, or by a link below, clears IsLeftDown, so ExternalMouseMove does
    // not scroll afterwards.
    if ((FOptions & EditorOption(eoObjectClick)) && ObjectPressAt(docX, y))
        IsLeftDown = false;
    if (c >= 0 && ClickLinkAt(docX, y - t))
        IsLeftDown = false;
}

void TDocumentView::ExternalMouseMove(float X, float Y)
{
    if (ColumnStartLine(Rounded(X) / std::max(FColumnWidth, 1) + 1) == -1 || !IsLeftDown)
        return;
    // There is no threshold here: any move with the press held scrolls at once, and it never
    // selects or stretches.
    FPanning = true;
    if (FUseFixColumnWidth)
        FixColumnWidthScrollTo(std::abs(ViewOrigin().x()) + Rounded(float(FOldMousePos.x()) - X));
    else
        SetOriginY(ViewOrigin().y() + Rounded(float(FOldMousePos.y()) - Y));
    FOldMousePos = QPointF(X, Y);
}

// Ends the drag where it is; no tap or swipe follows from a forwarded release.
void TDocumentView::ExternalMouseUp(float X, float Y)
{
    IsLeftDown = false;
    FInfo->Objects().MouseUp(Rounded(X) + std::abs(ViewOrigin().x()), Rounded(Y));
    FDoingSelecting = false;
    FPanning = false;
}

void TDocumentView::ExternalMouseWheel(int WheelDelta)
{
    // The base needs a variable to report into, but the forwarding host is not told the outcome.
    bool handled = false;
    MouseWheel({}, WheelDelta, handled);
}

// Does not consult the double-click timer, so each call selects the word at the point.
void TDocumentView::ExternalDblClick(float X, float Y)
{
    const int docX = Rounded(X) + std::abs(ViewOrigin().x());
    if (ColumnStartLine(docX / std::max(FColumnWidth, 1) + 1) != -1)
        SelectWordAtPoint(docX, Rounded(Y));
}
