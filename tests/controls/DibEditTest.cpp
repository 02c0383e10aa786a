// The bitmap-font edit box on screen, driven by keys, the mouse, input-method events and the
// on-screen keyboard: caret, scrolling, editing limits, selection, clipboard and drawing.
#include "controls/DibEdit.h"

#include "DibEditTestSupport.h"

#include "controls/OnScreenKeyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>

namespace {

using namespace dibedit_test;

class DibEditTest : public TEditForm<TDibEdit> {
protected:
    void SetUp() override
    {
        TEditForm<TDibEdit>::SetUp();
        Edit->OnChange = [this](TControl*) { ++Changes; };
    }

    // Sets the text and puts the caret at pos without a selection.
    void Start(const QString& text, int pos)
    {
        Edit->SetText(text);
        Edit->SetSelStart(pos);
        Changes = 0;
    }

    void SendInputMethod(const QString& preedit, const QString& commit)
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(Edit, &event);
    }

    int Changes { 0 };
};

TEST_F(DibEditTest, TypingMovesTheCaretAndScrollsOneWBeforeTheRightEdge)
{
    Type("abc");
    EXPECT_EQ(Edit->Text(), "abc");
    EXPECT_EQ(Edit->CaretPosition(), 3);
    EXPECT_EQ(Edit->CaretX(), 3 * kCharW);
    EXPECT_EQ(Edit->Caret().Pos(), QPointF(4 + 3 * kCharW + kEditCaretGap, (25 - kCharH) / 2.0));
    EXPECT_EQ(Changes, 3);

    // Eleven characters end at 88, the last x that fits 100 - 2 margins - 2 strokes doubled.
    Type("defghijk");
    EXPECT_EQ(Edit->CaretX(), 88);
    EXPECT_EQ(Edit->ScrollOrigin(), 0);
    Type("l");
    EXPECT_EQ(Edit->CaretX(), 100 - 4 - kCharW);
    EXPECT_EQ(Edit->ScrollOrigin(), 12 * kCharW - 88);
    EXPECT_EQ(Edit->Caret().Pos().x(), 4 + 88 + kEditCaretGap);

    // Home brings the text back to the left margin.
    Key(Qt::Key_Home);
    EXPECT_EQ(Edit->CaretPosition(), 0);
    EXPECT_EQ(Edit->ScrollOrigin(), 0);
    EXPECT_EQ(Edit->CaretX(), 0);
}

TEST_F(DibEditTest, AWiderBoxDrawsItsTextScrolledBack)
{
    Type("abcdefghijkl");
    ASSERT_GT(Edit->ScrollOrigin(), 0);
    Edit->SetWidth(200);
    EXPECT_EQ(Edit->ScrollOrigin(), 0);
    const QImage shot = Edit->grab().toImage();
    EXPECT_LT(LogicalPixel(shot, 4 + 11 * kCharW + 3, 12).lightness(), 40) << "the last glyph where it now stands";
    EXPECT_EQ(LogicalPixel(shot, 4 + 12 * kCharW + 3, 12), QColor(0xE0, 0xE0, 0xE0));
}

TEST_F(DibEditTest, WordMovesStopAfterTheSpace)
{
    struct Case {
        const char* name;
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        { "right from 0", 0, Qt::Key_Right, 3 },
        { "right from 3", 3, Qt::Key_Right, 5 },
        { "left from 5", 5, Qt::Key_Left, 3 },
        { "left from 3", 3, Qt::Key_Left, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("ab cd", c.from);
        Key(c.key, Qt::ControlModifier);
        EXPECT_EQ(Edit->CaretPosition(), c.to);
        EXPECT_EQ(Edit->CaretX(), c.to * kCharW);
        EXPECT_FALSE(Edit->Selecting());
    }
    // Shift extends a selection anchored where the caret was.
    Start("ab cd", 0);
    Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Edit->SelStart(), 0);
    EXPECT_EQ(Edit->SelLength(), 4);
    EXPECT_EQ(Edit->GetSelection(), "ab c");
}

