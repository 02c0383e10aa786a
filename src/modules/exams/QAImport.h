#pragma once
// The text import's parser: a multiple-choice test pasted as plain text, its questions and
// answers marked at the start of their lines ("[Q]", "[ ]", "[X]", ">b"), read into items that
// become library records; and the Format command's rewriting of unmarked text into marked text.

#include "foundation/DataStringList.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

// One question read from the text. An answer's data value is 1 when it is marked correct.
class TQATextItem {
public:
    void ClearAnswers() { Answers.Clear(); }
    // The item as one entry of the question content text, without the CR LF after the number;
    // the number is the first answer marked correct, 0 for none.
    QString GetText() const;
    // Checks the item and hands each fault's message to Report (when set). Too few answers is
    // reported alone; a missing correct answer and an empty question are both reported.
    bool IsValid(const std::function<void(const QString&)>& Report = {}) const;

    QString Question;
    TDataStringList Answers;
};

enum class EQALineMarker { None = 0, Question = 1, Answer = 2, Correct = 3 };

// The marker that starts the line and the line's text without it (trimmed at its start only as
// far as the marker goes). A marker counts only when text follows it on the line.
EQALineMarker ReadLineMarker(QStringView Line, QString& Text);
// The answer number of a ">" line (">2", "> b"): 1 ... 9, 0 for any other line.
int ReadCorrectMarker(QStringView Line);

// Where the faulty question's first line stands in the text: its offset and its length.
struct TQAImportSelection {
    int Position { 0 };
    int Length { 0 };
};

// Reads the text and calls OnItem for every sound question in order. At the first faulty question
// the messages go to OnMessage, its first line to Selection (when given), and the result is false.
bool ImportQAText(QStringView Text, const std::function<void(const TQATextItem&)>& OnItem,
    const std::function<void(const QString&)>& OnMessage = {}, TQAImportSelection* Selection = nullptr);

// The Format command's text: trimmed non-empty lines, each followed by CR LF. Text already marked
// is only tidied; otherwise numbered lines become questions and "a." to "d." lines answers, or,
// where no line is numbered or lettered, every group of 1 + AnswersPerQuestion lines one question.
QString FormatQAText(QStringView Text, int AnswersPerQuestion);
// The markers of a formatted text: from a "[" at the text's start or after a LF up to and
// including the next "]", as (start, length).
std::vector<std::pair<int, int>> QAMarkerRanges(QStringView Text);
