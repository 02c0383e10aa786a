/*
 * Turns the word list, WordNet, the drawn pictures and the generated pronunciations into the
 * dictionary tables and the files that go with them. Headword sets, irregular forms, sound
 * positions and picture numbers are worked out first, because the entries of both dictionaries
 * refer to them. The records are gathered in memory, given their sound positions, used for the
 * keywords and then handed to the table writer. Paths of written files are added to made, and the
 * first failure ends the run without removing what was written before it.
 */
#include "Dictionaries.h"

#include "DictEntries.h"
#include "DictTable.h"
#include "DictTemplates.h"
#include "EVWordList.h"
#include "Illustrations.h"
#include "LexiconContent.h"
#include "Pronunciation.h"
#include "SoundVolumes.h"
#include "WordNet.h"

#include "modules/words/DictKeys.h"
#include "modules/words/PhoneticGlyphs.h"
#include "modules/words/SoundPositions.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace {

const QString kWordNetFolder = QStringLiteral("/usr/share/wordnet");
const QString kWordNetCopyright = QStringLiteral("/usr/share/doc/wordnet-base/copyright");

// The word classes of WordNet's exception lists as the word list names them.
QString ListClass(char pos)
{
    // The result is compared with the Class of a sense, so these codes must match those of the
    // word list. Any letter other than n, v and a counts as an adverb.
    switch (pos) {
    case 'n': return QStringLiteral("n");
    case 'v': return QStringLiteral("v");
    case 'a': return QStringLiteral("adj");
    default: return QStringLiteral("adv");
    }
}

// The irregular forms of each base that is a headword: base -> forms in the lists' order, with
// the class each came from.
struct TForms {
    QHash<QString, QStringList> OfBase;
    // form -> (base, class), the first list that names it
    std::map<QString, std::pair<QString, char>> Bases;
};

TForms FormsOf(const TWordNet& wordnet, const QSet<QString>& headwords)
{
    TForms f;
    for (const TWordForm& form : wordnet.Forms()) {
        // Multi-word forms are left out, and so is a form equal to its base, which would give an
        // entry that refers to itself.
        if (!headwords.contains(form.Base) || form.Form.contains(u'_') || form.Form == form.Base)
            continue;
        QStringList& list = f.OfBase[form.Base];
        // A form named for the same base under two classes is listed once.
        if (!list.contains(form.Form))
            list << form.Form;
        // emplace leaves an existing key alone, so a form shared by two bases refers to the first
        // one, while OfBase lists it under both.
        f.Bases.emplace(form.Form, std::make_pair(form.Base, form.Pos));
    }
    return f;
}

bool WriteLicence(const QString& data, QStringList& made, QString& error)
{
    const QString text = WordNetLicence(kWordNetCopyright, error);
    if (text.isEmpty())
        return false;
    const QString path = data + QStringLiteral("/WordNet-licence.txt");
    QFile out(path);
    const QByteArray bytes = (QStringLiteral("The English-English dictionary (EEDic.oda) is made from WordNet 3.0.\n\n")
        + text + u'\n').toUtf8();
    // The flush is part of the test because write may only fill a buffer; a full disk can show
    // first when the buffer goes out.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path;
    return true;
}

// The words that get a pronunciation, the most frequent first (WordNet's counts, then the key
// order), each with its position in the sound volumes.
struct TSpokenWords {
    QStringList Words;
    std::vector<std::int32_t> Positions;
    QHash<QString, std::int32_t> PositionOf; // lower-case word -> position
};

TSpokenWords SpokenWords(const QSet<QString>& candidates, const TWordNet& wordnet)
{
    std::vector<QString> words(candidates.begin(), candidates.end());
    // A QSet has no fixed order, so words of equal frequency need the key order to settle which
    // comes first.
    std::sort(words.begin(), words.end(), [&](const QString& a, const QString& b) {
        const int fa = wordnet.Frequency(a);
        const int fb = wordnet.Frequency(b);
        return fa != fb ? fa > fb : DictKeyCompare(a, b) < 0;
    });
    TSpokenWords s;
    // Positions go by rank: Words[k] and Positions[k] belong together, and the sound files written
    // later rely on that pairing.
    s.Positions = SpreadSoundPositions(int(words.size()));
    for (std::size_t k = 0; k < words.size(); ++k) {
        s.Words << words[k];
        // Looked up by the lower-case word: a headword in capitals ("I") finds its sound too.
        s.PositionOf.insert(words[k].toLower(), s.Positions[k]);
    }
    return s;
}

// Creates the parent folder first, so callers can pass a path in a folder that does not exist yet.
// The path joins made after the save has succeeded.
bool WriteBytes(const QString& path, const QByteArray& bytes, QStringList& made, QString& error)
{
    if (!QDir().mkpath(QFileInfo(path).path()) || !SaveWholeFile(path, bytes)) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path;
    return true;
}

} // namespace

