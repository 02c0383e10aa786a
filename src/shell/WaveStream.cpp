#include "shell/WaveStream.h"

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "platform/Rounding.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

// Wave file layout (little-endian), from the position the stream had when the wave stream was made:
//   offset size field
//   0      4    "RIFF"
//   4      4    size of what follows
//   8      4    "WAVE"
//   12     ...  chunks back to back: identifier 4, size 4, size bytes (no pad byte is skipped)
// "fmt " holds the format record (tag 2, channels 2, rate 4, bytes per second 4, block align 2,
// bits per sample 2, extra size 2); "data" holds the samples.

namespace {

constexpr qint64 kNormalizeBlock = 32768; // samples a round
constexpr double kPeakTarget = 32536;

Result<qint64> fail(const QString& message, qint64 offset = 0)
{
    return Result<qint64>::Fail(TReadError::BadHeader, offset, message);
}

Result<bool> failOpen(const QString& message, qint64 offset = 0)
{
    return Result<bool>::Fail(TReadError::BadMagic, offset, message);
}

} // namespace

Result<qint64> TCustomWaveStream::Read(void* buffer, qint64 count)
{
    const qint64 size = GetSize();
    if (size >= 0) {
        FPosition = std::min(FPosition, size);
        count = std::min(count, size - FPosition);
    }
    if (count <= 0)
        count = 0;
    auto got = ReadWave(buffer, count);
    if (got)
        FPosition += *got;
    return got;
}

Result<qint64> TCustomWaveStream::Write(const void* buffer, qint64 count)
{
    const qint64 size = GetSize();
    if (size >= 0)
        FPosition = std::min(FPosition, size);
    auto done = WriteWave(buffer, std::max<qint64>(count, 0));
    if (done)
        FPosition += *done;
    return done;
}

qint64 TCustomWaveStream::Seek(qint64 offset, EWaveSeek origin)
{
    const qint64 size = GetSize();
    qint64 target = offset;
    if (origin == EWaveSeek::Current)
        target = FPosition + offset;
    else if (origin == EWaveSeek::End)
        target = std::max<qint64>(size, 0) + offset;
    target = std::max<qint64>(target, 0);
    if (size >= 0)
        target = std::min(target, size);
    FPosition = target;
    return FPosition;
}

void TCustomWaveStream2::SetFormatSize(int size)
{
    if (size <= 0)
        FFormat.clear();
    else
        FFormat.resize(size, '\0');
}

TWaveFormatEx TCustomWaveStream2::Format() const
{
    QByteArray b = FFormat;
    b.resize(std::max<qsizetype>(b.size(), 18), '\0');
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.constData());
    TWaveFormatEx f;
    f.wFormatTag = LoadU16(p);
    f.nChannels = LoadU16(p + 2);
    f.nSamplesPerSec = LoadU32(p + 4);
    f.nAvgBytesPerSec = LoadU32(p + 8);
    f.nBlockAlign = LoadU16(p + 12);
    f.wBitsPerSample = LoadU16(p + 14);
    f.cbSize = LoadU16(p + 16);
    return f;
}

TWaveStream::TWaveStream(QIODevice* stream)
    : FStream(stream)
    , FOriPosition(stream ? stream->pos() : 0)
{
}

Result<bool> TWaveStream::Open(EWaveOpen mode)
{
    if (FOpened)
        return failOpen(WaveStreamAlreadyOpened);
    FOpened = true;
    FReadMode = mode == EWaveOpen::Read;
    if (!FStream || !FStream->isOpen())
        return failOpen(WaveStreamNotOpened);
    return FReadMode ? openForReading() : openForWriting();
}

Result<bool> TWaveStream::openForReading()
{
    const qint64 end = FStream->size();
    std::uint8_t head[12];
    if (!FStream->seek(FOriPosition) || !ReadExact(*FStream, reinterpret_cast<char*>(head), 12)
        || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return failOpen(WaveStreamInvalid, FOriPosition);
    for (;;) {
        const qint64 at = FStream->pos();
        std::uint8_t chunk[8];
        if (!ReadExact(*FStream, reinterpret_cast<char*>(chunk), 8) || LoadU32(chunk) == 0)
            break;
        const qint64 size = LoadU32(chunk + 4);
        const qint64 body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // A format block is a few dozen bytes; one larger than the file is damage.
            if (size > end - body)
                return failOpen(WaveStreamInvalid, at);
            SetFormatSize(int(size));
            if (!ReadExact(*FStream, FFormat.data(), size))
                return failOpen(WaveStreamInvalid, at);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            FDataPosition = body;
            // A file cut short (a recording that never got its sizes) has only what is there.
            FSize = std::clamp<qint64>(end - body, 0, size);
            if (!FStream->seek(body + FSize))
                break;
        } else if (size > end - body || !FStream->seek(body + size)) {
            // Nothing follows a chunk that runs past the end; seeking there would grow a buffer.
            break;
        }
    }
    return true;
}

