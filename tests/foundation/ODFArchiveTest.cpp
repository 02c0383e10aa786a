// Packed read-only tables: the bytes CreateArchive writes, opening and reading them back, the
// refusals of a read-only table and damaged files.
#include "foundation/ODFFile.h"

#include "ODFFileTestSupport.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFilter.h"

#include <QBuffer>

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>

namespace {

// The length a memo read gave, or nothing when it failed.
std::optional<std::uint32_t> lengthOf(const Result<std::uint32_t>& read)
{
    // Turns a failed read into std::nullopt, which keeps it apart from a memo of length 0.
    return read ? std::optional<std::uint32_t>(*read) : std::nullopt;
}

class ODFArchiveTest : public ODFFileTestBase {
protected:
    // Packs source into name and opens the result read-only.
    std::unique_ptr<TODFFile> pack(TODFFile& source, const QString& name)
    {
        // A failed expectation here is reported but does not stop the function, so the caller
        // still gets a table to work with.
        EXPECT_TRUE(source.CreateArchive(path(name)));
        auto packed = TODFFile::Create(path(name), odfReadOnly);
        EXPECT_EQ(packed->State(), 0);
        return packed;
    }

    // ID (word) and Content (memo), one record whose memo holds 100 bytes.
    QString idContentTable()
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftWord, u"ID", 0, 0);
        s->Add(ftMemo, u"Content", 0, 0);
        s->UpdatePosition();
        auto t = TODFFile::CreateNew(path("ic.odf"), std::move(s));
        EXPECT_TRUE(t->AppendBlank());
        t->SetFw(u"ID", 7);
        // There is no Flush: t is destroyed on return, and the tests open the table anew by its
        // name, so closing it must bring the record and its memo to the files.
        EXPECT_EQ(t->SaveToMemo(u"Content", hundredBytes(), msData), 0);
        return path("ic.odf");
    }

    static QByteArray hundredBytes()
    {
        // 7 is odd, so these 100 bytes all differ (1, 8, 15 and so on), and data taken from a
        // wrong offset cannot match.
        QByteArray b(100, '\0');
        for (int i = 0; i < b.size(); ++i)
            b[i] = char(i * 7 + 1);
        return b;
    }
};

} // namespace

TEST_F(ODFArchiveTest, IdAndContentPackToTheDocumentedLayout)
{
    auto source = TODFFile::Create(idContentTable(), odfReadOnly);
    ASSERT_EQ(source->State(), 0);
    // A target that cannot be created gives false, and the same source must still pack afterwards.
    EXPECT_FALSE(source->CreateArchive(path("no/such/folder/ic.oda")));
    ASSERT_TRUE(source->CreateArchive(path("ic.oda")));
    const QByteArray b = contents(path("ic.oda"));
    // 209 bytes come before the first record, which then takes 2 for the ID, 4 for the memo's
    // size, 1 for its style and 100 for its data.
    ASSERT_EQ(b.size(), 209 + 2 + 4 + 1 + 100);

    EXPECT_EQ(u32At(b, 0), ODFVersion3);
    EXPECT_EQ(u16At(b, 8), 126);
    EXPECT_EQ(u16At(b, 14), 1);     // style
    EXPECT_EQ(u32At(b, 16), 1u);    // records
    EXPECT_EQ(u16At(b, 20), 162);   // 126 + 2 x 18
    // The size of the unpacked record: 1 flag byte, 2 for the word and 10 for the memo reference.
    // It is not the space the record takes in this file.
    EXPECT_EQ(u16At(b, 22), 1 + 2 + 10);
    EXPECT_EQ(quint8(b[24]), 0xFF);
    EXPECT_EQ(b.mid(126, 36), contents(path("ic.odf")).mid(126, 36)); // descriptors as they were
    EXPECT_EQ(quint8(b[162]), 0);   // not indexed
    // A block of 43 bytes follows the descriptors at 162, so the table of record positions starts
    // at 205. With 4 bytes for its single record, the records start at 209.
    EXPECT_EQ(u32At(b, 162 + 19), 205u);
    EXPECT_EQ(u32At(b, 162 + 23), 209u);
    // With 2 here, a stored memo size includes 12 bytes on top of the data, hence 112 for 100
    // bytes at 211. With 1 it is the data alone, as a later test shows.
    EXPECT_EQ(u32At(b, 162 + 27), 2u);
    EXPECT_EQ(b.mid(162 + 31, 12), QByteArray(12, '\0'));
    EXPECT_EQ(u32At(b, 205), 209u);
    EXPECT_EQ(u16At(b, 209), 7);
    EXPECT_EQ(u32At(b, 211), 112u);
    EXPECT_EQ(quint8(b[215]), msData);
    EXPECT_EQ(b.mid(216), hundredBytes());

    // No memo file is needed: the one beside it is the source's.
    source.reset();
    // The source is closed before its memo file is removed, so that the packed table can have
    // nothing but its own file to read from.
    ASSERT_TRUE(QFile::remove(path("ic.odm")));
    auto t = TODFFile::Create(path("ic.oda"), odfReadOnly);
    ASSERT_EQ(t->State(), 0);
    EXPECT_TRUE(t->Archived());
    EXPECT_TRUE(t->ReadOnly());
    EXPECT_EQ(t->Reccount(), 1u);
    EXPECT_EQ(t->RecNo(), 1u);
    EXPECT_EQ(t->GetFw(u"ID"), 7);
    // The reference is made up while unpacking: its position, 216, is where the data lies in the
    // packed file, straight after the style byte at 215.
    EXPECT_EQ(t->GetFm(u"Content"), (TMemoField { msData, 0, 216, 112 }));
    std::uint32_t size = 0;
    EXPECT_EQ(t->ReadFromMemo(u"Content", size), hundredBytes());
    EXPECT_EQ(size, 100u);
    EXPECT_TRUE(t->IsMemoContiguous(u"Content"));
    EXPECT_EQ(t->MemoPositionInFile(u"Content"), 216);
    QString inPlaceFile;
    qint64 inPlaceAt = 0;
    std::uint32_t inPlaceLength = 0;
    // The three results name the file, the offset and the length, so a caller can read the memo's
    // bytes without the table; the next expectation does just that.
    ASSERT_TRUE(t->MemoInPlace(u"Content", inPlaceFile, inPlaceAt, inPlaceLength));
    EXPECT_EQ(inPlaceFile, path("ic.oda"));
    EXPECT_EQ(contents(inPlaceFile).mid(inPlaceAt, inPlaceLength), hundredBytes());
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    EXPECT_EQ(lengthOf(t->ReadMemoToStream(&stream, u"Content")), 100u);
    EXPECT_EQ(stream.data(), hundredBytes());
    EXPECT_EQ(lengthOf(t->ReadMemoToFile(path("content.bin"), u"Content")), 100u);
    EXPECT_EQ(contents(path("content.bin")), hundredBytes());
    // Reading must not bring back a memo file beside the packed table.
    EXPECT_FALSE(QFile::exists(path("ic.odm")));
    EXPECT_FALSE(t->Indexing());
    EXPECT_TRUE(t->IndexFieldname().isEmpty());
    EXPECT_EQ(t->GetIndexFieldType(), -1);
}

