/*
 * Lays out a dictionary entry as rich text and returns it as a record whose header, meanings and
 * footer are packed streams. One writer keeps three documents and uses them again for every entry:
 * Begin empties them, a language method writes the whole entry into FEntry, and Finish derives the
 * other two from it and streams all three. So a writer works on one entry at a time. The item
 * given to the constructor sets the template and how Finish splits the entry, and must fit the
 * language method called.
 */
#include "DictEntries.h"

#include "DictTemplates.h"
#include "LessonText.h"
#include "WordNet.h"

#include "foundation/Cp1252.h"
#include "modules/words/DictEntryParts.h"
#include "modules/words/DictManager.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/SoundObject.h"

#include <QBuffer>
#include <QRectF>

namespace {

// The template is built into the document once; later entries only clear the text.
std::unique_ptr<TEditorInfo> NewDocument(int item)
{
    auto doc = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800));
    BuildDictTemplate(*doc, item);
    doc->SetEditorType(dtUseTemplate);
    return doc;
}

void Clear(TEditorInfo& doc)
{
    doc.ClearText();
}

// An empty document gives no bytes at all rather than a packed empty one. A failed save gives the
// same empty result.
QByteArray Stream(TEditorInfo& doc)
{
    if (doc.TextLength() == 0)
        return QByteArray();
    QByteArray data;
    QBuffer out(&data);
    out.open(QIODevice::WriteOnly);
    return doc.EditorBuffer().SaveToStream(&out) ? PackDocument(data) : QByteArray();
}

// An unknown class gives 0: it adds no attribute to the record, but its heading and meanings are
// still written.
std::uint32_t ClassBit(const QString& cls)
{
    if (cls == u"n")
        return dict_attr::Noun;
    if (cls == u"v")
        return dict_attr::Verb;
    if (cls == u"adj")
        return dict_attr::Adjective;
    return 0;
}

// Words apart by ", " in format words, the commas in format comma.
void List(TDocumentText& t, const QStringList& items, std::uint8_t words, std::uint8_t comma)
{
    // The comma comes before every item but the first, so three items give "a, b, c" and an empty
    // list writes nothing.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            t.Run(QStringLiteral(", "), comma);
        t.Run(items[i], words);
    }
}

// The counterpart of ClassBit for WordNet's one-letter classes; other letters, such as that of the
// adverbs, add no attribute.
std::uint32_t WordNetClassBit(char pos)
{
    switch (pos) {
    case 'n': return dict_attr::Noun;
    case 'v': return dict_attr::Verb;
    case 'a': return dict_attr::Adjective;
    default: return 0;
    }
}

} // namespace

TDictEntryWriter::TDictEntryWriter(int item)
    : FItem(item), FEntry(NewDocument(item)), FHeader(NewDocument(item)), FFooter(NewDocument(item))
{
}

TDictEntryWriter::~TDictEntryWriter() = default;

void TDictEntryWriter::Begin()
{
    Clear(*FEntry);
    Clear(*FHeader);
    Clear(*FFooter);
    // Object ids count from 1 within each entry; Picture and SoundAfter share the counter.
    FNextObject = 1;
}

// Adds a paragraph with a linked picture: the object carries only the number as its ID text and no
// image data. Zero or less means no picture, and then no paragraph either. Both language methods
// call it before any sound, so a picture takes id 1.
void TDictEntryWriter::Picture(TDocumentText& t, std::int32_t number, std::uint8_t para)
{
    if (number <= 0)
        return;
    TObjectInfo rec;
    rec.oiLink = true;
    rec.SetIDText(QString::number(number));
    const std::uint8_t id = FNextObject++;
    // The object is registered in FEntry under its id before the text refers to that id.
    FEntry->Objects().Add(std::make_unique<TImageObj>(FEntry.get(), id, rec, std::span<const std::byte>()));
    t.Paragraph(para, 1);
    t.Object(id);
}

void TDictEntryWriter::SoundAfter(TDocumentText& t, const QString& word, const TEntryExtras& extras, std::uint8_t format)
{
    // A few to an entry: the objects' ids are bytes, and a list of speakers helps nobody.
    constexpr std::uint8_t kMaxObjects = 12;
    const std::int32_t pos = extras.SoundOf ? extras.SoundOf(word) : 0;
    // The limit counts all objects of the entry: with a picture there is room for 11 sounds,
    // without one for 12. Past it, or when no lookup is set or it finds nothing, the word simply
    // stands without a speaker.
    if (pos <= 0 || FNextObject > kMaxObjects)
        return;
    TObjectInfo rec;
    rec.oiLink = true;
    rec.SetIDText(QString::number(pos));
    const std::uint8_t id = FNextObject++;
    FEntry->Objects().Add(std::make_unique<TSoundObject>(FEntry.get(), id, rec, std::span<const std::byte>()));
    // The space keeps the speaker off the word and takes the format of the text around it.
    t.Run(QStringLiteral(" "), format);
    t.Object(id);
}

