/*
 * Turns lists of touch points into press, move and release callbacks for a fixed set of finger
 * slots. A finger is known only by its index in the list, so TouchEvent passes point i to slot i,
 * and the slot's Touched flag decides which callback runs.
 */
#include "scene/model/Multitouch.h"

#include "platform/Rounding.h"

#include <algorithm>

void TDGTouchItem::TouchDown(QPointF Pt)
{
    if (Touched)
        return;
    Touched = true;
    Location = Pt;
    if (FOnItemDown)
        FOnItemDown(this);
}

void TDGTouchItem::TouchMove(QPointF Pt)
{
    if (!Touched) {
        TouchDown(Pt);
        return;
    }
    Location = Pt;
    if (FOnItemMove)
        FOnItemMove(this);
}

void TDGTouchItem::TouchUp(QPointF Pt)
{
    if (!Touched)
        return;
    // Cleared before the callback, so a nested TouchUp from the handler returns at once.
    Touched = false;
    (void)Pt; // the finger keeps its last place
    if (FOnItemUp)
        FOnItemUp(this);
    // Cleared last, so the release handler can still read which object took the press.
    Control = {};
}

bool TDGTouchItem::HasTouch(const QList<QPointF>& Touches) const
{
    const QPoint here(RoundHalfEven(Location.x()), RoundHalfEven(Location.y()));
    return std::any_of(Touches.begin(), Touches.end(),
        [&](const QPointF& t) { return QPoint(RoundHalfEven(t.x()), RoundHalfEven(t.y())) == here; });
}

TDGToucManager::TDGToucManager()
{
    for (auto& t : FTouches)
        t = std::make_unique<TDGTouchItem>();
    FTouches[0]->FirstFinger = true;
}

void TDGToucManager::SetOnItemDown(std::function<void(TDGTouchItem*)> Handler)
{
    for (auto& t : FTouches)
        t->FOnItemDown = Handler;
}

void TDGToucManager::SetOnItemMove(std::function<void(TDGTouchItem*)> Handler)
{
    for (auto& t : FTouches)
        t->FOnItemMove = Handler;
}

void TDGToucManager::SetOnItemUp(std::function<void(TDGTouchItem*)> Handler)
{
    for (auto& t : FTouches)
        t->FOnItemUp = Handler;
}

void TDGToucManager::TouchEvent(const QList<QPointF>& Touches, TTouchAction Action)
{
    // A changed count may shift the indexes, so all held fingers are released first. Going from
    // one finger to two with Down gives slot 0 a release, then slots 0 and 1 a press each.
    if (Touches.size() != FTouchCount)
        for (auto& t : FTouches)
            t->TouchUp(t->Location);
    FTouchCount = int(std::min<qsizetype>(Touches.size(), MaxTouches));
    for (int i = 0; i < FTouchCount; ++i) {
        TDGTouchItem& item = *FTouches[std::size_t(i)];
        switch (Action) {
        case TTouchAction::Up: item.TouchUp(Touches[i]); break;
        case TTouchAction::Down: item.TouchDown(Touches[i]); break;
        case TTouchAction::Move: item.TouchMove(Touches[i]); break;
        default: break;
        }
    }
    if (Action == TTouchAction::Up) {
        // Releases slots the list did not reach; those already up ignore the call.
        for (auto& t : FTouches)
            t->TouchUp(t->Location);
        FTouchCount = 0;
    }
}

void TDGToucManager::DisableTouches()
{
    for (auto& t : FTouches) {
        t->Touched = false;
        t->Control = {};
    }
    FTouchCount = 0;
}
