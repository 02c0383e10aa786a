/*
 * Exercises the paragraph format table of an editor document: which paragraph a position belongs
 * to, how its two attribute bytes are read and written, and how formats are compared, reused,
 * renumbered, measured, described and saved. Most tests lay down text with SetParagraphs, which
 * writes format numbers straight into the format buffer, and fill the table with AddFormat. Entry
 * 0 exists from the start, so the first AddFormat gives 1. Numbers may be written before their
 * entries exist, but the entries must be in place before a paragraph's format is looked up,
 * because a number beyond the table is then rewritten.
 */
#include "EngineTestSupport.h"

#include "foundation/GeneralTypes.h"
#include "richtext/engine/EditorParagraphs.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The left indent serves as a label: the tests recognise an entry by it after entries have been
// moved, merged or overwritten.
TParaFormat Indented(double left)
{
    TParaFormat p = DefaultParaFormat();
    p.ptIndent.inLeft = left;
    return p;
}

class EditorParagraphsTest : public ::testing::Test {
protected:
    // Paragraphs joined by CR LF; each gets its format index at its end and alignment 3.
    void SetParagraphs(std::initializer_list<const char16_t*> texts, std::initializer_list<int> formats)
    {
        QStringList parts;
        for (const char16_t* t : texts)
            parts << QString::fromUtf16(t);
        // Breaks stand only between the texts, so the last paragraph has none and keeps its
        // attributes at the terminator.
        const QString text = parts.join(QStringLiteral("\r\n"));
        SetText(*Doc, text);
        std::uint8_t* f = BufferOf(*Doc).FormatBuffer();
        auto format = formats.begin();
        // The loop includes TextLength itself, or the last paragraph would get no attributes. For
        // "ab", "", "cd" the length is 8 and the CRs are at 2 and 4, so the formats go to 2, 4 and
        // 8 and the alignments to 3, 5 and 9.
        for (std::uint32_t i = 0; i <= Doc->TextLength(); ++i) {
            if (Doc->TextBuffer()[i] == u'\r' || i == Doc->TextLength()) {
                // The list must hold a format for each paragraph, since the iterator is not
                // checked against its end.
                f[i] = std::uint8_t(*format++);
                f[i + 1] = 3;
            }
        }
    }

    // Add does not look for an equal entry, so the same format can be put in twice, which the
    // tests of joined borders and of colours need.
    int AddFormat(const TParaFormat& p)
    {
        Paras.Add(TParagraphItem::InitFrom(p));
        return Paras.Count() - 1;
    }

    // Doc must stay declared before Paras: members are initialised in this order, and Paras binds
    // to the table inside the document.
    std::unique_ptr<TEditorInfo> Doc = NewDocument(QRectF(0, 0, 600, 800));
    TEditorParagraphs& Paras = Doc->Paragraphs();
};

