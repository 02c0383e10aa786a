// The editor control's creation, properties and painting.
#include "richtext/editor/FormatEditor.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/UndoOperator.h"

#include <QScrollBar>

#include <gtest/gtest.h>

// Constructs an editor without a parent or a document and reads back its defaults, so a changed
// default shows up here. EXPECT is used throughout, so one wrong value does not hide the others.
// The option set is checked on the control and on its engine, which have to agree from the start.
TEST(FormatEditorTest, CreationGivesTheStartingState)
{
    TFormatEditor ed;
    EXPECT_EQ(ed.width(), 400);
    EXPECT_EQ(ed.height(), 400);
    const TEditorOptions want = EditorOption(eoWithHotspot) | EditorOption(eoExpert) | EditorOption(eoObjectClick)
        | EditorOption(eoAutoStrokeQuote);
    EXPECT_EQ(ed.Options(), want);
    EXPECT_EQ(ed.Engine().Options(), want);
    EXPECT_EQ(ed.DocumentType(), dtNormal);
    EXPECT_TRUE(ed.CanModify());
    EXPECT_FALSE(ed.IsModified());
    EXPECT_EQ(ed.SelectColor(), 0xFF0050A0u);
    EXPECT_EQ(ed.GetCaretColor(), 0xFF000000u);
    EXPECT_EQ(ed.MarkType(), mtZigzag);
    EXPECT_EQ(ed.MarkColor(), 255u);
    EXPECT_EQ(ed.HighlightStyle(), htText);
    EXPECT_EQ(ed.Origin(), QPoint(0, 0));
    EXPECT_EQ(ed.DefFontID(), 0);
    EXPECT_EQ(ed.UndoObj().Count(), 0);
    // The bound rectangle leaves the scroll bar's 16 pixels at the right.
    EXPECT_EQ(ed.Engine().eiBoundRect().Right, 384);
    EXPECT_EQ(ed.Engine().eiBoundRect().Bottom, 400);
    EXPECT_EQ(ed.BackBuffer().width(), 800);
    EXPECT_EQ(ed.DrawingInfo().diWidth, 1);
    // This fill colour has no alpha byte set, unlike the selection and caret colours above, which
    // carry 0xFF on top.
    EXPECT_EQ(ed.DrawingInfo().diFillColor, 0xFFFFFFu);
    EXPECT_TRUE(ed.DrawingInfo().diOutline && ed.DrawingInfo().diFill);
    EXPECT_EQ(ed.GetKeyboardType(), TVirtualKeyboardType::Alphabet);
    EXPECT_FALSE(ed.IsPassword());
}
