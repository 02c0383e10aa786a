/*
 * Checks the binary block of a conversation, one sound followed by its line records, and
 * TDialogSounds, which plays such a block and practises a role from it. Most tests build a block
 * of tone and lines, load it, start something and then compare the events gathered by TLog with an
 * exact list. Lines are ended by hand through EndLine, while steps the conversation queues for
 * itself need the event loop and are awaited. In a practice the learner's lines are recorded to
 * files named after their sound range, then normalised and replayed between the other lines.
 */
#include "modules/courses/speaking/DialogSounds.h"

#include "SpeakTestSupport.h"
#include "KillSupport.h"
#include "audio/SoundTestSupport.h"
#include "foundation/PathAlias.h"
#include "shell/SoundPlayer.h"
#include "shell/SoundRecorder.h"
#include "shell/WaveStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The tone has to outlast the lines put on it: the default of 3000 covers the latest end used with
// it, 2900.
QByteArray block(const std::vector<TDialogSoundInfo>& lines, int soundMs = 3000)
{
    return WriteDialogSoundBlock(ToneWave(soundMs), lines);
}

// Everything a conversation tells its owner, in order.
struct TLog {
    // Every callback writes into the same list as text, so a test can compare the order across
    // different kinds of event and not just their number.
    explicit TLog(TDialogSounds& d)
    {
        d.OnNotify = [this](QObject*, const TDialogSoundInfo& i) { Events << QStringLiteral("notify %1").arg(i.dsiSoundStart); };
        d.OnPlay = [this](QObject*) { Events << QStringLiteral("play"); };
        // The conversation is asked as the event arrives, so a replay must still count as running
        // at the moment it reports its stop.
        d.OnStop = [this, &d](QObject*) { Events << (d.RecordingPlaying() ? QStringLiteral("stop replay") : QStringLiteral("stop")); };
        d.OnShowText = [this](QObject*, TDialogSoundItem* item) {
            // A null item means that the shown text is to be cleared, logged as text none.
            Events << (item ? QStringLiteral("text %1").arg(item->FInfo.dsiTextStart) : QStringLiteral("text none"));
        };
        d.OnUpdateText = [this](QObject*, int start, int len) { Events << QStringLiteral("update %1 %2").arg(start).arg(len); };
        d.OnCharacterEvent = [this](QObject*, int id) { Events << QStringLiteral("char %1").arg(id); };
        d.OnShowRecording = [this](QObject*, bool show) { Events << QStringLiteral("recording %1").arg(show); };
        d.OnNormalize = [this](QObject*, int pos, int max, bool finished) {
            Events << QStringLiteral("normalize %1 %2 %3").arg(pos).arg(max).arg(finished);
        };
        d.OnFinished = [this](QObject*) { Events << QStringLiteral("finished"); };
    }
    // Hands over the events and leaves the list empty, so a check sees just what happened since
    // the one before.
    QStringList Take() { return std::exchange(Events, {}); }
    QStringList Events;
};

} // namespace

TEST(DialogSoundBlock, RoundTripAndRoles)
{
    TDiskSoundEngine engine;
    ASSERT_EQ(engine.Result, 0);
    // Two lines of role 2, first with a colon after the name; a line of no role; then role 1.
    const std::vector<TDialogSoundInfo> lines = { Line(2, "Tom:", 0, 10, 5, 5, 0, 900),
        Line(0, "Narrator", 11, 6, 11, 6, 900, 1200), Line(2, "Tom", 18, 8, 23, 3, 1200, 2000),
        Line(1, "Ann:", 27, 9, 32, 4, 2000, 2900) };
    const QByteArray data = block(lines);
    TDialogSounds d;
    ASSERT_TRUE(d.LoadFromMemory(BytesOf(data)));
    ASSERT_EQ(d.Count(), 4);
    EXPECT_EQ(d.Items(0)->Title(), QStringLiteral("Tom:"));
    EXPECT_EQ(d.Items(3)->FInfo.dsiSoundEnd, 2900u);
    EXPECT_EQ(d.Items(4), nullptr);
    // Roles are listed once each, in the order in which they first speak, and the line with role 0
    // adds none. The colon is dropped from the name here, although the item's title keeps it.
    ASSERT_EQ(d.RoleCount(), 2);
    EXPECT_EQ(d.Roles(0), QStringLiteral("Tom"));
    EXPECT_EQ(d.RoleData(0), 2);
    EXPECT_EQ(d.Roles(1), QStringLiteral("Ann"));
    EXPECT_EQ(d.RoleData(1), 1);
    // An index past the end is answered with -1 and an empty name.
    EXPECT_EQ(d.RoleData(2), -1);
    EXPECT_EQ(d.Roles(2), QString());
    // Saving must give back the very same bytes, so loading may not lose or reorder anything.
    EXPECT_EQ(d.SaveToMemory(), data);
    EXPECT_EQ(d.DataSize(), data.size());

    // Titles are cut to 25 characters in the 8-bit code page.
    TDialogSoundItem item;
    // The accented letter takes two bytes in UTF-8, so a cut at 25 UTF-8 bytes would lose the
    // final F.
    item.SetTitle(QStringLiteral("Élodie-Marguerite de la Fontaine"));
    EXPECT_EQ(item.Title(), QStringLiteral("Élodie-Marguerite de la F"));
}