// The end index is the place of the alignment byte: the LF where there is a break, and one past
// the terminator for the last paragraph, hence 9 for a text of length 8.
TEST_F(EditorParagraphsTest, ParagraphBoundsAndTheirAttributeWords)
{
    SetParagraphs({ u"ab", u"", u"cd" }, { 1, 2, 0 });
    // a0 b1 CR2 LF3 | CR4 LF5 | c6 d7 terminator 8
    AddFormat(Indented(1));
    AddFormat(Indented(2));
    struct Case {
        std::uint32_t idx;
        std::uint32_t start;
        std::uint32_t end;
        int attr;
        // The neighbours' format numbers, not positions; -1 where there is no such neighbour.
        int prev;
        int next;
    };
    // Index 3, an LF, is the mixed case: its start is still 0, but its end and format are those of
    // the paragraph after it, 5 and 2. Index 50 lies beyond the text and counts as the last
    // paragraph.
    for (const Case c : { Case { 0, 0, 3, 1, -1, 2 }, Case { 2, 0, 3, 1, -1, 2 }, Case { 3, 0, 5, 2, 1, 0 },
                          Case { 4, 4, 5, 2, 1, 0 }, Case { 6, 6, 9, 0, 2, -1 }, Case { 8, 6, 9, 0, 2, -1 },
                          Case { 50, 6, 9, 0, 2, -1 } }) {
        SCOPED_TRACE(c.idx);
        EXPECT_EQ(Paras.StartParaIndex(c.idx), c.start);
        EXPECT_EQ(Paras.EndOfParaIndex(c.idx), c.end);
        EXPECT_EQ(Paras.GetParaAttr(c.idx), c.attr);
        EXPECT_EQ(Paras.GetPrevParaIndex(c.idx), c.prev);
        EXPECT_EQ(Paras.GetNextParaIndex(c.idx), c.next);
    }
    EXPECT_EQ(Paras.GetParaOfIndex(1), Paras.GetFormatItem(1));
    // Set through one index and read through another of the same paragraph; both reach the byte at
    // its LF.
    Paras.SetParaAlign(0, 1);
    EXPECT_EQ(Paras.GetParaAlign(1), 1);
    EXPECT_EQ(BufferOf(*Doc).FormatBuffer()[3], 1);
    BufferOf(*Doc).FormatBuffer()[3] = 0xFC | 2; // the other bits belong to the table
    Paras.SetParaAlign(0, 1);
    // Only the low two bits take the alignment: 0xFE becomes 0xFD, and the upper six stay.
    EXPECT_EQ(BufferOf(*Doc).FormatBuffer()[3], 0xFC | 1);
    // The low byte of the word is the format number from position 2, the high byte the whole
    // alignment byte from position 3, table bits included.
    EXPECT_EQ(Paras.GetParaWord(0), 0xFD01);
    // Stores 1 at the terminator, position 8, and 2 behind it at position 9.
    Paras.SetParaWord(6, 0x0201);
    EXPECT_EQ(Paras.GetParaAttr(7), 1);
    EXPECT_EQ(Paras.GetParaAlign(7), 2);
}

TEST_F(EditorParagraphsTest, AReferenceBeyondTheTableIsRepairedToTheLastFormat)
{
    SetParagraphs({ u"x", u"y" }, { 9, 200 });
    // With only entry 0 in the table, 9 and 200 are both out of range. Asking for a neighbour
    // reports that as -1 and does not repair it.
    EXPECT_EQ(Paras.GetPrevParaIndex(3), -1);
    EXPECT_EQ(Paras.GetNextParaIndex(0), -1);
    // This getter writes: the bad number is replaced in the buffer by the last index of the table,
    // here 0.
    EXPECT_EQ(Paras.GetParaAttr(0), 0);
    EXPECT_EQ(BufferOf(*Doc).FormatBuffer()[1], 0);
    AddFormat(Indented(1));
    // The second paragraph still holds 200, as nothing has looked it up directly. The table now
    // ends at 1, so the repair gives 1; an earlier repair would have left 0.
    EXPECT_EQ(Paras.GetParaAttr(3), 1);
}

// The text is four characters long, so index 4 is the empty paragraph behind the final break.
// SetParaAttr and SetParaAlign write to it as well, while SetParaWord changes only the paragraph
// it is given.
TEST_F(EditorParagraphsTest, ATextEndingInCrLfPassesTheFormatOnToTheEmptyLastParagraph)
{
    SetParagraphs({ u"ab", u"" }, { 0, 0 });
    AddFormat(Indented(1));
    Paras.SetParaAttr(0, 1);
    EXPECT_EQ(Paras.GetParaAttr(4), 1);
    Paras.SetParaAlign(0, 2);
    EXPECT_EQ(Paras.GetParaAlign(4), 2);
    Paras.SetParaWord(0, 0x0000);
    EXPECT_EQ(Paras.GetParaAttr(0), 0);
    EXPECT_EQ(Paras.GetParaAttr(4), 1) << "the word does not pass on";
}

TEST_F(EditorParagraphsTest, PositionsBeyondSixteenBitsFindTheirParagraph)
{
    // The first break is at 70000 and 70001, "b" at 70002, its break at 70003 and 70004, and the
    // last paragraph runs from 70005 to 140004. An index cut to 16 bits anywhere in the search
    // would end up in the wrong paragraph.
    const QString big(70000, u'a');
    SetText(*Doc, big + QStringLiteral("\r\nb\r\n") + big);
    AddFormat(Indented(1));
    AddFormat(Indented(2));
    std::uint8_t* f = BufferOf(*Doc).FormatBuffer();
    f[70000] = 1;
    f[70003] = 2;
    f[Doc->TextLength()] = 0;
    EXPECT_EQ(Paras.StartParaIndex(70002), 70002u);
    EXPECT_EQ(Paras.EndOfParaIndex(70002), 70004u);
    EXPECT_EQ(Paras.StartParaIndex(140004), 70005u);
    EXPECT_EQ(Paras.GetNextParaIndex(69999), 2);
    EXPECT_EQ(Paras.GetPrevParaIndex(140000), 2);
    // The caret's paragraph is what "elsewhere" is measured from. It alone uses format 2, while
    // format 1 belongs to the first paragraph.
    Doc->Caret().SetPosition(70002);
    EXPECT_TRUE(Paras.IsFormatUsedElsewhere(1));
    EXPECT_FALSE(Paras.IsFormatUsedElsewhere(2));
}

