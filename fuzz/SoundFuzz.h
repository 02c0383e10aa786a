#pragma once
// Shared by the sound decoders' fuzz targets: whatever the bytes, opening either fails with a
// reason or gives a sound of sane shape whose reads stay in what was asked and whose seeks keep
// to its length.
#include "platform/audio/SoundDecoder.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace sound_fuzz {

inline void Decode(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return;
    auto opened = OpenSoundDecoder(MemorySoundSource(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    if (!opened) {
        if (opened.error().Code == TReadError::None || opened.error().Text.isEmpty())
            std::abort();
        return;
    }
    const auto decoder = std::move(opened).value();
    if (decoder->Rate() < MinSoundRate || decoder->Rate() > MaxSoundRate || decoder->Channels() < 1
        || decoder->Channels() > MaxSoundChannels || decoder->Frames() < 0)
        std::abort();
    constexpr qint64 kFrames = 1024;
    // Exactly the room asked for, so that the sanitizer sees a decoder writing past it.
    std::vector<std::int16_t> pcm(std::size_t(kFrames * decoder->Channels()));
    const auto read = [&] {
        const qint64 got = decoder->Read(pcm.data(), kFrames);
        if (got > kFrames)
            std::abort();
        return got;
    };
    // Bounded: a damaged stream may claim more frames than its data holds.
    for (int rounds = 0; rounds < 1024 && read() > 0; ++rounds) {
    }
    if (decoder->Seek(decoder->Frames() + 1) || decoder->Seek(-1))
        std::abort();
    if (decoder->Seek(decoder->Frames() / 2))
        read();
    if (decoder->Seek(decoder->Frames()))
        read();
}

} // namespace sound_fuzz
