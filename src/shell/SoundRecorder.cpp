#include "shell/SoundRecorder.h"

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "platform/Rounding.h"
#include "platform/audio/SoundCapture.h"
#include "platform/audio/SoundEngine.h"

#include <QIODevice>
#include <QMetaObject>

#include <algorithm>
#include <cstdlib>

// Recording header (little-endian), as in TBassRecorder::WAVHDR:
//   offset size field
//   0      4    "RIFF"
//   4      4    len: 36 when written, total size - 8 once stopped
//   8      8    "WAVEfmt "
//   16     4    16
//   20     2    1 (PCM)
//   22     2    channels
//   24     4    samples per second
//   28     4    bytes per second
//   32     2    block align
//   34     2    bits per sample
//   36     4    "data"
//   40     4    dwDataLen: 0 when written, total size - 44 once stopped

namespace {

bool gRecordingAvailable = false;

// Silence detector: points of level (percent) a buffer must rise by to count as voice, and the
// quiet buffers (about a tenth of a second each) after which it gives up.
constexpr int kVoiceStartRise = 5;
constexpr int kSpeakingRise = 3;
constexpr int kLongSilenceBuffers = 100;
constexpr int kEndOfSpeechBuffers = 16;

QByteArray headerBytes(const TBassRecorder::WAVHDR& h)
{
    TByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(h.len);
    w.bytes("WAVEfmt ", 8);
    w.u32(16);
    w.u16(1);
    w.u16(h.wNumChannels);
    w.u32(h.dwSampleRate);
    w.u32(h.dwBytesPerSec);
    w.u16(h.wBlockAlign);
    w.u16(h.wBitsPerSample);
    w.bytes("data", 4);
    w.u32(h.dwDataLen);
    return w.take();
}

bool writeU32At(QIODevice& stream, qint64 at, std::uint32_t v)
{
    std::uint8_t b[4];
    StoreU32(b, v);
    return stream.seek(at) && WriteExact(stream, reinterpret_cast<const char*>(b), 4);
}

} // namespace

double MeasurePeak(std::span<const std::int16_t> samples)
{
    int peak = 0;
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak / 32536.0;
}

TBassRecorder::TBassRecorder(QObject* owner)
    : QObject(owner)
    , FCapture(std::make_unique<TSoundCapture>())
{
    if (!gRecordingAvailable)
        InitRecordingDevice();
}

TBassRecorder::~TBassRecorder()
{
    {
        std::lock_guard lock(FStreamLock);
        WaveStream = nullptr;
    }
    FCapture->Stop();
}

bool TBassRecorder::RecordingAvailable() { return gRecordingAvailable && TSoundEngine::Started(); }

void TBassRecorder::InitRecordingDevice()
{
    if (TSoundEngine::Started())
        gRecordingAvailable = TSoundCapture::DeviceAvailable();
}

bool TBassRecorder::startCapture(int samplesPerSec, int channels)
{
    // A new recording starts the detector afresh, whatever the last one ended in.
    FSilent = true;
    FSilentCount = 0;
    FPreviousPeak = 0;
    FPeakRecord = 0;
    // The capture thread starts after this, so it sees the new session.
    ++FSession;
    return FCapture->Start(samplesPerSec, channels, [this](std::span<const std::int16_t> s) { WriteWave(s); });
}

bool TBassRecorder::StartRecording(QIODevice* stream, int samplesPerSec, int bitsPerSample, int channels)
{
    FRecording = false;
    if (!RecordingAvailable() || FCapture->Active())
        return false;
    FTesting = false;
    FChannels = channels;
    FSamplePerSec = samplesPerSec;
    FBitsPerSample = bitsPerSample;
    FWaveHdr = WAVHDR();
    FWaveHdr.wNumChannels = std::uint16_t(channels);
    FWaveHdr.dwSampleRate = std::uint32_t(samplesPerSec);
    FWaveHdr.wBlockAlign = std::uint16_t(channels * (bitsPerSample / 8));
    FWaveHdr.dwBytesPerSec = std::uint32_t(samplesPerSec) * FWaveHdr.wBlockAlign;
    FWaveHdr.wBitsPerSample = std::uint16_t(bitsPerSample);
    // The capture always delivers 16-bit samples; a header saying otherwise would garble the file.
    if (!stream || bitsPerSample != 16)
        return false;
    const QByteArray header = headerBytes(FWaveHdr);
    if (!stream->seek(0) || !WriteExact(*stream, header.constData(), header.size()))
        return false;
    {
        std::lock_guard lock(FStreamLock);
        WaveStream = stream;
        FWriteFailed = false;
    }
    if (!startCapture(samplesPerSec, channels)) {
        std::lock_guard lock(FStreamLock);
        WaveStream = nullptr;
        return false;
    }
    FRecording = true;
    return true;
}

