/*
 * Turns the complex exercise buffer into a TComplexData and back. ReadComplexBuffer takes the
 * header, the font name, the picture and the items in that order from one reader, and an error
 * carries an offset counted from the start of the buffer. WriteComplexBuffer lays out the same
 * blocks, after adding up the total size that stands ahead of them. Both rely on the item
 * functions, which can also serve item lists outside this buffer.
 */
#include "exercises/ComplexFormat.h"

#include "exercises/PictureBlock.h"
#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"

#include <algorithm>
#include <limits>

namespace exercises {

namespace {

using DataResult = Result<TComplexData>;
constexpr int kTile = 1024;

// Far beyond any picture; half of it still fits an int, so widths cannot overflow.
int Limited(std::int32_t v) { return std::clamp(v, -(1 << 29), 1 << 29); }

} // namespace

// Bytes are paired low byte first and an odd last byte is ignored. Without a zero character the
// text runs to the end of the span, so 41 00 42 00 gives "AB" with or without a terminator.
QString Utf16Text(std::span<const std::byte> bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size() / 2));
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

void WriteUtf16Text(TByteWriter& w, const QString& text)
{
    for (QChar c : text)
        w.u16(c.unicode());
    w.u16(0);
}

// Nothing is checked here: a short record leaves the reader failed, and the caller has to test
// r.failed() before it uses the item.
TComplexItemRecord ReadComplexItem(TByteReader& r)
{
    TComplexItemRecord item;
    item.Kind = r.u8();
    const std::int32_t left = r.i32();
    const std::int32_t top = r.i32();
    const std::int32_t right = r.i32();
    const std::int32_t bottom = r.i32();
    item.Region = RegionFromEdges(left, top, right, bottom);
    item.Data = r.i32();
    const std::uint16_t size = r.u16();
    item.Text = Utf16Text(r.span(size));
    return item;
}

void WriteComplexItem(TByteWriter& w, const TComplexItemRecord& item)
{
    // The size field has 16 bits and counts the terminator: 32766 characters need 2 x 32766 + 2 =
    // 65534 bytes, while one more would need 65536 and wrap to 0.
    const QString text = item.Text.left(32766);
    w.u8(item.Kind);
    w.i32(item.Region.left());
    w.i32(item.Region.top());
    w.i32(RegionRight(item.Region));
    w.i32(RegionBottom(item.Region));
    w.i32(item.Data);
    w.u16(text.isEmpty() ? 0 : std::uint16_t(2 * text.size() + 2));
    if (!text.isEmpty())
        WriteUtf16Text(w, text);
}

