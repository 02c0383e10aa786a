// The question and answer editor frames: the markup reader and the entry writer as tables, and the
// frames on screen driven by mouse and key events (rows kept, radio groups, Enter, spelling, the
// look-up, the refused field mark), with shots at the run's scale and a narrow width.
#include "ExamDemoSupport.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DEXImage.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "shell/DataObj.h"

#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/MultilineDibEdit.h"
#include "controls/Theme.h"
#include "modules/exams/QAEntryText.h"
#include "modules/exams/QAGUIAnsControl.h"
#include "modules/exams/QAGUIQuesControl.h"
#include "richtext/editor/FormatEditor.h"
#include "shell/ScreenContext.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tests the text helpers of the question editor with plain values, then two question frames in a
// shown window. The fixture's context hooks append messages, look-ups and dictionary requests to
// string lists. A test sends clicks through the window and keys to a widget, lets the events
// settle, and compares the lists and the frames' state with what it expects. Rows come and go
// during a test, so they are looked up again after such a step.
TEST(QAEntryText, MarkupKeepsOneStyleAtATime)
{
    struct Case {
        const char* name;
        QString markup;
        QString text;
        // One byte for each character of the text that remains after the codes are taken out. The
        // arrays are built with an explicit length because zero bytes are part of them.
        QByteArray formats;
    };
    // Bold is 1, italic 2 and underline 4, and they never add up: in ~B~Ix the second code ends
    // bold without starting italic, so x gets 0. In ~iy~i~Uz the second ~i closes italic first,
    // and z gets 4.
    const Case cases[] = {
        { "bold word", u"a ~Bw~B b"_qs, u"a w b"_qs, QByteArray("\0\0\1\0\0", 5) },
        { "bold then italic is plain", u"~B~Ix"_qs, u"x"_qs, QByteArray("\0", 1) },
        { "italic and underline", u"~iy~i~Uz"_qs, u"yz"_qs, QByteArray("\2\4", 2) },
        { "colour code keeps its digits", u"~C123456r"_qs, u"123456r"_qs, QByteArray(7, '\0') },
        { "unknown code dropped", u"~Xab"_qs, u"ab"_qs, QByteArray(2, '\0') },
        { "line ends stay plain", u"~Ba\r\nb"_qs, u"a\r\nb"_qs, QByteArray("\1\0\0\1", 4) },
        { "lone tilde at the end", u"a~"_qs, u"a"_qs, QByteArray(1, '\0') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQAMarkupText read = ReadQAQuestionMarkup(c.markup);
        EXPECT_EQ(read.Text, c.text);
        EXPECT_EQ(read.Formats, c.formats);
    }
}

TEST(QAEntryText, EntryAndAnswerLines)
{
    // Answers are trimmed on the way out, and a 0 in the second field says that none is marked.
    EXPECT_EQ(WriteQAEditorEntry(u"Q"_qs, 0, { u" a "_qs, u"b"_qs }), u"Q\\0\\\r\na\r\nb\\"_qs);
    EXPECT_EQ(WriteQAEditorEntry(u"Q"_qs, 2, { u"a"_qs, u"b"_qs, u"c"_qs }), u"Q\\2\\\r\na\r\nb\r\nc\\"_qs);
    // Without answers the entry still closes its third field.
    EXPECT_EQ(WriteQAEditorEntry(u"Q"_qs, 0, {}), u"Q\\0\\\r\n\\"_qs);
    // CR, LF and CR LF each end a line, and lines left empty are dropped, so the mixed breaks here
    // still give three trimmed answers.
    EXPECT_EQ(QAAnswerLines(u"\r\n a \r\rb\n\n c\r\n"_qs), (QStringList { u"a"_qs, u"b"_qs, u"c"_qs }));
}

TEST(QAEntryText, QuotesWordsAndMessages)
{
    struct Case {
        const char* name;
        QChar typed;
        QString before;
        QChar expected;
    };
    // U+201C and U+2018 open, U+201D and U+2019 close. A letter before the caret makes the quote
    // close; the start of the text, a space or a digit makes it open.
    const Case quotes[] = {
        { "double at the start", u'"', QString(), QChar(0x201C) },
        { "double after a space", u'"', u"say "_qs, QChar(0x201C) },
        { "double after a word", u'"', u"say"_qs, QChar(0x201D) },
        { "single after a digit", u'\'', u"in 1"_qs, QChar(0x2018) },
        { "single after a word", u'\'', u"don"_qs, QChar(0x2019) },
        { "other characters", u'x', u"a"_qs, u'x' },
    };
    for (const Case& c : quotes) {
        SCOPED_TRACE(c.name);
        // The caret is put at the end of the text before it, where the typed character would go.
        EXPECT_EQ(QACurlyQuote(c.typed, c.before, int(c.before.size())), c.expected);
    }
    // The word is read backwards from the position: from 8, the end of the text, the scan takes
    // "big" and stops at the bracket.
    EXPECT_EQ(QAWordBefore(u"the (big"_qs, 8), u"big"_qs);
    EXPECT_EQ(QAWordBefore(u"a2b"_qs, 3), u"b"_qs);
    // With a delimiter directly before the position there is no word, which keeps a second
    // delimiter in a row from checking the same word again.
    EXPECT_EQ(QAWordBefore(u"end."_qs, 4), QString());
    EXPECT_EQ(QAWordBefore(u"\u201Chi\u201D"_qs, 4), QString());
    // U+2019 belongs to the word here because it also serves as the apostrophe, unlike the closing
    // U+201D above.
    EXPECT_EQ(QAWordBefore(u"\u201Cdon\u2019t"_qs, 6), u"don\u2019t"_qs);
    const auto none = [](const QString&) { return false; };
    EXPECT_EQ(QASpellingMessage(u"wrod"_qs, none), u"Chữ ~B\"wrod\" ~Bkhông có trong từ điển!"_qs);
    // An empty word gives no message even with a dictionary that knows nothing.
    EXPECT_EQ(QASpellingMessage(QString(), none), QString());
    EXPECT_EQ(QASpellingMessage(u"word"_qs, [](const QString&) { return true; }), QString());
}

// Two question frames in one window, with a context that records its messages, look-ups and the
// words the dictionary was asked for.
class QAEditorScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog is recorded and its closing callback dropped, so no test has to answer a
        // message before going on.
        Context.OnMessageDialog = [this](const QString& m, int, TMsgDlgButtons, TCloseDialogProc) { Messages << m; };
        Context.OnSearchEDic = [this](const QString& w, int, bool, bool, bool) {
            LookUps << w;
            return QString();
        };
        // Every word but "wrod" exists, so a test gets a spelling fault by typing exactly that.
        Context.Entry<TQASpellingHooks>().WordExist = [this](const QString& w) {
            Asked << w;
            return w != u"wrod"_qs;
        };
        Window.resize(620, 760);
        First = new TQAGUIQuesControl(&Window, Context);
        Second = new TQAGUIQuesControl(&Window, Context);
        First->SetQuestionIndex(1);
        Second->SetQuestionIndex(2);
        // Set after both frames exist, because Stack reads the height of each and the NewQuestion
        // calls below may already resize the first.
        First->OnContentResize = [this](QObject*) { Stack(); };
        First->OnSpelling = [this](QObject*, const QString& m) { Spelling << m; };
        First->NewQuestion();
        Second->NewQuestion();
        Stack();
        // Clicks are sent to the window's handle and typing needs focus, so the window has to be
        // shown and active before a test starts.
        ASSERT_TRUE(ShowAndActivate(&Window));
        SettleEvents();
    }

    // Runs deletions that are still pending while the window and the context exist; members are
    // destroyed only after this.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void Stack()
    {
        // Each frame keeps the height it chose for its rows and takes its width from the window,
        // so a frame that grows pushes the next one down.
        First->setGeometry(0, 0, Window.width(), First->height());
        Second->setGeometry(0, First->height(), Window.width(), Second->height());
    }

    // The frame's answer rows from the top.
    static std::vector<TQAGUIAnsControl*> Rows(TQAGUIQuesControl* frame)
    {
        // Takes visible direct children and sorts them by position, since the order of children
        // follows creation, not the screen. In a frame that is not shown this finds no rows.
        std::vector<TQAGUIAnsControl*> rows;
        for (QObject* o : frame->children())
            if (auto* r = dynamic_cast<TQAGUIAnsControl*>(o); r && r->isVisible())
                rows.push_back(r);
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return rows;
    }
    template <class T>
    static T* Part(QWidget* owner, const char* name)
    {
        // The search goes through the whole subtree, so a name that each row repeats, such as
        // ckAnswer, needs the row as owner. A part of another type comes back as null.
        return dynamic_cast<T*>(owner->findChild<QWidget*>(QString::fromLatin1(name)));
    }
    void Click(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        // A negative x stands for the middle of the widget.
        if (at.x() < 0)
            at = w->rect().center();
        // Sent to the window at the mapped point, so the click reaches whatever lies there, as a
        // real one would, and a covered or misplaced part fails the test.
        QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {}, w->mapTo(&Window, at));
        SettleEvents();
    }
    TMultilineDibEdit* EditOf(TQAGUIAnsControl* row) { return Part<TMultilineDibEdit>(row, "edContent"); }
    void TypeInto(QWidget* w, const QString& text)
    {
        // The click gives the widget focus and sets the caret near the right edge, behind a short
        // text, before the keys arrive.
        Click(w, QPoint(w->width() - 4, w->height() / 2));
        QTest::keyClicks(w, text);
        SettleEvents();
    }

    // The hooks append to these lists. Members are destroyed in reverse order, so the window goes
    // first with its frames, then the context they refer to, then the lists.
    QStringList Messages, LookUps, Asked, Spelling;
    TScreenContext Context;
    QWidget Window;
    TQAGUIQuesControl* First { nullptr };
    TQAGUIQuesControl* Second { nullptr };
};

