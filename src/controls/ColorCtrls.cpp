/*
 * Paints a fixed palette as a grid with a hover frame, and a black-to-white ramp for a track bar.
 * In the table the cell size fixes the control's size; IndexAt turns a mouse position into a cell
 * and CellRect a cell into its rectangle, so the two must change together. Moving the mouse shifts
 * the hot index and the frame, and a press also stores that cell's index and colour. Colours
 * travel as 32-bit values with alpha in the top byte.
 */
#include "controls/ColorCtrls.h"

#include "platform/Rounding.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// The standard colours as red, green and blue digits, row by row; the list holds repeats.
constexpr std::array<std::uint32_t, TColorTable::ColorCount> StandardColors = {
    0x0000c1, 0x0030fe, 0x006cff, 0x008bff, 0x00a8ff, 0x00e9ff, 0x00ffff, 0x00ffff, 0x00e2ff, 0x00a2ff, 0x0085ff, 0x0068ff, 0x002ffe, 0x0000c1, 0x0000c1, 0x0029fd,
    0x0061ff, 0x007dff, 0x0098ff, 0x00d5ff, 0x00ffff, 0x00ffff, 0x00c5ff, 0x0089ff, 0x006fff, 0x0054ff, 0x001efd, 0x0000c1, 0x0000c1, 0x0000fd, 0x003eff, 0x005aff,
    0x0074ff, 0x38b0ff, 0xe4eeff, 0xffd0ff, 0xe090ff, 0x594eff, 0x0000ff, 0x0000fd, 0x0000c1, 0x0000c0, 0x4d00fc, 0x9c00ff, 0xe300ff, 0xff4aff, 0xff9cff, 0xff66ff,
    0xff00ff, 0xff00ff, 0xd000ff, 0x8600fc, 0x3000c0, 0x77005e, 0xba0090, 0xff00c7, 0xff00ff, 0xff00ff, 0xff67ff, 0xff9dff, 0xff58ff, 0xff00ff, 0xdc00c8, 0x9a0091,
    0x5e005f, 0x260060, 0x5a0092, 0x9327c9, 0xcf60ff, 0xff97ff, 0xffd0ff, 0xe9efff, 0xacb5ff, 0x7180ff, 0x314fca, 0x002293, 0x000060, 0x000060, 0x003393, 0x0061cb,
    0x0093ff, 0x00caff, 0x00ffff, 0x00ffff, 0x00d9ff, 0x00a1ff, 0x006ccb, 0x003b93, 0x000060, 0x000060, 0x003f93, 0x0072cb, 0x00aaff, 0x00e6ff, 0x00ffff, 0x00ffff,
    0x00edff, 0x00b0ff, 0x0075cc, 0x003f93, 0x000060, 0x00000a, 0x004437, 0x007a63, 0x00b495, 0x00f1cc, 0x00ffff, 0x00ffff, 0x00eacb, 0x00af94, 0x007663, 0x004337,
    0x00000a, 0x00000a, 0x004037, 0x007062, 0x00a593, 0x00deca, 0x00ffff, 0xc6ffff, 0x8ecfc8, 0x599892, 0x286661, 0x003a36, 0x00000a, 0x27000a, 0x4d2c34, 0x7d555f,
    0xb38690, 0xecbbc6, 0xfff4ff, 0xffd7fe, 0xff9ec4, 0xf6688e, 0xb7345d, 0x7b0033, 0x470000, 0x6d0000, 0xae002e, 0xf3005a, 0xff008a, 0xff65c0, 0xffa6fa, 0xff76f8,
    0xff00be, 0xff0088, 0xff0057, 0xca002b, 0x830000, 0x830000, 0xcd0000, 0xff0000, 0xff0000, 0xff0019, 0xff7d64, 0xffab6b, 0xff6b2c, 0xff0000, 0xf90000, 0xb10000,
    0x6e0000, 0x470000, 0x7f0000, 0xbf3700, 0xff6b00, 0xffa13c, 0xffdb74, 0xfff77b, 0xffbd46, 0xc58800, 0x8a5700, 0x542c00, 0x280000, 0x000000, 0x1a3a00, 0x4a6700,
    0x7d9a12, 0xb5d14c, 0xf0ff80, 0x69ff84, 0x00e051, 0x00a71f, 0x007100, 0x004100, 0x000000, 0x000000, 0x004400, 0x007800, 0x00b025, 0x00ec55, 0x00ff87, 0x00ff89,
    0x00f357, 0x00b529, 0x007b00, 0x004500, 0x000000, 0x000000, 0x004500, 0x007b00, 0x00b600, 0x00f400, 0x00ff00, 0x00ff00, 0x00ed00, 0x00b000, 0x007800, 0x004400,
    0x000000, 0x000000, 0x004100, 0x007100, 0x00a700, 0x3ce100, 0x8bff00, 0xffff00, 0xbed200, 0x829a00, 0x4c6700, 0x1a3a00, 0x000000, 0x280000, 0x542c00, 0x8a5700,
    0xc88800, 0xffbe00, 0xfff800, 0xffdc00, 0xffa200, 0xff6c00, 0xc03700, 0x7f0000, 0x470000, 0x6e0000, 0xb10000, 0xfa0000, 0xff0a00, 0xff6c00, 0xffad00, 0xff8000,
    0xff0000, 0xff0000, 0xff0000, 0xcd0000, 0x830000, 0x000000, 0x232221, 0x343434, 0x494949, 0x5e5e5f, 0x777777, 0x8f8f8f, 0xabaaab, 0xc5c5c5, 0xe2e2e2, 0xffffff,
};

