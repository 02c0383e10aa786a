/*
 * Reads, counts and writes the text that stores multiple-choice questions. ReadQAContent walks
 * from one "\" to the next and builds the entries, with AddAnswers splitting the answer field.
 * WriteQAContent goes the other way and passes questions and answers through Carried, so that no
 * "\" inside them can shift the groups of three fields. CountQAContent repeats the reader's
 * grouping as arithmetic, so the two must change together.
 */
#include "modules/exams/QAContent.h"

#include "exercises/ExerciseKinds.h"

namespace {

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// The field's text up to its first zero character.
QStringView UpToZero(QStringView field)
{
    const qsizetype zero = field.indexOf(QChar(0));
    return zero < 0 ? field : field.first(zero);
}

QStringView DropLeadingCrLf(QStringView s)
{
    while (s.startsWith(u"\r\n"))
        s = s.sliced(2);
    return s;
}

// The non-empty lines of an answer field, apart at CR LF, CR or LF.
void AddAnswers(QStringView field, QStringList& answers)
{
    qsizetype i = 0;
    const qsizetype n = field.size();
    while (i < n) {
        qsizetype end = i;
        while (end < n && !IsLineBreak(field[end]))
            ++end;
        if (end > i)
            answers.append(field.sliced(i, end - i).toString());
        i = end;
        // CR LF passes both tests and counts as one break; a lone CR or LF passes just one of
        // them.
        if (i < n && field[i] == u'\r')
            ++i;
        if (i < n && field[i] == u'\n')
            ++i;
    }
}

// A question or an answer as the form can carry it.
QString Carried(QStringView text)
{
    QString s = text.toString();
    s.replace(u'\\', u'/');
    s.remove(QChar(0));
    return s;
}

} // namespace

std::vector<TQAEntry> ReadQAContent(QStringView text)
{
    std::vector<TQAEntry> entries;
    int field = 0;
    QStringView number;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(u'\\'); end >= 0; end = text.indexOf(u'\\', start)) {
        const QStringView part = UpToZero(text.sliced(start, end - start));
        // A zero character shortens only the part taken; the next field still starts after the
        // mark, which keeps the grouping in step.
        start = end + 1;
        switch (field) {
        case 0:
            entries.push_back({ DropLeadingCrLf(part).toString(), {}, 0 });
            break;
        case 1:
            number = part;
            break;
        default: {
            // An entry is sure to exist, because field 0 of the same group has pushed it.
            TQAEntry& entry = entries.back();
            AddAnswers(part, entry.Answers);
            const int correct = exercises::ToIntOrZero(number);
            // Checked against the answers kept, without the empty lines: number 3 with the answers
            // a and b gives 0.
            entry.Correct = correct >= 1 && correct <= entry.Answers.size() ? correct : 0;
            break;
        }
        }
        field = (field + 1) % 3;
    }
    return entries;
}

// The division rounds up: 3 marks give 5 / 3 = 1, 4 marks give 2, and no mark gives 0.
int CountQAContent(QStringView text)
{
    // A question field is whole at its "\", so every third "\" from the first begins an entry.
    return int((text.count(u'\\') + 2) / 3);
}

QString WriteQAContent(const std::vector<TQAEntry>& entries, EQAContentForm form)
{
    QString out;
    for (const TQAEntry& entry : entries) {
        if (!out.isEmpty())
            out += u"\r\n";
        QStringList answers;
        int correct = 0;
        for (qsizetype i = 0; i < entry.Answers.size(); ++i) {
            QString answer = Carried(entry.Answers[i]);
            for (QChar& c : answer)
                if (IsLineBreak(c))
                    c = u' ';
            answer = answer.trimmed();
            if (answer.isEmpty())
                continue;
            answers.append(answer);
            // The number follows the answer to its place among those kept: for a, blank, c with
            // Correct 3, c becomes the second and 2 is written. A blank answer marked right never
            // gets here, so 0 stays.
            if (i + 1 == entry.Correct)
                correct = int(answers.size());
        }
        out += Carried(DropLeadingCrLf(entry.Question));
        out += u'\\' + QString::number(correct) + u'\\';
        if (form == EQAContentForm::Editor)
            out += u"\r\n";
        out += answers.join(u"\r\n");
        out += u'\\';
    }
    return out;
}
