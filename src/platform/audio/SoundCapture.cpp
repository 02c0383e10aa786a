/*
 * Records through SDL: Start opens the default capture device and sets it running, and Stop closes
 * it. In between, SDL's audio thread calls callback with each buffer, which passes it to FProc.
 * FProc has no lock; it changes only while no device is open, and the order of steps in Start and
 * Stop keeps that.
 */
#include "platform/audio/SoundCapture.h"

#include "platform/audio/SoundEngine.h"

#include <SDL.h>

namespace {

// At 22050 Hz this gives buffers of 2205 frames; the highest rate Start accepts, 384000, gives
// 38400, which still fits 16 bits.
SDL_AudioSpec captureSpec(int rate, int channels)
{
    SDL_AudioSpec want {};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    // Buffers of a tenth of a second, the period the silence detector counts in.
    want.samples = Uint16(std::max(64, rate / 10));
    return want;
}

} // namespace

TSoundCapture::~TSoundCapture() { Stop(); }

bool TSoundCapture::DeviceAvailable()
{
    if (!TSoundEngine::Started())
        return false;
    SDL_AudioSpec want = captureSpec(22050, 1);
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 1, &want, nullptr, 0);
    if (device == 0)
        return false;
    SDL_CloseAudioDevice(device);
    return true;
}

bool TSoundCapture::Start(int rate, int channels, TBufferProc proc)
{
    Stop();
    if (!TSoundEngine::Started() || rate < 1000 || rate > 384000 || channels < 1 || channels > 2 || !proc)
        return false;
    FProc = std::move(proc);
    SDL_AudioSpec want = captureSpec(rate, channels);
    want.callback = callback;
    want.userdata = this;
    FDevice = SDL_OpenAudioDevice(nullptr, 1, &want, nullptr, 0);
    if (FDevice == 0) {
        FProc = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(FDevice, 0);
    return true;
}

void TSoundCapture::Stop()
{
    if (FDevice == 0)
        return;
    // SDL joins the device's thread here: the callback has returned and will not run again.
    SDL_CloseAudioDevice(FDevice);
    FDevice = 0;
    FProc = nullptr;
}

void TSoundCapture::callback(void* user, std::uint8_t* stream, int len)
{
    auto* self = static_cast<TSoundCapture*>(user);
    // len is in bytes: 8820 make 4410 samples, or 2205 stereo frames. The span is SDL's buffer and
    // holds only during the call.
    self->FProc(std::span<const std::int16_t>(reinterpret_cast<const std::int16_t*>(stream), std::size_t(len) / 2));
}
