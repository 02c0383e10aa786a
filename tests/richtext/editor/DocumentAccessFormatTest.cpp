// The access objects' format properties, which go through the editor's formatting commands.
#include "richtext/editor/FormatEditor.h"

#include "EditorTestSupport.h"
#include "LessonText.h"

#include "richtext/editor/FontDialog.h"
#include "richtext/editor/ParaDialog.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "EngineTestSupport.h"

#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Offsets the tests rely on: "Hello" is 0 to 4, "world" 6 to 10, CR and LF are 11 and 12, and
// "Second" starts at 13.
const QString kText = QStringLiteral("Hello world\r\nSecond line");

class DocumentAccessFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDocumentText(Ed.Engine()).Run(kText, 0);
        Ed.Refresh();
    }
    std::uint8_t FormatByte(std::uint32_t i) const { return BufferOf(Ed.Engine()).FormatBuffer()[i]; }

    TFormatEditor Ed;
    // Both references are taken from Ed, and members initialise in declaration order, so Ed has to
    // stay declared above them.
    TDocumentCharacters& Chars { Ed.Characters() };
    TDocumentParagraphs& Paras { Ed.Paragraphs() };
};

} // namespace

TEST_F(DocumentAccessFormatTest, StylePropertiesReadAndFormatTheSelection)
{
    TDocumentCharacters& ch = Chars;
    struct Case {
        const char* name;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        { "bold", [&] { return ch.Bold(); }, [&](bool v) { ch.SetBold(v); } },
        { "italic", [&] { return ch.Italic(); }, [&](bool v) { ch.SetItalic(v); } },
        { "underline", [&] { return ch.Underline(); }, [&](bool v) { ch.SetUnderline(v); } },
        { "double underline", [&] { return ch.DoubleUnderline(); }, [&](bool v) { ch.SetDoubleUnderline(v); } },
        { "superscript", [&] { return ch.Superscript(); }, [&](bool v) { ch.SetSuperscript(v); } },
        { "subscript", [&] { return ch.Subscript(); }, [&](bool v) { ch.SetSubscript(v); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end offset is exclusive: 6 to 11 covers the five characters of "world".
        Ed.Engine().SetSelText(6, 11);
        EXPECT_FALSE(c.get());
        c.set(true);
        EXPECT_TRUE(c.get());
        // Only "world" took it.
        Ed.Engine().SetSelText(0, 5);
        EXPECT_FALSE(c.get());
        Ed.Engine().SetSelText(6, 11);
        // Switching the style off again lets the next case start from plain text, which its first
        // EXPECT_FALSE needs.
        c.set(false);
        EXPECT_FALSE(c.get());
    }
}

TEST_F(DocumentAccessFormatTest, ColourFaceSizeAndWholeFormat)
{
    Ed.Engine().SetSelText(0, 5);
    Chars.SetColor(0x0000FF);
    Chars.SetFontName(u"Arial"_qs);
    Chars.SetFontSize(20);
    EXPECT_EQ(Chars.Color(), 0x0000FFu);
    EXPECT_EQ(Chars.FontName(), u"Arial"_qs);
    EXPECT_EQ(Chars.FontSize(), 20);
    // A format byte is an index into the format table, so the colour set on the selection is
    // reached through the byte of its first character.
    EXPECT_EQ(Chars.Formats(FormatByte(0)).ftColor, 0x0000FFu);
    EXPECT_EQ(Chars.SelFormatID(), FormatByte(1));
    // Index 6 is the "w" of "world", outside the selection, so it must still point to another
    // format.
    EXPECT_NE(FormatByte(0), FormatByte(6));

    const TCharFormat red = Chars.Format();
    Ed.Engine().SetSelText(6, 11);
    Chars.SetFormat(red);
    // Equal bytes show that applying an identical format reuses its table entry instead of adding
    // a second one.
    EXPECT_EQ(FormatByte(6), FormatByte(0));

    // Without a selection the typing format changes, and the next typed text takes it.
    Chars.SetSelStart(Chars.Count());
    Chars.SetBold(true);
    EXPECT_TRUE(Chars.Bold());
    EXPECT_EQ(Ed.DefFontID(), -1);
    Chars.InsertText(u"!"_qs);
    // The last index is the "!" just typed, so its byte shows which format the typing used.
    EXPECT_TRUE(Chars.Formats(FormatByte(Chars.Count() - 1)).Bold());
}

TEST_F(DocumentAccessFormatTest, ParagraphFormatOfTheSelection)
{
    const std::uint32_t second = std::uint32_t(kText.indexOf(u"Second"));
    // The caret goes to 15, inside the second paragraph and with nothing selected. The alignment
    // is later read at 13, the paragraph's start, so the change must reach the whole paragraph.
    Chars.SetSelStart(second + 2);
    EXPECT_EQ(Paras.FormatID(), 0);
    TParaFormat f = Paras.Format();
    f.ptIndent.inLeft = 1.0;
    f.ptAlign = 2;
    Paras.SetFormat(f);
    const TEditorParagraphs& paras = Ed.Engine().Paragraphs();
    EXPECT_NE(Paras.FormatID(), 0);
    EXPECT_EQ(Paras.Format().ptIndent.inLeft, 1.0);
    EXPECT_EQ(paras.GetParaAlign(second), 2);
    // The first paragraph keeps its format.
    EXPECT_EQ(paras.GetFormatItem(const_cast<TEditorParagraphs&>(paras).GetParaAttr(0))->Format().ptIndent.inLeft, 0.0);
}

TEST_F(DocumentAccessFormatTest, ModifyFormatOpensTheDialogOnTheFormat)
{
    using editor_test::FlushDeletes;
    using editor_test::OpenWindow;
    // The call has to return while its dialog is still open, because the next line looks the
    // window up. Index 0 selects the format the dialog must start from.
    Chars.ModifyFormat(0);
    QPointer<TFontDialog> font = OpenWindow<TFontDialog>();
    ASSERT_FALSE(font.isNull());
    EXPECT_EQ(font->Format(), Chars.Formats(0));
    font->reject();
    FlushDeletes();

    Paras.ModifyFormat(0);
    QPointer<TParaDialog> para = OpenWindow<TParaDialog>();
    ASSERT_FALSE(para.isNull());
    EXPECT_EQ(para->ParaFormat(), Paras.Paragraphs(0));
    para->reject();
    FlushDeletes();
}
