// The server's exam list: its text taken only with its mark, its lines, and the exams they offer.
#include "modules/exams/ExamList.h"

#include "shell/Common.h"

#include <gtest/gtest.h>

namespace {

// Gives the bytes ReadExamList takes: the low byte of each UTF-16 unit before the high one, after
// FF FE unless mark is false. The euro sign, U+20AC, becomes AC 20.
QByteArray Utf16Le(const QString& text, bool mark = true)
{
    QByteArray b = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (const QChar c : text) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

TEST(ExamList, TheTextIsTakenOnlyWithItsMark)
{
    const QString list = QStringLiteral("Mini test\\Mini.zip\r\nSoon\r\nReading\\reading/R1.zip\r\n");
    const Result<QString> read = ReadExamList(Utf16Le(list));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), list);
    // "Soon" is kept as a line even though it names no archive, and the line break at the end adds
    // no empty line.
    EXPECT_EQ(ExamListLines(read.value()),
        (QStringList { QStringLiteral("Mini test\\Mini.zip"), QStringLiteral("Soon"), QStringLiteral("Reading\\reading/R1.zip") }));
    // A zero ends the text.
    EXPECT_EQ(ReadExamList(Utf16Le(QStringLiteral("A\\a.zip") + QChar(0) + QStringLiteral("B\\b.zip"))).value(),
        QStringLiteral("A\\a.zip"));

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The big-endian case has little-endian text behind its mark, so the mark itself is enough to
    // refuse it. The mark alone and the empty lines are well formed but hold no line, which is
    // refused as well.
    const Case refused[] = {
        { "no mark", Utf16Le(list, false) },
        { "a big-endian mark", QByteArray("\xFE\xFF", 2) + Utf16Le(list, false) },
        { "an odd length", Utf16Le(list) + QByteArray(1, 'x') },
        { "the mark alone", Utf16Le(QString()) },
        { "empty lines only", Utf16Le(QStringLiteral("\r\n\n\r")) },
        { "nothing", QByteArray() },
        { "one byte", QByteArray(1, '\xFF') },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadExamList(c.bytes).ok());
    }
}

TEST(ExamList, ALineOffersAnExamOnlyWithAPathInsideQAs)
{
    struct Case {
        const char* line;
        bool offered;
        const char* title;
        const char* path;
    };
    // The first backslash ends the title and the rest is the path, with later backslashes turned
    // into slashes: First\a\b\c.zip gives First and a/b/c.zip. Spaces at the ends of both are
    // trimmed, those inside are kept.
    const Case cases[] = {
        { "Mini test\\Mini.zip", true, "Mini test", "Mini.zip" },
        { " Spaced \\ sub/Two words.zip ", true, "Spaced", "sub/Two words.zip" },
        { "Windows path\\sub\\x.zip", true, "Windows path", "sub/x.zip" },
        { "First\\a\\b\\c.zip", true, "First", "a/b/c.zip" },
        { "No backslash at all", false, "", "" },
        { "Parent\\../x.zip", false, "", "" },
        { "Deeper parent\\sub/../../x.zip", false, "", "" },
        { "Absolute\\/x.zip", false, "", "" },
        { "Drive\\C:x.zip", false, "", "" },
        { "Empty path\\", false, "", "" },
        { "Hidden\\.x.zip", false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<TExamListEntry> entry = ExamListEntry(QString::fromLatin1(c.line));
        // Stops on a mismatch, so an entry is read below only when one was expected.
        ASSERT_EQ(entry.has_value(), c.offered);
        if (!entry)
            continue;
        EXPECT_EQ(entry->Title, QString::fromLatin1(c.title));
        EXPECT_EQ(entry->Path, QString::fromLatin1(c.path));
    }
    // The path is percent-encoded with its slashes kept; the title plays no part in the address.
    EXPECT_EQ(ExamArchiveUrl({ QStringLiteral("T"), QStringLiteral("sub/Two words.zip") }),
        GetServerBaseUrl() + QStringLiteral("QAs/sub/Two%20words.zip"));
}

} // namespace
