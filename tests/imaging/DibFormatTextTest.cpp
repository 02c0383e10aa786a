/*
 * Checks how a canvas lays out, measures and draws text that carries tilde codes. Marked-up
 * strings go through DrawFormatText, and the outcome is judged from the returned height, the
 * rewritten rectangle, the state left on the canvas and the glyph blocks read back from the
 * bitmap. With the fixed font the expected numbers are plain sums, while the platform tests
 * compare the layout with the canvas's own word measures. Equations are covered by a box model
 * that reaches the canvas through an installed factory and writes to a shared static log, so its
 * fixture clears the log and removes the factory around each test.
 */
#include "imaging/DibCanvas.h"

#include "DibCanvasTestSupport.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvasEquation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace canvas_test;

namespace {

// Lays the text out at scale 1 in the fixed font (regular glyphs 6 pixels, bold 8, italic 7, bold
// italic 9, lines 14 pixels) into a rectangle of the given width at (0, 0).
struct TLayout {
    // One entry per row of glyphs that left ink: the start x, a colon, then a letter per glyph.
    // Blank lines add no entry, so there can be fewer entries than Height / 14.
    std::vector<std::string> Lines;
    // Blank lines count here: "one~/" gives 28 although only one line has ink.
    float Height { 0 };
    // The x where the last line ends, not its width: 18 pixels centred in 100 start at 41 and end
    // at 59. It begins at -1, so a call that reports no end shows up as -1.
    int EndLineWidth { -1 };
};

// The rectangle covers the full 112 pixels of height, room for eight lines of 14, so the cases
// need to vary only the width. With a null shot no picture is saved.
TLayout Layout(QStringView text, float width, TDibFontDrawTextOptions flags, const char* shot = nullptr)
{
    auto c = FixedCanvas(240, 112, 1);
    TLayout out;
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks return without a value and this
    // function has to return a TLayout.
    EXPECT_TRUE(c->BeginScene());
    QRectF r(0, 0, width, 112);
    out.Height = c->DrawFormatText(r, text, flags, &out.EndLineWidth);
    c->EndScene();
    out.Lines = Lines(*c->Bitmap());
    if (shot)
        SaveShot(*c->Bitmap(), QString::fromLatin1(shot));
    return out;
}

class DibFormatText : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so as a member this exists before the body
    // creates its canvases and is destroyed after them.
    TFixedFonts FFonts;
};

} // namespace

