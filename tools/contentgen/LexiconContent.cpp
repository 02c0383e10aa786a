/*
 * Builds three packed tables for the Data folder: the tree of word subjects, the keyword
 * dictionary and the demo vocabulary lessons. The tree starts from a TSV of categories and
 * subjects whose anchors name WordNet noun senses; the synsets below an anchor become groups of
 * words. Parents refer to their children by record number, so the whole tree is held in memory
 * before the first record is written, level by level. The keywords gather in a sorted map where
 * the first entry for a word wins, so the order of the sources sets their priority. The lessons go
 * straight from TSV rows to records.
 */
#include "LexiconContent.h"

#include "DataFiles.h"
#include "DictEntries.h"
#include "DictTemplates.h"
#include "Pronunciation.h"
#include "LessonText.h"
#include "TsvRows.h"
#include "WordNet.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/DibObject.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace {

// The limit for groups made from WordNet. A "More" group can come on top of them, so a subject
// ends with at most 9.
constexpr int kMaxGroups = 8;
// The limit on the lines of a group, whether its words come from WordsBelow or are the leftovers
// of a "More" group.
constexpr int kMaxWords = 14;
constexpr int kIconSize = 64;
// Width of the "SetOf" field. FitTitle cuts to the same constant, so text and field stay in step.
constexpr int kTitleWidth = 120;

// A leaf of the tree. Lines holds finished "word:meaning" rows, joined with line breaks when the
// record is written. PicID becomes 2 for a group below one synset, 1 for a group of leftovers, and
// 3 for either once a line has an illustration.
struct TLexGroup {
    QString Title;
    QString Desc;
    QStringList Lines;
    int PicID { 1 };
};

// Anchors holds "lemma:sense" texts. Groups is empty until BuildGroups fills it, and its size then
// decides which record numbers the subject points at.
struct TLexSubject {
    QString Title;
    QString Desc;
    QStringList Anchors;
    std::vector<TLexGroup> Groups;
};

struct TLexCategory {
    QString Title;
    QString Desc;
    std::vector<TLexSubject> Subjects;
};

// A subject joins the category read last, so an S row before the first C row is refused, as is a
// row with the wrong number of columns. The order of the rows becomes the order of the records.
bool ReadLexiconSource(const QString& path, std::vector<TLexCategory>& categories, QString& error)
{
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        if (cols[0] == u"C" && cols.size() == 3) {
            categories.push_back({ cols[1], cols[2], {} });
            return true;
        }
        if (cols[0] == u"S" && cols.size() == 4 && !categories.empty()) {
            // The source puts the anchors before the description and the struct after it, hence
            // cols[3] ahead of cols[2]. Anchors "dog:1,cat:1" become two entries.
            categories.back().Subjects.push_back({ cols[1], cols[3], cols[2].split(u','), {} });
            return true;
        }
        error = QStringLiteral("%1:%2: expected C<tab>TITLE<tab>DESC or S<tab>TITLE<tab>ANCHORS<tab>DESC").arg(path).arg(lineNo);
        return false;
    });
}

// An 8-bit title that fits its field: cut at a word boundary.
QString FitTitle(const QString& text)
{
    // The limit is tested on the encoded text, because that is what the field stores.
    if (EncodeCp1252(text).size() <= kTitleWidth)
        return text;
    // Leaves room for the dots: 116 characters and "..." come to 119, within the 120 of the field.
    QString cut = text.left(kTitleWidth - 4);
    const qsizetype space = cut.lastIndexOf(u' ');
    // A space near the start is ignored, since cutting there would leave a stub of a title that
    // has one very long word.
    if (space > 20)
        cut.truncate(space);
    return cut + QStringLiteral("...");
}

// A gloss short enough for a list row: up to its first ";", cut at a word before max characters.
QString ShortGloss(const QString& gloss, int max)
{
    // "a young dog; used loosely" gives "a young dog". With a max of 90 a longer text is cut at
    // 90, then at its last space if that lies past 45, otherwise inside the word. The dots are
    // added after the cut, so the result can have 93 characters.
    QString text = gloss.section(u';', 0, 0).trimmed();
    if (text.size() <= max)
        return text;
    text.truncate(max);
    const qsizetype space = text.lastIndexOf(u' ');
    if (space > max / 2)
        text.truncate(space);
    return text + QStringLiteral("...");
}

struct TGlossedWord {
    QString Word;
    QString Gloss;
};

