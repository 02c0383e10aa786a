/*
 * Runs the sound engine and capture on SDL's disk and dummy drivers, so no real audio device is
 * needed. With the disk driver the mixed output lands in a file and can be counted sample by
 * sample, and capture takes its input from prepared samples. Playback and capture go on beside the
 * test thread, so the tests wait for a state instead of sleeping. The engine is shared by the
 * whole process, and its stream handles are valid only while it runs.
 */
#include "platform/audio/SoundCapture.h"
#include "platform/audio/SoundEngine.h"

#include "DemoSounds.h"
#include "platform/audio/SoundTestSupport.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

// Makes a mono wave at 44100 Hz that repeats one value, which is then easy to recognise in the
// output.
QByteArray constantWave(std::int16_t value, int frames)
{
    return WavePcm16(std::vector<std::int16_t>(std::size_t(frames), value), 44100, 1);
}

// Waits, without a fixed sleep, until done says so or ten seconds pass.
template <typename F>
bool waitFor(F done)
{
    // The limit makes a stuck sound fail its test instead of hanging it.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 10000)
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

} // namespace

TEST(SoundEngine, WithoutAStartedEngineEveryOpenFails)
{
    // The checks below mean something only if no earlier test left the engine running. Opening
    // then gives handle 0 and a length query gives -1.
    ASSERT_FALSE(TSoundEngine::Started());
    EXPECT_EQ(TSoundEngine::StreamCreateMemory(constantWave(1, 100)), 0u);
    EXPECT_EQ(TSoundEngine::ChannelGetLength(1), -1);
    EXPECT_FALSE(TSoundEngine::ChannelPlay(1, false));
    EXPECT_FALSE(TSoundCapture::DeviceAvailable());
    TSoundCapture capture;
    EXPECT_FALSE(capture.Start(22050, 1, [](std::span<const std::int16_t>) { }));
}

TEST(SoundEngine, ADeviceThatCannotOpenLeavesTheEngineOff)
{
    TEnvironmentGuard environment("SDL_AUDIODRIVER", "disk");
    // The disk driver writes to this path, and the missing folder makes opening the device fail.
    environment.Set("SDL_DISKAUDIOFILE", "/nonexistent-folder/out.raw");
    EXPECT_EQ(StartSoundEngine(), -3);
    EXPECT_FALSE(TSoundEngine::Started());
    EXPECT_FALSE(TSoundEngine::LastError().Text.isEmpty());
    EXPECT_EQ(TSoundEngine::StreamCreateMemory(constantWave(1, 100)), 0u);
    StopSoundEngine(); // nothing to stop
}

TEST(SoundEngine, StartsOnceAndOpensEveryKindOfSource)
{
    TDiskSoundEngine engine;
    ASSERT_EQ(engine.Result, 0);
    EXPECT_EQ(StartSoundEngine(), 0) << "a second start is no error";
    const QByteArray wave = constantWave(700, 4410);
    const QString file = engine.WriteFile(QStringLiteral("a.wav"), wave);
    const QString packed = engine.WriteFile(QStringLiteral("pack.bin"), QByteArray(64, 'x') + wave + QByteArray(8, 'y'));
    const TSoundHandle handles[] = { TSoundEngine::StreamCreateFile(file), TSoundEngine::StreamCreateMemory(wave),
        TSoundEngine::StreamCreateRange(packed, 64, wave.size()) };
    for (const TSoundHandle h : handles) {
        ASSERT_NE(h, 0u);
        // Lengths are in bytes: 4410 mono frames of 2 bytes are 8820, which is 0.1 s.
        EXPECT_EQ(TSoundEngine::ChannelGetLength(h), 8820);
        EXPECT_NEAR(TSoundEngine::ChannelBytes2Seconds(h, 8820), 0.1, 1e-9);
    }
    // Eight bytes follow the wave in the pack, so nine more reach one past its end.
    EXPECT_EQ(TSoundEngine::StreamCreateRange(packed, 64, wave.size() + 9), 0u);
    EXPECT_EQ(TSoundEngine::StreamCreateFile(engine.Path(QStringLiteral("none.wav"))), 0u);
    EXPECT_EQ(TSoundEngine::StreamCreateMemory(QByteArray("RIFF")), 0u);
    EXPECT_TRUE(TSoundEngine::StreamFree(handles[0]));
    // A freed handle is no longer known, so freeing it twice reports false and does no harm.
    EXPECT_FALSE(TSoundEngine::StreamFree(handles[0]));
}

