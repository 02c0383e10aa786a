// Opens arbitrary bytes as a wave through TWaveStream, reads the data in odd-sized pieces, seeks
// around it and normalises it; then hands the same bytes to the sound layer, which checks the
// wave's layout before libsndfile or mpg123 decodes it. Nothing may crash, hang, read out of
// bounds or allocate a size that the data cannot hold.
#include "platform/audio/SoundDecoder.h"
#include "shell/WaveStream.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadWrite);
        TWaveStream wave(&buffer);
        if (wave.Open(EWaveOpen::Read)) {
            if (wave.DataSize() < 0 || wave.DataPosition() + wave.DataSize() > qint64(size))
                std::abort();
            char piece[333];
            while (true) {
                auto got = wave.Read(piece, sizeof piece);
                if (!got || *got == 0)
                    break;
            }
            wave.Seek(-7, EWaveSeek::End);
            wave.Seek(1 << 30, EWaveSeek::Current);
            // Damaged samples may refuse to normalise; what matters here is that the file never grows.
            (void)wave.Normalize();
            if (copy.size() != bytes.size())
                std::abort(); // normalising rewrites samples, it never grows the file
        }
    }
    auto opened = OpenSoundDecoder(MemorySoundSource(bytes));
    if (opened) {
        const auto decoder = std::move(opened).value();
        std::vector<std::int16_t> pcm(std::size_t(1024 * decoder->Channels()));
        // Bounded: a damaged header may claim more frames than the data holds.
        for (int rounds = 0; rounds < 4096 && decoder->Read(pcm.data(), 1024) > 0; ++rounds) {
        }
        decoder->Seek(decoder->Frames() / 2);
        decoder->Read(pcm.data(), 1024);
    } else if (opened.error().Code == TReadError::None || opened.error().Text.isEmpty()) {
        std::abort();
    }
    return 0;
}
