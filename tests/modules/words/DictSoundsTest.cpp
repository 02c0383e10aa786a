// The dictionary manager's pronunciations: positions and server paths, which volumes count as
// present, playing from a volume, and the one download at a time from a loopback server.
#include "DictTestSupport.h"
#include "DownloadTestSupport.h"
#include "SoundVolumes.h"

#include "DemoSounds.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "platform/audio/SoundTestSupport.h"
#include "shell/HubFrm.h"
#include "shell/MessageFrm.h"
#include "shell/SoundPlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks how a sound position leads to a volume record or a server file, and how the dictionary
// manager plays or fetches it. The first tests need no sound files: they work out positions and
// look words up in a small table. The DictSounds fixture then writes the volumes and a release
// file naming their sizes, from which the manager decides what is present. A request is answered
// from a present volume at once, while an empty or missing record goes to the loopback server.
// Such an answer arrives through the event loop, so tests let RunUntil pass events before they
// read the player, the last position spoken or the message box.
TEST(SoundPositions, NameAVolumeRecordAndServerFile)
{
    struct Case {
        std::int32_t pos;
        int volume;
        std::int64_t record;
        const char* server;
    };
    // A volume holds 25000 positions, so the record is the position less the positions of the
    // volumes before it: 40123 - 25000 = 15123 in volume 2. The server folder is the position
    // divided by 1000, in three digits. Volume and folder therefore change at different places:
    // 25000 and 25001 lie in volumes 1 and 2 but share folder 025.
    const Case cases[] = {
        { 1, 1, 1, "DicSounds/000/00000001.mp3" },
        { 25000, 1, 25000, "DicSounds/025/00025000.mp3" },
        { 25001, 2, 1, "DicSounds/025/00025001.mp3" },
        { 40123, 2, 15123, "DicSounds/040/00040123.mp3" },
        { 125000, 5, 25000, "DicSounds/125/00125000.mp3" },
        { 125001, 6, 1, "DicSounds/125/00125001.mp3" },
        // No volume holds these, and no server file names them.
        { 0, 6, -125000, "" },
        { -3, 6, -125003, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(SoundVolumeOf(c.pos), c.volume);
        EXPECT_EQ(SoundRecordOf(c.pos), c.record);
        EXPECT_EQ(ServerSoundPath(c.pos), QString::fromLatin1(c.server));
    }
    // Volume numbers start at 1 and are written with two digits.
    EXPECT_EQ(SoundVolumeName(1), u"EDS01.oda"_qs);
    EXPECT_EQ(SoundVolumeName(6), u"EDS06.oda"_qs);
    // Picture numbers are padded to at least five digits, and a longer one such as 123456 is kept
    // whole. Number 0 names no picture and gives an empty path.
    EXPECT_EQ(ServerPicturePath(12), u"Illustrations/00012.dex"_qs);
    EXPECT_EQ(ServerPicturePath(123456), u"Illustrations/123456.dex"_qs);
    EXPECT_EQ(ServerPicturePath(0), QString());
}

TEST(SoundPositions, ASoundObjectNamesThePositionBeforeItsFirstDash)
{
    // What stands before the first dash must be a number: "7-a-b" gives 7, while "word" is no
    // number and "-4" has nothing before its dash, so both give 0.
    const std::pair<const char*, std::int32_t> cases[] = {
        { "40123-2", 40123 }, { "40123", 40123 }, { "7-a-b", 7 }, { "word-2", 0 }, { "", 0 }, { "-4", 0 },
    };
    for (const auto& [text, pos] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SoundPosOfObjectText(QString::fromLatin1(text)), pos);
    }
}

// Position 0 stands for an entry without a sound.
TDictRecord Spoken(const char* word, std::int32_t pos, std::uint8_t ord = 0, std::uint32_t attributes = 0)
{
    TDictRecord r = Entry(word, ord, attributes);
    r.SoundPos = pos;
    return r;
}

