// The normal run on task 10's screen: its sources, totals, passages, clock and buttons.

#include "RunTestSupport.h"
#include "ChildOf.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "modules/exams/QAFunnyFrm.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class NormalRun : public RunScreen {
protected:
    void SetUp() override
    {
        RunScreen::SetUp();
        open();
    }

    // Ticks the right answers of the first n questions through the list's own clicks.
    void answer(TKyQANormalFrm* run, int right)
    {
        for (int i = 0; i < right; ++i) {
            TQAQuestionItem* q = ChildOf<TQAExerciseControl>(*run, "QAExercises")->GetItem(i);
            ASSERT_NE(q, nullptr);
            q->CurrentSelect = q->Correct - 1;
        }
    }

    // DONE, and Yes when the window asks about questions left open.
    void done(TKyQANormalFrm* run)
    {
        click(ChildOf<TDexButton>(*run, "cmdDone"));
        if (!message().isEmpty())
            click(messageBox()->Button(mrYes));
    }

    // One wheel event of this delta over the middle of the question list.
    static void wheel(QWidget* list, int delta)
    {
        const QPointF at(list->width() / 2.0, list->height() / 2.0);
        QWheelEvent event(at, list->mapToGlobal(at), {}, { 0, delta }, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &event);
        settle();
    }
};

TEST_F(NormalRun, StandardLevelBOpensItsLibrary)
{
    TQAOptions o;
    o.style = 1;
    o.Level = 2;
    o.TotalSentences = 25;
    o.TimeToDo = 30;
    auto* run = makeRun<TKyQANormalFrm>(o);
    EXPECT_TRUE(ChildOf<TFxLabel>(*run, "lbLevel")->Text().endsWith(u'B'));
    EXPECT_GT(run->Total(), 0);
    EXPECT_LE(run->Total(), 25);
    EXPECT_EQ(ChildOf<TQAExerciseControl>(*run, "QAExercises")->Count(), run->Total());
    EXPECT_TRUE(run->Timer1().Enabled());
    EXPECT_EQ(message(), QString());
}

TEST_F(NormalRun, FewerQuestionsThanWantedCountsWhatIsThere)
{
    std::vector<TLibRecord> singles(30);
    auto* run = makeRun<TKyQANormalFrm>(UserLibrary(library(singles), 50));
    EXPECT_EQ(run->Total(), 30);
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbTotal")->Text(), QStringLiteral("Total of sentences: ~C1A66A4~B30"));
    EXPECT_TRUE(ChildOf<TFxLabel>(*run, "lbLevel")->Text().endsWith(QStringLiteral("lib.odf")));
    answer(run, 12);
    done(run);
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbResult")->Text(), QStringLiteral("~BResult: 12/30"));
    EXPECT_FALSE(ChildOf<TDexButton>(*run, "cmdDone")->isVisible());
    ASSERT_TRUE(ChildOf<TDexButton>(*run, "cmdAnswer")->isVisible());
    click(ChildOf<TDexButton>(*run, "cmdAnswer"));
    EXPECT_FALSE(ChildOf<TDexButton>(*run, "cmdAnswer")->isVisible());
    EXPECT_EQ(run->ClockFrame(), 2);
}

