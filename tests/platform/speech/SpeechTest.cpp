/*
 * Speaks short texts and checks the sound by measurement: length, loudness and zero crossings,
 * since the samples themselves differ a little from call to call. Phonemes are checked for the
 * symbols they must hold. Voices and variants are chosen by a TSpeechVoice passed per call, and
 * the tests check that neither another voice nor a refused one changes what the default gives
 * afterwards.
 */
#include "platform/speech/Speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

TEST(Speech, SpeaksAWordIntoMemory)
{
    ASSERT_TRUE(SpeechAvailable());
    const TSpeechSound sound = SpeakToBuffer(QStringLiteral("dictionary"));
    // Also guards the division below: a sample rate of 0 ends the test here.
    ASSERT_GT(sound.SampleRate, 8000);
    // About half a second of speech, and not silence.
    const double seconds = double(sound.Samples.size()) / sound.SampleRate;
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 3.0);
    const auto loudest = std::max_element(sound.Samples.begin(), sound.Samples.end(),
        [](std::int16_t a, std::int16_t b) { return std::abs(int(a)) < std::abs(int(b)); });
    EXPECT_GT(std::abs(int(*loudest)), 2000);
}

TEST(Speech, LongerTextsSpeakLonger)
{
    const TSpeechSound one = SpeakToBuffer(QStringLiteral("cat"));
    const TSpeechSound many = SpeakToBuffer(QStringLiteral("The cat sat quietly on the warm kitchen floor."));
    EXPECT_GT(many.Samples.size(), 3 * one.Samples.size());
    EXPECT_TRUE(SpeakToBuffer(QString()).Samples.empty());
}

TEST(Speech, PronunciationsInIpa)
{
    struct Case {
        const char* Word;
        const char16_t* Holds;
    };
    const Case cases[] = {
        { "bank", u"\u00E6\u014Bk" },   // æŋk
        { "thought", u"\u03B8" },       // θ
        { "measure", u"\u0292" },       // ʒ
        { "she", u"\u0283" },           // ʃ
        { "running", u"\u028C" },       // ʌ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Word);
        const QString ipa = PhonemesOf(QString::fromLatin1(c.Word));
        // Only the telling symbol is looked for, so stress marks and the other sounds may vary.
        EXPECT_TRUE(ipa.contains(QString::fromUtf16(c.Holds))) << qPrintable(ipa);
    }
    // Two clauses come back as one text.
    EXPECT_EQ(PhonemesOf(QStringLiteral("yes, no")).count(u' '), 1);
}

TEST(Speech, EachVoiceAndVariantSpeaksInItsOwnWay)
{
    const QStringList voices = SpeechVoiceNames();
    EXPECT_TRUE(voices.contains(u"en-us"_qs)) << qPrintable(voices.join(u' '));
    EXPECT_TRUE(voices.contains(u"en-gb"_qs) || voices.contains(u"en"_qs)) << qPrintable(voices.join(u' '));
    const QStringList variants = SpeechVariantNames();
    ASSERT_TRUE(variants.contains(u"f3"_qs) && variants.contains(u"whisper"_qs)) << qPrintable(variants.join(u' '));

    const QString text = QStringLiteral("Where is the station?");
    // Speech of one voice varies a little from call to call; a whisper has no voiced sound,
    // which shows in how often the wave crosses zero.
    const auto crossings = [](const TSpeechSound& s) {
        int n = 0;
        // Starts at 1 because each step compares a sample with the one before; 0 counts as
        // positive.
        for (std::size_t i = 1; i < s.Samples.size(); ++i)
            n += (s.Samples[i - 1] < 0) != (s.Samples[i] < 0);
        // Sign changes per second, so sounds of unequal length compare: 1000 changes in 11025
        // samples at 22050 Hz give 2000. An empty sound gives 0 instead of dividing by 0.
        return s.Samples.empty() ? 0.0 : double(n) * s.SampleRate / double(s.Samples.size());
    };
    const double plain = crossings(SpeakToBuffer(text));
    const double whisper = crossings(SpeakToBuffer(text, { u"en-us"_qs, u"whisper"_qs }));
    // Stops here if the default voice is silent, as any crossing at all would then beat 1.3 times
    // 0.
    ASSERT_GT(plain, 500);
    EXPECT_GT(whisper, 1.3 * plain);
    EXPECT_FALSE(SpeakToBuffer(text, { u"en-gb"_qs, u"f3"_qs }).Samples.empty()) << "a language finds its voice";
    // The voice is set per call: the plain one comes back.
    EXPECT_NEAR(crossings(SpeakToBuffer(text)), plain, 0.05 * plain);
    EXPECT_NE(PhonemesOf(u"tomato"_qs, { u"en-gb"_qs, {} }), PhonemesOf(u"tomato"_qs));

    // An unknown language, a known one with an unknown variant, and no language at all: each must
    // be refused, not replaced by the default.
    for (const TSpeechVoice& unknown : { TSpeechVoice { u"xx-none"_qs, {} }, TSpeechVoice { u"en-us"_qs, u"no-such"_qs },
             TSpeechVoice { QString(), {} } }) {
        SCOPED_TRACE(unknown.Spec().toStdString());
        EXPECT_TRUE(SpeakToBuffer(text, unknown).Samples.empty());
        EXPECT_TRUE(PhonemesOf(text, unknown).isEmpty());
    }
    EXPECT_NEAR(crossings(SpeakToBuffer(text)), plain, 0.05 * plain) << "a refused voice leaves the default usable";
}