// Breaks, widths and styles of every code, read back from the drawn glyph blocks (see LineText:
// "r" regular, "b" bold, "i" italic, "x" bold italic, "y" the Symbol face, capitals underlined,
// "^" and "_" raised and lowered glyphs).
TEST_F(DibFormatText, CodesBreaksAndStyles)
{
    struct Case {
        const char* name;
        const char16_t* text;
        // Rectangle width in pixels. It limits the line only when the flags ask for word breaks;
        // otherwise it matters for alignment alone.
        float width;
        TDibFontDrawTextOptions flags;
        std::vector<std::string> lines;
        float height;
        // Right edge of the last line, the start x of a centred or right-aligned line included.
        int endLineWidth;
    };
    const TDibFontDrawTextOptions wrap = dtoWordBreak;
    // Without dtoWordBreak the text stays on one line, however narrow the rectangle is.
    const TDibFontDrawTextOptions single = dtoLeft;
    // Widths add up glyph by glyph, and a space takes the width of its style: "~BResult: ~b12" is
    // 8 * 8 + 2 * 6 = 76. A space that ends a wrapped line still counts when the line is centred:
    // "ab " is 18 wide in 20 and starts at 1, while "cd" is 12 wide and starts at 4. In "aa
    // bb~Bcc" the code opens no break, so 18 + 12 + 16 = 46 passes 40 and "bbcc" moves down as one
    // word.
    const Case cases[] = {
        // "aaa " ends at 24 with its space; "bbb " at 48; "ccc" would end at 66.
        { "wrap at spaces", u"aaa bbb ccc", 50, wrap, { "0:rrr rrr", "0:rrr" }, 28, 18 },
        { "bold label, plain number", u"~BResult: ~b12", 200, single, { "0:bbbbbbb rr" }, 14, 76 },
        { "codes in lower case", u"~bx~By", 200, single, { "0:br" }, 14, 14 },
        { "italic", u"a~Ib~ic", 200, single, { "0:rir" }, 14, 19 },
        { "bold italic", u"~B~Iab~i~bc", 200, single, { "0:xxr" }, 14, 24 },
        { "underline", u"a~Ub~u c", 200, single, { "0:rR r" }, 14, 24 },
        { "red highlight is bold", u"~Mred~m plain", 200, single, { "0:bbb rrrrr" }, 14, 60 },
        { "violet right after red", u"~Ma~Nb~nc", 200, single, { "0:bbr" }, 14, 22 },
        { "highlight ends italic and underline", u"~I~Ua~Mb~mc", 200, single, { "0:Ibr" }, 14, 21 },
        { "forced break", u"one~/two", 100, wrap, { "0:rrr", "0:rrr" }, 28, 18 },
        { "forced break, backslash", u"one~\\two", 100, wrap, { "0:rrr", "0:rrr" }, 28, 18 },
        { "forced break at the end adds a line", u"one~/", 100, wrap, { "0:rrr" }, 28, 18 },
        { "forced break without wrap ends the measure only", u"one~/two", 100, single, { "0:rrrrrr" }, 14, 18 },
        { "break after a slash", u"either/or", 40, wrap, { "0:rrrrrrr", "0:rr" }, 28, 12 },
        { "minus after a space stays with its number", u"ab -12", 30, wrap, { "0:rr", "0:rrr" }, 28, 18 },
        { "break after a hyphen", u"well-known", 40, wrap, { "0:rrrrr", "0:rrrrr" }, 28, 30 },
        { "break after an en dash", u"aaa\u2013bbb", 30, wrap, { "0:rrrr", "0:rrr" }, 28, 18 },
        { "word wider than the rectangle", u"abcdefghij", 30, wrap, {}, 14, -1 },
        { "empty text", u"", 100, wrap, {}, 14, -1 },
        { "empty text on one line", u"", 100, single, {}, 14, 0 },
        { "carriage return without wrap", u"one\r\ntwo", 100, single, { "0:rrr" }, 14, 18 },
        { "carriage return with wrap", u"one\r\ntwo", 100, wrap, { "0:rrr", "0:rrr" }, 28, 18 },
        { "text ending in a carriage return", u"one\r", 100, wrap, { "0:rrr" }, 28, 18 },
        { "double tilde draws nothing", u"a~~b", 100, single, { "0:rr" }, 14, 12 },
        { "unknown code draws nothing", u"a~Qb~?c", 100, single, { "0:rrr" }, 14, 18 },
        { "paragraph code draws nothing", u"~PCHab", 100, single, { "0:rr" }, 14, 12 },
        { "Symbol face and back", u"a~Yb~yc", 100, single, { "0:ryr" }, 14, 22 },
        { "superscript", u"x~-2~0y", 100, single, { "0:r^r" }, 14, 16 },
        { "subscript toggled off", u"x~_2~_y", 100, single, { "0:r_r" }, 14, 16 },
        { "centred lines", u"ab cd", 20, wrap | dtoCenter, { "1:rr", "4:rr" }, 28, 16 },
        { "right-aligned line", u"abc", 100, wrap | dtoRight, { "82:rrr" }, 14, 100 },
        { "centred single line", u"abc", 100, dtoCenter, { "41:rrr" }, 14, 59 },
        { "a code joins the word on both sides", u"aa bb~Bcc", 40, wrap, { "0:rr", "0:rrbb" }, 28, 28 },
    };
    for (const Case& c : cases) {
        // Names the row in a failure message. The checks below are EXPECTs, so one bad row does
        // not hide the later ones.
        SCOPED_TRACE(c.name);
        const TLayout got = Layout(c.text, c.width, c.flags);
        EXPECT_EQ(got.Lines, c.lines);
        EXPECT_FLOAT_EQ(got.Height, c.height);
        EXPECT_EQ(got.EndLineWidth, c.endLineWidth);
    }
}

