// The one decoder of pictures from outside (book covers, course covers, thumbnails, memo
// pictures), from memory and from a file saved under a cover's name, alone and under a pixel
// budget. Whatever the bytes, a picture that decodes keeps within the limits: within the budget
// when there is one, within the codecs' allocation limit, and, beyond a million pixels, within
// what the data's length can plausibly hold.
#include "FuzzEnvironment.h"

#include "imaging/BitmapCodecs.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>

using fuzz::Check;

namespace {

constexpr std::uint64_t kBudget = 1u << 16;

std::uint64_t Pixels(const QImage& image)
{
    return std::uint64_t(image.width()) * std::uint64_t(image.height());
}

void CheckPlausible(const QImage& image, std::size_t size)
{
    if (image.isNull())
        return;
    Check(image.width() > 0 && image.height() > 0);
    Check(image.sizeInBytes() <= (qsizetype(1) << 30));
    const std::uint64_t pixels = Pixels(image);
    Check(pixels <= (std::uint64_t(1) << 20) || pixels / 16384 <= size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto bytes = std::as_bytes(std::span(data, size));
    {
        const TDecodeBudget budget(kBudget);
        const QImage image = DecodeImageData(bytes);
        Check(image.isNull() || Pixels(image) <= kBudget);
    }
    const QImage image = DecodeImageData(bytes);
    CheckPlausible(image, size);

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cover.jpg"));
    {
        QFile f(path);
        Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const QImage file = DecodeImageFile(path);
    CheckPlausible(file, size);
    // The file's suffix is only a hint: a picture that decodes from memory decodes from its file.
    Check(image.isNull() || !file.isNull());
    return 0;
}
