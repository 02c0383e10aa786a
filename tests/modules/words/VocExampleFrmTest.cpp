// The examples quiz over small dictionaries of its own: the question drawn from an entry's long
// example, the mark of a first try and of a later one, the signs a click leaves, the word list kept
// for the run, the search that gives up when nothing fits, and a screen freed while it searches.
#include "ChildOf.h"
#include "DictTestSupport.h"
#include "EnglishDicTestSupport.h"
#include "SoundVolumes.h"
#include "DemoSounds.h"
#include "UiTestSupport.h"

#include "controls/AnimateButton.h"
#include "controls/DFCheckbox.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "modules/words/VocExampleFrm.h"
#include "platform/audio/SoundTestSupport.h"
#include "shell/SoundPlayer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/view/DocumentView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kExamples = dict_attr::Examples;

// An entry whose example paragraph holds the English sentence and its translation.
TDictRecord Example(const char* word, const char* english, const char* vietnamese, std::uint32_t attributes = kExamples)
{
    return DocEntry(EVDicTemplateItem, word,
        { { 3, { { "meaning", 0 } } }, { 1, { { english, 3 }, { " \xE2\x80\x94 ", 6 }, { vietnamese, 0 } } } }, 0, 0,
        attributes);
}

// Six candidates; the five wrong words are drawn from records 1 to N - 1, so a seventh entry
// closes the table.
std::vector<TDictRecord> SixEntries(const char* longOne = "apple")
{
    std::vector<TDictRecord> r;
    const char* words[] = { "apple", "bread", "chair", "dance", "eagle", "flute" };
    for (const char* w : words) {
        const bool chosen = qstrcmp(w, longOne) == 0;
        // Only the chosen word's example has seven words; the others have six.
        r.push_back(Example(w, chosen ? "We all like to eat apples every day" : "We all like one thing now",
            chosen ? "chúng tôi thích ăn táo" : "chúng tôi thích", kExamples));
    }
    r.push_back(Example("zone", "We all like one thing now", "chúng tôi thích", kExamples));
    return r;
}

class ExamplesQuiz : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
    }
    void TearDown() override
    {
        delete Screen.data();
        Dict.reset();
        TClock::UseRealTime();
    }
    static void advance(int ms)
    {
        TClock::Advance(ms);
        QCoreApplication::processEvents();
    }
    void open(std::vector<TDictRecord> entries)
    {
        Dict = std::make_unique<TTestDictionary>(std::move(entries));
        ASSERT_TRUE(Dict->Written) << qPrintable(Dict->Error);
        Screen = new TKyVocExampleFrm(nullptr, *Dict->Context);
        // The test's data folder has no resource pack: the entries' template comes from its writer.
        const QByteArray templ = DictTemplateData(EVDicTemplateItem);
        (void)ChildOf<TDocumentView>(*Screen, "Doc")->LoadTemplateFromBuffer(std::as_bytes(std::span(templ.constData(), std::size_t(templ.size()))));
        Screen->SetRandomSeed(7);
        Screen->resize(1000, 700);
        Screen->Setup();
        Screen->show();
    }
    // Ticks the search until a question stands or it gives up; the number of ticks is bounded
    // by the draws allowed.
    void waitQuestion()
    {
        advance(300);
        for (int i = 0; i < TKyVocExampleFrm::MaxDraws / TKyVocExampleFrm::DrawsPerTick + 2 && Screen->Searching(); ++i)
            advance(10);
    }
    int rightBox() const
    {
        for (int t = 1; t <= 6; ++t)
            if (Screen->BoxWord(t) == Screen->CurrentWord())
                return t;
        return 0;
    }
    int wrongBox() const
    {
        for (int t = 1; t <= 6; ++t)
            if (Screen->BoxWord(t) != Screen->CurrentWord())
                return t;
        return 0;
    }

    // A real click in the middle of a box's word.
    void clickBox(int tag)
    {
        TDFCheckbox* box = Screen->Box(tag);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QCoreApplication::processEvents();
    }
    // Pixels of a strong ink in a widget as it is drawn now: red or green above the others.
    static int inkOf(QWidget* w, bool red)
    {
        const QImage shot = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                const int mine = red ? c.red() : c.green();
                const int other = red ? std::max(c.green(), c.blue()) : std::max(c.red(), c.blue());
                n += mine > 90 && mine - other > 50;
            }
        return n;
    }

    std::unique_ptr<TTestDictionary> Dict;
    QPointer<TKyVocExampleFrm> Screen;
};

} // namespace

