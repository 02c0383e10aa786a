#pragma once
// English speech through espeak-ng's en-us voice, into memory: the sound of a text as 16-bit mono
// samples, and its pronunciation as IPA letters. One voice serves the whole program; calls from
// several threads take turns.

#include <QString>

#include <cstdint>
#include <vector>

struct TSpeechSound {
    std::vector<std::int16_t> Samples;
    int SampleRate { 0 };
};

// Whether espeak-ng and its en-us voice started.
bool SpeechAvailable();

// The spoken text; no samples when the voice is not available or the text is empty.
TSpeechSound SpeakToBuffer(const QString& AText);

// The IPA of the text as espeak-ng writes it (stress marks before the stressed vowel, words
// apart by spaces); empty when the voice is not available.
QString PhonemesOf(const QString& AText);
