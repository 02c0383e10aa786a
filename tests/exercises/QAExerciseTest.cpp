// The multiple-choice exercise: its content text, the two-column rule, numbers, marking with hints,
// ticks by mouse, wheel and keys on a form, the read-back of an exam run, and the layout timer of a
// model that goes before it fires.
#include "exercises/QAExercise.h"

#include "ExerciseTestSupport.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Writes one question in the text form: question, number of the right answer, and the answers one
// to a line, each field closed by a backslash. Q, 1 and the answers a and b give Q\1\, a line
// break, a, a line break, b\. As the last field is closed too, blocks can simply be added
// together.
QString Block(const QString& q, const QString& correct, const QStringList& answers)
{
    return q + u"\\"_qs + correct + u"\\\r\n"_qs + answers.join(u"\r\n"_qs) + u"\\"_qs;
}

TEST(QAContentText, ParsesFieldsInThrees)
{
    struct Case {
        const char* name;
        QString text;
        int questions;
        std::vector<int> answers;
        std::vector<int> correct;
    };
    const QString one = Block(u"Pick one"_qs, u"2"_qs, { u"a"_qs, u"b"_qs, u"c"_qs });
    // A question gets its answers only when its third backslash is there; without it the question
    // still counts, with no answers and a correct number of 0. The two large numbers differ: 65537
    // is cut to 16 bits, 65537 - 65536 = 1, while 99999999999 does not fit 32 bits and reads as 0.
    const Case cases[] = {
        { "one block", one, 1, { 3 }, { 2 } },
        { "no final backslash", one.chopped(1), 1, { 0 }, { 0 } },
        { "two blocks back to back", one + Block(u"Next"_qs, u"1"_qs, { u"x"_qs, u"y"_qs }), 2, { 3, 2 }, { 2, 1 } },
        { "text after the last backslash", one + u"Dangling\\3"_qs, 2, { 3, 0 }, { 2, 0 } },
        { "a correct number that is no number", Block(u"Q"_qs, u"two"_qs, { u"a"_qs }), 1, { 1 }, { 0 } },
        { "a huge correct number", Block(u"Q"_qs, u"99999999999"_qs, { u"a"_qs }), 1, { 1 }, { 0 } },
        { "a correct number past 16 bits wraps", Block(u"Q"_qs, u"65537"_qs, { u"a"_qs }), 1, { 1 }, { 1 } },
        { "empty answer lines are skipped", u"Q\\1\\\r\n\r\na\r\n\r\nb\r\n\\"_qs, 1, { 2 }, { 1 } },
        { "empty text", QString(), 0, {}, {} },
    };
    // One model takes the cases in turn, so SetDataText must replace the earlier questions, not
    // add to them.
    TQAExerciseModel m(QRectF(0, 0, 400, 300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.SetDataText(c.text);
        // A wrong count has to stop the test, because GetItem returns null past the end and the
        // loop dereferences it.
        ASSERT_EQ(m.Count(), c.questions);
        for (int i = 0; i < c.questions; ++i) {
            EXPECT_EQ(int(m.GetItem(i)->Answers.size()), c.answers[std::size_t(i)]);
            EXPECT_EQ(m.GetItem(i)->Correct, c.correct[std::size_t(i)]);
        }
    }
    m.SetDataText(u"\r\n\r\nLine breaks around\r\n\\1\\a\\"_qs);
    EXPECT_EQ(m.GetItem(0)->Question, u"Line breaks around"_qs);
    EXPECT_EQ(m.GetItem(5), nullptr) << "an index outside the questions reads back nothing";
    EXPECT_EQ(m.GetItem(-1), nullptr);
    m.SetDataText(DemoText(u"multiple-choice.txt"_qs));
    EXPECT_EQ(m.Count(), 4);
    // Answer indexes count from 0 and the correct number from 1, so answer 2 here is the one
    // CorrectAnswer calls 3.
    EXPECT_EQ(m.AnswerText(1, 2), u"table"_qs);
    EXPECT_EQ(m.CorrectAnswer(1), 3);
    EXPECT_EQ(m.QuestionText(3), u"Choose the correct plural of \"child\"."_qs);
    // Two pairs are out of range by question, two by answer. CorrectAnswer takes no answer index,
    // so for question 0 the number 99 is passed instead to keep that check out of range as well.
    for (const auto& [q, a] : { std::pair { 4, 0 }, { -1, 0 }, { 0, 3 }, { 0, -1 } }) {
        EXPECT_TRUE(m.AnswerText(q, a).isEmpty());
        EXPECT_EQ(m.CorrectAnswer(q < 0 || q > 3 ? q : 99), 0);
    }
    EXPECT_TRUE(m.QuestionText(4).isEmpty());
    EXPECT_EQ(m.AnswerCount(4), 0);
}

TEST(QAModel, MarksWithHintsAndStates)
{
    TQAExerciseModel m(QRectF(0, 0, 400, 300));
    EXPECT_EQ(m.Done(), 0) << "no questions";
    EXPECT_EQ(m.Status(), TExerciseState::esDoing);
    QString text;
    for (int i = 0; i < 10; ++i)
        text += Block(QStringLiteral("Q%1").arg(i), u"1"_qs, { u"right"_qs, u"wrong"_qs });
    m.SetDataText(text);
    EXPECT_FALSE(m.CanDone()) << "nothing ticked yet";
    // Questions 0 to 5 get the right tick, 6 to 9 the wrong one. Setting CurrentSelect directly
    // makes no question current, so the first Hint has nothing to work on.
    for (int i = 0; i < 10; ++i)
        m.GetItem(i)->CurrentSelect = i < 6 ? 0 : 1;
    EXPECT_TRUE(m.CanDone());
    m.Hint();
    EXPECT_EQ(m.HintCount(), 0) << "no question was clicked";
    m.LayoutNow();
    m.DrawControl(*m.DibCanvas());
    const QRectF wrong = m.GetItem(0)->Answers[1]->CheckRegion;
    EXPECT_EQ(wrong, m.GetItem(0)->Answers[1]->Region) << "without tick images the whole answer is its box";
    // The press spoils question 0 and makes it current, which leaves 5 right. Hint then restores
    // the right tick at the price of one hint, so Done counts 6 right again before it subtracts.
    ASSERT_TRUE(m.MouseDown(float(wrong.center().x()), float(wrong.center().y()), {}));
    EXPECT_EQ(m.GetItem(0)->CurrentSelect, 1);
    EXPECT_EQ(m.CurrentItem(), 0);
    m.Hint();
    EXPECT_EQ(m.GetItem(0)->CurrentSelect, 0);
    EXPECT_TRUE(m.GetItem(0)->Hinted());
    EXPECT_FLOAT_EQ(m.Done(), 0.5f) << "(6 right - 1 hint) / 10";
    EXPECT_EQ(m.Status(), TExerciseState::esDone);
    EXPECT_TRUE(m.GetItem(7)->IsWrong);
    EXPECT_FALSE(m.CanDone());
    EXPECT_FALSE(m.MouseDown(5, 5, {})) << "clicks are ignored once marked";
    // ReDo clears the ticks but question 0 stays current, so Hint works again without a new click.
    m.ReDo();
    EXPECT_EQ(m.GetItem(0)->CurrentSelect, -1);
    m.Hint();
    m.Hint();
    EXPECT_EQ(m.HintCount(), 2) << "at most MaxHint";
    for (int i = 0; i < 10; ++i)
        m.GetItem(i)->CurrentSelect = 1;
    EXPECT_FLOAT_EQ(m.Done(), (0 - 2) / 10.0f) << "the hints used before ReDo still count; the mark falls below 0";
    m.Answer();
    EXPECT_EQ(m.Status(), TExerciseState::esAnswered);
    EXPECT_EQ(m.GetItem(3)->CurrentSelect, 0);
    EXPECT_FALSE(m.GetItem(3)->IsWrong);

    // A tick is right when its index is the correct number less 1. For 0 that is -1, the unticked
    // state; for 5 it is index 4, which a single answer cannot supply, and no tick does not pass
    // for it.
    m.SetDataText(Block(u"None is right"_qs, u"0"_qs, { u"a"_qs }) + Block(u"Past the end"_qs, u"5"_qs, { u"a"_qs }));
    EXPECT_TRUE(m.GetItem(0)->IsCorrect()) << "correct 0 is right while nothing is ticked";
    m.GetItem(0)->CurrentSelect = 0;
    EXPECT_FALSE(m.GetItem(0)->IsCorrect());
    EXPECT_FALSE(m.GetItem(1)->IsCorrect());
}

TEST(QAModel, ShortAnswersTakeTwoColumns)
{
    TQAExerciseModel m(QRectF(0, 0, 500, 400));
    // Answers in one row share a top, so comparing tops tells two columns from one.
    const auto tops = [&](int q) {
        std::vector<double> t;
        for (const auto& a : m.GetItem(q)->Answers)
            t.push_back(a->Region.top());
        return t;
    };
    // Half of the 500 units is 250. The three short answers fit in that; in the second question
    // one answer that does not fit is enough to stack both.
    m.SetDataText(Block(u"Short"_qs, u"1"_qs, { u"a"_qs, u"b"_qs, u"c"_qs })
        + Block(u"Long"_qs, u"1"_qs, { u"a long answer that is wider than half of the width"_qs, u"b"_qs }));
    m.LayoutNow();
    auto t = tops(0);
    EXPECT_EQ(t[0], t[1]) << "a pair side by side";
    EXPECT_GT(t[2], t[0]) << "the odd last answer sits alone";
    EXPECT_EQ(m.GetItem(0)->Answers[2]->Region.left(), 0);
    EXPECT_EQ(m.GetItem(0)->Answers[1]->Region.left(), 250);
    t = tops(1);
    EXPECT_GT(t[1], t[0]) << "a wide answer stacks them";
    m.SetAutoColumns(false);
    m.UpdateControl();
    m.LayoutNow();
    t = tops(0);
    EXPECT_GT(t[1], t[0]) << "AutoColumns off";
    m.SetAutoColumns(true);
    // AutoColumns is on again, so the handler alone is what stacks the answers below.
    m.OnMeasureItem = [](QObject*, const QRectF&, const QString&, float& h) { h = 20; };
    m.UpdateControl();
    m.LayoutNow();
    t = tops(0);
    EXPECT_GT(t[1], t[0]) << "a measuring handler";
    EXPECT_EQ(m.GetItem(0)->Answers[1]->Region.height(), 28) << "its height, + 8";

    m.OnMeasureItem = nullptr;
    m.SetDataText(u"\r\n\r\n\\1\\a\\"_qs);
    m.LayoutNow();
    EXPECT_EQ(m.GetItem(0)->Answers[0]->Region.top(), m.GetItem(0)->Region.top() + 4)
        << "a question of line breaks starts its answers 4 units down";
}

TEST(QAModel, TheLayoutTimerStopsWithItsModel)
{
    // With manual time the layout timer fires only inside Advance.
    TClock::UseManualTime();
    // The handler captures this counter by reference and the last check reads it after the model
    // is gone, so it lives outside the block.
    int layouts = 0;
    {
        TQAExerciseModel m(QRectF(0, 0, 300, 200));
        m.OnScrollbarUpdate = [&](QObject*, int, int, bool) { ++layouts; };
        m.SetDataText(DemoText(u"multiple-choice.txt"_qs));
        m.SetIndent(60);
        m.SetNumberWidth(30);
        EXPECT_TRUE(m.LayoutPending());
        EXPECT_EQ(layouts, 0);
        TClock::Advance(25);
        EXPECT_EQ(layouts, 1) << "a burst of changes costs one layout";
        // Leaves a layout due when the block ends and the model is destroyed. The Advance(100)
        // that follows goes well past the 25 that fired the first one.
        m.SetIndent(70);
    }
    TClock::Advance(100);
    EXPECT_EQ(layouts, 1) << "nothing runs on the freed model";
    TClock::UseRealTime();
}

using QAOnForm = ExerciseOnForm<TQAExerciseControl>;

TEST_F(QAOnForm, TicksByPressAndScrollsByWheelAndKeys)
{
    // The control gets a bare pointer while the test keeps the images, so they must live until the
    // control has let go of them.
    auto marks = MarkImages();
    Control->SetCheckBitmap(marks.get());
    QString text = DemoText(u"multiple-choice.txt"_qs);
    ASSERT_FALSE(text.isEmpty());
    // Three times 4 questions make 12, enough to scroll and to put the last ones far from the
    // view.
    Control->SetDataText(text + text + text);
    int changes = 0;
    Control->Model()->OnChanged = [&](QObject*) { ++changes; };
    TClock::Advance(25);
    ASSERT_EQ(Control->Count(), 12);
    EXPECT_EQ(Control->QAModel()->Indent(), 50) << "the tick image is narrower than the indent";
    Shot(u"qa-demo"_qs);
    // With tick images the box is as wide as the image, 20, and no longer the whole answer.
    const QRectF box = Control->GetItem(0)->Answers[1]->CheckRegion;
    ASSERT_EQ(box.width(), 20);
    Press(box.center());
    Release(box.center());
    EXPECT_EQ(Control->GetItem(0)->CurrentSelect, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Control->CanDone());
    const QImage ticked = Shot(u"qa-ticked"_qs);
    EXPECT_EQ(LogicalPixel(ticked, box.center().x(), box.center().y()), QColor(0, 160, 0)) << "image 1";

    QWheelEvent wheel(QPointF(50, 50), Control->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Control, &wheel);
    // A notch scrolls the desktop's lines, as Qt's own scroll areas do.
    const int notch = RoundHalfEven(QApplication::wheelScrollLines() * Control->QAModel()->LineHeight());
    EXPECT_EQ(Control->Origin().y(), notch);
    // A finer wheel in proportion, and there and back again.
    const int third = RoundHalfEven(QApplication::wheelScrollLines() * Control->QAModel()->LineHeight() / 3);
    // The cases build on each other: each starts from the origin the one before left, so their
    // order matters. A delta of 0 must not move the view.
    const std::pair<int, int> finerCases[] = { { -40, notch + third }, { 0, notch + third }, { 40, notch } };
    for (const auto& [delta, origin] : finerCases) {
        QWheelEvent finer(QPointF(50, 50), Control->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Control, &finer);
        EXPECT_EQ(Control->Origin().y(), origin) << delta;
    }
    int top = -1, bottom = -1;
    Control->GetItemsInView(top, bottom);
    EXPECT_EQ(top, 0);
    EXPECT_GT(bottom, 0);
    Control->setFocus();
    QTest::keyClick(Control, Qt::Key_Down);
    EXPECT_EQ(Control->Origin().y(), notch + 8);
    EXPECT_NE(Control->GetItem(0)->CacheBitmap(), nullptr);
    QTest::keyClick(Control, Qt::Key_End);
    EXPECT_EQ(Control->Origin().y(), Control->ScrollRange());
    EXPECT_EQ(Control->GetItem(0)->CacheBitmap(), nullptr) << "pictures far from the view are dropped";
    EXPECT_NE(Control->GetItem(11)->CacheBitmap(), nullptr);
    EXPECT_EQ(Control->Scrollbar()->value(), Control->ScrollRange());
    QTest::keyClick(Control, Qt::Key_Home);
    EXPECT_EQ(Control->Origin().y(), 0);
    // Home has just put the origin at 0, so this call does the scrolling itself, and it stops at
    // the range. Index 12 lies past the last question and leaves the origin alone.
    Control->ScrollToQuestion(11);
    EXPECT_EQ(Control->Origin().y(), Control->ScrollRange()) << "the last question only as far as the range";
    Control->ScrollToQuestion(12);
    EXPECT_EQ(Control->Origin().y(), Control->ScrollRange());

    Control->GetItem(0)->CurrentSelect = 0;
    Control->Done();
    // The regions are in content units and the shot in view units; they agree only while the
    // origin is 0.
    Control->SetOrigin(QPointF(0, 0));
    const QImage marked = Shot(u"qa-marked"_qs);
    const QPointF first = Control->GetItem(0)->Answers[0]->CheckRegion.center();
    EXPECT_EQ(LogicalPixel(marked, first.x(), first.y()), QColor(0, 0, 200))
        << "a wrong choice shows image 2";
    // The control drops its pointer before the images are freed, and the layout still due then
    // runs without them.
    Control->SetCheckBitmap(nullptr);
    marks.reset();
    TClock::Advance(25);
}

TEST_F(QAOnForm, NumbersShowFromTwoQuestionsOn)
{
    // Counts the dark pixels in the top left 20 x 20 units, where the number is drawn. Time moves
    // on first, so that a pending layout is done before the shot.
    const auto numberInk = [&] {
        TClock::Advance(25);
        const QImage shot = Shot({});
        int dark = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                dark += LogicalPixel(shot, x, y).lightness() < 200;
        return dark;
    };
    Control->SetDataText(Block(u"Only one"_qs, u"1"_qs, { u"a"_qs }));
    EXPECT_EQ(numberInk(), 0);
    Control->SetAlwaysShowNumber(true);
    Control->UpdateControl();
    EXPECT_GT(numberInk(), 0);
    // Switched off again, so that the ink below comes from there being two questions.
    Control->SetAlwaysShowNumber(false);
    Control->SetDataText(Block(u"One"_qs, u"1"_qs, { u"a"_qs }) + Block(u"Two"_qs, u"1"_qs, { u"a"_qs }));
    EXPECT_GT(numberInk(), 0);
    // Numbers run on from the start number: the second question gets 7 + 1 = 8.
    Control->SetStartNumber(7);
    Control->UpdateControl();
    TClock::Advance(25);
    EXPECT_EQ(Control->GetItem(1)->ItemIndex, 8);
}

} // namespace
