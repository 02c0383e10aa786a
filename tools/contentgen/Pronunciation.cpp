/*
 * Turns the phonemes that PhonemesOf gives for a text into dictionary IPA, and such IPA into the
 * letters the entries store. LearnerIpa first maps the symbols with Normalize, then moves the
 * stress marks word by word; PlaceStress leans on Units and IsOnset to find where a syllable
 * begins. The order matters, as IsOnset knows r, t and g only in their mapped forms.
 * StoredPronunciation is a separate last step that takes the learner's notation, and nothing is
 * kept between calls.
 */
#include "Pronunciation.h"

#include "platform/speech/Speech.h"

#include <QStringList>

#include <vector>

namespace {

// The length mark ː is not in the set, so PlaceStress has to test for it separately.
bool IsVowel(QChar c)
{
    return QStringView(u"aeiouæɑɒɔəɜɪʊʌɛɐɚɝᵻ").contains(c);
}

bool IsStress(QChar c)
{
    return c == u'ˈ' || c == u'ˌ';
}

// espeak-ng's American symbols in a learner's dictionary's notation.
QString Normalize(QStringView ipa)
{
    QString out;
    for (const QChar c : ipa) {
        const char16_t u = c.unicode();
        if (u >= 0x0300 && u <= 0x036F)
            continue; // combining marks
        switch (u) {
        case u'ʔ': case u'ʲ': case u'-': break;
        case u'ɚ': out += QStringLiteral("ər"); break;
        case u'ɝ': out += QStringLiteral("ɜr"); break;
        case u'ɾ': out += u't'; break;
        case u'ɹ': out += u'r'; break;
        case u'ɐ': out += u'ə'; break;
        case u'ᵻ': out += u'ɪ'; break;
        case u'ɡ': out += u'g'; break;
        case u'ɛ': out += u'e'; break;
        case u'ɬ': out += u'l'; break;
        default: out += c; break;
        }
    }
    return out;
}

// The consonants of a word as units: "tʃ" and "dʒ" are one.
std::vector<QString> Units(QStringView s)
{
    std::vector<QString> units;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (i + 1 < s.size() && ((s[i] == u't' && s[i + 1] == u'ʃ') || (s[i] == u'd' && s[i + 1] == u'ʒ'))) {
            units.push_back(s.mid(i, 2).toString());
            ++i;
        } else {
            units.push_back(QString(s[i]));
        }
    }
    return units;
}

// Whether the consonants can begin an English syllable.
bool IsOnset(const std::vector<QString>& c)
{
    // A unit of two letters never matches a set, so "tʃ" and "dʒ" take no part in the r, l, w and
    // s clusters.
    const auto in = [](const QString& u, QStringView set) { return u.size() == 1 && set.contains(u[0]); };
    if (c.size() == 1)
        return c[0] != u"ŋ";
    if (c.size() == 2) {
        if (c[1] == u"j")
            return c[0] != u"ŋ";
        if (in(c[0], u"pbtdkgfθʃ") && in(c[1], u"rlw"))
            return !(c[0] == u"t" && c[1] == u"l") && !(c[0] == u"d" && c[1] == u"l");
        return c[0] == u"s" && in(c[1], u"ptkmnlwf");
    }
    if (c.size() == 3)
        return c[0] == u"s" && in(c[1], u"ptk") && in(c[2], u"rlwj");
    return false;
}

// One word: its stress marks moved before their syllable's onset; none on one syllable.
QString PlaceStress(const QString& word)
{
    // Counts runs of vowels. A diphthong is one run and ː does not end a run, so "aʊ" and "iː"
    // count once each.
    int nuclei = 0;
    bool inVowel = false;
    for (const QChar c : word) {
        if (IsVowel(c)) {
            if (!inVowel)
                ++nuclei;
            inVowel = true;
        } else if (c != u'ː') {
            inVowel = false;
        }
    }
    QString s = word;
    if (nuclei <= 1)
        return s.remove(u'ˈ').remove(u'ˌ');
    // In "ekstrˈiːm" the consonants before the mark are k, s, t, r. The last three form an onset,
    // so the mark moves back three letters and gives "ekˈstriːm". The length of s stays the same,
    // and a moved mark lies behind p, so it is not met again.
    for (qsizetype p = 0; p < s.size(); ++p) {
        if (!IsStress(s[p]))
            continue;
        qsizetype begin = p;
        while (begin > 0 && !IsVowel(s[begin - 1]) && s[begin - 1] != u'ː' && !IsStress(s[begin - 1]))
            --begin;
        const std::vector<QString> before = Units(QStringView(s).mid(begin, p - begin));
        // Tries the longest onset first, since the syllable takes as many consonants as it can.
        // With none allowed, as after a lone ŋ, the mark stays where it is.
        std::size_t take = std::min<std::size_t>(3, before.size());
        while (take > 0 && !IsOnset(std::vector<QString>(before.end() - std::ptrdiff_t(take), before.end())))
            --take;
        qsizetype length = 0;
        for (std::size_t k = before.size() - take; k < before.size(); ++k)
            length += before[k].size();
        if (length > 0) {
            const QChar mark = s[p];
            s.remove(p, 1);
            s.insert(p - length, mark);
        }
    }
    return s;
}

} // namespace

QString LearnerIpa(const QString& word)
{
    const QString ipa = Normalize(PhonemesOf(word));
    QStringList words = ipa.split(u' ', Qt::SkipEmptyParts);
    for (QString& w : words)
        w = PlaceStress(w);
    return words.join(u' ');
}

QString StoredPronunciation(const QString& ipa)
{
    QString out;
    for (qsizetype i = 0; i < ipa.size(); ++i) {
        const QChar c = ipa[i];
        // Tested before the single letters, or the ʃ would be stored as S: "tʃɪn" becomes "đIn".
        // "dʒ" has no such letter and becomes "dZ".
        if (i + 1 < ipa.size() && c == u't' && ipa[i + 1] == u'ʃ') {
            out += u'đ';
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'ɑ': out += u'A'; break;
        case u'ɪ': out += u'I'; break;
        case u'ŋ': out += u'N'; break;
        case u'ʃ': out += u'S'; break;
        case u'θ': out += u'T'; break;
        case u'ʒ': out += u'Z'; break;
        case u'ɒ': out += u'à'; break;
        case u'ʌ': out += u'â'; break;
        case u'ɜ': out += u'è'; break;
        case u'ɔ': out += u'ò'; break;
        case u'ʊ': out += u'ù'; break;
        case u'ə': out += u'ơ'; break;
        default: out += c; break;
        }
    }
    return out;
}
