#include "platform/audio/SoundDecoder.h"

#include "platform/audio/SoundDecoder_p.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

// RIFF WAVE layout checked here (little-endian):
//   offset size field
//   0      4    "RIFF"
//   4      4    size of what follows (not trusted: writers that stopped early leave it wrong)
//   8      4    "WAVE"
//   12     ...  chunks: 4-byte identifier, 4-byte size, size bytes, a pad byte after an odd size
// "fmt " (16 bytes or more): format tag 2, channels 2, rate 4, bytes per second 4, block align 2,
// bits per sample 2; the extensible form (tag 0xFFFE, 40 bytes) adds extra size 2, valid bits 2,
// channel mask 4 and the sub-format GUID 16, whose first two bytes are the real tag.
// "data": the samples.

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatALaw = 6;
constexpr int kFormatMuLaw = 7;
constexpr int kFormatExtensible = 0xFFFE;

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

Result<TWaveLayout> ReadWaveLayout(TSoundSource& source)
{
    const auto refuse = [](TReadError code, qint64 at, const char* why) {
        return Result<TWaveLayout>::Fail(code, at, QString::fromLatin1(why));
    };
    const qint64 size = source.Size();
    if (size < 12 || !hasSignature(source, 0, "RIFF") || !hasSignature(source, 8, "WAVE"))
        return refuse(TReadError::BadMagic, 0, "Not a RIFF WAVE file");
    bool haveFormat = false;
    TWaveLayout found;
    qint64 pos = 12;
    while (true) {
        if (size - pos < 8)
            return refuse(TReadError::Truncated, pos,
                haveFormat ? "The wave has no data chunk" : "The wave has no format chunk");
        unsigned char head[8];
        if (!readExactAt(source, pos, head, 8))
            return refuse(TReadError::Io, pos, "The wave cannot be read");
        const qint64 chunkSize = qFromLittleEndian<quint32>(head + 4);
        const qint64 body = pos + 8;
        if (chunkSize > size - body)
            return refuse(TReadError::Truncated, pos, "A chunk of the wave runs past its end");
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[40] {};
            if (chunkSize < 16 || !readExactAt(source, body, fmt, std::min<qint64>(chunkSize, 40)))
                return refuse(TReadError::BadHeader, pos, "The wave's format chunk is too short");
            int tag = qFromLittleEndian<quint16>(fmt);
            const int channels = qFromLittleEndian<quint16>(fmt + 2);
            const qint64 rate = qFromLittleEndian<quint32>(fmt + 4);
            const int blockAlign = qFromLittleEndian<quint16>(fmt + 12);
            const int bits = qFromLittleEndian<quint16>(fmt + 14);
            if (tag == kFormatExtensible) {
                if (chunkSize < 40)
                    return refuse(TReadError::BadHeader, pos, "The wave's format chunk is too short");
                tag = qFromLittleEndian<quint16>(fmt + 24); // the first field of the sub-format's GUID
            }
            if (channels < 1 || channels > MaxSoundChannels)
                return refuse(TReadError::BadHeader, body + 2, "The wave's channel count is out of range");
            if (rate < MinSoundRate || rate > MaxSoundRate)
                return refuse(TReadError::BadHeader, body + 4, "The wave's sample rate is out of range");
            // Plain samples only: libsndfile's readers of the compressed kinds hang on some
            // damaged headers, and no sound of this program is stored that way.
            const bool known = (tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
                || (tag == kFormatFloat && (bits == 32 || bits == 64))
                || ((tag == kFormatALaw || tag == kFormatMuLaw) && bits == 8);
            if (!known)
                return refuse(TReadError::BadHeader, body, "The wave's sample format is not one that plays");
            if (blockAlign != channels * (bits / 8))
                return refuse(TReadError::BadHeader, body + 12,
                    "The wave's block align does not match its samples");
            haveFormat = true;
            found.FormatAt = pos;
            found.FormatSize = chunkSize;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat)
                return refuse(TReadError::Inconsistent, pos, "The wave's data comes before its format");
            found.DataAt = body;
            found.DataSize = chunkSize;
            return found;
        }
        pos = body + chunkSize + (chunkSize & 1);
    }
}

namespace {

// The wave as libsndfile gets it: the RIFF header, the format chunk and the data chunk, nothing
// else. Other chunks (lists, cues, tags) never reach it, so a damaged one cannot lead it astray.
class TCanonicalWave final : public TSoundSource {
public:
    TCanonicalWave(std::unique_ptr<TSoundSource> inner, const TWaveLayout& layout, QByteArray head)
        : FInner(std::move(inner)), FHead(std::move(head)), FDataAt(layout.DataAt), FDataSize(layout.DataSize) { }
    qint64 Size() const override { return FHead.size() + FDataSize; }
    qint64 ReadAt(qint64 pos, void* data, qint64 n) override
    {
        if (pos < 0 || n < 0)
            return -1;
        auto* out = static_cast<char*>(data);
        qint64 done = 0;
        if (pos < FHead.size()) {
            done = std::min(n, FHead.size() - pos);
            std::memcpy(out, FHead.constData() + pos, std::size_t(done));
        }
        const qint64 at = pos + done - FHead.size();
        if (done < n && at < FDataSize) {
            const qint64 got = FInner->ReadAt(FDataAt + at, out + done, std::min(n - done, FDataSize - at));
            if (got < 0)
                return -1;
            done += got;
        }
        return done;
    }

private:
    std::unique_ptr<TSoundSource> FInner;
    QByteArray FHead;
    qint64 FDataAt { 0 };
    qint64 FDataSize { 0 };
};

std::unique_ptr<TSoundSource> canonicalWave(std::unique_ptr<TSoundSource> source, const TWaveLayout& layout)
{
    QByteArray head(qsizetype(12 + 8 + layout.FormatSize + 8), '\0');
    char* p = head.data();
    std::memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(quint32(head.size() - 8 + layout.DataSize), p + 4);
    std::memcpy(p + 8, "WAVE", 4);
    if (source->ReadAt(layout.FormatAt, p + 12, 8 + layout.FormatSize) != 8 + layout.FormatSize)
        return nullptr;
    char* data = p + 20 + layout.FormatSize;
    std::memcpy(data, "data", 4);
    qToLittleEndian<quint32>(quint32(layout.DataSize), data + 4);
    return std::make_unique<TCanonicalWave>(std::move(source), layout, std::move(head));
}

} // namespace

Result<std::unique_ptr<TSoundDecoder>> OpenSoundDecoder(std::unique_ptr<TSoundSource> source)
{
    using R = Result<std::unique_ptr<TSoundDecoder>>;
    if (!source)
        return R::Fail(TReadError::Io, 0, QStringLiteral("No sound data"));
    if (source->Size() == 0)
        return R::Fail(TReadError::Truncated, 0, QStringLiteral("The sound is empty"));
    TSoundSource& s = *source;
    if (hasSignature(s, 0, "RIFF")) {
        const auto layout = KY_TRY(ReadWaveLayout(s));
        auto wave = canonicalWave(std::move(source), layout);
        if (!wave)
            return R::Fail(TReadError::Io, layout.FormatAt, QStringLiteral("The wave cannot be read"));
        return OpenSndFileDecoder(std::move(wave));
    }
    if (hasSignature(s, 0, "OggS") || hasSignature(s, 0, "fLaC") || hasSignature(s, 0, "FORM"))
        return OpenSndFileDecoder(std::move(source));
    return OpenMpg123Decoder(std::move(source));
}
