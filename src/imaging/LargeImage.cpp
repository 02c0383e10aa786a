/*
 * Cuts pictures into tiles along one axis, draws a window of them with QPainter and moves them to
 * and from their stored form. CreateFromBitmap does the cutting for SplitFromBitmap, AddBitmap and
 * AddBitmapFromFile; a tile's Region then says where Draw places it. Tiles appended file by file
 * carry positions within their own file until Layout strings them together. For storage each tile
 * saves and loads its own record, while the set handles the head, sums the byte counts and caps
 * the pixels a load may decode. Drawing relies on the order of List as well as on the regions.
 */
#include "imaging/LargeImage.h"

// Tile format, the same in a memory block and in a stream (little-endian):
//
//   offset  size  field
//   0       4     i32 width of the whole picture
//   4       4     i32 height of the whole picture
//   8       2     u16 number of tiles n
//   10      ...   n tiles, one after another:
//                   DEX data of the tile's bitmap (its length found by the DEX reader)
//                   16 bytes: the tile's region as i32 left, top, right, bottom
//
// A region's right and bottom are exclusive: (left, top, left + width, top + height).

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"

#include <QFileInfo>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// These sizes must agree with what is written: two i32 and a u16 for the head (4 + 4 + 2), four
// i32 in WriteRegion (4 * 4). Savers and loaders also use them to advance, so a change on one side
// shifts every later tile.
constexpr std::size_t kHeadSize = 10;
constexpr std::size_t kRegionSize = 16;

