#pragma once
// The lexicon by subject (Lexicon.oda) and the keywords (Keywords.oda) of the Data folder.
//
// Lexicon.oda, one record a node of a three-level tree:
//   records 1 ... 14    the categories, in the order of the category buttons
//   records 15 ... 143  the subjects, category by category
//   records 144 ...     the groups, subject by subject
//   SetOf  8-bit text of 120  the title; a group's is "name: description"
//   Desc   memo               the description, UTF-16
//   From   32-bit             the first child's record (subjects of a category, groups of a subject)
//   To     32-bit             the last child's record
//   Words  memo               a subject's icon (DEX); a group's words, UTF-16, one
//                             "word:meaning[\illustration]" a line
//   PicID  32-bit             a group's kind icon, from 1
//   Code   8-bit text of 10   the category's letter ("A" for record 1) and the subject's number

#include "DictTable.h"
#include "EVWordList.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TWordNet;

inline constexpr int LexiconCategories = 14;
inline constexpr int LexiconSubjects = 129;

// From the word list and WordNet the dictionaries have read, and the illustration of each word.
bool WriteLexicon(const QString& source, const QString& data, const std::vector<TEVEntry>& list, const TWordNet& wordnet,
    const QHash<QString, std::int32_t>& pictureOf, QStringList& made, QString& error);

// DemoABCVoc.oda from words/ABCVocDemo.tsv: a lesson a record, with "Title", the word list
// "VocList" (UTF-16), the notes "Vocabulary" (a document) and an empty "Sound".
bool WriteDemoABCVoc(const QString& source, const QString& data, QStringList& made, QString& error);

// Keywords.oda in the order of its "Word": the hand-made list's keywords with their English-
// Vietnamese entries, frequent WordNet words with entries of their glosses in the same formats,
// idioms of the keywords with the entry that holds them, each with its category bits ("Attr")
// and "Lang" set on the words that American and British English say differently. soundOf gives a
// word's position in the sound volumes, ipaOf its pronunciation.
bool WriteKeywords(const QString& data, const QString& work, const std::vector<TEVEntry>& list,
    const std::vector<TDictRecord>& ev, const TWordNet& wordnet,
    const std::function<std::int32_t(const QString&)>& soundOf, const std::function<QString(const QString&)>& ipaOf,
    QStringList& made, QString& error);
