/*
 * Builds, copies, stores and paints a line, rectangle or ellipse object. A drawn rectangle, a
 * stored record and a copy each pass through the private constructor, which stamps the style and
 * record size on the head it is given. For painting, the base class gives the extent and the
 * attributes' direction gives just its signs. DrawObject turns the two into a pair of corners for
 * the static DoDrawObject, which needs no object.
 */
#include "richtext/engine/DrawingObj.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DGContext.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

TDrawingInfo DefaultDrawingInfo()
{
    TDrawingInfo d;
    d.diStyle = 0;
    d.diDirection = QPoint(0, 0);
    d.diWidth = 1;
    d.diLineColor = 0;
    d.diFillColor = 0xFFFFFF;
    d.diOutline = true;
    d.diFill = true;
    return d;
}

TDrawingInfo TDrawingInfo::Read(TByteReader& r)
{
    TDrawingInfo d;
    d.diStyle = r.u8();
    // Two separate statements fix the order of the reads; as arguments of one QPoint call they
    // could be evaluated in either order and swap x and y.
    const std::int32_t dx = r.i32();
    const std::int32_t dy = r.i32();
    d.diDirection = QPoint(dx, dy);
    d.diWidth = r.u16();
    d.diLineColor = r.u32();
    d.diFillColor = r.u32();
    d.diOutline = r.u8() != 0;
    d.diFill = r.u8() != 0;
    return d;
}

void TDrawingInfo::Write(TByteWriter& w) const
{
    w.u8(diStyle);
    w.i32(diDirection.x());
    w.i32(diDirection.y());
    w.u16(diWidth);
    w.u32(diLineColor);
    w.u32(diFillColor);
    w.u8(diOutline ? 1 : 0);
    w.u8(diFill ? 1 : 0);
}

TDrawingObj::TDrawingObj(TEditorInfo* AInfo, const TObjectInfo& AStored, const TDrawingInfo& AProps)
    : TObjectItem(AInfo, AStored)
    , FProps(AProps)
{
    Info.oiStyle = osDrawing;
    // Replaces the stored size, which may be larger, so that GetDataSize agrees with what WriteTo
    // puts out.
    Info.oiSize = TDrawingInfo::Size;
    KeepNaturalSize();
    FCanResize = true;
}

TDrawingObj::TDrawingObj(TEditorInfo* AInfo, std::uint8_t AID, const TIntRect& ARect, const TDrawingInfo& AAttr,
    const TObjectInfo& ARec)
    : TDrawingObj(AInfo, ARec, AAttr)
{
    Info.oiID = AID;
    Info.oiAction = 0;
    Info.oiFloated = true;
    Info.oiWrapText = false;
    // Pixels at 96 to the inch become points at 72: corners at 40 and 10 give a left margin of
    // 7.5.
    Info.oiMargins.omLeft = std::min(ARect.Left, ARect.Right) * 72.0 / 96.0;
    // The differences are taken in 64 bits, as two distant int corners could overflow. Left 100
    // and Right 40 give dx -60: a width of 60 and a direction of -60.
    const long long dx = (long long)ARect.Right - ARect.Left;
    const long long dy = (long long)ARect.Bottom - ARect.Top;
    Info.oiWidth = ClampToRange<std::uint16_t>(std::llabs(dx));
    Info.oiHeight = ClampToRange<std::uint16_t>(std::llabs(dy));
    // The delegated constructor did this with ARec's size, so it is repeated for the drawn one.
    KeepNaturalSize();
    FProps.diDirection = QPoint(ClampToRange<int>(dx), ClampToRange<int>(dy));
}

Result<std::unique_ptr<TObjectItem>> TDrawingObj::CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
    std::span<const std::byte> AData)
{
    if (AData.size() < TDrawingInfo::Size)
        return TError { TReadError::Truncated, 0, QStringLiteral("A drawing's record is shorter than its attributes") };
    TByteReader r(AData);
    return std::unique_ptr<TObjectItem>(new TDrawingObj(AInfo, AStored, TDrawingInfo::Read(r)));
}

std::unique_ptr<TObjectItem> TDrawingObj::CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const
{
    TObjectInfo rec = Info;
    rec.oiID = AID;
    rec.oiData = 0;
    auto obj = std::unique_ptr<TDrawingObj>(new TDrawingObj(AInfo, rec, FProps));
    // The constructor has just taken the current size as the natural one; a resized object's copy
    // must keep the original's.
    obj->FOriginWidth = FOriginWidth;
    obj->FOriginHeight = FOriginHeight;
    return obj;
}

void TDrawingObj::DoDrawObject(QPainter& ACanvas, const QRectF& Rt, const TDrawingInfo& AAttr, float AScale)
{
    const QRectF r(Rt.topLeft() * AScale, Rt.bottomRight() * AScale);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::NoPen);
    // A line consists of its pen alone, so it gets one even with diOutline off.
    if (AAttr.diOutline || AAttr.diStyle == 0) {
        pen = QPen(QColor::fromRgba(RGBToAlphaColor(AAttr.diLineColor)));
        pen.setWidthF(AAttr.diWidth * AScale);
        pen.setCapStyle(Qt::FlatCap);
    }
    const QBrush brush = AAttr.diFill ? QBrush(QColor::fromRgba(RGBToAlphaColor(AAttr.diFillColor))) : QBrush(Qt::NoBrush);
    switch (AAttr.diStyle) {
    case 0:
        ACanvas.setPen(pen);
        ACanvas.drawLine(r.topLeft(), r.bottomRight());
        break;
    case 1:
        if (AAttr.diFill)
            ACanvas.fillRect(r.normalized(), brush);
        if (AAttr.diOutline) {
            // The frame is drawn without antialiasing and in a whole number of pixels, unlike the
            // other shapes.
            ACanvas.setRenderHint(QPainter::Antialiasing, false);
            ACanvas.setPen(pen);
            TDGCanvasHelper::DrawFrameLines(ACanvas, r.normalized(), RoundHalfEven(AAttr.diWidth * AScale), 1.0f);
        }
        break;
    case 2:
        ACanvas.setPen(pen);
        ACanvas.setBrush(brush);
        ACanvas.drawEllipse(r.normalized());
        break;
    default:
        break;
    }
    ACanvas.restore();
}

void TDrawingObj::DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint)
{
    TObjectItem::DrawObject(ACanvas, X, Y, IsPrint);
    double left = X;
    double top = Y;
    double right = X + DataWidth();
    double bottom = Y + DataHeight();
    // With X 10, a width of 30 and a negative x direction, the line starts at 40 and ends at 10.
    // Rectangles and ellipses are normalized later, so the swap does not alter them.
    if (FProps.diDirection.x() <= 0)
        std::swap(left, right);
    if (FProps.diDirection.y() <= 0)
        std::swap(top, bottom);
    DoDrawObject(ACanvas, QRectF(QPointF(left, top), QPointF(right, bottom)), FProps, Scale());
}

void TDrawingObj::WriteTo(TByteWriter& w)
{
    Info.oiSize = TDrawingInfo::Size;
    Info.Write(w);
    FProps.Write(w);
}

void TDrawingObj::ResetSize(int AWidth, int AHeight)
{
    // The direction stays as drawn: its extents may then differ from the size, but painting uses
    // their signs.
    Info.oiWidth = StoredSize(AWidth);
    Info.oiHeight = StoredSize(AHeight);
    KeepNaturalSize();
}
