#pragma once
// Phonetic transcriptions of the dictionaries' entries are stored with letters standing for the
// phonetic symbols (in a character format of their own); these are the symbols they show.

#include <QString>
#include <QStringView>

// The phonetic symbol a stored letter stands for; any other character is itself.
char16_t PhoneticGlyphOf(char16_t stored);
// Every letter of a stored transcription as its symbol.
QString PhoneticGlyphs(QStringView stored);
// Older data wrote the symbols themselves (and ə and ∫ where the letters now show ǝ and ʃ): the
// stored letter of such a symbol; any other character is itself.
char16_t StoredLetterOfOldGlyph(char16_t glyph);
