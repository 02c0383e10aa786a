#pragma once
// Up to five touch points of a viewer that takes multi-touch input: each finger's state and the
// scene object that took its press.

#include "scene/model/SceneTypes.h"

#include <QList>
#include <QPointF>

#include <array>
#include <functional>
#include <memory>

class TDGTouchItem {
public:
    void TouchDown(QPointF Pt);
    // A move of a finger that is up acts as its press.
    void TouchMove(QPointF Pt);
    void TouchUp(QPointF Pt);
    // Whether a touch of the list lies at this finger's place (both rounded to whole pixels).
    bool HasTouch(const QList<QPointF>& Touches) const;

    std::function<void(TDGTouchItem* Sender)> FOnItemDown;
    std::function<void(TDGTouchItem* Sender)> FOnItemMove;
    std::function<void(TDGTouchItem* Sender)> FOnItemUp;
    bool FirstFinger { false };
    bool Touched { false };
    // Screen coordinates, as the framework reports them.
    QPointF Location;
    // The object that took this finger's press (set by the scene).
    TObjRef Control;
};

enum class TTouchAction { None, Up, Down, Move, Cancel };

class TDGToucManager {
public:
    static constexpr int MaxTouches = 5;
    TDGToucManager();

    void SetOnItemDown(std::function<void(TDGTouchItem*)> Handler);
    void SetOnItemMove(std::function<void(TDGTouchItem*)> Handler);
    void SetOnItemUp(std::function<void(TDGTouchItem*)> Handler);
    void TouchEvent(const QList<QPointF>& Touches, TTouchAction Action);
    // Every finger up and forgotten, without events.
    void DisableTouches();

    TDGTouchItem& Item(int Index) { return *FTouches[std::size_t(Index)]; }
    int TouchCount() const { return FTouchCount; }

private:
    std::array<std::unique_ptr<TDGTouchItem>, MaxTouches> FTouches;
    int FTouchCount { 0 };
};
