// The in-place answer widgets: checking typed answers, ticks and choices, showing answers, the tick
// cycles and radio groups, the choice's item text, and the widget list with a host that opens
// plain edit boxes over the widgets and takes their text back; and what the widgets draw.
#include "controls/ExerciseEdit.h"

#include "ControlsTestSupport.h"

#include "controls/DEXImage.h"
#include "controls/DibEdit.h"
#include "controls/MultilineDibEdit.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Returned as a unique_ptr because a test either keeps the widget itself or hands it over to a
// list with Add.
std::unique_ptr<TExerciseEdit> Typed(const QString& answer, const QRectF& r = QRectF(0, 0, 100, 20))
{
    auto e = std::make_unique<TExerciseEdit>(r);
    e->SetAnswer(answer);
    return e;
}

// The tick starts empty and without an answer; tests that mark it set one themselves.
std::unique_ptr<TExerciseCheck> Tick(TExerciseCheckMode mode, const QRectF& r = QRectF(0, 0, 20, 20))
{
    auto t = std::make_unique<TExerciseCheck>(r);
    t->Mode = mode;
    return t;
}

// A host that opens a plain edit box over each widget it is asked to, as the kinds do.
class TBoxHost {
public:
    explicit TBoxHost(TExerciseEditList& list)
    {
        // Opening a box comes down to three things: it covers the widget's region, takes over its
        // read-only state and is stored in Control, where the list and Box() find it. The widget's
        // text is not copied here; the list does that.
        list.OnCreateControl = [this](TExerciseEditList*, TExerciseCommonEdit* item) {
            TDibEditBase* box = item->Style() == ExerciseStyleMemo ? static_cast<TDibEditBase*>(new TMultilineDibEdit(&Form))
                                                                   : new TDibEdit(&Form);
            box->SetBounds(item->Region);
            box->SetReadOnly(item->ReadOnly());
            item->Control = box;
            Created.push_back(item);
        };
        // Notes each request, also for a widget that has no box: deleting a null pointer does
        // nothing. After a real deletion the widget's Control reads as null.
        list.OnDeleteControl = [this](TExerciseEditList*, TExerciseCommonEdit* item) {
            Deleted.push_back(item);
            delete item->Control.data();
        };
    }
    // Gives null when the widget has no box open, which the tests use to see whether one was made.
    TDibEditBase* Box(const TExerciseCommonEdit* item) const
    {
        return dynamic_cast<TDibEditBase*>(item->Control.data());
    }

    QWidget Form;
    std::vector<TExerciseCommonEdit*> Created;
    std::vector<TExerciseCommonEdit*> Deleted;
};

} // namespace