TEST_F(EditorParagraphsTest, SameAsIgnoresAbsentPartsWhereCompareWithDoesNot)
{
    const TParaFormat base = DefaultParaFormat();
    struct Case {
        const char* name;
        void (*change)(TParaFormat&);
        bool sameAs;
        bool compareWith;
    };
    // Both comparisons leave ptAlign out; a paragraph's alignment comes from its own byte in the
    // format buffer. Indents have a tolerance that lets 0.009 pass and stops 0.01. The rows where
    // the results differ all change a detail of a bullet or border line that is not there.
    const Case cases[] = {
        { "alignment", [](TParaFormat& p) { p.ptAlign = 0; }, true, true },
        { "indent within tolerance", [](TParaFormat& p) { p.ptIndent.inLeft = 0.009; }, true, true },
        { "indent beyond", [](TParaFormat& p) { p.ptIndent.inLeft = 0.01; }, false, false },
        { "absent bullet's size", [](TParaFormat& p) { p.ptBullet.blSize = 20; }, true, false },
        { "absent bullet's colour", [](TParaFormat& p) { p.ptBullet.blColor = 5; }, true, false },
        { "bullet indent within tolerance", [](TParaFormat& p) { p.ptBullet.blIndent = 0.305; }, true, true },
        { "bullet present", [](TParaFormat& p) { p.ptBullet.blPresent = 1; }, false, false },
        { "space of a side without a line", [](TParaFormat& p) { p.ptBorder.btTop.beSpace = 9; }, true, false },
        { "side style", [](TParaFormat& p) { p.ptBorder.btTop.beStyle = 1; }, false, false },
        { "shading", [](TParaFormat& p) { p.ptShading = 0; }, false, false },
        { "tab stop", [](TParaFormat& p) { AddTabStop(p.ptTabs, 1.0, 0, 0); }, false, false },
        { "tab within three decimals", [](TParaFormat& p) { p.ptTabs[3].tbPosition += 0.0004; }, true, true },
        { "spacing", [](TParaFormat& p) { p.ptLineSpacing = lsDouble; }, false, false },
        { "reserved", [](TParaFormat& p) { p.ptReserved = 1; }, false, false },
        { "after", [](TParaFormat& p) { p.ptAfter = 1; }, false, false },
    };
    const auto item = TParagraphItem::InitFrom(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the default again keeps one row's change from leaking into the next.
        TParaFormat other = base;
        c.change(other);
        EXPECT_EQ(item->SameAs(other), c.sameAs);
        EXPECT_EQ(item->CompareWith(*TParagraphItem::InitFrom(other)), c.compareWith);
    }
    // With a bullet present, its details count for both.
    TParaFormat bulleted = base;
    bulleted.ptBullet.blPresent = 1;
    TParaFormat bigger = bulleted;
    bigger.ptBullet.blSize = 20;
    EXPECT_FALSE(TParagraphItem::InitFrom(bulleted)->SameAs(bigger));
    // The default bullet's face is Symbol, so this name differs from it by letter case alone,
    // which SameAs lets pass.
    TParaFormat face = bulleted;
    face.ptBullet.SetFaceName(u"SYMBOL");
    EXPECT_TRUE(TParagraphItem::InitFrom(bulleted)->SameAs(face));
}

