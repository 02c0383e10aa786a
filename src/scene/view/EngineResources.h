#pragma once
// The scene engine's built-in pictures, made on first use and kept to the end of the program:
// the key symbols of the on-screen key buttons, the two bitmap cursors and the star-field's star.

#include <memory>

class TDEXImage;

class TZevraResource {
public:
    TZevraResource();
    ~TZevraResource();

    // 100 x 100, white, component scale 2.
    TDEXImage* dexBack;
    TDEXImage* dexShift;
    TDEXImage* dexHideKeyboard;
    // 42 x 42, scale 1: an orange arrow pointing up and left.
    TDEXImage* dexCursorNormal;
    // 84 x 42 in two cells, scale 1: a pointing hand, pressed in the second.
    TDEXImage* dexCursorHot;
    // 20 x 20, scale 1.
    TDEXImage* dexStar;
    // Arrow keys: up and down 47 x 66, left and right 67 x 47; ctrl 66 x 65; scale 2.
    TDEXImage* dexKeyUp;
    TDEXImage* dexKeyDown;
    TDEXImage* dexKeyLeft;
    TDEXImage* dexKeyRight;
    TDEXImage* dexKeyCtrl;

private:
    struct TImages;
    std::unique_ptr<TImages> FImages;
};

TZevraResource& GetEngineResource();
