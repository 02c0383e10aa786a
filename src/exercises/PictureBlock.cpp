/*
 * Turns a stored or on-disk picture into a TLargeImage cut into tiles, or into a failed Result
 * that says what was wrong. A tiled block is checked head first and then loaded tile by tile,
 * while the DEX and image file readers decode one whole image and cut it up afterwards. The
 * readers share no state, and each hands its picture to the caller as a unique_ptr.
 */
#include "exercises/PictureBlock.h"

#include "foundation/ByteStream.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/DibObject.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace exercises {

namespace {

// Two 32-bit sides and a 16-bit tile count: 4 + 4 + 2 bytes.
constexpr std::size_t kHeadSize = 10;
// A tile is at least its 16-byte region and a DEX head.
constexpr std::size_t kMinTileSize = 16 + 8;

// The tile limit is raised to the side across the scroll direction, so the image is not cut along
// that side by the limit. With vertical set, an image 3000 wide and an AMinTile of 2048 give a
// limit of 3000.
std::unique_ptr<TLargeImage> Split(const QImage& image, int AMinTile, bool vertical)
{
    const int across = vertical ? image.width() : image.height();
    auto picture = std::make_unique<TLargeImage>(std::max(AMinTile, across));
    picture->SplitFromBitmap(image);
    return picture;
}

} // namespace

Result<std::unique_ptr<TLargeImage>> ReadTiledPicture(std::span<const std::byte> block, int AMax)
{
    TByteReader head(block);
    const std::int32_t width = head.i32();
    const std::int32_t height = head.i32();
    const std::uint16_t count = head.u16();
    // Past this test the block holds at least its 10 head bytes, so the subtraction in the tile
    // check below cannot wrap. Three tiles, for example, need 3 x 24 = 72 bytes after the head.
    if (head.failed())
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::Truncated, 0, QStringLiteral("picture head cut short"));
    // The product is taken in 64 bits, because two large 32-bit sides would overflow an int.
    if (width < 0 || height < 0 || std::int64_t(width) * height > MaxPicturePixels)
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::BadHeader, 0,
            QStringLiteral("picture of %1 x %2 pixels").arg(width).arg(height));
    if (count == 0)
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::BadHeader, 8, QStringLiteral("a tiled picture without tiles"));
    // Checked before any tile is made: a count the block cannot hold is damage.
    if (std::uint64_t(count) * kMinTileSize > block.size() - kHeadSize)
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::Inconsistent, 8,
            QStringLiteral("%1 tiles in a block of %2 bytes").arg(count).arg(block.size()));
    auto picture = std::make_unique<TLargeImage>(AMax);
    // The loader gets the whole block, head included. Its result is judged by the tiles it leaves
    // behind: their number must match the head and none may be null.
    picture->LoadFromBuffer(block);
    const bool complete = int(picture->List.size()) == count
        && std::all_of(picture->List.begin(), picture->List.end(), [](const auto& t) { return !t->Image.isNull(); });
    if (!complete)
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::Inconsistent, 10, QStringLiteral("a tile does not decode"));
    return picture;
}

Result<std::unique_ptr<TLargeImage>> ReadDexPicture(
    std::span<const std::byte> block, int AMinTile, bool vertical, std::size_t* consumed)
{
    TDibObject dib;
    // Loading moves the front of rest past the image, and block stays whole, so the difference in
    // size is the length taken. consumed is written only on success.
    std::span<const std::byte> rest = block;
    if (!dib.LoadFromBuffer(rest) || dib.IsEmpty())
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::BadHeader, 0, QStringLiteral("the DEX picture does not decode"));
    if (consumed)
        *consumed = block.size() - rest.size();
    return Split(*dib.Image(), AMinTile, vertical);
}

Result<std::unique_ptr<TLargeImage>> ReadImageFilePicture(std::span<const std::byte> block, int AMax)
{
    const QImage image = DecodeImageData(block);
    if (image.isNull())
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::BadHeader, 0, QStringLiteral("the image does not decode"));
    auto picture = std::make_unique<TLargeImage>(AMax);
    picture->SplitFromBitmap(image);
    return picture;
}

Result<std::unique_ptr<TLargeImage>> LoadPictureFile(const QString& AName, int AMinTile, bool vertical)
{
    QFile f(LocalFileName(AName));
    if (!f.open(QIODevice::ReadOnly))
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::Io, 0, f.errorString());
    const QByteArray bytes = f.readAll();
    const QImage image = DecodeImageData(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
    if (image.isNull())
        return Result<std::unique_ptr<TLargeImage>>::Fail(TReadError::BadHeader, 0, QStringLiteral("the image does not decode"));
    return Split(image, AMinTile, vertical);
}

QString LocalFileName(const QString& AFile)
{
    QString name = AFile;
    name.replace(u'\\', QDir::separator());
    return name;
}

} // namespace exercises
