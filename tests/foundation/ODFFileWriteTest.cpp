// Writing through TODFFile: memos, indexes, inserts, held-back appends and failed writes.
#include "foundation/ODFFile.h"

#include "FileTestSupport.h"
#include "ODFFileTestSupport.h"

#include "foundation/MemoFile.h"
#include "foundation/ODFFilter.h"
#include "foundation/ODFIndex.h"
#include "platform/FileStream.h"

#include <QBuffer>
#include <QDir>

#include <array>

#include <csignal>
#include <sys/mount.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The length a memo read gave, or nothing when it failed.
std::optional<std::uint32_t> lengthOf(const Result<std::uint32_t>& read)
{
    return read ? std::optional<std::uint32_t>(*read) : std::nullopt;
}

class ODFFileWriteTest : public ODFFileTestBase {
protected:
    // The hook is global and some tests set one that refers to their local variables. A test that
    // ends early at a failed ASSERT would otherwise leave it in place for the next test, pointing
    // at variables that are gone.
    void TearDown() override { FileStepHook = nullptr; }

    // The words of the records in logical order.
    static QStringList words(TODFFile& t)
    {
        QStringList out;
        for (std::uint32_t n = 1; n <= t.Reccount(); ++n) {
            t.Go(n);
            // A position whose entry names no record shows as "-", which keeps it apart from a
            // blank record with its empty word.
            out << (t.Position() ? QString::fromLatin1(t.GetFs(u"Word")) : QStringLiteral("-"));
        }
        return out;
    }

    // Every record's memo must still be its own.
    static void expectOwnMemos(TODFFile& t)
    {
        // FullReccount also counts records that an index or filter leaves out, such as a blank one
        // just inserted. Such a record has an empty word and must have no memo.
        for (std::uint32_t n = 1; n <= t.FullReccount(); ++n) {
            t.GoWithoutUpdate(n);
            const QByteArray word = t.GetFs(u"Word");
            SCOPED_TRACE(word.toStdString());
            if (word.isEmpty())
                EXPECT_TRUE(memoOf(t).isNull());
            else
                EXPECT_EQ(memoOf(t), "meaning of " + word);
        }
    }
};

} // namespace

TEST_F(ODFFileWriteTest, MemosAreSavedRewrittenReadAndDeleted)
{
    const QString file = dictionaryTable("m.odf", { "one" });
    auto t = TODFFile::Create(file, odfReadWrite);
    ASSERT_EQ(t->State(), 0);
    EXPECT_TRUE(t->MemoExists());
    EXPECT_EQ(memoOf(*t), "meaning of one");
    EXPECT_TRUE(t->IsMemoContiguous(u"Meaning"));
    // The first block starts at 58, behind the header of the memo file, and its own header takes
    // 12 bytes, so the text starts at 70.
    EXPECT_EQ(t->MemoPositionInFile(u"Meaning"), 58 + 12);
    QString inPlaceFile;
    qint64 inPlaceAt = 0;
    std::uint32_t inPlaceLength = 0;
    ASSERT_TRUE(t->MemoInPlace(u"Meaning", inPlaceFile, inPlaceAt, inPlaceLength));
    EXPECT_EQ(inPlaceFile, path("m.odm"));
    EXPECT_EQ(contents(inPlaceFile).mid(inPlaceAt, inPlaceLength), "meaning of one");
    const TMemoField first = t->GetFm(u"Meaning");
    EXPECT_EQ(first.mfStyle, msText);
    // mfSize counts the 12-byte block header too: "meaning of one" has 14 characters, which makes
    // 26.
    EXPECT_EQ(first.mfSize, 14u + 12u);

    const QByteArray longer(5000, 'z');
    // 5000 bytes do not fit where the 14 were stored, so this save cannot simply overwrite the old
    // text in place.
    ASSERT_EQ(t->SaveToMemo(u"Meaning", longer, msData), 0);
    std::uint32_t size = 0;
    EXPECT_EQ(t->ReadFromMemo(u"Meaning", size), longer);
    EXPECT_EQ(size, 5000u);
    EXPECT_EQ(t->GetFm(u"Meaning").mfStyle, msData);

    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    EXPECT_EQ(lengthOf(t->ReadMemoToStream(&sink, u"Meaning")), 5000u);
    EXPECT_EQ(sink.data(), longer);
    // Without a stream the read fails, which is not the same as a memo of length 0.
    EXPECT_EQ(lengthOf(t->ReadMemoToStream(nullptr, u"Meaning")), std::nullopt);
    EXPECT_EQ(lengthOf(t->ReadMemoToFile(path("out.bin"), u"Meaning")), 5000u);
    EXPECT_EQ(contents(path("out.bin")), longer);

    ASSERT_TRUE(t->DeleteMemo(u"Meaning"));
    EXPECT_EQ(t->GetFm(u"Meaning"), TMemoField {});
    // A field without a memo is no failure: the length is 0 and an empty file is created.
    EXPECT_EQ(lengthOf(t->ReadMemoToFile(path("empty.bin"), u"Meaning")), 0u);
    EXPECT_TRUE(QFile::exists(path("empty.bin")));
    // Once the memo is deleted there is no place in the file to name: the position is -1, and the
    // calls for a contiguous or in-place memo answer false.
    EXPECT_EQ(t->MemoPositionInFile(u"Meaning"), -1);
    EXPECT_FALSE(t->IsMemoContiguous(u"Meaning"));
    EXPECT_FALSE(t->MemoInPlace(u"Meaning", inPlaceFile, inPlaceAt, inPlaceLength));

    // Nothing stored: nothing and size 0; no memo field: nothing and size untouched.
    size = 9;
    EXPECT_TRUE(t->ReadFromMemo(u"Meaning", size).isNull());
    EXPECT_EQ(size, 0u);
    size = 9;
    EXPECT_TRUE(t->ReadFromMemo(u"Word", size).isNull());
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(t->SaveToMemo(u"Word", QByteArray("x"), msText), -1);
    EXPECT_FALSE(t->DeleteMemo(u"Word"));

    // A memo whose reference says it holds nothing (mfSize 0) reads as nothing.
    t->SetFm(u"Meaning", TMemoField { msText, 0, 58, 0 });
    size = 9;
    EXPECT_TRUE(t->ReadFromMemo(u"Meaning", size).isNull());
    EXPECT_EQ(size, 0u);
}

