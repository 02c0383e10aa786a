#include "imaging/BitmapCodecs.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <memory>

namespace {

QByteArray Encode(const QImage& bm, const char* format, int quality)
{
    if (bm.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(bm))
        return {};
    return bytes;
}

} // namespace

QByteArray BitmapToJpegStream(const QImage& bm, std::uint16_t quality)
{
    return Encode(bm, "jpg", std::min<int>(quality, 100));
}

QByteArray BitmapToPngStream(const QImage& bm) { return Encode(bm, "png", -1); }

qsizetype JpegStreamSize(const QImage& bm, std::uint16_t quality) { return BitmapToJpegStream(bm, quality).size(); }

qsizetype PngStreamSize(const QImage& bm) { return BitmapToPngStream(bm).size(); }

namespace {

// Pictures up to this many pixels are decoded whatever their data's length; larger ones need at
// least one byte per this many pixels. Real codecs stay well inside that (a 1-bit PNG of one
// colour reaches about 8,000 pixels a byte), while a short file that claims a huge size does not.
constexpr std::uint64_t kFreePixels = std::uint64_t(1) << 20;
constexpr std::uint64_t kPixelsPerByte = 16384;
// And none beyond this, whatever its length (in megabytes of decoded pixels).
constexpr int kAllocationLimitMB = 1024;
// The widest pixels a codec decodes into (16 bits a channel, with alpha).
constexpr std::uint64_t kMaxBytesPerPixel = 8;
// Picture files are read whole before they are decoded; none of ours comes near this.
constexpr qint64 kMaxPictureFile = 256 << 20;

thread_local TDecodeBudget* tBudget = nullptr;

} // namespace

TDecodeBudget::TDecodeBudget(std::uint64_t pixels)
    : FLeft(pixels)
    , FOuter(tBudget)
{
    tBudget = this;
}

TDecodeBudget::~TDecodeBudget() { tBudget = FOuter; }

bool TDecodeBudget::Take(std::uint64_t pixels)
{
    if (pixels > FLeft)
        return false;
    FLeft -= pixels;
    return true;
}

namespace {

// Whether the data ends where its format ends: a JPEG with its end-of-image marker (zero padding
// after it aside), a PNG with its IEND chunk, a GIF with its trailer. A picture cut short still
// decodes, its missing part grey or transparent, and must not be taken for the whole.
bool EndsWhole(std::span<const std::byte> block)
{
    const auto* p = reinterpret_cast<const unsigned char*>(block.data());
    std::size_t n = block.size();
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xD8) {
        while (n > 2 && p[n - 1] == 0)
            --n;
        return n >= 4 && p[n - 2] == 0xFF && p[n - 1] == 0xD9;
    }
    static constexpr unsigned char kPngMark[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (n >= 8 && std::equal(kPngMark, kPngMark + 8, p)) {
        static constexpr unsigned char kIend[12] = { 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82 };
        return n >= 8 + 12 && std::equal(kIend, kIend + 12, p + n - 12);
    }
    if (n >= 6 && p[0] == 'G' && p[1] == 'I' && p[2] == 'F')
        return p[n - 1] == 0x3B;
    // Other formats (BMP) have no end mark; their decoders refuse a short pixel array.
    return true;
}

QImage Decode(std::span<const std::byte> block, const char* format, bool whole)
{
    if (whole && !EndsWhole(block))
        return {};
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
    QBuffer buffer(&raw);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    auto made = std::make_unique<QImageReader>(&buffer, format);
    // The format is only a hint: a cover saved under ".jpg" may hold a PNG, and the hinted codec
    // alone would refuse it.
    if (format && !made->canRead()) {
        buffer.seek(0);
        made = std::make_unique<QImageReader>(&buffer);
    }
    QImageReader& reader = *made;
    // A codec may state a smaller size than it then decodes (a GIF's first frame inside a larger
    // screen), so the codec's own limit is held to what the data's length makes plausible too.
    const std::uint64_t plausible = std::max<std::uint64_t>(kFreePixels, std::uint64_t(block.size()) * kPixelsPerByte);
    reader.setAllocationLimit(int(std::min<std::uint64_t>(kAllocationLimitMB, (plausible * kMaxBytesPerPixel + 0xFFFFF) >> 20)));
    const QSize size = reader.size();
    std::uint64_t counted = 0;
    if (size.isValid()) {
        const std::uint64_t pixels = std::uint64_t(size.width()) * std::uint64_t(size.height());
        if (pixels > kFreePixels && pixels / kPixelsPerByte > block.size())
            return {};
        if (tBudget && !tBudget->Take(pixels))
            return {};
        counted = pixels;
    }
    QImage image;
    if (!reader.read(&image))
        return {};
    if (whole && (!size.isValid() || image.size() != size))
        return {};
    // What the codec decoded beyond what it stated is held to the same rules once it is known.
    const std::uint64_t pixels = std::uint64_t(image.width()) * std::uint64_t(image.height());
    if (pixels > counted) {
        if (pixels > kFreePixels && pixels / kPixelsPerByte > block.size())
            return {};
        if (tBudget && !tBudget->Take(pixels - counted))
            return {};
    }
    return image;
}

} // namespace

QImage DecodeImageData(std::span<const std::byte> block, const char* format)
{
    return Decode(block, format, false);
}

QImage DecodeWholeImageData(std::span<const std::byte> block, const char* format)
{
    return Decode(block, format, true);
}

QImage DecodeImageFile(const QString& path, const char* format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFile)
        return {};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    const QByteArray suffix = format ? QByteArray(format) : QFileInfo(path).suffix().toLower().toLatin1();
    return DecodeImageData(std::as_bytes(std::span(data.constData(), std::size_t(data.size()))),
        suffix.isEmpty() ? nullptr : suffix.constData());
}