TEST(SoundRecords, AWordsSoundIsItsOwnEntrysElseAHomonymsElseABaseForms)
{
    constexpr std::uint32_t over = dict_attr::PassOver;
    // The first "bank" is silent and the second has 12, so a sound must be taken from a homonym.
    // The first "lead" has a sound but is passed over, so the second one's 6 has to win over its
    // 5.
    TTestDictionary d({ Spoken("bank", 0, 1), Spoken("bank", 12, 2), Spoken("cat", 3), Spoken("dog", 0),
        Spoken("happy", 9), Spoken("lead", 5, 1, over), Spoken("lead", 6, 2), Spoken("read", 7, 0, over),
        Spoken("stop", 0), Spoken("zebra", 4, 0, over) });
    ASSERT_TRUE(d.Written);
    TDictManager& m = *d.Manager;
    TODFFile& table = *m.odfEVDic->ODF();
    struct Case {
        const char* word;
        const char* found; // headword and homonym of the record, or "" for none
        std::int32_t pos;
    };
    const Case cases[] = {
        { "bank", "bank 2", 12 },
        { "Bank!", "bank 2", 12 },
        { "lead", "lead 2", 6 },
        // Only a passed-over entry: it stays the record, and its sound is the word's.
        { "read", "read", 7 },
        { "zebra", "zebra", 4 },
        { "cats", "cat", 3 },
        { "happier", "happy", 9 },
        // A base form without a sound is no sound record.
        { "dogs", "", 0 },
        { "stop", "stop", 0 },
        { "unknown", "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Record numbers start at 1 and -1 means none, hence the test for more than 0 before the
        // table is moved to the record.
        const std::int32_t r = m.FindSoundRecord(QString::fromLatin1(c.word));
        QString found;
        if (r > 0) {
            table.Go(std::uint32_t(r));
            found = table.GetStringValue(u"Word");
            // Homonym number 0 means the headword stands alone, so "cat" stays "cat" while the
            // second "bank" becomes "bank 2".
            if (table.GetFb(u"Ord"))
                found += QStringLiteral(" %1").arg(table.GetFb(u"Ord"));
        }
        EXPECT_EQ(found, QString::fromLatin1(c.found));
        EXPECT_EQ(m.SoundPosOfWord(QString::fromLatin1(c.word)), c.pos);
        // The yes-or-no question must agree with the position: "stop" has a record but position 0,
        // so it counts as having no sound.
        EXPECT_EQ(m.WordHasSound(QString::fromLatin1(c.word)), c.pos > 0);
    }
    // Nothing is left to look up in an empty word or in one of punctuation alone, although "Bank!"
    // above still finds its entry.
    EXPECT_EQ(m.FindSoundRecord(QString()), -1);
    EXPECT_EQ(m.FindSoundRecord(u"!!"_qs), -1);
    // With the table inactive a known word must answer as not found instead of being read. This
    // comes last because nothing here activates the table again.
    m.odfEVDic->SetActive(false);
    EXPECT_EQ(m.FindSoundRecord(u"cat"_qs), -1);
    EXPECT_EQ(m.SoundPosOfWord(u"cat"_qs), 0);
}

// A mono MP3 tone at 22050 samples a second. Tones of different pitch or length differ in their
// bytes, so a test can tell which record reached the player by comparing buffers.
QByteArray Sound(double seconds, double freq)
{
    return EncodeMp3(ToneSamples(seconds, freq, 22050, 1, 0.3), 22050, 1);
}

// Lets the probe, the download's worker and their ends on the GUI thread run until done.
template <class TDone>
bool RunUntil(TDone done, int ms = 10000)
{
    // The short sleep leaves time to the worker thread between rounds of events. The condition is
    // asked once more at the end, so one that came true in the last round still counts.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// Runs the manager over real volume files and a real player. Volumes holds the bytes written,
// indexed by volume number less one and record number less one, so position 25002 should sound as
// Volumes[1][1].
class DictSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test plays without an
        // engine or a dictionary.
        ASSERT_EQ(Engine.Result, 0);
        ASSERT_TRUE(D.Written) << qPrintable(D.Error);
        // Volume 1: record 1 without a sound, 2 and 3 with; volume 2: two records.
        Volumes[0] = { QByteArray(), Sound(0.3, 440), Sound(0.4, 550) };
        Volumes[1] = { Sound(0.3, 660), Sound(0.3, 770) };
        for (int v = 0; v < SoundVolumeCount; ++v) {
            // The volumes not filled above get one tone each, its pitch taken from the index:
            // index 2 gives 400 Hz and index 5 gives 550. Positions further into these volumes
            // therefore lie beyond their records, which later tests use to reach the server.
            if (Volumes[std::size_t(v)].empty())
                Volumes[std::size_t(v)] = { Sound(0.2, 300 + 50 * v) };
            QString error;
            ASSERT_TRUE(WriteSoundVolume(Volume(v + 1), D.WorkFolder(), Volumes[std::size_t(v)], error)) << qPrintable(error);
        }
        // Comes after the volumes because it measures the files on disk. Returning each size
        // unchanged makes all of them count as present.
        WriteRelease([](int, qint64 size) { return size; });
    }
    void TearDown() override
    {
        // The manager goes first, while the main window with its message box and the sound engine
        // are still alive. The destructor of D later finds the pointer already empty.
        D.Manager.reset();
        delete Hub;
    }

    TDictManager& M() { return *D.Manager; }
    QString Volume(int v) const { return D.DataFolder() + u'/' + SoundVolumeName(v); }

    // The release file with each volume's size as sizeOf gives it (0 leaves its line out); the
    // manager looks again.
    template <class TSize>
    void WriteRelease(TSize sizeOf)
    {
        TDictReleaseSizes sizes {};
        for (int v = 1; v <= SoundVolumeCount; ++v)
            sizes[std::size_t(v - 1)] = sizeOf(v, QFileInfo(Volume(v)).size());
        QString error;
        ASSERT_TRUE(WriteDictRelease(D.DataFolder() + u'/' + DictReleaseFile, sizes, error));
        M().CheckDataAvailable();
    }

    // The main window that shows the message boxes.
    TKyMessageFrm* Messages()
    {
        // Built on the first question about messages and kept until TearDown, so a test that asks
        // nothing about them builds no main window.
        if (!Hub)
            Hub = new TKyhubFrm();
        return Hub->MessageBox();
    }
    bool MessageShown()
    {
        TKyMessageFrm* box = Messages();
        // isHidden tells whether the box itself was hidden. isVisible would also need its main
        // window on screen, which the tests do not show.
        return box && !box->isHidden();
    }

    // Declared before D, so the engine is started before the manager exists and outlives it.
    TDiskSoundEngine Engine;
    // "cat" is record 2 of volume 1 and "dog", at 25001, is record 1 of volume 2, so each has a
    // sound in the files SetUp writes.
    TTestDictionary D { { Spoken("cat", 2), Spoken("dog", 25001) } };
    std::array<std::vector<QByteArray>, SoundVolumeCount> Volumes;
    TKyhubFrm* Hub { nullptr };
};

