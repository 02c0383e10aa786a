#pragma once
// The sound engine on SDL's disk driver for a test: output goes to a file, capture reads one the
// test writes, and no real device is touched.

#include "../ui/EnvironmentGuard.h"
#include "platform/audio/SoundEngine.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

enum class EOutput { Held, Running };

class TDiskSoundEngine {
public:
    // Held: the device pulls nothing and the test renders time itself. Running: the disk driver
    // writes the mix to OutputFile, a buffer every delayMs.
    explicit TDiskSoundEngine(EOutput output = EOutput::Held, int delayMs = 1)
    {
        FEnvironment.Set("SDL_AUDIODRIVER", "disk");
        FEnvironment.Set("SDL_DISKAUDIOFILE", QFile::encodeName(OutputFile()));
        FEnvironment.Set("SDL_DISKAUDIOFILEIN", QFile::encodeName(InputFile()));
        FEnvironment.Set("SDL_DISKAUDIODELAY", QByteArray::number(delayMs));
        // The disk driver announces itself at every open, as a critical message.
        SDL_LogGetOutputFunction(&FLogOutput, &FLogData);
        SDL_LogSetOutputFunction([](void*, int category, SDL_LogPriority, const char* message) {
            if (category != SDL_LOG_CATEGORY_AUDIO)
                std::fprintf(stderr, "%s\n", message);
        }, nullptr);
        SetInput({});
        TSoundEngine::HoldOutput(output == EOutput::Held);
        Result = StartSoundEngine();
    }
    ~TDiskSoundEngine()
    {
        StopSoundEngine();
        TSoundEngine::HoldOutput(false);
        SDL_LogSetOutputFunction(FLogOutput, FLogData);
    }

    QString Path(const QString& name) const { return FDir.filePath(name); }
    QString OutputFile() const { return Path(QStringLiteral("out.raw")); }
    QString InputFile() const { return Path(QStringLiteral("in.raw")); }

    // What the capture device will record next: raw 16-bit samples, then silence.
    void SetInput(std::span<const std::int16_t> samples) const
    {
        QFile f(InputFile());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size_bytes()));
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return f.fileName();
    }

    // frames of the held output, stereo.
    static std::vector<std::int16_t> Render(int frames)
    {
        std::vector<std::int16_t> out(std::size_t(frames) * 2);
        TSoundEngine::Render(out.data(), frames);
        return out;
    }

    int Result { -1 };

private:
    QTemporaryDir FDir;
    // Restored after the engine has stopped, so a later test's engine opens the driver it asks for.
    TEnvironmentGuard FEnvironment;
    SDL_LogOutputFunction FLogOutput { nullptr };
    void* FLogData { nullptr };
};
