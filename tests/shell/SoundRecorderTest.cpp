#include "shell/SoundRecorder.h"

#include "DemoSounds.h"
#include "foundation/ByteStream.h"
#include "platform/audio/SoundTestSupport.h"
#include "shell/WaveStream.h"
#include "KillTestSupport.h"
#include "platform/FileStream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int kRate = 22050;
constexpr int kBuffer = kRate / 10; // samples of one recorded buffer

// Samples of a steady level: +-amplitude, alternating.
std::vector<std::int16_t> level(int buffers, int amplitude)
{
    std::vector<std::int16_t> s(std::size_t(buffers * kBuffer));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(i % 2 ? -amplitude : amplitude);
    return s;
}

std::vector<std::int16_t> operator+(std::vector<std::int16_t> a, const std::vector<std::int16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr int kHiss = 651;   // 2 % of 32536
constexpr int kVoice = 16268; // 50 %

// Runs the event loop until the recorder is idle again, or ten seconds pass.
bool waitUntilIdle(const TBassRecorder& r)
{
    QElapsedTimer t;
    t.start();
    while (r.Recording() || r.Testing()) {
        if (t.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Peaks still queued belong to the recording that ended and must change nothing.
    QCoreApplication::processEvents();
    return true;
}

struct TEvents {
    explicit TEvents(TBassRecorder& r)
    {
        r.OnPeakChanged = [this](TBassRecorder* s) { Peaks.push_back(s->PeakLevel()); };
        r.OnStop = [this](TBassRecorder*) { ++Stops; };
        r.OnLongSilent = [this](TBassRecorder*) { ++LongSilences; };
        r.OnSilentWarning = [this](TBassRecorder*, bool show) { Warnings.push_back(show); };
    }
    std::vector<double> Peaks;
    int Stops { 0 };
    int LongSilences { 0 };
    std::vector<bool> Warnings;
};

} // namespace

TEST(SoundRecorder, StoppedRecordingHasAWholeWaveHeader)
{
    // A buffer every 20 ms leaves the GUI thread a third of a second before the silence after the
    // voice could end the recording.
    TDiskSoundEngine engine(EOutput::Held, 20);
    ASSERT_EQ(engine.Result, 0);
    // A voice that grows louder every buffer, so the silence detector cannot end the recording
    // before the test stops it, however late the peaks reach the GUI thread.
    std::vector<std::int16_t> voice;
    for (int b = 0; b < 14; ++b)
        voice = voice + level(1, 32536 * (10 + 6 * b) / 100);
    engine.SetInput(voice);
    TBassRecorder recorder;
    ASSERT_TRUE(TBassRecorder::RecordingAvailable());
    TEvents events(recorder);
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    ASSERT_TRUE(recorder.StartRecording(&file, kRate, 16, 1));
    EXPECT_TRUE(recorder.Recording());
    EXPECT_EQ(recorder.WaveHdr().dwBytesPerSec, 44100u);
    EXPECT_EQ(recorder.WaveHdr().wBlockAlign, 2);
    // The first peak is taken; the rest wait on the GUI thread until the stop has made them stale,
    // so the silence after the voice cannot stop the recording first however late this thread runs.
    while (events.Peaks.empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (file.size() < 44 + qint64(voice.size()) * 2)
        QThread::msleep(2);
    ASSERT_TRUE(recorder.StopRecording(true));
    EXPECT_EQ(events.Stops, 1);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(file.pos(), 0);
    const qint64 size = file.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(file.size(), size) << "nothing is written after the stop";

    const QByteArray bytes = file.data();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(LoadU32(p + 4), std::uint32_t(size - 8));
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(LoadU32(p + 16), 16u);
    EXPECT_EQ(LoadU16(p + 20), 1);
    EXPECT_EQ(LoadU16(p + 22), 1);
    EXPECT_EQ(LoadU32(p + 24), 22050u);
    EXPECT_EQ(LoadU32(p + 28), 44100u);
    EXPECT_EQ(LoadU16(p + 32), 2);
    EXPECT_EQ(LoadU16(p + 34), 16);
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(LoadU32(p + 40), std::uint32_t(size - 44));
    EXPECT_EQ((size - 44) % (kBuffer * 2), 0) << "whole buffers only";
    EXPECT_EQ(bytes.mid(44, qsizetype(voice.size()) * 2),
        QByteArray(reinterpret_cast<const char*>(voice.data()), qsizetype(voice.size()) * 2));

    // The speaking screens read it back as a wave.
    TWaveStream wave(&file);
    ASSERT_TRUE(wave.Open(EWaveOpen::Read));
    EXPECT_EQ(wave.DataSize(), size - 44);
    ASSERT_FALSE(events.Peaks.empty());
    EXPECT_NEAR(events.Peaks.front(), 0.10, 0.01);
}

TEST(SoundRecorder, SilenceDetectorStartsAfreshForEachRecording)
{
    TDiskSoundEngine engine(EOutput::Held, 1);
    ASSERT_EQ(engine.Result, 0);
    TBassRecorder recorder;
    QBuffer file;
    file.open(QIODevice::ReadWrite);

    // Nothing but hiss: the recorder waits for a voice, then gives up after 100 quiet buffers.
    {
        engine.SetInput(level(130, kHiss));
        TEvents events(recorder);
        ASSERT_TRUE(recorder.StartRecording(&file, kRate, 16, 1));
        ASSERT_TRUE(waitUntilIdle(recorder));
        EXPECT_EQ(events.LongSilences, 1);
        EXPECT_EQ(events.Warnings, std::vector<bool> { true });
        EXPECT_EQ(events.Stops, 0) << "a long silence stops without OnStop";
        EXPECT_EQ(events.Peaks.size(), 101u);
        EXPECT_NEAR(recorder.PeakLevel(), 0.02, 0.0001);
    }
    // Hiss, a voice, and the voice holding steady: the speaker has finished after 17 buffers
    // that did not rise. The last recording's long silence does not carry over.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine.SetInput(level(3, kHiss) + level(40, kVoice));
        TEvents events(recorder);
        ASSERT_TRUE(recorder.StartRecording(&file, kRate, 16, 1));
        ASSERT_TRUE(waitUntilIdle(recorder));
        EXPECT_EQ(events.LongSilences, 0);
        EXPECT_EQ(events.Stops, 1);
        EXPECT_EQ(events.Peaks.size(), 3u + 1u + 17u);
    }
}

TEST(SoundRecorder, TestingMeasuresWithoutWriting)
{
    TDiskSoundEngine engine(EOutput::Held, 1);
    ASSERT_EQ(engine.Result, 0);
    engine.SetInput(level(300, kHiss));
    TBassRecorder recorder;
    TEvents events(recorder);
    ASSERT_TRUE(recorder.TestRecorder(kRate, 16, 1));
    EXPECT_TRUE(recorder.Testing());
    EXPECT_FALSE(recorder.Recording());
    while (events.Peaks.size() < 120)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(recorder.Testing()) << "testing never stops by itself";
    recorder.StopTesting();
    EXPECT_FALSE(recorder.Testing());
    EXPECT_EQ(events.LongSilences, 0);
    EXPECT_EQ(events.Stops, 0);
}

TEST(SoundRecorder, FailuresReachTheCaller)
{
    {
        ASSERT_FALSE(TSoundEngine::Started());
        TBassRecorder recorder;
        QBuffer file;
        file.open(QIODevice::ReadWrite);
        EXPECT_FALSE(TBassRecorder::RecordingAvailable());
        EXPECT_FALSE(recorder.StartRecording(&file, kRate, 16, 1));
        EXPECT_FALSE(recorder.TestRecorder(kRate, 16, 1));
        EXPECT_EQ(file.size(), 0) << "the stream stays untouched";
    }
    TDiskSoundEngine engine(EOutput::Held, 1);
    engine.SetInput(level(50, kVoice));
    TBassRecorder recorder;
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    EXPECT_FALSE(recorder.StartRecording(nullptr, kRate, 16, 1));
    EXPECT_FALSE(recorder.StartRecording(&file, kRate, 8, 1)) << "the capture records 16-bit samples only";
    EXPECT_FALSE(recorder.Recording());

    // A stream that fills up: the failure shows at the stop.
    class TFull : public QBuffer {
    protected:
        qint64 writeData(const char* data, qint64 n) override
        {
            return size() + n > 44 + 3 * kBuffer * 2 ? -1 : QBuffer::writeData(data, n);
        }
    } full;
    full.open(QIODevice::ReadWrite);
    ASSERT_TRUE(recorder.StartRecording(&full, kRate, 16, 1));
    TEvents events(recorder);
    while (events.Peaks.size() < 6)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(recorder.StopRecording(false));
    EXPECT_FALSE(recorder.Recording());

    class TNoRoom : public QBuffer {
    protected:
        qint64 writeData(const char*, qint64) override { return -1; }
    } noRoom;
    noRoom.open(QIODevice::ReadWrite);
    EXPECT_FALSE(recorder.StartRecording(&noRoom, kRate, 16, 1)) << "the header cannot be written";
    EXPECT_FALSE(recorder.Recording());
}

TEST(SoundRecorder, AKillBeforeAnyWriteLeavesAWaveThatOpens)
{
    // The child starts its own engine; this one only lends the disk driver's files.
    TDiskSoundEngine engine(EOutput::Held, 1);
    StopSoundEngine();
    const auto voice = ToneSamples(0.5, 300, kRate, 1, 0.5);
    engine.SetInput(voice);
    const QByteArray voiceBytes(reinterpret_cast<const char*>(voice.data()), qsizetype(voice.size()) * 2);
    const QString file = engine.Path(QStringLiteral("rec.wav"));
    int stopAt = 0;
    WalkKills([&] { QFile::remove(file); },
        [&](const TConfirm&) {
            if (StartSoundEngine() != 0)
                _exit(1);
            TFileStream f(file, EFileOpen::Create, EFileShare::Exclusive);
            TBassRecorder recorder;
            if (!recorder.StartRecording(&f, kRate, 16, 1))
                _exit(1);
            while (f.size() < 44 + voiceBytes.size())
                QThread::msleep(1);
            if (!recorder.StopRecording(false))
                _exit(1);
        },
        [&](const TKillRun&) {
            const auto data = WaveDataOf(file);
            if (++stopAt == 1) {
                EXPECT_FALSE(data) << "killed before the header";
                return;
            }
            ASSERT_TRUE(data);
            EXPECT_EQ(data->left(voiceBytes.size()), voiceBytes.left(data->size()));
        },
        200);
    // A slow stop may keep a little of what the input gives after the voice.
    const auto data = WaveDataOf(file);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->left(voiceBytes.size()), voiceBytes);
}