TEST_F(ODFFileWriteTest, AMemoThatCannotBeReadLeavesTheTargetFileAlone)
{
    const QString file = dictionaryTable("m.odf", { "one" });
    // Two blocks of 36 at 58 and 94, the second leading back to the first before mfSize is met.
    QByteArray memo(130, '\0');
    auto put = [&](int at, std::uint32_t v) { StoreU32(reinterpret_cast<std::uint8_t*>(memo.data()) + at, v); };
    put(46, 60);
    put(50, 130);
    put(54, 1);
    for (const auto& [at, used, next] : { std::array<std::uint32_t, 3> { 58, 36, 94 }, { 94, 24, 58 } }) {
        // A block starts with its size, the bytes used and the position of the next block, 4 bytes
        // each, with the data from offset 12 on. The used count includes these 12 bytes, so 24 in
        // the second block means 12 bytes of data.
        put(int(at), 36);
        put(int(at) + 4, used);
        put(int(at) + 8, next);
        memo.replace(qsizetype(at) + 12, 24, QByteArray(24, 'x'));
    }
    {
        // The block closes the file, which puts the bytes on disk before the table is opened.
        QFile odm(path("m.odm"));
        ASSERT_TRUE(odm.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odm.write(memo);
    }
    auto t = TODFFile::Create(file, odfReadWrite);
    // The reference promises 72 bytes, but the two blocks use 36 + 24 = 60. The walk is therefore
    // not finished after the second block and follows its link back to 58, where the loop is
    // found.
    t->SetFm(u"Meaning", TMemoField { msText, 0, 58, 72 });
    const QString target = path("target.bin");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    EXPECT_EQ(lengthOf(t->ReadMemoToFile(target, u"Meaning")), std::nullopt);
    // The old contents survive, so the target must not be emptied before the memo has been read in
    // full. For the same reason the stream below gets nothing, not even the data of the first
    // block.
    EXPECT_EQ(contents(target), "old contents");
    EXPECT_EQ(t->LastError().Code, TReadError::Inconsistent);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    EXPECT_EQ(lengthOf(t->ReadMemoToStream(&sink, u"Meaning")), std::nullopt);
    EXPECT_TRUE(sink.data().isEmpty());

    // Packing would lose the memo: it fails and says where.
    t->ClearError();
    EXPECT_FALSE(t->CreateArchive(path("m.oda")));
    EXPECT_EQ(t->LastError().Code, TReadError::Inconsistent);
    EXPECT_TRUE(t->LastError().Text.contains(QStringLiteral("record 1"))) << t->LastError().Text.toStdString();
    EXPECT_FALSE(QFile::exists(path("m.oda")));
}

TEST_F(ODFFileWriteTest, SavingAMemoWithoutItsMemoFileFails)
{
    const QString file = dictionaryTable("m.odf", { "one" });
    auto t = TODFFile::Create(file, odfReadWrite);
    // The name given has no file behind it. Saving, deleting and reading all fail, and the
    // reference in the record stays intact, so the memo reads again once the right file is set.
    t->SetMemoFile(path("elsewhere.odm"));
    EXPECT_EQ(t->SaveToMemo(u"Meaning", QByteArray("x"), msText), -1);
    EXPECT_FALSE(t->DeleteMemo(u"Meaning"));
    EXPECT_TRUE(memoOf(*t).isNull());
    t->SetMemoFile(path("m.odm"));
    EXPECT_EQ(memoOf(*t), "meaning of one");
}

TEST_F(ODFFileWriteTest, RemoveFreesTheMemosMarksTheRecordAndDropsItsIndexEntry)
{
    const QString file = dictionaryTable("r.odf", { "c", "a", "b" });
    auto t = TODFFile::Create(file, odfReadWrite);
    ASSERT_EQ(t->IndexOn(u"Word", path("r.idx"), 0), 0);
    t->Go(2); // "b", physical 3
    ASSERT_EQ(t->Position(), 3u);
    // The position has to be kept now, since Remove clears the reference. It is compared below
    // with the block that the memo file offers as free.
    const std::uint32_t chain = t->GetFm(u"Meaning").mfPosition;
    t->Remove();
    // The sorted order was a, b, c, that is records 2, 3 and 1. Dropping the entry for record 3
    // leaves two, and the table ends on position 1.
    EXPECT_EQ(t->Reccount(), 2u);
    EXPECT_EQ(t->RecNo(), 1u);
    t.reset();

    auto r = TODFFile::Create(file, odfReadOnly);
    EXPECT_EQ(r->Header().hdfDeleteds, 1u);
    // No index is set here, so 3 is the physical number: the record is still in the file, marked
    // as deleted and without its memo reference.
    r->Go(3);
    EXPECT_TRUE(r->Deleted());
    EXPECT_EQ(r->GetFm(u"Meaning"), TMemoField {});
    QFile memo(path("r.odm"));
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    EXPECT_EQ(FindFreeBlock(memo)->Position, chain);
    auto index = TODFIndex::Open(path("r.idx")).value();
    ASSERT_EQ(index->Count(), 2u);
    // The remaining entries close up, so "a" (record 2) is followed by "c" (record 1).
    EXPECT_EQ(index->RecordAt(1), 2u);
    EXPECT_EQ(index->RecordAt(2), 1u);
}

TEST_F(ODFFileWriteTest, IndexOnOrdersByTheFieldsValue)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Word", 10, 0);
    s->Add(ftDouble, u"Price", 0, 2);
    s->Add(ftLogical, u"Done", 0, 0);
    s->Add(ftDate, u"Day", 0, 0);
    s->Add(ftUnicode, u"Viet", 10, 0);
    s->UpdatePosition();
    const QString file = path("i.odf");
    {
        auto t = TODFFile::CreateNew(file, std::move(s));
        struct Row { const char* word; double price; bool done; TODFDate day; const char16_t* viet; };
        const Row rows[] = {
            { "pear", 2.5, false, { 2024, 1, 3 }, u"ba" },
            { "Apple", -1e300, true, { 2023, 12, 31 }, u"" },
            { "fig", 1e300, false, { 2024, 1, 1 }, u"ác" },
            { "", 0.25, true, { 2025, 6, 1 }, u"An" },
        };
        for (const Row& r : rows) {
            ASSERT_TRUE(t->AppendBlank());
            t->SetFs(u"Word", r.word);
            t->SetFe(u"Price", r.price);
            t->SetFlog(u"Done", r.done);
            t->SetFd(u"Day", r.day);
            t->SetFu(u"Viet", r.viet);
        }
    }
    auto t = TODFFile::Create(file, odfReadOnly);
    // Builds an index on the field, checks that the table reports the field's type and name, and
    // returns the physical record numbers in index order. The same index file is written anew on
    // every call. The names are compared in capitals because the field may be asked for as "word".
    const auto order = [&](const char16_t* field, TIndexOptions options) {
        EXPECT_EQ(t->IndexOn(field, path("i.idx"), options), 0);
        EXPECT_EQ(t->GetIndexFieldType(), t->GetStructOfName(field)->FieldType());
        EXPECT_EQ(t->IndexFieldname().toUpper(), QString::fromUtf16(field).toUpper());
        std::vector<std::uint32_t> records;
        for (std::uint32_t n = 1; n <= t->Reccount(); ++n) {
            t->Go(n);
            records.push_back(t->Position());
        }
        return records;
    };
    // By price the values run -1e300, 0.25, 2.5, 1e300, which are records 2, 4, 1 and 3.
    EXPECT_EQ(order(u"Price", 0), (std::vector<std::uint32_t> { 2, 4, 1, 3 }));
    const auto byDone = order(u"Done", 0);
    // True sorts before false. Records 2 and 4 share the value true, and their order between
    // themselves is left open, so they are compared as a set.
    EXPECT_EQ(std::set<std::uint32_t>(byDone.begin(), byDone.begin() + 2), (std::set<std::uint32_t> { 2, 4 }));
    EXPECT_EQ(order(u"Day", 0), (std::vector<std::uint32_t> { 2, 3, 1, 4 }));
    // Without the removal of blanks the empty word of record 4 comes first. Ignoring case or not
    // makes no difference for these words, since the capital A sorts before f and p either way.
    EXPECT_EQ(order(u"word", 0), (std::vector<std::uint32_t> { 4, 2, 3, 1 }));
    EXPECT_EQ(order(u"word", idxo_CaseSensitive), (std::vector<std::uint32_t> { 4, 2, 3, 1 }));

    // Stays on for the rest of the test: record 4 drops out by Word, and record 2 drops out by
    // Viet.
    t->idxRemoveBlank = true;
    EXPECT_EQ(order(u"Word", 0), (std::vector<std::uint32_t> { 2, 3, 1 }));
    const auto byViet = order(u"Viet", idxo_Advanced);
    ASSERT_EQ(byViet.size(), 3u);
    // "ác" and "An" both come before "ba", so record 1 is last. Which of the other two comes first
    // is not checked.
    EXPECT_EQ(byViet[2], 1u);
    // The key event may change every key: here all keys become equal but the one of record 3.
    t->OnStringIndex = [](TODFFile&, const QString& field, TIdxRec& rec) {
        EXPECT_EQ(field, "Word");
        rec.Contents.fill(0);
        // Whether a key is blank is judged after the event has run. Record 1 gets an empty key and
        // drops out, while record 4, whose word is empty, gets "b" and comes in. That leaves
        // records 3, 2 and 4, with the "a" of record 3 in front.
        rec.Contents[0] = rec.Position == 3 ? 'a' : (rec.Position == 1 ? 0 : 'b');
    };
    const auto keyed = order(u"Word", 0);
    ASSERT_EQ(keyed.size(), 3u);
    EXPECT_EQ(keyed[0], 3u);

    // A failed IndexOn does not keep the earlier index: the table is left without one and counts
    // all four records again.
    EXPECT_EQ(t->IndexOn(u"Nothing", path("n.idx"), 0), -1);
    EXPECT_EQ(t->IndexOn(u"Word", path("no/such/folder.idx"), 0), -1);
    EXPECT_FALSE(t->Indexing());
    EXPECT_EQ(t->Reccount(), 4u);
}

