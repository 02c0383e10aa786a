// The editor's formatting commands on a real control: character formats written into the
// selection or the typing format, paragraph formats and alignment of the paragraphs a selection
// touches, the three dialogs driven through their own buttons, and the quick-tool palette.

#include "richtext/editor/FormatEditor.h"

#include "EditorTestSupport.h"
#include "ObjectTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/CalloutPanel.h"
#include "controls/DexButton.h"
#include "controls/SelectionControl.h"
#include "equations/SymbolObject.h"
#include "platform/ui/Popup.h"
#include "richtext/editor/FontDialog.h"
#include "richtext/editor/FormatReviewDlg.h"
#include "richtext/editor/ParaDialog.h"
#include "richtext/editor/QuickToolFrm.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace editor_test;

// Two paragraphs: "alpha beta" (0 ... 9, its break at 10) and "gamma" (12 ... 16).
const QString kTwoParagraphs = QStringLiteral("alpha beta\r\ngamma");

// Each test gets a shown, focused editor holding kTwoParagraphs with format 0 throughout. The
// helpers read the result from the engine itself: the format byte of a character and the font and
// paragraph tables those bytes point into.
class FormatCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The paragraph dialog lists its bullets from the glyph table.
        ASSERT_FALSE(GlyphTableFolder().isEmpty());
        SetSymbolTableFolder(GlyphTableFolder());
    }
    static void TearDownTestSuite()
    {
        // The folder is set through a free function and not on the editor, so it would otherwise
        // stay set for the suites that run after this one.
        SetSymbolTableFolder(QString());
    }
    void SetUp() override
    {
        TClock::UseManualTime();
        Editor = std::make_unique<TFormatEditor>();
        Editor->resize(420, 300);
        ASSERT_TRUE(ShowAndActivate(Editor.get()));
        Editor->setFocus();
        // The text goes in before a test installs its callbacks, so the counters in the tests
        // start at zero and count only the commands.
        SetText(kTwoParagraphs);
    }
    void TearDown() override
    {
        // The first flush deletes dialogs a test left behind while the editor they report to still
        // exists; the second takes whatever the editor's own destruction posted.
        FlushDeletes();
        Editor.reset();
        FlushDeletes();
        TClock::UseRealTime();
    }

    TEditorProcessor& Doc() const { return Editor->Engine(); }
    // A fresh document of format 0 throughout, laid out.
    void SetText(const QString& text)
    {
        Editor->Clear();
        Editor->ReplaceRange(0, 0, text, 0, TEditorEditPath::Code);
    }
    // The range is half open: Select(0, 5) covers "alpha" and leaves the blank at 5 alone.
    void Select(std::uint32_t from, std::uint32_t to) { Doc().SetSelText(from, to); }
    // Collapses the selection first, because the commands act on the typing format or the caret's
    // paragraph only when nothing is selected. The control and the engine each hold a caret
    // position, and both are set to the same index.
    void PlaceCaret(std::uint32_t at)
    {
        Doc().SetSelText(at, at);
        Editor->SetCaretIndex(int(at));
        Doc().Caret().SetPosition(at);
    }
    // The raw byte stored beside a character. For text it is the number of the character format,
    // possibly with MarkBit added; at a CR it holds the paragraph format and at the LF the
    // alignment. A marked byte must not be used as a table index as it stands.
    std::uint8_t Byte(std::uint32_t at) const { return BufferOf(Doc()).FormatBuffer()[at]; }
    const TCharFormat& CharFormat(int index) const { return Doc().Fonts().GetFormatItem(index)->Format(); }
    // Takes any position in the paragraph, not just its break: the paragraph table finds the
    // format number that applies there.
    const TParaFormat& ParaOf(std::uint32_t at) const
    {
        return Doc().Paragraphs().GetFormatItem(Doc().Paragraphs().GetParaAttr(at))->Format();
    }
    // Read apart from ParaOf, since the alignment is kept in the text and is not part of the
    // paragraph format.
    int Align(std::uint32_t at) const { return Doc().Paragraphs().GetParaAlign(at); }

    std::unique_ptr<TFormatEditor> Editor;
};

template <typename T>
T* Opened()
{
    T* w = OpenWindow<T>();
    // Null is passed back without a failure, because some tests expect that no dialog opened. The
    // exposure check is an EXPECT, as ASSERT cannot be used in a function that returns a value.
    if (w)
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
}

} // namespace

// Character formats ------------------------------------------------------------------------------

