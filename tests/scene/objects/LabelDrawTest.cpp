#include "LabelTestSupport.h"

#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"

using namespace labeltest;

namespace {

const QImage& imageOf(const TDGObjLabel& label)
{
    static const QImage none;
    return label.TextImage() && label.TextImage()->Image() ? *label.TextImage()->Image() : none;
}

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

bool anyInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

TEST(LabelLayout, AutoSizeFollowsTheText)
{
    // Glyph cells are 6 wide, lines 10 high; a fraction is its wider part + 6, then a space.
    struct Case {
        const char* name;
        QString text;
        bool wrap;
        bool fraction;
        int width;
        QSize expected;
    } cases[] = {
        { "one line", u"abc"_qs, false, false, 50, { 22, 14 } },
        { "wrapped: width kept, lines + 4", u"aaaa bbbb cccc"_qs, true, false, 40, { 40, 34 } },
        { "fraction line", u"1/2"_qs, false, true, 50, { 22, 20 } },
        { "fractions and a word on one line of 2 lines' height", u"1/2 and 3/4"_qs, true, true, 200, { 200, 20 } },
        { "no empty first line before a wide word", u"1/2 abc"_qs, true, true, 10, { 10, 30 } },
        { "a slash without fractions is text", u"1/2"_qs, false, false, 50, { 22, 14 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFontScene fs;
        TDGObjLabel* label = fs.AddLabel(c.text, 0, 0, c.width, 5);
        label->SetWrapText(c.wrap);
        label->SetUseFraction(c.fraction);
        label->SetAutoSize(true);
        EXPECT_EQ(QSize(label->Width(), label->Height()), c.expected);
    }
}

TEST(LabelLayout, FractionsStackAndThePlainWordSitsBetweenTheirLines)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"1/2 and 3/4"_qs, 0, 0, 200, 20);
    label->SetAlignment(0);
    label->SetUseFraction(true);
    label->SetWrapText(true);
    const QImage& image = imageOf(*label);
    ASSERT_FALSE(image.isNull());
    fixed_font::SaveShot(image, u"label-fraction"_qs);
    // "1" is centred over a bar 12 wide: its ink in columns 4 ... 7, rows 2 ... 7.
    EXPECT_GT(alphaAt(image, 5, 4), 200);
    EXPECT_EQ(alphaAt(image, 2, 4), 0);
    // The bar, LineWidth 2 thick, under the first line.
    EXPECT_GT(alphaAt(image, 1, 10), 200);
    EXPECT_GT(alphaAt(image, 1, 11), 200);
    EXPECT_EQ(alphaAt(image, 1, 12), 0);
    // The denominator one line and the bar lower.
    EXPECT_GT(alphaAt(image, 5, 15), 200);
    // "and" starts at 18, half a line (5) below the numerators' top: ink from row 7.
    EXPECT_EQ(alphaAt(image, 20, 4), 0);
    EXPECT_GT(alphaAt(image, 20, 8), 200);
    EXPECT_GT(alphaAt(image, 20, 12), 200);
}

TEST(LabelLayout, AlignmentPlacesTheText)
{
    // "ab" is 12 wide and 10 high in a 60 x 30 box; the ink of "a" is columns 1 ... 4 and rows
    // 2 ... 7 of its place.
    struct Case {
        int align, valign;
        QPoint inkOfA;
    } cases[] = {
        { 0, 0, { 1, 2 } }, { 1, 0, { 25, 2 } }, { 2, 0, { 49, 2 } }, { 7, 0, { 25, 2 } },
        { 0, 1, { 1, 12 } }, { 0, 2, { 1, 22 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.align << "/" << c.valign);
        TFontScene fs;
        TDGObjLabel* label = fs.AddLabel(u"ab"_qs, 0, 0, 60, 30);
        label->SetWrapText(true);
        label->SetAlignment(c.align);
        label->SetVerticalAlign(c.valign);
        const QImage& image = imageOf(*label);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(alphaAt(image, c.inkOfA.x(), c.inkOfA.y()), 200);
        EXPECT_EQ(alphaAt(image, c.inkOfA.x() - 1, c.inkOfA.y()), 0);
        EXPECT_EQ(alphaAt(image, c.inkOfA.x(), c.inkOfA.y() - 1), 0);
    }
}

TEST(LabelDrawing, BoxTextBorderAndHotColour)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"aaaaaaaaaa"_qs, 10, 5, 80, 20);
    label->SetAlignment(0);
    label->SetFill(true);
    label->SetFillColor(0x0000FF);
    label->SetBorderSize(2);
    label->SetBorderColor(0xFFFFFF);
    label->SetFontColor(0x00FF00);
    label->SetSelColor(0xFF0000);
    const QImage& image = imageOf(*label);
    ASSERT_FALSE(image.isNull());
    fixed_font::SaveShot(image, u"label-box"_qs);
    EXPECT_EQ(image.pixel(8, 4), Shown(0x00FF00));  // ink of the second glyph
    EXPECT_EQ(image.pixel(40, 12), Shown(0x0000FF)); // fill under the text line
    EXPECT_EQ(image.pixel(0, 10), Shown(0xFFFFFF));  // two border columns on each side
    EXPECT_EQ(image.pixel(1, 10), Shown(0xFFFFFF));
    EXPECT_EQ(image.pixel(78, 10), Shown(0xFFFFFF));
    EXPECT_EQ(image.pixel(2, 12), Shown(0x0000FF));
    EXPECT_EQ(alphaAt(image, 79, 10), 0); // the box is (0, 0, Width-1, Height-1)

