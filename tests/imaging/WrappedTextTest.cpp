// Line breaking as a table of texts, widths and heights with the expected lines and offsets, in the
// fixed-width test font (every character, the space too, 6 units wide at scale 1); wrapped drawing
// read back from the drawn glyph blocks.
#include "imaging/WrappedText.h"

#include "DibCanvasTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace canvas_test;

namespace {

using TLines = std::vector<std::pair<std::u16string, int>>;

TLines Items(const TDataStringList& list)
{
    TLines out;
    for (int i = 0; i < list.Count(); ++i)
        out.emplace_back(list.Items(i).toStdU16String(), list.Data(i));
    return out;
}

class WrappedText : public ::testing::Test {
protected:
    TFixedFonts FFonts;
};

} // namespace

TEST_F(WrappedText, WrapLines)
{
    struct Case {
        const char* name;
        const char16_t* text;
        int width;  // of the rectangle; the margin is 6
        int height; // of the rectangle; lines are 14 high
        bool unlimited;
        TLines lines;
        const char16_t* textAfter;
    };
    const Case cases[] = {
        { "empty text", u"", 100, 100, true, { { u"", 0 } }, u"" },
        { "two words on one line", u"ab cd", 100, 100, true, { { u"ab cd", 0 } }, u"ab cd" },
        // "ab " takes 18 of 20 units, so "cd" goes to the next line.
        { "one word a line", u"ab cd", 32, 100, true, { { u"ab ", 0 }, { u"cd", 3 } }, u"ab cd" },
        { "a word that just fits", u"ab cd", 42, 100, true, { { u"ab cd", 0 } }, u"ab cd" },
        { "CR LF ends a line", u"ab\r\ncd", 100, 100, true, { { u"ab\r\n", 0 }, { u"cd", 4 } }, u"ab\r\ncd" },
        { "text ending in CR LF", u"ab\r\n", 100, 100, true, { { u"ab\r\n", 0 }, { u"", 4 } }, u"ab\r\n" },
        { "empty lines", u"\r\n\r\nab", 100, 100, true, { { u"\r\n", 0 }, { u"\r\n", 2 }, { u"ab", 4 } },
            u"\r\n\r\nab" },
        { "a lone LF breaks nothing", u"ab\ncd", 100, 100, true, { { u"abcd", 0 } }, u"ab\ncd" },
        { "a long first word leaves an empty line", u"abcdefghij", 42, 100, true,
            { { u"", 0 }, { u"abcdefghij", 0 } }, u"abcdefghij" },
        { "a long word after a line moves to its own", u"aa bbbbbbbbbb cc", 42, 100, true,
            { { u"aa ", 0 }, { u"bbbbbbbbbb ", 3 }, { u"cc", 14 } }, u"aa bbbbbbbbbb cc" },
        { "a long first word followed by more", u"abcdefghij cc", 42, 100, true,
            { { u"", 0 }, { u"abcdefghij ", 0 }, { u"cc", 11 } }, u"abcdefghij cc" },
        { "a word too wide before CR", u"aa bbbb\r\ncc", 42, 100, true,
            { { u"aa ", 0 }, { u"bbbb\r\n", 3 }, { u"cc", 9 } }, u"aa bbbb\r\ncc" },
        { "spaces stay at the end of their line", u"aa  bb", 42, 100, true, { { u"aa  ", 0 }, { u"bb", 4 } },
            u"aa  bb" },
        { "unlimited ignores the height", u"aa bb cc", 24, 14, true, { { u"aa ", 0 }, { u"bb ", 3 }, { u"cc", 6 } },
            u"aa bb cc" },
        // Limited to two lines: the third is not started and the text is cut where it would begin.
        { "limited: no third line", u"aa bb cc dd", 24, 28, false, { { u"aa ", 0 }, { u"bb ", 3 } }, u"aa bb " },
        { "limited: the last word is shortened", u"aa bbbb", 42, 14, false, { { u"aa bb", 0 } }, u"aa bb" },
        { "limited: a last word that cannot fit at all", u"aa bb cc", 42, 14, false, { { u"aa bb ", 0 } },
            u"aa bb " },
        { "limited: CR on the last line cuts it", u"ab\r\ncd", 100, 14, false, { { u"ab\r\n", 0 } }, u"ab" },
        { "limited: room for the CR's line", u"ab\r\ncd", 100, 28, false, { { u"ab\r\n", 0 }, { u"cd", 4 } },
            u"ab\r\ncd" },
        { "limited: a short text is kept", u"ab", 100, 14, false, { { u"ab", 0 } }, u"ab" },
        // Offsets point into the text as it stands: a lone CR has no LF after it, and an LF inside
        // a word does not move the word's start.
        { "a lone CR", u"ab\rcd", 100, 100, true, { { u"ab\r\n", 0 }, { u"cd", 3 } }, u"ab\rcd" },
        { "a wrapped word with an LF inside", u"xx ab\ncd", 42, 100, true, { { u"xx ", 0 }, { u"abcd", 3 } },
            u"xx ab\ncd" },
    };
    auto canvas = FixedCanvas(200, 200, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = QString::fromUtf16(c.text);
        const TDataStringList lines = WrapLines(*canvas, text, QRect(3, 5, c.width, c.height), 6, 14, c.unlimited);
        EXPECT_EQ(Items(lines), c.lines);
        EXPECT_EQ(text, QString::fromUtf16(c.textAfter));
    }
}

