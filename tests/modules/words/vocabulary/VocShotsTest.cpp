// What the hub and the notebook screen show, saved through KY_TEST_SHOTS at the run's scale: the
// instructions wide and narrow, the notebook with words and its settings panel open, its boards
// and its games, the lexicon, the keywords and the beginners' vocabulary page with a game.
#include "../ChildOf.h"
#include "VocScreenFixture.h"

#include "controls/DibEdit.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "modules/words/ABCVocFrm.h"
#include "controls/DFCheckbox.h"
#include "controls/FxLabel.h"
#include "modules/words/VocExampleFrm.h"
#include "modules/words/VocKeywordsFrm.h"
#include "modules/words/VocLexiconFrm.h"
#include "modules/words/VocWord.h"
#include "platform/ui/MultiView.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"
#include "shell/ConfigFile.h"

namespace {

// The base for the picture tests. It adds to VocScreen a macro engine for the length of a test,
// the demo notebook with a matching clock, and shot(). Tests that need run states or the demo
// notebook set them up before open() or openNotebook(), since the window copies the pending states
// when it is made.
class VocShots : public VocScreen {
protected:
    // The games' scenes play their scripts and object kinds as the program has them.
    void SetUp() override
    {
        VocScreen::SetUp();
        InstallMacroEngine();
        RegisterSceneObjectKinds();
    }
    void TearDown() override
    {
        // Undoes InstallMacroEngine before the base deletes the window and gives the shared
        // ShellModules() back; the registered object kinds have no such counterpart here.
        SetMacroEngine(nullptr);
        VocScreen::TearDown();
    }
    // Grabs the host widget and checks that the picture really has the run's scale before the
    // scale goes into the name: at scale 2, "voc-notebook" is saved as "voc-notebook@2x".
    void shot(const QString& name)
    {
        // Passes no time but delivers what is due, pending deletions and events, so the grab shows
        // the state after the last call and not the one before it.
        settle();
        const QImage image = Host->grab().toImage();
        EXPECT_NEAR(image.devicePixelRatio(), ExpectedScale(), 0.01);
        SaveShot(image, name + QStringLiteral("@%1x").arg(ExpectedScale()));
    }
    // contentgen's demo notebook as the working one.
    void useDemoNotebook()
    {
        // The base makes only the Data folder, and QFile::copy does not create a missing target
        // folder.
        QDir().mkpath(userFile(""));
        for (const char* file : { "Demo.odf", "Demo.odm" })
            ASSERT_TRUE(QFile::copy(QStringLiteral(DEMO_DATA "/../User/") + file, userFile(file)));
        // Must stand in the settings before the notebook screen opens, as the screen takes its
        // working notebook from there; the name goes without the extension.
        ASSERT_TRUE(WriteConfigString(configFile(), "VocabularyFilename", "Demo"));
        // contentgen dates the newest words on the day it ran; the clock stands on that day, so
        // the screen shows them whenever the test runs. It opens (1.5 s) just before midnight,
        // which passes while the test goes on: the shown day stays the one it opened on.
        auto table = TODFFile::Create(userFile("Demo.odf"), odfReadOnly);
        ASSERT_TRUE(table && table->Reccount() > 0);
        // Goes to the last record, which is taken to carry the newest date because the words are
        // stored in order of their days.
        table->Go(table->Reccount());
        const TODFDate newest = table->GetFd(VocFieldDate);
        // open() advances 100 + 100 + 1300 ms, so from 23:59:58.400 the clock reaches
        // 23:59:59.900; the next advance of 100 ms or more crosses midnight.
        TClock::UseManualTime(QTime(23, 59, 58, 400), QDate(newest.Year, newest.Month, newest.Day));
    }
};

} // namespace

TEST_F(VocShots, TheInstructionsWideAndNarrow)
{
    open(QSize(1280, 800));
    shot(QStringLiteral("voc-instructions-wide"));
    // The same window is narrowed from 1280 to 760, so the second picture shows a relayout of the
    // living screen and not a fresh start.
    resizeWindow(QSize(760, 800));
    advance(10);
    shot(QStringLiteral("voc-instructions-narrow"));
}

