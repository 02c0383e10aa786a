#pragma once
// The rules of the two grammar screens that need no window: link targets, the article index's
// references, titles, the exercise scan and the kept positions.

#include <QLocale>
#include <QString>

#include <cstdint>
#include <vector>

class TODFFile;

// The advanced screen teaches units 1 ... 151, the beginners' screen lessons 1 ... 60.
inline constexpr int GrammarUnitCount = 151;
inline constexpr int ABCLessonCount = 60;
// Six exercise buttons and six badges: a unit's further exercise records are not shown.
inline constexpr int GrammarExerciseSlots = 6;

// The unit a kept "Grammar" value opens (1 ... 151), and the lesson record of "ABCGrammar".
int GrammarUnitOfSetting(int AValue);
int ABCLessonOfSetting(int AValue);

// A document link's target: "12" opens unit 12, "12b" (or "12B") unit 12 at part B (index 1).
struct TGrammarLink {
    int Unit { -1 };
    // -1 without a part.
    int Part { -1 };
    bool Opens() const { return Unit > 0; }
};
TGrammarLink ParseGrammarLink(const QString& ATarget);

// A reference of the article index, packed: the unit number in the low word, the part letter's
// code in the high word, or a blank (32) without a letter; 0 for a reference that names no unit
// (no number, a number out of the word's range, a second letter or anything else after it).
std::int32_t PackGrammarReference(const QString& ARef);
int ReferenceUnit(std::int32_t AData);
// -1 without a part.
int ReferencePart(std::int32_t AData);
// The unit number, the letter when there is one, and a blank: "12B ", "3 ".
QString ReferenceCode(std::int32_t AData);

// One line of an article's "Items": the text before the first "|" and the packed reference after
// it (0 when the line has none).
struct TArticleLine {
    QString Text;
    std::int32_t Data { 0 };
};
std::vector<TArticleLine> SplitArticleItems(const QString& AItems);

// The advanced unit's title label: its number and the title with "~M" and "~N" shown bold.
QString GrammarUnitTitle(int AUnit, const QString& ATitle);
// The beginners' lesson title, upper-cased in ALocale.
QString ABCLessonTitle(int ALesson, const QString& ATitle, const QLocale& ALocale = QLocale());

// The records of "GramExer.oda" whose ID begins with the unit's three digits: the first of them
// (Reccount + 1 when none) and how many follow on, at most GrammarExerciseSlots.
struct TExerciseRun {
    std::uint32_t First { 1 };
    int Count { 0 };
};
TExerciseRun FindUnitExercises(TODFFile& ATable, int AUnit);

// A score out of 10 with two decimals and the system's decimal separator.
QString GrammarMarkText(float AScore);

// Word look-up in the documents: the advanced screen takes 1 to 30 characters of a format other
// than 0, 1, 7, 8 and 9; the beginners' screen 1 to 19 bold characters.
bool GrammarLooksUp(int ALength, int AFormat);
bool ABCGrammarLooksUp(int ALength, bool ABold);
