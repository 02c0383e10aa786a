/*
 * Checks the list of books a server offers, from its bytes to parsed entries and to the copy kept
 * on disk. FetchCatalogue brings the text, CatalogueLines cuts it up and ParseCatalogueLine reads
 * one line into an entry. The copy is UTF-16 closed by a zero, and that zero is how a cut-off file
 * is told from a whole one. WriteCatalogueCache has to leave the former copy readable when it is
 * killed or when its file steps fail.
 */
#include "DownloadTestSupport.h"
#include "KillSupport.h"
#include "ReadingTestSupport.h"

#include "modules/reading/BookCatalogue.h"
#include "platform/FileStream.h"

#include <gtest/gtest.h>

namespace {

// Fields are parted by backslashes: title, kind, file and size. The kind is audio for a capital
// "A".
TEST(BookCatalogue, ReadsTheFieldsOfALine)
{
    struct Case {
        const char* name;
        QString line;
        TBookEntry expected;
    };
    // With two fields the entry stays empty altogether. A file name that could lead out of the
    // books folder, or that is hidden or holds a control character, becomes empty while the title
    // and size are kept. So the book can still be listed, but there is nothing to fetch by.
    const Case cases[] = {
        { "a normal book", u"  The Fox\\N\\CleverFox\\22 KB  "_qs, { u"The Fox"_qs, false, u"CleverFox"_qs, u"22 KB"_qs } },
        { "an audio book", u"Rice\\A\\Rice\\1.2 MB"_qs, { u"Rice"_qs, true, u"Rice"_qs, u"1.2 MB"_qs } },
        { "the kind is case-sensitive", u"Rice\\a\\Rice\\1 MB"_qs, { u"Rice"_qs, false, u"Rice"_qs, u"1 MB"_qs } },
        { "fields after the fourth are ignored", u"T\\A\\F\\S\\more\\still"_qs, { u"T"_qs, true, u"F"_qs, u"S"_qs } },
        { "two fields give nothing", u"Title\\A"_qs, {} },
        { "a folder in the file", u"T\\N\\sub/book\\S"_qs, { u"T"_qs, false, QString(), u"S"_qs } },
        { "a parent folder", u"T\\N\\..\\S"_qs, { u"T"_qs, false, QString(), u"S"_qs } },
        { "a drive", u"T\\N\\C:book\\S"_qs, { u"T"_qs, false, QString(), u"S"_qs } },
        { "a hidden name", u"T\\N\\.profile\\S"_qs, { u"T"_qs, false, QString(), u"S"_qs } },
        { "a control character", u"T\\N\\bo\u0001ok\\S"_qs, { u"T"_qs, false, QString(), u"S"_qs } },
        { "an empty file", u"T\\N\\\\S"_qs, { u"T"_qs, false, QString(), u"S"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBookEntry e = ParseCatalogueLine(c.line);
        EXPECT_EQ(e.Title, c.expected.Title);
        EXPECT_EQ(e.AudioBook, c.expected.AudioBook);
        // An empty file name is the sign that a line cannot be downloaded, so it is compared like
        // the other fields.
        EXPECT_EQ(e.FileName, c.expected.FileName);
        EXPECT_EQ(e.SizeText, c.expected.SizeText);
    }
}

TEST(BookCatalogue, TakesTheBytesOneForOneUpToAZero)
{
    const char raw[] = "Caf\xe9\\N\\Cafe\\1 KB\r\nSecond\rThird\n\nFourth\0ignored";
    // sizeof counts the literal's own closing zero, which is taken off again. The zero inside the
    // text stays, and what follows it must be cut away.
    const QByteArray body(raw, sizeof raw - 1);
    const QString text = CatalogueTextOfBytes(body);
    EXPECT_EQ(text.at(3), QChar(0xE9));
    EXPECT_FALSE(text.contains(u"ignored"));
    // CR LF, a lone CR and a lone LF each end one line, so "\n\n" leaves an empty line between
    // "Third" and "Fourth". Empty lines are kept as entries of the list.
    EXPECT_EQ(CatalogueLines(text), QStringList({ u"Caf\u00e9\\N\\Cafe\\1 KB"_qs, u"Second"_qs, u"Third"_qs, QString(), u"Fourth"_qs }));
}

// The choice is made for the body as a whole and not byte by byte.
TEST(BookCatalogue, TakesValidUtf8AsUtf8AndAnyOtherBytesOneForOne)
{
    struct Case {
        const char* name;
        QByteArray body;
        QString text;
    };
    // E9 opens a three-byte sequence in UTF-8. At the end of the body it stays unfinished and has
    // to count as invalid, not as something still to come. In the last case one such byte makes
    // the whole body 8-bit, so the valid pair C3 AA before it reads as two characters.
    const Case cases[] = {
        { "UTF-8", QByteArray("C\xc3\xa0 ph\xc3\xaa\\A\\Coffee\\3 KB"), u"Cà phê\\A\\Coffee\\3 KB"_qs },
        { "plain ASCII", QByteArray("Tea\\N\\Tea\\1 KB"), u"Tea\\N\\Tea\\1 KB"_qs },
        { "8-bit within the text", QByteArray("Caf\xe9\\N"), u"Caf\u00e9\\N"_qs },
        { "8-bit that ends like a UTF-8 lead byte", QByteArray("Caf\xe9"), u"Caf\u00e9"_qs },
        { "UTF-8 with one 8-bit byte", QByteArray("ph\xc3\xaa \xe9"), u"ph\u00c3\u00aa \u00e9"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CatalogueTextOfBytes(c.body), c.text);
    }
}

TEST(BookCatalogue, CacheIsUtf16WithAClosingZero)
{
    TReadingProgram program;
    const QString text = u"Cà phê\\A\\Coffee\\3 KB\r\nTea\\N\\Tea\\1 KB"_qs;
    ASSERT_TRUE(WriteCatalogueCache(program.Books(), text));
    const QByteArray bytes = ReadAll(program.Books() + CatalogueCacheName);
    // Two bytes for each UTF-16 unit, plus one unit for the closing zero.
    ASSERT_EQ(bytes.size(), (text.size() + 1) * 2);
    EXPECT_EQ(bytes.left(4), QByteArray("C\0\xe0\0", 4)); // no byte-order mark, low byte first
    EXPECT_EQ(bytes.right(2), QByteArray(2, '\0'));
    const Result<QString> back = ReadCatalogueCache(program.Books());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);

    SCOPED_TRACE("an empty text leaves the cache alone");
    // Writing an empty text reports success and yet changes nothing, so an empty answer cannot
    // wipe a good copy.
    ASSERT_TRUE(WriteCatalogueCache(program.Books(), QString()));
    EXPECT_EQ(*ReadCatalogueCache(program.Books()), text);
}

// The closing zero has to be there, and the length has to be even. What comes after the first zero
// is not looked at.
TEST(BookCatalogue, DamagedCachesAreRefused)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool ok;
        QString text;
    };
    // The lengths are written out because the arrays contain zeros. Two zero bytes are a valid
    // empty catalogue, whereas no bytes at all are a cut-off one.
    const Case cases[] = {
        { "whole", QByteArray("A\0B\0\0\0", 6), true, u"AB"_qs },
        { "text after the zero", QByteArray("A\0\0\0B\0", 6), true, u"A"_qs },
        { "empty but for its zero", QByteArray(2, '\0'), true, QString() },
        { "without its zero", QByteArray("A\0B\0", 4), false, {} },
        { "an odd length", QByteArray("A\0\0\0B", 5), false, {} },
        { "nothing", QByteArray(), false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QString> r = DecodeCatalogueCache(c.bytes);
        ASSERT_EQ(bool(r), c.ok);
        if (c.ok)
            EXPECT_EQ(*r, c.text);
        else
            EXPECT_EQ(r.error().Code, TReadError::Truncated);
    }
    TReadingProgram program;
    // In a new program folder there is no copy yet, and reading it must fail and not give an empty
    // text.
    EXPECT_FALSE(ReadCatalogueCache(program.Books()));
}

TEST(BookCatalogue, AKilledOrFullCacheWriteKeepsTheOldCache)
{
    TReadingProgram program;
    const QString old = u"Old\\N\\Old\\1 KB"_qs;
    const QString fresh = u"New\\A\\New\\2 KB\r\nMore\\N\\More\\1 KB"_qs;
    // Each run starts from the old copy, tries to write the new one, and then reads back through
    // the normal reader, so half a file would show up as a read error too.
    const int kills = WalkKills([&] { ASSERT_TRUE(WriteCatalogueCache(program.Books(), old)); },
        [&](const TConfirm& confirm) {
            if (WriteCatalogueCache(program.Books(), fresh))
                confirm(1);
        },
        [&](const TKillRun& run) {
            const Result<QString> now = ReadCatalogueCache(program.Books());
            ASSERT_TRUE(now);
            EXPECT_TRUE(*now == old || *now == fresh) << qPrintable(*now);
            // After a confirmed write the old copy is no longer an allowed answer.
            if (run.Confirmed == 1) {
                EXPECT_EQ(*now, fresh);
            }
        });
    EXPECT_GT(kills, 0);

    // Here each file step is refused, not just the writes. The hook is taken off again before the
    // checks, because it is global.
    FileStepHook = [](TFileStep) { return false; };
    const Result<void> full = WriteCatalogueCache(program.Books(), old);
    FileStepHook = nullptr;
    EXPECT_FALSE(full);
    // The walk left the new copy in place, and the refused write of the old text must not have
    // touched it.
    EXPECT_EQ(*ReadCatalogueCache(program.Books()), fresh);
}

TEST(BookCatalogue, FetchesFromTheServerAndFailsOnAnErrorStatus)
{
    TContentServer server;
    // The server has no catalogue yet, so its answer is an error status. That has to come back as
    // a failure and not as the text of an error page.
    EXPECT_FALSE(FetchCatalogue());
    server.Put("Books/Books.list", QByteArray("Fox\\N\\Fox\\1 KB\r\n"));
    const Result<QString> text = FetchCatalogue();
    ASSERT_TRUE(text);
    // The text arrives unchanged, with its line end still on; cutting it into lines is a later
    // step.
    EXPECT_EQ(*text, u"Fox\\N\\Fox\\1 KB\r\n"_qs);
}

} // namespace
