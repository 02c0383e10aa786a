// Every road into an edit box's text (typing, pasting, input-method commits and compositions, the
// on-screen keyboard, SetText and Replace) against one table of filters, length limits and
// selections, for both boxes: each road keeps its own rules, shortens what it inserts and never
// the text already there, never parts a CR LF pair, raises its change once and leaves the text
// service holding the box's text.
#include "controls/DibEdit.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OnScreenKeyboard.h"

#include "DibEditTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

using namespace dibedit_test;

enum class Box { Single, Multi };
enum class Road { Typing, Paste, Commit, Compose, Keyboard, SetText, Replace };

struct Case {
    const char* name;
    Box box;
    Road road;
    QString text;
    int caret;
    int selLength; // selected from the caret on
    QString filter;
    int maxLength;
    QString input;
    QString expected;
    int caretAfter;
};

class DibEditPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(400, 200);
        Single = new TDibEdit(&Form);
        Single->SetBounds(10, 10, 200, 25);
        UseFixedFont(*Single);
        Multi = new TMultilineDibEdit(&Form);
        Multi->SetBounds(10, 50, 200, 75);
        QFont f(kFace);
        f.setPointSizeF(12);
        Multi->SetFont(f);
        Multi->SetUseDibFont(true);
        for (TDibEditBase* box : { static_cast<TDibEditBase*>(Single), static_cast<TDibEditBase*>(Multi) })
            box->OnChange = [this](TControl*) { ++Changes; };
        ASSERT_TRUE(ShowAndActivate(&Form));
    }

    TDibEditBase* Prepare(const Case& c)
    {
        TDibEditBase* box = c.box == Box::Single ? static_cast<TDibEditBase*>(Single) : Multi;
        box->setFocus();
        box->SetFilterChar(QString());
        box->SetMaxLength(0);
        box->SetText(c.text);
        box->SetFilterChar(c.filter);
        box->SetMaxLength(c.maxLength);
        box->SetSelStart(c.caret);
        if (c.selLength > 0)
            box->SetSelLength(c.selLength);
        Changes = 0;
        return box;
    }

    // A key of a keyboard layout beyond ASCII, which QTest cannot name.
    static void TypeKeyEvent(QWidget* w, QChar ch)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
    }

    static void SendInputMethod(QWidget* w, const QString& preedit, const QString& commit)
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(w, &event);
    }

    void Take(TDibEditBase* box, const Case& c)
    {
        switch (c.road) {
        case Road::Typing:
            for (QChar ch : c.input) {
                if (ch == QChar('\r'))
                    QTest::keyClick(box, Qt::Key_Return);
                else if (ch.unicode() < 128)
                    QTest::keyClicks(box, QString(ch));
                else
                    TypeKeyEvent(box, ch);
            }
            break;
        case Road::Paste:
            QApplication::clipboard()->setText(c.input);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Road::Commit:
            SendInputMethod(box, QString(), c.input);
            break;
        case Road::Compose:
            // The composition grows letter by letter, then is committed whole.
            for (int i = 1; i <= c.input.size(); ++i)
                SendInputMethod(box, c.input.left(i), QString());
            SendInputMethod(box, QString(), c.input);
            break;
        case Road::Keyboard:
            for (QChar ch : c.input)
                Keyboard.TypeKey(ch == QChar(8) ? 8 : 0, ch, false);
            break;
        case Road::SetText:
            box->SetText(c.input);
            break;
        case Road::Replace:
            box->Replace(c.caret, c.selLength, c.input);
            break;
        }
    }

    TFixedFont Font; // first: outlives the form
    QWidget Form;
    TDibEdit* Single { nullptr };
    TMultilineDibEdit* Multi { nullptr };
    TOrvKeyboardControl Keyboard;
    int Changes { 0 };
};

const QString kDigits = QStringLiteral("0123456789");
const QString kBreak = QStringLiteral("\r\n");

