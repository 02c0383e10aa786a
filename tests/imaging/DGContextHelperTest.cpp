/*
 * Checks the gradient mask's arithmetic and the TDGCanvasHelper routines that draw frames, stacked
 * lines, underlines, strikeouts and zigzags. The drawing tests share one path: paint with an
 * antialiased QPainter on a transparent QImage, end the painter, then read pixels back. Most
 * compare the rows inked in one column with a list worked out from the line positions, so a shift
 * of half a pixel shows up as an extra or a missing row.
 */
#include "imaging/DGContext.h"

#include "DGContextTestSupport.h"

#include <cmath>
#include <vector>

using namespace dgtest;

// ---------------------------------------------------------------------------------------------
// Gradient mask

TEST(GradientMask, GetValueClampsAndInterpolates)
{
    TGradientMask m;
    EXPECT_EQ(m.StartValue, 1.0f);
    EXPECT_EQ(m.EndValue, 0.0f);
    EXPECT_EQ(m.MinPos, 0.0f);
    EXPECT_EQ(m.MaxPos, 1.0f);
    m.StartValue = 0.2f;
    m.EndValue = 0.8f;
    m.MinPos = 0.25f;
    m.MaxPos = 0.75f;
    struct Case {
        float i, want;
    };
    // Positions outside MinPos to MaxPos clamp to the end values. Halfway, (0.5 - 0.25) / 0.5 =
    // 0.5, so the value is 0.2 + 0.5 * 0.6 = 0.5.
    for (const Case c : { Case { -5, 0.2f }, Case { 0.25f, 0.2f }, Case { 0.5f, 0.5f }, Case { 0.75f, 0.8f },
             Case { 9, 0.8f } })
        EXPECT_NEAR(m.GetValue(c.i), c.want, 1e-6) << c.i;

    // An empty or reversed range gives one of its ends, never a division by zero.
    TGradientMask flat;
    flat.MinPos = flat.MaxPos = 0.5f;
    // At the shared position the start value wins; anything above it gets the end value.
    EXPECT_EQ(flat.GetValue(0.5f), 1.0f);
    EXPECT_EQ(flat.GetValue(0.6f), 0.0f);
    TGradientMask reversed;
    reversed.MinPos = 1.0f;
    reversed.MaxPos = 0.0f;
    // Only NaN is ruled out here; which end a reversed range yields is left open.
    EXPECT_FALSE(std::isnan(reversed.GetValue(0.5f)));

    TGradientMask copy;
    copy.Assign(&m);
    EXPECT_EQ(copy.MinPos, 0.25f);
    EXPECT_EQ(copy.EndValue, 0.8f);
    // Assigning null must keep the earlier values: MaxPos stays 0.75 and does not fall back to the
    // default 1.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.MaxPos, 0.75f);
}

// ---------------------------------------------------------------------------------------------
// Canvas routines

namespace {

// Rows that any pixel of column x touches, with its summed alpha.
std::vector<int> InkedRows(const QImage& image, int x)
{
    // Any alpha above 0 counts, so a half-covered antialiased edge is listed as a row of its own.
    // The rows come out in ascending order, which the vector comparisons rely on.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(x, y)) > 0)
            rows.push_back(y);
    return rows;
}

int InkOfRow(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

} // namespace

TEST(DGCanvasHelper, FrameLinesNestInwards)
{
    QImage image = Filled(10, 10, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen gives the colour, but its width of 5 must not show: the expected ring is 2 pixels
    // wide.
    p.setPen(QPen(Qt::red, 5));
    TDGCanvasHelper::DrawFrameLines(p, QRectF(1, 1, 8, 8), 2, 1.0f);
    p.end();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The rectangle covers pixels 1 to 8; two nested lines take 1 and 2 on one side, 7 and
            // 8 on the other, and leave 3 to 6 clear.
            const bool ring = x >= 1 && x <= 8 && y >= 1 && y <= 8 && (x < 3 || y < 3 || x > 6 || y > 6);
            EXPECT_EQ(image.pixel(x, y), ring ? qRgb(255, 0, 0) : kClear) << x << "," << y;
        }
}

TEST(DGCanvasHelper, StackedLinesAreOneDevicePixelApart)
{
    QImage image = Filled(20, 20, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    // Scale 2: line i at (3 + 0.5) * 2 + i + 0.5 = 7.5 + i, from x 2 to 16.5.
    TDGCanvasHelper::DrawStackedLines(p, 1, 3, 8, 3, 100, 2);
    p.end();
    // Centres at 7.5, 8.5 and 9.5 with a pen 1 wide fill rows 7, 8 and 9 exactly, hence full
    // alpha. The scale moves the lines but does not spread them.
    EXPECT_EQ(InkedRows(image, 5), (std::vector<int> { 7, 8, 9 }));
    EXPECT_EQ(InkOfRow(image, 5, 8), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 8)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, 8)), 255);
    // The line ends at 16.5, so pixel 16 is half covered: about 128 of 255.
    EXPECT_NEAR(qAlpha(image.pixel(16, 8)), 128, 2);
}

