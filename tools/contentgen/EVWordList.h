#pragma once
// The hand-made English-Vietnamese word list of content/words/EVWords.tsv: for each headword
// (and homonym) its word classes with their Vietnamese meanings and an example sentence with
// its translation, its derived words and its idioms.
//
// WORD<tab>ORD<tab>CLASS<tab>MEANINGS<tab>EXAMPLE<tab>TRANSLATION[<tab>DERIVED[<tab>IDIOMS[<tab>SUBJECT]]]
// One row a word class; rows of one entry (the same WORD and ORD) follow each other. A WORD
// beginning with "*" is a keyword. MEANINGS are apart by "; ". DERIVED is "word (class) = meaning"
// items and IDIOMS "idiom = meaning" items, apart by " | ". SUBJECT names the entry's subject.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TEVSense {
    QString Class; // n, v, adj, adv, prep, conj, pron, det, int, num
    QStringList Meanings;
    QString Example;
    QString Translation;
};

struct TEVDerived {
    QString Word;
    QString Class;
    QString Meaning;
};

struct TEVIdiom {
    QString Text;
    QString Meaning;
};

struct TEVEntry {
    QString Word;
    std::uint8_t Ord { 0 };
    bool Keyword { false };
    std::uint32_t Subjects { 0 };
    std::vector<TEVSense> Senses;
    std::vector<TEVDerived> Derived;
    std::vector<TEVIdiom> Idioms;
};

// The Vietnamese name of a word class ("danh từ" for "n"); empty for an unknown class.
QString VietnameseClassName(const QString& cls);
// The English abbreviation of a word class as the derived-word list shows it ("n." for "n").
QString ClassAbbreviation(const QString& cls);

// Reads and checks the list: known classes and subjects, examples of seven words or more,
// Vietnamese in precomposed letters. False with error saying where.
bool ReadEVWordList(const QString& path, std::vector<TEVEntry>& entries, QString& error);
