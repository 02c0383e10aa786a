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
int StartEngine()
{
    static const int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r <= 0)
            return 0;
        espeak_SetSynthCallback(&Collect);
        return r;
    }();
    return rate;
}

// Voices of the mbrola synthesizer need a program that is not there.
bool IsMbrola(const espeak_VOICE& v)
{
    return v.identifier && QByteArrayView(v.identifier).startsWith("mb/");
}

// The voice file that serves a language best, as espeak-ng ranks them; empty when none does.
QByteArray VoiceFileOf(const QString& language)
{
    const QByteArray name = language.toUtf8();
    espeak_VOICE filter {};
    filter.languages = name.constData();
    for (const espeak_VOICE** list = espeak_ListVoices(&filter); list && *list; ++list) {
        if (!IsMbrola(**list) && (*list)->identifier)
            return QByteArray((*list)->identifier);
    }
    return {};
}

// The first language of each listed voice, or the variant's name after "!v/".
QStringList ListVoices(bool variants)
{
    QStringList names;
    espeak_VOICE filter {};
    filter.languages = "variant";
    const espeak_VOICE** list = espeak_ListVoices(variants ? &filter : nullptr);
    for (; list && *list; ++list) {
        const espeak_VOICE& v = **list;
        if (variants) {
            const QString id = QString::fromUtf8(v.identifier ? v.identifier : "");
            if (id.startsWith(u"!v/"))
                names << id.mid(3);
        } else if (v.languages && v.languages[0] && !IsMbrola(v)) {
            // Each language is preceded by its priority byte.
            names << QString::fromUtf8(v.languages + 1);
        }
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

// The voice espeak-ng holds now; empty after a voice it refused.
QString& CurrentVoice()
{
    static QString current;
    return current;
}

// The sample rate with the voice in place, or 0 when either is not to be had.
int StartVoice(const TSpeechVoice& voice)
{
    const int rate = StartEngine();
    if (rate <= 0 || voice.Name.isEmpty())
        return 0;
    const QString spec = voice.Spec();
    if (CurrentVoice() == spec)
        return rate;
    CurrentVoice().clear();
    // espeak-ng takes an unknown variant for its default one; a role asks for a voice it gets.
    static const QStringList variants = ListVoices(true);
    if (!voice.Variant.isEmpty() && !variants.contains(voice.Variant))
        return 0;
    if (espeak_SetVoiceByName(spec.toUtf8().constData()) != EE_OK) {
        // espeak-ng finds a voice by its file's name ("en-us"); a language ("en-gb") is looked up.
        const QByteArray file = VoiceFileOf(voice.Name);
        const QByteArray withVariant = voice.Variant.isEmpty() ? file : file + '+' + voice.Variant.toUtf8();
        if (file.isEmpty() || espeak_SetVoiceByName(withVariant.constData()) != EE_OK)
            return 0;
    }
    CurrentVoice() = spec;
    return rate;
}

} // namespace

bool SpeechAvailable()
{
    const std::lock_guard<std::mutex> hold(SpeechLock());
    return StartVoice(TSpeechVoice {}) > 0;
}

QStringList SpeechVoiceNames()
{
    const std::lock_guard<std::mutex> hold(SpeechLock());
    return StartEngine() > 0 ? ListVoices(false) : QStringList();
}

QStringList SpeechVariantNames()
{
    const std::lock_guard<std::mutex> hold(SpeechLock());
    return StartEngine() > 0 ? ListVoices(true) : QStringList();
}

TSpeechSound SpeakToBuffer(const QString& AText, const TSpeechVoice& AVoice)
{
    const std::lock_guard<std::mutex> hold(SpeechLock());
    TSpeechSound sound;
    const QByteArray text = AText.toUtf8();
    if (text.isEmpty())
        return sound;
    const int rate = StartVoice(AVoice);
    if (rate <= 0)
        return sound;
    sound.SampleRate = rate;
    if (espeak_Synth(text.constData(), std::size_t(text.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
            &sound.Samples)
        != EE_OK)
        sound.Samples.clear();
    return sound;
}

QString PhonemesOf(const QString& AText, const TSpeechVoice& AVoice)
{
    const std::lock_guard<std::mutex> hold(SpeechLock());
    if (StartVoice(AVoice) <= 0)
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