// The words below a synset, breadth first, one word a synset with that synset's gloss, at most max.
std::vector<TGlossedWord> WordsBelow(const TWordNet& wordnet, const TWordNet::TNounSynset& top, int max)
{
    std::vector<TGlossedWord> words;
    QSet<QString> taken;
    // Starts as a copy of the direct hyponyms, so the words of top itself are not among the
    // results.
    std::vector<std::uint32_t> queue = top.Hyponyms;
    QSet<std::uint32_t> seen;
    // The loop goes by index because its body appends to the queue, which would invalidate
    // iterators. It stops at max words, so words near the top are preferred to deeper ones.
    for (std::size_t i = 0; i < queue.size() && int(words.size()) < max; ++i) {
        // A synset can have several parents in WordNet and so be queued more than once; it is
        // expanded the first time and skipped after that.
        if (seen.contains(queue[i]))
            continue;
        seen.insert(queue[i]);
        TWordNet::TNounSynset s;
        if (!wordnet.NounSynset(queue[i], s))
            continue;
        const QString& w = s.Words.front();
        // A word already taken, in whatever case, or one with an apostrophe gives no row, but the
        // search still goes on through its hyponyms.
        if (!taken.contains(w.toLower()) && !w.contains(u'\'')) {
            taken.insert(w.toLower());
            words.push_back({ w, ShortGloss(s.Gloss, 90) });
        }
        queue.insert(queue.end(), s.Hyponyms.begin(), s.Hyponyms.end());
    }
    return words;
}

// What a word line carries: "word:meaning" and the illustration after "\" when there is one.
struct TWordFacts {
    // The keys of both maps are lower case, so a lookup has to lower its word first, as WordLine
    // does.
    QHash<QString, QString> Vietnamese;
    QHash<QString, int> Picture;
};

// A Vietnamese meaning from the word list takes the place of the English gloss. With the meaning
// "(n) con chó" and picture 12, "dog" gives "dog:(n) con chó\12".
QString WordLine(const TWordFacts& facts, const QString& word, const QString& gloss, bool& pictured)
{
    const QString meaning = facts.Vietnamese.value(word.toLower(), gloss);
    QString line = word + u':' + meaning;
    // A word without a picture reads as 0 and gets no suffix. The flag is set here but not
    // cleared, so one flag can be passed along all the lines of a group.
    if (const int pic = facts.Picture.value(word.toLower()); pic > 0) {
        line += u'\\' + QString::number(pic);
        pictured = true;
    }
    return line;
}

