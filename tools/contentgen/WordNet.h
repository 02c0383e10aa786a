#pragma once
// Debian's WordNet 3.0 database (wordnet-base) as the English-English dictionary reads it: the
// senses of a word in each word class with glosses, examples, synonyms and antonyms, the
// frequency of words from its count list, multi-word expressions, and the irregular forms of its
// exception lists.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

struct TWordSense {
    QString Gloss;
    QStringList Examples;
    QStringList Synonyms;
    QStringList Antonyms;
};

struct TWordForm {
    QString Form;
    QString Base;
    // n, v, a or r.
    char Pos { 'n' };
};

class TWordNet {
public:
    // The word classes in the order an entry lists them: noun, verb, adjective, adverb.
    static constexpr std::array<char, 4> Classes { 'n', 'v', 'a', 'r' };

    // Reads the database of folder (/usr/share/wordnet); false with error when a file is missing.
    bool Load(const QString& folder, QString& error);

    bool Has(const QString& lemma) const;
    // How often the word's senses were met in the tagged texts of the count list.
    int Frequency(const QString& lemma) const { return FCounts.value(lemma, 0); }
    // The n most frequent single words (letters, "-" and "'"), most frequent first.
    QStringList MostFrequentWords(int n) const;
    // Every lemma of the four classes once, in byte order, a multi-word one with "_" between its
    // words as the index writes it.
    QStringList AllLemmas() const;
    // The word's senses in one class, most frequent first, at most max.
    std::vector<TWordSense> Senses(const QString& lemma, char pos, int max) const;
    // Finds the multi-word expressions that hold any of the words, for Expressions.
    void GatherExpressions(const QSet<QString>& words);
    // Multi-word expressions that hold the word, most frequent first, with their first gloss.
    std::vector<std::pair<QString, QString>> Expressions(const QString& word, int max) const;
    // Every irregular form of the exception lists.
    const std::vector<TWordForm>& Forms() const { return FForms; }

    // A noun synset as the topic trees of the lexicon read it: its words as shown, its gloss
    // without examples, its lexicographer file and the synsets below it (instances too).
    struct TNounSynset {
        QStringList Words;
        QString Gloss;
        int LexFile { -1 };
        std::vector<std::uint32_t> Hyponyms;
    };
    // The noun senses of a lemma, most frequent first.
    std::vector<std::uint32_t> NounSenses(const QString& lemma) const { return Offsets(0, lemma); }
    bool NounSynset(std::uint32_t offset, TNounSynset& synset) const;

private:
    struct TAntonym {
        int Word { 0 }; // the word's number in its synset, from 1
        std::uint32_t Offset { 0 };
        int Pos { 0 };
    };
    struct TSynsetWord {
        QString Word;
        std::vector<TAntonym> Antonyms;
    };
    int PosIndex(char pos) const;
    // The index line of a lemma in one class (the index files are sorted by byte); empty when
    // the class lacks it.
    QByteArrayView IndexLine(int pos, const QByteArray& lemma) const;
    std::vector<std::uint32_t> Offsets(int pos, const QString& lemma) const;
    // The synset line at offset of a data file; its words and gloss.
    bool ReadSynset(int pos, std::uint32_t offset, std::vector<TSynsetWord>& words, QString& gloss) const;

    std::array<QByteArray, 4> FData;
    std::array<QByteArray, 4> FIndex;
    // Where each lemma's line starts in its index file.
    std::array<std::vector<qsizetype>, 4> FLines;
    QHash<QString, int> FCounts;
    QHash<QString, QStringList> FExpressions; // word -> expressions that hold it
    std::vector<TWordForm> FForms;
};

// The English name of a word class: "noun", "verb", "adjective" or "adverb".
QString WordNetClassName(char pos);

// The WordNet 3.0 licence from the package's copyright file: its notice, statements and
// disclaimer, which every copy of the database carries.
QString WordNetLicence(const QString& copyrightFile, QString& error);
