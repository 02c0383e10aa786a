#pragma once
// A caption in a document (code 6): one large decorative letter, floating at the left, rendered
// once in its format's face, size and colour and drawn stretched into its size.

#include "foundation/Result.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/ObjectItem.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The byte layout, 91 bytes:
//   offset size field
//        0    2 ciText         one UTF-16 character
//        2   84 ciFormat       TCharFormat
//       86    4 ciBackground   0x00BBGGRR
//       90    1 ciTransparent
struct TCaptionInfo {
    static constexpr std::size_t Size = 91;

    static TCaptionInfo Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    friend bool operator==(const TCaptionInfo&, const TCaptionInfo&) = default;

    char16_t ciText { 0 };
    TCharFormat ciFormat;
    std::uint32_t ciBackground { 0 };
    bool ciTransparent { false };
};
using PCaptionInfo = TCaptionInfo*;

class TCaptionObject : public TObjectItem {
public:
    TCaptionObject(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec, const TCaptionInfo& AProps);
    // The stored head and its 91 bytes; fewer bytes are refused.
    static Result<std::unique_ptr<TObjectItem>> CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
        std::span<const std::byte> AData);
    std::unique_ptr<TObjectItem> CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const override;

    void DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint) override;
    std::uint32_t GetDataSize() const override { return std::uint32_t(TObjectInfo::Size + TCaptionInfo::Size); }
    void WriteTo(TByteWriter& w) override;

    const TCaptionInfo& Attributes() const { return FProps; }
    // New properties; the letter is rendered again.
    void SetAttributes(const TCaptionInfo& Value);
    // The rendered letter, in device pixels.
    const QImage& Letter() const { return FBitmap; }

private:
    TCaptionObject(TEditorInfo* AInfo, const TObjectInfo& AStored, const TCaptionInfo& AProps);
    void BuildLetter();

    TCaptionInfo FProps;
    QImage FBitmap;
};
