/*
 * Checks how sounds start, end and report back, first on the sound manager alone and then through
 * an entry of a scene's sound table. A test engine takes the place of the sound device: Render
 * moves playback on by a number of samples, and the manager's Check afterwards notices what has
 * ended. The manager knows a sound by its object and event ID together, and its three callbacks
 * are written to a text log, so the order of events can be compared as a list.
 */
#include "SceneTestSupport.h"

#include "DemoSounds.h"
#include "platform/audio/SoundTestSupport.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

QByteArray tone(double seconds)
{
    const auto samples = ToneSamples(seconds, 440, 44100, 1, 0.3);
    return WavePcm16(samples, 44100, 1);
}

struct TLog {
    QStringList lines;
    // The callbacks keep a pointer to this log, so it must stay where it is once attached; a copy
    // would not receive the lines.
    void attach(TBassSoundManager& m)
    {
        m.OnNotify = [this](TBassSoundManager*, TDGObjBase* obj, std::int32_t id) { add(u"end"_qs, obj, id); };
        m.OnPlay = [this](TBassSoundManager*, TDGObjBase* obj, std::int32_t id) { add(u"play"_qs, obj, id); };
        m.OnForceStop = [this](TBassSoundManager*, TDGObjBase* obj, std::int32_t id) { add(u"stop"_qs, obj, id); };
    }
    void add(const QString& what, TDGObjBase* obj, std::int32_t id)
    {
        lines << QStringLiteral("%1 %2 %3").arg(what, obj ? obj->ObjName() : u"none"_qs).arg(id);
    }
};

} // namespace

TEST(SceneSound, ANewSoundOfAnObjectAndEventEndsThePreviousOne)
{
    TDiskSoundEngine engine;
    ASSERT_EQ(engine.Result, 0);
    TBassSoundManager m;
    TLog log;
    log.attach(m);
    TDGObjBase ball;
    ball.SetObjName(u"Ball"_qs);
    m.Play(tone(1), &ball, 5, false);
    m.Play(tone(1), &ball, 6, false);
    // Same object and same ID as the first sound, so that one is ended before the new one starts.
    // The sound with ID 6 goes on, which leaves two.
    m.Play(tone(1), &ball, 5, false);
    EXPECT_EQ(log.lines, (QStringList { u"play Ball 5"_qs, u"play Ball 6"_qs, u"end Ball 5"_qs, u"play Ball 5"_qs }));
    EXPECT_EQ(m.Count(), 2);
    // ID 0 ends every sound of the object.
    log.lines.clear();
    m.Play(tone(1), &ball, 0, false);
    EXPECT_EQ(log.lines.mid(0, 2), (QStringList { u"end Ball 5"_qs, u"end Ball 6"_qs }));
    EXPECT_EQ(m.Count(), 1);
}

TEST(SceneSound, StopsReportForcedEndsAndFreedObjectsEndWithout)
{
    TDiskSoundEngine engine;
    TBassSoundManager m;
    TLog log;
    log.attach(m);
    TDGObjBase ball;
    ball.SetObjName(u"Ball"_qs);
    m.Stop(&ball, 3);
    // A stop is reported even though nothing was playing, and with ID 0 rather than the 3 asked
    // for.
    EXPECT_EQ(log.lines, (QStringList { u"stop Ball 0"_qs }));
    log.lines.clear();
    m.Play(tone(0.05), &ball, 3, false);
    // The sound plays on without its object, so its end is reported with a null object, logged as
    // "none", and the ID alone.
    m.ObjectInvalid(&ball);
    // A tenth of a second is 4410 samples, twice the length of the 0.05 s tone, so the sound is
    // over when Check looks.
    TDiskSoundEngine::Render(44100 / 10);
    m.Check();
    EXPECT_EQ(log.lines, (QStringList { u"play Ball 3"_qs, u"end none 3"_qs }));
    EXPECT_EQ(m.Count(), 0);
    // Nothing to decode: the item stays silent and never reports an end.
    m.Play(QByteArray("no sound"), &ball, 1, false);
    TDiskSoundEngine::Render(4410);
    m.Check();
    EXPECT_EQ(m.Count(), 1);
    // Check leaves the silent item in the list, as the count of 1 shows; this call is what clears
    // it.
    m.StopAllNonNotify();
    EXPECT_EQ(m.Count(), 0);
}

TEST(SceneSound, VolumeIsKeptBetween0And200)
{
    TDiskSoundEngine engine;
    TBassSoundManager m;
    TDGObjBase ball;
    TBassSoundItem* item = m.Play(tone(1), &ball, 1, false);
    // Values outside the range are pulled to the nearer end, not refused: 250 becomes 200 and -5
    // becomes 0.
    m.SetVolume(&ball, 1, 250);
    EXPECT_EQ(item->Volume(), 200);
    m.SetVolume(&ball, 1, -5);
    EXPECT_EQ(item->Volume(), 0);
    item->Resume(); // a playing sound is not paused: nothing happens
    EXPECT_TRUE(item->GetPlaying());
    m.Pause();
    EXPECT_FALSE(item->GetPlaying());
    m.Check(); // a paused sound has not ended
    EXPECT_EQ(m.Count(), 1);
    m.Resume();
    EXPECT_TRUE(item->GetPlaying());
}

TEST(SceneSound, TableEntriesPlayForObjectsAndReportTheirEnd)
{
    TDiskSoundEngine engine;
    // Its constructor registers it as the macro engine, so it has to exist before the script text
    // is parsed.
    TTraceEngine scripts;
    auto scene = NewScene();
    auto owned = std::make_unique<TPicture>();
    owned->SetObjName(u"Ball"_qs);
    owned->SetMacro(evOnSoundEnd, ParseMacroText(u"sound ended"_qs));
    TDGObjBase* ball = owned.get();
    scene->AddObject(std::move(owned));
    // Bound after AddObject, when the ball has its scene: a traced script without a scene returns
    // without logging.
    ball->BindMacros();
    TSoundEntry* entry = scene->AddSound(tone(0.05));
    entry->Play(ball, 4, false);
    EXPECT_TRUE(ball->Sounding());
    // Played once from memory without a place in a file, the bytes are gone.
    EXPECT_TRUE(entry->Buffer.isNull());
    TDiskSoundEngine::Render(44100 / 10);
    scene->SoundManager().Check();
    EXPECT_FALSE(ball->Sounding());
    EXPECT_EQ(scripts.Trace, (QStringList { u"sound ended@9"_qs }));
    // The sound's event ID, 4, reaches the script as the first event value.
    EXPECT_EQ(scene->ScriptHost().Event().Value1, 4);
    // The entry's bytes are gone by now, so this second Play starts nothing.
    entry->Play(ball, 4, false);
    EXPECT_EQ(scene->SoundManager().Count(), 0);
}