TEST_F(DictSounds, AVolumeIsPresentOnlyAtItsExactSize)
{
    WriteRelease([](int v, qint64 size) {
        switch (v) {
        case 3: return size + 1; // one byte short of what the release names
        case 4: return size - 1;
        case 5: return qint64(0); // the release does not name it
        default: return size;
        }
    });
    // Volumes 3 and 4 are one byte off in either direction and volume 5 is not named, so these
    // fail while their neighbours stay present.
    const bool expected[] = { true, true, false, false, false, true };
    for (int v = 1; v <= SoundVolumeCount; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(M().GetSoundAvailable(v), expected[v - 1]);
        // The size comes from the release file, not from the disk, so it carries the same byte
        // more for volume 3 and byte less for volume 4.
        EXPECT_EQ(M().GetSoundFileSize(v), v == 5 ? 0 : QFileInfo(Volume(v)).size() + (v == 3) - (v == 4));
    }
    for (int outside : { 0, 7, -1 }) {
        EXPECT_FALSE(M().GetSoundAvailable(outside));
        EXPECT_EQ(M().GetSoundFileSize(outside), 0);
    }
    // 25001 falls in volume 2, which is present, and 50001 is the first position of volume 3,
    // whose size is off by one.
    EXPECT_TRUE(M().SoundReady(25001));
    EXPECT_FALSE(M().SoundReady(50001));
    EXPECT_FALSE(M().PicturesAvailable());

    // Without the release file nothing counts as present.
    ASSERT_TRUE(QFile::remove(D.DataFolder() + u'/' + DictReleaseFile));
    M().CheckDataAvailable();
    for (int v = 1; v <= SoundVolumeCount; ++v)
        EXPECT_FALSE(M().GetSoundAvailable(v)) << v;
}

