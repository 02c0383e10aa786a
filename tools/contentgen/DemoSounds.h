#pragma once
// Sounds of the demo content: PCM waves and MP3 files made from samples, and the music file of
// the Data folder. The sound tests build their fixtures with the same writers.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

// A RIFF "WAVE" file of interleaved 16-bit PCM samples.
QByteArray WavePcm16(std::span<const std::int16_t> samples, int rate, int channels);
// The samples encoded as MP3 by LAME (constant bit rate, with the encoder's gapless tag); empty
// when LAME refuses them.
QByteArray EncodeMp3(std::span<const std::int16_t> samples, int rate, int channels);
// A sine tone of seconds at freq, amplitude amp (0 ... 1), the same on every channel.
std::vector<std::int16_t> ToneSamples(double seconds, double freq, int rate, int channels, double amp);

// Writes DATA/music.mp3, a short tune; appends the file made to made.
bool WriteDemoSounds(const QString& data, QStringList& made, QString& error);
