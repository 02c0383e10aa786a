/*
 * Checks selecting, highlighting, marking and searching in the editor engine, and the order in
 * which it calls its host. Fixture pairs an engine with a host that logs those calls as short
 * words; the scrolling test uses a laid out document instead, since it needs real lines. Search
 * tests write format numbers directly into the format buffer, which has a byte for each character,
 * with a paragraph's number at its CR or at the terminator. The log keeps growing through a test,
 * so it is cleared where only the last step counts.
 */
#include "LayoutTestSupport.h"

#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/TextMarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace layout_test;

namespace {

// Records the engine's calls, in order, as short words.
class TCallLog : public TEditorHost {
public:
    void SelectionChanged() override { Calls.push_back("sel"); }
    void HighlightChanged() override { Calls.push_back("high"); }
    void ShowCaret() override { Calls.push_back("show"); }
    void HideCaret() override { Calls.push_back("hide"); }
    void UpdateCaret() override { Calls.push_back("caret"); }
    void ScrollInView(int AStart, int AEnd) override
    {
        Calls.push_back("view " + std::to_string(AStart) + " " + std::to_string(AEnd));
    }
    // Does the scrolling as well as noting it, so that a test can read the new top line. The
    // bottom line has to be worked out again once the top has moved.
    void ScrollToLine(int Index) override
    {
        Calls.push_back("line " + std::to_string(Index));
        if (Engine) {
            Engine->Lines().SetTopLine(Index);
            Engine->Lines().UpdateBottomLine();
        }
    }
    void SetCaretIndex(int idxAt) override { Calls.push_back("caret " + std::to_string(idxAt)); }

    // Not owned, and null until the engine is built, as the engine's constructor needs the host
    // first.
    TEditorProcessor* Engine { nullptr };
    std::vector<std::string> Calls;
};

struct Fixture {
    Fixture(QStringView text)
    {
        Engine = std::make_unique<TEditorProcessor>(&Log, QRectF(0, 0, 600, 800));
        Log.Engine = Engine.get();
        SetText(*Engine, text);
    }
    // Declared before Engine and so destroyed after it: the engine holds this object's address for
    // its whole life.
    TCallLog Log;
    std::unique_ptr<TEditorProcessor> Engine;
};

} // namespace

TEST(EngineSelection, ShiftMovesExtendAndMeetingTheAnchorDropsTheSelection)
{
    Fixture f(u"hello world");
    TEditorProcessor& e = *f.Engine;
    // The arguments are the old position, the new one and whether the move extends. The old
    // position, 2, becomes the anchor.
    e.SelectKey(2, 3, true);
    EXPECT_TRUE(e.eiSelecting());
    EXPECT_EQ(e.eiSelStart(), 2u);
    EXPECT_EQ(e.eiSelEnd(), 3u);
    e.SelectKey(3, 2, true); // back onto the anchor
    EXPECT_FALSE(e.eiSelecting());
    // The calls of both moves together: the caret is hidden while a selection stands and shown
    // again once it is gone.
    EXPECT_EQ(f.Log.Calls, (std::vector<std::string> { "hide", "sel", "show", "sel" }));

    e.SelectKey(2, 5, true);
    f.Log.Calls.clear();
    e.SelectKey(5, 6, false); // a plain move drops it
    EXPECT_FALSE(e.eiSelecting());
    EXPECT_EQ(f.Log.Calls, (std::vector<std::string> { "sel", "show" }));
}

TEST(EngineSelection, SetSelTextSelectsAndScrollsAndReadsBack)
{
    // The literal is split because a hex escape takes in all hex digits that follow, and "c" and
    // "d" are such digits. The object is at 2, the CR at 5 and the LF at 6.
    Fixture f(u"ab\x0001" u"cd\r\nef");
    TEditorProcessor& e = *f.Engine;
    e.SetSelText(1, 6);
    EXPECT_TRUE(e.eiSelecting());
    EXPECT_EQ(f.Log.Calls, (std::vector<std::string> { "hide", "view 1 6", "sel" }));
    // An object reads as a blank; a CR taken last brings its LF.
    EXPECT_EQ(e.GetSelText(), u"b cd\r\n");
    e.SetSelText(0, 2);
    EXPECT_EQ(e.GetSelText(), u"ab");
    // Equal ends make no selection, so the text read back is empty.
    e.SetSelText(4, 4);
    EXPECT_FALSE(e.eiSelecting());
    EXPECT_EQ(e.GetSelText(), QString());
}

