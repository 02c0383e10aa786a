// Character formats build their fonts, measure and draw runs: platform fonts through Qt, bitmap
// fonts (the fixed-width test font) through the font manager, and the justification state they
// share.
#include "LayoutTestSupport.h"
#include "UiTestSupport.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DibFont.h"
#include "imaging/TextLayoutDevice.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "richtext/engine/Justification.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace layout_test;

namespace {

TFontItem& FormatItem(TEditorInfo& doc, const TCharFormat& f)
{
    return *doc.Fonts().GetFormatItem(doc.Fonts().SearchFont(f));
}

TCharFormat Platform(const char16_t* face, int points, std::uint8_t attr = 0)
{
    TCharFormat f;
    f.SetFaceName(face);
    f.ftHeight = std::int16_t(points);
    f.ftAttr = attr;
    return f;
}

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

std::vector<int> InkStarts(const QImage& image, int top)
{
    std::vector<int> xs;
    for (const canvas_test::TInkRun& r : canvas_test::InkRuns(image, top))
        xs.push_back(r.X);
    return xs;
}

// The lowest and highest rows with ink.
std::pair<int, int> InkRows(const QImage& image)
{
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return { top, bottom };
}

} // namespace

TEST(FontRender, BitmapFontsMeasureByTheirGlyphs)
{
    TFixedDoc doc;
    struct Case {
        const char* name;
        std::uint8_t attr;
        int width;
    };
    for (const Case c : { Case { "regular", 0, kRegularW }, Case { "bold", caBold, kBoldW },
             Case { "italic", caItalic, kItalicW }, Case { "bold italic", caBold | caItalic, kBoldItalicW } }) {
        SCOPED_TRACE(c.name);
        TFontItem& item = FormatItem(*doc, FixedFormat(c.attr));
        ASSERT_NE(item.DibFontHandle(), nullptr);
        EXPECT_FLOAT_EQ(item.CharWidth(u'x'), float(c.width));
        EXPECT_FLOAT_EQ(item.TextWidth(u"ab c", 4), 4.0f * float(c.width));
        EXPECT_FLOAT_EQ(item.FontHeight(), float(kLineH));
        EXPECT_FLOAT_EQ(item.Baseline(), float(kBase));
        EXPECT_FLOAT_EQ(item.TextWidth(u"ab", 0), 0);
    }
    // A run stops at the terminator.
    EXPECT_FLOAT_EQ(FormatItem(*doc, FixedFormat()).TextWidth(u"ab\0cd", 5), 2.0f * kRegularW);
    // At scale 2 the same glyphs are half as wide in layout units.
    doc->SetScale(2);
    doc->SetDefaultCharFormat(FixedFormat());
    EXPECT_FLOAT_EQ(doc->Fonts().GetFormatItem(0)->CharWidth(u'x'), kRegularW / 2.0f);
}

TEST(FontRender, AFaceTheManagerLacksMeasuresInThePlatformFont)
{
    TFixedDoc doc;
    TFontItem& item = FormatItem(*doc, Platform(u"Times New Roman", 20));
    EXPECT_EQ(item.DibFontHandle(), nullptr);
    EXPECT_GT(item.CharWidth(u'a'), 0);
    EXPECT_GT(item.FontHeight(), 0);
    EXPECT_GT(item.Baseline(), 0);
    QImage image = Canvas(100, 40);
    QPainter painter(&image);
    EXPECT_GT(item.TextOut(painter, 2, 30, u"abc", 3), 0);
}

