#pragma once
// The pronunciations of the dictionaries' headings: espeak-ng's American IPA of a word, in the
// notation of a learner's dictionary (stress before the syllable, none on a word of one
// syllable, r for ɹ, t for the flap, e for ɛ, ə for ɐ), and in the stored letters that the
// entries keep (ʃ as S, ŋ as N, ʧ as đ and so on).

#include <QString>

// The IPA of a word as a learner's dictionary writes it; empty when espeak-ng gives none.
QString LearnerIpa(const QString& word);
// The stored letters of such an IPA text.
QString StoredPronunciation(const QString& ipa);