TEST_F(ExamplesQuiz, AQuestionBlanksTheWordOfTheOnlyLongExampleAndDealsSixWords)
{
    open(SixEntries());
    waitQuestion();
    ASSERT_FALSE(Screen->Searching());
    ASSERT_FALSE(Screen->GaveUp());
    // Six words or fewer never make a question.
    EXPECT_EQ(Screen->CurrentWord(), QStringLiteral("apple"));
    EXPECT_EQ(Screen->CurrentExample(), QStringLiteral("We all like to eat apples every day."));
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbExample")->Text(), QStringLiteral("~BWe all like to eat _____ every day."));
    EXPECT_EQ(Screen->CurrentMeaning(), QStringLiteral("Chúng tôi thích ăn táo."));
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbMeaning")->Text(), QStringLiteral("~IChúng tôi thích ăn táo."));
    QStringList words;
    for (int t = 1; t <= 6; ++t) {
        EXPECT_TRUE(Screen->Box(t)->isVisible());
        EXPECT_FALSE(Screen->Box(t)->IsChecked());
        words << Screen->BoxWord(t);
    }
    words.sort();
    EXPECT_EQ(words.join(u','), QStringLiteral("apple,bread,chair,dance,eagle,flute"));
    EXPECT_FALSE(ChildOf<TAnimateButton>(*Screen, "Waiting")->isVisible());
}

TEST_F(ExamplesQuiz, TheFirstTryRightScoresAndBouncesALaterOneOnlyCounts)
{
    open(SixEntries());
    waitQuestion();
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbResult")->Text(), QStringLiteral("~BResult 0/0"));
    Screen->cmdWordClick(rightBox());
    EXPECT_EQ(Screen->MarkResult(), 1);
    EXPECT_EQ(Screen->TotalExamples(), 1);
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbResult")->Text(), QStringLiteral("~BResult 1/1"));
    EXPECT_TRUE(Screen->aniResult->Running());
    EXPECT_TRUE(ChildOf<TFxLabel>(*Screen, "lbWordAni")->isVisible());
    // The word flies into the list; without a sound the next question follows at once.
    advance(1000);
    advance(10);
    EXPECT_FALSE(ChildOf<TFxLabel>(*Screen, "lbWordAni")->isVisible());
    ASSERT_EQ(ChildOf<TOrvListControl>(*Screen, "ListWords")->Count(), 1);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Screen, "ListWords")->GetItem(0), QStringLiteral("~Mapple~M\r\nWe all like to eat apples every day."));
    waitQuestion();
    ASSERT_FALSE(Screen->Searching());

    Screen->cmdWordClick(wrongBox());
    EXPECT_FALSE(Screen->CountResult());
    EXPECT_TRUE(Screen->Box(1)->isVisible()) << "the question stays";
    advance(1000);
    EXPECT_FALSE(Screen->aniResult->Running());
    Screen->cmdWordClick(rightBox());
    EXPECT_EQ(Screen->MarkResult(), 1);
    EXPECT_EQ(Screen->TotalExamples(), 2);
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbResult")->Text(), QStringLiteral("~BResult 1/2"));
    EXPECT_FALSE(Screen->aniResult->Running());
}

