// Every road by which text reaches the editor's document, the caret and scrolling, and the
// pointer: presses, drags, double clicks and the selection handles.
#include "FormatEditorTestSupport.h"

#include "controls/KeyboardMessage.h"
#include "controls/OnScreenKeyboard.h"
#include "controls/SelectionControl.h"
#include "platform/ui/MessageManager.h"
#include "richtext/engine/EditorProcessor.h"

#include <QInputMethodEvent>
#include <QScrollBar>

using namespace editor_core_test;

namespace {

// Gives n + 1 lines, not n: the closing "end" has no break after it, so ManyLines(40) lays out 41
// lines, numbered 0 to 40.
QString ManyLines(int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    return text + u"end"_qs;
}

// Sends the wheel event straight to the widget, so its handler has run by the time this returns.
// The delta goes in as the angle, with the pixel delta left empty; a negative delta scrolls
// towards the end of the document.
void Wheel(QWidget* w, QPoint at, int delta)
{
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), {}, QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase,
        false);
    QApplication::sendEvent(w, &e);
}

// Delivers finished input-method text. replaceFrom counts from the caret, so (-1, 1) takes out the
// one character before it before the text goes in. The event carries no preedit string, which also
// ends a composition that was showing.
void Commit(QWidget* w, const QString& s, int replaceFrom = 0, int replaceLength = 0)
{
    QInputMethodEvent e;
    e.setCommitString(s, replaceFrom, replaceLength);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(FormatEditorCore, EveryRoadChangesTheTextThroughOneEntry)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
        QString after;
        std::uint32_t caret;
    };
    // Declared before the cases because their lambdas hold it by reference. It is never handed the
    // editor here; its edits have to find their own way there, and the refusal checks at the end
    // use the same keyboard.
    TOrvKeyboardControl keyboard;
    // Each case starts from "abcd" with the caret at 2. The code case replaces 1 to 3, "bc", by
    // two dashes: "a--d", caret 1 + 2 = 3. The whole commit adds ten characters: caret 2 + 10 =
    // 12. In the tone case the flag true makes the new letter replace the "b" before the caret, so
    // the caret stays at 2.
    const Case cases[] = {
        { "a key", [this] { Type(u"x"_qs); }, u"abxcd"_qs, 3 },
        { "an input-method commit, whole", [this] { Commit(Ed, u"Tiếng Việt"_qs); },
            u"abTiếng Việtcd"_qs, 12 },
        { "a commit replacing the letter before it", [this] { Commit(Ed, u"ế"_qs, -1, 1); },
            u"aếcd"_qs, 2 },
        { "the on-screen keyboard", [&] { keyboard.TypeKey(0, QChar(u'ư'), false); },
            u"abưcd"_qs, 3 },
        { "the on-screen keyboard's tone replacing a letter",
            [&] { keyboard.TypeKey(0, QChar(u'ầ'), true); }, u"aầcd"_qs, 2 },
        { "the on-screen keyboard's backspace", [&] { keyboard.KeyPressed(QString(QChar(8))); },
            u"acd"_qs, 1 },
        { "code", [this] { Ed->ReplaceRange(1, 3, u"--"_qs, -1, TEditorEditPath::Code); },
            u"a--d"_qs, 3 },
        { "a terminator in the text is dropped",
            [this] { Ed->ReplaceRange(2, 2, QStringView(u"x\0y", 3), -1, TEditorEditPath::Clipboard); },
            u"abxycd"_qs, 4 },
        { "TypeText with a selection", [this] {
              // The selection covers the whole text, so "new" replaces all four letters instead of
              // going in at the caret, which ends at 3.
              Ed->Engine().SetSelText(0, 4);
              Ed->TypeText(u"new"_qs, -1);
          }, u"new"_qs, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(u"abcd"_qs, 2);
        int changes = 0;
        // Set only after Lay, so that laying the text is not counted and the total belongs to the
        // edit alone.
        Ed->OnChanged = [&](QObject*) { ++changes; };
        c.edit();
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(changes, 1) << "one change reported";
        EXPECT_FALSE(Ed->Engine().eiSelecting());
        // The service's copy follows the document.
        EXPECT_EQ(Ed->GetTextService()->Text(), c.after);
        EXPECT_EQ(Ed->GetTextService()->CaretPosition().x(), int(c.caret));
        // The line layout is taken as the edit left it, before Refresh lays the document out anew.
        // The two must match: an edit that updates only part of the lines has to arrive at the
        // result of a full layout.
        const std::string incremental = Lines();
        Ed->Refresh();
        EXPECT_EQ(incremental, Lines());
        // The handler refers to the counter of this pass of the loop, so it must be gone before
        // the counter is.
        Ed->OnChanged = nullptr;
    }
    // A document that may not be changed refuses every road.
    Lay(u"abcd"_qs, 2);
    Ed->SetCanModify(false);
    Commit(Ed, u"x"_qs);
    keyboard.TypeKey(0, QChar(u'y'), false);
    // A refused ReplaceRange returns 0, which is how a caller in code learns that nothing went in.
    EXPECT_EQ(Ed->ReplaceRange(0, 1, u"z"_qs, -1, TEditorEditPath::Code), 0u);
    EXPECT_EQ(Text(), u"abcd");
    EXPECT_EQ(Ed->GetTextService()->Text(), u"abcd") << "the refused keyboard edit is taken back";
}

