#pragma once
// Two controls of the colour choosers: the grid of the program's 256 standard colours, which
// picks a colour by a press, and the alpha slider with its black-to-white ramp.

#include "controls/TrackBar.h"
#include "platform/ui/Control.h"

#include <array>
#include <cstdint>

// Colours here are alpha colours 0xAARRGGBB.
class TColorTable : public TControl {
public:
    static constexpr int ColorCount = 256;
    static constexpr int CellRows = 16; // cells per row

    explicit TColorTable(QWidget* parent = nullptr);

    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t value);
    std::uint32_t HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(std::uint32_t value);
    int CellSize() const { return FCellSize; }
    // Also sets the control's size, 16 cells plus 5 each way; values below 1 are ignored.
    void SetCellSize(int value);

    int ColorIndex() const { return FColorIndex; }
    // Indexes outside 0 ... 255 and the current index are ignored; a new index sets SelColor
    // without a repaint.
    void SetColorIndex(int value);
    // The picked colour; 0 until the first pick.
    std::uint32_t SelColor() const { return FColorResult; }
    // The first index holding exactly that colour, alpha included, or -1.
    int SearchColor(std::uint32_t AColor) const;
    std::uint32_t ColorAt(int index) const;

    // The cell under the pointer, or -1.
    int HotIndex() const { return FHotIndex; }
    // Cell i in local coordinates: s - 1 pixels square, a one-pixel gap, a margin of 3.
    QRectF CellRect(int index) const;
    // The cell under a local point, or -1 off the grid.
    int IndexAt(const QPointF& local) const;

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void Paint(QPainter& painter) override;
    void Resize() override;

private:
    void ApplySize();
    void SetHotIndex(int index);

    std::uint32_t FColor { 0xFF000000 };
    std::uint32_t FHighlightColor { 0xFFFFFFFF };
    int FHotIndex { -1 };
    std::uint32_t FColorResult { 0 };
    int FColorIndex { 0 };
    int FCellSize { 16 };
    std::array<std::uint32_t, ColorCount> FColorTab {};
    // The hover frame: a child that only outlines, never hit-tested.
    TControl* FSelector { nullptr };
};

// The alpha slider: 0 (black, transparent) to 1 (white, opaque); a new bar stands at 1.
class TOrvAlphaTrackBar : public TBitmapTrackBar {
public:
    explicit TOrvAlphaTrackBar(QWidget* parent = nullptr);

protected:
    // A black-to-white ramp along the bar in a one-pixel black frame.
    void FillBitmap(QImage& bitmap) override;
};