// Header and footer are drawn from the finished entry, so the callers end the text with t.Finish()
// before they come here.
void TDictEntryWriter::Finish(TDictRecord& record)
{
    if (FItem == EVDicTemplateItem) {
        GetEVDicHeader(*FEntry, *FHeader);
        GetEVDicFooter(*FEntry, *FFooter);
    } else {
        GetEEDicHeader(*FEntry, *FHeader);
        GetEEDicFooter(*FEntry, *FFooter);
    }
    record.Header = Stream(*FHeader);
    record.Meanings = Stream(*FEntry);
    record.Footer = Stream(*FFooter);
}

TDictRecord TDictEntryWriter::EnglishVietnamese(const TEVEntry& entry, const QString& stored, const QStringList& forms,
    const TEntryExtras& extras)
{
    using namespace ev_format;
    Begin();
    TDictRecord r;
    r.Word = entry.Word;
    r.Ord = entry.Ord;
    // The subjects and the keyword mark come from the entry; the class and example bits are added
    // while the senses are written.
    r.Attributes = entry.Subjects | (entry.Keyword ? dict_attr::Keyword : 0u);
    TDocumentText t(*FEntry);

    t.Paragraph(ev_para::Heading);
    t.Run(entry.Word, Headword);
    // Without a pronunciation the slashes are left out too.
    if (!stored.isEmpty()) {
        t.Run(QStringLiteral("  "), Meaning);
        t.Run(u'/' + stored + u'/', Phonetic);
    }
    Picture(t, extras.Picture, ev_para::Normal);
    for (const TEVSense& sense : entry.Senses) {
        r.Attributes |= ClassBit(sense.Class);
        t.Paragraph(ev_para::WordClass);
        t.Run(VietnameseClassName(sense.Class), WordClass);
        for (qsizetype m = 0; m < sense.Meanings.size(); ++m) {
            t.Paragraph(ev_para::Meaning);
            // A single meaning stands without a number; two or more are numbered from 1 within
            // their sense.
            if (sense.Meanings.size() > 1)
                t.Run(QStringLiteral("%1. ").arg(m + 1), Number);
            t.Run(sense.Meanings[m], Meaning);
        }
        // The English sentence and its translation apart by a dash of neither format, so that
        // the examples quiz takes each whole.
        t.Paragraph(ev_para::Example);
        t.Run(sense.Example, Example);
        t.Run(QStringLiteral(" \u2014 "), Label);
        t.Run(sense.Translation, Meaning);
        // Six spaces mean seven words when they are singly spaced, as in "The bees fly home in the
        // evening". One such sentence in any sense marks the whole record.
        if (sense.Example.count(u' ') >= 6)
            r.Attributes |= dict_attr::Examples;
    }
    if (!entry.Idioms.empty()) {
        t.Paragraph(ev_para::IdiomHeading);
        t.Run(QStringLiteral("Thành ngữ"), Label);
        for (const TEVIdiom& idiom : entry.Idioms) {
            t.Paragraph(ev_para::Idiom);
            t.Run(idiom.Text, Idiom);
            t.Paragraph(ev_para::IdiomMeaning);
            t.Run(idiom.Meaning, Meaning);
        }
    }
    // The closing lines: the derived words, then the irregular forms.
    std::uint8_t closing = ev_para::Closing;
    if (!entry.Derived.empty()) {
        t.Paragraph(closing);
        // The Closing paragraph belongs to the first closing block only. With derived words the
        // forms follow in a Normal one; without them closing is unchanged and the forms open the
        // block.
        closing = ev_para::Normal;
        t.Run(QStringLiteral("Từ phái sinh"), Label);
        for (const TEVDerived& d : entry.Derived) {
            t.Paragraph(ev_para::Normal);
            t.Run(d.Word, CrossRef);
            SoundAfter(t, d.Word, extras, Label);
            t.Run(u' ' + ClassAbbreviation(d.Class) + u' ', Label);
            t.Run(d.Meaning, Meaning);
            // Sames lists the derived words one to a line, each with its class abbreviation. CR LF
            // goes between the lines, so there is none after the last.
            if (!r.Sames.isEmpty())
                r.Sames += "\r\n";
            r.Sames += EncodeCp1252(d.Word + QStringLiteral(", ") + ClassAbbreviation(d.Class));
        }
    }
    if (!forms.isEmpty()) {
        t.Paragraph(closing);
        t.Run(QStringLiteral("Dạng khác: "), Label);
        List(t, forms, CrossRef, Meaning);
    }
    t.Finish();
    Finish(r);
    return r;
}