TEST_F(FormatEditorCore, ThePreeditShowsAtTheCaretAndTheInputMethodKnowsTheCaret)
{
    Lay(u"ab"_qs, 1);
    const QImage before = Ed->grab().toImage();
    // Only a preedit string and no commit string, so this is a composition still under way: it may
    // be drawn but must not enter the document.
    QInputMethodEvent preedit(u"Việ"_qs, {});
    QApplication::sendEvent(Ed, &preedit);
    EXPECT_EQ(Ed->PreeditText(), u"Việ");
    EXPECT_EQ(Text(), u"ab") << "a composition is not yet text";
    const QImage during = Ed->grab().toImage();
    EXPECT_NE(before, during);
    const QRectF caret = Ed->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    // The caret is at index 1, one glyph right of the left margin. The rectangle given to the
    // input method stays there and does not move along with the three preedit letters.
    EXPECT_NEAR(caret.left(), kLeft + kGlyph, 1);
    EXPECT_EQ(Ed->inputMethodQuery(Qt::ImSurroundingText).toString(), u"ab");
    EXPECT_EQ(Ed->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
    // One event does two things: its commit text goes in at index 1, between "a" and "b", and its
    // empty preedit clears the composition.
    Commit(Ed, u"Việt"_qs);
    EXPECT_EQ(Text(), u"aViệtb");
    EXPECT_TRUE(Ed->PreeditText().isEmpty());
}

TEST_F(FormatEditorCore, TheWheelScrolls16PixelsUpToTheLargestOffset)
{
    Lay(ManyLines(40), 0);
    // 100 high: a document of 41 lines scrolls until 84 pixels of its bottom remain.
    EXPECT_EQ(Ed->MaxVScroll(), 41 * kLine - 84);
    Wheel(Ed, At(1), -120);
    EXPECT_EQ(Ed->Origin().y(), 16);
    // Far past the end, to show that ScrollTo holds the offset to the largest one and that the
    // scrollbar follows the clamped value, not the requested one.
    Ed->ScrollTo(100000);
    EXPECT_EQ(Ed->Origin().y(), Ed->MaxVScroll());
    EXPECT_EQ(Ed->VScrollbar()->value(), Ed->MaxVScroll());
    // A short document does not scroll.
    Lay(u"short"_qs, 0);
    // Starts from the top so that the wheel below is what is tested. The largest offset may be
    // negative for a short text, yet the origin must stay at 0.
    Ed->ScrollTo(0);
    EXPECT_LE(Ed->MaxVScroll(), 0);
    Wheel(Ed, At(1), -120);
    EXPECT_EQ(Ed->Origin().y(), 0);
    EXPECT_EQ(Ed->Engine().Lines().TopLine(), 0);
}

TEST_F(FormatEditorCore, TheCaretLineIsKeptInViewAndAboveTheOnScreenKeyboard)
{
    Lay(ManyLines(40), 0);
    // Onto a line below the view: its bottom comes to the middle.
    Ed->SetCaretIndex(int(Ed->Engine().Lines().At(10)));
    EXPECT_EQ(Ed->Origin().y(), 11 * kLine - 50);
    // Onto a line above: it becomes the top line.
    Ed->SetCaretIndex(int(Ed->Engine().Lines().At(1)));
    EXPECT_EQ(Ed->Engine().Lines().TopLine(), 1);
    EXPECT_EQ(Ed->Origin().y(), kLine);

    // The keyboard covers the lower half: a caret on a covered line scrolls above it.
    Ed->ScrollTo(0);
    Ed->SetCaretIndex(int(Ed->Engine().Lines().At(0)));
    // The keyboard message carries screen coordinates, so the view's bottom edge is mapped to the
    // screen first. A keyboard whose top is 50 pixels above that edge covers the lower half.
    const QPoint bottom = Ed->mapToGlobal(QPoint(0, 100));
    TMessageManager::DefaultManager().SendMessage(nullptr, TOrvKeyboardMessage(true, QRect(0, bottom.y() - 50, 400, 300)));
    // The overlap is 4 pixels more than the 50 that are covered, which leaves 100 - 54 = 46 pixels
    // for the caret line.
    EXPECT_EQ(Ed->VKOverlapHeight(), 54);
    Ed->SetCaretIndex(int(Ed->Engine().Lines().At(3)));
    const double caretBottom = Ed->Caret().Pos().y() + Ed->Caret().Size().height();
    EXPECT_LE(caretBottom, 100 - 54);
    TMessageManager::DefaultManager().SendMessage(nullptr, TOrvKeyboardMessage(false, QRect()));
    EXPECT_EQ(Ed->VKOverlapHeight(), 0);
}

TEST_F(FormatEditorCore, PointsBelowTheTextGiveTheCaretOrNothing)
{
    Lay(u"abc\r\ndef"_qs, 2);
    int line = 0;
    // Both calls take the same point below the last line. IndexAtPoint falls back on the caret,
    // here 2, while IndexAtPointEx answers -1, so only the latter tells a caller that no text was
    // hit.
    EXPECT_EQ(Ed->IndexAtPoint(At(1).x(), 90), 2);
    EXPECT_EQ(Ed->IndexAtPointEx(At(1).x(), 90, line), -1);
    // The second line starts at index 5, after "abc" and the two characters of the break, so
    // column 1 on it is index 6.
    EXPECT_EQ(Ed->IndexAtPointEx(At(1).x(), At(1, 1).y(), line), 6);
    EXPECT_EQ(line, 1);
}

TEST_F(FormatEditorCore, ResizingRewrapsAndKeepsTheCaretIndex)
{
    Lay(u"aaaa bbbb cccc dddd eeee"_qs, 17);
    ASSERT_EQ(Ed->Engine().Lines().Count(), 2);
    Ed->SetBounds(0, 0, 76, 100);
    EXPECT_GT(Ed->Engine().Lines().Count(), 2);
    EXPECT_EQ(Caret(), 17u);
    // Index 17 lies in "dddd". The index survives the narrower width but its line need not, so the
    // current line must be worked out again from the new layout.
    EXPECT_EQ(Ed->Engine().CurrentLine(), Ed->Engine().Lines().GetLinePos(17));
}

TEST_F(FormatEditorCore, DragsPanSelectOrDoNothing)
{
    struct Case {
        const char* name;
        QPoint to;
        bool selects;
        bool pans;
    };
    // The offsets are from the press. The last two cases fix the threshold: (3, 3) is too short on
    // both axes, and (40, 2) is long on one but still does nothing, so distance along a single
    // axis is not enough.
    const Case cases[] = {
        { "mostly vertical pans", QPoint(12, -40), false, true },
        { "mostly horizontal selects", QPoint(30, 5), true, false },
        { "three pixels does neither", QPoint(3, 3), false, false },
        { "far on one axis only does neither", QPoint(40, 2), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(ManyLines(40), 0);
        // Scrolled to the middle of the document, so that a pan has room to move and is not
        // stopped by either end.
        Ed->ScrollTo(14 * kLine);
        const int origin = Ed->Origin().y();
        const QPoint from = At(1, 2);
        TClock::Advance(1000);
        QTest::mousePress(Ed, Qt::LeftButton, {}, from);
        QTest::mouseMove(Ed, from + c.to / 2);
        QTest::mouseMove(Ed, from + c.to);
        // Read while the button is still down, since panning is a state of the drag; the selection
        // is checked after the release.
        EXPECT_EQ(Ed->Panning(), c.pans);
        QTest::mouseRelease(Ed, Qt::LeftButton, {}, from + c.to);
        EXPECT_EQ(Ed->Engine().eiSelecting(), c.selects);
        // The text follows the pointer: dragging up by 40 gives to.y() = -40 and raises the origin
        // by 40.
        if (c.pans)
            EXPECT_EQ(Ed->Origin().y(), origin - c.to.y());
        else
            EXPECT_EQ(Ed->Origin().y(), origin);
    }
}

TEST_F(FormatEditorCore, ATapPlacesTheCaretAndALongPressSelects)
{
    Lay(u"one two three"_qs, 0);
    TClock::Advance(1000);
    QTest::mousePress(Ed, Qt::LeftButton, {}, At(5));
    QTest::mouseRelease(Ed, Qt::LeftButton, {}, At(5));
    EXPECT_EQ(Caret(), 0u) << "the tap waits for its timer";
    // Time is manual here, so the waiting tap is carried out by this step and not by the release.
    TClock::Advance(20);
    EXPECT_EQ(Caret(), 5u);

    TClock::Advance(1000);
    QTest::mousePress(Ed, Qt::LeftButton, {}, At(4));
    // The pointer rests at index 4 while the time passes. That makes it a long press, so the move
    // to 6 extends a selection from 4 instead of panning.
    TClock::Advance(700);
    QTest::mouseMove(Ed, At(6));
    QTest::mouseRelease(Ed, Qt::LeftButton, {}, At(6));
    EXPECT_TRUE(Ed->Engine().eiSelecting());
    EXPECT_EQ(Ed->Engine().SelectionLow(), 4u);
    EXPECT_EQ(Ed->Engine().SelectionHigh(), 6u);
}

TEST_F(FormatEditorCore, ADoubleClickSelectsTheWord)
{
    Lay(u"one two three"_qs, 0);
    int clicks = 0;
    Ed->OnTextClick = [&](QObject*) { ++clicks; };
    TClock::Advance(1000);
    QTest::mouseDClick(Ed, Qt::LeftButton, {}, At(5));
    EXPECT_TRUE(Ed->Engine().eiSelecting());
    // Index 5 is the "w" of "two". The selection runs from 4 up to but not including 7, the blank
    // after the word.
    EXPECT_EQ(Ed->Engine().SelectionLow(), 4u);
    EXPECT_EQ(Ed->Engine().SelectionHigh(), 7u) << "its last letter included";
    EXPECT_EQ(clicks, 1);
    // Longer than the 20 that lets a single tap place the caret, so a tap left over from the
    // double click would have acted by now.
    TClock::Advance(50);
    EXPECT_TRUE(Ed->Engine().eiSelecting()) << "the pending tap does not drop it";
    // Past the end of the text only the caret moves.
    Ed->Engine().SetSelText(0, 0);
    TClock::Advance(1000);
    // The text has 13 characters, so column 14 is beyond it: no word is selected, OnTextClick
    // stays silent and the caret goes to the end.
    QTest::mouseDClick(Ed, Qt::LeftButton, {}, At(14));
    EXPECT_FALSE(Ed->Engine().eiSelecting());
    EXPECT_EQ(Caret(), 13u);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormatEditorCore, TheHandlesCannotPassEachOther)
{
    Lay(u"one two three"_qs, 0);
    Ed->Engine().SetSelText(4, 7);
    Ed->UpdateSelectors();
    TSelectionControl* start = Ed->StartSelector();
    TSelectionControl* end = Ed->EndSelector();
    ASSERT_TRUE(start->isVisible());
    ASSERT_TRUE(end->isVisible());
    EXPECT_LT(start->BoundsRect().center().x(), end->BoundsRect().center().x());
    // The start handle dragged far past the end keeps one character selected.
    start->SetPosition(QPointF(At(12).x() - start->Width() / 2, start->Position().y()));
    Ed->StartSelectorMoved();
    EXPECT_EQ(Ed->Engine().eiSelStart(), 6u);
    EXPECT_EQ(Ed->Engine().eiSelEnd(), 7u);
    // And the end handle dragged before the start.
    Ed->Engine().SetSelText(4, 7);
    end->SetPosition(QPointF(At(0).x() - end->Width() / 2, end->Position().y()));
    Ed->EndSelectorMoved();
    // The mirror case: the end aims at 0 but stops one past the fixed start, 4 + 1 = 5.
    EXPECT_EQ(Ed->Engine().eiSelStart(), 4u);
    EXPECT_EQ(Ed->Engine().eiSelEnd(), 5u);
    // Without the focus the handles hide.
    Ed->clearFocus();
    // Lets events that are still queued after the loss of focus arrive before the handle is looked
    // at.
    QApplication::processEvents();
    EXPECT_FALSE(start->isVisible());
}
