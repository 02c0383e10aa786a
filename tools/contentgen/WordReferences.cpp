/*
 * Turns the hand-made word lists and WordNet into packed article tables. WriteWordReferences runs
 * the stages one after another; a stage reads its source, composes an article per headword through
 * TReferenceArticle, and hands the records to WriteVEDicTable or WriteArticleTable, which fill a
 * table in a work folder and pack it into the data folder. Articles store format and paragraph
 * numbers rather than fonts, so the ev_format and syn_format constants must stay in step with the
 * templates. The stages share the made list, which gets a path only once its file is written, and
 * the error text, which the failing step sets.
 */
#include "WordReferences.h"

#include "DictTable.h"
#include "DictTemplates.h"
#include "EVWordList.h"
#include "LessonText.h"
#include "TsvRows.h"
#include "WordNet.h"

#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/VietTables.h"
#include "richtext/engine/HyperLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <map>

namespace {

// Stored colours are 0x00BBGGRR.
constexpr std::uint32_t kBlack = 0x000000;
// Read from the right, 0xB05F15 is red 0x15, green 0x5F, blue 0xB0.
constexpr std::uint32_t kBlue = 0xB05F15;
constexpr std::uint32_t kGrey = 0x555555;
constexpr std::uint32_t kGreen = 0x2E6B1E;
constexpr std::uint32_t kRed = 0x2020A0;
constexpr std::uint32_t kNavy = 0x803010;
constexpr std::uint32_t kBrown = 0x103080;

// Serves both as the field width and as the filter in TurnRound, counted in UTF-16 units.
// kKeyWidth below counts the bytes of a key in Windows-1252.
constexpr int kVEWordWidth = 60;
constexpr int kKeyWidth = 60;

// A failed save gives an empty array, the same answer ReferenceTemplateData gives for an unknown
// item.
QByteArray StreamOf(const TEditorInfo& doc)
{
    QByteArray data;
    QBuffer out(&data);
    out.open(QIODevice::WriteOnly);
    return doc.EditorBuffer().SaveToStream(&out) ? data : QByteArray();
}

// One character format of a template. Its place in the list is the number that articles refer to,
// so a new face belongs at the end.
struct TFace {
    const char16_t* Face;
    int Points;
    std::uint8_t Attr;
    std::uint32_t Color;
};

// Character formats 0 ... n - 1 of the faces and paragraph formats of the left indents (lines),
// each with a little room after it and Before points before it.
void SetTemplateFormats(TEditorInfo& doc, const std::vector<TFace>& faces, const std::vector<std::pair<double, int>>& paras)
{
    // Copied before the loop, because the first pass replaces the default format; each face thus
    // starts from the same untouched base.
    TCharFormat base = doc.Fonts().GetFormatItem(0)->Format();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        TCharFormat f = base;
        f.SetFaceName(faces[i].Face);
        f.ftHeight = std::int16_t(faces[i].Points);
        f.ftAttr = faces[i].Attr;
        f.ftColor = faces[i].Color;
        // A new document already has a format 0, so the first face changes that one. Adding it
        // instead would shift the later numbers by one against syn_format and hint_format.
        if (i == 0)
            doc.Fonts().SetDefaultFormat(f);
        else
            doc.Fonts().Add(TFontItem::InitFrom(f));
    }
    for (std::size_t i = 0; i < paras.size(); ++i) {
        // From the second pass on this reads the item changed by the first, which does no harm as
        // the three fields set here are overwritten for each indent.
        TParaFormat p = doc.Paragraphs().GetFormatItem(0)->Format();
        p.ptIndent.inLeft = paras[i].first;
        p.ptBefore = std::uint16_t(paras[i].second);
        p.ptAfter = 2;
        if (i == 0)
            doc.Paragraphs().GetFormatItem(0)->SetFormat(p);
        else
            doc.Paragraphs().Add(TParagraphItem::InitFrom(p));
    }
}