TEST_F(ODFFileWriteTest, AppendBlankDoesNotTouchTheIndex)
{
    const QString file = dictionaryTable("a.odf", { "b", "a" });
    auto t = TODFFile::Create(file, odfReadWrite);
    ASSERT_EQ(t->IndexOn(u"Word", path("a.idx"), 0), 0);
    ASSERT_TRUE(t->AppendBlank());
    // The new record is current under its physical number 3, although the index has two entries
    // and Reccount follows the index. It can be reached by logical number once the index is
    // removed.
    EXPECT_EQ(t->RecNo(), 3u);
    EXPECT_EQ(t->Position(), 3u);
    EXPECT_EQ(t->Reccount(), 2u);
    EXPECT_EQ(t->FullReccount(), 3u);
    EXPECT_TRUE(t->Indexing());
    t->RemoveIndex();
    EXPECT_FALSE(t->Indexing());
    EXPECT_EQ(t->Reccount(), 3u);
}

TEST_F(ODFFileWriteTest, IndexEntriesPastTheTableNameNoRecord)
{
    const QString file = dictionaryTable("p.odf", { "b", "a", "c" });
    auto t = TODFFile::Create(file, odfReadOnly);
    ASSERT_EQ(t->IndexOn(u"Word", path("p.idx"), 0), 0);
    t->RemoveIndex();
    QByteArray index = contents(path("p.idx"));
    // The entries start at 23 and take 4 bytes, so this changes the second one. The order was
    // records 2, 1, 3; with 99 in the middle, "b" can no longer be reached and the position shows
    // "-".
    patchU32(index, 23 + 4, 99);
    writeFile(path("p.idx"), index);
    for (bool inMemory : { false, true }) {
        t->SetIndex(path("p.idx"), inMemory);
        EXPECT_EQ(t->GetIndexFieldType(), ftString);
        EXPECT_EQ(words(*t), (QStringList { "a", "-", "c" }));
    }
    t->ClearError();
    t->SetIndex(path("missing.idx"), false);
    // An index that cannot be opened leaves no records to go to, rather than falling back to the
    // order of the table.
    EXPECT_EQ(t->Reccount(), 0u);
    EXPECT_EQ(t->GetIndexFieldType(), -1);
    EXPECT_EQ(t->LastError().Code, TReadError::Io);
    EXPECT_TRUE(t->LastError().Text.contains(QStringLiteral("missing.idx"))) << t->LastError().Text.toStdString();
}