TEST_F(ODFArchiveTest, TextsTakeOnlyTheirBytesAndEmptyMemosFourZeroBytes)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Word", 40, 0);
    s->Add(ftUnicode, u"Viet", 20, 0);
    s->Add(ftMemo, u"Meaning", 0, 0);
    s->UpdatePosition();
    auto t = TODFFile::CreateNew(path("w.odf"), std::move(s));
    ASSERT_TRUE(t->AppendBlank());
    t->SetFs(u"Word", "hello");
    t->SetFu(u"Viet", u"Việt");
    ASSERT_TRUE(t->Flush());

    ASSERT_TRUE(t->CreateArchive(path("w.oda")));
    const QByteArray b = contents(path("w.oda"));
    // The block starts at 126 + 3 x 18 = 180 and the positions table 43 bytes later, at 223; its
    // only entry tells where the record begins.
    const int record = int(u32At(b, 126 + 3 * 18 + 43));
    // Text is stored as a 2-byte length and its characters: 2 + 5 for the first field and 2 + 2 x
    // 4 for the second. The empty memo takes 4 bytes and has no style byte, 21 in all.
    EXPECT_EQ(b.size(), record + (2 + 5) + (2 + 2 * 4) + 4);
    EXPECT_EQ(b.mid(record, 7), QByteArray("\x05\0hello", 7));
    // The length of a Unicode field counts characters of 2 bytes, so it is 4 and not 8.
    EXPECT_EQ(u16At(b, record + 7), 4);
    EXPECT_EQ(u32At(b, record + 17), 0u);

    auto p = TODFFile::Create(path("w.oda"), odfReadOnly);
    ASSERT_EQ(p->State(), 0);
    EXPECT_EQ(p->GetFs(u"Word"), "hello");
    EXPECT_EQ(p->GetFu(u"Viet"), u"Việt");
    EXPECT_EQ(p->GetFm(u"Meaning"), TMemoField {});
    // Starts at 99, so that the read must set it to 0 itself.
    std::uint32_t size = 99;
    EXPECT_TRUE(p->ReadFromMemo(u"Meaning", size).isNull());
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(p->IsMemoContiguous(u"Meaning"));
    EXPECT_EQ(p->MemoPositionInFile(u"Meaning"), -1);
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // An empty memo copies successfully with length 0; std::nullopt would mean a failure.
    EXPECT_EQ(lengthOf(p->ReadMemoToStream(&stream, u"Meaning")), 0u);
    // The unpacked record is as the source's, the deleted flag aside.
    std::uint32_t sourceSize = 0, packedSize = 0;
    const std::uint8_t* a = t->GetRowBuffer(sourceSize);
    const std::uint8_t* c = p->GetRowBuffer(packedSize);
    ASSERT_EQ(sourceSize, packedSize);
    // Comparing the raw records also covers the bytes behind the short texts, which the getters
    // would not show.
    EXPECT_TRUE(std::equal(a, a + sourceSize, c));
}

