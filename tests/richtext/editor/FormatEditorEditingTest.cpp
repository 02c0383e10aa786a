// Keys, typing, deleting and navigation of the editor, through key events as a user gives them.
#include "FormatEditorTestSupport.h"

#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorKeyboard.h"
#include "richtext/engine/EditorOperations.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"

using namespace editor_core_test;

TEST_F(FormatEditorCore, KeysTypeCharactersQuotesAndShortcuts)
{
    // A case gives either typed, sent as text, or key with mods, sent as a single key press; key
    // is Qt::Key_unknown where typed is used. The field quotes switches eoAutoStrokeQuote, on
    // which the Ctrl shortcuts for special characters depend as well.
    struct Case {
        const char* name;
        QString before;
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString typed; // for keyClicks instead of key, when set
        QString after;
        bool quotes;
    };
    const Case cases[] = {
        { "a letter", u"ab"_qs, 1, Qt::Key_unknown, {}, u"x"_qs, u"axb"_qs, true },
        { "a quote at the start opens", u""_qs, 0, Qt::Key_unknown, {}, u"\""_qs, u"\u201C"_qs, true },
        { "a quote after a letter closes", u"a"_qs, 1, Qt::Key_unknown, {}, u"\""_qs, u"a\u201D"_qs, true },
        { "a quote after a blank opens", u"a "_qs, 2, Qt::Key_unknown, {}, u"'"_qs, u"a \u2018"_qs, true },
        { "an apostrophe after a letter", u"don"_qs, 3, Qt::Key_unknown, {}, u"'"_qs, u"don\u2019"_qs, true },
        { "a quote without the option", u"a"_qs, 1, Qt::Key_unknown, {}, u"\""_qs, u"a\""_qs, false },
        { "Ctrl+minus", u"a"_qs, 1, Qt::Key_Minus, Qt::ControlModifier, {}, u"a\u2013"_qs, true },
        { "Ctrl+Shift+minus", u"a"_qs, 1, Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier, {}, u"a\u2014"_qs, true },
        { "Ctrl+Shift+period", u"a"_qs, 1, Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier, {}, u"a\u2026"_qs, true },
        { "Ctrl+Shift+O", u"a"_qs, 1, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, {}, u"a\u00B0"_qs, true },
        { "Ctrl+Shift+C", u""_qs, 0, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, {}, u"\u00A2"_qs, true },
        { "Ctrl+Shift+L", u""_qs, 0, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, {}, u"\u00A3"_qs, true },
        { "Ctrl+Shift+Y", u""_qs, 0, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier, {}, u"\u00A5"_qs, true },
        // Without the option a shortcut names no character and types nothing.
        { "Ctrl+minus without the option", u"a"_qs, 1, Qt::Key_Minus, Qt::ControlModifier, {}, u"a"_qs, false },
        { "a tab", u"ab"_qs, 1, Qt::Key_Tab, {}, {}, u"a\tb"_qs, true },
        { "Backspace", u"abc"_qs, 2, Qt::Key_Backspace, {}, {}, u"ac"_qs, true },
        { "Backspace at the start", u"abc"_qs, 0, Qt::Key_Backspace, {}, {}, u"abc"_qs, true },
        { "Delete", u"abc"_qs, 1, Qt::Key_Delete, {}, {}, u"ac"_qs, true },
        { "Delete at the end", u"abc"_qs, 3, Qt::Key_Delete, {}, {}, u"abc"_qs, true },
        { "Delete before a break takes CR LF", u"ab\r\ncd"_qs, 2, Qt::Key_Delete, {}, {}, u"abcd"_qs, true },
        { "Shift+Enter inserts nothing", u"ab"_qs, 1, Qt::Key_Return, Qt::ShiftModifier, {}, u"ab"_qs, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other three options are on in every case, so a pair such as the two Ctrl+minus rows
        // differs in eoAutoStrokeQuote alone.
        TEditorOptions o = EditorOption(eoWithHotspot) | EditorOption(eoExpert) | EditorOption(eoObjectClick);
        if (c.quotes)
            o |= EditorOption(eoAutoStrokeQuote);
        Ed->SetOptions(o);
        // Text and caret are laid anew for each case, so the rows can be read, moved or added to
        // on their own.
        Lay(c.before, c.caret);
        if (c.typed.isEmpty())
            Key(c.key, c.mods);
        else
            Type(c.typed);
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(Lines(), [&] {
            std::string was = Lines();
            Ed->Refresh();
            return was;
        }()) << "incremental layout differs from a whole one";
    }
}

TEST_F(FormatEditorCore, TypingReportsTheChangeAndTakesTheFormatBeforeTheCaret)
{
    Lay(u"ab cd"_qs, 2);
    // SearchFont adds the format when the table lacks it, so the id can be used at once.
    const std::uint8_t bold = std::uint8_t(Ed->Engine().Fonts().SearchFont(layout_test::FixedFormat(caBold)));
    // Byte 1 belongs to "b", the character just before the caret at 2. The blank behind the caret
    // keeps its own format, so the typed "x" shows which neighbour it took after.
    BufferOf(Ed->Engine()).FormatBuffer()[1] = bold;
    int changes = 0;
    Ed->OnChanged = [&](QObject*) { ++changes; };
    Type(u"x"_qs);
    EXPECT_EQ(Text(), u"abx cd");
    EXPECT_EQ(FormatsOf(Ed->Engine())[2], bold);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Ed->IsModified());
    EXPECT_EQ(Caret(), 3u);
    // A selection typed over takes the format of its first character.
    Ed->Engine().SetSelText(1, 4);
    Type(u"Z"_qs);
    // The selection from 1 to 4 covers "bx " in "abx cd". Its first character is the bold "b", and
    // "Z" takes over both its place at index 1 and its format.
    EXPECT_EQ(Text(), u"aZcd");
    EXPECT_EQ(FormatsOf(Ed->Engine())[1], bold);
}

