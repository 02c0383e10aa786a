#pragma once
// The question content text: the one form in which every multiple-choice question is stored,
// copied and read. An entry is the question (inline markup), "\", the 1-based number of the right
// answer, "\", the answers one a line, and "\"; entries follow one another apart by CR LF.
//
// Reading rule, shared by every reader: each "\" ends a field and fields go in threes (question,
// number, answers); a field also ends at a zero character before its "\"; text after the last
// "\" is ignored; a number that is not one, 0, or one above the count of answers marks none; empty
// answer lines are skipped; a last group with only its question gives a question without answers.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

struct TQAEntry {
    // Markup text, without the line breaks that lead it.
    QString Question;
    // As they stand on their lines (the readers that show them may trim them).
    QStringList Answers;
    // 1 ... Answers.size(); 0 when no answer is marked right.
    int Correct { 0 };

    bool operator==(const TQAEntry&) const = default;
};

enum class EQAContentForm {
    Editor, // a CR LF after the number, before the first answer
    Import, // the first answer right after the number's "\"
};

// The entries of a content text, by the reading rule.
std::vector<TQAEntry> ReadQAContent(QStringView text);
// The number of entries ReadQAContent would give, without building them.
int CountQAContent(QStringView text);

// The content text of the entries. A "\" inside a question or an answer, which the form cannot
// carry, becomes "/"; zero characters go; answers are trimmed, a line break in one becomes a
// space, and empty ones are left out, so that the text reads back as the same questions.
QString WriteQAContent(const std::vector<TQAEntry>& entries, EQAContentForm form = EQAContentForm::Editor);