// The words c, a, b, d are sorted as records 2, 3, 1, 4. A blank put in at 3 pushes "b" to 4 and
// "d" to 5, so the entries must become 2, 4, 1, 5.
TEST_F(ODFFileWriteTest, InsertBlankShiftsABuiltOrLoadedIndex)
{
    for (bool loaded : { false, true }) {
        SCOPED_TRACE(loaded ? "loaded" : "built");
        const QString file = dictionaryTable("ix.odf", { "c", "a", "b", "d" });
        auto t = TODFFile::Create(file, odfReadWrite);
        ASSERT_EQ(t->IndexOn(u"Word", path("ix.idx"), 0), 0);
        if (loaded)
            t->SetIndex(path("ix.idx"), true);
        t->Go(2); // "b", physical 3
        ASSERT_EQ(t->Position(), 3u);
        ASSERT_TRUE(t->InsertBlank());
        // The new blank record takes the physical place of "b" and is the current one. It gets no
        // index entry, so the words in index order stay as they were.
        EXPECT_EQ(t->Position(), 3u);
        EXPECT_EQ(t->FullReccount(), 5u);
        EXPECT_EQ(t->GetFs(u"Word"), "");
        EXPECT_EQ(words(*t), (QStringList { "a", "b", "c", "d" }));
        if (!loaded) {
            // An index built by IndexOn is corrected in its file as well, where the second entry
            // now names record 4.
            auto onDisk = TODFIndex::Open(path("ix.idx")).value();
            EXPECT_EQ(onDisk->RecordAt(2), 4u);
        }
        // Memo references move with their records: nothing points into the memo file by record.
        expectOwnMemos(*t);
        // With the index gone, 3 is the physical number of the blank record, which is then filled
        // and read back after closing.
        t->RemoveIndex();
        t->Go(3);
        t->SetFs(u"Word", "new");
        t.reset();
        auto r = TODFFile::Create(file, odfReadOnly);
        r->Go(3);
        EXPECT_EQ(r->GetFs(u"Word"), "new");
    }
}