TEST(DialogSoundBlock, SizesThatOverrunTheBlockAreRefused)
{
    const QByteArray good = block({ Line(1, "A", 0, 3, 0, 3, 0, 500), Line(2, "B", 4, 3, 4, 3, 500, 900) }, 1000);
    // Works on a copy of the good block. The sound's size is a 32-bit number at offset 4, the
    // number of lines a 16-bit one at offset 8.
    const auto patched = [&](int at, std::uint32_t value, int size) {
        QByteArray b = good;
        if (size == 4)
            StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + at, value);
        else
            StoreU16(reinterpret_cast<std::uint8_t*>(b.data()) + at, std::uint16_t(value));
        return b;
    };
    // What is left for the sound once the header of 26 bytes and two line records of 44 are taken
    // off.
    const std::uint32_t n = std::uint32_t(good.size() - 26 - 2 * 44);
    // The wrapping case is the subtle one: 0xFFFFFFF0 + 26 + 88 is 98 in 32 bits, which would seem
    // to fit the block. Too few bytes are refused, while extra ones at the end are allowed; that
    // is also why a count of 0 passes with both records still there.
    struct Case {
        const char* name;
        QByteArray data;
        bool ok;
    } cases[] = {
        { "whole", good, true },
        { "header cut short", good.left(25), false },
        { "segments cut short", good.left(good.size() - 1), false },
        { "one segment more than there is", patched(8, 3, 2), false },
        { "sound one byte longer", patched(4, n + 1, 4), false },
        { "sound size that wraps a 32-bit sum", patched(4, 0xFFFFFFF0u, 4), false },
        { "no segments", patched(8, 0, 2), true },
        { "bytes after the segments", good + QByteArray(10, '\0'), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadDialogSoundBlock(BytesOf(c.data));
        EXPECT_EQ(read.ok(), c.ok);
        TDialogSounds d;
        EXPECT_EQ(d.LoadFromMemory(BytesOf(c.data)).ok(), c.ok);
        // A refused block must leave the object empty, with no lines or sound taken over in part.
        if (!c.ok) {
            EXPECT_EQ(d.Count(), 0);
            EXPECT_EQ(d.SoundSize(), 0);
        }
    }
    TDialogSounds empty;
    ASSERT_TRUE(empty.LoadFromMemory(BytesOf(patched(8, 0, 2))));
    EXPECT_FALSE(empty.Play()) << "no lines, nothing plays";
}

