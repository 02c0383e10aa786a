// The editor's markup text form: a document written as text with "~" codes, and built back.
#include "richtext/editor/FormatEditor.h"

#include "EngineTestSupport.h"
#include "equations/EQSimpleItems.h"
#include "equations/Equation.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/EquationObj.h"
#include "richtext/engine/FontItem.h"

#include <QFont>

#include <gtest/gtest.h>

namespace {

// Colours keep red in the lowest byte, while the "~C" code writes red first. This value therefore
// appears as FF0000 in the markup texts.
constexpr std::uint32_t kRed = 0x0000FF;

// A document made in a bare engine, character by character: runs of text, each in a format
// derived from format 0.
class TDocBuilder {
public:
    // The buffer is emptied so that the first run starts at index 0, whatever a new document
    // holds.
    TDocBuilder() : Doc(NewDocument()) { BufferOf(*Doc).Clear(); }

    // Appends text at the end of the buffer. The format starts as a fresh copy of format 0, so
    // changes do not carry over from one run to the next. The number is stored in one byte, which
    // limits how many formats a document built here can use.
    TDocBuilder& Run(QStringView text, const std::function<void(TCharFormat&)>& change = {})
    {
        TCharFormat f = Doc->Fonts().GetFormatItem(0)->Format();
        if (change)
            change(f);
        const int id = Doc->Fonts().AddFontFormat(f);
        BufferOf(*Doc).InsertChar(text, std::uint8_t(id), Doc->EditorBuffer().TextLength());
        return *this;
    }

    // Appends an equation as the single character 1, with the object's ID in the format byte where
    // text has its format number. The pointer is taken before ownership moves to the object list,
    // and the ID is read only after the object has been added.
    TDocBuilder& Equation(const QString& text)
    {
        auto eq = std::make_unique<TEquation>();
        auto run = std::make_unique<TEQSimpleExpression>();
        run->SetExpression(text);
        eq->Add(std::move(run));
        auto obj = std::make_unique<TFEEquationObj>(Doc.get(), 0, std::move(eq), QFont(QStringLiteral("Times New Roman"), 12));
        TObjectItem* item = obj.get();
        EXPECT_TRUE(Doc->Objects().AddNewObject(std::move(obj)));
        BufferOf(*Doc).InsertChar(QStringView(u"\x01"), item->ID(), Doc->EditorBuffer().TextLength());
        return *this;
    }

    QByteArray Stream() { return Doc->EditorBuffer().GetData(); }

    std::unique_ptr<TEditorInfo> Doc;
};

// These set one property and leave the rest, so several can be applied to the same format, as the
// test of the code order does. Attributes are or-ed in for that reason.
void Bold(TCharFormat& f) { f.ftAttr |= caBold; }
void Italic(TCharFormat& f) { f.ftAttr |= caItalic; }
void Red(TCharFormat& f) { f.ftColor = kRed; }
void Up(TCharFormat& f) { f.ftScript = 1; }
void Down(TCharFormat& f) { f.ftScript = -1; }
void Wavy(TCharFormat& f) { f.ftUnderline = 5; }
void Symbol(TCharFormat& f) { f.SetFaceName(u"Symbol"); }
// Neither a strikethrough nor a height has a code, so a run that differs only in these must be
// written as plain text.
void Struck(TCharFormat& f)
{
    f.ftStrikethrough = 1;
    f.ftHeight = 20;
}

// Exports an equal equation directly, so the tests need not spell out the equation's own text form
// and check only how the editor wraps it in "~E" and "~e".
QString EquationForm(const QString& text)
{
    TEquation eq;
    auto run = std::make_unique<TEQSimpleExpression>();
    run->SetExpression(text);
    eq.Add(std::move(run));
    QString form;
    int index = 0;
    eq.ExportTo(form, index);
    return form;
}

class FormatEditorMarkup : public ::testing::Test {
protected:
    TEditorProcessor& E() { return Editor.Engine(); }
    QString Text() { return E().EditorBuffer().Text().toString(); }
    // The character format of character i.
    TCharFormat FormatOf(std::uint32_t i) { return E().Fonts().GetFormatItem(E().FormatAt(i))->Format(); }

