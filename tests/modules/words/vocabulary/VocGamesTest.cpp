// The vocabulary games: which words fit which game, the word text and its lines, the viewer's
// place, and the notebook's learning page handing its words to a recording game scene.
#include "VocScreenFixture.h"

#include "DownloadTestSupport.h"
#include "GameRecorder.h"

#include "controls/AdvPanel.h"
#include "controls/OrvListControl.h"
#include "modules/words/VocGames.h"
#include "modules/words/VocWord.h"
#include "platform/ui/MultiView.h"
#include "scene/view/Player.h"
#include "scene/view/Viewer.h"
#include "shell/Common.h"

TEST(VocGames, TheLengthRuleOfEachGame)
{
    struct Case {
        const char* word;
        bool learning, matching, retyping;
    } cases[] = {
        { "", false, false, false },
        { "ox", false, true, false },
        { "cat", true, true, true },
        { "abcdefghijklmn", true, true, true },
        // Fifteen letters: too long for a card or for typing, not for a pair.
        { "abcdefghijklmno", false, true, false },
        // A phrase of short parts, 28 in all: learning only.
        { "abcdefghijklmn abcdefghijklm", true, false, false },
        { "abcdefghijklmn abcdefghijklmn", false, false, false },
        { "ice cream", true, true, true },
        { "a abcdefghijklmno", false, true, false },
        { "abcdefghijklmno a", false, true, false },
        { "abcdefghijklmn a abcdefghij", true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const QString w = QString::fromUtf8(c.word);
        EXPECT_EQ(IsWordFitForGame(w, GameLearning), c.learning);
        EXPECT_EQ(IsWordFitForGame(w, GameMatching), c.matching);
        EXPECT_EQ(IsWordFitForGame(w, GameRetyping), c.retyping);
        EXPECT_FALSE(IsWordFitForGame(w, 4));
    }
}

TEST(VocGames, TheTooFewWordsMessageDependsOnTheRowsListed)
{
    EXPECT_EQ(TooFewWordsMessage(GameLearning, 1), "Bạn cần có ít nhất 2 từ trong danh sách để học bằng chức năng này!");
    EXPECT_EQ(TooFewWordsMessage(GameLearning, 2),
        "Không có từ hợp lệ nào để học bằng chức năng này (từ hợp lệ là từ không quá dài).");
    for (int game : { GameMatching, GameRetyping }) {
        EXPECT_EQ(TooFewWordsMessage(game, 4), "Bạn cần có ít nhất 5 từ trong danh sách để học bằng chức năng này!");
        EXPECT_EQ(TooFewWordsMessage(game, 5),
            "Bạn cần ít nhất 5 từ hợp lệ để học bằng chức năng này (từ hợp lệ là từ không quá dài).");
    }
}

// A meaning typed on two lines or holding a backslash must neither split its word's line nor
// change its number.
TEST(VocGames, ALineBreakOrABackslashInAMeaningKeepsTheLineAndItsNumber)
{
    const QString text = GameWordLine(u"go"_qs, u"đi\r\nchạy\nbộ"_qs, 4) + u"\r\n"_qs
        + GameWordLine(u"path"_qs, u"C:\\dir\\12"_qs, 7);
    const QStringList lines = text.split(u"\r\n"_qs);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"go:đi chạy bộ\\4"_qs);
    const TGameWord path = ReadGameWordLine(lines[1]);
    EXPECT_EQ(path.Word, "path");
    EXPECT_EQ(path.Meaning, u"C:\\dir\\12"_qs);
    EXPECT_EQ(path.Number, 7);
    EXPECT_EQ(ReadGameWordLine(u"plain"_qs).Number, -1);
}

// A notebook's word may hold a break too, and a text that is not valid UTF-16 loses none of its
// breaks.
TEST(VocGames, ABreakInAWordOrInATextWithALoneSurrogateBecomesASpace)
{
    EXPECT_EQ(GameWordLine(u"two\r\nlines"_qs, u"hai\rdòng"_qs, 3), u"two lines:hai dòng\\3"_qs);
    const QString lone(QChar(0xDF75));
    EXPECT_EQ(GameWordLine(u"a\nb"_qs + lone, u"c\r\nd"_qs + lone, 12), u"a b"_qs + lone + u":c d"_qs + lone + u"\\12"_qs);
}