QRect RegionFromEdges(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // Limiting comes before the subtraction, which keeps a width at 2^30 or less. Edges 30, 10,
    // 10, 50 are put in order and give left 10, top 10, width 20, height 40.
    int l = Limited(left);
    int t = Limited(top);
    int r = Limited(right);
    int b = Limited(bottom);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

std::uint32_t ComplexItemSize(const QString& text)
{
    return std::uint32_t(ComplexItemHeadSize + (text.isEmpty() ? 0 : 2 * text.size() + 2));
}

Result<TComplexData> ReadComplexBuffer(std::span<const std::byte> buf)
{
    TByteReader r(buf);
    char magic[6] {};
    r.bytes(magic, 6);
    const std::uint32_t total = r.u32();
    const std::uint32_t pictureSize = r.u32();
    const std::uint16_t count = r.u16();
    TComplexData data;
    data.Style = r.u8();
    data.FontSize = r.u16();
    const std::uint16_t nameSize = r.u16();
    data.TileCount = r.u8();
    data.Scale = std::max<int>(1, r.u8());
    if (r.failed())
        return DataResult::Fail(TReadError::Truncated, 0, QStringLiteral("the header is cut short"));
    // The length is bounded at 6, since the first bytes of a foreign buffer need not hold a zero.
    const QByteArray text(magic, int(qstrnlen(magic, 6)));
    if (text != "OrvDF" && text != "WUXDF")
        return DataResult::Fail(TReadError::BadMagic, 0, QStringLiteral("not a complex exercise"));
    data.OlderMagic = text == "WUXDF";
    (void)total; // kept for the writer; every block is checked against the data itself
    const std::span<const std::byte> name = r.span(nameSize);
    if (r.failed())
        return DataResult::Fail(TReadError::Truncated, 19, QStringLiteral("the font name overruns the buffer"));
    if (nameSize > 0)
        data.FontName = AnsiArrayToString(name.first(std::min<std::size_t>(name.size(), 255)));
    // Kept to turn an offset inside the picture block into one inside the buffer.
    const std::size_t pictureAt = r.position();
    std::size_t used = 0;
    if (data.TileCount > 0) {
        const std::span<const std::byte> block = r.span(pictureSize);
        if (r.failed())
            return DataResult::Fail(TReadError::Inconsistent, 10, QStringLiteral("the picture block overruns the buffer"));
        auto picture = ReadTiledPicture(block, kTile);
        if (!picture)
            return DataResult::Fail(picture.error().Code, std::int64_t(pictureAt) + picture.error().Offset,
                picture.error().Text);
        data.Picture = std::move(picture).value();
        used = pictureSize;
    } else {
        // The single image reports its own length through used, so it is given the rest of the
        // buffer and the header's picture size plays no part.
        auto picture = ReadDexPicture(buf.subspan(pictureAt), kTile, true, &used);
        if (!picture)
            return DataResult::Fail(picture.error().Code, std::int64_t(pictureAt), picture.error().Text);
        data.Picture = std::move(picture).value();
        r.skip(used);
    }
    data.PictureSize = std::uint32_t(used);
    // Tested before the reserve: an item takes at least its 23-byte head, so 100 items need 2300
    // bytes whatever their texts.
    if (std::uint64_t(count) * ComplexItemHeadSize > r.remaining())
        return DataResult::Fail(TReadError::Inconsistent, 14, QStringLiteral("%1 items do not fit").arg(count));
    data.Items.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = r.position();
        TComplexItemRecord item = ReadComplexItem(r);
        if (r.failed())
            return DataResult::Fail(TReadError::Truncated, std::int64_t(at), QStringLiteral("item %1 overruns the buffer").arg(i));
        data.Items.push_back(std::move(item));
    }
    return data;
}

QByteArray WriteComplexBuffer(const QString& FontName, int FontSize, std::uint8_t Style, int Scale,
    const TLargeImage* Picture, const std::vector<TComplexItemRecord>& Items, std::uint16_t Quality)
{
    if (!Picture || Picture->IsEmpty())
        return {};
    const QString name = FontName.left(255);
    const std::uint32_t pictureSize = Picture->GetImageSize(Quality);
    const std::size_t count = std::min<std::size_t>(Items.size(), 0xFFFF);
    std::uint64_t total = ComplexHeaderSize + (name.isEmpty() ? 0 : std::uint64_t(name.size()) + 1) + pictureSize;
    // The texts are cut as WriteComplexItem cuts them; otherwise the total would differ from the
    // bytes written.
    for (std::size_t i = 0; i < count; ++i)
        total += ComplexItemSize(Items[i].Text.left(32766));
    if (total > std::numeric_limits<std::uint32_t>::max())
        return {};
    TByteWriter w;
    w.bytes("OrvDF", 6);
    w.u32(std::uint32_t(total));
    w.u32(pictureSize);
    w.u16(std::uint16_t(count));
    w.u8(Style);
    w.u16(std::uint16_t(std::clamp(FontSize, 0, 0xFFFF)));
    w.u16(name.isEmpty() ? 0 : std::uint16_t(name.size() + 1));
    w.u8(std::uint8_t(std::min<int>(Picture->SubImageCount(), 255)));
    w.u8(std::uint8_t(std::clamp(Scale, 1, 255)));
    if (!name.isEmpty()) {
        // One byte more than the name, for the zero that the size field above already counts:
        // "Arial" takes 6.
        std::vector<std::uint8_t> ansi(std::size_t(name.size()) + 1);
        StringToAnsiArray(name, ansi, std::uint16_t(name.size()));
        w.bytes(ansi.data(), ansi.size());
    }
    // The picture goes straight into the grown array. Its size was asked for with the same
    // Quality, and both calls have to keep using one value, because that size fixes the header
    // field and the span.
    QByteArray out = w.take();
    const qsizetype at = out.size();
    out.resize(at + qsizetype(pictureSize));
    Picture->SaveToBuffer(std::span(reinterpret_cast<std::byte*>(out.data()) + at, pictureSize), Quality);
    TByteWriter items;
    for (std::size_t i = 0; i < count; ++i)
        WriteComplexItem(items, Items[i]);
    out.append(items.take());
    return out;
}

} // namespace exercises
