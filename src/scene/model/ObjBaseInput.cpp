// How an object takes the pointer, runs its event scripts, is dragged and dropped onto
// containers, and gives or takes the focus.
#include "scene/model/ObjBase.h"

#include "platform/Rounding.h"
#include "scene/model/Scene.h"

namespace {

// Scripts read the edges as left 1, right 2, top 4, bottom 8.
int scriptEdges(int edges)
{
    // The collision code counts left 1, top 2, right 4, bottom 8, so the two middle bits change
    // places: right and bottom, 12, becomes 10 for the script.
    return (edges & 1) | ((edges & 4) ? 2 : 0) | ((edges & 2) ? 4 : 0) | (edges & 8);
}

} // namespace

// ---- Event runners ------------------------------------------------------------------------------

void TDGObjBase::DoClickEvent()
{
    if (!FEnableClickEvent || !Macro(evOnClick))
        return;
    // Event values belong to the scene's one script host, so they are written right before the
    // script runs; a click reports 0, 0 instead of the last event's values.
    if (FParent) {
        FParent->ScriptHost().SetEventValue1(0);
        FParent->ScriptHost().SetEventValue2(0);
    }
    RunScript(evOnClick);
}

// X and Y are relative to the object's corner. The press flag must already be set, as MouseDown
// does before it calls this.
void TDGObjBase::DoMouseDownEvent(float X, float Y)
{
    if (!FLeftDown || !Macro(evOnMouseDown))
        return;
    if (FParent) {
        FParent->ScriptHost().SetEventValue1(X);
        FParent->ScriptHost().SetEventValue2(Y);
    }
    RunScript(evOnMouseDown);
}

void TDGObjBase::DoMouseUpEvent(float X, float Y)
{
    if (!Macro(evOnMouseUp))
        return;
    if (FParent) {
        FParent->ScriptHost().SetEventValue1(X);
        FParent->ScriptHost().SetEventValue2(Y);
    }
    RunScript(evOnMouseUp);
}

void TDGObjBase::DoCollideEvent(TDGObjBase* Other, int Edges)
{
    if (!FEnableCollideEvent || !Macro(evOnCollide))
        return;
    if (FParent) {
        FParent->ScriptHost().SetEventObject(Other);
        FParent->ScriptHost().SetEventValue2(scriptEdges(Edges));
    }
    RunScript(evOnCollide);
}

// Below is null when the object was dropped on nothing; the script still runs then, so it can
// react to a miss.
void TDGObjBase::DoDropEvent(TDGObjBase* Below)
{
    if (!Macro(evOnDrop))
        return;
    if (FParent) {
        FParent->ScriptHost().SetEventObject(Below);
        FParent->ScriptHost().SetEventValue1(ObjectNumber(Below));
        FParent->ScriptHost().SetEventValue2(0);
    }
    RunScript(evOnDrop);
}

void TDGObjBase::DoMouseOverEvent() { RunScript(evOnMouseOver); }

void TDGObjBase::DoMouseLeaveEvent() { RunScript(evOnMouseLeave); }

void TDGObjBase::DoMouseWheelEvent(float X, float Y, int Delta)
{
    if (!Macro(evOnMouseWheel))
        return;
    if (FParent) {
        FParent->ScriptHost().SetEventValue1(X);
        FParent->ScriptHost().SetEventValue2(Y);
        // Both number values hold the position, so the wheel's delta travels as text.
        FParent->ScriptHost().SetEventText(QString::number(Delta));
    }
    RunScript(evOnMouseWheel);
}

void TDGObjBase::DoDblClickEvent(float X, float Y)
{
    if (!Macro(evOnDblClk))
        return;
    if (FParent) {
        FParent->ScriptHost().SetEventValue1(X);
        FParent->ScriptHost().SetEventValue2(Y);
        // Empties the text so that a wheel delta from an earlier event does not show up in a
        // double click.
        FParent->ScriptHost().SetEventText(QString());
    }
    RunScript(evOnDblClk);
}

void TDGObjBase::DoSwipeEvent(float X, float Y, TMouseGestureInfo& Gesture)
{
    if (!Macro(evOnSwipe))
        return;
    if (FParent) {
        FParent->ScriptHost().SetEventValue1(X);
        FParent->ScriptHost().SetEventValue2(Y);
    }
    RunScript(evOnSwipe);
    // The script's handled flag comes back in event value 1: a handled swipe goes no further.
    if (FParent && FParent->ScriptHost().Event().Value1 != 0) {
        Gesture.SwipingX = false;
        Gesture.SwipingY = false;
    }
}

// ---- Pointer ------------------------------------------------------------------------------------

bool TDGObjBase::MouseDown(float X, float Y)
{
    if (FIgnoreClick)
        return false;
    // The hit test reads the image's alpha, so a press on a fully transparent pixel does not take
    // the pointer.
    FLeftDown = PtInObject(X, Y);
    if (FLeftDown && FFloatWhenClick) {
        // Remembers where in the object it was grabbed, so it does not jump under the pointer:
        // grabbed at 130 while standing at 100 gives 30, and a pointer at 150 then puts it at 120.
        FOx = X - Fx;
        FOy = Y - Fy;
        if (FParent) {
            FParent->SetCaptureMouseObj(this);
            if (FAutoToFront)
                FParent->BringToFront(this);
        }
    }
    if (FLeftDown)
        DoMouseDownEvent(X - Fx, Y - Fy);
    return FLeftDown;
}