TEST_F(NormalRun, AnswerShowsTheRightAnswersApartFromThePicks)
{
    auto* run = makeRun<TKyQANormalFrm>(UserLibrary(library(std::vector<TLibRecord>(2)), 2), QSize(1200, 700));
    ASSERT_EQ(run->Total(), 2);
    // The first question picked wrong, the second right, both by the mouse.
    TQAQuestionItem* q = ChildOf<TQAExerciseControl>(*run, "QAExercises")->GetItem(0);
    TQAQuestionItem* p = ChildOf<TQAExerciseControl>(*run, "QAExercises")->GetItem(1);
    const int right = q->Correct - 1;
    const int wrong = (right + 1) % int(q->Answers.size());
    const int untouched = (right + 2) % int(q->Answers.size());
    const auto box = [](TQAQuestionItem* of, int i) { return of->Answers[std::size_t(i)]->CheckRegion.toRect(); };
    QTest::mouseClick(ChildOf<TQAExerciseControl>(*run, "QAExercises"), Qt::LeftButton, {}, box(q, wrong).center());
    QTest::mouseClick(ChildOf<TQAExerciseControl>(*run, "QAExercises"), Qt::LeftButton, {}, box(p, p->Correct - 1).center());
    ASSERT_EQ(q->CurrentSelect, wrong);
    ASSERT_EQ(p->CurrentSelect, p->Correct - 1);
    click(ChildOf<TDexButton>(*run, "cmdDone"));
    const QImage marked = ChildOf<TQAExerciseControl>(*run, "QAExercises")->grab().toImage();
    click(ChildOf<TDexButton>(*run, "cmdAnswer"));
    settle();
    const QImage shown = ChildOf<TQAExerciseControl>(*run, "QAExercises")->grab().toImage();
    SaveShot(run->grab().toImage(), QStringLiteral("exam-normal-answer-marks-x%1").arg(ExpectedScale()));
    // Two boxes look alike when hardly a pixel of one stands out from the other's.
    const auto differ = [&](const QImage& a, const QRect& ra, const QImage& b, const QRect& rb) {
        int n = 0;
        for (int y = 0; y < ra.height(); ++y)
            for (int x = 0; x < ra.width(); ++x) {
                const QColor c = LogicalPixel(a, ra.left() + x, ra.top() + y);
                const QColor d = LogicalPixel(b, rb.left() + x, rb.top() + y);
                n += std::abs(c.red() - d.red()) + std::abs(c.green() - d.green()) + std::abs(c.blue() - d.blue()) > 90;
            }
        return n > 10;
    };
    const QRect pick = box(p, p->Correct - 1);
    EXPECT_TRUE(differ(shown, box(q, right), shown, box(q, untouched))) << "the right answer is marked";
    EXPECT_TRUE(differ(shown, box(q, wrong), shown, box(q, untouched))) << "the wrong pick keeps its sign";
    EXPECT_TRUE(differ(shown, box(q, right), shown, box(q, wrong))) << "the two marks differ";
    EXPECT_TRUE(differ(marked, pick, marked, box(p, (p->Correct) % int(p->Answers.size())))) << "a right pick shows";
    EXPECT_TRUE(differ(shown, box(q, right), marked, pick)) << "a shown answer does not pass for a pick";
    EXPECT_FALSE(differ(shown, pick, shown, box(q, right))) << "every right answer wears the same mark";
}

TEST_F(NormalRun, DoneWithQuestionsOpenAsksBeforeMarking)
{
    auto* run = makeRun<TKyQANormalFrm>(UserLibrary(library(std::vector<TLibRecord>(25)), 25), QSize(1200, 700));
    ASSERT_EQ(run->Total(), 25);
    for (int i = 0; i < 2; ++i) {
        TQAQuestionItem* q = ChildOf<TQAExerciseControl>(*run, "QAExercises")->GetItem(i);
        QTest::mouseClick(ChildOf<TQAExerciseControl>(*run, "QAExercises"), Qt::LeftButton, {}, q->Answers[q->Correct - 1u]->CheckRegion.toRect().center());
        ASSERT_GE(q->CurrentSelect, 0);
    }
    click(ChildOf<TDexButton>(*run, "cmdDone"));
    ASSERT_EQ(message(), QStringLiteral("Bạn còn 23 trong số 25 câu chưa trả lời. Bạn vẫn muốn kết thúc bài thi?"));
    SaveShot(Host->grab().toImage(), QStringLiteral("exam-normal-done-asks-x%1").arg(ExpectedScale()));
    EXPECT_FALSE(ChildOf<TFxLabel>(*run, "lbResult")->isVisible()) << "nothing is marked while the window asks";
    click(messageBox()->Button(mrNo));
    EXPECT_EQ(message(), QString());
    EXPECT_TRUE(ChildOf<TDexButton>(*run, "cmdDone")->isVisible()) << "No goes back to the questions";
    EXPECT_FALSE(ChildOf<TFxLabel>(*run, "lbResult")->isVisible());
    EXPECT_TRUE(ChildOf<TQAExerciseControl>(*run, "QAExercises")->Doing());
    click(ChildOf<TDexButton>(*run, "cmdDone"));
    ASSERT_FALSE(message().isEmpty());
    click(messageBox()->Button(mrYes));
    EXPECT_EQ(message(), QString());
    EXPECT_TRUE(ChildOf<TFxLabel>(*run, "lbResult")->isVisible());
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbResult")->Text(), QStringLiteral("~BResult: 2/25"));
    EXPECT_TRUE(ChildOf<TDexButton>(*run, "cmdAnswer")->isVisible());

    // With every question answered DONE marks at once.
    delete run;
    auto* full = makeRun<TKyQANormalFrm>(UserLibrary(library(std::vector<TLibRecord>(3), QStringLiteral("three.odf")), 3));
    answer(full, 3);
    click(ChildOf<TDexButton>(*full, "cmdDone"));
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(ChildOf<TFxLabel>(*full, "lbResult")->Text(), QStringLiteral("~BResult: 3/3"));
}