TEST_F(DibEditTest, DeletingKeysAndSelections)
{
    Start("abcd", 2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Edit->Text(), "acd");
    EXPECT_EQ(Edit->CaretPosition(), 1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), "ad");
    EXPECT_EQ(Edit->CaretPosition(), 1);
    EXPECT_EQ(Changes, 2) << "each edit reported once";

    // Backspace with a selection removes exactly the selection; typing replaces it.
    Start("abcdef", 1);
    Edit->SetSelLength(3);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Edit->Text(), "aef");
    EXPECT_EQ(Edit->CaretPosition(), 1);
    Edit->SetSelLength(1);
    Type("X");
    EXPECT_EQ(Edit->Text(), "aXf");

    // Shift+Delete cuts a selection and deletes forward without one.
    QApplication::clipboard()->clear();
    Start("hello", 0);
    Edit->SetSelLength(2);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Edit->Text(), "llo");
    EXPECT_EQ(QApplication::clipboard()->text(), "he");
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Edit->Text(), "lo");
}

TEST_F(DibEditTest, ReturnLeavesTheSelectionAlone)
{
    // Focus selects everything; Return goes to the screen's key handler and erases nothing.
    int returns = 0;
    Edit->OnKeyDown = [&](TControl*, int& key, QChar&, TShiftState) { returns += key == Qt::Key_Return; };
    Start("word", 4);
    Edit->SelectAll();
    Key(Qt::Key_Return);
    EXPECT_EQ(Edit->Text(), "word");
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(Changes, 0);
}

TEST_F(DibEditTest, MaxLengthFilterAndCase)
{
    Edit->SetMaxLength(3);
    Start("abc", 3);
    Type("d");
    EXPECT_EQ(Edit->Text(), "abc");
    QApplication::clipboard()->setText("xyz");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->Text(), "abc");
    EXPECT_EQ(Changes, 0);
    Edit->SetText("abcdef");
    EXPECT_EQ(Edit->Text(), "abc");

    Edit->SetMaxLength(0);
    Edit->SetFilterChar("0123456789");
    Start("12", 2);
    Type("a3");
    EXPECT_EQ(Edit->Text(), "123");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Edit->Text(), "12");
    QApplication::clipboard()->setText("1a2");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->Text(), "1212");

    Edit->SetFilterChar(QString());
    Start(QStringLiteral("ÂB"), 2);
    Edit->SetCharCase(TEditCharCase::Lower);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Âb")) << "only ASCII letters of the present text";
    Type(QStringLiteral("Â"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("Âbâ"));
    Edit->SetCharCase(TEditCharCase::Upper);
    Type("q");
    EXPECT_EQ(Edit->Text(), QStringLiteral("ÂBâQ")) << "the present text keeps its non-ASCII letters";
}

TEST_F(DibEditTest, CentredBoxRefusesWhatDoesNotFit)
{
    Edit->SetAlignment(TTextAlign::Center);
    // 100 > width + one more char + a space: ten 8-unit glyphs and a space fill it.
    Type(QString(20, QChar('m')));
    const int kept = int(Edit->Text().size());
    EXPECT_LT(kept, 12);
    EXPECT_GT(100, (kept + 1) * kCharW);
    EXPECT_EQ(Edit->ScrollOrigin(), 0);
    Edit->SetText(QString(20, QChar('n')));
    EXPECT_EQ(Edit->Text(), QString(kept, QChar('n')));
}

TEST_F(DibEditTest, RightAlignedCaretStandsTwoUnitsLeft)
{
    Edit->SetAlignment(TTextAlign::Trailing);
    Start("abc", 3);
    // The text ends at 100 - 4; the caret 2 units before it.
    EXPECT_EQ(Edit->Caret().Pos().x(), 4 + (100 - 4 - 3 * kCharW - 2) + 3 * kCharW + kEditCaretGap);
    // A press on the first glyph's left half still hits it.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(100 - 4 - 3 * kCharW + 2, 12));
    EXPECT_EQ(Edit->CaretPosition(), 0);
}