TEST(FontRender, PlatformFontsFromTheFormat)
{
    auto doc = NewDocument();
    doc->SetScale(2);
    // 12 points at scale 2: 32 device pixels.
    TFontItem& plain = FormatItem(*doc, Platform(u"Times New Roman", 12));
    EXPECT_EQ(plain.LayoutFont().family(), MapFontFamily(u"Times New Roman"));
    EXPECT_DOUBLE_EQ(plain.LayoutFont().pointSizeF(), 32);
    EXPECT_FALSE(plain.LayoutFont().bold());

    // A script is 4 points smaller and drawn a third of the base line higher.
    TCharFormat sup = Platform(u"Times New Roman", 12);
    sup.ftScript = 1;
    TFontItem& superscript = FormatItem(*doc, sup);
    EXPECT_DOUBLE_EQ(superscript.LayoutFont().pointSizeF(), 8 * 96.0 / 72.0 * 2);
    EXPECT_FLOAT_EQ(superscript.Position(), -(superscript.Baseline() / 3));
    TCharFormat sub = sup;
    sub.ftScript = -1;
    EXPECT_FLOAT_EQ(FormatItem(*doc, sub).Position(), FormatItem(*doc, sub).Baseline() / 4);

    // The face's suffix names the stretch.
    struct Face {
        const char16_t* name;
        QString family;
        int stretch;
    };
    for (const Face f : { Face { u"Arial-Condensed", MapFontFamily(u"Arial"), QFont::Condensed },
             Face { u"Arial-narrow", MapFontFamily(u"Arial"), QFont::SemiCondensed },
             Face { u"Arial-Wide", MapFontFamily(u"Arial"), QFont::Unstretched },
             Face { u"DejaVu Sans", QStringLiteral("DejaVu Sans"), QFont::Unstretched } }) {
        const QFont& font = FormatItem(*doc, Platform(f.name, 12, caBold | caItalic)).LayoutFont();
        EXPECT_EQ(font.family(), f.family) << QString::fromUtf16(f.name).toStdString();
        EXPECT_EQ(font.stretch(), f.stretch) << QString::fromUtf16(f.name).toStdString();
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.italic());
    }

    // A format whose scale is 0 holds 100 once built.
    TCharFormat unscaled = Platform(u"Times New Roman", 11);
    ASSERT_EQ(unscaled.ftScale, 0);
    EXPECT_EQ(FormatItem(*doc, unscaled).Format().ftScale, 100);
    // Blanks at the end of a run count.
    EXPECT_GT(plain.TextWidth(u"ab  ", 4), plain.TextWidth(u"ab", 2) + plain.CharWidth(u' '));
}

TEST(FontRender, TheDocumentsDescentHandlerSetsTheOffset)
{
    auto doc = NewDocument();
    doc->SetScale(2);
    std::vector<TFontItem*> asked;
    doc->SetOnGetDescent([&](TFontItem* sender, float& descent) {
        asked.push_back(sender);
        descent = 6;
    });
    TFontItem& item = FormatItem(*doc, Platform(u"Arial", 30));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), &item);
    EXPECT_FLOAT_EQ(item.FOffsetY, 3);
}

TEST(FontRender, JustificationState)
{
    struct Case {
        int extra;
        int gaps;
        float scale;
        float perBlank;
        TTextJustificationInfo record;
    };
    const Case cases[] = {
        { 10, 1, 2, 0, { 20, 0, 0, 0 } },
        { 10, 3, 1, 10 / 3.0f, { 3, 1, 1, 1 } },
        { 0, 3, 1, 0, {} },
        { 10, 0, 1, 0, {} },
    };
    for (const Case& c : cases) {
        SetJustifySpacing(c.extra, c.gaps, c.scale);
        EXPECT_FLOAT_EQ(ExtraPerBlank(), c.perBlank);
        const TTextJustificationInfo& r = DibJustification();
        EXPECT_EQ(r.dfJustifyAdd, c.record.dfJustifyAdd);
        EXPECT_EQ(r.dfJustifyError, c.record.dfJustifyError);
        EXPECT_EQ(r.dfJustifyRunning, c.record.dfJustifyRunning);
        EXPECT_EQ(r.dfJustifyRunningGetWidth, c.record.dfJustifyRunningGetWidth);
    }
    SetJustifySpacing(0, 0, 1);

    // A platform font's blanks widen by the extra width per blank.
    auto doc = NewDocument();
    doc->SetScale(1);
    TFontItem& item = FormatItem(*doc, Platform(u"Liberation Mono", 12));
    const float plain = item.TextWidth(u"a b c", 5);
    SetJustifySpacing(10, 2, 1);
    EXPECT_NEAR(item.TextWidth(u"a b c", 5), plain + 10, 0.01);
    SetJustifySpacing(0, 0, 1);
}

