#pragma once
// The picture blocks that the complex and tracker buffers carry: a tiled picture (a 10-byte head
// of width, height and tile count, then the tiles), a single DEX image, or an image file. Each is
// read from its own block only, and refused when its head promises more than the block can hold.

#include "foundation/Result.h"
#include "imaging/LargeImage.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <span>

namespace exercises {

// The largest picture a buffer may bring, in pixels.
inline constexpr std::int64_t MaxPicturePixels = 16384LL * 16384LL;

// A tiled block; tiles of at most AMax pixels.
Result<std::unique_ptr<TLargeImage>> ReadTiledPicture(std::span<const std::byte> block, int AMax);
// A DEX image at the start of block, split into tiles of at most max(AMinTile, its size across
// the scroll direction); consumed receives its length.
Result<std::unique_ptr<TLargeImage>> ReadDexPicture(
    std::span<const std::byte> block, int AMinTile, bool vertical, std::size_t* consumed = nullptr);
// An image file (any codec) through the one decode limit, split into tiles of AMax.
Result<std::unique_ptr<TLargeImage>> ReadImageFilePicture(std::span<const std::byte> block, int AMax);
// An image file on disk, through the same decoder; split as ReadDexPicture does.
Result<std::unique_ptr<TLargeImage>> LoadPictureFile(const QString& AName, int AMinTile, bool vertical);

// "\" in a stored file name becomes the platform's separator.
QString LocalFileName(const QString& AFile);

} // namespace exercises