TDictRecord TDictEntryWriter::EnglishEnglish(const TWordNet& wordnet, const QString& lemma, const QString& ipa,
    const QStringList& forms, const TEntryExtras& extras)
{
    using namespace ee_format;
    Begin();
    TDictRecord r;
    // The lemma joins its words with underscores and is passed to WordNet that way; readers see
    // "ice_cream" as "ice cream".
    const QString word = QString(lemma).replace(u'_', u' ');
    r.Word = word;
    TDocumentText t(*FEntry);
    t.Paragraph(ee_para::Heading);
    t.Run(word, Headword);
    if (!ipa.isEmpty()) {
        t.Run(QStringLiteral("  "), Gloss);
        t.Run(u'/' + ipa + u'/', Phonetic);
    }
    Picture(t, extras.Picture, ee_para::Normal);
    // Collected over all classes and senses and shown once at the end of the entry.
    QStringList antonyms;
    for (const char pos : TWordNet::Classes) {
        const std::vector<TWordSense> senses = wordnet.Senses(lemma, pos, 6);
        // A class without senses gets neither a heading nor its attribute bit.
        if (senses.empty())
            continue;
        r.Attributes |= WordNetClassBit(pos);
        t.Paragraph(ee_para::WordClass);
        t.Run(WordNetClassName(pos), WordClass);
        for (std::size_t i = 0; i < senses.size(); ++i) {
            const TWordSense& s = senses[i];
            t.Paragraph(ee_para::Sense);
            t.Run(QStringLiteral("%1. ").arg(i + 1), Number);
            t.Run(s.Gloss, Gloss);
            // At most two examples to a sense, to keep the entry short.
            for (qsizetype e = 0; e < s.Examples.size() && e < 2; ++e) {
                t.Paragraph(ee_para::Example);
                t.Run(u'\u201C' + s.Examples[e] + u'\u201D', Example);
            }
            if (!s.Synonyms.isEmpty()) {
                t.Paragraph(ee_para::Synonyms);
                t.Run(QStringLiteral("Synonyms: "), Label);
                const QStringList shown = s.Synonyms.mid(0, 5);
                // Written out here rather than through List, because each synonym may be followed
                // by its speaker.
                for (qsizetype k = 0; k < shown.size(); ++k) {
                    if (k > 0)
                        t.Run(QStringLiteral(", "), Gloss);
                    t.Run(shown[k], Synonym);
                    SoundAfter(t, shown[k], extras, Gloss);
                }
            }
            for (const QString& a : s.Antonyms) {
                // The same opposite may occur under several senses; it is kept once, at its first
                // place.
                if (!antonyms.contains(a))
                    antonyms << a;
            }
        }
    }
    const std::vector<std::pair<QString, QString>> expressions = wordnet.Expressions(lemma, 6);
    if (!expressions.empty()) {
        t.Paragraph(ee_para::WordClass);
        t.Run(QStringLiteral("Idioms and phrases"), Label);
        for (const auto& [phrase, gloss] : expressions) {
            t.Paragraph(ee_para::Idiom);
            t.Run(phrase, Idiom);
            t.Paragraph(ee_para::IdiomGloss);
            t.Run(gloss, Gloss);
        }
    }
    std::uint8_t closing = ee_para::Closing;
    if (!forms.isEmpty()) {
        // As in the other language, whichever closing block comes first takes the Closing
        // paragraph, so an entry with opposites but no forms still has one.
        t.Paragraph(closing);
        closing = ee_para::Normal;
        t.Run(QStringLiteral("Forms: "), Label);
        List(t, forms, Synonym, Gloss);
    }
    if (!antonyms.isEmpty()) {
        t.Paragraph(closing);
        t.Run(QStringLiteral("Opposites: "), Label);
        // Only the first six are shown, in the order they were found.
        List(t, antonyms.mid(0, 6), Synonym, Gloss);
    }
    t.Finish();
    Finish(r);
    return r;
}
