#pragma once
// The word references of the Data folder: the Vietnamese-English dictionary "VEDic.oda" (the
// hand-made English-Vietnamese word list turned round) with its template "VEDic.itf", the
// thesaurus "SynAnts.oda" from WordNet's synonyms and antonyms, and the word usages, prefixes and
// suffixes from content/words; and the templates of the thesaurus (322) and of the everyday
// hints' grammar points (335) in the GUI resource file.

#include "Dictionaries.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// One headword of the Vietnamese-English table. Version 1 tables hold Meanings (a document packed
// as its memo stores it); version 2 tables hold Content, a format text stored zlib-packed or,
// with Plain, as UTF-8 text.
struct TVERecord {
    QString Word;
    QByteArray Meanings;
    QString Content;
    bool Plain { false };
};

// Writes the packed table at path with a UTF-16 "Word" key in the table's own Vietnamese order
// and the version in the high word of its version; work is a folder for the table before packing.
bool WriteVEDicTable(const QString& path, const QString& work, const std::vector<TVERecord>& records,
    std::uint16_t version, QString& error);

enum class TArticleTable { SynAnts, Usage, Prefixes, Suffixes };

// One entry of an article table: its key ("Word", "Pre" or "Suf"), the record of its article
// ("At", usages only) and its article, a document packed as its memo stores it (none for a
// usage that leads to another entry's article).
struct TArticleRecord {
    QString Key;
    std::uint16_t At { 0 };
    QByteArray Content;
};

// The thesaurus is stored in the order of its words (case ignored); the others as given.
bool WriteArticleTable(const QString& path, const QString& work, TArticleTable kind,
    const std::vector<TArticleRecord>& records, QString& error);

inline constexpr int ThesaurusTemplateItem = 322;
inline constexpr int GrammarHintTemplateItem = 335;

// The formats of the thesaurus articles.
namespace syn_format {
inline constexpr std::uint8_t Text = 0, Synonym = 1, Label = 2, Gloss = 3, WordClass = 4, Antonym = 5;
}
namespace syn_para {
inline constexpr std::uint8_t Normal = 0, WordClass = 1, Gloss = 2, List = 3;
}
// The formats of the grammar points.
namespace hint_format {
inline constexpr std::uint8_t Text = 0, Title = 1, Example = 2;
}
namespace hint_para {
inline constexpr std::uint8_t Normal = 0, Title = 1, Example = 2;
}

class TDocumentText;
class TEditorInfo;

// An article on the formats of a dictionary or reference template, written run by run.
class TReferenceArticle {
public:
    explicit TReferenceArticle(int item);
    ~TReferenceArticle();
    void Paragraph(std::uint8_t para);
    void Run(const QString& text, std::uint8_t format);
    // A run that is a link to target (8-bit, letters above 255 as references, at most 255).
    void Link(const QString& text, const QString& target, std::uint8_t format);
    // Runs of text in which *word* is written in the marked format.
    void Marked(const QString& text, std::uint8_t format, std::uint8_t marked);
    // The document packed as its memo stores it, or its format text; either ends it.
    QByteArray Packed();
    QString FormatText();

private:
    std::unique_ptr<TEditorInfo> FDoc;
    std::unique_ptr<TDocumentText> FText;
};

// Gives the document the formats of template 322 or 335; false for another number.
bool BuildReferenceTemplate(TEditorInfo& doc, int item);
// Template 322 or 335 as its stream; empty for another number.
QByteArray ReferenceTemplateData(int item);

// Writes VEDic.oda, VEDic.itf, SynAnts.oda, Usage.oda, Prefixes.oda and Suffixes.oda into DATA;
// the thesaurus holds every WordNet word with synonyms or antonyms (Full) or the most frequent
// ones (Demo).
bool WriteWordReferences(const QString& source, const QString& data, TDictionarySize size, QStringList& made,
    QString& error);
