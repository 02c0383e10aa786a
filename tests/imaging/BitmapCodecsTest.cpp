#include "imaging/BitmapCodecs.h"

#include <QImage>
#include <QPainter>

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
