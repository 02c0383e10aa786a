/*
 * Base behaviour of an embedded object: its size, its place on the page, hit testing and its
 * effect on text wrapping. DrawObject records where the object was painted, and the rectangle,
 * visibility and mouse methods depend on that. KeepNaturalSize remembers the unscaled size, from
 * which Fit and Reset recompute the stored one. Inline objects stand on the base line, while
 * floating ones hang from their top and count their margins in GetWidth and GetHeight.
 */
#include "richtext/engine/ObjectItem.h"

#include "foundation/ByteStream.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/FormatTables_p.h"

#include <algorithm>
#include <limits>

namespace {

// Half an inch: the least room a floating object leaves beside or below it.
constexpr double kLeastRoom = 48;
constexpr int kHitMargin = 5;
constexpr int kSmallest = 5;

double PointsToPixels(double points) { return points * 96 / 72; }

// An exact 0 becomes 5 so that an object keeps some extent; other values are merely clamped to the
// range of int.
int AtLeastOne(long long v)
{
    const int clamped = ClampToRange<int>(v);
    return clamped == 0 ? kSmallest : clamped;
}

} // namespace

int MarginPixels(double points)
{
    return RoundHalfEven(PointsToPixels(points));
}

std::uint16_t StoredSize(double pixels)
{
    // Negative results become 0 and large ones stop at 65535 instead of wrapping round in the
    // 16-bit field.
    return ClampToRange<std::uint16_t>(RoundHalfEven(pixels));
}

TObjectItem::TObjectItem(TEditorInfo* AInfo, std::uint8_t AID)
    : EditorInfo(AInfo)
{
    Info.oiID = AID;
    Info.oiWrapText = true;
}

TObjectItem::TObjectItem(TEditorInfo* AInfo, const TObjectInfo& AStored)
    : EditorInfo(AInfo)
    , Info(AStored)
{
}

TObjectItem::TObjectItem(TEditorInfo* AInfo, std::uint8_t AID, const TObjectItem& Obj)
    : EditorInfo(AInfo)
    , Info(Obj.Info)
{
    // The copy takes the given id in place of the source's, and does not carry over its oiData.
    Info.oiID = AID;
    Info.oiData = 0;
}

TObjectItem::~TObjectItem() = default;

void TObjectItem::KeepNaturalSize()
{
    // Fit and Reset write these values back to the record, so they must be refreshed whenever the
    // record receives a new natural size.
    FOriginWidth = Info.oiWidth;
    FOriginHeight = Info.oiHeight;
}

float TObjectItem::Scale() const
{
    return EditorInfo && EditorInfo->eiScale() > 0 ? EditorInfo->eiScale() : 1.0f;
}

void TObjectItem::SetObjectInfo(const TObjectInfo& Value)
{
    Info = Value;
    if (Info.oiScale == 0)
        Info.oiScale = 1;
    KeepNaturalSize();
}

void TObjectItem::DrawObject(QPainter&, int X, int Y, bool)
{
    // For an inline object Y is the base line, for a floating one the top. The origin is cleared
    // here, so a caller that needs one sets it after drawing, as the line painter does.
    TheX = X;
    TheY = Y;
    FOriginX = 0;
    FOriginY = 0;
    FDrawn = true;
}

void TObjectItem::Fit(float AWidth, float AHeight)
{
    // Starting from the natural size keeps repeated fits from shrinking the object step by step,
    // and lets it grow again when there is more room.
    Info.oiWidth = StoredSize(FOriginWidth);
    Info.oiHeight = StoredSize(FOriginHeight);
    if (!ShowContent) {
        Info.oiWidth = 10;
        Info.oiHeight = 10;
        return;
    }
    TObjectMargins& m = Info.oiMargins;
    double h = kSmallest;
    if (Info.oiFloated) {
        h = PointsToPixels(m.omLeft) + PointsToPixels(m.omRight);
        // Margins give way before the object does: first the one on the side named by oiLayout
        // drops to 1 point, then both. The change stays in the record.
        if (AWidth - h < kLeastRoom) {
            (Info.oiLayout == 1 ? m.omRight : m.omLeft) = 1;
            h = PointsToPixels(m.omLeft) + PointsToPixels(m.omRight);
            if (AWidth - h < kLeastRoom) {
                m.omLeft = 1;
                m.omRight = 1;
                h = PointsToPixels(2);
            }
        }
    }
    // An area smaller than the margins gives a size of 0 (drawn as 5); a natural size of 0
    // keeps the other side as it is rather than dividing by it.
    if (Info.oiWidth + h > AWidth) {
        // The other side follows from the natural proportions. An inline 800 by 600 object in a
        // width of 405 keeps 5 spare and becomes 400 by 300.
        Info.oiWidth = StoredSize(AWidth - h);
        if (FOriginWidth > 0)
            Info.oiHeight = StoredSize(double(Info.oiWidth) * FOriginHeight / FOriginWidth);
    }
    double v = 0;
    if (Info.oiFloated) {
        v = PointsToPixels(m.omTop) + PointsToPixels(m.omBottom);
        if (AHeight - v < kLeastRoom) {
            m.omBottom = 1;
            v = PointsToPixels(m.omTop) + PointsToPixels(m.omBottom);
            if (AHeight - v < kLeastRoom) {
                m.omTop = 1;
                v = PointsToPixels(m.omTop) + PointsToPixels(m.omBottom);
            }
        }
    }
    // Runs after the width step and can only reduce further. Continuing that example with a height
    // of 200, the size becomes 267 by 200.
    if (Info.oiHeight > AHeight - v) {
        Info.oiHeight = StoredSize(AHeight - v);
        if (FOriginHeight > 0)
            Info.oiWidth = StoredSize(double(Info.oiHeight) * FOriginWidth / FOriginHeight);
    }
}

