/*
 * Parses a pasted test into question items, writes an item as content text, and rewrites unmarked
 * text into marked text. ImportQAText splits its input into lines that keep their offsets, tries a
 * non-blank line as a ">" line first and as a bracket marker second, and gathers one item at a
 * time. The item is checked and handed out when the next question marker arrives or the text ends,
 * so sound questions ahead of a faulty one have already reached the callback. FormatQAText is
 * independent of that path, and QAMarkerRanges finds the markers in its output.
 */
#include "modules/exams/QAImport.h"

#include "modules/exams/QAContent.h"

namespace {

const QString kFewAnswers = QStringLiteral("Có quá ít đáp án. Mỗi câu hỏi cần tối thiểu 3 đáp án.");
const QString kNoCorrect = QStringLiteral("Không có đáp án đúng được chọn. Dùng ký hiệu [X] để quy định.");
const QString kNoQuestion = QStringLiteral("Không có câu hỏi.");

// Text borrows the caller's characters, so the source must outlive the lines. Start counts UTF-16
// units, the same unit the reported selection uses.
struct Line {
    QStringView Text;
    int Start { 0 };
};

// Lines split at CR LF, CR or LF, each with its offset in the text.
std::vector<Line> SplitLines(QStringView text)
{
    // The result has at least one line, even for an empty text, and a final line break adds an
    // empty one. "a\r\nb" gives "a" at 0 and "b" at 3.
    std::vector<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.push_back({ text.sliced(start, i - start), int(start) });
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back({ text.sliced(start), int(start) });
    return lines;
}

// Drops U+0020 only: "[ x ]" becomes "[x]", while a tab between the brackets stays and keeps the
// marker from matching.
QString WithoutSpaces(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c != u' ')
            out.append(c);
    return out;
}

} // namespace

QString TQATextItem::GetText() const
{
    TQAEntry entry;
    entry.Question = Question;
    for (int i = 0; i < Answers.Count(); ++i) {
        entry.Answers.append(Answers.Items(i));
        // The first marked answer wins; later marks are ignored because Correct is no longer 0.
        // The index is stored 1-based, which leaves 0 free for "none".
        if (entry.Correct == 0 && Answers.Data(i) == 1)
            entry.Correct = i + 1;
    }
    // The content writer turns a pasted "\" into "/", which would otherwise shift the fields.
    return WriteQAContent({ entry }, EQAContentForm::Import);
}

bool TQATextItem::IsValid(const std::function<void(const QString&)>& Report) const
{
    auto report = [&](const QString& message) {
        if (Report)
            Report(message);
    };
    if (Answers.Count() <= 2) {
        report(Question + QStringLiteral("\r\n") + kFewAnswers);
        return false;
    }
    bool marked = false;
    for (int i = 0; i < Answers.Count() && !marked; ++i)
        marked = Answers.Data(i) == 1;
    if (!marked)
        report(kNoCorrect);
    if (Question.isEmpty())
        report(kNoQuestion);
    return marked && !Question.isEmpty();
}

// For "[ x ] Paris" the bracket closes at 4, the marker shrinks to "[x]" and Text is " Paris" with
// its leading space. An unknown bracket such as "[1 2] km" yields None and stays in the text,
// without its inner spaces: "[12] km".
EQALineMarker ReadLineMarker(QStringView Line, QString& Text)
{
    const QStringView line = Line.trimmed();
    if (!line.startsWith(u'[')) {
        Text = line.toString();
        return EQALineMarker::None;
    }
    const qsizetype close = line.indexOf(u']');
    if (close < 0) {
        Text = line.toString();
        return EQALineMarker::None;
    }
    // A marker with nothing after it yields None and an empty text, so the import passes over such
    // a line.
    if (close == line.size() - 1) {
        Text.clear();
        return EQALineMarker::None;
    }
    const QString marker = WithoutSpaces(line.first(close + 1));
    const QStringView rest = line.sliced(close + 1);
    if (marker.compare(u"[Q]", Qt::CaseInsensitive) == 0 || marker.compare(u"[]") == 0
        || marker.compare(u"[X]", Qt::CaseInsensitive) == 0) {
        Text = rest.toString();
        // The empty marker is two characters long and has no letter to read, so kind stays null
        // and falls through to Answer.
        const QChar kind = marker.size() == 3 ? marker[1].toUpper() : QChar();
        return kind == u'Q' ? EQALineMarker::Question : kind == u'X' ? EQALineMarker::Correct : EQALineMarker::Answer;
    }
    Text = marker + rest.toString();
    return EQALineMarker::None;
}

// Whatever follows the second character is ignored, so "> b) Paris" gives 2 and ">10" gives 1.
// Letters reach H, which is 8; only a digit gives 9.
int ReadCorrectMarker(QStringView Line)
{
    // Only the first two characters that are not spaces matter.
    QChar first, second;
    int seen = 0;
    for (QChar c : Line) {
        if (c == u' ')
            continue;
        (seen == 0 ? first : second) = c;
        if (++seen == 2)
            break;
    }
    if (seen < 2 || first != u'>')
        return 0;
    const char16_t c = second.unicode();
    if (c >= u'1' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'H')
        return c - u'A' + 1;
    if (c >= u'a' && c <= u'h')
        return c - u'a' + 1;
    return 0;
}