TEST_F(ExamplesQuiz, AWrongClickReddensItsWordForAMomentAndARightOneFillsTheGapInGreen)
{
    open(SixEntries());
    waitQuestion();
    ASSERT_FALSE(Screen->Searching());
    const int wrong = wrongBox();
    EXPECT_EQ(inkOf(Screen->Box(wrong), true), 0);
    clickBox(wrong);
    EXPECT_FALSE(Screen->CountResult());
    EXPECT_TRUE(Screen->Box(wrong)->IsChecked());
    EXPECT_GT(inkOf(Screen->Box(wrong), true), 20) << "the wrong word is drawn red";
    SaveShot(Screen->grab().toImage(), QStringLiteral("examples-wrong"));
    // The sign lasts a moment of the program's clock, then the box is as it was.
    advance(TKyVocExampleFrm::WrongSignTime - 100);
    EXPECT_GT(inkOf(Screen->Box(wrong), true), 20);
    advance(100);
    EXPECT_EQ(inkOf(Screen->Box(wrong), true), 0);
    EXPECT_FALSE(Screen->Box(wrong)->IsChecked());
    EXPECT_EQ(Screen->BoxWord(wrong), Screen->Box(wrong)->Text().mid(2));

    EXPECT_EQ(inkOf(ChildOf<TFxLabel>(*Screen, "lbExample"), false), 0);
    clickBox(rightBox());
    EXPECT_EQ(Screen->TotalExamples(), 1);
    // The gap holds the word as the sentence has it, in green, while the word flies.
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbExample")->Text(), QStringLiteral("~BWe all like to eat ~C1B7A34apples~C000000 every day."));
    EXPECT_GT(inkOf(ChildOf<TFxLabel>(*Screen, "lbExample"), false), 20);
    SaveShot(Screen->grab().toImage(), QStringLiteral("examples-right"));
    advance(1000);
    waitQuestion();
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbExample")->Text(), QStringLiteral("~BWe all like to eat _____ every day.")) << "the next question";
    EXPECT_EQ(inkOf(ChildOf<TFxLabel>(*Screen, "lbExample"), false), 0);
}

TEST_F(ExamplesQuiz, WithoutTheGlyphPictureTheWordsShowWholeInTheirBoxes)
{
    // The fixture's resources hold no box glyphs: the words must not be drawn centred on a
    // glyph of no height, half above their boxes.
    open(SixEntries());
    waitQuestion();
    ASSERT_FALSE(Screen->Searching());
    for (int t = 1; t <= 6; ++t) {
        SCOPED_TRACE(t);
        TDFCheckbox* box = Screen->Box(t);
        const QImage shot = box->grab().toImage();
        const QColor back = LogicalPixel(shot, box->width() - 1, box->height() - 1);
        EXPECT_GT(InkIn(shot, box->rect(), back), 20) << "the word shows";
        EXPECT_EQ(InkIn(shot, QRect(0, 0, box->width(), 2), back), 0) << "the word is cut at the box's top";
    }
    SaveShot(Screen->grab().toImage(), QStringLiteral("examples-question@%1x").arg(ExpectedScale()));
}

TEST_F(ExamplesQuiz, TheWordListAndTheCountersLastForTheRun)
{
    open(SixEntries());
    waitQuestion();
    Screen->cmdWordClick(rightBox());
    advance(1100);
    ASSERT_EQ(ChildOf<TOrvListControl>(*Screen, "ListWords")->Count(), 1);
    delete Screen.data();
    const TExampleRunState& state = Dict->Context->Entry<TExampleRunState>();
    EXPECT_EQ(state.Words, QStringLiteral("~Mapple~M\\We all like to eat apples every day."));
    EXPECT_EQ(state.Mark, 1);
    EXPECT_EQ(state.Total, 1);
    Screen = new TKyVocExampleFrm(nullptr, *Dict->Context);
    Screen->Setup();
    ASSERT_EQ(ChildOf<TOrvListControl>(*Screen, "ListWords")->Count(), 1);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Screen, "ListWords")->GetItem(0), QStringLiteral("~Mapple~M\r\nWe all like to eat apples every day."));
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbResult")->Text(), QStringLiteral("~BResult 1/1"));
}