    label->SetOutline(true);
    label->SetOutlineColor(0xFF0000);
    EXPECT_EQ(image.pixel(6, 4), Shown(0xFF0000)); // the outline ring around the glyph
    EXPECT_EQ(image.pixel(8, 4), Shown(0x00FF00));
    label->SetOutline(false);

    label->SetSensitive(true);
    label->SetSelColor(0x00FFFF);
    label->SetMouseIn(true);
    EXPECT_EQ(image.pixel(8, 4), Shown(0x00FFFF));
    label->SetMouseIn(false);
    EXPECT_EQ(image.pixel(8, 4), Shown(0x00FF00));

    // Each frame draws the image at the label's place.
    TDGDibContext ctx(120, 40);
    label->Draw(&ctx);
    EXPECT_EQ(ctx.Bitmap()->pixel(18, 9), Shown(0x00FF00));
    EXPECT_EQ(ctx.Bitmap()->pixel(50, 17), Shown(0x0000FF));
    EXPECT_EQ(scenetest::AlphaOf(ctx, 5, 5), 0);
}

TEST(LabelDrawing, TurnedImageIsDrawnAboutItsCentre)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"a"_qs, 0, 0, 20, 10);
    label->SetAlignment(0);
    label->SetAngle(180);
    ASSERT_NE(label->TextImage(), nullptr); // a turned label leaves direct drawing
    TDGDibContext ctx(40, 20);
    label->Draw(&ctx);
    // The glyph's ink (1 ... 4, 2 ... 7) lands mirrored through the centre (10, 5).
    EXPECT_GT(scenetest::AlphaOf(ctx, 17, 5), 200);
    EXPECT_EQ(scenetest::AlphaOf(ctx, 2, 5), 0);
    EXPECT_TRUE(label->PtInObject(17, 5));
}

TEST(LabelDrawing, ShortBitmapTextsAreDrawnDirectlyAndNeedAFont)
{
    TFontScene fs;
    TDGObjLabel* nine = fs.AddLabel(u"123456789"_qs, 0, 0, 70, 14);
    TDGObjLabel* ten = fs.AddLabel(u"1234567890"_qs, 0, 20, 70, 14);
    nine->SetAlignment(0);
    EXPECT_EQ(nine->TextImage(), nullptr);
    EXPECT_NE(ten->TextImage(), nullptr);
    TDGDibContext ctx(80, 40);
    nine->Draw(&ctx);
    EXPECT_GT(scenetest::AlphaOf(ctx, 2, 4), 200);

    // Without the named font object and without a scene font a direct label draws nothing at
    // all, while one with an image still shows its box.
    TDGObjLabel* lost = fs.AddLabel(u"abc"_qs, 0, 0, 30, 14, u"Nowhere"_qs);
    TDGObjLabel* boxed = fs.AddLabel(u"abcdefghijk"_qs, 0, 0, 30, 14, u"Nowhere"_qs);
    for (TDGObjLabel* l : { lost, boxed }) {
        l->SetFill(true);
        l->BeforePlay();
    }
    TDGDibContext empty(40, 20);
    lost->Draw(&empty);
    EXPECT_FALSE(anyInk(*empty.Bitmap()));
    EXPECT_GT(alphaAt(imageOf(*boxed), 15, 12), 200);

    // The scene's own font stands in, taken when the scene starts.
    auto font = dibfont_test::MakeFixedFont();
    fs.Scene->SetDibFont(font.get());
    lost->BeforePlay();
    EXPECT_EQ(lost->DibFont(), font.get());
    lost->Draw(&empty);
    EXPECT_GT(scenetest::AlphaOf(empty, 2, 12), 200); // the box
    fs.Scene->SetDibFont(nullptr);
}