TEST_F(WrappedText, DrawsLinesStepAndAlignment)
{
    struct Case {
        const char* name;
        int lineHeightPts;
        TTextAlign align;
        int step;
        std::vector<std::string> lines; // first glyph's x and the glyphs, one line a step
    };
    // Rect (10, 2, 60 wide), margin 5: lines run from 15 to 65. "abc" is 18 wide, "de" 12.
    const Case cases[] = {
        { "12 points step 16", 12, TTextAlign::Leading, 16, { "15:rrr", "15:rr" } },
        { "0 steps by the text height", 0, TTextAlign::Leading, 14, { "15:rrr", "15:rr" } },
        { "centred", 12, TTextAlign::Center, 16, { "31:rrr", "34:rr" } },
        { "trailing", 12, TTextAlign::Trailing, 16, { "47:rrr", "53:rr" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = FixedCanvas(100, 60, 1);
        ASSERT_TRUE(canvas->BeginScene());
        // The CR LF that ends the first line is not drawn.
        DrawWrappedText(*canvas, QRect(10, 2, 60, 20), 5, c.lineHeightPts, QStringLiteral("abc\r\nde"), c.align);
        canvas->EndScene();
        const QImage& image = *canvas->Bitmap();
        SaveShot(image, QStringLiteral("wrapped-text-") + QString::fromLatin1(c.name).replace(u' ', u'-'));
        std::vector<std::string> got;
        for (int i = 0; i < int(c.lines.size()); ++i)
            got.push_back(LineText(image, 2 + i * c.step));
        EXPECT_EQ(got, c.lines);
        // Nothing below the last line, although the text ran past the rectangle's bottom.
        EXPECT_EQ(LineText(image, 2 + int(c.lines.size()) * c.step), "");
    }
}

TEST_F(WrappedText, DrawingWrapsWithoutLimitAndKeepsTheText)
{
    auto canvas = FixedCanvas(100, 80, 1);
    ASSERT_TRUE(canvas->BeginScene());
    const QString text = QStringLiteral("aa bb cc");
    // Room for one line in the rectangle; all three are drawn.
    DrawWrappedText(*canvas, QRect(0, 0, 24, 14), 0, 0, text, TTextAlign::Leading);
    canvas->EndScene();
    EXPECT_EQ(Lines(*canvas->Bitmap()), (std::vector<std::string> { "0:rr", "0:rr", "0:rr" }));
    EXPECT_EQ(text, QStringLiteral("aa bb cc"));
}