TEST_F(FormatEditorCore, TypingIntoAnEmptyFirstParagraphTakesACharacterFormat)
{
    // The paragraph break's byte is its paragraph format, never a character format.
    const std::uint8_t para = layout_test::AddParaFormat(Ed->Engine(), [](TParaFormat& p) { p.ptBefore = 0; });
    Lay(u"\r\nab"_qs, 0);
    layout_test::UsePara(Ed->Engine(), 0, para, 0);
    Ed->Refresh();
    Ed->SetCaretIndex(0);
    Type(u"x"_qs);
    EXPECT_EQ(Text(), u"x\r\nab");
    // A paragraph id copied here by mistake could lie beyond the end of the font table, so the id
    // has to be below the number of fonts.
    EXPECT_LT(int(FormatsOf(Ed->Engine())[0]), Ed->Engine().Fonts().Count());
}

TEST_F(FormatEditorCore, EnterInACentredParagraphGivesTwoCentredOnes)
{
    const std::uint8_t para = layout_test::AddParaFormat(Ed->Engine(), [](TParaFormat& p) { p.ptBefore = 0; });
    Lay(u"abcdef"_qs);
    // The last argument is the alignment, which GetParaAlign gives back as 1 for both halves
    // below.
    layout_test::UsePara(Ed->Engine(), 0, para, 1);
    Ed->Refresh();
    Ed->SetCaretIndex(3);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), u"abc\r\ndef");
    TEditorParagraphs& paras = Ed->Engine().Paragraphs();
    // In "abc\r\ndef" the break takes indexes 3 and 4, so 0 lies in the first paragraph and 6 in
    // the second. Equal words mean that the new paragraph took over the whole paragraph setting,
    // of which the alignment is checked by itself.
    EXPECT_EQ(paras.GetParaWord(0), paras.GetParaWord(6));
    EXPECT_EQ(paras.GetParaAlign(0), 1);
    EXPECT_EQ(paras.GetParaAlign(6), 1);
    // The caret moves from 3 to 5 because the break is two characters long, and it now stands on
    // the second line.
    EXPECT_EQ(Caret(), 5u);
    EXPECT_EQ(Ed->Engine().CurrentLine(), 1);
    // Backspace right after the break joins the two again.
    Key(Qt::Key_Backspace);
    // One Backspace takes both characters of the break, which brings the caret from 5 back to 3.
    EXPECT_EQ(Text(), u"abcdef");
    EXPECT_EQ(Caret(), 3u);
}