TEST_F(ODFArchiveTest, EveryFieldTypeRoundTripsAndLeftOutFieldsStayZero)
{
    auto t = TODFFile::CreateNew(path("all.odf"), everyType());
    ASSERT_EQ(t->State(), 0);
    // Values change with r, so that a record read from a wrong position cannot pass. The first
    // text fills its field, and the third record gets no memo at all.
    for (int r = 0; r < 3; ++r) {
        ASSERT_TRUE(t->AppendBlank());
        t->SetFs(u"S", r == 0 ? QByteArray("full width") : QByteArray("s") + QByteArray::number(r));
        t->SetFc(u"C", std::uint8_t('a' + r));
        t->SetFb(u"B", std::uint8_t(250 + r));
        t->SetFw(u"W", std::uint16_t(60000 + r));
        t->SetFi(u"I", std::int16_t(-300 - r));
        t->SetFl(u"L", -100000 * (r + 1));
        ASSERT_TRUE(t->SetFr(u"R", 2.5 * (r + 1)));
        t->SetFlog(u"G", r != 1);
        t->SetFd(u"D", TODFDate { std::uint16_t(2020 + r), 3, 5 });
        if (r != 2) {
            ASSERT_EQ(t->SaveToMemo(u"M", QByteArray(r == 0 ? 3 : 5000, char('x' + r)), std::uint8_t(msText + r)), 0);
        }
        t->SetFe(u"E", -0.125 * (r + 1));
        t->SetFu(u"U", r == 0 ? u"đúng mười chín chữ." : u"ừ");
    }
    // No Flush: the records and memos still held back go into the packed table too.

    struct Seen { std::int32_t n; std::int32_t max; };
    std::vector<Seen> calls;
    // The callback runs once for each record, with the record's number and the total, and ends at
    // 3 of 3.
    ASSERT_TRUE(t->CreateArchive(path("all.oda"), [&](std::int32_t n, std::int32_t max) { calls.push_back({ n, max }); }));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].n, 3);
    EXPECT_EQ(calls[2].max, 3);

    auto p = TODFFile::Create(path("all.oda"), odfReadOnly);
    ASSERT_EQ(p->State(), 0);
    ASSERT_EQ(p->FieldCount(), 12);
    for (std::uint32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        t->Go(n);
        p->Go(n);
        // Both tables stand on the same record here, so each field is compared through its text
        // form whatever its type; the date, the memo's data and its style are then compared
        // directly.
        for (int i = 0; i < 12; ++i) {
            const QString name = t->FieldNames(i);
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(p->FieldNames(i), name);
            EXPECT_EQ(p->GetStringValue(name), t->GetStringValue(name));
        }
        EXPECT_EQ(p->GetFd(u"D").Packed(), t->GetFd(u"D").Packed());
        EXPECT_EQ(memoOf(*p, u"M"), memoOf(*t, u"M"));
        EXPECT_EQ(p->GetFm(u"M").mfStyle, t->GetFm(u"M").mfStyle);
    }

    // Fields marked unused are left out, and the others keep their place in the record.
    t->setFieldEnabled(u"S", false);
    t->setFieldEnabled(u"M", false);
    auto q = pack(*t, "some.oda");
    ASSERT_EQ(q->FieldCount(), 10);
    EXPECT_FALSE(q->FieldExists(u"S"));
    // Each descriptor takes 18 bytes, so leaving two out moves the records' block forward, to 126
    // + 10 x 18 = 306.
    EXPECT_EQ(q->Header().hdfOffset, 126 + 10 * 18);
    // The record size stays that of the source, because the fields that remain keep their old
    // offsets in it.
    EXPECT_EQ(q->Header().hdfRecSize, t->Header().hdfRecSize);
    EXPECT_EQ(q->Header().hdfHasMemo, 0);
    q->Go(2);
    EXPECT_EQ(q->GetFw(u"W"), 60001);
    EXPECT_EQ(q->GetFu(u"U"), u"ừ");
    std::uint32_t size = 0;
    const std::uint8_t* buffer = q->GetRowBuffer(size);
    // The first 11 bytes are the deleted flag and the 10 bytes of S. They stay in the unpacked
    // record as zeros although S has no descriptor.
    EXPECT_TRUE(std::all_of(buffer, buffer + 11, [](std::uint8_t b) { return b == 0; })); // flag and S
}