TEST(FontRender, WrappedTextStretchesAllButAParagraphsLastLine)
{
    TFixedDoc doc;
    TFontItem& item = *doc->Fonts().GetFormatItem(0);
    QImage image = Canvas(80, 80);
    QPainter painter(&image);
    const std::u16string text = u"aa bb cc dd\r\nee ff gg hh ii";
    // Ten glyphs fit the 60 wide box.
    const float height = item.DrawText(&painter, QRectF(0, 0, 60, 80), text.data(), int(text.size()), 3);
    painter.end();
    EXPECT_FLOAT_EQ(height, 4.0f * kLineH);
    // 12 free pixels over two blanks: each widens by 6, and the line ends at the box's edge.
    EXPECT_EQ(InkStarts(image, 0), (std::vector<int> { 0, 6, 24, 30, 48, 54 }));
    // The last line of the paragraph keeps its blanks.
    EXPECT_EQ(InkStarts(image, kLineH), (std::vector<int> { 0, 6 }));
    EXPECT_EQ(InkStarts(image, 2 * kLineH), (std::vector<int> { 0, 6, 24, 30, 48, 54 }));
    EXPECT_EQ(InkStarts(image, 3 * kLineH), (std::vector<int> { 0, 6, 18, 24 }));
    EXPECT_EQ(ExtraPerBlank(), 0);
    EXPECT_EQ(DibJustification().dfJustifyAdd, 0);

    // Centred and right.
    for (const int align : { 1, 2 }) {
        QImage other = Canvas(80, 20);
        QPainter p(&other);
        item.DrawText(&p, QRectF(0, 0, 60, 20), u"ab", 2, align);
        p.end();
        EXPECT_EQ(InkStarts(other, 0), (std::vector<int> { align == 1 ? 24 : 48, align == 1 ? 30 : 54 }));
    }
    EXPECT_FLOAT_EQ(item.DrawText(nullptr, QRectF(0, 0, 60, 20), u"ab", 2, 0), 0);
    EXPECT_FLOAT_EQ(item.DrawText(&painter, QRectF(0, 0, 60, 20), u"ab", 0, 0), 0);
}

TEST(FontRender, LeadersAndDecorationsOfBitmapRuns)
{
    TFixedDoc doc;
    TFontItem& item = *doc->Fonts().GetFormatItem(0);
    QImage image = Canvas(80, 40);
    QPainter painter(&image);
    // A dot every glyph from x1 + w while the next stays left of x2.
    item.DrawLeader(painter, 0, 40, kBase, 1);
    item.DrawLeader(painter, 0, 40, kBase + kLineH, 7);
    painter.end();
    EXPECT_EQ(InkStarts(image, 0), (std::vector<int> { 6, 12, 18, 24, 30 }));
    EXPECT_TRUE(InkStarts(image, kLineH).empty());

    QImage underlined = Canvas(80, 20);
    QPainter u(&underlined);
    item.CurrentUnderline = 1;
    item.CurrentUnderlineColor = 0x0000FF;
    EXPECT_FLOAT_EQ(item.TextOut(u, 0, kBase, u"abc", 3), 3.0f * kRegularW);
    item.CurrentUnderline = 0;
    u.end();
    EXPECT_EQ(canvas_test::LineText(underlined, 0), "0:RRR");
    // The shared font is left as it was found.
    EXPECT_FALSE(item.DibFontHandle()->Underline);
    EXPECT_EQ(item.DibFontHandle()->Opacity, 100);
}