TEST_F(FormatEditorCore, BreakCharactersReportTheLastLetterOfTheWord)
{
    std::vector<std::pair<char16_t, std::uint32_t>> seen;
    // The handler receives the character that ended the word and the index of the word's last
    // letter, not the place of the break character itself.
    Ed->OnBreakChar = [&](QObject*, char16_t c, std::uint32_t i) { seen.emplace_back(c, i); };
    Lay(u"one two"_qs, 7);
    Type(u" "_qs);
    Lay(u"one two,"_qs, 8);
    Type(u" "_qs);
    Lay(u"one two"_qs, 7);
    Key(Qt::Key_Return);
    Lay(u"one two"_qs, 7);
    Key(Qt::Key_Tab);
    // Four words are ended and four reports expected, one for each; this has to hold before the
    // entries are indexed below.
    ASSERT_EQ(seen.size(), 4u);
    // In "one two" the last "o" has index 6, while the blank goes in at 7.
    EXPECT_EQ(seen[0], std::make_pair(u' ', 6u));
    EXPECT_EQ(seen[1], std::make_pair(u' ', 6u)) << "the comma is skipped";
    // Enter puts two characters into the text but is reported once, as the CR.
    EXPECT_EQ(seen[2], std::make_pair(char16_t(u'\r'), 6u));
    EXPECT_EQ(seen[3], std::make_pair(char16_t(u'\t'), 6u));
}

TEST_F(FormatEditorCore, DeletingAllTextResetsTheFormatsOfANormalDocumentOnly)
{
    for (TEditorDocumentType type : { dtNormal, dtUseTemplate }) {
        SCOPED_TRACE(int(type));
        // Back to normal before laying the text, so that the second round does not start under the
        // type left by the first.
        Ed->SetDocumentType(dtNormal);
        Lay(u"abc"_qs);
        // Called for its effect on the table and not for the id: the document needs a second font,
        // or a reset to one could not be seen.
        Ed->Engine().Fonts().SearchFont(layout_test::FixedFormat(caBold));
        Ed->SetDocumentType(type);
        const int fonts = Ed->Engine().Fonts().Count();
        ASSERT_GT(fonts, 1);
        int formatChanges = 0;
        // Attached after the text and type are set, so only the deletion is counted.
        Ed->OnFormatChanged = [&](QObject*) { ++formatChanges; };
        Ed->SelectAll();
        Key(Qt::Key_Delete);
        EXPECT_EQ(Text(), QString());
        EXPECT_EQ(Ed->Engine().Fonts().Count(), type == dtNormal ? 1 : fonts);
        EXPECT_EQ(formatChanges, type == dtNormal ? 1 : 0);
        // The handler refers to formatChanges, which ends with this round, so it has to be taken
        // off before the next round changes the document again.
        Ed->OnFormatChanged = nullptr;
    }
}