// Returns false in every case, so that a caller can set the error and leave in one statement.
bool Fail(QString& error, const QString& path, const QString& what)
{
    error = QStringLiteral("%1: %2").arg(path, what);
    return false;
}

// ---- The Vietnamese-English dictionary

struct TVESense {
    // Both point into the list given to TurnRound, which must outlive the map and must not grow or
    // shrink while the map is in use.
    const TEVEntry* Entry;
    const TEVSense* Sense;
    // The sense's Vietnamese words: its meanings, those of several words apart by commas.
    QStringList Words;
};

// A meaning's words apart by its commas; a comma inside brackets ("áo (sơ mi, đầm)") belongs to
// the word, which would otherwise come out as two broken headwords.
QStringList MeaningWords(const QString& meaning)
{
    // "áo (sơ mi, đầm), váy" gives "áo (sơ mi, đầm)" and " váy": the first comma is met at depth 1
    // and kept, the second at depth 0 and splits. The blank before "váy" stays; TurnRound trims
    // it.
    QStringList parts;
    QString part;
    int depth = 0;
    for (const QChar c : meaning) {
        // A ")" without its "(" leaves the depth at 0, so later commas still split. After a "("
        // that is never closed the rest of the meaning stays one word.
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        if (c == u',' && depth == 0) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

// Each Vietnamese word of the list's meanings with the English words it translates, in the
// list's order.
std::map<QString, std::vector<TVESense>> TurnRound(const std::vector<TEVEntry>& list)
{
    // The map's order is plain QString order and only settles the order in which records are
    // appended; the index made in WriteVEDicTable gives the table its Vietnamese order.
    std::map<QString, std::vector<TVESense>> headwords;
    for (const TEVEntry& e : list) {
        for (const TEVSense& s : e.Senses) {
            QStringList words;
            for (const QString& m : s.Meanings) {
                for (const QString& part : MeaningWords(m)) {
                    const QString word = part.trimmed();
                    // A word over the field width is left out here, since WriteVEDicTable would
                    // fail the whole table on it. A word repeated within one sense counts once,
                    // which keeps the sense from being listed twice under it.
                    if (!word.isEmpty() && word.size() <= kVEWordWidth && !words.contains(word))
                        words << word;
                }
            }
            // Waits until the sense's words are complete, because each headword stores the full
            // list. A sense with the words A, B and C goes under three headwords, and VEEntry
            // takes the headword itself out again.
            for (const QString& word : words)
                headwords[word].push_back({ &e, &s, words });
        }
    }
    return headwords;
}

// Writes one headword's article as format text: the English words that it translates, their
// examples, and a closing line of links to the other Vietnamese words met on the way.
QString VEEntry(const QString& headword, const std::vector<TVESense>& senses,
    const std::map<QString, std::vector<TVESense>>& headwords)
{
    using namespace ev_format;
    TReferenceArticle a(EVDicTemplateItem);
    QSet<QString> related;
    QString lastClass;
    for (const TVESense& s : senses) {
        // A heading is written when the class differs from the sense before, not once per class:
        // senses in the order noun, verb, noun give three headings.
        if (s.Sense->Class != lastClass) {
            a.Paragraph(ev_para::WordClass);
            a.Run(VietnameseClassName(s.Sense->Class), WordClass);
            lastClass = s.Sense->Class;
        }
        a.Paragraph(ev_para::Meaning);
        a.Run(s.Entry->Word, CrossRef);
        // The list holds the headword too, so a size of 1 means there is nothing to put in the
        // brackets.
        if (s.Words.size() > 1) {
            QStringList others = s.Words;
            others.removeAll(headword);
            a.Run(QStringLiteral("  (") + others.join(QStringLiteral(", ")) + u')', Label);
            for (const QString& o : others) {
                if (headwords.count(o))
                    related.insert(o);
            }
        }
        if (!s.Sense->Example.isEmpty()) {
            a.Paragraph(ev_para::Example);
            a.Run(s.Sense->Example, Example);
            a.Run(QStringLiteral(" – ") + s.Sense->Translation, Label);
        }
    }
    // The set has dropped words shared by several senses, but its own order is arbitrary and can
    // change from run to run, hence the sorted copy.
    if (!related.isEmpty()) {
        QStringList sorted(related.begin(), related.end());
        std::sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) { return VietStrComp(x, y) < 0; });
        a.Paragraph(ev_para::Closing);
        a.Run(QStringLiteral("Xem thêm: "), Label);
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            if (i > 0)
                a.Run(QStringLiteral(", "), Meaning);
            a.Link(sorted[i], sorted[i], Label);
        }
    }
    return a.FormatText();
}