TEST_F(NormalRun, TheWheelScrollsTheDesktopsLinesANotch)
{
    auto* run = makeRun<TKyQANormalFrm>(UserLibrary(library(std::vector<TLibRecord>(25)), 25), QSize(1000, 600));
    TQAExerciseControl* list = ChildOf<TQAExerciseControl>(*run, "QAExercises");
    const double line = list->QAModel()->LineHeight();
    ASSERT_GT(line, 10);
    ASSERT_EQ(list->Origin().y(), 0);
    const QImage top = list->grab().toImage();
    wheel(list, -120);
    const double notch = list->Origin().y();
    EXPECT_NEAR(notch, QApplication::wheelScrollLines() * line, 1) << "one notch, as many lines as Qt's own lists";
    EXPECT_NE(list->grab().toImage(), top);
    for (int i = 0; i < 5; ++i)
        wheel(list, -120);
    EXPECT_NEAR(list->Origin().y(), 6 * notch, 6);
    // A finer wheel moves in proportion; up comes back.
    wheel(list, 40);
    EXPECT_NEAR(list->Origin().y(), 6 * notch - notch / 3, 6);
    wheel(list, 6 * 120);
    EXPECT_EQ(list->Origin().y(), 0);
    EXPECT_EQ(list->grab().toImage(), top);
}

TEST_F(NormalRun, AGroupAfterSevenIsEightToTen)
{
    const QString path = saveExam(ItemsOf({ 1, 1, 1, 1, 1, 1, 1, 3 }));
    auto* run = makeRun<TKyQANormalFrm>(ExamFile(path), QSize(1200, 700));
    ASSERT_EQ(run->Total(), 10);
    const auto& items = run->QAItems();
    for (int i = 7; i < 10; ++i) {
        EXPECT_TRUE(items[std::size_t(i)]->hasPassage);
        EXPECT_EQ(items[std::size_t(i)]->passageFrom, 7);
        EXPECT_EQ(items[std::size_t(i)]->passageTo, 9);
        EXPECT_EQ(items[std::size_t(i)]->recIndex, 8u);
    }
    EXPECT_FALSE(items[6]->hasPassage);
    ChildOf<TQAExerciseControl>(*run, "QAExercises")->ScrollToQuestion(8);
    settle();
    EXPECT_EQ(run->PassageIndex(), 8);
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbPassageTitle")->Text(), QStringLiteral("Read this passage to answer sentences 8-10"));
    EXPECT_TRUE(ChildOf<QWidget>(*run, "ltPassageContent")->isVisible());
}

