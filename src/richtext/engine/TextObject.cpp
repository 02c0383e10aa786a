/*
 * Stores, loads, copies and paints a floating box of wrapped text. CreateFrom parses a record into
 * properties and UTF-16 text, and WriteTo puts the same fields back in the same order, so the two
 * must change together. Both constructors run through the private one, which sets the style and
 * builds the font, so a font exists before the first paint. DrawObject checks the document and
 * scale that font was built for and rebuilds it when either has changed.
 */
#include "richtext/engine/TextObject.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/FontItem.h"

#include <QPainter>

#include <algorithm>

namespace {

// The text's inset from the box's sides, in layout pixels.
constexpr int kInsetX = 16;
constexpr int kInsetY = 8;

} // namespace

// The order of the reads is the stored layout: 84 + 4 + 1 + 2 + 4 + 1 = 96 bytes, with no padding.
// A short record is not reported here; CreateFrom asks the reader once, after the text size.
TTextInfo TTextInfo::Read(TByteReader& r)
{
    TTextInfo t;
    t.tiFormat = TCharFormat::Read(r);
    t.tiBackground = r.u32();
    t.tiFill = r.u8() != 0;
    t.tiFrame = r.i16();
    t.tiFrameColor = r.u32();
    t.tiAlignment = r.u8();
    return t;
}

void TTextInfo::Write(TByteWriter& w) const
{
    tiFormat.Write(w);
    w.u32(tiBackground);
    // Read takes any non-zero byte as true, so a stored 5 is written back as 1.
    w.u8(tiFill ? 1 : 0);
    w.i16(tiFrame);
    w.u32(tiFrameColor);
    w.u8(tiAlignment);
}

TTextObject::TTextObject(TEditorInfo* AInfo, const TObjectInfo& AStored, const TTextInfo& AProps, QString AText)
    : TObjectItem(AInfo, AStored)
    , FProps(AProps)
    , FContent(std::move(AText))
{
    Info.oiStyle = osTextBox;
    // The record's size becomes the natural size here, which is why CopyAs has to restore the
    // source's own afterwards.
    KeepNaturalSize();
    FCanResize = true;
    BuildFont();
}

TTextObject::TTextObject(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec, const TTextInfo& AProps,
    const QString& AText)
    : TTextObject(AInfo, ARec, AProps, AText)
{
    // The private constructor has already filled Info from ARec, so these lines override what the
    // record said. A text of 3 characters gives 10 text bytes and a size of 110.
    Info.oiID = AID;
    Info.oiFloated = true;
    Info.oiLayout = 0;
    Info.oiSize = TextBytes() + HeadBytes;
}

TTextObject::~TTextObject() = default;

Result<std::unique_ptr<TObjectItem>> TTextObject::CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
    std::span<const std::byte> AData)
{
    TByteReader r(AData);
    const TTextInfo props = TTextInfo::Read(r);
    const std::uint32_t n = r.u32();
    if (r.failed())
        return TError { TReadError::Truncated, 0, QStringLiteral("A text box's record is shorter than its properties") };
    // Checked before the span is taken, because n comes from the record itself.
    if (n > r.remaining())
        return TError { TReadError::Inconsistent, std::int64_t(HeadBytes),
            QStringLiteral("A text box's text runs past its record") };
    const std::span<const std::byte> bytes = r.span(n);
    QString text;
    // Two bytes make one character, low byte first. An odd last byte is ignored: with n = 5, only
    // the pairs at 0 and 2 are read.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = char16_t(std::to_integer<unsigned>(bytes[i]) | (std::to_integer<unsigned>(bytes[i + 1]) << 8));
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    auto obj = std::unique_ptr<TTextObject>(new TTextObject(AInfo, AStored, props, std::move(text)));
    // The stored n is kept although the text may have ended at an earlier zero; WriteTo computes
    // the size afresh.
    obj->Info.oiSize = n + HeadBytes;
    return std::unique_ptr<TObjectItem>(std::move(obj));
}

// Uses the private constructor, so the copy keeps the source's floating flag and layout, which the
// public one would overwrite.
std::unique_ptr<TObjectItem> TTextObject::CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const
{
    TObjectInfo rec = Info;
    rec.oiID = AID;
    rec.oiData = 0;
    auto obj = std::unique_ptr<TTextObject>(new TTextObject(AInfo, rec, FProps, FContent));
    // Without these two lines the copy of a resized box would take its present size as its natural
    // one.
    obj->FOriginWidth = FOriginWidth;
    obj->FOriginHeight = FOriginHeight;
    return obj;
}

