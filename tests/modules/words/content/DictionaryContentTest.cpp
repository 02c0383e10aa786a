// The dictionaries that contentgen writes, read as the dictionary screens read them: the entries
// through the manager's look-ups, their documents over the dictionaries' templates.
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictKeys.h"
#include "modules/words/DictManager.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorParagraphs.h"
#include "shell/DataObj.h"

#include <QFile>
#include <QRectF>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kEVTemplate = 320;
constexpr int kEETemplate = 323;

class DictionaryContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        Manager = std::make_unique<TDictManager>(nullptr, Data);
        ASSERT_TRUE(Manager->odfEVDic->Active());
        ASSERT_TRUE(Manager->odfEEDic->Active());
    }
    TODFFile& EV() { return *Manager->odfEVDic->ODF(); }
    TODFFile& EE() { return *Manager->odfEEDic->ODF(); }

    // The document of a memo of the current record, over the template the screens load.
    std::unique_ptr<TEditorInfo> Document(TODFFile& table, const char16_t* field, int templ)
    {
        auto doc = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 400, 600));
        const std::unique_ptr<TOrvResourceFile> pack = Data.OpenResourceFile();
        if (!doc->LoadTemplateFromResource(pack.get(), templ))
            return nullptr;
        std::uint32_t size = 0;
        const QByteArray stored = table.ReadFromMemo(field, size);
        if (stored.isEmpty())
            return doc;
        const QByteArray stream = ZDecompressBuffer(stored);
        if (!doc->LoadData(std::as_bytes(std::span(stream.constData(), std::size_t(stream.size())))))
            return nullptr;
        return doc;
    }

    TKyDataObj Data { nullptr, QStringLiteral(PROGRAM_DIR) };
    std::unique_ptr<TDictManager> Manager;
};

// The characters of one character format.
QString TextOfFormat(const TEditorInfo& doc, std::uint8_t format)
{
    QString s;
    for (std::uint32_t i = 0; i < doc.TextLength(); ++i) {
        if ((doc.FormatBuffer()[i] & TEditorBuffer::FormatMask) == format && doc.TextBuffer()[i] > u'\r')
            s += QChar(doc.TextBuffer()[i]);
    }
    return s;
}

// The paragraphs of one paragraph format, each as text.
QStringList Paragraphs(const TEditorInfo& doc, std::uint8_t para)
{
    QStringList out;
    QString current;
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i <= doc.TextLength(); ++i) {
        const bool end = i == doc.TextLength() || doc.TextBuffer()[i] == u'\r';
        if (!end)
            continue;
        if (doc.FormatBuffer()[i] == para)
            out << QString(reinterpret_cast<const QChar*>(doc.TextBuffer() + start), qsizetype(i - start));
        start = i + 2;
    }
    return out;
}

} // namespace

