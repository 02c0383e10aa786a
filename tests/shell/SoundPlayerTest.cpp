/*
 * Checks a sound player with generated tones, without waiting in real time. The fixture renders
 * held output and advances a manual clock in turn, so the player's timer and its sound stay level,
 * and the callbacks gather counts and positions to compare with exact numbers. The tests go from
 * playing a part, through stopping and the ways of loading, to data that is refused. The last one
 * stands outside the fixture because it needs the engine not started.
 */
#include "shell/SoundPlayer.h"

#include "DemoSounds.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/ResourcePackWriter.h"
#include "platform/audio/SoundTestSupport.h"
#include "platform/ui/Clock.h"

#include <gtest/gtest.h>

namespace {

// The player's timer runs on the test clock and the sound on held output, moved on together in
// steps of 10 ms.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Engine.Result, 0);
        TClock::UseManualTime();
        Player.OnPlay = [this](TBassSoundPlayer*) { ++Plays; };
        Player.OnStop = [this](TBassSoundPlayer*) {
            ++Stops;
            StoppedAt = Player.Position();
        };
        Player.OnPosition = [this](TBassSoundPlayer*, qint64 p) { Positions.push_back(p); };
    }
    void TearDown() override { TClock::UseRealTime(); }

    static void Run(qint64 ms)
    {
        // 441 frames are 10 ms at 44100 Hz. The sound moves first, so a timer tick fired by
        // Advance already sees the new position. Run(2500) makes 250 such steps; a time that is no
        // multiple of 10 is rounded up.
        for (qint64 t = 0; t < ms; t += 10) {
            TDiskSoundEngine::Render(441);
            TClock::Advance(10);
        }
    }

    QString ToneFile(double seconds)
    {
        return Engine.WriteFile(QStringLiteral("tone.wav"), WavePcm16(ToneSamples(seconds, 440, 22050, 1, 0.4), 22050, 1));
    }

    // Declared before Player, so the player is destroyed while the engine still exists.
    TDiskSoundEngine Engine;
    TBassSoundPlayer Player;
    int Plays { 0 };
    int Stops { 0 };
    qint64 StoppedAt { -1 };
    std::vector<qint64> Positions;
};

// The tone lasts 2.9 s, so a length cut to whole seconds (2000) differs from the exact one (2900).
// It is encoded once and shared by later calls.
QByteArray mp3Of29Seconds()
{
    static const QByteArray mp3 = EncodeMp3(ToneSamples(2.9, 440, 44100, 1, 0.4), 44100, 1);
    return mp3;
}

} // namespace

TEST_F(SoundPlayerTest, PlaysThePartBetweenStartAndEnd)
{
    ASSERT_TRUE(Player.LoadFromFile(ToneFile(4)));
    EXPECT_EQ(Player.Length(), 4000u);
    Player.SetStartPos(1000);
    Player.SetEndPos(3000);
    Player.Play();
    EXPECT_EQ(Plays, 1);
    EXPECT_EQ(Player.Position(), 1000);
    EXPECT_TRUE(Player.MediaPlaying());
    Run(2500);
    EXPECT_EQ(Stops, 1) << "once";
    EXPECT_FALSE(Player.MediaPlaying());
    EXPECT_FALSE(Player.Playing());
    // The first tick at or after 3 s stops it.
    EXPECT_GE(StoppedAt, 3000);
    EXPECT_LT(StoppedAt, 3100);
    ASSERT_FALSE(Positions.empty());
    EXPECT_LT(Positions.back(), 3000);
    EXPECT_GE(Positions.front(), 1000);
    // 19 reports match a tick every 100 ms: 1100, 1200 and so on to 2900. The tick at 3000 stops
    // the sound and reports no position.
    EXPECT_EQ(int(Positions.size()), 19);
}

