// Task 10's options page driven as a person drives it: the defaults and the options they give,
// the four sources with their file checks and messages, and the start of a run.
#include "ExamScreenSupport.h"
#include "ChildOf.h"

#include "controls/AdvPanel.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DibEdit.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "modules/exams/ExamFile.h"
#include "modules/exams/QALibrary.h"
#include "modules/exams/QARun.h"

namespace {

using OptionsPage = ExamScreen;

// A run that keeps the options it was made from and can be left.
class TFakeRun : public TKyQARunFrm {
public:
    using TKyQARunFrm::TKyQARunFrm;
    void CreateFromOptions(const TQAOptions& AOptions) override { Options = AOptions; }
    void Leave()
    {
        deleteLater();
        if (OnNewQA)
            OnNewQA(this);
    }
    TQAOptions Options;
};

TEST_F(OptionsPage, ANewUserSeesTheStandardLibraryAtLevelAWithFiftyQuestionsInAnHour)
{
    open();
    EXPECT_EQ(Screen->Title, QStringLiteral("Exam Tests (Q&A)"));
    EXPECT_EQ(Page->CurrentOption(), 1);
    const TQAOptions o = Page->Options();
    EXPECT_EQ(o.style, 1);
    EXPECT_EQ(o.Level, 1);
    EXPECT_EQ(o.TimeToDo, 60);
    EXPECT_EQ(o.TotalSentences, 50);
    EXPECT_TRUE(ChildOf<QWidget>(*Page, "ltStandard")->isVisible());
    EXPECT_TRUE(ChildOf<QWidget>(*Page, "ltTotal")->isVisible());
    EXPECT_TRUE(ChildOf<QWidget>(*Page, "ltMinutes")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdStartFunny")->isEnabled());
    EXPECT_FALSE(Page->Line[0]->isVisible());
    EXPECT_TRUE(Page->Line[1]->isVisible());

    click(ChildOf<TDFCheckbox>(*Page, "opLevelC"));
    click(ChildOf<TDFCheckbox>(*Page, "opSent100"));
    click(ChildOf<TDFCheckbox>(*Page, "opTime90"));
    EXPECT_FALSE(ChildOf<TDFCheckbox>(*Page, "opLevelA")->IsChecked());
    EXPECT_EQ(Page->Level(), 3);
    EXPECT_EQ(Page->TotalSentences(), 100);
    EXPECT_EQ(Page->TimeToDo(), 90);

    // Without "Count time?" there is no limit, whatever minutes are ticked.
    click(ChildOf<TDexSwitch>(*Page, "swCountTime"));
    EXPECT_FALSE(ChildOf<TDexSwitch>(*Page, "swCountTime")->Checked());
    EXPECT_EQ(Page->TimeToDo(), 0);
    EXPECT_FALSE(ChildOf<QWidget>(*Page, "ltMinutes")->isVisible());
    ChildOf<TDFCheckbox>(*Page, "opTime30")->SetIsChecked(true);
    EXPECT_EQ(Page->TimeToDo(), 0);
    // A ticked box pressed again lets its level go.
    click(ChildOf<TDFCheckbox>(*Page, "opLevelC"));
    EXPECT_EQ(Page->Level(), 0);
}

TEST_F(OptionsPage, AUserLibraryIsCheckedForItsFields)
{
    open();
    click(Page->Option[1]);
    EXPECT_EQ(Page->CurrentOption(), 2);
    EXPECT_TRUE(ChildOf<QWidget>(*Page, "ltUserLib")->isVisible());
    EXPECT_TRUE(ChildOf<QWidget>(*Page, "ltTotal")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*Page, "ltStandard")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartFunny")->isEnabled());

    const QString library = FDir.filePath(QStringLiteral("Mine.odf"));
    ASSERT_EQ(CreateQALibrary(library)->State(), 0);
    click(ChildOf<TDexButton>(*Page, "cmdLibFile"));
    choose(library);
    EXPECT_EQ(ChildOf<TDibEdit>(*Page, "edLibFile")->Text(), library);
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
    EXPECT_EQ(Page->Options().style, 2);
    EXPECT_EQ(Page->Options().LibFilename, library);

    // A table without the library's fields clears the box.
    const QString words = FDir.filePath(QStringLiteral("Words.odf"));
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"Word", 40, 0);
        s->UpdatePosition();
        ASSERT_EQ(TODFFile::CreateNew(words, std::move(s))->State(), 0);
    }
    click(ChildOf<TDexButton>(*Page, "cmdLibFile"));
    choose(words);
    EXPECT_EQ(message(), QStringLiteral("File Words.odf không phải là file thư viện trắc nghiệm!"));
    EXPECT_EQ(ChildOf<TDibEdit>(*Page, "edLibFile")->Text(), QString());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
}

