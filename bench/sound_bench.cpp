// The sound layer's hot paths beside their peers: the mixer's work per device callback against a
// plain loop that adds the same voices' samples into 32-bit sums and clamps them once (the peer a
// mixer is held to) and against SDL_MixAudioFormat (which clamps after every voice), over the same
// decoded buffers, checked to give the same output; and decoding an MP3 through the layer against
// mpg123 called directly. Each runs at two sizes (8 and 80 sounds; 10 s and 100 s of MP3) and
// prints the growth.
#include "BenchSupport.h"
#include "DemoSounds.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundMixer.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

constexpr int kRate = 44100;
constexpr int kCallbackFrames = 1024; // what the engine asks SDL for
// Five seconds, 220,500 frames, which is not a multiple of the 1,024 frames in a callback: 215
// whole callbacks fit and 340 frames are left.
constexpr int kSoundFrames = kRate * 5;

// A sound already decoded: reading it is a copy, as a decoder's output would be.
class TDecodedSound final : public TSoundDecoder {
public:
    // Keeps a reference to the samples, not a copy, so the vector must outlive the decoder. Those
    // from Sounds() are static and do. Two samples, left and right, make one frame.
    explicit TDecodedSound(const std::vector<std::int16_t>& pcm) : FPcm(pcm)
    {
        FRate = kRate;
        FChannels = 2;
        FFrames = qint64(pcm.size() / 2);
    }
    qint64 Read(std::int16_t* out, qint64 frames) override
    {
        // Near the end fewer frames come back than were asked for, and at the end none. From frame
        // 220,160 a request for 1,024 returns the last 340. A frame is two 16-bit samples, hence
        // the step of 2 in the vector and the 4 bytes in the copy.
        const qint64 n = std::min(frames, FFrames - FPos);
        std::memcpy(out, FPcm.data() + FPos * 2, std::size_t(n) * 4);
        FPos += n;
        return n;
    }
    // The position is taken as given, so it must lie between 0 and FFrames for the next Read to
    // stay inside the samples.
    bool Seek(qint64 frame) override
    {
        FPos = frame;
        return true;
    }

private:
    const std::vector<std::int16_t>& FPcm;
    qint64 FPos { 0 };
};

// Made once, on the first call, and unchanged afterwards, so pointers into it stay good. The
// second argument steps by 37, from 200 for the first sound to 3,123 for the last. There are 80
// sounds, which is the upper limit for every count used below.
const std::vector<std::vector<std::int16_t>>& Sounds()
{
    static const auto sounds = [] {
        std::vector<std::vector<std::int16_t>> s;
        for (int i = 0; i < 80; ++i)
            s.push_back(ToneSamples(double(kSoundFrames) / kRate, 200 + 37 * i, kRate, 2, 0.05));
        return s;
    }();
    return sounds;
}

// Sounds are added and started before the loop, so only Render is timed. Looping keeps all of them
// playing however many turns the benchmark library chooses to run.
void MixOurs(benchmark::State& state, int count)
{
    TSoundMixer mixer(kRate);
    std::vector<TSoundHandle> handles;
    for (int i = 0; i < count; ++i) {
        handles.push_back(mixer.Add(std::make_unique<TDecodedSound>(Sounds()[std::size_t(i)])));
        mixer.SetLoop(handles.back(), true);
        mixer.Play(handles.back(), false);
    }
    std::vector<std::int16_t> out(kCallbackFrames * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), kCallbackFrames);
        benchmark::DoNotOptimize(out.data());
    }
}

void MixSdl(benchmark::State& state, int count)
{
    std::vector<std::int16_t> out(kCallbackFrames * 2);
    qint64 pos = 0;
    const Uint32 bytes = kCallbackFrames * 4;
    for (auto _ : state) {
        // SDL adds each sound to what the buffer already holds, so the buffer must be silent
        // before the first one.
        std::memset(out.data(), 0, bytes);
        // Goes back to the start once a whole callback no longer fits: after the block at 219,136
        // the position is 220,160, and 1,024 more would pass 220,500. The last 340 frames are not
        // used.
        if (pos + kCallbackFrames > kSoundFrames)
            pos = 0;
        for (int i = 0; i < count; ++i)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                reinterpret_cast<const Uint8*>(Sounds()[std::size_t(i)].data() + pos * 2), AUDIO_S16SYS, bytes,
                SDL_MIX_MAXVOLUME);
        pos += kCallbackFrames;
        benchmark::DoNotOptimize(out.data());
    }
}

