#include "Dictionaries.h"

#include "DictEntries.h"
#include "DictTable.h"
#include "DictTemplates.h"
#include "EVWordList.h"
#include "Pronunciation.h"
#include "WordNet.h"

#include "modules/words/DictKeys.h"
#include "modules/words/PhoneticGlyphs.h"

#include <QDir>
#include <QFile>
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
        if (!headwords.contains(form.Base) || form.Form.contains(u'_') || form.Form == form.Base)
            continue;
        QStringList& list = f.OfBase[form.Base];
        if (!list.contains(form.Form))
            list << form.Form;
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
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path;
    return true;
}

// Every spoken word gets one position, in the dictionaries' key order.
void AssignSoundPositions(std::vector<TDictRecord>& ev, std::vector<TDictRecord>& ee)
{
    std::vector<QString> words;
    QSet<QString> seen;
    for (const auto* list : { &ev, &ee }) {
        for (const TDictRecord& r : *list) {
            const QString w = r.Word.toLower();
            if (!seen.contains(w)) {
                seen.insert(w);
                words.push_back(w);
            }
        }
    }
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) { return DictKeyCompare(a, b) < 0; });
    QHash<QString, std::int32_t> position;
    for (std::size_t i = 0; i < words.size(); ++i)
        position.insert(words[i], std::int32_t(i + 1));
    for (auto* list : { &ev, &ee }) {
        for (TDictRecord& r : *list)
            r.SoundPos = position.value(r.Word.toLower());
    }
}

} // namespace

bool WriteDictionaries(const QString& source, const QString& data, QStringList& made, QString& error)
{
    std::vector<TEVEntry> list;
    if (!ReadEVWordList(source + QStringLiteral("/words/EVWords.tsv"), list, error))
        return false;
    TWordNet wordnet;
    if (!wordnet.Load(kWordNetFolder, error) || !WriteLicence(data, made, error))
        return false;
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("no work folder");
        return false;
    }

    // The English-Vietnamese dictionary.
    QSet<QString> evWords;
    QHash<QString, std::vector<const TEVEntry*>> homonyms;
    for (const TEVEntry& e : list) {
        evWords.insert(e.Word);
        homonyms[e.Word].push_back(&e);
    }
    const TForms evForms = FormsOf(wordnet, evWords);
    QHash<QString, QString> ipa;
    const auto ipaOf = [&](const QString& word) -> const QString& {
        auto it = ipa.find(word);
        if (it == ipa.end())
            it = ipa.insert(word, LearnerIpa(word));
        return *it;
    };
    TDictEntryWriter evWriter(EVDicTemplateItem);
    std::vector<TDictRecord> ev;
    for (const TEVEntry& e : list)
        ev.push_back(evWriter.EnglishVietnamese(e, StoredPronunciation(ipaOf(e.Word)), evForms.OfBase.value(e.Word)));
    for (const auto& [form, base] : evForms.Bases) {
        if (evWords.contains(form))
            continue;
        // A form of a word with homonyms refers to the homonym of its class.
        QString root = base.first;
        const std::vector<const TEVEntry*>& entries = homonyms[base.first];
        if (entries.size() > 1 || entries.front()->Ord > 0) {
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
        TDictRecord r;
        r.Word = form;
        r.Root = root;
        ev.push_back(r);
    }

    // The English-English dictionary: WordNet's most frequent words and the headwords above.
    QStringList eeList = wordnet.MostFrequentWords(EEDicFrequentWords);
    QSet<QString> eeWords(eeList.begin(), eeList.end());
    for (const TEVEntry& e : list) {
        if (wordnet.Has(e.Word) && !eeWords.contains(e.Word)) {
            eeWords.insert(e.Word);
            eeList << e.Word;
        }
    }
    const TForms eeForms = FormsOf(wordnet, eeWords);
    wordnet.GatherExpressions(eeWords);
    TDictEntryWriter eeWriter(EEDicTemplateItem);
    std::vector<TDictRecord> ee;
    for (const QString& word : eeList)
        ee.push_back(eeWriter.EnglishEnglish(wordnet, word, PhoneticGlyphs(StoredPronunciation(ipaOf(word))), eeForms.OfBase.value(word)));
    for (const auto& [form, base] : eeForms.Bases) {
        if (eeWords.contains(form))
            continue;
        TDictRecord r;
        r.Word = form;
        r.Root = base.first;
        ee.push_back(r);
    }

    AssignSoundPositions(ev, ee);
    const QString evPath = data + QStringLiteral("/EVDic.oda");
    const QString eePath = data + QStringLiteral("/EEDic.oda");
    if (!WriteDictionaryTable(evPath, work.path(), std::move(ev), TDictKind::EnglishVietnamese, error)
        || !WriteDictionaryTable(eePath, work.path(), std::move(ee), TDictKind::EnglishEnglish, error))
        return false;
    made << evPath << eePath;
    return true;
}
