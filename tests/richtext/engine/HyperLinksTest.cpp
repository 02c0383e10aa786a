/*
 * Checks the list of hyperlinks and comments kept beside a document's text: its stored bytes, its
 * text form, its look-ups and how its ranges move with edits. The storage tests write a list, read
 * it back and expect equal bytes, or damage those bytes and expect a refusal. The edit tests first
 * call UpdateAt directly, running document marks through the same table as links, then edit a real
 * buffer to show that it passes its edits on. Ranges are compared as plain pairs, so a failure
 * prints no more than which list and case differed.
 */
#include "EngineTestSupport.h"

#include "richtext/engine/DocumentMarks.h"
#include "richtext/engine/HyperLinks.h"

#include <QBuffer>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Links are created from signed and marks from unsigned 32-bit indexes; 64 bits hold both, so one
// type serves either list. Whether the end belongs to the range depends on the list it came from.
struct Range {
    std::int64_t start;
    std::int64_t end;
    bool operator==(const Range&) const = default;
};

// Keeps the order of the list and does not sort, so comparisons also pin down where a replaced
// link ends up.
std::vector<Range> LinkRanges(const THyperLinks& links)
{
    std::vector<Range> r;
    for (int i = 0; i < links.Count(); ++i)
        r.push_back({ links.Items(i)->Info.ikStart, links.Items(i)->Info.ikEnd });
    return r;
}

std::vector<Range> MarkRanges(const TDocumentMarks& marks)
{
    std::vector<Range> r;
    for (int i = 0; i < marks.Count(); ++i)
        r.push_back({ marks.Items(i)->Info.miStart, marks.Items(i)->Info.miEnd });
    return r;
}

TEST(HyperLinksTest, AHyperlinkIsStoredAs268BytesAndACommentCarriesItsText)
{
    THyperLinks links;
    links.Add(TLinkItem::Create(3, 9, u"http://localhost/b\u00e0i", 70000));
    links.Add(TLinkItem::CreateAsComment(10, 12, -2, u"Ghi chú"));
    EXPECT_EQ(links.Items(0)->GetSize(), 268u);
    EXPECT_EQ(links.Items(1)->GetSize(), 268u + 16);
    // Two bytes of count, 268 for the link, then 268 + 16 for the comment: 554 in all.
    EXPECT_EQ(links.DataSize(), 2u + 268 + 284);

    TByteWriter w;
    links.SaveTo(w);
    const QByteArray b = w.take();
    ASSERT_EQ(b.size(), qsizetype(links.DataSize()));
    // A head holds the start at 0, the end at 4, the number at 8, the byte size of the comment
    // text at 10 and the target from 12. The first head begins after the count, hence the offsets
    // 2, 6, 10, 12 and 14.
    const auto* u = reinterpret_cast<const std::uint8_t*>(b.constData());
    EXPECT_EQ(LoadU16(u), 2);
    EXPECT_EQ(LoadU32(u + 2), 3u);
    EXPECT_EQ(LoadU32(u + 6), 9u);
    EXPECT_EQ(std::int16_t(LoadU16(u + 10)), std::int16_t(70000 & 0xFFFF)) << "a 16-bit number";
    EXPECT_EQ(LoadU16(u + 12), 0);
    // The target takes one byte per character, à being E0. The 22 bytes are 20 characters, the
    // written zero and the literal's own terminator.
    EXPECT_EQ(QByteArray(b.constData() + 14, 22), QByteArray("http://localhost/b\xE0i\0", 22));
    EXPECT_EQ(LoadU16(u + 2 + 268 + 10), 16) << "7 characters and the terminator";
    EXPECT_EQ(u[2 + 268 + 12], 0) << "a comment has no target";

    THyperLinks back;
    const auto read = back.LoadFrom(BytesOf(b), 0);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, std::size_t(b.size()));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(0)->Info.Text(), u"http://localhost/b\u00e0i");
    EXPECT_FALSE(back.Items(0)->IsComment());
    EXPECT_EQ(back.Items(1)->FText, u"Ghi chú");
    EXPECT_EQ(back.Items(1)->CommentInfo().ciData, -2);
    // Writing the loaded list again catches a field that loading drops but the checks above do not
    // name.
    TByteWriter again;
    back.SaveTo(again);
    EXPECT_EQ(again.data(), b);

    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    EXPECT_TRUE(back.SaveToStream(sink));
    EXPECT_EQ(out, b);
    EXPECT_EQ(THyperLinks().DataSize(), 0u);
}

