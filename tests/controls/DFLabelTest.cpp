// The two labels on screen: TDFLabel's bitmap-font text by alignment, wrap, style and colour at
// the screen's scale, its fallback to the platform's text layout; TFxLabel's format text in its
// surface (styles, special colours, vertical place of wrapped text), its measuring and its text
// scale. Glyph blocks of a generated fixed-width face make every place arithmetic.
#include "controls/DFLabel.h"
#include "controls/FxLabel.h"

#include "DFLabelTestSupport.h"
#include "UiTestSupport.h"

#include "imaging/DibCanvas.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace label_test;

namespace {

// A white window; the label under test sits at (10, 10).
class LabelOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(300, 200);
        Host.setAutoFillBackground(true);
        QPalette pal = Host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        Host.setPalette(pal);
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    QImage Shot(const char* name)
    {
        QApplication::processEvents();
        const QImage shot = Host.grab().toImage();
        SaveShot(shot, QString::fromLatin1(name));
        return shot;
    }
    // The device pixels of rows top ... top + h and columns left ... left + w, logical units
    // from the label's origin.
    static QRect Band(const QImage& shot, double left, double top, double w, double h)
    {
        const double d = shot.devicePixelRatio();
        return QRect(int(std::lround((10 + left) * d)), int(std::lround((10 + top) * d)), int(std::lround(w * d)),
            int(std::lround(h * d)));
    }

    TLabelFonts Fonts;
    QWidget Host;
};

std::vector<int> Scaled(const std::vector<int>& logical, double d, int origin)
{
    std::vector<int> v;
    for (int x : logical)
        v.push_back(int(std::lround((origin + x) * d)));
    return v;
}

} // namespace

