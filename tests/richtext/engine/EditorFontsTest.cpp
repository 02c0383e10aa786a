/*
 * Checks a document's table of character formats together with the text that refers to it. A
 * character's byte holds an index into the table in its low seven bits and a mark in 0x80, so an
 * operation that removes or merges formats must renumber the text in the same step. The tests fill
 * the table with SearchFont or Add, give the text its bytes with SetFormats, run one operation and
 * then compare both sides. Bytes at CR, LF and object characters mean something else and have to
 * come through unchanged. The last test covers the stored form, 84 bytes a format.
 */
#include "EngineTestSupport.h"

#include "richtext/engine/EditorFonts.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Leaves the other fields at TCharFormat's defaults, so two results differ in face and height
// alone.
TCharFormat Face(const char16_t* face, int height = 12)
{
    TCharFormat f;
    f.SetFaceName(face);
    f.ftHeight = std::int16_t(height);
    return f;
}

class EditorFontsTest : public ::testing::Test {
protected:
    // Gives the text's characters these format bytes, in order.
    void SetFormats(std::initializer_list<int> bytes)
    {
        // Goes by text position, breaks and objects included, so the text must be set before.
        int i = 0;
        for (int b : bytes)
            BufferOf(*Doc).FormatBuffer()[i++] = std::uint8_t(b);
    }

    std::unique_ptr<TEditorInfo> Doc = NewDocument();
    TEditorFonts& Fonts = Doc->Fonts();
};

TEST_F(EditorFontsTest, SearchFindsAnEqualFormatOrAppends)
{
    TCharFormat plain = Face(u"Seravek");
    // Format 0 exists from the start, so the first new one gets 1.
    EXPECT_EQ(Fonts.SearchFont(plain), 1);
    TCharFormat colouredLine = plain;
    colouredLine.ftUnderlineColor = 0xFF; // no underline: the colour does not count
    EXPECT_EQ(Fonts.SearchFont(colouredLine), 1);
    EXPECT_EQ(Fonts.SearchFont(Face(u"SERAVEK")), 1);
    EXPECT_EQ(Fonts.AddFontFormat(Face(u"Merriweather")), 2);
    // This lookup does not append: it gives -1 and the count below is still 3.
    EXPECT_EQ(Fonts.GetCompatibleFont(Face(u"Arial")), -1);
    EXPECT_EQ(Fonts.Count(), 3);
    EXPECT_EQ(Fonts.Size(), 3u * 84);
    EXPECT_EQ(Fonts.FontIDOfName(u"merriweather"), 2);
    EXPECT_EQ(Fonts.FontIDOfName(u"Arial"), -1);
}

TEST_F(EditorFontsTest, ATemplateDocumentOrAFullTableGainsNoFormat)
{
    // With this type an unknown format comes back as 0 and the table does not grow.
    Doc->SetEditorType(dtUseTemplate);
    Fonts.SearchFont(Face(u"A"));
    EXPECT_EQ(Fonts.Count(), 1);
    EXPECT_EQ(Fonts.SearchFont(Face(u"B")), 0);
    Doc->SetEditorType(dtNormal);
    // The differing heights make 127 distinct formats, which with format 0 fill the table.
    for (int i = 1; i < TEditorFonts::MaxFormats; ++i)
        ASSERT_EQ(Fonts.SearchFont(Face(u"F", i)), i);
    // No room for height 500, so the last index is returned although that format is not equal.
    EXPECT_EQ(Fonts.SearchFont(Face(u"F", 500)), 127);
    EXPECT_EQ(Fonts.Count(), 128);
}

TEST_F(EditorFontsTest, OutOfRangeLookupsFallBackToFormatZero)
{
    Fonts.SearchFont(Face(u"A"));
    EXPECT_EQ(Fonts.GetFormatItem(-1), Fonts.GetFormatItem(0));
    EXPECT_EQ(Fonts.GetFormatItem(Fonts.Count()), Fonts.GetFormatItem(0));
    EXPECT_EQ(Fonts.Formats(1)->Format().FaceName(), u"A");
    // The table has two formats, so a colour for index 5 is not kept.
    Fonts.SetFontColor(5, 0x123);
    EXPECT_EQ(Fonts.GetFontColor(5), 0u);
    Fonts.SetFontColor(1, 0x123);
    EXPECT_EQ(Fonts.GetFontColor(1), 0x123u);
}

