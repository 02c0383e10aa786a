#pragma once
// One loaded scene: its objects, tables, scripts and host events. Every object kind and every
// script reaches the engine's services through it.

#include "scene/core/SceneTypes.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDGObjBase;

class TDGScene {
public:
    TDGScene();
    ~TDGScene();
    TDGScene(const TDGScene&) = delete;
    TDGScene& operator=(const TDGScene&) = delete;

    // Objects, bottom of the z-order first.
    int GetObjectCount() const { return int(FObjList.size()); }
    TDGObjBase* GetObject(int Index) const;
    void AddObject(std::unique_ptr<TDGObjBase> Obj);
    // The first object in list order that answers to the name (case-insensitive; containers search
    // their members); null when none.
    TDGObjBase* GetObjectName(const QString& AName) const;

    // The cursor goes back to the default one (unless the scene is being designed).
    void ResetCursor();

    // Scroll position, both 0 or negative.
    float FXPos { 0 };
    float FYPos { 0 };
    QRect FVisibleBounds;
    bool Designing { false };
    bool NeedDrawNow { true };

    // What an event hands to its script.
    double FEventValue1 { 0 };
    double FEventValue2 { 0 };
    double FEventValue3 { 0 };
    QString FEventString;
    TObjRef EventObject;

    std::function<void(TDGScene* Sender, const QString& Text)> OnLog;
    std::function<void(TDGScene* Sender)> OnCRSReset;

private:
    std::vector<std::unique_ptr<TDGObjBase>> FObjList;
};