TEST_F(EditorParagraphsTest, ItemsNoteTheirBorderAndWhatTheyWereMadeFrom)
{
    TParaFormat p = DefaultParaFormat();
    p.ptShading = 0x123456;
    p.ptBullet.blColor = 0x654321;
    // The kind of spacing sits in the low half and its amount, 14, in the high half. EmLineSpacing
    // gives back the packed value unchanged.
    p.ptLineSpacing = lsExactly | (14u << 16);
    const auto item = TParagraphItem::InitFrom(p);
    EXPECT_FALSE(item->HasBorder());
    EXPECT_EQ(item->OriginFormat(), p);
    EXPECT_EQ(item->EmShading(), 0x123456u);
    EXPECT_EQ(item->EmBulletColor(), 0x654321u);
    EXPECT_EQ(item->EmLineSpacing(), p.ptLineSpacing);
    TParaFormat bordered = p;
    bordered.ptBorder.btLeft.beStyle = 1;
    // Replacing the format updates HasBorder but not the origin, which stays the format the item
    // was first made from.
    item->SetFormat(bordered);
    EXPECT_TRUE(item->HasBorder());
    EXPECT_EQ(item->OriginFormat(), p);
    item->SetBorder(DefaultParaFormat().ptBorder);
    EXPECT_FALSE(item->HasBorder());

    // Create takes loose parts, so there is no source format to note and the origin is an empty
    // TParaFormat. HasBorder stays false although the border passed in has a left line.
    const auto made = TParagraphItem::Create(TIndent { 0, 1, 0 }, 1, bordered.ptBorder, 0xABCDEF);
    EXPECT_FALSE(made->HasBorder());
    EXPECT_EQ(made->OriginFormat(), TParaFormat {});
    EXPECT_EQ(made->Format().ptIndent.inLeft, 1.0);
    EXPECT_EQ(made->Format().ptShading, 0xABCDEFu);
    EXPECT_EQ(made->EmShading(), 0xABCDEFu);
    EXPECT_EQ(made->Format().ptBullet, DefaultBullet());
}

TEST_F(EditorParagraphsTest, AppendReusesAnUnusedFormatExceptInATemplate)
{
    SetParagraphs({ u"a", u"b" }, { 0, 2 });
    AddFormat(Indented(1)); // 1, unused
    AddFormat(Indented(2)); // 2
    EXPECT_EQ(Paras.FindUnusedFormat(), 1);
    // AppendFormat tries three things in order: an equal entry, then an unused one to overwrite,
    // then a new one at the end. Indent 2 is already entry 2, so the unused entry 1 is not touched
    // yet.
    EXPECT_EQ(Paras.AppendFormat(Indented(2)), 2) << "an equal format first";
    EXPECT_EQ(Paras.AppendFormat(Indented(3)), 1);
    EXPECT_EQ(Paras.GetFormatItem(1)->Format().ptIndent.inLeft, 3.0);
    EXPECT_EQ(Paras.Count(), 3);
    // Entry 1 is still unused by the text, but a template may not lose it, so the format is added
    // as entry 3.
    Doc->SetEditorType(dtTemplate);
    EXPECT_EQ(Paras.AppendFormat(Indented(4)), 3);
    // Under dtUseTemplate nothing is stored: the result is the existing entry 3, the count stays
    // 4, and entry 3 still has indent 4.
    Doc->SetEditorType(dtUseTemplate);
    EXPECT_EQ(Paras.AddParaFormat(Indented(5)), 3);
    EXPECT_EQ(Paras.Count(), 4);
    Doc->SetEditorType(dtNormal);
    EXPECT_EQ(Paras.IndexOfFormat(Indented(4)), 3);
    // The indents follow the count, 14, 15 and so on, so no filler equals another and none equals
    // the 500 asked for below.
    while (Paras.Count() < TEditorParagraphs::MaxFormats)
        AddFormat(Indented(10 + Paras.Count()));
    SetParagraphs({ u"a" }, { 127 });
    EXPECT_EQ(Paras.AppendFormat(Indented(500)), 127) << "a full table";
}

