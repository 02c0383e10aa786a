/*
 * Runs one generated 64 x 48 picture through the PNG and JPEG encoders and reads the results back,
 * then gives the decoders input they must refuse. The size functions are held against the length
 * of the streams really written. PNGs with oversized headers go through the file loaders of three
 * image classes as well as the plain file decoder, and truncated streams go through the strict
 * decode. Refusal shows as a null image or a false result, so the refused files and streams are
 * paired with good ones that must load.
 */
#include "imaging/BitmapCodecs.h"

#include "imaging/DEXBitmap.h"
#include "imaging/DibObject.h"
#include "imaging/LargeImage.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// A picture with detail, so JPEG quality shows in the size: a gradient with a translucent square.
QImage TestPicture()
{
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 4) & 0xFF, (y * 5) & 0xFF, (x * y) & 0xFF));
    QPainter painter(&image);
    // Source mode stores the half-transparent blue as it is. The default mode would blend it into
    // the opaque gradient and leave the PNG round trip no alpha to prove.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(8, 8, 16, 16, QColor(0, 0, 255, 128));
    return image;
}

} // namespace

TEST(BitmapCodecs, PngKeepsEveryPixelWithItsAlpha)
{
    const QImage picture = TestPicture();
    const QByteArray png = BitmapToPngStream(picture);
    ASSERT_FALSE(png.isEmpty());
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(PngStreamSize(picture), png.size());
    // QImage equality also compares the pixel format, so the decoded picture is brought to the
    // premultiplied format of the original first.
    const QImage back = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(back, picture);
}

TEST(BitmapCodecs, JpegFollowsItsQuality)
{
    const QImage picture = TestPicture();
    const QByteArray low = BitmapToJpegStream(picture, 10);
    const QByteArray high = BitmapToJpegStream(picture, 95);
    ASSERT_FALSE(low.isEmpty());
    EXPECT_TRUE(high.startsWith("\xFF\xD8\xFF"));
    EXPECT_LT(low.size(), high.size());
    EXPECT_EQ(JpegStreamSize(picture, 95), high.size());
    EXPECT_EQ(BitmapToJpegStream(picture, 5000), BitmapToJpegStream(picture, 100)) << "qualities above 100 are 100";

    const QImage back = QImage::fromData(high, "JPG");
    ASSERT_EQ(back.size(), picture.size());
    // (40, 30) lies outside the translucent square, which ends at column and row 23. The original
    // there has red 40 * 4 = 160 and green 30 * 5 = 150; the tolerance of 12 allows for lossy
    // coding.
    const QColor c = back.pixelColor(40, 30);
    const QColor e = picture.pixelColor(40, 30);
    EXPECT_NEAR(c.red(), e.red(), 12);
    EXPECT_NEAR(c.green(), e.green(), 12);
}

TEST(BitmapCodecs, NullBitmapGivesNothing)
{
    const QImage none;
    EXPECT_TRUE(BitmapToPngStream(none).isEmpty());
    EXPECT_TRUE(BitmapToJpegStream(none, 80).isEmpty());
    EXPECT_EQ(PngStreamSize(none), 0);
    EXPECT_EQ(JpegStreamSize(none, 80), 0);
}

namespace {

// A PNG whose header claims width x height, followed by a few bytes of pixel data.
QByteArray PngClaiming(quint32 width, quint32 height)
{
    // A PNG chunk holds a length, a four-letter type, the data and a CRC. The length counts the
    // data alone, while the CRC covers type and data. QDataStream writes integers big-endian by
    // default, the order PNG needs.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray c;
        QDataStream out(&c, QIODevice::WriteOnly);
        out << quint32(data.size());
        const QByteArray body = QByteArray(type, 4) + data;
        out.writeRawData(body.constData(), int(body.size()));
        out << quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
        return c;
    };
    QByteArray header;
    QDataStream h(&header, QIODevice::WriteOnly);
    h << width << height << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    // qCompress puts a four-byte length before the zlib data, which mid(4) drops. The 64 bytes
    // inside fall far short of one row: at width 8000 an RGBA row takes 8000 * 4 + 1 = 32001
    // bytes.
    const QByteArray pixels = qCompress(QByteArray(64, '\0')).mid(4); // a zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels) + chunk("IEND", {});
}

} // namespace