TEST_F(ODFFileWriteTest, InsertBlankShiftsAMemoryFilter)
{
    const QString file = dictionaryTable("f.odf", { "a", "b", "c" });
    auto t = TODFFile::Create(file, odfReadWrite);
    auto filter = TODFFilter::CreateMemory();
    for (std::uint32_t r : { 3u, 1u, 2u })
        filter->Write(r);
    filter->Finish();
    t->SetFilterTo(std::move(filter));
    // The filter lists records 3, 1 and 2, so position 3 is "b". The insert at 2 moves "b" to 3
    // and "c" to 4, and the entries become 4, 1 and 3, so the filtered words keep their order.
    t->Go(3); // physical 2
    ASSERT_TRUE(t->InsertBlank());
    EXPECT_EQ(words(*t), (QStringList { "c", "a", "b" }));
    t->setUseFilter(false);
    EXPECT_EQ(words(*t), (QStringList { "a", "", "b", "c" }));
}

TEST_F(ODFFileWriteTest, InsertBlankIsRefusedWhileEntriesCannotFollow)
{
    const QString file = dictionaryTable("n.odf", { "b", "a" });
    {
        auto t = TODFFile::Create(file, odfReadOnly);
        ASSERT_EQ(t->IndexOn(u"Word", path("n.idx"), 0), 0);
        // The filter is written to a file, and the end of the block closes it before the table
        // loads it by name.
        auto f = TODFFilter::Create(path("n.flt"));
        f->Write(2);
        f->Write(1);
    }
    const QByteArray before = contents(file);
    auto t = TODFFile::Create(file, odfReadWrite);
    // An index opened from its file, not into memory, cannot be shifted along, and the same holds
    // for a filter that comes from a file. InsertBlank then answers false and leaves the table as
    // it was.
    t->SetIndex(path("n.idx"), false);
    EXPECT_FALSE(t->InsertBlank());
    t->RemoveIndex();
    t->SetFilterTo(path("n.flt"));
    ASSERT_EQ(t->Reccount(), 2u);
    EXPECT_FALSE(t->InsertBlank());
    // A filter over an index holds index positions, which an insert leaves alone.
    t->SetIndex(path("n.idx"), true);
    t->SetFilterTo(path("n.flt"));
    t->Go(1);
    EXPECT_TRUE(t->InsertBlank());
    t.reset();
    // Of the three attempts just the last one went through, so the file is longer by one record of
    // 55 bytes.
    EXPECT_EQ(contents(file).size(), before.size() + 55);
}

TEST_F(ODFFileWriteTest, InsertBlankOnAnEmptyTableAppends)
{
    auto t = TODFFile::CreateNew(path("e.odf"), dictionary());
    // There is no current record to insert before, so the blank one becomes record 1.
    ASSERT_TRUE(t->InsertBlank());
    EXPECT_EQ(t->FullReccount(), 1u);
    EXPECT_EQ(t->RecNo(), 1u);
    t.reset();
    EXPECT_EQ(contents(path("e.odf")).size(), 180 + 55);
}