// fromRgba keeps the alpha byte, which the QColor constructor taking the same number would drop.
QColor ToQColor(std::uint32_t alphaColor) { return QColor::fromRgba(alphaColor); }

// The hover frame: a one-pixel outline just inside its bounds.
class TSelectorFrame : public TControl {
public:
    explicit TSelectorFrame(QWidget* parent)
        : TControl(parent)
    {
        // The frame is raised above the cell under the mouse; if it took part in hit testing, it
        // would receive the moves the table follows.
        SetHitTest(false);
    }
    void SetLineColor(std::uint32_t value)
    {
        FLineColor = value;
        update();
    }

protected:
    void Paint(QPainter& painter) override
    {
        painter.setPen(QPen(ToQColor(FLineColor), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel in, a one-pixel pen falls on whole pixels and stays within the bounds.
        painter.drawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    std::uint32_t FLineColor { 0xFFFFFFFF };
};

} // namespace

TColorTable::TColorTable(QWidget* parent)
    : TControl(parent)
{
    // The list holds no alpha, so each entry is made opaque here: 0xffffff becomes 0xFFFFFFFF.
    for (int i = 0; i < ColorCount; ++i)
        FColorTab[std::size_t(i)] = 0xFF000000u | StandardColors[std::size_t(i)];
    ApplySize();
    auto* selector = new TSelectorFrame(this);
    selector->SetLineColor(FHighlightColor);
    selector->hide();
    FSelector = selector;
}

void TColorTable::SetColor(std::uint32_t value)
{
    if (value == FColor)
        return;
    FColor = value;
    update();
}

void TColorTable::SetHighlightColor(std::uint32_t value)
{
    if (value == FHighlightColor)
        return;
    FHighlightColor = value;
    static_cast<TSelectorFrame*>(FSelector)->SetLineColor(value);
}

void TColorTable::SetCellSize(int value)
{
    // A cell size of 0 would divide by zero when a point is mapped to its cell.
    if (value == FCellSize || value < 1)
        return;
    FCellSize = value;
    ApplySize();
    // The hover frame still has the rectangle of the old cell size and has to follow.
    if (FHotIndex >= 0)
        FSelector->SetBounds(CellRect(FHotIndex));
    update();
}

void TColorTable::SetColorIndex(int value)
{
    // An index outside the table, such as the -1 of a failed search, leaves the choice as it is.
    // No repaint follows, because Paint does not mark the chosen cell.
    if (value == FColorIndex || value < 0 || value >= ColorCount)
        return;
    FColorIndex = value;
    FColorResult = FColorTab[std::size_t(value)];
}

// Repeated colours give the first index. Alpha is compared too, so 0x00FFFFFF is not found
// although 0xFFFFFFFF is.
int TColorTable::SearchColor(std::uint32_t AColor) const
{
    for (int i = 0; i < ColorCount; ++i)
        if (FColorTab[std::size_t(i)] == AColor)
            return i;
    return -1;
}

std::uint32_t TColorTable::ColorAt(int index) const
{
    return (index >= 0 && index < ColorCount) ? FColorTab[std::size_t(index)] : 0;
}

QRectF TColorTable::CellRect(int index) const
{
    const int s = FCellSize;
    const int column = index % CellRows;
    const int row = index / CellRows;
    // With a cell size of 12 the first column covers 3 to 14 and the second 15 to 26, so one pixel
    // of FColor shows between neighbours.
    return QRectF(QPointF(column * s + 3, row * s + 3), QPointF((column + 1) * s + 2, (row + 1) * s + 2));
}

int TColorTable::IndexAt(const QPointF& local) const
{
    const int s = FCellSize;
    // One limit serves both axes, which relies on the table having as many rows as columns.
    const double gridEnd = double(CellRows) * s + 2;
    // Hits start one pixel before the painted cell, so a gap belongs to the cell after it: at size
    // 12, x = 14 gives (14 - 2) / 12 = 1. The outer margin gives -1.
    if (local.x() < 2 || local.y() < 2 || local.x() >= gridEnd || local.y() >= gridEnd)
        return -1;
    // A point within half a pixel of the grid's right or bottom edge rounds onto the edge; it
    // still belongs to the last column or row, not to the next row's first cell.
    const int column = std::min((RoundHalfEven(local.x()) - 2) / s, CellRows - 1);
    const int row = std::min((RoundHalfEven(local.y()) - 2) / s, ColorCount / CellRows - 1);
    return row * CellRows + column;
}

void TColorTable::SetHotIndex(int index)
{
    if (index == FHotIndex)
        return;
    FHotIndex = index;
    if (index < 0) {
        FSelector->hide();
        return;
    }
    FSelector->SetBounds(CellRect(index));
    FSelector->show();
    FSelector->raise();
}

void TColorTable::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    // The press is located afresh, since it may come without a move before it; outside the grid it
    // hides the frame and keeps the choice.
    SetHotIndex(IndexAt(QPointF(x, y)));
    if (FHotIndex >= 0 && FHotIndex < ColorCount) {
        // Set directly: the first pick of cell 0 must still set SelColor.
        FColorIndex = FHotIndex;
        FColorResult = FColorTab[std::size_t(FHotIndex)];
    }
}

void TColorTable::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    SetHotIndex(IndexAt(QPointF(x, y)));
}

