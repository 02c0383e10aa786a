#pragma once
// Numbers shared by the scene, its objects, the scripts and the hosts: value types, event kinds,
// the virtual keys, the gesture of a release, and the weak handle by which objects refer to
// other objects.

#include <cstdint>

class TDGObjBase;

// The type of a value that moves between objects, scripts and formulas.
enum TValueType : std::uint8_t {
    vtNone = 0,
    vtNumber = 2,
    vtText = 3,
    vtDate = 4,
    vtLogical = 5,
    vtObject = 6,
};

// Event kinds of object scripts; 101 and up are a kind's class scripts (100 + index).
enum TObjEventKind : int {
    evOnClick = 1,
    evOnMove = 2,
    evOnEnd = 3,
    evOnMouseDown = 4,
    evOnMouseUp = 5,
    evOnCollide = 6,
    evOnAction = 7,
    evOnDrop = 8,
    evOnSoundEnd = 9,
    evOnUser = 10,
    evOnProc = 11,
    evOnShow = 12,
    evOnHide = 13,
    evOnDraw = 14,
    evOnMouseOver = 19,
    evOnMouseLeave = 20,
    evOnMouseWheel = 21,
    evOnBeforeDraw = 23,
    evOnDblClk = 24,
    evOnSwipe = 25,
    evOnTransform = 26,
};

// Kinds under which the scene's own scripts run.
enum TSceneEventKind : int {
    sevKey = 0,
    sevProc = 30,
    sevScroll = 31,
    sevInit = 32,
    sevFadeOut = 33,
    sevApp = 34,
    sevMouseDown = 35,
    sevMouseMove = 36,
    sevMouseUp = 37,
    sevClose = 38,
    sevResize = 39,
    sevKeyPressed = 61,
    sevGoBack = 62,
};

// Virtual keys of the scenes, the viewer and the key buttons.
enum TSceneKey : int {
    kidLeft = 1,
    kidRight = 2,
    kidUp = 3,
    kidDown = 4,
    kidSpace = 5,
    kidEnter = 6,
    kidEscape = 7,
    kidCtrl = 8,
    kidShift = 9,
    kidAlt = 10,
};

// What a release left of a gesture.
struct TMouseGestureInfo {
    bool SwipingX { false };
    bool SwipingY { false };
    float VelocityX { 0 };
    float VelocityY { 0 };
    bool JustTapped { false };
};

// A reference to a scene object that reads as none once the object is freed. Every object has
// an id of its own, never reused in the run; the id is also the object's number in scripts.
class TObjRef {
public:
    TObjRef() = default;
    TObjRef(TDGObjBase* obj); // implicit: a plain object pointer is taken as its handle
    TDGObjBase* get() const;
    std::uint32_t id() const { return FId; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const TObjRef& o) const { return FId == o.FId; }
    bool operator==(const TDGObjBase* o) const { return get() == o; }

private:
    std::uint32_t FId { 0 };
};

// The number a script sees for an object (0 for none), and the object of such a number.
double ObjectNumber(const TDGObjBase* obj);
TDGObjBase* ObjectOfNumber(double number);