// With dtoCalculate the call writes the measured size into the rectangle, keeps its left and top,
// and leaves the bitmap blank.
TEST_F(DibFormatText, CalculateMeasuresWithoutDrawing)
{
    struct Case {
        const char* name;
        const char16_t* text;
        TDibFontDrawTextOptions flags;
        // The rectangle after the call. In the wrapped row "bbbbb " is the widest line, 36 with
        // its trailing space, because adding "c" would make 42 in a width of 40; three lines make
        // 42 high. On one line the 66 pixels simply pass the 40 given.
        QRectF extent;
    };
    const Case cases[] = {
        { "widest of the wrapped lines", u"aaa bbbbb c", dtoWordBreak | dtoCalculate, QRectF(5, 7, 36, 42) },
        { "one line", u"aaa bbbbb c", dtoCalculate, QRectF(5, 7, 66, 14) },
        { "styles count", u"~Baa~b a", dtoCalculate, QRectF(5, 7, 28, 14) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = FixedCanvas(200, 60, 1);
        ASSERT_TRUE(canvas->BeginScene());
        // Rebuilt for each row, since the call overwrites it.
        QRectF r(5, 7, 40, 50);
        const float h = canvas->DrawFormatText(r, c.text, c.flags);
        canvas->EndScene();
        EXPECT_EQ(r, c.extent);
        EXPECT_FLOAT_EQ(h, float(c.extent.height()));
        EXPECT_TRUE(Lines(*canvas->Bitmap()).empty());
    }
}

TEST_F(DibFormatText, ScaleAndOriginPlaceTheText)
{
    auto c = FixedCanvas(200, 60, 2);
    // The origin moves the drawing but not the reported end: glyphs start at device x 30, whereas
    // the end is (20 + 42) / 2 = 31.
    c->SetViewPort(5, 3);
    ASSERT_TRUE(c->BeginScene());
    QRectF r(10, 0, 50, 20);
    int end = 0;
    // Device x is (10 + 5) * 2 for the rectangle's left and the origin; glyphs stay 6 pixels.
    const float h = c->DrawFormatText(r, u"abc def", dtoWordBreak, &end);
    c->EndScene();
    SaveShot(*c->Bitmap(), QStringLiteral("format-scale2"));
    // One line of 14 device pixels; it ends at device 20 + 42 (without the origin).
    EXPECT_FLOAT_EQ(h, 7);
    // Reading starts at device row 6, which is the rectangle's top plus the origin, (0 + 3) * 2.
    EXPECT_EQ(Lines(*c->Bitmap(), 6), (std::vector<std::string> { "30:rrr rrr" }));
    EXPECT_EQ(end, 31);
    // 15 logical units are 30 device pixels. "abc " takes 24 of them and "def" would end at 42, so
    // the text wraps and the height is 28 / 2 = 14.
    QRectF narrow(10, 0, 15, 20);
    // Removes the first drawing, which would otherwise mix with the blocks of the second.
    c->Bitmap()->fill(Qt::transparent);
    ASSERT_TRUE(c->BeginScene());
    EXPECT_FLOAT_EQ(c->DrawFormatText(narrow, u"abc def", dtoWordBreak), 14);
    c->EndScene();
    EXPECT_EQ(Lines(*c->Bitmap(), 6), (std::vector<std::string> { "30:rrr", "30:rrr" }));
}

TEST_F(DibFormatText, SingleLineVerticalPlace)
{
    struct Case {
        const char* name;
        TDibFontDrawTextOptions flags;
        // First row of the line in a rectangle 40 high: (40 - 14) / 2 = 13 when centred and 40 -
        // 14 = 26 at the bottom.
        int top;
    };
    const Case cases[] = {
        { "top", dtoLeft, 0 },
        { "centre", dtoVCenter, 13 },
        { "bottom", dtoBottom, 26 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = FixedCanvas(100, 60, 1);
        ASSERT_TRUE(canvas->BeginScene());
        // Shorter than the 60-pixel bitmap, so placing the text by the bitmap's height instead of
        // the rectangle's would fail.
        QRectF r(0, 0, 100, 40);
        canvas->DrawFormatText(r, u"ab", c.flags);
        canvas->EndScene();
        EXPECT_EQ(LineText(*canvas->Bitmap(), c.top), "0:rr");
    }
}

TEST_F(DibFormatText, TabsLineUpAcrossLines)
{
    auto c = FixedCanvas(200, 40, 1);
    ASSERT_TRUE(c->BeginScene());
    // Starts at 4 rather than 0, so stops counted from the rectangle would land at 52 and 100 and
    // be noticed.
    QRectF r(4, 0, 190, 40);
    c->DrawFormatText(r, u"a\tb~/cccccccc\td", dtoWordBreak);
    c->EndScene();
    const std::vector<TInkRun> first = InkRuns(*c->Bitmap(), 0);
    const std::vector<TInkRun> second = InkRuns(*c->Bitmap(), kCellH);
    // Fatal, because the lines below index into the runs: "a" and "b" on the first line, eight "c"
    // and one "d" on the second.
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 9u);
    // Stops count from the surface's origin: the first one right of "a" (4 ... 10) is 48, the
    // first right of eight glyphs (4 ... 52) is 96.
    EXPECT_EQ(first[1].X, 48);
    EXPECT_EQ(second[0].X, 4);
    EXPECT_EQ(second[8].X, 96);
}

TEST_F(DibFormatText, ColoursOfTheCodes)
{
    auto c = FixedCanvas(240, 40, 1);
    // Neither black nor a colour that a code sets, so falling back to the starting colour cannot
    // be mistaken for black.
    const std::uint32_t green = MakeRGBColor(0, 200, 0);
    // Set before the call, because DrawFormatText takes the current text colour as the default
    // that "~C000000", a bad colour and the end of a highlight return to.
    c->SetTextColor(green);
    ASSERT_TRUE(c->BeginScene());
    QRectF r(0, 0, 240, 40);
    // Blue, then "~C000000" back to the starting green (not black), a red highlight, a bad colour
    // (the starting green), then violet.
    c->DrawFormatText(r, u"a~C0000FFb~C000000c~Md~me~CZZZZZZf~Ng", dtoLeft);
    c->EndScene();
    SaveShot(*c->Bitmap(), QStringLiteral("format-colours"));
    const std::vector<TInkRun> runs = InkRuns(*c->Bitmap(), 0);
    // One run for each of the letters a to g, in the order of the expected colours.
    ASSERT_EQ(runs.size(), 7u);
    const QRgb expected[] = { RGBToAlphaColor(green), 0xFF0000FFu, RGBToAlphaColor(green),
        RGBToAlphaColor(c->RedTextColor()), RGBToAlphaColor(green), RGBToAlphaColor(green),
        RGBToAlphaColor(c->VioletTextColor()) };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].Color, expected[i]);
    }
    EXPECT_EQ(c->DefaultColor(), green);
    // The colour stays as the last code left it.
    EXPECT_EQ(c->TextColor(), c->VioletTextColor());
}

