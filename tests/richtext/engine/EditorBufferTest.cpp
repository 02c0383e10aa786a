/*
 * Checks the engine's text buffer through a document built afresh for each test: inserting and
 * deleting, capacity and size limits, loading, format lookup, paragraph removal, and word,
 * sentence and caret searches. The rule behind many expectations is that the format bytes run
 * parallel to the text and go on for two more, the last paragraph's format and alignment, at
 * TextLength() and TextLength() + 1. Tests set the text first and then write bytes through the raw
 * FormatBuffer() pointer, since the indexes depend on that text.
 */
#include "EngineTestSupport.h"

#include "richtext/engine/HyperLinks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EditorBufferTest : public ::testing::Test {
protected:
    std::unique_ptr<TEditorInfo> Doc = NewDocument();
    // Refers into Doc, so Doc must stay declared above it: members are built in order of
    // declaration.
    TEditorBuffer& Buffer = BufferOf(*Doc);
};

TEST_F(EditorBufferTest, ANewBufferIsEmptyWithRoomFor256)
{
    EXPECT_EQ(Buffer.TextLength(), 0u);
    EXPECT_EQ(Buffer.Capacity(), 256u);
    EXPECT_EQ(Buffer.BufferSize(), 2u);
    EXPECT_EQ(Buffer.CharAt(0), 0);
    // With no text the two end positions still count: (2 + 512) / 512 = 1, and one block more
    // gives 2 * 512 = 1024.
    Buffer.Clear();
    EXPECT_EQ(Buffer.Capacity(), 1024u) << "the resizing rule keeps a spare block";
}

TEST_F(EditorBufferTest, InsertKeepsTheTerminatorBytesAndBreaksGetZero)
{
    SetText(*Doc, u"ab");
    Buffer.FormatBuffer()[2] = 7; // the last paragraph's format
    Buffer.FormatBuffer()[3] = 2; // and its alignment
    // Four characters go in at 1, so the end moves from 2 to 6 and its two bytes must move along
    // to 6 and 7. CR and LF do not take the 5, because their bytes hold paragraph values and not a
    // character format.
    ASSERT_TRUE(Buffer.InsertChar(u"X\r\nY", 5, 1));
    EXPECT_EQ(TextOf(*Doc), u"aX\r\nYb");
    EXPECT_EQ(FormatsOf(*Doc), (std::vector<int> { 0, 5, 0, 0, 5, 0 }));
    EXPECT_EQ(Buffer.FormatBuffer()[6], 7);
    EXPECT_EQ(Buffer.FormatBuffer()[7], 2);

    ASSERT_TRUE(Buffer.DeleteChar(1, 4));
    EXPECT_EQ(TextOf(*Doc), u"ab");
    EXPECT_EQ(Buffer.FormatBuffer()[2], 7);
    EXPECT_EQ(Buffer.FormatBuffer()[3], 2);
    Buffer.DeleteBuffer(1, 100);
    EXPECT_EQ(TextOf(*Doc), u"a") << "a deletion stops before the terminator";
    EXPECT_FALSE(Buffer.InsertBuffer(5, 1)) << "a gap beyond the text";
}

TEST_F(EditorBufferTest, CapacityGrowsInBlocksAndShrinksBack)
{
    const QString long1000(1000, u'x');
    ASSERT_TRUE(Buffer.InsertChar(long1000, 0, 0));
    EXPECT_EQ(Buffer.Capacity(), 1536u); // (1002 + 512) / 512 = 2, one block more
    EXPECT_EQ(Buffer.TextLength(), 1000u);
    // Ten characters and the end need 12: (12 + 512) / 512 = 1, and one more makes 2 blocks.
    Buffer.DeleteBuffer(0, 990);
    EXPECT_EQ(Buffer.Capacity(), 1024u);
    EXPECT_EQ(TextOf(*Doc), QString(10, u'x'));
}

