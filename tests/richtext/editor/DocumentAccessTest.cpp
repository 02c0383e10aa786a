// The editor's character and paragraph access objects, driven as program code drives them.
#include "richtext/editor/FormatEditor.h"

#include "LessonText.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ParagraphItem.h"
#include "richtext/engine/TextMarks.h"
#include "EngineTestSupport.h"

#include <QRectF>

#include <gtest/gtest.h>

namespace {

// 24 characters: the first line is 0 to 10, CR and LF are 11 and 12, and the second line is 13 to
// 23.
const QString kText = QStringLiteral("Hello world\r\nSecond line");

class DocumentAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDocumentText(Ed.Engine()).Run(kText, 0);
        Ed.Refresh();
        // The handler is attached after the text is loaded, so Changes counts only what a test
        // itself does.
        Ed.OnChanged = [this](QObject*) { ++Changes; };
    }
    std::uint8_t FormatByte(std::uint32_t i) const { return BufferOf(Ed.Engine()).FormatBuffer()[i]; }
    QString Text() const { return Ed.Engine().EditorBuffer().Text().toString(); }

    TFormatEditor Ed;
    TDocumentCharacters& Chars { Ed.Characters() };
    TDocumentParagraphs& Paras { Ed.Paragraphs() };
    int Changes { 0 };
};

// The marked characters of a document as a string of '^' and '.'.
QString MarkPattern(const TEditorInfo& doc)
{
    // One symbol per character, so a position in the string equals an offset in the document.
    QString out;
    for (std::uint32_t i = 0; i < doc.TextLength(); ++i)
        out += IsMarkedAt(doc, i) ? u'^' : u'.';
    return out;
}

} // namespace

TEST_F(DocumentAccessTest, ReadsCharactersWordsAndPiecesOfTheText)
{
    const std::uint32_t n = Chars.Count();
    EXPECT_EQ(n, std::uint32_t(kText.size()));
    EXPECT_EQ(Chars.Characters(0), u'H');
    EXPECT_EQ(Chars.Characters(n - 1), u'e');
    // Reading at or past the end gives a null character, so a caller needs no range check of its
    // own.
    EXPECT_EQ(Chars.Characters(n), QChar(0));
    EXPECT_EQ(Chars.Characters(n + 10), QChar(0));
    // Any offset inside a word returns the whole word: 2 lies in "Hello" and 8 in "world". The end
    // of the text belongs to no word.
    EXPECT_EQ(Chars.Words(2), u"Hello"_qs);
    EXPECT_EQ(Chars.Words(8), u"world"_qs);
    EXPECT_EQ(Chars.Words(n), QString());

    struct Case {
        const char* name;
        int start;
        int len;
        QString want;
    };
    // A length that runs too far is cut: start 6 with length 100 returns the remaining 18
    // characters. A negative start is not moved up to 0; it returns an empty string.
    const Case cases[] = {
        { "whole", 0, int(n), kText },
        { "cut at the end", 6, 100, u"world\r\nSecond line"_qs },
        { "zero length", 3, 0, QString() },
        { "negative length", 3, -1, QString() },
        { "from the end", int(n), 5, QString() },
        { "negative start", -2, 4, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Chars.GetText(c.start, c.len), c.want);
    }
}

TEST_F(DocumentAccessTest, SelectionReadsTheSameWhicheverWayItWasMade)
{
    // Right to left: the anchor after "world", the end before it.
    Ed.Engine().SetSelText(11, 6);
    // The start is the smaller of the two ends, 6, and the length is 11 - 6 = 5, although the
    // selection was made backwards.
    EXPECT_EQ(Chars.SelStart(), 6u);
    EXPECT_EQ(Chars.SelLength(), 5u);
    EXPECT_EQ(Chars.SelText(), u"world"_qs);
    // SelStart + SelLength selects from SelStart.
    Chars.SetSelLength(3);
    EXPECT_EQ(Chars.SelText(), u"wor"_qs);
    EXPECT_EQ(Chars.SelStart(), 6u);
    // Setting the start drops the selection.
    Chars.SetSelStart(1);
    EXPECT_EQ(Chars.SelStart(), 1u);
    EXPECT_EQ(Chars.SelLength(), 0u);
    // From the caret at 1, a length of 3 takes offsets 1 to 3.
    Chars.SetSelLength(3);
    EXPECT_EQ(Chars.SelText(), u"ell"_qs);
    // Without a selection: the caret, and length 0.
    Chars.SetSelLength(0);
    EXPECT_EQ(Chars.SelLength(), 0u);
    EXPECT_EQ(Chars.SelText(), QString());
    Chars.SetSelStart(2);
    EXPECT_EQ(Chars.SelStart(), 2u);
    Chars.SetSelStart(Chars.Count() + 3);
    // A start past the end, here 27, is ignored rather than moved to the end, so the caret stays
    // at 2.
    EXPECT_EQ(Chars.SelStart(), 2u);
}