// A highlight stays open over an automatic break. "red " takes 32 pixels and "words" 40 more,
// which passes 60, so the bold word moves down and is closed there.
TEST_F(DibFormatText, HighlightAcrossALineBreakClosesOnTheNextLine)
{
    auto c = FixedCanvas(240, 40, 1);
    ASSERT_TRUE(c->BeginScene());
    QRectF r(0, 0, 60, 40);
    c->DrawFormatText(r, u"~Mred words~m x", dtoWordBreak);
    c->EndScene();
    EXPECT_EQ(Lines(*c->Bitmap()), (std::vector<std::string> { "0:bbb", "0:bbbbb r" }));
    const std::vector<TInkRun> second = InkRuns(*c->Bitmap(), kCellH);
    ASSERT_EQ(second.size(), 6u);
    // Run 4 is the last letter of "words", still red; run 5 is the "x" after "~m", back in the
    // default black.
    EXPECT_EQ(second[4].Color, RGBToAlphaColor(c->RedTextColor()));
    EXPECT_EQ(second[5].Color, RGBToAlphaColor(0));
}

TEST_F(DibFormatText, SpecialColoursAreSetInArgumentOrder)
{
    auto c = FixedCanvas(100, 20, 1);
    // Violet comes first, then red. These integers hold red in the low byte, so 0x0000FF is drawn
    // as the ARGB value 0xFFFF0000.
    c->SetSpecialDibTextColor(0x00FF00, 0x0000FF);
    EXPECT_EQ(c->VioletTextColor(), 0x00FF00u);
    EXPECT_EQ(c->RedTextColor(), 0x0000FFu);
    ASSERT_TRUE(c->BeginScene());
    QRectF r(0, 0, 100, 20);
    c->DrawFormatText(r, u"~Na~n~Mb", dtoLeft);
    c->EndScene();
    const std::vector<TInkRun> runs = InkRuns(*c->Bitmap(), 0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Color, 0xFF00FF00u);
    EXPECT_EQ(runs[1].Color, 0xFFFF0000u);
}

// Separates what a call leaves on the canvas from what it puts back. Bold and italic stay as the
// last codes set them, and the paragraph letters are recorded; the face, the script mode and the
// alignment return to normal, and the fractional point size survives.
TEST_F(DibFormatText, StateLeftBehind)
{
    auto c = FixedCanvas(200, 40, 1);
    QFont f = c->Font();
    f.setPointSizeF(10.6);
    // The codes count from plain text, whatever style the font had before the call.
    f.setItalic(true);
    c->SetFont(f);
    ASSERT_TRUE(c->BeginScene());
    QRectF r(0, 0, 200, 40);
    // The call starts plain; its last codes leave bold on, the Symbol face and superscript open.
    c->DrawFormatText(r, u"~Ia~B~Yb~-c~PRF", dtoWordBreak);
    c->EndScene();
    EXPECT_EQ(LineText(*c->Bitmap(), 0), "0:iy^");
    EXPECT_TRUE(c->Font().bold());
    EXPECT_TRUE(c->Font().italic());
    EXPECT_EQ(c->Font().family(), kFace);
    EXPECT_DOUBLE_EQ(c->Font().pointSizeF(), 10.6);
    EXPECT_EQ(c->ScriptMode(), 0);
    EXPECT_EQ(c->TextAlignment(), TDibFontDrawTextOptions(dtoTop));
    EXPECT_EQ(c->GlobalAlign(), 2);
    EXPECT_EQ(c->GlobalIndent(), 1);
}

// The first letter picks the alignment (L 0, C 1, J 3) and the second the indent (N 0, F 1, H 2),
// in either case. An unknown or absent letter leaves the recorded value alone, yet an unknown one
// is still swallowed and not drawn.
TEST_F(DibFormatText, ParagraphCodeRecordsOnlyKnownLetters)
{
    struct Case {
        const char16_t* text;
        int align;
        int indent;
        const char* line;
    };
    const Case cases[] = {
        { u"~PLNa", 0, 0, "0:r" },
        { u"~pjha", 3, 2, "0:r" },
        { u"~PXFa", 3, 1, "0:r" }, // X keeps the alignment of the case before
        { u"~PQQa", 3, 1, "0:r" },
        { u"~PC", 1, 1, "" },
        { u"a~P", 1, 1, "0:r" },
    };
    // One canvas serves every row on purpose: several rows expect values recorded by the row
    // before, so their order matters.
    auto c = FixedCanvas(100, 20, 1);
    QRectF r(0, 0, 100, 20);
    // Records 1 and 1 beforehand, so the zeros expected in the first row must come from its own
    // code.
    c->DrawFormatText(r, u"~PCF", dtoLeft);
    for (const Case& k : cases) {
        SCOPED_TRACE(QString::fromUtf16(k.text).toStdString());
        c->Bitmap()->fill(Qt::transparent);
        ASSERT_TRUE(c->BeginScene());
        c->DrawFormatText(r, k.text, dtoLeft);
        c->EndScene();
        EXPECT_EQ(c->GlobalAlign(), k.align);
        EXPECT_EQ(c->GlobalIndent(), k.indent);
        EXPECT_EQ(LineText(*c->Bitmap(), 0), k.line);
    }
}