TEST(EngineSelection, HighlightEndsAreOrderedClampedAndEqualEndsClear)
{
    Fixture f(u"one two three");
    TEditorProcessor& e = *f.Engine;
    // The ends are swapped into order. Unlike a selection, a highlight includes the character at
    // its end: positions 2 to 5 read "e", a blank, "t" and "w".
    e.SetHighlight(5, 2, false);
    EXPECT_EQ(e.eiHighStart(), 2);
    EXPECT_EQ(e.eiHighEnd(), 5);
    EXPECT_EQ(e.GetHighlightText(), u"e tw");
    e.SetHighlight(3, 3, false);
    EXPECT_EQ(e.eiHighStart(), 0);
    EXPECT_EQ(e.eiHighEnd(), 0);
    EXPECT_EQ(e.GetHighlightText(), QString());
    e.HighlightWordAt(9);
    EXPECT_EQ(e.GetHighlightText(), u"three");
    // A position outside the text leaves the earlier highlight as it was.
    e.HighlightWordAt(40); // beyond the text
    EXPECT_EQ(e.GetHighlightText(), u"three");
}

TEST(EngineSelection, AdjustHighlightKeepsItOnItsText)
{
    // The highlight is 10 to 20 in each row; a negative delta deletes that many characters from
    // idx on. Inserting 3 at 4 moves both ends, but at 8 it would reach past 10 and clears the
    // highlight. Deleting 5 at 8 takes 8 to 12, so the start falls back to 8 and the end to 15.
    struct Case {
        const char* name;
        int idx, delta, start, end;
    } cases[] = {
        { "insert before", 4, 3, 13, 23 },
        { "insert reaching it", 8, 3, 0, 0 },
        { "insert inside", 12, 3, 0, 0 },
        { "delete inside, end stays", 15, -5, 10, 15 },
        { "delete inside near the start", 12, -5, 10, 15 },
        { "delete across the start", 8, -5, 8, 15 },
        { "delete wholly before", 3, -5, 5, 15 },
        { "delete past the end", 12, -25, 10, 12 },
        { "delete covering it", 8, -20, 0, 0 },
        { "insert after", 21, 3, 10, 20 },
        { "delete after", 25, -2, 10, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(QString(40, u'x'));
        f.Engine->SetHighlight(10, 20, false);
        f.Engine->AdjustHighlight(c.idx, c.delta);
        EXPECT_EQ(f.Engine->eiHighStart(), c.start);
        EXPECT_EQ(f.Engine->eiHighEnd(), c.end);
    }
}

TEST(EngineSelection, HighlightBelowTheWindowScrollsToItsLine)
{
    TCallLog log;
    TFixedDoc doc(100, 60, &log);
    // Without this the host would only log the scroll, and the top line checked below would not
    // move.
    log.Engine = &*doc;
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("line ") + QString::number(i % 10) + QStringLiteral("\r\n");
    doc.Lay(text);
    doc.Lines().UpdateBottomLine();
    const int bottom = doc.Lines().BottomLine();
    ASSERT_GT(bottom, 0);
    const std::uint32_t at = doc.Lines().At(bottom + 5);
    doc->SetHighlight(std::int32_t(at), std::int32_t(at + 3), true);
    EXPECT_EQ(doc.Lines().TopLine(), bottom + 5);
    EXPECT_EQ(doc->eiIndex(), at);
    EXPECT_EQ(log.Calls.back(), "caret");
    // Above the window: the line before it goes to the top.
    const std::uint32_t early = doc.Lines().At(2);
    doc->SetHighlight(std::int32_t(early), std::int32_t(early + 1), true);
    EXPECT_EQ(doc.Lines().TopLine(), 1);
}

TEST(EngineSelection, MarksSkipBreaksAndObjects)
{
    Fixture f(u"ab\r\ncd\x0001" u"e");
    TEditorProcessor& e = *f.Engine;
    // The ends may come in reverse, and both are included: "e" at 7 is marked. The CR, the LF and
    // the object at 6 are passed over.
    e.MarkRange(7, 0);
    const bool expected[] = { true, true, false, false, true, true, false, true };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(IsMarkedAt(e, std::uint32_t(i)), expected[i]) << i;
    // Clears the whole word around the position, 4 and 5, and leaves "ab" marked.
    e.UnMarkWordAt(5);
    EXPECT_FALSE(IsMarkedAt(e, 4));
    EXPECT_TRUE(IsMarkedAt(e, 0));
    e.ClearMarks();
    EXPECT_FALSE(IsMarkedAt(e, 0));
    e.SetMarkType(mtColor, 0x00FF00);
    EXPECT_EQ(e.eiState(), mtColor);
    EXPECT_EQ(e.eiStateColor(), 0x00FF00u);
}

TEST(EngineSelection, FindOptions)
{
    // A format of -1 means that it does not matter, and a result of -1 that nothing was found. In
    // "category cat" the whole word search passes the hit at 0, as a letter follows it, and takes
    // the one at 9.
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* pattern;
        int start, format;
        TEditorFindOptions options;
        int expected;
    } cases[] = {
        { "plain", u"a cat sat", u"at", 0, -1, 0, 3 },
        { "from a start", u"a cat sat", u"at", 4, -1, 0, 7 },
        { "case folded", u"Hello HELLO", u"hello", 1, -1, 0, 6 },
        { "match case", u"Hello hello", u"hello", 0, -1, FindOption(efoMatchCase), 6 },
        { "whole word passes an inner one", u"category cat", u"cat", 0, -1, FindOption(efoWholeWord), 9 },
        { "whole word at the start", u"cat, dog", u"cat", 0, -1, FindOption(efoWholeWord), 0 },
        { "whole word, none", u"cats", u"cat", 0, -1, FindOption(efoWholeWord), -1 },
        { "Vietnamese case folded", u"Xin CHÀO bạn", u"chào", 0, -1, 0, 4 },
        { "not found", u"abc", u"x", 0, -1, 0, -1 },
        { "start beyond the text", u"abc", u"a", 9, -1, 0, -1 },
        { "empty pattern", u"abc", u"", 0, -1, 0, -1 },
        { "format must match", u"ab ab", u"ab", 0, 3, 0, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(QString::fromUtf16(c.text));
        // Only the first letter of the second "ab" gets the format, and that is enough for a
        // match, so the hit moves from 0 to 3.
        if (c.format >= 0)
            BufferOf(*f.Engine).FormatBuffer()[3] = std::uint8_t(c.format);
        EXPECT_EQ(f.Engine->Find(c.start, QString::fromUtf16(c.pattern), c.format, c.options, false), c.expected);
    }
}

TEST(EngineSelection, FindShowsTheHitAndAMissPutsTheCaretAtTheEnd)
{
    Fixture f(u"one two one");
    TEditorProcessor& e = *f.Engine;
    // With nothing selected yet, -1 starts at the beginning of the text.
    EXPECT_EQ(e.Find(-1, u"one"_qs, -1, 0, true), 0);
    EXPECT_EQ(e.eiSelStart(), 0u);
    EXPECT_EQ(e.eiSelEnd(), 3u);
    // -1 goes on from the selection's end.
    EXPECT_EQ(e.Find(-1, u"one"_qs, -1, 0, true), 8);
    f.Log.Calls.clear();
    EXPECT_EQ(e.Find(-1, u"three"_qs, -1, 0, true), -1);
    // A miss makes this one call: the caret goes to 11, the length of the text.
    EXPECT_EQ(f.Log.Calls, (std::vector<std::string> { "caret 11" }));
}

TEST(EngineSelection, FindFormatMatchesTheWholeByte)
{
    Fixture f(u"aa bb\r\ncc");
    TEditorProcessor& e = *f.Engine;
    std::uint8_t* fmt = BufferOf(e).FormatBuffer();
    fmt[3] = fmt[4] = 2;
    // The mark shares the byte with the format number, so a search for plain 2 does not find this
    // character.
    fmt[7] = 2 | TEditorBuffer::MarkBit;
    QString found;
    // The result is where the run begins. Its text goes to the last argument, and the run, 3 to 5
    // with the end exclusive, is selected when showing is asked for.
    EXPECT_EQ(e.FindFormat(0, 2, true, found), 3);
    EXPECT_EQ(found, u"bb");
    EXPECT_EQ(e.SelectionLow(), 3u);
    EXPECT_EQ(e.SelectionHigh(), 5u);
    // From the selection's end, only the marked run matches a byte with the mark bit.
    EXPECT_EQ(e.FindFormat(-1, 2, false, found), -1);
    EXPECT_EQ(e.FindFormat(0, 2 | TEditorBuffer::MarkBit, false, found), 7);
    EXPECT_EQ(found, u"c");
}

TEST(EngineSelection, FindParaSelectsTheParagraph)
{
    Fixture f(u"one\r\ntwo\r\nthree");
    TEditorProcessor& e = *f.Engine;
    std::uint8_t* fmt = BufferOf(e).FormatBuffer();
    fmt[8] = 4;                    // the CR ending "two"
    fmt[e.TextLength()] = 5;       // the last paragraph
    // The selection covers the paragraph's text without its break: 5 to 8, where 8 is the CR. The
    // last paragraph ends at the terminator instead.
    EXPECT_TRUE(e.FindPara(0, 4));
    EXPECT_EQ(e.eiSelStart(), 5u);
    EXPECT_EQ(e.eiSelEnd(), 8u);
    EXPECT_TRUE(e.FindPara(0, 5));
    EXPECT_EQ(e.eiSelStart(), 10u);
    EXPECT_EQ(e.eiSelEnd(), e.TextLength());
    EXPECT_FALSE(e.FindPara(0, 9));
    // Format 4 is in use, but a start beyond the text finds nothing.
    EXPECT_FALSE(e.FindPara(40, 4));
}