TEST_F(EditorBufferTest, TheMaximumSizeRefusesWithoutChange)
{
    SetText(*Doc, u"abcd");
    // The limit counts bytes of text at two a character: (5 + 1) * 2 = 12, so a sixth character
    // would need 14. Format bytes do not count towards it.
    Buffer.SetMaximumSize(12); // "abcde" with its terminator
    EXPECT_TRUE(Buffer.InsertChar(u"e", 0, 4));
    EXPECT_FALSE(Buffer.InsertChar(u"f", 0, 5));
    EXPECT_FALSE(Buffer.InsertBuffer(0, 1));
    EXPECT_EQ(TextOf(*Doc), u"abcde");
}

TEST_F(EditorBufferTest, FormatAtTakesTheCharacterBeforeABreakOrObject)
{
    SetText(*Doc, u"ab\r\n\r\n\x01");
    std::uint8_t* f = Buffer.FormatBuffer();
    f[0] = 3;
    f[1] = 0x80 | 9; // marked
    f[2] = 1;        // paragraph format at CR
    f[3] = 2;        // alignment at LF
    f[4] = 1;
    f[5] = 2;
    f[6] = 44; // object id
    struct Case {
        std::uint32_t idx;
        int format;
    };
    // Index 1 loses its mark bit, so 0x89 gives 9. From 2, 3, 4 and 6 the lookup steps back over
    // breaks and the object to the b at 1, so paragraph values and the object id do not come out
    // as a character format. 7 is the terminator, and 5000 is treated as the end.
    for (const Case c : { Case { 0, 3 }, Case { 1, 9 }, Case { 2, 9 }, Case { 3, 9 }, Case { 4, 9 }, Case { 6, 9 },
                          Case { 7, 9 }, Case { 5000, 9 } }) {
        SCOPED_TRACE(c.idx);
        EXPECT_EQ(Buffer.FormatAt(c.idx), c.format);
    }
    SetText(*Doc, u"\r\nx");
    EXPECT_EQ(Buffer.FormatAt(0), 0) << "nothing before the first break";
}

TEST_F(EditorBufferTest, AddFormatTextSeparatesWithAnEmptyParagraph)
{
    // The array must hold the text length plus 2: two bytes for the characters, then 4 and 3 for
    // the end.
    const std::uint8_t first[] = { 1, 1, 4, 3 };
    ASSERT_TRUE(Buffer.AddFormatText(u"ab", first));
    EXPECT_EQ(TextOf(*Doc), u"ab");
    const std::uint8_t second[] = { 2, 5, 1 };
    ASSERT_TRUE(Buffer.AddFormatText(u"c", second));
    EXPECT_EQ(TextOf(*Doc), u"ab\r\n\r\nc");
    // The breaks between the pieces have zero bytes; the first piece's end values 4 and 3 are not
    // carried onto them. The end, now at 7, takes 5 and 1 from the second piece.
    EXPECT_EQ(FormatsOf(*Doc), (std::vector<int> { 1, 1, 0, 0, 0, 0, 2 }));
    EXPECT_EQ(Buffer.FormatBuffer()[7], 5);
    EXPECT_EQ(Buffer.FormatBuffer()[8], 1);
    EXPECT_FALSE(Buffer.AddFormatText(u"abc", second)) << "too few format bytes";
}

TEST_F(EditorBufferTest, LoadTextFromReadsUtf16)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString text = QStringLiteral("Tiếng Việt\r\nhai");
    // Plain UTF-16 units in the machine's byte order, without a byte order mark.
    file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    file.write("Z"); // an odd last byte is dropped
    file.close();
    // A leftover byte that the load has to reset to 0.
    Buffer.FormatBuffer()[0] = 9;
    ASSERT_TRUE(Buffer.LoadTextFrom(path));
    EXPECT_EQ(TextOf(*Doc), text);
    EXPECT_EQ(FormatsOf(*Doc), std::vector<int>(std::size_t(text.size()), 0));
    EXPECT_FALSE(Buffer.LoadTextFrom(dir.filePath("missing.txt")));
    // Too small for this text, and a refused load must leave the earlier text in place.
    Buffer.SetMaximumSize(8);
    EXPECT_FALSE(Buffer.LoadTextFrom(path));
    EXPECT_EQ(TextOf(*Doc), text);
}

