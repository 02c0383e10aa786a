// The game-style run on task 10's screen: the questions it takes, the fly-in, the sounds, the
// battery and the finish.

#include "RunTestSupport.h"
#include "ChildOf.h"

#include "controls/DFCheckbox.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FloatAnimation.h"
#include "shell/SoundPlayer.h"

#include <gtest/gtest.h>

namespace {

class FunnyRun : public RunScreen {
protected:
    void SetUp() override
    {
        RunScreen::SetUp();
        open();
    }

    // The fade of the question and the fly-in of every answer.
    static void showAnswers(TKyQAFunnyFrm* run)
    {
        TClock::Advance(500);
        for (int i = 0; i < run->AnswerCount(); ++i)
            TClock::Advance(500);
        settle();
    }

    // The box showing the right answer, or one showing a wrong one.
    static TDFCheckbox* box(TKyQAFunnyFrm* run, bool right)
    {
        const int correct = ChildOf<TQAExerciseControl>(*run, "QAExercises")->GetItem(run->Current())->Correct;
        for (int i = 0; i < run->AnswerCount(); ++i)
            if ((run->AnswerTag(i) == correct) == right)
                return run->AnswerLabels[std::size_t(i)];
        return nullptr;
    }

    // A click on a box, the lid opening, the block falling and the lid closing.
    void answer(TKyQAFunnyFrm* run, bool right)
    {
        TDFCheckbox* b = box(run, right);
        ASSERT_NE(b, nullptr);
        click(b);
        TClock::Advance(200);
        TClock::Advance(500);
        TClock::Advance(200);
        settle();
    }
};

TEST_F(FunnyRun, FourAnswersTakeClicksOnlyOnceTheLastHasLanded)
{
    const QString path = saveExam(ItemsOf({ 1, 1 }));
    auto* run = makeRun<TKyQAFunnyFrm>(ExamFile(path));
    ASSERT_EQ(run->Total(), 2);
    ASSERT_EQ(run->AnswerCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(run->AnswerLabels[std::size_t(i)]->isVisible());
    EXPECT_FALSE(run->AnswerLabels[4]->isVisible());
    TClock::Advance(500);
    for (int landed = 0; landed < 4; ++landed) {
        TDFCheckbox* first = run->AnswerLabels[0];
        EXPECT_FALSE(first->HitTest()) << landed << " landed";
        if (landed == 2) {
            click(first);
            EXPECT_FALSE(ChildOf<TFloatAnimation>(*run, "aniLid")->Running());
            EXPECT_FALSE(first->IsChecked());
        }
        TClock::Advance(500);
    }
    settle();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(run->AnswerLabels[std::size_t(i)]->HitTest());
    // Answers landed one under another, the first highest.
    EXPECT_LT(run->AnswerLabels[0]->y(), run->AnswerLabels[3]->y());
    EXPECT_LT(run->AnswerLabels[3]->y() + run->AnswerLabels[3]->height(), ChildOf<TQARunPane>(*run, "ltPaper")->height());
}

TEST_F(FunnyRun, SevenRightOfTenFillTheBattery)
{
    std::vector<TLibRecord> records(10);
    records.push_back({ 3 });
    records.push_back({ 2 });
    auto* run = makeRun<TKyQAFunnyFrm>(UserLibrary(library(records), 25));
    ASSERT_EQ(run->Total(), 10);
    for (int q = 0; q < 10; ++q) {
        SCOPED_TRACE(q);
        ASSERT_EQ(run->Current(), q);
        showAnswers(run);
        answer(run, q < 7);
    }
    EXPECT_EQ(run->Mark(), 7);
    EXPECT_EQ(run->WrongCount(), 3);
    ASSERT_TRUE(run->Finished());
    const double inner = ChildOf<TQARunPane>(*run, "panBattery")->height() - 16;
    EXPECT_NEAR(ChildOf<TQARunPane>(*run, "panGreen")->height(), inner * 0.7, 1);
    EXPECT_NEAR(ChildOf<TQARunPane>(*run, "panGreen")->y() + ChildOf<TQARunPane>(*run, "panGreen")->height(), ChildOf<TQARunPane>(*run, "panBattery")->height() - 8, 1);
    EXPECT_NEAR(ChildOf<TQARunPane>(*run, "panRed")->height(), inner * 0.3, 1);
    EXPECT_NEAR(ChildOf<TQARunPane>(*run, "panRed")->y(), 8, 1);
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbFinishResult")->Text(), QStringLiteral("~BResult: ~b ~M7/10"));
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbFinishInfo")->Text(),
        QStringLiteral("You have finished your exam tests with ~B10~b sentences in ~B0~b minutes."));
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbMark")->Text(), QStringLiteral("~B7/10"));
}

TEST_F(FunnyRun, TheSwitchSilencesEverySound)
{
    const QString path = saveExam(ItemsOf({ 1, 1 }));
    for (const bool on : { true, false }) {
        SCOPED_TRACE(on);
        auto* run = makeRun<TKyQAFunnyFrm>(ExamFile(path));
        int plays = 0;
        for (TBassSoundPlayer* p : run->PopSounds) {
            ASSERT_TRUE(p->Ready());
            p->OnPlay = [&](TBassSoundPlayer*) { ++plays; };
        }
        run->soundCorrect->OnPlay = [&](TBassSoundPlayer*) { ++plays; };
        run->soundWrong->OnPlay = [&](TBassSoundPlayer*) { ++plays; };
        ChildOf<TDexSwitch>(*run, "swSound")->SetChecked(on);
        showAnswers(run);
        answer(run, true);
        EXPECT_EQ(plays, on ? 5 : 0);
        delete run;
    }
}

TEST_F(FunnyRun, OnlyGroupsGiveARunThatEndsAtOnce)
{
    auto* run = makeRun<TKyQAFunnyFrm>(UserLibrary(library({ { 2 }, { 3 }, { 2 } }), 25));
    EXPECT_EQ(run->Total(), 0);
    EXPECT_TRUE(run->Finished());
    EXPECT_TRUE(ChildOf<QWidget>(*run, "ltFinish")->isVisible());
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbFinishResult")->Text(), QStringLiteral("~BResult: ~b ~M0/0"));
    EXPECT_FALSE(ChildOf<TQARunPane>(*run, "panGreen")->isVisible());
    EXPECT_FALSE(ChildOf<TQARunPane>(*run, "panRed")->isVisible());
}

TEST_F(FunnyRun, FileItemsOfOneThreeOneGiveTwo)
{
    auto* run = makeRun<TKyQAFunnyFrm>(ExamFile(saveExam(ItemsOf({ 1, 3, 1 }))));
    EXPECT_TRUE(run->QAFromFile());
    EXPECT_EQ(run->Total(), 2);
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbTotal")->Text(), QStringLiteral("Total of sentences: ~C1A66A4~B2"));
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbLevel")->Text(), QStringLiteral("~BTest exam"));
}

TEST_F(FunnyRun, EightAnswersShowSixWithTheRightOneAmongThem)
{
    TQAItemList items;
    items.push_back(std::make_unique<TQADesignItem>());
    items[0]->FContent = QStringLiteral("Pick eight.\\8\\\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\\");
    items[0]->FQACount = 1;
    auto* run = makeRun<TKyQAFunnyFrm>(ExamFile(saveExam(std::move(items))));
    ASSERT_EQ(run->AnswerCount(), 6);
    EXPECT_EQ(run->AnswerTag(5), 8);
    EXPECT_EQ(run->AnswerLabels[5]->Text(), QStringLiteral("H"));
    showAnswers(run);
    answer(run, true);
    EXPECT_EQ(run->Mark(), 1);
}

TEST_F(FunnyRun, AQuestionWithoutAnswersCountsWrongAndTheRunGoesOn)
{
    TQAItemList items;
    items.push_back(std::make_unique<TQADesignItem>());
    items[0]->FContent = QStringLiteral("No answers here.\\0\\\\");
    items[0]->FQACount = 1;
    items.push_back(ExamItem(QStringLiteral("B"), NumberedQuestions(2, 1), 1));
    auto* run = makeRun<TKyQAFunnyFrm>(ExamFile(saveExam(std::move(items))));
    ASSERT_EQ(run->Total(), 2);
    EXPECT_EQ(run->AnswerCount(), 0);
    TClock::Advance(500);
    TClock::Advance(200);
    TClock::Advance(500);
    TClock::Advance(200);
    settle();
    EXPECT_EQ(run->WrongCount(), 1);
    EXPECT_EQ(run->Current(), 1);
    EXPECT_EQ(run->AnswerCount(), 4);
}

TEST_F(FunnyRun, TheDownloadedExamIsReadFromTheUserFolder)
{
    ASSERT_TRUE(QFile::copy(saveExam(ItemsOf({ 1, 1, 1, 2 })), userFile(DownloadedExamName)));
    TQAOptions o;
    o.style = 4;
    auto* funny = makeRun<TKyQAFunnyFrm>(o);
    EXPECT_EQ(funny->Total(), 3);
    auto* normal = makeRun<TKyQANormalFrm>(o);
    EXPECT_EQ(normal->Total(), 5);
}

} // namespace

namespace {

// contentgen's designed exam in both runs: the normal run takes every question with the passages,
// the game only the questions that stand alone.
TEST_F(FunnyRun, TheDemoExamPlaysInBothRuns)
{
    TQAItemList items;
    TQAFileHeader header;
    ASSERT_TRUE(LoadExamFile(items, header, DemoData(QStringLiteral("Demo.qaf"))));
    int all = 0;
    int single = 0;
    for (const auto& item : items) {
        all += item->FQACount;
        single += item->FQACount == 1 ? 1 : 0;
    }
    auto* normal = makeRun<TKyQANormalFrm>(ExamFile(DemoData(QStringLiteral("Demo.qaf"))));
    EXPECT_EQ(normal->Total(), all);
    EXPECT_TRUE(normal->PassageExists());
    EXPECT_EQ(normal->DoingTime(), header.Minutes);
    EXPECT_TRUE(normal->Timer1().Enabled());
    auto* funny = makeRun<TKyQAFunnyFrm>(ExamFile(DemoData(QStringLiteral("Demo.qaf"))));
    EXPECT_EQ(funny->Total(), single);
    EXPECT_EQ(funny->Finished(), single == 0);
}

} // namespace
