/*
 * Checks TWaveStream's reading, seeking, normalising and writing of waves, mostly over byte arrays
 * in memory and once on a real file that is cut off by kills. The expected bytes come from
 * WavePcm16, whose header is 44 bytes long: the format chunk ends at 36 and the data chunk's own
 * header fills the last 8. Most offsets in the tests build on these two numbers. A stream has to
 * be opened before it is read, written or normalised, and for writing it needs its format before
 * that.
 */
#include "shell/WaveStream.h"

#include "DemoSounds.h"
#include "foundation/ByteStream.h"
#include "platform/audio/SoundDecoder.h"
#include "KillTestSupport.h"
#include "platform/FileStream.h"

#include <QTemporaryDir>

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A 16-bit mono wave of the samples with an unknown "LIST" chunk between format and data.
QByteArray waveWithList(const std::vector<std::int16_t>& samples)
{
    // Cuts the plain wave at 36, between the format and data chunks, and puts 13 bytes there: an
    // 8-byte chunk header and the 5 bytes it announces. The length is passed explicitly because
    // the header contains zeros, which would end a C string.
    const QByteArray plain = WavePcm16(samples, 22050, 1);
    QByteArray list("LIST\x05\x00\x00\x00hello", 13);
    return plain.left(36) + list + plain.mid(36);
}

// Reads the data from its start, wherever the stream stood before, and leaves the position at the
// end. DataSize() counts bytes, so half of it is the number of samples.
std::vector<std::int16_t> samplesOf(TWaveStream& w)
{
    std::vector<std::int16_t> s(std::size_t(w.DataSize() / 2));
    w.Seek(0, EWaveSeek::Begin);
    auto got = w.Read(s.data(), w.DataSize());
    EXPECT_TRUE(got);
    return s;
}

// A wave in memory, opened for reading and writing. Buffer works directly on Bytes, so what a
// stream writes can be checked in Bytes afterwards; Bytes is declared first because Buffer takes
// its address.
struct TOpenWave {
    explicit TOpenWave(const QByteArray& bytes) : Bytes(bytes), Buffer(&Bytes)
    {
        Buffer.open(QIODevice::ReadWrite);
    }
    QByteArray Bytes;
    QBuffer Buffer;
};

} // namespace

TEST(WaveStream, ReadsTheDataChunkPastUnknownChunks)
{
    const std::vector<std::int16_t> samples { 1, -2, 3, -4, 5 };
    QByteArray bytes = QByteArray("prefix") + waveWithList(samples);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(6); // the wave starts where the stream stands
    TWaveStream w(&buffer);
    EXPECT_EQ(w.Size(), 0) << "nothing before Open";
    ASSERT_TRUE(w.Open(EWaveOpen::Read));
    EXPECT_EQ(w.DataSize(), 10);
    // An absolute position in the underlying stream: 6 bytes of prefix, 44 of header and 13 of the
    // extra chunk make 63.
    EXPECT_EQ(w.DataPosition(), 6 + 44 + 13);
    EXPECT_EQ(w.Format().nChannels, 1);
    EXPECT_EQ(w.Format().nSamplesPerSec, 22050u);
    EXPECT_EQ(w.Format().wBitsPerSample, 16);
    EXPECT_EQ(w.GetFormatSize(), 16);
    EXPECT_EQ(samplesOf(w), samples);
    // Reads stop at the end of the data.
    std::int16_t more[4] {};
    // Byte 8 of 10 is the start of the fifth sample, so of the 8 bytes asked for 2 are left, and
    // they hold the value 5.
    w.Seek(8, EWaveSeek::Begin);
    EXPECT_EQ(*w.Read(more, 8), 2);
    EXPECT_EQ(more[0], 5);
}

TEST(WaveStream, SeekStaysInsideTheData)
{
    // 50 samples of 2 bytes make 100 bytes of data, the upper bound in the cases below.
    TOpenWave f(WavePcm16(std::vector<std::int16_t>(50, 7), 22050, 1));
    TWaveStream w(&f.Buffer);
    ASSERT_TRUE(w.Open(EWaveOpen::Read));
    struct Case {
        const char* name;
        qint64 offset;
        EWaveSeek origin;
        qint64 expected;
    } cases[] = {
        { "beyond the end", 500, EWaveSeek::Begin, 100 },
        { "negative", -5, EWaveSeek::Begin, 0 },
        { "from the end", -10, EWaveSeek::End, 90 },
        { "from here", 4, EWaveSeek::Current, 94 },
        { "from here past the end", 40, EWaveSeek::Current, 100 },
    };
    // The cases share one stream and their order matters: "from here" starts at the 90 left by the
    // case before and reaches 94, and the next one would reach 134 and stops at 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(w.Seek(c.offset, c.origin), c.expected);
        EXPECT_EQ(w.Position(), c.expected);
    }
}

