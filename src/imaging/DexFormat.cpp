#include "imaging/DexFormat.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/StreamOps.h"
#include "imaging/BitmapCodecs.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

// DEX data, little-endian. Header:
//
//   offset size field
//   0      4    magic 56842 (0x0000DE0A)
//   4      4    version, major << 16 | minor; written as 0x00030000
//   8      4    total size: header + image block + alpha block + frame list (not checked on reading)
//   12     2    kind: 24 = JPEG image block + zlib alpha plane, 32 = PNG carrying its own alpha
//   14     4    image block size, never 0
//   18     4    alpha block size, 0 = no plane
//   22     1    header size, always 24
//   23     1    1 when a frame list follows the alpha block
//
// Version 3.0 and later, behind the header:
//   image block  a complete JPEG or PNG file
//   alpha block  zlib stream (RFC 1950) of width x height bytes, rows from the top, 255 = opaque
//   frame list   (DexFrameList.cpp)
//
// Older versions (read only): the image block is a device-independent bitmap without its
// 14-byte file header; the alpha block an 8-bit one, of which only these fields are read:
//
//   offset size field
//   0      4    info header size
//   14     2    bit count
//   32     4    colour-table entries (0 = 256), 4 bytes each, behind the info header
//   ...         rows, bottom row first, each ((width x bit count + 31) / 32) x 4 bytes; the first
//               width bytes of a row are its alpha values
//
// In version 0x00020000 each block is a zlib stream of the block above; in every other older
// version both are plain.

namespace {

// The largest picture an old bitmap block may describe: 256 MB of ARGB pixels, Qt's default
// allocation limit for decoded images.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 26;
// Colour tables and masks larger than this cannot belong to a real bitmap.
constexpr std::uint64_t kMaxTableBytes = std::uint64_t(1) << 20;

std::span<const std::byte> Bytes(const QByteArray& a)
{
    return { reinterpret_cast<const std::byte*>(a.constData()), std::size_t(a.size()) };
}

enum class TInflate {
    Complete, // the stream ended within the cap
    Capped,   // the stream is valid but holds more than cap bytes; the rest is dropped
    Damaged,  // no valid zlib stream, or its data ends before the stream does
};

// Inflates the rest of a stream whose output is full into scratch memory, so that damage past
// the cap (and the Adler-32 tail) is still found. A rest longer than budget bytes counts as
// damage: such a stream is not the block it claims to be, and inflating a bomb costs time.
TInflate CheckRest(z_stream& zs, std::span<const std::byte> in, std::size_t inPos, std::size_t budget)
{
    constexpr std::size_t kChunkMax = std::numeric_limits<uInt>::max();
    Bytef scratch[16384];
    bool extra = false;
    std::size_t rest = 0;
    for (;;) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(in.data() + inPos));
        zs.avail_in = uInt(std::min(in.size() - inPos, kChunkMax));
        zs.next_out = scratch;
        zs.avail_out = sizeof scratch;
        const uInt inBefore = zs.avail_in;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        inPos += inBefore - zs.avail_in;
        rest += sizeof scratch - zs.avail_out;
        extra = extra || rest != 0;
        if (rest > budget)
            return TInflate::Damaged;
        if (rc == Z_STREAM_END)
            return extra ? TInflate::Capped : TInflate::Complete;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            return TInflate::Damaged;
        if (inBefore == zs.avail_in && zs.avail_out == sizeof scratch)
            return TInflate::Damaged;
    }
}

enum class TRest { Check, Skip };