TEST(VocGames, TheViewerKeeps32To15InBothOrientations)
{
    // Wide: as high as the page, centred across it.
    EXPECT_EQ(GamePlayerRect(QSize(1000, 300)), QRect(180, 0, 640, 300));
    // Tall: as wide as the page, centred down it (15 / 32 of 300 is 140.625).
    EXPECT_EQ(GamePlayerRect(QSize(300, 1000)), QRect(0, 430, 300, 141));
    EXPECT_EQ(GamePlayerRect(QSize(400, 400)), QRect(0, 106, 400, 188));
}

namespace {

class VocGamePage : public OfflineVocScreen {
protected:
    QString dataFile(const QString& name) const { return programFile(QStringLiteral("Data/") + name); }

    // The notebook of the day 2026-11-03 with these words, shown.
    TKyVocUserFrm* openWith(const std::vector<TStored>& words)
    {
        storeNotebook("user", words);
        double day = 0;
        EncodeDate(2026, 11, 3, day);
        runState<TVocRunState>().LastVocDate = day;
        return openNotebook();
    }

    // The demo dictionary's volumes are not in the data folder; a word edited counts as at hand.
    // Then no connection test runs, whose box would stand over the page.
    static void allSoundsAtHand(TKyVocUserFrm* screen)
    {
        for (const auto& w : screen->Words())
            w->SoundReady = true;
    }
};

constexpr TODFDate kDay { 2026, 11, 3 };

} // namespace

TEST_F(VocGamePage, TooFewFittingWordsShowTheBoxAndNoGameStarts)
{
    // Five words, but "extraordinarily" (15) is too long to retype.
    TKyVocUserFrm* screen = openWith({ { "one", "một", kDay }, { "two", "hai", kDay }, { "three", "ba", kDay },
        { "four", "bốn", kDay }, { "extraordinarily", "phi thường", kDay } });
    ASSERT_NE(screen, nullptr);
    allSoundsAtHand(screen);
    click(screen->RetypeButton());
    EXPECT_EQ(message(), TooFewWordsMessage(GameRetyping, 5));
    answer(mrOk);
    advance(50);
    EXPECT_FALSE(screen->LearningPage()->isVisible());
    EXPECT_TRUE(screen->InputPage()->isVisible());
    EXPECT_FALSE(screen->InputButton()->isEnabled());
    // Matching takes all five.
    click(screen->MatchButton());
    EXPECT_EQ(message(), QString());
    EXPECT_TRUE(screen->LoadingPanel()->isVisible());
    advance(10);
    EXPECT_TRUE(screen->LearningPage()->isVisible());
}

TEST_F(VocGamePage, TheSceneGetsTheWordTextThenTheNumbersAndItsSoundRequestsAreAnswered)
{
    TGameRecorder recorder;
    // The scene asks for the sounds of a word, a word without a sound, one past the list and -1.
    ASSERT_TRUE(TGameRecorder::WriteScene(dataFile(u"Learning.gmf"_qs), u"0 3 4 -1"_qs));
    TKyVocUserFrm* screen = openWith({ { "apple", "quả táo", kDay }, { "extraordinarily", "phi thường", kDay },
        { "ice cream", "kem\r\nlạnh", kDay }, { "zzzq", "không có", kDay } });
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Words().size(), 4u);
    // A sound already read; "zzzq" is in no dictionary, so not every sound is at hand.
    screen->Words()[0]->SoundBuffer = QByteArray(321, 'a');
    click(screen->LearnButton());
    // The word left out leaves a gap in the numbers; the meaning's line break became a space.
    EXPECT_EQ(screen->GameWordText(), u"apple:quả táo\\0\r\nice cream:kem lạnh\\2\r\nzzzq:không có\\3"_qs);
    EXPECT_FALSE(screen->GameSoundsReady());
    EXPECT_TRUE(screen->LoadingPanel()->isVisible());
    EXPECT_TRUE(recorder.Trace.isEmpty()) << "the scene loads after Loading . . . has painted";
    advance(10);
    EXPECT_EQ(recorder.Trace, (QStringList { u"2|0|"_qs + screen->GameWordText(), "1|0|", "sound 0: 321", "sound 3: 0",
                                  "sound 4: 0", "sound -1: 0", "3|0|" }));
    EXPECT_FALSE(screen->LoadingPanel()->isVisible());
    EXPECT_TRUE(screen->LearningPage()->isVisible());
    EXPECT_TRUE(screen->GamePlayer()->Playing());
    EXPECT_FALSE(screen->LearnButton()->isEnabled());
    EXPECT_TRUE(screen->InputButton()->isEnabled());
    EXPECT_FALSE(screen->SettingsButton()->isVisible());
    // The viewer is placed in the learning page at 32:15.
    EXPECT_EQ(screen->GamePlayer()->geometry(), GamePlayerRect(screen->LearningPage()->size()));
    // Offline with sounds missing: the box says so, and the game plays on.
    ASSERT_TRUE(WaitUntil([&] { return !message().isEmpty(); }, 20000));
    EXPECT_EQ(message(), GameSoundsOfflineMessage);
    answer(mrOk);
    EXPECT_TRUE(screen->GamePlayer()->Playing());
    // Back to the input page: the viewer stops.
    click(screen->InputButton());
    EXPECT_FALSE(screen->GamePlayer()->Playing());
    EXPECT_FALSE(screen->LearningPage()->isVisible());
    EXPECT_TRUE(screen->InputPage()->isVisible());
    EXPECT_TRUE(screen->SettingsButton()->isVisible());
    EXPECT_FALSE(screen->InputButton()->isEnabled());
}

