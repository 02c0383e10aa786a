// The editor's find and replace, and building a document in code.
#include "richtext/editor/FormatEditor.h"

#include "EngineTestSupport.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ImageObj.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Runs find, replace and append calls on an editor that is never shown, then reads the engine's
// text, format bytes and selection to check them. Load builds a document apart, saves it to bytes
// and hands these to the editor, so a test starts from loaded data and knows the bold format's
// number. The format buffer runs beside the text with one byte per character: a font number for a
// letter, a paragraph format number at a carriage return, an object's ID at a picture's character.
class FormatEditorSearch : public ::testing::Test {
protected:
    TEditorProcessor& E() { return Editor.Engine(); }
    QString Text() { return E().EditorBuffer().Text().toString(); }

    // A document of Text, the characters from BoldFrom to BoldTo (excluded) bold; the bold index.
    int Load(QStringView text, std::uint32_t BoldFrom = 0, std::uint32_t BoldTo = 0)
    {
        auto doc = NewDocument();
        SetText(*doc, text);
        TCharFormat bold = doc->Fonts().GetFormatItem(0)->Format();
        bold.ftAttr |= caBold;
        const int id = doc->Fonts().AddFontFormat(bold);
        // With the default 0 and 0 the loop marks nothing, though the bold format is still added.
        // The number is cut to a byte, the width of a format buffer entry.
        for (std::uint32_t i = BoldFrom; i < BoldTo; ++i)
            BufferOf(*doc).FormatBuffer()[i] = std::uint8_t(id);
        EXPECT_TRUE(Editor.SetData(BytesOf(doc->EditorBuffer().GetData())));
        return id;
    }

    TFormatEditor Editor;
};

TEST_F(FormatEditorSearch, ReplaceAllEndsAfterEachReplacement)
{
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* find;
        const char16_t* with;
        TEditorFindOptions options;
        int count;
        const char16_t* result;
    } cases[] = {
        { "a word three times", u"cat and cat and cat", u"cat", u"dog", 0, 3, u"dog and dog and dog" },
        { "a replacement that matches again", u"a-a", u"a", u"aa", 0, 2, u"aa-aa" },
        { "deleting", u"xaxbx", u"x", u"", 0, 3, u"ab" },
        { "across paragraphs", u"one\r\none", u"one", u"two", 0, 2, u"two\r\ntwo" },
        { "nothing to find", u"abc", u"z", u"y", 0, 0, u"abc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        int changes = 0;
        // Set after Load, so loading is not counted. The handler refers to a local of this pass
        // and is cleared again before that local goes.
        Editor.OnChanged = [&](QObject*) { ++changes; };
        // The search goes on behind the inserted text: in "a-a" with "a" to "aa" the first hit
        // leaves "aa-a", the search continues from index 2, and the count ends at 2.
        EXPECT_EQ(Editor.ReplaceAll(QString::fromUtf16(c.find), -1, QString::fromUtf16(c.with), nullptr, c.options),
            c.count);
        EXPECT_EQ(Text(), QString::fromUtf16(c.result));
        EXPECT_EQ(changes > 0, c.count > 0);
        // The last row expects false after four rows that changed text, so Load also has to clear
        // the modified flag.
        EXPECT_EQ(Editor.IsModified(), c.count > 0);
        Editor.OnChanged = nullptr;
    }
    // An empty search runs over format runs; a format that maps to itself does not loop.
    const int bold = Load(u"ab cd ef", 3, 5);
    const TCharFormat same = E().Fonts().GetFormatItem(bold)->Format();
    // "cd" at 3 to 5 is one bold run, so the count is 1 although it is still bold afterwards and
    // would match again.
    EXPECT_EQ(Editor.ReplaceAll(QString(), bold, QString(), &same, 0), 1);
    EXPECT_EQ(Text(), u"ab cd ef");
    EXPECT_EQ(Editor.ReplaceAll(QString(), bold, QString(), nullptr, 0), 0);
}