void TColorTable::Paint(QPainter& painter)
{
    painter.save();
    painter.setClipRect(LocalRect());
    painter.fillRect(LocalRect(), ToQColor(FColor));
    for (int i = 0; i < ColorCount; ++i)
        painter.fillRect(CellRect(i), ToQColor(FColorTab[std::size_t(i)]));
    painter.restore();
}

void TColorTable::Resize()
{
    // ApplySize can set the size and so lead back here; its comparisons end that once the size
    // fits.
    ApplySize();
    TControl::Resize();
}

void TColorTable::ApplySize()
{
    // The size follows the cell size alone; a fixed size makes resizing by hand do nothing.
    const int w = CellRows * FCellSize + 5;
    const int h = (ColorCount / CellRows) * FCellSize + 5;
    // Qt holds a widget to its minimum and maximum size, so the limits change before the bounds.
    // The 5 in the size leaves 3 pixels after the last cell, matching the 3 before the first.
    if (minimumSize() != QSize(w, h) || maximumSize() != QSize(w, h))
        setFixedSize(w, h);
    const QRectF b = BoundsRect();
    if (b.width() != w || b.height() != h)
        SetBounds(QRectF(b.x(), b.y(), w, h));
}

TOrvAlphaTrackBar::TOrvAlphaTrackBar(QWidget* parent)
    : TBitmapTrackBar(parent)
{
    // The value equals the maximum, so the bar starts at its far end.
    SetMax(1);
    SetValue(1);
}

// The ramp runs left to right or top to bottom, black at the start. It is laid out by LocalRect,
// not by the bitmap's own size, so the bitmap is expected to match the control.
void TOrvAlphaTrackBar::FillBitmap(QImage& bitmap)
{
    const QRectF r = LocalRect();
    QPainter painter(&bitmap);
    const bool horizontal = Orientation() == TOrientation::Horizontal;
    QLinearGradient ramp(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
    ramp.setColorAt(0, QColor(0, 0, 0));
    ramp.setColorAt(1, QColor(255, 255, 255));
    painter.fillRect(r, ramp);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}
