/*
 * Holds one picture, fills it from memory, a memo, a file or a stream, and draws it as it is or
 * with inverted colours. Memo and stream loads only fetch the bytes and pass them to SetImageData,
 * which chooses between the DEX reader and the image codecs. The loaders store through SetPicture,
 * which fixes the pixel format and drops the cached inversion; InvertedImage builds that cache
 * again when a dark-mode draw needs it.
 */
#include "imaging/OrvImage.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/StreamOps.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/DexFormat.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {

// A DEX block as the holder tells it: longer than the header, the low half of the magic first and
// the header size at byte 22. Anything else goes to the image codecs.
bool IsDexBlock(std::span<const std::byte> data)
{
    if (data.size() <= DexHeaderSize)
        return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    return LoadU16(p) == std::uint16_t(DexMagic) && p[22] == DexHeaderSize;
}

int Near(double v)
{
    return RoundHalfEven(v);
}

} // namespace

// Premultiplied ARGB32 is a precondition of InvertedImage, which reads the lines as 32-bit
// premultiplied pixels. The cache must be dropped together with the picture, or dark mode would go
// on showing the old one.
void TOrvImage::SetPicture(QImage image)
{
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    FImage = std::move(image);
    FInvertImage = QImage();
}

void TOrvImage::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

// A null Value does not empty the holder: the picture stays and only the cached inversion goes.
// Clear is the call that removes the picture.
void TOrvImage::SetImage(const QImage& Value)
{
    if (!Value.isNull())
        SetPicture(Value);
    else
        FInvertImage = QImage();
    Changed();
}

Result<void> TOrvImage::SetImageData(std::span<const std::byte> data)
{
    SetPicture(QImage());
    if (data.empty())
        return {};
    Result<void> outcome;
    if (IsDexBlock(data)) {
        TDibObject dib;
        std::span<const std::byte> rest = data;
        outcome = dib.LoadFromBuffer(rest);
        FOldFormat = dib.IsOldFormat();
        // The test is for a picture, not for success: if the reader failed but left one, it is
        // kept and the failure is still returned. copy() gives the holder its own pixels, as dib
        // ends with this block.
        if (!dib.IsEmpty())
            SetPicture(dib.Image()->copy());
        else if (outcome)
            outcome = Result<void>::Fail(TReadError::BadMagic, 0, QStringLiteral("the DEX block holds no picture"));
    } else {
        SetPicture(DecodeImageData(data));
        if (FImage.isNull())
            outcome = Result<void>::Fail(TReadError::BadMagic, 0,
                QStringLiteral("a block of %1 bytes is no picture that decodes").arg(data.size()));
    }
    // Listeners hear of the try either way: an undecodable block leaves the holder empty.
    Changed();
    return outcome;
}

// The holder is emptied first, so a closed table, a number out of range or an empty memo leaves no
// picture and counts as success. OnChanged is called only when SetImageData gets bytes.
Result<void> TOrvImage::LoadFromMemo(TODFObj* odf, const QString& AFieldname, int recno)
{
    SetPicture(QImage());
    if (!odf || !odf->Active() || !odf->ODF())
        return {};
    TODFFile& table = *odf->ODF();
    // Go ignores a number outside the table, and the memo read would then show the picture of
    // whatever record is current.
    if (recno < 1 || std::uint32_t(recno) > table.Reccount())
        return {};
    table.Go(std::uint32_t(recno));
    std::uint32_t size = 0;
    const QByteArray block = table.ReadFromMemo(AFieldname, size);
    if (block.isEmpty())
        return {};
    return SetImageData(std::as_bytes(std::span(block.constData(), std::size_t(block.size()))));
}

Result<void> TOrvImage::LoadImageFromFile(const QString& AFile)
{
    // Backslashes become slashes so that paths written the Windows way are found on other
    // platforms too.
    const QString name = QString(AFile).replace(u'\\', u'/');
    if (!QFileInfo(name).isFile())
        return {};
    QImage decoded(name);
    // Stored before the null test, so a file that does not decode empties the holder, while a
    // missing file returned above and left the old picture.
    SetPicture(decoded);
    if (decoded.isNull())
        return Result<void>::Fail(TReadError::BadMagic, 0, QStringLiteral("%1 is no picture that decodes").arg(name));
    Changed();
    return {};
}