    TFormatEditor Editor;
};

TEST_F(FormatEditorMarkup, DocumentsWriteTheirCodes)
{
    // The builder owns its document and cannot be copied, and Run returns a reference, so each
    // chain is moved into its case. Codes are written where a format changes: "a", bold "b", "c"
    // gives "a~Bb~Bc", the second "~B" switching bold off again.
    struct Case {
        const char* name;
        TDocBuilder doc;
        QString text;
    } cases[] = {
        { "a bold middle letter", std::move(TDocBuilder().Run(u"a").Run(u"b", Bold).Run(u"c")), QStringLiteral("a~Bb~Bc") },
        { "a red word", std::move(TDocBuilder().Run(u"a ").Run(u"red", Red).Run(u" word")),
            QStringLiteral("a ~CFF0000red~C000000 word") },
        { "a bold paragraph end", std::move(TDocBuilder().Run(u"bold", Bold).Run(u"\r\n").Run(u"x", Bold)),
            QStringLiteral("~Bbold~B\r\n~Bx") },
        { "codes in their order", std::move(TDocBuilder().Run(u"a", [](TCharFormat& f) {
              // Applied in this order, but the expected text shows the export's own: colour,
              // script, bold, italic, underline, symbol. The same order is used again when they
              // are switched off before "b".
              Red(f), Up(f), Bold(f), Italic(f), Wavy(f), Symbol(f);
          }).Run(u"b")),
            QStringLiteral("~CFF0000~-~B~I~U~Ya~C000000~0~B~I~U~Yb") },
        { "subscript, a tab and a tilde", std::move(TDocBuilder().Run(u"H").Run(u"2", Down).Run(u"O\t~Q")),
            QStringLiteral("H~_2~0O\t~Q") },
        { "any raised script is superscript", std::move(TDocBuilder().Run(u"x").Run(u"3", [](TCharFormat& f) {
              f.ftScript = 3;
          }).Run(u"y")),
            QStringLiteral("x~-3~0y") },
        { "what the codes cannot say is not written", std::move(TDocBuilder().Run(u"a").Run(u"b", Struck)),
            QStringLiteral("ab") },
        { "an equation", std::move(TDocBuilder().Run(u"x ").Equation(QStringLiteral("a+b")).Run(u" y")),
            QStringLiteral("x ~E") + EquationForm(QStringLiteral("a+b")) + QStringLiteral("~e y") },
        { "an empty document", TDocBuilder(), QString() },
    };
    // Not const, because Stream is not a const method.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Editor.SetData(BytesOf(c.doc.Stream())));
        // The codes count from the typing format: here the document's format 0.
        Editor.SetDefFont(E().Fonts().GetFormatItem(0)->Format());
        EXPECT_EQ(Editor.GetTextContent(), c.text);
    }
}

TEST_F(FormatEditorMarkup, TheTypingFormatIsTheDefaultFormat)
{
    // A caret in red text makes red the default colour: black runs now say so, red ones go back.
    TDocBuilder doc;
    doc.Run(u"a ").Run(u"red", Red).Run(u" word");
    EXPECT_TRUE(Editor.SetData(BytesOf(doc.Stream())));
    // Index 4 is inside "red", which fills 2 to 5. Moving the caret there is what makes the typing
    // format red; the assertion secures this before the text is read.
    Editor.SetCaretIndex(4);
    ASSERT_EQ(Editor.DefFont().ftColor, kRed);
    EXPECT_EQ(Editor.GetTextContent(), QStringLiteral("~C000000a ~C000000red~C000000 word"));

    // A built text takes the typing format's face, height and colour.
    TCharFormat typing = Editor.DefFont();
    typing.SetFaceName(u"Arial");
    typing.ftHeight = 20;
    typing.ftColor = kRed;
    Editor.SetDefFont(typing);
    // The code changes bold alone, and only for "y". Face, height and colour must come from the
    // typing format for both letters.
    Editor.SetContentFromText(QStringLiteral("x~By"));
    ASSERT_EQ(Text(), u"xy");
    for (std::uint32_t i : { 0u, 1u }) {
        EXPECT_EQ(FormatOf(i).FaceName(), u"Arial");
        EXPECT_EQ(FormatOf(i).ftHeight, 20);
        EXPECT_EQ(FormatOf(i).ftColor, kRed);
    }
    EXPECT_TRUE(FormatOf(1).Bold());
}