TEST(FontRender, ColoursOfTheNextDrawing)
{
    auto doc = NewDocument();
    doc->SetScale(1);
    TCharFormat f = Platform(u"DejaVu Sans", 30);
    f.ftColor = 0x0000FF; // red
    TFontItem& item = FormatItem(*doc, f);
    const auto dominant = [&](const std::function<void(QPainter&)>& draw) {
        QImage image = Canvas(60, 60);
        image.fill(Qt::white);
        QPainter p(&image);
        draw(p);
        p.end();
        QColor darkest = Qt::white;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.lightness() < darkest.lightness())
                    darkest = c;
            }
        return darkest;
    };
    const QColor red = dominant([&](QPainter& p) { item.TextOut(p, 5, 40, u"M", 1); });
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.blue(), 60);
    item.SetTextColor(0xFF0000); // blue
    const QColor blue = dominant([&](QPainter& p) { item.TextOut(p, 5, 40, u"M", 1); });
    EXPECT_GT(blue.blue(), 200);
    EXPECT_EQ(item.Color(), 0x0000FFu);
    // A preview draws in the format's own colour, with the top of its line at y.
    const QColor preview = dominant([&](QPainter& p) { item.PreviewFont(p, 5, 0, u"M"); });
    EXPECT_GT(preview.red(), 200);
    EXPECT_LT(preview.blue(), 60);
}

// A few lines of every kind of run, drawn at scales 1 and 2 for a person to look at.
TEST(FontRender, RunsOfEveryKindAtBothScales)
{
    for (const float scale : { 1.0f, 2.0f }) {
        SCOPED_TRACE(scale);
        auto doc = NewDocument();
        doc->SetScale(scale);
        QImage image = Canvas(int(360 * scale), int(150 * scale));
        image.fill(Qt::white);
        QPainter painter(&image);
        struct Run {
            const char16_t* text;
            std::uint8_t attr;
            std::uint32_t color;
            std::int16_t script;
            std::uint8_t underline;
            std::uint16_t strike;
        };
        const Run runs[] = {
            { u"Học tiếng Việt mỗi ngày: ", 0, 0x000000, 0, 0, 0 },
            { u"đậm", caBold, 0x202020, 0, 0, 0 },
            { u" nghiêng", caItalic, 0x803010, 0, 0, 0 },
            { u" gạch dưới", 0, 0x000000, 0, 1, 0 },
            { u" gạch giữa", 0, 0xC00000, 0, 0, 1 },
            { u" x", 0, 0x000000, 0, 0, 0 },
            { u"2", 0, 0x000000, 1, 0, 0 },
            { u" H", 0, 0x000000, 0, 0, 0 },
            { u"2", 0, 0x000000, -1, 0, 0 },
            { u"O", 0, 0x000000, 0, 0, 0 },
        };
        float x = 5;
        float y = 24;
        std::pair<int, int> scriptRows[2];
        for (const Run& r : runs) {
            TCharFormat f = Platform(u"Times New Roman", 12, r.attr);
            f.ftColor = r.color;
            f.ftScript = r.script;
            f.ftStrikethrough = r.strike;
            f.ftStrikeColor = 0x0000C0;
            TFontItem& item = FormatItem(*doc, f);
            item.CurrentUnderline = r.underline;
            item.CurrentUnderlineColor = 0xA05000;
            const int n = int(std::char_traits<char16_t>::length(r.text));
            if (x + item.TextWidth(r.text, n) > 355) {
                x = 5;
                y += 24;
            }
            const float w = item.TextOut(painter, x, y, r.text, n);
            EXPECT_NEAR(w, item.TextWidth(r.text, n), 0.01);
            if (r.script != 0) {
                QImage alone = Canvas(60, 60);
                QPainter a(&alone);
                item.TextOut(a, 0, 40 / scale, r.text, n);
                a.end();
                scriptRows[r.script > 0 ? 0 : 1] = InkRows(alone);
            }
            x += w;
        }
        // A justified line: the blanks widen, the words do not.
        TFontItem& body = FormatItem(*doc, Platform(u"Times New Roman", 12));
        const std::u16string justified = u"Bài học ngắn, luyện tập và ôn lại.";
        const float natural = body.TextWidth(justified.data(), int(justified.size()));
        SetJustifySpacing(int(350 - natural), 7, scale);
        const float spread = body.TextOut(painter, 5, y + 30, justified.data(), int(justified.size()));
        SetJustifySpacing(0, 0, 1);
        EXPECT_NEAR(spread, natural + int(350 - natural), 1);
        TFontItem& boxed = FormatItem(*doc, Platform(u"DejaVu Sans", 10));
        const std::u16string wrapped = u"Chữ trong khung xuống dòng ở khoảng trắng.\r\nĐoạn hai.";
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(QRectF(5 * scale, (y + 42) * scale, 200 * scale, 50 * scale));
        const float height = boxed.DrawText(&painter, QRectF(5, y + 42, 200, 50), wrapped.data(), int(wrapped.size()), 3);
        // Whole lines of the box's font, the paragraph break starting one.
        EXPECT_GE(height, 3 * boxed.FontHeight() - 0.01);
        EXPECT_NEAR(std::fmod(height / boxed.FontHeight() + 0.5, 1.0), 0.5, 0.01);
        painter.end();
        // Superscript ink ends above the subscript's.
        EXPECT_LT(scriptRows[0].second, scriptRows[1].second);
        EXPECT_LT(scriptRows[0].first, scriptRows[1].first);
        SaveShot(image, QStringLiteral("font-runs-x%1").arg(int(scale)));
    }
}

