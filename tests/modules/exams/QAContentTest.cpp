// The question content text: the one reading rule over the texts every writer makes, and the
// writer's texts read back as the questions they were written from.
#include "modules/exams/QAContent.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace {

// Holds the reader, the writer and the counter of the question content text to one another.
// Literal texts go through ReadQAContent and are compared with entries built by Entry;
// WriteQAContent's output is compared with literal text and then read back; CountQAContent must
// give the size of what the reader returns. Entry reads its question up to the first zero, so a
// text with zeros inside has to come as a view that carries its length.
TQAEntry Entry(const char16_t* question, QStringList answers, int correct)
{
    return { QString::fromUtf16(question), std::move(answers), correct };
}

TEST(QAContent, TheReadingRule)
{
    struct Case {
        const char* name;
        // Zeros inside the texts are part of them.
        std::u16string_view text;
        // An entry's number is the correct answer, counted from 1 over the answers kept, with 0
        // for none. In the blank lines case a, b and c remain once the empty lines are dropped, so
        // 3 still means c.
        std::vector<TQAEntry> expected;
    };
    const QStringList abc { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    const Case cases[] = {
        { "editor form", u"Q1\\2\\\r\na\r\nb\r\nc\\\r\nQ2\\1\\\r\nx\r\ny\\"sv,
            { Entry(u"Q1", abc, 2), Entry(u"Q2", { QStringLiteral("x"), QStringLiteral("y") }, 1) } },
        { "import form", u"Q1\\2\\a\r\nb\r\nc\\\r\nQ2\\1\\x\r\ny\\"sv,
            { Entry(u"Q1", abc, 2), Entry(u"Q2", { QStringLiteral("x"), QStringLiteral("y") }, 1) } },
        { "a trailing CR LF", u"Q1\\2\\\r\na\r\nb\r\nc\\\r\n"sv, { Entry(u"Q1", abc, 2) } },
        { "text after the last \\ ignored", u"Q1\\2\\a\r\nb\r\nc\\Q2\\1"sv, { Entry(u"Q1", abc, 2), Entry(u"Q2", {}, 0) } },
        { "\\0\\ marks none", u"Q\\0\\a\r\nb\r\nc\\"sv, { Entry(u"Q", abc, 0) } },
        { "a number above the answers marks none", u"Q\\4\\a\r\nb\r\nc\\"sv, { Entry(u"Q", abc, 0) } },
        { "a number that is none", u"Q\\two\\a\r\nb\r\nc\\"sv, { Entry(u"Q", abc, 0) } },
        { "a negative number", u"Q\\-1\\a\r\nb\r\nc\\"sv, { Entry(u"Q", abc, 0) } },
        { "blank answer lines skipped, order kept", u"Q\\3\\\r\n\r\na\r\n\r\n\nb\r\rc\r\n\r\n\\"sv, { Entry(u"Q", abc, 3) } },
        { "a zero ends a question", u"Qu\0ignored\\1\\a\\"sv, { Entry(u"Qu", { QStringLiteral("a") }, 1) } },
        { "a zero ends an answer field", u"Q\\2\\a\r\nb\0\r\nc\\"sv, { Entry(u"Q", { QStringLiteral("a"), QStringLiteral("b") }, 2) } },
        { "a zero ends the number", u"Q\\1\0\x39\\a\\"sv, { Entry(u"Q", { QStringLiteral("a") }, 1) } },
        { "leading CR LF of a question dropped", u"\r\n\r\nQ\r\nline\\1\\a\\"sv, { Entry(u"Q\r\nline", { QStringLiteral("a") }, 1) } },
        { "answers kept as they stand", u"Q\\1\\ spaced \\"sv, { Entry(u"Q", { QStringLiteral(" spaced ") }, 1) } },
        { "a question alone", u"Q\\"sv, { Entry(u"Q", {}, 0) } },
        { "a question and its number alone", u"Q\\1\\"sv, { Entry(u"Q", {}, 0) } },
        { "no \\ at all", u"just text"sv, {} },
        { "empty", u""sv, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The length is passed along, since a bare pointer would end the text at its first zero
        // and the zero cases would never reach the characters behind it.
        EXPECT_EQ(ReadQAContent(QStringView(c.text.data(), qsizetype(c.text.size()))), c.expected);
    }
}

TEST(QAContent, BothFormsReadBackAsWritten)
{
    const std::vector<TQAEntry> entries {
        Entry(u"~BWhich~b word fits?\r\nShe ___ here.", { QStringLiteral("live"), QStringLiteral("lives") }, 2),
        Entry(u"No answer marked", { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }, 0),
        Entry(u"No answers at all", {}, 0),
    };
    const QString editor = WriteQAContent(entries, EQAContentForm::Editor);
    const QString import = WriteQAContent(entries, EQAContentForm::Import);
    // The editor form breaks the line after the number's field, while the import form starts the
    // answers right there. CR LF stands between entries in both, with none after the last.
    EXPECT_EQ(editor, QStringLiteral("~BWhich~b word fits?\r\nShe ___ here.\\2\\\r\nlive\r\nlives\\\r\n"
                                     "No answer marked\\0\\\r\none\r\ntwo\r\nthree\\\r\nNo answers at all\\0\\\r\n\\"));
    EXPECT_EQ(import, QStringLiteral("~BWhich~b word fits?\r\nShe ___ here.\\2\\live\r\nlives\\\r\n"
                                     "No answer marked\\0\\one\r\ntwo\r\nthree\\\r\nNo answers at all\\0\\\\"));
    EXPECT_EQ(ReadQAContent(editor), entries);
    EXPECT_EQ(ReadQAContent(import), entries);
    EXPECT_EQ(CountQAContent(editor), 3);
}

TEST(QAContent, TheWriterKeepsTheFieldsApart)
{
    // A "\" would shift every field after it; an empty answer would shift the number.
    const std::vector<TQAEntry> written { Entry(u"either\\or\0", { QStringLiteral(" a "), QString(),
        QStringLiteral("b\\c"), QStringLiteral("two\r\nlines") }, 3) };
    // The empty answer is dropped, so the mark moves from 3 to 2 and stays on b/c. CR and LF each
    // become a space, which leaves two between the words.
    EXPECT_EQ(ReadQAContent(WriteQAContent(written)),
        (std::vector { Entry(u"either/or", { QStringLiteral("a"), QStringLiteral("b/c"), QStringLiteral("two  lines") }, 2) }));
}

TEST(QAContent, CountingAgreesWithReading)
{
    // The first texts cut one question off after each of its steps, where a counter and a reader
    // could differ on whether it exists yet.
    for (const char16_t* text : { u"", u"Q", u"Q\\", u"Q\\1", u"Q\\1\\", u"Q\\1\\a\\", u"Q\\1\\a\\\r\nR\\", u"\\\\\\\\" }) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(CountQAContent(QString::fromUtf16(text)), int(ReadQAContent(QString::fromUtf16(text)).size()));
    }
}

} // namespace