TEST_F(DictionaryContent, EnglishVietnameseEntries)
{
    const QString stored = QStringLiteral(" abdefghijklmnopqrstuvwxyzæðːˈˌAINSTZàâèòùđơ");
    int entries = 0, withExamples = 0, keywords = 0;
    QSet<std::int32_t> sounds;
    QString previous;
    for (std::uint32_t r = 1; r <= EV().Reccount(); ++r) {
        EV().Go(r);
        const QString word = EV().GetStringValue(u"Word");
        SCOPED_TRACE(word.toStdString());
        // The records are in the order every search relies on.
        ASSERT_LE(DictKeyCompare(previous, word), 0);
        previous = word;
        const std::int32_t sound = EV().GetFl(u"SoundPos");
        EXPECT_GT(sound, 0);
        const std::uint32_t attributes = std::uint32_t(EV().GetFl(u"Attributes"));
        if (EV().GetFm(u"Meanings").mfSize == 0) {
            // A referring entry leads to an entry with meanings.
            EXPECT_FALSE(EV().GetStringValue(u"Root").isEmpty());
            EXPECT_GT(Manager->FindWordAt(std::int32_t(r)), 0);
            continue;
        }
        ++entries;
        if (EV().GetFb(u"Ord") <= 1) {
            EXPECT_FALSE(sounds.contains(sound)) << "a sound position shared by two words";
        }
        sounds.insert(sound);
        keywords += (attributes & dict_attr::Keyword) ? 1 : 0;

        const auto header = Document(EV(), u"Header", kEVTemplate);
        const auto meanings = Document(EV(), u"Meanings", kEVTemplate);
        ASSERT_TRUE(header && meanings);
        // The heading: the headword and its pronunciation in the stored letters.
        EXPECT_EQ(Paragraphs(*header, 9).size(), 1);
        EXPECT_EQ(TextOfFormat(*header, 4), word);
        const QString ipa = TextOfFormat(*header, 11);
        ASSERT_TRUE(ipa.startsWith(u'/') && ipa.endsWith(u'/')) << qPrintable(ipa);
        for (const QChar c : ipa.mid(1, ipa.size() - 2))
            EXPECT_TRUE(stored.contains(c)) << qPrintable(ipa);
        // Word classes, and examples as the examples quiz takes them: an English sentence of
        // seven words or more in format 3 and its translation in format 0.
        EXPECT_FALSE(TextOfFormat(*meanings, 5).isEmpty());
        const QStringList examples = Paragraphs(*meanings, 1);
        EXPECT_FALSE(examples.isEmpty());
        if (attributes & dict_attr::Examples)
            ++withExamples;
        EXPECT_TRUE(attributes & (dict_attr::Noun | dict_attr::Verb | dict_attr::Adjective | dict_attr::Examples));
        const QString vietnamese = TextOfFormat(*meanings, 0);
        EXPECT_EQ(vietnamese, vietnamese.normalized(QString::NormalizationForm_C));
    }
    EXPECT_GE(entries, 500);
    EXPECT_EQ(withExamples, entries);
    EXPECT_GT(keywords, 100);
}

TEST_F(DictionaryContent, LookUpsInTheRealDictionaries)
{
    struct Case {
        const char* Typed;
        const char* Meaning; // the headword whose meanings are shown
    };
    const Case cases[] = {
        { "went", "go" },
        { "children", "child" },
        { "happier", "happy" },
        { "Running", "run" },
        { "books", "book" },
        { "o\u2019clock", "o'clock" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        const std::int32_t r = Manager->SearchWord(QString::fromUtf8(c.Typed));
        ASSERT_GT(r, 0);
        EXPECT_EQ(Manager->GetWordAt(Manager->FindWordAt(r)), QString::fromUtf8(c.Meaning));
    }
    // Homonyms follow each other; a reference names one of them.
    const std::int32_t bank2 = Manager->FindRoot(QStringLiteral("bank [2]"));
    ASSERT_GT(bank2, 0);
    EV().Go(std::uint32_t(bank2));
    EXPECT_EQ(EV().GetFb(u"Ord"), 2);
    // Derived words, one a line: the word, a comma and its class.
    const std::uint32_t happy = EV().Seek(QStringLiteral("happy"));
    const QString sames = ReadMemoAnsiText(Manager->odfEVDic, int(happy), QStringLiteral("Sames"));
    EXPECT_TRUE(sames.split(QStringLiteral("\r\n")).contains(QStringLiteral("happiness, n."))) << qPrintable(sames);
    // The spelling test over the English-Vietnamese words.
    EXPECT_TRUE(Manager->WordExist(QStringLiteral("dogs")));
    EXPECT_FALSE(Manager->WordExist(QStringLiteral("dgos")));
}

// The words the demo books, courses and exams use most: each has an entry of its own with
// meanings and Vietnamese, and the forms of "be" lead to it.
TEST_F(DictionaryContent, TheMostCommonWordsOfTheDemoTextsHaveEntries)
{
    struct Case {
        const char* Typed;
        const char* Meaning;
        const char* Vietnamese;
    };
    const Case cases[] = {
        { "it", "it", "nó" }, { "to", "to", "đến" }, { "and", "and", "và" }, { "a", "a", "một" }, { "of", "of", "của" },
        { "you", "you", "bạn" }, { "I", "I", "tôi" }, { "is", "be", "là" }, { "are", "be", "là" }, { "was", "be", "là" },
        { "there", "there", "ở đó" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        const std::int32_t r = Manager->SearchWord(QString::fromUtf8(c.Typed));
        ASSERT_GT(r, 0);
        const std::int32_t m = Manager->FindWordAt(r);
        EXPECT_EQ(Manager->GetWordAt(m).toLower(), QString::fromUtf8(c.Meaning).toLower());
        EV().Go(std::uint32_t(m));
        const std::unique_ptr<TEditorInfo> doc = Document(EV(), u"Meanings", kEVTemplate);
        ASSERT_TRUE(doc);
        const QString text = QString::fromUtf16(doc->TextBuffer(), qsizetype(doc->TextLength()));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Vietnamese))) << qPrintable(text);
    }
}

