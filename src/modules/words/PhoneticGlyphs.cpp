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
