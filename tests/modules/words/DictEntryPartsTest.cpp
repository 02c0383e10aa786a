#include "LessonText.h"

#include "modules/words/DictEntryParts.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/SoundObject.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Doc {
    Doc() : Info(nullptr, QRectF(0, 0, 400, 600)) { }
    QString Text() const { return Info.EditorBuffer().Text().toString(); }
    std::uint8_t FormatAt(std::uint32_t i) const { return Info.EditorBuffer().FormatByte(i); }
    // The last paragraph's format, carried at the end of the text.
    std::uint8_t LastPara() const { return FormatAt(Info.TextLength()); }
    std::uint8_t LastAlign() const { return FormatAt(Info.TextLength() + 1); }
    TEditorInfo Info;
};

void AddSound(TEditorInfo& doc, std::uint8_t id, const char16_t* name)
{
    TObjectInfo rec;
    rec.SetIDText(name);
    doc.Objects().Add(std::make_unique<TSoundObject>(&doc, id, rec, std::span<const std::byte>()));
}

// Two heading paragraphs (the first with a sound object), a word class, a meaning, an example,
// two closing paragraphs; heading and closing formats as given.
void BuildEntry(TEditorInfo& doc, std::uint8_t heading, std::uint8_t closing)
{
    TDocumentText t(doc);
    t.Run(QStringLiteral("bank"), 4);
    t.Run(QStringLiteral(" "), 0);
    t.Run(QStringLiteral("/b\u00E6Nk/"), 11);
    t.Object(7);
    t.EndParagraph(heading, 0);
    t.Run(QStringLiteral("(banks)"), 6);
    t.EndParagraph(heading, 1);
    t.Run(QStringLiteral("danh t\u1EEB"), 5);
    t.EndParagraph(8, 0);
    t.Run(QStringLiteral("ng\u00E2n h\u00E0ng "), 0);
    t.Object(8);
    t.EndParagraph(3, 0);
    t.Run(QStringLiteral("The bank opens at nine every morning."), 3);
    t.EndParagraph(1, 3);
    t.Run(QStringLiteral("banks"), 1);
    t.EndParagraph(closing, 0);
    t.Run(QStringLiteral("end"), 0);
    t.EndDocument(closing, 2);
    AddSound(doc, 7, u"40123");
    AddSound(doc, 8, u"40124");
}

} // namespace

TEST(DictEntryParts, EnglishVietnameseHeadingMovesWithItsObjects)
{
    Doc entry, header;
    BuildEntry(entry.Info, EVHeadingPara, EVClosingPara);
    TDocumentText(header.Info).Run(QStringLiteral("old heading"), 0);
    ASSERT_TRUE(GetEVDicHeader(entry.Info, header.Info));

    EXPECT_EQ(header.Text(), QStringLiteral("bank /b\u00E6Nk/\x01\r\n(banks)"));
    EXPECT_EQ(header.FormatAt(0), 4);
    EXPECT_EQ(header.FormatAt(6), 11);
    EXPECT_EQ(header.FormatAt(12), EVHeadingPara); // the first CR
    EXPECT_EQ(header.LastPara(), EVHeadingPara);
    EXPECT_EQ(header.LastAlign(), 1);
    // The object is the header's own copy, named by its new id.
    ASSERT_EQ(header.Info.Objects().Count(), 1);
    const TObjectItem* copy = header.Info.Objects().FindObjectByID(header.FormatAt(11));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Info.IDText(), QStringLiteral("40123"));

    // The entry starts at its first paragraph after the heading and keeps only its own object.
    EXPECT_TRUE(entry.Text().startsWith(QStringLiteral("danh t\u1EEB\r\n")));
    EXPECT_EQ(entry.FormatAt(0), 5);
    EXPECT_EQ(entry.FormatAt(7), 8);
    EXPECT_EQ(entry.Info.Objects().Count(), 1);
    EXPECT_NE(entry.Info.Objects().FindObjectByID(8), nullptr);
}

TEST(DictEntryParts, ClosingLinesMoveAndTheLastParagraphKeepsItsFormat)
{
    Doc entry, footer;
    BuildEntry(entry.Info, EVHeadingPara, EVClosingPara);
    ASSERT_TRUE(GetEVDicFooter(entry.Info, footer.Info));

    EXPECT_EQ(footer.Text(), QStringLiteral("banks\r\nend"));
    EXPECT_EQ(footer.FormatAt(0), 1);
    EXPECT_EQ(footer.FormatAt(5), EVClosingPara);
    EXPECT_EQ(footer.LastPara(), EVClosingPara);
    EXPECT_EQ(footer.LastAlign(), 2);
    // The example paragraph is the entry's last one now, still an example paragraph.
    EXPECT_TRUE(entry.Text().endsWith(QStringLiteral("every morning.")));
    EXPECT_EQ(entry.LastPara(), 1);
    EXPECT_EQ(entry.LastAlign(), 3);
}

TEST(DictEntryParts, EnglishEnglishFormats)
{
    Doc entry, header, footer;
    BuildEntry(entry.Info, EEHeadingPara, EEClosingPara);
    ASSERT_TRUE(GetEEDicHeader(entry.Info, header.Info));
    ASSERT_TRUE(GetEEDicFooter(entry.Info, footer.Info));
    EXPECT_EQ(header.Text().size(), 21);
    EXPECT_EQ(header.LastPara(), EEHeadingPara);
    // No objects come along: the placeholder becomes a blank rather than name an object the
    // header does not hold.
    EXPECT_EQ(header.Info.Objects().Count(), 0);
    EXPECT_EQ(header.Text()[11], u' ');
    EXPECT_EQ(header.FormatAt(11), 0);
    EXPECT_EQ(footer.Text(), QStringLiteral("banks\r\nend"));
    EXPECT_EQ(entry.Text(), QStringLiteral("danh t\u1EEB\r\nng\u00E2n h\u00E0ng \x01\r\nThe bank opens at nine every morning."));
    // The English-Vietnamese formats are not the English-English ones.
    Doc other, none;
    BuildEntry(other.Info, EEHeadingPara, EEClosingPara);
    const QString before = other.Text();
    EXPECT_FALSE(GetEVDicFooter(other.Info, none.Info));
    EXPECT_TRUE(GetEVDicHeader(other.Info, none.Info));
    EXPECT_EQ(other.Text(), before);
    EXPECT_EQ(none.Info.TextLength(), 0u);
}

TEST(DictEntryParts, EmptyEntriesAndEntriesThatAreAllClosing)
{
    Doc empty, header, footer;
    TDocumentText(header.Info).Run(QStringLiteral("kept"), 0);
    EXPECT_FALSE(GetEVDicHeader(empty.Info, header.Info));
    EXPECT_EQ(header.Text(), QStringLiteral("kept"));
    EXPECT_FALSE(GetEVDicFooter(empty.Info, footer.Info));

    // A closing paragraph at the very start takes the whole text.
    Doc closing, footer2;
    TDocumentText t(closing.Info);
    t.Run(QStringLiteral("only closing"), 0);
    t.EndDocument(EVClosingPara, 0);
    ASSERT_TRUE(GetEVDicFooter(closing.Info, footer2.Info));
    EXPECT_EQ(footer2.Text(), QStringLiteral("only closing"));
    EXPECT_EQ(closing.Info.TextLength(), 0u);
    EXPECT_EQ(closing.LastPara(), 0);
}