TEST_F(DocumentAccessTest, SetCharReplacesInPlaceOnlyOrdinaryCharacters)
{
    TCharFormat bold = Chars.Formats(0);
    bold.ftAttr = caBold;
    // AddFormat returns a table index as an int. The buffer keeps one byte per character, hence
    // the narrowing.
    const auto b = std::uint8_t(Chars.AddFormat(&bold));
    // The bytes are written straight into the buffer, so the first two characters refer to the
    // bold format and the second also carries the mark bit.
    BufferOf(Ed.Engine()).FormatBuffer()[0] = b;
    BufferOf(Ed.Engine()).FormatBuffer()[1] = b | TEditorBuffer::MarkBit;
    // The caret is parked away from the edited offsets, so the last check can tell whether SetChar
    // moved it.
    Chars.SetSelStart(4);
    const std::uint32_t cr = std::uint32_t(kText.indexOf(u'\r'));

    struct Case {
        const char* name;
        std::uint32_t index;
        QChar value;
        bool changes;
    };
    // The cases share one document and run in order. The first two turn "Hello" into "Jello" and
    // then "Jallo"; the others must leave the text as it is. CR and LF may be neither overwritten
    // nor written, since together they separate paragraphs.
    const Case cases[] = {
        { "a letter", 0, u'J', true },
        { "a marked letter", 1, u'a', true },
        { "at the end", std::uint32_t(kText.size()), u'x', false },
        { "beyond the end", 500, u'x', false },
        { "over a CR", cr, u'x', false },
        { "over an LF", cr + 1, u'x', false },
        { "an LF", 2, u'\n', false },
        { "an object mark", 2, QChar(0x0001), false },
        { "the terminator", 2, QChar(0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is read again for each case because accepted cases change it for those that
        // follow.
        const QString before = Text();
        Chars.SetChar(c.index, c.value);
        if (c.changes)
            EXPECT_EQ(Chars.Characters(c.index), c.value);
        else
            EXPECT_EQ(Text(), before);
    }
    EXPECT_EQ(Text().left(5), u"Jallo"_qs);
    // The format bytes stay, mark included, and so does the caret.
    EXPECT_EQ(FormatByte(0), b);
    // Mark and format share one byte, so replacing the character must leave the whole byte alone.
    EXPECT_EQ(FormatByte(1), b | TEditorBuffer::MarkBit);
    EXPECT_EQ(Chars.SelStart(), 4u);
}

TEST_F(DocumentAccessTest, FormatsAreFoundAddedAndReadByIndex)
{
    const TCharFormat zero = Chars.Formats(0);
    EXPECT_EQ(Chars.FormatCount(), 1);
    // Adding a format equal to an existing one returns the index of that entry, here 0, and the
    // table does not grow.
    EXPECT_EQ(Chars.AddFormat(&zero), 0);
    TCharFormat red = zero;
    red.ftColor = 0x0000FF;
    EXPECT_EQ(Chars.AddFormat(&red), 1);
    EXPECT_EQ(Chars.AddFormat(&red), 1);
    // A null format is refused with -1, and the count below stays at 2.
    EXPECT_EQ(Chars.AddFormat(nullptr), -1);
    EXPECT_EQ(Chars.FormatCount(), 2);
    EXPECT_EQ(Chars.Formats(1).ftColor, 0x0000FFu);
    EXPECT_EQ(Chars.FontItem(1), Ed.Engine().Fonts().GetFormatItem(1));
    // An index out of range reads format 0.
    EXPECT_EQ(Chars.Formats(99), zero);
    EXPECT_EQ(Chars.Formats(-1), zero);

    // This changes entry 1 itself, without adding a new format.
    Chars.SetFontColor(1, 0x00FF00);
    EXPECT_EQ(Chars.FontColors(1), 0x00FF00u);
    // There are only two formats, so index 7 is refused. Reading index 7 falls back to format 0,
    // so the 0 below also shows that the refused write did not land there.
    Chars.SetFontColor(7, 0x00FF00);
    EXPECT_EQ(Chars.FontColors(7), 0u);

    const TCharFormat d = TDocumentCharacters::DefaultFormat();
    EXPECT_EQ(d.FaceName(), u"Times New Roman"_qs);
    EXPECT_EQ(d.ftHeight, 11);
    EXPECT_EQ(d.ftScale, 100);
    EXPECT_EQ(d.ftShadColor, 0xC0C0C0u);
    // The OR is 0 only if every one of these fields is 0, so one check covers them all.
    EXPECT_EQ(d.ftAttr | d.ftColor | d.ftShadow | d.ftScript | d.ftUnderline | d.ftUnderlineColor | d.ftStrikethrough
            | d.ftStrikeColor | d.ftReserved,
        0u);
}

TEST_F(DocumentAccessTest, MarksAndHighlightGoThroughTheEngine)
{
    Chars.Mark(0, 4);
    Chars.UnMark(1, 2);
    Chars.MarkWordAt(8);
    // Mark(0, 4) includes both ends and marks 0 to 4, UnMark(1, 2) clears 1 and 2, and
    // MarkWordAt(8) marks 6 to 10. The left() call limits the literal to the length of the text.
    EXPECT_EQ(MarkPattern(Ed.Engine()), u"^..^^.^^^^^.............."_qs.left(kText.size()));
    // Offset 7 differs from the 8 used for marking: any position in the word clears all of it.
    Chars.UnMarkWordAt(7);
    EXPECT_EQ(MarkPattern(Ed.Engine()).mid(6, 5), u"....."_qs);
    Chars.ClearMarks();
    EXPECT_FALSE(MarkPattern(Ed.Engine()).contains(u'^'));

    // The end is inclusive here: 6 to 10 is "world", which SetSelText would take as 6 to 11.
    Chars.SetHighlight(6, 10);
    EXPECT_EQ(Chars.HighlightText(), u"world"_qs);
    Chars.HighlightWordAt(14);
    EXPECT_EQ(Chars.HighlightText(), u"Second"_qs);
    // Marks and highlights are not edits, so none of these calls may report a change.
    EXPECT_EQ(Changes, 0);
}

TEST_F(DocumentAccessTest, InsertTextTypesWithTheFormatBeforeTheCaret)
{
    TCharFormat bold = Chars.Formats(0);
    bold.ftAttr = caBold;
    const auto b = std::uint8_t(Chars.AddFormat(&bold));
    // Only the "o" at offset 4 becomes bold. With the caret at 5, typed text must take the format
    // of the character before the caret, not of the space after it.
    BufferOf(Ed.Engine()).FormatBuffer()[4] = b;
    Chars.SetSelStart(5);
    // Inserting an empty string through either method must not count as a change.
    Chars.InsertText(QString());
    Chars.InsertFormatText(QString(), b);
    EXPECT_EQ(Changes, 0);
    Chars.InsertText(u"!!"_qs);
    EXPECT_EQ(Text().left(8), u"Hello!! "_qs);
    // The two typed characters land at 5 and 6, and both copy the bold byte from offset 4.
    EXPECT_EQ(FormatByte(5), b);
    EXPECT_EQ(FormatByte(6), b);
    // The caret now stands at 7 behind bold text, yet the format passed in wins over the one
    // before the caret.
    Chars.InsertFormatText(u"?"_qs, 0);
    EXPECT_EQ(Text().left(8), u"Hello!!?"_qs);
    EXPECT_EQ(FormatByte(7), 0);
    EXPECT_GT(Changes, 0);
    EXPECT_TRUE(Ed.IsModified());
}

TEST_F(DocumentAccessTest, BuildsADocumentParagraphByParagraphThenLaysItOutOnce)
{
    Ed.Clear();
    TCharFormat bold = Chars.Formats(0);
    bold.ftAttr = caBold;
    const auto b = std::uint8_t(Chars.AddFormat(&bold));
    TParaFormat centred = Paras.Paragraphs(0);
    centred.ptIndent.inLeft = 0.5;
    const auto p = std::uint8_t(Paras.AddFormat(&centred));
    // The index must be 1, because the expectations below need the first paragraph's format to
    // differ from format 0.
    ASSERT_EQ(p, 1);

    Chars.AppendFormatText(u"Title"_qs, b);
    // This call ends the paragraph just appended: it adds the CR LF and gives that paragraph its
    // alignment, 1, and its format, p. It therefore has to come after the paragraph's text.
    Chars.AppendParagraphFormat(1, p);
    Chars.AppendFormatText(u"Body text"_qs, 0);
    Chars.AppendParagraphFormat(0, 0);
    // The last paragraph gets no closing call, so the text ends without a CR LF.
    Chars.AppendFormatText(u"End"_qs, 0);
    Chars.AppendFormatText(QString(), 0);
    // The appended text is laid out here, so the line count is read only after this call.
    Ed.Refresh();

    EXPECT_EQ(Text(), u"Title\r\nBody text\r\nEnd"_qs);
    EXPECT_EQ(FormatByte(0), b);
    EXPECT_EQ(FormatByte(4), b);
    // "Title" and its CR LF take offsets 0 to 6, so 7 is the first character of the second
    // paragraph.
    EXPECT_EQ(FormatByte(7), 0);
    TEditorParagraphs& paras = Ed.Engine().Paragraphs();
    EXPECT_EQ(paras.GetParaAttr(0), p);
    EXPECT_EQ(paras.GetParaAlign(0), 1);
    EXPECT_EQ(paras.GetParaAttr(7), 0);
    EXPECT_EQ(paras.GetParaAlign(7), 0);
    // The caret follows the appended text.
    EXPECT_EQ(Chars.SelStart(), Chars.Count());
    // Each of the three short paragraphs fits on one line.
    EXPECT_EQ(Ed.Engine().Lines().Count(), 3);
}

TEST_F(DocumentAccessTest, MovesRepeatTheirKey)
{
    Chars.SetSelStart(0);
    // The first argument is the number of repeats, so 0 moves nothing and selects nothing, even
    // with the second argument, which extends the selection.
    Chars.MoveRight(0, true, false);
    EXPECT_EQ(Chars.SelLength(), 0u);
    Chars.MoveRight(3, true, false);
    EXPECT_EQ(Chars.SelText(), u"Hel"_qs);
    Chars.MoveRight(1, false, false);
    // The third argument moves by words: from inside "Hello" one step reaches 6, the start of
    // "world".
    Chars.MoveRight(1, false, true);
    EXPECT_EQ(Chars.SelStart(), 6u);
    // Two steps back from 6 select offsets 4 and 5, the "o" and the space.
    Chars.MoveLeft(2, true, false);
    EXPECT_EQ(Chars.SelText(), u"o "_qs);
    // EndKey stops at 11, before the CR, and HomeKey then extends back to 0, which selects the
    // first line without its line break.
    Chars.EndKey(false);
    EXPECT_EQ(Chars.SelStart(), 11u);
    Chars.HomeKey(true);
    EXPECT_EQ(Chars.SelText(), u"Hello world"_qs);
    Chars.MoveDown(1, false);
    Chars.EndOfDoc(false);
    EXPECT_EQ(Chars.SelStart(), Chars.Count());
    // Extending from the end of the document to its start selects everything, so the length equals
    // Count().
    Chars.StartOfDoc(true);
    EXPECT_EQ(Chars.SelLength(), Chars.Count());
}

TEST_F(DocumentAccessTest, DeletesThroughTheControl)
{
    // The bounds may come in either order: 11 and 5 remove offsets 5 to 10, " world", and leave
    // the CR at 11.
    Chars.Delete(11, 5);
    EXPECT_EQ(Text(), u"Hello\r\nSecond line"_qs);
    Chars.SetSelStart(0);
    // With the caret at 0 and no selection, the key removes the character after the caret, the
    // "H".
    Chars.DeleteKey(false);
    EXPECT_EQ(Text(), u"ello\r\nSecond line"_qs);
    // From here the document is read-only, and both ways of deleting must leave the text as it is.
    Ed.SetCanModify(false);
    Chars.Delete(0, 4);
    Chars.DeleteKey(false);
    EXPECT_EQ(Text(), u"ello\r\nSecond line"_qs);
}

TEST_F(DocumentAccessTest, ParagraphFormatsAndTheirShading)
{
    EXPECT_EQ(Paras.FormatCount(), 1);
    TParaFormat shaded = Paras.Paragraphs(0);
    shaded.ptIndent.inLeft = 1;
    shaded.ptShading = 0x00FFFF;
    TParaFormat unused = Paras.Paragraphs(0);
    unused.ptIndent.inLeft = 2;
    EXPECT_EQ(Paras.AddFormat(&shaded), 1);
    // The first paragraph takes it, or the next new format would reuse it.
    Ed.Engine().Paragraphs().SetParaAttr(0, 1);
    EXPECT_EQ(Paras.AddFormat(&unused), 2);
    // An equal format is still found at its old index after another one was added behind it.
    EXPECT_EQ(Paras.AddFormat(&shaded), 1);
    EXPECT_EQ(Paras.AddFormat(nullptr), -1);
    EXPECT_EQ(Paras.ParaItem(2), Ed.Engine().Paragraphs().GetFormatItem(2));

    // White is no shading; every white format takes the new colour, used by text or not.
    Paras.ChangeColors(NoShading, 0x123456);
    EXPECT_EQ(Paras.ParaColors(0), 0x123456u);
    EXPECT_EQ(Paras.ParaColors(1), 0x00FFFFu);
    EXPECT_EQ(Paras.ParaColors(2), 0x123456u);
    // Out of range reads format 0 and writes nothing.
    EXPECT_EQ(Paras.ParaColors(9), 0x123456u);
    Paras.SetParaColor(9, 0xABCDEF);
    Paras.SetParaColor(-1, 0xABCDEF);
    EXPECT_EQ(Paras.ParaColors(0), 0x123456u);
    // Index 1 is within range, so this write goes through, unlike the two above.
    Paras.SetParaColor(1, 0xABCDEF);
    EXPECT_EQ(Paras.Paragraphs(1).ptShading, 0xABCDEFu);
    EXPECT_EQ(Paras.Paragraphs(42), Paras.Paragraphs(0));

    const TParaFormat d = TDocumentParagraphs::DefaultFormat();
    EXPECT_EQ(d.ptAlign, 0);
    EXPECT_EQ(d.ptShading, NoShading);
    EXPECT_EQ(d.ptIndent, TIndent {});
    EXPECT_EQ(d.ptBorder.btLeft.beSpace, 2.0);
    EXPECT_EQ(d.ptBorder.btBottom.beStyle, 0);
    EXPECT_EQ(d.ptBullet.blPresent, 0);
    EXPECT_EQ(d.ptBullet.FaceName(), u"Symbol"_qs);
    EXPECT_EQ(d.ptBullet.blChar, 183);
    EXPECT_EQ(d.ptBullet.blHanging, 1);
    EXPECT_EQ(d.ptBullet.blIndent, 0.3);
    EXPECT_EQ(d.ptTabs[0].tbPosition, 0.0);
    // Tab 50 at 25.0, with tab 0 at 0.0, fits an even spacing of 0.5.
    EXPECT_EQ(d.ptTabs[50].tbPosition, 25.0);
    EXPECT_EQ(d.ptTabs[50].tbDefault, 1);
    EXPECT_EQ(d.ptBefore + d.ptAfter + d.ptLineSpacing + d.ptReserved, 0u);
}

// Paragraph removal through the control leaves what the buffer's own removal leaves.
TEST_F(DocumentAccessTest, DeletingParagraphsMatchesTheBuffersRule)
{
    struct Para {
        QString text;
        std::uint8_t format;
    };
    struct Case {
        const char* name;
        std::vector<Para> paras;
        int format; // -1: the double-space rule
    };
    // Formats 0 to 2 exist in both documents. The cases cover removed paragraphs in the middle,
    // side by side, at the end, everywhere and nowhere, and then runs of empty paragraphs at the
    // start, in the middle and at the end.
    const Case cases[] = {
        { "middle", { { u"a"_qs, 0 }, { u"b"_qs, 1 }, { u"c"_qs, 0 } }, 1 },
        { "neighbours joined", { { u"a"_qs, 1 }, { u"b"_qs, 1 }, { u"c"_qs, 0 }, { u"d"_qs, 1 } }, 1 },
        { "the last", { { u"a"_qs, 2 }, { u"b"_qs, 0 }, { u"c"_qs, 1 } }, 1 },
        { "all of them", { { u"a"_qs, 1 }, { u"b"_qs, 1 } }, 1 },
        { "none", { { u"a"_qs, 0 }, { u"b"_qs, 0 } }, 1 },
        { "doubled spaces", { { QString(), 0 }, { u"a"_qs, 0 }, { QString(), 0 }, { QString(), 0 }, { u"b"_qs, 0 },
                                { QString(), 0 }, { QString(), 0 } },
            -1 },
        { "single spaces", { { u"a"_qs, 0 }, { QString(), 0 }, { u"b"_qs, 0 } }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatEditor ed;
        // A bare engine document, built in the same way, supplies the expected result: the
        // buffer's own removal runs on it while the control's runs on ed.
        TEditorInfo reference(nullptr, QRectF(0, 0, 400, 400));
        for (TEditorInfo* doc : std::initializer_list<TEditorInfo*> { &ed.Engine(), &reference }) {
            TParaFormat second = doc->Paragraphs().GetFormatItem(0)->Format();
            // Formats 1 and 2 are copies of format 0 that differ only in their left indent, so
            // they stay separate entries. Both documents add them in the same order, which makes
            // their format bytes comparable.
            for (int k = 1; k <= 2; ++k) {
                second.ptIndent.inLeft = k;
                doc->Paragraphs().Add(TParagraphItem::InitFrom(second));
            }
            TDocumentText text(*doc);
            for (const Para& p : c.paras) {
                // Paragraph comes before the text it applies to, and Finish is called once after
                // the last one.
                text.Paragraph(p.format, p.format);
                text.Run(p.text, 0);
            }
            text.Finish();
        }
        ed.Refresh();
        // With the caret at the very end, a removal would leave it outside the shorter text unless
        // the control moves it back.
        ed.SetCaretIndex(int(ed.Engine().TextLength()));
        if (c.format < 0) {
            ed.Paragraphs().DeleteDoubleSpaceParagraphs();
            BufferOf(reference).DeleteDoubleSpaceParas();
        } else {
            ed.Paragraphs().DeleteParagraphs(std::uint8_t(c.format));
            BufferOf(reference).DeleteParas(std::uint8_t(c.format));
        }
        const TEditorBuffer& got = ed.Engine().EditorBuffer();
        const TEditorBuffer& want = reference.EditorBuffer();
        // This has to be an ASSERT: the loop below indexes both buffers by the length of one, so
        // the texts must be equal first.
        ASSERT_EQ(got.Text(), want.Text());
        // The loop runs two entries past the text, so the format bytes kept behind the last
        // character are compared as well.
        for (std::uint32_t i = 0; i < want.TextLength() + 2; ++i)
            EXPECT_EQ(got.FormatBuffer()[i], want.FormatBuffer()[i]) << i;
        // Laid out again, with the caret inside the shorter text.
        EXPECT_LE(ed.Engine().eiIndex(), got.TextLength());
        EXPECT_GE(ed.Engine().Lines().Count(), 1);
    }
}

TEST_F(DocumentAccessTest, AReadOnlyDocumentKeepsItsParagraphs)
{
    TParaFormat other = Paras.Paragraphs(0);
    other.ptIndent.inLeft = 1;
    const auto p = std::uint8_t(Paras.AddFormat(&other));
    // The offset at the end of the text belongs to the last paragraph. Giving it format p means
    // DeleteParagraphs(p) would have something to remove if the document were not read-only.
    Ed.Engine().Paragraphs().SetParaAttr(Chars.Count(), p);
    Ed.SetCanModify(false);
    const QString before = Text();
    Paras.DeleteParagraphs(p);
    Paras.DeleteDoubleSpaceParagraphs();
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Ed.Engine().Paragraphs().GetParaAttr(Chars.Count()), p);
    EXPECT_EQ(Changes, 0);
}