TEST_F(DictSounds, APositionPlaysFromItsVolumeAndARepeatReplaysWithoutReadingIt)
{
    // The second argument marks automatic speaking and the third asks for a message if a download
    // fails. 25002 is record 2 of volume 2.
    M().SpeakWord(25002, true, false);
    EXPECT_EQ(M().LastWordSpoken(), 25002);
    EXPECT_EQ(M().Speaker->SoundBuffer(), Volumes[1][1]);
    EXPECT_TRUE(M().Speaker->MediaPlaying());
    // The address of the bytes, not their content: reading the volume again would give equal
    // bytes, so only an unchanged address shows that the held sound was replayed.
    const char* held = M().Speaker->SoundBuffer().constData();

    M().Speaker->Stop();
    M().SpeakWord(25002, true, false);
    EXPECT_EQ(M().Speaker->SoundBuffer().constData(), held);
    EXPECT_TRUE(M().Speaker->MediaPlaying());
    EXPECT_EQ(M().Speaker->Position(), 0);

    // Another position has to replace the held sound: 3 is the third record of volume 1.
    M().SpeakWord(3, false, false);
    EXPECT_EQ(M().LastWordSpoken(), 3);
    EXPECT_EQ(M().Speaker->SoundBuffer(), Volumes[0][2]);
    EXPECT_FALSE(M().SoundDownloading());

    // A word plays its sound record's position; the position text of another module likewise.
    M().SpeakWord(u"Cats"_qs, true);
    EXPECT_EQ(M().LastWordSpoken(), 2);
    M().SpeakWith(u"25001"_qs);
    EXPECT_EQ(M().LastWordSpoken(), 25001);
    EXPECT_EQ(M().Speaker->SoundBuffer(), Volumes[1][0]);
    // Neither text gives a position above 0, so both are ignored and the last position stays
    // 25001.
    M().SpeakWith(u"sound"_qs);
    M().SpeakWith(u"0"_qs);
    EXPECT_EQ(M().LastWordSpoken(), 25001);
    // A word's sound from a present volume comes at once, on the calling thread.
    QObject receiver;
    QByteArray got;
    M().FetchWordSound(u"dog"_qs, &receiver, [&](const QByteArray& sound) { got = sound; });
    EXPECT_EQ(got, Volumes[1][0]);
    // A marker, so that an empty value afterwards proves the callback ran for the unknown word and
    // did not merely stay away.
    got = "none";
    M().FetchWordSound(u"unknown"_qs, &receiver, [&](const QByteArray& sound) { got = sound; });
    EXPECT_TRUE(got.isEmpty());
}

