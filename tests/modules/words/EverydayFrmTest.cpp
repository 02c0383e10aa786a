// The everyday hints over small tables: draws that never repeat the item shown and never wait
// for one that cannot come, only the phrases from record 228 on, the same items in a new frame
// of the same run, the sound buttons while a phrase or a word sound plays, and the grammar
// point's unit.
#include "ChildOf.h"
#include "ReferenceTestSupport.h"
#include "ScreenTestSupport.h"
#include "platform/audio/SoundTestSupport.h"
#include "UiTestSupport.h"

#include "DemoSounds.h"
#include "EverydayHints.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "modules/words/EverydayFrm.h"
#include "richtext/view/DocumentView.h"
#include "shell/SoundPlayer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture for the frame tests. Each test writes the tables it needs first and only then builds a
// frame on D.Context, because what the frame shows is expected right after construction. A table
// that a test leaves out counts as missing, and its panel stays empty with index 0. Records are
// numbered from 1, so the helpers put the record number into the text and a test can tell from a
// label which record is shown.
class Everyday : public ReferenceScreens {
protected:
    // Word i carries the sound position i * 10, so word 3 has 30, and a test can check that text
    // and sound come from the same record.
    void WriteWords(int n)
    {
        std::vector<TCommonWord> words;
        for (int i = 1; i <= n; ++i)
            words.push_back({ QStringLiteral("word%1").arg(i), i * 10, std::uint8_t(i % 3) });
        QString error;
        // A failed ASSERT here returns from this helper only; the calling test runs on, but is
        // still marked as failed.
        ASSERT_TRUE(WriteCommonWordTable(Path(QStringLiteral("CommWords.oda")), D.WorkFolder(), words, error)) << qPrintable(error);
    }
    // The order of the codes gives the record numbers: the first code is record 1. The article
    // text starts with "point ", which tests can look for in the document view.
    void WriteGrammar(const std::vector<const char*>& codes)
    {
        std::vector<TGrammarPoint> points;
        for (const char* c : codes)
            points.push_back({ QString::fromLatin1(c), Article(QStringLiteral("point ") + QString::fromLatin1(c)) });
        QString error;
        ASSERT_TRUE(WriteGrammarTable(Path(QStringLiteral("GrammarSum.oda")), D.WorkFolder(), points, error)) << qPrintable(error);
    }
    // Phrase i says "phrase i" in the situation "tình huống i".
    void WritePhrases(int n, const QByteArray& sound = {})
    {
        // Every phrase gets the same sound bytes; by default these are empty and the phrases are
        // silent.
        std::vector<TPhraseRecord> phrases;
        for (int i = 1; i <= n; ++i)
            phrases.push_back({ QStringLiteral("tình huống %1").arg(i), QStringLiteral("phrase %1").arg(i), sound });
        QString error;
        ASSERT_TRUE(WritePhraseTable(Path(QStringLiteral("Phrases.oda")), D.WorkFolder(), phrases, error)) << qPrintable(error);
    }
    // Reads the phrase number back from the label. In "~Bphrase 228~b" the first 9 characters are
    // "~Bphrase " and the last 2 are "~b", which leaves "228". The label must be showing a phrase:
    // chopped(2) needs at least two characters, so an empty label must not be read this way.
    static int PhraseNumber(const TKyEverydayFrm& frame) { return ChildOf<TFxLabel>(frame, "lbSpeaking")->Text().mid(9).chopped(2).toInt(); }
};

