#pragma once
// The animated bitmap cursor that the player draws into the scene picture instead of the system
// cursor, and one cursor of the player's list.

#include <cstdint>

class TDGDibContext;
class TDibObject;

struct TDibCursorInfoItem {
    // Not owned: the engine's images or a scene's.
    TDibObject* dciDib { nullptr };
    std::uint16_t dciFrames { 0 };
    // Player frames per animation frame.
    std::uint32_t dciSpeed { 0 };
    std::int32_t dciHotX { 0 };
    std::int32_t dciHotY { 0 };
};

class TDibCursor {
public:
    // A strip of equal frames side by side, or the image's own frames; a strip of 0 frames is one
    // frame of the whole image.
    void SetCursor(TDibCursorInfoItem* AInfo);
    // One tick, then the drawing.
    void Action(TDGDibContext* ADib);
    void DrawOn(TDGDibContext* ADib);
    // The current item forgets its image, before its owner clears the list.
    void InvalidDib();

    TDibCursorInfoItem* Info() const { return FInfo; }
    int CurrentFrame() const { return FCurrentFrame; }
    int FrameWidth() const { return FWidth; }
    int FrameHeight() const { return int(FHeight); }

    // Pointer position in scene coordinates, set by the player every frame.
    std::int32_t FX { 0 };
    std::int32_t FY { 0 };

private:
    TDibCursorInfoItem* FInfo { nullptr };
    std::uint16_t FCurrentFrame { 0 };
    std::int32_t FCount { 0 };
    std::int32_t FWidth { 0 };
    std::uint32_t FHeight { 0 };
};
