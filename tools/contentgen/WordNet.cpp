/*
 * Reads WordNet's database files into memory and answers questions about words from them. Load
 * must come first: it keeps the raw index and data files for the four word classes, the start of
 * each index line, the irregular forms and the usage counts. A lookup goes from a lemma to its
 * index line by binary search, from there to synset offsets, and from an offset straight to a line
 * of the data file. GatherExpressions must run before Expressions, which reads the lists it
 * builds. Two free functions extract the licence text and name a word class.
 */
#include "WordNet.h"

#include <QFile>

#include <algorithm>

namespace {

// The order sets the class index used throughout: NounSynset takes FData[0] for the nouns, and
// entry p is paired with Classes[p].
constexpr const char* kPosNames[] = { "noun", "verb", "adj", "adv" };

bool ReadWhole(const QString& path, QByteArray& data, QString& error)
{
    QFile f(path);
    // Opened without the Text flag, because synset offsets are byte positions in the file and
    // converted line endings would shift them.
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1 (Debian's wordnet-base)").arg(path);
        return false;
    }
    data = f.readAll();
    return true;
}

// The lines of a file that are not the licence's header (which starts with two spaces).
QList<QByteArray> DataLines(const QByteArray& data)
{
    QList<QByteArray> lines = data.split('\n');
    lines.removeIf([](const QByteArray& l) { return l.isEmpty() || l.startsWith(' '); });
    return lines;
}

// A synset word as shown: "_" as a space, an adjective's position marker "(a)" dropped.
QString ShownWord(QByteArray w)
{
    // "galore(ip)" becomes "galore". A bracket at the very start is kept, since cutting there
    // would leave nothing.
    if (const qsizetype open = w.indexOf('('); open > 0 && w.endsWith(')'))
        w.truncate(open);
    return QString::fromLatin1(w).replace(u'_', u' ');
}

// Accepts lowercase ASCII words of two or more characters that start with a letter, such as
// "x-ray" or "o'clock". Capitals, digits and the "_" of expressions are refused.
bool IsSingleWord(const QString& lemma)
{
    if (lemma.size() < 2)
        return false;
    for (const QChar c : lemma) {
        if (!((c >= u'a' && c <= u'z') || c == u'-' || c == u'\''))
            return false;
    }
    return lemma.front() >= u'a' && lemma.front() <= u'z';
}

// The definition before the first quoted example, and the examples.
void SplitGloss(const QString& gloss, QString& definition, QStringList& examples)
{
    // For the gloss: a small dog; "the dog barked"; "my dog" the definition is "a small dog", its
    // semicolon chopped, and there are two examples. Examples are appended, so the caller passes
    // an empty list.
    const qsizetype quote = gloss.indexOf(u'"');
    definition = (quote < 0 ? gloss : gloss.left(quote)).trimmed();
    while (definition.endsWith(u';'))
        definition.chop(1);
    definition = definition.trimmed();
    qsizetype at = quote;
    while (at >= 0) {
        const qsizetype end = gloss.indexOf(u'"', at + 1);
        // A quote without a partner ends the search and its text is dropped, though the definition
        // is still cut at the first quote.
        if (end < 0)
            break;
        const QString example = gloss.mid(at + 1, end - at - 1).trimmed();
        if (!example.isEmpty())
            examples << example;
        at = gloss.indexOf(u'"', end + 1);
    }
}

// The lemma of the index line at at: up to its first space (or the line's end, when damaged).
QByteArrayView LemmaAt(const QByteArray& index, qsizetype at)
{
    // The result is a view into index, valid only while that buffer lives unchanged.
    qsizetype end = at;
    while (end < index.size() && index.at(end) != ' ' && index.at(end) != '\n')
        ++end;
    return QByteArrayView(index).sliced(at, end - at);
}

} // namespace

int TWordNet::PosIndex(char pos) const
{
    const auto it = std::find(Classes.begin(), Classes.end(), pos);
    return it == Classes.end() ? -1 : int(it - Classes.begin());
}