TEST_F(FormatEditorCore, MovesByCharacterWordLineAndPageWithShiftSelecting)
{
    // Two lines: "aaaa bbbb " and "cccc dddd eeee".
    Lay(u"aaaa bbbb cccc dddd eeee"_qs, 0);
    // The carets in the table below rest on a second line that starts at 10, so another layout
    // stops the test here instead of failing in every row.
    ASSERT_EQ(Ed->Engine().Lines().Count(), 2);
    ASSERT_EQ(Ed->Engine().Lines().At(1), 10u);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::uint32_t caret;
        int line;
        bool selecting;
    };
    // The steps form one path: each starts from the caret and selection the last one left, so a
    // row cannot be moved or dropped by itself. Down from 5 goes to 10 + 5 = 15. End on the first
    // line gives caret 10, which is also the start of the second line, so the line has to be
    // checked beside the index.
    const Step steps[] = {
        { Qt::Key_Right, {}, 1, 0, false },
        { Qt::Key_Right, Qt::ShiftModifier, 2, 0, true },
        { Qt::Key_Left, {}, 1, 0, false },
        { Qt::Key_Right, Qt::ControlModifier, 5, 0, false },
        // Up and down keep the caret's column.
        { Qt::Key_Down, {}, 15, 1, false },
        { Qt::Key_Up, Qt::ShiftModifier, 5, 0, true },
        { Qt::Key_Down, {}, 15, 1, false },
        { Qt::Key_Up, {}, 5, 0, false },
        { Qt::Key_End, {}, 10, 0, false },
        { Qt::Key_Home, Qt::ShiftModifier, 0, 0, true },
        { Qt::Key_End, Qt::ControlModifier, 24, 1, false },
        { Qt::Key_Home, Qt::ControlModifier, 0, 0, false },
        { Qt::Key_Left, {}, 0, 0, false },
        { Qt::Key_PageDown, {}, 0, 0, false },
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        Key(s.key, s.mods);
        EXPECT_EQ(Caret(), s.caret);
        EXPECT_EQ(Ed->Engine().CurrentLine(), s.line);
        EXPECT_EQ(Ed->Engine().eiSelecting(), s.selecting);
    }
    // Up on the first line and Down on the last change nothing, the selection neither.
    Ed->Engine().SetSelText(1, 3);
    Ed->SetCaretIndex(3);
    Key(Qt::Key_Up);
    // Up has no line to go to from caret 3, so it must not drop the selection the way a real move
    // without Shift does.
    EXPECT_TRUE(Ed->Engine().eiSelecting());
    EXPECT_EQ(Caret(), 3u);
}

TEST_F(FormatEditorCore, LeftAtAParagraphStartGoesBeforeTheBreak)
{
    Lay(u"ab\r\ncd"_qs, 4);
    Key(Qt::Key_Left);
    // Index 4 is the "c" and 3 lies between CR and LF, so a single step goes from 4 to 2 and the
    // Right below from 2 to 4.
    EXPECT_EQ(Caret(), 2u);
    EXPECT_EQ(Ed->Engine().CurrentLine(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(Caret(), 4u);
    EXPECT_EQ(Ed->Engine().CurrentLine(), 1);
}

TEST_F(FormatEditorCore, WordMovesNeverStopInsideAParagraphBreak)
{
    // Ctrl+Right from the start and Ctrl+Left from the second paragraph both cross the break whole.
    Lay(u"ab\r\ncd"_qs, 0);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Caret(), 4u);
    EXPECT_EQ(Ed->Engine().CurrentLine(), 1);
    Key(Qt::Key_Left, Qt::ControlModifier);
    // A stop at 3 would split the break, and typing there would leave a CR and an LF apart with a
    // letter between them.
    EXPECT_EQ(Caret(), 2u);
    EXPECT_EQ(Ed->Engine().CurrentLine(), 0);
    // Typing there lands before the break, and a selected word takes the break whole.
    Type(u"X"_qs);
    EXPECT_EQ(Text(), u"abX\r\ncd");
    Ed->SetCaretIndex(0);
    Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    // The text is "abX\r\ncd", so the word move from 0 selects up to 5 and Delete takes the
    // letters and both characters of the break.
    EXPECT_EQ(Text(), u"cd");
    // The access objects move through the same routines.
    Lay(u"ab\r\ncd"_qs, 0);
    // The count of one is a word here and not a character: it goes from 0 to 4 as Ctrl+Right does,
    // and the call below goes back to 2.
    Ed->Characters().MoveRight(1, false, true);
    EXPECT_EQ(Caret(), 4u);
    Ed->Characters().MoveLeft(1, true, true);
    EXPECT_EQ(Caret(), 2u);
}

TEST_F(FormatEditorCore, ARandomWalkOfMovesSelectionsAndEditsKeepsEveryBreakWhole)
{
    Lay(u"One two, three.\r\n\r\nFour five six seven eight nine.\r\nTen"_qs, 0);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        { Qt::Key_Left, {} }, { Qt::Key_Right, {} }, { Qt::Key_Up, {} }, { Qt::Key_Down, {} },
        { Qt::Key_Home, {} }, { Qt::Key_End, {} }, { Qt::Key_PageUp, {} }, { Qt::Key_PageDown, {} },
        { Qt::Key_Left, Qt::ControlModifier }, { Qt::Key_Right, Qt::ControlModifier },
        { Qt::Key_Home, Qt::ControlModifier }, { Qt::Key_End, Qt::ControlModifier },
        { Qt::Key_Left, Qt::ShiftModifier }, { Qt::Key_Right, Qt::ShiftModifier },
        { Qt::Key_Up, Qt::ShiftModifier }, { Qt::Key_Down, Qt::ShiftModifier },
        { Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier },
        { Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier },
        { Qt::Key_Home, Qt::ShiftModifier }, { Qt::Key_End, Qt::ShiftModifier },
        { Qt::Key_Return, {} }, { Qt::Key_Backspace, {} }, { Qt::Key_Delete, {} }, { Qt::Key_Tab, {} },
    };
    const QString letters = u"ab ,."_qs;
    std::uint32_t seed = 12345;
    // A fixed seed gives the same walk on every run, so the step number in a failure message leads
    // back to the same keys. The arithmetic wraps at 32 bits, and the low 8 bits are dropped
    // because in such a generator they repeat after a short cycle.
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const std::size_t nKeys = std::size(keys);
    for (int step = 0; step < 1500; ++step) {
        // With 24 keys the pick runs from 0 to 26: 0 to 23 press a key, 24 selects all, and 25 and
        // 26 type a letter. Adding a key to the table shifts these bounds by itself.
        const std::uint32_t pick = next(std::uint32_t(nKeys) + 3);
        if (pick < nKeys)
            Key(keys[pick].key, keys[pick].mods);
        else if (pick == nKeys)
            Ed->SelectAll();
        else
            Type(QString(letters[qsizetype(next(std::uint32_t(letters.size())))]));
        const QString text = Text();
        const std::uint32_t caret = Caret();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A CR counts as alone at the end of the text or before anything but LF, an LF at the
            // start or after anything but CR. The tests for the ends come first, so no index
            // outside the text is read.
            const bool crAlone = text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n');
            const bool lfAlone = text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r');
            ASSERT_FALSE(crAlone || lfAlone) << "step " << step << " at " << i;
        }
        // Every CR has just been seen to have its LF, so a caret right behind a CR stands between
        // the two. The bounds keep caret - 1 inside the text.
        ASSERT_FALSE(caret > 0 && caret < std::uint32_t(text.size()) && text[caret - 1] == u'\r')
            << "step " << step << ": the caret stands inside a break";
        // Selecting all and then typing or deleting leaves next to nothing, on which most moves
        // would have no effect. A new text is laid after the checks, so the short one has been
        // checked too.
        if (text.size() < 8)
            Lay(u"Eleven twelve.\r\nThirteen, fourteen fifteen sixteen.\r\n\r\nSeventeen"_qs, 0);
    }
}