// Inflates a zlib stream into out, never past cap bytes. The output starts at initial bytes and
// doubles as it fills, so a size that the data states but does not hold costs nothing. With
// TRest::Skip a stream longer than cap is taken as Capped unchecked (to read a head only).
TInflate Inflate(std::span<const std::byte> in, std::size_t cap, std::size_t initial, QByteArray& out,
    TRest restMode = TRest::Check)
{
    out.clear();
    z_stream zs {};
    if (in.empty() || inflateInit(&zs) != Z_OK)
        return TInflate::Damaged;
    constexpr std::size_t kChunkMax = std::numeric_limits<uInt>::max();
    TInflate result = TInflate::Damaged;
    std::size_t outPos = 0;
    try {
        std::size_t size = std::min(cap, std::max<std::size_t>(initial, 1));
        out.resize(qsizetype(size));
        std::size_t inPos = 0;
        for (;;) {
            if (outPos == size) {
                if (size >= cap) {
                    result = restMode == TRest::Skip
                        ? TInflate::Capped
                        : CheckRest(zs, in, inPos, std::max<std::size_t>(cap, std::size_t(1) << 20));
                    break;
                }
                size = std::min(cap, size * 2);
                out.resize(qsizetype(size));
            }
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(in.data() + inPos));
            zs.avail_in = uInt(std::min(in.size() - inPos, kChunkMax));
            zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
            zs.avail_out = uInt(std::min(size - outPos, kChunkMax));
            const uInt inBefore = zs.avail_in;
            const uInt outBefore = zs.avail_out;
            const int rc = inflate(&zs, Z_NO_FLUSH);
            inPos += inBefore - zs.avail_in;
            outPos += outBefore - zs.avail_out;
            if (rc == Z_STREAM_END) {
                result = TInflate::Complete;
                break;
            }
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                break;
            // No progress while output room remains: the input ends before the stream does.
            if (inBefore == zs.avail_in && outBefore == zs.avail_out && zs.avail_out != 0)
                break;
        }
    } catch (const std::bad_alloc&) {
        result = TInflate::Damaged;
    }
    inflateEnd(&zs);
    if (result == TInflate::Damaged)
        out.clear();
    else
        out.resize(qsizetype(outPos));
    return result;
}

// The fields of a bitmap's info header that locate its pixels and bound its size.
struct TDibInfo {
    std::uint32_t HeaderSize { 0 };
    std::uint64_t TableBytes { 0 }; // bit masks and colour table behind the info header
    std::uint64_t PixelBytes { 0 }; // what the rows can take at most
    bool PlainRows { false };       // uncompressed rows: PixelBytes is exactly what they take
};

// Info headers: 12 bytes (core: u16 width, u16 height, u16 planes, u16 bit count, 3-byte colour
// entries) or 40 and more (i32 width, i32 height, u16 planes, u16 bit count, u32 compression,
// u32 image size, 8 bytes resolution, u32 colours used, 4-byte entries).
bool ParseDibInfo(std::span<const std::byte> dib, TDibInfo& info)
{
    TByteReader r(dib);
    info.HeaderSize = r.u32();
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint64_t entries = 0;
    std::uint64_t entrySize = 4;
    if (info.HeaderSize == 12) {
        width = r.u16();
        height = r.u16();
        r.u16();
        bits = r.u16();
        entries = bits <= 8 ? std::uint64_t(1) << bits : 0;
        entrySize = 3;
    } else if (info.HeaderSize >= 40) {
        width = r.i32();
        height = r.i32();
        r.u16();
        bits = r.u16();
        compression = r.u32();
        sizeImage = r.u32();
        r.skip(8);
        const std::uint32_t used = r.u32();
        entries = used ? used : (bits <= 8 ? std::uint64_t(1) << bits : 0);
    } else {
        return false;
    }
    if (r.failed() || width <= 0 || height == 0 || bits == 0 || bits > 32)
        return false;
    const std::uint64_t rows = std::uint64_t(height < 0 ? -height : height);
    if (std::uint64_t(width) * rows > kMaxPixels)
        return false;
    std::uint64_t masks = 0;
    if (info.HeaderSize == 40 && compression == 3)
        masks = 12; // BI_BITFIELDS: red, green and blue masks follow the short header
    else if (info.HeaderSize == 40 && compression == 6)
        masks = 16; // BI_ALPHABITFIELDS
    info.TableBytes = masks + entries * entrySize;
    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    if (compression == 1 || compression == 2)
        info.PixelBytes = 2 * stride * rows + 2 * rows + 2; // RLE can outgrow the plain rows
    else if (compression == 4 || compression == 5)
        info.PixelBytes = std::min<std::uint64_t>(sizeImage, kMaxPixels * 4); // embedded JPEG or PNG
    else
        info.PixelBytes = stride * rows;
    info.PlainRows = compression == 0 || compression == 3 || compression == 6;
    return true;
}

