// The editor's caret and selection as cursors of its document, through keys and undo.
#include "FormatEditorTestSupport.h"

#include "richtext/engine/DocumentCursor.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/UndoOperator.h"

using namespace editor_core_test;

TEST_F(FormatEditorCore, TypingOverASelectionMovesTheCursorsOfTheDocument)
{
    Lay(u"aaaa bbbb"_qs, 5);
    TEditorProcessor& e = Ed->Engine();
    TDocumentCursor word(e);
    word.Select(5, 9);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(e.eiSelecting());
    EXPECT_EQ(e.SelectionLow(), 5u);
    EXPECT_EQ(e.SelectionHigh(), 7u);

    Type(u"xyz"_qs);
    EXPECT_EQ(Text(), u"aaaa xyzbb"_qs);
    EXPECT_FALSE(e.eiSelecting());
    EXPECT_EQ(Caret(), 8u);
    // The selection goes first, then each typed character comes in at the cursor's start and
    // takes it along.
    EXPECT_EQ(word.Low(), 8u);
    EXPECT_EQ(word.High(), 10u);

    Key(Qt::Key_Home);
    Type(u"q"_qs);
    EXPECT_EQ(word.Low(), 9u);
    EXPECT_EQ(word.High(), 11u);
}

TEST_F(FormatEditorCore, UndoRestoresTheTextAndTheCaretAndHoldsCursorsInside)
{
    Lay(u"ab"_qs, 1);
    TEditorProcessor& e = Ed->Engine();
    TDocumentCursor end(e);
    Ed->UndoObj().CreateUndo();
    Key(Qt::Key_End);
    Type(u"cdefgh"_qs);
    end.SetPosition(e.TextLength());
    ASSERT_EQ(Text(), u"abcdefgh"_qs);
    ASSERT_EQ(Caret(), 8u);

    ASSERT_TRUE(Ed->UndoObj().Undo());
    EXPECT_EQ(Text(), u"ab"_qs);
    EXPECT_EQ(Caret(), 1u);
    EXPECT_FALSE(e.eiSelecting());
    EXPECT_EQ(end.Position(), 2u) << "a cursor past the restored text comes back to its end";
    Type(u"z"_qs);
    EXPECT_EQ(Text(), u"azb"_qs) << "typing goes on at the restored caret";
    EXPECT_EQ(end.Position(), 3u);
}