// A line covers the positions from its start up to but not including start plus length, so the
// line break between two lines belongs to neither.
TEST(DialogSounds, PlayItemOfTextPlaysTheLineHoldingThePosition)
{
    TDiskSoundEngine engine;
    const TConversation c = Conversation({ { QStringLiteral("Ann"), QStringLiteral("Hello.") },
        { QStringLiteral("Tom"), QStringLiteral("Hi there.") } });
    TDialogSounds d;
    ASSERT_TRUE(d.LoadFromMemory(BytesOf(block(c.Lines))));
    const TDialogSoundInfo& first = c.Lines[0];
    const TDialogSoundInfo& second = c.Lines[1];
    struct Case {
        const char* name;
        int position;
        int line; // -1: none
    } cases[] = {
        { "start of the first line", first.dsiTitleStart, 0 },
        { "its last character", first.dsiTitleStart + first.dsiTitleLen - 1, 0 },
        { "just after it: the line break, in no range", first.dsiTitleStart + first.dsiTitleLen, -1 },
        { "the second line's text", second.dsiTextStart + 2, 1 },
        { "past the text", 500, -1 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(d.PlayItemOfText(k.position), k.line >= 0);
        // The same object serves all cases, so a miss after a hit also shows that the line found
        // before does not stay current.
        EXPECT_EQ(d.CurrentItem(), k.line >= 0 ? d.Items(k.line) : nullptr);
    }
}

// A line without sound raises no stop of its own to move the play along, so a whole play has to
// step over it by itself.
TEST(DialogSounds, AWholePlayGoesOnPastALineWithoutSound)
{
    TDiskSoundEngine engine;
    TDialogSounds d;
    // The middle line's sound ends where it starts.
    ASSERT_TRUE(d.LoadFromMemory(BytesOf(block({ Line(1, "A", 0, 3, 0, 3, 0, 900), Line(2, "B", 4, 3, 4, 3, 900, 900),
        Line(1, "A", 8, 3, 8, 3, 1000, 1900) }))));
    TLog log(d);
    EXPECT_FALSE(d.PlayItemOfIndex(1)) << "a one-line play of it still answers false";
    EXPECT_FALSE(d.Playing());
    // Drops whatever the refused play logged, so the next check starts from an empty list.
    log.Take();

    ASSERT_TRUE(d.Play());
    EXPECT_EQ(log.Take(), (QStringList { "play", "notify 0" }));
    EndLine(d);
    // The index goes from 0 straight to 2, and the skipped line raises no notify of its own.
    EXPECT_EQ(d.CurrentIndex(), 2);
    EXPECT_EQ(log.Take(), (QStringList { "notify 1000" }));
    EndLine(d);
    EXPECT_FALSE(d.Playing());
    EXPECT_EQ(log.Take(), (QStringList { "stop" }));

    // A conversation that ends in such a line still ends with its stop event.
    TDialogSounds tail;
    ASSERT_TRUE(tail.LoadFromMemory(BytesOf(block({ Line(1, "A", 0, 3, 0, 3, 0, 900), Line(2, "B", 4, 3, 4, 3, 5, 5) }))));
    TLog tailLog(tail);
    ASSERT_TRUE(tail.Play());
    EndLine(tail);
    EXPECT_EQ(tailLog.Take(), (QStringList { "play", "notify 0", "stop" }));
}

// Moving on is tied to the player's stop event, which Stop itself also causes. Once the play is
// over, such an event must not be taken for the end of a line.
TEST(DialogSounds, NothingAdvancesAfterStop)
{
    TDiskSoundEngine engine;
    TDialogSounds d;
    ASSERT_TRUE(d.LoadFromMemory(BytesOf(block({ Line(1, "A", 0, 3, 0, 3, 0, 900), Line(2, "B", 4, 3, 4, 3, 900, 1800) }))));
    TLog log(d);
    ASSERT_TRUE(d.Play());
    d.Stop();
    EXPECT_EQ(log.Take(), (QStringList { "play", "notify 0", "stop" }));
    // A stop event that the players raise afterwards moves nothing.
    d.Player()->Play();
    d.Player()->Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.CurrentIndex(), -1);
    EXPECT_FALSE(d.Playing());
    EXPECT_EQ(log.Take(), QStringList());
}

// A conversation of three lines with the learner's in the middle, recorded into a temporary
// folder. SetUp needs a recording device as well as the engine, here both supplied by the test
// driver.
class Practice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.Result, 0);
        ASSERT_TRUE(TBassRecorder::RecordingAvailable());
        alias.SetPath(folder.path());
        // The conversation keeps working with this alias for its recordings folder, so it is given
        // before any practice starts.
        d.SetPathAlias(&alias);
        // Ann, Tom (the learner), Ann.
        ASSERT_TRUE(d.LoadFromMemory(BytesOf(block({ Line(1, "Ann:", 0, 10, 5, 5, 0, 900),
            Line(2, "Tom:", 12, 10, 17, 5, 1000, 1900), Line(1, "Ann:", 24, 8, 29, 3, 2000, 2900) }))));
    }
    // The name is a fixed prefix plus the line's sound range, so Tom's line from 1000 to 1900
    // gives COMDLGSND1000-1900.wav.
    QString recording() const { return folder.filePath(QStringLiteral("COMDLGSND1000-1900.wav")); }

    TDiskSoundEngine engine { EOutput::Held, 1 };
    QTemporaryDir folder;
    TPathAlias alias;
    // Declared last and so destroyed first, while the alias, folder and engine it uses still
    // exist.
    TDialogSounds d;
};