// Reads the list, turns it round, and writes the table and then its template. If the template
// fails, the finished table is already in made.
bool WriteVEDic(const QString& source, const QString& data, const QString& work, QStringList& made, QString& error)
{
    std::vector<TEVEntry> list;
    if (!ReadEVWordList(source + QStringLiteral("/words/EVWords.tsv"), list, error))
        return false;
    const auto headwords = TurnRound(list);
    std::vector<TVERecord> records;
    // Version 2 records: Meanings stays empty, and with Plain false the format text is stored
    // compressed.
    for (const auto& [word, senses] : headwords)
        records.push_back({ word, {}, VEEntry(word, senses, headwords), false });
    const QString path = data + QStringLiteral("/VEDic.oda");
    if (!WriteVEDicTable(path, work, records, 2, error))
        return false;
    made << path;

    // The entries' template: the formats of the English-Vietnamese entries.
    TEditorInfo templ(nullptr, QRectF(0, 0, 600, 800));
    // VEEntry writes its articles on the same item. Change both together, or the numbers in the
    // entries will point at other formats.
    BuildDictTemplate(templ, EVDicTemplateItem);
    const QString itf = data + QStringLiteral("/VEDic.itf");
    if (const Result<void> saved = templ.EditorBuffer().SaveToFile(itf); !saved)
        return Fail(error, itf, saved.error().Text);
    made << itf;
    return true;
}

// ---- The thesaurus

bool SingleWord(const QString& w)
{
    // Only a to z, "-" and "'" pass, so "ice_cream", "3d" and names with capitals do not. As these
    // letters take one byte each in Windows-1252, a word that passes also fits the key field.
    return !w.isEmpty() && w.size() <= kKeyWidth
        && std::all_of(w.begin(), w.end(), [](QChar c) { return (c >= u'a' && c <= u'z') || c == u'-' || c == u'\''; });
}

// A WordNet sense after Shown has cleaned its lists; WriteThesaurus keeps it only if at least one
// of them still has a word.
struct TThesaurusSense {
    QString Gloss;
    QStringList Synonyms;
    QStringList Antonyms;
};
// Classes follow the order of TWordNet::Classes, and one without a kept sense is absent rather
// than empty.
struct TThesaurusEntry {
    QString Word;
    std::vector<std::pair<char, std::vector<TThesaurusSense>>> Classes;
};

// For the lemma "car" the list car, auto, motor_car, auto becomes auto, motor car. Both
// comparisons use the form with blanks, so spellings that differ only in "_" count as one word.
QStringList Shown(const QStringList& words, const QString& lemma)
{
    QStringList out;
    for (const QString& w : words) {
        const QString s = QString(w).replace(u'_', u' ');
        if (s != lemma && !out.contains(s))
            out << s;
    }
    return out;
}