TEST_F(VocShots, TheNotebookWithItsWordsAndItsSettings)
{
    useDemoNotebook();
    storeNotebook("Travel words", {});
    openNotebook(QSize(1024, 768));
    auto* screen = dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild());
    ASSERT_NE(screen, nullptr);
    // The demo words dated on the day the clock was set to. The month contains that day, so the
    // count after cmdMonthClick can only be equal or larger.
    EXPECT_EQ(screen->Words().size(), 4u);
    shot(QStringLiteral("voc-notebook"));
    screen->cmdMonthClick();
    EXPECT_GE(screen->Words().size(), 4u);
    shot(QStringLiteral("voc-notebook-month"));
    screen->cmdSettingsClick();
    // The clock is manual: the time the panel needs to open passes only through this call, and the
    // same holds for closing it below.
    advance(600);
    screen->cmdDownClick();
    shot(QStringLiteral("voc-notebook-settings"));
    screen->cmdNewFileClick();
    shot(QStringLiteral("voc-notebook-newfile"));
    screen->cmdNewCancelClick();
    screen->SettingsPanel()->HideMaster();
    advance(600);
    resizeWindow(QSize(640, 720));
    advance(10);
    shot(QStringLiteral("voc-notebook-narrow"));
}

TEST_F(VocShots, TheLexiconItsTilesListsAndIndex)
{
    // There is no window yet, so runState() writes to FPending, which openWindow() copies into the
    // window's context. The hub chooses its first sub-screen from it, so setting it after open()
    // would be too late.
    runState<TVocHubRunState>().LastChild = 2;
    runState<TLexRunState>() = TLexRunState();
    open(QSize(1280, 800));
    auto* s = dynamic_cast<TKyVocLexiconFrm*>(Vocab->CurrentChild());
    ASSERT_NE(s, nullptr);
    shot(QStringLiteral("lexicon-categories"));
    s->OpenCategory(2, 1, 0);
    advance(400);
    s->WordList()->SetItemIndex(1);
    s->cmdAddClick();
    shot(QStringLiteral("lexicon-tiles"));
    s->cmdLayoutClick();
    advance(10);
    shot(QStringLiteral("lexicon-lists"));
    s->ShowSubjectIndex();
    s->SearchList()->SetItemIndex(20);
    advance(10);
    shot(QStringLiteral("lexicon-index"));
    resizeWindow(QSize(800, 600));
    advance(10);
    s->cmdCategory2Click();
    advance(10);
    shot(QStringLiteral("lexicon-categories-narrow"));
    // cmdLayoutClick toggles. The first click turned the tiles into lists; this one turns them
    // back, so the last picture shows tiles again.
    s->cmdLayoutClick();
    advance(10);
    s->OpenCategory(3, 0, 0);
    advance(400);
    shot(QStringLiteral("lexicon-tiles-narrow"));
}

TEST_F(VocShots, TheKeywordsWideAndNarrow)
{
    runState<TVocHubRunState>().LastChild = 4;
    runState<TKeywordsRunState>() = TKeywordsRunState();
    open(QSize(1366, 768));
    auto* s = dynamic_cast<TKyVocKeywordsFrm*>(Vocab->CurrentChild());
    ASSERT_NE(s, nullptr);
    s->ShowMainWord(40, false);
    s->ShowSubWord(60, false);
    s->Selected()->AddItemData(QStringLiteral("house"), 0);
    s->Selected()->AddItemData(QStringLiteral("water"), 0);
    s->Selected()->Refresh();
    shot(QStringLiteral("keywords-wide"));
    resizeWindow(QSize(1000, 700));
    advance(10);
    shot(QStringLiteral("keywords-narrow"));
}

TEST_F(VocShots, TheBeginnersVocabularyPage)
{
    // The page is shown by itself and needs no hub, but openWindow() is still required: it makes
    // Data, whose alias the lessons table uses, and the context the page is given.
    openWindow();
    TODFObj lessons;
    lessons.SetAlias(Data->AppAlias);
    lessons.SetFilename(QStringLiteral("DemoABCVoc.oda"));
    // Declared after lessons so that it is destroyed first; the page has been handed pointers to
    // that table.
    TKyABCVocFrm page(nullptr, context());
    page.resize(1000, 640);
    ASSERT_TRUE(ShowAndActivate(&page));
    page.SetupWith(&lessons, &lessons, 1);
    settle();
    SaveShot(page.grab().toImage(), QStringLiteral("abc-vocabulary@%1x").arg(ExpectedScale()));
    page.resize(520, 640);
    settle();
    SaveShot(page.grab().toImage(), QStringLiteral("abc-vocabulary-narrow@%1x").arg(ExpectedScale()));
    page.resize(1000, 640);
    page.cmdMatchClick();
    // The scene deals its words over its first frames.
    for (int i = 0; i < 20; ++i)
        advance(30);
    // Taken after 20 steps of 30 ms, 600 ms in all. Small steps with a settle() after each let the
    // scene run frame by frame, which one jump of 600 ms would not.
    const QImage game = page.grab().toImage();
    SaveShot(game, QStringLiteral("abc-game-matching@%1x").arg(ExpectedScale()));
    // The first word's tile holds its word, drawn by the scene's script.
    const QRect firstTile(200, 135, 220, 45);
    // The reference colour comes from (160, 170), 40 pixels left of the tile's edge at x = 200 and
    // within its rows 135 to 179, so the ink is measured against the ground beside the tile.
    EXPECT_GT(InkIn(game, firstTile, LogicalPixel(game, 160, 170)), 50);
    page.resize(700, 640);
    settle();
    SaveShot(page.grab().toImage(), QStringLiteral("abc-game-matching-narrow@%1x").arg(ExpectedScale()));
}

