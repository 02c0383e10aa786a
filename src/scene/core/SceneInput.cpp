// Input routed through the scene: pointer, touch, wheel and keys reach the topmost object that
// takes them, the scene's own scripts get what no object took; the virtual keys, the focus and
// the caret, scrolling and the magnification that pointer positions are mapped through.
#include "scene/core/Scene.h"

#include "platform/Rounding.h"
#include "scene/core/KindInterfaces.h"
#include "scene/core/Multitouch.h"
#include "scene/core/ObjBase.h"

#include <algorithm>

// Undoes the magnification set up by CalculateDrawRect. With zoom 2 and an origin of -50, the
// position 150 becomes (150 + 50) / 2 = 100.
QPointF TDGScene::ZoomMapped(float X, float Y) const
{
    if (FZoom <= 1)
        return QPointF(X, Y);
    return QPointF((X - FZoomOrg.x()) / FZoom, (Y - FZoomOrg.y()) / FZoom);
}

bool TDGScene::MouseMove(float X, float Y)
{
    if (FPaused)
        return false;
    const QPointF p = ZoomMapped(X, Y);
    const float x = float(p.x()), y = float(p.y());
    // While an object holds the pointer it alone gets the moves: the others are not asked and the
    // scene's script does not run.
    if (TDGObjBase* captured = FCaptureMouseObj.get()) {
        const bool taken = captured->MouseMove(x, y);
        if (!captured->IsContainerKind() && (captured->Sensitive() || captured->FloatWhenClick()))
            FHotObject = captured;
        return taken;
    }
    FHotObject = {};
    TDGObjBase* taker = nullptr;
    // From the end of the list, which is the top of the z-order, so the uppermost object has the
    // first say.
    for (int i = GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = GetObject(i);
        if (!obj)
            continue;
        if (taker) {
            // Objects under the taker are not asked, so they must be told that the pointer is not
            // in them, or they would keep their hover state.
            obj->SetMouseIn(false);
            continue;
        }
        if (obj->Visible() && obj->Active() && obj->MouseMove(x, y)) {
            taker = obj;
            if (!obj->IsContainerKind() && (obj->Sensitive() || obj->FloatWhenClick()))
                FHotObject = obj;
        }
    }
    FEventValue1 = x;
    FEventValue2 = y;
    // Runs whether or not an object took the move, unlike the press script in MouseDown, which
    // runs only for an untaken press.
    RunSceneScript(macroOnMouseMove.get(), sevMouseMove, false);
    return taker != nullptr;
}

bool TDGScene::MouseDown(float X, float Y)
{
    if (FPaused)
        return false;
    const QPointF p = ZoomMapped(X, Y);
    // Emptied before the search, so that after a press nobody takes, MouseUp does not reach the
    // object of an earlier press.
    FMouseDownObj = {};
    for (int i = GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = GetObject(i);
        if (obj && obj->Visible() && obj->Active() && obj->MouseDown(float(p.x()), float(p.y()))) {
            FMouseDownObj = obj;
            return true;
        }
    }
    FEventValue1 = p.x();
    FEventValue2 = p.y();
    RunSceneScript(macroOnMouseDown.get(), sevMouseDown, false);
    return false;
}

void TDGScene::MouseUp(float X, float Y, const TMouseGestureInfo& info)
{
    if (FPaused)
        return;
    const QPointF p = ZoomMapped(X, Y);
    FLastGestureInfo = info;
    // A release goes to the capturing object, then to the one that took the press, wherever the
    // pointer is now. The scene's script gets it only when there is neither.
    if (TDGObjBase* obj = FCaptureMouseObj.get())
        obj->MouseUp(float(p.x()), float(p.y()), FLastGestureInfo);
    else if (TDGObjBase* down = FMouseDownObj.get())
        down->MouseUp(float(p.x()), float(p.y()), FLastGestureInfo);
    else {
        FEventValue1 = p.x();
        FEventValue2 = p.y();
        RunSceneScript(macroOnMouseUp.get(), sevMouseUp, false);
    }
    // Both are let go whichever branch ran, so the next move or press searches the list afresh.
    FMouseDownObj = {};
    FCaptureMouseObj = {};
}

bool TDGScene::MouseWheel(int Delta, double X, double Y)
{
    if (FPaused)
        return false;
    for (int i = GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = GetObject(i);
        // Inactive objects are asked too; being visible is enough here and in DoubleClick. If
        // nobody takes the event no script runs, and the caller learns it from the result.
        if (obj && obj->Visible() && obj->MouseWheel(Delta, float(X), float(Y)))
            return true;
    }
    return false;
}

bool TDGScene::DoubleClick(double X, double Y)
{
    if (FPaused)
        return false;
    for (int i = GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = GetObject(i);
        if (obj && obj->Visible() && obj->DoubleClick(float(X), float(Y)))
            return true;
    }
    return false;
}

