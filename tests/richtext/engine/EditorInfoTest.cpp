/*
 * Checks what a new document starts with, and the small parts around it: the ordered ends of a
 * selection, the page list and the character classes. The classes matter beyond this test, since
 * word, sentence and format lookups stop at or step over such characters.
 */
#include "EngineTestSupport.h"

#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/HyperLinks.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorInfoTest, ANewDocumentHasOneFormatOfEachKindAndNothingElse)
{
    // The edges are rounded one by one: 10.5 goes to 10 and 611.5 to 612, while 20.4 and 820.6 go
    // to the nearest, 20 and 821.
    const auto doc = NewDocument(QRectF(QPointF(10.5, 20.4), QPointF(611.5, 820.6)));
    ASSERT_EQ(doc->Fonts().Count(), 1);
    const TCharFormat& f = doc->Fonts().GetFormatItem(0)->Format();
    EXPECT_EQ(f.FaceName(), u"Times New Roman");
    EXPECT_EQ(f.ftHeight, 14);
    EXPECT_EQ(f.ftColor, 0u);
    EXPECT_EQ(f.ftAttr, 0);
    EXPECT_EQ(doc->Paragraphs().Count(), 1);
    EXPECT_EQ(doc->TextLength(), 0u);
    EXPECT_EQ(doc->eiIndex(), 0u);
    EXPECT_FALSE(doc->eiSelecting());
    EXPECT_EQ(doc->Links().Count(), 0);
    EXPECT_EQ(doc->Pages().Count(), 0);
    EXPECT_EQ(doc->eiScale(), 2.0f);
    EXPECT_EQ(doc->eiBoundRect(), (TIntRect { 10, 20, 612, 821 })) << "halves round to even";
    EXPECT_EQ(doc->LastBullet(), doc->Paragraphs().GetFormatItem(0)->Format().ptBullet);
    EXPECT_EQ(doc->LastBullet().FaceName(), u"Symbol");
    EXPECT_EQ(doc->eiBackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(doc->eiHighColor(), 0x0000FFu);
}

TEST(EditorInfoTest, ASelectionGivenBackwardsCoversTheSameCharacters)
{
    const auto doc = NewDocument();
    // Replacing the empty range 0 to 0 inserts the ten characters.
    doc->ReplaceRange(0, 0, u"0123456789", 0);
    doc->Selection().Select(9, 4);
    EXPECT_EQ(doc->SelectionLow(), 4u);
    EXPECT_EQ(doc->SelectionHigh(), 9u);
}

TEST(EditorInfoTest, PagesGiveNullOutOfRange)
{
    TEditorPages pages;
    pages.Add(std::make_unique<TPageItem>(TPageItem { 0, 0 }));
    pages.Add(std::make_unique<TPageItem>(TPageItem { 40, 1200 }));
    EXPECT_EQ(pages.Items(1)->Index, 1200);
    EXPECT_EQ(pages.Items(-1), nullptr);
    EXPECT_EQ(pages.Items(2), nullptr);
    // The second page moves down to index 0; the later delete at 5 is out of range and changes
    // nothing.
    pages.Delete(0);
    EXPECT_EQ(pages.Items(0)->AtLine, 40);
    pages.Delete(5);
    EXPECT_EQ(pages.Count(), 1);
}

TEST(EditorInfoTest, CharacterClasses)
{
    const std::u16string breaks = u"\r\n\t \x01().,?!:;/\\0123456789\u2013\u2014";
    for (char16_t c : breaks)
        EXPECT_TRUE(IsWordBreakChar(c)) << int(c);
    // Tested apart because the string above, built from a literal, ends before its terminating
    // zero.
    EXPECT_TRUE(IsWordBreakChar(0));
    for (char16_t c : std::u16string(u"aZ-'\"ế"))
        EXPECT_FALSE(IsWordBreakChar(c)) << int(c);
    EXPECT_TRUE(IsSentenceBreakChar(u';'));
    EXPECT_FALSE(IsSentenceBreakChar(u','));
    // 0 ends a paragraph and 1, the object character, does not, yet 1 counts as a line break
    // character.
    EXPECT_TRUE(IsParaBreakChar(0));
    EXPECT_FALSE(IsParaBreakChar(1));
    EXPECT_TRUE(IsLineBreakChar(1));
}

} // namespace