TEST_F(OptionsPage, AnExamFileIsProbedWhenChosenAndAgainAtTheStart)
{
    open();
    Runs().Normal = [](QWidget* owner, TScreenContext& c) { return new TFakeRun(owner, c); };
    click(Page->Option[2]);
    EXPECT_TRUE(ChildOf<QWidget>(*Page, "ltLoadFile")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*Page, "ltTotal")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*Page, "ltTime")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());

    const QString notExam = FDir.filePath(QStringLiteral("notes.qaf"));
    ASSERT_TRUE(PutFile(notExam, QByteArray(400, 'x')));
    click(ChildOf<TDexButton>(*Page, "cmdQAFile"));
    choose(notExam);
    EXPECT_EQ(message(), QStringLiteral("File %1 không phải là file đề thi trắc nghiệm!").arg(notExam));
    closeMessage();
    EXPECT_EQ(ChildOf<TDibEdit>(*Page, "edFile")->Text(), QString());

    // An exam with passages still offers both runs here.
    const QString exam = FDir.filePath(QStringLiteral("exam.qaf"));
    TQAFileHeader header;
    ASSERT_TRUE(SaveExamFile(ThreeItems(true), header, exam));
    click(ChildOf<TDexButton>(*Page, "cmdQAFile"));
    choose(exam);
    EXPECT_EQ(ChildOf<TDibEdit>(*Page, "edFile")->Text(), exam);
    EXPECT_EQ(Page->QAFilename(), exam);
    EXPECT_EQ(Page->QAFileStyle(), 1);
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdStartFunny")->isEnabled());

    // Replaced by something else after it was chosen: no start.
    ASSERT_TRUE(PutFile(exam, QByteArray(400, 'y')));
    click(ChildOf<TDexButton>(*Page, "cmdStartNormal"));
    EXPECT_EQ(message(), QStringLiteral("File %1 không phải là file đề thi trắc nghiệm!").arg(exam));
    EXPECT_TRUE(Page->isVisible());
    TClock::Advance(100);
    EXPECT_EQ(Screen->RunFrame(), nullptr);
}

TEST_F(OptionsPage, StartShowsLoadingThenTheRunMadeFromTheOptions)
{
    open();
    Runs().Normal = [](QWidget* owner, TScreenContext& c) { return new TFakeRun(owner, c); };
    click(ChildOf<TDFCheckbox>(*Page, "opSent25"));
    click(ChildOf<TDexButton>(*Page, "cmdStartNormal"));
    EXPECT_FALSE(Page->isVisible());
    EXPECT_TRUE(Screen->LoadingPanel()->isVisible());
    TClock::Advance(99);
    EXPECT_EQ(Screen->RunFrame(), nullptr);
    TClock::Advance(1);
    auto* run = dynamic_cast<TFakeRun*>(Screen->RunFrame());
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->isVisible());
    EXPECT_EQ(run->geometry(), Screen->rect());
    EXPECT_EQ(run->Options.style, 1);
    EXPECT_EQ(run->Options.TotalSentences, 25);
    EXPECT_EQ(run->Options.TimeToDo, 60);
    run->Leave();
    settle();
    EXPECT_TRUE(Page->isVisible());
    EXPECT_EQ(Screen->RunFrame(), nullptr);

    // START FUNNY has no run yet: the page comes back.
    click(ChildOf<TDexButton>(*Page, "cmdStartFunny"));
    EXPECT_FALSE(Page->isVisible());
    TClock::Advance(100);
    settle();
    EXPECT_TRUE(Page->isVisible());
    EXPECT_FALSE(Screen->LoadingPanel()->isVisible());
    EXPECT_EQ(Screen->RunFrame(), nullptr);
}

} // namespace
