#pragma once
// The program's one sound output: started once at start-up, it plays every sound through one
// mixer on the default device at 44100 Hz. While it is not started, every stream open fails and
// every channel call does nothing, as when the sound library is missing.

#include "platform/Result.h"
#include "platform/audio/SoundMixer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// 0 when started or already running; -3 when no output device can be opened (the engine then
// stays off). Never throws.
int StartSoundEngine();
// Stops the output and frees every stream; nothing when the engine is not running.
void StopSoundEngine();

class TSoundEngine {
public:
    static bool Started();
    static int OutputRate();
    // Why the last start or open failed.
    static TError LastError();

    // A new stopped stream, or 0. A file by name, a memory block (shared, not copied: the stream
    // keeps it alive), or length bytes at offset of a file read in place (0: to the end).
    static TSoundHandle StreamCreateFile(const QString& path);
    static TSoundHandle StreamCreateMemory(const QByteArray& data);
    static TSoundHandle StreamCreateRange(const QString& path, qint64 offset, qint64 length);
    static bool StreamFree(TSoundHandle h);

    static qint64 ChannelGetLength(TSoundHandle h);
    static qint64 ChannelGetPosition(TSoundHandle h);
    static bool ChannelSetPosition(TSoundHandle h, qint64 bytes);
    static double ChannelBytes2Seconds(TSoundHandle h, qint64 bytes);
    static qint64 ChannelSeconds2Bytes(TSoundHandle h, double seconds);
    static bool ChannelPlay(TSoundHandle h, bool restart);
    static bool ChannelPause(TSoundHandle h);
    static bool ChannelStop(TSoundHandle h);
    static ESoundActive ChannelIsActive(TSoundHandle h);
    static bool ChannelSetVolume(TSoundHandle h, float volume);
    static bool ChannelSetLoop(TSoundHandle h, bool loop);

    // Holding the output keeps the device from pulling sound; Render then hands the next frames
    // (stereo, 16-bit) to the caller instead. Tests move time themselves this way.
    static void HoldOutput(bool hold);
    static bool Render(std::int16_t* out, int frames);
};