// The peer: each voice's next frames added into 32-bit sums, which are clamped to 16 bits once.
void PlainMix(std::vector<std::int32_t>& acc, std::int16_t* out, int count, qint64 pos)
{
    // The caller supplies the sums' buffer, so no allocation is timed, and its size sets how many
    // samples are mixed. The sums cannot overflow: 80 voices at full scale reach 80 * 32,768 =
    // 2,621,440.
    std::fill(acc.begin(), acc.end(), 0);
    for (int v = 0; v < count; ++v) {
        const std::int16_t* src = Sounds()[std::size_t(v)].data() + pos * 2;
        for (std::size_t i = 0; i < acc.size(); ++i)
            acc[i] += src[i];
    }
    // Clamping waits until all voices are in. Samples of 20,000, 20,000 and -10,000 give 30,000
    // here, while clamping after each voice would give 32,767 - 10,000 = 22,767.
    for (std::size_t i = 0; i < acc.size(); ++i)
        out[i] = std::int16_t(std::clamp(acc[i], -32768, 32767));
}

void MixPlain(benchmark::State& state, int count)
{
    std::vector<std::int32_t> acc(kCallbackFrames * 2);
    std::vector<std::int16_t> out(kCallbackFrames * 2);
    qint64 pos = 0;
    for (auto _ : state) {
        if (pos + kCallbackFrames > kSoundFrames)
            pos = 0;
        PlainMix(acc, out.data(), count, pos);
        pos += kCallbackFrames;
        benchmark::DoNotOptimize(out.data());
    }
}

// The mixer gives what the plain loop gives, callback after callback, past a sound's end and loop.
bool MixersAgree(int count)
{
    // A new mixer starts its sounds at frame 0, where the plain loop starts too. From there the
    // mixer keeps its own position while pos leads the plain loop, and each callback must match in
    // every sample.
    TSoundMixer mixer(kRate);
    for (int i = 0; i < count; ++i) {
        const TSoundHandle h = mixer.Add(std::make_unique<TDecodedSound>(Sounds()[std::size_t(i)]));
        mixer.SetLoop(h, true);
        mixer.Play(h, false);
    }
    std::vector<std::int32_t> acc(kCallbackFrames * 2);
    std::vector<std::int16_t> ours(kCallbackFrames * 2), plain(kCallbackFrames * 2);
    for (qint64 pos = 0; pos + kCallbackFrames <= kSoundFrames; pos += kCallbackFrames) {
        mixer.Render(ours.data(), kCallbackFrames);
        PlainMix(acc, plain.data(), count, pos);
        if (ours != plain)
            return false;
    }
    return true;
}

// Encoding is done once for each length and kept. Both decoders ask for their data before their
// loops, so they read the same bytes and the encoder is not timed.
const QByteArray& Mp3(int seconds)
{
    static std::map<int, QByteArray> cache;
    QByteArray& mp3 = cache[seconds];
    if (mp3.isEmpty())
        mp3 = EncodeMp3(ToneSamples(seconds, 440, kRate, 2, 0.4), kRate, 2);
    return mp3;
}

void DecodeOurs(benchmark::State& state, int seconds)
{
    const QByteArray& mp3 = Mp3(seconds);
    std::vector<std::int16_t> pcm(4096 * 2);
    for (auto _ : state) {
        // Opening is part of each timed turn, as making and deleting the handle is on the mpg123
        // side.
        auto opened = OpenSoundDecoder(MemorySoundSource(mp3));
        if (!opened)
            return state.SkipWithError("decode failed");
        const auto d = std::move(opened).value();
        qint64 frames = 0;
        // Reads blocks of up to 4,096 frames until a call returns zero or less; a short block does
        // not end the loop.
        for (qint64 got; (got = d->Read(pcm.data(), 4096)) > 0;)
            frames += got;
        benchmark::DoNotOptimize(frames);
    }
}

