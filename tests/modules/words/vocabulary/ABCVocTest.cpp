// The beginners' vocabulary page: its word lines and card layout alone, then the page on a test
// form over contentgen's demo lesson table, as the beginners' grammar screen will host it.
#include "../ChildOf.h"
#include "VocScreenFixture.h"

#include "DownloadTestSupport.h"
#include "GameRecorder.h"

#include "controls/AdvPanel.h"
#include "controls/FxLabel.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "modules/words/ABCVocFrm.h"
#include "modules/words/SoundPositions.h"
#include "modules/words/VocCard.h"
#include "modules/words/VocGames.h"
#include "scene/view/Viewer.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/SoundPlayer.h"

#include <QScrollArea>
#include <QSet>

// Checks the line parser and the card placing as plain function calls, then drives one page widget
// through the ABCVocPage fixture, which owns the page and the lesson table. Tests on lesson
// content go through openPage; those that need known sounds call BuildCards with a list of their
// own, after a content server has been given sounds for its words. Games are started by button
// clicks, and a TGameRecorder logs what the scene's script receives. Timed steps move with
// advance(), while replies from the server are awaited with WaitUntil.
TEST(VocLine, Parsing)
{
    struct Case {
        const char* line;
        const char* word;
        const char* kind;
        const char* meaning;
        // 0 stands both for a line without a picture number and for one whose suffix is no number:
        // "\14" gives 14, while "\x" gives 0 and is still cut from the meaning.
        int picture;
    } cases[] = {
        { "house: (n) ngôi nhà\\14", "house", "(n)", "ngôi nhà", 14 },
        { "run : (v) chạy", "run", "(v)", "chạy", 0 },
        { "cup: (n) cái tách\\x", "cup", "(n)", "cái tách", 0 },
        // Without ":" or ")" that part stays empty, nothing carries over from the line before.
        { "(adj) đẹp", "", "(adj)", "đẹp", 0 },
        { "door: cửa", "door", "", "cửa", 0 },
        { "just text", "", "", "just text", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TVocLine v = ParseVocLine(QString::fromUtf8(c.line));
        EXPECT_EQ(v.Word, QString::fromUtf8(c.word));
        EXPECT_EQ(v.Kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(v.Meaning, QString::fromUtf8(c.meaning));
        EXPECT_EQ(v.Picture, c.picture);
    }
}

// A memo that is not valid UTF-16 still makes a card a line, each numbered by its line.
TEST(VocLine, AListWithALoneSurrogateKeepsItsLines)
{
    const QString list = u"house: (n) nhà\r\n\r\ncup: (n) "_qs + QChar(0xDF75) + u"\nkey: (n) chìa khóa\rdoor"_qs;
    const std::vector<TVocListLine> cards = ParseVocList(list);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].Line, 0);
    EXPECT_EQ(cards[1].Line, 2);
    EXPECT_EQ(cards[1].Voc.Word, "cup");
    EXPECT_EQ(cards[1].Voc.Meaning, QString(QChar(0xDF75)));
    EXPECT_EQ(cards[2].Voc.Word, "key");
    EXPECT_EQ(cards[3].Line, 4);
    EXPECT_EQ(cards[3].Voc.Meaning, "door");
}

TEST(VocCardPlaces, TenCardsOf155In500MakeTwoColumnsFromX87)
{
    // A column takes the card and a gap of 8, 163 in all, and (500 - 16) div 163 gives 2 columns.
    // The block is 326 wide, so it starts at (500 - 326) / 2 = 87. Its five rows need 635, more
    // than the 400 there are, so the top stays at 8.
    const std::vector<QRectF> p = CardPlaces(10, 155, 127, 500, 400);
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(p[0].topLeft(), QPointF(87, 8));
    EXPECT_EQ(p[1].topLeft(), QPointF(87 + 163, 8));
    EXPECT_EQ(p[2].topLeft(), QPointF(87, 8 + 127));
    // Places run row by row: index 9 is column 1 of row 4. Rows follow at the card height of 127
    // with no gap added.
    EXPECT_EQ(p[9].topLeft(), QPointF(87 + 163, 8 + 4 * 127));
    // A box taller than the block centres it.
    const std::vector<QRectF> tall = CardPlaces(10, 155, 127, 500, 1000);
    EXPECT_EQ(tall[0].y(), (1000 - 5 * 127) / 2.0);
    EXPECT_TRUE(CardPlaces(3, 155, 127, 170, 400).empty()) << "(170 - 16) div 163 is 0 columns";
}

