/*
 * Converts tracker data between bytes and TTrackerData. A buffer holds a header, an optional
 * background block, the picture block and then the items, and the position of each part follows
 * from the sizes before it. ReadTrackerBuffer chooses between the old and the newer form by the
 * magic number, while ReadTrackerStream takes the newer form alone and reads no further than the
 * last item. Both check the block sizes against the data where its end is known, and report
 * failures with a code and an offset. WriteTrackerBuffer produces the newer form.
 */
#include "exercises/TrackerFormat.h"

#include "exercises/ComplexFormat.h"
#include "exercises/PictureBlock.h"
#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/StreamOps.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

namespace exercises {

namespace {

// Four 32-bit edges and a 16-bit text size: 16 + 2 bytes.
constexpr std::size_t kItemHead = 18;
// 16 bytes of edges and 20 of text make 36; the last byte belongs to the item but is not read.
constexpr std::size_t kOldItemSize = 37;
constexpr std::size_t kOldTextSize = 20;
constexpr int kTile = 1024;

using DataResult = Result<TTrackerData>;

std::span<const std::byte> Bytes(const QByteArray& a)
{
    return std::as_bytes(std::span(a.constData(), std::size_t(a.size())));
}

QRect ReadRegion(TByteReader& r)
{
    // Each edge is read into its own variable because C++ does not fix the order in which function
    // arguments are evaluated; reading inside the call could swap the edges.
    const std::int32_t left = r.i32();
    const std::int32_t top = r.i32();
    const std::int32_t right = r.i32();
    const std::int32_t bottom = r.i32();
    return RegionFromEdges(left, top, right, bottom);
}

// The newer form's header. A tile count above 0 marks its block as tiled, and item form 0 means
// items of the old fixed size.
struct THeader {
    std::uint32_t total { 0 };
    std::uint32_t pictureSize { 0 };
    std::uint32_t backgroundSize { 0 };
    bool horizontal { false };
    std::uint16_t count { 0 };
    std::uint16_t itemForm { 1 };
    std::uint16_t backgroundTiles { 0 };
    std::uint16_t pictureTiles { 0 };
    int scale { 1 };
};

Result<THeader> ReadHeader(std::span<const std::byte> bytes)
{
    // The fields are read in stored order: four of 32 bits, one byte and five of 16 bits, 27 bytes
    // in all. The readers' error offsets 8, 17 and 27 are those of the picture size, the item
    // count and the first block.
    TByteReader r(bytes);
    THeader h;
    const std::uint32_t magic = r.u32();
    h.total = r.u32();
    h.pictureSize = r.u32();
    h.backgroundSize = r.u32();
    h.horizontal = r.u8() == 1;
    h.count = r.u16();
    h.itemForm = r.u16();
    h.backgroundTiles = r.u16();
    h.pictureTiles = r.u16();
    // A stored 0 becomes 1, so the scale handed on is at least 1.
    h.scale = std::max<int>(1, r.u16());
    // Tested before the magic number, so short data is reported as truncated and not as a foreign
    // format.
    if (r.failed())
        return Result<THeader>::Fail(TReadError::Truncated, 0, QStringLiteral("the header is cut short"));
    if (magic != TrackerMagic)
        return Result<THeader>::Fail(TReadError::BadMagic, 0, QStringLiteral("not a tracker buffer"));
    return h;
}

// The two image blocks of the newer form.
Result<void> ReadBlocks(const THeader& h, std::span<const std::byte> background, std::span<const std::byte> picture,
    TTrackerData& data)
{
    const bool vertical = !h.horizontal;
    // The background is optional and stays as it was in data when its size is 0. The picture has
    // no such test, so an empty picture block goes to its reader, which decides the outcome.
    if (h.backgroundSize > 0) {
        data.Background = KY_TRY(h.backgroundTiles > 0 ? ReadTiledPicture(background, kTile) : ReadImageFilePicture(background, kTile));
    }
    // Only the untiled picture needs the scroll direction; the tiled reader is not given it.
    data.Picture = KY_TRY(h.pictureTiles > 0 ? ReadTiledPicture(picture, kTile) : ReadDexPicture(picture, kTile, vertical));
    return {};
}

void TakeHeader(const THeader& h, TTrackerData& data)
{
    data.Horizontal = h.horizontal;
    data.Scale = h.scale;
    data.PictureSize = h.pictureSize;
    data.BackgroundSize = h.backgroundSize;
    data.BackgroundTiles = h.backgroundTiles;
    data.PictureTiles = h.pictureTiles;
}

Result<TTrackerItemRecord> ReadOldItem(std::span<const std::byte> buf)
{
    if (buf.size() < kOldItemSize)
        return Result<TTrackerItemRecord>::Fail(TReadError::Truncated, 0, QStringLiteral("an item is cut short"));
    // The reader is limited to the 16 bytes of edges; the text is a fixed field of 20 bytes behind
    // them, without a size of its own.
    TByteReader r(buf.first(16));
    TTrackerItemRecord item;
    item.Region = ReadRegion(r);
    item.Text = AnsiArrayToString(buf.subspan(16, kOldTextSize));
    return item;
}

DataResult ReadOldForm(std::span<const std::byte> buf)
{
    TByteReader r(buf);
    // The item count sits at offset 12, behind the magic number and 8 bytes that are not used
    // here.
    r.skip(12);
    const std::uint16_t count = r.u16();
    if (r.failed())
        return DataResult::Fail(TReadError::Truncated, 0, QStringLiteral("the header is cut short"));
    TTrackerData data;
    data.OldForm = true;
    std::size_t used = 0;
    // The picture's length is not taken from the header; its reader reports in used how many bytes
    // it took, and the items start right behind them.
    auto pic = ReadDexPicture(buf.subspan(TrackerOldHeaderSize), kTile, true, &used);
    if (!pic)
        return DataResult::Fail(pic.error().Code, std::int64_t(TrackerOldHeaderSize), pic.error().Text);
    data.Picture = std::move(pic).value();
    data.PictureSize = std::uint32_t(used);
    std::size_t pos = TrackerOldHeaderSize + used;
    // Checked for all items at once, before the first is read: 3 items need 111 bytes. Bytes
    // beyond the last item are accepted.
    if (std::uint64_t(count) * kOldItemSize > buf.size() - pos)
        return DataResult::Fail(TReadError::Inconsistent, 12, QStringLiteral("%1 items do not fit").arg(count));
    for (std::uint16_t i = 0; i < count; ++i, pos += kOldItemSize) {
        auto item = ReadOldItem(buf.subspan(pos));
        if (!item)
            return DataResult::Fail(item.error().Code, std::int64_t(pos), item.error().Text);
        data.Items.push_back(std::move(item).value());
    }
    return data;
}

} // namespace

std::uint32_t TrackerItemSize(const QString& text)
{
    // The size counts one 16-bit unit more than the text, but an empty text takes nothing: "abc"
    // gives 18 + 8 = 26 bytes, an empty one 18.
    return std::uint32_t(kItemHead + (text.isEmpty() ? 0 : (text.size() + 1) * 2));
}

// The stored size counts bytes, not characters. consumed is set on success only, so a caller has
// to test the result before moving on by it.
Result<TTrackerItemRecord> ReadTrackerItem(std::span<const std::byte> buf, std::size_t& consumed)
{
    TByteReader r(buf);
    TTrackerItemRecord item;
    item.Region = ReadRegion(r);
    const std::uint16_t size = r.u16();
    if (r.failed())
        return Result<TTrackerItemRecord>::Fail(TReadError::Truncated, 0, QStringLiteral("an item is cut short"));
    const std::span<const std::byte> text = r.span(size);
    if (r.failed())
        return Result<TTrackerItemRecord>::Fail(TReadError::Truncated, 16,
            QStringLiteral("a text of %1 bytes overruns the data").arg(size));
    item.Text = Utf16Text(text);
    consumed = kItemHead + size;
    return item;
}

void WriteTrackerItem(QByteArray& out, const TTrackerItemRecord& item)
{
    TByteWriter w;
    const QRect& r = item.Region;
    // The edges come from RegionRight and RegionBottom because QRect::right() and bottom() lie one
    // below left + width and top + height.
    w.i32(r.left());
    w.i32(r.top());
    w.i32(RegionRight(r));
    w.i32(RegionBottom(r));
    // The size field is 16 bits: a longer text is cut to what it can count.
    const QString text = item.Text.left(32766);
    // 32766 characters and the extra unit make 65534 bytes, the largest even number the field
    // holds; one character more would give 65536, which wraps to 0.
    w.u16(text.isEmpty() ? 0 : std::uint16_t((text.size() + 1) * 2));
    if (!text.isEmpty())
        WriteUtf16Text(w, text);
    out.append(w.take());
}

Result<TTrackerData> ReadTrackerBuffer(std::span<const std::byte> buf)
{
    // A reader of its own looks at the magic number, since both ReadOldForm and ReadHeader start
    // again from the first byte.
    TByteReader magic(buf);
    const std::uint32_t m = magic.u32();
    if (magic.failed())
        return DataResult::Fail(TReadError::Truncated, 0, QStringLiteral("shorter than a magic number"));
    if (m == TrackerOldMagic)
        return ReadOldForm(buf);
    const THeader h = KY_TRY(ReadHeader(buf));
    // Sums of sizes from the data, in 64 bits.
    const std::uint64_t blocks = std::uint64_t(h.backgroundSize) + h.pictureSize;
    // This has to come before the subspan calls below, which do not check their bounds.
    if (TrackerHeaderSize + blocks > buf.size())
        return DataResult::Fail(TReadError::Inconsistent, 8, QStringLiteral("the image blocks overrun the buffer"));
    TTrackerData data;
    TakeHeader(h, data);
    // The block readers count offsets from their own data, so the header's length is added to the
    // reported one.
    if (auto blocksRead = ReadBlocks(h, buf.subspan(TrackerHeaderSize, h.backgroundSize),
            buf.subspan(TrackerHeaderSize + h.backgroundSize, h.pictureSize), data);
        !blocksRead)
        return DataResult::Fail(blocksRead.error().Code, std::int64_t(TrackerHeaderSize) + blocksRead.error().Offset,
            blocksRead.error().Text);
    std::size_t pos = std::size_t(TrackerHeaderSize + blocks);
    // For items with a text of variable length this is a lower bound: 3 of them with 50 bytes left
    // fail at once, as their heads alone need 54. ReadTrackerItem still checks each text.
    const std::size_t itemMin = h.itemForm == 0 ? kOldItemSize : kItemHead;
    if (std::uint64_t(h.count) * itemMin > buf.size() - pos)
        return DataResult::Fail(TReadError::Inconsistent, 17, QStringLiteral("%1 items do not fit").arg(h.count));
    for (std::uint16_t i = 0; i < h.count; ++i) {
        // ReadOldItem reports no length, so the fixed 37 stands for it; ReadTrackerItem replaces
        // it with the bytes it consumed.
        std::size_t used = kOldItemSize;
        auto item = h.itemForm == 0 ? ReadOldItem(buf.subspan(pos)) : ReadTrackerItem(buf.subspan(pos), used);
        if (!item)
            return DataResult::Fail(item.error().Code, std::int64_t(pos) + item.error().Offset, item.error().Text);
        data.Items.push_back(std::move(item).value());
        pos += used;
    }
    return data;
}

Result<TTrackerData> ReadTrackerStream(QIODevice& f)
{
    const qint64 start = f.pos();
    QByteArray head(qsizetype(TrackerHeaderSize), Qt::Uninitialized);
    // Error offsets here are positions in the stream, counted from start, because the data need
    // not begin at position 0.
    if (!ReadExact(f, head.data(), head.size()))
        return DataResult::Fail(TReadError::Truncated, start, QStringLiteral("the header is cut short"));
    auto header = ReadHeader(Bytes(head));
    if (!header)
        return DataResult::Fail(header.error().Code, start, header.error().Text);
    const THeader& h = *header;
    // A sequential device cannot tell its end, so there a short block shows up only when ReadExact
    // fails below.
    const std::uint64_t blocks = std::uint64_t(h.backgroundSize) + h.pictureSize;
    // A stream of a file knows its end: blocks past it are damage, not a reason to allocate.
    if (!f.isSequential() && qint64(blocks) > f.size() - f.pos())
        return DataResult::Fail(TReadError::Inconsistent, start + 8, QStringLiteral("the image blocks overrun the stream"));
    QByteArray background(qsizetype(h.backgroundSize), Qt::Uninitialized);
    QByteArray picture(qsizetype(h.pictureSize), Qt::Uninitialized);
    if (!ReadExact(f, background.data(), background.size()) || !ReadExact(f, picture.data(), picture.size()))
        return DataResult::Fail(TReadError::Truncated, start + 27, QStringLiteral("the image blocks are cut short"));
    TTrackerData data;
    TakeHeader(h, data);
    if (auto blocksRead = ReadBlocks(h, Bytes(background), Bytes(picture), data); !blocksRead)
        return DataResult::Fail(blocksRead.error().Code, start + 27 + blocksRead.error().Offset, blocksRead.error().Text);
    for (std::uint16_t i = 0; i < h.count; ++i) {
        const qint64 at = f.pos();
        if (h.itemForm == 0) {
            QByteArray bytes(qsizetype(kOldItemSize), Qt::Uninitialized);
            if (!ReadExact(f, bytes.data(), bytes.size()))
                return DataResult::Fail(TReadError::Truncated, at, QStringLiteral("an item is cut short"));
            // The 37 bytes are complete here, which is the one thing ReadOldItem checks, so the
            // value is taken without a test.
            data.Items.push_back(std::move(ReadOldItem(Bytes(bytes))).value());
            continue;
        }
        QByteArray bytes(qsizetype(kItemHead), Qt::Uninitialized);
        if (!ReadExact(f, bytes.data(), bytes.size()))
            return DataResult::Fail(TReadError::Truncated, at, QStringLiteral("an item is cut short"));
        // The size is put together low byte first: 0x2C 0x01 gives 300. The casts to unsigned keep
        // a byte of 0x80 or more from being sign-extended and spoiling the result.
        const std::uint16_t size = std::uint16_t(std::uint8_t(bytes[16]) | std::uint8_t(bytes[17]) << 8);
        bytes.resize(qsizetype(kItemHead + size));
        if (!ReadExact(f, bytes.data() + kItemHead, size))
            return DataResult::Fail(TReadError::Truncated, at, QStringLiteral("an item's text is cut short"));
        std::size_t used = 0;
        // Head and text are both in bytes by now, so the size matches the data and the value can
        // be taken untested.
        data.Items.push_back(std::move(ReadTrackerItem(Bytes(bytes), used)).value());
    }
    return data;
}

QByteArray WriteTrackerBuffer(const TLargeImage* Picture, const TLargeImage* Background, bool Horizontal, int Scale,
    const std::vector<TTrackerItemRecord>& Items, std::uint16_t Quality)
{
    // An empty array is the failure result, here and when the total exceeds 32 bits.
    if (!Picture || Picture->IsEmpty())
        return {};
    // The sizes are asked for with the same Quality as the saving below, since they set the header
    // fields and the space each image is written into.
    const std::uint32_t pictureSize = Picture->GetImageSize(Quality);
    const std::uint32_t backgroundSize = Background ? Background->GetImageSize(Quality) : 0;
    QByteArray items;
    // The count field has 16 bits, so items after the first 65535 are not written.
    const std::size_t count = std::min<std::size_t>(Items.size(), 0xFFFF);
    for (std::size_t i = 0; i < count; ++i)
        WriteTrackerItem(items, Items[i]);
    const std::uint64_t total = TrackerHeaderSize + std::uint64_t(pictureSize) + backgroundSize + std::uint64_t(items.size());
    if (total > std::uint64_t(std::numeric_limits<std::uint32_t>::max()))
        return {};
    TByteWriter w;
    w.u32(TrackerMagic);
    w.u32(std::uint32_t(total));
    // The picture's size comes before the background's, whereas the tile counts and the blocks
    // themselves have the background first.
    w.u32(pictureSize);
    w.u32(backgroundSize);
    w.u8(Horizontal ? 1 : 0);
    w.u16(std::uint16_t(count));
    // The item form; a value other than 0 makes the readers expect the items that WriteTrackerItem
    // writes.
    w.u16(1);
    w.u16(Background ? Background->SubImageCount() : 0);
    w.u16(Picture->SubImageCount());
    w.u16(std::uint16_t(std::clamp(Scale, 1, 0xFFFF)));
    QByteArray out = w.take();
    const qsizetype head = out.size();
    // The images are saved straight into the grown array. The pointer is taken after this resize,
    // which may move the data, and is not used after the append below, which may move it again.
    out.resize(qsizetype(head + backgroundSize + pictureSize));
    auto* p = reinterpret_cast<std::byte*>(out.data()) + head;
    if (Background)
        Background->SaveToBuffer(std::span(p, backgroundSize), Quality);
    Picture->SaveToBuffer(std::span(p + backgroundSize, pictureSize), Quality);
    out.append(items);
    return out;
}

} // namespace exercises