TEST(EverydayDraw, ADrawNeverRepeatsAndNeverWaitsForARecordThatCannotCome)
{
    // With record 2 current in the range 1 to 3, only 1 and 3 may come. Draws are random, so the
    // check is repeated; if the current record were not left out, 300 draws would almost surely
    // hit it.
    for (int i = 0; i < 300; ++i) {
        const std::int32_t r = TKyEverydayFrm::DrawRecord(1, 3, 2);
        ASSERT_TRUE(r == 1 || r == 3) << r;
    }
    // The one record of the range stays; an empty range gives none; a current record outside
    // the range does not narrow it.
    EXPECT_EQ(TKyEverydayFrm::DrawRecord(228, 228, 228), 228);
    // This is the range that a table of 227 phrases gives: the last record lies below the first.
    EXPECT_EQ(TKyEverydayFrm::DrawRecord(228, 227, 0), 0);
    // Record r marks seen[r - 1]. The current record 0 is outside the range, so all three records
    // must turn up.
    bool seen[3] = {};
    for (int i = 0; i < 300; ++i)
        seen[TKyEverydayFrm::DrawRecord(1, 3, 0) - 1] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(Everyday, NextNeverShowsTheSameItemTwiceAndOnlyPhrasesFrom228)
{
    WriteWords(3);
    WriteGrammar({ "001A", "002B" });
    // Leaves 13 phrases to draw from, 228 to 240. With just two grammar points, each click has to
    // switch to the other one.
    WritePhrases(240);
    TKyEverydayFrm frame(nullptr, *D.Context);
    for (int i = 0; i < 40; ++i) {
        // The indexes are taken before the clicks, since each click replaces the item it is
        // compared with.
        const std::int32_t word = frame.VocIndex();
        const std::int32_t point = frame.GrammarIndex();
        const std::int32_t phrase = frame.SpeakingIndex();
        frame.cmdNextWordClick();
        frame.cmdNextGrammarClick();
        frame.cmdNextSpeakingClick();
        ASSERT_NE(frame.VocIndex(), word);
        ASSERT_NE(frame.GrammarIndex(), point);
        ASSERT_NE(frame.SpeakingIndex(), phrase);
        ASSERT_GE(frame.SpeakingIndex(), TKyEverydayFrm::FirstPhrase);
        // Compares the label with the index, so an index that moved on without its text would be
        // noticed.
        ASSERT_EQ(PhraseNumber(frame), frame.SpeakingIndex());
    }
    EXPECT_EQ(ChildOf<TFxLabel>(frame, "lbWord")->Text(), QStringLiteral("~Bword%1").arg(frame.VocIndex()));
    EXPECT_EQ(frame.VocSoundPos(), frame.VocIndex() * 10);
    EXPECT_EQ(ChildOf<TFxLabel>(frame, "lbDesc")->Text(), QStringLiteral("tình huống %1").arg(frame.SpeakingIndex()));
}

TEST_F(Everyday, WithOneItemToDrawTheItemShownStays)
{
    WriteWords(1);
    WriteGrammar({ "001A" });
    // The last record equals the first one allowed, so 228 is the only phrase in range. Each click
    // must return with the same item rather than go on looking for another.
    WritePhrases(228);
    TKyEverydayFrm frame(nullptr, *D.Context);
    frame.cmdNextWordClick();
    frame.cmdNextGrammarClick();
    frame.cmdNextSpeakingClick();
    EXPECT_EQ(frame.VocIndex(), 1);
    EXPECT_EQ(frame.GrammarIndex(), 1);
    EXPECT_EQ(frame.SpeakingIndex(), 228);
    EXPECT_EQ(ChildOf<TFxLabel>(frame, "lbSpeaking")->Text(), u"~Bphrase 228~b"_qs);
}

TEST_F(Everyday, MissingOrShortTablesLeaveTheirPanels)
{
    // One phrase short of the first record allowed, so the table exists but nothing in it can be
    // drawn. The word and grammar tables are not written at all.
    WritePhrases(227);
    TKyEverydayFrm frame(nullptr, *D.Context);
    EXPECT_EQ(ChildOf<TFxLabel>(frame, "lbWord")->Text(), QString());
    EXPECT_EQ(frame.VocIndex(), 0);
    EXPECT_EQ(frame.GrammarIndex(), 0);
    EXPECT_EQ(frame.SpeakingIndex(), 0);
    EXPECT_EQ(ChildOf<TFxLabel>(frame, "lbSpeaking")->Text(), QString());
    // Clicks with nothing shown must come back without effect: there is no phrase to move to, no
    // word to look up and no unit to open.
    frame.cmdNextSpeakingClick();
    frame.cmdSearchWordClick();
    frame.cmdGrammarClick();
    EXPECT_EQ(frame.SpeakingIndex(), 0);
}

TEST_F(Everyday, ANewFrameOnTheSameContextShowsTheSameItemsAndAnotherContextDrawsItsOwn)
{
    WriteWords(50);
    WriteGrammar({ "001A", "001B", "002A", "003A" });
    WritePhrases(260);
    std::int32_t word = 0, point = 0, phrase = 0;
    {
        // The inner scope destroys this frame before the next is built, so the items can only
        // survive in the context.
        TKyEverydayFrm frame(nullptr, *D.Context);
        // Moves the word on from the one drawn at construction, which shows that a click's draw is
        // kept as well as the first.
        frame.cmdNextWordClick();
        word = frame.VocIndex();
        point = frame.GrammarIndex();
        phrase = frame.SpeakingIndex();
    }
    TKyEverydayFrm again(nullptr, *D.Context);
    EXPECT_EQ(again.VocIndex(), word);
    EXPECT_EQ(again.GrammarIndex(), point);
    EXPECT_EQ(again.SpeakingIndex(), phrase);
    // The reused grammar point must also have its article loaded, not just its index restored.
    EXPECT_EQ(QString::fromUtf16(ChildOf<TDocumentView>(again, "docGrammar")->GetTextBuffer(), ChildOf<TDocumentView>(again, "docGrammar")->GetTextLength()).left(6),
        u"point "_qs);

    // Another window's context starts with nothing drawn, and its draws leave this one's.
    TTestScreenContext other(D.Data.get());
    EXPECT_EQ(other.Entry<TEverydayRunState>().LastHintWord, 0);
    TKyEverydayFrm elsewhere(nullptr, other);
    // The other context draws by itself and may land on the same word by chance. One click then
    // surely gives a different one, because a draw leaves out the word shown.
    if (elsewhere.VocIndex() == word)
        elsewhere.cmdNextWordClick();
    ASSERT_NE(elsewhere.VocIndex(), word);
    TKyEverydayFrm third(nullptr, *D.Context);
    EXPECT_EQ(third.VocIndex(), word);
    EXPECT_EQ(ChildOf<TFxLabel>(third, "lbWord")->Text(), u"~Bword%1"_qs.arg(word));
}

TEST_F(Everyday, TheSoundButtonsAreDisabledWhileAPhrasePlays)
{
    // Declared before the frame, so it is destroyed after it and is still there when the frame's
    // player goes.
    TDiskSoundEngine engine(EOutput::Running);
    ASSERT_EQ(engine.Result, 0);
    const std::vector<std::int16_t> tone = ToneSamples(0.15, 440, 22050, 1, 0.3);
    // The 22050 and 1 must match those given to ToneSamples, or the wave header would not describe
    // its samples.
    WritePhrases(230, WavePcm16(tone, 22050, 1));
    TKyEverydayFrm frame(nullptr, *D.Context);
    ASSERT_TRUE(ChildOf<TDexButton>(frame, "cmdSoundSpeak")->isEnabled());
    frame.cmdSoundSpeakClick();
    ASSERT_TRUE(frame.SoundPlayer()->Playing());
    EXPECT_EQ(frame.SoundPlayer()->TextID, u"Speaking"_qs);
    EXPECT_FALSE(ChildOf<TDexButton>(frame, "cmdSoundSpeak")->isEnabled());
    // The phrase holds the word button too, although no word table was written.
    EXPECT_FALSE(ChildOf<TDexButton>(frame, "cmdSoundWord")->isEnabled());
    // qWaitFor keeps processing events while it waits, which a plain sleep would not. It returns
    // as soon as the button is enabled, so the 20000 ms are only the limit for a failing run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ChildOf<TDexButton>(frame, "cmdSoundSpeak")->isEnabled(); }, 20000));
    EXPECT_TRUE(ChildOf<TDexButton>(frame, "cmdSoundWord")->isEnabled());
}

TEST_F(Everyday, TheSoundButtonsAreDisabledWhileAWordSoundPlaysThroughTheDictionary)
{
    TDiskSoundEngine engine(EOutput::Running);
    ASSERT_EQ(engine.Result, 0);
    WriteWords(2);
    // The word sound plays on the dictionary manager's player, not on the one the frame owns. The
    // frame therefore has to follow a player that can start without any click in it and that
    // outlives it.
    TBassSoundPlayer& words = *D.Manager->Speaker;
    ASSERT_TRUE(words.OpenMemory(WavePcm16(ToneSamples(0.15, 440, 22050, 1, 0.3), 22050, 1)));
    {
        TKyEverydayFrm frame(nullptr, *D.Context);
        ASSERT_TRUE(ChildOf<TDexButton>(frame, "cmdSoundWord")->isEnabled());
        words.Play();
        EXPECT_FALSE(ChildOf<TDexButton>(frame, "cmdSoundWord")->isEnabled());
        EXPECT_FALSE(ChildOf<TDexButton>(frame, "cmdSoundSpeak")->isEnabled());
        // A frame made while the word plays starts with its buttons held too.
        TKyEverydayFrm second(nullptr, *D.Context);
        EXPECT_FALSE(ChildOf<TDexButton>(second, "cmdSoundSpeak")->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return ChildOf<TDexButton>(frame, "cmdSoundWord")->isEnabled(); }, 20000));
        EXPECT_TRUE(ChildOf<TDexButton>(frame, "cmdSoundSpeak")->isEnabled());
        EXPECT_TRUE(ChildOf<TDexButton>(second, "cmdSoundWord")->isEnabled());
    }
    // The frames are gone: the player's events reach nothing of theirs.
    words.Play();
    words.Stop();
}