namespace {

class ABCVocPage : public OfflineVocScreen {
protected:
    void TearDown() override
    {
        // The page goes first, while the table handed to SetupWith still exists; the base class
        // follows last because the page was built with its context(). Either pointer may be null
        // here, which delete ignores.
        delete Page.data();
        delete Lessons;
        OfflineVocScreen::TearDown();
    }
    // Shows the page and then fills it; the first-show test uses the opposite order. It returns
    // void because ASSERT_TRUE needs a function without a result.
    void openPage(int lesson, QSize size = QSize(900, 600))
    {
        openWindow();
        Lessons = new TODFObj();
        Lessons->SetAlias(Data->AppAlias);
        Lessons->SetFilename(QStringLiteral("DemoABCVoc.oda"));
        Page = new TKyABCVocFrm(nullptr, context());
        Page->resize(size);
        ASSERT_TRUE(ShowAndActivate(Page));
        Page->SetupWith(Lessons, Lessons, lesson);
        settle();
    }
    void resizePage(int w)
    {
        Page->resize(w, Page->height());
        settle();
    }
    QPointer<TKyABCVocFrm> Page;
    TODFObj* Lessons { nullptr };
};

} // namespace

TEST_F(ABCVocPage, CardsOfTheLessonsWordsAndTheWordTextForTheGames)
{
    openPage(2);
    ASSERT_EQ(Page->Cards().size(), 8u);
    EXPECT_EQ(Page->LessonTitle()->Text(), QStringLiteral("~BLESSON 2"));
    TKyVocCard* apple = Page->Cards()[0];
    EXPECT_EQ(apple->objectName(), QStringLiteral("card_01"));
    EXPECT_EQ(ChildOf<TFxLabel>(*apple, "lbWord")->Text(), QStringLiteral("~Bapple"));
    EXPECT_EQ(ChildOf<TFxLabel>(*apple, "lbKind")->Text(), QStringLiteral("~I(n)"));
    // The demo data has no illustrations database: every card shows its meaning.
    EXPECT_EQ(ChildOf<TFxLabel>(*apple, "lbMeaning")->Text(), QStringLiteral("quả táo"));
    EXPECT_TRUE(ChildOf<TFxLabel>(*apple, "lbMeaning")->isVisible());
    EXPECT_EQ(apple->size(), QSize(Page->CardPicture()->Width() / 2, Page->CardPicture()->Height() / 2));
    // The game text holds word, meaning and line number, counted from 0; the kind "(n)" is left
    // out. Eight words therefore end at \7.
    EXPECT_TRUE(Page->WordText().startsWith(QStringLiteral("apple:quả táo\\0\r\nbanana:quả chuối\\1\r\n")));
    EXPECT_TRUE(Page->WordText().endsWith(QStringLiteral("eat:ăn\\7\r\n")));
    EXPECT_FALSE(Page->NotesAvailable()) << "lesson 2 has no notes";
    EXPECT_FALSE(Page->NotesPanel()->isVisible());
}

