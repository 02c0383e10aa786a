// The editor form on the demo document that contentgen writes: opened, edited, saved and reopened
// through its dialogs unchanged; its ruler, border, style and find commands reaching the document;
// and the quick picker applying a format.
#include "richtext/editor/FormatEditorForm.h"

#include "EditorTestSupport.h"
#include "LookSupport.h"
#include "UiTestSupport.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/OrvListControl.h"
#include "controls/SelectionControl.h"
#include "equations/InstallEquations.h"
#include "equations/SymbolObject.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Popup.h"
#include "richtext/editor/FastFormatFrm.h"
#include "richtext/editor/FindFrm.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/editor/Ruler.h"
#include "richtext/engine/EditorProcessor.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every test starts with the demo document loaded in a shown form. If the demo content is not
// available, SetUp fails and the test body does not run.
class FormOnDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        Demo = look::TDemoContent::Get();
        ASSERT_NE(Demo, nullptr);
        // The symbol folder and the equations are set up before the form exists, so Demo.etf is
        // loaded with both in place.
        SetSymbolTableFolder(QFileInfo(Demo->Path(QStringLiteral("Symbols.oda"))).path());
        InstallEquations(QFileInfo(Demo->Path(QStringLiteral("Symbols.oda"))).path());
        TClock::UseManualTime();
        Form = std::make_unique<TFormatEditorForm>();
        Form->SetBounds(0, 0, 640, 600);
        ASSERT_TRUE(ShowAndActivate(Form.get()));
        ASSERT_TRUE(Doc().LoadDocument(Demo->Path(QStringLiteral("Demo.etf"))));
    }
    void TearDown() override
    {
        // Dialogs go first, while the form that opened them still exists. The form is then
        // destroyed under the manual clock, before real time returns.
        CloseDialogs();
        Form.reset();
        TClock::UseRealTime();
    }
    static void CloseDialogs()
    {
        // topLevelWidgets() returns a list of its own, so closing dialogs does not disturb the
        // loop. Deferred deletions are run only after it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
        editor_test::FlushDeletes();
    }
    TFormatEditor& Doc() { return *Form->Document(); }
    // Types the file's name into the dialog, as a user does, and presses its accept button.
    static void Choose(QFileDialog* dialog, const QString& path)
    {
        dialog->setDirectory(QFileInfo(path).path());
        // This is the object name of the line edit in Qt's own file dialog. A native platform
        // dialog has no such child, and the check below would then fail.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QFileInfo(path).fileName());
        // Accepting may delete the dialog. The guarded pointer turns null in that case, so a
        // deleted and a hidden dialog both pass.
        QPointer<QFileDialog> guard(dialog);
        // QFileDialog declares accept() as protected. Through the public QDialog base the virtual
        // call still reaches the QFileDialog version with its checks of the name.
        static_cast<QDialog*>(dialog)->accept();
        editor_test::FlushDeletes();
        EXPECT_TRUE(!guard || !guard->isVisible()) << "the dialog took the name";
    }
    void Click(TControl* button)
    {
        editor_test::TapCentre(button);
        // Under manual time nothing moves by itself; the slide of a panel ends only because the
        // clock is pushed on.
        TClock::Advance(1000);
    }
    // Puts the caret in the first paragraph, so the ruler and the buttons show its state.
    void CaretAtStart()
    {
        editor_test::Tap(&Doc(), QPointF(30, 12));
        TClock::Advance(1000);
    }

    look::TDemoContent* Demo { nullptr };
    std::unique_ptr<TFormatEditorForm> Form;
};