// Works like MouseDown but remembers the taker in the finger's own item and not in FMouseDownObj,
// so several fingers can hold different objects.
bool TDGScene::TouchDown(TDGTouchItem& item, QPointF Pt)
{
    if (FPaused)
        return false;
    const QPointF p = ZoomMapped(float(Pt.x()), float(Pt.y()));
    item.Control = {};
    for (int i = GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = GetObject(i);
        if (obj && obj->Visible() && obj->Active() && obj->MouseDown(float(p.x()), float(p.y()))) {
            item.Control = obj;
            return true;
        }
    }
    FEventValue1 = p.x();
    FEventValue2 = p.y();
    RunSceneScript(macroOnMouseDown.get(), sevMouseDown, false);
    return false;
}

// A finger's object counts only while it is alive, of this scene, visible and active.
static TDGObjBase* touchedObject(TDGScene* scene, const TDGTouchItem& item)
{
    TDGObjBase* obj = item.Control.get();
    return obj && obj->Scene() == scene && obj->Visible() && obj->Active() ? obj : nullptr;
}

bool TDGScene::TouchMove(TDGTouchItem& item, QPointF Pt)
{
    if (FPaused)
        return false;
    const QPointF p = ZoomMapped(float(Pt.x()), float(Pt.y()));
    bool taken = false;
    if (TDGObjBase* obj = touchedObject(this, item)) {
        // The move goes to the object the finger was put down on, even when the finger has left
        // it, and counts as taken whatever the object answers.
        obj->MouseMove(float(p.x()), float(p.y()));
        taken = true;
    }
    FEventValue1 = p.x();
    FEventValue2 = p.y();
    RunSceneScript(macroOnMouseMove.get(), sevMouseMove, false);
    return taken;
}

bool TDGScene::TouchUp(TDGTouchItem& item, QPointF Pt, const TMouseGestureInfo& info)
{
    if (FPaused)
        return false;
    const QPointF p = ZoomMapped(float(Pt.x()), float(Pt.y()));
    FLastGestureInfo = info;
    if (TDGObjBase* obj = touchedObject(this, item)) {
        obj->MouseUp(float(p.x()), float(p.y()), FLastGestureInfo);
        return true;
    }
    return false;
}

bool TDGScene::KeyDown(std::uint16_t Key, int Shift)
{
    if (FPaused)
        return false;
    TDGObjBase* focused = FFocused.get();
    if (focused && focused->GetObjectVisible())
        focused->KeyDown(Key, Shift);
    // Fetched again because handling the key may have moved the focus or removed the object.
    focused = FFocused.get();
    // Enter (13) and escape (27) are reported as not taken, although the focused object has
    // already received them.
    return focused && focused->GetObjectVisible() && focused->GetKeyNeeded() && Key != 13 && Key != 27;
}

bool TDGScene::KeyPress(QChar Key)
{
    if (FPaused)
        return false;
    TDGObjBase* focused = FFocused.get();
    if (focused && focused->GetObjectVisible()) {
        // A visible focused object keeps the character from the scene's script. Otherwise the
        // script gets it as a code and as text: for "A", 65 and "A".
        focused->KeyPress(Key);
    } else if (macroOnKeyPressed) {
        FEventValue1 = Key.unicode();
        FEventString = QString(Key);
        macroOnKeyPressed->Execute(nullptr, sevKeyPressed);
    }
    focused = FFocused.get();
    return focused && focused->GetObjectVisible() && focused->GetKeyNeeded();
}

// Only notes the state. The scripts run when ProcessKeyBuffer compares it with the last one, on
// the next tick. Key IDs run from 1 to 10, array positions from 0 to 9.
void TDGScene::SetKeyState(int KeyID, bool ADowned)
{
    if (KeyID >= 1 && KeyID <= 10)
        KeyBuffer[std::size_t(KeyID - 1)] = ADowned;
}

void TDGScene::PerformKeyEvent(int KeyID, bool ADowned)
{
    if (KeyID < 1 || KeyID > 10)
        return;
    TMacroList* script = (ADowned ? macroDownKeys : macroUpKeys)[std::size_t(KeyID - 1)].get();
    // Runs the script at once, past the buffer and past the enter-and-escape restriction of
    // ProcessKeyBuffer.
    RunSceneScript(script, sevKey);
}