void ToPremultiplied(QImage& image)
{
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
}

// Gives every pixel whose plane value p is below 255 the alpha a * p / 255, its colour kept
// straight; a plane shorter than the picture leaves the pixels it lacks untouched. Ends in
// ARGB32 premultiplied.
void ApplyPlane(QImage& image, std::span<const std::uint8_t> plane)
{
    const std::size_t w = std::size_t(image.width());
    const auto rows = [&](auto&& apply) {
        for (int y = 0; y < image.height(); ++y) {
            const std::size_t start = std::size_t(y) * w;
            if (start >= plane.size())
                break;
            const std::size_t n = std::min(w, plane.size() - start);
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const std::uint8_t* p = plane.data() + start;
            std::size_t x = 0;
            while (x < n) {
                // Most of a plane is opaque: skip it eight values at a time.
                if (n - x >= 8) {
                    std::uint64_t eight;
                    std::memcpy(&eight, p + x, 8);
                    if (eight == ~std::uint64_t(0)) {
                        x += 8;
                        continue;
                    }
                }
                if (p[x] != 255)
                    line[x] = apply(line[x], p[x]);
                ++x;
            }
        }
    };
    if (image.format() == QImage::Format_RGB32) {
        // A decoded JPEG: every alpha is 255, so the new alpha is p and the opaque pixels are
        // already premultiplied; only the others need work.
        rows([](QRgb c, std::uint32_t p) { return qPremultiply((c & 0x00FFFFFFu) | (p << 24)); });
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        return;
    }
    if (image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    rows([](QRgb c, std::uint32_t p) { return (c & 0x00FFFFFFu) | ((qAlpha(c) * p / 255) << 24); });
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
}

// The alpha plane of an old-format alpha block for a width x height picture; empty when the
// block's head cannot be read. Rows that the block does not hold stay opaque.
QByteArray ReadOldAlphaPlane(std::span<const std::byte> block, int width, int height)
{
    TByteReader r(block);
    const std::uint32_t headerSize = r.u32();
    r.seek(14);
    const std::uint16_t bits = r.u16();
    r.seek(32);
    const std::uint32_t entries = r.u32();
    if (r.failed() || width <= 0 || height <= 0)
        return {};
    const std::uint64_t rowsStart = std::uint64_t(headerSize) + std::uint64_t(entries ? entries : 256) * 4;
    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    QByteArray plane(qsizetype(width) * height, char(255));
    auto* out = reinterpret_cast<std::uint8_t*>(plane.data());
    for (int row = 0; row < height && stride; ++row) {
        const std::uint64_t at = rowsStart + std::uint64_t(row) * stride;
        if (at >= block.size())
            break;
        const std::size_t n = std::size_t(std::min<std::uint64_t>(std::uint64_t(width), block.size() - at));
        // Rows are stored bottom first.
        std::memcpy(out + std::size_t(height - 1 - row) * std::size_t(width), block.data() + at, n);
    }
    return plane;
}

// Inflates a version 2.0 block whose content's size follows from its first bytes: the head is
// inflated alone, measured, and the whole block then inflated no further than that size.
bool InflateOldBlock(std::span<const std::byte> block, const auto& contentCap, QByteArray& out)
{
    QByteArray head;
    if (Inflate(block, 140, 140, head, TRest::Skip) == TInflate::Damaged)
        return false;
    const std::uint64_t cap = contentCap(Bytes(head));
    if (cap == 0)
        return false;
    return Inflate(block, std::size_t(cap), std::min<std::size_t>(block.size() * 4, std::size_t(cap)), out)
        != TInflate::Damaged;
}

// Blocks of data below version 3.0 into a picture with its plane applied.
Result<TDexDecoded> DecodeOldBlocks(
    TDexDecoded d, std::span<const std::byte> imageBlock, std::span<const std::byte> alphaBlock, bool keepPlane)
{
    const bool zipped = d.Header.Version == DexVersion20;
    QByteArray inflated;
    if (zipped) {
        const auto dibCap = [](std::span<const std::byte> head) -> std::uint64_t {
            TDibInfo info;
            if (!ParseDibInfo(head, info))
                return 0;
            // A little room past the rows for writers that pad the pixel data.
            return info.HeaderSize + std::min(info.TableBytes, kMaxTableBytes) + info.PixelBytes + 4096;
        };
        if (!InflateOldBlock(imageBlock, dibCap, inflated))
            return Result<TDexDecoded>::Fail(TReadError::Inconsistent, 24, QStringLiteral("damaged zlib image block"));
        imageBlock = Bytes(inflated);
    }
    QImage image = DecodeBitmap(imageBlock);
    if (image.isNull())
        return Result<TDexDecoded>::Fail(TReadError::Inconsistent, 24, QStringLiteral("undecodable bitmap block"));
    const int w = image.width();
    const int h = image.height();
    if (!alphaBlock.empty()) {
        QByteArray alphaInflated;
        if (zipped) {
            const auto planeCap = [w, h](std::span<const std::byte> head) -> std::uint64_t {
                TByteReader r(head);
                const std::uint32_t headerSize = r.u32();
                r.seek(14);
                const std::uint16_t bits = r.u16();
                r.seek(32);
                const std::uint32_t entries = r.u32();
                if (r.failed())
                    return 0;
                const std::uint64_t rowsStart = std::uint64_t(headerSize) + std::uint64_t(entries ? entries : 256) * 4;
                const std::uint64_t stride = (std::uint64_t(w) * bits + 31) / 32 * 4;
                return std::min(rowsStart, kMaxTableBytes) + stride * std::uint64_t(h);
            };
            if (!InflateOldBlock(alphaBlock, planeCap, alphaInflated))
                return Result<TDexDecoded>::Fail(
                    TReadError::Inconsistent, 24 + imageBlock.size(), QStringLiteral("damaged zlib alpha block"));
            alphaBlock = Bytes(alphaInflated);
        }
        d.Plane = ReadOldAlphaPlane(alphaBlock, w, h);
    }
    if (!d.Plane.isEmpty())
        ApplyPlane(image, std::span(reinterpret_cast<const std::uint8_t*>(d.Plane.constData()), std::size_t(d.Plane.size())));
    else
        ToPremultiplied(image);
    if (!keepPlane)
        d.Plane.clear();
    d.Image = std::move(image);
    d.OldFormat = true;
    return d;
}

enum class TCarrier { Memory, Stream };

// The image and alpha blocks of any version into a picture.
Result<TDexDecoded> DecodeBlocks(const TDexHeader& header, std::span<const std::byte> imageBlock,
    std::span<const std::byte> alphaBlock, bool keepPlane, TCarrier carrier)
{
    TDexDecoded d;
    d.Header = header;
    if (header.Version < DexVersion30)
        return DecodeOldBlocks(std::move(d), imageBlock, alphaBlock, keepPlane);

    d.Image = DecodeImageData(imageBlock);
    if (header.AlphaSize == 0 && header.Kind == DexKindPng) {
        if (d.Image.isNull()) {
            // Memory data that no codec decodes still counts as read, as an empty picture.
            if (carrier == TCarrier::Memory)
                return d;
            return Result<TDexDecoded>::Fail(TReadError::Inconsistent, 24, QStringLiteral("undecodable image block"));
        }
        ToPremultiplied(d.Image);
        if (keepPlane)
            d.Plane = AlphaPlaneOf(d.Image);
        return d;
    }
    if (d.Image.isNull())
        return Result<TDexDecoded>::Fail(TReadError::Inconsistent, 24, QStringLiteral("undecodable image block"));
    if (header.AlphaSize != 0) {
        // The plane has exactly one byte per pixel of the decoded picture, which is already in
        // memory; nothing beyond that is inflated.
        const std::size_t cap = std::size_t(d.Image.width()) * std::size_t(d.Image.height());
        QByteArray plane;
        if (Inflate(alphaBlock, cap, cap, plane) != TInflate::Damaged && !plane.isEmpty()) {
            ApplyPlane(d.Image, std::span(reinterpret_cast<const std::uint8_t*>(plane.constData()), std::size_t(plane.size())));
            if (keepPlane) {
                if (std::size_t(plane.size()) < cap)
                    plane.append(qsizetype(cap) - plane.size(), char(255));
                d.Plane = std::move(plane);
            }
        }
    }
    ToPremultiplied(d.Image);
    return d;
}

// Reads up to n bytes in steps, so that a size the stream states but does not hold allocates no
// more than the stream really gives.
bool ReadBlock(QIODevice& f, std::uint32_t n, QByteArray& out)
{
    constexpr qsizetype kStep = qsizetype(1) << 22;
    out.clear();
    while (std::size_t(out.size()) < n) {
        const qsizetype at = out.size();
        const qsizetype chunk = std::min<qsizetype>(kStep, qsizetype(n) - at);
        out.resize(at + chunk);
        if (!ReadExact(f, out.data() + at, chunk)) {
            out.clear();
            return false;
        }
    }
    return true;
}

} // namespace

