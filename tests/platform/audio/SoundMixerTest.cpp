/*
 * Drives a TSoundMixer without any device: the tests wrap a constant sample value in a WAV in
 * memory, add its decoder, then pull frames out by hand and check samples, positions and states.
 * Output is interleaved stereo, so frame n sits at out[2n] and out[2n + 1]. Positions are bytes of
 * the sound's own 16-bit frames, not of the output.
 */
#include "platform/audio/SoundMixer.h"

#include "DemoSounds.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TSoundDecoder> constant(std::int16_t value, int frames, int rate = 44100, int channels = 1)
{
    std::vector<std::int16_t> samples(std::size_t(frames * channels), value);
    // A failed decode gives a null pointer, which Add answers with handle 0, so the ASSERT_NE
    // checks in the first test catch it.
    auto decoder = OpenSoundDecoder(MemorySoundSource(WavePcm16(samples, rate, channels)));
    return decoder ? std::move(decoder).value() : nullptr;
}

std::vector<std::int16_t> render(TSoundMixer& m, int frames)
{
    // Filled with -1 so that silence counts only if the mixer writes the zeros itself.
    std::vector<std::int16_t> out(std::size_t(frames) * 2, -1);
    m.Render(out.data(), frames);
    return out;
}

} // namespace

TEST(SoundMixer, TwoSoundsAddUpAndEachEndsOnItsOwn)
{
    TSoundMixer m(44100);
    const TSoundHandle a = m.Add(constant(1000, 300));
    const TSoundHandle b = m.Add(constant(2000, 100));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(render(m, 10), std::vector<std::int16_t>(20, 0)) << "stopped channels are silent";
    m.Play(a, false);
    m.Play(b, false);
    const auto out = render(m, 400);
    EXPECT_EQ(out[0], 3000);
    // b has 100 frames, so its last sample is out[2 * 99 + 1] = out[199]; a alone goes on to frame
    // 299, which ends at out[599].
    EXPECT_EQ(out[199], 3000);
    EXPECT_EQ(out[200], 1000);
    EXPECT_EQ(out[599], 1000);
    EXPECT_EQ(out[600], 0);
    EXPECT_EQ(m.Active(a), ESoundActive::Stopped);
    EXPECT_EQ(m.PositionBytes(a), m.LengthBytes(a));
}

TEST(SoundMixer, LoudSumsClipAndVolumeScales)
{
    TSoundMixer m(44100);
    const TSoundHandle a = m.Add(constant(30000, 100));
    const TSoundHandle b = m.Add(constant(30000, 100));
    const TSoundHandle c = m.Add(constant(-30000, 100));
    m.Play(a, false);
    m.Play(b, false);
    EXPECT_EQ(render(m, 1)[0], 32767);
    m.Stop(b);
    m.SetVolume(a, 0.5f);
    EXPECT_EQ(render(m, 1)[0], 15000);
    m.SetVolume(a, 5.0f); // at most twice
    m.Play(c, false);
    // a at twice its volume gives 60000, and less 30000 that is 30000. Clipping right after a
    // would leave 32767 - 30000 = 2767.
    EXPECT_EQ(render(m, 1)[0], 30000) << "the sum is clipped once, not after each sound";
    m.SetVolume(c, 0);
    EXPECT_FALSE(m.SetVolume(c, -1));
}

TEST(SoundMixer, PositionPauseStopAndLoop)
{
    TSoundMixer m(44100);
    const TSoundHandle h = m.Add(constant(500, 1000, 44100, 2));
    EXPECT_EQ(m.LengthBytes(h), 4000);
    EXPECT_DOUBLE_EQ(m.BytesToSeconds(h, 4000), 1000.0 / 44100);
    EXPECT_EQ(m.SecondsToBytes(h, 0.01), 441 * 4);
    m.Play(h, false);
    render(m, 100);
    EXPECT_EQ(m.PositionBytes(h), 400);
    m.Pause(h);
    EXPECT_EQ(m.Active(h), ESoundActive::Paused);
    EXPECT_EQ(render(m, 10)[0], 0);
    EXPECT_EQ(m.PositionBytes(h), 400);
    m.Play(h, false);
    render(m, 100);
    EXPECT_EQ(m.PositionBytes(h), 800);
    m.Stop(h);
    m.Play(h, false);
    render(m, 1);
    EXPECT_EQ(m.PositionBytes(h), 804) << "stop keeps the position";
    EXPECT_TRUE(m.SetPositionBytes(h, 3999));
    EXPECT_EQ(m.PositionBytes(h), 3996) << "a whole frame";
    EXPECT_FALSE(m.SetPositionBytes(h, 4004));
    m.SetLoop(h, true);
    // One frame is left at 3996, so the three frames are the last one and the first two: out[4]
    // belongs to the third, and the position ends at 2 * 4 = 8.
    const auto out = render(m, 3);
    EXPECT_EQ(out[4], 500) << "the loop goes on from the start";
    EXPECT_EQ(m.PositionBytes(h), 8);
    EXPECT_EQ(m.Active(h), ESoundActive::Playing);
    // Played to its end, a sound starts again from the start.
    m.SetLoop(h, false);
    render(m, 2000);
    EXPECT_EQ(m.Active(h), ESoundActive::Stopped);
    m.Play(h, false);
    render(m, 10);
    EXPECT_EQ(m.PositionBytes(h), 40);
}

TEST(SoundMixer, OtherRatesAreResampled)
{
    TSoundMixer m(44100);
    const TSoundHandle h = m.Add(constant(1200, 22050, 22050, 1));
    m.Play(h, false);
    const auto out = render(m, 4410);
    // A tenth of a second of output took a tenth of the sound.
    EXPECT_EQ(m.PositionBytes(h), 2205 * 2);
    // Both samples of output frame 500: the mono sound goes to left and right alike.
    EXPECT_EQ(out[1000], 1200);
    EXPECT_EQ(out[1001], 1200);
    render(m, 44100);
    EXPECT_EQ(m.Active(h), ESoundActive::Stopped);
    EXPECT_EQ(m.PositionBytes(h), m.LengthBytes(h));
}

TEST(SoundMixer, FreedHandlesStayDead)
{
    TSoundMixer m(44100);
    const TSoundHandle a = m.Add(constant(1, 10));
    EXPECT_TRUE(m.Remove(a));
    EXPECT_FALSE(m.Valid(a));
    const TSoundHandle b = m.Add(constant(1, 10));
    EXPECT_NE(a, b) << "the slot is reused under a new handle";
    EXPECT_FALSE(m.Play(a, false));
    EXPECT_EQ(m.PositionBytes(a), -1);
    EXPECT_FALSE(m.Remove(0));
    EXPECT_EQ(m.Add(nullptr), 0u);
}