TEST(WaveStream, ErrorsCarryTheirMessages)
{
    TOpenWave good(WavePcm16(std::vector<std::int16_t> { 1, 2 }, 22050, 1));
    TWaveStream notOpened(&good.Buffer);
    char byte = 0;
    EXPECT_EQ(notOpened.Read(&byte, 1).error().Text, WaveStreamNotOpened);
    EXPECT_EQ(notOpened.Write(&byte, 1).error().Text, WaveStreamNotOpened);
    EXPECT_EQ(notOpened.Normalize().error().Text, WaveStreamNotOpened);
    // The same object goes on from here, so the refused calls above must not have spoiled it for a
    // first Open.
    ASSERT_TRUE(notOpened.Open(EWaveOpen::Read));
    EXPECT_EQ(notOpened.Open(EWaveOpen::Read).error().Text, WaveStreamAlreadyOpened);

    QByteArray hugeFormat = WavePcm16(std::vector<std::int16_t> { 1, 2 }, 22050, 1);
    // Offset 16 holds the format chunk's size, after 12 bytes of RIFF header and the 4 of the
    // chunk's name. The file is 48 bytes long, so a size near 2 GiB has to be refused rather than
    // believed.
    StoreU32(reinterpret_cast<std::uint8_t*>(hugeFormat.data()) + 16, 0x7FFFFFF0);
    struct Case {
        const char* name;
        QByteArray bytes;
    } invalid[] = {
        { "not RIFF", QByteArray("RIFX\x04\x00\x00\x00WAVE", 12) },
        { "not WAVE", QByteArray("RIFF\x04\x00\x00\x00AVI ", 12) },
        { "too short", QByteArray("RIFF", 4) },
        { "format chunk larger than the file", hugeFormat },
    };
    for (const Case& c : invalid) {
        SCOPED_TRACE(c.name);
        TOpenWave f(c.bytes);
        TWaveStream w(&f.Buffer);
        EXPECT_EQ(w.Open(EWaveOpen::Read).error().Text, WaveStreamInvalid);
    }
}

TEST(WaveStream, DataIsLimitedToWhatTheFileHolds)
{
    // No data chunk: size 0, and nothing to normalise.
    TOpenWave none(WavePcm16(std::vector<std::int16_t> {}, 22050, 1).left(36));
    TWaveStream w(&none.Buffer);
    ASSERT_TRUE(w.Open(EWaveOpen::Read));
    EXPECT_EQ(w.DataSize(), 0);
    EXPECT_TRUE(w.Normalize());
    EXPECT_EQ(none.Bytes.size(), 36);

    // A data chunk that says more than the file has: only what is there.
    QByteArray cut = WavePcm16(std::vector<std::int16_t>(100, 3), 22050, 1);
    // The header still announces 200 bytes of data, but 60 are left behind it.
    cut.truncate(44 + 60);
    TOpenWave f(cut);
    TWaveStream c(&f.Buffer);
    ASSERT_TRUE(c.Open(EWaveOpen::Read));
    EXPECT_EQ(c.DataSize(), 60);

    // A chunk that runs past the end is the last; the buffer under it does not grow.
    QByteArray longList = WavePcm16(std::vector<std::int16_t>(10, 3), 22050, 1).left(36) + QByteArray("LIST\xff\xff\x00\x00", 8);
    TOpenWave l(longList);
    TWaveStream lw(&l.Buffer);
    ASSERT_TRUE(lw.Open(EWaveOpen::Read));
    EXPECT_EQ(lw.DataSize(), 0);
    // 36 bytes and the 8 of the chunk's header. Had the reader moved to the announced end by
    // extending the buffer, it would be longer.
    EXPECT_EQ(l.Bytes.size(), 44);

    // Writes in read mode never pass the data chunk.
    TOpenWave g(WavePcm16(std::vector<std::int16_t> { 1, 2, 3 }, 22050, 1) + QByteArray("tail"));
    TWaveStream r(&g.Buffer);
    ASSERT_TRUE(r.Open(EWaveOpen::Read));
    r.Seek(4, EWaveSeek::Begin);
    const std::int16_t two[2] { 9, 9 };
    // The data is 6 bytes long and the position is 4, so 2 of the 4 bytes are taken and the third
    // sample becomes 9.
    EXPECT_EQ(*r.Write(two, 4), 2);
    EXPECT_TRUE(g.Bytes.endsWith("tail"));
    EXPECT_EQ(samplesOf(r), (std::vector<std::int16_t> { 1, 2, 9 }));
}