Result<TDexHeader> ReadDexHeader(TByteReader& r)
{
    const std::size_t start = r.position();
    TDexHeader h;
    h.Magic = r.u32();
    h.Version = r.u32();
    h.TotalSize = r.u32();
    h.Kind = r.u16();
    h.ImageSize = r.u32();
    h.AlphaSize = r.u32();
    h.HeaderSize = r.u8();
    h.HasFrames = r.u8();
    if (r.failed())
        return Result<TDexHeader>::Fail(TReadError::Truncated, std::int64_t(start), QStringLiteral("short DEX header"));
    if (h.Magic != DexMagic)
        return Result<TDexHeader>::Fail(TReadError::BadMagic, std::int64_t(start), QStringLiteral("not DEX data"));
    if (h.HeaderSize != DexHeaderSize)
        return Result<TDexHeader>::Fail(TReadError::BadHeader, std::int64_t(start + 22), QStringLiteral("header size not 24"));
    if (h.ImageSize == 0)
        return Result<TDexHeader>::Fail(TReadError::BadHeader, std::int64_t(start + 14), QStringLiteral("no image block"));
    return h;
}

void WriteDexHeader(TByteWriter& w, const TDexHeader& h)
{
    w.u32(h.Magic);
    w.u32(h.Version);
    w.u32(h.TotalSize);
    w.u16(h.Kind);
    w.u32(h.ImageSize);
    w.u32(h.AlphaSize);
    w.u8(h.HeaderSize);
    w.u8(h.HasFrames);
}

