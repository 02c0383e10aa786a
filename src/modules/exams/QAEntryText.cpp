/*
 * Converts a question between its stored text and the editor's form, and supplies the rules for
 * typing in answer rows. The functions share no state. IsQAWordDelimiter decides both where
 * QAWordBefore stops and which way QACurlyQuote turns a quote, so a change to its set moves word
 * limits and quote direction together.
 */
#include "modules/exams/QAEntryText.h"

#include <algorithm>

TQAMarkupText ReadQAQuestionMarkup(QStringView markup)
{
    TQAMarkupText out;
    out.Text.reserve(markup.size());
    out.Formats.reserve(markup.size());
    std::uint8_t style = QAPlainFormat;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        if (c == u'~') {
            if (i + 1 >= markup.size())
                break; // a lone "~" at the end is an unfinished code
            const char16_t code = markup[++i].toUpper().unicode();
            if (code == u'B' || code == u'I' || code == u'U') {
                // In "~Ba~Ib" the a is bold and the b plain: the "~I" only ends the bold, and a
                // further "~I" would be needed to start italic.
                if (style != QAPlainFormat)
                    style = QAPlainFormat;
                else
                    style = code == u'B' ? QABoldFormat : code == u'I' ? QAItalicFormat : QAUnderlineFormat;
            }
            continue;
        }
        // Text and Formats grow by one together, so Formats[i] belongs to Text[i]; codes add to
        // neither.
        out.Text.append(c);
        const bool plain = c == u'\r' || c == u'\n' || c.isNull();
        out.Formats.append(char(plain ? QAPlainFormat : style));
    }
    return out;
}

QString WriteQAEditorEntry(const QString& questionMarkup, int correct, const QStringList& answers)
{
    QString out = questionMarkup;
    out += QAFieldMark + QString::number(correct) + QAFieldMark + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < answers.size(); ++i) {
        // Unlike WriteQAContent, this drops no answer and writes the number just as it was given.
        out += answers[i].trimmed();
        if (i + 1 < answers.size())
            out += QStringLiteral("\r\n");
    }
    // Also without answers, so that the entry keeps its three fields.
    out += QAFieldMark;
    return out;
}

QStringList QAAnswerLines(QStringView block)
{
    QStringList out;
    qsizetype start = 0;
    // Runs one step past the last character, so that a last line without a break is closed too.
    // The empty piece between a CR and its LF is dropped below.
    for (qsizetype i = 0; i <= block.size(); ++i) {
        if (i < block.size() && block[i] != u'\r' && block[i] != u'\n')
            continue;
        const QString line = block.mid(start, i - start).trimmed().toString();
        if (!line.isEmpty())
            out.append(line);
        start = i + 1;
    }
    return out;
}

bool IsQAWordDelimiter(QChar c)
{
    switch (c.unicode()) {
    case 0:
    case u'\t':
    case u'\n':
    case u'\r':
    case u' ':
    case u'!':
    case u'"':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
    // The curly quotes that typed straight ones become, but not the apostrophe of "don’t".
    case 0x201C:
    case 0x201D:
    case 0x2018:
        return true;
    default:
        // Digits end a word as well: for "abc12de" and position 7, QAWordBefore returns "de".
        return c >= u'0' && c <= u'9';
    }
}

QString QAWordBefore(QStringView text, int pos)
{
    // The clamp keeps text[start - 1] inside the text for a position below 0 or past the end.
    pos = std::clamp(pos, 0, int(text.size()));
    int start = pos;
    while (start > 0 && !IsQAWordDelimiter(text[start - 1]))
        --start;
    return text.mid(start, pos - start).toString();
}

QChar QACurlyQuote(QChar typed, QStringView text, int pos)
{
    if (typed != u'"' && typed != u'\'')
        return typed;
    // In "don't" the quote at position 3 follows an n and so becomes 0x2019, which is no delimiter
    // and leaves the word whole for QAWordBefore. A position outside the text counts as a start.
    const bool opening = pos <= 0 || pos > text.size() || IsQAWordDelimiter(text[pos - 1]);
    if (typed == u'"')
        return QChar(opening ? 0x201C : 0x201D);
    return QChar(opening ? 0x2018 : 0x2019);
}

QString QASpellingMessage(const QString& word, const std::function<bool(const QString&)>& wordExist)
{
    // Without a dictionary there is nothing to check against.
    if (word.isEmpty() || !wordExist || wordExist(word))
        return {};
    return QStringLiteral("Chữ ~B\"%1\" ~Bkhông có trong từ điển!").arg(word);
}

QString QAFieldMarkMessage()
{
    return QStringLiteral("Câu hỏi và câu trả lời không được chứa ký tự \"\\\".");
}
