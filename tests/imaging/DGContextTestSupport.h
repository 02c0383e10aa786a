#pragma once
// Pictures and comparisons shared by the drawing-context tests.

#include "imaging/DGContext.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace dgtest {

constexpr QRgb kClear = 0;

// Every pixel tells where it came from: red = 10 + 20x, green = 10 + 20y.
inline QImage Coded(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(10 + 20 * x, 10 + 20 * y, 200));
    return image;
}

// Each column one colour from top to bottom, so stretching a column vertically changes nothing.
inline QImage Striped(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(10 + 20 * x, 90, 30));
    return image;
}

inline QImage Filled(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

inline std::unique_ptr<TDibObject> Dib(const QImage& image)
{
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    return dib;
}

// The pixel a plain copy of src at (ox, oy) leaves at (x, y) of a transparent target.
inline QRgb Expected(const QImage& src, int ox, int oy, int x, int y)
{
    const QPoint p(x - ox, y - oy);
    return src.rect().contains(p) ? src.pixel(p) : kClear;
}

inline void SaveShot(const QImage& image, const char* name)
{
    const QString folder = qEnvironmentVariable("KY_TEST_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(QStringLiteral("DGContext-%1.png").arg(QLatin1String(name))));
}

inline void ExpectSame(const QImage& a, const QImage& b, int tolerance = 0)
{
    ASSERT_EQ(a.size(), b.size());
    int bad = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
            if (d > tolerance && ++bad <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << p << " vs " << q;
        }
}

// The bitmap as drawn, with the canvas closed.
inline QImage Shot(TDGDibContext& ctx)
{
    ctx.EndScene();
    return ctx.Bitmap()->copy();
}

} // namespace dgtest