TEST_F(FormatEditorCore, AReadOnlyEditorScrollsOnUpAndDownAndTypesNothing)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += u"line\r\n"_qs;
    Lay(text, 0);
    Ed->SetCanModify(false);
    // Two Downs follow, and the second can only scroll if there are at least two lines of room.
    ASSERT_GE(Ed->MaxVScroll(), 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(Ed->Engine().Lines().TopLine(), 1);
    EXPECT_EQ(Ed->Origin().y(), kLine);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    // Down, Down and Up bring the top line from 0 to 1, 2 and back to 1, so Up is seen to scroll
    // as well.
    EXPECT_EQ(Ed->Engine().Lines().TopLine(), 1);
    EXPECT_EQ(Caret(), 0u) << "the caret stays";
    Type(u"x"_qs);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), text);
    EXPECT_FALSE(Ed->IsModified());
}

namespace {

// Records which commands the key bindings ran.
struct TRecordingOps : IEditorOperations {
    // Editing counts as allowed, so a command that asks first is not turned away.
    bool CanModify() const override { return true; }
    // The commands without a counter do nothing, and the counted ones only count, so a change in
    // the text cannot come from a command run through this object.
    void InsertObjectOf(int) override { }
    void FormatFont() override { }
    void ModifyFormat() override { }
    void ApplyFontFast(int) override { }
    void ApplyParaFast(int) override { }
    void ToggleStyle(int) override { }
    void SetHyperLink(int) override { }
    void FormatPara() override { }
    void EditCopy() override { }
    void EditPaste() override { }
    void EditCut() override { ++Cuts; }
    void NewDocument() override { }
    void SetAlignment(int) override { }
    void ChangeCase() override { }
    void Clear() override { }
    void SelectAll() override { ++SelectAlls; }
    void BrowseHyperLinks() override { }
    void ShowMessage(const QString&) override { }
    int Cuts { 0 };
    int SelectAlls { 0 };
};

} // namespace