// Lines, forms and counts are appended to without being cleared, so this has to run once, on a
// fresh object. After a failure the object is left partly filled.
bool TWordNet::Load(const QString& folder, QString& error)
{
    for (int p = 0; p < 4; ++p) {
        const QString name = QString::fromLatin1(kPosNames[p]);
        QByteArray& index = FIndex[std::size_t(p)];
        if (!ReadWhole(folder + QStringLiteral("/data.") + name, FData[std::size_t(p)], error)
            || !ReadWhole(folder + QStringLiteral("/index.") + name, index, error))
            return false;
        // The licence's header lines start with two spaces.
        std::vector<qsizetype>& lines = FLines[std::size_t(p)];
        // Line starts are stored instead of split lines, which avoids a copy per line and gives
        // IndexLine something to search by position.
        for (qsizetype at = 0; at < index.size();) {
            qsizetype end = index.indexOf('\n', at);
            if (end < 0)
                end = index.size();
            if (end > at && index.at(at) != ' ')
                lines.push_back(at);
            at = end + 1;
        }
        QByteArray exc;
        if (!ReadWhole(folder + u'/' + name + QStringLiteral(".exc"), exc, error))
            return false;
        for (const QByteArray& line : DataLines(exc)) {
            const QList<QByteArray> f = line.trimmed().split(' ');
            // The first field is the irregular form and the rest are its base forms: "geese goose"
            // adds one entry, and a line with two bases adds two.
            for (qsizetype i = 1; i < f.size(); ++i)
                FForms.push_back({ QString::fromLatin1(f[0]), QString::fromLatin1(f[i]), Classes[std::size_t(p)] });
        }
    }
    // sense_key sense_number tag_count; the key starts with the lemma and "%".
    QByteArray counts;
    if (!ReadWhole(folder + QStringLiteral("/cntlist.rev"), counts, error))
        return false;
    for (const QByteArray& line : DataLines(counts)) {
        const qsizetype percent = line.indexOf('%');
        const qsizetype last = line.lastIndexOf(' ');
        // "dog%1:05:00:: 1 42" adds 42 to "dog". The counts of a lemma's senses are summed across
        // word classes.
        if (percent > 0 && last > percent)
            FCounts[QString::fromLatin1(line.left(percent))] += line.mid(last + 1).toInt();
    }
    return true;
}

// The search relies on WordNet's index files being sorted by the bytes of the lemma. Lemmas there
// are lowercase with "_" for spaces, so "New York" has to be asked for as "new_york". An empty
// view means the lemma is absent from this class.
QByteArrayView TWordNet::IndexLine(int pos, const QByteArray& lemma) const
{
    const QByteArray& index = FIndex[std::size_t(pos)];
    const std::vector<qsizetype>& lines = FLines[std::size_t(pos)];
    const QByteArrayView wanted(lemma);
    const auto it = std::lower_bound(lines.begin(), lines.end(), wanted,
        [&](qsizetype at, QByteArrayView key) { return LemmaAt(index, at).compare(key) < 0; });
    if (it == lines.end() || LemmaAt(index, *it) != wanted)
        return {};
    const qsizetype end = index.indexOf('\n', *it);
    return QByteArrayView(index).sliced(*it, (end < 0 ? index.size() : end) - *it);
}

std::vector<std::uint32_t> TWordNet::Offsets(int pos, const QString& lemma) const
{
    // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
    std::vector<std::uint32_t> offsets;
    const QByteArrayView line = IndexLine(pos, lemma.toLatin1());
    if (line.isEmpty())
        return offsets;
    const QList<QByteArray> f = line.toByteArray().trimmed().split(' ');
    if (f.size() < 6)
        return offsets;
    const int synsets = f[2].toInt();
    const int pointers = f[3].toInt();
    if (pointers < 0)
        return offsets;
    // With 5 pointer symbols they fill fields 4 to 8, the two sense counts are 9 and 10, and the
    // offsets start at 4 + 5 + 2 = 11. WordNet lists the commoner senses first, and that order is
    // kept.
    const qsizetype first = 4 + qsizetype(pointers) + 2;
    // The bound on f.size() covers a line that promises more synsets than it lists.
    for (int i = 0; synsets > 0 && i < synsets && first + i < f.size(); ++i)
        offsets.push_back(f[first + i].toUInt());
    return offsets;
}