TEST_F(QAEditorScreen, RemovingRowsKeepsThreeAndRenumbers)
{
    ASSERT_EQ(Rows(First).size(), 4u);
    for (int i = 0; i < 3; ++i) {
        // The top row is removed each time, so the others have to move up and take new numbers.
        // The first click brings four rows to three; the next two must change nothing.
        Click(Part<TDexButton>(Rows(First).front(), "cmdRemove"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const auto rows = Rows(First);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->Number(), int(i) + 1);
        EXPECT_EQ(Part<TDFCheckbox>(rows[i], "ckAnswer")->Text(), QStringLiteral("Answer %1:").arg(i + 1));
    }
    EXPECT_EQ(First->AnswerCount(), 3);
    // The frame grew back to its rows: the add line stands under the last one.
    EXPECT_GT(Part<QWidget>(First, "AddMore")->y(), rows.back()->geometry().bottom());
}

TEST_F(QAEditorScreen, CheckingAnAnswerUnchecksOnlyItsOwnQuestion)
{
    // The second question is marked first, so that a group shared by both frames would lose this
    // mark on the clicks that follow.
    Click(Part<QWidget>(Rows(Second)[0], "ckAnswer"));
    Click(Part<QWidget>(Rows(First)[0], "ckAnswer"));
    Click(Part<QWidget>(Rows(First)[2], "ckAnswer"));
    EXPECT_FALSE(Rows(First)[0]->IsChecked());
    EXPECT_TRUE(Rows(First)[2]->IsChecked());
    EXPECT_TRUE(Rows(Second)[0]->IsChecked());
    // The answer is counted from 1: the row at index 2 is answer 3.
    EXPECT_EQ(First->GetCorrectAnswer(), 3);
    EXPECT_EQ(Second->GetCorrectAnswer(), 1);
}

TEST_F(QAEditorScreen, EnterMovesToTheNextRowOrAddsOne)
{
    const auto rows = Rows(First);
    TypeInto(EditOf(rows[2]), u"x"_qs);
    QTest::keyClick(EditOf(rows[2]), Qt::Key_Return);
    SettleEvents();
    EXPECT_TRUE(EditOf(rows[3])->hasFocus());
    EXPECT_EQ(rows[2]->Text(), u"x"_qs); // Enter typed no line break
    // This row is the last of four, so Enter has no next row to go to and adds the fifth.
    QTest::keyClick(EditOf(rows[3]), Qt::Key_Return);
    SettleEvents();
    const auto after = Rows(First);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_TRUE(EditOf(after[4])->hasFocus());
    EXPECT_EQ(after[4]->Number(), 5);
}

TEST_F(QAEditorScreen, TypingChecksTheWordBeforeADelimiterOnce)
{
    TypeInto(EditOf(Rows(First)[0]), u"wrod. "_qs);
    // The full stop ends the word and asks for it; the space then finds no word before it. It
    // sends an empty message instead, which takes the earlier one back.
    EXPECT_EQ(Asked, QStringList { u"wrod"_qs });
    EXPECT_EQ(Spelling, (QStringList { u"Chữ ~B\"wrod\" ~Bkhông có trong từ điển!"_qs, QString() }));
    // Quotes turn curly as they are typed; the closing one ends the word.
    Asked.clear();
    TypeInto(EditOf(Rows(First)[1]), u"\"hi\""_qs);
    EXPECT_EQ(Rows(First)[1]->Text(), u"\u201Chi\u201D"_qs);
    EXPECT_EQ(Asked, QStringList { u"hi"_qs });
    // Leaving the edit checks its last word.
    TypeInto(EditOf(Rows(First)[2]), u"a wrod"_qs);
    // Typing the space already asked for "a"; clearing here leaves just what the loss of focus
    // asks.
    Asked.clear();
    Click(EditOf(Rows(First)[3]));
    EXPECT_EQ(Asked, QStringList { u"wrod"_qs });
    EXPECT_EQ(Spelling.last(), u"Chữ ~B\"wrod\" ~Bkhông có trong từ điển!"_qs);
}

TEST_F(QAEditorScreen, QuestionMarksWordsTheDictionaryLacks)
{
    auto* doc = Part<TFormatEditor>(First, "docQuestion");
    TypeInto(doc, u"a wrod is "_qs);
    EXPECT_EQ(Asked, (QStringList { u"a"_qs, u"wrod"_qs, u"is"_qs }));
    const std::uint8_t* formats = doc->GetFormatBuffer();
    const auto marked = [&](int i) { return (formats[i] & 0x80) != 0; };
    EXPECT_FALSE(marked(0));
    // In "a wrod is " the faulty word takes the positions 2 to 5, and 7 is the i of the next word.
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(marked(i)) << i;
    EXPECT_FALSE(marked(7));
}

TEST_F(QAEditorScreen, DoubleClickLooksUpOneToThirtyCharacters)
{
    TMultilineDibEdit* edit = EditOf(Rows(First)[0]);
    const QPoint at = edit->mapTo(&Window, QPoint(12, edit->height() / 2));
    // Both lengths are selected by the double click, but 31 characters are too many to look up. As
    // 31 comes first, the list must hold the 30 alone.
    for (int n : { 31, 30 }) {
        edit->SetText(QString(n, u'a'));
        QTest::mouseDClick(Window.windowHandle(), Qt::LeftButton, {}, at);
        SettleEvents();
        EXPECT_EQ(edit->SelText().size(), n);
    }
    EXPECT_EQ(LookUps, QStringList { QString(30, u'a') });
    // The question editor looks up the same way.
    auto* doc = Part<TFormatEditor>(First, "docQuestion");
    First->SetDataText(u"Whose"_qs, QString(), 0);
    SettleEvents();
    QTest::mouseDClick(Window.windowHandle(), Qt::LeftButton, {}, doc->mapTo(&Window, QPoint(14, 12)));
    SettleEvents();
    // value gives an empty string when the look-up did not happen, so the test fails here rather
    // than reading past the list.
    EXPECT_EQ(LookUps.value(1), u"Whose"_qs);
}

TEST_F(QAEditorScreen, FieldMarkIsRefusedWhereverItComesFrom)
{
    TMultilineDibEdit* edit = EditOf(Rows(First)[0]);
    TypeInto(edit, u"a\\b"_qs);
    // The refused character is left out and the typing goes on around it, with one message for
    // each refusal.
    EXPECT_EQ(Rows(First)[0]->Text(), u"ab"_qs);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QAFieldMarkMessage());
    QApplication::clipboard()->setText(u"c\\d"_qs);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    SettleEvents();
    // The paste is not refused as a whole: its c and d follow the "ab" typed before, and the
    // message count goes up by one.
    EXPECT_EQ(Rows(First)[0]->Text(), u"abcd"_qs);
    EXPECT_EQ(Messages.size(), 2);
    auto* doc = Part<TFormatEditor>(First, "docQuestion");
    TypeInto(doc, u"Why\\?"_qs);
    EXPECT_EQ(doc->GetTextContent(), u"Why?"_qs);
    EXPECT_EQ(Messages.size(), 3);
}