TEST(DGCanvasHelper, TextUnderlineStyles)
{
    // y 0, baseline 7.5, offset 0: u = 7.5, so line i lies on row 8 + i (scale 1 adds 1).
    struct Case {
        int style;
        int thickness;
        std::vector<int> rows;
    };
    // Style 2 still draws its line at thickness 0. Styles 3 and 4 give two bands: rows 8, 9 and
    // 11, 12 leave one row free, rows 8, 9 and 12, 13 leave two.
    const Case cases[] = {
        { 1, 1, { 8, 9 } },
        { 2, 1, { 8 } },
        { 2, 0, { 8 } },
        { 3, 1, { 8, 9, 11, 12 } },
        { 4, 2, { 8, 9, 12, 13 } },
        { 6, 2, { 8, 9 } },
        { 15, 1, { 8 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QImage image = Filled(40, 20, Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        TDGCanvasHelper::DrawTextUnderline(p, 2, 0, 30, 7.5f, c.style, 0, c.thickness, 0x0000FF, 100);
        p.end();
        EXPECT_EQ(InkedRows(image, 3), c.rows);
        // Colours are passed with red in the lowest byte, so 0x0000FF must arrive as red. Reading
        // rows[0] needs a non-empty list in each case above.
        EXPECT_EQ(image.pixel(3, c.rows[0]), qRgb(255, 0, 0));
    }
    // Styles 5, 7, 9, 11 take the thickness as it is: 0 draws no line.
    QImage image = Filled(40, 20, Qt::transparent);
    QPainter p(&image);
    TDGCanvasHelper::DrawTextUnderline(p, 2, 0, 30, 7.5f, 7, 0, 0, 0x0000FF, 100);
    p.end();
    EXPECT_EQ(image, Filled(40, 20, Qt::transparent));
}

TEST(DGCanvasHelper, DashedUnderlinesLeaveGaps)
{
    for (int style : { 5, 7, 9, 11 }) {
        SCOPED_TRACE(style);
        QImage image = Filled(60, 12, Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        TDGCanvasHelper::DrawTextUnderline(p, 0, 0, 60, 3.5f, style, 0, 1, 0, 100);
        p.end();
        int inked = 0;
        for (int x = 0; x < 58; ++x)
            inked += qAlpha(image.pixel(x, 4)) > 128;
        // A solid line would ink all 58 columns counted and no line none, so both bounds together
        // demand dashes with gaps.
        EXPECT_GT(inked, 10);
        EXPECT_LT(inked, 50);
    }
}

TEST(DGCanvasHelper, ZigzagStaysWithinItsAmplitude)
{
    QImage image = Filled(40, 20, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    TDGCanvasHelper::DrawZigzagLine(p, 2, 9.5f, 26, 2, 100, 1); // peaks at y 8, valleys at y 12
    TDGCanvasHelper::DrawZigzagLine(p, 30, 9.5f, 20, 2, 100, 1); // backwards: nothing
    p.end();
    SaveShot(image, "Zigzag");
    // One pixel of slack around peaks, valleys and ends allows for the pen's width and
    // antialiasing. Ink from the backwards call near x 30 would fail the x > 28 part.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (y < 7 || y > 13 || x < 1 || x > 28) {
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
            }
    EXPECT_GT(qAlpha(image.pixel(5, 8)), 100);  // a peak at v + 3 = 5
    EXPECT_GT(qAlpha(image.pixel(8, 11)), 100); // down to the valley at v + 6 = 8
}

TEST(DGCanvasHelper, StrikeoutStyles)
{
    struct Case {
        int style;
        int thickness;
        std::vector<int> rows;
    };
    // y 0.5, baseline 13 (13 div 2 = 6), offset 0: y0 = 6.5; a line at y0 lies on row 7.
    const Case cases[] = {
        { 1, 1, { 7 } },
        { 1, 2, { 7, 8 } },
        { 2, 2, { 5, 6, 9, 10 } },
        { 0, 1, {} },
        { 3, 1, {} },
    };
    // Styles 0 and 3 must draw nothing, so their lists are empty. Style 2 puts its bands above and
    // below rows 7 and 8, where style 1 of the same thickness lies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QImage image = Filled(40, 20, Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        TDGCanvasHelper::DrawTextStrikeout(p, 2, 0.5f, 30, 13, c.style, 0, c.thickness, 0xFF0000, 100);
        p.end();
        EXPECT_EQ(InkedRows(image, 3), c.rows);
    }
}

TEST(DGCanvasHelper, UnderlineSampleIsCentredAndScaled)
{
    struct Case {
        int style;
        std::vector<int> rows;
    };
    // Rect (0, 0, 30 x 10) at scale 2: ym 5; a line lies at (5 + 0.5) * 2 + i + 0.5 = 11.5 + i
    // with the pen 2 wide.
    const Case cases[] = {
        { 2, { 10, 11, 12 } },
        { 1, { 10, 11, 12, 13 } },
        { 4, { 10, 11, 12, 14, 15, 16 } },
    };
    // A pen 2 wide centred at 11.5 spans 10.5 to 12.5 and so touches three rows, the outer two by
    // half. Style 1 adds a line at 12.5 and reaches row 13; in style 4 the second line is centred
    // at 15.5 and touches rows 14 to 16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QImage image = Filled(80, 40, Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        TDGCanvasHelper::DrawUnderlineSample(p, QRect(0, 0, 30, 10), c.style, 0x00FF00, 2);
        p.end();
        EXPECT_EQ(InkedRows(image, 20), c.rows);
        EXPECT_EQ(qAlpha(image.pixel(7, 11)), 0); // starts at (0 + 4) * 2 = 8
        EXPECT_EQ(qAlpha(image.pixel(53, 11)), 0); // ends at (30 - 4) * 2 + 0.5
    }
}