Result<bool> TWaveStream::openForWriting()
{
    if (FFormat.size() < 16)
        return failOpen(WaveStreamInvalid);
    TByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(std::uint32_t(20 + FFormat.size()));
    w.bytes("WAVEfmt ", 8);
    w.u32(std::uint32_t(FFormat.size()));
    w.bytes(FFormat);
    FDataHeaderPosition = FOriPosition + qint64(w.position());
    w.bytes("data", 4);
    w.u32(0);
    FDataPosition = FOriPosition + qint64(w.position());
    FSize = 0;
    const QByteArray header = w.take();
    if (!FStream->seek(FOriPosition) || !WriteExact(*FStream, header.constData(), header.size()))
        return Result<bool>::Fail(TReadError::Io, FOriPosition, FStream->errorString());
    return true;
}

// Sizes in the header follow the data written so far, data first, sizes after.
bool TWaveStream::patchSizes()
{
    std::uint8_t v[4];
    StoreU32(v, std::uint32_t(FDataPosition + FSize - FOriPosition - 8));
    if (!FStream->seek(FOriPosition + 4) || !WriteExact(*FStream, reinterpret_cast<char*>(v), 4))
        return false;
    StoreU32(v, std::uint32_t(FSize));
    return FStream->seek(FDataHeaderPosition + 4) && WriteExact(*FStream, reinterpret_cast<char*>(v), 4);
}

Result<qint64> TWaveStream::ReadWave(void* buffer, qint64 count)
{
    if (!FOpened || !FStream)
        return fail(WaveStreamNotOpened);
    if (count == 0)
        return qint64(0);
    if (!FStream->seek(FPosition + FDataPosition))
        return Result<qint64>::Fail(TReadError::Io, FPosition + FDataPosition, FStream->errorString());
    qint64 got = 0;
    ReadExact(*FStream, static_cast<char*>(buffer), count, &got);
    return got;
}

Result<qint64> TWaveStream::WriteWave(const void* buffer, qint64 count)
{
    if (!FOpened || !FStream)
        return fail(WaveStreamNotOpened);
    if (FReadMode)
        count = std::min(count, FSize - FPosition);
    if (count <= 0)
        return qint64(0);
    const qint64 at = FPosition + FDataPosition;
    if (!FStream->seek(at) || !WriteExact(*FStream, static_cast<const char*>(buffer), count))
        return Result<qint64>::Fail(TReadError::Io, at, FStream->errorString());
    if (!FReadMode && FPosition + count > FSize) {
        FSize = FPosition + count;
        if (!patchSizes())
            return Result<qint64>::Fail(TReadError::Io, FOriPosition, FStream->errorString());
    }
    if (OnWriteWave)
        OnWriteWave(buffer, count);
    return count;
}

Result<bool> TWaveStream::Normalize()
{
    if (!FOpened)
        return Result<bool>::Fail(TReadError::BadHeader, 0, WaveStreamNotOpened);
    const qint64 samples = Size() / 2;
    if (samples == 0)
        return true;
    std::vector<std::int16_t> block(std::size_t(std::min(samples, kNormalizeBlock)));
    // Runs change over the samples a block at a time; a block it changed is written back.
    auto eachBlock = [&](auto change, bool writeBack) -> Result<bool> {
        for (qint64 first = 0; first < samples; first += kNormalizeBlock) {
            Seek(first * 2, EWaveSeek::Begin);
            const auto got = KY_TRY(Read(block.data(), std::min(kNormalizeBlock, samples - first) * 2));
            for (qint64 i = 0; i < got / 2; ++i)
                change(block[std::size_t(i)]);
            if (!writeBack)
                continue;
            Seek(first * 2, EWaveSeek::Begin);
            KY_TRY(Write(block.data(), got));
        }
        return true;
    };
    int largest = 0, smallest = 0;
    auto scanned = eachBlock([&](std::int16_t s) {
        largest = std::max<int>(largest, s);
        smallest = std::min<int>(smallest, s);
    }, false);
    const double peak = std::max(largest, -smallest);
    if (!scanned || peak == 0)
        return scanned;
    // A sample at the peak gets the whole gain, silence none, the rest in proportion.
    const double lift = 1 - kPeakTarget / peak;
    return eachBlock([&](std::int16_t& s) {
        const int v = RoundHalfEven((1 - lift * std::abs(double(s)) / peak) * s);
        s = std::int16_t(std::clamp(v, -32768, 32767));
    }, true);
}
