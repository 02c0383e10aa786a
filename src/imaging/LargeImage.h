#pragma once
// A picture too large for one bitmap, kept as a list of tiles and drawn in any part as if it were
// one bitmap; stored as a head and the tiles' DEX data with their regions.

#include "foundation/Result.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class QPainter;
class QString;
class TDibObject;

// One tile: its bitmap and where it lies in the whole picture.
class TLargeImageItem {
public:
    // The part ARegion of the picture, cut back at its right and bottom edges; Region is the part
    // actually taken. No bitmap when the part is empty.
    static std::unique_ptr<TLargeImageItem> CreateFromDib(const TDibObject& dib, const QRect& ARegion);
    static std::unique_ptr<TLargeImageItem> CreateFromBitmap(const QImage& bm, const QRect& ARegion);

    // The bitmap's size; 0 without one.
    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }

    // The whole bitmap into the rectangle at (x, y) of its size times the scales, smoothly.
    void Draw(QPainter& Canvas, double x, double y, double scaleX, double scaleY, float AOpacity) const;

    // The tile's DEX data at Quality followed by its region; the byte count written, 0 when buf
    // is too short for it.
    std::uint32_t SaveToBuffer(std::span<std::byte> buf, std::uint16_t Quality) const;
    std::uint32_t SaveToStream(QIODevice& f, std::uint16_t Quality) const;
    // The bytes consumed. From a block: 0 when the DEX data is refused or the region does not
    // follow in full; the tile then has no bitmap. From a stream: the stream's advance, the
    // region read in every case.
    std::uint32_t LoadFromBuffer(std::span<const std::byte> buf);
    std::uint32_t LoadFromStream(QIODevice& f);

    // Null when the tile could not be read.
    QImage Image;
    QRect Region;
};

class TLargeImage {
public:
    // An empty set whose tiles are at most AMax pixels wide and high; 0 for a set filled only
    // through AddBitmap.
    explicit TLargeImage(int AMax = 0) : FMaxDimension(AMax) { }
    TLargeImage(const TLargeImage&) = delete;
    TLargeImage& operator=(const TLargeImage&) = delete;

    int Width() const { return FSourceDimension.width(); }
    int Height() const { return FSourceDimension.height(); }
    int MaxDimension() const { return FMaxDimension; }
    std::uint16_t SubImageCount() const { return std::uint16_t(List.size()); }
    std::uint32_t ImageSize() const { return GetImageSize(100); }
    bool IsEmpty() const { return List.empty(); }

    // Frees every tile; Clear also makes the size 0 x 0.
    void ClearTiles() { List.clear(); }
    void Clear();

    // Appends the tiles of the picture, columns of MaxDimension when it is wider, else rows when
    // it is higher, and takes its size. Nothing for a set without a maximum.
    void SplitFromDib(const TDibObject& dib);
    void SplitFromBitmap(const QImage& bm);
    // Appends the part Rt of bm as one tile; the width becomes Rt's, the height grows by Rt's.
    void AddBitmap(const QImage& bm, const QRect& Rt);
    // Appends the picture of the file, split into rows (AVertical) or columns of MaxDimension when
    // it does not fit one tile, then lays every tile out again. False when the file cannot be
    // decoded or the set has no maximum.
    [[nodiscard]] Result<void> AddBitmapFromFile(const QString& AFile, bool AVertical);
    // Clear, then AddBitmapFromFile for every name that is an existing file; the error of the
    // first file that cannot be decoded.
    [[nodiscard]] Result<void> LoadBitmapFromSequence(const QStringList& AList, bool AVertical);
    // Places the tiles one after another, downwards or rightwards, without changing the size.
    void UpdateItemPositions(bool AVertical);

    // Draws the part SRt of the whole picture into DRt; nothing falls outside DRt.
    void Draw(QPainter& Canvas, const QRectF& SRt, const QRectF& DRt, float AOpacity) const;

    // Exactly the byte count SaveToBuffer writes at Quality.
    std::uint32_t GetImageSize(std::uint16_t Quality) const;
    // Head and tiles; the byte count written, 0 when buf is shorter than GetImageSize(Quality).
    std::uint32_t SaveToBuffer(std::span<std::byte> buf, std::uint16_t Quality) const;
    std::uint32_t SaveToStream(QIODevice& f, std::uint16_t Quality) const;
    // Frees the tiles and reads them; the bytes of the tiles read, the 10-byte head not counted.
    std::uint32_t LoadFromBuffer(std::span<const std::byte> buf);
    std::uint32_t LoadFromStream(QIODevice& f);

    std::vector<std::unique_ptr<TLargeImageItem>> List;

private:
    void Layout(bool AVertical, bool setSize);

    int FMaxDimension { 0 };
    QSize FSourceDimension { 0, 0 };
};