TEST_F(FormatEditorCore, ShiftDeleteRunsItsBindingAndDeleteStillDeletes)
{
    TRecordingOps ops;
    // The keyboard holds a plain pointer to ops, a local of this test. It is set back to the
    // editor at the end, and the checks between are EXPECTs, which go on after a failure, so that
    // line is still reached.
    Ed->Keyboard().FEditor = &ops;
    Lay(u"abc"_qs, 1);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(ops.Cuts, 1);
    EXPECT_EQ(Text(), u"abc") << "the cut command decides what goes";
    // Without Shift the same key goes past the binding and takes the "b" behind the caret, while
    // the count of cuts stays at 1.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(), u"ac");
    EXPECT_EQ(ops.Cuts, 1);
    // Ctrl shortcuts reach the bindings too.
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ops.Cuts, 2);
    EXPECT_EQ(Text(), u"ac");
    Ed->Keyboard().FEditor = Ed;
}

TEST_F(FormatEditorCore, ChangeCaseCyclesTitleUpperLower)
{
    Lay(u"hai con mèo"_qs);
    Ed->Engine().SetSelText(0, 11);
    const QString want[] = { u"Hai Con Mèo"_qs, u"HAI CON MÈO"_qs, u"hai con mèo"_qs };
    // Each pass starts from the result of the one before, so the three together make a full cycle
    // back to the first text. This needs the selection to stay, as the next call works on it
    // again.
    for (const QString& w : want) {
        Ed->ChangeCase();
        EXPECT_EQ(Text(), w);
        EXPECT_TRUE(Ed->Engine().eiSelecting()) << "the selection stays";
    }
}

TEST_F(FormatEditorCore, AScriptedSessionLaysOutAsAWholeLayoutDoes)
{
    // Caret 10 is the "p" of "paragraph", so the first typing pushes the rest of the line along
    // and makes the text after it wrap anew.
    Lay(u"The first paragraph of the test.\r\nA second one, longer than one line of fifteen.\r\nEnd"_qs, 10);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char16_t* text;
    } script[] = {
        { Qt::Key_unknown, {}, u"quick brown fox " },
        { Qt::Key_Return, {}, nullptr },
        { Qt::Key_unknown, {}, u"jumps" },
        { Qt::Key_Down, {}, nullptr },
        { Qt::Key_Backspace, {}, nullptr },
        { Qt::Key_Backspace, {}, nullptr },
        { Qt::Key_End, {}, nullptr },
        { Qt::Key_Delete, {}, nullptr },
        { Qt::Key_Delete, {}, nullptr },
        { Qt::Key_unknown, {}, u"over the lazy dog" },
        { Qt::Key_Home, Qt::ShiftModifier, nullptr },
        { Qt::Key_unknown, {}, u"W" },
        { Qt::Key_Up, {}, nullptr },
        { Qt::Key_Up, {}, nullptr },
        { Qt::Key_Backspace, {}, nullptr },
        { Qt::Key_Return, {}, nullptr },
        { Qt::Key_Return, {}, nullptr },
    };
    // A row with text is typed, and one with a null text is a key press.
    for (const auto& s : script) {
        if (s.text)
            Type(QString::fromUtf16(s.text));
        else
            Key(s.key, s.mods);
        // Taken before Refresh, which lays the whole document out again, so the layout built up by
        // the edit can be held against the whole one.
        const std::string incremental = Lines();
        const std::uint32_t caret = Caret();
        Ed->Refresh();
        // Refresh leaves each step to start from a whole layout, so a difference comes from the
        // step just made. The document's text is printed with it, and the test stops there since
        // later steps build on this one.
        ASSERT_EQ(incremental, Lines()) << TextOf(Ed->Engine()).toStdString();
        // Laying out again must not move the caret either.
        ASSERT_EQ(caret, Caret());
    }
}
