/*
 * Checks that sounds decode to the expected samples, and that damaged data gives an error instead
 * of a decoder. Sources come from memory or from a stretch of a file, and pass through decoderOf
 * to OpenSoundDecoder. decodeAll then reads the decoder to its end, so a whole sound can be
 * compared at once. Most bad inputs are made by changing a few header bytes of one good wave.
 */
#include "platform/audio/SoundDecoder.h"

#include "DemoSounds.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Read counts in frames while the vector counts in samples, hence the factor Channels() at each
// step. For stereo, 1024 frames fill 2048 samples.
std::vector<std::int16_t> decodeAll(TSoundDecoder& d)
{
    // The 4096 spare frames leave room for a decoder that gives more than Frames() announced, so
    // that this shows up as a wrong size.
    std::vector<std::int16_t> out(std::size_t(d.Frames() + 4096) * std::size_t(d.Channels()));
    qint64 done = 0;
    for (;;) {
        const qint64 got = d.Read(out.data() + done * d.Channels(), 1024);
        // Both the end (0) and a failure (negative) stop the loop; a failure shows in the tests as
        // missing samples.
        if (got <= 0)
            break;
        done += got;
    }
    out.resize(std::size_t(done * d.Channels()));
    return out;
}

// Turns a failure of either stage, making the source or opening the decoder, into a null pointer.
// The reason goes to error if the caller passed one. Ownership of the source moves on to the
// decoder.
std::unique_ptr<TSoundDecoder> decoderOf(Result<std::unique_ptr<TSoundSource>> source, TError* error = nullptr)
{
    if (!source) {
        if (error)
            *error = source.error();
        return nullptr;
    }
    auto decoder = OpenSoundDecoder(std::move(source).value());
    if (!decoder) {
        if (error)
            *error = decoder.error();
        return nullptr;
    }
    return std::move(decoder).value();
}

std::unique_ptr<TSoundDecoder> open(const QByteArray& bytes, TError* error = nullptr)
{
    return decoderOf(MemorySoundSource(bytes), error);
}

// These write little-endian numbers over existing bytes, as wave headers store them; the offset
// must leave room for the whole number.
void patch32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void patch16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }

} // namespace

TEST(SoundDecoder, WaveDecodesItsSamplesExactly)
{
    const auto mono = ToneSamples(0.5, 440, 22050, 1, 0.5);
    const auto stereo = ToneSamples(0.25, 1000, 44100, 2, 0.25);
    struct Case {
        const char* name;
        // A reference, so mono and stereo have to outlive the cases.
        const std::vector<std::int16_t>& samples;
        int rate, channels;
    } cases[] = { { "mono 22050", mono, 22050, 1 }, { "stereo 44100", stereo, 44100, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = open(WavePcm16(c.samples, c.rate, c.channels));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Rate(), c.rate);
        EXPECT_EQ(d->Channels(), c.channels);
        EXPECT_EQ(d->Frames(), qint64(c.samples.size()) / c.channels);
        EXPECT_EQ(decodeAll(*d), c.samples);
        // A seek lands on the frame asked for.
        ASSERT_TRUE(d->Seek(100));
        std::int16_t frame[2] {};
        // Room for one frame of up to two channels. The seek comes after a full decode, so it also
        // proves that reading can resume from the end.
        ASSERT_EQ(d->Read(frame, 1), 1);
        // Frame 100 starts at sample 100 in mono and at sample 200 in stereo, where the two
        // channels alternate.
        EXPECT_EQ(frame[0], c.samples[std::size_t(100 * c.channels)]);
    }
}