TEST_F(DictSounds, TheWordAtTheCaretSpeaksInTheFormatsOfEnglishWords)
{
    // Plays are counted because the last position spoken keeps its old value when a click stays
    // silent.
    int plays = 0;
    M().Speaker->OnPlay = [&](TBassSoundPlayer*) { ++plays; };
    TTemplateView view;
    // "dog" plays 25001, "cat" 2: plain text, a cross reference, a headword, an example.
    view.Append(u"dog "_qs, 0);
    view.Append(u"cat "_qs, 1);
    view.Append(u"dog "_qs, 4);
    view.Append(u"cat"_qs, 3);
    struct Case {
        const char* name;
        int caret;
        bool normal;
        bool anyone;
        std::int32_t spoken; // 0 for silence
    };
    // The text reads "dog cat dog cat", so carets 1, 5, 9 and 13 each lie inside one of the words.
    // Plain text speaks only when any word is asked for, and a headword only through the normal
    // forms.
    const Case cases[] = {
        { "plain text", 1, false, false, 0 },
        { "plain text, any word", 1, false, true, 25001 },
        { "a cross reference", 5, false, false, 2 },
        { "a headword", 9, false, false, 0 },
        { "a headword, the normal forms", 9, true, false, 25001 },
        { "an example", 13, false, false, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plays = 0;
        view.SetCaretIndex(c.caret);
        c.normal ? M().ClickSpeakWordNormal(view, c.anyone) : M().ClickSpeakWord(view, c.anyone);
        EXPECT_EQ(plays, c.spoken ? 1 : 0);
        if (c.spoken) {
            EXPECT_EQ(M().LastWordSpoken(), c.spoken);
        }
    }
    // Nothing while a selection is shown.
    plays = 0;
    // Any word is asked for below, which made even plain text speak above, so the selection is
    // what keeps it silent.
    view.SetSelect(4, 3);
    M().ClickSpeakWord(view, true);
    EXPECT_EQ(plays, 0);
}

TEST_F(DictSounds, DataForOtherModulesComesFromTheVolumeOrTheServer)
{
    TContentServer server;
    server.Put("DicSounds/000/00000001.mp3", "from the server");
    server.Put("DicSounds/025/00025009.mp3", "beyond the volume");
    // Position 2 is in the volume, so the bytes come back directly.
    EXPECT_EQ(M().GetSoundWordAt(2), Volumes[0][1]);
    // The calling thread never waits for the server.
    EXPECT_TRUE(M().GetSoundWordAt(1).isNull());
    EXPECT_EQ(server.Gets("DicSounds/000/00000001.mp3"), 0);
    // An empty memo and a record beyond the volume's records ask the server.
    QObject receiver;
    std::map<std::int32_t, QByteArray> got;
    // Position 2 is in the volume, 1 has an empty record, 25009 and 25010 are records 9 and 10 of
    // a volume that holds two, and 0 names nothing. The server has no file for 25010.
    for (const std::int32_t pos : { 2, 1, 25009, 25010, 0 })
        M().FetchSoundWordAt(pos, &receiver, [&got, pos](const QByteArray& sound) { got[pos] = sound; });
    EXPECT_EQ(got.size(), 2u) << "the volume's sound and position 0 answer at once";
    // Reading a map entry this way would add a missing one, so the size is checked first and the
    // entries still awaited are not touched until all have arrived.
    EXPECT_EQ(got[2], Volumes[0][1]);
    // Failures count too: 25010 must answer with an empty sound, or the size would never reach 5.
    ASSERT_TRUE(RunUntil([&] { return got.size() == 5; }));
    EXPECT_EQ(got[1], QByteArray("from the server"));
    EXPECT_EQ(got[25009], QByteArray("beyond the volume"));
    EXPECT_TRUE(got[25010].isEmpty());
    EXPECT_TRUE(got[0].isEmpty());
    EXPECT_EQ(server.Gets("DicSounds/000/00000002.mp3"), 0);
}

TEST_F(DictSounds, AutomaticSpeakingOfAnAbsentVolumeStaysSilentAndAButtonDownloads)
{
    TContentServer server;
    const QByteArray remote = Sound(0.3, 880);
    server.Put("DicSounds/050/00050001.mp3", remote);
    // One byte more in the release file makes volume 3 absent, so 50001 can come only from the
    // server.
    WriteRelease([](int v, qint64 size) { return v == 3 ? size + 1 : size; });

    M().SpeakWord(50001, true, false);
    EXPECT_FALSE(M().SoundDownloading());
    // Still 0: an automatic request that found no volume leaves no trace of having spoken.
    EXPECT_EQ(M().LastWordSpoken(), 0);

    M().SpeakWord(50001, false, true);
    EXPECT_TRUE(M().SoundDownloading());
    ASSERT_TRUE(RunUntil([&] { return !M().SoundDownloading(); }));
    EXPECT_EQ(M().LastWordSpoken(), 50001);
    EXPECT_EQ(M().Speaker->SoundBuffer(), remote);
    EXPECT_EQ(server.Gets("DicSounds/050/00050001.mp3"), 1);
    EXPECT_FALSE(MessageShown());
}

TEST_F(DictSounds, ADownloadPlaysOnlyWhatItsLengthAnnounced)
{
    TContentServer server;
    // Longer than the server's pieces, so that a cut reply is cut inside it.
    const QByteArray remote = Sound(5, 990);
    ASSERT_GT(remote.size(), 2 * 16384);
    struct Case {
        const char* name;
        TContentServer::EKind kind;
        bool plays;
    };
    const Case cases[] = {
        { "announced and whole", TContentServer::EKind::Length, true },
        { "sent without a length", TContentServer::EKind::Chunked, true },
        { "shorter than the head announced", TContentServer::EKind::Mismatch, false },
        { "cut short", TContentServer::EKind::Cut, false },
        { "longer than the head announced", TContentServer::EKind::HeadLies, false },
    };
    // Each case takes a fresh position, so no case can replay the sound held from the one before.
    // 60001 is record 10001 of volume 3, far beyond its single record, so the server is asked.
    std::int32_t pos = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++pos;
        server.Put(ServerSoundPath(pos).toStdString(), remote, c.kind);
        M().SpeakWord(pos, false, false);
        ASSERT_TRUE(RunUntil([&] { return !M().SoundDownloading(); }));
        // A failed download leaves the last position spoken as it was, so it differs from this
        // case's fresh position.
        EXPECT_EQ(M().LastWordSpoken() == pos, c.plays);
    }
    // Only a request that asked to be told hears of a failure.
    EXPECT_FALSE(MessageShown());
}

