// The hyperlink popup and the key customiser on the popup stack, driven through their window:
// the answer each button gives, OK's rule, the number's truncation, the slide-in; the 87
// commands, the key of each, and which command a pressed key runs.
#include "richtext/editor/CustomizeFrm.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/editor/HyperlinkFrm.h"

#include "EditorTestSupport.h"

#include "controls/AdvSpinBox.h"
#include "controls/DFLabel.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/PopupManager.h"
#include "platform/VirtualKeys.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/engine/EditorKeyboard.h"

#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace editor_test;

// Opens the popups, finds the frame on top of the popup manager and works it with taps and keys.
// Time is manual, so a slide moves only when a test advances the clock. A closed frame is gone for
// certain only after FlushDeletes, so tests hold frames in QPointer and check for null after it.
// TAnswer records what the hyperlink handler was told; Customizer adds a key table that the frame
// edits in place, which means the frame has to go before the table does.
class PopupFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        Form.resize(800, 600);
        ASSERT_TRUE(ShowAndActivate(&Form));
        PopupManager()->SetParent(nullptr);
    }
    void TearDown() override
    {
        FlushDeletes();
        TClock::UseRealTime();
    }

    template <typename T>
    T* Top() const
    {
        return dynamic_cast<T*>(PopupManager()->Current());
    }

    QWidget Form;
};

struct TAnswer {
    int Calls { 0 };
    bool Remove { false };
    QString Text;
    int Data { 0 };
};

} // namespace