TEST_F(ODFFileWriteTest, AReadOnlyTableWritesNothing)
{
    const QString file = dictionaryTable("ro.odf", { "a", "b" });
    const QByteArray table = contents(file);
    const QByteArray memo = contents(path("ro.odm"));
    {
        auto t = TODFFile::Create(file, odfReadOnly);
        ASSERT_EQ(t->State(), 0);
        // The setter may change the loaded row, but neither the move that follows nor closing the
        // table may write it.
        t->SetFs(u"Word", "changed");
        t->Go(2);
        t->setDeleted(true);
        EXPECT_FALSE(t->Deleted());
        EXPECT_FALSE(t->AppendBlank());
        EXPECT_FALSE(t->InsertBlank());
        t->Remove();
        EXPECT_EQ(t->SaveToMemo(u"Meaning", QByteArray("x"), msText), -1);
        EXPECT_FALSE(t->DeleteMemo(u"Meaning"));
        t->setVersion(7);
        // Nothing is held back in a read-only table, so Flush has nothing that could fail.
        EXPECT_TRUE(t->Flush());
    }
    EXPECT_EQ(contents(file), table);
    EXPECT_EQ(contents(path("ro.odm")), memo);
}

// Room for only a few more records or memos: the call that meets the full disk answers false,
// and everything answered true before it is stored.
TEST_F(ODFFileWriteTest, AFullDiskIsMetByTheCallThatMeetsIt)
{
    const QString file = dictionaryTable("full.odf", { "a" });
    const qsizetype table = contents(file).size();
    const qsizetype memo = contents(path("full.odm")).size();
    struct Case {
        const char* name;
        QByteArray memo;
        qsizetype limit; // for every file: the table file is the larger
        std::uint32_t accepted;
    };
    // Each record takes 55 bytes in the table and its memo's length + 12 in the memo file.
    const Case cases[] = {
        { "the table file fills up", "a memo of its own", table + 2 * 55, 2 },
        { "the memo file fills up", QByteArray(200, 'm'), memo + 3 * 212 + 10, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = path(QString::fromLatin1(c.name).replace(' ', '_'));
        QFile::copy(file, name + ".odf");
        QFile::copy(path("full.odm"), name + ".odm");
        auto t = TODFFile::Create(name + ".odf", odfReadWrite);
        std::uint32_t accepted = 0;
        {
            const FileSizeLimit full { rlim_t(c.limit) };
            for (int i = 0; i < 10; ++i) {
                if (!t->AppendBlank())
                    break;
                t->SetFs(u"Word", "new");
                if (t->SaveToMemo(u"Meaning", c.memo, msText) != 0)
                    break;
                ++accepted;
            }
            EXPECT_NE(t->LastError().Code, TReadError::None);
            EXPECT_TRUE(t->LastError().Text.contains("room")) << t->LastError().Text.toStdString();
            EXPECT_EQ(accepted, c.accepted);
            // Still under the limit: whatever was accepted has had its room secured, so writing it
            // now must succeed.
            EXPECT_TRUE(t->Flush());
        }
        t.reset();
        auto r = TODFFile::Create(name + ".odf", odfReadOnly);
        // A record whose memo met the full disk is stored too, without that memo.
        EXPECT_GE(r->FullReccount(), 1 + accepted);
        EXPECT_LE(r->FullReccount(), 2 + accepted);
        for (std::uint32_t n = 2; n <= 1 + accepted; ++n) {
            r->Go(n);
            EXPECT_EQ(memoOf(*r), c.memo);
        }
    }
}

// A held-back write that fails after all (here the disk stops taking writes) is never dropped
// silently: Flush and every writing call answer false, naming it, until the caller clears it.
TEST_F(ODFFileWriteTest, AFailedHeldBackWriteKeepsItsErrorUntilCleared)
{
    const QString file = dictionaryTable("err.odf", { "a" });
    const QByteArray table = contents(file);
    const QByteArray memo = contents(path("err.odm"));
    auto t = TODFFile::Create(file, odfReadWrite);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t->AppendBlank());
        t->SetFs(u"Word", "new");
        ASSERT_EQ(t->SaveToMemo(u"Meaning", QByteArray("a memo of its own"), msText), 0);
    }
    // With false from every step, no write gets through. The three records are held back at this
    // point, so the failure comes with the next move and not from the calls that made them.
    FileStepHook = [](TFileStep) { return false; };
    t->Go(1); // writes the run, which fails
    FileStepHook = nullptr;
    // The lost records 2 to 4 leave the count again, and the error names them, since the calls
    // that added them had answered true.
    EXPECT_EQ(t->FullReccount(), 1u);
    EXPECT_TRUE(t->LastError().Text.contains("appended records 2 to 4")) << t->LastError().Text.toStdString();
    EXPECT_FALSE(t->Flush());
    EXPECT_FALSE(t->AppendBlank());
    EXPECT_EQ(t->SaveToMemo(u"Meaning", QByteArray("x"), msText), -1);
    EXPECT_FALSE(t->DeleteMemo(u"Meaning"));
    EXPECT_FALSE(t->InsertBlank());
    EXPECT_EQ(contents(file), table);
    EXPECT_EQ(contents(path("err.odm")), memo);

    // Clearing the error makes the table usable again but does not bring the lost records back:
    // the next append becomes record 2.
    t->ClearError();
    EXPECT_EQ(t->LastError().Code, TReadError::None);
    EXPECT_TRUE(t->Flush());
    ASSERT_TRUE(t->AppendBlank());
    t->SetFs(u"Word", "b");
    EXPECT_TRUE(t->Flush());
    t.reset();
    auto r = TODFFile::Create(file, odfReadOnly);
    EXPECT_EQ(words(*r), (QStringList { "a", "b" }));
}