// A platform font's leader is drawn as one glyph run: each mark lands on the pixels that drawing
// it alone puts it on, at both scales, shifted for a script and faded with the format.
TEST(FontRender, PlatformLeadersMatchTheirMarksDrawnOneByOne)
{
    for (const float scale : { 1.0f, 2.0f }) {
        auto doc = NewDocument();
        doc->SetScale(scale);
        for (const std::int16_t script : { 0, 1 }) {
            TCharFormat f = Platform(u"Times New Roman", 11);
            f.ftColor = 0x103080;
            f.ftScript = script;
            TFontItem& item = FormatItem(*doc, f);
            item.FOpacity = 60;
            for (const int style : { 1, 2, 3 }) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << " script " << script << " style " << style);
                const char16_t mark = style == 1 ? u'.' : style == 2 ? u'-' : u'_';
                const float x1 = 3.5f, x2 = 151.25f, y = 20;
                QImage leader = Canvas(int(160 * scale), int(30 * scale));
                leader.fill(Qt::white);
                const QImage blank = leader;
                QImage marks = leader;
                {
                    QPainter p(&leader);
                    item.DrawLeader(p, x1, x2, y, style);
                }
                {
                    QPainter p(&marks);
                    const float w = item.CharWidth(mark);
                    for (float x = x1 + w; x + w < x2; x += w)
                        item.TextOut(p, x, y, &mark, 1);
                }
                EXPECT_EQ(leader, marks);
                EXPECT_NE(leader, blank);
            }
        }
    }
}

// A justified platform run goes out in few glyph runs: each word still lands on the pixels that
// drawing it alone at its justified place puts it on, at both scales, with a doubled blank, marks
// of Vietnamese and a sign the face may lack.
TEST(FontRender, JustifiedPlatformRunsMatchTheirWordsDrawnOneByOne)
{
    const std::u16string text = u"Tiếng Việt  rất hay → đó, fin";
    const int extraWidth = 20;
    const int gaps = 6;
    for (const float scale : { 1.0f, 2.0f }) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        auto doc = NewDocument();
        doc->SetScale(scale);
        TCharFormat f = Platform(u"Times New Roman", 13);
        f.ftColor = 0x203040;
        TFontItem& item = FormatItem(*doc, f);
        QImage justified = Canvas(int(260 * scale), int(30 * scale));
        justified.fill(Qt::white);
        const QImage empty = justified;
        QImage words = justified;
        const float x0 = 4.25f, y = 20;
        SetJustifySpacing(extraWidth, gaps, scale);
        float width = 0;
        {
            QPainter p(&justified);
            width = item.TextOut(p, x0, y, text.data(), int(text.size()));
        }
        const float perBlank = ExtraPerBlank();
        SetJustifySpacing(0, 0, 1);
        const float gap = item.CharWidth(u' ') + perBlank;
        float x = x0;
        {
            QPainter p(&words);
            std::size_t from = 0;
            for (std::size_t i = 0; i <= text.size(); ++i) {
                if (i < text.size() && text[i] != u' ')
                    continue;
                const int n = int(i - from);
                if (n > 0)
                    x += item.TextOut(p, x, y, text.data() + from, n);
                if (i < text.size())
                    x += gap;
                from = i + 1;
            }
        }
        EXPECT_NEAR(width, x - x0, 0.01);
        EXPECT_EQ(justified, words);
        EXPECT_NE(justified, empty);
    }
}