// The Vietnamese-English headwords are whole words: a comma inside a meaning's brackets
// ("có (there is, there are)") does not cut one in two.
TEST_F(DictionaryContent, TheVietnameseHeadwordsKeepTheirBracketsWhole)
{
    TODFObj ve;
    ve.SetAlias(Data.AppAlias);
    ve.SetFilename(QStringLiteral("VEDic.oda"));
    ve.SetActive(true);
    ASSERT_TRUE(ve.Active());
    TODFFile& t = *ve.ODF();
    ASSERT_GT(t.Reccount(), 100u);
    for (std::uint32_t r = 1; r <= t.Reccount(); ++r) {
        t.Go(r);
        const QString w = t.GetStringValue(u"Word");
        SCOPED_TRACE(qPrintable(w));
        EXPECT_EQ(w.count(u'('), w.count(u')'));
    }
    EXPECT_GT(t.Seek(QStringLiteral("có (there is, there are)")), 0u);
}

TEST_F(DictionaryContent, EnglishEnglishFromWordNet)
{
    Manager->SetDicDatabase(Manager->odfEEDic);
    EXPECT_GE(EE().Reccount(), 3000u);
    const std::int32_t run = Manager->SearchWord(QStringLiteral("run"));
    ASSERT_GT(run, 0);
    EE().Go(std::uint32_t(run));
    const auto header = Document(EE(), u"Header", kEETemplate);
    const auto meanings = Document(EE(), u"Meanings", kEETemplate);
    const auto footer = Document(EE(), u"Footer", kEETemplate);
    ASSERT_TRUE(header && meanings && footer);
    EXPECT_EQ(TextOfFormat(*header, 4), QStringLiteral("run"));
    // The shown phonetic symbols: ʌ, not its stored letter.
    EXPECT_TRUE(TextOfFormat(*header, 11).contains(u'\u028C'));
    EXPECT_TRUE(TextOfFormat(*meanings, 5).contains(QStringLiteral("verb")));
    EXPECT_FALSE(TextOfFormat(*meanings, 14).isEmpty());
    EXPECT_FALSE(Paragraphs(*meanings, 1).isEmpty());
    // Irregular forms close the entry and refer to it.
    EXPECT_TRUE(TextOfFormat(*footer, 1).contains(QStringLiteral("ran")));
    const std::int32_t ran = Manager->SearchWord(QStringLiteral("ran"));
    EXPECT_EQ(Manager->FindWordAt(ran), run);
    EXPECT_EQ(std::uint32_t(EE().GetFl(u"Attributes")) & dict_attr::Verb, dict_attr::Verb);
}

TEST_F(DictionaryContent, TemplatesAndLicence)
{
    const std::unique_ptr<TOrvResourceFile> pack = Data.OpenResourceFile();
    for (const int item : { kEVTemplate, kEETemplate }) {
        TEditorInfo doc(nullptr, QRectF(0, 0, 400, 600));
        ASSERT_TRUE(doc.LoadTemplateFromResource(pack.get(), item));
        EXPECT_EQ(doc.Fonts().Count(), 16);
        EXPECT_GE(doc.Paragraphs().Count(), item == kEVTemplate ? 10 : 9);
    }
    QFile licence(QStringLiteral(PROGRAM_DIR) + QStringLiteral("Data/WordNet-licence.txt"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(licence.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("WordNet 3.0 Copyright 2006 by Princeton University.")));
    EXPECT_TRUE(text.contains(QStringLiteral("PROVIDED \"AS IS\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("may not be used in")));
}
