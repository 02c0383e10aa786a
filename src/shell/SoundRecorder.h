#pragma once
// Records the learner's voice from the default capture device into a stream as a 16-bit PCM
// wave file, measures the peak level of every recorded buffer and stops by itself on silence.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

class QIODevice;
class TSoundCapture;

class TBassRecorder : public QObject {
public:
    // The 44-byte header at the start of a recording.
    struct WAVHDR {
        std::uint32_t len { 36 };           // total size - 8 once stopped
        std::uint16_t wNumChannels { 0 };
        std::uint32_t dwSampleRate { 0 };
        std::uint32_t dwBytesPerSec { 0 };
        std::uint16_t wBlockAlign { 0 };
        std::uint16_t wBitsPerSample { 0 };
        std::uint32_t dwDataLen { 0 };      // total size - 44 once stopped
    };
    static constexpr int WaveHeaderSize = 44;

    explicit TBassRecorder(QObject* owner = nullptr);
    ~TBassRecorder() override;

    // Whether a capture device answered; asked again by every new recorder while it has not.
    static bool RecordingAvailable();
    static void InitRecordingDevice();

    bool Recording() const { return FRecording; }
    bool Testing() const { return FTesting; }
    // The peak of the last measured buffer, as a fraction of 32536.
    double PeakLevel() const { return FPeakRecord; }
    const WAVHDR& WaveHdr() const { return FWaveHdr; }

    // Writes the header at position 0 of stream (not owned), then every recorded buffer behind it.
    // Recording is 16-bit; false for other sample sizes, when recording is unavailable, the
    // stream is missing or the header cannot be written.
    bool StartRecording(QIODevice* stream, int samplesPerSec, int bitsPerSample, int channels);
    // Measures the level without writing anything.
    bool TestRecorder(int samplesPerSec, int bitsPerSample, int channels);
    void StopTesting();
    // Ends the capture before the header gets its sizes, so no buffer lands after it; the stream
    // is left at 0. False when a buffer or the sizes could not be written.
    bool StopRecording(bool notify);

    std::function<void(TBassRecorder* sender)> OnPeakChanged;
    std::function<void(TBassRecorder* sender)> OnLongSilent;
    std::function<void(TBassRecorder* sender)> OnStop;
    std::function<void(TBassRecorder* sender, bool show)> OnSilentWarning;

private:
    bool startCapture(int samplesPerSec, int channels);
    void WriteWave(std::span<const std::int16_t> samples);
    void PeakMeasured(int session, double peak);

    bool FRecording { false };
    bool FTesting { false };
    WAVHDR FWaveHdr;
    std::unique_ptr<TSoundCapture> FCapture;
    int FChannels { 0 };
    int FSamplePerSec { 0 };
    int FBitsPerSample { 0 };
    double FPeakRecord { 0 };
    int FPreviousPeak { 0 };
    bool FSilent { true };
    int FSilentCount { 0 };
    // Each start opens a session; peaks of an older one that arrive late are dropped.
    int FSession { 0 };

    // Shared with the audio thread.
    std::mutex FStreamLock;
    QIODevice* WaveStream { nullptr };
    bool FWriteFailed { false };
};

// The peak of 16-bit samples as a fraction of 32536, so that full scale gives slightly more than 1.
double MeasurePeak(std::span<const std::int16_t> samples);