// The set of headwords must be complete before the first article is written, since it decides
// which words become links.
QByteArray ThesaurusArticle(const TThesaurusEntry& e, const QSet<QString>& headwords)
{
    using namespace syn_format;
    TReferenceArticle a(ThesaurusTemplateItem);
    const auto words = [&](const QString& label, const QStringList& list, std::uint8_t format) {
        a.Paragraph(syn_para::List);
        a.Run(label, Label);
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                a.Run(QStringLiteral(", "), Text);
            // Only words with an article of their own are linked. Expressions such as "motor car"
            // stay plain text, because SingleWord lets no blank into the headwords.
            if (headwords.contains(list[i]))
                a.Link(list[i], list[i], format);
            else
                a.Run(list[i], format);
        }
    };
    for (const auto& [pos, senses] : e.Classes) {
        a.Paragraph(syn_para::WordClass);
        a.Run(WordNetClassName(pos), WordClass);
        for (const TThesaurusSense& s : senses) {
            a.Paragraph(syn_para::Gloss);
            a.Run(s.Gloss, Gloss);
            if (!s.Synonyms.isEmpty())
                words(QStringLiteral("Synonyms: "), s.Synonyms, Synonym);
            if (!s.Antonyms.isEmpty())
                words(QStringLiteral("Antonyms: "), s.Antonyms, Antonym);
        }
    }
    return a.Packed();
}

// Works in two passes: the first collects the entries that have something to show, the second
// writes their articles once it is known which headwords exist.
bool WriteThesaurus(const QString& data, const QString& work, TDictionarySize size, QStringList& made, QString& error)
{
    TWordNet wordnet;
    if (!wordnet.Load(QStringLiteral("/usr/share/wordnet"), error))
        return false;
    QStringList candidates;
    // Full tries the whole index. The other size starts from the EEDicFrequentWords most frequent
    // words and can end with fewer entries, as words without synonyms or antonyms drop out below.
    if (size == TDictionarySize::Full) {
        for (const QString& lemma : wordnet.AllLemmas()) {
            if (SingleWord(lemma))
                candidates << lemma;
        }
    } else {
        candidates = wordnet.MostFrequentWords(EEDicFrequentWords);
    }
    std::vector<TThesaurusEntry> entries;
    for (const QString& lemma : candidates) {
        // Repeats the test for the frequent words, which have not passed through SingleWord yet;
        // it holds them to the key width as well.
        if (!SingleWord(lemma))
            continue;
        TThesaurusEntry e { lemma, {} };
        for (const char pos : TWordNet::Classes) {
            std::vector<TThesaurusSense> senses;
            // The limit of six applies before senses without synonyms and antonyms are dropped. If
            // two of the six have none, the class shows four, even where a seventh sense has some.
            for (const TWordSense& s : wordnet.Senses(lemma, pos, 6)) {
                TThesaurusSense t { s.Gloss, Shown(s.Synonyms, lemma), Shown(s.Antonyms, lemma) };
                if (!t.Synonyms.isEmpty() || !t.Antonyms.isEmpty())
                    senses.push_back(std::move(t));
            }
            if (!senses.empty())
                e.Classes.emplace_back(pos, std::move(senses));
        }
        if (!e.Classes.empty())
            entries.push_back(std::move(e));
    }
    QSet<QString> headwords;
    for (const TThesaurusEntry& e : entries)
        headwords.insert(e.Word);
    std::vector<TArticleRecord> records;
    records.reserve(entries.size());
    // The 0 is a filler: only the usage table has an "At" field.
    for (const TThesaurusEntry& e : entries)
        records.push_back({ e.Word, 0, ThesaurusArticle(e, headwords) });
    const QString path = data + QStringLiteral("/SynAnts.oda");
    if (!WriteArticleTable(path, work, TArticleTable::SynAnts, records, error))
        return false;
    made << path;
    return true;
}

// ---- Word usages, prefixes and suffixes

struct TSourceArticle {
    // An article as gathered from its rows. LeadsTo is filled only from a usage list, and then
    // names the key whose article is shown instead.
    QString Key;
    QString LeadsTo;
    std::vector<std::pair<QString, QString>> Rows; // kind, text
};