QByteArray AlphaPlaneOf(const QImage& image)
{
    if (image.isNull() || !image.hasAlphaChannel())
        return {};
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::size_t w = std::size_t(argb.width());
    QByteArray plane(qsizetype(w) * argb.height(), Qt::Uninitialized);
    auto* out = reinterpret_cast<std::uint8_t*>(plane.data());
    std::uint8_t all = 255;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* o = out + std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x) {
            o[x] = std::uint8_t(qAlpha(line[x]));
            all &= o[x];
        }
    }
    if (all == 255)
        return {};
    return plane;
}

QByteArray DibToBmpFile(std::span<const std::byte> dib)
{
    TDibInfo info;
    if (!ParseDibInfo(dib, info))
        return {};
    const std::uint64_t offset = 14 + std::uint64_t(info.HeaderSize) + info.TableBytes;
    // Plain rows must all be there: the codec would allocate the stated picture and fill what is
    // missing with nothing.
    if (info.PlainRows && offset - 14 + info.PixelBytes > dib.size())
        return {};
    if (dib.size() > std::numeric_limits<std::uint32_t>::max() - 14 || offset > std::numeric_limits<std::uint32_t>::max())
        return {};
    TByteWriter w;
    w.u8('B');
    w.u8('M');
    w.u32(std::uint32_t(dib.size() + 14));
    w.u16(0);
    w.u16(0);
    w.u32(std::uint32_t(offset));
    w.bytes(dib.data(), dib.size());
    return w.take();
}

