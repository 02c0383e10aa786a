/*
 * Keeps one mixer and one SDL audio device for the whole process and forwards handle-based calls
 * to that mixer. Starting creates the mixer and opens the device, whose callback then pulls mixed
 * samples; stopping closes the device before the mixer is freed. A new stream passes from source
 * to decoder to mixer channel, and the first step that fails leaves its error in the shared state
 * and yields handle 0. Without a mixer, channel calls return false, a negative number or Stopped.
 */
#include "platform/audio/SoundEngine.h"

#include <SDL.h>

#include <memory>

namespace {

constexpr int kRate = 44100;
// About 23 ms a callback: positions and stops follow the sound closely.
constexpr int kDeviceFrames = 1024;

struct TEngineState {
    bool Started { false };
    // Kept apart from Device, so a hold asked for before the start still applies once the device
    // opens, and it outlasts a stop.
    bool Held { false };
    SDL_AudioDeviceID Device { 0 };
    std::unique_ptr<TSoundMixer> Mixer;
    TError LastError;
};

TEngineState& State()
{
    static TEngineState state;
    return state;
}

TSoundMixer* Mixer() { return State().Mixer.get(); }

void SDLCALL outputCallback(void* user, Uint8* stream, int len)
{
    // len counts bytes and a stereo 16-bit frame takes 4 of them, so a buffer of 4096 bytes asks
    // for 1024 frames.
    static_cast<TSoundMixer*>(user)->Render(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

TError engineError(const QString& text)
{
    return TError { TReadError::Io, 0, text };
}

TSoundHandle add(Result<std::unique_ptr<TSoundSource>> source)
{
    TEngineState& s = State();
    // This test must come before the one on source: while the engine is off, StreamCreateRange
    // passes a null source that counts as a success, and it must not reach the decoder.
    if (!s.Mixer) {
        s.LastError = engineError(QStringLiteral("The sound engine is not started"));
        return 0;
    }
    if (!source) {
        s.LastError = source.error();
        return 0;
    }
    auto decoder = OpenSoundDecoder(std::move(source).value());
    if (!decoder) {
        s.LastError = decoder.error();
        return 0;
    }
    const TSoundHandle h = s.Mixer->Add(std::move(decoder).value());
    if (!h)
        s.LastError = engineError(QStringLiteral("Too many sounds at once"));
    return h;
}

} // namespace

int StartSoundEngine()
{
    TEngineState& s = State();
    if (s.Started)
        return 0;
    // SDL would turn SIGINT and SIGTERM into a quit event that nothing reads, and the program
    // would outlive a kill; the program handles those signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.LastError = engineError(QString::fromUtf8(SDL_GetError()));
        return -3;
    }
    // Held locally until the device is open, so a failed start frees it and leaves the state
    // without a mixer. The callback gets the raw pointer, which stays valid when ownership later
    // moves into the state.
    auto mixer = std::make_unique<TSoundMixer>(kRate);
    SDL_AudioSpec want {};
    want.freq = kRate;
    // Samples in the machine's own byte order, since Render writes plain std::int16_t values.
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = outputCallback;
    want.userdata = mixer.get();
    // No changes allowed: SDL converts to whatever the device wants, so the mixer keeps one format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        s.LastError = engineError(QString::fromUtf8(SDL_GetError()));
        // Balances the successful init above, so a later start begins afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -3;
    }
    s.Mixer = std::move(mixer);
    s.Device = device;
    s.Started = true;
    // SDL opens a device paused, so the callback first runs after this call, and only when the
    // output is not held.
    SDL_PauseAudioDevice(device, s.Held ? 1 : 0);
    return 0;
}

void StopSoundEngine()
{
    TEngineState& s = State();
    if (!s.Started)
        return;
    // Closing waits for the callback to return, so the mixer is no longer in use afterwards.
    SDL_CloseAudioDevice(s.Device);
    // Zero tells HoldOutput that there is no device to pause; it then only records the wish.
    s.Device = 0;
    s.Mixer.reset();
    s.Started = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TSoundEngine::Started() { return State().Started; }
int TSoundEngine::OutputRate() { return kRate; }
TError TSoundEngine::LastError() { return State().LastError; }

TSoundHandle TSoundEngine::StreamCreateFile(const QString& path)
{
    return StreamCreateRange(path, 0, 0);
}

TSoundHandle TSoundEngine::StreamCreateMemory(const QByteArray& data)
{
    return add(MemorySoundSource(data));
}

TSoundHandle TSoundEngine::StreamCreateRange(const QString& path, qint64 offset, qint64 length)
{
    // Nothing is opened while the engine is off.
    if (!Started())
        return add(std::unique_ptr<TSoundSource>());
    return add(FileSoundSource(path, offset, length));
}

bool TSoundEngine::StreamFree(TSoundHandle h) { return Mixer() && Mixer()->Remove(h); }
qint64 TSoundEngine::ChannelGetLength(TSoundHandle h) { return Mixer() ? Mixer()->LengthBytes(h) : -1; }
qint64 TSoundEngine::ChannelGetPosition(TSoundHandle h) { return Mixer() ? Mixer()->PositionBytes(h) : -1; }
bool TSoundEngine::ChannelSetPosition(TSoundHandle h, qint64 bytes)
{
    return Mixer() && Mixer()->SetPositionBytes(h, bytes);
}
double TSoundEngine::ChannelBytes2Seconds(TSoundHandle h, qint64 bytes)
{
    return Mixer() ? Mixer()->BytesToSeconds(h, bytes) : -1.0;
}
qint64 TSoundEngine::ChannelSeconds2Bytes(TSoundHandle h, double seconds)
{
    return Mixer() ? Mixer()->SecondsToBytes(h, seconds) : -1;
}
bool TSoundEngine::ChannelPlay(TSoundHandle h, bool restart) { return Mixer() && Mixer()->Play(h, restart); }
bool TSoundEngine::ChannelPause(TSoundHandle h) { return Mixer() && Mixer()->Pause(h); }
bool TSoundEngine::ChannelStop(TSoundHandle h) { return Mixer() && Mixer()->Stop(h); }
ESoundActive TSoundEngine::ChannelIsActive(TSoundHandle h)
{
    return Mixer() ? Mixer()->Active(h) : ESoundActive::Stopped;
}
bool TSoundEngine::ChannelSetVolume(TSoundHandle h, float volume) { return Mixer() && Mixer()->SetVolume(h, volume); }
bool TSoundEngine::ChannelSetLoop(TSoundHandle h, bool loop) { return Mixer() && Mixer()->SetLoop(h, loop); }

void TSoundEngine::HoldOutput(bool hold)
{
    TEngineState& s = State();
    s.Held = hold;
    if (s.Device)
        SDL_PauseAudioDevice(s.Device, hold ? 1 : 0);
}

bool TSoundEngine::Render(std::int16_t* out, int frames)
{
    // A request for 0 frames passes and returns true, with out left untouched.
    if (!Mixer() || frames < 0)
        return false;
    Mixer()->Render(out, frames);
    return true;
}
