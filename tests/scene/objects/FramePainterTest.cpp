/*
 * Draws one filled frame at a time onto a small transparent image and checks single pixels of the
 * result. Every case goes through paint(), which returns the image together with the pen's width
 * after the call, since DrawFilledFrame may change the pen it is given. The first test runs a
 * table of square frames; the second takes rounded ones and also looks at the pen.
 */
#include "scene/objects/FramePainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Both colours are opaque, so they come back from the premultiplied image unchanged and can be
// compared exactly.
constexpr QRgb kFill = 0xFF0000FF;
constexpr QRgb kBorder = 0xFFFF0000;

struct TPainted {
    QImage Image;
    double StrokeAfter { 0 };
};

TPainted paint(const QRectF& r, bool doFill, int border, int round, double strokeWidth = 1)
{
    TPainted out;
    out.Image = QImage(30, 24, QImage::Format_ARGB32_Premultiplied);
    out.Image.fill(Qt::transparent);
    QBrush fill { QColor::fromRgba(kFill) };
    QPen stroke { QColor::fromRgba(kBorder) };
    stroke.setWidthF(strokeWidth);
    QPainter p(&out.Image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawFilledFrame(p, r, fill, stroke, doFill, border, round, AllCorners, 1.0f);
    out.StrokeAfter = stroke.widthF();
    return out;
}

// QRectF's four-number constructor takes a width and a height, so the edges go in as two corner
// points.
QRectF ltrb(double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); }

} // namespace

TEST(FramePainter, SquareFramesLieInsideAndSnapToPixels)
{
    struct Case {
        const char* name;
        QRectF rect;
        bool fill;
        int border;
        // An expected colour of 0 means the pixel is still transparent. In the first case the
        // edges round to 0, 1, 20 and 11, so the frame covers columns 0 to 19 and rows 1 to 10,
        // and a border of 2 leaves columns 2 to 17 and rows 3 to 8 for the fill.
        std::vector<std::pair<QPoint, QRgb>> pixels;
    } cases[] = {
        { "fill and border 2: border colour under, fill inside", ltrb(0.4, 0.6, 20.4, 10.6), true, 2,
            { { { 0, 1 }, kBorder }, { { 19, 10 }, kBorder }, { { 1, 5 }, kBorder }, { { 2, 3 }, kFill },
                { { 17, 8 }, kFill }, { { 18, 8 }, kBorder }, { { 20, 5 }, 0 }, { { 5, 0 }, 0 } } },
        { "border 3, no fill: three one-pixel outlines", ltrb(0, 0, 20, 10), false, 3,
            { { { 0, 5 }, kBorder }, { { 2, 5 }, kBorder }, { { 3, 5 }, 0 }, { { 17, 5 }, kBorder },
                { { 19, 5 }, kBorder }, { { 16, 5 }, 0 }, { { 10, 2 }, kBorder }, { { 10, 4 }, 0 } } },
        { "fill with a negative border paints nothing", ltrb(0, 0, 20, 10), true, -1, { { { 5, 5 }, 0 } } },
        { "no fill, no border", ltrb(0, 0, 20, 10), false, 0, { { { 0, 0 }, 0 }, { { 5, 5 }, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPainted p = paint(c.rect, c.fill, c.border, 0);
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(p.Image.pixel(at), colour) << at.x() << "," << at.y();
    }
}

TEST(FramePainter, ARoundedBorderWiderThanItsRectangleCollapsesToAStrip)
{
    const TPainted p = paint(ltrb(0, 0, 4, 20), true, 10, 3, 10);
    // The drawn outline is only 4 thick, yet the pen must still read 10 afterwards.
    EXPECT_EQ(p.StrokeAfter, 10);
    // No fill, an outline 4 thick (the smaller side) down the middle, 2 in from top and bottom.
    EXPECT_EQ(qAlpha(p.Image.pixel(2, 10)), 255);
    EXPECT_EQ(p.Image.pixel(2, 10) & 0xFFFFFF, kBorder & 0xFFFFFF);
    EXPECT_EQ(qAlpha(p.Image.pixel(6, 10)), 0);
    EXPECT_EQ(qAlpha(p.Image.pixel(2, 22)), 0);

    // An ordinary rounded frame: fill inside, corners cut, the stroke as it came.
    const TPainted r = paint(ltrb(0, 0, 20, 20), true, 2, 6, 1);
    EXPECT_EQ(r.StrokeAfter, 2); // set to the border size for the frame
    EXPECT_EQ(r.Image.pixel(10, 10), kFill);
    EXPECT_EQ(r.Image.pixel(10, 0), kBorder);
    EXPECT_EQ(qAlpha(r.Image.pixel(0, 0)), 0);
}