TEST_F(EditorParagraphsTest, GetFormatChangesInPlaceOnlyWhenNoOtherParagraphUsesIt)
{
    SetParagraphs({ u"one", u"two", u"three" }, { 1, 1, 0 });
    AddFormat(Indented(1));
    Doc->Caret().SetPosition(5); // in "two"
    // The result is the number to use instead of the one passed in. Changing entry 1 itself would
    // also alter "one", which lies outside the caret's paragraph, so a second entry is made.
    EXPECT_EQ(Paras.GetFormat(1, Indented(2)), 2) << "\"one\" uses format 1 too";
    // The ends may come high first. Positions 1 to 8 touch both users of format 1, so nothing
    // outside the selection would change with it.
    Doc->Selection().Select(8, 1); // both paragraphs of format 1
    EXPECT_EQ(Paras.GetFormat(1, Indented(3)), 1);
    EXPECT_EQ(Paras.GetFormatItem(1)->Format().ptIndent.inLeft, 3.0);
    EXPECT_EQ(Paras.GetFormat(1, Indented(2)), 2) << "an equal format is found first";
}

TEST_F(EditorParagraphsTest, ASelectionEndingAtAParagraphsStartLeavesThatParagraphOut)
{
    SetParagraphs({ u"one", u"two" }, { 1, 1 });
    AddFormat(Indented(1));
    // The end is exclusive. If position 5 counted as part of "two", format 1 would seem to have no
    // other user and "two" would be changed along with "one".
    Doc->Selection().Select(0, 5); // "one" and its break, up to the first character of "two"
    EXPECT_TRUE(Paras.IsFormatUsedElsewhere(1));
    EXPECT_NE(Paras.GetFormat(1, Indented(2)), 1) << "\"two\" keeps its format";
    EXPECT_EQ(Paras.GetFormatItem(1)->Format().ptIndent.inLeft, 1.0);
}

TEST_F(EditorParagraphsTest, DeleteAndRemoveSamesRenumberTheReferences)
{
    SetParagraphs({ u"a", u"b", u"c", u"d" }, { 3, 1, 2, 3 });
    AddFormat(Indented(1));
    AddFormat(Indented(2));
    AddFormat(Indented(3));
    // Entries behind the deleted one move down, so references above 2 drop by one, those to 2 fall
    // back to 0 and lower ones stay: 3, 1, 2, 3 becomes 2, 1, 0, 2.
    Paras.DeleteFormat(2);
    const std::uint8_t* f = BufferOf(*Doc).FormatBuffer();
    EXPECT_EQ(f[1], 2);
    EXPECT_EQ(f[4], 1);
    EXPECT_EQ(f[7], 0);
    EXPECT_EQ(f[10], 2);
    // Only the references in the text change; the table keeps its three entries. Deleting index 7
    // below is then ignored as out of range.
    Paras.ReplaceFormatRef(2, 1);
    EXPECT_EQ(f[10], 1);
    Paras.DeleteFormat(7);
    EXPECT_EQ(Paras.Count(), 3);

    // [A, B, A'] with only A' used: A' merges into A, B goes as unused.
    const auto doc = NewDocument();
    TEditorParagraphs& p = doc->Paragraphs();
    // Drops the entry a new document starts with, so that A, B and A' are numbers 0, 1 and 2.
    p.Clear();
    p.Add(TParagraphItem::InitFrom(Indented(1)));
    p.Add(TParagraphItem::InitFrom(Indented(2)));
    p.Add(TParagraphItem::InitFrom(Indented(1)));
    SetText(*doc, u"x\r\ny");
    BufferOf(*doc).FormatBuffer()[1] = 2;
    BufferOf(*doc).FormatBuffer()[4] = 2;
    // Both paragraphs refer to 2 and must be moved to 0 as the table shrinks, or they would point
    // beyond its end.
    p.RemoveSames();
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p.GetFormatItem(0)->Format().ptIndent.inLeft, 1.0);
    EXPECT_EQ(BufferOf(*doc).FormatBuffer()[1], 0);
    EXPECT_EQ(BufferOf(*doc).FormatBuffer()[4], 0);
    p.DeleteFormat(0);
    EXPECT_EQ(p.Count(), 1) << "the last format stays";
}