struct ParaCase {
    const char* name;
    const char16_t* text;
    std::vector<int> paraFormats; // the byte at each CR and at the terminator, in order
    int remove;
    const char16_t* expected;
    std::vector<int> expectedEnd; // the terminator's two bytes after it
};

TEST_F(EditorBufferTest, DeleteParasRemovesEveryParagraphOfAFormat)
{
    // In the third case paragraph b goes, the text then ends behind the first break, and the end
    // takes that break's 2 and 3. Removing the only paragraph leaves empty text with both end
    // bytes 0.
    const ParaCase cases[] = {
        { "middle", u"a\r\nb\r\nc", { 0, 1, 0 }, 1, u"a\r\nc", { 0, 3 } },
        { "first and adjacent", u"a\r\nb\r\nc", { 1, 1, 0 }, 1, u"c", { 0, 3 } },
        { "last takes the end of the one before", u"a\r\nb", { 2, 1 }, 1, u"a\r\n", { 2, 3 } },
        { "only paragraph", u"abc", { 1 }, 1, u"", { 0, 0 } },
        { "none", u"a\r\nb", { 0, 0 }, 1, u"a\r\nb", { 0, 3 } },
    };
    for (const ParaCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(*Doc, c.text);
        std::uint8_t* f = Buffer.FormatBuffer();
        std::size_t k = 0;
        // Runs up to and including TextLength(), because the last paragraph has no CR and keeps
        // its bytes at the terminator. Each hit uses up one paraFormats entry, so a case needs one
        // entry more than its text has CRs.
        for (std::uint32_t i = 0; i <= Buffer.TextLength(); ++i) {
            if (Buffer.CharAt(i) == u'\r' || i == Buffer.TextLength()) {
                f[i] = std::uint8_t(c.paraFormats[k++]);
                f[i + 1] = 3;
            }
        }
        Buffer.DeleteParas(std::uint8_t(c.remove));
        EXPECT_EQ(TextOf(*Doc), QString::fromUtf16(c.expected));
        EXPECT_EQ(f[Buffer.TextLength()], c.expectedEnd[0]);
        EXPECT_EQ(f[Buffer.TextLength() + 1], c.expectedEnd[1]);
    }
}

TEST_F(EditorBufferTest, DeleteDoubleSpaceParasKeepsSingleEmptyOnesAndTheLast)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // Empty paragraphs at the start go entirely. Between A and B a run of three shrinks to one,
    // and the empty end of the third text stays.
    for (const Case c : { Case { u"\r\n\r\nA", u"A" }, Case { u"A\r\n\r\n\r\n\r\nB", u"A\r\n\r\nB" },
                          Case { u"A\r\n\r\n", u"A\r\n\r\n" }, Case { u"A\r\nB", u"A\r\nB" }, Case { u"", u"" } }) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        SetText(*Doc, c.text);
        Buffer.DeleteDoubleSpaceParas();
        EXPECT_EQ(TextOf(*Doc), QString::fromUtf16(c.expected));
    }
}