// A record write that fails is reported and forgotten: the record reads again as the disk holds
// it, and neither a later write-back nor closing stores the change after all.
TEST_F(ODFFileWriteTest, AChangeWhoseRecordWriteFailsIsForgotten)
{
    const QString file = dictionaryTable("lost.odf", { "a", "b" });
    {
        // A third record without a memo: the first save of its memo ends with the record's write.
        auto t = TODFFile::Create(file, odfReadWrite);
        ASSERT_TRUE(t->AppendBlank());
        t->SetFs(u"Word", "c");
        ASSERT_TRUE(t->Flush());
    }
    const QByteArray table = contents(file);
    const QByteArray memo = contents(path("lost.odm"));
    const auto saveMemo = [](TODFFile& t) {
        t.SetFs(u"Word", "changed");
        return t.SaveToMemo(u"Meaning", QByteArray("a new meaning"), msText) == 0;
    };
    int memoSteps = 0;
    {
        auto t = TODFFile::Create(file, odfReadWrite);
        t->Go(3);
        // A trial run that lets every step pass and counts them. The hook is removed before the
        // table closes, so the count ends with the save itself, whose last step is the write of
        // the record.
        FileStepHook = [&](TFileStep) { ++memoSteps; return true; };
        ASSERT_TRUE(saveMemo(*t));
        FileStepHook = nullptr;
    }
    // The table must be filled in after the trial run, because the last case copies the value of
    // memoSteps.
    struct Case {
        const char* name;
        std::uint32_t record;
        std::function<bool(TODFFile&)> change;
        int failAt; // the step that fails; 0: every write
    } cases[] = {
        { "a field", 2, [](TODFFile& t) { t.SetFs(u"Word", "changed"); return t.Flush(); }, 0 },
        { "a removal", 2, [](TODFFile& t) { t.setDeleted(true); return t.Flush(); }, 0 },
        { "a field beside a new memo", 3, saveMemo, memoSteps },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are put back for each case, so a change stored by an earlier one cannot hide
        // in the comparison at the end.
        writeFile(file, table);
        writeFile(path("lost.odm"), memo);
        auto t = TODFFile::Create(file, odfReadWrite);
        t->Go(c.record);
        const QByteArray before = t->GetFs(u"Word");
        int step = 0;
        // With failAt 0 every step fails. Otherwise the steps are counted and just the one with
        // that number fails, so the memo is written and the record's own write is the one that
        // goes wrong.
        FileStepHook = [&](TFileStep) { return c.failAt != 0 && ++step != c.failAt; };
        EXPECT_FALSE(c.change(*t));
        FileStepHook = nullptr;
        EXPECT_TRUE(t->LastError().Text.contains(QStringLiteral("record %1").arg(c.record))) << t->LastError().Text.toStdString();
        EXPECT_EQ(t->GetFs(u"Word"), before);
        EXPECT_FALSE(t->Deleted());
        EXPECT_EQ(t->Header().hdfDeleteds, 0u);
        // Record 3 had no memo before the change and must have none after it, while record 2 must
        // still have its old one.
        EXPECT_TRUE(memoOf(*t).isNull() == (c.record == 3));
        // With the error cleared, Flush and the closing below have a free hand to write, and the
        // comparison shows that the forgotten change is not among what they store.
        t->ClearError();
        EXPECT_TRUE(t->Flush());
        t.reset();
        EXPECT_EQ(contents(file), table) << "closing stored a change reported as failed";
    }
}