TEST_F(NormalRun, EachRunOfQuestionsShowsItsOwnRequestWhereItStarts)
{
    const QString gap = QStringLiteral("Choose the word that completes the sentence.");
    const QString opposite = QStringLiteral("Choose the word that means the opposite.");
    const QString path = library({ { 1, -1, 0, {}, gap }, { 1, -1, 1 }, { 1, -1, 0, {}, opposite }, { 1, -1, 3 } });
    auto* run = makeRun<TKyQANormalFrm>(UserLibrary(path, 4), QSize(1200, 700));
    ASSERT_EQ(run->Total(), 4);
    const auto& items = run->QAItems();
    const auto requestOf = [&](std::size_t i) { return items[i]->reqIndex == 1 ? gap : opposite; };
    ASSERT_NE(ChildOf<TDocumentView>(*run, "docRequest")->GetTextBuffer(), nullptr);
    EXPECT_EQ(QString::fromUtf16(ChildOf<TDocumentView>(*run, "docRequest")->GetTextBuffer(), ChildOf<TDocumentView>(*run, "docRequest")->GetTextLength()).trimmed(), requestOf(0));
    int opened = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const QString shown = ChildOf<TQAExerciseControl>(*run, "QAExercises")->GetItem(int(i))->Question;
        const bool starts = i > 0 && items[i]->reqIndex != items[i - 1]->reqIndex;
        EXPECT_EQ(shown.startsWith(QStringLiteral("~B~I") + requestOf(i) + QStringLiteral("~i~b\r\n")), starts) << qPrintable(shown);
        EXPECT_TRUE(shown.endsWith(u'?')) << "the question itself follows";
        opened += starts;
    }
    EXPECT_GE(opened, 1);
    SaveShot(run->grab().toImage(), QStringLiteral("exam-normal-requests-x%1").arg(ExpectedScale()));
}

TEST_F(NormalRun, AGroupWithoutAPassageShowsNoPanel)
{
    const QString path = library({ { 3 }, { 2, -1, 0, QStringLiteral("The second group's passage.") } });
    auto* run = makeRun<TKyQANormalFrm>(UserLibrary(path, 5), QSize(1200, 700));
    ASSERT_EQ(run->Total(), 5);
    ASSERT_TRUE(run->PassageExists());
    // The first question in view decides which group's passage shows.
    const bool second = run->QAItems()[0]->recIndex == 2;
    EXPECT_EQ(ChildOf<QWidget>(*run, "ltPassageContent")->isVisible(), second);
    EXPECT_FALSE(ChildOf<TDexButton>(*run, "cmdPassage")->isVisible());
}

TEST_F(NormalRun, NarrowFrameShowsThePassageButton)
{
    const QString path = saveExam(ItemsOf({ 3, 8 }));
    auto* run = makeRun<TKyQANormalFrm>(ExamFile(path), QSize(600, 420));
    EXPECT_LE(600 - run->ColumnWidth(), 300);
    EXPECT_FALSE(run->PassageCanShow());
    EXPECT_FALSE(ChildOf<QWidget>(*run, "ltPassageContent")->isVisible());
    ASSERT_TRUE(ChildOf<TDexButton>(*run, "cmdPassage")->isVisible());
    EXPECT_EQ(ChildOf<TDexButton>(*run, "cmdPassage")->Text(), QStringLiteral("1-3"));
    click(ChildOf<TDexButton>(*run, "cmdPassage"));
    EXPECT_TRUE(ChildOf<TQARunPane>(*run, "ltFullPassage")->isVisible());
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbFullTitle")->Text(), QStringLiteral("Passage for sentences 1-3"));
    click(ChildOf<TDexButton>(*run, "cmdClosePassage"));
    EXPECT_FALSE(ChildOf<TQARunPane>(*run, "ltFullPassage")->isVisible());
    // The second item's passage, once its questions come into view.
    ChildOf<TQAExerciseControl>(*run, "QAExercises")->ScrollToQuestion(3);
    settle();
    EXPECT_EQ(ChildOf<TDexButton>(*run, "cmdPassage")->Text(), QStringLiteral("4-11"));
    // Wide enough, the passage stands beside the questions.
    run->resize(1200, 420);
    settle();
    EXPECT_TRUE(run->PassageCanShow());
    EXPECT_TRUE(ChildOf<QWidget>(*run, "ltPassageContent")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*run, "cmdPassage")->isVisible());
}

