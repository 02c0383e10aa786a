#include "platform/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr qint64 BufferFrames = 4096;
constexpr std::size_t MaxSlots = 0xFFFF;
constexpr std::int32_t UnityGain = 256; // gains are 8.8 fixed point

// Adds n frames of ch-channel samples to the stereo accumulator: mono to both sides, the first two
// channels of anything wider. The unity-gain loops are kept apart so they vectorise, and the
// function is built twice, the wider vectors chosen at run time where the processor has them:
// after the decoder's copy, these adds are what the mixer costs beyond the memory it reads.
__attribute__((target_clones("avx2", "default")))
void accumulate(std::int32_t* acc, const std::int16_t* src, qint64 n, int ch, std::int32_t gain)
{
    if (ch == 2) {
        if (gain == UnityGain)
            for (qint64 i = 0; i < 2 * n; ++i)
                acc[i] += src[i];
        else
            for (qint64 i = 0; i < 2 * n; ++i)
                acc[i] += (src[i] * gain) >> 8;
        return;
    }
    for (qint64 i = 0; i < n; ++i) {
        const std::int16_t* f = src + i * ch;
        const std::int32_t l = (f[0] * gain) >> 8;
        const std::int32_t r = ch == 1 ? l : (f[1] * gain) >> 8;
        acc[2 * i] += l;
        acc[2 * i + 1] += r;
    }
}

// The sums to 16-bit samples, clamped; built twice as accumulate is.
__attribute__((target_clones("avx2", "default")))
void clampInto(std::int16_t* out, const std::int32_t* acc, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::int16_t(std::clamp(acc[i], -32768, 32767));
}

} // namespace

struct TSoundMixer::TChannel {
    std::unique_ptr<TSoundDecoder> Decoder;
    std::uint16_t Generation { 1 };
    ESoundActive State { ESoundActive::Stopped };
    bool Loop { false };
    std::int32_t Gain { UnityGain };
    // The next frame of the sound to play, and for a sound at another rate the fraction of a frame
    // past it (32-bit fixed point) and the frames taken per output frame (32.32).
    qint64 Position { 0 };
    std::uint64_t Frac { 0 };
    std::uint64_t Step { 0 };
    // Decoded frames from BufFrame on; the decoder stands just behind them.
    std::vector<std::int16_t> Buf;
    qint64 BufFrame { 0 };
    qint64 BufFrames { 0 };

    int Channels() const { return Decoder->Channels(); }
    qint64 FrameBytes() const { return qint64(Channels()) * 2; }
    bool Open() const { return Decoder != nullptr; }
    TSoundHandle Handle(std::size_t slot) const { return (TSoundHandle(Generation) << 16) | TSoundHandle(slot + 1); }
    bool MoveTo(qint64 frame)
    {
        if (frame < 0 || frame > Decoder->Frames() || !Decoder->Seek(frame))
            return false;
        Position = BufFrame = frame;
        BufFrames = 0;
        Frac = 0;
        return true;
    }
};

TSoundMixer::TSoundMixer(int rate)
    : FRate(rate)
{
}

TSoundMixer::~TSoundMixer() = default;

TSoundMixer::TChannel* TSoundMixer::find(TSoundHandle h) const
{
    const std::size_t slot = (h & 0xFFFF);
    if (slot == 0 || slot > FSlots.size())
        return nullptr;
    TChannel* c = FSlots[slot - 1].get();
    return c->Open() && c->Generation == (h >> 16) ? c : nullptr;
}

TSoundHandle TSoundMixer::Add(std::unique_ptr<TSoundDecoder> decoder)
{
    if (!decoder || decoder->Channels() < 1 || decoder->Rate() < 1)
        return 0;
    std::lock_guard lock(FLock);
    std::size_t slot = 0;
    while (slot < FSlots.size() && FSlots[slot]->Open())
        ++slot;
    if (slot == FSlots.size()) {
        if (slot == MaxSlots)
            return 0;
        FSlots.push_back(std::make_unique<TChannel>());
    }
    TChannel& c = *FSlots[slot];
    const std::uint16_t generation = c.Generation;
    c = TChannel();
    c.Generation = generation;
    c.Step = (std::uint64_t(decoder->Rate()) << 32) / std::uint64_t(FRate);
    c.Buf.resize(std::size_t(BufferFrames * decoder->Channels()));
    c.Decoder = std::move(decoder);
    return c.Handle(slot);
}

bool TSoundMixer::Remove(TSoundHandle h)
{
    std::unique_ptr<TSoundDecoder> gone;
    {
        std::lock_guard lock(FLock);
        TChannel* c = find(h);
        if (!c)
            return false;
        gone = std::move(c->Decoder);
        c->Buf = {};
        // Generation 0 never names a channel, so the old handle stays dead.
        c->Generation = std::uint16_t(c->Generation == 0xFFFF ? 1 : c->Generation + 1);
    }
    return true; // the decoder is freed outside the lock
}

bool TSoundMixer::Valid(TSoundHandle h) const
{
    std::lock_guard lock(FLock);
    return find(h) != nullptr;
}

qint64 TSoundMixer::LengthBytes(TSoundHandle h) const
{
    std::lock_guard lock(FLock);
    const TChannel* c = find(h);
    return c ? c->Decoder->Frames() * c->FrameBytes() : -1;
}

qint64 TSoundMixer::PositionBytes(TSoundHandle h) const
{
    std::lock_guard lock(FLock);
    const TChannel* c = find(h);
    return c ? c->Position * c->FrameBytes() : -1;
}

bool TSoundMixer::SetPositionBytes(TSoundHandle h, qint64 bytes)
{
    std::lock_guard lock(FLock);
    TChannel* c = find(h);
    return c && bytes >= 0 && c->MoveTo(bytes / c->FrameBytes());
}