bool TWordNet::Has(const QString& lemma) const
{
    const QByteArray key = lemma.toLatin1();
    for (int p = 0; p < 4; ++p) {
        if (!IndexLine(p, key).isEmpty())
            return true;
    }
    return false;
}

// Files each multi-word lemma under those of its parts found in words: "hot_dog" goes under "hot"
// and "dog" if both are there. Parts are compared as the index spells them, in lowercase.
void TWordNet::GatherExpressions(const QSet<QString>& words)
{
    for (int p = 0; p < 4; ++p) {
        const QByteArray& index = FIndex[std::size_t(p)];
        for (const qsizetype at : FLines[std::size_t(p)]) {
            const QByteArrayView lemma = LemmaAt(index, at);
            if (!lemma.contains('_'))
                continue;
            const QString text = QString::fromLatin1(lemma);
            for (const QString& token : text.split(u'_', Qt::SkipEmptyParts)) {
                if (!words.contains(token))
                    continue;
                QStringList& list = FExpressions[token];
                // The same lemma can come up again from another word class, or twice within itself
                // as in "face_to_face".
                if (!list.contains(text))
                    list << text;
            }
        }
    }
}

QStringList TWordNet::MostFrequentWords(int n) const
{
    std::vector<std::pair<int, QString>> ranked;
    for (auto it = FCounts.cbegin(); it != FCounts.cend(); ++it) {
        if (it.value() > 0 && IsSingleWord(it.key()) && Has(it.key()))
            ranked.emplace_back(it.value(), it.key());
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        // Equal counts are ordered alphabetically, so the result doesn't depend on the order in
        // which FCounts is walked.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList words;
    for (std::size_t i = 0; i < ranked.size() && words.size() < n; ++i)
        words << ranked[i].second;
    return words;
}

QStringList TWordNet::AllLemmas() const
{
    // Views are sorted instead of strings, which spares copying each lemma before the duplicates
    // are gone. They point into FIndex, which this const method leaves alone.
    std::vector<QByteArrayView> lemmas;
    for (int p = 0; p < 4; ++p) {
        for (const qsizetype at : FLines[std::size_t(p)])
            lemmas.push_back(LemmaAt(FIndex[std::size_t(p)], at));
    }
    std::sort(lemmas.begin(), lemmas.end());
    // unique drops neighbours only, hence the sort first. A lemma that is both noun and verb
    // appears once.
    lemmas.erase(std::unique(lemmas.begin(), lemmas.end()), lemmas.end());
    QStringList out;
    out.reserve(qsizetype(lemmas.size()));
    for (const QByteArrayView lemma : lemmas)
        out << QString::fromLatin1(lemma);
    return out;
}

// offset is a byte position in the whole data file, which is why FData keeps the licence header.
// On false, words and gloss may hold old or partial values and must be ignored.
bool TWordNet::ReadSynset(int pos, std::uint32_t offset, std::vector<TSynsetWord>& words, QString& gloss) const
{
    const QByteArray& data = FData[std::size_t(pos)];
    if (qsizetype(offset) >= data.size())
        return false;
    const qsizetype end = data.indexOf('\n', offset);
    const QByteArrayView line = QByteArrayView(data).sliced(offset, (end < 0 ? data.size() : end) - offset);
    const qsizetype bar = line.indexOf(QByteArrayView(" | "));
    if (bar < 0)
        return false;
    gloss = QString::fromLatin1(line.sliced(bar + 3)).trimmed();
    // offset lex_filenum ss_type w_cnt [word lex_id]... p_cnt [symbol offset pos source/target]...
    std::vector<QByteArrayView> f;
    f.reserve(128);
    // Splits only the part before the bar, as views into FData, so the gloss is not broken into
    // fields.
    for (qsizetype at = 0; at < bar;) {
        qsizetype space = line.indexOf(' ', at);
        if (space < 0 || space > bar)
            space = bar;
        if (space > at)
            f.push_back(line.sliced(at, space - at));
        at = space + 1;
    }
    if (f.size() < 4)
        return false;
    bool ok = false;
    // The word count is hexadecimal, so "0a" means 10; the pointer count further on is decimal.
    const int count = f[3].toInt(&ok, 16);
    // The pointer count follows the words and their ids: with 2 words it is field 4 + 2 * 2 = 8,
    // so at least 9 fields are needed.
    if (!ok || 4 + 2 * std::size_t(count) >= f.size())
        return false;
    words.clear();
    for (int i = 0; i < count; ++i)
        words.push_back({ ShownWord(f[std::size_t(4 + 2 * i)].toByteArray()), {} });
    const std::size_t p = 4 + 2 * std::size_t(count);
    const int pointers = f[p].toInt();
    // A pointer takes four fields from p + 1 + 4 * i; the bound makes sure the last of them
    // exists.
    for (int i = 0; i < pointers && p + 4 + 4 * std::size_t(i) < f.size(); ++i) {
        const std::size_t at = p + 1 + 4 * std::size_t(i);
        // Only antonyms are kept. Satellite adjectives, marked "s", sit in the adjective file, so
        // their class is read as "a" below.
        if (f[at] != QByteArrayView("!") || f[at + 2].isEmpty() || f[at + 3].size() != 4)
            continue;
        // An antonym is a lexical pointer: ss of the source word, tt of the target word.
        const char targetPos = f[at + 2].at(0) == 's' ? 'a' : f[at + 2].at(0);
        // "0102" links word 1 here to word 2 there, both counted from 1. "0000" stands for whole
        // synsets and fails the check on source. The target number is checked in Senses, once the
        // other synset has been read.
        const int source = f[at + 3].sliced(0, 2).toInt(nullptr, 16);
        const int target = f[at + 3].sliced(2, 2).toInt(nullptr, 16);
        if (source >= 1 && source <= count && PosIndex(targetPos) >= 0)
            words[std::size_t(source - 1)].Antonyms.push_back({ target, f[at + 1].toUInt(), PosIndex(targetPos) });
    }
    return true;
}

std::vector<TWordSense> TWordNet::Senses(const QString& lemma, char pos, int max) const
{
    std::vector<TWordSense> senses;
    const int p = PosIndex(pos);
    if (p < 0)
        return senses;
    // Two buffers are needed: the loop below walks words while antonym synsets are read into
    // other.
    std::vector<TSynsetWord> words, other;
    QString gloss, otherGloss;
    for (const std::uint32_t offset : Offsets(p, lemma)) {
        if (int(senses.size()) >= max)
            break;
        // A synset that can't be read, or has no definition, is passed over and doesn't count
        // towards max.
        if (!ReadSynset(p, offset, words, gloss))
            continue;
        TWordSense s;
        SplitGloss(gloss, s.Gloss, s.Examples);
        for (const TSynsetWord& w : words) {
            // The lemma itself, in whatever case the synset spells it, is not listed as its own
            // synonym. Antonyms are taken from this word alone, as they belong to a word and not
            // to the whole synset.
            const bool self = w.Word.compare(QString(lemma).replace(u'_', u' '), Qt::CaseInsensitive) == 0;
            if (!self) {
                if (!s.Synonyms.contains(w.Word))
                    s.Synonyms << w.Word;
                continue;
            }
            for (const TAntonym& a : w.Antonyms) {
                if (ReadSynset(a.Pos, a.Offset, other, otherGloss) && a.Word >= 1 && a.Word <= int(other.size())) {
                    const QString antonym = other[std::size_t(a.Word - 1)].Word;
                    if (!s.Antonyms.contains(antonym))
                        s.Antonyms << antonym;
                }
            }
        }
        if (!s.Gloss.isEmpty())
            senses.push_back(s);
    }
    return senses;
}

// Like ReadSynset, but for nouns, with the lexicographer file number and the narrower synsets in
// place of antonyms. On false, synset may be partly overwritten.
bool TWordNet::NounSynset(std::uint32_t offset, TNounSynset& synset) const
{
    const QByteArray& data = FData[0];
    if (qsizetype(offset) >= data.size())
        return false;
    const qsizetype end = data.indexOf('\n', offset);
    const QByteArrayView line = QByteArrayView(data).sliced(offset, (end < 0 ? data.size() : end) - offset);
    const qsizetype bar = line.indexOf(QByteArrayView(" | "));
    if (bar < 0)
        return false;
    QStringList examples;
    SplitGloss(QString::fromLatin1(line.sliced(bar + 3)).trimmed(), synset.Gloss, examples);
    const QList<QByteArray> f = line.sliced(0, bar).toByteArray().split(' ');
    if (f.size() < 4)
        return false;
    bool ok = false;
    synset.LexFile = f[1].toInt(&ok);
    const int count = f[3].toInt(nullptr, 16);
    const qsizetype p = 4 + 2 * qsizetype(count);
    // ok still refers to the file number parsed above, so a damaged number is rejected here
    // together with a bad word count.
    if (!ok || count < 1 || p >= f.size())
        return false;
    synset.Words.clear();
    for (int i = 0; i < count; ++i)
        synset.Words << ShownWord(f[4 + 2 * i]);
    synset.Hyponyms.clear();
    const int pointers = f[p].toInt();
    for (int i = 0; i < pointers && p + 4 + 4 * qsizetype(i) < f.size(); ++i) {
        const qsizetype at = p + 1 + 4 * qsizetype(i);
        // "~" marks a kind of this noun and "~i" a named instance. The offsets kept are noun
        // offsets, so they can be passed back to this method to walk down the tree.
        if ((f[at] == "~" || f[at] == "~i") && f[at + 2] == "n")
            synset.Hyponyms.push_back(f[at + 1].toUInt());
    }
    return true;
}

std::vector<std::pair<QString, QString>> TWordNet::Expressions(const QString& word, int max) const
{
    std::vector<std::pair<int, QString>> ranked;
    for (const QString& lemma : FExpressions.value(word))
        ranked.emplace_back(Frequency(lemma), lemma);
    const auto order = [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; };
    // Only the first few are kept; the rest need no order.
    const std::size_t keep = std::min(ranked.size(), std::size_t(std::max(0, 3 * max)));
    // Three candidates are ranked for each entry wanted, as some may yield no sense: max 5 ranks
    // up to 15. A max of zero or less keeps none.
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(keep), ranked.end(), order);
    std::vector<std::pair<QString, QString>> out;
    for (std::size_t i = 0; i < keep && int(out.size()) < max; ++i) {
        const QString& lemma = ranked[i].second;
        // The first class with a sense supplies the meaning, so an expression appears once even if
        // it is in several classes.
        for (const char pos : Classes) {
            const std::vector<TWordSense> senses = Senses(lemma, pos, 1);
            if (!senses.empty()) {
                out.emplace_back(QString(lemma).replace(u'_', u' '), senses.front().Gloss);
                break;
            }
        }
    }
    return out;
}

QString WordNetLicence(const QString& copyrightFile, QString& error)
{
    QByteArray text;
    if (!ReadWhole(copyrightFile, text, error))
        return QString();
    // The paragraph of the "License: WordNet3.0" stanza: its lines are indented by one space and
    // a line of " ." is a blank line.
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    QStringList out;
    bool inLicence = false;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("License: WordNet"))) {
            inLicence = true;
            continue;
        }
        if (!inLicence)
            continue;
        // The stanza ends at the first line that isn't indented, a truly empty line included.
        if (!line.startsWith(u' '))
            break;
        // One space is removed, so deeper indentation inside the licence survives.
        out << (line == QStringLiteral(" .") ? QString() : line.mid(1));
    }
    if (out.isEmpty())
        error = QStringLiteral("%1 holds no WordNet licence").arg(copyrightFile);
    return out.join(u'\n');
}

// Letters other than n, v and a all come out as "adverb", so the caller has to pass a valid class
// letter.
QString WordNetClassName(char pos)
{
    switch (pos) {
    case 'n': return QStringLiteral("noun");
    case 'v': return QStringLiteral("verb");
    case 'a': return QStringLiteral("adjective");
    default: return QStringLiteral("adverb");
    }
}