TEST_F(DibEditTest, ReadOnlyCopiesButRefusesEdits)
{
    Edit->SetText("keep");
    Edit->SetReadOnly(true);
    Edit->SetText("kept");
    EXPECT_EQ(Edit->CaretPosition(), 0);
    Changes = 0;
    Type("x");
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Delete);
    QApplication::clipboard()->setText("zz");
    Key(Qt::Key_V, Qt::ControlModifier);
    SendInputMethod(QString(), "ime");
    EXPECT_EQ(Edit->Text(), "kept");
    EXPECT_EQ(Changes, 0);
    EXPECT_FALSE(Edit->Caret().IsDrawn());
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST_F(DibEditTest, ClipboardCopyCutPaste)
{
    Start("one two", 7);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "one two") << "no selection copies everything";
    Edit->SetSelStart(4);
    Edit->SetSelLength(3);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "two");
    Edit->CutToClipboard();
    EXPECT_EQ(Edit->Text(), "one ");
    EXPECT_EQ(Edit->GetTextService()->Text(), "one ") << "the service follows a cut";

    // Line breaks become spaces or go; the paste lands at the caret and moves it past.
    QApplication::clipboard()->setText("a\r\nb\tc");
    Edit->SetSelStart(0);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Edit->Text(), "a b cone ");
    EXPECT_EQ(Edit->CaretPosition(), 5);

    Edit->SelectAll();
    EXPECT_EQ(Edit->SelLength(), Edit->Text().size());
    EXPECT_EQ(Edit->SelStart(), 0);
}

TEST_F(DibEditTest, InputMethodCommitsAndPreedit)
{
    Start("x", 1);
    SendInputMethod(QString(), QStringLiteral("Tiếng Việt"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("xTiếng Việt"));
    EXPECT_EQ(Edit->CaretPosition(), 11);
    EXPECT_EQ(Changes, 1);

    // A composition shows its pre-edit at the caret and is replaced by its commit.
    Start("ab", 1);
    SendInputMethod("e", QString());
    EXPECT_EQ(Edit->Text(), "aeb");
    SendInputMethod(QStringLiteral("ê"), QString());
    EXPECT_EQ(Edit->Text(), QStringLiteral("aêb"));
    SendInputMethod(QString(), QStringLiteral("ế"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("aếb"));
    EXPECT_EQ(Edit->CaretPosition(), 2);
    EXPECT_EQ(Edit->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("aếb"));
    EXPECT_EQ(Edit->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);

    // A commit replaces a selection, and the filter drops a commit it does not allow.
    Edit->SetSelStart(0);
    Edit->SetSelLength(2);
    SendInputMethod(QString(), "Z");
    EXPECT_EQ(Edit->Text(), "Zb");
    Edit->SetFilterChar("Zb");
    SendInputMethod(QString(), "Q");
    EXPECT_EQ(Edit->Text(), "Zb");
}

TEST_F(DibEditTest, OnScreenKeyboardTypesThroughTheTextService)
{
    Start("vi", 2);
    TOrvKeyboardControl keyboard;
    keyboard.TypeKey(0, QChar('e'), false);
    EXPECT_EQ(Edit->Text(), "vie");
    // A tone variant replaces the letter just typed.
    keyboard.TypeKey(0, QChar(0x1EC7), true); // ệ
    EXPECT_EQ(Edit->Text(), QStringLiteral("việ"));
    keyboard.TypeKey(8, QChar(8), false);
    EXPECT_EQ(Edit->Text(), "vi");
    EXPECT_EQ(Edit->CaretPosition(), 2);
    Edit->SelectAll();
    keyboard.TypeKey(0, QChar('t'), false);
    EXPECT_EQ(Edit->Text(), "t");
}

TEST_F(DibEditTest, PointerPlacesSelectsAndSelectsWords)
{
    Start("ab cd", 0);
    // A press hits the first glyph whose running width reaches its x (the margin counted in).
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(kCharW + 3, 12));
    EXPECT_EQ(Edit->CaretPosition(), 1);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(kCharW + 1, 12));
    EXPECT_EQ(Edit->CaretPosition(), 1);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(kCharW - 1, 12));
    EXPECT_EQ(Edit->CaretPosition(), 0);

    // A drag in a box that cannot scroll selects.
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(6, 12));
    QTest::mouseMove(Window(), At(6 + 3 * kCharW, 12));
    QTest::mouseMove(Window(), At(6 + 4 * kCharW, 12));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(6 + 4 * kCharW, 12));
    EXPECT_TRUE(Edit->Selecting());
    EXPECT_EQ(Edit->GetSelection(), "ab c");
    EXPECT_FALSE(Edit->Caret().IsDrawn()) << "the caret hides while text is selected";

    struct Case {
        const char* name;
        float x;
        const char* word;
    };
    for (const Case c : { Case { "on b", kCharW + 3.0f, "ab" }, Case { "on the space", 2 * kCharW + 3.0f, "cd" } }) {
        SCOPED_TRACE(c.name);
        Edit->ResetSelection();
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(c.x, 12));
        EXPECT_EQ(Edit->GetSelection(), c.word);
    }
}

