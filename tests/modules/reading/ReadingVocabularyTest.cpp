/*
 * Checks how a book's words are kept in a list file beside it, where entry n belongs to record n
 * and entry 0 comes before them. The fixture writes a five-record book and opens it; the tests
 * save and load words by record number and compare the file's bytes with entries built here or
 * with the module's encoder. Other tests start from short or damaged files, or break a store
 * midway, and look for the old words or a copy of the damaged file. State passes between steps
 * through the file, so cases write their starting bytes anew.
 */
#include "KillSupport.h"
#include "ReadingTestSupport.h"

#include "foundation/ODFObj.h"
#include "modules/reading/ReadingVocabulary.h"

#include <gtest/gtest.h>

namespace {

// A book of the book record and four chapters (records 1 to 5) in the test's books folder,
// open as the reader opens it.
struct WordList : ::testing::Test {
    // Declared before Book so that it is destroyed after it: the folder and the data module
    // outlive the open table.
    TReadingProgram Program;
    TODFObj Book;
    QString File;

    void SetUp() override
    {
        std::vector<TBookRecord> records { { u"Five"_qs, {}, {} } };
        // Chapter i becomes record i + 1, because the book record takes place 1; chapter 4 is
        // record 5.
        for (int i = 1; i <= 4; ++i)
            records.push_back({ QStringLiteral("Chapter %1").arg(i), DocumentStream({ u"Text."_qs }), {} });
        ASSERT_TRUE(WriteBook(Program.Books() + u"Five.odf"_qs, BookFieldList(), records));
        Book.SetAlias(Program.Data->BookAlias);
        Book.SetFilename(u"Five.odf"_qs);
        Book.SetActive(true);
        ASSERT_TRUE(Book.Active());
        ASSERT_EQ(Book.ODF()->Reccount(), 5u);
        File = Program.Books() + u"Five.erv"_qs;
    }
};

// The bytes of an entry: its count, then UTF-16LE and a zero unit.
QByteArray Entry(const QString& text)
{
    // The bytes come from the item's own writer, so the first test also checks an entry's size by
    // plain arithmetic.
    TByteWriter w;
    TKyReadingVocItem item;
    item.FWords = text;
    item.WriteToStream(w);
    return w.take();
}

QByteArray U32(std::uint32_t v)
{
    TByteWriter w;
    w.u32(v);
    return w.take();
}

TEST_F(WordList, TheFirstStoreMakesAnEntryForEveryRecordTheLastOneIncluded)
{
    EXPECT_EQ(ReadingVocabularyPath(&Book), File);
    ASSERT_TRUE(SaveChapterWords(&Book, 3, u"owl: cú"_qs));
    const QByteArray bytes = ReadAll(File);
    // Entries 0 to 5: record 5, the last, has one of its own.
    QByteArray entries = Entry({}) + Entry({}) + Entry({}) + Entry(u"owl: cú"_qs) + Entry({}) + Entry({});
    // Five empty entries of 4 bytes and one of 20 make 40, so with the 12-byte header the file has
    // 52 bytes.
    ASSERT_EQ(bytes.size(), 12 + entries.size());
    EXPECT_EQ(bytes.left(2), QByteArray("\x0C\x00", 2));
    EXPECT_EQ(bytes.mid(2, 4), QByteArray("VRYK"));
    // The size field counts the whole file, header included.
    EXPECT_EQ(TByteReader(bytes.mid(6, 4)).u32(), std::uint32_t(bytes.size()));
    EXPECT_EQ(TByteReader(bytes.mid(10, 2)).u16(), 6);
    EXPECT_EQ(bytes.mid(12), entries);
    // A 4-byte count, then seven letters and the zero unit at two bytes each: 20 bytes.
    EXPECT_EQ(Entry(u"owl: cú"_qs).size(), 4 + 8 * 2);

    ASSERT_TRUE(SaveChapterWords(&Book, 5, u"lamp: đèn"_qs));
    EXPECT_EQ(LoadChapterWords(&Book, 5), u"lamp: đèn"_qs);
    EXPECT_EQ(LoadChapterWords(&Book, 3), u"owl: cú"_qs);
    EXPECT_EQ(LoadChapterWords(&Book, 4), QString());
    // Entry 9 lies past the six in the file and reads as empty, just like an entry without words.
    EXPECT_EQ(LoadChapterWords(&Book, 9), QString());

    // An empty text empties its entry to a bare count.
    ASSERT_TRUE(SaveChapterWords(&Book, 3, QString()));
    EXPECT_EQ(ReadAll(File).mid(12), Entry({}).repeated(5) + Entry(u"lamp: đèn"_qs));
}

TEST_F(WordList, AnEmptyTextForABookWithoutAListWritesNothing)
{
    // Success here does not mean that a file exists: with nothing to store, none is made.
    ASSERT_TRUE(SaveChapterWords(&Book, 2, QString()));
    EXPECT_FALSE(QFileInfo::exists(File));
}

TEST_F(WordList, AListShorterThanItsBookGrowsToReachTheRecordStored)
{
    // As lists were made before the last record had its own entry: 5 entries.
    const QByteArray old = EncodeReadingVocabulary({ {}, {}, u"a: b"_qs, {}, u"c: d"_qs });
    struct Case {
        const char* name;
        int record;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        { "the table's last record", 5, { {}, {}, u"a: b"_qs, {}, u"c: d"_qs, u"e: f"_qs } },
        { "a chapter the book gained", 7, { {}, {}, u"a: b"_qs, {}, u"c: d"_qs, {}, {}, u"e: f"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteAll(File, old));
        EXPECT_EQ(LoadChapterWords(&Book, 2), u"a: b"_qs);
        // Record 7 turns five entries into eight, with 5 and 6 filled in empty. The book has only
        // five records, so its record count does not limit the store.
        ASSERT_TRUE(SaveChapterWords(&Book, c.record, u"e: f"_qs));
        EXPECT_EQ(ReadAll(File), EncodeReadingVocabulary(c.expected));
        EXPECT_EQ(LoadChapterWords(&Book, c.record), u"e: f"_qs);
    }

    SCOPED_TRACE("nothing to store, or no room in the file");
    ASSERT_TRUE(WriteAll(File, old));
    ASSERT_TRUE(SaveChapterWords(&Book, 9, QString()));
    EXPECT_EQ(ReadAll(File), old);
    // The entry count is a 16-bit field. Record 0xFFFF would need 65536 entries, one more than it
    // can hold, while 0xFFFE needs 65535 and still fits.
    EXPECT_FALSE(SaveChapterWords(&Book, 0xFFFF, u"e: f"_qs));
    EXPECT_EQ(ReadAll(File), old);
    EXPECT_TRUE(SaveChapterWords(&Book, 0xFFFE, u"e: f"_qs));
    EXPECT_EQ(LoadChapterWords(&Book, 0xFFFE), u"e: f"_qs);

    SCOPED_TRACE("a chapter entry added, and one removed");
    ASSERT_TRUE(WriteAll(File, old));
    TKyReadingVocabulary list(&Book);
    ASSERT_TRUE(list.AddNewChapter());
    ASSERT_TRUE(SaveChapterWords(&Book, 5, u"e: f"_qs));
    EXPECT_EQ(LoadChapterWords(&Book, 5), u"e: f"_qs);
    TKyReadingVocabulary again(&Book);
    // Removing entry 2 moves the later ones down by one: "c: d" goes from 4 to 3 and "e: f" from 5
    // to 4, while the empty entry 3 becomes entry 2.
    ASSERT_TRUE(again.DeleteWordOfChapter(2));
    EXPECT_EQ(LoadChapterWords(&Book, 2), QString());
    EXPECT_EQ(LoadChapterWords(&Book, 3), u"c: d"_qs);
    EXPECT_EQ(LoadChapterWords(&Book, 4), u"e: f"_qs);
}

TEST_F(WordList, ADamagedFileReadsEmptyAndIsKeptBeforeTheNextStore)
{
    const QByteArray good = EncodeReadingVocabulary({ {}, {}, u"owl: cú"_qs, {}, {}, {} });
    // Overwrites bytes in a copy of the good list without changing its length, so each patched
    // case differs from it in one field. Entries 0 and 1 are bare 4-byte counts, so offset 12 + 8
    // is the count of entry 2.
    const auto patched = [&](int at, QByteArray with) { return QByteArray(good).replace(at, with.size(), with); };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "header size 13", patched(0, QByteArray("\x0D\x00", 2)) },
        { "wrong magic", patched(2, "VRYX") },
        { "size one too large", patched(6, U32(std::uint32_t(good.size() + 1))) },
        { "size one too small", good.left(good.size() - 1) },
        { "one byte more than the size", good + QByteArray(1, 'x') },
        { "an entry past the end", patched(12 + 8, QByteArray("\xFF\x00\x00\x00", 4)) },
        { "an odd entry length", patched(12 + 8, QByteArray("\x07\x00\x00\x00", 4)) },
        { "more entries than the file holds", patched(10, QByteArray("\x07\x00", 2)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the copy left by the case before could be mistaken for this one's.
        QFile::remove(File + u".bak"_qs);
        ASSERT_TRUE(WriteAll(File, c.bytes));
        EXPECT_FALSE(DecodeReadingVocabulary(c.bytes));
        EXPECT_EQ(LoadChapterWords(&Book, 2), QString());
        // Damage does not block a store: it succeeds with a new list, once the old bytes have gone
        // unchanged into the ".bak" file.
        ASSERT_TRUE(SaveChapterWords(&Book, 4, u"lamp: đèn"_qs));
        EXPECT_EQ(ReadAll(File + u".bak"_qs), c.bytes);
        EXPECT_EQ(LoadChapterWords(&Book, 4), u"lamp: đèn"_qs);
    }

    SCOPED_TRACE("a bare header holds nothing to keep");
    QFile::remove(File + u".bak"_qs);
    // Zero entries is a valid list and not damage, so the store below makes no ".bak" file.
    ASSERT_TRUE(WriteAll(File, EncodeReadingVocabulary({})));
    EXPECT_EQ(ReadAll(File).size(), 12);
    const Result<std::vector<QString>> none = DecodeReadingVocabulary(ReadAll(File));
    ASSERT_TRUE(none) << "a list of no entries reads back as written";
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(LoadChapterWords(&Book, 0), QString());
    ASSERT_TRUE(SaveChapterWords(&Book, 2, u"a: b"_qs));
    EXPECT_FALSE(QFileInfo::exists(File + u".bak"_qs));
}

TEST_F(WordList, AKilledOrFullStoreKeepsTheOldList)
{
    struct Case {
        const char* name;
        QByteArray old;
        int record;
    };
    const Case cases[] = {
        { "an entry of the list", EncodeReadingVocabulary({ {}, {}, u"owl: cú"_qs, {}, {}, {} }), 4 },
        { "a list that grows", EncodeReadingVocabulary({ {}, {}, u"owl: cú"_qs }), 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first callback restores the old list, the second stores and confirms only when the
        // store reported success, and the third checks what a run left behind.
        const int kills = WalkKills([&] { ASSERT_TRUE(WriteAll(File, c.old)); },
            [&](const TConfirm& confirm) {
                if (SaveChapterWords(&Book, c.record, u"lamp: đèn"_qs))
                    confirm(1);
            },
            [&](const TKillRun& run) {
                EXPECT_EQ(LoadChapterWords(&Book, 2), u"owl: cú"_qs);
                const QString now = LoadChapterWords(&Book, c.record);
                // An unconfirmed store may have left either the old empty entry or the new words,
                // but nothing in between; a confirmed one must show the new words.
                EXPECT_TRUE(now.isEmpty() || now == u"lamp: đèn"_qs);
                if (run.Confirmed == 1) {
                    EXPECT_EQ(now, u"lamp: đèn"_qs);
                }
            });
        // A walk without a single kill would have tested nothing.
        EXPECT_GT(kills, 0);

        ASSERT_TRUE(WriteAll(File, c.old));
        // Refuses each file step, as a full disk would. The hook is shared state and is cleared
        // right after the store, before anything else touches files.
        FileStepHook = [](TFileStep) { return false; };
        const Result<void> full = SaveChapterWords(&Book, c.record, u"lamp: đèn"_qs);
        FileStepHook = nullptr;
        EXPECT_FALSE(full);
        EXPECT_EQ(ReadAll(File), c.old);
    }
}

TEST_F(WordList, AKilledStoreOverADamagedFileKeepsItOrItsCopy)
{
    QByteArray damaged = EncodeReadingVocabulary({ {}, {}, u"owl: cú"_qs, {}, {}, {} });
    // Offset 2 is the first letter of the magic, so the list no longer decodes although its words
    // are still in the file.
    damaged[2] = 'X';
    WalkKills(
        [&] {
            QFile::remove(File + u".bak"_qs);
            ASSERT_TRUE(WriteAll(File, damaged));
        },
        [&](const TConfirm& confirm) {
            if (SaveChapterWords(&Book, 4, u"lamp: đèn"_qs))
                confirm(1);
        },
        [&](const TKillRun& run) {
            // The damaged bytes must be whole in one of the two places after each run, so the copy
            // has to be complete before the list file is replaced.
            const bool kept = ReadAll(File) == damaged || ReadAll(File + u".bak"_qs) == damaged;
            EXPECT_TRUE(kept) << "the damaged words are gone";
            if (run.Confirmed == 1) {
                EXPECT_EQ(LoadChapterWords(&Book, 4), u"lamp: đèn"_qs);
            }
        });
}

} // namespace