// Every way a picture file is loaded goes through the one decoder and its limits.
TEST(BitmapCodecs, PictureFilesWithHugeHeadersAreRefusedByEveryLoader)
{
    QTemporaryDir dir;
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString good = put(u"small.png"_qs, BitmapToPngStream(TestPicture()));
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        { "60000 x 60000", put(u"huge.png"_qs, PngClaiming(60000, 60000)) },
        { "60000 x 60000 named .jpg", put(u"huge.jpg"_qs, PngClaiming(60000, 60000)) },
        // Under Qt's own allocation limit, so only the check against the data's length stops it.
        { "8000 x 8000", put(u"large.png"_qs, PngClaiming(8000, 8000)) },
    };
    // At four bytes a pixel 60000 x 60000 comes to 14.4 GB, while 8000 x 8000 is 256,000,000
    // bytes, about 244 MiB.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DecodeImageFile(c.path).isNull());
        TDibObject dib;
        EXPECT_FALSE(dib.LoadFromFile(c.path));
        TLargeImage large(1024);
        EXPECT_FALSE(large.AddBitmapFromFile(c.path, true));
        TDEXBitmap dex;
        EXPECT_FALSE(dex.LoadFromAnyFile(c.path));
    }
    // The same loaders take a small valid file, so the refusals above come from the headers and
    // not from a loader that fails on everything.
    TDibObject dib;
    EXPECT_TRUE(dib.LoadFromFile(good));
    EXPECT_EQ(dib.Width(), 64);
    TLargeImage large(1024);
    EXPECT_TRUE(large.AddBitmapFromFile(good, true));
    TDEXBitmap dex;
    EXPECT_TRUE(dex.LoadFromAnyFile(good));
}

// Downloaded covers are saved under ".jpg" whatever they hold; the suffix is only a hint.
TEST(BitmapCodecs, PictureUnderAnotherFormatsSuffixStillDecodes)
{
    QTemporaryDir dir;
    const QImage picture = TestPicture();
    QByteArray bmp;
    {
        QBuffer out(&bmp);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && picture.save(&out, "BMP"));
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        QString file;
    };
    const Case cases[] = {
        { "PNG as .jpg", BitmapToPngStream(picture), u"cover.jpg"_qs },
        { "JPEG as .png", BitmapToJpegStream(picture, 80), u"cover.png"_qs },
        { "BMP as .gif", bmp, u"thumb.gif"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath(c.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // JPEG changes pixel values, so the size is what the three formats can all be checked by.
        EXPECT_EQ(DecodeImageFile(f.fileName()).size(), picture.size());
        const QByteArray suffix = QFileInfo(c.file).suffix().toLatin1();
        EXPECT_EQ(DecodeImageData(std::as_bytes(std::span(c.bytes.constData(), std::size_t(c.bytes.size()))), suffix.constData()).size(),
            picture.size());
    }
    EXPECT_TRUE(DecodeImageFile(dir.filePath(u"none.jpg"_qs)).isNull());
}

TEST(BitmapCodecs, AWholeDecodeRefusesAPictureCutShort)
{
    const QImage picture = TestPicture();
    const QByteArray jpeg = BitmapToJpegStream(picture, 80);
    const QByteArray png = BitmapToPngStream(picture);
    // Qt writes no GIF; a one-pixel GIF by hand, its trailer last.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
    const auto decode = [](const QByteArray& b) {
        return DecodeWholeImageData(std::as_bytes(std::span(b.constData(), std::size_t(b.size()))));
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool whole;
    };
    // A JPEG ends in a two-byte marker, so losing one byte leaves it unfinished, while zeros after
    // the marker do no harm. The PNG end chunk has no data and takes 12 bytes: length, type and
    // CRC at four each.
    const Case cases[] = {
        { "a whole JPEG", jpeg, true },
        { "a JPEG padded with zeros", jpeg + QByteArray(16, '\0'), true },
        { "half a JPEG", jpeg.left(jpeg.size() / 2), false },
        { "a JPEG without its last byte", jpeg.chopped(1), false },
        { "a whole PNG", png, true },
        { "half a PNG", png.left(png.size() / 2), false },
        { "a PNG without its end chunk", png.chopped(12), false },
        { "a whole GIF", gif, true },
        { "a GIF without its trailer", gif.chopped(1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!decode(c.bytes).isNull(), c.whole);
    }
    // What the plain decode takes of a cut JPEG, the whole decode does not.
    EXPECT_FALSE(DecodeImageData(std::as_bytes(std::span(jpeg.constData(), std::size_t(jpeg.size() / 2)))).isNull());
}