TEST_F(FormatCommands, BoldChangesAFormatInPlaceOnlyWhenNoOtherTextUsesIt)
{
    int changed = 0, formatChanged = 0;
    Editor->OnChanged = [&](QObject*) { ++changed; };
    Editor->OnFormatChanged = [&](QObject*) { ++formatChanged; };

    Select(0, 5); // "alpha": "beta" and "gamma" have format 0 too
    // Style 0 is bold. Format 0 is shared with the rest of the text, so changing it in place would
    // make "beta" and "gamma" bold as well; the selection moves to a new format 1 instead.
    Editor->ToggleStyle(0);
    ASSERT_EQ(Doc().Fonts().Count(), 2) << "a new format for the selection only";
    EXPECT_TRUE(CharFormat(1).Bold());
    EXPECT_FALSE(CharFormat(0).Bold());
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(Byte(i), 1) << i;
    EXPECT_EQ(Byte(6), 0) << "\"beta\" keeps format 0";
    // One command gives one report of each kind, although five characters were rewritten.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(formatChanged, 1);
    EXPECT_TRUE(Editor->IsModified());

    Editor->ToggleStyle(1); // only "alpha" uses format 1
    EXPECT_EQ(Doc().Fonts().Count(), 2) << "changed in place";
    EXPECT_TRUE(CharFormat(1).Bold() && CharFormat(1).Italic());
    EXPECT_EQ(Byte(0), 1);
}

TEST_F(FormatCommands, ApplyFontLeavesBreaksWithTheirBytesAndClearsMarks)
{
    // Gives the first paragraph a format of its own, since "gamma" shares the old one. Its CR then
    // holds a byte other than 0, and overwriting it would be noticed.
    TParaFormat indented = ParaOf(0);
    indented.ptIndent.inLeft = 1;
    Select(0, 1);
    Editor->ApplyIndent(indented.ptIndent);
    const std::uint8_t cr = Byte(10), lf = Byte(11);
    Doc().MarkRange(12, 14);
    ASSERT_NE(Byte(12) & TEditorBuffer::MarkBit, 0);

    // The range runs over both break characters at 10 and 11. These bytes belong to the paragraph,
    // and a character format written there would be read as a paragraph format and an alignment.
    Select(8, 15); // "ta\r\ngam"
    TCharFormat big = CharFormat(0);
    big.ftHeight = 30;
    Editor->SetSelFormat(big);
    EXPECT_EQ(Byte(10), cr) << "the paragraph format at the CR";
    EXPECT_EQ(Byte(11), lf) << "the alignment at the LF";
    // The byte at 8 was never marked, so equality here means that the new format number replaced
    // the whole byte, MarkBit included.
    EXPECT_EQ(Byte(12), Byte(8)) << "the mark went with the old byte";
    EXPECT_EQ(Byte(14), Byte(8));
    EXPECT_EQ(Byte(15), 0) << "the selection's end is not formatted";
    EXPECT_EQ(CharFormat(Byte(8)).ftHeight, 30);
}