TEST_F(EditorBufferTest, WordsStopAtBreakCharactersAndDigits)
{
    SetText(*Doc, u"abc123def (x) one  two");
    struct Case {
        std::uint32_t idx;
        const char16_t* word;
        std::uint32_t start;
        std::uint32_t end;
    };
    // The end is inclusive, so an empty word has its start one above its end. On a break character
    // the search begins at the next index: 10 is the bracket and gives x at 11, while 4 is a digit
    // followed by another digit and gives the empty range 5 to 4. At 17 a second blank follows, so
    // that is empty too.
    for (const Case c : { Case { 0, u"abc", 0, 2 }, Case { 2, u"abc", 0, 2 }, Case { 7, u"def", 6, 8 },
                          Case { 4, u"", 5, 4 }, Case { 9, u"", 10, 9 }, Case { 10, u"x", 11, 11 },
                          Case { 11, u"x", 11, 11 }, Case { 13, u"one", 14, 16 }, Case { 17, u"", 18, 17 },
                          Case { 18, u"two", 19, 21 } }) {
        SCOPED_TRACE(c.idx);
        // 99 is not an expected value, so an output left unwritten shows up.
        std::uint32_t s = 99;
        std::uint32_t e = 99;
        ASSERT_TRUE(Buffer.GetWordRangeAt(c.idx, s, e));
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.end);
        EXPECT_EQ(Buffer.GetWordAt(c.idx), QString::fromUtf16(c.word));
    }
    std::uint32_t s = 0;
    std::uint32_t e = 0;
    // The position behind the last character belongs to no word.
    EXPECT_FALSE(Buffer.GetWordRangeAt(Buffer.TextLength(), s, e));
    EXPECT_TRUE(Buffer.GetWordAtString(Buffer.TextLength()).isEmpty());
}

TEST_F(EditorBufferTest, ABlankBetweenWordsGivesTheWordAfterIt)
{
    SetText(*Doc, u"one two");
    std::uint32_t s = 0;
    std::uint32_t e = 0;
    ASSERT_TRUE(Buffer.GetWordRangeAt(3, s, e));
    EXPECT_EQ(s, 4u);
    EXPECT_EQ(e, 6u);
}

TEST_F(EditorBufferTest, SentencesSkipTitleAbbreviations)
{
    struct Case {
        const char16_t* text;
        std::uint32_t idx;
        std::uint32_t start;
        std::uint32_t end;
    };
    // A range takes in its closing mark, or ends at the text length when there is none. The first
    // period, at 2, follows Dr and is passed over, so the sentence runs from 0 to the period at
    // 14; the next starts at the blank at 15 and ends at 22, the length. A lone A is no title, so
    // its period does end a sentence. A line break also separates: two starts at 5, behind the LF.
    for (const Case c : { Case { u"Dr. Smith came. He sat", 6, 0, 14 }, Case { u"Dr. Smith came. He sat", 17, 15, 22 },
                          Case { u"dr. Lee", 5, 0, 7 }, Case { u"Mrs. Ng? Yes; fine", 2, 0, 7 },
                          Case { u"Mrs. Ng? Yes; fine", 10, 8, 12 }, Case { u"Ask Mr.Brown.", 9, 0, 12 },
                          Case { u"A. b", 3, 2, 4 }, Case { u"one\r\ntwo", 6, 5, 8 } }) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        SetText(*Doc, c.text);
        std::uint32_t s = 0;
        std::uint32_t e = 0;
        ASSERT_TRUE(Buffer.GetSentenceRangeAt(c.idx, s, e));
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.end);
    }
    std::uint32_t s = 0;
    std::uint32_t e = 0;
    SetText(*Doc, u"");
    EXPECT_FALSE(Buffer.GetSentenceRangeAt(0, s, e));
}

TEST_F(EditorBufferTest, CaretMovesByWords)
{
    SetText(*Doc, u"hello  big world");
    struct Case {
        std::uint32_t from;
        std::uint32_t right;
        std::uint32_t left;
    };
    // Right skips the first of two blanks; left stops between them.
    for (const Case c : { Case { 0, 7, 0 }, Case { 3, 7, 0 }, Case { 7, 11, 6 }, Case { 9, 11, 6 },
                          Case { 11, 16, 6 }, Case { 16, 16, 11 }, Case { 99, 16, 11 } }) {
        // 99 counts as the end, 16. Going left from there stops at 11, the start of world; from 11
        // it passes big and stops at 6, not at 7.
        SCOPED_TRACE(c.from);
        EXPECT_EQ(Buffer.RightWord(c.from), c.right);
        EXPECT_EQ(Buffer.LeftWord(c.from), c.left);
    }
    SetText(*Doc, u"");
    EXPECT_EQ(Buffer.LeftWord(5), 0u);
    EXPECT_EQ(Buffer.RightWord(0), 0u);
}

} // namespace