TEST_F(LabelOnScreen, DFLabelDrawsInTheBitmapFont)
{
    struct TLine {
        int top; // of the line's cell, logical units from the label's top
        std::vector<int> starts;
    };
    struct Case {
        const char* name;
        const char16_t* text;
        bool bold;
        bool wrap;
        TTextAlign h, v;
        float width;
        std::vector<TLine> lines;
    };
    // The label is 40 high; a line is 14 and a glyph 6 (bold 8).
    const Case cases[] = {
        { "leading, centred down", u"abc", false, false, TTextAlign::Leading, TTextAlign::Center, 120,
            { { 13, Every(0, 6, 3) } } },
        { "centred across, top", u"abc", false, false, TTextAlign::Center, TTextAlign::Leading, 120,
            { { 0, Every(51, 6, 3) } } },
        { "trailing both ways", u"abc", false, false, TTextAlign::Trailing, TTextAlign::Trailing, 120,
            { { 26, Every(102, 6, 3) } } },
        { "bold", u"abc", true, false, TTextAlign::Leading, TTextAlign::Leading, 120, { { 0, Every(0, 8, 3) } } },
        // "aaa bbb " fills 48 of 50; wrapped lines start at the top.
        { "word wrap", u"aaa bbb ccc", false, true, TTextAlign::Leading, TTextAlign::Center, 50,
            { { 0, { 0, 6, 12, 24, 30, 36 } }, { 14, Every(0, 6, 3) } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = std::make_unique<TDFLabel>(&Host);
        label->SetBounds(10, 10, c.width, 40);
        label->SetFont(Face(10, c.bold));
        label->SetText(QString::fromUtf16(c.text));
        label->SetWordWrap(c.wrap);
        label->SetTextAlign(c.h);
        label->SetVertTextAlign(c.v);
        label->show();
        ASSERT_NE(label->DibFont(), nullptr);
        const QImage shot = Shot("dflabel");
        const double d = shot.devicePixelRatio();
        int covered = 0;
        for (const TLine& line : c.lines) {
            const TInk ink = ReadInk(shot, Band(shot, 0, line.top, c.width, kCellH));
            EXPECT_EQ(ink.Starts, Scaled(line.starts, d, 10));
            EXPECT_EQ(ink.Top, int(std::lround((10 + line.top + kInkTop) * d)));
            covered = line.top + kCellH;
        }
        EXPECT_EQ(ReadInk(shot, Band(shot, 0, covered, c.width, 40 - covered)).Top, -1);
    }
}

// A screen of scale above 1 gets the face of twice the point size, drawn back at half scale so
// that the label keeps its logical size (the run under QT_SCALE_FACTOR=2 or 1.5 shows it).
TEST_F(LabelOnScreen, DFLabelBuildsItsFontForTheScreenScale)
{
    TDFLabel label(&Host);
    const float screen = GlobalScreenScale();
    EXPECT_FLOAT_EQ(label.Scale(), screen > 1.0f ? 2.0f : screen);
    label.SetFont(Face(10));
    ASSERT_NE(label.DibFont(), nullptr);
    EXPECT_EQ(label.DibFont()->FontInfo.dfiSize, int(10 * label.Scale()));
    // Bitmap fonts come in whole sizes: 10.6 points at scale 1 asks for 10.
    QFont f = Face(10);
    f.setPointSizeF(10.6);
    label.SetFont(f);
    EXPECT_EQ(label.DibFont()->FontInfo.dfiSize, int(10.6 * label.Scale()));
}

TEST_F(LabelOnScreen, DFLabelColour)
{
    TDFLabel label(&Host);
    label.SetBounds(10, 10, 120, 20);
    label.SetFont(Face(10));
    label.SetFontColor(0x0000FF); // stored RGB: red
    label.SetText(QStringLiteral("ab"));
    label.show();
    const QImage shot = Shot("dflabel-red");
    const double d = shot.devicePixelRatio();
    const QColor ink = shot.pixelColor(int(std::lround((10 + 2) * d)), int(std::lround((10 + 3 + 5) * d)));
    EXPECT_GT(ink.red(), 200);
    EXPECT_LT(ink.green(), 60);
    EXPECT_LT(ink.blue(), 60);
}

// Without a bitmap face for the family the label draws with the platform's text layout.
TEST_F(LabelOnScreen, DFLabelFallsBackToTheTextLayout)
{
    struct Case {
        const char* name;
        TTextAlign h;
        bool leftInked, rightInked;
    };
    const Case cases[] = {
        { "leading", TTextAlign::Leading, true, false },
        { "trailing", TTextAlign::Trailing, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = std::make_unique<TDFLabel>(&Host);
        label->SetBounds(10, 10, 200, 30);
        QFont f(QStringLiteral("No Such Face"));
        f.setPointSizeF(10);
        label->SetFont(f);
        label->SetTextAlign(c.h);
        label->SetText(QStringLiteral("Hello"));
        label->show();
        EXPECT_EQ(label->DibFont(), nullptr);
        const QImage shot = Shot("dflabel-layout");
        EXPECT_EQ(ReadInk(shot, Band(shot, 0, 0, 100, 30)).Top >= 0, c.leftInked);
        EXPECT_EQ(ReadInk(shot, Band(shot, 100, 0, 100, 30)).Top >= 0, c.rightInked);
    }
}

// TFxLabel draws into its surface at the surface's scale (2 device pixels a unit), where the
// face of size 20 has 12-pixel cells (bold 16) with 10-pixel ink (bold 14), 28 rows high.
class FxLabelOnScreen : public LabelOnScreen {
protected:
    std::unique_ptr<TFxLabel> Make(float w, float h, const QString& text)
    {
        auto label = std::make_unique<TFxLabel>(&Host);
        label->SetBounds(10, 10, w, h);
        label->SetUseDibFont(true);
        label->SetFont(Face(10));
        label->SetText(text);
        label->show();
        QApplication::processEvents();
        return label;
    }
    static const QImage& Bitmap(const TFxLabel& label) { return *label.Surface().Bitmap(); }
};

TEST_F(FxLabelOnScreen, BoldCodeWithoutWrap)
{
    auto label = Make(120, 20, QStringLiteral("~BResult: ~bx"));
    label->SetWordWrap(false);
    const QImage& b = Bitmap(*label);
    SaveShot(b, QStringLiteral("fxlabel-bold-surface"));
    ASSERT_EQ(b.size(), QSize(240, 40));
    const TInk ink = ReadInk(b, QRect(0, 0, 240, 40));
    // Seven bold glyphs and a bold space, then a regular "x"; the line centred in 40 rows.
    std::vector<int> starts = Every(0, 16, 7);
    starts.push_back(128);
    EXPECT_EQ(ink.Starts, starts);
    EXPECT_EQ(ink.Widths, (std::vector<int> { 14, 14, 14, 14, 14, 14, 14, 10 }));
    EXPECT_EQ(ink.Top, 6 + 2 * kInkTop);
    // Stretched onto the control: ink where the text is, none past it.
    const QImage shot = Shot("fxlabel-bold");
    EXPECT_GE(ReadInk(shot, Band(shot, 0, 0, 68, 20)).Top, 0);
    EXPECT_EQ(ReadInk(shot, Band(shot, 70, 0, 50, 20)).Top, -1);
}

TEST_F(FxLabelOnScreen, WrappedTextPlacedDown)
{
    struct Case {
        const char* name;
        TTextAlign v;
        int top; // of the first line, logical units
    };
    // 60 high; "aaa bbb ccc" wraps into two lines of 14 in a width of 60.
    const Case cases[] = {
        { "leading", TTextAlign::Leading, 0 },
        { "centre", TTextAlign::Center, 16 },
        { "trailing: the last line on the bottom edge", TTextAlign::Trailing, 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = Make(60, 60, QStringLiteral("aaa bbb ccc"));
        label->SetVertTextAlign(c.v);
        const QImage& b = Bitmap(*label);
        const TInk first = ReadInk(b, QRect(0, 2 * c.top, 120, 28));
        const TInk second = ReadInk(b, QRect(0, 2 * (c.top + kCellH), 120, 28));
        EXPECT_EQ(first.Starts, (std::vector<int> { 0, 12, 24, 48, 60, 72 }));
        EXPECT_EQ(second.Starts, Every(0, 12, 3));
        EXPECT_EQ(first.Top, 2 * (c.top + kInkTop));
        EXPECT_EQ(second.Bottom, 2 * (c.top + kCellH + kInkBottom) + 1);
        EXPECT_EQ(ReadInk(b, QRect(0, 0, 120, 2 * c.top)).Top, -1);
    }
}

TEST_F(FxLabelOnScreen, SpecialColours)
{
    auto label = Make(120, 20, QString());
    label->SetWordWrap(false);
    label->SetFontColor(0xFF0000); // blue
    label->SetMColor(0x00FF00);    // green
    label->SetNColor(0x0000FF);    // red
    label->SetText(QStringLiteral("a~Mb~m~Nc~n"));
    const QImage& b = Bitmap(*label);
    const TInk ink = ReadInk(b, QRect(0, 0, 240, 40));
    ASSERT_EQ(ink.Starts.size(), 3u);
    const auto colourAt = [&](int i) { return b.pixelColor(ink.Starts[std::size_t(i)] + 2, 20); };
    EXPECT_EQ(colourAt(0), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(1), QColor(0, 255, 0));
    EXPECT_EQ(colourAt(2), QColor(255, 0, 0));
}

TEST_F(FxLabelOnScreen, GetTextSize)
{
    struct Case {
        const char* name;
        const char16_t* text;
        bool wrap;
        QSizeF size;
    };
    // In a width of 40: "aaa ", "bbbbb ", "c"; a line's width counts the space that ends it.
    const Case cases[] = {
        { "empty", u"", true, QSizeF(0, 0) },
        { "wrapped: widest line, all lines", u"aaa bbbbb c", true, QSizeF(36, 42) },
        { "one line", u"aaa bbbbb c", false, QSizeF(66, 14) },
        { "bold counts", u"~Baa~b a", false, QSizeF(28, 14) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = Make(40, 20, QString::fromUtf16(c.text));
        label->SetWordWrap(c.wrap);
        EXPECT_EQ(label->GetTextSize(), c.size);
    }
}

TEST_F(FxLabelOnScreen, TextScaleNarrowsTheText)
{
    struct Case {
        float value, stored;
        int surfaceWidth;
    };
    const Case cases[] = { { 0.05f, 0.1f, 2400 }, { 2.0f, 1.0f, 240 }, { 0.5f, 0.5f, 480 } };
    auto label = Make(120, 20, QStringLiteral("aaaa"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        label->SetTextScale(c.value);
        EXPECT_FLOAT_EQ(label->TextScale(), c.stored);
        EXPECT_EQ(label->Surface().CanvasWidth(), c.surfaceWidth);
        EXPECT_EQ(label->Surface().CanvasHeight(), 40);
    }
    // At 0.5 the four glyphs (24 units) take 12 units of the control.
    const QImage shot = Shot("fxlabel-text-scale");
    const TInk ink = ReadInk(shot, Band(shot, 0, 0, 120, 20));
    ASSERT_FALSE(ink.Starts.empty());
    const double d = shot.devicePixelRatio();
    const int right = ink.Starts.back() + ink.Widths.back();
    EXPECT_NEAR(right / d - 10, 11.5, 1.0);
}

// Without a surface kept, the text is drawn straight where the surface's pixels fall one to one
// on the screen's, and through a surface drawn at the paint elsewhere: either way as with one.
TEST_F(FxLabelOnScreen, WithoutASurfaceTheTextLooksTheSame)
{
    const double dpr = Host.devicePixelRatioF();
    for (const float surfaceScale : { float(dpr), 2.0f * float(dpr) }) {
        SCOPED_TRACE(surfaceScale);
        auto label = Make(120, 40, QStringLiteral("~BResult:~b aaa ~Mbbb~m ccc"));
        label->SetSurfaceScale(surfaceScale);
        const QImage kept = Shot("fxlabel-kept");
        label->SetKeepSurface(false);
        const QImage straight = Shot("fxlabel-straight");
        ASSERT_EQ(kept.size(), straight.size());
        int worst = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x)
                for (int shift : { 0, 8, 16, 24 })
                    worst = std::max(worst, std::abs(int((kept.pixel(x, y) >> shift) & 0xFF)
                                                - int((straight.pixel(x, y) >> shift) & 0xFF)));
        EXPECT_LE(worst, 1);
        EXPECT_GE(ReadInk(straight, Band(straight, 0, 0, 60, 40)).Top, 0) << "the text is there";
    }
}