TEST_F(VocShots, TheGamesInTheNotebook)
{
    useDemoNotebook();
    openNotebook(QSize(1024, 768));
    auto* screen = dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild());
    ASSERT_NE(screen, nullptr);
    // With every sound marked ready the game has none to wait for. The loading picture is taken
    // before any time passes, and 10 ms later the game itself is there.
    for (const auto& w : screen->Words())
        w->SoundReady = true;
    screen->cmdLearnClick();
    shot(QStringLiteral("voc-game-loading"));
    advance(10);
    shot(QStringLiteral("voc-game-learning"));
    resizeWindow(QSize(640, 900));
    advance(10);
    shot(QStringLiteral("voc-game-learning-tall"));
    resizeWindow(QSize(1024, 768));
    screen->cmdInputClick();
    screen->cmdMatchClick();
    advance(10);
    shot(QStringLiteral("voc-game-too-few"));
}

TEST_F(VocShots, TheBoardsWithStickersAndPopups)
{
    useDemoNotebook();
    openNotebook(QSize(1280, 800));
    auto* screen = dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild());
    ASSERT_NE(screen, nullptr);
    screen->StickAllWords();
    advance(2000);
    screen->WordEdit()->SetText(QStringLiteral("apple"));
    screen->MeaningEdit()->SetText(QStringLiteral("quả táo"));
    shot(QStringLiteral("voc-board-stickers"));
    // The pictures that follow depend on the time since this call: the first at 150 ms, the second
    // at 350 ms, and the calendar is opened at 850 ms. Changing one advance() shifts the later
    // ones.
    screen->AddWord();
    advance(150);
    shot(QStringLiteral("voc-board-tearing"));
    advance(200);
    shot(QStringLiteral("voc-board-flying"));
    advance(500);
    screen->CalendarClick();
    shot(QStringLiteral("voc-board-calendar"));
    screen->cmdFilterClick();
    shot(QStringLiteral("voc-board-filter"));
    screen->ListFilterChanged();
    screen->cmdSettingsClick();
    advance(600);
    shot(QStringLiteral("voc-board-dates"));
    screen->SettingsPanel()->HideMaster();
    advance(600);
    resizeWindow(QSize(760, 800));
    advance(10);
    shot(QStringLiteral("voc-board-narrow"));
}

// The examples quiz on the demo dictionary: a wrong box's red word beside its ticked glyph, then
// the right word filled into the gap.
TEST_F(VocShots, TheExamplesQuizAnswersAClick)
{
    runState<TVocHubRunState>().LastChild = 5;
    open(QSize(1280, 800));
    auto* s = dynamic_cast<TKyVocExampleFrm*>(Vocab->CurrentChild());
    ASSERT_NE(s, nullptr);
    // Gives the search up to 400 steps of 10 ms, 4 s on the program's clock. The loop ends in the
    // same way on success and on running out, so the ASSERT after it tells the two apart.
    for (int i = 0; i < 400 && (s->Searching() || !s->Box(1)->isVisible()); ++i)
        advance(10);
    ASSERT_TRUE(s->Box(1)->isVisible());
    int wrong = 1, right = 1;
    // The conditional picks the variable that receives t. With the current word in box 3, right
    // ends as 3 and wrong as 6, the last box that does not match; with it in box 6, wrong is 5.
    for (int t = 1; t <= 6; ++t)
        (s->BoxWord(t) == s->CurrentWord() ? right : wrong) = t;
    click(s->Box(wrong));
    EXPECT_TRUE(s->Box(wrong)->IsChecked());
    shot(QStringLiteral("examples-demo-wrong"));
    // The wrong answer's sign has to run out before the next box is clicked.
    advance(TKyVocExampleFrm::WrongSignTime);
    click(s->Box(right));
    EXPECT_TRUE(ChildOf<TFxLabel>(*s, "lbExample")->Text().contains(QStringLiteral("~C1B7A34")));
    shot(QStringLiteral("examples-demo-right"));
}