TDictionarySize DefaultDictionarySize()
{
#ifdef NDEBUG
    return TDictionarySize::Full;
#else
    return TDictionarySize::Demo;
#endif
}

bool WriteDictionaries(const QString& source, const QString& data, const QString& server, TDictionarySize size,
    QStringList& made, QString& error)
{
    std::vector<TEVEntry> list;
    if (!ReadEVWordList(source + QStringLiteral("/words/EVWords.tsv"), list, error))
        return false;
    TWordNet wordnet;
    if (!wordnet.Load(kWordNetFolder, error) || !WriteLicence(data, made, error))
        return false;
    // The folder is deleted with its contents when work goes out of scope, on the failing returns
    // too, so results to be kept must be written elsewhere.
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("no work folder");
        return false;
    }

    // The headwords of both dictionaries.
    QSet<QString> evWords;
    // The pointers refer to elements of list, which must not grow or be reordered from here on.
    QHash<QString, std::vector<const TEVEntry*>> homonyms;
    for (const TEVEntry& e : list) {
        evWords.insert(e.Word);
        homonyms[e.Word].push_back(&e);
    }
    const TForms evForms = FormsOf(wordnet, evWords);
    const QStringList frequent = wordnet.MostFrequentWords(EEDicFrequentWords);
    QStringList eeList = size == TDictionarySize::Full ? wordnet.AllLemmas() : frequent;
    QSet<QString> eeWords(eeList.begin(), eeList.end());
    for (const TEVEntry& e : list) {
        // The set test also keeps a word with several homonyms, which has several entries in list,
        // from being added more than once.
        if (wordnet.Has(e.Word) && !eeWords.contains(e.Word)) {
            eeWords.insert(e.Word);
            eeList << e.Word;
        }
    }
    const TForms eeForms = FormsOf(wordnet, eeWords);
    wordnet.GatherExpressions(eeWords);

    // Sounds for the hand-made list with its irregular forms and for the most frequent words.
    QSet<QString> candidates = evWords;
    // The irregular forms need sounds of their own, since they become entries and are named inside
    // the entries of their bases.
    for (const auto& [form, base] : evForms.Bases)
        candidates.insert(form);
    for (const QString& w : frequent)
        candidates.insert(w);
    const TSpokenWords spoken = SpokenWords(candidates, wordnet);
    // Gives 0 for a word without a sound, the value TEntryExtras takes as none. It holds spoken by
    // reference.
    const auto soundOf = [&spoken](const QString& word) { return spoken.PositionOf.value(word.toLower(), 0); };

    // The illustrations, numbered in their drawing order.
    std::vector<TIllustration> pictures = DrawIllustrations();
    QHash<QString, std::int32_t> pictureOf;
    // Numbers start at 1 because 0 means no picture: pictures[0] is number 1. The server files
    // below are numbered in the same way.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictureOf.insert(pictures[i].Word, std::int32_t(i + 1));

    QHash<QString, QString> ipa;
    // Each word's pronunciation is generated once and kept. The reference points into the hash,
    // and a later call that inserts a word may invalidate it, so use it at once.
    const auto ipaOf = [&](const QString& word) -> const QString& {
        auto it = ipa.find(word);
        if (it == ipa.end())
            it = ipa.insert(word, LearnerIpa(word));
        return *it;
    };

    // The English-Vietnamese dictionary.
    TDictEntryWriter evWriter(EVDicTemplateItem);
    std::vector<TDictRecord> ev;
    for (const TEVEntry& e : list) {
        // Among homonyms, those numbered above 1 get no picture.
        const TEntryExtras extras { e.Ord <= 1 ? pictureOf.value(e.Word) : 0, soundOf };
        ev.push_back(evWriter.EnglishVietnamese(e, StoredPronunciation(ipaOf(e.Word)), evForms.OfBase.value(e.Word), extras));
    }
    for (const auto& [form, base] : evForms.Bases) {
        // A form that is a headword itself keeps its full entry: with "left" in the list, no
        // record referring to "leave" is added.
        if (evWords.contains(form))
            continue;
        // A form of a word with homonyms refers to the homonym of its class.
        QString root = base.first;
        // Never empty, as FormsOf accepted only bases found in evWords; front() below depends on
        // this.
        const std::vector<const TEVEntry*>& entries = homonyms[base.first];
        if (entries.size() > 1 || entries.front()->Ord > 0) {
            // The fallback when no homonym has a sense of the wanted class. If "lie" has homonyms
            // 1 and 2 and only the second has a verb sense, a verb form gets the root "lie [2]".
            const TEVEntry* chosen = entries.front();
            for (const TEVEntry* e : entries) {
                // Named outside the lambda: clang 14 cannot capture a structured binding.
                const auto wanted = ListClass(base.second);
                if (std::any_of(e->Senses.begin(), e->Senses.end(), [&](const TEVSense& s) { return s.Class == wanted; })) {
                    chosen = e;
                    break;
                }
            }
            root += QStringLiteral(" [%1]").arg(chosen->Ord);
        }
        // A referring entry: Word and Root are set, the memos stay empty, and the sound position
        // is filled in further down.
        TDictRecord r;
        r.Word = form;
        r.Root = root;
        ev.push_back(r);
    }

    // The English-English dictionary.
    TDictEntryWriter eeWriter(EEDicTemplateItem);
    std::vector<TDictRecord> ee;
    ee.reserve(std::size_t(eeList.size()) + eeForms.Bases.size());
    for (const QString& lemma : eeList) {
        // Pronunciation needs the spaced form, "ice cream" for "ice_cream"; the picture, the forms
        // and WordNet are looked up by the lemma as it stands.
        const QString shown = QString(lemma).replace(u'_', u' ');
        const TEntryExtras extras { pictureOf.value(lemma), soundOf };
        // The stored letters are converted to glyphs here because this writer shows the text as it
        // is, while the English-Vietnamese one takes the stored letters.
        ee.push_back(eeWriter.EnglishEnglish(wordnet, lemma, PhoneticGlyphs(StoredPronunciation(ipaOf(shown))),
            eeForms.OfBase.value(lemma), extras));
    }
    for (const auto& [form, base] : eeForms.Bases) {
        if (eeWords.contains(form))
            continue;
        TDictRecord r;
        r.Word = form;
        r.Root = base.first;
        ee.push_back(r);
    }

    // Runs after both lists are complete, so that referring entries get their positions too.
    for (auto* records : { &ev, &ee }) {
        for (TDictRecord& r : *records)
            r.SoundPos = soundOf(r.Word);
    }
    // Returns a copy, unlike ipaOf, so a result stays valid when a later call adds to the hash.
    const auto pronunciation = [&](const QString& word) { return ipaOf(word); };
    // Must come before ev is moved into the table writer below.
    if (!WriteKeywords(data, work.path(), list, ev, wordnet, soundOf, pronunciation, made, error)
        || !WriteLexicon(source, data, list, wordnet, pictureOf, made, error))
        return false;
    // The browser of illustrations shows each with its word's English-Vietnamese meanings, under
    // the picture itself: its meanings do not hold the entry's picture again.
    for (TIllustration& picture : pictures) {
        picture.SoundPos = soundOf(picture.Word);
        for (const TEVEntry& e : list) {
            if (e.Word == picture.Word && e.Ord <= 1) {
                const TEntryExtras extras { 0, soundOf };
                picture.Meanings
                    = evWriter.EnglishVietnamese(e, StoredPronunciation(ipaOf(e.Word)), evForms.OfBase.value(e.Word), extras)
                          .Meanings;
                break;
            }
        }
    }

    const QString evPath = data + QStringLiteral("/EVDic.oda");
    const QString eePath = data + QStringLiteral("/EEDic.oda");
    // Both calls build their table under the same name in the work folder, so they have to run one
    // after the other. ev and ee are given up here.
    if (!WriteDictionaryTable(evPath, work.path(), std::move(ev), TDictKind::EnglishVietnamese, error)
        || !WriteDictionaryTable(eePath, work.path(), std::move(ee), TDictKind::EnglishEnglish, error))
        return false;
    made << evPath << eePath;

    // The illustrations' word index lies in the data folder; the database itself on the server.
    const QString folder = server.isEmpty() ? QString() : server + QStringLiteral("/OrvApps/Kyvel");
    // Without a server the table is still built, in the work folder, because the same call writes
    // the index that the data folder needs.
    const QString pictureTable = folder.isEmpty() ? work.filePath(QStringLiteral("Illustrations.oda"))
                                                  : folder + QStringLiteral("/Illustrations/Illustrations.oda");
    const QString index = data + QStringLiteral("/Illustrations.idx");
    if (!QDir().mkpath(QFileInfo(pictureTable).path())
        || !WriteIllustrationTable(pictureTable, work.path(), pictures, index, error))
        return false;
    made << index;
    // The table has not been added to made at this point: without a server it disappears with the
    // work folder.
    if (folder.isEmpty())
        return true;
    made << pictureTable;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!WriteBytes(folder + u'/' + ServerPicturePath(std::int32_t(i + 1)), pictures[i].Picture, made, error))
            return false;
    }

    TDictReleaseSizes sizes {};
    // The sounds are made from spoken.Words in the order of spoken.Positions, so that the k-th
    // sound belongs to the k-th position.
    if (!WriteSoundFiles(folder + QStringLiteral("/DicSounds"), work.path(), spoken.Positions,
            WordSounds(spoken.Words), sizes, made, error))
        return false;
    // The release file is written last, when the sizes of the sound files and of the picture table
    // are known.
    sizes[IllustrationsReleaseItem] = QFileInfo(pictureTable).size();
    const QString release = data + u'/' + DictReleaseFile;
    if (!WriteDictRelease(release, sizes, error))
        return false;
    made << release;
    return true;
}