TEST_F(FormOnDemo, OpenedEditedSavedAndReopenedUnchanged)
{
    QTemporaryDir dir;
    // Drops the demo document that SetUp loaded. The length check after the dialog then proves
    // that the dialog loaded it again.
    Doc().NewDocument();
    ASSERT_LT(Doc().TextLength(), 10);
    Click(Form->cmdFile);
    Click(Form->cmdOpen);
    auto* open = editor_test::OpenWindow<QFileDialog>();
    ASSERT_NE(open, nullptr);
    Choose(open, Demo->Path(QStringLiteral("Demo.etf")));
    editor_test::FlushDeletes();
    const int before = Doc().TextLength();
    ASSERT_GT(before, 100);

    CaretAtStart();
    // The tap puts the caret wherever the point falls in the first line. Index 0 makes sure the
    // typed text goes before everything else.
    Doc().SetCaretIndex(0);
    QTest::keyClicks(&Doc(), QStringLiteral("Edited: "));
    // "Edited: " is eight characters with its space, the same eight that the last check reads back
    // from the start.
    EXPECT_EQ(Doc().TextLength(), before + 8);
    SaveShot(Form->grab().toImage(), QStringLiteral("form-demo-document"));

    Click(Form->cmdFile);
    Click(Form->cmdSaveAs);
    auto* save = editor_test::OpenWindow<QFileDialog>();
    ASSERT_NE(save, nullptr);
    // Given without an extension, so the file can only appear as "edited.etf" if the dialog adds
    // the suffix.
    const QString out = dir.filePath(QStringLiteral("edited"));
    Choose(save, out);
    editor_test::FlushDeletes();
    const QString written = out + QStringLiteral(".etf");
    ASSERT_TRUE(QFileInfo::exists(written)) << "the default extension is added";

    // Reopened in an editor of the same width (floating objects keep laid-out places), it reads
    // back the same document and writes the same file.
    TFormatEditor reopened;
    reopened.resize(Doc().size());
    ASSERT_TRUE(reopened.LoadDocument(written));
    EXPECT_EQ(reopened.GetText(0, reopened.TextLength()), Doc().GetText(0, Doc().TextLength()));
    EXPECT_EQ(reopened.GetData(), Doc().GetData());
    const QString again = dir.filePath(QStringLiteral("again.etf"));
    ASSERT_TRUE(reopened.SaveDocument(again));
    // A file that cannot be opened reads as empty, and two empty results would compare equal. The
    // asserts on both files before this comparison are therefore needed.
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes(again), bytes(written));
    EXPECT_TRUE(reopened.GetText(0, 8) == u"Edited: ");
}

TEST_F(FormOnDemo, RulerChangesReachTheParagraph)
{
    CaretAtStart();
    TRuler* ruler = Form->Ruler();
    // Kept as a copy, because the drag changes the paragraph's indent and the old value is needed
    // for the comparison.
    const TIndent old = Doc().GetParaFormatOfSel().ptIndent;
    // The centre of the left marker in form coordinates, since the mouse events go to the form's
    // window and Qt passes them to the widget under the point.
    const QPoint from = ruler->LeftControl()->mapTo(Form.get(), QPoint(ruler->LeftControl()->width() / 2, ruler->LeftControl()->height() / 2));
    QTest::mousePress(Form->windowHandle(), Qt::LeftButton, {}, from);
    // Indents are in inches at 96 pixels each, so a drag of 48 pixels adds 48 / 96 = 0.5.
    QTest::mouseMove(Form->windowHandle(), from + QPoint(48, 0));
    QTest::mouseRelease(Form->windowHandle(), Qt::LeftButton, {}, from + QPoint(48, 0));
    EXPECT_NEAR(Doc().GetParaFormatOfSel().ptIndent.inLeft, old.inLeft + 0.5, 1e-9);
    EXPECT_EQ(ruler->Indent(), Doc().GetParaFormatOfSel().ptIndent) << "the state came back to the ruler";

    TClock::Advance(1000);
    // The point three pitches after the ruler's left space, which is the 3.0 mark looked for among
    // the tabs below.
    const QPoint at = ruler->mapTo(Form.get(), QPoint(int(ruler->LeftSpace() + 3 * ruler->Pitch()), 20));
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, at);
    const TTabArray& tabs = Doc().GetParaFormatOfSel().ptTabs;
    // The array has a fixed size and only its first SetTabCount() entries are set, so the search
    // stops there. Any of them may match, as the paragraph can have tabs already.
    ASSERT_GE(SetTabCount(tabs), 1);
    EXPECT_TRUE(std::any_of(tabs.begin(), tabs.begin() + SetTabCount(tabs), [](const TTab& t) { return SameTabPosition(t.tbPosition, 3.0); }));
}