void TTextObject::BuildFont()
{
    FFont = TFontItem::InitFrom(FProps.tiFormat);
    // The document and its font callback are set before ReCreateFont, so they are in place when
    // the font is made.
    FFont->EditorInfo = EditorInfo;
    if (EditorInfo)
        FFont->FOnCreateFont = EditorInfo->Fonts().OnCreateFont();
    FFont->ReCreateFont();
    FBuiltScale = EditorInfo ? EditorInfo->eiScale() : 0;
}

void TTextObject::SetAttributes(const TTextInfo& Value)
{
    FProps = Value;
    // The same font item is kept, so a reference from Font() stays good here, while BuildFont
    // replaces the item.
    FFont->ResetFont(FProps.tiFormat);
}

std::uint32_t TTextObject::TextBytes() const
{
    return FContent.isEmpty() ? 0 : std::uint32_t(FContent.size()) * 2 + 4;
}

// Must agree with what WriteTo emits, including the 4 closing bytes that an empty text does not
// have.
std::uint32_t TTextObject::GetDataSize() const
{
    return std::uint32_t(TObjectInfo::Size) + HeadBytes + TextBytes();
}

void TTextObject::WriteTo(TByteWriter& w)
{
    const std::uint32_t n = TextBytes();
    // SetText leaves oiSize alone, so it is brought up to date before the head is written.
    Info.oiSize = HeadBytes + n;
    Info.Write(w);
    FProps.Write(w);
    w.u32(n);
    if (n == 0)
        return;
    for (const QChar c : FContent)
        w.u16(c.unicode());
    w.u16(0);
    w.u16(0);
}

void TTextObject::ResetSize(int AWidth, int AHeight)
{
    Info.oiWidth = StoredSize(AWidth);
    Info.oiHeight = StoredSize(AHeight);
    KeepNaturalSize();
}

void TTextObject::DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint)
{
    TObjectItem::DrawObject(ACanvas, X, Y, IsPrint);
    const float s = Scale();
    const TIntRect r = ObjectRect();
    // Right and Bottom belong to the box, hence the + 1: Left 10 and Right 109 at scale 1.5 give x
    // 15 and width 150.
    const QRectF box(r.Left * s, r.Top * s, (r.Right - r.Left + 1) * s, (r.Bottom - r.Top + 1) * s);
    ACanvas.save();
    ACanvas.setClipRect(box);
    if (FProps.tiFill)
        ACanvas.fillRect(box, QColor::fromRgba(RGBToAlphaColor(FProps.tiBackground)));
    // Values outside 1 to 10 draw no frame; those inside all draw the same plain line, one layout
    // pixel wide.
    if (FProps.tiFrame > 0 && FProps.tiFrame <= 10) {
        QPen pen(QColor::fromRgba(RGBToAlphaColor(FProps.tiFrameColor)));
        pen.setWidthF(s);
        pen.setJoinStyle(Qt::MiterJoin);
        ACanvas.setPen(pen);
        ACanvas.setBrush(Qt::NoBrush);
        const QRectF frame(r.Left * s, r.Top * s, (r.Right - r.Left) * s, (r.Bottom - r.Top) * s);
        // The pen is centred on its path, so half its width is taken off each side to keep the
        // line inside the clip.
        ACanvas.drawRect(frame.adjusted(s / 2, s / 2, -s / 2, -s / 2));
    }
    // The font follows the document the box now belongs to and its scale.
    if (FFont->EditorInfo != EditorInfo || (EditorInfo && FBuiltScale != EditorInfo->eiScale()))
        BuildFont();
    // The box's own format draws the text, wrapped at its blanks, in layout units.
    const QRectF text(r.Left + kInsetX, r.Top + kInsetY, r.Right - r.Left - 2 * kInsetX, r.Bottom - r.Top - 2 * kInsetY);
    // A box too small for its insets, 32 across and 16 down, shows its fill and frame but no text.
    if (text.width() > 0 && text.height() > 0 && !FContent.isEmpty()) {
        FFont->CurrentUnderline = std::uint8_t(FFont->Format().ftUnderline);
        FFont->CurrentUnderlineColor = FFont->Format().ftUnderlineColor;
        FFont->DrawText(&ACanvas, text, reinterpret_cast<const char16_t*>(FContent.utf16()), int(FContent.size()),
            FProps.tiAlignment);
    }
    ACanvas.restore();
}