TEST_F(ODFFileWriteTest, AppendsReachTheFileInRunsThatAlwaysAgreeWithTheHeader)
{
    const QString file = path("run.odf");
    auto t = TODFFile::CreateNew(file, dictionary());
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(t->AppendBlank());
        t->SetStringValue(u"Word", QString::number(i));
        ASSERT_EQ(t->SaveToMemo(u"Meaning", "meaning of " + QByteArray::number(i), msText), 0);
    }
    // Still held back, yet served to this table.
    EXPECT_EQ(contents(file).size(), 180);
    EXPECT_EQ(t->FileSize(), 180u + 5 * 55);
    t->Go(2);
    EXPECT_EQ(t->GetFs(u"Word"), "2");
    EXPECT_EQ(memoOf(*t), "meaning of 2");
    t->Go(5);

    // Another table of the program finds every record, and its memo writes are not locked out.
    auto other = TODFFile::Create(file, odfReadWrite);
    // The records were not in the file a moment ago, so opening a second table in the same program
    // has to bring out what the first one holds back.
    EXPECT_EQ(other->FullReccount(), 5u);
    expectOwnMemos(*other);
    other->Go(1);
    EXPECT_EQ(other->SaveToMemo(u"Meaning", QByteArray("meaning of 1"), msText), 0);
    ASSERT_TRUE(t->AppendBlank());
    t->SetStringValue(u"Word", "6");
    EXPECT_EQ(other->SaveToMemo(u"Meaning", QByteArray("meaning of 1"), msText), 0);
    // Its memo write had the run written first, and it counts the record that run brought.
    EXPECT_EQ(other->FullReccount(), 6u);
    ASSERT_TRUE(t->Flush());
    const QByteArray bytes = contents(file);
    // The count in the header and the length of the file agree on six records; the word of the
    // sixth is at 180 + 275 + 5 = 460.
    EXPECT_EQ(u32At(bytes, 16), 6u);
    EXPECT_EQ(bytes.size(), 180 + 6 * 55);
    EXPECT_EQ(bytes.mid(180 + 5 * 55 + 5, 1), "6");

    // Moving on to a record outside the run writes it.
    ASSERT_TRUE(t->AppendBlank());
    // Record 7 is itself in the held-back run, so going there writes nothing and the file stays at
    // six records.
    t->Go(7);
    EXPECT_EQ(contents(file).size(), 180 + 6 * 55);
    t->Go(1);
    EXPECT_EQ(contents(file).size(), 180 + 7 * 55);
}

TEST_F(ODFFileWriteTest, AProgramThatDiesLeavesATableThatAgreesWithItself)
{
    const QString file = path("died.odf");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto t = TODFFile::CreateNew(file, dictionary());
        for (int i = 1; i <= 3000; ++i) {
            t->AppendBlank();
            t->SetStringValue(u"Word", QString::number(i));
            t->SaveToMemo(u"Meaning", "meaning of " + QByteArray::number(i), msText);
        }
        // The run still held back is lost with the process, so fewer than 3000 records are
        // expected, though some must have been written on the way.
        _exit(0); // no destructor, no flush
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    auto t = TODFFile::Create(file, odfReadOnly);
    ASSERT_EQ(t->State(), 0);
    const std::uint32_t n = t->FullReccount();
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, 3000u);
    // The count in the header has to match the length of the file exactly: no record beyond the
    // count and none missing from it. The memos of the stored records must be there too.
    EXPECT_EQ(contents(file).size(), 180 + qsizetype(n) * 55);
    expectOwnMemos(*t);
}

// A full disk as the program meets it: a small tmpfs, where the test may mount one (in a mount
// namespace of its own, which goes with the child).
TEST_F(ODFFileWriteTest, AFullFileSystemIsMetByTheCallThatMeetsIt)
{
    const QString folder = path("small");
    ASSERT_TRUE(QDir().mkpath(folder));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The mounts are made private first, so that the tmpfs does not spread to the rest of the
        // system. Exit code 77 tells the parent that mounting is not possible here; the other
        // codes mark the step that failed.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            _exit(77);
        const QString file = folder + "/t.odf";
        auto t = TODFFile::CreateNew(file, dictionary());
        const QByteArray memo(1000, 'm');
        int accepted = 0;
        // A record with its memo takes more than 1000 bytes, so 64 KB are full long before 200.
        // Reaching 200 would mean that the limit was not met at all.
        for (; accepted < 200; ++accepted) {
            if (!t->AppendBlank())
                break;
            t->SetStringValue(u"Word", QString::number(accepted));
            if (t->SaveToMemo(u"Meaning", memo, msText) != 0)
                break;
        }
        if (accepted == 0 || accepted == 200 || t->LastError().Code == TReadError::None)
            _exit(2);
        if (!t->Flush())
            _exit(3);
        // Closing comes before the reopening, so the checks below read what the small file system
        // really stored.
        t.reset();
        auto r = TODFFile::Create(file, odfReadOnly);
        if (r->State() != 0 || r->FullReccount() < std::uint32_t(accepted))
            _exit(4);
        for (int n = 1; n <= accepted; ++n) {
            r->Go(std::uint32_t(n));
            std::uint32_t size = 0;
            // The words are numbered from 0, so record n holds n - 1.
            if (r->GetFs(u"Word") != QByteArray::number(n - 1) || r->ReadFromMemo(u"Meaning", size) != memo)
                _exit(5);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Where mounting is not permitted the test counts as skipped, not as failed.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