TEST_F(NormalRun, ANarrowFrameCentresTheQuestionsWithNoEmptyBand)
{
    // Narrow frames (a small screen, or any screen at scale 2) show the passage behind its button.
    const struct Case {
        const char* name;
        std::initializer_list<int> items;
        int width;
    } cases[] = {
        { "passages, 760 wide", { 3, 8 }, 760 },
        { "passages, 500 wide", { 3, 8 }, 500 },
        { "no passage, 700 wide", { 1, 1, 1 }, 700 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* run = makeRun<TKyQANormalFrm>(ExamFile(saveExam(ItemsOf(c.items), 0, QStringLiteral("%1.qaf").arg(c.width))),
            QSize(c.width, 500));
        ASSERT_FALSE(run->PassageCanShow());
        const int left = ChildOf<QWidget>(*run, "ltQA")->x();
        const int right = run->width() - (ChildOf<QWidget>(*run, "ltQA")->x() + ChildOf<QWidget>(*run, "ltQA")->width());
        EXPECT_GE(left, 0);
        EXPECT_LE(std::abs(left - right), 14) << left << " left of the questions, " << right << " right";
        // The list draws from its own left edge: its question numbers lie in the first 64 units.
        const QImage shot = run->grab().toImage();
        SaveShot(shot, QStringLiteral("exam-normal-narrow-%1-x%2").arg(c.width).arg(ExpectedScale()));
        const QPoint list = ChildOf<TQAExerciseControl>(*run, "QAExercises")->mapTo(run, QPoint(0, 0));
        EXPECT_GT(InkIn(shot, QRect(list.x(), list.y(), 64, 40), Qt::white), 10) << "the first number shows";
        EXPECT_GE(ChildOf<TFxLabel>(*run, "lbLevel")->width(), ChildOf<TFxLabel>(*run, "lbLevel")->GetTextSize().width()) << "the exam's title is not cut";
        delete run;
    }
}

TEST_F(NormalRun, ClockBlinksInTheLastFiveMinutesAndEndsTheRun)
{
    for (const QTime start : { QTime(12, 0), QTime(23, 40) }) {
        SCOPED_TRACE(start.toString().toStdString());
        TClock::UseManualTime(start);
        std::vector<TLibRecord> singles(10);
        auto* run = makeRun<TKyQANormalFrm>(UserLibrary(library(singles), 25, 60));
        ASSERT_TRUE(run->Timer1().Enabled());
        EXPECT_TRUE(ChildOf<TFxLabel>(*run, "lbTime")->isVisible());
        EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbTime")->Text(), QStringLiteral("Time to do: ~C1A66A4~B60 minutes"));
        TClock::Advance(30 * 60000);
        EXPECT_EQ(run->RemainTime(), 30);
        EXPECT_FLOAT_EQ(run->HandAngle(), 180);
        TClock::Advance(24 * 60000 + 30000);
        EXPECT_FALSE(run->Timer2().Enabled());
        TClock::Advance(30000);
        EXPECT_EQ(run->RemainTime(), 5);
        ASSERT_TRUE(run->Timer2().Enabled());
        const int frame = run->ClockFrame();
        TClock::Advance(200);
        EXPECT_NE(run->ClockFrame(), frame);
        TClock::Advance(5 * 60000);
        settle();
        EXPECT_EQ(run->RemainTime(), 0);
        EXPECT_FALSE(run->Timer1().Enabled());
        EXPECT_FALSE(run->Timer2().Enabled());
        EXPECT_EQ(run->ClockFrame(), 2);
        EXPECT_TRUE(ChildOf<TFxLabel>(*run, "lbResult")->isVisible());
        EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbResult")->Text(), QStringLiteral("~BResult: 0/10"));
        EXPECT_EQ(message(), QString()) << "time out marks without asking";
        EXPECT_TRUE(ChildOf<TDexButton>(*run, "cmdAnswer")->isVisible());
        delete run;
    }
}

TEST_F(NormalRun, NoMinutesRunsNoClock)
{
    std::vector<TLibRecord> singles(5);
    auto* run = makeRun<TKyQANormalFrm>(UserLibrary(library(singles), 25, 0));
    EXPECT_FALSE(run->Timer1().Enabled());
    EXPECT_EQ(run->ClockFrame(), 2);
    EXPECT_FALSE(ChildOf<TFxLabel>(*run, "lbTime")->isVisible());
    TClock::Advance(3 * 3600 * 1000);
    EXPECT_TRUE(ChildOf<TDexButton>(*run, "cmdDone")->isVisible());
}

TEST_F(NormalRun, ALibraryThatDoesNotOpenSaysSoAndRunsEmpty)
{
    auto* run = makeRun<TKyQANormalFrm>(UserLibrary(FDir.filePath(QStringLiteral("none.odf")), 25));
    EXPECT_EQ(message(), QStringLiteral("Không mở được file cơ sở dữ liệu!"));
    closeMessage();
    EXPECT_EQ(run->Total(), 0);
    click(ChildOf<TDexButton>(*run, "cmdDone"));
    EXPECT_EQ(ChildOf<TFxLabel>(*run, "lbResult")->Text(), QStringLiteral("~BResult: 0/0"));
}

// Both runs: an exam file that does not load is named in an error box, and the run stays on
// screen empty with its Redo button to go back.
TEST_F(NormalRun, AnExamFileThatDoesNotLoadSaysSoInBothRuns)
{
    const QString path = saveExam(ItemsOf({ 1, 2 }));
    QByteArray bytes = FileBytes(path);
    bytes.chop(10);
    ASSERT_TRUE(PutFile(path, bytes));
    const QString expected = QStringLiteral("File %1 không phải là file đề thi trắc nghiệm!").arg(path);
    {
        SCOPED_TRACE("normal");
        auto* run = makeRun<TKyQANormalFrm>(ExamFile(path));
        EXPECT_EQ(message(), expected);
        closeMessage();
        EXPECT_EQ(run->Total(), 0);
        EXPECT_EQ(ChildOf<TQAExerciseControl>(*run, "QAExercises")->Count(), 0);
        EXPECT_TRUE(ChildOf<TDexButton>(*run, "cmdRedo")->isVisible());
        delete run;
    }
    {
        SCOPED_TRACE("funny");
        auto* run = makeRun<TKyQAFunnyFrm>(ExamFile(path));
        EXPECT_EQ(message(), expected);
        closeMessage();
        EXPECT_EQ(run->Total(), 0);
        EXPECT_TRUE(ChildOf<TDexButton>(*run, "cmdRedo")->isVisible());
        delete run;
    }
}

using NormalRunLookUp = NormalRun;

TEST_F(NormalRunLookUp, SelectionsUpToThirtyCharactersAreLookedUpAndSpokenOnRequest)
{
    const QString path = saveExam(ItemsOf({ 2 }));
    auto* run = makeRun<TKyQANormalFrm>(ExamFile(path), QSize(1200, 700));
    TQAPassageView* doc = ChildOf<TQAPassageView>(*run, "docPassage");
    ASSERT_GT(doc->GetTextLength(), 31);
    doc->SetSelect(2, 31);
    run->PassageTextClick(*doc);
    EXPECT_TRUE(Context->LookedUp.isEmpty());
    doc->SetSelect(2, 7);
    run->PassageTextClick(*doc);
    EXPECT_EQ(Context->LookedUp, QStringList { doc->SelText() });

    // A right press speaks the word under it, through the dictionaries' service.
    QPointF spokenAt(-1, -1);
    Context->OnClickSpeakWord = [&](TDocumentView& d, const QPointF& at) {
        EXPECT_EQ(&d, doc);
        spokenAt = at;
    };
    QTest::mouseClick(doc->window()->windowHandle(), Qt::RightButton, {}, doc->mapTo(doc->window(), QPoint(20, 10)));
    settle();
    EXPECT_EQ(spokenAt, QPointF(20, 10));
}

TEST_F(NormalRun, RedoReturnsToTheOptions)
{
    Page->hide();
    std::vector<TLibRecord> singles(5);
    QPointer<TKyQANormalFrm> run = makeRun<TKyQANormalFrm>(UserLibrary(library(singles), 25));
    bool fired = false;
    run->OnNewQA = [&](QObject*) {
        fired = true;
        Screen->ShowOptions();
    };
    click(ChildOf<TDexButton>(*run, "cmdRedo"));
    EXPECT_TRUE(fired);
    EXPECT_TRUE(run.isNull());
    EXPECT_TRUE(Page->isVisible());
}

} // namespace
