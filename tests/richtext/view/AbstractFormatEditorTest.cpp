// The common base of the document controls: every operation does nothing until a control gives
// it a meaning.
#include "richtext/view/AbstractFormatEditor.h"

#include "richtext/engine/ObjectInfo.h"

#include <QBuffer>

#include <gtest/gtest.h>

// Calls a bare base editor and checks the neutral answers a control inherits until it overrides
// them: -1 for a search or a format that was not added, zero for lengths, null for buffers. The
// second test pins the default character and paragraph formats field by field, since documents
// without formats of their own depend on those values.
TEST(AbstractFormatEditor, TheBaseIgnoresEveryOperation)
{
    TAbstractFormatEditor base;
    EXPECT_FALSE(base.JustRepaginating());
    QString found;
    EXPECT_EQ(base.Find(0, QStringLiteral("a"), 0, 0, false), -1);
    EXPECT_FALSE(base.FindPara(0, 0));
    EXPECT_EQ(base.FindFormat(0, 0, false, found), -1);
    EXPECT_EQ(base.ReplaceAll(QStringLiteral("a"), 0, QStringLiteral("b"), nullptr, 0), -1);
    TCharFormat f;
    EXPECT_EQ(base.AddFontFormat(&f), -1);
    TParaFormat p;
    EXPECT_EQ(base.AddParaFormat(&p), -1);
    QBuffer out;
    // The buffer is open for writing, so a size of 0 means that the base wrote nothing, not that
    // the device refused.
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(base.SaveDataToStream(out), 0u);
    EXPECT_EQ(out.size(), 0);
    EXPECT_EQ(base.GetTextBuffer(), nullptr);
    EXPECT_EQ(base.TextBuffer(), nullptr);
    EXPECT_EQ(base.FormatBuffer(), nullptr);
    EXPECT_EQ(base.TextLength(), 0);
    EXPECT_EQ(base.LineAtPos(0, 10), 0);
    EXPECT_EQ(base.GetCaretOffset(0, 3), QPointF());
    EXPECT_TRUE(base.QueryObjectData(TObjectInfo {}).isEmpty());
    TEditorState state;
    base.UpdateState(state);
    // SetData answers true although nothing is stored, unlike the searches above, which report
    // failure.
    EXPECT_TRUE(base.SetData({}));
    base.Clear();
    base.Refresh();
    base.StopRepaginatePages();
}

TEST(AbstractFormatEditor, DefaultFormats)
{
    const TCharFormat f = TAbstractFormatEditor::DefaultFontFormat();
    EXPECT_EQ(f.FaceName(), u"Times New Roman");
    EXPECT_EQ(f.ftHeight, 12);
    EXPECT_EQ(f.ftScale, 100);
    EXPECT_EQ(f.ftAttr, 0);
    EXPECT_EQ(f.ftColor, 0u);
    const TParaFormat p = TAbstractFormatEditor::DefaultParaFormat();
    EXPECT_EQ(p.ptAlign, 0);
    EXPECT_EQ(p.ptShading, NoShading);
    EXPECT_EQ(p.ptBorder.btLeft.beSpace, 2.0);
    EXPECT_EQ(p.ptBorder.btBottom.beStyle, 0);
    EXPECT_EQ(p.ptBullet.blPresent, 0);
    EXPECT_EQ(p.ptBullet.FaceName(), u"Symbol");
    EXPECT_EQ(p.ptBullet.blChar, 183);
    EXPECT_EQ(p.ptBullet.blHanging, 1);
    // An exact comparison with 0.3 holds for a double; a float field would differ.
    EXPECT_EQ(p.ptBullet.blIndent, 0.3);
    for (int i = 0; i < TabCount; ++i) {
        // Stops lie half a unit apart from 0, so stop 3 is at 1.5.
        EXPECT_EQ(p.ptTabs[std::size_t(i)].tbPosition, i * 0.5);
        EXPECT_EQ(p.ptTabs[std::size_t(i)].tbDefault, 1);
    }
    EXPECT_EQ(p.ptLineSpacing, 0u);
}