TEST_F(VocGamePage, EverySoundAtHandSendsNoThirdNumber)
{
    TGameRecorder recorder;
    ASSERT_TRUE(TGameRecorder::WriteScene(dataFile(u"Learning.gmf"_qs), u"-"_qs));
    TKyVocUserFrm* screen = openWith({ { "one", "một", kDay }, { "two", "hai", kDay } });
    ASSERT_NE(screen, nullptr);
    allSoundsAtHand(screen);
    click(screen->LearnButton());
    advance(10);
    EXPECT_TRUE(screen->GameSoundsReady());
    EXPECT_EQ(recorder.Trace, (QStringList { u"2|0|one:một\\0\r\ntwo:hai\\1"_qs, "1|0|" }));
}

TEST_F(VocGamePage, TheGamePausesWhileTheProgramIsInactive)
{
    TGameRecorder recorder;
    ASSERT_TRUE(TGameRecorder::WriteScene(dataFile(u"Matching.gmf"_qs), u"-"_qs));
    TKyVocUserFrm* screen = openWith({ { "one", "một", kDay }, { "two", "hai", kDay }, { "three", "ba", kDay },
        { "four", "bốn", kDay }, { "five", "năm", kDay } });
    ASSERT_NE(screen, nullptr);
    allSoundsAtHand(screen);
    click(screen->MatchButton());
    advance(10);
    ASSERT_TRUE(screen->GamePlayer()->Playing());
    screen->ActiveChanged(false);
    EXPECT_TRUE(screen->GamePlayer()->Pausing());
    screen->ActiveChanged(true);
    EXPECT_FALSE(screen->GamePlayer()->Pausing());
    EXPECT_TRUE(screen->GamePlayer()->Playing());
}

TEST_F(VocGamePage, AMissingOrDamagedSceneSaysSoAndLeavesAnEmptyViewerAndTheWayBack)
{
    TKyVocUserFrm* screen = openWith({ { "one", "một", kDay }, { "two", "hai", kDay } });
    ASSERT_NE(screen, nullptr);
    allSoundsAtHand(screen);
    QFile::remove(dataFile(u"Learning.gmf"_qs));
    // The same steps for a missing scene and for bytes that are no scene.
    for (const char* content : { static_cast<const char*>(nullptr), "not a scene at all" }) {
        SCOPED_TRACE(content ? "damaged" : "missing");
        if (content) {
            QFile bad(dataFile(u"Learning.gmf"_qs));
            ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
            bad.write(content);
        }
        click(screen->LearnButton());
        advance(10);
        EXPECT_TRUE(screen->LearningPage()->isVisible());
        EXPECT_FALSE(screen->LoadingPanel()->isVisible());
        EXPECT_FALSE(screen->GamePlayer()->Playing());
        EXPECT_EQ(message(), GameSceneFailedMessage);
        SaveShot(Host->grab().toImage(), QStringLiteral("voc-game-scene-%1@%2x").arg(content ? "damaged" : "missing").arg(ExpectedScale()));
        answer(mrOk);
        click(screen->InputButton());
        EXPECT_TRUE(screen->InputPage()->isVisible());
    }
}
