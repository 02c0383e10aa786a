#pragma once
// The tracker data buffer: a picture with labelled rectangles, an optional background, and the
// scroll direction. Newer form (written), little-endian:
//
//   offset size field
//   0      4    magic 15585260 (EC CF ED 00)
//   4      4    total size of the buffer
//   8      4    picture block size
//   12     4    background block size (0: none)
//   16     1    scroll orientation: 1 horizontal, 0 vertical
//   17     2    item count
//   19     2    item form: 1 item records; 0 the older 37-byte items
//   21     2    background tile count (0: the block is an image file)
//   23     2    picture tile count (0: the block is a DEX image)
//   25     2    picture scale, rounded (read as at least 1)
//   27          background block, picture block, items
//
// Item record: region (left, top, right, bottom: 4 x i32), text size u16 ((length + 1) x 2, 0 for
// none), the text in UTF-16 with its terminating zero.
//
// Older form (read only): 14-byte header, magic 15580891 (DB BE ED 00), item count at 12; one DEX
// picture; 37-byte items: region, 20 bytes of 8-bit text, one byte not read.

#include "foundation/Result.h"
#include "imaging/LargeImage.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;

inline constexpr std::uint32_t TrackerMagic = 15585260;
inline constexpr std::uint32_t TrackerOldMagic = 15580891;
inline constexpr std::size_t TrackerHeaderSize = 27;
inline constexpr std::size_t TrackerOldHeaderSize = 14;

struct TTrackerItemRecord {
    QRect Region;
    QString Text;
};

struct TTrackerData {
    bool OldForm { false };
    bool Horizontal { false };
    int Scale { 1 };
    std::uint32_t PictureSize { 0 };
    std::uint32_t BackgroundSize { 0 };
    std::uint16_t BackgroundTiles { 0 };
    std::uint16_t PictureTiles { 0 };
    std::unique_ptr<TLargeImage> Background;
    std::unique_ptr<TLargeImage> Picture;
    std::vector<TTrackerItemRecord> Items;
};

namespace exercises {

// One item record from the start of buf; consumed receives its length.
Result<TTrackerItemRecord> ReadTrackerItem(std::span<const std::byte> buf, std::size_t& consumed);
void WriteTrackerItem(QByteArray& out, const TTrackerItemRecord& item);
std::uint32_t TrackerItemSize(const QString& text);

// Either form; every size, count and text is checked against the data.
Result<TTrackerData> ReadTrackerBuffer(std::span<const std::byte> buf);
// The stream form: the newer header (its magic checked), then the blocks and items.
Result<TTrackerData> ReadTrackerStream(QIODevice& f);
// The newer form; empty without a picture.
QByteArray WriteTrackerBuffer(const TLargeImage* Picture, const TLargeImage* Background, bool Horizontal, int Scale,
    const std::vector<TTrackerItemRecord>& Items, std::uint16_t Quality);

} // namespace exercises