bool ImportQAText(QStringView Text, const std::function<void(const TQATextItem&)>& OnItem,
    const std::function<void(const QString&)>& OnMessage, TQAImportSelection* Selection)
{
    const std::vector<Line> lines = SplitLines(Text);
    TQATextItem item;
    QString q;
    bool inAnswers = false;
    size_t firstLine = 0;

    auto select = [&](size_t i) {
        if (Selection)
            *Selection = { lines[i].Start, int(lines[i].Text.size()) };
    };
    auto complete = [&]() {
        if (!item.IsValid(OnMessage)) {
            select(firstLine);
            return false;
        }
        if (OnItem)
            OnItem(item);
        return true;
    };

    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Zero characters go, as the content text cannot carry them; a line of white space is as
        // empty as one without characters.
        QString cleaned = lines[i].Text.toString();
        // Only this copy gets shorter; the selection is built from the original line, so offsets
        // still fit the caller's text.
        cleaned.remove(QChar(0));
        const QStringView line = cleaned;
        if (line.trimmed().isEmpty())
            continue;
        const int c = ReadCorrectMarker(line);
        // The number must name an answer already read. After two answers ">3" fails this test and
        // goes on as ordinary text, which is dropped once answers have begun.
        if (c >= 1 && c <= item.Answers.Count()) {
            item.Answers.setData(c - 1, 1);
            continue;
        }
        const EQALineMarker kind = ReadLineMarker(line, text);
        text = text.trimmed();
        switch (kind) {
        case EQALineMarker::Question:
            // The previous question is complete only now, so it is checked before its answers are
            // cleared.
            if (inAnswers && !complete())
                return false;
            q = text;
            item.ClearAnswers();
            inAnswers = false;
            firstLine = i;
            break;
        case EQALineMarker::Answer:
        case EQALineMarker::Correct:
            // The first answer closes the question text; the question is copied into the item
            // here, and an answer with no question before it stops the import at its own line.
            if (!inAnswers) {
                item.Question = q;
                if (q.isEmpty()) {
                    if (OnMessage)
                        OnMessage(kNoQuestion);
                    select(i);
                    return false;
                }
            }
            item.Answers.AddData(text, kind == EQALineMarker::Correct ? 1 : 0);
            inAnswers = true;
            break;
        case EQALineMarker::None:
            // Unmarked lines before the first answer extend the question, so "[Q] A" followed by
            // "B" gives "A\r\nB". After an answer they are skipped and do not extend it.
            if (!inAnswers && !text.isEmpty())
                q = q.isEmpty() ? text : q + QStringLiteral("\r\n") + text;
            break;
        }
    }
    // A text that ends before its first answer checks the question read so far.
    if (!inAnswers)
        item.Question = q;
    return complete();
}

QString FormatQAText(QStringView Text, int AnswersPerQuestion)
{
    QStringList lines;
    bool marked = false;
    for (const Line& l : SplitLines(Text)) {
        const QStringView t = l.Text.trimmed();
        if (t.isEmpty())
            continue;
        // One marked line is enough to leave the markers of the whole text alone.
        if (t.size() > 2
            && (t.startsWith(u"[]") || t.startsWith(u"[Q", Qt::CaseInsensitive) || t.startsWith(u"[X", Qt::CaseInsensitive)))
            marked = true;
        lines.append(t.toString());
    }
    if (!marked) {
        bool changed = false;
        for (QString& line : lines) {
            // Digits alone must stand before the first dot: "12. Foo" has its dot at 2 and becomes
            // "[Q]Foo". No dot (-1) or a leading dot (0) fails at once.
            const qsizetype dot = line.indexOf(u'.');
            bool numbered = dot > 0;
            for (qsizetype k = 0; k < dot && numbered; ++k)
                numbered = line[k].isDigit();
            if (numbered) {
                line = QStringLiteral("[Q]") + line.sliced(dot + 1).trimmed();
                changed = true;
            } else if (line.size() >= 2 && line[1] == u'.' && QStringView(u"abcdABCD").contains(line[0])) {
                line = QStringLiteral("[]") + line.sliced(2);
                changed = true;
            }
        }
        if (!changed) {
            const int group = 1 + AnswersPerQuestion;
            for (qsizetype k = 0; k < lines.size(); ++k)
                lines[k].prepend(k % group == 0 ? QStringLiteral("[Q]") : QStringLiteral("[]"));
        }
    }
    QString out;
    for (const QString& line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

// "[Q]Foo\r\n[]Bar\r\n" gives (0, 3) and (8, 2). The ranges ascend and never overlap, since the
// scan resumes after each "]"; FormatContent relies on that order.
std::vector<std::pair<int, int>> QAMarkerRanges(QStringView Text)
{
    std::vector<std::pair<int, int>> ranges;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] != u'[' || (i > 0 && Text[i - 1] != u'\n'))
            continue;
        const qsizetype close = Text.indexOf(u']', i);
        // With no "]" left, no later "[" can close either, so the scan ends.
        if (close < 0)
            break;
        ranges.emplace_back(int(i), int(close - i + 1));
        i = close;
    }
    return ranges;
}