// Gathers the rows into one article per key. Rows of a key need not stand together; the first one
// fixes the article's place, which WriteUsages turns into a record number.
bool ReadArticles(const QString& path, std::vector<TSourceArticle>& articles, QString& error)
{
    // Holds positions rather than pointers, because the vector may move its articles as it grows.
    QHash<QString, std::size_t> index;
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        if (cols.size() != 3 || cols[0].isEmpty() || cols[2].isEmpty()) {
            error = QStringLiteral("%1:%2: expected KEY<tab>KIND<tab>TEXT").arg(path).arg(lineNo);
            return false;
        }
        auto it = index.find(cols[0]);
        if (it == index.end()) {
            it = index.insert(cols[0], articles.size());
            articles.push_back({ cols[0], {}, {} });
        }
        // Taken after the push_back above, which could have left an earlier reference dangling.
        TSourceArticle& a = articles[*it];
        // "see" has two meanings, told apart by the file name: in the usage list it sends the key
        // to another article, in the affix lists it is a row of related affixes. Renaming
        // Usage.tsv would turn its leads into ordinary rows.
        if (cols[1] == u"see" && path.endsWith(u"Usage.tsv"))
            a.LeadsTo = cols[2];
        else if (cols[1] == u"vi" || cols[1] == u"ex" || cols[1] == u"see")
            a.Rows.emplace_back(cols[1], cols[2]);
        else {
            error = QStringLiteral("%1:%2: unknown kind %3").arg(path).arg(lineNo).arg(cols[1]);
            return false;
        }
        return true;
    });
}

// Only "vi" and "ex" rows arrive here, since ReadArticles puts the "see" of a usage into LeadsTo;
// the else branch is therefore the examples.
QByteArray UsageArticle(const TSourceArticle& s)
{
    using namespace ev_format;
    TReferenceArticle a(EVDicTemplateItem);
    for (const auto& [kind, text] : s.Rows) {
        if (kind == u"vi") {
            a.Paragraph(ev_para::Meaning);
            a.Run(text, Meaning);
        } else {
            a.Paragraph(ev_para::Example);
            a.Marked(text, Example, CrossRef);
        }
    }
    return a.Packed();
}

QByteArray AffixArticle(const TSourceArticle& s, bool prefix)
{
    using namespace ev_format;
    TReferenceArticle a(EVDicTemplateItem);
    a.Paragraph(ev_para::Idiom);
    // The key has no hyphen in the table; it is added for show only: "un" reads "un-" as a prefix,
    // "ness" reads "-ness" as a suffix.
    a.Run(prefix ? s.Key + u'-' : u'-' + s.Key, Headword);
    for (const auto& [kind, text] : s.Rows) {
        if (kind == u"vi") {
            a.Paragraph(ev_para::Meaning);
            a.Run(text, Meaning);
        } else if (kind == u"ex") {
            // "unhappy = không vui" has the separator at 7: the first 7 letters are the word, and
            // the text from 10 on follows it as ": không vui". Without a separator the whole text
            // is shown as the word.
            const qsizetype eq = text.indexOf(QStringLiteral(" = "));
            a.Paragraph(ev_para::Example);
            a.Run(eq < 0 ? text : text.left(eq), CrossRef);
            if (eq >= 0)
                a.Run(QStringLiteral(": ") + text.mid(eq + 3), WordClass);
        } else {
            a.Paragraph(ev_para::Closing);
            a.Run(QStringLiteral("Xem thêm: "), Label);
            const QStringList others = text.split(u',');
            for (qsizetype i = 0; i < others.size(); ++i) {
                if (i > 0)
                    a.Run(QStringLiteral(", "), Meaning);
                const QString o = others[i].trimmed();
                // The shown text carries the hyphen but the target does not, so that it matches
                // the bare key in the table.
                a.Link(prefix ? o + u'-' : u'-' + o, o, CrossRef);
            }
        }
    }
    return a.Packed();
}

