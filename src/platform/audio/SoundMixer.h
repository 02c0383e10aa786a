#pragma once
// Several sounds on one stereo 16-bit output: each channel is a decoder with its own position,
// state, volume and loop flag, reached by a handle. Render runs on the audio thread, everything
// else on any thread; one lock keeps them apart.

#include "platform/audio/SoundDecoder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A channel's handle; 0 is none. A freed channel's handle stays dead when its slot is reused.
using TSoundHandle = std::uint32_t;

// As the channel states of the original audio library: stopped, playing, stalled, paused.
enum class ESoundActive { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };

class TSoundMixer {
public:
    explicit TSoundMixer(int rate);
    ~TSoundMixer();
    TSoundMixer(const TSoundMixer&) = delete;
    TSoundMixer& operator=(const TSoundMixer&) = delete;

    int Rate() const { return FRate; }

    // A stopped channel at frame 0; 0 for a null decoder or when every slot is taken.
    TSoundHandle Add(std::unique_ptr<TSoundDecoder> decoder);
    bool Remove(TSoundHandle h);
    bool Valid(TSoundHandle h) const;

    // Positions and lengths count bytes of the sound's own decoded data (16-bit samples at its own
    // rate and channel count), as callers of the original library expect. -1 for a dead handle.
    qint64 LengthBytes(TSoundHandle h) const;
    qint64 PositionBytes(TSoundHandle h) const;
    // Rounded down to a whole frame; false for a dead handle or a position past the end.
    bool SetPositionBytes(TSoundHandle h, qint64 bytes);
    double BytesToSeconds(TSoundHandle h, qint64 bytes) const;
    qint64 SecondsToBytes(TSoundHandle h, double seconds) const;

    // Play from the position, or from the start with restart; a channel that ran to its end
    // starts again from the start.
    bool Play(TSoundHandle h, bool restart);
    bool Pause(TSoundHandle h);
    // Stops where it is; a later Play goes on from there.
    bool Stop(TSoundHandle h);
    ESoundActive Active(TSoundHandle h) const;
    // 1 is the sound as decoded; 0 ... 2.
    bool SetVolume(TSoundHandle h, float volume);
    bool SetLoop(TSoundHandle h, bool loop);

    // Mixes the next frames of every playing channel into out (frames × 2 samples, left and
    // right), silence where nothing plays.
    void Render(std::int16_t* out, int frames);

private:
    struct TChannel;
    TChannel* find(TSoundHandle h) const;
    void mixChannel(TChannel& c, int frames);
    bool fill(TChannel& c);

    const int FRate;
    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TChannel>> FSlots;
    std::vector<std::int32_t> FAcc;
};