Result<void> TOrvImage::LoadFromStream(QIODevice* AStream, std::uint32_t dataSize)
{
    SetPicture(QImage());
    if (!AStream || dataSize == 0)
        return {};
    // Refuse before allocating: a size beyond what the device holds cannot be read anyway.
    if (!AStream->isSequential() && AStream->size() - AStream->pos() < qint64(dataSize))
        return Result<void>::Fail(TReadError::Truncated, AStream->pos(),
            QStringLiteral("a picture of %1 bytes passes the end of the stream").arg(dataSize));
    QByteArray block(qsizetype(dataSize), Qt::Uninitialized);
    if (!ReadExact(*AStream, block.data(), qint64(dataSize)))
        return Result<void>::Fail(TReadError::Truncated, AStream->pos(),
            QStringLiteral("a picture of %1 bytes passes the end of the stream").arg(dataSize));
    return SetImageData(std::as_bytes(std::span(block.constData(), std::size_t(block.size()))));
}

void TOrvImage::Clear()
{
    SetPicture(QImage());
    Changed();
}

const QImage& TOrvImage::InvertedImage()
{
    if (FInvertImage.isNull()) {
        QImage inv = FImage.copy();
        for (int y = 0; y < inv.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(inv.scanLine(y));
            for (int x = 0; x < inv.width(); ++x) {
                // Inverting premultiplied values directly would break the rule that no channel
                // exceeds alpha. A black pixel with alpha 128 has red 0; 255 - 0 would exceed 128,
                // while going through the plain colour gives 255 and, premultiplied again, 128.
                // Alpha itself is kept.
                const QRgb c = qUnpremultiply(line[x]);
                line[x] = qPremultiply(qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c)));
            }
        }
        FInvertImage = std::move(inv);
    }
    return FInvertImage;
}

void TOrvImage::Draw(QPainter& ACanvas, const QRectF& Rt, float AOpacity)
{
    if (Empty())
        return;
    // InvertedImage may fill the cache, which is why Draw is not const.
    const QImage& picture = FDarkMode ? InvertedImage() : FImage;
    ACanvas.save();
    ACanvas.setOpacity(AOpacity);
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ACanvas.drawImage(Rt, picture, QRectF(picture.rect()));
    ACanvas.restore();
}

// Fits the picture into w x h in proportion and never enlarges it. A 1000 x 500 picture in 200 x
// 200 has candidate height 100 and gives 200 x 100; in 200 x 50 that height is too much, so the
// height decides and the result is 100 x 50.
QSize TOrvImage::ThumbnailSize(int w, int h) const
{
    const int W = Width();
    const int H = Height();
    if (W <= 0 || H <= 0)
        return QSize(0, 0);
    if (w >= W && h >= H)
        return QSize(W, H);
    if (w < W) {
        const int candidate = Near(double(H) / W * w);
        if (h < candidate)
            return QSize(Near(double(W) / H * h), h);
        return QSize(w, candidate);
    }
    const int candidate = Near(double(W) / H * h);
    if (w < candidate)
        return QSize(w, Near(double(H) / W * w));
    return QSize(candidate, h);
}

QImage TOrvImage::CreateThumbnail(int w, int h)
{
    // Very flat pictures can round to nothing: 1000 x 1 at width 100 has a height of 0.1, which
    // becomes 0, and the result is a null image.
    const QSize size = ThumbnailSize(w, h);
    if (Empty() || size.isEmpty())
        return QImage();
    QImage thumb(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and Draw blends over them, so they must be cleared first.
    thumb.fill(Qt::transparent);
    QPainter painter(&thumb);
    Draw(painter, QRectF(thumb.rect()), 1.0f);
    return thumb;
}

QImage TOrvImage::CreateThumbnailImage(int w, int h) const
{
    const QSize size = ThumbnailSize(w, h);
    if (Empty() || size.isEmpty())
        return QImage();
    // Scales FImage directly, so dark mode has no effect here, unlike in CreateThumbnail. The size
    // is already in proportion, so the ratio is not applied again.
    return FImage.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