TEST_F(ABCVocPage, CardsSetUpBeforeThePageShowsAreDrawnInTheWordBox)
{
    // As the beginners' grammar hosts it: set up first, then sized and shown.
    openWindow();
    Lessons = new TODFObj();
    Lessons->SetAlias(Data->AppAlias);
    Lessons->SetFilename(QStringLiteral("DemoABCVoc.oda"));
    Page = new TKyABCVocFrm(nullptr, context());
    // The cards are made before the page has been sized or shown, so the checks below need them
    // laid out for the later size of 1000 by 640.
    Page->SetupWith(Lessons, Lessons, 1);
    Page->resize(1000, 640);
    ASSERT_TRUE(ShowAndActivate(Page));
    settle();
    ASSERT_EQ(Page->Cards().size(), 10u);
    const QImage shot = Page->grab().toImage();
    SaveShot(shot, QStringLiteral("abc-vocabulary-first-show@%1x").arg(ExpectedScale()));
    QWidget* viewport = Page->WordBox()->viewport();
    QSet<QPair<int, int>> places;
    for (TKyVocCard* card : Page->Cards()) {
        SCOPED_TRACE(card->objectName().toStdString());
        const QRect onPage(card->mapTo(Page, QPoint(0, 0)), card->size());
        EXPECT_TRUE(QRect(viewport->mapTo(Page, QPoint(0, 0)), viewport->size()).contains(onPage.center()));
        places.insert({ onPage.x(), onPage.y() });
        // The face colour is taken 6 units inside the left edge at half height; the ink is counted
        // from 8 units inside, which leaves the card's border out.
        const QColor face = LogicalPixel(shot, onPage.left() + 6, onPage.center().y());
        EXPECT_GT(InkIn(shot, onPage.adjusted(8, 8, -8, -8), face), 30) << "the card's word is drawn";
    }
    EXPECT_EQ(places.size(), 10) << "every card in a place of its own";
    // The back button stands out from the dark title strip.
    const QRect back(Page->BackButton()->mapTo(Page, QPoint(0, 0)), Page->BackButton()->size());
    EXPECT_GT(InkIn(shot, back, LogicalPixel(shot, back.left() + 1, back.top() + 1)), 40);
}

TEST_F(ABCVocPage, TheNotesHideOnAPageNarrowerThan550)
{
    openPage(1);
    ASSERT_EQ(Page->Cards().size(), 10u);
    ASSERT_TRUE(Page->NotesAvailable());
    EXPECT_GT(Page->Notes()->GetTextLength(), 20);
    resizePage(550);
    EXPECT_TRUE(Page->NotesPanel()->isVisible());
    resizePage(549);
    EXPECT_FALSE(Page->NotesPanel()->isVisible());
    EXPECT_LE(Page->WordBox()->width(), 549);
    resizePage(1600);
    EXPECT_TRUE(Page->NotesPanel()->isVisible());
    EXPECT_EQ(Page->WordBox()->width(), 960) << "the word box is at most 960 wide";
}