TEST(SoundEngine, TwoSoundsMixedReachTheDevice)
{
    QString output;
    {
        TDiskSoundEngine engine(EOutput::Running);
        ASSERT_EQ(engine.Result, 0);
        output = engine.OutputFile();
        const TSoundHandle a = TSoundEngine::StreamCreateMemory(constantWave(1000, 8820));
        const TSoundHandle b = TSoundEngine::StreamCreateMemory(constantWave(2000, 4410));
        // Both start in the same callback.
        TSoundEngine::HoldOutput(true);
        // With output held, no callback can fall between the two calls. Otherwise one sound could
        // run alone for a while and the counts below would differ.
        TSoundEngine::ChannelPlay(a, false);
        TSoundEngine::ChannelPlay(b, false);
        TSoundEngine::HoldOutput(false);
        // Sound a is twice as long as b, so once a has stopped, b must have stopped too.
        ASSERT_TRUE(waitFor([&] { return TSoundEngine::ChannelIsActive(a) == ESoundActive::Stopped; }));
        EXPECT_EQ(TSoundEngine::ChannelIsActive(b), ESoundActive::Stopped);
        // The file is complete once the device is closed.
        StopSoundEngine();
        QFile f(output);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        const auto* s = reinterpret_cast<const std::int16_t*>(raw.constData());
        const qsizetype n = raw.size() / 2;
        qsizetype both = 0, one = 0, other = 0;
        for (qsizetype i = 0; i < n; ++i) {
            // 1000 + 2000 = 3000 while both play, then 1000 while a goes on alone. Zeros are
            // silence and are not counted; another value would mean a faulty mix.
            if (s[i] == 3000)
                ++both;
            else if (s[i] == 1000)
                ++one;
            else if (s[i] != 0)
                ++other;
        }
        // Each part lasts 4410 frames, and the output has two samples per frame.
        EXPECT_EQ(both, 2 * 4410);
        EXPECT_EQ(one, 2 * 4410);
        EXPECT_EQ(other, 0);
    }
}

TEST(SoundEngine, CaptureReadsTheInputAndStopsForGood)
{
    TDiskSoundEngine engine(EOutput::Held, 1);
    ASSERT_EQ(engine.Result, 0);
    auto input = ToneSamples(0.3, 500, 22050, 1, 0.5);
    // 0.3 s is 6615 samples, and 2205 * 3 zeros double that to 13230, or six whole buffers.
    input.resize(input.size() + 2205 * 3, 0);
    engine.SetInput(input);
    ASSERT_TRUE(TSoundCapture::DeviceAvailable());

    std::mutex lock;
    std::vector<std::int16_t> got;
    std::atomic<int> buffers { 0 };
    std::atomic<bool> stopped { false };
    std::atomic<bool> lateCall { false };
    // Declared after the variables its callback refers to, so it is destroyed before them.
    TSoundCapture capture;
    ASSERT_TRUE(capture.Start(22050, 1, [&](std::span<const std::int16_t> s) {
        if (stopped)
            lateCall = true;
        // The callback runs on another thread while this one waits, so got needs the lock and the
        // flags are atomic.
        std::lock_guard g(lock);
        EXPECT_EQ(s.size(), 2205u) << "buffers of a tenth of a second";
        got.insert(got.end(), s.begin(), s.end());
        ++buffers;
    }));
    // Eight buffers are 17640 samples, two buffers more than the input, so the silence after its
    // end is checked as well.
    ASSERT_TRUE(waitFor([&] { return buffers >= 8; }));
    capture.Stop();
    // Set only once Stop has returned, so a callback that still arrives later is caught by
    // lateCall.
    stopped = true;
    EXPECT_FALSE(capture.Active());
    std::lock_guard g(lock);
    ASSERT_GE(got.size(), input.size());
    EXPECT_TRUE(std::equal(input.begin(), input.end(), got.begin()));
    EXPECT_TRUE(std::all_of(got.begin() + qsizetype(input.size()), got.end(), [](std::int16_t v) { return v == 0; }));
    EXPECT_FALSE(lateCall);
}

TEST(SoundEngine, TheDummyDriverPullsSoundInItsOwnTime)
{
    const TEnvironmentGuard environment("SDL_AUDIODRIVER", "dummy");
    // Held output would keep the sound from advancing, and the wait below would run into its
    // limit.
    TSoundEngine::HoldOutput(false);
    ASSERT_EQ(StartSoundEngine(), 0);
    // 2205 frames at 44100 Hz last 50 ms.
    const TSoundHandle h = TSoundEngine::StreamCreateMemory(constantWave(100, 2205));
    ASSERT_TRUE(TSoundEngine::ChannelPlay(h, false));
    EXPECT_TRUE(waitFor([&] { return TSoundEngine::ChannelIsActive(h) == ESoundActive::Stopped; }));
    // A sound that has played out stays at its end and does not go back to 0.
    EXPECT_EQ(TSoundEngine::ChannelGetPosition(h), TSoundEngine::ChannelGetLength(h));
    StopSoundEngine();
    EXPECT_EQ(TSoundEngine::ChannelGetLength(h), -1) << "streams go with the engine";
}
