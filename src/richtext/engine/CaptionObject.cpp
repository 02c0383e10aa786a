/*
 * Turns one character into a trimmed, coloured picture and draws it as a floating object in the
 * document. Reading, copying, creating and changing the attributes each lead to BuildLetter, which
 * renders the picture and derives the object's size from it. Drawing then scales that picture to
 * the recorded size over an optional background. Saving writes the record and the letter's
 * attributes; the picture is not stored but built again on loading.
 */
#include "richtext/engine/CaptionObject.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorInfo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A damaged height would otherwise ask for a letter larger than any page; a decorative letter
// of this many device pixels already fills one.
constexpr int kMaxLetterPixels = 2048;

} // namespace

// The fields are read in exactly the order Write puts them out: a 16-bit character, the format, a
// 32-bit background and one byte for the flag. A change to one method needs the same change in the
// other.
TCaptionInfo TCaptionInfo::Read(TByteReader& r)
{
    TCaptionInfo c;
    c.ciText = r.u16();
    c.ciFormat = TCharFormat::Read(r);
    c.ciBackground = r.u32();
    c.ciTransparent = r.u8() != 0;
    return c;
}

void TCaptionInfo::Write(TByteWriter& w) const
{
    w.u16(ciText);
    ciFormat.Write(w);
    w.u32(ciBackground);
    w.u8(ciTransparent ? 1 : 0);
}

// Leaves FBitmap empty and the size as recorded; whoever uses this constructor has to call
// BuildLetter afterwards.
TCaptionObject::TCaptionObject(TEditorInfo* AInfo, const TObjectInfo& AStored, const TCaptionInfo& AProps)
    : TObjectItem(AInfo, AStored)
    , FProps(AProps)
{
}

TCaptionObject::TCaptionObject(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec, const TCaptionInfo& AProps)
    : TCaptionObject(AInfo, ARec, AProps)
{
    // These values override what the caller's record held, so a new caption is a floating object
    // with wrapped text whatever it was made from.
    Info.oiStyle = osCaption;
    Info.oiID = AID;
    Info.oiFloated = true;
    Info.oiLayout = 0;
    Info.oiWrapText = true;
    Info.oiSize = TCaptionInfo::Size;
    BuildLetter();
}

Result<std::unique_ptr<TObjectItem>> TCaptionObject::CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
    std::span<const std::byte> AData)
{
    // Checked before reading, so the reader has the whole fixed-size record in front of it. Extra
    // bytes are ignored.
    if (AData.size() < TCaptionInfo::Size)
        return TError { TReadError::Truncated, 0, QStringLiteral("A caption's record is shorter than its letter") };
    TByteReader r(AData);
    auto obj = std::unique_ptr<TCaptionObject>(new TCaptionObject(AInfo, AStored, TCaptionInfo::Read(r)));
    obj->BuildLetter();
    return std::unique_ptr<TObjectItem>(std::move(obj));
}

std::unique_ptr<TObjectItem> TCaptionObject::CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const
{
    TObjectInfo rec = Info;
    rec.oiID = AID;
    rec.oiData = 0;
    rec.oiStyle = osCaption;
    // The picture is rendered again instead of copied, because the target document may have
    // another scale.
    auto obj = std::unique_ptr<TCaptionObject>(new TCaptionObject(AInfo, rec, FProps));
    obj->BuildLetter();
    return obj;
}

void TCaptionObject::SetAttributes(const TCaptionInfo& Value)
{
    FProps = Value;
    BuildLetter();
}

// Draws the character on a transparent image, finds its first and last visible rows, and copies
// those rows into FBitmap in the letter's colour. The width is not trimmed; it stays the
// character's advance.
void TCaptionObject::BuildLetter()
{
    const float scale = Scale();
    const TCharFormat& f = FProps.ciFormat;
    QFont font(MapFontFamily(f.FaceName().left(TCharFormat::MaxFaceName)));
    // Points become pixels at 96 per inch: 72 points at scale 1.5 give 144. The clamp below lifts
    // a zero or negative height to 1, as a pixel size has to be positive.
    const double pixels = double(f.ftHeight) * 96 / 72 * scale;
    font.setPixelSize(std::clamp(RoundHalfEven(pixels), 1, kMaxLetterPixels));
    font.setStretch(QFont::Unstretched);
    font.setWeight(f.Bold() ? QFont::Bold : QFont::Normal);
    font.setStyle(f.Italic() ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(false);
    font.setStrikeOut(false);

    const QString letter = QString(QChar(FProps.ciText));
    const QFontMetricsF metrics(font);
    const int w = std::max(0, int(std::ceil(metrics.horizontalAdvance(letter))));
    const int h = std::max(1, int(std::ceil(metrics.ascent() + metrics.descent())));
    // A character without width still gets an image one pixel wide to paint on. FBitmap is later
    // made with the true width 0, which gives a null image that DrawObject skips.
    QImage glyph(std::max(w, 1), h, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter p(&glyph);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        // The black is only a mask: the alpha it leaves is what the later steps use.
        p.setPen(Qt::black);
        p.drawText(QPointF(0, metrics.ascent()), letter);
    }
    // The rows that hold any visible pixel; the first row alone when none does.
    int first = -1;
    int last = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(glyph.constScanLine(y));
        if (std::any_of(row, row + w, [](QRgb px) { return qAlpha(px) != 0; })) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    if (first < 0)
        first = last = 0;
    // Both ends count, so visible rows 12 to 51 make 40 rows.
    const int rows = last - first + 1;
    const QColor color = QColor::fromRgba(RGBToAlphaColor(f.ftColor));
    FBitmap = QImage(w, rows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rows && w > 0; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(glyph.constScanLine(first + y));
        auto* dst = reinterpret_cast<QRgb*>(FBitmap.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(src[x]);
            // The format is premultiplied, so the colour is scaled by the pixel's alpha; this
            // keeps the smoothed edges.
            dst[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }
    // The record holds unscaled sizes: 60 pixels at scale 1.5 are passed on as 40.
    Info.oiWidth = StoredSize(w / scale);
    Info.oiHeight = StoredSize(rows / scale);
    KeepNaturalSize();
}

void TCaptionObject::DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint)
{
    TObjectItem::DrawObject(ACanvas, X, Y, IsPrint);
    const float s = Scale();
    // The background is filled before the picture, or it would cover the letter.
    if (!FProps.ciTransparent) {
        const TIntRect r = ObjectRect();
        ACanvas.fillRect(QRectF(r.Left * s, r.Top * s, (r.Right - r.Left) * s, (r.Bottom - r.Top) * s),
            QColor::fromRgba(RGBToAlphaColor(FProps.ciBackground)));
    }
    if (!FBitmap.isNull())
        ACanvas.drawImage(QRectF(X * s, Y * s, Info.oiWidth * s, Info.oiHeight * s), FBitmap);
}

void TCaptionObject::WriteTo(TByteWriter& w)
{
    // Set before the record is written, since the size goes out as part of it.
    Info.oiSize = TCaptionInfo::Size;
    Info.Write(w);
    FProps.Write(w);
}
