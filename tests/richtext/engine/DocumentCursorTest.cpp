// Cursors a document keeps on its text: the caret, the selection and any other a caller holds.
#include "EngineTestSupport.h"

#include "richtext/engine/DocumentCursor.h"

#include <gtest/gtest.h>

namespace {

// A document of "0123456789" with the selection from 3 to 7, the caret at 7 and a cursor of the
// caller's own on the same range, its anchor at the other end.
struct TSelected {
    std::unique_ptr<TEditorInfo> Doc = NewDocument();
    TDocumentCursor Mine { *Doc };
    TSelected()
    {
        Doc->ReplaceRange(0, 0, u"0123456789", 0);
        Doc->Selection().Select(3, 7);
        Doc->Caret().SetPosition(7);
        Mine.Select(7, 3);
    }
};

TEST(DocumentCursor, EditsMoveEveryCursorByTheChangeRule)
{
    struct Case {
        const char* name;
        std::uint32_t from, to;
        const char16_t* text;
        std::uint32_t anchor, position, caret;
    };
    // Before From a place stays, inside the removed range it goes to the end of what came in,
    // from the range's end on it moves with the text after it.
    const Case cases[] = {
        { "an insertion before moves both ends", 1, 1, u"ab", 5, 9, 9 },
        { "a removal before moves both ends back", 0, 2, u"", 1, 5, 5 },
        { "an insertion inside widens the selection", 5, 5, u"ab", 3, 9, 9 },
        { "a replacement inside ends after the new text", 4, 6, u"X", 3, 6, 6 },
        { "an insertion after keeps everything", 8, 8, u"ab", 3, 7, 7 },
        { "an insertion at the start moves it with the text", 3, 3, u"ab", 5, 9, 9 },
        { "an insertion at the end takes the end with it", 7, 7, u"ab", 3, 9, 9 },
        { "a removal over the start cuts the selection", 1, 5, u"", 1, 3, 3 },
        { "a removal over the whole selection leaves none", 2, 8, u"", 2, 2, 2 },
        { "a replacement over it all lands after the new text", 2, 8, u"xyz", 5, 5, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSelected s;
        s.Doc->ReplaceRange(c.from, c.to, c.text, 0);
        TEditorInfo& d = *s.Doc;
        EXPECT_EQ(d.eiSelStart(), c.anchor);
        EXPECT_EQ(d.eiSelEnd(), c.position);
        EXPECT_EQ(d.eiSelecting(), c.anchor != c.position);
        EXPECT_EQ(d.eiIndex(), c.caret);
        EXPECT_EQ(s.Mine.Anchor(), c.position) << "the caller's cursor follows as the selection does";
        EXPECT_EQ(s.Mine.Position(), c.anchor);
    }
}

TEST(DocumentCursor, FormatChangesAndRewritesLeaveCursorsInPlace)
{
    TSelected s;
    s.Doc->FormatsChanged(0, 10);
    s.Doc->RewriteRange(2, u"abcdef");
    EXPECT_EQ(TextOf(*s.Doc), u"01abcdef89");
    EXPECT_EQ(s.Doc->eiSelStart(), 3u);
    EXPECT_EQ(s.Doc->eiSelEnd(), 7u);
    EXPECT_EQ(s.Mine.Low(), 3u);
    EXPECT_EQ(s.Mine.High(), 7u);
}

TEST(DocumentCursor, NoCursorPointsPastTheEnd)
{
    TSelected s;
    TEditorInfo& d = *s.Doc;
    s.Mine.SetPosition(99);
    EXPECT_EQ(s.Mine.Position(), 10u);
    EXPECT_FALSE(s.Mine.HasSelection());
    d.Selection().Select(99, 2);
    EXPECT_EQ(d.eiSelStart(), 10u);
    d.Caret().SetPosition(8);
    s.Mine.SetPosition(9, TDocumentCursor::KeepAnchor);

    // The tail removed under all three.
    d.ReplaceRange(4, 10, u"", 0);
    EXPECT_EQ(d.eiIndex(), 4u);
    EXPECT_EQ(d.SelectionHigh(), 4u);
    EXPECT_EQ(s.Mine.Position(), 4u);

    // A whole load of a shorter text and an emptied document hold them inside too.
    auto shorter = NewDocument();
    shorter->ReplaceRange(0, 0, u"ab", 0);
    const QByteArray stream = shorter->EditorBuffer().GetData();
    d.Caret().SetPosition(4);
    ASSERT_TRUE(d.LoadData(BytesOf(stream)));
    EXPECT_EQ(d.TextLength(), 2u);
    EXPECT_EQ(d.eiIndex(), 2u);
    EXPECT_EQ(s.Mine.Position(), 2u);
    EXPECT_EQ(d.SelectionHigh(), 2u);
    d.ClearText();
    EXPECT_EQ(d.eiIndex(), 0u);
    EXPECT_EQ(s.Mine.Position(), 0u);
    EXPECT_EQ(s.Mine.Anchor(), 0u);
}

TEST(DocumentCursor, ACursorOutlivingItsDocumentStaysAtTheStart)
{
    auto doc = NewDocument();
    doc->ReplaceRange(0, 0, u"text", 0);
    TDocumentCursor c(*doc);
    c.Select(1, 3);
    {
        TDocumentCursor gone(*doc);
        gone.SetPosition(2);
    }
    doc->ReplaceRange(0, 0, u"ab", 0);
    EXPECT_EQ(c.Low(), 3u) << "a cursor that went is no longer moved";
    doc.reset();
    c.SetPosition(3);
    EXPECT_EQ(c.Position(), 0u);
}

} // namespace