// The loudest sample goes to 32536 and the others gain in proportion to their own level: x grows
// by x * (gain - 1) * |x| / peak. With peak 16268 the gain is 2, so 8134 grows by half to 12201.
// With peak 30000 it is about 1.0845, and 20000 becomes 21127. Silence has peak 0 and has to come
// back unchanged.
TEST(WaveStream, NormalizeLiftsThePeakAndQuieterSamplesLess)
{
    struct Case {
        const char* name;
        std::vector<std::int16_t> in, out;
    } cases[] = {
        { "peak 16268", { 16268, 8134, 0, -16268, -8134 }, { 32536, 12201, 0, -32536, -12201 } },
        { "negative peak louder", { 20000, -30000, 0, 15000 }, { 21127, -32536, 0, 15634 } },
        { "already at the peak", { 32536, -100 }, { 32536, -100 } },
        { "silence", { 0, 0, 0 }, { 0, 0, 0 } },
        { "full scale stays in range", { 32767, -32768 }, { 32535, -32536 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOpenWave f(WavePcm16(c.in, 22050, 1));
        TWaveStream w(&f.Buffer);
        ASSERT_TRUE(w.Open(EWaveOpen::Read));
        ASSERT_TRUE(w.Normalize());
        EXPECT_EQ(samplesOf(w), c.out);
    }
}

TEST(WaveStream, WritingKeepsTheHeaderInStepWithTheData)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TWaveStream w(&buffer);
    // The 16 bytes at 20 are the body of the format chunk, behind the RIFF header of 12 and the
    // chunk's header of 8.
    QByteArray format = WavePcm16(std::vector<std::int16_t> {}, 22050, 1).mid(20, 16);
    w.SetFormat(format);
    qint64 heard = 0;
    w.OnWriteWave = [&](const void*, qint64 count) { heard += count; };
    ASSERT_TRUE(w.Open(EWaveOpen::Write));
    const auto tone = ToneSamples(0.05, 440, 22050, 1, 0.5);
    ASSERT_EQ(*w.Write(tone.data(), qint64(tone.size()) * 2), qint64(tone.size()) * 2);
    EXPECT_EQ(heard, qint64(tone.size()) * 2);
    // Compared while the stream is still open, so the sizes in the header must be right after the
    // write itself and not after some closing step.
    EXPECT_EQ(bytes, WavePcm16(tone, 22050, 1));

    // The buffer already holds a complete wave at this point, yet its format is not taken over:
    // the new stream needs a SetFormat of its own.
    TWaveStream none(&buffer);
    EXPECT_EQ(none.Open(EWaveOpen::Write).error().Text, WaveStreamInvalid) << "no format to write";
}

TEST(WaveStream, AKillBeforeAnyWriteLeavesAWaveOfWhatWasConfirmed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rec.wav"));
    const auto tone = ToneSamples(0.02, 440, 22050, 1, 0.5);
    const QByteArray all(reinterpret_cast<const char*>(tone.data()), qsizetype(tone.size()) * 2);
    constexpr qint64 kPiece = 100;
    int stopAt = 0;
    WalkKills([&] { QFile::remove(file); },
        [&](const TConfirm&) {
            TFileStream f(file, EFileOpen::Create, EFileShare::Exclusive);
            TWaveStream w(&f);
            w.SetFormat(WavePcm16(std::vector<std::int16_t> {}, 22050, 1).mid(20, 16));
            // _exit ends the process at once, without running destructors, so a failed run does
            // not write anything more to the file.
            if (!f.isOpen() || !w.Open(EWaveOpen::Write))
                _exit(1);
            for (qsizetype at = 0; at < all.size(); at += kPiece)
                if (!w.Write(all.constData() + at, std::min(kPiece, all.size() - at)))
                    _exit(1);
        },
        [&](const TKillRun&) {
            const auto data = WaveDataOf(file);
            // Step 1 is the header; a kill before it leaves an empty file.
            if (++stopAt == 1) {
                EXPECT_FALSE(data);
                return;
            }
            ASSERT_TRUE(data);
            // Each piece is its data and then the two sizes: three steps, confirmed after the third.
            const qint64 confirmed = (stopAt - 2) / 3;
            // The last piece may be shorter than the others, hence the limit. More than the
            // confirmed bytes may be there, as long as they are a true beginning of the tone.
            EXPECT_GE(data->size(), std::min(confirmed * kPiece, all.size()));
            EXPECT_EQ(*data, all.left(data->size()));
        },
        100);
    const auto data = WaveDataOf(file);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, all);
}