double TSoundMixer::BytesToSeconds(TSoundHandle h, qint64 bytes) const
{
    std::lock_guard lock(FLock);
    const TChannel* c = find(h);
    return c ? double(bytes) / (double(c->Decoder->Rate()) * double(c->FrameBytes())) : -1.0;
}

qint64 TSoundMixer::SecondsToBytes(TSoundHandle h, double seconds) const
{
    std::lock_guard lock(FLock);
    const TChannel* c = find(h);
    if (!c || !(seconds >= 0))
        return -1;
    // A tiny allowance keeps 1.0 s from landing one frame short through rounding.
    return qint64(std::floor(seconds * c->Decoder->Rate() + 1e-6)) * c->FrameBytes();
}

bool TSoundMixer::Play(TSoundHandle h, bool restart)
{
    std::lock_guard lock(FLock);
    TChannel* c = find(h);
    if (!c)
        return false;
    if ((restart || c->Position >= c->Decoder->Frames()) && !c->MoveTo(0))
        return false;
    c->State = ESoundActive::Playing;
    return true;
}

bool TSoundMixer::Pause(TSoundHandle h)
{
    std::lock_guard lock(FLock);
    TChannel* c = find(h);
    if (!c || c->State == ESoundActive::Stopped)
        return false;
    c->State = ESoundActive::Paused;
    return true;
}

bool TSoundMixer::Stop(TSoundHandle h)
{
    std::lock_guard lock(FLock);
    TChannel* c = find(h);
    if (!c)
        return false;
    c->State = ESoundActive::Stopped;
    return true;
}

ESoundActive TSoundMixer::Active(TSoundHandle h) const
{
    std::lock_guard lock(FLock);
    const TChannel* c = find(h);
    return c ? c->State : ESoundActive::Stopped;
}

bool TSoundMixer::SetVolume(TSoundHandle h, float volume)
{
    std::lock_guard lock(FLock);
    TChannel* c = find(h);
    if (!c || !(volume >= 0))
        return false;
    c->Gain = std::int32_t(std::lround(std::min(volume, 2.0f) * UnityGain));
    return true;
}

bool TSoundMixer::SetLoop(TSoundHandle h, bool loop)
{
    std::lock_guard lock(FLock);
    TChannel* c = find(h);
    if (!c)
        return false;
    c->Loop = loop;
    return true;
}

// Keeps the frames from Position on and decodes behind them; false when nothing new came.
bool TSoundMixer::fill(TChannel& c)
{
    const int ch = c.Channels();
    const qint64 keep = std::clamp<qint64>(c.BufFrame + c.BufFrames - c.Position, 0, c.BufFrames);
    if (keep > 0 && keep < c.BufFrames)
        std::memmove(c.Buf.data(), c.Buf.data() + (c.BufFrames - keep) * ch, std::size_t(keep * ch) * 2);
    c.BufFrame += c.BufFrames - keep;
    c.BufFrames = keep;
    const qint64 got = c.Decoder->Read(c.Buf.data() + keep * ch, BufferFrames - keep);
    if (got <= 0)
        return false;
    c.BufFrames += got;
    return true;
}

void TSoundMixer::mixChannel(TChannel& c, int frames)
{
    const int ch = c.Channels();
    const bool sameRate = c.Decoder->Rate() == FRate;
    std::int32_t* acc = FAcc.data();
    int done = 0;
    while (done < frames) {
        const qint64 avail = c.BufFrame + c.BufFrames - c.Position;
        // Interpolating needs the frame after the one it stands on.
        if (avail < (sameRate ? 1 : 2)) {
            if (fill(c))
                continue;
            if (c.Loop && c.Decoder->Frames() > 0 && c.MoveTo(0))
                continue;
            c.State = ESoundActive::Stopped;
            c.Position = c.Decoder->Frames();
            return;
        }
        if (sameRate) {
            const std::int16_t* buf = c.Buf.data() + (c.Position - c.BufFrame) * ch;
            const qint64 n = std::min<qint64>(avail, frames - done);
            accumulate(acc + 2 * done, buf, n, ch, c.Gain);
            c.Position += n;
            done += int(n);
            continue;
        }
        // Linear interpolation between the frame at Position and the next, while both are here.
        const qint64 base = c.Position;
        const std::int16_t* first = c.Buf.data() + (base - c.BufFrame) * ch;
        while (done < frames && c.Position + 1 < c.BufFrame + c.BufFrames) {
            const std::int16_t* a = first + (c.Position - base) * ch;
            const std::int16_t* b = a + ch;
            const auto t = std::int64_t(c.Frac);
            const std::int32_t l = a[0] + std::int32_t(((b[0] - a[0]) * t) >> 32);
            const std::int32_t r = ch == 1 ? l : a[1] + std::int32_t(((b[1] - a[1]) * t) >> 32);
            acc[2 * done] += (l * c.Gain) >> 8;
            acc[2 * done + 1] += (r * c.Gain) >> 8;
            ++done;
            const std::uint64_t next = c.Frac + c.Step;
            c.Position += qint64(next >> 32);
            c.Frac = next & 0xFFFFFFFFu;
        }
    }
}

void TSoundMixer::Render(std::int16_t* out, int frames)
{
    if (frames <= 0)
        return;
    std::lock_guard lock(FLock);
    FAcc.assign(std::size_t(frames) * 2, 0);
    for (auto& slot : FSlots)
        if (slot->Open() && slot->State == ESoundActive::Playing)
            mixChannel(*slot, frames);
    clampInto(out, FAcc.data(), FAcc.size());
}
