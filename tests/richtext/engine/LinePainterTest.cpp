// Painting of laid-out lines (highlight, marks, tabs, bullets) in the fixed test font at scale 1,
// and the border painter's edge styles, shadows and boxes.
#include "LayoutTestSupport.h"
#include "UiTestSupport.h"

#include "richtext/engine/LinePainter.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

// The picture starts fully transparent, so alpha left after painting comes from the painter, and a
// picture equal to a new Blank of the same size shows that nothing was drawn.
QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Judges by alpha alone, whatever the colour: 128 and more is ink, so a faint antialiased or
// translucent pixel is not. The point must lie inside the image.
bool Ink(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 127;
}

// The inked columns of row y between x0 and x1, as a string of '#' and '.'.
std::string Row(const QImage& image, int y, int x0, int x1)
{
    std::string s;
    // x1 is excluded: columns 10 to 18 give eight characters, for x 10 ... 17.
    for (int x = x0; x < x1; ++x)
        s += Ink(image, x, y) ? '#' : '.';
    return s;
}

// Styles one edge and leaves the others at their defaults, so a row through the middle of the
// rectangle shows that edge by itself.
TBorder LeftOnly(std::uint8_t style)
{
    TBorder b;
    b.btLeft.beStyle = style;
    return b;
}

// Paints line 0 of the document into a picture of its bounds.
QImage PaintFirstLine(TFixedDoc& doc, int w = 200, int h = 30)
{
    QImage image = Blank(w, h);
    QPainter p(&image);
    TParagraphItem* para = doc.Lines().GetLineInfoEx(0, 0);
    PaintEditorLine(p, 0, para, *doc);
    return image;
}

} // namespace

