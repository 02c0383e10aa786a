#pragma once
// Routes input into one scene: pointer, touch, wheel and keys reach the topmost object that takes
// them and the scene's own scripts get what no object took; the virtual keys buffered by the view
// are given out at the frame step. Positions come in the view's coordinates and are mapped
// through the scene's magnification.

#include "scene/model/SceneTypes.h"

#include <QChar>
#include <QPointF>

#include <cstdint>

class TDGScene;
class TDGTouchItem;

class TSceneInputRouter {
public:
    explicit TSceneInputRouter(TDGScene& Scene) : FScene(Scene) { }

    bool MouseMove(float X, float Y);
    bool MouseDown(float X, float Y);
    void MouseUp(float X, float Y, const TMouseGestureInfo& info);
    bool MouseWheel(int Delta, double X, double Y);
    bool DoubleClick(double X, double Y);
    bool TouchDown(TDGTouchItem& item, QPointF Pt);
    bool TouchMove(TDGTouchItem& item, QPointF Pt);
    bool TouchUp(TDGTouchItem& item, QPointF Pt, const TMouseGestureInfo& info);
    // True when the focused object wants the key for itself.
    bool KeyDown(std::uint16_t Key, int Shift);
    bool KeyPress(QChar Key);
    // Runs the script of virtual key KeyID (1 ... 10) at once.
    void PerformKeyEvent(int KeyID, bool ADowned);
    // Runs the up script of each virtual key released since the last step and the down script of
    // each key held.
    void ProcessKeyBuffer();

private:
    TDGScene& FScene;
};