TEST_F(ABCVocPage, ATapOnACardSpeaksAndRocksItAndASlowReleaseDoesNot)
{
    openPage(1);
    ASSERT_FALSE(Page->Cards().empty());
    TKyVocCard* card = Page->Cards()[1];
    QWidget* viewport = Page->WordBox()->viewport();
    const QPoint at = card->geometry().center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    advance(1000);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    settle();
    EXPECT_FALSE(card->Rocking()) << "a release 1000 ms after the press is no tap";
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    advance(100);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(card->Rocking());
    EXPECT_NE(card->RotationAngle(), 0.0f);
    // 400 steps of 16 ms allow 6.4 s; the bound turns a rocking that does not end into a failed
    // check below instead of a hang.
    for (int i = 0; i < 400 && card->Rocking(); ++i)
        advance(16);
    EXPECT_FALSE(card->Rocking());
    EXPECT_EQ(card->RotationAngle(), 0.0f);
    // A press 8 or more units from where it began is a drag, not a tap.
    const TKyVocCard* other = Page->Cards()[2];
    // No time is advanced between press and release, so the distance alone, 9 units, is what rules
    // out a tap.
    QTest::mousePress(viewport, Qt::LeftButton, {}, other->geometry().center());
    QTest::mouseMove(viewport, other->geometry().center() + QPoint(9, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, other->geometry().center() + QPoint(9, 0));
    settle();
    EXPECT_FALSE(other->Rocking());
}

TEST_F(ABCVocPage, TheBackButtonHandsControlToTheOwner)
{
    openPage(1);
    QObject* closed = nullptr;
    Page->FOnClose = [&](QObject* sender) { closed = sender; };
    Page->cmdBackClick();
    EXPECT_EQ(closed, Page.data());
}

namespace {

// The sound the content server gives for a word of the demo dictionary.
void serveSound(TDictManager* manager, TContentServer& server, const QString& word, const QByteArray& sound)
{
    // The sound position is looked up in the selected dictionary, so odfEVDic has to be set first.
    manager->SetDicDatabase(manager->odfEVDic);
    const std::int32_t pos = manager->SoundPosOfWord(word);
    // A position of 0 or below counts as no sound; stopping here avoids putting data under a path
    // made from it.
    ASSERT_GT(pos, 0) << word.toStdString();
    server.Put(ServerSoundPath(pos).toStdString(), sound);
}

} // namespace

TEST_F(ABCVocPage, AGameGetsTheLessonsWordsAndItsSoundRequestsAreAnsweredByLine)
{
    // The recorder installs itself as the macro engine on construction and removes itself on
    // destruction, so it has to be there before the page loads the scene.
    TGameRecorder recorder;
    // The scene asks for the sounds of lines 0, 1 (empty), 2, 3 (past the list) and -1.
    ASSERT_TRUE(TGameRecorder::WriteScene(programFile(u"Data/Matching.gmf"_qs), u"0 1 2 3 -1"_qs));
    openWindow();
    TContentServer server;
    serveSound(dictionary(), server, u"apple"_qs, QByteArray(111, 'a'));
    serveSound(dictionary(), server, u"banana"_qs, QByteArray(222, 'b'));
    Page = new TKyABCVocFrm(nullptr, context());
    Page->resize(900, 600);
    ASSERT_TRUE(ShowAndActivate(Page));
    Page->BuildCards(u"apple: (n) quả táo\r\n\r\nbanana: (n) quả chuối"_qs);
    settle();
    ASSERT_EQ(Page->Cards().size(), 2u);
    EXPECT_EQ(Page->WordText(), u"apple:quả táo\\0\r\nbanana:quả chuối\\2\r\n"_qs);
    EXPECT_FALSE(Page->WordListButton()->isEnabled());
    click(Page->MatchButton());
    EXPECT_TRUE(Page->LoadingPanel()->isVisible());
    EXPECT_FALSE(Page->ListPage()->isVisible());
    EXPECT_TRUE(recorder.Trace.isEmpty()) << "the scene loads after Loading . . . has painted";
    // The game asked for the cards' sounds, which the server sends to a worker.
    ASSERT_TRUE(WaitUntil([&] { return Page->Cards()[0]->SoundAvailable() && Page->Cards()[1]->SoundAvailable(); }));
    // Time moves on after the sounds have come, since the expected sizes need both at hand when
    // the script asks. In the trace, ID 2 brings the words and ID 1 sets off the requests; a blank
    // line, a line past the list and -1 give size 0.
    advance(100);
    // The page sends no third number.
    EXPECT_EQ(recorder.Trace, (QStringList { u"2|0|"_qs + Page->WordText(), "1|0|", "sound 0: 111", "sound 1: 0",
                                  "sound 2: 222", "sound 3: 0", "sound -1: 0" }));
    EXPECT_FALSE(Page->LoadingPanel()->isVisible());
    EXPECT_TRUE(Page->LearningPage()->isVisible());
    EXPECT_TRUE(Page->GamePlayer()->Playing());
    EXPECT_EQ(Page->GamePlayer()->geometry(), GamePlayerRect(Page->LearningPage()->size()));
    EXPECT_FALSE(Page->MatchButton()->isEnabled());
    EXPECT_TRUE(Page->WordListButton()->isEnabled());
    EXPECT_TRUE(Page->LearnButton()->isEnabled());
    // Paused while the program is inactive.
    Page->ActiveChanged(false);
    EXPECT_TRUE(Page->GamePlayer()->Pausing());
    Page->ActiveChanged(true);
    EXPECT_FALSE(Page->GamePlayer()->Pausing());
    // The word list again: the viewer stops.
    click(Page->WordListButton());
    EXPECT_FALSE(Page->GamePlayer()->Playing());
    EXPECT_FALSE(Page->LearningPage()->isVisible());
    EXPECT_TRUE(Page->ListPage()->isVisible());
    EXPECT_FALSE(Page->WordListButton()->isEnabled());
}

TEST_F(ABCVocPage, AMissingSceneLeavesAnEmptyViewerAndTheBackButtonWorks)
{
    QFile::remove(programFile(u"Data/Retyping.gmf"_qs));
    openPage(2);
    QObject* closed = nullptr;
    Page->FOnClose = [&](QObject* sender) { closed = sender; };
    click(Page->RetypeButton());
    advance(100);
    EXPECT_TRUE(Page->LearningPage()->isVisible());
    EXPECT_FALSE(Page->GamePlayer()->Playing());
    EXPECT_EQ(message(), GameSceneFailedMessage);
    answer(mrOk);
    click(Page->BackButton());
    EXPECT_EQ(closed, Page.data());
}

// A slow server holds neither the game nor the cards: the scene is answered with what is at hand,
// and a card spoken before its sound came plays it when it comes unless another card was spoken.
TEST_F(ABCVocPage, SoundsStillOnTheirWayLeaveTheGameAndTheCardsLive)
{
    TGameRecorder recorder;
    ASSERT_TRUE(TGameRecorder::WriteScene(programFile(u"Data/Matching.gmf"_qs), u"0 2"_qs));
    openWindow();
    TContentServer server;
    serveSound(dictionary(), server, u"apple"_qs, QByteArray(111, 'a'));
    serveSound(dictionary(), server, u"banana"_qs, QByteArray(222, 'b'));
    server.FHold = true;
    Page = new TKyABCVocFrm(nullptr, context());
    Page->resize(900, 600);
    ASSERT_TRUE(ShowAndActivate(Page));
    Page->BuildCards(u"apple: (n) quả táo\r\n\r\nbanana: (n) quả chuối"_qs);
    settle();
    TKyVocCard* apple = Page->Cards()[0];
    TKyVocCard* banana = Page->Cards()[1];
    click(Page->MatchButton());
    advance(100);
    // mid(2) drops the two lines logged for IDs 2 and 1. The sizes are 0 because the script is
    // answered at once; the fetches go on, as the next two checks show.
    EXPECT_EQ(recorder.Trace.mid(2), (QStringList { "sound 0: 0", "sound 2: 0" }));
    EXPECT_TRUE(apple->SoundFetching());
    EXPECT_TRUE(banana->SoundFetching());
    click(Page->WordListButton());

    // Spoken while the server still holds the replies: the card rocks at once.
    TBassSoundPlayer& speaker = *Page->SoundPlayer();
    // Speak returns false while the sound is missing, yet the card rocks, and the wish to hear it
    // is kept until the sound arrives.
    EXPECT_FALSE(apple->Speak(speaker));
    EXPECT_TRUE(apple->Rocking());
    EXPECT_FALSE(banana->Speak(speaker));
    server.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return apple->SoundAvailable() && banana->SoundAvailable(); }));
    EXPECT_EQ(speaker.SoundBuffer(), QByteArray(222, 'b')) << "the card spoken last plays, the other does not";
    // The game and Speak both wanted this sound, yet the server saw one request: a fetch under way
    // is shared and not repeated.
    EXPECT_EQ(server.Gets(ServerSoundPath(dictionary()->SoundPosOfWord(u"apple"_qs)).toStdString()), 1);

    // A card gone before its sound came hears nothing.
    serveSound(dictionary(), server, u"cat"_qs, QByteArray(333, 'c'));
    server.FHold = true;
    auto* gone = new TKyVocCard(nullptr, context());
    gone->SetTextParams(u"cat"_qs, u"(n)"_qs, u"con mèo"_qs, nullptr);
    EXPECT_FALSE(gone->Speak(speaker));
    const std::string cat = ServerSoundPath(dictionary()->SoundPosOfWord(u"cat"_qs)).toStdString();
    // Waits until the request has reached the server, so the card is deleted with its fetch under
    // way and not before it began.
    ASSERT_TRUE(WaitUntil([&] { return server.Gets(cat) == 1; }));
    delete gone;
    server.FHold = false;
    // The condition is never true, so this runs out its 300 ms, time for the released reply to
    // arrive. Checking the buffer at once could pass merely because cat's 333 bytes were still on
    // their way.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(speaker.SoundBuffer(), QByteArray(222, 'b'));
}
