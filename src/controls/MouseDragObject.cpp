/*
 * Tracks one rectangle through press, move and release in three modes. MouseDown stores the
 * reference that MouseMove works from: the grab offset when moving, the last pointer position when
 * resizing or stretching. The size is signed, since a rubber band can grow up or left, and GetRect
 * puts the edges in order for hit tests and painting. The grips are a stored copy of the geometry,
 * not derived on demand, so code that changes the rectangle has to consider them too.
 */
#include "controls/MouseDragObject.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int MinResizeSide = 50;
// Moves of this many units or fewer count as no move, so a click does not shift an object.
constexpr int MoveSlop = 10;
// Follows on from the grip indices 0 to 7. Neither this value nor 255 has a case in the resize
// switch of MouseMove, so such a drag adds no pointer movement to the rectangle.
constexpr int TaskInside = 8;
constexpr std::uint8_t TaskOutside = 255;

} // namespace

void TMouseDragObject::SetPosition(int x, int y)
{
    Fx = x;
    Fy = y;
}

void TMouseDragObject::SetMode(std::uint8_t AMode)
{
    FObjStyle = AMode;
    if (AMode == ModeResize)
        BuildGrips();
    else if (AMode == ModeRubberBand) {
        FWidth = 0;
        FHeight = 0;
    }
}

void TMouseDragObject::UpdatePosAndSize(int AX, int AY, int AWidth, int AHeight)
{
    // The move origin is reset with the position, so in move mode Changed gives false until the
    // next real move.
    Fx = FOX = AX;
    Fy = FOY = AY;
    FDx = FDy = 0;
    FWidth = AWidth;
    FHeight = AHeight;
    BuildGrips();
}

void TMouseDragObject::Offset(int dx, int dy)
{
    Fx += dx;
    Fy += dy;
    // In the other modes the grips are left behind; SetMode builds them anew when resize mode is
    // entered.
    if (FObjStyle == ModeResize) {
        for (TIntRect& r : FControlRects)
            r = { r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy };
    }
}

TIntRect TMouseDragObject::GetRect() const
{
    // With Fx at 100 and a width of -30, the edges come out as 70 and 100.
    return { std::min(Fx, Fx + FWidth), std::min(Fy, Fy + FHeight), std::max(Fx, Fx + FWidth),
        std::max(Fy, Fy + FHeight) };
}

void TMouseDragObject::BuildGrips()
{
    const int g = GripSize;
    const int x = Fx;
    const int y = Fy;
    const int w = FWidth;
    const int h = FHeight;
    const auto square = [g](int left, int top) { return TIntRect { left, top, left + g, top + g }; };
    // The order is a contract: the index found by HitTestGrips becomes the task number in
    // MouseMove. All squares lie within the rectangle's edges; for a width of 100 at x = 0 the
    // middle-top grip spans 45 to 55.
    FControlRects = {
        square(x, y),
        square(x + w - g, y),
        square(x + w - g, y + h - g),
        square(x, y + h - g),
        square(x, y + h / 2 - g / 2),
        square(x + w / 2 - g / 2, y),
        square(x + w - g, y + h / 2 - g / 2),
        square(x + w / 2 - g / 2, y + h - g),
    };
}

int TMouseDragObject::HitTestGrips(int x, int y) const
{
    // Grips are tested before the body because they lie inside it. Where grips overlap, the lowest
    // index wins.
    for (std::size_t i = 0; i < FControlRects.size(); ++i) {
        if (FControlRects[i].Contains(x, y))
            return int(i);
    }
    return GetRect().Contains(x, y) ? TaskInside : -1;
}

void TMouseDragObject::Repaint()
{
    if (ParentControl)
        ParentControl->update();
}

void TMouseDragObject::ClampPointer(int& x, int& y) const
{
    x = std::max(0, std::min(x, FRegion.Right));
    y = std::max(0, std::min(y, FRegion.Bottom));
}

void TMouseDragObject::MouseDown(int x, int y)
{
    FTouchedDown = true;
    switch (FObjStyle) {
    case ModeMove:
        // Keeps the grabbed spot under the pointer: a press at 120 on an object at 100 stores 20,
        // and a move to 150 then puts the object at 130.
        FDx = x - Fx;
        FDy = y - Fy;
        FOX = Fx;
        FOY = Fy;
        Repaint();
        break;
    case ModeResize: {
        const int task = HitTestGrips(x, y);
        // The field is unsigned, so -1 is stored as 255. This is why MouseMove answers -1 outside
        // before a press but 255 during a drag.
        FCurrentTask = task < 0 ? TaskOutside : std::uint8_t(task);
        FMouseX = x;
        FMouseY = y;
        FResizingChanged = false;
        break;
    }
    case ModeRubberBand:
        // The press point becomes the fixed corner; later moves change only the signed size.
        Fx = x;
        Fy = y;
        FMouseX = x;
        FMouseY = y;
        FWidth = 0;
        FHeight = 0;
        break;
    default:
        break;
    }
}

