#pragma once
// A sound decoded to interleaved 16-bit samples, frame by frame: MP3 through mpg123; WAV, Ogg,
// FLAC and AIFF through libsndfile.

#include "platform/Result.h"
#include "platform/audio/SoundSource.h"

#include <QString>

#include <cstdint>
#include <memory>

class TSoundDecoder {
public:
    virtual ~TSoundDecoder() = default;

    int Rate() const { return FRate; }
    int Channels() const { return FChannels; }
    // The decoded length in frames.
    qint64 Frames() const { return FFrames; }

    // Decodes up to frames frames into out (room for frames × Channels samples) from the decoder's
    // position on; the count decoded, 0 at the end, -1 on a decoding error.
    virtual qint64 Read(std::int16_t* out, qint64 frames) = 0;
    // Moves to frame (0 ... Frames); false when the data cannot be positioned there.
    virtual bool Seek(qint64 frame) = 0;

protected:
    int FRate { 0 };
    int FChannels { 0 };
    qint64 FFrames { 0 };
};

// Rates outside this range are taken for damage, not for sound.
inline constexpr int MinSoundRate = 1000;
inline constexpr int MaxSoundRate = 384000;
inline constexpr int MaxSoundChannels = 8;
// A day at the highest rate: a longer sound (libsndfile's "length unknown" among them) is damage.
inline constexpr qint64 MaxSoundFrames = qint64(MaxSoundRate) * 86400;

// The decoder for the data, chosen by its signature (RIFF WAVE, Ogg, FLAC and AIFF go to
// libsndfile, anything else to mpg123). An error, saying why, when the data is not a sound that
// decodes.
[[nodiscard]] Result<std::unique_ptr<TSoundDecoder>> OpenSoundDecoder(std::unique_ptr<TSoundSource> source);

// Where a RIFF WAVE's format and samples lie, as checked before libsndfile sees the wave: a
// "fmt " chunk of plain samples (PCM, float, A-law or mu-law) with 1 to 8 channels, a sane rate
// and a matching block align, then a "data" chunk, every chunk up to it inside the data.
// libsndfile itself forgives a data chunk longer than the file; it is then handed only the
// format and data chunks, so that no other chunk, damaged or not, reaches its parser.
struct TWaveLayout {
    qint64 FormatAt { 0 }; // the format chunk's header
    qint64 FormatSize { 0 };
    qint64 DataAt { 0 }; // the first sample byte
    qint64 DataSize { 0 };
};
[[nodiscard]] Result<TWaveLayout> ReadWaveLayout(TSoundSource& source);
