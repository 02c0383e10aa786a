#pragma once
// A drawing in a document (code 7): a line, rectangle or ellipse the user drew on the page,
// floating, with no text wrap; a line keeps the direction in which it was drawn.

#include "foundation/IntRect.h"
#include "foundation/Result.h"
#include "richtext/engine/ObjectItem.h"

#include <QPoint>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The byte layout, 21 bytes:
//   offset size field
//        0    1 diStyle        0 line, 1 rectangle, 2 ellipse
//        1    8 diDirection    two signed 32-bit extents as drawn; their signs give a line's
//                              direction
//        9    2 diWidth        line width in pixels
//       11    4 diLineColor    0x00BBGGRR
//       15    4 diFillColor
//       19    1 diOutline
//       20    1 diFill
struct TDrawingInfo {
    static constexpr std::size_t Size = 21;

    static TDrawingInfo Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    friend bool operator==(const TDrawingInfo&, const TDrawingInfo&) = default;

    std::uint8_t diStyle { 0 };
    QPoint diDirection;
    std::uint16_t diWidth { 0 };
    std::uint32_t diLineColor { 0 };
    std::uint32_t diFillColor { 0 };
    bool diOutline { false };
    bool diFill { false };
};
using PDrawingInfo = TDrawingInfo*;

// What a new drawing starts with: a black one-pixel outline, filled white.
TDrawingInfo DefaultDrawingInfo();

class TDrawingObj : public TObjectItem {
public:
    // From the rectangle as drawn (its corners in the order the pointer went); the caller sets
    // the vertical position.
    TDrawingObj(TEditorInfo* AInfo, std::uint8_t AID, const TIntRect& ARect, const TDrawingInfo& AAttr,
        const TObjectInfo& ARec);
    // The stored head and 21 bytes; fewer are refused. A longer record is read by its stored
    // size and written back as 21 bytes.
    static Result<std::unique_ptr<TObjectItem>> CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
        std::span<const std::byte> AData);
    std::unique_ptr<TObjectItem> CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const override;

    // Rt (layout pixels, corners as drawn) times AScale: a line from its first corner to the
    // other, or a rectangle or ellipse filled and outlined by AAttr.
    static void DoDrawObject(QPainter& ACanvas, const QRectF& Rt, const TDrawingInfo& AAttr, float AScale);
    void DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint) override;
    std::uint32_t GetDataSize() const override { return std::uint32_t(TObjectInfo::Size) + Info.oiSize; }
    void WriteTo(TByteWriter& w) override;
    void ResetSize(int AWidth, int AHeight) override;

    const TDrawingInfo& Attributes() const { return FProps; }
    void SetAttributes(const TDrawingInfo& Value) { FProps = Value; }

private:
    TDrawingObj(TEditorInfo* AInfo, const TObjectInfo& AStored, const TDrawingInfo& AProps);

    TDrawingInfo FProps;
};