int TMouseDragObject::MouseMove(int x, int y)
{
    switch (FObjStyle) {
    case ModeMove:
        if (!FTouchedDown)
            return -1;
        if (Orientation != doVertical)
            Fx = x - FDx;
        if (Orientation != doHorizontal)
            Fy = y - FDy;
        // The right and bottom limits are applied after the left and top ones and win over them:
        // an object 700 wide in a region from 0 to 640 ends at -60.
        Fx = std::max(Fx, FRegion.Left);
        if (FRegion.Right >= 0 && Fx + FWidth > FRegion.Right)
            Fx = FRegion.Right - FWidth;
        Fy = std::max(Fy, FRegion.Top);
        if (FRegion.Bottom >= 0 && Fy + FHeight > FRegion.Bottom)
            Fy = FRegion.Bottom - FHeight;
        Repaint();
        return -1;
    case ModeResize: {
        if (!FTouchedDown)
            return HitTestGrips(x, y);
        // Clamped before the difference is taken, so the stored pointer position stays within the
        // limits too.
        ClampPointer(x, y);
        const int dx = x - FMouseX;
        const int dy = y - FMouseY;
        switch (FCurrentTask) {
        // Each step is relative to the previous move. A grip on the left or top shifts the
        // position and takes the same amount off the size, which holds the opposite edge: 100 +
        // 200 with dx = 10 becomes 110 + 190, still ending at 300.
        case 0: Fx += dx; Fy += dy; FWidth -= dx; FHeight -= dy; break;
        case 1: FWidth += dx; Fy += dy; FHeight -= dy; break;
        case 2: FWidth += dx; FHeight += dy; break;
        case 3: Fx += dx; FWidth -= dx; FHeight += dy; break;
        case 4: Fx += dx; FWidth -= dx; break;
        case 5: Fy += dy; FHeight -= dy; break;
        case 6: FWidth += dx; break;
        case 7: FHeight += dy; break;
        default: break;
        }
        FWidth = std::max(FWidth, MinResizeSide);
        FHeight = std::max(FHeight, MinResizeSide);
        FMouseX = x;
        FMouseY = y;
        // Stays set until the next press, so dragging out and back to the start still counts as a
        // change.
        if (dx != 0 || dy != 0)
            FResizingChanged = true;
        Repaint();
        return FCurrentTask;
    }
    case ModeRubberBand:
        if (!FTouchedDown)
            return RubberBandTask;
        ClampPointer(x, y);
        // The steps add up to the distance from the press point: pressing at 100 and moving to 70
        // gives a width of -30.
        FWidth += x - FMouseX;
        FHeight += y - FMouseY;
        FMouseX = x;
        FMouseY = y;
        Repaint();
        return RubberBandTask;
    default:
        return -1;
    }
}

void TMouseDragObject::MouseUp(int /*x*/, int /*y*/)
{
    FTouchedDown = false;
    Repaint();
}

bool TMouseDragObject::Changed() const
{
    switch (FObjStyle) {
    case ModeMove:
        // A shift of exactly 10 is no change, 11 is.
        return std::abs(Fx - FOX) > MoveSlop || std::abs(Fy - FOY) > MoveSlop;
    case ModeResize:
        return FResizingChanged;
    default:
        return false;
    }
}

void TMouseDragObject::Paint(QPainter& Canvas)
{
    // Normalised first: a rubber band dragged up or left has a negative size and must show too.
    const TIntRect n = GetRect();
    QRectF r(QPointF(n.Left, n.Top), QPointF(n.Right, n.Bottom));
    if (r.isEmpty())
        return;
    // Saved so that the pen, brush and opacity set here, or by OnPaint, do not carry over to the
    // grips or the owner's later drawing.
    Canvas.save();
    if (OnPaint) {
        OnPaint(this, Canvas, r);
    } else {
        QPen pen(QColor::fromRgba(0xFF000000), 1, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
        Canvas.setPen(pen);
        Canvas.setBrush(Qt::NoBrush);
        Canvas.setOpacity(Canvas.opacity() * 0.5);
        // Half a unit in puts the one-unit pen wholly inside the edge. Each pass then goes one
        // unit further in, so the four lines sit side by side.
        r.adjust(0.5, 0.5, -0.5, -0.5);
        for (int i = 0; i < 4; ++i) {
            Canvas.drawRect(r);
            r.adjust(1, 1, -1, -1);
        }
    }
    Canvas.restore();
    if (FObjStyle == ModeResize) {
        for (const TIntRect& g : FControlRects)
            Canvas.fillRect(QRectF(QPointF(g.Left, g.Top), QPointF(g.Right, g.Bottom)), QColor::fromRgba(0xFF000000));
    }
}