TEST_F(FormOnDemo, BorderButtonsSetAndTakeAwayAnEdge)
{
    CaretAtStart();
    Click(Form->cmdBorders);
    Click(Form->cmdBdTop);
    // A copy of the edge as it is now; it has to be read again after the button is released.
    TBorderEdge top = Doc().GetParaFormatOfSel().ptBorder.btTop;
    EXPECT_EQ(top.beStyle, 1) << "the first line style";
    EXPECT_EQ(top.beColor, 0u) << "the border colour box's black";
    EXPECT_TRUE(Form->cmdBdTop->IsPressed());
    // The editor reports the paragraph's new state with the next caret move.
    CaretAtStart();
    EXPECT_TRUE(Form->cmdBdTop->IsPressed());
    // The Borders button shows glyph 33 while the paragraph has an edge and 34 once it has none.
    // Both are checked after a caret move, when the editor has reported the state.
    EXPECT_EQ(Form->GlyphOf(Form->cmdBorders), 33);
    Click(Form->cmdBorders);
    SaveShot(Form->grab().toImage(), QStringLiteral("form-border-panel"));
    Click(Form->cmdBdTop);
    top = Doc().GetParaFormatOfSel().ptBorder.btTop;
    EXPECT_EQ(top.beStyle, 0) << "released, the edge goes";
    EXPECT_FALSE(Form->cmdBdTop->IsPressed());
    CaretAtStart();
    EXPECT_EQ(Form->GlyphOf(Form->cmdBorders), 34);
}

TEST_F(FormOnDemo, StyleAndAlignmentButtonsFormatTheSelection)
{
    CaretAtStart();
    // The selection is set in the engine, beneath the editor control, so SelectionChanged() is
    // called by hand to let the form's buttons follow it.
    Doc().Engine().SetSelText(0, 4);
    Doc().SelectionChanged();
    Click(Form->cmdFont);
    // Bit 1 of ftAttr is bold. The test reads it first and expects the opposite, so it works
    // whether the demo text starts bold or not.
    const bool wasBold = (Doc().GetSelFormat().ftAttr & 1) != 0;
    Click(Form->cmdBold);
    EXPECT_EQ((Doc().GetSelFormat().ftAttr & 1) != 0, !wasBold);
    EXPECT_EQ(Form->cmdBold->IsPressed(), !wasBold);

    Click(Form->cmdAlignment);
    Click(Form->cmdCenter);
    // Alignment 1 is centred and gives glyph 26; the right alignment, 2, gives glyph 27 in the
    // FormOnScreen tests.
    EXPECT_EQ(Form->CurrentAlignment(), 1);
    EXPECT_EQ(Form->GlyphOf(Form->cmdAlignment), 26);
}

TEST_F(FormOnDemo, FindBarWalksTheEditorsHits)
{
    const QString text = Doc().GetText(0, Doc().TextLength());
    const QString word = QStringLiteral("an");
    std::vector<int> hits;
    // Builds the expected hits from the plain text, ignoring case as the bar does by default. The
    // indexes can be compared directly with the selection because the text is read from position
    // 0.
    for (int at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0; at = text.indexOf(word, at + 1, Qt::CaseInsensitive))
        hits.push_back(at);
    ASSERT_GE(hits.size(), 2u) << qPrintable(text.left(200));
    // The search goes on from the caret, so it has to stand before the first hit for hits[0] to be
    // found first.
    Doc().SetCaretIndex(0);
    Click(Form->cmdEdit);
    Click(Form->cmdFind);
    QTest::keyClicks(Form->Finder()->edText(), word);
    for (std::size_t i = 0; i < 2; ++i) {
        // The key is sent to the field itself, because the first hit has already moved the focus
        // to the document.
        QTest::keyClick(Form->Finder()->edText(), Qt::Key_Return);
        EXPECT_TRUE(Form->Finder()->Found());
        EXPECT_EQ(int(Doc().Engine().SelectionLow()), hits[i]);
        EXPECT_TRUE(Doc().hasFocus());
    }
}

TEST_F(FormOnDemo, QuickPickerAppliesTheChosenFormat)
{
    // In this mode the Font button opens the quick picker instead of the font panel.
    Form->SetDocumentType(dtUseTemplate);
    CaretAtStart();
    Doc().Engine().SetSelText(0, 4);
    Doc().SelectionChanged();
    Click(Form->cmdFont);
    ASSERT_NE(Form->FontPreview(), nullptr);
    TOrvListControl* list = Form->FontPreview()->ListFormats();
    ASSERT_GE(list->Count(), 2);
    // Picks a format other than the current one, or applying it would prove nothing: with format 1
    // at the start of the text it takes 0, otherwise 1. Hence the check for at least two entries.
    const int chosen = Doc().Engine().FormatAt(0) == 1 ? 0 : 1;
    list->SetItemIndex(chosen);
    // Calls the handler the form has installed, with the picker as sender, and so applies the
    // selected row without a click on the list.
    Form->FontPreview()->OnApply()(Form->FontPreview());
    EXPECT_FALSE(Form->FontPopup()->IsOpen());
    // The row number in the list is also the format's ID.
    EXPECT_EQ(Doc().GetSelFormat(), Doc().FormatOfID(chosen));
}

} // namespace
