#pragma once
// A text box in a document (code 9): a floating, resizable box with a fill, a frame and a
// wrapped text in one character format.

#include "foundation/Result.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/ObjectItem.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TFontItem;

// The byte layout, 96 bytes:
//   offset size field
//        0   84 tiFormat       TCharFormat of the text
//       84    4 tiBackground   0x00BBGGRR
//       88    1 tiFill         fill the box with tiBackground
//       89    2 tiFrame        signed: 0 none, 1 ... 10 the paragraph borders' line kinds
//       91    4 tiFrameColor
//       95    1 tiAlignment    0 left, 1 centre, 2 right, 3 justified
struct TTextInfo {
    static constexpr std::size_t Size = 96;

    static TTextInfo Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    friend bool operator==(const TTextInfo&, const TTextInfo&) = default;

    TCharFormat tiFormat;
    std::uint32_t tiBackground { 0 };
    bool tiFill { false };
    std::int16_t tiFrame { 0 };
    std::uint32_t tiFrameColor { 0 };
    std::uint8_t tiAlignment { 0 };
};
using PTextInfo = TTextInfo*;

class TTextObject : public TObjectItem {
public:
    // The record after the head: the 96-byte TTextInfo, a 32-bit text size n, then n bytes.
    static constexpr std::uint32_t HeadBytes = TTextInfo::Size + 4;

    // ARec's size is the natural size.
    TTextObject(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec, const TTextInfo& AProps,
        const QString& AText);
    ~TTextObject() override;
    // The stored head, the properties and n bytes of UTF-16 text read up to its zero. A record
    // too short for the properties, or whose n runs past it, is refused.
    static Result<std::unique_ptr<TObjectItem>> CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
        std::span<const std::byte> AData);
    std::unique_ptr<TObjectItem> CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const override;

    void DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint) override;
    // 300, or 304 + 2 x the text's length.
    std::uint32_t GetDataSize() const override;
    void WriteTo(TByteWriter& w) override;
    void ResetSize(int AWidth, int AHeight) override;

    const TTextInfo& Attributes() const { return FProps; }
    // New properties; the font takes the new format.
    void SetAttributes(const TTextInfo& Value);
    const QString& Text() const { return FContent; }
    void SetText(const QString& Value) { FContent = Value; }
    const TFontItem& Font() const { return *FFont; }

private:
    TTextObject(TEditorInfo* AInfo, const TObjectInfo& AStored, const TTextInfo& AProps, QString AText);
    // n: the text's bytes with a zero character and two zero bytes, 0 for an empty text.
    std::uint32_t TextBytes() const;
    void BuildFont();

    TTextInfo FProps;
    QString FContent;
    std::unique_ptr<TFontItem> FFont;
    // The document scale the font was built at.
    float FBuiltScale { 0 };
};