TEST_F(FormatEditorSearch, ReplaceWithTakesTheFormatAfterTheSelection)
{
    // "ab" plain, "cd" plain, "EF" bold: replacing "cd" gives bold text.
    const int bold = Load(u"abcdEF\r\nxy", 4, 6);
    E().SetSelText(2, 4);
    Editor.ReplaceWith(QStringLiteral("123"), nullptr);
    EXPECT_EQ(Text(), u"ab123EF\r\nxy");
    EXPECT_EQ(E().FormatAt(3), bold);
    EXPECT_TRUE(E().eiSelecting());
    EXPECT_EQ(E().GetSelText(), u"123");

    // Before a paragraph break the text before the selection counts.
    E().SetSelText(2, 7);
    Editor.ReplaceWith(QStringLiteral("z"), nullptr);
    EXPECT_EQ(Text(), u"abz\r\nxy");
    EXPECT_EQ(E().FormatAt(2), 0);

    // Without text and with a format, the selection takes it; its paragraph break keeps its byte.
    TCharFormat italic = E().Fonts().GetFormatItem(0)->Format();
    italic.ftAttr |= caItalic;
    const std::uint8_t crByte = E().FormatBuffer()[3];
    // Covers "abz", the break and "x", and ends before "y" at 6, which shows where the format has
    // to stop.
    E().SetSelText(0, 6);
    Editor.ReplaceWith(QString(), &italic);
    EXPECT_EQ(Text(), u"abz\r\nxy");
    EXPECT_TRUE(E().Fonts().GetFormatItem(E().FormatAt(0))->Format().Italic());
    EXPECT_TRUE(E().Fonts().GetFormatItem(E().FormatAt(5))->Format().Italic());
    EXPECT_EQ(E().FormatBuffer()[3], crByte);
    EXPECT_FALSE(E().Fonts().GetFormatItem(E().FormatAt(6))->Format().Italic());
    EXPECT_EQ(E().GetSelText(), QString());

    // Without either, the selection goes; without a selection nothing happens.
    E().SetSelText(0, 2);
    Editor.ReplaceWith(QString(), nullptr);
    EXPECT_EQ(Text(), u"z\r\nxy");
    EXPECT_FALSE(E().eiSelecting());
    Editor.ReplaceWith(QStringLiteral("q"), nullptr);
    EXPECT_EQ(Text(), u"z\r\nxy");
}

TEST_F(FormatEditorSearch, FindSelectsWhatItFinds)
{
    Load(u"one two one", 4, 7);
    // Starting at 1 passes over the "one" at 0 and finds the one at 8; a failed search answers -1.
    EXPECT_EQ(Editor.Find(1, QStringLiteral("one"), -1, 0, true), 8);
    EXPECT_EQ(E().GetSelText(), u"one");
    EXPECT_EQ(Editor.Find(0, QStringLiteral("six"), -1, 0, true), -1);
    QString run;
    // Format 1 is the bold one that Load added behind format 0. The run is "two" alone, without
    // the plain space at 7.
    EXPECT_EQ(Editor.FindFormat(0, 1, true, run), 4);
    EXPECT_EQ(run, u"two");
    EXPECT_TRUE(Editor.FindPara(0, 0));
}

