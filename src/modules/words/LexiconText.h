#pragma once
// The texts and the grid of the lexicon by subject, apart from its screen: the category buttons'
// layout, the rows of groups and words, and the selection's rows as the notebook stores them.

#include <QRectF>
#include <QString>

#include <array>

inline constexpr int LexCategoryCount = 14;
// The records of the subjects in the lexicon table.
inline constexpr int LexFirstSubject = 15;
inline constexpr int LexLastSubject = 143;

// The category grid in a panel of W x H: the grid's bounds in the panel and each button's
// bounds in the grid (the first row starts 50 below the grid's top, under the label).
struct TLexCategoryGrid {
    int Columns { 0 };
    int ButtonWidth { 0 };
    int ButtonHeight { 0 };
    QRectF Bounds;
    std::array<QRectF, LexCategoryCount> Buttons {};
};
TLexCategoryGrid LayoutCategoryGrid(float W, float H);

// A group's row: its title in the red highlight, a "name:" prefix red and the rest violet, then
// CR LF and its description.
QString LexGroupRowText(const QString& ATitle, const QString& ADesc);

// One line of a group's words: "word:meaning" with an optional "\" and illustration number.
struct TLexWordLine {
    QString Word;
    QString Meaning;
    int Picture { 0 };
};
TLexWordLine ParseLexWordLine(QString ALine);
// The row of a word in the word list: the word in red, CR LF, the meaning with its brackets
// in italics.
QString LexWordRowText(const TLexWordLine& AWord);
// The selection row made of a word row: the first line, ": " and the rest; empty for a row
// without a line break.
QString LexSelectionRow(const QString& ARowText);
// A selection row as the notebook stores it: the marks removed, the word before the first colon
// and the meaning after it, both trimmed; without a colon the whole text is the word.
void SplitLexSelection(const QString& ARow, QString& AWord, QString& AMeaning);