TEST_F(DibEditTest, DragPansWhileTheTextCanScrollThenSelects)
{
    Type(QString(20, QChar('w')));
    const int end = Edit->ScrollOrigin();
    ASSERT_GT(end, 0);
    // Dragging right pans the text back towards its start.
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(20, 12));
    EXPECT_FALSE(Edit->Selecting());
    QTest::mouseMove(Window(), At(40, 12));
    EXPECT_EQ(Edit->ScrollOrigin(), end - 20);
    EXPECT_FALSE(Edit->Selecting());
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(40, 12));

    // At the start a drag to the right can no longer pan: it selects.
    Key(Qt::Key_Home);
    ASSERT_EQ(Edit->ScrollOrigin(), 0);
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(6, 12));
    QTest::mouseMove(Window(), At(6 + 3 * kCharW, 12));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(6 + 3 * kCharW, 12));
    EXPECT_TRUE(Edit->Selecting());
    EXPECT_EQ(Edit->ScrollOrigin(), 0);
}

TEST_F(DibEditTest, HandlesFollowTheSelectionAndKeepItNonEmpty)
{
    Start("abcdef", 0);
    Edit->SetSelStart(1);
    Edit->SetSelLength(2);
    TSelectionControl* start = Edit->StartSelector();
    TSelectionControl* end = Edit->EndSelector();
    ASSERT_TRUE(start && end);
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(end->isVisible());
    const double w = start->Width();
    // In the form's coordinates: the box at (10, 40), the handles centred on the boundaries.
    EXPECT_DOUBLE_EQ(start->Position().x(), 10 + 4 + 1 * kCharW - w / 2);
    EXPECT_DOUBLE_EQ(end->Position().x(), 10 + 4 + 3 * kCharW - w / 2);
    EXPECT_DOUBLE_EQ(end->Position().y(), 40 + 8);

    // Dragging the start handle past the end stops one character before the end anchor.
    const QPoint grip = (start->Position() + QPointF(w / 2, start->Height() - 4)).toPoint();
    QTest::mousePress(Window(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(Window(), grip + QPoint(2 * kCharW, 0));
    QTest::mouseMove(Window(), grip + QPoint(4 * kCharW, 0));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, grip + QPoint(4 * kCharW, 0));
    EXPECT_EQ(Edit->SelLength(), 1);
    EXPECT_EQ(Edit->GetSelection(), "c");

    Form.setFocus();
    EXPECT_FALSE(start->isVisible());
    EXPECT_FALSE(Edit->Selecting());
}

TEST_F(DibEditTest, HidingAPanelRoundTheBoxHidesItsHandles)
{
    // The handles stand in the window, outside the panel that a screen hides when it goes.
    auto* panel = new QWidget(&Form);
    panel->setGeometry(0, 0, 300, 120);
    Edit->setParent(panel);
    Edit->SetBounds(10, 40, 100, 25);
    panel->show();
    Edit->show();
    Edit->setFocus();
    ASSERT_TRUE(Edit->hasFocus());
    Start("abcdef", 0);
    Edit->SetSelStart(1);
    Edit->SetSelLength(2);
    TSelectionControl* start = Edit->StartSelector();
    TSelectionControl* end = Edit->EndSelector();
    ASSERT_TRUE(start && end);
    ASSERT_TRUE(start->isVisible() && end->isVisible());
    ASSERT_NE(start->parentWidget(), panel);

    panel->hide();
    EXPECT_FALSE(start->isVisible());
    EXPECT_FALSE(end->isVisible());
}

TEST_F(DibEditTest, HandlesFollowAPanelThatSlidesOutOfItsHolder)
{
    // The references panel slides out of the window's side without being hidden: the handles,
    // which stand in the window, go out of view with it and come back where the box is.
    auto* holder = new QWidget(&Form);
    holder->setGeometry(0, 0, 300, 120);
    auto* panel = new QWidget(holder);
    panel->setGeometry(0, 0, 300, 120);
    Edit->setParent(panel);
    Edit->SetBounds(10, 40, 100, 25);
    holder->show();
    panel->show();
    Edit->show();
    Edit->setFocus();
    ASSERT_TRUE(Edit->hasFocus());
    Start("abcdef", 0);
    Edit->SetSelStart(1);
    Edit->SetSelLength(2);
    TSelectionControl* start = Edit->StartSelector();
    TSelectionControl* end = Edit->EndSelector();
    ASSERT_TRUE(start && end);
    ASSERT_TRUE(start->isVisible() && end->isVisible());
    const QPointF before = start->Position();

    for (const int x : { 150, 300 }) {
        SCOPED_TRACE(x);
        panel->move(x, 0);
        // Half out, the box is still in view and its handles went with it; wholly out, none.
        EXPECT_EQ(start->isVisible(), x == 150);
        if (x == 150)
            EXPECT_DOUBLE_EQ(start->Position().x(), before.x() + 150);
    }
    EXPECT_FALSE(end->isVisible());
    panel->move(0, 0);
    EXPECT_TRUE(start->isVisible() && end->isVisible());
    EXPECT_EQ(start->Position(), before);
}

TEST_F(DibEditTest, DrawsTextPromptAndSelection)
{
    const auto ink = [this](int x) {
        const QImage shot = Edit->grab().toImage();
        return LogicalPixel(shot, x, 12);
    };
    Edit->SetPromptText("hint");
    Edit->SetPromptColor(0x0000FF); // red
    Edit->SetText(QString());
    QImage shot = Edit->grab().toImage();
    SaveShot(shot, "dibedit-prompt");
    EXPECT_EQ(ink(7).red(), 255);
    EXPECT_LT(ink(7).green(), 40);

    Edit->SetText("ab");
    SaveShot(Edit->grab().toImage(), "dibedit-text");
    EXPECT_LT(ink(7).lightness(), 40);
    EXPECT_EQ(ink(4 + 3 * kCharW), QColor(0xE0, 0xE0, 0xE0)) << "beyond the text the fill shows";

    // The selection band tints the box's full height over the selected glyphs only.
    Edit->SetSelStart(1);
    Edit->SetSelLength(1);
    const QImage selected = Edit->grab().toImage();
    SaveShot(selected, "dibedit-selection");
    const QColor fill = LogicalPixel(selected, 4 + 3 * kCharW, 3);
    EXPECT_EQ(fill, QColor(0xE0, 0xE0, 0xE0)) << "the rectangle's default fill";
    const QColor band = LogicalPixel(selected, 4 + kCharW + 3, 3);
    EXPECT_LT(band.red(), fill.red() - 40);
    EXPECT_GT(band.blue(), band.red());
    EXPECT_EQ(LogicalPixel(selected, 4 + 3, 3), fill);
}

TEST_F(DibEditTest, OneCharBoxTakesTheLastKey)
{
    Edit->SetOneChar(true);
    Type("xy");
    EXPECT_EQ(Edit->Text(), "y");
    Key(Qt::Key_Return);
    EXPECT_EQ(Edit->Text(), QString());
}

} // namespace
