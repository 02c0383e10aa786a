#pragma once
// The rules of the writing assistant that need no window: row texts of the lesson tree, the
// breadcrumb title of a lesson, the key words and the word index of the common errors, the topic
// search of the essays, and where the sliding list docks.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Page numbers of the hub.
enum TWritingPage { wpInstructions = 0, wpLessons = 1, wpErrors = 2, wpEssays = 3 };

// One record of "Writings.oda" as the breadcrumb needs it.
struct TWritingRow {
    int Level { 0 };
    QString Title;
};

// "~M" title "~m" for level 0, "~B" title "~b" for level 1, the title itself deeper.
QString WritingRowText(int ALevel, const QString& ATitle);
inline int WritingRowIndent(int ALevel) { return ALevel * 20 + 30; }
// The 1-based image of the icon strip.
inline int WritingRowIcon(int ALevel) { return ALevel + 1; }

// The title of row AIndex (0-based; record AIndex + 1): its own title, led by the nearest level-1
// and level-2 rows above it.
QString WritingLessonTitle(const std::vector<TWritingRow>& ARows, int AIndex);

// The bounds of the paper in a main panel of that size.
QRect WritingPaperBounds(QSize AMainPanel);

// Whether a page of that width docks its list panel: lessons past the panel + 600, errors past
// the panel + 650, essays past 768.
bool WritingLessonsDock(int APageWidth);
bool WritingErrorsDock(int APageWidth);
bool WritingEssaysDock(int APageWidth);
inline constexpr int WritingLessonsListWidth = 300;
inline constexpr int WritingErrorsListWidth = 260;
inline constexpr int WritingEssaysListWidth = 300;

// The key words of an error, one a row: split at "," with or without a blank after it.
QStringList SplitErrorWords(const QString& AWords);

// The word index of the last record: lines of a word, a colon and a record number. Lines without
// a colon, or whose number is not above 0, are skipped.
std::vector<std::pair<QString, int>> ParseErrorWordIndex(const QString& AText);

// A search text (lower-cased) may run with at least 3 characters that are no part of
// "the,who,are,has".
bool EssaySearchAllowed(const QString& ALowered);
// The topic with every match of the lower-cased search text, ignoring case, shown bold as the
// search text.
QString EssayMatchText(const QString& ATopic, const QString& ALowered);
// The essay's title line: the topic upper-cased, the 8-bit right quote (code 146) as U+2019.
QString EssayTitleText(const QString& ATopic);
