// The scene's input state, which the runtime's input router drives: the virtual keys, the caret,
// scrolling, the magnification that pointer positions are mapped through and the drop search.
#include "scene/model/Scene.h"

#include "platform/Rounding.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"

#include <algorithm>

// Undoes the magnification using the origin that CalculateDrawRect left behind, so that must have
// run for the current zoom. With zoom 2 and origin x -200, pointer x 0 maps to (0 + 200) / 2 =
// 100.
QPointF TDGScene::ZoomMapped(float X, float Y) const
{
    if (FZoom <= 1)
        return QPointF(X, Y);
    return QPointF((X - FZoomOrg.x()) / FZoom, (Y - FZoomOrg.y()) / FZoom);
}

void TDGScene::SetKeyState(int KeyID, bool ADowned)
{
    // Key numbers run from 1 to 10 and the slots from 0 to 9; any other number is ignored.
    if (KeyID >= 1 && KeyID <= 10)
        FKeys.Buffer[std::size_t(KeyID - 1)] = ADowned;
}

void TDGScene::SetKeyHeld(int KeyID, bool Held)
{
    if (KeyID >= 1 && KeyID <= 10)
        FKeys.Held[std::size_t(KeyID - 1)] = Held;
}

void TDGScene::SetCaretPos(int X, int Y)
{
    if (FFocused.get())
        FCaret.SetPos(X, Y);
}

// A scene 1000 wide in a view of 800 gives -200. A scene that fits in the view gives 0, which
// holds that axis at 0 and keeps the clamps valid, as their lower bound never exceeds the upper.
QPointF TDGScene::ScrollLimit() const
{
    // The position stays between 0 and the view size less the scene size, on each axis.
    return QPointF(-std::max(0, FWidth - FViewWidth), -std::max(0, FHeight - FViewHeight));
}

void TDGScene::Scroll(TDGObjBase* AObj, float Dx, float Dy)
{
    if (FDesigning)
        return;
    // An object of this style takes the scroll itself, and the scene's own position stays put even
    // when the cast finds no box.
    if (AObj && AObj->Style() == 57) {
        if (auto* box = dynamic_cast<IDGScrollBox*>(AObj))
            box->Scroll(RoundHalfEven(Dx));
        return;
    }
    const QPointF limit = ScrollLimit();
    const float x = float(std::clamp(double(FXPos - Dx), limit.x(), 0.0));
    const float y = float(std::clamp(double(FYPos - Dy), limit.y(), 0.0));
    // The change is measured after clamping and before the position is overwritten. At -180 with a
    // limit of -200, a Dx of 50 gives a change of -20, and that is what the objects and the script
    // receive.
    const QPointF change(x - FXPos, y - FYPos);
    FXPos = x;
    FYPos = y;
    ChangePosition(change);
    // The script runs after the position and the objects have moved, so it sees the scrolled
    // scene; its event values have to be set before it starts.
    FScriptHost.SetEventValues(change.x(), change.y());
    RunSceneScript(FScriptHost.Script(sevScroll), sevScroll, false);
    ResetCursor();
    FNeedDrawNow = true;
}

// Scroll subtracts its offset, so adding the current position cancels it and the scene lands at
// -X. At -50 with X 120, Dx is 70 and the result -120, still subject to the limits.
void TDGScene::ScrollTo(TDGObjBase* AObj, float X, float Y) { Scroll(AObj, FXPos + X, FYPos + Y); }

void TDGScene::ChangePosition(QPointF Pt)
{
    for (const auto& obj : FObjList)
        obj->ChangePosition(Pt);
}

// Clamps and moves the objects as Scroll does, but runs no scroll script and does not set the
// redraw flag.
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
    // -1 means the object is not in the list and 0 that it is the lowest; either way there is
    // nothing beneath it.
    if (at <= 0)
        return nullptr;
    const QRectF objRect = Obj->ObjRect();
    const TIntRect r { RoundHalfEven(objRect.left()), RoundHalfEven(objRect.top()), RoundHalfEven(objRect.right()),
        RoundHalfEven(objRect.bottom()) };
    TDGObjBase* best = nullptr;
    int bestArea = 0;
    // Walks down from the object just beneath. The strict comparison lets the upper one win when
    // two overlaps are equal, and an overlap whose area rounds to 0 is never chosen.
    for (int i = at - 1; i >= 0; --i) {
        TDGObjBase* below = (*list)[std::size_t(i)].get();
        if (!below->IntersectWith(Obj, r))
            continue;
        const QRectF common = below->ObjRect().intersected(objRect);
        const int area = RoundHalfEven(common.width() * common.height());
        if (area > bestArea) {
            best = below;
            bestArea = area;
        }
    }
    return best;
}

void TDGScene::DoFocusedObjMoved()
{
    if (FEvents.OnFocusedObjMoved)
        FEvents.OnFocusedObjMoved(this);
}