TEST_F(PopupFrames, HyperlinkButtonsAnswerOnceAndReleaseTheFrame)
{
    enum class Button { OK, Remove, Cancel };
    struct Case {
        const char* name;
        Button button;
        int calls;
        bool remove;
    };
    const Case cases[] = {
        { "OK", Button::OK, 1, false },
        { "REMOVE", Button::Remove, 1, true },
        { "CANCEL", Button::Cancel, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAnswer answer;
        // The handler copies the frame's values out, because the frame is deleted after it has
        // answered.
        ShowHyperlinkPopup(QStringLiteral("con mèo"), QStringLiteral("cat"), 4, [&](QObject* sender, bool remove) {
            auto* frame = dynamic_cast<THyperlinkFrm*>(sender);
            ASSERT_NE(frame, nullptr);
            ++answer.Calls;
            answer.Remove = remove;
            answer.Text = frame->Text();
            answer.Data = frame->Data();
        });
        QPointer<THyperlinkFrm> frame = Top<THyperlinkFrm>();
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(frame->lbDisplay()->Text(), QStringLiteral("con mèo"));
        EXPECT_EQ(frame->edText()->Text(), QStringLiteral("cat"));
        EXPECT_EQ(frame->Data(), 4);
        EXPECT_TRUE(frame->cmdOK()->isEnabled());
        TClock::Advance(1000); // the content has slid into place

        frame->edText()->setFocus();
        QTest::keyClick(frame->edText(), Qt::Key_End);
        // Changes "cat" to "cats", so the answer shows the edited text and not the one passed in.
        QTest::keyClicks(frame->edText(), QStringLiteral("s"));
        // A QPointer, since the first tap may already delete the button with its frame; the second
        // tap is made only if it is still there.
        QPointer<TDexButton> button = c.button == Button::OK ? frame->cmdOK()
            : c.button == Button::Remove                       ? frame->cmdRemove()
                                                               : frame->cmdCancel();
        TapCentre(button);
        if (button)
            TapCentre(button); // a second tap before the release changes nothing
        EXPECT_EQ(answer.Calls, c.calls);
        if (c.calls) {
            EXPECT_EQ(answer.Remove, c.remove);
            EXPECT_EQ(answer.Text, QStringLiteral("cats"));
            EXPECT_EQ(answer.Data, 4);
        }
        // Runs the deferred release; the calls are counted once more after it, so a late answer
        // would show.
        FlushDeletes();
        EXPECT_TRUE(frame.isNull()) << "released";
        EXPECT_EQ(PopupManager()->Count(), 0) << "and off the stack";
        EXPECT_EQ(answer.Calls, c.calls);
    }
}

TEST_F(PopupFrames, AnEmptyLinkTextDisablesOKOnlyAndANumberIsTruncated)
{
    TAnswer answer;
    ShowHyperlinkPopup(QStringLiteral("chó"), QString(), 0, [&](QObject* sender, bool remove) {
        ++answer.Calls;
        answer.Remove = remove;
        answer.Data = static_cast<THyperlinkFrm*>(sender)->Data();
    });
    QPointer<THyperlinkFrm> frame = Top<THyperlinkFrm>();
    ASSERT_FALSE(frame.isNull());
    TClock::Advance(1000);
    EXPECT_FALSE(frame->cmdOK()->isEnabled());
    EXPECT_TRUE(frame->cmdRemove()->isEnabled());
    EXPECT_TRUE(frame->cmdCancel()->isEnabled());
    frame->edText()->setFocus();
    QTest::keyClicks(frame->edText(), QStringLiteral("d"));
    EXPECT_TRUE(frame->cmdOK()->isEnabled()) << "the rule runs on every key";
    QTest::keyClick(frame->edText(), Qt::Key_Backspace);
    EXPECT_FALSE(frame->cmdOK()->isEnabled());
    TapCentre(frame->cmdOK());
    EXPECT_EQ(answer.Calls, 0) << "a disabled OK gives no answer";

    struct Case {
        const char* typed;
        int data;
    };
    // Cut towards zero: -3.6 gives -3, where rounding down would give -4, and 12.75 gives 12,
    // where rounding to nearest would give 13.
    for (const Case c : { Case { "12.75", 12 }, Case { "-3.6", -3 }, Case { "0.4", 0 } }) {
        SCOPED_TRACE(c.typed);
        // The typing goes to the line edit inside the spin box. selectAll makes each number
        // replace the one before, and Return ends the entry before Data is read.
        QLineEdit* field = frame->edData()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(frame->Data(), c.data);
    }
    // The link text is still empty here, so this also shows that Remove answers without one; 7.9
    // set by code is cut to 7 as typed numbers are.
    frame->edData()->SetValue(7.9);
    TapCentre(frame->cmdRemove());
    EXPECT_EQ(answer.Calls, 1);
    EXPECT_TRUE(answer.Remove);
    EXPECT_EQ(answer.Data, 7);
}

TEST_F(PopupFrames, TheHyperlinkContentSlidesInFromTheRightToTheMiddle)
{
    // A null handler is enough, as Cancel, which closes the frame below, gives no answer.
    ShowHyperlinkPopup(QStringLiteral("x"), QStringLiteral("y"), 0, nullptr);
    QPointer<THyperlinkFrm> frame = Top<THyperlinkFrm>();
    ASSERT_FALSE(frame.isNull());
    QWidget* layout = frame->Layout();
    EXPECT_TRUE(frame->Animation().Running());
    EXPECT_GE(layout->x(), frame->width() - 1) << "it starts at the frame's right edge";
    TClock::Advance(100);
    // Part way: the content has left the edge but not reached the middle, so it neither waits nor
    // jumps.
    EXPECT_GT(layout->x(), (frame->width() - layout->width()) / 2);
    EXPECT_LT(layout->x(), frame->width());
    TClock::Advance(1000);
    EXPECT_EQ(layout->x(), (frame->width() - layout->width()) / 2);
    TapCentre(frame->cmdCancel());
}

namespace {

// The customiser over a table it is given, the frame once it is open.
class Customizer : public PopupFrames {
protected:
    void SetUp() override
    {
        PopupFrames::SetUp();
        ShowKeyCustomizer(&Keys);
        Frame = Top<TCustomizeFrm>();
        ASSERT_FALSE(Frame.isNull());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed assertion in SetUp, so the frame may be
        // null here.
        if (Frame)
            TapCentre(Frame->cmdClose());
        // The frame works on Keys, a member of this fixture, so it is closed and deleted before
        // the fixture is destroyed. The base restores real time and comes last.
        FlushDeletes();
        EXPECT_TRUE(Frame.isNull());
        PopupFrames::TearDown();
    }

    // The row whose text equals the name, case included, or -1.
    int RowOf(const QString& command) const
    {
        for (int i = 0; i < Frame->ListCommands()->Count(); ++i)
            if (Frame->ListCommands()->GetItem(i) == command)
                return i;
        return -1;
    }
    void Choose(const QString& command) { TapRow(Frame->ListCommands(), RowOf(command)); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        Frame->edKey()->setFocus();
        QTest::keyClick(Frame->edKey(), key, modifiers);
    }

    TEditorKeyboard Keys;
    QPointer<TCustomizeFrm> Frame;
};

} // namespace

TEST_F(Customizer, ListsTheEightySevenCommandsWithTheirNumbers)
{
    TOrvListControl* list = Frame->ListCommands();
    // ASSERT, so a shorter list stops the test before the loop reads past its end.
    ASSERT_EQ(list->Count(), 87);
    for (int i = 0; i < 87; ++i) {
        EXPECT_EQ(list->GetItem(i), TEditorKeyboard::GetEditorCommandName(i));
        EXPECT_EQ(list->GetItemData(i), i);
    }
    // The loop compares the list with the keyboard's own names; this fixed name also catches a
    // shift in both.
    EXPECT_EQ(list->GetItem(7), QStringLiteral("FormatFont"));
    EXPECT_TRUE(Frame->lbCommand()->Text().isEmpty());
    EXPECT_TRUE(Frame->lbAssign()->Text().isEmpty());
    EXPECT_FALSE(Frame->edKey()->isEnabled()) << "nothing chosen yet";
    EXPECT_FALSE(Frame->cmdAssign()->isEnabled());
}

TEST_F(Customizer, ChoosingACommandShowsItsKeyAndEmptiesTheKeyField)
{
    struct Case {
        const char* command;
        const char* key;
    };
    const Case cases[] = {
        { "FormatFont", "Ctrl+F" },
        { "ModifyFormat", "Ctrl+Shift+F" },
        { "ApplyFont01", "Ctrl+1" },
        { "ApplyParagraph10", "Shift+F10" },
        { "ChangeCase", "F3" },
        { "InsertPicture", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Fills the key field so that the choice has something to empty. This counts from the
        // second row on; before the first choice the field is disabled.
        Press(Qt::Key_B, Qt::ControlModifier);
        Choose(QString::fromLatin1(c.command));
        EXPECT_EQ(Frame->lbCommand()->Text(), QString::fromLatin1(c.command) + u' ');
        EXPECT_EQ(Frame->lbCurrent()->Text(), QString::fromLatin1(c.key));
        EXPECT_TRUE(Frame->edKey()->Text().isEmpty()) << "another command empties the key field";
        EXPECT_TRUE(Frame->lbAssign()->Text().isEmpty());
        EXPECT_TRUE(Frame->edKey()->isEnabled());
        EXPECT_TRUE(Frame->cmdAssign()->isEnabled());
    }
}

TEST_F(Customizer, APressedKeyShowsItsTextAndTheCommandItRuns)
{
    // The key field is disabled until a command is chosen. Which one it is does not decide what
    // the pressed keys run.
    Choose(QStringLiteral("Bold"));
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* command;
    };
    const Case cases[] = {
        { "bound", Qt::Key_B, Qt::ControlModifier, "Ctrl+B", "Bold" },
        { "with Shift", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+F", "ModifyFormat" },
        // The table's extra bindings run copy, not a command of their own number.
        { "a second binding", Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Ins", "EditCopy" },
        { "unbound", Qt::Key_Q, Qt::ControlModifier, "Ctrl+Q", "" },
        // Alt is not part of the value: Alt+Ctrl+B is Ctrl+B.
        { "Alt left out", Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, "Ctrl+B", "Bold" },
        { "a plain key", Qt::Key_F3, Qt::NoModifier, "F3", "ChangeCase" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.key, c.modifiers);
        EXPECT_EQ(Frame->edKey()->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(Frame->lbAssign()->Text(), QString::fromLatin1(c.command));
    }
    // Letting go of a modifier alone keeps the shortcut shown.
    Press(Qt::Key_B, Qt::ControlModifier);
    QTest::keyRelease(Frame->edKey(), Qt::Key_Control);
    EXPECT_EQ(Frame->edKey()->Text(), QStringLiteral("Ctrl+B"));
    // Item 53 is Bold, and letter key codes run in sequence, so vkA + 1 is B. Pressing only shows
    // a key; Assign is what writes it to the table.
    EXPECT_EQ(Keys.Keys[53].keyShortcut, std::uint16_t((vkA + 1) | ShortcutCtrl)) << "trying keys changes nothing";
}

TEST_F(Customizer, AssignBindsThePressedKeyAloneAndDefaultRestoresTheTable)
{
    Choose(QStringLiteral("Italic"));
    Press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Frame->lbAssign()->Text(), QStringLiteral("Bold"));
    // One key runs one command, so giving Ctrl+B to Italic also takes it from Bold, whose entry
    // becomes 0, no key.
    TapCentre(Frame->cmdAssign());
    EXPECT_EQ(Frame->lbCurrent()->Text(), QStringLiteral("Ctrl+B"));
    EXPECT_EQ(Frame->lbAssign()->Text(), QStringLiteral("Italic"));
    // GetRoutine answers the item's index plus one: 54 gives 55.
    EXPECT_EQ(Keys.GetRoutine(std::uint16_t((vkA + 1) | ShortcutCtrl)), 55) << "Ctrl+B runs Italic (item 54)";
    EXPECT_EQ(Keys.Keys[53].keyShortcut, 0) << "and no longer Bold";
    Choose(QStringLiteral("Bold"));
    EXPECT_TRUE(Frame->lbCurrent()->Text().isEmpty());

    TapCentre(Frame->cmdDefault());
    // A fresh TEditorKeyboard holds the default bindings to compare with. Bold is still the chosen
    // command, so its label has to refresh without a new choice.
    EXPECT_TRUE(Keys.Keys == TEditorKeyboard().Keys);
    EXPECT_EQ(Frame->lbCurrent()->Text(), QStringLiteral("Ctrl+B"));
}

TEST_F(PopupFrames, AnEditorOpensTheCustomizerOverItsOwnBindings)
{
    TFormatEditor editor;
    editor.CustomizeKeys();
    QPointer<TCustomizeFrm> frame = Top<TCustomizeFrm>();
    ASSERT_FALSE(frame.isNull());
    // Compares addresses: the frame works on the editor's own table, not on a copy.
    EXPECT_EQ(frame->Keyboard(), &editor.Keyboard());
    // Closed and deleted before editor leaves scope, because the frame points to its keyboard.
    TapCentre(frame->cmdClose());
    FlushDeletes();
    EXPECT_TRUE(frame.isNull());
}