// Saturates rather than wraps, so that damaged regions stay well-defined rectangles.
int Clamped(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// QRect built from two points includes both corners, while the stored edges are exclusive, hence
// the minus 1. Edges 0, 0, 256, 100 give right() 255 and bottom() 99, so width() is 256 and
// height() 100. The subtraction is done in 64 bits because the lowest i32 minus 1 would overflow.
QRect RegionFromEdges(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    return QRect(QPoint(left, top), QPoint(Clamped(std::int64_t(right) - 1), Clamped(std::int64_t(bottom) - 1)));
}

// Each edge is read in its own statement because C++ does not fix the order in which function
// arguments are evaluated; reads placed inside the call could swap edges.
QRect ReadRegion(TByteReader& r)
{
    const std::int32_t left = r.i32();
    const std::int32_t top = r.i32();
    const std::int32_t right = r.i32();
    const std::int32_t bottom = r.i32();
    return RegionFromEdges(left, top, right, bottom);
}

// Reverses RegionFromEdges: right() 255 is written as 256. A right or bottom at the top of the int
// range is held there by Clamped.
void WriteRegion(TByteWriter& w, const QRect& region)
{
    w.i32(region.left());
    w.i32(region.top());
    w.i32(Clamped(std::int64_t(region.right()) + 1));
    w.i32(Clamped(std::int64_t(region.bottom()) + 1));
}

// Lends the tile's bitmap to a temporary DEX object; QImage shares its pixels, so none are copied.
void BorrowInto(TDibObject& dib, const QImage& image)
{
    // A null image leaves dib empty, and the callers test dib.IsEmpty() to leave out the DEX part.
    if (!image.isNull())
        dib.AssignBitmap(image);
}

QImage TakeBitmap(TDibObject& dib)
{
    const QImage* image = dib.Image();
    return image ? *image : QImage();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TLargeImageItem

std::unique_ptr<TLargeImageItem> TLargeImageItem::CreateFromDib(const TDibObject& dib, const QRect& ARegion)
{
    return CreateFromBitmap(dib.Image() ? *dib.Image() : QImage(), ARegion);
}

// The returned pointer is never null: a part that lies outside bm, or a null bm, gives a tile
// without a bitmap and with a width or height of 0 in its region.
std::unique_ptr<TLargeImageItem> TLargeImageItem::CreateFromBitmap(const QImage& bm, const QRect& ARegion)
{
    auto item = std::make_unique<TLargeImageItem>();
    // Only the right and bottom edges are cut back. For a picture 1000 wide, a part at left 768
    // with width 512 gives min(512, 1000 - 768) = 232. The difference is taken in 64 bits, since a
    // far negative left would overflow int.
    const int width = std::min<std::int64_t>(ARegion.width(), std::int64_t(bm.width()) - ARegion.left());
    const int height = std::min<std::int64_t>(ARegion.height(), std::int64_t(bm.height()) - ARegion.top());
    item->Region = QRect(ARegion.left(), ARegion.top(), std::max(width, 0), std::max(height, 0));
    if (width > 0 && height > 0) {
        item->Image = bm.copy(item->Region);
        // Whatever the source format, a tile cut here ends up as premultiplied ARGB32.
        if (item->Image.format() != QImage::Format_ARGB32_Premultiplied)
            item->Image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return item;
}

void TLargeImageItem::Draw(QPainter& Canvas, double x, double y, double scaleX, double scaleY, float AOpacity) const
{
    if (Image.isNull())
        return;
    // The hint and opacity set below would otherwise stay on the caller's painter and affect the
    // next tile and whatever is drawn later.
    Canvas.save();
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Canvas.setOpacity(std::clamp(double(AOpacity), 0.0, 1.0));
    Canvas.drawImage(QRectF(x, y, Image.width() * scaleX, Image.height() * scaleY), Image);
    Canvas.restore();
}

std::uint32_t TLargeImageItem::SaveToBuffer(std::span<std::byte> buf, std::uint16_t Quality) const
{
    TDibObject dib;
    BorrowInto(dib, Image);
    std::uint32_t written = 0;
    if (!dib.IsEmpty()) {
        written = dib.SaveDexToBuffer(buf, Quality);
        if (written == 0)
            return 0;
    }
    if (buf.size() - written < kRegionSize)
        return 0;
    // The region goes directly behind the DEX bytes, with no padding. The check above guarantees
    // that its 16 bytes fit, so the subspan stays inside buf.
    TByteWriter w(buf.subspan(written, kRegionSize));
    WriteRegion(w, Region);
    return written + kRegionSize;
}

std::uint32_t TLargeImageItem::SaveToStream(QIODevice& f, std::uint16_t Quality) const
{
    TDibObject dib;
    BorrowInto(dib, Image);
    const std::uint32_t written = dib.IsEmpty() ? 0 : dib.SaveDibExToStream(f, Quality);
    TByteWriter w;
    WriteRegion(w, Region);
    if (!WriteExact(f, w.data().constData(), w.data().size()))
        return written;
    return written + kRegionSize;
}

std::uint32_t TLargeImageItem::LoadFromBuffer(std::span<const std::byte> buf)
{
    // The old contents go first, so a refused record leaves an empty tile rather than the previous
    // picture.
    Image = QImage();
    Region = QRect();
    TDibObject dib;
    std::span<const std::byte> rest = buf;
    if (!dib.LoadFromBuffer(rest) || rest.size() < kRegionSize)
        return 0;
    TByteReader r(rest.first(kRegionSize));
    Region = ReadRegion(r);
    Image = TakeBitmap(dib);
    // The DEX reader moves rest past the data it used, so the difference is the DEX length. With
    // 2000 bytes given and 1500 left after the DEX data, the result is 2000 - 1500 + 16 = 516,
    // where the next tile starts.
    return std::uint32_t(buf.size() - rest.size() + kRegionSize);
}

std::uint32_t TLargeImageItem::LoadFromStream(QIODevice& f)
{
    Image = QImage();
    Region = QRect();
    const qint64 start = f.pos();
    TDibObject dib;
    const bool read = dib.LoadFromStream(f).ok();
    std::array<char, kRegionSize> bytes {};
    // Read even when the DEX data was refused, so that the stream moves past the region bytes too.
    // Region and Image are set only if both reads succeeded.
    const bool haveRegion = ReadExact(f, bytes.data(), qint64(bytes.size()));
    if (read && haveRegion) {
        TByteReader r(std::as_bytes(std::span(bytes)));
        Region = ReadRegion(r);
        Image = TakeBitmap(dib);
    }
    // The advance is measured from the stream position rather than added up, so it also covers a
    // tile that failed partway. It may therefore be above 0 for a tile without a bitmap.
    return std::uint32_t(std::max<qint64>(f.pos() - start, 0));
}

// ---------------------------------------------------------------------------------------------
// TLargeImage

void TLargeImage::Clear()
{
    List.clear();
    FSourceDimension = QSize(0, 0);
}

void TLargeImage::SplitFromDib(const TDibObject& dib)
{
    if (dib.Image())
        SplitFromBitmap(*dib.Image());
}

void TLargeImage::SplitFromBitmap(const QImage& bm)
{
    const int W = bm.width();
    const int H = bm.height();
    const int M = FMaxDimension;
    // Without a maximum the cutting below would never advance.
    if (M < 1 || bm.isNull())
        return;
    // One axis is cut at most. A picture wider than M becomes columns of full height H, even if H
    // is above M; rows are used only when the width fits.
    if (W <= M && H <= M) {
        List.push_back(TLargeImageItem::CreateFromBitmap(bm, QRect(0, 0, W, H)));
    } else if (W > M) {
        // The step shrinks at the end so that x lands on W exactly and cannot overflow. With W =
        // 1000 and M = 400, x runs 0, 400, 800; the last part asks for 400 columns and
        // CreateFromBitmap cuts it to 200.
        for (int x = 0; x < W; x += std::min(M, W - x))
            List.push_back(TLargeImageItem::CreateFromBitmap(bm, QRect(x, 0, M, H)));
    } else {
        for (int y = 0; y < H; y += std::min(M, H - y))
            List.push_back(TLargeImageItem::CreateFromBitmap(bm, QRect(0, y, W, M)));
    }
    FSourceDimension = QSize(W, H);
}

// The size follows Rt as given, not the part that was really cut from bm. The tile's region stays
// in bm's coordinates, as no layout runs here; UpdateItemPositions places the tiles one after
// another.
void TLargeImage::AddBitmap(const QImage& bm, const QRect& Rt)
{
    List.push_back(TLargeImageItem::CreateFromBitmap(bm, Rt));
    FSourceDimension = QSize(Rt.width(), Clamped(std::int64_t(FSourceDimension.height()) + Rt.height()));
}

// All checks come before the first push_back, so a failure leaves the tiles and the size as they
// were.
Result<void> TLargeImage::AddBitmapFromFile(const QString& AFile, bool AVertical)
{
    if (FMaxDimension < 1)
        return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("the image set has no tile size"));
    QImage bm = DecodeImageFile(AFile);
    if (bm.isNull())
        return Result<void>::Fail(TReadError::BadMagic, 0, QStringLiteral("%1 is no picture that decodes").arg(AFile));
    bm.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int W = bm.width();
    const int H = bm.height();
    const int M = FMaxDimension;
    if (W <= M && H <= M) {
        List.push_back(TLargeImageItem::CreateFromBitmap(bm, QRect(0, 0, W, H)));
    } else if (AVertical) {
        for (int y = 0; y < H; y += std::min(M, H - y))
            List.push_back(TLargeImageItem::CreateFromBitmap(bm, QRect(0, y, W, M)));
    } else {
        for (int x = 0; x < W; x += std::min(M, W - x))
            List.push_back(TLargeImageItem::CreateFromBitmap(bm, QRect(x, 0, M, H)));
    }
    // The tiles just added have positions counted from the corner of their own file. Layout moves
    // them behind the earlier ones and works out the size of the whole. It places every tile in
    // the one direction given, so mixing directions between calls rearranges the earlier files.
    Layout(AVertical, true);
    return {};
}

Result<void> TLargeImage::LoadBitmapFromSequence(const QStringList& AList, bool AVertical)
{
    // Starts from nothing, skips names that are no existing files, and stops at the first file
    // that fails. The tiles of the files before it stay in the list.
    Clear();
    for (const QString& name : AList)
        if (QFileInfo(name).isFile())
            KY_TRY(AddBitmapFromFile(name, AVertical));
    return {};
}

void TLargeImage::UpdateItemPositions(bool AVertical) { Layout(AVertical, false); }

// The region's other extent is the maximum, not the tile's own size: drawing only uses the
// region's top-left corner.
void TLargeImage::Layout(bool AVertical, bool setSize)
{
    // Summed in 64 bits because many tiles can pass the int range; Clamped brings each edge back.
    // Going down, heights of 300 and 200 give tops 0 and 300, and with setSize the whole becomes
    // 500 high and as wide as the widest tile.
    std::int64_t along = 0;
    int across = 0;
    for (const auto& item : List) {
        const int w = item->Width();
        const int h = item->Height();
        if (AVertical) {
            item->Region = RegionFromEdges(0, Clamped(along), FMaxDimension, Clamped(along + h));
            along += h;
            across = std::max(across, w);
        } else {
            item->Region = RegionFromEdges(Clamped(along), 0, Clamped(along + w), FMaxDimension);
            along += w;
            across = std::max(across, h);
        }
    }
    if (setSize)
        FSourceDimension = AVertical ? QSize(across, Clamped(along)) : QSize(Clamped(along), across);
}

// Maps source coordinates to target coordinates with one scale per axis, so the picture is
// stretched when SRt and DRt differ in proportion. A source without width or height returns early,
// as the scales divide by them.
void TLargeImage::Draw(QPainter& Canvas, const QRectF& SRt, const QRectF& DRt, float AOpacity) const
{
    if (List.empty() || SRt.width() == 0 || SRt.height() == 0)
        return;
    const double scaleX = DRt.width() / SRt.width();
    const double scaleY = DRt.height() / SRt.height();
    // The rounded rectangle serves only to find the first tile. Positions below use the unrounded
    // SRt, so scrolling by fractions stays smooth.
    const QRect source = RegionFromEdges(RoundHalfEven(SRt.left()), RoundHalfEven(SRt.top()),
        RoundHalfEven(SRt.right()), RoundHalfEven(SRt.bottom()));
    // If no tile meets the source, drawing starts at the first tile and the clip hides what falls
    // outside.
    std::size_t first = 0;
    for (std::size_t i = 0; i < List.size(); ++i) {
        if (List[i]->Region.intersects(source)) {
            first = i;
            break;
        }
    }
    Canvas.save();
    Canvas.setClipRect(DRt, Qt::IntersectClip);
    for (std::size_t i = first; i < List.size(); ++i) {
        const TLargeImageItem& item = *List[i];
        // With SRt 200 wide from 250 and DRt 100 wide from 10, the scale is 0.5, and a tile at
        // left 300 lands at (300 - 250) * 0.5 + 10 = 35.
        const double x = (item.Region.left() - SRt.left()) * scaleX + DRt.left();
        const double y = (item.Region.top() - SRt.top()) * scaleY + DRt.top();
        item.Draw(Canvas, x, y, scaleX, scaleY, AOpacity);
        // Stops after the first tile that starts beyond the target; the clip has already hidden
        // that one. This counts on positions growing along List, as splitting and Layout leave
        // them.
        if (x > DRt.right() || y > DRt.bottom())
            break;
    }
    Canvas.restore();
}

std::uint32_t TLargeImage::GetImageSize(std::uint16_t Quality) const
{
    // Added in 64 bits and capped at the u32 maximum, so a huge set does not wrap to a small size.
    // Each tile's DEX size is asked for anew on every call.
    std::uint64_t size = kHeadSize;
    for (const auto& item : List) {
        TDibObject dib;
        BorrowInto(dib, item->Image);
        size += (dib.IsEmpty() ? 0 : dib.GetDEXSize(Quality)) + kRegionSize;
    }
    return std::uint32_t(std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t TLargeImage::SaveToBuffer(std::span<std::byte> buf, std::uint16_t Quality) const
{
    if (buf.size() < kHeadSize)
        return 0;
    TByteWriter head(buf.first(kHeadSize));
    head.i32(FSourceDimension.width());
    head.i32(FSourceDimension.height());
    head.u16(SubImageCount());
    std::size_t pos = kHeadSize;
    for (const auto& item : List) {
        // Each tile gets the whole rest of the buffer and reports what it used. A 0 means it did
        // not fit or was not encoded, and the save as a whole returns 0, although the head and
        // earlier tiles are already in buf.
        const std::uint32_t n = item->SaveToBuffer(buf.subspan(pos), Quality);
        if (n == 0)
            return 0;
        pos += n;
    }
    return std::uint32_t(pos);
}

std::uint32_t TLargeImage::SaveToStream(QIODevice& f, std::uint16_t Quality) const
{
    TByteWriter head;
    head.i32(FSourceDimension.width());
    head.i32(FSourceDimension.height());
    head.u16(SubImageCount());
    if (!WriteExact(f, head.data().constData(), head.data().size()))
        return 0;
    std::uint64_t total = kHeadSize;
    for (const auto& item : List)
        total += item->SaveToStream(f, Quality);
    // The 10-byte head is part of this count, unlike in the counts the loaders return.
    return std::uint32_t(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

namespace {

// Tiles cover the picture they were cut from, the last of a row or column at most one tile past
// its edge: what they may decode together, whatever the tiles themselves claim. And never more
// than the one picture the codecs decode at most.
std::uint64_t TilePixelBudget(std::int32_t width, std::int32_t height)
{
    // Negative sizes from the head count as 0. The product stays below 2^62, so doubling it cannot
    // overflow. A 1000 x 1000 picture gets 2 * 1000000 + 1048576 = 3048576 pixels; the fixed share
    // leaves room for small pictures, and 2^28 is the ceiling.
    const std::uint64_t stated = std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0));
    return std::min(2 * stated + (std::uint64_t(1) << 20), std::uint64_t(1) << 28);
}

} // namespace

std::uint32_t TLargeImage::LoadFromBuffer(std::span<const std::byte> buf)
{
    Clear();
    if (buf.size() < kHeadSize)
        return 0;
    TByteReader head(buf.first(kHeadSize));
    const std::int32_t width = head.i32();
    const std::int32_t height = head.i32();
    const std::uint16_t count = head.u16();
    FSourceDimension = QSize(width, height);
    // Needs the size from the head, so it follows the head and precedes the first tile. It lives
    // until the function returns.
    TDecodeBudget budget(TilePixelBudget(width, height));
    std::size_t pos = kHeadSize;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto item = std::make_unique<TLargeImageItem>();
        const std::uint32_t n = item->LoadFromBuffer(buf.subspan(pos));
        List.push_back(std::move(item));
        // A refused tile does not advance, so every tile after it would read the same bytes and
        // fail the same way: one empty tile stands for them instead of a count taken from
        // damaged data.
        if (n == 0)
            break;
        pos += n;
    }
    // A result of 0 does not mean an empty object: the size from the head is already set, and a
    // refused first tile is in the list.
    return std::uint32_t(pos - kHeadSize);
}

std::uint32_t TLargeImage::LoadFromStream(QIODevice& f)
{
    Clear();
    std::array<char, kHeadSize> bytes {};
    if (!ReadExact(f, bytes.data(), qint64(bytes.size())))
        return 0;
    TByteReader head(std::as_bytes(std::span(bytes)));
    const std::int32_t width = head.i32();
    const std::int32_t height = head.i32();
    const std::uint16_t count = head.u16();
    FSourceDimension = QSize(width, height);
    TDecodeBudget budget(TilePixelBudget(width, height));
    std::uint64_t total = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto item = std::make_unique<TLargeImageItem>();
        const std::uint32_t n = item->LoadFromStream(f);
        // The move leaves item null, so the test below looks at the tile through List.back().
        List.push_back(std::move(item));
        total += n;
        // Every tile moves the stream on by its region at least, so only a stream that ran out
        // can fail to give more; the rest of the count would be empty tiles.
        if (List.back()->Image.isNull() && f.atEnd())
            break;
    }
    return std::uint32_t(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}
