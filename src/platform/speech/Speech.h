#pragma once
// English speech through espeak-ng, into memory: the sound of a text as 16-bit mono samples, and
// its pronunciation as IPA letters, in a voice chosen a call (en-us unless said otherwise).
// espeak-ng keeps one voice at a time, so calls from several threads take turns.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TSpeechSound {
    std::vector<std::int16_t> Samples;
    int SampleRate { 0 };
};

// One of espeak-ng's language voices ("en-us", "en-gb"), optionally in one of its variants
// ("f3", "m2", "Annie"), which change pitch, timbre and pace: a role of a dialogue gets its own.
struct TSpeechVoice {
    QString Name { QStringLiteral("en-us") };
    QString Variant;

    // As espeak-ng names it: "en-us", or "en-us+f3".
    QString Spec() const { return Variant.isEmpty() ? Name : Name + u'+' + Variant; }
    bool operator==(const TSpeechVoice&) const = default;
};

// Whether espeak-ng and its en-us voice started.
bool SpeechAvailable();

// The names that TSpeechVoice takes: the language voices and the variants espeak-ng holds.
QStringList SpeechVoiceNames();
QStringList SpeechVariantNames();

// The spoken text; no samples when espeak-ng is not available, the voice is unknown or the text
// is empty.
TSpeechSound SpeakToBuffer(const QString& AText, const TSpeechVoice& AVoice = {});

// The IPA of the text as espeak-ng writes it in that voice's language (stress marks before the
// stressed vowel, words apart by spaces); empty when the voice is not available.
QString PhonemesOf(const QString& AText, const TSpeechVoice& AVoice = {});