// A tilde as the last character ends the text instead of taking the terminator for its code;
// unfinished codes draw what comes before them and read nothing past the text.
TEST_F(DibFormatText, UnfinishedCodesAtTheEnd)
{
    struct Case {
        const char* name;
        const char16_t* text;
        TDibFontDrawTextOptions flags;
        std::vector<std::string> lines;
        float height;
    };
    // No equation factory is installed in this fixture, so the equation rows expect only the "ab"
    // before the code and a plain line height.
    const Case cases[] = {
        { "tilde last, wrapped", u"aaa bbb~", dtoWordBreak, { "0:rrr rrr" }, 14 },
        { "tilde last after a code", u"aa~B~", dtoWordBreak, { "0:rr" }, 14 },
        { "tilde alone", u"~", dtoWordBreak, {}, 14 },
        { "tilde last, one line", u"aaa~", dtoLeft, { "0:rrr" }, 14 },
        { "colour without digits", u"ab~C", dtoWordBreak, { "0:rr" }, 14 },
        { "colour with two digits", u"ab~C12", dtoWordBreak, { "0:rr" }, 14 },
        { "paragraph without letters", u"ab~P", dtoWordBreak, { "0:rr" }, 14 },
        { "equation without its end", u"ab~E1 2 3", dtoWordBreak, { "0:rr" }, 14 },
        { "equation code last", u"ab~E", dtoWordBreak, { "0:rr" }, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact-size heap copy, so a read past the end is a sanitizer error.
        const qsizetype n = QStringView(c.text).size();
        std::unique_ptr<char16_t[]> exact(new char16_t[std::size_t(std::max<qsizetype>(n, 1))]);
        // Copies the characters without their terminator, so the view's length is the only thing
        // that marks the end.
        std::copy_n(c.text, n, exact.get());
        // Each text is both drawn and measured, so both ways of calling are held to the end of the
        // buffer.
        for (TDibFontDrawTextOptions flags : { c.flags, c.flags | dtoCalculate }) {
            const TLayout got = Layout(QStringView(exact.get(), n), 100, flags);
            EXPECT_FLOAT_EQ(got.Height, c.height);
            // A measuring call draws nothing, so only its height can be compared.
            if (!(flags & dtoCalculate)) {
                EXPECT_EQ(got.Lines, c.lines);
            }
        }
    }
}

TEST_F(DibFormatText, ColourCodeReadsOnlyTheText)
{
    auto c = FixedCanvas(100, 20, 1);
    // The view passed below ends after "12", but the buffer goes on with more valid digits. A
    // reader that ignored the view's length would take 123456 and leave 0x563412.
    const QString buffer = QStringLiteral("x~C123456");
    QRectF r(0, 0, 100, 20);
    ASSERT_TRUE(c->BeginScene());
    c->DrawFormatText(r, QStringView(buffer).first(5), dtoLeft);
    c->EndScene();
    // "12" is read as 000012: blue 0x12.
    EXPECT_EQ(c->TextColor(), 0x120000u);
}

// The view is five characters long, yet layout stops at the zero in position 2 and "cd" is not
// drawn.
TEST_F(DibFormatText, ZeroCharacterEndsTheText)
{
    const QString text = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    const TLayout got = Layout(text, 100, dtoWordBreak);
    EXPECT_EQ(got.Lines, (std::vector<std::string> { "0:rr" }));
}

namespace {

// An equation model for the tests: its text form "w,h,a" gives its width, height and height above
// the base line in logical units; it draws a filled box in the text colour and logs its calls.
class TBoxEquation : public IInlineEquation {
public:
    // One use of a model, opened by ImportFrom and filled in by the later calls on that model.
    struct TCall {
        QString Form;
        float FontSize { 0 };
        float Spacing { 0 };
        QPointF Base;
        // The value given to SetColor. The one given to SetTextColor is kept in FColor and shows
        // only in the drawn box.
        std::uint32_t Color { 0 };
        // Stays false for a pass that only measures, which is how the tests tell measuring from
        // drawing.
        bool Drawn { false };
    };
    // Static, because the models are made through the factory and owned by the caller; the tests
    // read this list rather than a model. It carries over between tests unless it is cleared.
    static inline std::vector<TCall> Log;

    // Has to come before the setters and Draw, which write to Log.back() and so need an entry to
    // exist. Text that does not split into three parts leaves all sizes at 0, as "abXc" does.
    void ImportFrom(const QString& St, int& Index) override
    {
        Log.push_back({});
        Log.back().Form = St;
        const QStringList parts = St.split(u',');
        if (parts.size() == 3) {
            FW = parts[0].toFloat();
            FH = parts[1].toFloat();
            FA = parts[2].toFloat();
        }
        // Reports the whole string as consumed.
        Index = int(St.size());
    }
    void SetFontSize(float Value) override { Log.back().FontSize = Value; }
    void UpdateSpacing(float Value) override { Log.back().Spacing = Value; }
    void SetBasePoint(QPointF Value) override { Log.back().Base = Value; }
    void Invalidate(TDibCanvas& ACanvas) override
    {
        // Layouts change the surface's font; the markup must not notice.
        QFont f = ACanvas.Font();
        // Set far from the 10-point plain font, so a leak into the text or into later state would
        // be seen.
        f.setPointSizeF(30);
        f.setBold(true);
        ACanvas.SetFont(f);
    }
    float GetWidth() const override { return FW; }
    float GetHeight() const override { return FH; }
    float GetAboveHeight() const override { return FA; }
    void Draw(TDibCanvas& ACanvas) override
    {
        Log.back().Drawn = true;
        const QPointF b = Log.back().Base;
        // The base point lies on the base line, so the top is FA above it: base 12 with FA 12 puts
        // the box at row 0.
        ACanvas.FillRect(QRectF(b.x(), b.y() - FA, FW, FH), FColor, 1);
    }
    void SetColor(std::uint32_t Value) override { Log.back().Color = Value; }
    void SetTextColor(std::uint32_t Value) override { FColor = Value; }

private:
    float FW { 0 };
    float FH { 0 };
    float FA { 0 };
    std::uint32_t FColor { 0 };
};

class DibFormatEquation : public DibFormatText {
protected:
    void SetUp() override
    {
        // Entries of an earlier test would shift the indexes that the tests read.
        TBoxEquation::Log.clear();
        InstallInlineEquationFactory([] { return std::make_unique<TBoxEquation>(); });
    }
    // Needed for EquationWithoutAModelMeasuresAsNothing, which expects no factory whichever order
    // the tests run in.
    void TearDown() override { InstallInlineEquationFactory({}); }
};

} // namespace

TEST_F(DibFormatText, EquationWithoutAModelMeasuresAsNothing)
{
    // Without a factory the code and its text are swallowed: "a" and "b" end up side by side on a
    // line of normal height.
    ASSERT_EQ(CreateInlineEquation(), nullptr);
    const TLayout got = Layout(u"a~E20,30,25~eb", 100, dtoWordBreak);
    EXPECT_EQ(got.Lines, (std::vector<std::string> { "0:rr" }));
    EXPECT_FLOAT_EQ(got.Height, 14);
}

TEST_F(DibFormatEquation, DrawnInTheLineOnItsBaseline)
{
    auto c = FixedCanvas(200, 60, 1);
    c->SetTextColor(0x0000FF);
    ASSERT_TRUE(c->BeginScene());
    QRectF r(0, 0, 200, 60);
    const float h = c->DrawFormatText(r, u"a~E20,16,12~eb", dtoWordBreak);
    c->EndScene();
    SaveShot(*c->Bitmap(), QStringLiteral("format-equation"));
    // The line grows to the equation: 16 high, its baseline 12 below the top.
    EXPECT_FLOAT_EQ(h, 16);
    // The equation goes through the model twice, first to be measured and then to be drawn.
    ASSERT_EQ(TBoxEquation::Log.size(), 2u);
    EXPECT_FALSE(TBoxEquation::Log[0].Drawn);
    const TBoxEquation::TCall& drawn = TBoxEquation::Log[1];
    EXPECT_TRUE(drawn.Drawn);
    EXPECT_EQ(drawn.Form, QStringLiteral("20,16,12"));
    // x is the 6 pixels of "a"; y is the line's top plus the 12 above the base line.
    EXPECT_EQ(drawn.Base, QPointF(6, 12));
    EXPECT_EQ(drawn.Color, 0x0000FFu);
    EXPECT_FLOAT_EQ(drawn.FontSize, 10);
    EXPECT_FLOAT_EQ(drawn.Spacing, kRegularW);
    // "b" follows the box, and glyphs sit on the equation's baseline (their top at 12 - 10).
    const std::vector<TInkRun> runs = InkRuns(*c->Bitmap(), 2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].X, 0);
    EXPECT_EQ(runs[1].X, 6);
    // The box touches "b", so both read as one run: 20 for the box plus the glyph's ink, one pixel
    // less than its advance.
    EXPECT_EQ(runs[1].Width, 20 + kRegularW - 1);
    // Row 0 is above the glyph tops, so this pixel can only come from the box.
    EXPECT_EQ(c->Bitmap()->pixel(10, 0), 0xFFFF0000u);
    // The equation's layout changed the surface's font; the text after it is plain all the same.
    EXPECT_FALSE(c->Font().bold());
}