// A direct hyponym of an anchor becomes a group when at least two words lie below it; otherwise
// its own name joins the leftovers. On failure error is set and subject.Groups stays as it was.
bool BuildGroups(const TWordNet& wordnet, const TWordFacts& facts, TLexSubject& subject, QString& error)
{
    std::vector<TLexGroup> groups;
    QStringList more;
    QStringList moreLines;
    bool morePictured = false;
    for (const QString& anchor : subject.Anchors) {
        const QString lemma = anchor.section(u':', 0, 0);
        // Senses count from 1 in the source, so "bank:2" reads senses[1]. An anchor without a
        // number gives 0 here and fails the range test, which also keeps the index within bounds.
        const int sense = anchor.section(u':', 1, 1).toInt();
        const std::vector<std::uint32_t> senses = wordnet.NounSenses(lemma);
        TWordNet::TNounSynset top;
        if (sense < 1 || sense > int(senses.size()) || !wordnet.NounSynset(senses[std::size_t(sense - 1)], top)) {
            error = QStringLiteral("Lexicon.tsv: WordNet has no noun %1").arg(anchor);
            return false;
        }
        for (const std::uint32_t h : top.Hyponyms) {
            TWordNet::TNounSynset s;
            if (!wordnet.NounSynset(h, s))
                continue;
            const std::vector<TGlossedWord> words = WordsBelow(wordnet, s, kMaxWords);
            const QString& name = s.Words.front();
            if (words.size() < 2) {
                // The leftovers are shared by the anchors of the subject, so a name can turn up
                // twice; the comparison ignores case. Once 14 are held, further names are dropped.
                if (!more.contains(name, Qt::CaseInsensitive) && more.size() < kMaxWords) {
                    more << name;
                    moreLines << WordLine(facts, name, ShortGloss(s.Gloss, 90), morePictured);
                }
                continue;
            }
            TLexGroup g;
            g.Title = FitTitle(name + QStringLiteral(": ") + ShortGloss(s.Gloss, 48));
            g.Desc = QStringLiteral("%1 kinds of %2").arg(words.size()).arg(name);
            bool pictured = false;
            for (const TGlossedWord& w : words)
                g.Lines << WordLine(facts, w.Word, w.Gloss, pictured);
            g.PicID = pictured ? 3 : 2;
            groups.push_back(std::move(g));
        }
    }
    // The largest groups, in WordNet's order.
    if (groups.size() > std::size_t(kMaxGroups)) {
        // Indices are sorted instead of the groups so that the first order can be restored after
        // the choice. With line counts 3, 5, 14, 2, 6, 7, 8, 9, 4, 10 the groups at 3 and 0 drop
        // out, and the rest follow as 1, 2, 4, 5, 6, 7, 8, 9.
        std::vector<std::size_t> order(groups.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Stability matters at the cut: of two groups with the same number of lines, the earlier
        // one is kept.
        std::stable_sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return groups[a].Lines.size() > groups[b].Lines.size(); });
        order.resize(std::size_t(kMaxGroups));
        std::sort(order.begin(), order.end());
        std::vector<TLexGroup> kept;
        // An index occurs once in order, so no group is moved from twice.
        for (const std::size_t i : order)
            kept.push_back(std::move(groups[i]));
        groups = std::move(kept);
    }
    // Added after the cut, so the leftovers do not compete with the other groups and come last. A
    // single leftover makes no group and is dropped.
    if (moreLines.size() >= 2) {
        TLexGroup g;
        g.Title = QStringLiteral("More ") + subject.Title.toLower();
        g.Desc = QStringLiteral("other words of the subject");
        g.Lines = moreLines;
        g.PicID = morePictured ? 3 : 1;
        groups.push_back(std::move(g));
    }
    // Without a group the subject's record would get a "To" one below its "From", so such a
    // subject is refused here.
    if (groups.empty()) {
        error = QStringLiteral("Lexicon.tsv: the subject %1 has no groups in WordNet").arg(subject.Title);
        return false;
    }
    subject.Groups = std::move(groups);
    return true;
}

// A subject's icon: a tile in its category's colour with the initials of its title.
QByteArray SubjectIcon(const QString& title, int category)
{
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Spreads the hues round the colour circle in whole degrees: category 0 gets 0, category 1
    // gets 360 / 14 = 25 and category 13 gets 334.
    const QColor c = QColor::fromHsv(category * 360 / LexiconCategories, 150, 175);
    QLinearGradient fill(0, 0, kIconSize, kIconSize);
    fill.setColorAt(0, c.lighter(125));
    fill.setColorAt(1, c.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, kIconSize - 4, kIconSize - 4), 12, 12);
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawEllipse(QPointF(kIconSize * 0.75, kIconSize * 0.28), kIconSize * 0.22, kIconSize * 0.22);
    // At most two initials, from words that begin with a letter and are not a lower-case "and",
    // "of" or "the": "Food and Drink" gives "FD". Empty parts are skipped in the split, so front()
    // has a character to read.
    QString initials;
    for (const QString& w : title.split(u' ', Qt::SkipEmptyParts)) {
        if (initials.size() < 2 && w.front().isLetter() && w != u"and" && w != u"of" && w != u"the")
            initials += w.front().toUpper();
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(kIconSize * 2 / 5);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kIconSize, kIconSize), Qt::AlignCenter, initials);
    // The painter has to finish with the image before its pixels are handed on.
    p.end();
    TDibObject dib;
    dib.AssignBitmap(image);
    return dib.SaveDexToBytes(100);
}

// The zero that ends utf16() is stored too, so "cat" takes 8 bytes and an empty text 2.
QByteArray Utf16Memo(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

// The first entry that has senses decides a word's meaning, and later entries for the same word in
// any case are skipped. Of that entry the first sense is used: class "n" with the meanings "a" and
// "b" gives "(n) a, b".
TWordFacts WordFacts(const std::vector<TEVEntry>& list, const QHash<QString, std::int32_t>& pictureOf)
{
    TWordFacts facts;
    for (const TEVEntry& e : list) {
        if (e.Senses.empty() || facts.Vietnamese.contains(e.Word.toLower()))
            continue;
        const TEVSense& s = e.Senses.front();
        // Both texts go into one arg call, so a percent sign inside the first is not taken for a
        // place marker.
        facts.Vietnamese.insert(e.Word.toLower(), QStringLiteral("(%1) %2").arg(s.Class, s.Meanings.join(QStringLiteral(", "))));
    }
    for (auto it = pictureOf.begin(); it != pictureOf.end(); ++it)
        facts.Picture.insert(it.key().toLower(), it.value());
    return facts;
}

} // namespace