QImage DecodeBitmap(std::span<const std::byte> dib)
{
    const QByteArray bmp = DibToBmpFile(dib);
    if (bmp.isEmpty())
        return {};
    QImage image = DecodeImageData(Bytes(bmp), "BMP");
    ToPremultiplied(image);
    return image;
}

Result<TDexDecoded> ReadDex(std::span<const std::byte> data, bool keepPlane, std::size_t& consumed)
{
    consumed = 0;
    TByteReader r(data);
    const TDexHeader h = KY_TRY(ReadDexHeader(r));
    // Sizes are checked against what the block really holds before anything is allocated.
    if (std::uint64_t(h.ImageSize) + h.AlphaSize > r.remaining())
        return Result<TDexDecoded>::Fail(TReadError::Truncated, 14, QStringLiteral("blocks pass the end of the data"));
    const auto imageBlock = r.span(h.ImageSize);
    const auto alphaBlock = r.span(h.AlphaSize);
    auto decoded = DecodeBlocks(h, imageBlock, alphaBlock, keepPlane, TCarrier::Memory);
    if (!decoded)
        return decoded;
    std::size_t end = r.position();
    if (h.HasFrames == 1) {
        auto frames = std::make_unique<TDexFrameList>();
        auto rest = data.subspan(end);
        if (frames->LoadFromBuffer(rest) > 0) {
            end = data.size() - rest.size();
            decoded.value().Frames = std::move(frames);
        }
    }
    consumed = end;
    return decoded;
}

namespace {

// A stream's DEX header and blocks, not yet decoded.
struct TDexBlocks {
    TDexHeader Header;
    QByteArray ImageBlock;
    QByteArray AlphaBlock;
};

Result<TDexBlocks> ReadDexBlocks(QIODevice& f)
{
    QByteArray head(DexHeaderSize, Qt::Uninitialized);
    if (!ReadExact(f, head.data(), head.size()))
        return Result<TDexBlocks>::Fail(TReadError::Truncated, 0, QStringLiteral("short DEX header"));
    TByteReader r(head);
    TDexBlocks b { KY_TRY(ReadDexHeader(r)), {}, {} };
    const TDexHeader& h = b.Header;
    if (!f.isSequential() && std::uint64_t(h.ImageSize) + h.AlphaSize > std::uint64_t(std::max<qint64>(f.size() - f.pos(), 0)))
        return Result<TDexBlocks>::Fail(TReadError::Truncated, 14, QStringLiteral("blocks pass the end of the stream"));
    if (!ReadBlock(f, h.ImageSize, b.ImageBlock) || !ReadBlock(f, h.AlphaSize, b.AlphaBlock))
        return Result<TDexBlocks>::Fail(TReadError::Io, 24, QStringLiteral("stream ends inside a block"));
    return b;
}

std::unique_ptr<TDexFrameList> ReadFrames(QIODevice& f, const TDexHeader& h)
{
    if (h.HasFrames != 1)
        return nullptr;
    auto frames = std::make_unique<TDexFrameList>();
    return frames->LoadFromStream(f) > 0 ? std::move(frames) : nullptr;
}

// The size a PNG states in its IHDR chunk; invalid when the block does not start as a PNG does.
QSize PngSize(const QByteArray& block)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (block.size() < 33 || !block.startsWith(QByteArrayView(kSignature, 8)) || block.mid(12, 4) != "IHDR")
        return {};
    const auto* p = reinterpret_cast<const std::uint8_t*>(block.constData());
    const auto be32 = [](const std::uint8_t* q) {
        return (std::uint32_t(q[0]) << 24) | (std::uint32_t(q[1]) << 16) | (std::uint32_t(q[2]) << 8) | q[3];
    };
    const std::uint32_t w = be32(p + 16);
    const std::uint32_t h = be32(p + 20);
    // Within what the codecs decode at all; anything else is decoded at once and fails there.
    if (w == 0 || h == 0 || w > 65535 || h > 65535)
        return {};
    return QSize(int(w), int(h));
}

} // namespace

