// Reads arbitrary text as a question's markup and as an answer block. Nothing may crash; every
// character read keeps one format index of the editor's (plain, bold, italic, underline), line
// ends and zero characters stay plain, and no code adds characters; answer lines come trimmed,
// non-empty and without line ends; an entry written from them reads back.
#include "modules/exams/QAContent.h"
#include "modules/exams/QAEntryText.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const TQAMarkupText read = ReadQAQuestionMarkup(text);
    if (read.Formats.size() != read.Text.size() || read.Text.size() > text.size())
        std::abort();
    for (qsizetype i = 0; i < read.Text.size(); ++i) {
        const auto format = std::uint8_t(read.Formats[i]);
        if (format != QAPlainFormat && format != QABoldFormat && format != QAItalicFormat && format != QAUnderlineFormat)
            std::abort();
        const QChar c = read.Text[i];
        if ((c == u'\r' || c == u'\n' || c == QChar(0)) && format != QAPlainFormat)
            std::abort();
    }

    const QStringList answers = QAAnswerLines(text);
    for (const QString& line : answers)
        if (line.isEmpty() || line != line.trimmed() || line.contains(u'\r') || line.contains(u'\n'))
            std::abort();

    // The content text cannot carry its field mark or a zero character inside a field; the
    // editors refuse the one and the reading rule ends a field at the other.
    const auto clean = [](QString s) {
        s.remove(QAFieldMark);
        s.remove(QChar(0));
        return s;
    };
    QStringList kept;
    for (const QString& a : answers)
        if (const QString c = clean(a).trimmed(); !c.isEmpty())
            kept << c;
    const int correct = int(size % 5);
    const std::vector<TQAEntry> back = ReadQAContent(WriteQAEditorEntry(clean(read.Text), correct, kept));
    if (back.size() != 1 || back[0].Answers.size() != kept.size()
        || back[0].Correct != (correct <= kept.size() ? correct : 0))
        std::abort();
    return 0;
}
