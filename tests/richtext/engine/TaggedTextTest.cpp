/*
 * Checks the text form of a document, in which tags in angle brackets carry formats, breaks,
 * objects and links. The tests write a form from hand-set format bytes, read a written form back
 * into a second document, and feed in malformed forms to fix what the reader keeps, drops or
 * replaces.
 */
#include "ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TaggedText, WritesFormatsBreaksObjectsAndBrackets)
{
    auto doc = NewDocument();
    SetText(*doc, u"a<b>\r\nc\x01");
    std::uint8_t* f = BufferOf(*doc).FormatBuffer();
    // Format bytes run parallel to the text, so index 2 is the "b". The text has 8 characters;
    // bytes 8 and 9 lie past its end and belong to the last paragraph.
    f[2] = 5;    // "b"
    f[4] = 2;    // CR: paragraph format 2
    f[5] = 1;    // LF: centred
    f[7] = 9;    // the object's id
    f[8] = 1;    // the last paragraph's format
    f[9] = 3;    // and its alignment
    // A format tag appears only where the format changes, so the first bracket shares the tag of
    // "a". Brackets in the text are written as a slash or a backslash within a tag.
    EXPECT_EQ(doc->EditorBuffer().TaggedText(), u"<f0>a</><f5>b<f0><\\><p2:1>c<j9><f1><e1:3>");
    EXPECT_EQ(NewDocument()->EditorBuffer().TaggedText(), QString()) << "an empty text gives the empty string";
}

TEST(TaggedText, ReadsWhatItWrites)
{
    auto doc = NewDocument();
    AddEveryKind(*doc);
    // Checks that the high bit comes through along with the number.
    BufferOf(*doc).FormatBuffer()[3] = 0x85; // a mark on format 5
    const QString form = doc->EditorBuffer().FormatText();
    EXPECT_TRUE(form.contains(QStringLiteral("<h7\r\n11\r\n3\r\nhttps://example.org/kind>")));

    THostDocument back;
    back.SetFormatText(form);
    EXPECT_EQ(TextOf(back), TextOf(*doc));
    EXPECT_EQ(FormatsOf(back), FormatsOf(*doc));
    ASSERT_EQ(back.Objects().Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const TObjectItem& obj = *back.Objects().GetObject(i);
        EXPECT_EQ(obj.Style(), doc->Objects().GetObject(i)->Style());
        EXPECT_EQ(obj.ID(), doc->Objects().GetObject(i)->ID());
        EXPECT_TRUE(obj.Linked()) << "the text form marks objects as linked";
    }
    EXPECT_EQ(back.Asked, 2) << "the picture and the sound ask the host for their data";
    ASSERT_EQ(back.Links().Count(), 1);
    EXPECT_EQ(back.Links().Items(0)->Info.Text(), u"https://example.org/kind");

    back.SetFormatText(form);
    // Reading the form a second time adds its six objects to the six already there.
    EXPECT_EQ(back.Objects().Count(), 12) << "the lists are not cleared";
}

TEST(TaggedText, ForgivesWhatIsNoTag)
{
    struct Case {
        const char* name;
        const char16_t* form;
        const char16_t* text;
        // One value for each character of the text; a break counts as two, the paragraph format
        // and then the alignment.
        std::vector<int> formats;
    };
    const Case cases[] = {
        { "unknown letter", u"a<xb", u"axb", { 0, 0, 0 } },
        { "unclosed format", u"<f3a", u"f3a", { 0, 0, 0 } },
        { "lone bracket at the end", u"ab<", u"ab", { 0, 0 } },
        { "number of no digits", u"<fzz>a<f7>b", u"ab", { 0, 7 } },
        { "byte keeps its low 8 bits", u"<f261>a", u"a", { 5 } },
        { "closing bracket alone", u"a>b", u"a>b", { 0, 0, 0 } },
        { "break without colon", u"a<p4>b", u"a\r\nb", { 0, 4, 0, 0 } },
        { "terminator ends the text", u"<f2>a<e0:0>tail", u"a", { 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewDocument();
        doc->SetFormatText(QStringView(c.form));
        EXPECT_EQ(TextOf(*doc), QString::fromUtf16(c.text));
        EXPECT_EQ(FormatsOf(*doc), c.formats);
    }
}

TEST(TaggedText, ManyUnclosedTagsReadInOnePass)
{
    // Each "<f" has no ">" after it: a reader that looks for one afresh at every tag takes
    // time square in the length and seems to hang on such a form.
    constexpr int kTags = 1 << 20;
    // With 2^20 tags in some two million characters, a fresh search at each tag would take about
    // 2^40 steps. No time is measured: the check below only fixes the text, where each bracket is
    // dropped and its letter stays.
    QString form;
    form.reserve(2 * kTags + 1);
    for (int i = 0; i < kTags; ++i)
        form += QStringLiteral("<f");
    form += u'x';
    auto doc = NewDocument();
    doc->SetFormatText(form);
    EXPECT_EQ(TextOf(*doc), QString(kTags, u'f') + u'x');
}

TEST(TaggedText, PlaceholderWithoutItsObjectIsABlank)
{
    auto doc = NewDocument();
    // The placeholder comes before the tag that should define an object, so whether it has one
    // shows only later in the form.
    doc->SetFormatText(u"a<j4>b<o42\r\n4\r\n\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0>");
    EXPECT_EQ(TextOf(*doc), u"a b") << "kind 42 makes no object";
    EXPECT_EQ(doc->Objects().Count(), 0);
}

} // namespace