TEST_F(FormatEditorSearch, BuildingAppendsWithOneLayoutAtTheEnd)
{
    Editor.NewDocument();
    TCharFormat bold = E().Fonts().GetFormatItem(0)->Format();
    bold.ftAttr |= caBold;
    const int b = Editor.AddFontFormat(&bold);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Editor.AddFontFormat(&bold), b);
    TParaFormat spaced = E().Paragraphs().GetFormatItem(0)->Format();
    spaced.ptBefore = 12;
    const int p = Editor.AddParaFormat(&spaced);
    EXPECT_EQ(p, 1);

    Editor.AppendFormatText(QStringLiteral("Title"), std::uint8_t(b));
    // The second argument lands at the carriage return, index 5, and the first at the line feed,
    // index 6.
    Editor.AppendParaBreakFormat(2, std::uint8_t(p));
    Editor.AppendFormatText(QString(), 0);
    Editor.AppendFormatText(QStringLiteral("body"), 0);
    Editor.Refresh();
    EXPECT_EQ(Text(), u"Title\r\nbody");
    EXPECT_EQ(E().FormatAt(0), b);
    EXPECT_EQ(E().FormatBuffer()[5], p);
    EXPECT_EQ(E().FormatBuffer()[6], 2);
    EXPECT_EQ(E().FormatAt(8), 0);
    EXPECT_EQ(E().eiIndex(), 11u);
    EXPECT_EQ(E().Lines().Count(), 2);

    E().Caret().SetPosition(5);
    Editor.InsertPureText(QStringLiteral("!"));
    EXPECT_EQ(Text(), u"Title!\r\nbody");
    // The inserted "!" has format 0, not the bold of the "e" before it.
    EXPECT_EQ(E().FormatAt(5), 0);
    EXPECT_EQ(E().eiIndex(), 6u);

    // A duplicate and an unused format go.
    TCharFormat unused = bold;
    unused.ftHeight = 30;
    // Going to the font list directly gets a second bold in, where AddFontFormat would give back
    // number 1. With the unused one the list has 4 formats, of which the default and one bold
    // remain.
    E().Fonts().Add(std::make_unique<TFontItem>(bold));
    Editor.AddFontFormat(&unused);
    Editor.CompactFormats();
    EXPECT_EQ(E().Fonts().Count(), 2);
}

TEST_F(FormatEditorSearch, AddDataAppendsTextAndObjects)
{
    Load(u"first");
    auto other = NewDocument();
    SetText(*other, u"pic ");
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    TObjectInfo rec;
    auto picture = TImageObj::CreateFromBitmap(other.get(), 0, rec, image);
    ASSERT_TRUE(other->Objects().AddNewObject(std::move(picture)));
    const std::uint8_t id = other->Objects().GetObject(0)->ID();
    BufferOf(*other).InsertChar(QStringView(u"\x01"), id, 4);
    const std::vector<std::uint8_t> formats(other->FormatBuffer(), other->FormatBuffer() + other->TextLength() + 2);

    Editor.AddData(other->EditorBuffer().Text(), formats, other->Objects());
    EXPECT_EQ(Text(), QString::fromUtf16(u"first\r\n\r\npic \x01"));
    ASSERT_EQ(E().Objects().Count(), 1);
    // Index 13 is the picture: 5 for "first", 4 for two breaks, 4 for "pic ". Its byte must name
    // the object in the editor's own list, whatever ID it had before.
    EXPECT_EQ(E().FormatBuffer()[13], E().Objects().GetObject(0)->ID());
    EXPECT_TRUE(Editor.IsModified());
}

TEST_F(FormatEditorSearch, AReadOnlyDocumentIsBuiltByCodeButNotReplaced)
{
    Editor.SetCanModify(false);
    Editor.NewDocument();
    Editor.AppendFormatText(QStringLiteral("one"), 0);
    Editor.AppendParaBreakFormat(0, 0);
    Editor.InsertPureText(QStringLiteral("two"));
    Editor.Refresh();
    EXPECT_EQ(Text(), u"one\r\ntwo");
    // The two "~B" marks do not stay in the text: 11 characters become 7.
    Editor.SetContentFromText(QStringLiteral("a~Bb~Bc one"));
    EXPECT_EQ(Text(), u"abc one");
    EXPECT_FALSE(Editor.CanModify());

    // "one" is in the text, so the 0 comes from the read-only state and not from a failed search.
    EXPECT_EQ(Editor.ReplaceAll(QStringLiteral("one"), -1, QStringLiteral("two"), nullptr, 0), 0);
    TCharFormat italic = E().Fonts().GetFormatItem(0)->Format();
    italic.ftAttr |= caItalic;
    E().SetSelText(0, 3);
    Editor.ReplaceWith(QString(), &italic);
    EXPECT_EQ(Text(), u"abc one");
    EXPECT_FALSE(E().Fonts().GetFormatItem(E().FormatAt(0))->Format().Italic());
}

} // namespace