TEST_F(FormatCommands, ToggleStyleSetsEachStyleAndTwiceRestoresTheText)
{
    struct Case {
        const char* name;
        int style;
        bool (*isSet)(const TCharFormat&);
    } cases[] = {
        { "bold", 0, [](const TCharFormat& f) { return (f.ftAttr & caBold) != 0; } },
        { "italic", 1, [](const TCharFormat& f) { return (f.ftAttr & caItalic) != 0; } },
        { "underline", 2, [](const TCharFormat& f) { return f.ftUnderline == 1; } },
        { "double underline", 3, [](const TCharFormat& f) { return f.ftUnderline == 3; } },
        { "strikethrough", 4, [](const TCharFormat& f) { return f.ftStrikethrough == 1; } },
        { "superscript", 5, [](const TCharFormat& f) { return f.ftScript == 1; } },
        { "subscript", 6, [](const TCharFormat& f) { return f.ftScript == -1; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each style starts from a fresh document, so no format made for the style before it is
        // left in the text.
        SetText(kTwoParagraphs);
        const TCharFormat before = CharFormat(0);
        Select(6, 10);
        Editor->ToggleStyle(c.style);
        EXPECT_TRUE(c.isSet(CharFormat(Byte(6))));
        EXPECT_FALSE(c.isSet(CharFormat(Byte(0))));
        // The second toggle yields a format equal to the first one. It is found in the table and
        // reused, so toggling back and forth does not leave "beta" with a number other than that
        // of "alpha".
        Editor->ToggleStyle(c.style);
        EXPECT_FALSE(c.isSet(CharFormat(Byte(6))));
        EXPECT_TRUE(SameCharFormat(CharFormat(Byte(6)), before));
        EXPECT_EQ(Byte(6), Byte(0)) << "the first format again, not a copy of it";
    }
    // Without a selection the typing format changes and is looked up on the next key.
    PlaceCaret(3);
    Editor->ToggleStyle(0);
    EXPECT_TRUE(Editor->DefFont().Bold());
    // -1 means that the typing format has no number in the font table yet.
    EXPECT_EQ(Editor->DefFontID(), -1);
    // The known styles are 0 to 6. Bold was switched on just above, so it also shows that an
    // unknown number does not reset the typing format.
    Editor->ToggleStyle(9);
    EXPECT_TRUE(Editor->DefFont().Bold()) << "an unknown style changes nothing";
}

TEST_F(FormatCommands, FaceSizeAndColourChecksTheirValuesOnlyOnASelection)
{
    const int count = Doc().Fonts().Count();
    const QString face = CharFormat(0).FaceName();
    int changed = 0;
    Editor->OnChanged = [&](QObject*) { ++changed; };
    Select(0, 5);
    // On a selection these five requests are dropped: a size of 0, the size, face and colour
    // already there (the face compared without regard to case), and format number 200, which is
    // not in the table.
    Editor->ApplyFontSize(0);
    Editor->ApplyFontSize(CharFormat(0).ftHeight);
    Editor->ApplyFontFace(face.toUpper());
    Editor->ApplyFontColor(CharFormat(0).ftColor);
    Editor->ApplyFontFast(200);
    EXPECT_EQ(Doc().Fonts().Count(), count) << "no change asked for";
    EXPECT_EQ(changed, 0);

    // A face name is cut to 50 characters, so 60 letters come back as 50.
    const QString longFace(60, u'F');
    Editor->ApplyFontFace(longFace);
    EXPECT_EQ(CharFormat(Byte(0)).FaceName(), QString(50, u'F'));
    Editor->ApplyFontColor(0x0000FF);
    EXPECT_EQ(CharFormat(Byte(4)).ftColor, 0x0000FFu);
    EXPECT_EQ(Byte(6), 0);

    // A marked word still tells its format.
    Doc().MarkRange(12, 16);
    // The mark shares the byte with the format number, so the command has to leave it out when it
    // looks up the current format of "gamma". Writing the new number then clears the mark.
    Select(12, 17);
    Editor->ApplyFontColor(0x00FF00);
    EXPECT_EQ(CharFormat(Byte(12)).ftColor, 0x00FF00u);
    EXPECT_EQ(Byte(12) & TEditorBuffer::MarkBit, 0);

    PlaceCaret(6);
    // The same 0 that was refused on the selection is accepted here, as the checks are made only
    // for selected text.
    Editor->ApplyFontSize(0);
    EXPECT_EQ(Editor->DefFont().ftHeight, 0) << "the typing format takes any value";
    EXPECT_EQ(Editor->DefFontID(), -1);
}

TEST_F(FormatCommands, ApplyFontFastGivesTheSelectionAnExistingFormat)
{
    TCharFormat red = CharFormat(0);
    red.ftColor = 0x0000FF;
    // Adds the format to the table with no text using it yet; the number returned is what
    // ApplyFontFast writes into the bytes.
    const int id = Doc().Fonts().AddFontFormat(red);
    Select(12, 17);
    Editor->ApplyFontFast(id);
    for (std::uint32_t i = 12; i < 17; ++i)
        EXPECT_EQ(Byte(i), id) << i;
    EXPECT_EQ(Byte(0), 0);
    PlaceCaret(2);
    Editor->ApplyFontFast(0);
    EXPECT_EQ(Editor->DefFontID(), 0) << "nothing without a selection";
}

TEST_F(FormatCommands, KeysReachTheCommandsOnlyInAChangeableDocument)
{
    Select(0, 5);
    QTest::keyClick(Editor.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(CharFormat(Byte(0)).Bold());
    QTest::keyClick(Editor.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Align(0), 1);
    // Aligning the paragraph left the selection in place, so the same key now takes bold off
    // "alpha" again.
    QTest::keyClick(Editor.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(CharFormat(Byte(0)).Bold());

    // The keys chosen here would have changed something: italic is off, and Ctrl+R would turn the
    // alignment from 1 to 2.
    Editor->SetCanModify(false);
    Select(0, 5);
    QTest::keyClick(Editor.get(), Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(Editor.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(CharFormat(Byte(0)).Italic());
    EXPECT_EQ(Align(0), 1);
}

// Paragraph formats ------------------------------------------------------------------------------

TEST_F(FormatCommands, AlignmentStopsBeforeAParagraphTheSelectionOnlyTouchesAtItsStart)
{
    // The starting alignment of "gamma" must differ from 1, or the check that it stayed as it was
    // would pass even if the command had reached it.
    const int gamma = Align(12);
    ASSERT_NE(gamma, 1);
    Select(2, 12); // to the first character of "gamma"
    Editor->SetAlignment(1);
    EXPECT_EQ(Align(0), 1);
    EXPECT_EQ(Align(12), gamma);
    EXPECT_EQ(Doc().Lines().GetItems(0)->LineInfo.tmAlignment, 1) << "the laid-out line follows";

    // One character further, the selection holds the "g" at 12, and that is enough to align the
    // whole second paragraph.
    Select(2, 13);
    Editor->SetAlignment(2);
    EXPECT_EQ(Align(0), 2);
    EXPECT_EQ(Align(12), 2);

    // With nothing selected the command goes to the paragraph of the caret, and the first
    // paragraph keeps its 2.
    PlaceCaret(14);
    Editor->SetAlignment(0);
    EXPECT_EQ(Align(0), 2);
    EXPECT_EQ(Align(12), 0);
    const int formats = Doc().Paragraphs().Count();
    Editor->SetAlignment(7);
    EXPECT_EQ(Align(12), 0) << "no such alignment";
    EXPECT_EQ(Doc().Paragraphs().Count(), formats) << "alignment lives in the text, not the table";
}

TEST_F(FormatCommands, IndentsTabsShadingAndBordersChangeTheTouchedParagraphsOnly)
{
    TIndent indent;
    indent.inLeft = 0.5;
    indent.inFirst = 0.25;
    TTabArray tabs = ParaOf(0).ptTabs;
    AddTabStop(tabs, 1.5, 1, 1);
    TBorder box;
    box.btLeft.beStyle = 3;
    // The commands are held in std::function because the lambdas capture the values built above,
    // which a plain function pointer could not do.
    struct Case {
        const char* name;
        std::function<void(TFormatEditor&)> command;
        std::function<bool(const TParaFormat&)> applied;
    } cases[] = {
        { "indent", [&](TFormatEditor& e) { e.ApplyIndent(indent); },
            [&](const TParaFormat& f) { return f.ptIndent == indent; } },
        { "tabs", [&](TFormatEditor& e) { e.ApplyTab(tabs); }, [&](const TParaFormat& f) { return f.ptTabs == tabs; } },
        { "shading", [](TFormatEditor& e) { e.ApplyShading(0x00FFEE); },
            [](const TParaFormat& f) { return f.ptShading == 0x00FFEEu; } },
        { "border", [&](TFormatEditor& e) { e.ApplyBorder(box); },
            [&](const TParaFormat& f) { return f.ptBorder == box; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added paragraph has its text at 19 to 23, so position 20 lies inside "delta".
        // Because it shares the format of the other two, the command cannot change that format in
        // place.
        SetText(kTwoParagraphs + QStringLiteral("\r\ndelta"));
        const int before = Doc().Paragraphs().Count();
        Select(3, 14); // "alpha beta" and "gamma"; "delta" shares their format
        c.command(*Editor);
        EXPECT_TRUE(c.applied(ParaOf(0)));
        EXPECT_TRUE(c.applied(ParaOf(14)));
        EXPECT_FALSE(c.applied(ParaOf(20))) << "\"delta\" keeps its format";
        // Both touched paragraphs point to one new format, so the table grows by one and not by
        // two.
        EXPECT_EQ(Doc().Paragraphs().Count(), before + 1);

        // "delta" takes the same format; then the caret's paragraph alone gets one of its own.
        Select(20, 22);
        c.command(*Editor);
        EXPECT_EQ(Doc().Paragraphs().GetParaAttr(20), Doc().Paragraphs().GetParaAttr(0)) << "an equal format is found";
        // The first paragraph now shares its format with the other two. Changing it through the
        // caret must give it a separate one and leave "gamma" with the format under test.
        PlaceCaret(1);
        TIndent other;
        other.inRight = 2;
        Editor->ApplyIndent(other);
        EXPECT_EQ(ParaOf(0).ptIndent, other);
        EXPECT_TRUE(c.applied(ParaOf(12)));
        EXPECT_NE(ParaOf(12).ptIndent, other);
    }
}

TEST_F(FormatCommands, BorderCommandsFollowTheCommandTable)
{
    const auto edges = [this] {
        const TBorder& b = ParaOf(0).ptBorder;
        return std::array<int, 4> { b.btLeft.beStyle, b.btRight.beStyle, b.btTop.beStyle, b.btBottom.beStyle };
    };
    // Commands 1 to 4 set one edge to the style given. Command 5 sets a box whose edges get the
    // style plus 16, so style 3 gives 19. Styles 9 and 10 are a pair: for 9 the left and top edges
    // get 25 and the right and bottom 26, and for 10 it is the other way round. Style 11 gives no
    // lines.
    struct Case {
        const char* name;
        int command, style;
        std::array<int, 4> expected; // left, right, top, bottom
    } cases[] = {
        { "left", 1, 4, { 4, 0, 0, 0 } },
        { "right", 2, 4, { 0, 4, 0, 0 } },
        { "top", 3, 4, { 0, 0, 4, 0 } },
        { "bottom", 4, 4, { 0, 0, 0, 4 } },
        { "box of style 3", 5, 3, { 19, 19, 19, 19 } },
        { "box of style 9", 5, 9, { 25, 26, 25, 26 } },
        { "box of style 10", 5, 10, { 26, 25, 26, 25 } },
        { "box of style 11 removes", 5, 11, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCaret(2);
        // Command 0 removes the lines left by the case before; a single-edge command touches only
        // its own edge, so they would otherwise add up.
        Editor->ModifyBorder(0, 0, 0);
        Editor->ModifyBorder(c.command, c.style, 0x123456);
        EXPECT_EQ(edges(), c.expected);
        if (c.expected[0] == 19) {
            EXPECT_EQ(ParaOf(0).ptBorder.btRight.beSpace, 5.0);
            EXPECT_EQ(ParaOf(0).ptBorder.btRight.beColor, 0x123456u);
        }
    }
    PlaceCaret(2);
    // Sets the top edge to style 2. The next two calls must leave it so: the fast variant does not
    // take the box command 5, and ModifyBorder has no command 6.
    Editor->ApplyBorderFast(3, 2, 0xFF);
    Editor->ApplyBorderFast(5, 7, 0);
    Editor->ModifyBorder(6, 1, 0);
    EXPECT_EQ(edges(), (std::array<int, 4> { 0, 0, 2, 0 })) << "the other commands change nothing";
    Editor->ApplyBorderFast(0, 0, 0);
    EXPECT_FALSE(ParaOf(0).ptBorder.HasLine());
}

TEST_F(FormatCommands, BulletsTakeTheLastBulletAndTheIndentItNeeds)
{
    TBullet last = Doc().LastBullet();
    last.blHanging = 1;
    last.blIndent = 0.3;
    Doc().SetLastBullet(last);
    PlaceCaret(2);
    // The bullet comes from the engine's last bullet. A hanging one with an indent of 0.3 moves
    // the paragraph to 0.3 and its first line back by the same amount, to -0.3.
    Editor->ApplyBulletFast(true);
    EXPECT_EQ(ParaOf(0).ptBullet.blPresent, 1);
    EXPECT_EQ(ParaOf(0).ptIndent.inLeft, 0.3);
    EXPECT_EQ(ParaOf(0).ptIndent.inFirst, -0.3);
    EXPECT_EQ(ParaOf(12).ptBullet.blPresent, 0) << "the other paragraph";

    TIndent wide;
    wide.inLeft = 1;
    // The left indent of 1 is already wider than the 0.3 the bullet needs. The bullet's indent is
    // a minimum and does not replace a larger one.
    Editor->ApplyIndent(wide);
    Editor->ApplyBulletFast(true);
    EXPECT_EQ(ParaOf(0).ptIndent.inLeft, 1.0) << "a wider indent stays";

    last.blHanging = 0;
    Doc().SetLastBullet(last);
    // Without hanging, the first line goes 0.3 forward instead of back.
    Editor->ApplyBulletFast(true);
    EXPECT_EQ(ParaOf(0).ptIndent.inFirst, 0.3);
    Editor->ApplyBulletFast(false);
    EXPECT_EQ(ParaOf(0).ptBullet.blPresent, 0);
    EXPECT_EQ(ParaOf(0).ptIndent.inFirst, 0.3) << "removing keeps the indents";
}

TEST_F(FormatCommands, ApplyParaFastGivesTheParagraphsAnExistingFormat)
{
    TParaFormat wide = ParaOf(0);
    wide.ptIndent.inLeft = 2;
    const int id = Doc().Paragraphs().AddParaFormat(wide);
    Select(12, 14);
    Editor->ApplyParaFast(id);
    EXPECT_EQ(Doc().Paragraphs().GetParaAttr(12), id);
    EXPECT_EQ(Doc().Paragraphs().GetParaAttr(0), 0);
    // Number 99 is not in the paragraph table, so the paragraph keeps the format it was given just
    // before.
    Editor->ApplyParaFast(99);
    EXPECT_EQ(Doc().Paragraphs().GetParaAttr(12), id);
}

// Dialogs ----------------------------------------------------------------------------------------

TEST_F(FormatCommands, TheCharacterDialogOpensOnTheSelectionAndItsResultFormatsIt)
{
    Select(6, 12); // "beta" and the break
    Editor->FormatFont();
    QPointer<TFontDialog> dlg = Opened<TFontDialog>();
    ASSERT_FALSE(dlg.isNull());
    EXPECT_EQ(dlg->PreviewText(), QStringLiteral("beta")) << "the sample stops at the break";
    TCharFormat f = dlg->Format();
    f.ftAttr |= caItalic;
    // The result is set on the open dialog directly, since its controls have tests of their own;
    // what matters here is the way from the OK button back to the selection.
    dlg->SetFormat(f);
    TapCentre(dlg->cmdOK());
    FlushDeletes();
    EXPECT_TRUE(dlg.isNull());
    EXPECT_TRUE(CharFormat(Byte(6)).Italic());
    EXPECT_FALSE(CharFormat(Byte(0)).Italic());

    // A sender of another class is ignored; without a selection the result is the typing format.
    QObject other;
    Editor->FontDialogDone(&other);
    PlaceCaret(1);
    // Opens the dialog on a format given by number and not on the one at the caret: "beta" is
    // italic by now, while the caret stands in "alpha", which is not.
    Editor->ModifyFontFormat(Byte(6));
    dlg = Opened<TFontDialog>();
    ASSERT_FALSE(dlg.isNull());
    EXPECT_TRUE(dlg->Format().Italic());
    TapCentre(dlg->cmdOK());
    EXPECT_TRUE(Editor->DefFont().Italic());
    EXPECT_EQ(Editor->DefFontID(), -1);
    FlushDeletes();

    Editor->SetDocumentType(dtUseTemplate);
    Editor->FormatFont();
    EXPECT_EQ(Opened<TFontDialog>(), nullptr) << "a document on a template keeps its formats";
}

TEST_F(FormatCommands, TheParagraphDialogAppliesItsFormatAndAlignment)
{
    Select(1, 3);
    Editor->FormatPara();
    QPointer<TParaDialog> dlg = Opened<TParaDialog>();
    ASSERT_FALSE(dlg.isNull());
    EXPECT_EQ(dlg->Alignment(), Align(0));
    TParaFormat f = dlg->ParaFormat();
    f.ptBefore = 12;
    // The dialog holds the alignment apart from the paragraph format, so it is chosen with its own
    // button and both have to arrive in the document.
    dlg->SetParaFormat(f);
    TapCentre(dlg->AlignButton(2));
    ASSERT_EQ(dlg->Alignment(), 2);
    TapCentre(dlg->cmdOK());
    FlushDeletes();
    EXPECT_TRUE(dlg.isNull());
    EXPECT_EQ(ParaOf(0).ptBefore, 12);
    EXPECT_EQ(Align(0), 2);
    EXPECT_EQ(Doc().Lines().GetItems(0)->LineInfo.tmAlignment, 2);
    EXPECT_NE(ParaOf(12).ptBefore, 12) << "\"gamma\" is not selected";

    QObject other;
    // A sender that is not a paragraph dialog has no result to take, so the call must leave the
    // document alone.
    Editor->ParaDialogDone(&other);
    EXPECT_EQ(Align(0), 2);
}

TEST_F(FormatCommands, TheFormatReviewAppliesARowAndOpensOnlyInAChangeableDocument)
{
    struct Case {
        const char* name;
        // The dialog numbers both kinds of format in one range: values from ParagraphBase on are
        // paragraph formats, the lower ones character formats.
        int selFormat;
        int charFormat, paraFormat;
    } cases[] = {
        { "a character format", 1, 1, 0 },
        { "a paragraph format", TFEFormatDlg::ParagraphBase + 1, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(kTwoParagraphs);
        TParaFormat wide = ParaOf(0);
        wide.ptIndent.inLeft = 2;
        // Both tables get a second entry, so number 1 is valid in either. Each case can then check
        // that the chosen table is applied and the other number stays 0.
        Doc().Paragraphs().AddParaFormat(wide);
        TCharFormat red = CharFormat(0);
        red.ftColor = 0xFF;
        Doc().Fonts().AddFontFormat(red);
        Select(12, 15);
        Editor->ModifyFormat();
        QPointer<TFEFormatDlg> dlg = Opened<TFEFormatDlg>();
        ASSERT_FALSE(dlg.isNull());
        dlg->SetSelFormat(c.selFormat);
        TapCentre(dlg->cmdApply());
        FlushDeletes();
        EXPECT_TRUE(dlg.isNull());
        EXPECT_EQ(Byte(12), c.charFormat);
        EXPECT_EQ(Doc().Paragraphs().GetParaAttr(12), c.paraFormat);
    }
    Editor->SetCanModify(false);
    Editor->ModifyFormat();
    EXPECT_EQ(Opened<TFEFormatDlg>(), nullptr);
}

// The quick tool ---------------------------------------------------------------------------------

TEST_F(FormatCommands, TheQuickToolOpensBelowASelectionNearTheTopAndCentredWithout)
{
    TPopup* popup = Editor->ToolPopup();
    TFEQuickToolFrm* tool = Editor->QuickTool();
    ASSERT_TRUE(popup && tool);

    Select(0, 5);
    // The handles have to be placed before the palette is shown, because its position is taken
    // from the end handle.
    Editor->UpdateSelectors();
    ASSERT_TRUE(Editor->StartSelector()->isVisible());
    Editor->ShowQuickTool();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_TRUE(tool->IsSelectingMode());
    EXPECT_EQ(tool->ToolSelected()->CalloutPosition(), TCalloutPosition::Top) << "no room above the first line";
    // The handle's position is in editor coordinates and the popup's geometry in screen
    // coordinates, so it is converted before the two are compared.
    const QPoint endHandle = Editor->mapToGlobal(Editor->EndSelector()->Position().toPoint());
    EXPECT_NEAR(popup->geometry().top(), endHandle.y(), 1);
    EXPECT_EQ(popup->size(), tool->size());
    popup->ClosePopup();

    PlaceCaret(3);
    // Without a selection there is no handle to hang from: the palette shows its other set of
    // buttons, centred on the editor.
    Editor->ShowQuickTool();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_FALSE(tool->IsSelectingMode());
    const QPoint centre = Editor->mapToGlobal(Editor->rect().center());
    EXPECT_NEAR(popup->geometry().center().x(), centre.x(), 1);
    EXPECT_NEAR(popup->geometry().center().y(), centre.y(), 1);
    SaveShot(popup->grab().toImage(), QStringLiteral("editor-quick-tool"));
    popup->ClosePopup();
}

TEST_F(FormatCommands, PaletteTasksRunTheirCommandAndClose)
{
    TPopup* popup = Editor->ToolPopup();
    TFEQuickToolFrm* tool = Editor->QuickTool();
    ASSERT_TRUE(popup && tool);
    struct Case {
        const char* name;
        int button; // in ToolSelected
        int align0;
    } cases[] = { { "centre", 7, 1 }, { "right", 8, 2 }, { "left", 6, 0 }, { "justify", 9, 3 } };
    // The alignments come in the order 1, 2, 0, 3, so each case differs from the one before and
    // cannot pass on the value it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(1, 4);
        Editor->UpdateSelectors();
        Editor->ShowQuickTool();
        ASSERT_TRUE(popup->IsOpen());
        TapCentre(tool->SelectedButton(c.button));
        EXPECT_EQ(Align(0), c.align0);
        EXPECT_FALSE(popup->IsOpen());
    }
    Editor->QuickToolCommand(TFEQuickToolFrm::TaskSelectAll);
    EXPECT_EQ(Doc().SelectionLow(), 0u);
    EXPECT_EQ(Doc().SelectionHigh(), Doc().TextLength());
    // The whole text is still selected from the call above, so a stray editing command would show
    // at once in the length.
    Editor->QuickToolCommand(1000);
    EXPECT_EQ(Doc().TextLength(), std::uint32_t(kTwoParagraphs.size())) << "an unknown task runs nothing";
}

TEST_F(FormatCommands, PaletteDeleteAndClearRunOnlyWhenTheDocumentMayChange)
{
    TFEQuickToolFrm* tool = Editor->QuickTool();
    ASSERT_TRUE(tool);
    int changed = 0;
    Editor->OnChanged = [&](QObject*) { ++changed; };
    // The commands are called directly, past the palette's buttons, so the check for a read-only
    // document must sit in QuickToolCommand or below it.
    Editor->SetCanModify(false);
    Select(0, 6);
    Editor->QuickToolCommand(TFEQuickToolFrm::TaskDeleteBlock);
    Editor->QuickToolCommand(TFEQuickToolFrm::TaskClearDocument);
    EXPECT_EQ(Doc().EditorBuffer().Text(), kTwoParagraphs);
    EXPECT_EQ(changed, 0);

    Editor->SetCanModify(true);
    Select(0, 6);
    Editor->UpdateSelectors();
    Editor->ShowQuickTool();
    TapCentre(tool->SelectedButton(5)); // delete the block
    EXPECT_EQ(Doc().EditorBuffer().Text(), QStringLiteral("beta\r\ngamma"));

    PlaceCaret(0);
    Editor->ShowQuickTool();
    // Button 5 deletes the block in the palette for a selection, but in this one it clears the
    // document; the two sets number their buttons separately.
    TapCentre(tool->NormalButton(5)); // without a selection: clear the document
    EXPECT_EQ(Doc().TextLength(), 0u);
}

// Shots ------------------------------------------------------------------------------------------

class FormatCommandsShots : public FormatCommands { };

TEST_F(FormatCommandsShots, AFormattedDocument)
{
    // The three paragraphs start at 0, 23 and 42, each break taking two positions; the ranges
    // below are counted from there.
    SetText(QStringLiteral("Tiếng Việt và English\r\nCăn giữa đoạn này\r\nMột đoạn có viền"));
    Select(0, 10); // "Tiếng Việt"
    Editor->ToggleStyle(0);
    Select(14, 21); // "English"
    Editor->ToggleStyle(1);
    Editor->ApplyFontColor(0x0000C0);
    Select(25, 30);
    Editor->SetAlignment(1);
    Select(43, 46);
    Editor->ModifyBorder(5, 1, 0x804000);
    Editor->ApplyShading(0xE0F0FF);
    // Collapses the selection, so that nothing is selected when the pixels are compared.
    PlaceCaret(0);
    QCoreApplication::processEvents();
    const QImage shot = Editor->grab().toImage();
    SaveShot(shot, QStringLiteral("editor-formatted"));
    // The shading fills the bordered paragraph across the line, beyond its text.
    const QPointF inBox = Editor->PointOfIndex(50);
    // Colours are stored with red in the lowest byte, so the shading 0xE0F0FF appears as red FF,
    // green F0, blue E0. At x = 300 of the 420 wide editor the point lies to the right of the
    // text.
    EXPECT_EQ(LogicalPixel(shot, 300, inBox.y() + 4), QColor(0xFF, 0xF0, 0xE0));
    EXPECT_NE(LogicalPixel(shot, 300, Editor->PointOfIndex(2).y() + 4), QColor(0xFF, 0xF0, 0xE0));
}

TEST_F(FormatCommands, CommandsReportTheFormatTheySetToTheToolbar)
{
    TEditorState last;
    int reports = 0;
    Editor->OnUpdateState = [&](QObject*, TEditorState* State) {
        // The state is copied during the call, so the checks below do not depend on how long the
        // pointer stays valid.
        last = *State;
        ++reports;
    };
    PlaceCaret(3);
    // Set back to zero after the caret is placed, so a report made by that step does not count as
    // one from the command.
    reports = 0;
    Editor->ToggleStyle(0);
    ASSERT_EQ(reports, 1) << "the typing format's change is reported at once";
    EXPECT_TRUE(last.stateCharFormat.ftAttr & 1);
    EXPECT_EQ(Byte(3), 0) << "no text changed";

    Select(0, 5);
    reports = 0;
    Editor->ToggleStyle(1);
    ASSERT_GE(reports, 1);
    EXPECT_TRUE(last.stateCharFormat.ftAttr & 2) << "the selection's new format";
    EXPECT_TRUE(CharFormat(Byte(0)).ftAttr & 2);
}
