/*
 * Checks how a file in the books folder is judged to be a normal book, an audio book or no book,
 * and the ASCII-only name comparisons. CheckBookFile goes by the table's field names and types, so
 * the tests write small tables with one field changed at a time and look at the verdict.
 */
#include "ReadingTestSupport.h"

#include "modules/reading/BookFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(BookFiles, TellsBooksByTheirFields)
{
    TReadingProgram program;
    // Turns a braced list into a vector, which lets each case below spell out its fields in place.
    const auto fields = [](std::initializer_list<std::pair<QString, std::uint8_t>> list) {
        return std::vector<std::pair<QString, std::uint8_t>>(list);
    };
    // One record with empty documents is enough, as the cases differ in their fields and not in
    // their content.
    const std::vector<TBookRecord> records { { QStringLiteral("A book"), {}, {} } };
    struct Case {
        const char* name;
        QString file;
        std::vector<std::pair<QString, std::uint8_t>> fields;
        int expected;
    };
    // The code must be a byte, the title text in either string type, and both Contents and Words
    // must be there. A word as code or a number as title is enough to refuse the file. A Sound
    // field alone does not make an audio book: without the sentences the file still counts as a
    // normal one.
    const Case cases[] = {
        { "packed, extension in capitals", QStringLiteral("Capitals.ODA"), BookFieldList(), NormalBook },
        { "a table with its memo file", QStringLiteral("Plain.odf"), BookFieldList(), NormalBook },
        { "an 8-bit title", QStringLiteral("Ansi.oda"),
            fields({ { u"Code"_qs, ftByte }, { u"Title"_qs, ftString }, { u"Contents"_qs, ftMemo }, { u"Words"_qs, ftMemo } }), NormalBook },
        { "an audio book", QStringLiteral("Audio.oda"), BookFieldList(true), AudioBook },
        { "sound without sentences", QStringLiteral("SoundOnly.oda"),
            fields({ { u"Code"_qs, ftByte }, { u"Title"_qs, ftUnicode }, { u"Contents"_qs, ftMemo }, { u"Words"_qs, ftMemo }, { u"Sound"_qs, ftMemo } }),
            NormalBook },
        { "a number as title", QStringLiteral("NumberTitle.oda"),
            fields({ { u"Code"_qs, ftByte }, { u"Title"_qs, ftLongInt }, { u"Contents"_qs, ftMemo }, { u"Words"_qs, ftMemo } }), NoBook },
        { "no introduction field", QStringLiteral("NoWords.oda"),
            fields({ { u"Code"_qs, ftByte }, { u"Title"_qs, ftUnicode }, { u"Contents"_qs, ftMemo } }), NoBook },
        { "a word as code", QStringLiteral("WordCode.oda"),
            fields({ { u"Code"_qs, ftWord }, { u"Title"_qs, ftUnicode }, { u"Contents"_qs, ftMemo }, { u"Words"_qs, ftMemo } }), NoBook },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is written with its full path but checked by its bare name. The files stay in
        // the folder after the loop, and the last check of this test needs Audio.oda from here.
        ASSERT_TRUE(WriteBook(program.Books() + c.file, c.fields, records));
        EXPECT_EQ(CheckBookFile(program.Context, c.file), c.expected);
    }

    SCOPED_TRACE("files that are not books");
    EXPECT_EQ(CheckBookFile(program.Context, QStringLiteral("Missing.oda")), NoBook);
    ASSERT_TRUE(WriteBook(program.Books() + QStringLiteral("Lost.odf"), BookFieldList(), records));
    // An .odf table keeps its memos in a separate .odm file. With that gone the fields could not
    // be read in full, so the file is no book.
    ASSERT_TRUE(QFile::remove(program.Books() + QStringLiteral("Lost.odm")));
    EXPECT_EQ(CheckBookFile(program.Context, QStringLiteral("Lost.odf")), NoBook);
    // An error page saved under a book's name must be recognised by its content, since the
    // extension is right.
    ASSERT_TRUE(WriteAll(program.Books() + QStringLiteral("Page.oda"), "<html>Not found</html>"));
    EXPECT_EQ(CheckBookFile(program.Context, QStringLiteral("Page.oda")), NoBook);
    // Only the name counts: it is looked for in the books folder, wherever the argument points.
    EXPECT_EQ(CheckBookFile(program.Context, QStringLiteral("/somewhere/else/Audio.oda")), AudioBook);
}

// The result is the same in every locale, because no letters outside A to Z are folded.
TEST(BookFiles, NameComparisonsFoldOnlyAToZ)
{
    EXPECT_TRUE(HasExtensionAscii(QStringLiteral("x.OdA"), u".oda"));
    // The extension has to match to its end: ".odaa" merely begins like ".oda".
    EXPECT_FALSE(HasExtensionAscii(QStringLiteral("x.odaa"), u".oda"));
    EXPECT_EQ(CompareTextAscii(u"apple", u"APPLE"), 0);
    // By plain character codes "B" (66) would come before "a" (97); folding the case first puts
    // "apple" in front.
    EXPECT_LT(CompareTextAscii(u"apple", u"Banana"), 0);
    // Letters beyond A to Z keep their case: "é" and "É" differ.
    EXPECT_NE(CompareTextAscii(u"\u00e9", u"\u00c9"), 0);
    // When one text is the beginning of the other, the shorter one comes first.
    EXPECT_LT(CompareTextAscii(u"ab", u"abc"), 0);
}

} // namespace
