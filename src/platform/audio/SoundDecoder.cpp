#include "platform/audio/SoundDecoder.h"

#include "platform/audio/SoundDecoder_p.h"

#include <QtEndian>

#include <cstring>

// RIFF WAVE layout checked here (little-endian):
//   offset size field
//   0      4    "RIFF"
//   4      4    size of what follows (not trusted: writers that stopped early leave it wrong)
//   8      4    "WAVE"
//   12     ...  chunks: 4-byte identifier, 4-byte size, size bytes, a pad byte after an odd size
// "fmt " (16 bytes or more): format tag 2, channels 2, rate 4, bytes per second 4, block align 2,
// bits per sample 2. "data": the samples.

namespace {

bool fail(QString* error, const char* why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return false;
}

bool readExactAt(TSoundSource& source, qint64 pos, void* out, qint64 n)
{
    return source.ReadAt(pos, out, n) == n;
}

bool hasSignature(TSoundSource& source, qint64 at, const char* tag)
{
    char head[4];
    return readExactAt(source, at, head, 4) && std::memcmp(head, tag, 4) == 0;
}

} // namespace

bool CheckWaveLayout(TSoundSource& source, QString* error)
{
    const qint64 size = source.Size();
    if (size < 12 || !hasSignature(source, 0, "RIFF") || !hasSignature(source, 8, "WAVE"))
        return fail(error, "Not a RIFF WAVE file");
    bool haveFormat = false;
    qint64 pos = 12;
    while (true) {
        if (size - pos < 8)
            return fail(error, haveFormat ? "The wave has no data chunk" : "The wave has no format chunk");
        unsigned char head[8];
        if (!readExactAt(source, pos, head, 8))
            return fail(error, "The wave cannot be read");
        const qint64 chunkSize = qFromLittleEndian<quint32>(head + 4);
        const qint64 body = pos + 8;
        if (chunkSize > size - body)
            return fail(error, "A chunk of the wave runs past its end");
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (chunkSize < 16 || !readExactAt(source, body, fmt, 16))
                return fail(error, "The wave's format chunk is too short");
            const int channels = qFromLittleEndian<quint16>(fmt + 2);
            const qint64 rate = qFromLittleEndian<quint32>(fmt + 4);
            const int blockAlign = qFromLittleEndian<quint16>(fmt + 12);
            if (channels < 1 || channels > MaxSoundChannels)
                return fail(error, "The wave's channel count is out of range");
            if (rate < MinSoundRate || rate > MaxSoundRate)
                return fail(error, "The wave's sample rate is out of range");
            if (blockAlign == 0)
                return fail(error, "The wave's block align is 0");
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat)
                return fail(error, "The wave's data comes before its format");
            return true;
        }
        pos = body + chunkSize + (chunkSize & 1);
    }
}

std::unique_ptr<TSoundDecoder> OpenSoundDecoder(std::unique_ptr<TSoundSource> source, QString* error)
{
    if (!source) {
        fail(error, "No sound data");
        return nullptr;
    }
    if (source->Size() == 0) {
        fail(error, "The sound is empty");
        return nullptr;
    }
    TSoundSource& s = *source;
    if (hasSignature(s, 0, "RIFF")) {
        if (!CheckWaveLayout(s, error))
            return nullptr;
        return OpenSndFileDecoder(std::move(source), error);
    }
    if (hasSignature(s, 0, "OggS") || hasSignature(s, 0, "fLaC") || hasSignature(s, 0, "FORM"))
        return OpenSndFileDecoder(std::move(source), error);
    return OpenMpg123Decoder(std::move(source), error);
}