// Follows one whole practice: Ann's line plays, Tom's is recorded, Ann's last line plays, the
// recording is normalised, and then everything is replayed.
TEST_F(Practice, TheLearnersLineIsRecordedNormalisedAndReplayed)
{
    engine.SetInput(SpokenLine());
    TLog log(d);
    d.PreparePracticingWith(2);
    EXPECT_EQ(log.Take(), (QStringList { "char -1" }));
    d.StartPracticing();
    EXPECT_TRUE(d.Practicing());
    EXPECT_FALSE(d.Finished());
    EXPECT_EQ(log.Take(), (QStringList { "recording 0", "text 5", "char 1", "play", "notify 0" }));
    EndLine(d);
    // The step to the next line is queued and not taken inside the stop event, so it needs the
    // event loop to run.
    ASSERT_TRUE(WaitFor([&] { return d.CurrentRecordIndex() == 1; }));
    // The learner's line shows its text and speaker like the others but has no play or notify
    // event, as nothing is played.
    EXPECT_EQ(log.Take(), (QStringList { "text 17", "char 2", "recording 1" }));
    EXPECT_TRUE(d.Recorder()->Recording());
    EXPECT_EQ(d.Items(1)->Filename(), recording());
    EXPECT_TRUE(QFileInfo::exists(recording()));

    // The recorder hears the learner finish and the last line plays.
    ASSERT_TRUE(WaitFor([&] { return d.CurrentRecordIndex() == 2; }));
    EXPECT_EQ(log.Take(), (QStringList { "recording 0", "text 29", "char 1", "play", "notify 2000" }));
    EndLine(d);
    ASSERT_TRUE(WaitFor([&] { return log.Events.contains(QStringLiteral("finished")); }));
    // Normalising runs after the last line and reports its progress from 0 to 2. The position 2
    // comes once more with the finished flag set, and the practice itself ends after that.
    EXPECT_EQ(log.Take(), (QStringList { "text none", "char -1", "normalize 0 2 0", "normalize 0 2 0",
        "normalize 1 2 0", "normalize 2 2 0", "normalize 2 2 1", "finished" }));
    EXPECT_TRUE(d.Finished());
    EXPECT_FALSE(d.Practicing());

    // Normalised: the steady voice now reaches full level.
    QFile f(recording());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TWaveStream wave(&f);
    ASSERT_TRUE(wave.Open(EWaveOpen::Read));
    // Samples are 16 bits wide, so there are half as many of them as bytes.
    std::vector<std::int16_t> samples(std::size_t(wave.DataSize() / 2));
    ASSERT_TRUE(wave.Read(samples.data(), wave.DataSize()));
    f.close();
    EXPECT_NEAR(MeasurePeak(samples), 1.0, 0.01);

    // The replay: the learner's line from the recording, the others from the conversation.
    ASSERT_TRUE(d.PlayRecording());
    EXPECT_TRUE(d.RecordingPlaying());
    // A replay marks the text of each line with an update event, where the practice used a text
    // event.
    EXPECT_EQ(log.Take(), (QStringList { "char 1", "update 5 5" }));
    EndLine(d);
    // The learner's line comes from the recorded file and so from StreamPlayer, not from the
    // player of the conversation.
    EXPECT_TRUE(d.StreamPlayer()->Playing());
    EXPECT_EQ(log.Take(), (QStringList { "char 2", "update 17 5" }));
    EndLine(d);
    // The first of these two ends the learner's recorded line, the second Ann's last one, which
    // brings the stop.
    EndLine(d);
    EXPECT_EQ(log.Take(), (QStringList { "char 1", "update 29 3", "stop replay" }));
    EXPECT_FALSE(d.RecordingPlaying());

    // Practising again starts afresh, so the recording from the last round has to be gone.
    d.RePractice();
    EXPECT_FALSE(QFileInfo::exists(recording()));
}

TEST_F(Practice, StoppingDeletesTheRecordingAndDropsWhatWasQueued)
{
    engine.SetInput(Level(300, 16268));
    // Role 1 speaks the first line, so recording begins at once and there is no other line to wait
    // for.
    d.PreparePracticingWith(1);
    TLog log(d);
    d.StartPracticing();
    ASSERT_TRUE(d.Recorder()->Recording());
    const QString file = folder.filePath(QStringLiteral("COMDLGSND0-900.wav"));
    EXPECT_TRUE(QFileInfo::exists(file));
    d.StopPractice();
    EXPECT_FALSE(d.Recorder()->Recording());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(d.Practicing());
    EXPECT_EQ(d.CurrentRecordIndex(), -1);
    // The events of the stop itself are dropped; what matters is that nothing follows them.
    log.Take();
    // Twenty turns of the event loop give any step still queued the chance to run and show up in
    // the log.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(log.Take(), QStringList()) << "no step of the stopped practice runs";
}

// Without PreparePracticingWith there is no learner's role, so the start must do nothing, not even
// raise an event.
TEST_F(Practice, NothingStartsWithoutARole)
{
    TLog log(d);
    d.StartPracticing();
    EXPECT_FALSE(d.Practicing());
    EXPECT_EQ(log.Take(), QStringList());
}