bool WriteUsages(const QString& source, const QString& data, const QString& work, QStringList& made, QString& error)
{
    std::vector<TSourceArticle> articles;
    const QString sourcePath = source + QStringLiteral("/words/Usage.tsv");
    if (!ReadArticles(sourcePath, articles, error))
        return false;
    // Record numbers count from 1, which leaves 0, the value for a key that is not found, free to
    // mean "no such article".
    QHash<QString, std::uint16_t> recordOf;
    for (std::size_t i = 0; i < articles.size(); ++i)
        recordOf.insert(articles[i].Key, std::uint16_t(i + 1));
    std::vector<TArticleRecord> records;
    for (const TSourceArticle& a : articles) {
        if (!a.LeadsTo.isEmpty()) {
            const std::uint16_t at = recordOf.value(a.LeadsTo);
            // A lead may go one step only: its target must exist and hold an article itself. With
            // A leading to B and B to C, A is refused, and so is a key that leads to itself. The
            // number is one above the position, hence at - 1.
            if (at == 0 || !articles[at - 1].LeadsTo.isEmpty())
                return Fail(error, sourcePath, QStringLiteral("%1 leads to %2, which has no article").arg(a.Key, a.LeadsTo));
            records.push_back({ a.Key, at, {} });
        } else {
            // An article of its own points at its own record. Exactly one record is pushed per
            // article, in list order, so that the numbers given above stay true.
            records.push_back({ a.Key, recordOf.value(a.Key), UsageArticle(a) });
        }
    }
    const QString path = data + QStringLiteral("/Usage.oda");
    if (!WriteArticleTable(path, work, TArticleTable::Usage, records, error))
        return false;
    made << path;
    return true;
}

// Handles both affix lists; prefix chooses the source, the side of the hyphen, the table kind and
// the target file together.
bool WriteAffixes(const QString& source, const QString& data, const QString& work, bool prefix, QStringList& made,
    QString& error)
{
    std::vector<TSourceArticle> articles;
    if (!ReadArticles(source + (prefix ? QStringLiteral("/words/Prefixes.tsv") : QStringLiteral("/words/Suffixes.tsv")),
            articles, error))
        return false;
    std::vector<TArticleRecord> records;
    for (const TSourceArticle& a : articles)
        records.push_back({ a.Key, 0, AffixArticle(a, prefix) });
    const QString path = data + (prefix ? QStringLiteral("/Prefixes.oda") : QStringLiteral("/Suffixes.oda"));
    if (!WriteArticleTable(path, work, prefix ? TArticleTable::Prefixes : TArticleTable::Suffixes, records, error))
        return false;
    made << path;
    return true;
}

} // namespace

// The order of the faces and indents below is that of the constants in the header: in the
// thesaurus face 4 is WordClass and face 5 Antonym, and indent 2 is Gloss. An unknown item leaves
// the document as it was.
bool BuildReferenceTemplate(TEditorInfo& doc, int item)
{
    if (item == ThesaurusTemplateItem) {
        SetTemplateFormats(doc,
            { { u"Noto Serif", 12, 0, kBlack }, { u"Noto Serif", 12, caBold, kBlue }, { u"Noto Serif", 11, caBold, kGrey },
                { u"Noto Serif", 12, caItalic, kGreen }, { u"Swiss Condense", 13, caBold, kRed },
                { u"Noto Serif", 12, caBold, kBrown } },
            { { 0, 0 }, { 0, 8 }, { 0.15, 3 }, { 0.35, 1 } });
    } else if (item == GrammarHintTemplateItem) {
        SetTemplateFormats(doc,
            { { u"Noto Serif", 11, 0, kBlack }, { u"Swiss Condense", 12, caBold, kNavy },
                { u"Noto Serif", 11, caItalic, kGreen } },
            { { 0, 0 }, { 0, 0 }, { 0.2, 3 } });
    } else {
        return false;
    }
    doc.SetEditorType(dtTemplate);
    return true;
}