TEST_F(DibEditPaths, EveryRoadKeepsItsRulesAndCutsOnlyWhatItInserts)
{
    const Case cases[] = {
        // A full box takes nothing more, whatever the road.
        { "typing into a full box", Box::Single, Road::Typing, "abc", 0, 0, {}, 3, "x", "abc", 0 },
        { "a keyboard key into a full box", Box::Single, Road::Keyboard, "abc", 0, 0, {}, 3, "x", "abc", 0 },
        { "a commit into a full box", Box::Single, Road::Commit, "abc", 0, 0, {}, 3, "x", "abc", 0 },
        { "a composition into a full box", Box::Single, Road::Compose, "abc", 0, 0, {}, 3, "xy", "abc", 0 },
        { "a paste into a full box", Box::Single, Road::Paste, "abc", 3, 0, {}, 3, "xyz", "abc", 3 },
        // A selection makes room, and what replaces it is cut to the room.
        { "typing over a selection", Box::Single, Road::Typing, "abc", 0, 3, {}, 3, "x", "x", 1 },
        { "a paste over a selection", Box::Single, Road::Paste, "abc", 1, 1, {}, 3, "xyz", "axc", 2 },
        { "a keyboard key over a selection", Box::Single, Road::Keyboard, "abc", 1, 2, {}, 3, "x", "ax", 2 },
        { "a commit over a selection", Box::Single, Road::Commit, "abc", 0, 2, {}, 3, "xyz", "xyc", 2 },
        { "a long commit is cut", Box::Single, Road::Commit, "ab", 1, 0, {}, 4, "xyz", "axyb", 3 },
        // The filter: the text keeps only allowed characters, the rest of the insertion goes.
        { "typing a letter into digits", Box::Single, Road::Typing, "12", 2, 0, kDigits, 0, "a3", "123", 3 },
        { "a keyboard letter into digits", Box::Single, Road::Keyboard, "12", 2, 0, kDigits, 0, "a3", "123", 3 },
        { "a paste into digits", Box::Single, Road::Paste, "12", 2, 0, kDigits, 0, "1a2", "1212", 4 },
        { "a composition into digits", Box::Single, Road::Compose, "12", 1, 0, kDigits, 0, "a", "12", 1 },
        { "a commit with a letter into digits", Box::Single, Road::Commit, "12", 1, 0, kDigits, 0, "3a4", "1342", 3 },
        { "a composed commit with a letter into digits", Box::Single, Road::Compose, "", 0, 0, kDigits, 0, "3a4", "34",
            2 },
        { "set text into digits", Box::Single, Road::SetText, "", 0, 0, kDigits, 3, "1a2b3c4", "123", 3 },
        { "replace takes its text as given", Box::Single, Road::Replace, "12", 0, 1, kDigits, 2, "zz", "zz2", 3 },
        // The multi-line box: line breaks survive the filter of what arrives through the service.
        { "a commit of a digit beside line breaks", Box::Multi, Road::Commit, "12\r\n34", 6, 0, kDigits, 0, "5",
            "12\r\n345", 7 },
        { "a commit with a letter beside line breaks", Box::Multi, Road::Commit, "12\r\n34", 6, 0, kDigits, 0, "3a4",
            "12\r\n3434", 8 },
        { "a keyboard digit beside line breaks", Box::Multi, Road::Keyboard, "12\r\n34", 6, 0, kDigits, 0, "5",
            "12\r\n345", 7 },
        { "a keyboard letter beside line breaks", Box::Multi, Road::Keyboard, "12\r\n34", 6, 0, kDigits, 0, "x",
            "12\r\n34", 6 },
        { "a paste is not filtered", Box::Multi, Road::Paste, "12", 2, 0, kDigits, 0, "a1", "12a1", 4 },
        { "Return is filtered out", Box::Multi, Road::Typing, "12", 2, 0, kDigits, 0, "\r3", "123", 3 },
        // MaxLength cuts the insertion, never the text behind the caret, never half a break.
        { "a commit before a line break", Box::Multi, Road::Commit, "ab\r\ncd", 2, 0, {}, 8, "efg", "abef\r\ncd",
            4 },
        { "a composition before a line break", Box::Multi, Road::Compose, "ab\r\ncd", 2, 0, {}, 8, "efg",
            "abef\r\ncd", 4 },
        { "a paste cut before its CR", Box::Multi, Road::Paste, "ab\r\ncd", 2, 0, {}, 8, "x\r\ny", "abx\r\ncd", 3 },
        { "typing is not limited here", Box::Multi, Road::Typing, "abc", 3, 0, {}, 3, "d", "abcd", 4 },
        { "set text is taken as given", Box::Multi, Road::SetText, "", 0, 0, kDigits, 3, "ab\r\ncd", "ab\r\ncd", 6 },
        // Deleting never leaves half a line break.
        { "keyboard Backspace after a line break", Box::Multi, Road::Keyboard, "ab\r\ncd", 4, 0, {}, 0,
            QString(QChar(8)), "abcd", 2 },
        { "Backspace after a line break", Box::Multi, Road::Typing, "ab\r\ncd", 4, 0, {}, 0, QString(QChar(8)),
            "abcd", 2 },
        { "a keyboard key over a selection with a break", Box::Multi, Road::Keyboard, "ab\r\ncd", 1, 2, {}, 0, "x",
            "axcd", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDibEditBase* box = Prepare(c);
        Take(box, c);
        EXPECT_EQ(box->Text(), c.expected);
        EXPECT_EQ(box->CaretPosition(), c.caretAfter);
        EXPECT_EQ(box->GetTextService()->Text(), box->Text()) << "the service holds the box's text";
        const bool changed = c.expected != c.text || (c.road == Road::SetText && c.box == Box::Multi);
        if (c.road == Road::Replace)
            EXPECT_EQ(Changes, 0) << "Replace raises no change";
        else if (c.road != Road::Compose && c.road != Road::Typing && c.road != Road::Keyboard)
            EXPECT_EQ(Changes, changed ? 1 : 0);
        else if (!changed)
            EXPECT_EQ(Changes, 0);
    }
}

TEST_F(DibEditPaths, CaseFollowsTheRoad)
{
    Single->setFocus();
    Single->SetCharCase(TEditCharCase::Upper);
    const struct {
        const char* name;
        Road road;
        QString input;
        QString expected;
    } cases[] = {
        { "typed letters", Road::Typing, QStringLiteral("ắb"), QStringLiteral("ẮB") },
        { "keyboard letters", Road::Keyboard, QStringLiteral("ắb"), QStringLiteral("ẮB") },
        { "committed letters", Road::Commit, QStringLiteral("ắb"), QStringLiteral("ẮB") },
        { "a paste keeps its case", Road::Paste, QStringLiteral("ắb"), QStringLiteral("ắb") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Single->SetText(QString());
        Case row { c.name, Box::Single, c.road, {}, 0, 0, {}, 0, c.input, c.expected, 2 };
        Take(Single, row);
        EXPECT_EQ(Single->Text(), c.expected);
    }
}

TEST_F(DibEditPaths, ACompositionIsMarkedAndACancelGivesBackWhatItReplaced)
{
    Single->setFocus();
    Single->SetText(QStringLiteral("ab"));
    Single->SelectAll();
    SendInputMethod(Single, QStringLiteral("m"), QString());
    SendInputMethod(Single, QStringLiteral("mễ"), QString());
    EXPECT_EQ(Single->Text(), QStringLiteral("mễ"));
    EXPECT_EQ(Single->Preedit(), QPoint(0, 2));
    EXPECT_EQ(Single->CaretPosition(), 2) << "the caret follows the composition";
    EXPECT_EQ(Single->GetTextService()->Text(), QString()) << "the service keeps the composition apart";

    // Cancelled: the selected text comes back, selected.
    SendInputMethod(Single, QString(), QString());
    EXPECT_EQ(Single->Text(), QStringLiteral("ab"));
    EXPECT_EQ(Single->Preedit(), QPoint(-1, 0));
    EXPECT_TRUE(Single->Selecting());
    EXPECT_EQ(Single->SelLength(), 2);

    // Committed: the composition's place takes the commit.
    SendInputMethod(Single, QStringLiteral("v"), QString());
    SendInputMethod(Single, QString(), QStringLiteral("việt"));
    EXPECT_EQ(Single->Text(), QStringLiteral("việt"));
    EXPECT_EQ(Single->Preedit(), QPoint(-1, 0));
    EXPECT_EQ(Single->GetTextService()->Text(), QStringLiteral("việt"));
}

TEST(EditDiff, PutsTheInsertionAtTheCaretAmongEqualCharacters)
{
    const struct {
        const char* name;
        QString before;
        QString after;
        int caret;
        int start;
        int removed;
        QString inserted;
    } cases[] = {
        { "typed at the end", "ab", "abc", 3, 2, 0, "c" },
        { "typed among equal letters", "aa", "aaa", 1, 0, 0, "a" },
        { "deleted among equal letters", "aab", "ab", 1, 1, 1, "" },
        { "a letter replaced", QStringLiteral("via"), QStringLiteral("vià"), 3, 2, 1, QStringLiteral("à") },
        { "nothing changed", "ab", "ab", 1, 1, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TEditDiff d = EditDiff(c.before, c.after, c.caret);
        EXPECT_EQ(d.Start, c.start);
        EXPECT_EQ(d.Removed, c.removed);
        EXPECT_EQ(d.Inserted, c.inserted);
    }
}

} // namespace
