#pragma once
// The sample data of a PCM wave file (RIFF "WAVE") as a stream of its own, positioned from the
// first sample byte; the speaking screens normalise the learner's recordings through it.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

// The messages of the stream's errors.
inline const QString WaveStreamNotOpened = QStringLiteral("Stream not opend");
inline const QString WaveStreamAlreadyOpened = QStringLiteral("Stream has already been opened");
inline const QString WaveStreamInvalid = QStringLiteral("Wave is invalid");

enum class EWaveSeek { Begin, Current, End };
enum class EWaveOpen { Read, Write };

// The wave format record, read field by field from the format chunk.
struct TWaveFormatEx {
    std::uint16_t wFormatTag { 0 };
    std::uint16_t nChannels { 0 };
    std::uint32_t nSamplesPerSec { 0 };
    std::uint32_t nAvgBytesPerSec { 0 };
    std::uint16_t nBlockAlign { 0 };
    std::uint16_t wBitsPerSample { 0 };
    std::uint16_t cbSize { 0 };
};

// A stream over the sample data of a wave: positions count bytes of sample data from 0.
class TCustomWaveStream {
public:
    virtual ~TCustomWaveStream() = default;

    virtual qint64 GetFilledSize() const { return -1; }
    // The format block as stored; empty in the base.
    virtual QByteArray GetFormat() const { return {}; }
    virtual int GetFormatSize() const { return 0; }
    // Bytes of sample data; -1 when unknown.
    virtual qint64 GetSize() const { return -1; }
    virtual void SetSize(qint64) { }

    Result<qint64> Read(void* buffer, qint64 count);
    Result<qint64> Write(const void* buffer, qint64 count);
    // The new position, limited to 0 ... Size.
    qint64 Seek(qint64 offset, EWaveSeek origin);
    qint64 Position() const { return FPosition; }

    qint64 FilledSize() const { return GetFilledSize(); }
    qint64 Size() const { return GetSize(); }

protected:
    // Raw sample data at the current position; the base moves nothing.
    virtual Result<qint64> ReadWave(void*, qint64) { return qint64(0); }
    virtual Result<qint64> WriteWave(const void*, qint64) { return qint64(0); }

    qint64 FPosition { 0 };
};

// Keeps the format block.
class TCustomWaveStream2 : public TCustomWaveStream {
public:
    QByteArray GetFormat() const override { return FFormat; }
    int GetFormatSize() const override { return int(FFormat.size()); }
    // A new block of that size, zero-filled where it grows; 0 frees it.
    void SetFormatSize(int size);
    void SetFormat(const QByteArray& block) { FFormat = block; }
    // The fields of the block; zeros where it is too short.
    TWaveFormatEx Format() const;

protected:
    QByteArray FFormat;
};

class TWaveStream : public TCustomWaveStream2 {
public:
    // Keeps the stream (not owned) and its position, where the RIFF header starts.
    explicit TWaveStream(QIODevice* stream);

    // Read: finds the format and data chunks. Write: needs the format set first; writes the
    // RIFF header, the format and an empty data chunk, and every Write then extends the data
    // and its sizes in the header.
    Result<bool> Open(EWaveOpen mode);
    bool Opened() const { return FOpened; }
    qint64 DataPosition() const { return FDataPosition; }
    qint64 DataSize() const { return FSize; }
    qint64 GetSize() const override { return FOpened ? FSize : 0; }

    // Rescales 16-bit samples in place so that the peak becomes +-32536, quieter samples getting
    // less of the gain; nothing for silence or no data.
    Result<bool> Normalize();

    std::function<void(const void* buffer, qint64 count)> OnWriteWave;

protected:
    Result<qint64> ReadWave(void* buffer, qint64 count) override;
    Result<qint64> WriteWave(const void* buffer, qint64 count) override;

private:
    Result<bool> openForReading();
    Result<bool> openForWriting();
    bool patchSizes();

    QIODevice* FStream { nullptr };
    qint64 FOriPosition { 0 };
    bool FOpened { false };
    bool FReadMode { false };
    qint64 FDataPosition { 0 };
    qint64 FSize { 0 };
    qint64 FDataHeaderPosition { 0 };
};