TEST_F(DictSounds, ASoundForAScreenIsFetchedOffTheGuiThread)
{
    TContentServer server;
    const QByteArray remote = Sound(0.3, 700);
    server.Put("DicSounds/090/00090001.mp3", remote);
    server.Put("DicSounds/090/00090002.mp3", remote, TContentServer::EKind::Slow);
    // 90001 and 90002 fall in volume 4 as records 15001 and 15002, beyond its one record, so both
    // fetches go to the server.
    QObject receiver;
    QByteArray got;
    bool done = false;
    const auto take = [&](const QByteArray& sound) {
        got = sound;
        done = true;
    };
    M().FetchSoundWordAt(90001, &receiver, take);
    EXPECT_FALSE(done) << "the answer comes later, on the GUI thread";
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(got, remote);

    // While a slow reply is under way the GUI thread goes on with its events.
    done = false;
    M().FetchSoundWordAt(90002, &receiver, take);
    // The server counting the request shows that the fetch is really under way before the event
    // loop is tried.
    ASSERT_TRUE(RunUntil([&] { return server.Gets("DicSounds/090/00090002.mp3") == 1; }));
    bool handled = false;
    // A timer of zero runs only when the event loop turns, so it would stay unhandled if the fetch
    // blocked this thread.
    QTimer::singleShot(0, &receiver, [&] { handled = true; });
    ASSERT_TRUE(RunUntil([&] { return handled; }, 2000));
    EXPECT_FALSE(done);
    // The fetch gives up at its time-out, with nothing.
    ASSERT_TRUE(RunUntil([&] { return done; }, 30000));
    EXPECT_TRUE(got.isEmpty());
}