TEST(SoundDecoder, Mp3HasTheLengthThatWasEncoded)
{
    const auto tone = ToneSamples(2.9, 440, 44100, 1, 0.5);
    const QByteArray mp3 = EncodeMp3(tone, 44100, 1);
    ASSERT_FALSE(mp3.isEmpty());
    auto d = open(mp3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Rate(), 44100);
    EXPECT_EQ(d->Channels(), 1);
    // 2.9 s at 44100 Hz is 127890 frames. MP3 stores blocks of 1152, and 112 of them hold 129024,
    // so the encoder's padding must not be counted.
    EXPECT_EQ(d->Frames(), 127890);
    const auto pcm = decodeAll(*d);
    EXPECT_EQ(qint64(pcm.size()), d->Frames());
    // Lossy, but a tone of half scale stays near half scale.
    const auto peak = *std::max_element(pcm.begin(), pcm.end());
    EXPECT_NEAR(peak, 16384, 1500);
    ASSERT_TRUE(d->Seek(44100));
    std::int16_t s[16];
    EXPECT_EQ(d->Read(s, 16), 16);
}

TEST(SoundDecoder, DamagedDataIsRefused)
{
    const QByteArray good = WavePcm16(ToneSamples(0.1, 440, 22050, 1, 0.5), 22050, 1);
    const QByteArray mp3 = EncodeMp3(ToneSamples(0.5, 440, 22050, 1, 0.5), 22050, 1);
    // Proves the unpatched wave opens, so each refusal below comes from the change made to it.
    ASSERT_TRUE(open(good));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    // Each change works on a fresh copy of the good wave, so the cases do not add up.
    auto with = [&](const char* name, auto change) {
        QByteArray b = good;
        change(b);
        cases.push_back({ name, b });
    };
    // Offset 40 holds the size of the data chunk: 1 GiB is claimed where 4410 bytes follow.
    with("data chunk longer than the file", [](QByteArray& b) { patch32(b, 40, 1u << 30); });
    // Added to the chunk's start at 20 in 32 bits, this size would wrap round to 4 and seem to
    // fit.
    with("format chunk size past the end", [](QByteArray& b) { patch32(b, 16, 0xFFFFFFF0u); });
    with("no channels", [](QByteArray& b) { patch16(b, 22, 0); });
    with("nine channels", [](QByteArray& b) { patch16(b, 22, 9); });
    with("absurd rate", [](QByteArray& b) { patch32(b, 24, 1000000000u); });
    with("rate of 5 Hz", [](QByteArray& b) { patch32(b, 24, 5); });
    with("no block align", [](QByteArray& b) { patch16(b, 32, 0); });
    // One channel of 16 bits needs a block align of 2.
    with("block align that disagrees", [](QByteArray& b) { patch16(b, 32, 128); });
    // The block align becomes 0 to agree with 2 bits divided by 8, which leaves the sample width
    // itself to be refused.
    with("PCM of 2 bits", [](QByteArray& b) { patch16(b, 34, 2); patch16(b, 32, 0); });
    with("ADPCM", [](QByteArray& b) { patch16(b, 20, 2); });
    // The format chunk keeps its 16 bytes, which have no room for the sub-format this tag calls
    // for.
    with("extensible without its sub-format", [](QByteArray& b) { patch16(b, 20, 0xFFFE); });
    with("format chunk too short", [](QByteArray& b) { patch32(b, 16, 8); });
    with("no data chunk", [](QByteArray& b) { b.truncate(36); });
    // The data chunk still claims its full size, so the file ends too early.
    with("truncated inside the samples", [](QByteArray& b) { b.truncate(b.size() / 2); });
    with("header only", [](QByteArray& b) { b.truncate(12); });
    with("data before format", [](QByteArray& b) { std::memcpy(b.data() + 12, "data", 4); });
    cases.push_back({ "empty", QByteArray() });
    cases.push_back({ "garbage", QByteArray(5000, '\x5a') });
    cases.push_back({ "MP3 cut to its first bytes", mp3.left(40) });
    // The tag gives its own length as 10 and ten bytes follow, so it is complete but has no sound
    // after it.
    cases.push_back({ "ID3 tag and nothing else", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0a", 10) + QByteArray(10, 0) });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TError error;
        EXPECT_FALSE(open(c.bytes, &error));
        EXPECT_NE(error.Code, TReadError::None);
        EXPECT_FALSE(error.Text.isEmpty());
    }
}

TEST(SoundDecoder, StretchOfAFileIsReadInPlace)
{
    const auto tone = ToneSamples(0.2, 440, 22050, 1, 0.5);
    const QByteArray wave = WavePcm16(tone, 22050, 1);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("pack.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, '\x7f'));
    f.write(wave);
    f.write(QByteArray(300, '\x01'));
    f.close();

    // The stretch starts after 1000 filler bytes and ends before the last 300. Equal samples show
    // that neither filler was decoded.
    auto d = decoderOf(FileSoundSource(f.fileName(), 1000, wave.size()));
    ASSERT_TRUE(d);
    EXPECT_EQ(decodeAll(*d), tone);

    struct Case {
        const char* name;
        // 301 bytes beyond the wave is one more than the 300 that follow it.
        qint64 offset, length;
    } outside[] = { { "past the end", 1000, wave.size() + 301 }, { "offset beyond the file", 50000, 10 },
        { "negative offset", -1, 10 } };
    for (const Case& c : outside) {
        SCOPED_TRACE(c.name);
        const auto source = FileSoundSource(f.fileName(), c.offset, c.length);
        ASSERT_FALSE(source);
        EXPECT_EQ(source.error().Code, TReadError::Truncated);
        EXPECT_FALSE(source.error().Text.isEmpty());
    }
    const auto missing = FileSoundSource(dir.filePath(QStringLiteral("missing.wav")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().Code, TReadError::Io);
}

TEST(SoundDecoder, DemoMusicDecodes)
{
    QTemporaryDir dir;
    QStringList made;
    QString error;
    ASSERT_TRUE(WriteDemoSounds(dir.path(), made, error)) << qPrintable(error);
    ASSERT_EQ(made.size(), 1);
    auto d = decoderOf(FileSoundSource(made.front()));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Rate(), 44100);
    EXPECT_EQ(d->Channels(), 2);
    // The length is judged in seconds, within a hundredth.
    EXPECT_NEAR(double(d->Frames()) / d->Rate(), 4.0, 0.01);
    const auto pcm = decodeAll(*d);
    EXPECT_GT(*std::max_element(pcm.begin(), pcm.end()), 8000) << "a tune, not silence";
}

TEST(SoundDecoder, ChunksOtherThanFormatAndDataNeverReachTheDecoder)
{
    const auto tone = ToneSamples(0.05, 440, 22050, 1, 0.5);
    const QByteArray plain = WavePcm16(tone, 22050, 1);
    // A list before the data, and after it one whose size runs far past the end.
    const QByteArray wave = plain.left(36) + QByteArray("LIST\x04\x00\x00\x00" "abcd", 12) + plain.mid(36)
        + QByteArray("LIST\xf0\xff\xff\x7f", 8) + QByteArray(40, '\xff');
    // The first 36 bytes end with the format chunk, so the small list sits between format and
    // data. The last list claims 0x7FFFFFF0 bytes where 40 follow; it comes after the samples and
    // must not spoil them.
    auto d = open(wave);
    ASSERT_TRUE(d);
    EXPECT_EQ(decodeAll(*d), tone);
}

TEST(SoundDecoder, ExtensibleWaveOfPlainSamplesDecodes)
{
    const auto tone = ToneSamples(0.05, 440, 22050, 1, 0.5);
    const QByteArray plain = WavePcm16(tone, 22050, 1);
    QByteArray fmt = plain.mid(20, 16);
    patch16(fmt, 0, 0xFFFE);
    fmt += QByteArray("\x16\x00\x10\x00\x04\x00\x00\x00", 8); // extra size 22, 16 valid bits, centre
    fmt += QByteArray("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16); // PCM
    // The new format chunk has 16 + 8 + 16 = 40 bytes, which is the 0x28 in its header. The data
    // chunk follows unchanged from offset 36 of the plain wave.
    QByteArray wave = plain.left(12) + QByteArray("fmt \x28\x00\x00\x00", 8) + fmt + plain.mid(36);
    auto d = open(wave);
    ASSERT_TRUE(d);
    EXPECT_EQ(decodeAll(*d), tone);
}