// "aaa" takes 18 and the box 30, together 48 in a width of 40, so the box moves to a second line.
TEST_F(DibFormatEquation, StartsTheNextLineWhenItDoesNotFit)
{
    const TLayout got = Layout(u"aaa~E30,20,15~e", 40, dtoWordBreak, "format-equation-wrap");
    // Only the line that holds the equation grows.
    EXPECT_FLOAT_EQ(got.Height, 14 + 20);
    ASSERT_FALSE(got.Lines.empty());
    EXPECT_EQ(got.Lines[0], "0:rrr");
    // One entry more than when the equation fits its line; the last one is the drawing, with its
    // base 15 below the second line's top at 14.
    ASSERT_EQ(TBoxEquation::Log.size(), 3u);
    EXPECT_EQ(TBoxEquation::Log[2].Base, QPointF(0, 14 + 15));
}

TEST_F(DibFormatEquation, TextFormAndSizes)
{
    struct Case {
        const char* name;
        // Inside an equation "~~" and "~X" lose only their tildes, so "X" stays in the form. An
        // equation lower than a text line does not shrink it: height 2 still gives 14.
        const char16_t* text;
        const char* form;
        float height;
    };
    const Case cases[] = {
        { "stray tildes are dropped", u"~Ea~~b~Xc~e", "abXc", 14 },
        { "closed by either case", u"~e1,2,3~Ex", "1,2,3", 14 },
        { "without its end it takes the rest", u"x~E5,30,20", "5,30,20", 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so back() belongs to the text just laid out.
        TBoxEquation::Log.clear();
        const TLayout got = Layout(c.text, 100, dtoWordBreak);
        ASSERT_FALSE(TBoxEquation::Log.empty());
        EXPECT_EQ(TBoxEquation::Log.back().Form, QString::fromLatin1(c.form));
        EXPECT_FLOAT_EQ(got.Height, c.height);
    }
}

// At 10.6 points the measuring pass hands the model 10 and the drawing pass 11, so the two passes
// may see different sizes.
TEST_F(DibFormatEquation, MeasuringCutsTheFontSizeAndDrawingRoundsIt)
{
    auto c = FixedCanvas(200, 60, 1);
    QFont f = c->Font();
    f.setPointSizeF(10.6);
    c->SetFont(f);
    ASSERT_TRUE(c->BeginScene());
    QRectF r(0, 0, 200, 60);
    c->DrawFormatText(r, u"~E1,1,1~e", dtoWordBreak);
    c->EndScene();
    ASSERT_EQ(TBoxEquation::Log.size(), 2u);
    EXPECT_FLOAT_EQ(TBoxEquation::Log[0].FontSize, 10);
    EXPECT_FLOAT_EQ(TBoxEquation::Log[1].FontSize, 11);
}

// The platform font lays out by the same rules; its widths are the platform's.
TEST(DibFormatTextPlatform, WidthsAreTheSurfacesOwnMeasures)
{
    // Qt needs a QGuiApplication before fonts can be used.
    EnsureGuiApp();
    TDibCanvas c;
    c.SetCanvasSize(400, 100);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    c.SetFont(f);
    QRectF r(0, 0, 200, 50);
    c.DrawFormatText(r, u"~Bbold~b plain", dtoCalculate);
    f.setBold(true);
    c.SetFont(f);
    const float bold = c.TextWidth(u"bold");
    f.setBold(false);
    c.SetFont(f);
    const float plain = c.TextWidth(u"plain");
    // "~b" comes before the space, so the space counts as plain; the font is set back to plain
    // above before SpaceWidth is asked.
    EXPECT_NEAR(r.width(), bold + c.SpaceWidth() + plain, 1e-3);

    c.Bitmap()->fill(Qt::transparent);
    ASSERT_TRUE(c.BeginScene());
    QRectF box(0, 0, 200, 50);
    const float h = c.DrawFormatText(box, u"~Bbold~b plain", dtoLeft);
    c.EndScene();
    SaveShot(*c.Bitmap(), QStringLiteral("format-platform"));
    // The line height is rounded to the nearest half unit, for example 10.3 to 10.5.
    EXPECT_FLOAT_EQ(h, std::round(c.LineHeight() * 2) / 2);
    int inked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            inked += qAlpha(c.Bitmap()->pixel(x, y)) > 127 ? 1 : 0;
    // Counts only pixels more than half opaque, so faint antialiased edges do not pass for text.
    EXPECT_GT(inked, 50);
}

// Right-to-left words, shaped together a run at a time, measure what they measure alone and
// draw inside what they measure.
TEST(DibFormatTextPlatform, RightToLeftTextMeasuresForward)
{
    EnsureGuiApp();
    struct Case {
        const char* name;
        const char16_t* text;
    };
    const Case cases[] = {
        { "an NKo letter", u"\u07FB" },
        { "Hebrew words", u"שלום עולם טוב" },
        { "Arabic presentation forms", u"\uFEFB\uFE8D \uFEF3\uFEE0" },
        { "mixed with Latin", u"abc שלום def عربي" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf16(c.text);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(9);

        // Called before both measurements, so the words alone and the whole text start from the
        // same state.
        dibcanvas_detail::ForgetPlatformFonts();
        float alone = 0;
        {
            TDibCanvas m;
            m.SetScaleFactor(1);
            m.SetCanvasSize(10, 10);
            m.SetFont(f);
            const QStringList words = text.split(u' ');
            for (const QString& w : words)
                alone += m.TextWidth(w);
            // One space between each two words; a single word adds none.
            alone += m.SpaceWidth() * float(words.size() - 1);
        }

        dibcanvas_detail::ForgetPlatformFonts();
        TDibCanvas s;
        s.SetScaleFactor(1);
        s.SetCanvasSize(400, 40);
        s.SetFont(f);
        // The left edge at 20 leaves room on the bitmap to catch ink that runs out to the left, as
        // text drawn backwards would.
        QRectF r(20, 0, 300, 40);
        s.DrawFormatText(r, text, dtoCalculate);
        EXPECT_GT(r.width(), 0);
        EXPECT_NEAR(r.width(), alone, 0.5);

        s.Bitmap()->fill(Qt::transparent);
        ASSERT_TRUE(s.BeginScene());
        // A second rectangle, because r now holds the measured width that the check on maxX needs.
        QRectF box(20, 0, 300, 40);
        s.DrawFormatText(box, text, dtoLeft);
        s.EndScene();
        // Start values outside the bitmap: if no pixel has ink, maxX stays at -1 and the ASSERT
        // below reports it.
        int minX = 400, maxX = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x)
                if (qAlpha(s.Bitmap()->pixel(x, y)) > 0) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        ASSERT_GE(maxX, 0) << "nothing drawn";
        EXPECT_GE(minX, 20 - 2);
        EXPECT_LE(maxX, 20 + r.width() + 2);
    }
}

// A surface keeps the layouts it used last; each part of a font that shapes the text picks its own,
// and going back to a font finds its layout again.
TEST(DibFormatTextPlatform, EachPartOfTheFontPicksItsOwnLayout)
{
    EnsureGuiApp();
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPointSizeF(9);
    const auto widthIn = [](TDibCanvas& c, const QFont& f) {
        c.SetFont(f);
        return c.TextWidth(u"illicit mammals");
    };
    struct Case {
        const char* Name;
        std::function<void(QFont&)> Change;
    };
    const Case cases[] = {
        { "bold", [](QFont& f) { f.setBold(true); } },
        { "size", [](QFont& f) { f.setPointSizeF(11); } },
        { "pixels", [](QFont& f) { f.setPixelSize(20); } },
        { "stretch", [](QFont& f) { f.setStretch(QFont::Condensed); } },
        { "family", [](QFont& f) { f.setFamily(QStringLiteral("DejaVu Sans Mono")); } },
    };
    // Used for all rows, so it gathers layouts of many fonts, while each row's fresh canvas has
    // seen just one font.
    TDibCanvas kept;
    kept.SetCanvasSize(400, 100);
    const float plain = widthIn(kept, base);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        QFont changed = base;
        k.Change(changed);
        TDibCanvas fresh;
        fresh.SetCanvasSize(400, 100);
        const float alone = widthIn(fresh, changed);
        // The change has to move the width, or the comparisons below would pass even with the
        // wrong layout picked.
        EXPECT_GT(std::fabs(alone - plain), 0.5f);
        EXPECT_FLOAT_EQ(widthIn(kept, changed), alone);
        // Going back to the base font must give the first width again, not the one of the font
        // used in between.
        EXPECT_FLOAT_EQ(widthIn(kept, base), plain);
    }

    // An underline changes no width, but is drawn.
    const auto inkOf = [&kept](const QFont& f) {
        kept.SetFont(f);
        kept.Bitmap()->fill(Qt::transparent);
        EXPECT_TRUE(kept.BeginScene());
        kept.TextOut(4, 4, u"plain");
        kept.EndScene();
        int inked = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x)
                inked += qAlpha(kept.Bitmap()->pixel(x, y)) > 127 ? 1 : 0;
        return inked;
    };
    QFont underlined = base;
    underlined.setUnderline(true);
    // Measured before the underlined font is used, then again afterwards, to show that the
    // underline does not stick to the plain font.
    const int without = inkOf(base);
    EXPECT_GT(inkOf(underlined), without);
    EXPECT_EQ(inkOf(base), without);
}
