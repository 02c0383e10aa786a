// Line breaking, spacing, floating objects and the measuring of laid-out lines, as tiny layouts
// in the fixed-width test font (see LayoutTestSupport.h for its widths).
#include "LayoutTestSupport.h"
#include "ObjectTestSupport.h"

#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/Justification.h"
#include "richtext/engine/LineLayout.h"

#include "imaging/DibFont.h"

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

// Tab stops 0 ... 49 close to the left and stop 50 at 0.75 inch (72 pixels).
TTabArray CrowdedTabs()
{
    TTabArray tabs {};
    for (int i = 0; i < TabCount - 1; ++i)
        tabs[std::size_t(i)].tbPosition = 0.05;
    tabs[TabCount - 1].tbPosition = 0.75;
    return tabs;
}

TTabArray OneTab(double inches, std::uint8_t align)
{
    TTabArray tabs {};
    ResetTabStops(tabs);
    AddTabStop(tabs, inches, align, 0);
    return tabs;
}

} // namespace

TEST(LineLayout, BreaksTable)
{
    struct Case {
        const char* name;
        QString text;
        TTabArray tabs;
        const char* starts;
        int firstWidth;
    };
    TTabArray defaults {};
    ResetTabStops(defaults);
    const QString cjk(20, QChar(0x4E00));
    const Case cases[] = {
        { "a short line", u"abc def"_qs, defaults, "0", 42 },
        // The blank that ends a wrapped line stays on it and counts in its width.
        { "wraps after the blank", u"aaaaaaaaaa bbbbbbbbbb"_qs, defaults, "0 11", 66 },
        // The 16th glyph no longer fits: the line takes 14, its width is that of 15.
        { "a word wider than the line", QString(20, u'a'), defaults, "0 14", 90 },
        // Every CJK character is a break; the one that does not fit starts the next line.
        { "CJK without blanks", cjk, defaults, "0 14", 84 },
        { "an empty paragraph", u"\r\nab"_qs, defaults, "0 2", 0 },
        // 48 pixels of text reach the stop at 48, which is not right of them: the next stop, 96,
        // lies beyond the room and ends the line.
        { "a stop beyond the room", u"abcdefgh\tij"_qs, defaults, "0 9", 96 },
        { "past the last stop to entry 50", u"ab\tc"_qs, CrowdedTabs(), "0", 78 },
        // After a right stop nothing counts, so nothing breaks.
        { "text after a right stop", u"ab\t"_qs + QString(30, u'c'), OneTab(0.5, 2), "0", 48 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFixedDoc doc;
        SetText(*doc, c.text);
        const TTabArray tabs = c.tabs;
        UsePara(*doc, 0, AddParaFormat(*doc, [&](TParaFormat& p) { p.ptTabs = tabs; }), 0);
        doc->CalculateLines();
        EXPECT_EQ(doc.Starts(), c.starts);
        EXPECT_EQ(doc.Lines().Items(0)->Width(), c.firstWidth);
    }
}

TEST(LineLayout, EveryLineMovesOnAtLeastOneCharacter)
{
    // Objects 30 wide in a line of 24 (the least room a line gets): one to a line, and the
    // terminator a line of its own.
    TFixedDoc doc(10);
    doc->SetEnableFitObjs(false);
    SetText(*doc, u"\x01\x01\x01");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(doc->Objects().AddNewObject(PlainBox(doc.Doc.get(), 30, 20, false)));
        BufferOf(*doc).FormatBuffer()[i] = doc->Objects().GetObject(i)->ID();
    }
    doc->CalculateLines();
    EXPECT_EQ(doc.Starts(), "0 1 2 3");
    // Its height comes from the object.
    EXPECT_EQ(doc.Lines().Items(0)->TextHeight(), 20);
}