Result<TDexDecoded> ReadDex(QIODevice& f, bool keepPlane)
{
    const TDexBlocks b = KY_TRY(ReadDexBlocks(f));
    auto decoded = DecodeBlocks(b.Header, Bytes(b.ImageBlock), Bytes(b.AlphaBlock), keepPlane, TCarrier::Stream);
    if (!decoded)
        return decoded;
    decoded.value().Frames = ReadFrames(f, b.Header);
    return decoded;
}

Result<TDexRead> ReadDexDeferred(QIODevice& f, bool keepPlane)
{
    TDexBlocks b = KY_TRY(ReadDexBlocks(f));
    const TDexHeader& h = b.Header;
    TDexRead read;
    const QSize size = h.Version >= DexVersion30 && h.Kind == DexKindPng && h.AlphaSize == 0 ? PngSize(b.ImageBlock) : QSize();
    if (size.isValid()) {
        read.Deferred = std::make_unique<TDexDeferred>();
        read.Deferred->Header = h;
        read.Deferred->ImageBlock = std::move(b.ImageBlock);
        read.Deferred->Size = size;
        read.Deferred->Frames = ReadFrames(f, h);
        return read;
    }
    read.Decoded = KY_TRY(DecodeBlocks(h, Bytes(b.ImageBlock), Bytes(b.AlphaBlock), keepPlane, TCarrier::Stream));
    read.Decoded.Frames = ReadFrames(f, h);
    return read;
}

TDexDecoded DecodeDeferred(const TDexDeferred& deferred, bool keepPlane)
{
    auto decoded = DecodeBlocks(deferred.Header, Bytes(deferred.ImageBlock), {}, keepPlane, TCarrier::Stream);
    TDexDecoded d;
    if (decoded)
        d = std::move(decoded).value();
    d.Header = deferred.Header;
    return d;
}

TDexEncoded EncodeDex(const QImage& image, const QByteArray& keptPlane, std::uint16_t quality)
{
    TDexEncoded e;
    if (image.isNull())
        return e;
    if (quality >= 100) {
        e.Kind = DexKindPng;
        e.ImageBlock = BitmapToPngStream(image);
        return e;
    }
    e.Kind = DexKindJpeg;
    // JPEG keeps no alpha: it gets the straight colours, and the alpha travels in the plane.
    QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < straight.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    straight.reinterpretAsFormat(QImage::Format_RGB32);
    e.ImageBlock = BitmapToJpegStream(straight, quality);
    const std::size_t pixels = std::size_t(image.width()) * std::size_t(image.height());
    QByteArray plane = std::size_t(keptPlane.size()) == pixels ? keptPlane : AlphaPlaneOf(image);
    if (!plane.isEmpty() && std::all_of(plane.cbegin(), plane.cend(), [](char c) { return std::uint8_t(c) == 255; }))
        plane.clear();
    if (!plane.isEmpty())
        e.AlphaBlock = ZCompressBuffer(plane);
    return e;
}

std::uint32_t DexDataSize(const TDexEncoded& blocks, const TDexFrameList* frames)
{
    std::uint64_t size = std::uint64_t(DexHeaderSize) + std::uint64_t(blocks.ImageBlock.size())
        + std::uint64_t(blocks.AlphaBlock.size());
    if (frames && frames->Count() > 0)
        size += std::uint64_t(frames->DataSize());
    return size > std::numeric_limits<std::uint32_t>::max() ? 0 : std::uint32_t(size);
}

std::uint32_t WriteDex(TByteWriter& w, const TDexEncoded& blocks, const TDexFrameList* frames)
{
    const std::uint32_t total = DexDataSize(blocks, frames);
    if (total == 0)
        return 0;
    const bool withFrames = frames && frames->Count() > 0;
    TDexHeader h;
    h.TotalSize = total;
    h.Kind = blocks.Kind;
    h.ImageSize = std::uint32_t(blocks.ImageBlock.size());
    h.AlphaSize = std::uint32_t(blocks.AlphaBlock.size());
    h.HasFrames = withFrames ? 1 : 0;
    WriteDexHeader(w, h);
    w.bytes(blocks.ImageBlock);
    w.bytes(blocks.AlphaBlock);
    if (withFrames)
        frames->Write(w);
    return w.ok() ? total : 0;
}