TEST_F(QAEditorScreen, EntryReadsAndWritesBack)
{
    // This frame is never shown, so its rows are counted with AnswerCount; the window owns it and
    // deletes it.
    auto* frame = new TQAGUIQuesControl(&Window, Context);
    frame->SetDataText(u"Pick the ~Bbold~B one"_qs, u"a\r\n\r\n b \nc"_qs, 2);
    EXPECT_EQ(frame->AnswerCount(), 3);
    EXPECT_EQ(frame->GetDataText(), u"Pick the ~Bbold~B one\\2\\\r\na\r\nb\r\nc\\"_qs);
    EXPECT_TRUE(frame->IsValidQuestion());
    EXPECT_TRUE(frame->IsValidAnswers());
    // A number past the rows checks none.
    auto* other = new TQAGUIQuesControl(&Window, Context);
    other->SetDataText(u"Q"_qs, u"a"_qs, 4);
    EXPECT_EQ(other->GetCorrectAnswer(), 0);
    EXPECT_TRUE(other->GetDataText().contains(u"\\0\\"_qs));
    // One line imported: the question and three empty rows.
    other->ImportFromText(u"Only a question"_qs);
    EXPECT_EQ(other->AnswerCount(), 3);
    EXPECT_FALSE(other->IsValidAnswers());
    // The three empty rows are still written: one line break follows the number's field and two
    // stand between the rows.
    EXPECT_EQ(other->GetDataText(), u"Only a question\\0\\\r\n\r\n\r\n\\"_qs);
    EXPECT_FALSE(First->IsValidQuestion());
}