TEST(LabelDrawing, ASizeFromOutsideBeyondTheSurfaceMakesNoPicture)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"A longer text"_qs, 0, 0, 80, 20);
    ASSERT_FALSE(imageOf(*label).isNull());
    label->SetAttributesText(u"Width:100000\rHeight:100000\r"_qs);
    label->SizeChanged();
    EXPECT_TRUE(imageOf(*label).isNull());
    TDGDibContext ctx(40, 20);
    label->Draw(&ctx);
    EXPECT_FALSE(anyInk(*ctx.Bitmap()));
}

TEST(LabelDrawing, PlatformFontShadowAndHalfSizeRoundBorder)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"Shadow"_qs, 0, 0, 80, 30);
    label->SetUseDibFont(false);
    label->SetFontName(u"Arial"_qs);
    label->SetFontColor(0xFFFFFF);
    label->SetShadowColor(0);
    const auto dark = [&] {
        int n = 0;
        const QImage& image = imageOf(*label);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 100 && qRed(image.pixel(x, y)) < 60)
                    ++n;
        return n;
    };
    EXPECT_EQ(dark(), 0);
    label->SetShadow(true);
    EXPECT_GT(dark(), 0);
    fixed_font::SaveShot(imageOf(*label), u"label-shadow"_qs);

    label->SetShadow(false);
    label->SetInfo(QString());
    label->SetBorderSize(2);
    label->SetRoundSize(8);
    const QImage& image = imageOf(*label);
    EXPECT_GT(alphaAt(image, 40, 0), 200); // border 2 device pixels: one image pixel
    EXPECT_EQ(alphaAt(image, 40, 2), 0);
    EXPECT_EQ(alphaAt(image, 0, 0), 0);    // the rounded corner
    EXPECT_GT(alphaAt(image, 0, 15), 200);
}

TEST(LabelHitTest, AlphaSensitiveLabelsAreHitOnTheirInkOnly)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"aa"_qs, 0, 0, 60, 20);
    label->SetAlignment(0);
    label->SetWrapText(true);
    label->SetSensitive(true);
    label->SetAlphaSensitive(true);
    label->Changed();
    EXPECT_EQ(label->SensRegion(), QRectF(QPointF(1, 2), QPointF(10, 7)));
    EXPECT_TRUE(label->PtInObject(3, 4));
    EXPECT_FALSE(label->PtInObject(40, 10));
    label->SetAlphaSensitive(false);
    label->Changed();
    EXPECT_TRUE(label->PtInObject(40, 10));
    EXPECT_FALSE(label->PtInObject(60, 10));
    label->SetAlphaSensitive(true);
    label->SetInfo(u" "_qs);
    EXPECT_TRUE(label->PtInObject(40, 10));
}