bool TBassRecorder::TestRecorder(int samplesPerSec, int bitsPerSample, int channels)
{
    FRecording = false;
    if (!RecordingAvailable() || FCapture->Active() || bitsPerSample != 16)
        return false;
    FTesting = true;
    {
        std::lock_guard lock(FStreamLock);
        WaveStream = nullptr;
    }
    if (!startCapture(samplesPerSec, channels)) {
        FTesting = false;
        return false;
    }
    return true;
}

void TBassRecorder::StopTesting()
{
    if (!FTesting)
        return;
    FCapture->Stop();
    ++FSession;
    FTesting = false;
    FRecording = false;
}

bool TBassRecorder::StopRecording(bool notify)
{
    // The capture thread is done once Stop returns; the header is patched after its last buffer.
    FCapture->Stop();
    ++FSession;
    bool ok = true;
    QIODevice* stream = nullptr;
    {
        std::lock_guard lock(FStreamLock);
        stream = WaveStream;
        WaveStream = nullptr;
        ok = !FWriteFailed;
    }
    if (stream && stream->size() > 4) {
        const qint64 size = stream->size();
        FWaveHdr.len = std::uint32_t(size - 8);
        FWaveHdr.dwDataLen = std::uint32_t(std::max<qint64>(size - WaveHeaderSize, 0));
        ok = writeU32At(*stream, 4, FWaveHdr.len) && writeU32At(*stream, 40, FWaveHdr.dwDataLen) && ok;
        stream->seek(0);
    }
    FRecording = false;
    if (notify && OnStop)
        OnStop(this);
    return ok;
}

// On the audio thread: the buffer goes to the stream, its peak to the GUI thread.
void TBassRecorder::WriteWave(std::span<const std::int16_t> samples)
{
    int session = 0;
    {
        std::lock_guard lock(FStreamLock);
        if (WaveStream && !FWriteFailed) {
            const auto* bytes = reinterpret_cast<const char*>(samples.data());
            if (!WaveStream->seek(WaveStream->size()) || !WriteExact(*WaveStream, bytes, qint64(samples.size_bytes())))
                FWriteFailed = true;
        }
        session = FSession;
    }
    const double peak = MeasurePeak(samples);
    QMetaObject::invokeMethod(this, [this, session, peak] { PeakMeasured(session, peak); }, Qt::QueuedConnection);
}

void TBassRecorder::PeakMeasured(int session, double peak)
{
    if (session != FSession || !(FRecording || FTesting))
        return;
    FPeakRecord = peak;
    if (OnPeakChanged)
        OnPeakChanged(this);
    const int p = RoundHalfEven(peak * 100);
    if (FSilent && FPreviousPeak > 0) {
        // Waiting for the voice.
        if (p - FPreviousPeak > kVoiceStartRise) {
            FSilent = false;
            FSilentCount = 0;
        } else if (++FSilentCount > kLongSilenceBuffers && !FTesting) {
            StopRecording(false);
            if (OnLongSilent)
                OnLongSilent(this);
            if (OnSilentWarning)
                OnSilentWarning(this, true);
        }
    } else if (p - FPreviousPeak > kSpeakingRise || FTesting) {
        FSilentCount = 0;
    } else if (++FSilentCount > kEndOfSpeechBuffers) {
        // The speaker has finished.
        FSilent = true;
        FSilentCount = 0;
        StopRecording(true);
    }
    FPreviousPeak = p;
}
