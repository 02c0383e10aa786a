// The text import's parser: line markers, the questions read from pasted texts with their faults'
// messages and selections, and the Format command's rewriting.
#include "modules/exams/QAImport.h"

#include "modules/exams/QAContent.h"

#include <gtest/gtest.h>

namespace {

// The messages are spelled out here and compared whole, so a changed letter or full stop in the
// importer's wording fails the tests below.
const QString kFewAnswers = QStringLiteral("Có quá ít đáp án. Mỗi câu hỏi cần tối thiểu 3 đáp án.");
const QString kNoCorrect = QStringLiteral("Không có đáp án đúng được chọn. Dùng ký hiệu [X] để quy định.");
const QString kNoQuestion = QStringLiteral("Không có câu hỏi.");

TEST(QAImport, ReadLineMarker)
{
    // Both results of a call are checked: the kind returned and the text written to the second
    // argument. Blanks inside the brackets do not count, letter case does not matter, and a marker
    // with nothing after it is no marker.
    struct Case {
        const char* name;
        const char16_t* line;
        EQALineMarker kind;
        const char16_t* text;
    };
    // Text after a marker keeps its leading space, so "  [ q ] What?" gives " What?", while an
    // unmarked line such as "  plain  " is trimmed at both ends. An unknown letter in brackets
    // stays in the text but loses the blanks around it: "[ A ] text" becomes "[A] text".
    const Case cases[] = {
        { "question", u"[Q]What?", EQALineMarker::Question, u"What?" },
        { "lower q with spaces", u"  [ q ] What?", EQALineMarker::Question, u" What?" },
        { "answer", u"[ ]one", EQALineMarker::Answer, u"one" },
        { "answer without space", u"[]one", EQALineMarker::Answer, u"one" },
        { "answer with many spaces", u"[    ] one", EQALineMarker::Answer, u" one" },
        { "lower x", u"[x]right", EQALineMarker::Correct, u"right" },
        { "other letter keeps it without spaces", u"[ A ] text", EQALineMarker::None, u"[A] text" },
        { "marker alone is an empty plain line", u"[Q]", EQALineMarker::None, u"" },
        { "marker alone after trimming", u"[X]   ", EQALineMarker::None, u"" },
        { "no closing bracket", u"[Q what", EQALineMarker::None, u"[Q what" },
        { "plain line trimmed", u"  plain  ", EQALineMarker::None, u"plain" },
        { "bracket later in the line", u"a [Q] b", EQALineMarker::None, u"a [Q] b" },
        { "empty line", u"", EQALineMarker::None, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text starts as junk so that a call which left it unwritten would fail, above all in
        // the cases that expect an empty text.
        QString text = QStringLiteral("junk");
        EXPECT_EQ(ReadLineMarker(QString::fromUtf16(c.line), text), c.kind);
        EXPECT_EQ(text, QString::fromUtf16(c.text));
    }
}

TEST(QAImport, ReadCorrectMarker)
{
    struct Case {
        const char16_t* line;
        int number;
    };
    // The number counts from 1, and 0 means the line names no answer. Digits reach 9 but letters
    // stop at h, so ">9" is 9 and ">h" is 8 while ">I" is 0. What follows the first character is
    // ignored, as in ">2 and more", and blanks may stand before and after the sign.
    const Case cases[] = {
        { u">1", 1 }, { u">9", 9 }, { u"> b", 2 }, { u" >  H", 8 }, { u">a", 1 }, { u">h", 8 },
        { u">0", 0 }, { u">I", 0 }, { u">i", 0 }, { u">", 0 }, { u"b>", 0 }, { u"", 0 }, { u"   ", 0 },
        { u">2 and more", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        EXPECT_EQ(ReadCorrectMarker(QString::fromUtf16(c.line)), c.number);
    }
}

// What one call of ImportQAText hands back, gathered so that a test can compare it in one place.
// The selection starts at -1, -1 because position 0 is a real answer: a fault in the first
// question selects from there.
struct Imported {
    bool ok { false };
    QStringList entries; // each item's GetText
    QStringList messages;
    TQAImportSelection selection { -1, -1 };
};

Imported Import(const QString& text)
{
    // Both callbacks write into r by reference while the import runs. The item is turned into its
    // text inside the callback, so nothing here refers to it afterwards.
    Imported r;
    r.ok = ImportQAText(
        text, [&](const TQATextItem& item) { r.entries.append(item.GetText()); },
        [&](const QString& m) { r.messages.append(m); }, &r.selection);
    return r;
}

TEST(QAImport, SoundTexts)
{
    struct Case {
        const char* name;
        const char16_t* text;
        QStringList entries;
    };
    // An entry is the question, the number of its correct answer counted from 1, and the answers
    // one to a line, each of the three closed by a backslash. In the first case [X] stands on b,
    // the second answer, hence the 2. Line breaks come out as CR LF even where the pasted text had
    // LF alone. Since the backslash ends a field, one inside a question is turned into a slash, as
    // "a\b" to "a/b".
    const Case cases[] = {
        { "two questions", u"[Q]One?\r\n[ ]a\r\n[X]b\r\n[ ]c\r\n[Q]Two?\r\n[x]d\r\n[]e\r\n[ ]f",
            { u"One?\\2\\a\r\nb\r\nc\\"_qs, u"Two?\\1\\d\r\ne\r\nf\\"_qs } },
        { "markers in any case, LF breaks", u"[ q ]One?\n[ ] a\n[ X ] b\n[  ] c\n",
            { u"One?\\2\\a\r\nb\r\nc\\"_qs } },
        { "a question over lines", u"[Q]Line 1\r\nLine 2\r\n[ ]a\r\n[ ]b\r\n[X]c",
            { u"Line 1\r\nLine 2\\3\\a\r\nb\r\nc\\"_qs } },
        { "plain lines before the first [Q] start the question", u"Read this.\r\n[ ]a\r\n[ ]b\r\n[X]c",
            { u"Read this.\\3\\a\r\nb\r\nc\\"_qs } },
        { "plain lines dropped when a [Q] follows", u"Heading\r\n\r\n[Q]Q?\r\n[ ]a\r\n[ ]b\r\n[X]c",
            { u"Q?\\3\\a\r\nb\r\nc\\"_qs } },
        { "[Q] after [Q] replaces it", u"[Q]Old\r\n[Q]New\r\n[ ]a\r\n[ ]b\r\n[X]c", { u"New\\3\\a\r\nb\r\nc\\"_qs } },
        { "several [X]: the first is named", u"[Q]Q\r\n[ ]a\r\n[X]b\r\n[X]c", { u"Q\\2\\a\r\nb\r\nc\\"_qs } },
        { ">b after three answers", u"[Q]Q\r\n[ ]a\r\n[ ]b\r\n[ ]c\r\n>b", { u"Q\\2\\a\r\nb\r\nc\\"_qs } },
        { ">5 past the answers is ignored", u"[Q]Q\r\n[ ]a\r\n[ ]b\r\n[X]c\r\n>5\r\nstray", { u"Q\\3\\a\r\nb\r\nc\\"_qs } },
        { "> before the answers is question text", u"[Q]Q\r\n>a\r\n[ ]a\r\n[ ]b\r\n[X]c", { u"Q\r\n>a\\3\\a\r\nb\r\nc\\"_qs } },
        { "a pasted \\ cannot shift the fields", u"[Q]a\\b\r\n[ ]1\r\n[ ]2\r\n[X]3", { u"a/b\\3\\1\r\n2\r\n3\\"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported r = Import(QString::fromUtf16(c.text));
        // Success is checked three ways, since a true result alone would not show a lost question
        // or a complaint made along the way.
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.entries, c.entries);
        EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join(u'|').toStdString();
    }
    // Zero characters go, and an answer of nothing else is no answer, so the mark stays on its own.
    static constexpr char16_t zeros[] = u"[Q]Q\0?\r\n[ ]\0\r\n[ ]a\r\n[ ]b\r\n[X]c\0";
    // The length is passed because fromUtf16 without one stops at the first zero, which here comes
    // right after "[Q]Q". Taking 1 off leaves out the literal's own terminator but keeps the zero
    // written after c.
    const Imported r = Import(QString::fromUtf16(zeros, std::size(zeros) - 1));
    EXPECT_TRUE(r.ok);
    // Had the line holding just a zero counted as an answer, c would be the fourth and the number
    // 4 instead of 3.
    EXPECT_EQ(r.entries, QStringList { u"Q?\\3\\a\r\nb\r\nc\\"_qs });
}

TEST(QAImport, FaultsStopWithTheirMessageAndSelection)
{
    struct Case {
        const char* name;
        const char16_t* text;
        int entriesBefore;
        QStringList messages;
        TQAImportSelection selection;
    };
    // A selection is an offset and a length in UTF-16 units of the pasted text, line breaks
    // included. In the first case "[Q]Good" and its break take 9 and three answer lines take 6
    // each, so the bad question starts at 9 + 18 = 27 and "[Q]Short" is 8 long. In the fourth, c
    // ends in a bare LF, giving 6 + 6 + 6 + 5 = 23. A missing question selects the first answer
    // line instead, as there is no question text to point at.
    const Case cases[] = {
        { "two answers", u"[Q]Good\r\n[ ]a\r\n[ ]b\r\n[X]c\r\n[Q]Short\r\n[X]a\r\n[ ]b\r\n[Q]Next\r\n[ ]a\r\n[ ]b\r\n[X]c", 1,
            { u"Short\r\n"_qs + kFewAnswers }, { 27, 8 } },
        { "no correct answer", u"[Q]Q\r\n[ ]a\r\n[ ]b\r\n[ ]c", 0, { kNoCorrect }, { 0, 4 } },
        { "an answer before any question", u"\r\n[ ]a\r\n[X]b", 0, { kNoQuestion }, { 2, 4 } },
        { "the last question without answers", u"[Q]Q\r\n[ ]a\r\n[ ]b\r\n[X]c\n[Q]Last", 1,
            { u"Last\r\n"_qs + kFewAnswers }, { 23, 7 } },
        { "a marker alone on its line gives an empty question", u"[Q]\r\n[Q]\r\n[ ]a\r\n[ ]b\r\n[ ]c", 0,
            { kNoQuestion }, { 10, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported r = Import(QString::fromUtf16(c.text));
        EXPECT_FALSE(r.ok);
        // Questions before the fault have already been handed over and stay so, and those after it
        // are not read: "Next" is sound but does not count. A caller that wants all or nothing has
        // to hold the entries back until the result is known.
        EXPECT_EQ(r.entries.size(), c.entriesBefore);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.selection.Position, c.selection.Position);
        EXPECT_EQ(r.selection.Length, c.selection.Length);
    }
}

TEST(QAImport, IsValidReportsBothLaterFaults)
{
    // Three answers get past the check on their number, so the two remaining faults, no correct
    // answer and no question, are both reported, in that order. The import differs: its tests
    // above expect one message for each faulty text.
    TQATextItem item;
    for (const char* a : { "a", "b", "c" })
        item.Answers.Add(QString::fromLatin1(a));
    QStringList messages;
    EXPECT_FALSE(item.IsValid([&](const QString& m) { messages.append(m); }));
    EXPECT_EQ(messages, (QStringList { kNoCorrect, kNoQuestion }));
    // A 1 stored with the third answer marks it as correct. With the question filled in as well,
    // both complaints are gone, and IsValid can be called without a callback.
    item.Answers.setData(2, 1);
    item.Question = QStringLiteral("Q");
    EXPECT_TRUE(item.IsValid());
    item.ClearAnswers();
    EXPECT_EQ(item.Answers.Count(), 0);
}

// A long paste: every question reads, and a fault at its end is selected at its true offset,
// far past what 16 bits could hold.
TEST(QAImport, OverThirtyThousandLines)
{
    QString text;
    const int questions = 10000;
    for (int i = 0; i < questions; ++i)
        text += QStringLiteral("[Q]Question %1\r\n[ ]a\r\n[X]b\r\n[ ]c\r\n").arg(i);
    // The size is taken before the broken question is added, so it is the offset of that
    // question's "[Q]". A block is 32 characters plus the digits of its number, which makes 320000
    // + 38890 = 358890 over the 10000 blocks.
    const int faultAt = int(text.size());
    text += QStringLiteral("[Q]Broken\r\n[ ]a\r\n[ ]b\r\n[ ]c");
    const Imported r = Import(text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.entries.size(), questions);
    EXPECT_EQ(r.entries.back(), QStringLiteral("Question 9999\\2\\a\r\nb\r\nc\\"));
    EXPECT_EQ(r.selection.Position, faultAt);
    // "[Q]Broken" is 3 + 6 = 9 characters, without its line break.
    EXPECT_EQ(r.selection.Length, 9);
    EXPECT_EQ(r.messages, QStringList { kNoCorrect });
}

// The import's entries read back by the content reader as the questions pasted.
TEST(QAImport, EntriesReadBack)
{
    const Imported r = Import(u"[Q]One\r\n[ ]a\r\n[X]b\r\n[ ]c\r\n[Q]Two\r\n[X]d\r\n[ ]e\r\n[ ]f"_qs);
    // Entries joined by CR LF make up a content text, the form the reader takes. The last member
    // of each entry compared below is the correct answer's number, which must come back as 2 and
    // 1, still counted from 1.
    const std::vector<TQAEntry> read = ReadQAContent(r.entries.join(u"\r\n"_qs));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], (TQAEntry { u"One"_qs, { u"a"_qs, u"b"_qs, u"c"_qs }, 2 }));
    EXPECT_EQ(read[1], (TQAEntry { u"Two"_qs, { u"d"_qs, u"e"_qs, u"f"_qs }, 1 }));
}

TEST(QAImport, Format)
{
    struct Case {
        const char* name;
        const char16_t* text;
        int answers;
        const char16_t* formatted;
    };
    // The answer count matters for text with neither markers nor numbering: with 4, "Q a b c d R"
    // on six lines makes the first and the sixth line questions. A number needs its full stop to
    // open a question, so "2024 was" stays whole. Once the text holds a marker, "1. a" is left as
    // it stands, and just blank lines and outer blanks go. Each line kept ends in CR LF, the last
    // one too.
    const Case cases[] = {
        { "numbered and lettered lines", u"1. What?\r\n  a. one\r\n\r\nB. two\r\nc.three\r\nd. four\r\n12.Next\r\na. x",
            4, u"[Q]What?\r\n[] one\r\n[] two\r\n[]three\r\n[] four\r\n[Q]Next\r\n[] x\r\n" },
        { "groups of 1 + 3 lines", u"Q one\r\nx\r\ny\r\nz\r\nQ two\r\nu\r\nv\r\nw\r\n", 3,
            u"[Q]Q one\r\n[]x\r\n[]y\r\n[]z\r\n[Q]Q two\r\n[]u\r\n[]v\r\n[]w\r\n" },
        { "groups of 1 + 4 lines", u"Q\na\nb\nc\nd\nR", 4, u"[Q]Q\r\n[]a\r\n[]b\r\n[]c\r\n[]d\r\n[Q]R\r\n" },
        { "a number without a full stop is no question", u"2024 was\r\nA\r\nB\r\nC", 3,
            u"[Q]2024 was\r\n[]A\r\n[]B\r\n[]C\r\n" },
        { "marked text is only tidied", u"  [q]Q\r\n\r\n1. a\r\n[x] b", 4, u"[q]Q\r\n1. a\r\n[x] b\r\n" },
        { "empty", u"\r\n  \r\n", 4, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatQAText(QString::fromUtf16(c.text), c.answers), QString::fromUtf16(c.formatted));
    }
    // The formatted text imports once its correct answers are marked.
    const QString formatted = FormatQAText(u"1. What?\na. one\nb. two\nc. three\n>c"_qs, 4);
    EXPECT_TRUE(Import(formatted).ok);
}

TEST(QAImport, MarkerRanges)
{
    // A range is a start and a length, and covers the brackets alone. Markers count at the start
    // of a line, so the "[x]" after One and the "[ ]" after plain are passed over. The lines take
    // 12, 5 and 11 characters with their breaks, which puts "[ X ]" at 28 with length 5. The lone
    // bracket at the end must give no range and no read past the text.
    const QString text = u"[Q]One [x]\r\n[]a\r\nplain [ ]\r\n[ X ]b\r\n["_qs;
    const std::vector<std::pair<int, int>> expected { { 0, 3 }, { 12, 2 }, { 28, 5 } };
    EXPECT_EQ(QAMarkerRanges(text), expected);
}

} // namespace
