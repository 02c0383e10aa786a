/*
 * Decodes MP3 data from a sound source with mpg123 into interleaved 16-bit samples.
 * OpenMpg123Decoder builds the decoder and runs its Open, which fixes the rate, channel count and
 * length; Read and Seek rely on those and must not be used before. mpg123 pulls its input through
 * the static read and seek callbacks, which act on the cursor held by the decoder. Lengths and
 * positions are counted in frames, one sample for each channel.
 */
#include "platform/audio/SoundDecoder_p.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>
#include <optional>

namespace {

void initLibrary()
{
    // Required once by mpg123 before 1.27; harmless after.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

class TMpg123Decoder final : public TSoundDecoder {
public:
    explicit TMpg123Decoder(std::unique_ptr<TSoundSource> source) : FCursor(std::move(source)) { }
    ~TMpg123Decoder() override
    {
        // Open can fail before or after the handle exists. The handle is closed here while
        // FCursor, which it points to, is still alive, as members go after the destructor's body.
        if (FHandle) {
            mpg123_close(FHandle);
            mpg123_delete(FHandle);
        }
    }

    // Nothing when the stream opens as one sound, else why not.
    [[nodiscard]] std::optional<TError> Open()
    {
        const auto fail = [](TReadError code, const char* why) {
            return TError { code, 0, QString::fromLatin1(why) };
        };
        initLibrary();
        int rc = MPG123_OK;
        FHandle = mpg123_new(nullptr, &rc);
        if (!FHandle)
            return fail(TReadError::Io, "The MP3 decoder cannot be created");
        // Quiet: damaged input is reported through the result, not on stderr. Gapless trims the
        // encoder's delay and padding, so the length is that of the sound that was encoded.
        mpg123_param(FHandle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        // Clears the accepted formats, then allows 16-bit output alone at each rate mpg123 knows;
        // Read counts on two bytes a sample.
        mpg123_format_none(FHandle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(FHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_replace_reader_handle(FHandle, read, seek, nullptr) != MPG123_OK
            || mpg123_open_handle(FHandle, &FCursor) != MPG123_OK)
            return fail(TReadError::Io, "The MP3 data cannot be opened");
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(FHandle, &rate, &channels, &encoding) != MPG123_OK)
            return fail(TReadError::BadMagic, "No MP3 frame found");
        // Reads the whole stream once for its exact length and a seek index.
        if (mpg123_scan(FHandle) != MPG123_OK)
            return fail(TReadError::Inconsistent, "The MP3 data cannot be scanned");
        const off_t frames = mpg123_length(FHandle);
        if (frames <= 0 || frames > MaxSoundFrames || rate < MinSoundRate || rate > MaxSoundRate || channels < 1 || channels > 2)
            return fail(TReadError::BadMagic, "No MP3 frame found");
        // Set only once in range: with 1 or 2 channels frameBytes is 2 or 4, never a zero divisor
        // in Read.
        FRate = int(rate);
        FChannels = channels;
        FFrames = frames;
        if (mpg123_seek(FHandle, 0, SEEK_SET) != 0)
            return fail(TReadError::Io, "The MP3 data cannot be positioned");
        return std::nullopt;
    }

    // Counts in bytes and answers in frames: 1000 stereo frames want 4000 bytes, and an end after
    // 3000 gives 750. After an error the frames already decoded in this call are returned; -1
    // comes only when the call got nothing.
    qint64 Read(std::int16_t* out, qint64 frames) override
    {
        const size_t want = size_t(frames) * size_t(FChannels) * sizeof(std::int16_t);
        size_t done = 0;
        unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
        while (done < want) {
            size_t got = 0;
            const int rc = mpg123_read(FHandle, bytes + done, want - done, &got);
            done += got;
            if (rc == MPG123_DONE)
                break;
            if (rc == MPG123_NEW_FORMAT) {
                // A stream that changes its format midway is not one sound; it ends here.
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(FHandle, &rate, &channels, &encoding);
                if (rate != FRate || channels != FChannels)
                    break;
                continue;
            }
            if (rc != MPG123_OK)
                return done > 0 ? qint64(done / frameBytes()) : -1;
        }
        return qint64(done / frameBytes());
    }

    // The position just past the last frame is allowed. mpg123 returns where it landed, so
    // anything but the asked frame is a failure.
    bool Seek(qint64 frame) override
    {
        if (frame < 0 || frame > FFrames)
            return false;
        return mpg123_seek(FHandle, off_t(frame), SEEK_SET) == off_t(frame);
    }

private:
    size_t frameBytes() const { return size_t(FChannels) * sizeof(std::int16_t); }

    // mpg123 takes 0 as the end of input and -1 as an error, so the two are kept apart.
    static ssize_t read(void* user, void* data, size_t n)
    {
        const qint64 got = static_cast<TSoundCursor*>(user)->Read(data, qint64(n));
        return got < 0 ? -1 : ssize_t(got);
    }
    static off_t seek(void* user, off_t offset, int whence)
    {
        const qint64 at = static_cast<TSoundCursor*>(user)->Seek(offset, whence);
        return at < 0 ? off_t(-1) : off_t(at);
    }

    TSoundCursor FCursor;
    mpg123_handle* FHandle { nullptr };
};

} // namespace

Result<std::unique_ptr<TSoundDecoder>> OpenMpg123Decoder(std::unique_ptr<TSoundSource> source)
{
    // Allocated before Open, because mpg123 keeps the address of FCursor and the decoder must not
    // move afterwards.
    auto decoder = std::make_unique<TMpg123Decoder>(std::move(source));
    if (auto error = decoder->Open())
        return *std::move(error);
    return std::unique_ptr<TSoundDecoder>(std::move(decoder));
}