TEST_F(ODFArchiveTest, DeletedRecordsArePackedAsLiveOnes)
{
    auto t = TODFFile::Create(dictionaryTable("d.odf", { "a", "b", "c" }), odfReadWrite);
    t->Go(2);
    t->setDeleted(true);
    auto p = pack(*t, "d.oda");
    // The header carries over the source's count of deleted records, while the record itself comes
    // back with flag byte 0.
    EXPECT_EQ(p->Header().hdfDeleteds, 1u);
    EXPECT_EQ(p->Reccount(), 3u);
    p->Go(2);
    EXPECT_EQ(p->GetStringValue(u"Word"), "b");
    EXPECT_FALSE(p->Deleted());
    std::uint32_t size = 0;
    EXPECT_EQ(p->GetRowBuffer(size)[0], 0);
    EXPECT_EQ(memoOf(*p), "meaning of b");
}

TEST_F(ODFArchiveTest, PackingThroughAnIndexWritesKeyOrderAndNamesTheKey)
{
    auto t = TODFFile::Create(dictionaryTable("i.odf", { "pear", "apple", "fig", "banana" }), odfReadWrite);
    ASSERT_EQ(t->IndexOn(u"Word", path("i.idx"), idxo_CaseSensitive), 0);
    auto p = pack(*t, "i.oda");
    const QByteArray b = contents(path("i.oda"));
    // With three fields the block starts at 126 + 3 x 18 = 180. It opens with the indexed flag and
    // a 16-byte key name padded with zeros.
    EXPECT_EQ(quint8(b[180]), 1);
    EXPECT_EQ(b.mid(181, 16), QByteArray("Word\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(quint8(b[197]), 1); // case-sensitive
    EXPECT_EQ(quint8(b[198]), 0);
    // No index file was attached to p: the packed table answers from the key named in its own
    // block.
    EXPECT_TRUE(p->Indexing());
    EXPECT_EQ(p->ArchiveHeader().hdaIndexCaseSensitive, 1);
    EXPECT_EQ(p->IndexFieldname(), "Word");
    EXPECT_EQ(p->GetIndexFieldType(), ftString);
    QStringList words;
    for (std::uint32_t n = 1; n <= p->Reccount(); ++n) {
        p->Go(n);
        words << p->GetStringValue(u"Word");
        // The memo must have moved along with its word when the records were put in key order.
        EXPECT_EQ(memoOf(*p), ("meaning of " + words.back()).toUtf8());
    }
    EXPECT_EQ(words, QStringList({ "apple", "banana", "fig", "pear" }));

    // An index attached to the packed table names its own key and orders the records.
    auto indexed = TODFFile::Create(path("i.oda"), odfReadOnly);
    ASSERT_EQ(indexed->IndexOn(u"Meaning", path("m.idx"), 0), 0);
    EXPECT_EQ(indexed->IndexFieldname(), "Meaning");
    EXPECT_EQ(indexed->GetIndexFieldType(), ftMemo);
}

TEST_F(ODFArchiveTest, PositionsThatTheOrderLeavesEmptyHoldBlankRecords)
{
    auto t = TODFFile::Create(dictionaryTable("f.odf", { "a", "b", "c" }), odfReadOnly);
    auto filter = TODFFilter::CreateMemory();
    filter->Write(3);
    // The filter holds record 3 alone and is finished before it is handed over; the table owns it
    // from then on.
    filter->Finish();
    t->SetFilterTo(std::move(filter));
    auto p = pack(*t, "f.oda");
    // The packed table has as many records as the source. Record 3 comes first because the filter
    // yields it first, and the position after it is a blank record.
    ASSERT_EQ(p->Reccount(), 3u);
    EXPECT_EQ(p->GetStringValue(u"Word"), "c");
    p->Go(2);
    EXPECT_EQ(p->GetStringValue(u"Word"), "");
    EXPECT_EQ(p->GetFm(u"Meaning"), TMemoField {});
}

TEST_F(ODFArchiveTest, APackedTableRefusesEveryWrite)
{
    auto source = TODFFile::Create(dictionaryTable("r.odf", { "a", "b" }), odfReadOnly);
    ASSERT_TRUE(source->CreateArchive(path("r.oda")));
    // The whole file is kept, so that the last comparison catches a changed byte anywhere,
    // including one written when the table closes.
    const QByteArray before = contents(path("r.oda"));
    {
        // Asking for writing still opens it read-only.
        auto p = TODFFile::Create(path("r.oda"), odfReadWrite);
        ASSERT_EQ(p->State(), 0);
        EXPECT_TRUE(p->ReadOnly());
        EXPECT_FALSE(p->AppendBlank());
        EXPECT_FALSE(p->InsertBlank());
        p->setDeleted(true);
        EXPECT_FALSE(p->Deleted());
        EXPECT_EQ(p->SaveToMemo(u"Meaning", QByteArray("new"), msText), -1);
        EXPECT_FALSE(p->DeleteMemo(u"Meaning"));
        p->Remove();
        EXPECT_FALSE(p->CreateArchive(path("again.oda")));
        EXPECT_FALSE(QFile::exists(path("again.oda")));
        // The buffer may change, but nothing reaches the file.
        p->SetStringValue(u"Word", "changed");
        p->setVersion(5);
        // Moving away and back unpacks the record again, which drops the change made in the
        // buffer.
        p->Go(2);
        p->Go(1);
        EXPECT_EQ(p->GetStringValue(u"Word"), "a");
        // Flush succeeds because there is nothing to write; it is not one of the refused calls.
        EXPECT_TRUE(p->Flush());
        EXPECT_EQ(p->Reccount(), 2u);
    }
    EXPECT_EQ(contents(path("r.oda")), before);
}

TEST_F(ODFArchiveTest, ReadingInAnyOrderGivesTheSameRecords)
{
    // Memos large and small, so that records cross the read-ahead window and skip past it.
    auto t = TODFFile::CreateNew(path("big.odf"), dictionary());
    std::vector<int> sizes;
    for (int n = 1; n <= 600; ++n) {
        ASSERT_TRUE(t->AppendBlank());
        t->SetFs(u"Word", "w" + QByteArray::number(n));
        // Every 97th record has a memo of more than 300 KiB, and the others stay below 900 bytes.
        const int size = n % 97 == 0 ? 300 * 1024 + n : (n * 37) % 900;
        sizes.push_back(size);
        ASSERT_EQ(t->SaveToMemo(u"Meaning", QByteArray(size, char(n)), msData), 0);
    }
    ASSERT_TRUE(t->Flush());
    auto p = pack(*t, "big.oda");
    // Goes to a record and compares its word and memo with what was stored. Records count from 1
    // and sizes from 0, hence n - 1. A failed ASSERT leaves just this lambda, so the loops below
    // go on to the next record.
    const auto check = [&](std::uint32_t n) {
        SCOPED_TRACE(n);
        p->Go(n);
        ASSERT_EQ(p->GetFs(u"Word"), "w" + QByteArray::number(n));
        const QByteArray memo = memoOf(*p);
        ASSERT_EQ(memo.size(), sizes[n - 1]);
        EXPECT_EQ(memo, QByteArray(sizes[n - 1], char(n)));
    };
    for (std::uint32_t n = 1; n <= 600; ++n)
        check(n);
    // Walking backwards asks for data in front of what was read last, which the forward pass never
    // does.
    for (std::uint32_t n = 600; n >= 1; --n)
        check(n);
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i)
        check(1 + rng() % 600);
}

TEST_F(ODFArchiveTest, AnOlderPackedTableCountsOnlyTheDataInTheMemoSize)
{
    auto source = TODFFile::Create(idContentTable(), odfReadOnly);
    ASSERT_TRUE(source->CreateArchive(path("v1.oda")));
    QByteArray b = contents(path("v1.oda"));
    // Makes the file an older one by patching two values: the 2 that marks sizes with the extra 12
    // bytes becomes 1, and the stored size becomes the bare 100. If the reader still took 12 off,
    // it would return 88 bytes.
    patchU32(b, 162 + 27, 1);
    patchU32(b, 211, 100);
    writeFile(path("v1.oda"), b);
    auto t = TODFFile::Create(path("v1.oda"), odfReadOnly);
    ASSERT_EQ(t->State(), 0);
    EXPECT_EQ(t->GetFm(u"Content"), (TMemoField { msData, 0, 216, 100 }));
    EXPECT_EQ(memoOf(*t, u"Content"), hundredBytes());
}

TEST_F(ODFArchiveTest, DamagedPackedTablesFailCleanly)
{
    auto source = TODFFile::Create(dictionaryTable("g.odf", { "alpha", "beta" }), odfReadOnly);
    ASSERT_TRUE(source->CreateArchive(path("g.oda")));
    const QByteArray good = contents(path("g.oda"));
    // 3 descriptors: the block at 180, the positions at 223, the records from 231.
    ASSERT_EQ(u32At(good, 223), 231u);
    // 0: refused at opening; else the record that reads as zeros while the other reads whole.
    struct Case { const char* name; std::function<void(QByteArray&)> damage; std::uint32_t damagedRecord; };
    // The first six damages hit what every record depends on, so the table is refused at opening:
    // 0x10000000 records, for example, would need a positions table of 1 GiB, and one placed at
    // 200 would lie inside the block that ends at 223. The others stay within one record. Its
    // first field takes 4 bytes, so the length of "alpha" is at 235 and the memo's size at 235 + 2
    // + 5 = 242.
    const Case cases[] = {
        { "index block cut short", [](QByteArray& b) { b.truncate(200); }, 0 },
        { "positions table past the end", [](QByteArray& b) { patchU32(b, 16, 0x10000000); }, 0 },
        { "positions table over the block", [](QByteArray& b) { patchU32(b, 180 + 19, 200); }, 0 },
        { "first record past the end", [](QByteArray& b) { patchU32(b, 180 + 23, 0x7FFFFFFF); }, 0 },
        { "record position past the end", [](QByteArray& b) { patchU32(b, 227, 0x00FFFFFF); }, 0 },
        { "record positions descend", [](QByteArray& b) { patchU32(b, 223, 240); patchU32(b, 227, 235); }, 0 },
        { "text longer than its slot", [](QByteArray& b) { patchU16(b, 231 + 4, 60000); }, 1 },
        { "memo data past its slot", [](QByteArray& b) { patchU32(b, 231 + 4 + 2 + 5, 0xFFFFFF00); }, 1 },
        { "memo size below its header", [](QByteArray& b) { patchU32(b, 231 + 4 + 2 + 5, 5); }, 1 },
        { "file cut inside the last record", [](QByteArray& b) { b.chop(3); }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = good;
        c.damage(damaged);
        writeFile(path("bad.oda"), damaged);
        auto t = TODFFile::Create(path("bad.oda"), odfReadOnly);
        if (c.damagedRecord == 0) {
            // A refused table is still an object that can be asked: it reports state -1, no
            // records and no fields.
            EXPECT_EQ(t->State(), -1);
            EXPECT_EQ(t->Reccount(), 0u);
            EXPECT_EQ(t->FieldCount(), 0);
            continue;
        }
        ASSERT_EQ(t->State(), 0);
        t->Go(c.damagedRecord);
        // The whole record reads as empty, not just its damaged field: the word is gone even where
        // the memo's size was the value that was changed.
        EXPECT_EQ(t->GetFs(u"Word"), "");
        EXPECT_EQ(t->GetFm(u"Meaning"), TMemoField {});
        EXPECT_TRUE(memoOf(*t).isNull());
        // The records are 1 and 2, so 3 minus the damaged one is the other, which must read as if
        // nothing had happened.
        t->Go(3 - c.damagedRecord);
        EXPECT_EQ(t->GetFs(u"Word"), c.damagedRecord == 1 ? "beta" : "alpha");
    }
}

TEST_F(ODFArchiveTest, AChangedMemoReferenceReadsNothingOutsideTheFile)
{
    auto source = TODFFile::Create(idContentTable(), odfReadOnly);
    auto p = pack(*source, "ic.oda");
    const struct { const char* name; TMemoField m; } cases[] = {
        { "size past the end", { msData, 0, 216, 0xFFFFFFF0 } },
        { "position past the end", { msData, 0, 0xFFFFFF00, 112 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetFm changes the reference in the record buffer, which a read-only table allows. In 32
        // bits, 216 + 0xFFFFFFF0 would wrap to 200 and look like a place inside the file, so a
        // check of the end must not wrap.
        p->SetFm(u"Content", c.m);
        std::uint32_t size = 9;
        EXPECT_TRUE(p->ReadFromMemo(u"Content", size).isNull());
        EXPECT_EQ(size, 0u);
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        // A reference outside the file is a failure, unlike the empty memo, whose length is 0;
        // nothing may have been sent to the stream.
        EXPECT_EQ(lengthOf(p->ReadMemoToStream(&stream, u"Content")), std::nullopt);
        EXPECT_TRUE(stream.data().isEmpty());
    }
}

TEST_F(ODFArchiveTest, FieldTypesThisSystemDoesNotKnowAreReadWithTheirWidthButNeverPacked)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftLongInt, u"L", 0, 0);
    TODFField odd;
    odd.ofName = { 'X' };
    odd.ofType = 12;
    odd.ofLength = 3;
    // The field is added as a ready-made item, which lets the test choose a type code and a width
    // of its own.
    ASSERT_TRUE(s->AddItem(std::make_unique<TStructItem>(TFieldInfo { odd, nullptr, true })));
    s->UpdatePosition();
    auto t = TODFFile::CreateNew(path("odd.odf"), std::move(s));
    ASSERT_TRUE(t->AppendBlank());
    t->SetFl(u"L", 0x01020304);
    // One enabled field of such a type is enough to refuse the whole packing, and no partly
    // written file may stay behind.
    EXPECT_FALSE(t->CreateArchive(path("odd.oda")));
    EXPECT_FALSE(QFile::exists(path("odd.oda")));

    // Left out, the table packs; a packed field whose code is patched to 12 still takes its 4 bytes.
    t->setFieldEnabled(u"X", false);
    ASSERT_TRUE(t->CreateArchive(path("odd.oda")));
    QByteArray b = contents(path("odd.oda"));
    // The type code is the byte at offset 11 of a field's 18-byte descriptor; this is the first
    // field, L.
    b[126 + 11] = 12;
    writeFile(path("odd.oda"), b);
    auto p = TODFFile::Create(path("odd.oda"), odfReadOnly);
    ASSERT_EQ(p->State(), 0);
    EXPECT_EQ(p->Fields(0)->FieldType(), 12);
    std::uint32_t size = 0;
    // The record is 8 bytes long: the flag, 4 for L and 3 for the place X had. L therefore starts
    // at byte 1, and its value must have come through although its type is not known.
    EXPECT_EQ(u32At(QByteArray(reinterpret_cast<const char*>(p->GetRowBuffer(size)), 8), 1), 0x01020304u);
}

// A packed table in key order seeks as the ordinary table it was packed from does through its
// index, whatever its keys' lengths (the table keeps short keys apart from long ones), with the
// table's own comparison and with a comparison event, with or without plain bytes.
TEST_F(ODFArchiveTest, SeeksFindWhatTheIndexedSourceFinds)
{
    QStringList words;
    // The lengths are chosen around 16 and up to 40. Each gives a run of one letter and the same
    // run with its last letter replaced by b, so many words differ only at the end.
    for (int length : { 1, 2, 14, 15, 16, 17, 39, 40 })
        for (char c : { 'a', 'm', 'z' })
            words << QString(length, QChar(c)) << QString(length - 1, QChar(c)) + "b";
    // For length 1 the second form is just "b", once for each of the three letters.
    words.removeDuplicates();
    auto source = TODFFile::Create(dictionaryTable("k.odf", words), odfReadWrite);
    ASSERT_EQ(source->IndexOn(u"Word", path("k.idx"), 0), 0);
    auto packed = pack(*source, "k.oda");
    QStringList keys = words;
    // Adds keys in other letter case, keys just beside a word, and two that fall before and after
    // all the words, "0" and "~".
    keys << "A" << "MMMMMMMMMMMMMMM" << "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz" << "mmmmmmmmmmmmmmmmc" << "0" << "~";
    const TStrCompEvent insensitive = [](TODFFile&, const QString& a, const QString& b, int& r) {
        r = QString::compare(a, b, Qt::CaseInsensitive);
    };
    // Letters, digits and the tilde: the event's order for them is the byte order of capitals.
    static const TPlainKeyBytes plain = [] {
        // The table is indexed by byte value and starts out all false, so the zero byte and
        // everything from 0x80 up stay with the event.
        TPlainKeyBytes p {};
        for (int c = 1; c < 0x80; ++c)
            p[std::size_t(c)] = std::isalnum(c) || c == '~';
        return p;
    }();
    const struct {
        const char* name;
        bool event;
        const TPlainKeyBytes* plain;
    } modes[] = { { "own comparison", false, nullptr }, { "event", true, nullptr }, { "event with plain bytes", true, &plain } };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        source->OnStrComp = mode.event ? insensitive : TStrCompEvent();
        packed->OnStrComp = source->OnStrComp;
        // The table receives a pointer, not a copy, which is why plain is static and outlives it.
        packed->StrCompPlainBytes = mode.plain;
        for (const QString& k : keys) {
            SCOPED_TRACE(k.toStdString());
            const QByteArray key = k.toLatin1();
            // The words were stored by length, so "aa" is the fifth record of the source but
            // second in key order. The two results can agree only because the indexed table also
            // counts positions in key order.
            EXPECT_EQ(packed->Seek(key), source->Seek(key));
            EXPECT_EQ(packed->GetStringValue(u"Word"), source->GetStringValue(u"Word"));
            // A near seek also has an answer for keys that are not there, so the cursor must come
            // to rest on the same record in both tables.
            EXPECT_EQ(packed->SeekNear(key), source->SeekNear(key));
            EXPECT_EQ(packed->RecNo(), source->RecNo());
        }
    }
}

// A comparison event that reads "-" as a space and "\xE9" as E, and the bytes it leaves in the
// plain order: the seeks compare those themselves and must find what the event alone finds,
// whether the bytes that only the event can judge come inside a key slot's first bytes, after
// them, or at the end of a key that is a prefix of another.
TEST_F(ODFArchiveTest, SeeksThatComparePlainBytesThemselvesFindWhatTheEventFinds)
{
    const QStringList words = { "a", "ab-cd", "abc", "abcdefg-ijklmnopqrst", "abcdefghijklmn", "abcdefghijklmno",
        "abcdefghijklmnop", "abcdefghijklmnopq-r", "abcdefghijklmnopqs", "abcdefghijklmnoz",
        "abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "abd", "caf", "caf\u00E9", "cag", "zz" };
    auto source = TODFFile::Create(dictionaryTable("p.odf", words), odfReadWrite);
    ASSERT_EQ(source->IndexOn(u"Word", path("p.idx"), 0), 0);
    auto packed = pack(*source, "p.oda");
    // Maps both sides before comparing, so that "AB CD" finds "ab-cd".
    const auto unify = [](char16_t c) { return c == u'-' ? u' ' : c == u'\u00E9' ? u'E' : FoldAscii(c); };
    const TStrCompEvent event = [&](TODFFile&, const QString& a, const QString& b, int& r) {
        for (qsizetype i = 0;; ++i) {
            if (i == a.size() || i == b.size()) {
                // At the end of either text, the longer one is the greater: "ab" against "abc"
                // gives 0 - 1 = -1, and texts that end together give 0.
                r = int(a.size() > i) - int(b.size() > i);
                return;
            }
            if ((r = int(unify(a[i].unicode())) - int(unify(b[i].unicode()))) != 0)
                return;
        }
    };
    static const TPlainKeyBytes plain = [] {
        TPlainKeyBytes p {};
        // The hyphen is left out because its byte is not what the event compares. The byte 0xE9 is
        // not marked either, as the loop stops below 0x80.
        for (int c = 1; c < 0x80; ++c)
            p[std::size_t(c)] = c != '-';
        return p;
    }();
    QStringList keys = words;
    keys << "AB CD" << "cafe" << "CAFE" << "abcdefghijklmnopq r" << "abcdefg ijklmnopqrst" << "ABCDEFGHIJKLMNOP"
         << "abcdefghijklmnopqr" << "abcdefghijklmnopq" << "ab" << "b" << "zzz" << "abcdefghijklmnopqrstuvwxyzabcdefghijklm";
    // The ordinary table with its index goes through the same checks as the packed one, since both
    // take the event and the plain bytes.
    for (TODFFile* t : { source.get(), packed.get() }) {
        SCOPED_TRACE(t == packed.get() ? "packed" : "indexed");
        t->OnStrComp = event;
        for (const QString& k : keys) {
            SCOPED_TRACE(k.toStdString());
            const QByteArray key = k.toLatin1();
            // The first record that the event finds equal, in the table's order.
            std::uint32_t first = 0;
            // A plain scan from the first record gives the expected answer without relying on any
            // search; first stays 0 when no record matches, which is also what Seek returns then.
            for (std::uint32_t n = 1; n <= t->Reccount() && first == 0; ++n) {
                t->Go(n);
                int r = 1;
                event(*t, QString::fromLatin1(t->GetFs(u"Word")), k, r);
                first = r == 0 ? n : 0;
            }
            // The cast gives both list elements the same type; with a bare nullptr the type of the
            // list could not be deduced.
            for (const TPlainKeyBytes* bytes : { &plain, static_cast<const TPlainKeyBytes*>(nullptr) }) {
                t->StrCompPlainBytes = bytes;
                EXPECT_EQ(t->Seek(key), first) << (bytes ? "plain bytes" : "event only");
                if (first != 0)
                    EXPECT_EQ(t->RecNo(), first);
            }
        }
    }
}

// A dictionary whose search tree spans many cache lines: its first and last words, words between
// two and outside all of them, with and without a comparison event, the cursor on what was found.
TEST_F(ODFArchiveTest, APackedDictionaryFindsItsFirstLastAndOnlyItsOwnWords)
{
    QStringList words;
    // Record n is the word with the number 2(n - 1), so odd numbers fall between two records.
    // Every seventh word, from word006 on, gets a tail that makes it longer than the rest.
    for (int i = 0; i < 40; ++i)
        words << QStringLiteral("word%1").arg(i * 2, 3, 10, QChar(u'0')) + (i % 7 == 3 ? QStringLiteral("-longer-than-a-slot") : QString());
    auto source = TODFFile::Create(dictionaryTable("d.odf", words), odfReadWrite);
    ASSERT_EQ(source->IndexOn(u"Word", path("d.idx"), 0), 0);
    auto packed = pack(*source, "d.oda");
    ASSERT_TRUE(packed->Archived());
    static const TPlainKeyBytes plain = [] {
        TPlainKeyBytes p {};
        // This event only ignores case, so all of ASCII apart from the zero byte can be marked as
        // plain.
        for (int c = 1; c < 0x80; ++c)
            p[std::size_t(c)] = true;
        return p;
    }();
    // seek is the exact result, 0 when the word is absent; near is where the near seek ends.
    // "word006" is no record itself, but record 4 begins with it. For "word07" the first such
    // record is word070, number 70 / 2 + 1 = 36.
    struct Case {
        const char* key;
        std::uint32_t seek;
        std::int32_t near;
    } cases[] = {
        { "word000", 1, 1 },
        { "word078", 40, 40 },
        { "WORD040", 21, 21 },
        { "word006-longer-than-a-slot", 4, 4 },
        { "word006", 0, 4 },
        // Without a word of that beginning the near seek stays where the search ended.
        { "word001", 0, 1 },
        { "word07", 0, 36 },
        { "aardvark", 0, 1 },
        { "zebra", 0, 40 },
    };
    // The first round uses the table's own comparison; the second sets an event that orders these
    // words the same way, so one list of expected results serves both.
    for (const bool event : { false, true }) {
        SCOPED_TRACE(event ? "event" : "plain");
        if (event) {
            packed->OnStrComp = [](TODFFile&, const QString& a, const QString& b, int& r) {
                r = a.compare(b, Qt::CaseInsensitive);
            };
            packed->StrCompPlainBytes = &plain;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            const std::uint32_t found = packed->Seek(QByteArray(c.key));
            EXPECT_EQ(found, c.seek);
            if (found != 0) {
                // The words went in already sorted, so the packed record number is the place in
                // the list plus one.
                EXPECT_EQ(packed->GetStringValue(u"Word"), words[int(found) - 1]);
            }
            EXPECT_EQ(packed->SeekNear(QByteArray(c.key)), c.near);
        }
    }
}