bool WriteLexicon(const QString& source, const QString& data, const std::vector<TEVEntry>& list, const TWordNet& wordnet,
    const QHash<QString, std::int32_t>& pictureOf, QStringList& made, QString& error)
{
    std::vector<TLexCategory> categories;
    if (!ReadLexiconSource(source + QStringLiteral("/words/Lexicon.tsv"), categories, error))
        return false;
    int subjects = 0;
    for (const TLexCategory& c : categories)
        subjects += int(c.Subjects.size());
    // The record numbers below are worked out from these two constants. A source with other counts
    // would make parents point at the wrong records.
    if (categories.size() != std::size_t(LexiconCategories) || subjects != LexiconSubjects) {
        error = QStringLiteral("Lexicon.tsv: %1 categories and %2 subjects, not %3 and %4")
                    .arg(categories.size()).arg(subjects).arg(LexiconCategories).arg(LexiconSubjects);
        return false;
    }
    const TWordFacts facts = WordFacts(list, pictureOf);
    // The groups of all subjects must be known before writing starts, because a subject's record
    // comes before its groups and already names the first and last of them.
    for (TLexCategory& c : categories) {
        for (TLexSubject& s : c.Subjects) {
            if (!BuildGroups(wordnet, facts, s, error))
                return false;
        }
    }

    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"SetOf", kTitleWidth, 0);
    structure->Add(ftMemo, u"Desc", 0, 0);
    structure->Add(ftLongInt, u"From", 0, 0);
    structure->Add(ftLongInt, u"To", 0, 0);
    structure->Add(ftMemo, u"Words", 0, 0);
    structure->Add(ftLongInt, u"PicID", 0, 0);
    structure->Add(ftString, u"Code", 10, 0);
    QTemporaryDir work;
    return WritePackedTable(QStringLiteral("Lexicon.oda"), std::move(structure), data, work,
        [&](TODFFile& table) {
            // Appends a record and fills what the three levels share. The new record is still the
            // current one afterwards, and the callers go on to set "Words", "Code" or "PicID" in
            // it.
            const auto record = [&](const QString& title, const QString& desc, int from, int to) {
                if (!table.AppendBlank())
                    return false;
                table.SetFs(u"SetOf", EncodeCp1252(FitTitle(title)));
                table.SetFl(u"From", from);
                table.SetFl(u"To", to);
                return table.SaveToMemo(u"Desc", Utf16Memo(desc), msUnicode) == 0;
            };
            // Records count from 1, so the subjects begin at 14 + 1 = 15. A first category with 9
            // subjects gets 15 to 23, and the next one begins at 24.
            int subject = LexiconCategories + 1;
            for (const TLexCategory& c : categories) {
                const int first = subject;
                subject += int(c.Subjects.size());
                if (!record(c.Title, c.Desc, first, subject - 1))
                    return false;
            }
            // The groups begin at 14 + 129 + 1 = 144. The loop that writes them must visit the
            // subjects in the same order as this one, or the ranges given here would miss their
            // groups.
            int group = LexiconCategories + LexiconSubjects + 1;
            for (std::size_t ci = 0; ci < categories.size(); ++ci) {
                const std::vector<TLexSubject>& list = categories[ci].Subjects;
                for (std::size_t si = 0; si < list.size(); ++si) {
                    const int first = group;
                    group += int(list[si].Groups.size());
                    if (!record(list[si].Title, list[si].Desc, first, group - 1)
                        || table.SaveToMemo(u"Words", SubjectIcon(list[si].Title, int(ci)), msDex) != 0)
                        return false;
                    // The first subject of the first category gets "A01", the twelfth of the third
                    // "C12".
                    table.SetFs(u"Code", QByteArray(1, char('A' + ci)) + QByteArray::number(int(si + 1)).rightJustified(2, '0'));
                }
            }
            for (const TLexCategory& c : categories) {
                for (const TLexSubject& s : c.Subjects) {
                    for (const TLexGroup& g : s.Groups) {
                        // Groups have no children, so their range is 0 to 0.
                        if (!record(g.Title, g.Desc, 0, 0)
                            || table.SaveToMemo(u"Words", Utf16Memo(g.Lines.join(QStringLiteral("\r\n"))), msUnicode) != 0)
                            return false;
                        table.SetFl(u"PicID", g.PicID);
                    }
                }
            }
            return true;
        },
        made, error);
}