// The hints reach the program through the frame's context: the shown word is looked up in the
// references and the grammar point's details open its unit.
TEST_F(Everyday, TheWordIsLookedUpAndThePointsDetailsOpenItsUnit)
{
    WriteWords(1);
    WriteGrammar({ "012B" });
    // Declared before the frame because the callback below keeps a reference to it; the frame is
    // gone before the list is.
    std::vector<std::pair<int, QString>> opened;
    D.Context->OnLoadGrammarUnit = [&](int unit, const QString& part) { opened.emplace_back(unit, part); };
    TKyEverydayFrm frame(nullptr, *D.Context);
    frame.resize(260, 464);
    // The clicks go through the window, so the frame must be visible and active first; the other
    // tests call the click handlers directly.
    ASSERT_TRUE(ShowAndActivate(&frame));
    ASSERT_EQ(frame.VocIndex(), 1);
    ClickThroughWindow(ChildOf<TDexButton>(frame, "cmdSearchWord"));
    EXPECT_EQ(D.Context->LookedUp, QStringList { u"word1"_qs });
    ClickThroughWindow(ChildOf<TDexButton>(frame, "cmdGrammar"));
    // "012B" splits into unit 12 and part "B". Comparing the whole list also proves that one click
    // opens the unit once.
    EXPECT_EQ(opened, (std::vector<std::pair<int, QString>> { { 12, u"B"_qs } }));
}

TEST(EverydayGrammar, TheCodeNamesItsUnitAndPart)
{
    // For a code that does not open, unit and part are not compared, so those columns have no
    // effect in its row.
    struct Case {
        const char* code;
        bool opens;
        int unit;
        const char* part;
    };
    // A code opens with three digits that make a unit above 0, and the part may be empty, as in
    // "012". The others fail for different reasons: "000B" gives unit 0, "x12A" has a letter among
    // the digits, "12" is too short, and "-01A" has a sign that a plain number conversion would
    // accept as -1.
    const Case cases[] = { { "001A", true, 1, "A" }, { "012", true, 12, "" }, { "000B", false, 0, "B" },
        { "x12A", false, 0, "A" }, { "12", false, 0, "" }, { "-01A", false, 0, "A" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts at -1, which no row expects, so a call that returns true without setting the unit
        // fails the comparison.
        int unit = -1;
        QString part;
        EXPECT_EQ(TKyEverydayFrm::GrammarUnitOf(QString::fromLatin1(c.code), unit, part), c.opens);
        if (c.opens) {
            EXPECT_EQ(unit, c.unit);
            EXPECT_EQ(part, QString::fromLatin1(c.part));
        }
    }
}

} // namespace