// Fills a work table, indexes it and packs it to path. Errors name the final path, even when the
// work table is what failed.
bool WriteVEDicTable(const QString& path, const QString& work, const std::vector<TVERecord>& records,
    std::uint16_t version, QString& error)
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftUnicode, u"Word", kVEWordWidth, 0);
    // The name must agree with the one given to SaveToMemo for the same version further down.
    structure->Add(ftMemo, version <= 1 ? u"Meanings" : u"Content", 0, 0);
    structure->UpdatePosition();
    const QString temp = QDir(work).filePath(QStringLiteral("vedic.odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    if (table->State() != 0)
        return Fail(error, path, QStringLiteral("cannot create the work table"));
    for (const TVERecord& r : records) {
        if (r.Word.size() > kVEWordWidth)
            return Fail(error, path, QStringLiteral("\"%1\" is longer than its field").arg(r.Word));
        if (!table->AppendBlank())
            return Fail(error, path, QStringLiteral("cannot append"));
        table->SetFu(u"Word", r.Word);
        // Stays 0, which means success, for a record without text: its row is kept with nothing
        // saved to the memo.
        int stored = 0;
        if (version <= 1) {
            if (!r.Meanings.isEmpty())
                stored = table->SaveToMemo(u"Meanings", r.Meanings, msCFText);
        } else if (!r.Content.isEmpty()) {
            // The memo kind tells the two forms apart: msUtf8 marks the bare text, msCFText the
            // compressed one. Meanings of version 1 goes in unchanged because it arrives packed.
            const QByteArray utf8 = r.Content.toUtf8();
            stored = r.Plain ? table->SaveToMemo(u"Content", utf8, msUtf8)
                             : table->SaveToMemo(u"Content", ZCompressBuffer(utf8), msCFText);
        }
        if (stored != 0)
            return Fail(error, path, QStringLiteral("cannot store the entry of \"%1\"").arg(r.Word));
    }
    // Version 2 is stored as 0x00020000, with the low word left at 0.
    table->setVersion(std::uint32_t(version) << 16);
    // The steps run from left to right and stop at the first failure, so nothing is packed before
    // the flush and the index have succeeded. IndexOn reports success as 0, unlike the two calls
    // beside it.
    if (!table->Flush() || table->IndexOn(u"Word", QDir(work).filePath(QStringLiteral("vedic.idx")), idxo_Advanced) != 0
        || !table->CreateArchive(path))
        return Fail(error, path, QStringLiteral("cannot pack the table"));
    return true;
}

// Records are appended in the order given, and for usages that order is part of the data: their
// "At" numbers were counted from it.
bool WriteArticleTable(const QString& path, const QString& work, TArticleTable kind,
    const std::vector<TArticleRecord>& records, QString& error)
{
    auto structure = std::make_unique<TODFStructure>();
    const char16_t* key = kind == TArticleTable::Prefixes ? u"Pre" : kind == TArticleTable::Suffixes ? u"Suf" : u"Word";
    structure->Add(ftString, key, kKeyWidth, 0);
    if (kind == TArticleTable::Usage)
        structure->Add(ftWord, u"At", 0, 0);
    structure->Add(ftMemo, u"Content", 0, 0);
    structure->UpdatePosition();
    // Named after the target, "Usage.oda" giving "Usage.odf", so the article tables can share one
    // work folder.
    const QString temp = QDir(work).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    if (table->State() != 0)
        return Fail(error, path, QStringLiteral("cannot create the work table"));
    for (const TArticleRecord& r : records) {
        // Measured after encoding, because the field holds 8-bit text and its width is in bytes.
        const QByteArray k = EncodeCp1252(r.Key);
        if (k.size() > kKeyWidth)
            return Fail(error, path, QStringLiteral("\"%1\" is longer than its field").arg(r.Key));
        if (!table->AppendBlank())
            return Fail(error, path, QStringLiteral("cannot append"));
        table->SetFs(key, k);
        if (kind == TArticleTable::Usage)
            table->SetFw(u"At", r.At);
        // A usage that leads elsewhere has no content; its record is kept with the key and "At"
        // alone.
        if (!r.Content.isEmpty() && table->SaveToMemo(u"Content", r.Content, msCFText) != 0)
            return Fail(error, path, QStringLiteral("cannot store the article of \"%1\"").arg(r.Key));
    }
    if (!table->Flush())
        return Fail(error, path, QStringLiteral("cannot write the work table"));
    // The thesaurus is searched by word: its packed order is its index's.
    if (kind == TArticleTable::SynAnts
        && table->IndexOn(u"Word", QDir(work).filePath(QStringLiteral("synants.idx")), 0) != 0)
        return Fail(error, path, QStringLiteral("cannot index the table"));
    if (!table->CreateArchive(path))
        return Fail(error, path, QStringLiteral("cannot pack the table"));
    return true;
}

QByteArray ReferenceTemplateData(int item)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    return BuildReferenceTemplate(doc, item) ? StreamOf(doc) : QByteArray();
}

