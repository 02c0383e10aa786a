#include "imaging/BitmapCodecs.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>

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