TEST_F(SoundPlayerTest, AnEmptyPartPlaysToTheEnd)
{
    ASSERT_TRUE(Player.LoadFromFile(ToneFile(1)));
    Player.SetPosition(400);
    Player.SetStartPos(2000);
    Player.SetEndPos(1500);
    EXPECT_EQ(Player.StartPos(), 1000) << "clamped to the length";
    EXPECT_EQ(Player.EndPos(), 1000);
    // The end now lies before the start, so the part is empty: Play neither jumps to 800 nor stops
    // at 500, but runs from 400 to the end of the sound.
    Player.SetStartPos(800);
    Player.SetEndPos(500);
    Player.Play();
    EXPECT_EQ(Player.Position(), 400) << "from where it stood";
    // 400 + 500 = 900 is still inside the sound; the next 200 ms pass its end at 1000. The last
    // 300 ms would show a second stop.
    Run(500);
    EXPECT_EQ(Stops, 0);
    Run(200);
    EXPECT_EQ(Stops, 1);
    EXPECT_EQ(StoppedAt, 1000);
    Run(300);
    EXPECT_EQ(Stops, 1);
}

TEST_F(SoundPlayerTest, StopEndsPlayingOnce)
{
    ASSERT_TRUE(Player.LoadFromFile(ToneFile(1)));
    Player.Stop();
    EXPECT_EQ(Stops, 0) << "not playing";
    Player.Play();
    Run(200);
    EXPECT_TRUE(Player.Playing());
    Player.Stop();
    EXPECT_EQ(Stops, 1);
    const qint64 at = Player.Position();
    Run(300);
    EXPECT_EQ(Player.Position(), at);
    EXPECT_EQ(Stops, 1);
    Player.Close();
    EXPECT_FALSE(Player.Ready());
    EXPECT_EQ(Player.Length(), 0u);
    EXPECT_EQ(Player.Position(), 0);
}

TEST_F(SoundPlayerTest, LengthInPlaceIsInWholeSeconds)
{
    const QByteArray mp3 = mp3Of29Seconds();
    ASSERT_FALSE(mp3.isEmpty());
    const QString file = Engine.WriteFile(QStringLiteral("tone.mp3"), mp3);
    const QString packed = Engine.WriteFile(QStringLiteral("unit.bin"), QByteArray(500, '\x11') + mp3 + QByteArray(20, '\x22'));

    TResourcePackWriter pack;
    ASSERT_TRUE(pack.SetData(3, QStringLiteral("tone.mp3"), mp3));
    const Result<void> saved = pack.SaveToFile(Engine.Path(QStringLiteral("sounds.rsf")));
    ASSERT_TRUE(saved) << qPrintable(saved.error().Text);
    TOrvResourceFile res(Engine.Path(QStringLiteral("sounds.rsf")));

    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Word", 20, 0);
    structure->Add(ftMemo, u"Sound", 0, 0);
    structure->UpdatePosition();
    {
        // The inner block destroys the writing table before the two TODFObj open the same files.
        auto t = TODFFile::CreateNew(Engine.Path(QStringLiteral("words.odf")), std::move(structure));
        ASSERT_TRUE(t->AppendBlank());
        t->SetFs(u"Word", "tone");
        ASSERT_EQ(t->SaveToMemo(u"Sound", mp3, msData), 0);
        ASSERT_TRUE(t->Flush());
        ASSERT_TRUE(t->CreateArchive(Engine.Path(QStringLiteral("words.oda"))));
    }
    TODFObj table, archive;
    table.SetFilename(Engine.Path(QStringLiteral("words.odf")));
    table.SetActive(true);
    archive.SetFilename(Engine.Path(QStringLiteral("words.oda")));
    archive.SetActive(true);
    ASSERT_TRUE(table.Active());
    ASSERT_TRUE(archive.Active());

    // Loads that read the mp3 where it lies give 2000 for its 2.9 s; the others give 2900. An
    // orgPos of -1 stands for an offset not fixed here, which just has to be above 0. The lambdas
    // hold references, so the tables, the pack and the bytes must outlive the loop.
    struct Case {
        const char* name;
        std::function<bool()> load;
        std::uint32_t length;
        qint64 orgPos;
    } cases[] = {
        { "in place", [&] { return Player.LoadInFile(packed, 500, std::uint32_t(mp3.size())); }, 2000, 500 },
        { "memo in place", [&] { return Player.LoadFromODAMemo(&table, 1, QStringLiteral("Sound")); }, 2000, 58 + 12 },
        { "packed memo in place", [&] { return Player.LoadFromODAMemo(&archive, 1, QStringLiteral("Sound")); }, 2000, -1 },
        { "from memory", [&] { return Player.OpenMemory(mp3); }, 2900, 0 },
        { "by name", [&] { Player.SetFilename(file); return Player.Open(); }, 2900, 0 },
        { "file read whole", [&] { return Player.LoadFromFile(file); }, 2900, 0 },
        { "resource pack", [&] { return Player.LoadFromResource(&res, 3); }, 2900, 0 },
        { "memo read whole", [&] { return Player.LoadFromODFMemo(&table, QStringLiteral("Sound")); }, 2900, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.load());
        EXPECT_TRUE(Player.Ready());
        EXPECT_EQ(Player.Length(), c.length);
        if (c.orgPos >= 0)
            EXPECT_EQ(Player.OrgPos(), c.orgPos);
        else
            EXPECT_GT(Player.OrgPos(), 0);
        Player.SetEndPos(99999);
        EXPECT_EQ(Player.EndPos(), qint64(c.length)) << "the end is kept inside the sound";
        Player.Play();
        // 3000 ms outlast the longest case, 2900, so each sound ends by itself and adds one stop;
        // a load that reported a stop would break the total below.
        Run(3000);
        EXPECT_FALSE(Player.Playing());
    }
    EXPECT_EQ(Stops, int(std::size(cases)));

    // What is not there opens nothing.
    EXPECT_FALSE(Player.LoadFromResource(&res, 4));
    EXPECT_FALSE(Player.LoadFromResource(nullptr, 3));
    EXPECT_FALSE(Player.LoadFromODAMemo(&table, 2, QStringLiteral("Sound")));
    EXPECT_FALSE(Player.LoadFromODAMemo(&table, 1, QStringLiteral("Word")));
    EXPECT_FALSE(Player.LoadFromODAMemo(nullptr, 1, QStringLiteral("Sound")));
    // 20 bytes follow the mp3 in this file, so size + 21 reaches one byte past its end.
    EXPECT_FALSE(Player.LoadInFile(packed, 500, std::uint32_t(mp3.size() + 21)));
    EXPECT_FALSE(Player.LoadFromFile(Engine.Path(QStringLiteral("none.mp3"))));
    Player.SetFilename(QString());
    EXPECT_FALSE(Player.Open());
    EXPECT_FALSE(Player.Ready());
}