TEST_F(QAEditorScreen, StyleButtonsToggleAndFollowTheCaret)
{
    auto* doc = Part<TFormatEditor>(First, "docQuestion");
    auto* bold = Part<TDexButton>(First, "cmdBold");
    TypeInto(doc, u"a"_qs);
    Click(bold);
    EXPECT_TRUE(bold->IsPressed());
    QTest::keyClicks(doc, u"b"_qs);
    SettleEvents();
    // The content comes back as markup, with the bold code before the first character typed after
    // the click.
    EXPECT_EQ(doc->GetTextContent(), u"a~Bb"_qs);
    // Home and Right put the caret behind the plain "a", so the button has to follow the style
    // there and come up.
    QTest::keyClick(doc, Qt::Key_Home);
    QTest::keyClick(doc, Qt::Key_Right);
    SettleEvents();
    EXPECT_FALSE(bold->IsPressed());
}

TEST_F(QAEditorScreen, Shots)
{
    // Frames as the library editor makes them, with the pack's check images.
    TTestProgram program(DemoData());
    const std::unique_ptr<TOrvResourceFile> pack = program.Module().OpenResourceFile();
    ASSERT_TRUE(pack);
    auto* checks = new TDEXImage(&Window);
    checks->SetScale(2);
    const std::unique_ptr<TDibObject> radios = pack->GetDibObject(223);
    checks->AssignDib(radios.get());
    // The frames from SetUp have no check images. The new ones also lack the resize hook, so Stack
    // is called by hand after each change of size.
    delete First;
    delete Second;
    First = new TQAGUIQuesControl(&Window, Context);
    Second = new TQAGUIQuesControl(&Window, Context);
    for (TQAGUIQuesControl* f : { First, Second })
        f->SetImages(checks, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    First->SetQuestionIndex(1);
    Second->SetQuestionIndex(2);
    First->ImportFromText(
        u"Choose the word that is ~Bspelled~B right for the blank in this rather long sentence.\nreceive\nrecieve\nrecive"_qs);
    First->SetCanRemove(true);
    Second->NewQuestion();
    // A child added to a window that is already visible stays hidden until it is shown.
    First->show();
    Second->show();
    Stack();
    SettleEvents();
    Click(Part<QWidget>(Rows(First)[0], "ckAnswer"));
    const QString scale = QString::number(ExpectedScale());
    for (int w : { 620, 360 }) {
        Window.resize(w, 760);
        Stack();
        SettleEvents();
        const QImage shot = Window.grab().toImage();
        SaveShot(shot, QStringLiteral("qa-editor-%1-x%2").arg(w).arg(scale));
        // Every part lies inside its frame, and the buttons and captions carry ink.
        for (TQAGUIQuesControl* f : { First, Second }) {
            for (QWidget* part : f->findChildren<QWidget*>()) {
                // Limited to direct children, because geometry is given in the parent's
                // coordinates and can be compared with the frame's rectangle just for them.
                if (part->isVisible() && part->parentWidget() == f) {
                    EXPECT_TRUE(f->rect().contains(part->geometry())) << part->objectName().toStdString() << " at " << w;
                }
            }
        }
        for (const char* name : { "cmdBold", "cmdItalic", "cmdUnderline", "cmdImport", "cmdRemove" }) {
            QWidget* b = Part<QWidget>(First, name);
            // The picture is of the whole window, so the button's place is mapped to window
            // coordinates.
            const QRect r(b->mapTo(&Window, QPoint(0, 0)), b->size());
            EXPECT_GT(InkIn(shot, r, theme::exams::QAEditorGround.Q()), 4) << name;
        }
        // The checked glyph differs from the unchecked one beside it.
        QWidget* on = Part<QWidget>(Rows(First)[0], "ckAnswer");
        QWidget* off = Part<QWidget>(Rows(First)[1], "ckAnswer");
        // The captions differ by their number, so the comparison is cut to the left 20 units,
        // where the glyph is. The grabbed image is in device pixels, hence the factor of the
        // scale.
        EXPECT_NE(on->grab().toImage().copy(0, 0, 20 * int(ExpectedScale()), on->height() * int(ExpectedScale())),
            off->grab().toImage().copy(0, 0, 20 * int(ExpectedScale()), off->height() * int(ExpectedScale())));
    }
}

} // namespace