TEST_F(DictSounds, RequestsForOneSoundShareItsFetchAndAGoneReceiverHearsNothing)
{
    TContentServer server;
    server.Put("DicSounds/090/00090003.mp3", "shared");
    // Replies are held back so that the second request surely arrives while the first one's fetch
    // is still running.
    server.FHold = true;
    QObject kept;
    auto gone = std::make_unique<QObject>();
    int keptCalls = 0;
    bool goneCalled = false;
    QByteArray got;
    // The receiver that will go away asks first, so the fetch it started must go on for the second
    // one.
    M().FetchSoundWordAt(90003, gone.get(), [&](const QByteArray&) { goneCalled = true; });
    M().FetchSoundWordAt(90003, &kept, [&](const QByteArray& sound) {
        ++keptCalls;
        got = sound;
    });
    ASSERT_TRUE(RunUntil([&] { return server.Gets("DicSounds/090/00090003.mp3") == 1; }));
    // Destroyed before the reply is let through, so the answer finds one receiver gone and the
    // other waiting.
    gone.reset();
    server.FHold = false;
    ASSERT_TRUE(RunUntil([&] { return keptCalls == 1; }));
    EXPECT_EQ(got, QByteArray("shared"));
    EXPECT_FALSE(goneCalled);
    EXPECT_EQ(server.Gets("DicSounds/090/00090003.mp3"), 1) << "one fetch for both requests";
}

TEST_F(DictSounds, AFailedDownloadIsReportedOnlyWhenTheRequestAskedForIt)
{
    TContentServer server;
    // Nothing was put on the server for the positions of this test, so every download here fails.
    M().SpeakWord(70001, false, false);
    ASSERT_TRUE(RunUntil([&] { return !M().SoundDownloading(); }));
    EXPECT_FALSE(MessageShown());

    M().SpeakWord(70002, false, true);
    ASSERT_TRUE(RunUntil([&] { return !M().SoundDownloading(); }));
    ASSERT_TRUE(MessageShown());
    EXPECT_EQ(Messages()->MessageLabel()->text(), TDictManager::SoundDownloadFailed);
    EXPECT_EQ(Messages()->TypeLabel()->text(), u"ERROR"_qs);

    // Hidden again, so that the box seen after the next request can only come from that request.
    Messages()->hide();
    server.SetOffline(true);
    M().SpeakWord(70003, false, true);
    ASSERT_TRUE(RunUntil([&] { return !M().SoundDownloading(); }));
    EXPECT_TRUE(MessageShown());
    // While offline the failure is reported without the file ever being asked for.
    EXPECT_EQ(server.Gets("DicSounds/070/00070003.mp3"), 0);
}

TEST_F(DictSounds, ANewerRequestStopsTheRunningDownloadWhichReportsNothing)
{
    TContentServer server;
    server.Put("DicSounds/080/00080001.mp3", Sound(0.3, 500), TContentServer::EKind::Slow);
    const QByteArray second = Sound(0.3, 600);
    server.Put("DicSounds/080/00080002.mp3", second);

    // The first asked to be told of a failure; it is stopped, not failed.
    M().SpeakWord(80001, false, true);
    // Waits until the server has the request, so the newer one below stops a running download and
    // not one yet to start.
    ASSERT_TRUE(RunUntil([&] { return server.Gets("DicSounds/080/00080001.mp3") == 1; }));
    M().SpeakWord(80002, false, false);
    // The newer position takes over at once, before any events have run.
    EXPECT_EQ(M().PendingSoundPos(), 80002);
    ASSERT_TRUE(RunUntil([&] { return !M().SoundDownloading(); }, 5000));
    EXPECT_EQ(M().LastWordSpoken(), 80002);
    EXPECT_EQ(M().Speaker->SoundBuffer(), second);
    EXPECT_FALSE(MessageShown());

    // A newer request that asked, and fails, is reported once.
    M().SpeakWord(80001, false, false);
    // The count goes on from the first request for this file, so 2 means the second download is
    // running.
    ASSERT_TRUE(RunUntil([&] { return server.Gets("DicSounds/080/00080001.mp3") == 2; }));
    M().SpeakWord(80009, false, true);
    ASSERT_TRUE(RunUntil([&] { return !M().SoundDownloading(); }, 5000));
    EXPECT_TRUE(MessageShown());
    // 80001 was stopped again and 80009 has no file, so the last sound played is still that of
    // 80002.
    EXPECT_EQ(M().LastWordSpoken(), 80002);
}

} // namespace
