#include "modules/words/PhoneticGlyphs.h"

char16_t PhoneticGlyphOf(char16_t stored)
{
    switch (stored) {
    case u'A': return u'\u0251';      // ɑ
    case u'I': return u'\u026A';      // ɪ
    case u'N': return u'\u014B';      // ŋ
    case u'S': return u'\u0283';      // ʃ
    case u'T': return u'\u03B8';      // θ
    case u'Z': return u'\u0292';      // ʒ
    case u'\u00E0': return u'\u0252'; // à: ɒ
    case u'\u00E2': return u'\u028C'; // â: ʌ
    case u'\u00E8': return u'\u025C'; // è: ɜ
    case u'\u00F2': return u'\u0254'; // ò: ɔ
    case u'\u00F9': return u'\u028A'; // ù: ʊ
    case u'\u0111': return u'\u02A7'; // đ: ʧ
    case u'\u01A1': return u'\u01DD'; // ơ: ǝ
    default: return stored;
    }
}

QString PhoneticGlyphs(QStringView stored)
{
    QString out;
    out.reserve(stored.size());
    for (const QChar c : stored)
        out += QChar(PhoneticGlyphOf(c.unicode()));
    return out;
}

char16_t StoredLetterOfOldGlyph(char16_t glyph)
{
    switch (glyph) {
    case u'\u0252': return u'\u00E0'; // ɒ
    case u'\u0254': return u'\u00F2'; // ɔ
    case u'\u028A': return u'\u00F9'; // ʊ
    case u'\u028C': return u'\u00E2'; // ʌ
    case u'\u025C': return u'\u00E8'; // ɜ
    case u'\u0259': return u'\u01A1'; // ə
    case u'\u02A7': return u'\u0111'; // ʧ
    case u'\u0292': return u'Z';       // ʒ
    case u'\u03B8': return u'T';       // θ
    case u'\u222B': return u'S';       // ∫
    case u'\u014B': return u'N';       // ŋ
    case u'\u0251': return u'A';       // ɑ
    case u'\u026A': return u'I';       // ɪ
    default: return glyph;              // ð (U+00F0) among them: it is its own letter
    }
}