// A platform run advances the pen by its measured width whatever its blanks, marks or signs the
// face lacks: the next run starts where measuring put it.
TEST(FontRender, DrawnPlatformRunsAdvanceByTheirMeasuredWidth)
{
    for (const float scale : { 1.0f, 2.0f }) {
        auto doc = NewDocument();
        doc->SetScale(scale);
        for (const std::uint8_t attr : { std::uint8_t(0), std::uint8_t(caBold | caItalic) }) {
            TFontItem& item = FormatItem(*doc, Platform(u"Times New Roman", 12, attr));
            for (const std::u16string text : { u"learn English", u"  two leading", u"trailing blanks  ",
                     u"Tiếng Việt rất hay", u"fi fl ffi AV To", u"a → b ≠ c ✓", u" " }) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << " attr " << int(attr) << " "
                                                << QString::fromStdU16String(text).toStdString());
                QImage image = Canvas(int(300 * scale), int(30 * scale));
                QPainter p(&image);
                EXPECT_EQ(item.TextOut(p, 2, 20, text.data(), int(text.size())),
                    item.TextWidth(text.data(), int(text.size())));
            }
        }
    }
}

// A run of words already drawn elsewhere is put together from their kept shapes: it lands on the
// pixels Qt's shape of the whole run puts it on, where a blank kerns with its neighbour (A, T, V,
// Y in the Liberation faces), with doubled and trailing blanks, ligatures and Vietnamese marks,
// and it advances as far.
TEST(FontRender, RunsOfKnownWordsMatchQtsShapeOfTheWholeRun)
{
    for (const float scale : { 1.0f, 2.0f }) {
        auto doc = NewDocument();
        doc->SetScale(scale);
        for (const auto& face : { u"Times New Roman", u"Arial" }) {
            TCharFormat f = Platform(face, 12);
            f.ftColor = 0x203040;
            TFontItem& item = FormatItem(*doc, f);
            const std::u16string texts[] = { u"the teacher reads it aloud", u"A Tall Yard, a Vast Lake, To Vy",
                u"Tiếng Việt  rất hay, fi fl ffi ", u"reads it aloud the teacher", u"x A" };
            for (const std::u16string& text : texts) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << " "
                                                << QString::fromStdU16String(text).toStdString());
                // The words drawn first, as earlier lines do.
                QImage scratch = Canvas(int(400 * scale), int(30 * scale));
                {
                    QPainter p(&scratch);
                    for (const std::u16string& other : texts)
                        item.TextOut(p, 2, 20, other.data(), int(other.size()));
                }
                QImage ours = Canvas(int(400 * scale), int(30 * scale));
                ours.fill(Qt::white);
                QImage qt = ours;
                const float x = 2.25f, y = 20;
                float width = 0;
                {
                    QPainter p(&ours);
                    width = item.TextOut(p, x, y, text.data(), int(text.size()));
                }
                const QString s = QString::fromStdU16String(text);
                QTextLayout layout(s, item.LayoutFont(), TextLayoutDevice());
                layout.beginLayout();
                const QTextLine line = layout.createLine();
                layout.endLayout();
                {
                    QPainter p(&qt);
                    p.setPen(QColor::fromRgba(RGBToAlphaColor(f.ftColor)));
                    const float top = y + item.ftPosition - item.FBaseline - item.FOffsetY;
                    const QPointF at(RoundHalfEven(double(x) * scale), RoundHalfEven(double(top) * scale));
                    for (const QGlyphRun& glyphs : layout.glyphRuns())
                        p.drawGlyphRun(at, glyphs);
                }
                EXPECT_EQ(ours, qt);
                EXPECT_EQ(width, float(line.horizontalAdvance()) / scale);
            }
        }
    }
}