bool TDGObjBase::MouseMove(float X, float Y)
{
    if (FIgnoreClick)
        return false;
    bool result = false;
    // A disabled object reports the pointer as outside, which also runs the leave script if the
    // pointer was over it.
    if (!FEnabled) {
        result = false;
    } else if (FFloatWhenClick && FLeftDown) {
        // The move comes before the search, so the container lit up is the one under the new
        // place. While dragged, the object counts as under the pointer without a hit test.
        DragTo(X - FOx, Y - FOy);
        if (FParent)
            FParent->SetHotContainer(FParent->SearchObjBelow(this));
        result = true;
    } else {
        result = PtInObject(X, Y);
    }
    SetMouseIn(result);
    return result;
}

// Runs click, mouse up, drop and swipe in that order. The result is true only for a click that ran
// its script; a release that ran just the other scripts still returns false.
bool TDGObjBase::MouseUp(float X, float Y, TMouseGestureInfo& Gesture)
{
    if (FIgnoreClick)
        return false;
    if (FParent)
        FParent->SetHotContainer(nullptr);
    bool result = false;
    if (FLeftDown) {
        // The release must land on the object too: pressing it and letting go elsewhere is no
        // click.
        if (FEnableClickEvent && Macro(evOnClick) && PtInObject(X, Y)) {
            DoClickEvent();
            result = true;
        }
        DoMouseUpEvent(X - Fx, Y - Fy);
        if (FFloatWhenClick)
            DropObject();
        if (Gesture.SwipingX || Gesture.SwipingY)
            DoSwipeEvent(X, Y, Gesture);
    }
    // Cleared after the scripts, which therefore still see the object as pressed.
    FLeftDown = false;
    return result;
}

// Left and top inclusive, right and bottom exclusive.
static bool inRect(const QRectF& r, float X, float Y) { return X >= r.left() && Y >= r.top() && X < r.right() && Y < r.bottom(); }

bool TDGObjBase::MouseWheel(int Delta, float X, float Y)
{
    // The whole rectangle counts here, transparent pixels included, unlike the alpha test used for
    // a press.
    if (!inRect(ObjRect(), X, Y) || !Macro(evOnMouseWheel))
        return false;
    DoMouseWheelEvent(X - Fx, Y - Fy, Delta);
    return true;
}

bool TDGObjBase::DoubleClick(float X, float Y)
{
    if (!inRect(ObjRect(), X, Y) || !Macro(evOnDblClk))
        return false;
    DoDblClickEvent(X - Fx, Y - Fy);
    return true;
}

void TDGObjBase::SetMouseIn(bool Value)
{
    if (Value == FMouseIn)
        return;
    // Stored before the script runs, so a nested call with the same value returns at once and the
    // script is not run twice.
    FMouseIn = Value;
    if (Value)
        DoMouseOverEvent();
    else
        DoMouseLeaveEvent();
}

// ---- Drag and drop ------------------------------------------------------------------------------

void TDGObjBase::Float()
{
    if (!FFloatWhenClick)
        return;
    // With no real press to measure from, the object is held by its middle, in whole pixels: a
    // width of 51 gives 25.
    FOx = float(FWidth / 2);
    FOy = float(FHeight / 2);
    FLeftDown = true;
    if (FParent)
        FParent->SetCaptureMouseObj(this);
}

void TDGObjBase::DragTo(float X, float Y)
{
    const QRectF& r = FDragRegion;
    // A region without width or height sets no limit.
    if (r.right() > r.left() && r.bottom() > r.top()) {
        if (X < r.left())
            X = float(r.left());
        if (Y < r.top())
            Y = float(r.top());
        // Right and bottom are checked last and win when the object is larger than the region: 120
        // wide in a region from 0 to 100, it ends at -20.
        if (X + FWidth > r.right())
            X = float(r.right() - FWidth);
        if (Y + FHeight > r.bottom())
            Y = float(r.bottom() - FHeight);
    }
    SetPosition(X, Y);
}

void TDGObjBase::DropObject()
{
    // The host's handler comes first, so the search below uses the place where that handler leaves
    // the object.
    if (FParent && FParent->Events().OnDrop)
        FParent->Events().OnDrop(FParent, this);
    TDGObjBase* below = FParent ? FParent->SearchObjBelow(this) : nullptr;
    if (!below) {
        SetContainerName(QString());
        if (FAutoDragDrop) {
            // The home place is kept without scrolling; adding the present offset brings the
            // object back to the right spot in a scrolled scene.
            const QPointF home = FOrgPos + ScrollOffset();
            SetPosition(float(home.x()), float(home.y()));
        }
    } else if (below->FAutoDragDrop) {
        below->SetDropName(FName);
    }
    DoDropEvent(below);
}

void TDGObjBase::ReturnDroppedObject()
{
    // Called on the container: sends the object it holds home and clears the name on both sides.
    // If no object has that name any more, just the container's own record is cleared.
    if (!FDragDropName.isEmpty() && FParent) {
        if (TDGObjBase* held = FParent->GetObjectName(FDragDropName)) {
            const QPointF home = held->FOrgPos + held->ScrollOffset();
            held->SetPosition(float(home.x()), float(home.y()));
            held->FDragDropName.clear();
        }
    }
    FDragDropName.clear();
}

// ---- Focus and caret ----------------------------------------------------------------------------

void TDGObjBase::Die()
{
    // The object is hidden and gives up its image and focus, but it is not freed here.
    SetVisible(false);
    Clean();
}

void TDGObjBase::SetFocus()
{
    if (FParent)
        FParent->SetFocus(this);
}

void TDGObjBase::ShowCaret(int AHeight)
{
    if (FParent)
        FParent->Caret().ShowCaret(this, AHeight);
}

void TDGObjBase::HideCaret()
{
    // Asks for the caret on no object, without checking whether this object was the one showing
    // it.
    if (FParent)
        FParent->Caret().ShowCaret(nullptr, 0);
}
