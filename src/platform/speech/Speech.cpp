#include "platform/speech/Speech.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>

namespace {

// espeak-ng keeps one voice and its state in globals, so every call holds this lock.
std::mutex& SpeechLock()
{
    static std::mutex lock;
    return lock;
}

int Collect(short* wav, int numsamples, espeak_EVENT* events)
{
    if (wav && numsamples > 0 && events && events->user_data) {
        auto* samples = static_cast<std::vector<std::int16_t>*>(events->user_data);
        samples->insert(samples->end(), wav, wav + numsamples);
    }
    return 0;
}

// The sample rate, or 0 when espeak-ng or the voice did not start; tried once.
int StartVoice()
{
    static const int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r <= 0)
            return 0;
        if (espeak_SetVoiceByName("en-us") != EE_OK)
            return 0;
        espeak_SetSynthCallback(&Collect);
        return r;
    }();
    return rate;
}

} // namespace

bool SpeechAvailable()
{
    const std::lock_guard<std::mutex> hold(SpeechLock());
    return StartVoice() > 0;
}

TSpeechSound SpeakToBuffer(const QString& AText)
{
    const std::lock_guard<std::mutex> hold(SpeechLock());
    TSpeechSound sound;
    const int rate = StartVoice();
    const QByteArray text = AText.toUtf8();
    if (rate <= 0 || text.isEmpty())
        return sound;
    sound.SampleRate = rate;
    if (espeak_Synth(text.constData(), std::size_t(text.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
            &sound.Samples)
        != EE_OK)
        sound.Samples.clear();
    return sound;
}

QString PhonemesOf(const QString& AText)
{
    const std::lock_guard<std::mutex> hold(SpeechLock());
    if (StartVoice() <= 0)
        return QString();
    const QByteArray text = AText.toUtf8();
    const void* at = text.constData();
    QString out;
    // One clause a call; the pointer is cleared after the last.
    while (at) {
        const char* phonemes = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (!phonemes)
            break;
        const QString clause = QString::fromUtf8(phonemes).trimmed();
        if (!clause.isEmpty()) {
            if (!out.isEmpty())
                out += u' ';
            out += clause;
        }
    }
    return out;
}