TEST(LineLayout, EmptyParagraphsAndDocumentsAreTenPointLines)
{
    TFixedDoc doc;
    doc.Lay(u"ab\r\n\r\ncd");
    ASSERT_EQ(doc.Starts(), "0 4 6");
    const TLineItem& empty = *doc.Lines().Items(1);
    EXPECT_EQ(empty.TextHeight(), kEmptyLineHeight);
    EXPECT_EQ(empty.TextLength(), 0);
    EXPECT_TRUE(empty.LineInfo.tmBreakPara);
    EXPECT_EQ(doc.Lines().Items(0)->TextHeight(), kLineH);

    const std::uint8_t after = AddParaFormat(*doc, [](TParaFormat& p) { p.ptAfter = 6; });
    SetText(*doc, u"");
    UsePara(*doc, 0, after, 0);
    doc->CalculateLines();
    ASSERT_EQ(doc.Lines().Count(), 1);
    EXPECT_EQ(doc.Lines().Items(0)->TextHeight(), kEmptyLineHeight);
    EXPECT_EQ(doc.Lines().Items(0)->LineHeight(), kEmptyLineHeight + 8);
}

TEST(LineLayout, LineSpacingTable)
{
    // The font's line is 14 high with its base line at 10.
    struct Case {
        const char* name;
        std::uint16_t kind;
        std::uint16_t amount;
        int height;
        int baseline;
    };
    const Case cases[] = {
        { "single", lsSingle, 0, 14, 10 },
        { "one and a half", lsOneAndHalf, 0, 21, 15 },
        { "double", lsDouble, 0, 28, 20 },
        { "at least 10 points keeps 14", lsAtLeast, 10, 14, 10 },
        { "at least 12 points", lsAtLeast, 12, 16, 10 },
        { "exactly 12 points scales the base line", lsExactly, 12, 16, 11 },
        // The dialog stores the multiple times ten: 10 is one line, not ten.
        { "multiple 10 is single", lsMultiple, 10, 14, 10 },
        { "multiple 15 is one and a half", lsMultiple, 15, 21, 15 },
        { "multiple 2 from older documents", lsMultiple, 2, 28, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFixedDoc doc;
        SetText(*doc, u"abc");
        const std::uint32_t spacing = c.kind | std::uint32_t(c.amount) << 16;
        UsePara(*doc, 0, AddParaFormat(*doc, [&](TParaFormat& p) { p.ptLineSpacing = spacing; }), 0);
        doc->CalculateLines();
        EXPECT_EQ(doc.Lines().Items(0)->TextHeight(), c.height);
        EXPECT_EQ(doc.Lines().Items(0)->Baseline(), c.baseline);
    }
}

TEST(LineLayout, LineSpacingMultipleReadsTenthsAboveTen)
{
    EXPECT_EQ(LineSpacingMultiple(10), 1.0);
    EXPECT_EQ(LineSpacingMultiple(15), 1.5);
    EXPECT_EQ(LineSpacingMultiple(30), 3.0);
    EXPECT_EQ(LineSpacingMultiple(3), 3.0);
    EXPECT_EQ(LineSpacingMultiple(0), 1.0);
}

TEST(LineLayout, ParagraphSpacingGoesToTheFirstAndLastLines)
{
    TFixedDoc doc;
    SetText(*doc, QString(20, u'a'));
    // 6 points before (8 pixels, the base line lower by as much), 9 after (12 pixels).
    UsePara(*doc, 0, AddParaFormat(*doc, [](TParaFormat& p) { p.ptBefore = 6; p.ptAfter = 9; }), 0);
    doc->CalculateLines();
    ASSERT_EQ(doc.Lines().Count(), 2);
    EXPECT_EQ(doc.Lines().Items(0)->LineHeight(), kLineH + 8);
    EXPECT_EQ(doc.Lines().Items(0)->Baseline(), kBase + 8);
    EXPECT_EQ(doc.Lines().Items(1)->LineHeight(), kLineH + 12);
    EXPECT_EQ(doc.Lines().AbsPosition(1), kLineH + 8);
}

TEST(LineLayout, FloatingObjectsNarrowOrPushDownTheLines)
{
    struct Case {
        const char* name;
        int width;
        std::uint8_t side;
        bool below;
    };
    // A box 40 high (and its margins) at the document's top; the bounds are 300 wide, the text
    // area 5 ... 295.
    const Case cases[] = {
        { "on the left", 30, 0, false },
        { "on the right", 30, 1, false },
        // Beside it less than 48 pixels would remain: the line moves below it.
        { "too wide to pass", 260, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFixedDoc doc(300);
        doc->SetEnableFitObjs(false);
        QString text;
        for (int i = 0; i < 60; ++i)
            text += QString(4, QChar(u'a' + i % 26)) + u' ';
        SetText(*doc, text);
        ASSERT_TRUE(doc->Objects().AddNewObject(PlainBox(doc.Doc.get(), c.width, 40, true, 0, c.side)));
        doc->CalculateLines();
        const TObjectItem& box = *doc->Objects().GetObject(0);
        // The box is placed at the top of the line it is anchored to.
        EXPECT_EQ(box.Position(), 0);
        const TLineRegion& first = doc.Lines().Items(0)->Region();
        if (c.below) {
            EXPECT_EQ(first, (TLineRegion { 5, 295, std::int16_t(box.Height()) }));
            continue;
        }
        const TLineRegion beside = c.side == 0 ? TLineRegion { std::int16_t(box.Width()), 295, 0 }
                                               : TLineRegion { 5, std::int16_t(300 - box.Width()), 0 };
        // Every line that meets the box's band is narrowed; the first below it is not.
        int past = 0;
        while (past < doc.Lines().Count() && doc.Lines().AbsPosition(past) < box.Height())
            ++past;
        ASSERT_GT(past, 1);
        ASSERT_LT(past, doc.Lines().Count() - 1);
        for (int i = 0; i < past; ++i)
            EXPECT_EQ(doc.Lines().Items(i)->Region(), beside) << i;
        EXPECT_EQ(doc.Lines().Items(past)->Region(), (TLineRegion { 5, 295, 0 }));
    }
}

TEST(LineLayout, CaretAndHitsAcrossAlignmentsAndTabs)
{
    struct Case {
        const char* name;
        QString text;
        std::uint8_t align;
        TTabArray tabs;
        int count;
        float caretX;
        int hitX;
        int hitIndex;
    };
    TTabArray defaults {};
    ResetTabStops(defaults);
    const Case cases[] = {
        // From x 5; a point anywhere over a glyph, its right half too, gives that glyph.
        { "left", u"abc def"_qs, 0, defaults, 3, 23, 24, 3 },
        { "left, right half of a glyph", u"abc def"_qs, 0, defaults, 0, 5, 10, 0 },
        { "right of the line", u"abc def"_qs, 0, defaults, 7, 47, 200, 7 },
        { "centred", u"abc"_qs, 1, defaults, 1, 47, 48, 1 },
        { "right", u"abc"_qs, 2, defaults, 0, 77, 78, 0 },
        // The tab reaches the stop at 48 (x 53 with the inset).
        { "a left stop", u"ab\tcd"_qs, 0, defaults, 3, 53, 54, 3 },
        // A centred stop at 96 (x 101) centres "cdef" (24 wide) on it.
        { "a centred stop", u"ab\tcdef"_qs, 0, OneTab(1.0, 1), 7, 113, 90, 3 },
        // A right stop at 96 ends "cd" there.
        { "a right stop", u"ab\tcd"_qs, 0, OneTab(1.0, 2), 4, 95, 90, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFixedDoc doc(c.name[0] == 'a' ? 300 : 100);
        SetText(*doc, c.text);
        const TTabArray tabs = c.tabs;
        UsePara(*doc, 0, AddParaFormat(*doc, [&](TParaFormat& p) { p.ptTabs = tabs; }), c.align);
        doc->CalculateLines();
        TParagraphItem* para = doc.Lines().GetLineInfoEx(0, 0);
        const char16_t* text = doc->TextBuffer();
        const std::uint8_t* formats = doc->FormatBuffer();
        EXPECT_FLOAT_EQ(GetLineTextWidth(text, formats, c.count, para, *doc), c.caretX);
        EXPECT_EQ(GetLineCharAtX(text, formats, c.hitX, para, *doc), c.hitIndex);
        // Both leave no justification behind.
        EXPECT_EQ(ExtraPerBlank(), 0);
        EXPECT_EQ(DibJustification().dfJustifyAdd, 0);
    }
}

TEST(LineLayout, JustifiedLinesSpreadTheirInnerBlanks)
{
    TFixedDoc doc;
    // "aa bb cc dd " (72 wide, three inner blanks) fills the first line of 90.
    SetText(*doc, u"aa bb cc dd eeeeeeeeee");
    UsePara(*doc, 0, 0, 3);
    doc->CalculateLines();
    ASSERT_EQ(doc.Starts(), "0 12");
    const TLineInfo& first = doc.Lines().Items(0)->LineInfo;
    EXPECT_EQ(first.tmBreakCount, 3);
    EXPECT_EQ(first.tmJustifyWidth, 18);
    EXPECT_EQ(doc.Lines().Items(0)->xRight(), 95);
    // The last line of the paragraph is not stretched.
    EXPECT_EQ(doc.Lines().Items(1)->LineInfo.tmBreakCount, 0);
    EXPECT_EQ(doc.Lines().Items(1)->xRight(), 5 + 60);

    TParagraphItem* para = doc.Lines().GetLineInfoEx(0, 0);
    // Six more pixels a blank: "aa bb cc dd" ends at 5 + 48 + 3 x 12.
    EXPECT_FLOAT_EQ(GetLineTextWidth(doc->TextBuffer(), doc->FormatBuffer(), 11, para, *doc), 89);
    EXPECT_EQ(GetLineCharAtX(doc->TextBuffer(), doc->FormatBuffer(), 85, para, *doc), 10);

    // With one inner blank a platform font spreads nothing; the bitmap record takes it all.
    SetText(*doc, u"aa bbbb cccccccccccc");
    UsePara(*doc, 0, 0, 3);
    doc->CalculateLines();
    doc.Lines().GetLineInfoEx(0, 0);
    ASSERT_EQ(doc->eiCurrentLine().tmBreakCount, 1);
    LineStartX(doc->TextBuffer(), *doc);
    EXPECT_EQ(ExtraPerBlank(), 0);
    EXPECT_EQ(DibJustification().dfJustifyAdd, 42);
    SetJustifySpacing(0, 0, 1);
}

TEST(LineLayout, SupportingRoutines)
{
    EXPECT_TRUE(IsCJKChar(0x3000));
    EXPECT_TRUE(IsCJKChar(0xFA2D));
    EXPECT_FALSE(IsCJKChar(0x2FFF));
    EXPECT_FALSE(IsCJKChar(0xFA2E));
    EXPECT_EQ(FindLastTab(u"a\tb\tc", 5), 3);
    EXPECT_EQ(FindLastTab(u"a\tb\tc", 3), 1);
    EXPECT_EQ(FindLastTab(u"abc", 3), -1);
    struct Gaps {
        const char16_t* text;
        std::uint16_t gaps;
    };
    for (const Gaps g : { Gaps { u"a b c  ", 2 }, Gaps { u" a", 1 }, Gaps { u"a", 0 }, Gaps { u"ab   ", 0 } }) {
        SCOPED_TRACE(QString::fromUtf16(g.text).toStdString());
        EXPECT_EQ(CountJustifyGaps(g.text, int(std::char_traits<char16_t>::length(g.text))), g.gaps);
    }
    TTabArray tabs {};
    ResetTabStops(tabs);
    EXPECT_EQ(FindTabStop(0, tabs), 1);
    EXPECT_EQ(FindTabStop(47.6f, tabs), 2);
    EXPECT_EQ(FindTabStop(10000, tabs), TabCount - 1);
}
