#pragma once
// A rectangle that a control lets the user drag across it: moved whole, resized by eight grips
// or stretched as a rubber band from the press point; it draws itself during the owner's paint.

#include "foundation/IntRect.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;

enum TDragOrientation : std::uint8_t { doAnywhere, doVertical, doHorizontal };

class TMouseDragObject {
public:
    // The modes of SetMode.
    static constexpr std::uint8_t ModeMove = 0;
    static constexpr std::uint8_t ModeResize = 1;
    static constexpr std::uint8_t ModeRubberBand = 2;
    // What MouseMove answers in the rubber-band mode.
    static constexpr int RubberBandTask = 9;

    using TPaintEvent = std::function<void(TMouseDragObject* Sender, QPainter& Canvas, const QRectF& Rt)>;

    TMouseDragObject() = default;

    int PositionX() const { return Fx; }
    void SetPositionX(int Value) { Fx = Value; }
    int PositionY() const { return Fy; }
    void SetPositionY(int Value) { Fy = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    // Left and top bound moves; right and bottom bound moves and the pointer while resizing or
    // stretching. A negative right or bottom leaves moves unlimited on that side.
    const TIntRect& Region() const { return FRegion; }
    void SetRegion(const TIntRect& Value) { FRegion = Value; }
    std::uint8_t Mode() const { return FObjStyle; }

    void SetPosition(int x, int y);
    // Resize mode builds the grips; rubber-band mode empties the rectangle.
    void SetMode(std::uint8_t AMode);
    // Position, move origin and size at once, then the grips.
    void UpdatePosAndSize(int AX, int AY, int AWidth, int AHeight);
    // In resize mode the grips move along.
    void Offset(int dx, int dy);
    // The rectangle with left <= right and top <= bottom.
    TIntRect GetRect() const;

    void MouseDown(int x, int y);
    // Move mode: -1. Resize mode: the grip being dragged, or before a press the grip under the
    // point (0 ... 7, 8 inside, -1 or 255 outside). Rubber-band mode: 9.
    int MouseMove(int x, int y);
    void MouseUp(int x, int y);
    // Move mode: moved more than 10 units along x or y from where the move began. Resize mode:
    // the pointer moved while resizing. Rubber-band mode: never.
    bool Changed() const;
    // The four-line dashed frame (or OnPaint's drawing), then the grips in resize mode.
    void Paint(QPainter& Canvas);

    // Grip squares: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 middle-left,
    // 5 middle-top, 6 middle-right, 7 middle-bottom.
    const TIntRect& ControlRect(int i) const { return FControlRects[std::size_t(i)]; }
    // The grip side: the Windows size, which desktop Linux takes.
    static constexpr int GripSize = 10;

    TPaintEvent OnPaint;
    // Repainted after every change; not owned.
    QPointer<QWidget> ParentControl;
    // Free for the owner.
    void* ParentObject { nullptr };
    TDragOrientation Orientation { doAnywhere };

private:
    void BuildGrips();
    int HitTestGrips(int x, int y) const;
    void Repaint();
    void ClampPointer(int& x, int& y) const;

    int FOX { 0 };
    int FOY { 0 };
    int Fx { 0 };
    int Fy { 0 };
    int FDx { 0 };
    int FDy { 0 };
    int FWidth { 0 };
    int FHeight { 0 };
    TIntRect FRegion { 0, 0, 640, 480 };
    std::uint8_t FObjStyle { ModeMove };
    bool FTouchedDown { false };
    std::array<TIntRect, 8> FControlRects {};
    std::uint8_t FCurrentTask { 255 };
    int FMouseX { 0 };
    int FMouseY { 0 };
    bool FResizingChanged { false };
};