void TDGScene::ProcessKeyBuffer()
{
    if (NoKeyboardProcess)
        return;
    const TDGObjBase* focused = FFocused.get();
    // In a sub scene, or while a text object has the focus, only enter and escape run scripts.
    const bool restricted = ThisIsSubScene || (focused && focused->GetObjectVisible() && focused->GetControlKeysNeeded());
    for (int n = 1; n <= 10; ++n) {
        // A skipped key keeps its old KeyStates value, so a key let go during the restriction gets
        // its release script once the restriction ends.
        if (restricted && n != kidEnter && n != kidEscape)
            continue;
        const std::size_t k = std::size_t(n - 1);
        // The release script runs once, on the change from down to up. The press script below runs
        // on every tick while the key is held.
        if (!KeyBuffer[k] && KeyStates[k])
            RunSceneScript(macroUpKeys[k].get(), sevKey);
        KeyStates[k] = KeyBuffer[k];
        if (KeyBuffer[k])
            RunSceneScript(macroDownKeys[k].get(), sevKey);
    }
}

void TDGScene::SetCaretPos(int X, int Y)
{
    if (FFocused.get())
        FCaret.SetPos(X, Y);
}

// A scene 1000 wide in a view of 400 gives -600. A scene smaller than the view gives 0, so it
// cannot be scrolled on that axis.
QPointF TDGScene::ScrollLimit() const
{
    // The position stays between 0 and the view size less the scene size, on each axis.
    return QPointF(-std::max(0, FWidth - FViewWidth), -std::max(0, FHeight - FViewHeight));
}

void TDGScene::Scroll(TDGObjBase* AObj, float Dx, float Dy)
{
    if (Designing)
        return;
    // A scroll box moves its own content, by Dx alone, and the scene stays where it is.
    if (AObj && AObj->Style() == 57) {
        if (auto* box = dynamic_cast<IDGScrollBox*>(AObj))
            box->Scroll(RoundHalfEven(Dx));
        return;
    }
    const QPointF limit = ScrollLimit();
    // A positive Dx makes the position more negative, which moves on towards the far end of the
    // scene.
    const float x = float(std::clamp(double(FXPos - Dx), limit.x(), 0.0));
    const float y = float(std::clamp(double(FYPos - Dy), limit.y(), 0.0));
    // The distance really moved, after the limits: from -590 with a limit of -600 and a Dx of 50,
    // the change is -10 and not -50. The objects have to shift by this amount to stay in step with
    // FXPos and FYPos.
    const QPointF change(x - FXPos, y - FYPos);
    FXPos = x;
    FYPos = y;
    ChangePosition(change);
    FEventValue1 = change.x();
    FEventValue2 = change.y();
    RunSceneScript(macroOnScroll.get(), sevScroll, false);
    ResetCursor();
    NeedDrawNow = true;
}

// Scroll subtracts what it gets, so the old position cancels out: at -100 with X = 200, Dx is 100
// and the scene ends at -200.
void TDGScene::ScrollTo(TDGObjBase* AObj, float X, float Y) { Scroll(AObj, FXPos + X, FYPos + Y); }

void TDGScene::ChangePosition(QPointF Pt)
{
    for (const auto& obj : FObjList)
        obj->ChangePosition(Pt);
}

// Unlike Scroll, this runs no script and also works while the scene is being designed.
void TDGScene::SetPositionX(float Value)
{
    const float x = float(std::clamp(double(Value), ScrollLimit().x(), 0.0));
    const float change = x - FXPos;
    FXPos = x;
    ChangePosition(QPointF(change, 0));
}

void TDGScene::SetPositionY(float Value)
{
    const float y = float(std::clamp(double(Value), ScrollLimit().y(), 0.0));
    const float change = y - FYPos;
    FYPos = y;
    ChangePosition(QPointF(0, change));
}

TDGObjBase* TDGScene::SearchObjBelow(TDGObjBase* Obj)
{
    TObjectList* list = ListOf(Obj);
    if (!list)
        return nullptr;
    int at = -1;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == Obj)
            at = int(i);
    // -1 means the object was not found, 0 that it is the lowest and has nothing below it.
    if (at <= 0)
        return nullptr;
    const QRectF objRect = Obj->ObjRect();
    const TIntRect r { RoundHalfEven(objRect.left()), RoundHalfEven(objRect.top()), RoundHalfEven(objRect.right()),
        RoundHalfEven(objRect.bottom()) };
    TDGObjBase* best = nullptr;
    int bestArea = 0;
    for (int i = at - 1; i >= 0; --i) {
        TDGObjBase* below = (*list)[std::size_t(i)].get();
        if (!below->IntersectWith(Obj, r))
            continue;
        const QRectF common = below->ObjRect().intersected(objRect);
        const int area = RoundHalfEven(common.width() * common.height());
        // The largest overlap wins. On a tie the upper object stays, since the walk goes downwards
        // and only a larger area replaces it. An overlap that rounds to 0, such as 0.5 by 0.8,
        // does not count.
        if (area > bestArea) {
            best = below;
            bestArea = area;
        }
    }
    return best;
}

void TDGScene::DoFocusedObjMoved()
{
    if (OnFocusedObjMoved)
        OnFocusedObjMoved(this);
}
