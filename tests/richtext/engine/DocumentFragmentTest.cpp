// A range of one document inserted into another with its formats and objects.
#include "ObjectTestSupport.h"

#include "richtext/engine/DocumentCursor.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/ParagraphItem.h"

#include <gtest/gtest.h>

namespace {

// Starts from the document's own format 0 and changes the colour alone, so documents that agree on
// format 0 get equal formats for equal colours, as a search by value needs.
TCharFormat Coloured(const TEditorInfo& doc, std::uint32_t colour)
{
    TCharFormat f = doc.Fonts().GetFormatItem(0)->Format();
    f.ftColor = colour;
    return f;
}

// "red \x01 blue\r\nlast": "red" in red (format 1), "blue" in blue (2), a picture (id 1), the
// first paragraph indented (paragraph format 1, alignment 2), the last one of format 1 too,
// aligned 3.
std::unique_ptr<TEditorInfo> Source()
{
    auto doc = NewDocument();
    SetText(*doc, u"red \x01 blue\r\nlast");
    // SearchFont adds a format it does not find, so with format 0 already there red becomes 1 and
    // blue 2. The casts are needed because a character carries its format number in one byte.
    const auto red = std::uint8_t(doc->Fonts().SearchFont(Coloured(*doc, 0x0000FF)));
    const auto blue = std::uint8_t(doc->Fonts().SearchFont(Coloured(*doc, 0xFF0000)));
    TParaFormat indented = doc->Paragraphs().GetFormatItem(0)->Format();
    indented.ptIndent.inLeft = 2;
    const auto para = std::uint8_t(doc->Paragraphs().AppendFormat(indented));
    std::uint8_t* f = BufferOf(*doc).FormatBuffer();
    for (int i = 0; i < 3; ++i)
        f[i] = red;
    for (int i = 6; i < 10; ++i)
        f[i] = blue;
    const QByteArray png = PictureFile(40, 30);
    doc->Objects().Add(std::make_unique<TImageObj>(doc.get(), 1, TObjectInfo {}, BytesOf(png)));
    // The format byte of a placeholder holds the object's id, and this is what ties the character
    // at 4 to the picture.
    f[4] = 1;
    // The two format bytes of a break describe its paragraph: the one of \r holds the paragraph
    // format, the one of \n the alignment.
    f[10] = para;
    f[11] = 2;
    // The last paragraph has no break, so its word sits at the text's end, format in the low byte
    // and alignment in the high one: 1 | 3 << 8 = 0x0301.
    doc->Paragraphs().SetParaWord(doc->TextLength(), std::uint16_t(para | (3 << 8)));
    return doc;
}

// Fits ordinary characters only; at a placeholder or a break the byte is no character format
// number.
const TCharFormat& CharFormatAt(const TEditorInfo& doc, std::uint32_t i)
{
    return doc.Fonts().GetFormatItem(doc.FormatBuffer()[i])->Format();
}

TEST(DocumentFragment, ARangeKeepsItsFormatsAndObjectsUnderTheOtherDocumentsNumbers)
{
    const auto from = Source();
    auto to = NewDocument();
    SetText(*to, u"[]");
    // The target holds blue where the source holds red, and an object of id 1 already.
    ASSERT_EQ(to->Fonts().SearchFont(Coloured(*to, 0xFF0000)), 1);
    to->Objects().Add(std::make_unique<TSoundObject>(to.get(), 1, TObjectInfo {}, std::span<const std::byte> {}));
    // The cursor stands just where the fragment goes in, so the 12 characters push it from 1 to
    // 13.
    TDocumentCursor after(*to);
    after.SetPosition(1);
    int reports = 0;
    to->Listen([&](const TDocumentChange& c) {
        ++reports;
        EXPECT_EQ(c.From, 1u);
        EXPECT_EQ(c.Inserted, 12u);
    });

    EXPECT_EQ(to->InsertFragment(*from, 0, 12, 1), 12u);
    EXPECT_EQ(TextOf(*to), u"[red \x01 blue\r\n]");
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(after.Position(), 13u) << "the insertion is an edit like any other";
    // Places in the target are those of the source plus 1: the picture at 4 is found at 5, blue at
    // 6 is at 7, and the break at 10 and 11 is at 11 and 12.
    const std::uint8_t* f = to->FormatBuffer();
    EXPECT_EQ(f[1], 2) << "red was added beside the target's own blue";
    EXPECT_EQ(f[7], 1) << "blue was found";
    EXPECT_EQ(CharFormatAt(*to, 1), CharFormatAt(*from, 0));
    EXPECT_EQ(CharFormatAt(*to, 7), CharFormatAt(*from, 6));
    EXPECT_EQ(to->Paragraphs().GetFormatItem(f[11])->Format().ptIndent.inLeft, 2.0);
    EXPECT_EQ(f[12], 2) << "the alignment comes along";
    // The picture is the target's own copy under a new id; the source keeps its own.
    ASSERT_EQ(to->Objects().Count(), 2);
    EXPECT_NE(f[5], 1);
    const TObjectItem* copy = to->Objects().FindObjectByID(f[5]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Style(), osPicture);
    EXPECT_NE(copy, from->Objects().FindObjectByID(1));
    EXPECT_EQ(from->Objects().Count(), 1);
    EXPECT_EQ(TextOf(*from), u"red \x01 blue\r\nlast");
}

TEST(DocumentFragment, IntoAnEmptyDocumentTheLastParagraphKeepsItsFormat)
{
    const auto from = Source();
    auto to = NewDocument();
    // The range from 6 to 16 runs to the source's end, so the last paragraph's word has to come
    // along on top of the ten characters.
    EXPECT_EQ(to->InsertFragment(*from, 6, from->TextLength(), 0), 10u);
    EXPECT_EQ(TextOf(*to), u"blue\r\nlast");
    const std::uint16_t last = to->Paragraphs().GetParaWord(to->TextLength());
    EXPECT_EQ(to->Paragraphs().GetFormatItem(last & 0xFF)->Format().ptIndent.inLeft, 2.0);
    EXPECT_EQ(last >> 8, 3);
}

TEST(DocumentFragment, LeftOutObjectsAndHalfBreaksBecomeBlanks)
{
    const auto from = Source();
    struct Case {
        const char* name;
        std::uint32_t from, to;
        TEditorInfo::TFragmentObjects objects;
        const char16_t* text;
    };
    const Case cases[] = {
        { "objects left out", 3, 6, TEditorInfo::TFragmentObjects::Blank, u"   " },
        { "a range that ends inside a break", 8, 11, TEditorInfo::TFragmentObjects::Copy, u"ue " },
        { "a range that starts inside one", 11, 14, TEditorInfo::TFragmentObjects::Copy, u" la" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto to = NewDocument();
        // What cannot be taken over becomes a blank and is not dropped, so the length stays 3: 8
        // to 11 is "ue" and a lone \r, which gives "ue ".
        EXPECT_EQ(to->InsertFragment(*from, c.from, c.to, 0, c.objects), 3u);
        EXPECT_EQ(TextOf(*to), c.text);
        EXPECT_EQ(to->Objects().Count(), 0);
    }
    auto self = Source();
    EXPECT_EQ(self->InsertFragment(*self, 0, 3, 0), 0u) << "a document takes no fragment of itself";
}

} // namespace