TEST_F(EditorFontsTest, ReformattingChangesInPlaceOnlyWhenNothingElseUsesTheFormat)
{
    SetText(*Doc, u"aaa bbb");
    Fonts.SearchFont(Face(u"A")); // 1
    SetFormats({ 1, 1, 1, 0, 0, 0, 0 });
    struct Case {
        const char* name;
        std::uint32_t start;
        std::uint32_t end;
        int expected;
        int count;
    };
    // Format 1 is the first three characters; the selection covers them or not.
    const Case cases[] = {
        { "selection covers every use", 3, 0, 1, 2 },
        { "a use lies outside", 0, 2, 2, 3 },
        { "no selection looks at the whole text", 0, 0, 2, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case before: an appended format is dropped and format 1 gets face A back.
        // Without this, New would still be in the table and be found as an equal format.
        while (Fonts.Count() > 2)
            Fonts.DeleteFormat(Fonts.Count() - 1);
        Fonts.GetFormatItem(1)->ResetFont(Face(u"A"));
        Doc->Selection().Select(c.start, c.end);
        // Selecting 3 to 0 covers positions 0 to 2, where format 1 is used, so it can change in
        // place. Selecting 0 to 2 leaves the third a outside; changing format 1 would alter that
        // character as well, so format 2 is appended.
        EXPECT_EQ(Fonts.GetFormat(1, Face(u"New")), c.expected);
        EXPECT_EQ(Fonts.Count(), c.count);
    }
    EXPECT_EQ(Fonts.GetFormat(1, Face(u"New")), 2) << "an equal format is found first";
    Doc->SetEditorType(dtUseTemplate);
    EXPECT_TRUE(Fonts.OtherUseFont(1));
}

TEST_F(EditorFontsTest, DeletingAFormatRenumbersTheTextAndKeepsMarks)
{
    // The literal is split because a hex escape takes as many hex digits as follow, and would read
    // the e as part of the number.
    SetText(*Doc, u"abcd\r\n\x01" u"e");
    for (int i = 1; i < 5; ++i)
        Fonts.SearchFont(Face(u"F", i));
    // A mark on format 2; the CR, LF and object carry other bytes that must not change.
    SetFormats({ 0x80 | 2, 3, 4, 1, 3, 4, 3, 0x80 | 4 });
    // Characters on the deleted format fall to 0 and higher indexes drop by one: 0x82 becomes
    // 0x80, 3 becomes 2, 0x84 becomes 0x83, and 1 stays.
    Fonts.DeleteFormat(2);
    EXPECT_EQ(FormatsOf(*Doc), (std::vector<int> { 0x80, 2, 3, 1, 3, 4, 3, 0x80 | 3 }));
    EXPECT_EQ(Fonts.Count(), 4);
    // Heights match the old indexes, so 3 at index 2 shows the table moved down with the bytes.
    EXPECT_EQ(Fonts.GetFormatItem(2)->Format().ftHeight, 3);
    Fonts.DeleteFormat(9);
    Fonts.DeleteFormat(-1);
    EXPECT_EQ(Fonts.Count(), 4);
    while (Fonts.Count() > 1)
        Fonts.DeleteFormat(0);
    Fonts.DeleteFormat(0);
    EXPECT_EQ(Fonts.Count(), 1) << "the last format stays";
}

TEST_F(EditorFontsTest, RemoveSamesMergesEqualFormatsThenDropsUnusedOnes)
{
    SetText(*Doc, u"abcd");
    // Add appends without a search, which lets equal formats stand side by side.
    Fonts.Add(TFontItem::InitFrom(Face(u"A")));
    Fonts.Add(TFontItem::InitFrom(Face(u"B")));
    Fonts.Add(TFontItem::InitFrom(Face(u"a"))); // equal to 1
    Fonts.Add(TFontItem::InitFrom(Face(u"Unused")));
    SetFormats({ 3, 0x80 | 3, 1, 2 });
    // Merging 3 into 1 turns the bytes into 1, 0x81, 1, 2. Dropping the unused format 0 then
    // lowers these to 0, 0x80, 0, 1.
    Fonts.RemoveSames();
    // The default format 0 is unused too, so it goes as well.
    ASSERT_EQ(Fonts.Count(), 2);
    EXPECT_EQ(Fonts.GetFormatItem(0)->Format().FaceName(), u"A");
    EXPECT_EQ(Fonts.GetFormatItem(1)->Format().FaceName(), u"B");
    EXPECT_EQ(FormatsOf(*Doc), (std::vector<int> { 0, 0x80, 0, 1 }));

    // Two equal formats, the text on the second: one remains and the text keeps its look.
    const auto two = NewDocument();
    SetText(*two, u"xy");
    two->Fonts().Add(TFontItem::InitFrom(two->GetDefaultCharFormat()));
    BufferOf(*two).FormatBuffer()[0] = 1;
    BufferOf(*two).FormatBuffer()[1] = 1;
    two->Fonts().RemoveSames();
    EXPECT_EQ(two->Fonts().Count(), 1);
    EXPECT_EQ(FormatsOf(*two), (std::vector<int> { 0, 0 }));
}

TEST_F(EditorFontsTest, SetFormatCharsSkipsBreaksAndObjects)
{
    SetText(*Doc, u"ab\r\n\x01" u"c");
    SetFormats({ 0, 0, 5, 6, 7, 0 });
    // The end is cut to the text, and 9 is written although the table has no such format.
    Fonts.SetFormatChars(1, 100, 9);
    EXPECT_EQ(FormatsOf(*Doc), (std::vector<int> { 0, 9, 5, 6, 7, 9 }));
}

TEST_F(EditorFontsTest, WholeTableOperationsReachEveryFormat)
{
    Fonts.SearchFont(Face(u"Times New Roman", 10));
    TChangeFont rec;
    rec.OldName = QStringLiteral("Times New Roman");
    rec.NewName = QStringLiteral("Merriweather");
    Fonts.ChangeFontName(rec);
    // Takes format 1 from 10 to 11 and leaves format 0 at 14; the next call adds 2 to both.
    Fonts.ChangeFontSize(10, 11);
    Fonts.EnlargeReduceSize(2);
    EXPECT_EQ(Fonts.GetFormatItem(0)->Format().FaceName(), u"Merriweather");
    EXPECT_EQ(Fonts.GetFormatItem(0)->Format().ftHeight, 16);
    EXPECT_EQ(Fonts.GetFormatItem(1)->Format().ftHeight, 13);
    Fonts.SetFontColor(1, 0xF0F0F0);
    Fonts.Monochrome();
    EXPECT_EQ(Fonts.GetFontColor(0), 0u);
    EXPECT_EQ(Fonts.GetFontColor(1), 0xFFFFFFu);
}

TEST_F(EditorFontsTest, TheSectionRoundTripsAndShortDataIsRefused)
{
    Fonts.SearchFont(Face(u"Seravek", 9));
    Fonts.GetFormatItem(1)->MutableFormat().ftReserved = 77;
    TByteWriter w;
    w.u8(0xAA); // the section starts after other data
    Fonts.SaveTo(w);
    const QByteArray section = w.take();
    ASSERT_EQ(section.size(), 1 + 2 * 84);

    const auto other = NewDocument();
    // The result is the offset just behind the section, counted from the start of the data: 1 +
    // 168 = 169.
    const auto read = other->Fonts().LoadFrom(BytesOf(section), 1, 2);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, std::size_t(section.size()));
    ASSERT_EQ(other->Fonts().Count(), 2);
    EXPECT_EQ(other->Fonts().GetFormatItem(1)->Format().FaceName(), u"Seravek");
    EXPECT_EQ(other->Fonts().GetFormatItem(1)->Format().ftReserved, 1) << "its own position";
    EXPECT_EQ(other->Fonts().GetFormatItem(1)->EditorInfo, other.get());

    // Written again, the table reads back byte for byte.
    TByteWriter again;
    other->Fonts().SaveTo(again);
    const auto third = NewDocument();
    ASSERT_TRUE(third->Fonts().LoadFrom(BytesOf(again.data()), 0, 2).ok());
    TByteWriter last;
    third->Fonts().SaveTo(last);
    EXPECT_EQ(last.data(), again.data());

    // Three formats need 252 bytes and 168 follow the offset. The table must not be half replaced
    // when this fails.
    const auto refused = other->Fonts().LoadFrom(BytesOf(section), 1, 3);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().Code, TReadError::Truncated);
    EXPECT_EQ(other->Fonts().Count(), 2) << "unchanged";
    // An offset beyond the data is refused even when no formats are asked for.
    EXPECT_FALSE(other->Fonts().LoadFrom(BytesOf(section), 500, 0).ok());

    ASSERT_TRUE(other->Fonts().LoadFrom(BytesOf(section), 1, 0).ok());
    ASSERT_EQ(other->Fonts().Count(), 1) << "a table of no formats still has format 0";
    EXPECT_EQ(other->Fonts().GetFormatItem(0)->Format().FaceName(), u"Times New Roman");

    QByteArray bytes = section.mid(1);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    EXPECT_FALSE(other->Fonts().Read(stream, 3, 0));
    // The refused read may have moved the stream, so it starts over.
    stream.seek(0);
    EXPECT_TRUE(other->Fonts().Read(stream, 2, 0));
    EXPECT_EQ(other->Fonts().Count(), 2);
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    EXPECT_TRUE(other->Fonts().SaveToStream(sink));
    EXPECT_EQ(out.size(), 2 * 84);
}

} // namespace
