#pragma once
// Reader and writer of the DEX byte layout (pictures, thumbnails and DEX items inside memo
// fields and packs): the 24-byte header, the image and alpha blocks of every version, the frame
// list. TDibObject wraps these; they know nothing of the object.

#include "foundation/Result.h"
#include "imaging/DexFrameList.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QIODevice;
class TByteReader;
class TByteWriter;

inline constexpr std::uint32_t DexMagic = 56842;
inline constexpr std::uint32_t DexVersion30 = 0x00030000;
// The one older version whose blocks are zlib streams; every other older version stores them plain.
inline constexpr std::uint32_t DexVersion20 = 0x00020000;
inline constexpr std::uint8_t DexHeaderSize = 24;
inline constexpr std::uint32_t DexFrameListMagic = 14613999;
inline constexpr std::uint16_t DexFrameListHeadSize = 20;
inline constexpr std::uint16_t DexKindJpeg = 24;
inline constexpr std::uint16_t DexKindPng = 32;

struct TDexHeader {
    std::uint32_t Magic { DexMagic };
    std::uint32_t Version { DexVersion30 };
    std::uint32_t TotalSize { 0 };
    std::uint16_t Kind { DexKindJpeg };
    std::uint32_t ImageSize { 0 };
    std::uint32_t AlphaSize { 0 };
    std::uint8_t HeaderSize { DexHeaderSize };
    std::uint8_t HasFrames { 0 };
};

// Reads 24 bytes; fails unless the magic is 56842, the header size 24 and the image size not 0.
Result<TDexHeader> ReadDexHeader(TByteReader& r);
void WriteDexHeader(TByteWriter& w, const TDexHeader& h);

// What a DEX read produces.
struct TDexDecoded {
    TDexHeader Header;
    // ARGB32 premultiplied with the alpha plane applied; null when a PNG-kind block of memory
    // data could not be decoded (the read still counts as done).
    QImage Image;
    // The plane as stored (width x height bytes, rows from the top), or taken from the pixels of a
    // PNG-kind picture when keepPlane was asked; empty when there is none or it was not kept.
    QByteArray Plane;
    std::unique_ptr<TDexFrameList> Frames;
    bool OldFormat { false };
};

// Memory form: reads DEX data at the start of data. On success consumed receives the bytes read
// (header, blocks and the frame list as far as it was read); on failure it is 0.
Result<TDexDecoded> ReadDex(std::span<const std::byte> data, bool keepPlane, std::size_t& consumed);
// Stream form: reads at the stream's position; a block that cannot be decoded is an error.
Result<TDexDecoded> ReadDex(QIODevice& f, bool keepPlane);

// A picture read from a stream with its pixels still encoded, to be decoded when they are needed:
// only a current-version PNG-kind picture without a plane, whose size its image block tells.
struct TDexDeferred {
    TDexHeader Header;
    QByteArray ImageBlock;
    QSize Size;
    std::unique_ptr<TDexFrameList> Frames;
};
// Reads at the stream's position as ReadDex does; a picture that can wait gives Deferred, any
// other is decoded at once into Decoded. Errors are those of ReadDex, less the ones the pixels
// would give.
struct TDexRead {
    std::unique_ptr<TDexDeferred> Deferred;
    TDexDecoded Decoded;
};
Result<TDexRead> ReadDexDeferred(QIODevice& f, bool keepPlane);
// The pixels of a deferred picture, as ReadDex would have given them; a null Image when the
// block does not decode after all.
TDexDecoded DecodeDeferred(const TDexDeferred& deferred, bool keepPlane);

// The pixels' alpha values, width x height bytes rows from the top; empty when every pixel is
// opaque or there is no picture.
QByteArray AlphaPlaneOf(const QImage& image);

// A device-independent bitmap held without its file header, as a complete BMP file: the 14-byte
// "BM" header in front, its pixel-data offset past the info header, masks and colour table.
// Empty when the block is too short for its info header or for the uncompressed rows it states.
QByteArray DibToBmpFile(std::span<const std::byte> dib);

// Decodes a device-independent bitmap held without its file header; null when it is not one, or
// when its uncompressed rows do not all fit in the block.
QImage DecodeBitmap(std::span<const std::byte> dib);

// The encoded blocks of one picture at a quality, ready to be written.
struct TDexEncoded {
    std::uint16_t Kind { DexKindJpeg };
    QByteArray ImageBlock;
    QByteArray AlphaBlock;
};

// Quality 100 or more: PNG with its transparency. Below: JPEG of the straight colours and a zlib
// plane (keptPlane when given, else the pixels' alphas), no plane when every value is 255.
TDexEncoded EncodeDex(const QImage& image, const QByteArray& keptPlane, std::uint16_t quality);
// Size of the data that WriteDex produces from these blocks and frames.
std::uint32_t DexDataSize(const TDexEncoded& blocks, const TDexFrameList* frames);
// Header, blocks and, when frames holds at least one frame, the frame list; returns the total size.
std::uint32_t WriteDex(TByteWriter& w, const TDexEncoded& blocks, const TDexFrameList* frames);