TEST(BorderEdges, EachLineStyleCoversItsPixels)
{
    struct Case {
        std::uint8_t Style;
        const char* Columns; // from the edge's x, 8 columns
        // What GetEdgeWidth returns, which need not be the columns spanned: style 6 spans three
        // and gives 2, style 7 spans five and gives 4, while styles 9 and 10 count their gap and
        // give 5.
        int Width;
    } cases[] = {
        { 1, "#.......", 1 },
        { 3, "###.....", 3 },
        { 5, "#####...", 5 },
        { 6, "#.#.....", 2 },
        { 7, "##.##...", 4 },
        { 9, "#.###...", 5 },
        { 10, "###.#...", 5 },
        { 11, "........", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        EXPECT_EQ(GetEdgeWidth(c.Style), c.Width);
        QImage image = Blank(40, 40);
        QPainter p(&image);
        DrawBorderEdges(p, TIntRect { 10, 5, 30, 35 }, LeftOnly(c.Style), 1);
        p.end();
        // Row 20 is halfway down the rectangle (5 ... 35), clear of its top and bottom, and the
        // columns start at its left side, x 10.
        EXPECT_EQ(Row(image, 20, 10, 18), c.Columns);
    }
}

// The rectangle's right and bottom are exclusive and the edges grow inward from them. Three pixels
// at right 30 take columns 27 to 29; two at bottom 35 take rows 33 and 34, so rows 32 and 35 stay
// empty.
TEST(BorderEdges, RightAndBottomEdgesLieInside)
{
    TBorder b;
    b.btRight.beStyle = 3;
    b.btBottom.beStyle = 2;
    QImage image = Blank(40, 40);
    QPainter p(&image);
    DrawBorderEdges(p, TIntRect { 10, 5, 30, 35 }, b, 1);
    p.end();
    EXPECT_EQ(Row(image, 20, 25, 32), "..###..");
    EXPECT_FALSE(Ink(image, 20, 32));
    EXPECT_TRUE(Ink(image, 20, 33));
    EXPECT_TRUE(Ink(image, 20, 34));
    EXPECT_FALSE(Ink(image, 20, 35));
}

TEST(BorderEdges, DottedLineLeavesGaps)
{
    QImage image = Blank(40, 40);
    QPainter p(&image);
    DrawBorderEdges(p, TIntRect { 10, 5, 30, 35 }, LeftOnly(8), 1);
    p.end();
    int inked = 0;
    // Walks down the edge's single column, 30 rows. A faint pixel counts here too, unlike in Ink,
    // and the loose limits ask only for some dots and some gaps, not for a certain pattern.
    for (int y = 5; y < 35; ++y)
        inked += qAlpha(image.pixel(10, y)) > 0 ? 1 : 0;
    EXPECT_GT(inked, 5);
    EXPECT_LT(inked, 30);
}

// The low bits hold the line style (1 here), 0x20 asks for the shadow and 0x10 is the box mark.
// With 0x20 on the top edge the shadow falls to the right; it falls below only if the bottom edge
// has the bit as well.
TEST(BorderEdges, ShadowFallsRightAndBelowOnlyWhenTheBottomCarriesIt)
{
    struct Case {
        const char* Name;
        std::uint8_t Top;
        std::uint8_t Bottom;
        bool Right;
        bool Below;
    } cases[] = {
        { "shadow on the top edge only", 0x21, 0x01, true, false },
        { "bottom with effects", 0x21, 0x21, true, true },
        { "box mark, no shadow", 0x11, 0x11, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBorder b;
        b.btLeft.beStyle = 1;
        b.btRight.beStyle = 1;
        b.btTop.beStyle = c.Top;
        b.btBottom.beStyle = c.Bottom;
        QImage image = Blank(50, 50);
        QPainter p(&image);
        DrawBorderEdges(p, TIntRect { 10, 10, 30, 30 }, b, 1);
        p.end();
        // The bottom code differs in each case (1, 33 and 17), so each picture gets a name of its
        // own.
        SaveShot(image, QStringLiteral("border-shadow-%1").arg(int(c.Bottom)));
        // Just outside the right edge, and just under the bottom one.
        EXPECT_EQ(qAlpha(image.pixel(31, 20)) > 0, c.Right);
        // Both probes compare alpha with 0 and not through Ink, so a shadow lighter than half
        // opaque is still seen.
        EXPECT_EQ(qAlpha(image.pixel(20, 31)) > 0, c.Below);
    }
}

TEST(BorderEdges, BoxBorderCodes)
{
    // Codes that stand for no line: the whole picture must equal an untouched one, so not even a
    // stray pixel is allowed.
    for (int code : { 0, 11, -1 }) {
        SCOPED_TRACE(code);
        QImage image = Blank(40, 40);
        QPainter p(&image);
        DrawBoxBorder(p, TIntRect { 5, 5, 35, 35 }, code, 0x0000FF, 1);
        p.end();
        EXPECT_EQ(image, Blank(40, 40));
    }
    QImage image = Blank(40, 40);
    QPainter p(&image);
    // The rectangle is given unscaled: its left side 5 lands at device x 10, and two pixels of
    // line at scale 2 cover 10 to 13. The right and bottom sides fall at 70, outside this 40-pixel
    // picture, and row 30 is well below the top line.
    DrawBoxBorder(p, TIntRect { 5, 5, 35, 35 }, 2, 0x0000FF, 2);
    p.end();
    // Style 2 at scale 2: four device pixels from each edge inward, in the colour (0x00BBGGRR).
    EXPECT_EQ(QColor(image.pixel(12, 30)), QColor(255, 0, 0));
    EXPECT_EQ(Row(image, 30, 9, 16), ".####..");
}

TEST(BorderEdges, StyleSamples)
{
    // Inked rows of each sample: its lines, the gaps between them left out.
    const int rows[] = { 1, 2, 3, 4, 5, 2, 4, -1, 4, 4 };
    // Kinds count from 0 and the expected rows follow the edge style one higher: kind 8 has the
    // four inked lines of style 9 ("#.###"). The -1 at kind 7 marks the dotted sample, which is
    // checked by its gaps.
    for (int kind = 0; kind < 10; ++kind) {
        SCOPED_TRACE(kind);
        QImage image = Blank(60, 20);
        QPainter p(&image);
        p.setPen(Qt::black);
        DrawBorderStyleSample(p, kind, QRectF(0, 0, 60, 20), 1);
        p.end();
        int inked = 0;
        int dotted = 0;
        for (int y = 0; y < 20; ++y) {
            // Ink in either of two neighbouring columns is enough for the row to count.
            inked += Ink(image, 30, y) || Ink(image, 31, y) ? 1 : 0;
            // Only a row with both ink and gaps counts: a solid line has no '.' between x 6 and
            // 53, and an empty row has no '#'.
            dotted += Row(image, y, 6, 54).find('.') != std::string::npos && Row(image, y, 6, 54).find('#') != std::string::npos;
        }
        if (rows[kind] < 0)
            EXPECT_EQ(dotted, 1);
        else
            EXPECT_EQ(inked, rows[kind]);
        // Lines stop 6 pixels inside the rectangle.
        EXPECT_EQ(Row(image, 10, 0, 5), ".....");
    }
}

TEST(LinePainting, NoParagraphAndUnmeasuredLines)
{
    TFixedDoc doc(200, 100);
    doc.Lay(u"abc");
    QImage image = Blank(200, 30);
    QPainter p(&image);
    EXPECT_EQ(PaintEditorLine(p, 0, nullptr, *doc), 0);
    TParagraphItem* para = doc.Lines().GetLineInfoEx(0, 0);
    // The edits go to the current line that GetLineInfoEx has just filled, so they must follow
    // that call. With no measured height the painter falls back on one of its own: the result 19
    // is 16 plus the 3 of MoreHeight.
    doc->eiCurrentLine().tmHeight = 0;
    doc->eiCurrentLine().tmLineRegion.MoreHeight = 3;
    EXPECT_EQ(PaintEditorLine(p, 0, para, *doc), 19);
}

TEST(LinePainting, HighlightAndMarks)
{
    struct Case {
        const char* Name;
        int HighStart, HighEnd;
        bool Printing;
        std::uint8_t MarkState;
        bool Marked;
        std::string Colours; // by glyph: k black, h highlight, m mark colour
        std::string Underlines;
    } cases[] = {
        { "highlight both ends included", 1, 3, false, mtZigzag, false, "khhhkk", "......" },
        { "equal ends highlight nothing", 2, 2, false, mtZigzag, false, "kkkkkk", "......" },
        { "nothing while printing", 1, 3, true, mtZigzag, false, "kkkkkk", "......" },
        { "zigzag mark underlines in the mark colour", 0, 0, false, mtZigzag, true, "kkkkkk", "...###" },
        { "colour mark keeps the underline", 0, 0, false, mtColor, true, "kkkmmm", "......" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFixedDoc doc(200, 100);
        doc.Lay(u"abcdef");
        doc->SetHighlightRange(c.HighStart, c.HighEnd);
        // Colours are 0x00BBGGRR: the highlight is pure green and the mark colour 0xFF0000 below
        // is blue, not red. The glyphs are told apart by this further down.
        doc->SetHighlightDrawing(doc->eiHighlightStyle(), 0x00FF00);
        doc->SetPrinting(c.Printing);
        doc->SetMarkDrawing(c.MarkState, 0xFF0000);
        if (c.Marked)
            for (int i = 3; i < 6; ++i)
                BufferOf(*doc).FormatBuffer()[i] |= TEditorBuffer::MarkBit;
        // The mark bits are set after the layout, so only the painting has to take account of
        // them.
        const QImage image = PaintFirstLine(doc);
        const std::vector<canvas_test::TInkRun> runs = canvas_test::InkRuns(image, 0);
        ASSERT_EQ(runs.size(), 6u);
        std::string colours, underlines;
        for (const auto& r : runs) {
            const QColor col(r.Color);
            // Green is tested first, then blue; a glyph with neither is plain black text.
            colours += col.green() > 200 ? 'h' : col.blue() > 200 ? 'm' : 'k';
            underlines += r.Underlined ? '#' : '.';
        }
        EXPECT_EQ(colours, c.Colours);
        if (c.MarkState == mtZigzag)
            EXPECT_EQ(underlines.substr(3) != "...", c.Marked);
    }
}

TEST(LinePainting, BarStopDrawsTheLineHeight)
{
    TFixedDoc doc(300, 100);
    SetText(*doc, u"ab\tcd");
    TParaFormat f = doc->Paragraphs().GetFormatItem(0)->Format();
    ResetTabStops(f.ptTabs);
    AddTabStop(f.ptTabs, 1.0, 4, 1);
    // f is a copy, so the new stops count only once SetFormat stores them, and the lines must be
    // calculated after that because stops decide where text lies.
    doc->Paragraphs().GetFormatItem(0)->SetFormat(f);
    doc->CalculateLines();
    const QImage image = PaintFirstLine(doc, 300, 30);
    SaveShot(image, QStringLiteral("line-bar-stop"));
    // The stop at 96 + 5: one line down the whole line, and no leader before it.
    const int h = doc.Lines().GetItems(0)->Height();
    for (int y = 1; y < h; ++y)
        EXPECT_TRUE(Ink(image, 101, y)) << y;
    EXPECT_EQ(Row(image, 10, 30, 90), std::string(60, '.'));
}

TEST(LinePainting, BulletSitsLeftOfTheFirstLine)
{
    TFixedDoc doc(300, 100);
    SetText(*doc, u"item");
    TParaFormat f = doc->Paragraphs().GetFormatItem(0)->Format();
    // Half an inch is 48 pixels, so with the inset of 5 the text starts at 53. The hanging bullet
    // has the 0.3 inch (about 29 pixels) before that, from x 24 on.
    f.ptIndent.inLeft = 0.5;
    f.ptBullet.blPresent = 1;
    f.ptBullet.blChar = 183;
    f.ptBullet.blSize = 12;
    f.ptBullet.blHanging = 1;
    f.ptBullet.blIndent = 0.3;
    doc->Paragraphs().GetFormatItem(0)->SetFormat(f);
    doc->CalculateLines();
    const QImage image = PaintFirstLine(doc, 300, 30);
    SaveShot(image, QStringLiteral("line-bullet"));
    const std::vector<canvas_test::TInkRun> runs = canvas_test::InkRuns(image, 0);
    // The bullet and the four glyphs of "item", from left to right: run 0 is the bullet and run 1
    // the "i".
    ASSERT_GE(runs.size(), 5u);
    // The text starts at 48 + 5; the bullet is centred in the 0.3 inch before it.
    EXPECT_EQ(runs[1].X, 53);
    EXPECT_LT(runs[0].X, 53);
    EXPECT_GT(runs[0].X, 53 - 29);
}

TEST(LinePainting, ABulletWithoutASizeIsTwelvePointsAtTheDocumentsScale)
{
    // The bullet button's bullet has no size; at the editor's scale it must match a lesson's
    // 12-point bullet rather than stay a 12-pixel dot.
    const auto bulletInk = [](std::int16_t size) {
        TFixedDoc doc(300, 100);
        doc->SetScale(2);
        SetText(*doc, u"item");
        TParaFormat f = doc->Paragraphs().GetFormatItem(0)->Format();
        f.ptIndent.inLeft = 0.5;
        f.ptBullet.blPresent = 1;
        f.ptBullet.blChar = 183;
        f.ptBullet.blSize = size;
        f.ptBullet.blHanging = 1;
        f.ptBullet.blIndent = 0.3;
        doc->Paragraphs().GetFormatItem(0)->SetFormat(f);
        doc->CalculateLines();
        const QImage image = PaintFirstLine(doc, 300, doc.Lines().GetItems(0)->Height());
        // Collects the smallest rectangle around the bullet's ink. At scale 2 the indent of half
        // an inch is 96 pixels, so stopping at x 96 keeps the text out of it.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 96; ++x)
                if (Ink(image, x, y))
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect sized = bulletInk(12);
    // Without this check, two bullets that were never drawn would have equal sizes and pass.
    ASSERT_FALSE(sized.isEmpty());
    EXPECT_EQ(bulletInk(0).size(), sized.size());
    EXPECT_EQ(bulletInk(-3).size(), sized.size());
}

TEST(LinePainting, ALineAfterTheFirstPaintsItsOwnCharactersWhereverTheGapLies)
{
    // A right-aligned stop with a leader measures the text after the tab; marks and a bold run
    // split the runs. The line painted from inside a document matches the same line painted alone.
    const auto prepare = [](TFixedDoc& doc, QStringView text) {
        // The bold and mark bytes are set after the text they belong to and before CalculateLines,
        // since a bold glyph is 8 pixels wide and a regular one 6, which moves the text that must
        // end at the right stop.
        SetText(*doc, text);
        TParaFormat f = doc->Paragraphs().GetFormatItem(0)->Format();
        ResetTabStops(f.ptTabs);
        AddTabStop(f.ptTabs, 2.0, 2, 1);
        doc->Paragraphs().GetFormatItem(0)->SetFormat(f);
        doc->SetMarkDrawing(mtColor, 0xFF0000);
        // The first "c" is at 3 in the lone line and at 10 behind "first\r\n"; "c" becomes bold,
        // and "d" bold and marked.
        const auto at = std::uint32_t(text.indexOf(u'c'));
        BufferOf(*doc).SetFormatByte(at, doc.Bold);
        BufferOf(*doc).SetFormatByte(at + 1, doc.Bold | TEditorBuffer::MarkBit);
        doc->CalculateLines();
    };
    const auto paint = [](TFixedDoc& doc, int line) {
        QImage image = Blank(300, 30);
        QPainter p(&image);
        TParagraphItem* para = doc.Lines().GetLineInfoEx(line, 0);
        PaintEditorLine(p, 0, para, *doc);
        return image;
    };
    TFixedDoc alone(300, 100);
    prepare(alone, u"ab\tcd ef");
    const QImage expected = paint(alone, 0);

    TFixedDoc inside(300, 100);
    prepare(inside, u"first\r\nab\tcd ef");
    // The second line holds characters 7 to 14: the gap is put at its start, at the bold "c", at
    // the blank after "d" and at the end of the text.
    for (std::uint32_t gap : { 7u, 10u, 12u, 15u }) {
        SCOPED_TRACE(gap);
        // A character typed and taken back leaves the text as it was and the gap at that place.
        ASSERT_TRUE(BufferOf(*inside).InsertChar(u"x", 0, gap));
        // The lines are not calculated again: with the character removed, the starts and widths
        // found by prepare still hold, and only the place of the gap differs.
        BufferOf(*inside).DeleteChar(gap, 1);
        EXPECT_EQ(paint(inside, 1), expected);
    }
    SaveShot(expected, QStringLiteral("line-tab-leader-runs"));
}