namespace {

// Category bits of the keywords.
namespace keyword_attr {
// Separate bits, combined with "or" in a keyword's "Attr": Basics with AdvPrep is 1 | 128 = 129.
inline constexpr std::uint32_t Basics = 1, GeneralNouns = 2, LivingThings = 4, Things = 8, People = 16,
                               Social = 32, AdvPrep = 128, Idioms = 256;
}

// American word, British word.
constexpr std::pair<const char*, const char*> kAmericanBritish[] = { { "apartment", "flat" }, { "elevator", "lift" },
    { "truck", "lorry" }, { "gasoline", "petrol" }, { "vacation", "holiday" }, { "cookie", "biscuit" },
    { "candy", "sweets" }, { "subway", "underground" }, { "sidewalk", "pavement" }, { "fall", "autumn" },
    { "movie", "film" }, { "soccer", "football" }, { "garbage", "rubbish" }, { "line", "queue" },
    { "mail", "post" }, { "pants", "trousers" }, { "eraser", "rubber" }, { "faucet", "tap" }, { "color", "colour" },
    { "center", "centre" }, { "favorite", "favourite" }, { "theater", "theatre" } };

// The lexicographer files of WordNet's nouns and the keyword bit of each.
std::uint32_t NounBit(int lexFile)
{
    switch (lexFile) {
    case 5: case 20: return keyword_attr::LivingThings;           // animal, plant
    case 6: case 13: case 17: case 27: return keyword_attr::Things; // artifact, food, object, substance
    case 18: return keyword_attr::People;                         // person
    case 14: case 21: return keyword_attr::Social;                // group, possession
    case 3: case 4: case 7: case 9: case 10: case 11: case 12: case 15: case 16: case 22: case 23: case 24: case 25:
    case 26: case 28: return keyword_attr::GeneralNouns;          // the abstract ones
    // A file not listed above adds nothing and leaves the word's other bits as they are.
    default: return 0;
    }
}

// The bits of a word's first two noun senses.
std::uint32_t NounBits(const TWordNet& wordnet, const QString& word)
{
    // The bits of both senses are merged: a first sense in file 5 and a second in file 6 give 4 |
    // 8 = 12. WordNet puts its common senses first, so rarer ones do not colour the category.
    std::uint32_t bits = 0;
    const std::vector<std::uint32_t> senses = wordnet.NounSenses(word);
    for (std::size_t i = 0; i < senses.size() && i < 2; ++i) {
        TWordNet::TNounSynset s;
        if (wordnet.NounSynset(senses[i], s))
            bits |= NounBit(s.LexFile);
    }
    return bits;
}

// A record in waiting. Word is already encoded and also serves as the map key; Lang is 1 for a
// word of the American and British pairs and 0 otherwise.
struct TKeyword {
    QByteArray Word;
    QByteArray Meanings;
    std::int32_t SoundPos { 0 };
    std::uint32_t Attr { 0 };
    std::uint8_t Lang { 0 };
};

// The word classes of WordNet as the hand-made list names them.
QString ClassName(char pos)
{
    switch (pos) {
    case 'n': return QStringLiteral("n");
    case 'v': return QStringLiteral("v");
    case 'a': return QStringLiteral("adj");
    // Adverbs, 'r' in WordNet, come here, as does a letter not named above.
    default: return QStringLiteral("adv");
    }
}

} // namespace

