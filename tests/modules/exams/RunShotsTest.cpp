// Both runs as a person sees them, started from the options page as START starts them, saved
// through KY_TEST_SHOTS at the run's scale, in the main window's content area at a narrow and a
// wide size.

#include "RunTestSupport.h"
#include "ChildOf.h"

#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "platform/ui/Clock.h"

#include <gtest/gtest.h>

namespace {

// The scale is part of the name, so shots taken at different scales do not overwrite each other.
QString ShotName(const QString& name) { return QStringLiteral("%1-x%2").arg(name).arg(ExpectedScale()); }

// Adds to the shared run screen the step from the options page into a run.
class RunShots : public RunScreen {
protected:
    // START on the page with the defaults of a new user: level A, 50 questions, 60 minutes.
    template <class TRun>
    TRun* start(TDexButton* button)
    {
        click(button);
        // The run frame is asked for after the clock has moved on and the screen has settled. The
        // cast gives null if no run, or one of another type, came up, so callers test the pointer
        // before using it.
        TClock::Advance(100);
        settle();
        return dynamic_cast<TRun*>(Screen->RunFrame());
    }
};

TEST_F(RunShots, NormalRunFromTheStandardLibrary)
{
    // The factory has to be in place before START is clicked, as it decides which frame the click
    // brings up.
    Runs().Normal = [](QWidget* owner, TScreenContext& c) { return new TKyQANormalFrm(owner, c); };
    for (const QSize size : { QSize(760, 600), QSize(1280, 800) }) {
        SCOPED_TRACE(size.width());
        open(size);
        auto* run = start<TKyQANormalFrm>(ChildOf<TDexButton>(*Page, "cmdStartNormal"));
        ASSERT_NE(run, nullptr);
        EXPECT_FALSE(Page->isVisible());
        EXPECT_GT(run->Total(), 0);
        EXPECT_TRUE(ChildOf<TFxLabel>(*run, "lbLevel")->Text().endsWith(u'A'));
        EXPECT_EQ(run->DoingTime(), 60);
        // Down to a group that has a passage (a record of several questions may have none), so
        // that the passage shows beside the questions, or its button where the frame is narrow.
        bool shown = false;
        for (int i = 0; i < run->Total() && !shown; ++i)
            if (run->QAItems()[std::size_t(i)]->hasPassage) {
                ChildOf<TQAExerciseControl>(*run, "QAExercises")->ScrollToQuestion(i);
                settle();
                // Either sign will do, the passage beside the questions or the button that leads
                // to it, because the width decides which of the two the frame offers.
                shown = ChildOf<QWidget>(*run, "ltPassageContent")->isVisible() || ChildOf<TDexButton>(*run, "cmdPassage")->isVisible();
            }
        ASSERT_TRUE(shown) << "level A has a reading passage";
        const QImage shot = Screen->grab().toImage();
        SaveShot(shot, ShotName(QStringLiteral("exam-normal-%1").arg(size.width())));
        // Where the frame is too narrow for the passage there is no band to measure, so the
        // geometry is checked just when it can show.
        if (run->PassageCanShow()) {
            // The passage fills the band left of the questions, at every scale.
            const QRect band(ChildOf<QWidget>(*run, "ltPassageContent")->mapTo(Screen, QPoint(0, 0)), ChildOf<QWidget>(*run, "ltPassageContent")->size());
            EXPECT_LT(band.left(), 20);
            EXPECT_GE(band.right(), ChildOf<QWidget>(*run, "ltQA")->x() - 20);
            // Ink is counted from an eighth of the way down to the middle of the band: at a height
            // of 560 that is 210 rows, starting 70 from the top. A short passage need not reach
            // the lower half.
            EXPECT_GT(InkIn(shot, band.adjusted(0, band.height() / 8, 0, -band.height() / 2), Qt::white), 200)
                << "its text shows";
        }
        // 56 of the 60 minutes go by at once, which leaves less than four on the run's clock for
        // the shot of its last minutes.
        TClock::Advance(56 * 60000);
        settle();
        SaveShot(Screen->grab().toImage(), ShotName(QStringLiteral("exam-normal-blinking-%1").arg(size.width())));
        click(ChildOf<TDexButton>(*run, "cmdDone"));
        // Nothing is answered, so the window asks first.
        ASSERT_FALSE(message().isEmpty());
        // This shot takes the whole window, where the others take the content area alone.
        SaveShot(Screen->window()->grab().toImage(), ShotName(QStringLiteral("exam-normal-done-asks-%1").arg(size.width())));
        // Yes confirms finishing with questions unanswered. The answers button is used after that,
        // once the clock has moved on.
        click(messageBox()->Button(mrYes));
        TClock::Advance(300);
        click(ChildOf<TDexButton>(*run, "cmdAnswer"));
        SaveShot(Screen->grab().toImage(), ShotName(QStringLiteral("exam-normal-answers-%1").arg(size.width())));
        // The button's own visibility decides here, so this shot is saved only in a layout that
        // offers it.
        if (ChildOf<TDexButton>(*run, "cmdPassage")->isVisible()) {
            click(ChildOf<TDexButton>(*run, "cmdPassage"));
            SaveShot(Screen->grab().toImage(), ShotName(QStringLiteral("exam-normal-passage-%1").arg(size.width())));
        }
        click(ChildOf<TDexButton>(*run, "cmdRedo"));
        EXPECT_TRUE(Page->isVisible());
        // The screen is closed so that the next size starts from a fresh page and a new run.
        close();
    }
}

TEST_F(RunShots, GameFromTheStandardLibrary)
{
    Runs().Funny = [](QWidget* owner, TScreenContext& c) { return new TKyQAFunnyFrm(owner, c); };
    for (const QSize size : { QSize(760, 600), QSize(1280, 800) }) {
        SCOPED_TRACE(size.width());
        open(size);
        auto* run = start<TKyQAFunnyFrm>(ChildOf<TDexButton>(*Page, "cmdStartFunny"));
        ASSERT_NE(run, nullptr);
        ASSERT_GT(run->Total(), 2);
        // The time is chosen to catch the answers on their way in, before the waiting time below
        // has passed.
        TClock::Advance(500);
        TClock::Advance(250);
        settle();
        SaveShot(Screen->grab().toImage(), ShotName(QStringLiteral("exam-game-flying-%1").arg(size.width())));
        for (int q = 0; q < 3; ++q) {
            // One step of 500 ms, then one for each answer: with four answers, 2500 ms pass before
            // a label is clicked.
            TClock::Advance(500);
            for (int i = 0; i < run->AnswerCount(); ++i)
                TClock::Advance(500);
            settle();
            // The label's place does not tell which answer it carries, so the correct one is found
            // by comparing its tag with the item's Correct.
            const int correct = ChildOf<TQAExerciseControl>(*run, "QAExercises")->GetItem(run->Current())->Correct;
            // The two comparisons must agree: for questions 0 and 2 the label with the right
            // answer is clicked, for question 1 the first label with a wrong one. That gives the
            // mark of 2 and the one wrong answer expected after the loop.
            for (int i = 0; i < run->AnswerCount(); ++i)
                if ((run->AnswerTag(i) == correct) == (q != 1)) {
                    click(run->AnswerLabels[std::size_t(i)]);
                    break;
                }
            TClock::Advance(200);
            TClock::Advance(250);
            settle();
            // The shot falls 450 ms after the click. The remaining 450 ms are run off below, so
            // that the next round begins with the next question.
            if (q == 2)
                SaveShot(Screen->grab().toImage(), ShotName(QStringLiteral("exam-game-block-%1").arg(size.width())));
            TClock::Advance(250);
            TClock::Advance(200);
            settle();
        }
        EXPECT_EQ(run->Mark(), 2);
        EXPECT_EQ(run->WrongCount(), 1);
        TClock::Advance(500);
        for (int i = 0; i < run->AnswerCount(); ++i)
            TClock::Advance(500);
        settle();
        SaveShot(Screen->grab().toImage(), ShotName(QStringLiteral("exam-game-question-%1").arg(size.width())));
        click(ChildOf<TDexButton>(*run, "cmdRedo"));
        close();
    }
}

TEST_F(RunShots, GameFinished)
{
    open(QSize(1024, 700));
    // An exam of a single question, so that one right answer ends the game.
    auto* run = makeRun<TKyQAFunnyFrm>(ExamFile(saveExam(ItemsOf({ 1 }))));
    TClock::Advance(500);
    for (int i = 0; i < 4; ++i)
        TClock::Advance(500);
    settle();
    const int correct = ChildOf<TQAExerciseControl>(*run, "QAExercises")->GetItem(0)->Correct;
    for (int i = 0; i < run->AnswerCount(); ++i)
        if (run->AnswerTag(i) == correct)
            click(run->AnswerLabels[std::size_t(i)]);
    // The time after the last answer is run off in stages, 1900 ms in all, so that what one stage
    // starts can finish in a later one.
    for (int ms : { 200, 500, 200, 1000 })
        TClock::Advance(ms);
    settle();
    // Checked before the shot, so that a game still running is not saved under the finished name.
    ASSERT_TRUE(run->Finished());
    SaveShot(Screen->grab().toImage(), ShotName(QStringLiteral("exam-game-finished")));
}

} // namespace
