#include "platform/speech/Speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

TEST(Speech, SpeaksAWordIntoMemory)
{
    ASSERT_TRUE(SpeechAvailable());
    const TSpeechSound sound = SpeakToBuffer(QStringLiteral("dictionary"));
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
        EXPECT_TRUE(ipa.contains(QString::fromUtf16(c.Holds))) << qPrintable(ipa);
    }
    // Two clauses come back as one text.
    EXPECT_EQ(PhonemesOf(QStringLiteral("yes, no")).count(u' '), 1);
}