TEST_F(ExamplesQuiz, WithoutAFittingEntryTheSearchStopsAfterItsDrawsAndWaits)
{
    struct Case {
        const char* name;
        std::vector<TDictRecord> entries;
    };
    std::vector<Case> cases;
    cases.push_back({ "no long example", SixEntries("none") });
    std::vector<TDictRecord> marked;
    for (const char* w : { "apple", "bread", "chair", "dance", "eagle", "flute" })
        marked.push_back(Example(w, "We all like to eat apples every day", "táo", dict_attr::Noun));
    cases.push_back({ "no entry marked", std::move(marked) });
    std::vector<TDictRecord> few;
    few.push_back(Example("apple", "We all like to eat apples every day", "táo"));
    few.push_back(Example("bread", "We all like to eat bread every day", "bánh"));
    few.push_back(Example("chair", "We all like to eat bread every day", "bánh", dict_attr::Noun));
    cases.push_back({ "too few candidates", std::move(few) });
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete Screen.data();
        open(std::move(c.entries));
        waitQuestion();
        EXPECT_TRUE(Screen->GaveUp());
        EXPECT_FALSE(Screen->Searching());
        EXPECT_EQ(Screen->Draws(), TKyVocExampleFrm::MaxDraws);
        EXPECT_TRUE(ChildOf<TAnimateButton>(*Screen, "Waiting")->isVisible());
        EXPECT_FALSE(Screen->Box(1)->isVisible());
    }
}

TEST_F(ExamplesQuiz, AScreenFreedWhileItSearchesLeavesNothingRunning)
{
    open(SixEntries("none"));
    advance(300);
    advance(10);
    ASSERT_TRUE(Screen->Searching());
    delete Screen.data();
    // The search's timer went with the screen: time goes on without touching it.
    for (int i = 0; i < 20; ++i)
        advance(10);
    EXPECT_TRUE(Screen.isNull());
}

TEST_F(ExamplesQuiz, TheWordListShowsFromAFrameOf856)
{
    open(SixEntries());
    Screen->resize(855, 600);
    EXPECT_FALSE(ChildOf<QWidget>(*Screen, "panLeft")->isVisibleTo(Screen));
    EXPECT_EQ(ChildOf<QWidget>(*Screen, "panLeft")->width(), 185);
    Screen->resize(856, 600);
    EXPECT_TRUE(ChildOf<QWidget>(*Screen, "panLeft")->isVisibleTo(Screen));
    EXPECT_EQ(ChildOf<QWidget>(*Screen, "panLeft")->width(), 186);
    Screen->resize(1300, 600);
    EXPECT_EQ(ChildOf<QWidget>(*Screen, "panLeft")->width(), 300);
}

TEST_F(ExamplesQuiz, ARightAnswerSpeaksTheEntrysSoundPositionAndTheNextQuestionFollowsItsEnd)
{
    TDiskSoundEngine engine;
    ASSERT_EQ(engine.Result, 0);
    std::vector<TDictRecord> entries = SixEntries();
    // The sound lies at position 2 of volume 1, not at the entry's record number 1.
    entries[0].SoundPos = 2;
    open(std::move(entries));
    QString error;
    const QString volume = Dict->DataFolder() + QStringLiteral("/EDS01.oda");
    const QByteArray tone = EncodeMp3(ToneSamples(0.3, 440, 22050, 1, 0.3), 22050, 1);
    ASSERT_TRUE(WriteSoundVolume(volume, Dict->WorkFolder(), { QByteArray(), tone }, error));
    TDictReleaseSizes sizes {};
    sizes[0] = QFileInfo(volume).size();
    ASSERT_TRUE(WriteDictRelease(Dict->DataFolder() + u'/' + DictReleaseFile, sizes, error));
    Dict->Manager->CheckDataAvailable();
    waitQuestion();
    ASSERT_EQ(Screen->CurrentWord(), QStringLiteral("apple"));
    Screen->cmdWordClick(rightBox());
    advance(1000);
    advance(10);
    // Record 1 of the volume holds no sound: only the entry's position makes this play.
    EXPECT_TRUE(Screen->SoundPlayer()->Playing());
    EXPECT_FALSE(Screen->Searching()) << "the next question waits for the word's end";
    Screen->SoundPlayer()->Stop();
    EXPECT_TRUE(Screen->Searching());
}
