#pragma once
// The complex data buffer: a worksheet picture with answer items over it. Little-endian:
//
//   offset size field
//   0      6    magic "OrvDF" and a zero byte (the older "WUXDF" is read too)
//   6      4    total size of the buffer
//   10     4    picture block size
//   14     2    item count
//   16     1    style (not read back)
//   17     2    font size, truncated
//   19     2    font-name block size: name length + 1; 0 for none
//   21     1    picture tile count (1 ... 255); 0: the older single DEX image
//   22     1    picture scale, rounded; 0 reads as 1
//   23          font name (8-bit, zero-terminated), picture block, items
//
// Item record (23 + text bytes): kind u8, region (left, top, right, bottom: 4 x i32), datum i32,
// text size u16 (2 x length + 2, 0 for none), the text in UTF-16 with its terminating zero.

#include "foundation/Result.h"
#include "imaging/LargeImage.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

inline constexpr std::size_t ComplexHeaderSize = 23;
inline constexpr std::size_t ComplexItemHeadSize = 23;

struct TComplexItemRecord {
    std::uint8_t Kind { 1 };
    QRect Region;
    std::int32_t Data { 0 };
    QString Text;
};

struct TComplexData {
    bool OlderMagic { false };
    QString FontName;
    int FontSize { 0 };
    std::uint8_t Style { 0 };
    int Scale { 1 };
    std::uint32_t PictureSize { 0 };
    std::uint8_t TileCount { 0 };
    std::unique_ptr<TLargeImage> Picture;
    std::vector<TComplexItemRecord> Items;
};

class TByteReader;
class TByteWriter;

namespace exercises {

// One item record at the reader's position; a record that overruns the data fails the reader.
TComplexItemRecord ReadComplexItem(TByteReader& r);
void WriteComplexItem(TByteWriter& w, const TComplexItemRecord& item);
// UTF-16 up to its first zero character.
QString Utf16Text(std::span<const std::byte> bytes);
void WriteUtf16Text(TByteWriter& w, const QString& text);

// Every block, item and text is checked to lie inside buf.
Result<TComplexData> ReadComplexBuffer(std::span<const std::byte> buf);
// Empty without a picture.
QByteArray WriteComplexBuffer(const QString& FontName, int FontSize, std::uint8_t Style, int Scale,
    const TLargeImage* Picture, const std::vector<TComplexItemRecord>& Items, std::uint16_t Quality);
std::uint32_t ComplexItemSize(const QString& text);

// A region from its four edges (right and bottom outside), normalised and limited so that its
// arithmetic cannot overflow; and the edges back.
QRect RegionFromEdges(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
inline int RegionRight(const QRect& r) { return r.left() + r.width(); }
inline int RegionBottom(const QRect& r) { return r.top() + r.height(); }

} // namespace exercises