bool WriteKeywords(const QString& data, const QString& work, const std::vector<TEVEntry>& list,
    const std::vector<TDictRecord>& ev, const TWordNet& wordnet,
    const std::function<std::int32_t(const QString&)>& soundOf, const std::function<QString(const QString&)>& ipaOf,
    QStringList& made, QString& error)
{
    constexpr int kFrequent = 900;
    // Every keyword's document has the formats of the English-Vietnamese template, which the
    // screen loads into both of its views.
    TDictEntryWriter writer(EVDicTemplateItem);
    // A limit for the whole table, not for one keyword.
    constexpr int kIdioms = 60;
    // Points into ev, which has to stay unchanged during the call. The first record with meanings
    // wins for a word; records without them are passed over, so that a later one can serve.
    QHash<QString, const TDictRecord*> evOf;
    for (const TDictRecord& r : ev) {
        if (!r.Meanings.isEmpty() && !evOf.contains(r.Word))
            evOf.insert(r.Word, &r);
    }
    QSet<QString> british, american;
    for (const auto& [a, b] : kAmericanBritish) {
        american.insert(QString::fromLatin1(a));
        british.insert(QString::fromLatin1(b));
    }
    // The map keeps its keys in byte order, where capitals come before small letters: "Zebra" (Z
    // is 90) stands before "apple" (a is 97). The write loop below relies on this order.
    std::map<QByteArray, TKeyword> keywords;
    // The one way into the map. It drops a word that encodes to nothing or to more than the 60
    // bytes of the "Word" field, a word without a document, and a word already present, so a later
    // source cannot replace an earlier one.
    const auto add = [&](const QString& word, const QByteArray& meanings, std::uint32_t attr) {
        const QByteArray key = EncodeCp1252(word);
        if (key.isEmpty() || key.size() > 60 || meanings.isEmpty() || keywords.count(key))
            return;
        TKeyword k { key, meanings, soundOf(word), attr | NounBits(wordnet, word), 0 };
        // Both halves of a pair get the same mark; it does not tell which side a word belongs to.
        if (american.contains(word) || british.contains(word))
            k.Lang = 1;
        keywords.emplace(key, std::move(k));
    };
    int idioms = 0;
    for (const TEVEntry& e : list) {
        if (!e.Keyword)
            continue;
        // The noun bits are joined in add, so a listed word with a preposition sense and an animal
        // among its first noun senses ends as 1 | 128 | 4 = 133.
        std::uint32_t attr = keyword_attr::Basics;
        for (const TEVSense& s : e.Senses) {
            if (s.Class == u"adv" || s.Class == u"prep")
                attr |= keyword_attr::AdvPrep;
        }
        if (const TDictRecord* r = evOf.value(e.Word))
            add(e.Word, r->Meanings, attr);
        // An idiom shows the entry that explains it among its idioms.
        for (const TEVIdiom& i : e.Idioms) {
            if (const TDictRecord* r = evOf.value(e.Word); r && idioms < kIdioms && !i.Text.isEmpty()) {
                add(i.Text.toLower(), r->Meanings, keyword_attr::Idioms);
                ++idioms;
            }
        }
    }
    const auto fromWordNet = [&](const QString& w) {
        // The call to add would refuse the word anyway; leaving here saves the lookups and the
        // building of an entry.
        if (keywords.count(EncodeCp1252(w)))
            return;
        std::uint32_t attr = 0;
        // The bit needs adverb senses and no noun, adjective or verb ones, so "fast", which has
        // all four, does not get it here.
        if (wordnet.NounSenses(w).empty() && !wordnet.Senses(w, 'r', 1).empty() && wordnet.Senses(w, 'a', 1).empty()
            && wordnet.Senses(w, 'v', 1).empty())
            attr |= keyword_attr::AdvPrep;
        if (const TDictRecord* r = evOf.value(w)) {
            add(w, r->Meanings, attr);
            return;
        }
        // A word the hand-made list lacks: an entry of its WordNet senses, glosses for meanings.
        TEVEntry e;
        e.Word = w;
        for (const char pos : TWordNet::Classes) {
            for (const TWordSense& sense : wordnet.Senses(w, pos, 2)) {
                TEVSense v;
                v.Class = ClassName(pos);
                v.Meanings << sense.Gloss;
                // A sense without examples gives an empty text here, where plain indexing would be
                // out of range.
                v.Example = sense.Examples.value(0);
                e.Senses.push_back(v);
            }
        }
        if (e.Senses.empty())
            return;
        const TDictRecord r = writer.EnglishVietnamese(e, StoredPronunciation(ipaOf(w)), {}, TEntryExtras { 0, soundOf });
        add(w, r.Meanings, attr);
    };
    // The pairs are offered by name, so they do not depend on being among the 900 frequent words.
    for (const auto& [a, b] : kAmericanBritish) {
        fromWordNet(QString::fromLatin1(a));
        fromWordNet(QString::fromLatin1(b));
    }
    for (const QString& w : wordnet.MostFrequentWords(kFrequent))
        fromWordNet(w);

    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Word", 60, 0);
    structure->Add(ftMemo, u"Meanings", 0, 0);
    structure->Add(ftLongInt, u"SoundPos", 0, 0);
    structure->Add(ftLongInt, u"Attr", 0, 0);
    structure->Add(ftByte, u"Lang", 0, 0);
    structure->UpdatePosition();
    const QString temp = QDir(work).filePath(QStringLiteral("Keywords.odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    const QString path = data + QStringLiteral("/Keywords.oda");
    if (table->State() != 0) {
        error = QStringLiteral("cannot create %1").arg(temp);
        return false;
    }
    // Appended in byte order, the order of the index that the packed table keeps for its seeks.
    for (const auto& [key, k] : keywords) {
        if (!table->AppendBlank() || table->SaveToMemo(u"Meanings", k.Meanings, msCFText) != 0) {
            error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        table->SetFs(u"Word", k.Word);
        table->SetFl(u"SoundPos", k.SoundPos);
        table->SetFl(u"Attr", std::int32_t(k.Attr));
        table->SetFb(u"Lang", k.Lang);
    }
    // The order counts: records are flushed, then indexed on "Word", then packed. The Data folder
    // is touched in the last step, while the table and its index are built in the work folder.
    if (!table->Flush() || table->IndexOn(u"Word", QDir(work).filePath(QStringLiteral("Keywords.idx")), 0) != 0
        || !table->CreateArchive(path)) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path;
    return true;
}

// An L row opens a lesson, and W and N rows add a word or a note to the lesson opened last. A W or
// N row before the first L row is refused.
bool WriteDemoABCVoc(const QString& source, const QString& data, QStringList& made, QString& error)
{
    struct TLesson {
        QString Title;
        QStringList Words;
        QStringList Notes;
    };
    std::vector<TLesson> lessons;
    const QString path = source + QStringLiteral("/words/ABCVocDemo.tsv");
    const bool read = ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        if (cols.size() == 2 && cols[0] == u"L") {
            lessons.push_back({ cols[1], {}, {} });
            return true;
        }
        if (cols.size() == 2 && !lessons.empty() && (cols[0] == u"W" || cols[0] == u"N")) {
            (cols[0] == u"W" ? lessons.back().Words : lessons.back().Notes) << cols[1];
            return true;
        }
        error = QStringLiteral("%1:%2: expected L, W or N and one column").arg(path).arg(lineNo);
        return false;
    });
    if (!read)
        return false;
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Title", 120, 0);
    structure->Add(ftMemo, u"VocList", 0, 0);
    structure->Add(ftMemo, u"Vocabulary", 0, 0);
    structure->Add(ftMemo, u"Sound", 0, 0);
    QTemporaryDir work;
    return WritePackedTable(QStringLiteral("DemoABCVoc.oda"), std::move(structure), data, work,
        [&](TODFFile& table) {
            for (const TLesson& lesson : lessons) {
                if (!table.AppendBlank()
                    || table.SaveToMemo(u"VocList", Utf16Memo(lesson.Words.join(QStringLiteral("\r\n"))), msUnicode) != 0)
                    return false;
                table.SetFs(u"Title", EncodeCp1252(lesson.Title));
                // A lesson without notes gets no document, and its record is finished at this
                // point.
                if (lesson.Notes.isEmpty())
                    continue;
                TEditorInfo doc(nullptr, QRectF(0, 0, 400, 600));
                const std::uint8_t head = LessonFormat(doc, u"Arial", 14, caBold, 0x1C3C8C);
                const std::uint8_t body = LessonFormat(doc, u"Arial", 11, 0, 0x202020);
                const std::uint8_t para = LessonParagraph(doc, 0, 0, 6);
                TDocumentText t(doc);
                // The first note is the heading and the rest are body text. The last one closes
                // the document instead of a paragraph, so three notes make two EndParagraph calls
                // and one EndDocument.
                for (qsizetype i = 0; i < lesson.Notes.size(); ++i) {
                    t.Run(lesson.Notes[i], i == 0 ? head : body);
                    if (i + 1 < lesson.Notes.size())
                        t.EndParagraph(para, 0);
                    else
                        t.EndDocument(para, 0);
                }
                const QByteArray memo = PackedLessonDocument(doc);
                if (memo.isEmpty() || table.SaveToMemo(u"Vocabulary", memo, msCFText) != 0)
                    return false;
            }
            return true;
        },
        made, error);
}
