#pragma once
// Kill tests of the sound writers: WalkKills runs the work in a forked child that ends itself at
// each step of the file layer in turn, and what it left is read back as a wave.

#include "KillSupport.h"
#include "platform/FileStream.h"
#include "shell/WaveStream.h"

#include <QFile>

#include <optional>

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