bool TObjectItem::WriteToStream(QIODevice& AStream)
{
    return WriteSection(AStream, [this](TByteWriter& w) { WriteTo(w); });
}

void TObjectItem::OnClick(int X, int Y)
{
    if (EditorInfo)
        EditorInfo->ObjectClick(this, X, Y);
}

void TObjectItem::Reset()
{
    Info.oiWidth = StoredSize(FOriginWidth);
    Info.oiHeight = StoredSize(FOriginHeight);
}

bool TObjectItem::IsPointIn(QPoint Pt) const
{
    // Before the first drawing TheX and TheY mean nothing, so no point can hit the object.
    if (!FDrawn)
        return false;
    const TIntRect r = GetObjectRect();
    const TIntRect grown { r.Left - kHitMargin + FOriginX, r.Top - kHitMargin + FOriginY,
        r.Right + kHitMargin + FOriginX, r.Bottom + kHitMargin + FOriginY };
    return grown.Contains(Pt.x(), Pt.y());
}

bool TObjectItem::MouseDown(int X, int Y)
{
    if (!FDrawn)
        return false;
    if (IsPointIn(QPoint(X, Y))) {
        FIsMouseDown = true;
        OnClick(X, Y);
        return true;
    }
    FIsMouseDown = false;
    return false;
}

bool TObjectItem::MouseUp(int, int)
{
    FIsMouseDown = false;
    return false;
}

bool TObjectItem::MouseMove(int, int)
{
    return false;
}

bool TObjectItem::DoubleClick(int X, int Y)
{
    return FDrawn && GetObjectRect().Contains(X, Y);
}

void TObjectItem::SetIDText(QStringView AText)
{
    Info.SetIDText(AText);
}

int TObjectItem::GetDataWidth() const
{
    // A stored scale of 0 counts as 1, which also avoids dividing by zero. A width of 300 at scale
    // 2 gives 150.
    const int scale = Info.oiScale == 0 ? 1 : Info.oiScale;
    return AtLeastOne(RoundHalfEven(double(Info.oiWidth) / scale));
}

int TObjectItem::GetDataHeight() const
{
    const int scale = Info.oiScale == 0 ? 1 : Info.oiScale;
    return AtLeastOne(RoundHalfEven(double(Info.oiHeight) / scale));
}

int TObjectItem::GetWidth() const
{
    if (!Info.oiFloated)
        return GetDataWidth();
    const TObjectMargins& m = Info.oiMargins;
    // Each margin is rounded on its own: 2 points are 2.67 pixels and become 3, so a width of 100
    // takes 106. The sum is made in 64 bits and then clamped.
    return AtLeastOne(
        (long long)GetDataWidth() + MarginPixels(m.omLeft) + MarginPixels(m.omRight));
}

int TObjectItem::GetHeight() const
{
    if (!Info.oiFloated)
        return GetDataHeight();
    const TObjectMargins& m = Info.oiMargins;
    return AtLeastOne(
        (long long)GetDataHeight() + MarginPixels(m.omTop) + MarginPixels(m.omBottom));
}

TIntRect TObjectItem::GetObjectRect() const
{
    const int w = GetDataWidth();
    const int h = GetDataHeight();
    const int below = Info.oiBelowHeight;
    // With TheY 200, height 50 and 10 below, a floating object spans 200 to 260, while an inline
    // one spans 150 to 210 because TheY is its base line.
    if (Info.oiFloated)
        return { TheX, TheY, ClampToRange<int>((long long)TheX + w), ClampToRange<int>((long long)TheY + h + below) };
    return { TheX, ClampToRange<int>((long long)TheY - h), ClampToRange<int>((long long)TheX + w),
        ClampToRange<int>((long long)TheY + below) };
}

bool TObjectItem::VisibleIn(const TIntRect& Rt) const
{
    return FDrawn && GetObjectRect().Intersects(Rt);
}

bool TObjectItem::IsWrappedAt(std::int64_t AbsY, int AHeight) const
{
    if (FPositionInvalid || !Info.oiFloated || !Info.oiWrapText)
        return false;
    // A line not yet measured is taken as 16 high, the same fallback PaintEditorLine uses.
    const std::int64_t band = AHeight == 0 ? 16 : AHeight;
    const std::int64_t top = Info.oiPosition;
    // Touching is not overlapping: for an object at 100 with height 50, a line starting at 150 is
    // not wrapped, nor is one that ends at 100.
    return AbsY < top + GetHeight() && AbsY + band > top;
}

TIntRect TObjectItem::GetWrappedRect(const TIntRect& R) const
{
    const long long w = (long long)R.Right - R.Left;
    const long long h = (long long)R.Bottom - R.Top;
    TIntRect out;
    if (Info.oiLayout == 1) {
        out.Left = ClampToRange<int>(R.Right - w);
        out.Right = R.Right;
    } else {
        out.Left = R.Left;
        out.Right = ClampToRange<int>(R.Left + w - 1);
    }
    // The vertical place comes from the stored position; R supplies just the height. The bottom is
    // the last row covered: position 100 and height 50 give 149.
    out.Top = Info.oiPosition;
    out.Bottom = ClampToRange<int>((long long)Info.oiPosition + h - 1);
    return out;
}