TEST(LabelText, WordAtCanAddTextAndTheTextSize)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"cat dog"_qs, 10, 10, 120, 20);
    label->SetAlignment(0);
    EXPECT_EQ(label->WordAt(QPoint(30, 5)), u"dog"_qs);
    EXPECT_EQ(label->WordAt(QPoint(3, 5)), u"cat"_qs);
    double n = 0;
    QString t;
    TDGObjBase* o = nullptr;
    label->GetValue(170, n, t, o);
    EXPECT_EQ(n, 42);
    label->GetValue(171, n, t, o);
    EXPECT_EQ(n, 10);

    TDGObjLabel* line = fs.AddLabel(u"abc"_qs, 0, 0, 40, 14);
    EXPECT_TRUE(line->CanAddText(u"d"_qs));     // 24 < 40
    EXPECT_FALSE(line->CanAddText(u"defg"_qs)); // 42
    line->SetInfo(u"abcdefghij"_qs);
    EXPECT_TRUE(line->CanAddText(QString()));
    TDGObjLabel* box = fs.AddLabel(u"aaaa"_qs, 0, 0, 40, 14);
    box->SetWrapText(true);
    EXPECT_FALSE(box->CanAddText(u" bbbb"_qs)); // two lines: 20 > 14
    box->SetSize(40, 30);
    EXPECT_TRUE(box->CanAddText(u" bbbb"_qs));

    TDGObjLabel* platform = fs.AddLabel(u"cat dog"_qs, 10, 10, 120, 20);
    platform->SetUseDibFont(false);
    EXPECT_TRUE(platform->WordAt(QPoint(30, 5)).isEmpty());
}

TEST(LabelFont, ALabelFollowsItsFontObjectThroughReloads)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"abc"_qs, 0, 0, 40, 14);
    label->BeforePlay();
    ASSERT_NE(label->DibFont(), nullptr);
    ASSERT_EQ(label->DibFont(), fs.FontObj->DibFont());
    fs.FontObj->SetInfo(u"10"_qs);
    fs.FontObj->SetFileName(u"fixed.dfp"_qs); // the package's font of size 10
    ASSERT_NE(fs.FontObj->DibFont(), nullptr);
    EXPECT_EQ(label->DibFont(), fs.FontObj->DibFont());
    // A reload that finds nothing leaves the label without a font, never with the released one.
    fs.FontObj->SetInfo(u"99"_qs);
    EXPECT_EQ(fs.FontObj->DibFont(), nullptr);
    EXPECT_EQ(label->DibFont(), nullptr);
    TDGDibContext ctx(40, 20);
    label->Draw(&ctx);
    EXPECT_FALSE(anyInk(*ctx.Bitmap()));
}

// On a screen of scale 2 a platform-font label is drawn from its text at twice the size, not from
// its image stretched, and it renders again when the scene's scale changes under it.
TEST(LabelDrawing, AtScale2ThePlatformTextIsDrawnAtTheScreensResolution)
{
    TFontScene fs;
    fs.Scene->SetDibAttr(120, 40);
    fs.Scene->SetViewTo(120, 40);
    TDGObjLabel* label = fs.AddLabel(u"Minimum"_qs, 0, 0, 120, 40);
    label->SetUseDibFont(false);
    label->SetFontName(u"Arial"_qs);
    label->SetFontSize(20);
    label->SetFontColor(0);
    label->Changed();
    // The share of the letters' pixels that are only partly covered: edges stretched from half
    // the resolution are smeared over several.
    const auto blurred = [](const QImage& image) {
        double partly = 0, inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int a = qAlpha(image.pixel(x, y));
                partly += a > 0 && a < 255;
                inked += a > 0;
            }
        return inked > 0 ? partly / inked : 1.0;
    };
    const auto drawOn = [&](TDGDibContext& ctx) {
        ctx.Clear();
        ASSERT_TRUE(ctx.BeginScene());
        label->Draw(&ctx);
        ctx.EndScene();
    };
    TDGDibContext stretched(120, 40, TCanvasQuality::HighQuality, 2);
    drawOn(stretched);
    fs.Scene->SetPixelRatio(2);
    fs.Scene->SetViewTo(120, 40);
    TDGDibContext& sharp = *fs.Scene->Canvas()->Context();
    ASSERT_EQ(sharp.Bitmap()->size(), QSize(240, 80));
    drawOn(sharp);
    fixed_font::SaveShot(*stretched.Bitmap(), u"label-x2-stretched"_qs);
    fixed_font::SaveShot(*sharp.Bitmap(), u"label-x2-sharp"_qs);
    EXPECT_LT(blurred(*sharp.Bitmap()), blurred(*stretched.Bitmap()) / 2);
}
