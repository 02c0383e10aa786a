/*
 * Decodes sound data that libsndfile accepts into interleaved 16-bit samples. libsndfile does its
 * input through a table of callbacks that act on the decoder's own cursor, starting with the open
 * call itself. Open must have succeeded before Read or Seek, since it sets the handle and the
 * format.
 */
#include "platform/audio/SoundDecoder_p.h"

#include <sndfile.h>

#include <cstdio>
#include <optional>

namespace {

class TSndFileDecoder final : public TSoundDecoder {
public:
    explicit TSndFileDecoder(std::unique_ptr<TSoundSource> source) : FCursor(std::move(source)) { }
    ~TSndFileDecoder() override
    {
        if (FFile)
            sf_close(FFile);
    }

    // Nothing when libsndfile takes the data for one sound, else why not.
    [[nodiscard]] std::optional<TError> Open()
    {
        SF_INFO info {};
        FFile = sf_open_virtual(&IO, SFM_READ, &info, &FCursor);
        if (!FFile)
            return TError { TReadError::BadHeader, 0, QString::fromLocal8Bit(sf_strerror(nullptr)) };
        // Zero frames pass here, so a sound may be empty. On refusal the open file is left to the
        // destructor.
        if (info.channels < 1 || info.channels > MaxSoundChannels || info.samplerate < MinSoundRate
            || info.samplerate > MaxSoundRate || info.frames < 0 || info.frames > MaxSoundFrames)
            return TError { TReadError::BadHeader, 0, QStringLiteral("The sound's format is out of range") };
        // Float data is scaled to the 16-bit range rather than clipped at +-1.
        sf_command(FFile, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
        FRate = info.samplerate;
        FChannels = info.channels;
        FFrames = info.frames;
        return std::nullopt;
    }

    qint64 Read(std::int16_t* out, qint64 frames) override
    {
        const sf_count_t got = sf_readf_short(FFile, out, frames);
        // Zero frames can mean the end or an error; only sf_error tells them apart. Frames, not
        // samples, are counted: 100 stereo frames fill 200 values of out.
        if (got == 0 && sf_error(FFile) != SF_ERR_NO_ERROR)
            return -1;
        return got;
    }

    bool Seek(qint64 frame) override
    {
        if (frame < 0 || frame > FFrames)
            return false;
        return sf_seek(FFile, frame, SEEK_SET) == frame;
    }

private:
    static sf_count_t getLength(void* user) { return static_cast<TSoundCursor*>(user)->Size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user)
    {
        auto* c = static_cast<TSoundCursor*>(user);
        const qint64 at = c->Seek(offset, whence);
        return at < 0 ? -1 : at;
    }
    // This callback can only report a byte count, so a failed read looks like the end of the data.
    static sf_count_t read(void* data, sf_count_t n, void* user)
    {
        const qint64 got = static_cast<TSoundCursor*>(user)->Read(data, n);
        return got < 0 ? 0 : got;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return static_cast<TSoundCursor*>(user)->Tell(); }

    // The order is that of SF_VIRTUAL_IO's fields. The table holds no state, so decoders share it
    // and the user pointer picks the cursor.
    static inline SF_VIRTUAL_IO IO { getLength, seek, read, write, tell };

    TSoundCursor FCursor;
    SNDFILE* FFile { nullptr };
};

} // namespace

Result<std::unique_ptr<TSoundDecoder>> OpenSndFileDecoder(std::unique_ptr<TSoundSource> source)
{
    auto decoder = std::make_unique<TSndFileDecoder>(std::move(source));
    if (auto error = decoder->Open())
        return *std::move(error);
    return std::unique_ptr<TSoundDecoder>(std::move(decoder));
}