TEST_F(FormatEditorMarkup, TextsBuildTheirDocuments)
{
    // Three traces: "~C123456" has 12 as red and 56 as blue, so it is stored as 0x563412. An
    // unfinished "~C12" disappears, leaving "x". In "~\x01I" the tilde goes together with the
    // control character, so the "I" stays a letter and does not become the italic code.
    struct Case {
        const char* name;
        QString text;
        const char16_t* chars;
        // Characters that are bold, and the colour of the last character.
        QString bold;
        std::uint32_t lastColor;
    } cases[] = {
        { "bold toggled", QStringLiteral("a~Bb~Bc"), u"abc", QStringLiteral("b"), 0 },
        { "lower-case codes", QStringLiteral("a~bb~bc"), u"abc", QStringLiteral("b"), 0 },
        { "a colour", QStringLiteral("x~C123456y"), u"xy", {}, 0x563412 },
        { "an unfinished colour", QStringLiteral("x~C12"), u"x", {}, 0 },
        { "a tilde at the end", QStringLiteral("x~"), u"x~", {}, 0 },
        { "a tilde before a paragraph break", QStringLiteral("x~\r\ny~\t"), u"x~\r\ny~\t", {}, 0 },
        { "unknown codes stay", QStringLiteral("~Qa~/b~\\c"), u"~Qa~/b~\\c", {}, 0 },
        { "paragraphs, a tab, control characters dropped", QStringLiteral("a\r\nb\tc\nd\x02"), u"a\r\nb\tcd", {}, 0 },
        { "a tilde before a dropped control character goes with it", QStringLiteral("~\x01I x~\nBy"), u"I xBy", {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty document types in its format 0; the previous case's colour would be the default.
        Editor.Clear();
        Editor.SetContentFromText(c.text);
        EXPECT_EQ(Text(), QString::fromUtf16(c.chars));
        QString bold;
        // Gathers the bold characters into a string to compare with the case. Break characters are
        // passed over, so their format does not matter.
        for (std::uint32_t i = 0; i < E().TextLength(); ++i)
            if (!IsLineBreakChar(E().CharAt(i)) && FormatOf(i).Bold())
                bold += QChar(E().CharAt(i));
        EXPECT_EQ(bold, c.bold);
        // The length is unsigned, so taking 1 from an empty text's length would wrap round to a
        // huge index.
        if (E().TextLength() > 0)
            EXPECT_EQ(FormatOf(E().TextLength() - 1).ftColor, c.lastColor);
        // Building a text must leave the editor with updating switched on.
        EXPECT_TRUE(Editor.EnableUpdate());
    }
}

TEST_F(FormatEditorMarkup, EquationsComeBackAndUnfinishedOnesEndTheText)
{
    // The second and third cases lack the closing "~e"; the end of the text then ends the
    // equation, and even a bare "~E" yields an object.
    const QString form = EquationForm(QStringLiteral("a+b"));
    struct Case {
        const char* name;
        QString text;
        const char16_t* chars;
    } cases[] = {
        { "a closed equation", QStringLiteral("x ~E") + form + QStringLiteral("~e y"), u"x \x01 y" },
        { "an equation that runs to the end", QStringLiteral("x ~E") + form, u"x \x01" },
        { "an empty equation at the end", QStringLiteral("x~E"), u"x\x01" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor.SetContentFromText(c.text);
        ASSERT_EQ(Text(), QString::fromUtf16(c.chars));
        // Exactly one object, though the editor is reused: the equation of the previous case must
        // have gone with its text.
        ASSERT_EQ(E().Objects().Count(), 1);
        auto* eq = dynamic_cast<TFEEquationObj*>(E().Objects().GetObject(0));
        ASSERT_NE(eq, nullptr);
        // Links the two halves of an object: the byte at its placeholder character must be the ID
        // under which it is listed.
        EXPECT_EQ(E().FormatBuffer()[Text().indexOf(QChar(chObject))], eq->ID());
    }
    Editor.SetContentFromText(QStringLiteral("x ~E") + form + QStringLiteral("~e y"));
    EXPECT_EQ(Editor.GetTextContent(), QStringLiteral("x ~E") + form + QStringLiteral("~e y"));
}

TEST_F(FormatEditorMarkup, AnExportReadsBackAsTheSameRuns)
{
    TDocBuilder doc;
    doc.Run(u"Plain ").Run(u"bold", Bold).Run(u" ").Run(u"it", Italic).Run(u"\r\n");
    // The closing " ~Q" is ordinary text. It is written without any escape and comes back only
    // because Q is not a known code.
    doc.Run(u"E=mc").Run(u"2", Up).Run(u" red", Red).Run(u" w", Wavy).Run(u" a", Symbol).Run(u" ~Q");
    EXPECT_TRUE(Editor.SetData(BytesOf(doc.Stream())));
    const QString text = Editor.GetTextContent();

    // A separate editor, so nothing of the original document can help the text along.
    TFormatEditor back;
    back.SetContentFromText(text);
    TEditorProcessor& b = back.Engine();
    ASSERT_EQ(b.EditorBuffer().Text(), E().EditorBuffer().Text());
    EXPECT_EQ(back.GetTextContent(), text);
    // Formats are compared property by property, as the two editors may number equal formats
    // differently. Height is left out because the markup does not carry it.
    for (std::uint32_t i = 0; i < E().TextLength(); ++i) {
        if (IsLineBreakChar(E().CharAt(i)))
            continue;
        SCOPED_TRACE(i);
        const TCharFormat want = FormatOf(i);
        const TCharFormat got = b.Fonts().GetFormatItem(b.FormatAt(i))->Format();
        EXPECT_EQ(got.Bold(), want.Bold());
        EXPECT_EQ(got.Italic(), want.Italic());
        EXPECT_EQ(got.ftScript, want.ftScript);
        // The wavy run has style 5 but its code only says "underlined", so 1 is expected where the
        // original has any style other than 0.
        EXPECT_EQ(got.ftColor, want.ftColor);
        // Every underline style comes back single.
        EXPECT_EQ(got.ftUnderline, want.ftUnderline ? 1 : 0);
        EXPECT_EQ(got.FaceName(), want.FaceName());
    }
}

} // namespace
