/*
 * Makes 16-bit samples and packs them as wave or MP3 bytes in memory. ToneSamples gives a plain
 * tone, while WriteDemoSounds computes its own samples with a fade for each note, encodes them and
 * saves the file. Samples of several channels are interleaved, and the rate and channel count
 * passed along must be those the samples were made with, since nothing in the samples tells them.
 */
#include "DemoSounds.h"

#include "foundation/ByteStream.h"
#include "platform/SaveFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <numbers>

QByteArray WavePcm16(std::span<const std::int16_t> samples, int rate, int channels)
{
    const auto bytes = std::uint32_t(samples.size() * 2);
    const auto blockAlign = std::uint16_t(channels * 2);
    TByteWriter w;
    w.bytes("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 100 stereo frames are 200 samples or 400
    // bytes of data, so 436 is written and the file has 444 bytes.
    w.u32(36 + bytes);
    w.bytes("WAVEfmt ", 8);
    w.u32(16);
    w.u16(1);
    w.u16(std::uint16_t(channels));
    w.u32(std::uint32_t(rate));
    // Bytes per second: 44100 Hz in stereo has blocks of 4 bytes and gives 176400.
    w.u32(std::uint32_t(rate) * blockAlign);
    w.u16(blockAlign);
    w.u16(16);
    w.bytes("data", 4);
    w.u32(bytes);
    for (const std::int16_t s : samples)
        w.i16(s);
    return w.take();
}

// The settings must all be made before lame_init_params, which checks and applies them. Every
// return after lame_init has succeeded closes the encoder.
QByteArray EncodeMp3(std::span<const std::int16_t> samples, int rate, int channels)
{
    lame_t lame = lame_init();
    if (!lame)
        return {};
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, channels == 1 ? 64 : 128);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    QByteArray out;
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return {};
    }
    const int frames = int(samples.size()) / channels;
    // LAME's worst case is 1.25 times the frames plus 7200 bytes; the rest is spare room, as the
    // same buffer later takes the flush and the tag frame. One second at 44100 Hz gives 78709
    // bytes.
    std::vector<unsigned char> buffer(std::size_t(frames * 5 / 4 + 7200 + 16384));
    // The interleaved call takes a pointer to non-const samples, so it gets a copy.
    std::vector<short> pcm(samples.begin(), samples.end());
    int n = channels == 1
        ? lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, buffer.data(), int(buffer.size()))
        : lame_encode_buffer_interleaved(lame, pcm.data(), frames, buffer.data(), int(buffer.size()));
    if (n >= 0)
        out.append(reinterpret_cast<const char*>(buffer.data()), n);
    // A negative count is an error code. It skips the flush and is caught by the check below.
    n = n >= 0 ? lame_encode_flush(lame, buffer.data(), int(buffer.size())) : n;
    if (n < 0) {
        lame_close(lame);
        return {};
    }
    out.append(reinterpret_cast<const char*>(buffer.data()), n);
    // The tag frame at the start carries the encoder's delay and padding, for gapless decoding.
    const std::size_t tagSize = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    // Asked for after the flush, when the totals are final. The frame replaces the placeholder
    // LAME put at the start, so the length of out doesn't change.
    if (tagSize > 0 && tagSize <= std::size_t(out.size()))
        std::memcpy(out.data(), buffer.data(), tagSize);
    lame_close(lame);
    return out;
}

std::vector<std::int16_t> ToneSamples(double seconds, double freq, int rate, int channels, double amp)
{
    const int frames = int(std::lround(seconds * rate));
    std::vector<std::int16_t> out;
    out.reserve(std::size_t(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const double v = amp * 32767 * std::sin(2 * std::numbers::pi * freq * i / rate);
        for (int c = 0; c < channels; ++c)
            out.push_back(std::int16_t(std::lround(v)));
    }
    return out;
}

bool WriteDemoSounds(const QString& data, QStringList& made, QString& error)
{
    // A short tune in C major, each note with a soft attack and release so that nothing clicks.
    constexpr int rate = 44100;
    const double notes[][2] = { { 523.25, 0.4 }, { 659.25, 0.4 }, { 783.99, 0.4 }, { 1046.5, 0.8 },
        { 783.99, 0.4 }, { 659.25, 0.4 }, { 523.25, 1.2 } };
    std::vector<std::int16_t> samples;
    for (const auto& [freq, seconds] : notes) {
        const int n = int(seconds * rate);
        for (int i = 0; i < n; ++i) {
            // The smallest of three limits: a rise over the first 882 samples, full level, and a
            // fall over the last 4410. Each note begins at 0 and ends close to it, so the phase
            // can start anew with the next note.
            const double fade = std::min({ 1.0, i / (0.02 * rate), (n - i) / (0.1 * rate) });
            const double t = double(i) / rate;
            // The tone and its octave reach at most 0.35 * 1.3 = 0.455, well inside the clamp.
            const double v = 0.35 * fade
                * (std::sin(2 * std::numbers::pi * freq * t) + 0.3 * std::sin(4 * std::numbers::pi * freq * t));
            const auto s = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
            // Once for the left and once for the right channel.
            samples.push_back(s);
            samples.push_back(s);
        }
    }
    const QByteArray mp3 = EncodeMp3(samples, rate, 2);
    const QString path = data + QStringLiteral("/music.mp3");
    if (mp3.isEmpty() || !SaveWholeFile(path, mp3)) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path;
    return true;
}
