#pragma once
// The scene's pen that scripts draw with: each operation goes to the object when its kind takes
// the pen (a drawing object) or a move (a mover), else onto the scene's picture, and leaves the
// pen at its end point. The pen's position, colour, width and opacity are the model's.

#include <cstdint>

class TDGObjBase;
class TDGScene;

class TScenePen {
public:
    explicit TScenePen(TDGScene& Scene) : FScene(Scene) { }

    void MoveTo(TDGObjBase* obj, float X, float Y);
    void PathTo(TDGObjBase* obj, float X, float Y);
    void LineTo(TDGObjBase* obj, float X, float Y);
    void BarTo(TDGObjBase* obj, float X, float Y);
    void EllipseTo(TDGObjBase* obj, float X, float Y);
    void DrawObjectOn(TDGObjBase* obj, TDGObjBase* drawObj, bool UseLocal);
    // A width of 0 or less is 1.
    void SetGraphAttr(TDGObjBase* obj, std::uint32_t AColor, int AWidth);
    void SetGraphOpacity(TDGObjBase* obj, int AMerge);
    // Picture ID of the scene's table at the pen.
    void DrawDibItem(int ID);

private:
    void EndAt(float X, float Y);

    TDGScene& FScene;
};