// mpg123 at its plain best: the whole file fed from memory, 16-bit output, read in large blocks.
void DecodeMpg123(benchmark::State& state, int seconds)
{
    const QByteArray& mp3 = Mp3(seconds);
    mpg123_init();
    std::vector<unsigned char> pcm(4096 * 4);
    for (auto _ : state) {
        mpg123_handle* h = mpg123_new(nullptr, nullptr);
        mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        // All output formats are cleared and one is allowed again, so mpg123 can deliver nothing
        // but 16-bit stereo at 44,100. That makes a frame 4 bytes, and the buffer holds 4,096 of
        // them, the same block as in DecodeOurs.
        mpg123_format_none(h);
        mpg123_format(h, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        mpg123_open_feed(h);
        mpg123_feed(h, reinterpret_cast<const unsigned char*>(mp3.constData()), size_t(mp3.size()));
        size_t total = 0;
        for (;;) {
            size_t got = 0;
            // MPG123_NEW_FORMAT only announces the format and must not stop the loop. Since the
            // whole file was fed at once, a request for more data means the end. The bytes are
            // added before the test, so those delivered with the final code count too.
            const int rc = mpg123_read(h, pcm.data(), pcm.size(), &got);
            total += got;
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
                break;
        }
        mpg123_delete(h);
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    for (int count : { 8, 80 }) {
        const std::string n = std::to_string(count);
        // Checked before anything is registered: if the outputs differ, the program ends with 1
        // and times nothing. This also builds the sounds ahead of the first benchmark.
        if (!MixersAgree(count)) {
            std::fprintf(stderr, "the mixer and the plain loop differ at %d sounds\n", count);
            return 1;
        }
        benchmark::RegisterBenchmark(("BM_MixOurs" + n).c_str(), MixOurs, count)->Unit(benchmark::kMicrosecond)->Repetitions(5);
        benchmark::RegisterBenchmark(("BM_MixPlain" + n).c_str(), MixPlain, count)->Unit(benchmark::kMicrosecond)->Repetitions(5);
        benchmark::RegisterBenchmark(("BM_MixSdl" + n).c_str(), MixSdl, count)->Unit(benchmark::kMicrosecond)->Repetitions(5);
    }
    for (int seconds : { 10, 100 }) {
        const std::string n = std::to_string(seconds);
        benchmark::RegisterBenchmark(("BM_DecodeMp3Ours" + n).c_str(), DecodeOurs, seconds)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_DecodeMp3Mpg123" + n).c_str(), DecodeMpg123, seconds)->Unit(benchmark::kMillisecond);
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peers: a plain loop adding each voice's 16-bit samples into 32-bit sums, clamped once, compiled "
                "as this program is; SDL %d.%d.%d SDL_MixAudioFormat (AUDIO_S16SYS, full volume, one call a sound, "
                "%d frames a callback); mpg123 (API %d) fed the whole file from memory, 16-bit stereo, gapless\n",
        SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL, kCallbackFrames, MPG123_API_VERSION);
    reporter.PrintRatio("BM_MixOurs8", "BM_MixPlain8", "8 sounds beside the plain 32-bit loop, goal <= 1.2");
    reporter.PrintRatio("BM_MixOurs80", "BM_MixPlain80", "80 sounds beside the plain 32-bit loop, goal <= 1.2");
    reporter.PrintRatio("BM_MixOurs8", "BM_MixSdl8", "8 sounds beside SDL");
    reporter.PrintRatio("BM_MixOurs80", "BM_MixSdl80", "80 sounds beside SDL");
    reporter.PrintRatio("BM_MixOurs80", "BM_MixOurs8", "growth from 8 to 80 sounds, ours");
    reporter.PrintRatio("BM_MixPlain80", "BM_MixPlain8", "growth from 8 to 80 sounds, the plain loop");
    reporter.PrintRatio("BM_MixSdl80", "BM_MixSdl8", "growth from 8 to 80 sounds, SDL");
    // The trailing digits are the length added to the registered name: "BM_DecodeMp3Mpg123" with
    // 10 gives "BM_DecodeMp3Mpg12310", and with 100 "BM_DecodeMp3Mpg123100".
    reporter.PrintRatio("BM_DecodeMp3Ours10", "BM_DecodeMp3Mpg12310", "10 s stereo MP3, goal <= 1.1");
    reporter.PrintRatio("BM_DecodeMp3Ours100", "BM_DecodeMp3Mpg123100", "100 s stereo MP3");
    reporter.PrintRatio("BM_DecodeMp3Ours100", "BM_DecodeMp3Ours10", "growth from 10 s to 100 s, ours");
    reporter.PrintRatio("BM_DecodeMp3Mpg123100", "BM_DecodeMp3Mpg12310", "growth from 10 s to 100 s, mpg123");
    benchmark::Shutdown();
    return 0;
}