TEST(HyperLinksTest, TargetsAndCommentsAreCutToWhatTheirFieldsHold)
{
    const auto link = TLinkItem::Create(0, 1, QString(300, u'x'), 0);
    // 255 characters and a zero fill the 256 bytes that the 268-byte head has left after its first
    // 12.
    EXPECT_EQ(link->Info.Text().size(), 255);
    EXPECT_EQ(link->Info.ikText[255], 0);
    const auto comment = TLinkItem::CreateAsComment(0, 1, 0, QString(40000, u'c'));
    EXPECT_EQ(comment->FText.size(), TLinkItem::MaxCommentLength);
    // The size counts the terminator and must fit 16 bits: 32766 characters and a zero are 32767
    // units, or 65534 bytes.
    EXPECT_EQ(comment->Info.ikTextSize, 65534);
    const auto early = TLinkItem::CreateAsComment(0, 1, 0, QStringView(u"ab\0cd", 5));
    EXPECT_EQ(early->FText, u"ab") << "the stored text ends at its first zero";
}

TEST(HyperLinksTest, ADamagedSectionIsRefusedWhole)
{
    THyperLinks links;
    links.Add(TLinkItem::Create(1, 2, u"a", 0));
    links.Add(TLinkItem::CreateAsComment(3, 4, 0, u"note"));
    TByteWriter w;
    links.SaveTo(w);
    const QByteArray good = w.take();
    struct Case {
        const char* name;
        QByteArray bytes;
        std::size_t index;
        TReadError code;
    };
    QByteArray bigCount = good;
    bigCount[0] = char(0xFF);
    QByteArray bigText = good;
    // The size field of the second head: "note" and its terminator need 10 bytes, and the changed
    // size asks for more than the block has left.
    bigText[2 + 268 + 10] = char(0x40);
    // Truncated is expected when the count itself cannot be read, Inconsistent when the count is
    // read but what it promises does not fit.
    const Case cases[] = {
        { "no count", good.left(1), 0, TReadError::Truncated },
        { "index past the block", good, std::size_t(good.size()) + 1, TReadError::Truncated },
        { "count beyond the block", bigCount, 0, TReadError::Inconsistent },
        { "comment text beyond the block", bigText, 0, TReadError::Inconsistent },
        { "last note cut", good.left(good.size() - 1), 0, TReadError::Inconsistent },
        { "second head cut", good.left(2 + 268 + 100), 0, TReadError::Inconsistent },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THyperLinks back;
        // A link already in the list shows that a failed load does not clear it or add to it.
        back.Add(TLinkItem::Create(50, 60, u"kept", 0));
        const auto read = back.LoadFrom(BytesOf(c.bytes), c.index);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.error().Code, c.code);
        EXPECT_EQ(back.Count(), 1);
    }
    THyperLinks empty;
    QByteArray zero("\0\0", 2);
    EXPECT_TRUE(empty.LoadFrom(BytesOf(zero), 0).ok());
    EXPECT_EQ(empty.Count(), 0);
}

TEST(HyperLinksTest, LookUpsRemovalsAndReplacement)
{
    THyperLinks links;
    links.Add(TLinkItem::Create(10, 20, u"long", 1));
    links.Add(TLinkItem::Create(30, 35, u"short", 2));
    EXPECT_EQ(links.HyperLinkAt(20), links.Items(0)) << "the index after the last character counts";
    EXPECT_EQ(links.HyperLinkAt(9), nullptr);
    EXPECT_EQ(links.Items(2), nullptr);
    EXPECT_EQ(links.Items(-1), nullptr);
    links.RemoveAt(12, 18);
    EXPECT_EQ(links.Count(), 2) << "a range strictly inside a note leaves it";
    // The new start, 33, lies in the link 30 to 35, so that link is replaced; 10 to 20 is not
    // touched and stays.
    links.SetHyperLinkAt(33, 40, u"new", 3, u"");
    EXPECT_EQ(LinkRanges(links), (std::vector<Range> { { 10, 20 }, { 33, 40 } }));
    EXPECT_EQ(links.Items(1)->Info.Text(), u"new");
    // Touching is enough to replace: the new end, 10, is the old link's start. The new item goes
    // to the end of the list, so the order is not by position. A non-empty last argument makes it
    // a comment.
    links.SetHyperLinkAt(5, 10, u"", 4, u"comment");
    EXPECT_EQ(LinkRanges(links), (std::vector<Range> { { 33, 40 }, { 5, 10 } }));
    EXPECT_TRUE(links.Items(1)->IsComment());
    links.RemoveAt(0, 100);
    EXPECT_EQ(links.Count(), 0) << "the last note of the list too";
}

