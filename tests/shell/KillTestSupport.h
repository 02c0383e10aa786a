#pragma once
// Kill tests of the sound writers: work runs in a forked child that ends itself at a chosen step
// of the file layer, and what it left is read back as a wave.

#include "KillSupport.h"
#include "platform/FileStream.h"
#include "shell/WaveStream.h"

#include <QFile>

#include <functional>
#include <optional>

// True when work ran to its end; false when the child ended itself just before file step stopAt
// (counted from 1).
inline bool RunKilledAtStep(int stopAt, const std::function<void()>& work)
{
    return !RunKilledBefore(stopAt, [&](const TConfirm&) { work(); }).Killed;
}

// The sample data of the wave in file; nothing when it does not open as a wave.
inline std::optional<QByteArray> WaveDataOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    TWaveStream wave(&f);
    if (!wave.Open(EWaveOpen::Read))
        return std::nullopt;
    QByteArray data(wave.DataSize(), '\0');
    if (!wave.Read(data.data(), data.size()))
        return std::nullopt;
    return data;
}
