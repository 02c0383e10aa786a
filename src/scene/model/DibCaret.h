#pragma once
// The one blinking text caret of a scene, drawn right after its focused owner in the owner's own
// coordinates: 12 drawn frames shown, 12 hidden.

#include "scene/model/SceneTypes.h"

#include <cstdint>

class TDGDibContext;

class TDibCaret {
public:
    // Switches the caret on for AObj (none hides it) and starts the visible phase; the blink
    // count goes on where it was.
    void ShowCaret(TDGObjBase* AObj, int AHeight);
    void HideCaret() { FShowCaret = false; }
    // One blink step, then the line when shown.
    void Draw(TDGDibContext* ADib);

    TDGObjBase* Owner() const { return FOwner.get(); }
    void SetOwner(TDGObjBase* Value) { FOwner = Value; }
    int X() const { return Fx; }
    int Y() const { return Fy; }
    void SetPos(int X, int Y)
    {
        Fx = X;
        Fy = Y;
    }
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t Value) { FColor = Value; }
    bool Shown() const { return FShow; }

private:
    TObjRef FOwner;
    int Fx { 0 };
    int Fy { 0 };
    int FHeight { 16 };
    int FSpeed { 12 };
    int FCount { 12 };
    bool FShow { false };
    std::uint32_t FColor { 192 };
    bool FShowCaret { false };
};