TEST_F(EditorParagraphsTest, FirstLineGeometryFollowsIndentsBulletAndBorders)
{
    SetParagraphs({ u"text" }, { 1 });
    TParaFormat p = DefaultParaFormat();
    // The values are first line, left and right, and the first line counts from the left indent:
    // -0.3 and 0.3 put it at 0, while later lines start at 29 pixels.
    p.ptIndent = TIndent { -0.3, 0.3, 0.5 };
    const int plain = AddFormat(p);
    p.ptBullet.blPresent = 1;
    const int bullet = AddFormat(p);
    // The same variable is used again, so the bullet has to be switched off before the borders are
    // tried alone.
    p.ptBullet.blPresent = 0;
    p.ptBorder.btLeft.beStyle = 1;
    p.ptBorder.btRight.beStyle = 2;
    const int bordered = AddFormat(p);
    struct Case {
        const char* name;
        int format;
        bool firstLine;
        int regionLeft;
        int leftIndent;
        int paraLeft;
        int regionRight;
    };
    // 0.3 inch is 29 pixels (28.8), 0.5 inch 48; the text keeps 5 pixels inside, 2 more by a line.
    const Case cases[] = {
        { "hanging first line", plain, true, 5, 34, 0, 600 - 48 - 5 },
        { "continuation line", plain, false, 34, 34, 0, 600 - 48 - 5 },
        { "hanging bullet", bullet, true, 34, 34, 0, 600 - 48 - 5 },
        { "lines on both sides", bordered, true, 7, 36, 0, 600 - 48 - 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text has four characters, so bytes 4 and 5 are the format and alignment of its only
        // paragraph.
        BufferOf(*Doc).FormatBuffer()[4] = std::uint8_t(c.format);
        BufferOf(*Doc).FormatBuffer()[5] = 1;
        // The call returns the item and also fills the current line record, so it must come before
        // the record is read. The bullet row starts at 34 and not 5, as the text of a bulleted
        // first line begins at the left indent.
        EXPECT_EQ(Paras.GetParaInfo(0, c.firstLine), Paras.GetFormatItem(c.format));
        const TLineInfo& line = Doc->eiCurrentLine();
        EXPECT_EQ(line.tmRegion.Left, c.regionLeft);
        EXPECT_EQ(line.tmLeftIndent, c.leftIndent);
        EXPECT_EQ(line.tmParaRegion.Left, c.paraLeft);
        EXPECT_EQ(line.tmRegion.Right, c.regionRight);
        // The paragraph region leaves out the text's inner distance: it ends at 552 in each row,
        // the text region at 547 or 545.
        EXPECT_EQ(line.tmParaRegion.Right, 600 - 48);
        EXPECT_EQ(line.tmLineRegion.Left, c.regionLeft);
        EXPECT_EQ(line.tmLineRegion.Right, c.regionRight);
        EXPECT_EQ(line.tmBkgndRegion, Doc->eiBoundRect());
        EXPECT_EQ(line.tmAlignment, 1);
        EXPECT_EQ(line.tmFirstLine, c.firstLine);
    }
}

TEST_F(EditorParagraphsTest, NeighboursWithEqualBoxBordersJoin)
{
    TParaFormat box = DefaultParaFormat();
    for (TBorderEdge* e : { &box.ptBorder.btLeft, &box.ptBorder.btTop, &box.ptBorder.btRight, &box.ptBorder.btBottom })
        e->beStyle = BorderBoxMark | 1;
    TParaFormat sides = DefaultParaFormat();
    sides.ptBorder.btLeft.beStyle = 1;
    sides.ptBorder.btRight.beStyle = 1;
    const int boxed = AddFormat(box);
    const int otherBox = AddFormat(box);
    const int plainSides = AddFormat(sides);
    struct Case {
        const char* name;
        int first;
        int second;
        bool joined;
        bool same;
    };
    // Joining depends on equal marked box borders, "same" on equal format numbers. Two equal
    // entries therefore join without being the same, and unmarked sides are the same without
    // joining. The flag is raised on the edge facing the neighbour: the bottom of the first, the
    // top of the second.
    for (const Case c : { Case { "one box format", boxed, boxed, true, true },
                          Case { "two equal box formats", boxed, otherBox, true, false },
                          Case { "plain sides", plainSides, plainSides, false, true } }) {
        SCOPED_TRACE(c.name);
        SetParagraphs({ u"a", u"b" }, { c.first, c.second });
        Paras.GetParaInfo(0, true);
        EXPECT_EQ(Doc->eiCurrentLine().tmBottomBorder, c.joined);
        EXPECT_FALSE(Doc->eiCurrentLine().tmTopBorder);
        EXPECT_EQ(Doc->eiCurrentLine().tmSameNextPara, c.same);
        Paras.GetParaInfo(3, true);
        EXPECT_EQ(Doc->eiCurrentLine().tmTopBorder, c.joined);
        EXPECT_FALSE(Doc->eiCurrentLine().tmBottomBorder);
        EXPECT_EQ(Doc->eiCurrentLine().tmSamePrevPara, c.same);
    }
}

TEST_F(EditorParagraphsTest, StoredIndentsOfAnySizeGiveClampedGeometry)
{
    SetParagraphs({ u"x" }, { 1 });
    TParaFormat p = DefaultParaFormat();
    // Converting a double beyond the range of int is undefined in C++, so the values must be
    // clamped first. The right indent is subtracted from the width, so minus infinity also ends at
    // the largest int.
    p.ptIndent = TIndent { std::numeric_limits<double>::quiet_NaN(), 1e300, -std::numeric_limits<double>::infinity() };
    AddFormat(p);
    Paras.GetParaInfo(0, true);
    EXPECT_EQ(Doc->eiCurrentLine().tmRegion.Left, std::numeric_limits<int>::max());
    EXPECT_EQ(Doc->eiCurrentLine().tmRegion.Right, std::numeric_limits<int>::max());
}

TEST_F(EditorParagraphsTest, ColourAndScaleOperations)
{
    TParaFormat p = DefaultParaFormat();
    p.ptShading = 0xF0F0F0;
    p.ptBullet.blColor = 0x101010;
    p.ptBullet.blSize = 10;
    p.ptBorder.btTop.beColor = 0x000080;
    p.ptIndent = TIndent { 0.5, 1.0, 2.0 };
    AddTabStop(p.ptTabs, 1.0, 0, 0);
    AddFormat(p);
    // A second equal entry, so that entry 2 can be turned grey while entry 1 keeps its colours for
    // Monochrome.
    AddFormat(p);
    // Index 9 is beyond the three entries: the write does nothing, and reading it gives NoShading.
    Paras.SetParaColor(9, 0);
    EXPECT_EQ(Paras.GetParaColor(9), NoShading);
    EXPECT_EQ(Paras.GetParaColor(1), 0xF0F0F0u);
    Paras.EnlargeReduceSize(2);
    EXPECT_EQ(Paras.GetFormatItem(1)->Format().ptBullet.blSize, 12);
    EXPECT_EQ(Paras.GetFormatItem(0)->Format().ptBullet.blSize, 0) << "a bullet of the default size keeps it";
    // Scaling takes the first and left indents and the set tab stops; the right indent stays at 2.
    Paras.Scale(2);
    const TParaFormat& scaled = Paras.GetFormatItem(1)->Format();
    EXPECT_EQ(scaled.ptIndent.inFirst, 1.0);
    EXPECT_EQ(scaled.ptIndent.inLeft, 2.0);
    EXPECT_EQ(scaled.ptIndent.inRight, 2.0);
    EXPECT_EQ(scaled.ptTabs[0].tbPosition, 2.0);
    EXPECT_EQ(scaled.ptTabs[1].tbPosition, 1.5) << "automatic stops stay";
    // A grey takes the colour's luminance in all three channels, so the shading 0xF0F0F0, grey
    // already, is unchanged.
    Paras.GetFormatItem(2)->GrayScale();
    const auto l = std::uint32_t(GetLuminance(0x000080));
    EXPECT_EQ(Paras.GetFormatItem(2)->Format().ptBorder.btTop.beColor, MakeRGBColor(l, l, l));
    EXPECT_EQ(Paras.GetFormatItem(2)->Format().ptShading, 0xF0F0F0u);
    // Shading turns white and the bullet and border colours black, whatever they were.
    Paras.Monochrome();
    EXPECT_EQ(Paras.GetParaColor(1), 0xFFFFFFu);
    EXPECT_EQ(Paras.GetFormatItem(1)->Format().ptBullet.blColor, 0u);
    EXPECT_EQ(Paras.GetFormatItem(1)->Format().ptBorder.btTop.beColor, 0u);
}

TEST_F(EditorParagraphsTest, DescriptionsInBothLanguages)
{
    TParaFormat p = DefaultParaFormat();
    p.ptIndent = TIndent { -0.25, 0.3, 0 };
    // Printed as 1,2,3, since the lowest byte of a colour is its red part.
    p.ptShading = 0x030201;
    p.ptBorder.btLeft.beStyle = 1;
    p.ptBorder.btBottom.beStyle = 1;
    p.ptBullet.blPresent = 1;
    AddTabStop(p.ptTabs, 1, 0, 0);
    AddTabStop(p.ptTabs, 2, 0, 0);
    p.ptBefore = 6;
    p.ptAfter = 3;
    p.ptLineSpacing = lsOneAndHalf;
    const auto item = TParagraphItem::InitFrom(p);
    EXPECT_EQ(item->EnglishDescription(),
              u"~BParagraph format:~b\r\n     Margins: First line: -0.25\"; Left: 0.3\"; Right: 0\"\r\n"
              u"     Shading: 1,2,3; Borders: Left Bottom \r\n     Bullet: Yes; Bullet character: 183; Font: Symbol\r\n"
              u"     Tab count: 2\r\n     Before: 6pt; After: 3pt; Line spacing: 1.5 lines");
    p.ptBullet.blPresent = 0;
    // The description names the kind of spacing only; the amount 20 in the high half is not
    // printed.
    p.ptLineSpacing = lsMultiple | (20u << 16);
    EXPECT_EQ(TParagraphItem::InitFrom(p)->Description(),
              QStringLiteral("~BParagraph format:~b\r\n     Margins: First line: -0.25\"; Left: 0.3\"; Right: 0\"\r\n"
                             "     Màu nền: 1,2,3; Khung: Trái Dưới \r\n     Hoa thị: Không.\r\n"
                             "     Số vị trí tab: 2\r\n     Đầu đoạn:6 pt; Cuối đoạn:3 pt; Khoảng cách dòng: Gấp bội"));
    // Numbers are cut to seven significant digits, and a very small one is written with an
    // unpadded exponent, 1E-6 and not 1E-06.
    p.ptIndent.inLeft = 1.0 / 3;
    p.ptIndent.inRight = 1e-6;
    EXPECT_TRUE(TParagraphItem::InitFrom(p)->EnglishDescription().contains(u"Left: 0.3333333\"; Right: 1E-6\""));
}

TEST_F(EditorParagraphsTest, TheSectionRoundTripsAndAnEmptyOneGetsFormatZero)
{
    TParaFormat p = Indented(1.5);
    p.ptBorder.btTop.beStyle = 2;
    AddFormat(p);
    TByteWriter w;
    Paras.SaveTo(w);
    // Each format takes 722 bytes with nothing before or between them, so two make 1444.
    ASSERT_EQ(w.data().size(), 2 * 722);
    const auto other = NewDocument();
    const auto read = other->Paragraphs().LoadFrom(BytesOf(w.data()), 0, 2);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, 2u * 722);
    ASSERT_EQ(other->Paragraphs().Count(), 2);
    EXPECT_TRUE(other->Paragraphs().GetFormatItem(1)->HasBorder());
    EXPECT_EQ(other->Paragraphs().GetFormatItem(1)->OriginFormat(), p);
    TByteWriter again;
    other->Paragraphs().SaveTo(again);
    EXPECT_EQ(again.data(), w.data());
    EXPECT_EQ(other->Paragraphs().Size(), 2u * 722);

    // From offset 1 only 1443 bytes are left, one too few for two formats. The load fails before
    // the table is changed.
    EXPECT_FALSE(other->Paragraphs().LoadFrom(BytesOf(w.data()), 1, 2).ok());
    EXPECT_EQ(other->Paragraphs().Count(), 2);
    // A count of zero still leaves one default entry, so format number 0 in a text always has
    // something to refer to.
    ASSERT_TRUE(other->Paragraphs().LoadFrom(BytesOf(w.data()), 0, 0).ok());
    ASSERT_EQ(other->Paragraphs().Count(), 1);
    EXPECT_EQ(other->Paragraphs().GetFormatItem(0)->Format(), DefaultParaFormat());

    // QBuffer works on this array without copying it, so the array has to outlive the stream.
    QByteArray bytes = w.data();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(other->Paragraphs().Read(stream, 2, 0));
    EXPECT_EQ(other->Paragraphs().Count(), 2);
    EXPECT_FALSE(other->Paragraphs().Read(stream, 1, 0)) << "the stream is at its end";
    stream.seek(0);
    EXPECT_EQ(TParagraphItem::Read(stream).value()->Format(), Paras.GetFormatItem(0)->Format());
}

} // namespace