TEST_F(SoundPlayerTest, ARefusedBlockIsHeldUntilClose)
{
    const QByteArray junk(3000, '\x33');
    // The refused bytes stay in the player's buffer, so a buffer size above 0 does not mean there
    // is a sound to play; Ready tells that.
    EXPECT_FALSE(Player.OpenMemory(junk));
    EXPECT_FALSE(Player.Ready());
    EXPECT_EQ(Player.SoundBufferSize(), 3000u);
    Player.Play();
    EXPECT_EQ(Plays, 0);
    Player.Close();
    EXPECT_EQ(Player.SoundBufferSize(), 0u);
    EXPECT_TRUE(Player.SoundBuffer().isNull());
}

// A plain TEST, since the fixture's Engine member would start the engine. Here the block is not
// even kept: the buffer size stays 0, unlike after a refusal by a running engine.
TEST(SoundPlayer, WithoutTheEngineNothingOpens)
{
    ASSERT_FALSE(TSoundEngine::Started());
    TBassSoundPlayer player;
    const QByteArray wave = WavePcm16(ToneSamples(0.5, 440, 22050, 1, 0.4), 22050, 1);
    EXPECT_FALSE(player.OpenMemory(wave));
    EXPECT_EQ(player.SoundBufferSize(), 0u);
    EXPECT_FALSE(player.LoadInFile(QStringLiteral("/etc/hostname"), 0, 0));
    EXPECT_FALSE(player.Ready());
    player.Play();
    player.SetStartPos(100);
    EXPECT_EQ(player.StartPos(), 0);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_FALSE(player.Playing());
}