TEST(ExerciseEdit, TypedAnswersAcceptAnyAlternativeAsTheNormaliserSeesIt)
{
    struct Case {
        const char* name;
        QString answer;
        QString text;
        bool right;
    };
    const Case cases[] = {
        { "first of two", u"went\\go"_qs, u"went"_qs, true },
        { "second of two", u"went\\go"_qs, u"go"_qs, true },
        { "third of three", u"a\\b\\c"_qs, u"c"_qs, true },
        { "none of three", u"a\\b\\c"_qs, u"d"_qs, false },
        { "spaces, case and punctuation", u"I am here."_qs, u"  i am   HERE "_qs, true },
        { "a contraction", u"I am here"_qs, u"I'm here"_qs, true },
        { "curly quote", u"it's"_qs, u"it\u2019s"_qs, true },
        { "both empty", QString(), QString(), true },
        { "no answer but a text", QString(), u"x"_qs, false },
        { "an answer but no text", u"x"_qs, QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new widget for each case, because Check leaves the widget marked and read-only.
        auto e = Typed(c.answer);
        e->SetText(c.text);
        EXPECT_EQ(e->Check(), c.right);
        EXPECT_TRUE(e->ReadOnly()) << "marked widgets are read-only";
        EXPECT_EQ(e->Status(), c.right ? TExerciseStatus::exNormal : TExerciseStatus::exWrong);
        EXPECT_EQ(e->Color(), c.right ? e->NormalColor : e->WrongColor);
    }
}

TEST(ExerciseEdit, ShowingTheAnswerTakesTheFirstAlternativeAndStopsCounting)
{
    struct Case {
        const char* name;
        QString answer;
        QString shown;
    };
    // The text up to the first separator is shown. A separator in the very first place does not
    // count as one, so "\gone" is shown whole instead of an empty text.
    const Case cases[] = {
        { "two alternatives", u"went\\go"_qs, u"went"_qs },
        { "one", u"gone"_qs, u"gone"_qs },
        { "starting with a separator", u"\\gone"_qs, u"\\gone"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Typed(c.answer);
        e->DoAnswer();
        EXPECT_EQ(e->Text(), c.shown);
        EXPECT_EQ(e->Mark(), 0);
        EXPECT_EQ(e->Status(), TExerciseStatus::exAnswered);
        EXPECT_TRUE(e->ReadOnly());
        EXPECT_EQ(e->Color(), e->AnswerColor);
        // Undoes all that DoAnswer did: the text is emptied, the widget counts for a mark again
        // and can be edited.
        e->Reset();
        EXPECT_EQ(e->Text(), QString());
        EXPECT_EQ(e->Mark(), 1);
        EXPECT_FALSE(e->ReadOnly());
        EXPECT_EQ(e->Color(), e->NormalColor);
    }
    // With an empty answer DoAnswer must leave the typed text alone and keep the mark at 1, so the
    // widget still counts.
    auto none = Typed(QString());
    none->SetText(u"mine"_qs);
    none->DoAnswer();
    EXPECT_EQ(none->Text(), u"mine"_qs) << "no answer to show";
    EXPECT_EQ(none->Mark(), 1);
}

TEST(ExerciseEdit, TicksCycleByModeAndCheckTheirValue)
{
    struct Case {
        const char* name;
        TExerciseCheckMode mode;
        std::vector<int> cycle;
    };
    // Each list holds the values after successive presses, starting from 0. Normal goes 0, 1, 2
    // and then back to 1; three states pass through 0 again; an option goes to 1 and stays there.
    const Case cases[] = {
        { "normal never returns to empty", TExerciseCheckMode::cmNormal, { 1, 2, 1, 2, 1 } },
        { "three states", TExerciseCheckMode::cmThreeState, { 1, 2, 0, 1, 2 } },
        { "an option stays ticked", TExerciseCheckMode::cmOption, { 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Tick(c.mode);
        int repaints = 0;
        t->OnRepaint = [&](TExerciseCommonEdit*) { ++repaints; };
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.cycle.size(); ++i) {
            EXPECT_TRUE(t->MouseDown({}, 10, 10));
            seen.push_back(t->CheckValue());
        }
        EXPECT_EQ(seen, c.cycle);
        // A press that changes nothing asks for a repaint too: an option pressed three times stays
        // at 1 after the first, yet gives three repaints.
        EXPECT_EQ(repaints, int(c.cycle.size()));
        EXPECT_FALSE(t->MouseDown({}, 25, 10)) << "outside the region";
        EXPECT_FALSE(t->RequireControl());
    }

    struct Mark {
        const char* name;
        TExerciseCheckMode mode;
        QString answer;
        int value;
        bool right;
    };
    // The answer is read as a number and compared with the value, with two exceptions shown here.
    // A normal tick left at 0 is wrong even if the answer is 0. An option whose answer is 2 is
    // right when left empty and wrong when ticked.
    const Mark marks[] = {
        { "normal right", TExerciseCheckMode::cmNormal, u"2"_qs, 2, true },
        { "normal empty is never right", TExerciseCheckMode::cmNormal, u"0"_qs, 0, false },
        { "normal no number", TExerciseCheckMode::cmNormal, u"yes"_qs, 0, false },
        { "option ticked", TExerciseCheckMode::cmOption, u"1"_qs, 1, true },
        { "option left empty", TExerciseCheckMode::cmOption, u"2"_qs, 0, true },
        { "option ticked wrongly", TExerciseCheckMode::cmOption, u"2"_qs, 1, false },
        { "three states empty", TExerciseCheckMode::cmThreeState, u"0"_qs, 0, true },
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.name);
        auto t = Tick(m.mode);
        t->SetAnswer(m.answer);
        // Set directly and not by presses, so each case gets its value whatever cycle its mode
        // has.
        t->SetCheckValue(std::uint8_t(m.value));
        EXPECT_EQ(t->Check(), m.right);
        EXPECT_TRUE(t->ReadOnly()) << "also when right";
        EXPECT_FALSE(t->MouseDown({}, 10, 10)) << "a marked tick takes no presses";
        // The refused press must leave the marked value as it was.
        EXPECT_EQ(t->CheckValue(), m.value);
    }
}

TEST(ExerciseEdit, ATickShowsItsCorrectionBoxOnTheSecondMark)
{
    TExerciseEditList list;
    // Add takes the ownership and gives back a plain pointer of the widget's own type, valid while
    // the list holds it.
    auto* repair = list.Add(Typed(u"fixed"_qs, QRectF(30, 0, 80, 20)));
    repair->Visible = false;
    auto* tick = list.Add(Tick(TExerciseCheckMode::cmThreeState));
    tick->RepairBox = repair;
    // The presses below take the three-state tick through 1, 2, 0 and 1. The correction box shows
    // at 2 alone.
    tick->MouseDown({}, 5, 5);
    EXPECT_FALSE(repair->Visible);
    tick->MouseDown({}, 5, 5);
    EXPECT_TRUE(repair->Visible);
    // Typed while the tick is at 2. The next press, to 0, hides the box; the one after it, to 1,
    // also empties it.
    repair->SetText(u"typed"_qs);
    tick->MouseDown({}, 5, 5);
    EXPECT_FALSE(repair->Visible);
    tick->MouseDown({}, 5, 5);
    EXPECT_EQ(tick->CheckValue(), 1);
    EXPECT_EQ(repair->Text(), QString()) << "emptied on the first mark";
    tick->SetAnswer(u"2"_qs);
    // Showing the answer sets the value to 2 without a press, and the correction box has to follow
    // that as well.
    tick->DoAnswer();
    EXPECT_EQ(tick->CheckValue(), 2);
    EXPECT_TRUE(repair->Visible);
    EXPECT_EQ(tick->Mark(), 0);
    tick->Reset();
    EXPECT_EQ(tick->CheckValue(), 0);
    EXPECT_FALSE(repair->Visible);
    EXPECT_FALSE(tick->ReadOnly());
}

TEST(ExerciseEdit, OptionTicksOfOneGroupAreARadioGroup)
{
    TExerciseEditList list;
    auto* a = list.Add(Tick(TExerciseCheckMode::cmOption, QRectF(0, 0, 20, 20)));
    auto* b = list.Add(Tick(TExerciseCheckMode::cmOption, QRectF(0, 30, 20, 20)));
    auto* other = list.Add(Tick(TExerciseCheckMode::cmOption, QRectF(0, 60, 20, 20)));
    // The group is what ties a and b together; the third tick has another number and must keep its
    // state.
    a->GroupID = 1;
    b->GroupID = 1;
    other->GroupID = 2;
    int repaints = 0;
    list.OnRepaint = [&](TExerciseEditList*) { ++repaints; };
    // The presses go through the list, which finds the widget under the point: y 65 hits the third
    // tick, 5 the first and 35 the second.
    EXPECT_TRUE(list.MouseDown({}, 5, 65));
    EXPECT_TRUE(list.MouseDown({}, 5, 5));
    EXPECT_EQ(a->CheckValue(), 1);
    EXPECT_EQ(other->CheckValue(), 1);
    EXPECT_TRUE(list.MouseDown({}, 5, 35));
    EXPECT_EQ(b->CheckValue(), 1);
    EXPECT_EQ(a->CheckValue(), 0) << "ticking one clears the other of its group";
    EXPECT_EQ(other->CheckValue(), 1) << "another group keeps its tick";
    // Three presses, three repaints: clearing the first tick when the second is pressed does not
    // add a fourth.
    EXPECT_EQ(repaints, 3) << "each tick asks the exercise to repaint";
}

TEST(ExerciseEdit, ChoicesTakeTheMarkedItemAsTheAnswerAndCompareExactly)
{
    TExerciseList choice(QRectF(0, 0, 120, 24));
    // A backslash separates items and a backquote marks the answer. The pieces are "apple",
    // "`pear", an empty one from the doubled separator, which is dropped, and "plum"; the
    // backquote does not stay in the item.
    choice.SetItemText(u"apple\\`pear\\\\plum"_qs);
    EXPECT_EQ(choice.Items(), (QStringList { u"apple"_qs, u"pear"_qs, u"plum"_qs })) << "no empty item";
    EXPECT_EQ(choice.Answer(), u"pear"_qs);
    EXPECT_TRUE(choice.UseFormatText());
    // A second call adds its two items to the three there, making five, but replaces the answer.
    choice.SetItemText(u"`fig\\kiwi"_qs);
    EXPECT_EQ(choice.Items().size(), 5) << "items are added to those there";
    EXPECT_EQ(choice.Answer(), u"fig"_qs) << "the first marked piece of each call";

    TExerciseList exact(QRectF(0, 0, 120, 24));
    exact.SetItemText(u"`pear\\plum"_qs);
    exact.SetText(u"Pear"_qs);
    EXPECT_FALSE(exact.Check()) << "letter case counts";
    // Check marked the widget, so it is reset before the next text is tried.
    exact.Reset();
    exact.SetText(u"pear"_qs);
    EXPECT_TRUE(exact.Check());
    exact.Reset();
    exact.DoAnswer();
    EXPECT_EQ(exact.Text(), u"pear"_qs);
    EXPECT_EQ(exact.Status(), TExerciseStatus::exAnswered);
}

TEST(ExerciseEdit, TheListOpensABoxForAPressAndReleaseOnOneWidgetAndTakesItsTextBack)
{
    TExerciseEditList list;
    TBoxHost host(list);
    auto* first = list.Add(Typed(u"one"_qs, QRectF(0, 0, 100, 20)));
    auto* second = list.Add(Typed(u"two"_qs, QRectF(0, 40, 100, 20)));
    first->SetText(u"o"_qs);

    EXPECT_TRUE(list.MouseDown({}, 10, 10));
    // The list takes the release, since a widget lies there, but opens nothing for either widget.
    EXPECT_TRUE(list.MouseUp({}, 10, 50));
    EXPECT_TRUE(host.Created.empty()) << "pressed on one, released on another";
    EXPECT_EQ(list.ActiveItem(), nullptr);

    EXPECT_TRUE(list.MouseDown({}, 10, 10));
    EXPECT_TRUE(list.MouseUp({}, 12, 12));
    ASSERT_EQ(host.Created, (std::vector<TExerciseCommonEdit*> { first }));
    EXPECT_EQ(list.ActiveItem(), first);
    ASSERT_NE(host.Box(first), nullptr);
    EXPECT_EQ(host.Box(first)->Text(), u"o"_qs) << "the widget's text went into the box";
    host.Box(first)->SetText(u"one"_qs);

    // The press alone closes the first box, before the release opens one over the second widget.
    // The text must be read back before the host deletes the box.
    EXPECT_TRUE(list.MouseDown({}, 10, 45));
    EXPECT_EQ(first->Text(), u"one"_qs) << "taken back when the box goes";
    EXPECT_EQ(host.Deleted, (std::vector<TExerciseCommonEdit*> { first }));
    EXPECT_EQ(first->Control, nullptr);
    EXPECT_TRUE(list.MouseUp({}, 10, 45));
    EXPECT_EQ(list.ActiveItem(), second);

    // DoHint works on the widget being edited and closes its box. Nothing is active afterwards, so
    // the second call below finds nothing to show.
    EXPECT_TRUE(list.DoHint()) << "a hint shows the edited widget's answer";
    EXPECT_EQ(second->Text(), u"two"_qs);
    EXPECT_EQ(second->Mark(), 0);
    EXPECT_EQ(list.ActiveItem(), nullptr);
    EXPECT_FALSE(list.DoHint());

    // The widgets cover y 0 to 20 and 40 to 60, so 30 hits neither.
    EXPECT_FALSE(list.MouseDown({}, 10, 30)) << "between the widgets";
    EXPECT_FALSE(list.MouseUp({}, 10, 30));
    host.Deleted.clear();
    list.Clear();
    // Both are asked for although neither box is open any more, so a host's delete handler has to
    // cope with a widget without a box.
    EXPECT_EQ(host.Deleted.size(), 2u) << "every widget's box is asked to go";
    EXPECT_EQ(list.Count(), 0);
}

TEST(ExerciseEdit, AHintShownWhileAMultiLineBoxIsOpenSurvivesTheBoxGoing)
{
    TExerciseEditList list;
    TBoxHost host(list);
    // A multi-line widget, so the host opens a TMultilineDibEdit over it, unlike in the tests
    // above.
    auto memo = std::make_unique<TExerciseMultilineEdit>(QRectF(0, 0, 200, 60));
    memo->SetAnswer(u"một câu trả lời\\khác"_qs);
    auto* item = list.Add(std::move(memo));
    ASSERT_TRUE(list.MouseDown({}, 10, 10));
    ASSERT_TRUE(list.MouseUp({}, 10, 10));
    ASSERT_NE(host.Box(item), nullptr);
    // Differs from the answer on purpose. Closing the box copies its text back into the widget, so
    // the answer has to reach the box first or this half-typed text would replace it.
    host.Box(item)->SetText(u"đang gõ"_qs);
    EXPECT_TRUE(list.DoHint());
    EXPECT_EQ(item->Text(), u"một câu trả lời"_qs) << "the box had the answer when its text was taken back";
    EXPECT_EQ(item->Status(), TExerciseStatus::exAnswered);
}

TEST(ExerciseEdit, ReadOnlyWidgetsOpenABoxOnlyToScrollThroughALongText)
{
    TExerciseEditList list;
    TBoxHost host(list);
    auto* e = list.Add(Typed(u"x"_qs, QRectF(0, 0, 40, 20)));
    e->SetText(u"x"_qs);
    // Marking makes the widget read-only; its one letter fits in the 40 units.
    e->Check();
    ASSERT_TRUE(e->ReadOnly());
    EXPECT_FALSE(list.MouseDown({}, 5, 5)) << "a fitting read-only text takes no press";

    TDibCanvas dc;
    dc.SetCanvasSize(200, 40);
    e->SetText(u"a text much longer than its gap"_qs);
    // The widget is drawn with the new text before NeedScrolling is read, and only then does the
    // list take a press on it.
    ASSERT_TRUE(dc.BeginScene());
    e->DrawContent(dc, QPointF());
    dc.EndScene();
    ASSERT_TRUE(e->NeedScrolling());
    EXPECT_TRUE(list.MouseDown({}, 5, 5));
    EXPECT_TRUE(list.MouseUp({}, 5, 5));
    ASSERT_EQ(host.Created.size(), 1u);
    EXPECT_TRUE(host.Box(e)->ReadOnly());
}

TEST(ExerciseEdit, WidgetsDrawTheirTextAndTicksOnTheSurface)
{
    TDibCanvas dc;
    const float s = dc.ScaleFactor();
    // The surface is sized in device pixels, so 200 by 60 units are scaled first.
    dc.SetCanvasSize(int(200 * s), int(60 * s));
    // Gives the colour of the first fully opaque pixel, so the half-transparent edges of smoothed
    // letters do not blur the comparison. An invalid colour means no such pixel was found.
    const auto inkColor = [&](const QRect& r) {
        for (int y = int(r.top() * s); y < int(r.bottom() * s); ++y)
            for (int x = int(r.left() * s); x < int(r.right() * s); ++x)
                if (dc.Bitmap()->pixelColor(x, y).alpha() == 255)
                    return dc.Bitmap()->pixelColor(x, y);
        return QColor();
    };
    // Clears the surface first, so pixels of an earlier draw cannot pass for this one's. The
    // offset of 10 moves a widget at y 20 up to y 10.
    const auto draw = [&](TExerciseCommonEdit& w) {
        ASSERT_TRUE(dc.BeginScene());
        dc.Clear();
        w.DrawContent(dc, QPointF(0, 10));
        dc.EndScene();
    };

    TExerciseEdit typed(QRectF(10, 20, 150, 24));
    typed.SetText(u"HHHH"_qs);
    draw(typed);
    EXPECT_EQ(inkColor(QRect(10, 10, 150, 24)), QColor(0x00, 0x50, 0x94)) << "in the normal colour, scrolled up by 10";
    EXPECT_FALSE(inkColor(QRect(0, 35, 200, 25)).isValid());
    QWidget box;
    // Any widget in Control counts as an open box; it does not have to be an edit.
    typed.Control = &box;
    draw(typed);
    EXPECT_FALSE(inkColor(QRect(0, 0, 200, 60)).isValid()) << "nothing under an open box";
    typed.Control = nullptr;

    // One 16 by 16 image for each of the values 0, 1 and 2, and a fourth for the wrong mark.
    auto cells = CellImages({ Qt::white, Qt::green, Qt::blue, Qt::red }, 16, 16);
    TExerciseCheck tick(QRectF(20, 20, 20, 20));
    // The tick only points to the images, so cells must live as long as the tick is drawn.
    tick.CheckBitmap = cells.get();
    tick.SetCheckValue(2);
    draw(tick);
    // The tick covers x 20 to 40 and, scrolled, y 10 to 30. Its 16-unit image is centred from x 22
    // to 38, so (30, 20) is in its middle and x 21 lies just outside it.
    EXPECT_EQ(dc.Bitmap()->pixelColor(int(30 * s), int(20 * s)), QColor(Qt::blue)) << "image 2, centred";
    EXPECT_EQ(dc.Bitmap()->pixelColor(int(21 * s), int(20 * s)).alpha(), 0) << "at its own size";
    // The value is 2, so this answer makes it wrong and the fourth image is drawn.
    tick.SetAnswer(u"1"_qs);
    tick.Check();
    draw(tick);
    EXPECT_EQ(dc.Bitmap()->pixelColor(int(30 * s), int(20 * s)), QColor(Qt::red)) << "the wrong mark over it";
    SaveShot(*dc.Bitmap(), u"exercise-edit-tick"_qs);
}