bool WriteWordReferences(const QString& source, const QString& data, TDictionarySize size, QStringList& made,
    QString& error)
{
    // The folder and the work tables in it are deleted when this object goes out of scope, after a
    // failure too; the packed files lie in data and stay.
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("no work folder");
        return false;
    }
    // The first stage that fails ends the chain. Files of earlier stages remain on disk and in
    // made.
    return WriteVEDic(source, data, work.path(), made, error) && WriteThesaurus(data, work.path(), size, made, error)
        && WriteUsages(source, data, work.path(), made, error)
        && WriteAffixes(source, data, work.path(), true, made, error)
        && WriteAffixes(source, data, work.path(), false, made, error);
}

// FText is built on *FDoc, so FDoc must stay declared first in the class: members are initialised
// in the order of declaration, whatever the order here.
TReferenceArticle::TReferenceArticle(int item)
    : FDoc(std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800)))
    , FText(std::make_unique<TDocumentText>(*FDoc))
{
    if (!BuildDictTemplate(*FDoc, item))
        BuildReferenceTemplate(*FDoc, item);
    // Has to follow the template calls, as BuildReferenceTemplate marks the document as a template
    // itself.
    FDoc->SetEditorType(dtUseTemplate);
}

// Defined here because the header only declares TEditorInfo and TDocumentText, and unique_ptr
// needs the complete types to delete them.
TReferenceArticle::~TReferenceArticle() = default;

void TReferenceArticle::Paragraph(std::uint8_t para)
{
    FText->Paragraph(para);
}

void TReferenceArticle::Run(const QString& text, std::uint8_t format)
{
    FText->Run(text, format);
}

void TReferenceArticle::Link(const QString& text, const QString& target, std::uint8_t format)
{
    // Only the target is encoded, and it is cut after encoding, so the 255 counts encoded
    // characters. The shown text stays as given.
    FText->Link(text, format, EncodeCharRefs(target).left(255), 0);
}

void TReferenceArticle::Marked(const QString& text, std::uint8_t format, std::uint8_t marked)
{
    // "rely *on* them" splits into "rely ", "on" and " them"; the parts with odd numbers lay
    // between asterisks. In "*on* top" the first part is empty and skipped, yet still counted, so
    // "on" keeps number 1 and its mark.
    const QStringList parts = text.split(u'*');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty())
            Run(parts[i], i % 2 == 1 ? marked : format);
    }
}

// Finish closes the text before the document is read, so this or FormatText is the last call on an
// article, made once.
QByteArray TReferenceArticle::Packed()
{
    FText->Finish();
    return PackedLessonDocument(*FDoc);
}

QString TReferenceArticle::FormatText()
{
    FText->Finish();
    return FDoc->EditorBuffer().FormatText();
}