TEST(HyperLinksTest, TheTextFormCarriesRangeNumberAndTarget)
{
    const auto link = TLinkItem::Create(4, 8, u"http://x/y", -5);
    EXPECT_EQ(link->GetTextData(), u"4\r\n8\r\n-5\r\nhttp://x/y");
    THyperLinks links;
    links.NewLinkFromText(link->GetTextData());
    EXPECT_EQ(links.Items(0)->Info, link->Info);
    // Without a fourth line for the target the text yields an empty item, not one with just the
    // range and number.
    const auto none = TLinkItem::CreateFromText(u"4\r\n8\r\n-5");
    EXPECT_EQ(none->Info, THyperTextInfo {});
    const auto comment = TLinkItem::CreateAsComment(1, 2, 3, u"c");
    // The target line is empty for a comment, and its own text "c" is not carried.
    EXPECT_EQ(comment->GetTextData(), u"1\r\n2\r\n3\r\n");
}

// Links (end excluded) and marks (end included) after one edit.
struct EditCase {
    const char* name;
    Range before;
    // A positive delta inserts that many characters at this index; a negative one deletes that
    // many from it onwards.
    std::uint32_t at;
    std::int64_t delta;
    std::optional<Range> link;
    std::optional<Range> mark;
};

TEST(HyperLinksTest, LinksAndMarksFollowEdits)
{
    // Inserting at either edge widens the range. Deleting 3 at 5 from 6 to 9 removes 5, 6 and 7,
    // so character 8 moves to 5 and the link becomes 5 to 6. A mark left with a single index is
    // dropped: 12 to 14 less 4 at 10 keeps just 14, now at 10.
    const EditCase cases[] = {
        { "insert before", { 5, 9 }, 2, 3, Range { 8, 12 }, Range { 8, 12 } },
        { "insert at the start", { 5, 9 }, 5, 3, Range { 5, 12 }, Range { 5, 12 } },
        { "insert at the end", { 5, 9 }, 9, 3, Range { 5, 12 }, Range { 5, 12 } },
        { "insert after", { 5, 9 }, 10, 3, Range { 5, 9 }, Range { 5, 9 } },
        { "delete before", { 5, 9 }, 1, -2, Range { 3, 7 }, Range { 3, 7 } },
        { "delete inside", { 5, 9 }, 6, -2, Range { 5, 7 }, Range { 5, 7 } },
        { "delete over the start", { 6, 9 }, 5, -3, Range { 5, 6 }, Range { 5, 6 } },
        { "mark 6..8 after deleting 3 at 5", { 6, 8 }, 5, -3, std::nullopt, std::nullopt },
        { "delete over the start of a longer range", { 6, 12 }, 5, -3, Range { 5, 9 }, Range { 5, 9 } },
        { "delete over the end", { 2, 4 }, 3, -5, Range { 2, 3 }, std::nullopt },
        { "delete all of it", { 5, 9 }, 4, -10, std::nullopt, std::nullopt },
        { "delete from 0 over a large start", { 1, 10 }, 0, -5, Range { 0, 5 }, Range { 0, 5 } },
        { "mark 12..14 after deleting 4 at 10", { 12, 14 }, 10, -4, Range { 10, 10 }, std::nullopt },
        { "shrunk to one index", { 5, 6 }, 6, -1, Range { 5, 6 }, std::nullopt },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        THyperLinks links;
        links.Add(TLinkItem::Create(std::int32_t(c.before.start), std::int32_t(c.before.end), u"x", 0));
        links.UpdateAt(c.at, c.delta);
        // A link's end is excluded, so an expected range such as 10 to 10 covers nothing and means
        // that the link is gone.
        std::vector<Range> expectedLinks;
        if (c.link && c.link->start < c.link->end)
            expectedLinks.push_back(*c.link);
        EXPECT_EQ(LinkRanges(links), expectedLinks) << "link";

        TDocumentMarks marks;
        marks.SetMarkAt(std::uint32_t(c.before.start), std::uint32_t(c.before.end));
        marks.UpdateAt(c.at, c.delta);
        std::vector<Range> expectedMarks;
        if (c.mark)
            expectedMarks.push_back(*c.mark);
        EXPECT_EQ(MarkRanges(marks), expectedMarks) << "mark";
    }
}

TEST(HyperLinksTest, TheBufferMovesTheLinksWithItsEdits)
{
    const auto doc = NewDocument();
    SetText(*doc, u"see the lesson here");
    doc->Links().SetHyperLinkAt(8, 14, u"lesson", 0, u"");
    BufferOf(*doc).InsertChar(u"new ", 0, 8);
    EXPECT_EQ(LinkRanges(doc->Links()), (std::vector<Range> { { 8, 18 } })) << "typed at its start";
    BufferOf(*doc).DeleteChar(0, 4);
    EXPECT_EQ(LinkRanges(doc->Links()), (std::vector<Range> { { 4, 14 } }));
    // The second argument is a count: 13 characters from 2 reach index 14, past the link's last
    // character at 13, so nothing of it remains.
    BufferOf(*doc).DeleteChar(2, 13);
    EXPECT_EQ(doc->Links().Count(), 0);
}

} // namespace