TEST_F(Practice, LeftoversGoOnlyFromTheRecordingsFolder)
{
    QTemporaryDir elsewhere;
    // One file matches by name and folder, one by name alone and one by folder alone; just the
    // first may go. Its range 5-9 belongs to no line of this conversation, so leftovers are known
    // by the form of their name.
    for (const QString& path : { folder.filePath(QStringLiteral("COMDLGSND5-9.wav")),
             elsewhere.filePath(QStringLiteral("COMDLGSND5-9.wav")), folder.filePath(QStringLiteral("notes.wav")) }) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    d.PreparePracticingWith(2);
    d.StartPracticing();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("COMDLGSND5-9.wav"))));
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("COMDLGSND5-9.wav"))));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("notes.wav"))));
    d.StopPractice();
}

TEST_F(Practice, ARecordingThatCannotBeMadeEndsThePractice)
{
    // The folder lies under a plain file, so it cannot be made.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    alias.SetPath(blocker.fileName() + QStringLiteral("/recordings"));
    d.SetPathAlias(&alias);
    // The single line belongs to the learner, so the first step of the practice is the recording
    // that can't be made.
    ASSERT_TRUE(d.LoadFromMemory(BytesOf(block({ Line(1, "Ann:", 0, 10, 5, 5, 0, 900) }))));
    TLog log(d);
    d.PreparePracticingWith(1);
    d.StartPracticing();
    EXPECT_FALSE(d.Practicing());
    EXPECT_FALSE(d.Recorder()->Recording());
    // The line begins as usual with its text and speaker, then both are taken back. No normalize
    // or finished event follows, so the owner can't mistake this for a completed practice.
    EXPECT_EQ(log.Take(), (QStringList { "char -1", "recording 0", "text 5", "char 1", "text none", "recording 0",
        "char -1" }));
}

TEST(PracticeKill, ALeftoverOfAKilledRunGoesBeforeTheNextRecords)
{
    // The child starts its own engine; this one only lends the disk driver's files.
    TDiskSoundEngine engine(EOutput::Held, 1);
    // A fork copies just the calling thread, so an engine running in the parent would reach the
    // child without its threads. It is stopped before the fork, and each side starts its own.
    StopSoundEngine();
    engine.SetInput(Level(300, 16268));
    QTemporaryDir folder;
    const QByteArray data = block({ Line(1, "Ann:", 0, 10, 5, 5, 0, 900), Line(2, "Tom:", 12, 10, 17, 5, 1000, 1900) });
    const QString leftover = folder.filePath(QStringLiteral("COMDLGSND1000-1900.wav"));
    // The child records the learner's line and is killed among the recording's writes.
    const TKillRun run = RunKilledBefore(3, [&](const TConfirm& confirm) {
        // _exit leaves the child at once, without running exit handlers and static destructors
        // copied from the parent.
        if (StartSoundEngine() != 0)
            _exit(1);
        TPathAlias alias;
        alias.SetPath(folder.path());
        TDialogSounds d;
        d.SetPathAlias(&alias);
        if (!d.LoadFromMemory(BytesOf(data)))
            _exit(1);
        d.PreparePracticingWith(2);
        d.StartPracticing();
        // Ends Ann's line by hand so that the learner's line comes next and its recording starts.
        d.Player()->Stop();
        for (int i = 0; i < 4000; ++i) {
            // Nothing is confirmed until recording runs, so the parent can tell that the child got
            // that far.
            if (d.Recorder()->Recording())
                confirm(1);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    });
    // A lock held by another thread at the moment of the fork stays locked in the child for good.
    // That says nothing about the conversation, so the test is skipped and not failed.
    if (run.Hung)
        GTEST_SKIP() << "the forked child hung on a lock";
    EXPECT_TRUE(run.Killed);
    ASSERT_TRUE(QFileInfo::exists(leftover)) << "the killed child left its recording";

    // The next practice deletes it before its first line, which another role speaks.
    ASSERT_EQ(StartSoundEngine(), 0);
    TPathAlias alias;
    alias.SetPath(folder.path());
    TDialogSounds d;
    d.SetPathAlias(&alias);
    ASSERT_TRUE(d.LoadFromMemory(BytesOf(data)));
    d.PreparePracticingWith(2);
    d.StartPracticing();
    // Ann's line is playing and nothing has been recorded yet, so the file was removed as a
    // leftover and not replaced by a new recording of the same name.
    EXPECT_TRUE(d.Player()->Playing());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    d.StopPractice();
}
