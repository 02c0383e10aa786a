/*
 * Drives TODFFile through its public calls and then compares the raw bytes on disk, so that both
 * the behaviour and the stored layout are pinned down. A test usually builds a table with
 * dictionaryTable or CreateNew, lets it close so that held-back records are written, and opens it
 * again through Create. State then gives 0 for a table that is ready, -1 for one that did not open
 * and -2 for a missing memo file. Go makes a record current, and Position is 0 when the number
 * asked for names no record. Later tests open one file several times, also from forked children,
 * to check what one opener sees of another's writes.
 */
#include "foundation/ODFFile.h"

#include "ODFFileTestSupport.h"

#include "foundation/ODFFilter.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class ODFFileTest : public ODFFileTestBase { };

// Replaces the dots with the system's decimal point, so that an expected text written as "2.5"
// also matches where the system locale shows "2,5".
QString withDecimalPoint(QString s)
{
    return s.replace(u'.', QLocale::system().decimalPoint());
}

// An older table built byte by byte: 28-byte header, one text field "Name" of 5, two records.
QByteArray olderTable(const char* signature, int signatureBytes)
{
    QByteArray b(28, '\0');
    // The count passed in includes the terminating zero: "Tellopor DBF" has 12 characters and is
    // passed as 13, "QV Database File" has 16 and is passed as 17. It must stay within the 28
    // bytes of the header.
    std::memcpy(b.data(), signature, std::size_t(signatureBytes));
    auto* p = reinterpret_cast<std::uint8_t*>(b.data());
    // The deleted count takes bytes 13 to 16. A 13-byte signature ends just before it, while a
    // 17-byte one fills bytes 0 to 16, so storing the count there would overwrite the end of the
    // signature.
    if (signatureBytes <= 13)
        StoreU32(p + 13, 0); // deleted
    StoreU32(p + 19, 2);       // records
    // One 18-byte descriptor follows the 28-byte header, so the records start at 46. A record is
    // one deletion byte and five bytes of text, 6 in all.
    StoreU16(p + 23, 28 + 18); // offset
    StoreU16(p + 25, 1 + 5);   // record size
    TByteWriter w;
    w.bytes(b);
    WriteField(w, { { 'N', 'a', 'm', 'e' }, ftString, 1, 5, 0 });
    // The lengths are given because the data start with a zero byte, which would end a plain C
    // string at once. The first record pads "abc" with two zeros; the second fills all five bytes
    // and so has no terminator.
    w.bytes("\0abc\0\0", 6);
    w.bytes("\0xyzwv", 6);
    return w.take();
}

} // namespace

// Three descriptors of 18 bytes behind the 126-byte header give the offset 180. The record size 55
// is 1 deletion byte, 4 for the date, 40 for Word and 10 for the memo reference, which puts Word
// at 5 and Meaning at 45.
TEST_F(ODFFileTest, NewTableHasTheDocumentedHeadAndAnEmptyMemoFile)
{
    const QString file = path("words.odf");
    {
        auto t = TODFFile::CreateNew(file, dictionary());
        ASSERT_EQ(t->State(), 0);
        EXPECT_FALSE(t->ReadOnly());
        EXPECT_EQ(t->Header().hdfOffset, 180);
        EXPECT_EQ(t->Header().hdfRecSize, 55);
        EXPECT_EQ(t->Header().hdfHasMemo, 0xFF);
        EXPECT_EQ(t->Fields(1)->FieldInfo().fiField.ofPosition, 5u);
        EXPECT_EQ(t->Fields(2)->FieldInfo().fiField.ofPosition, 45u);
        // Field numbers start at 0, so 2 is the last valid one here. Asking past either end gives
        // an empty name or a null field, and a name that is not found has the index -1.
        EXPECT_EQ(t->FieldCount(), 3);
        EXPECT_EQ(t->FieldNames(1), "Word");
        EXPECT_EQ(t->FieldNames(3), "");
        EXPECT_EQ(t->Fields(-1), nullptr);
        EXPECT_EQ(t->ODFName(), "words");
        EXPECT_TRUE(t->AliasName().startsWith(u'A'));
        EXPECT_EQ(t->FieldIndexOfName("meaning"), 2);
        EXPECT_EQ(t->FieldIndexOfName("Nothing"), -1);
    }
    // The block above has closed the table. Its file holds the header and the descriptors and no
    // record, hence 180 bytes; offset 8 has the header size 126 and offset 16 the record count.
    const QByteArray bytes = contents(file);
    EXPECT_EQ(bytes.size(), 180);
    EXPECT_EQ(bytes.left(4).toHex(), "00000300");
    EXPECT_EQ(u32At(bytes, 4), 0x00010000u);
    EXPECT_EQ(u16At(bytes, 8), 126);
    EXPECT_EQ(u32At(bytes, 16), 0u);
    // A memo file without memos is a header of 58 bytes, so the first block written later starts
    // at 58.
    EXPECT_EQ(contents(path("words.odm")).size(), 58);
}

TEST_F(ODFFileTest, AnEmptyTableHasNoRecordAndIgnoresGo)
{
    const QString file = path("empty.odf");
    // The returned table is a temporary that closes at the end of this statement, before the file
    // is opened again.
    TODFFile::CreateNew(file, dictionary());
    auto t = TODFFile::Create(file, odfReadOnly);
    ASSERT_EQ(t->State(), 0);
    EXPECT_TRUE(t->ReadOnly());
    EXPECT_EQ(t->RecNo(), 0u);
    EXPECT_EQ(t->Reccount(), 0u);
    std::uint32_t size = 0;
    // Without a record the row still has the full record size and is filled with zeros.
    const std::uint8_t* row = t->GetRowBuffer(size);
    ASSERT_EQ(size, 55u);
    EXPECT_TRUE(std::all_of(row, row + size, [](std::uint8_t b) { return b == 0; }));
    t->Go(1);
    EXPECT_EQ(t->RecNo(), 0u);
    EXPECT_EQ(t->Position(), 0u);
}

TEST_F(ODFFileTest, EveryFieldTypeSurvivesReopeningAndHasItsStringValue)
{
    const QString file = path("types.odf");
    {
        auto t = TODFFile::CreateNew(file, everyType());
        ASSERT_EQ(t->State(), 0);
        ASSERT_TRUE(t->AppendBlank());
        // The bytes are Windows-1252 text: E9 is é, and 93 and 94 are the curly quotes, which is
        // why GetStringValue gives café “q” further down.
        t->SetFs(u"S", "caf\xE9 \x93q\x94");
        t->SetFc(u"c", 'x');
        t->SetFb(u"B", 200);
        t->SetFw(u"W", 65000);
        t->SetFi(u"I", -1234);
        t->SetFl(u"L", -100000);
        EXPECT_TRUE(t->SetFr(u"R", 2.5));
        // 1e300 is out of range for R, so SetFr answers false and the 2.5 set before it stays, as
        // the read after reopening confirms.
        EXPECT_FALSE(t->SetFr(u"R", 1e300));
        t->SetFlog(u"G", true);
        t->SetFd(u"D", TODFDate { 2024, 3, 5 });
        ASSERT_EQ(t->SaveToMemo(u"M", QByteArray("memo"), msData), 0);
        t->SetFe(u"E", 1e20);
        t->SetFu(u"U", u"Tiếng Việt");
        // Setting a field that does not exist has no effect; reading it below gives an empty text
        // or QVariant(0).
        t->SetFb(u"NoSuchField", 1);
    }
    const QByteArray bytes = contents(file);
    // The date 5 March 2024 is stored as E8 07 03 05; D follows S..G (10+1+1+2+2+4+6+1 = 27).
    EXPECT_EQ(bytes.mid(126 + 12 * 18 + 1 + 27, 4).toHex(), "e8070305");

    auto t = TODFFile::Create(file, odfReadWrite);
    ASSERT_EQ(t->State(), 0);
    EXPECT_EQ(t->RecNo(), 1u);
    EXPECT_EQ(t->GetFb(u"B"), 200);
    EXPECT_EQ(t->GetFw(u"W"), 65000);
    EXPECT_EQ(t->GetFi(u"I"), -1234);
    EXPECT_EQ(t->GetFl(u"L"), -100000);
    EXPECT_EQ(t->GetFr(u"R"), 2.5);
    EXPECT_EQ(t->GetFe(u"E"), 1e20);
    EXPECT_TRUE(t->GetFlog(u"G"));
    EXPECT_EQ(t->GetFd(u"D").Packed(), (TODFDate { 2024, 3, 5 }).Packed());
    EXPECT_EQ(t->GetFm(u"M").mfStyle, msData);
    EXPECT_EQ(memoOf(*t, u"M"), "memo");
    EXPECT_EQ(t->GetFs(u"NoSuchField"), QByteArray());
    EXPECT_EQ(t->GetValue(u"NoSuchField"), QVariant(0));
    EXPECT_EQ(t->GetValue(u"L").toInt(), -100000);

    struct Case { const char16_t* field; QString text; };
    // What GetStringValue gives depends on the type of the field. A date gives an empty text even
    // when it is set, a memo gives the fixed words "Memo Data" instead of its contents, and an
    // unknown field gives an empty text.
    const Case cases[] = {
        { u"S", QString::fromUtf8("café “q”") },
        { u"C", "x" },
        { u"B", "200" },
        { u"W", "65000" },
        { u"I", "-1234" },
        { u"L", "-100000" },
        { u"R", withDecimalPoint("2.5") },
        { u"G", "True" },
        { u"D", "" },
        { u"M", "Memo Data" },
        { u"E", "1E20" },
        { u"U", QString::fromUtf8("Tiếng Việt") },
        { u"Missing", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        EXPECT_EQ(t->GetStringValue(c.field), c.text);
    }
}

TEST_F(ODFFileTest, RealsReadInTheGeneralNumberFormat)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftDouble, u"E", 0, 0);
    s->UpdatePosition();
    auto t = TODFFile::CreateNew(path("n.odf"), std::move(s));
    ASSERT_TRUE(t->AppendBlank());
    struct Case { double v; const char* text; };
    // Up to 15 significant digits are shown: 123456789012345 stays in plain notation, while the
    // 16-digit 1234567890123456 is rounded to 1.23456789012346 and gets an exponent. Among small
    // values 0.00001 is still plain and 0.000001 turns into 1E-6.
    const Case cases[] = {
        { 0.1, "0.1" }, { -2.5, "-2.5" }, { 1.0 / 3, "0.333333333333333" }, { 0.0, "0" },
        { 123456789012345.0, "123456789012345" }, { 1234567890123456.0, "1.23456789012346E15" },
        { 0.00001, "0.00001" }, { 0.000001, "1E-6" }, { 1.5e-7, "1.5E-7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t->SetFe(u"E", c.v);
        EXPECT_EQ(t->GetStringValue(u"E"), withDecimalPoint(c.text));
    }
}

TEST_F(ODFFileTest, StringValuesAreCutAndEncodedForTheirField)
{
    auto t = TODFFile::CreateNew(path("s.odf"), everyType());
    ASSERT_TRUE(t->AppendBlank());
    // A zero character ends the text, so "cd" is dropped.
    t->SetStringValue(u"S", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    EXPECT_EQ(t->GetFs(u"S"), "ab");
    // The euro sign becomes the single byte 80, and with the nine characters " and more" it fills
    // the ten bytes of S. A text may take the whole field, with no room kept for a terminator.
    t->SetStringValue(u"S", QString::fromUtf8("€ and more than ten"));
    EXPECT_EQ(t->GetFs(u"S"), "\x80 and more");
    // U is declared with a length of 20 and keeps 19 characters, one fewer than declared, unlike
    // S.
    t->SetStringValue(u"U", QString(30, u'ư'));
    EXPECT_EQ(t->GetFu(u"U"), QString(19, u'ư'));
    // SetStringValue leaves byte and character fields alone: B keeps the 7 set through SetFb, and
    // C keeps the zero of the blank record.
    t->SetFb(u"B", 7);
    t->SetStringValue(u"B", "9");
    t->SetStringValue(u"C", "z");
    EXPECT_EQ(t->GetFb(u"B"), 7);
    EXPECT_EQ(t->GetFc(u"C"), 0);
}

TEST_F(ODFFileTest, AChangedRecordIsWrittenBackWhenTheTableMoves)
{
    const QString file = dictionaryTable("words.odf", { "one", "two" });
    auto t = TODFFile::Create(file, odfReadWrite);
    ASSERT_EQ(t->State(), 0);
    t->Go(2);
    t->SetStringValue(u"Word", "deux");
    // Record 2 starts at 180 + 55 = 235 and its Word at 240. The setter changed just the loaded
    // row, so the file keeps the old word until the table moves.
    EXPECT_EQ(contents(file).mid(180 + 55 + 5, 3), "two");
    // Going to the record that is already current counts as a move and writes the change back too.
    t->Go(t->RecNo());
    EXPECT_EQ(contents(file).mid(180 + 55 + 5, 4), "deux");
    EXPECT_EQ(t->GetFs(u"Word"), "deux");

    // Through the read-ahead window: a record changed by this table reads back changed.
    t->Go(1);
    t->SetStringValue(u"Word", "un");
    // Leaving record 1 writes "un" to the file. Coming back must not serve an older copy of the
    // record that was read ahead before the change.
    t->Go(2);
    t->Go(1);
    EXPECT_EQ(t->GetFs(u"Word"), "un");
}

TEST_F(ODFFileTest, AScanInBothDirectionsReadsEveryRecord)
{
    // Record n holds the number n as text, so a record served from the wrong place shows up as a
    // wrong number.
    QStringList words;
    for (int i = 1; i <= 3000; ++i)
        words << QString::number(i);
    const QString file = dictionaryTable("many.odf", words);
    auto t = TODFFile::Create(file, odfReadOnly);
    ASSERT_EQ(t->Reccount(), 3000u);
    for (std::uint32_t n = 1; n <= 3000; ++n) {
        t->Go(n);
        ASSERT_EQ(t->GetFs(u"Word"), QByteArray::number(n));
    }
    // The counter is unsigned; stepping from 1 to 0 fails the test n >= 1 and ends the loop before
    // it could wrap around.
    for (std::uint32_t n = 3000; n >= 1; --n) {
        t->Go(n);
        ASSERT_EQ(t->GetFs(u"Word"), QByteArray::number(n));
    }
    // Scattered jumps follow the scans, so that the record wanted does not lie next to the one
    // read just before.
    for (std::uint32_t n : { 17u, 2999u, 1u, 1500u }) {
        t->GoWithoutUpdate(n);
        EXPECT_EQ(t->GetFs(u"Word"), QByteArray::number(n));
    }
}

TEST_F(ODFFileTest, AFilterOfThreeOnTenRecords)
{
    QStringList words;
    for (int i = 1; i <= 10; ++i)
        words << QString::number(i);
    auto t = TODFFile::Create(dictionaryTable("ten.odf", words), odfReadOnly);
    auto filter = TODFFilter::CreateMemory();
    // A filter lists record numbers in an order of its own: positions 1, 2 and 3 stand for records
    // 7, 3 and 99. The table has ten records, so the last entry names none, yet Reccount still
    // counts it.
    for (std::uint32_t r : { 7u, 3u, 99u })
        filter->Write(r);
    filter->Finish();
    t->SetFilterTo(std::move(filter));
    EXPECT_EQ(t->Reccount(), 3u);
    EXPECT_EQ(t->RecNo(), 1u);
    EXPECT_EQ(t->GetFs(u"Word"), "7");
    EXPECT_EQ(t->RecnoWithouFilter(2), 3u);
    // Position 5 is past the three entries. RecNo takes the number asked for, Position becomes 0,
    // and the row of record 7 stays in place.
    t->Go(5);
    EXPECT_EQ(t->RecNo(), 5u);
    EXPECT_EQ(t->Position(), 0u);
    EXPECT_EQ(t->GetFs(u"Word"), "7"); // nothing loaded
    // An entry past the table names no record.
    t->Go(3);
    EXPECT_EQ(t->Position(), 0u);
    // With the filter switched off, numbers are physical again: ten records, and Go(10) reaches
    // the tenth.
    t->setUseFilter(false);
    EXPECT_EQ(t->Reccount(), 10u);
    t->Go(10);
    EXPECT_EQ(t->GetFs(u"Word"), "10");
    // A null name leaves no filter to apply, so switching filtering on again still counts ten
    // records.
    t->SetFilterTo(QString());
    t->setUseFilter(true);
    EXPECT_EQ(t->Reccount(), 10u);
}

TEST_F(ODFFileTest, MarkingDeletedCountsOnce)
{
    const QString file = dictionaryTable("d.odf", { "a", "b" });
    {
        auto t = TODFFile::Create(file, odfReadWrite);
        t->Go(2);
        t->setDeleted(true);
        // The record is marked already, so the second call must leave the count at 1.
        t->setDeleted(true);
        EXPECT_TRUE(t->Deleted());
        EXPECT_EQ(t->Header().hdfDeleteds, 1u);
        t->Go(1);
        // Record 1 was not marked, so clearing its mark must not lower the count that stands for
        // record 2.
        t->setDeleted(false);
        EXPECT_EQ(t->Header().hdfDeleteds, 1u);
    }
    auto t = TODFFile::Create(file, odfReadOnly);
    EXPECT_EQ(t->Header().hdfDeleteds, 1u);
    t->Go(2);
    EXPECT_TRUE(t->Deleted());
    // The first byte of a record is its deletion mark, 1 when deleted; record 2 starts at 235.
    EXPECT_EQ(contents(file).at(180 + 55), 1);
}

TEST_F(ODFFileTest, OlderTablesKeepTheirShortHeader)
{
    struct Case { const char* name; const char* signature; int bytes; };
    const Case cases[] = { { "Tellopor", "Tellopor DBF", 13 }, { "QV", "QV Database File", 17 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + ".odf");
        writeFile(file, olderTable(c.signature, c.bytes));
        {
            // The older header stays 28 bytes long instead of growing to the 126 bytes of a new
            // table, so the counts are written back to their old places.
            auto t = TODFFile::Create(file, odfReadWrite);
            ASSERT_EQ(t->State(), 0);
            EXPECT_EQ(t->Header().hdStructSize, 28);
            EXPECT_EQ(t->Reccount(), 2u);
            EXPECT_EQ(t->GetFs(u"name"), "abc");
            t->Go(2);
            // This text fills the field and no zero ends it, so the read has to stop at the
            // field's length of 5.
            EXPECT_EQ(t->GetFs(u"Name"), "xyzwv");
            t->setDeleted(true);
            ASSERT_TRUE(t->AppendBlank());
            t->SetFs(u"Name", "new");
        }
        const QByteArray bytes = contents(file);
        // The 46 bytes of header and descriptor and three records of 6 make 64. The signature must
        // be unchanged although a record was marked as deleted in between.
        EXPECT_EQ(bytes.size(), 28 + 18 + 3 * 6);
        EXPECT_EQ(bytes.left(c.bytes), QByteArray(c.signature, c.bytes));
        EXPECT_EQ(u32At(bytes, 19), 3u);
        EXPECT_EQ(u16At(bytes, 23), 46);
        // Behind the 13-byte signature there is a deleted count, now 1 for record 2. With the
        // 17-byte one the same bytes belong to the signature, which the comparison above covers.
        if (c.bytes == 13) {
            EXPECT_EQ(u32At(bytes, 13), 1u);
        }
        // Record 3 starts at 46 + 2 * 6 = 58: a clear deletion byte, then "new" padded with zeros
        // to five bytes.
        EXPECT_EQ(bytes.mid(28 + 18 + 12, 6), QByteArray("\0new\0\0", 6));
        auto t = TODFFile::Create(file, odfReadOnly);
        EXPECT_EQ(t->Reccount(), 3u);
    }
}

TEST_F(ODFFileTest, FilesThatAreNoTableOrDamagedAreRefused)
{
    const QString good = dictionaryTable("good.odf", { "a", "b", "c" });
    const QByteArray bytes = contents(good);
    struct Case { const char* name; std::function<void(QByteArray&)> damage; };
    // The undamaged file has 180 + 3 * 55 = 345 bytes. A descriptor takes 18 bytes from 126 on, so
    // an offset of 181 falls between two of them and 100 lies before the first. The fields add up
    // to 55, not 54. Offset 126 + 18 + 12 is where the second descriptor holds its position,
    // changed here from 5 to 6.
    const Case cases[] = {
        { "record area cut short", [](QByteArray& b) { b.chop(1); } },
        { "record count past the end", [](QByteArray& b) { patchU32(b, 16, 0x40000000); } },
        { "offset between descriptors", [](QByteArray& b) { patchU16(b, 20, 181); } },
        { "offset before the descriptors", [](QByteArray& b) { patchU16(b, 20, 100); } },
        { "record size against the fields", [](QByteArray& b) { patchU16(b, 22, 54); } },
        { "field position", [](QByteArray& b) { patchU32(b, 126 + 18 + 12, 6); } },
        { "header size", [](QByteArray& b) { patchU16(b, 8, 127); } },
        { "packed style", [](QByteArray& b) { patchU16(b, 14, 1); } },
        { "not a table", [](QByteArray& b) { b = "just some text that is long enough to be read"; } },
        { "empty", [](QByteArray& b) { b.clear(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy shares its data with the original until a case changes it; QByteArray then
        // detaches, so the next case starts from undamaged bytes.
        QByteArray damaged = bytes;
        c.damage(damaged);
        const QString file = path("bad.odf");
        writeFile(file, damaged);
        auto t = TODFFile::Create(file, odfReadWrite);
        EXPECT_EQ(t->State(), -1);
        EXPECT_EQ(t->Reccount(), 0u);
        EXPECT_EQ(t->FieldCount(), 0);
        EXPECT_FALSE(t->AppendBlank());
        // The table was opened for writing, so closing it would be the moment to write something.
        // It must be closed before the comparison, which shows that a refused file keeps its
        // bytes.
        t.reset();
        EXPECT_EQ(contents(file), damaged);
    }
    // A missing file, a missing folder and a null structure are reported through State too; the
    // call returns an object in these cases as well.
    EXPECT_EQ(TODFFile::Create(path("missing.odf"), odfReadOnly)->State(), -1);
    EXPECT_EQ(TODFFile::CreateNew(path("no/such/folder.odf"), dictionary())->State(), -1);
    EXPECT_EQ(TODFFile::CreateNew(path("null.odf"), nullptr)->State(), -1);
}

TEST_F(ODFFileTest, AMissingMemoFileLeavesTheTableOpenButNotReady)
{
    const QString file = dictionaryTable("m.odf", { "a" });
    QFile::remove(path("m.odm"));
    const QByteArray before = contents(file);
    {
        // In state -2 the table acts as if it had no records and no fields, and a call that would
        // write answers false.
        auto t = TODFFile::Create(file, odfReadWrite);
        EXPECT_EQ(t->State(), -2);
        EXPECT_EQ(t->Reccount(), 0u);
        EXPECT_EQ(t->RecNo(), 0u);
        EXPECT_EQ(t->GetFs(u"Word"), QByteArray());
        EXPECT_FALSE(t->FieldExists(u"Word"));
        EXPECT_FALSE(t->AppendBlank());
        t->Go(1);
        EXPECT_EQ(t->Position(), 0u);
        // 77 is a marker. No field is found in this state, so size stays untouched, whereas a memo
        // field without a memo would set it to 0.
        std::uint32_t size = 77;
        EXPECT_TRUE(t->ReadFromMemo(u"Meaning", size).isNull());
        EXPECT_EQ(size, 77u);
    }
    EXPECT_EQ(contents(file), before);
}

TEST_F(ODFFileTest, ATableInsideALargerFileOpensReadOnly)
{
    const QString table = dictionaryTable("inner.odf", { "alpha", "beta" });
    const QString outer = path("outer.bin");
    writeFile(outer, QByteArray(1000, 'x') + contents(table) + QByteArray(50, 'y'));
    // The memos are looked for beside the outer file, under its own base name, so the inner
    // table's memo file is copied to outer.odm.
    QFile::copy(path("inner.odm"), path("outer.odm"));
    auto opened = TODFFile::OpenInFile(outer, 1000);
    ASSERT_TRUE(opened.ok()) << opened.error().Text.toStdString();
    // The reference points into opened, which owns the table and so has to outlive its use here.
    const auto& t = opened.value();
    ASSERT_EQ(t->State(), 0);
    EXPECT_TRUE(t->ReadOnly());
    EXPECT_EQ(t->Reccount(), 2u);
    t->Go(2);
    EXPECT_EQ(t->GetFs(u"Word"), "beta");
    EXPECT_EQ(memoOf(*t), "meaning of beta");
    EXPECT_FALSE(t->AppendBlank());
    // Offset 999 is one byte before the table, so the header would be read shifted by one. 1 << 20
    // lies past the end of the file, which has 1000 + 290 + 50 = 1340 bytes. Both give an error
    // that names the outer file.
    for (const qint64 at : { qint64(999), qint64(1) << 20 }) {
        const auto wrong = TODFFile::OpenInFile(outer, at);
        ASSERT_FALSE(wrong.ok()) << at;
        EXPECT_TRUE(wrong.error().Text.contains(QStringLiteral("outer.bin"))) << wrong.error().Text.toStdString();
    }
}

TEST_F(ODFFileTest, AnExclusiveOpenerKeepsOthersOut)
{
    const QString file = dictionaryTable("x.odf", { "a" });
    auto first = TODFFile::Create(file, odfReadWrite | odfShareExclusive);
    ASSERT_EQ(first->State(), 0);
    // The exclusive opening holds within one process as well: a second opener is refused until the
    // first table is closed.
    EXPECT_EQ(TODFFile::Create(file, odfReadOnly | odfShareDenyWrite)->State(), -1);
    first.reset();
    EXPECT_EQ(TODFFile::Create(file, odfReadOnly | odfShareDenyWrite)->State(), 0);
}

TEST_F(ODFFileTest, FieldsAreFoundWithoutRegardToTheCaseOfLetters)
{
    auto t = TODFFile::Create(dictionaryTable("f.odf", { "a" }), odfReadOnly);
    EXPECT_TRUE(t->FieldExists(u"WORD"));
    EXPECT_TRUE(t->FieldExists(u"word"));
    // A name has to match in full; one letter fewer or one more is a different name.
    EXPECT_FALSE(t->FieldExists(u"Wor"));
    EXPECT_FALSE(t->FieldExists(u"Words"));
    EXPECT_TRUE(t->FieldEnabled(u"Word"));
    t->setFieldEnabled(u"Word", false);
    EXPECT_FALSE(t->FieldEnabled(u"Word"));
    // An unknown field reads as not enabled, the same answer as for a field that was switched off.
    EXPECT_FALSE(t->FieldEnabled(u"Nothing"));
    EXPECT_EQ(t->GetStructOfName(u"meaning"), t->Fields(2));
}

// An index whose count runs far past its file (4,294,967,295 over 36 records) counts only the
// entries it holds, says so, and positions that name no record are no record, never the last
// one again.
TEST_F(ODFFileTest, AnIndexCountBeyondItsFileIsCutAndReported)
{
    // Padding the numbers to two digits makes the sorted order of the words equal to the order of
    // the records, so index position 36 leads to record 36, which holds "w35".
    QStringList words;
    for (int i = 0; i < 36; ++i)
        words << QString("w%1").arg(i, 2, 10, QChar('0'));
    const QString file = dictionaryTable("big.odf", words);
    {
        auto t = TODFFile::Create(file, odfReadOnly);
        ASSERT_EQ(t->IndexOn(u"Word", path("big.idx"), 0), 0);
    }
    QByteArray index = contents(path("big.idx"));
    // Offset 15 of an index file holds its number of entries.
    patchU32(index, 15, 0xFFFFFFFF);
    writeFile(path("big.idx"), index);

    auto t = TODFFile::Create(file, odfReadOnly);
    t->SetIndex(path("big.idx"), false);
    EXPECT_EQ(t->Reccount(), 36u);
    EXPECT_EQ(t->LastError().Code, TReadError::Inconsistent);
    EXPECT_TRUE(t->LastError().Text.contains("36")) << t->LastError().Text.toStdString();

    // Entries naming records the table lacks, and positions past the records.
    patchU32(index, 15, 40);
    index += QByteArray(16, '\xEE');
    writeFile(path("big.idx"), index);
    t->SetIndex(path("big.idx"), false);
    ASSERT_EQ(t->Reccount(), 40u);
    t->Go(36);
    EXPECT_EQ(t->GetFs(u"Word"), "w35");
    for (std::uint32_t n = 37; n <= 40; ++n) {
        t->Go(n);
        EXPECT_EQ(t->RecNo(), n);
        EXPECT_EQ(t->Position(), 0u) << n;
    }
}

// A memo chain that comes back to a block fails to read, and says why.
TEST_F(ODFFileTest, ALoopingMemoChainIsDamage)
{
    const QString file = dictionaryTable("loop.odf", { "one" });
    QByteArray memo = contents(path("loop.odm"));
    patchU32(memo, 58 + 8, 58); // next of the only block: itself
    writeFile(path("loop.odm"), memo);
    auto t = TODFFile::Create(file, odfReadOnly);
    // mfSize as large as a memo may be: only the loop can end the walk.
    t->SetFm(u"Meaning", TMemoField { msText, 0, 58, 0xFFFFFFF0 });
    std::uint32_t size = 9;
    EXPECT_TRUE(t->ReadFromMemo(u"Meaning", size).isNull());
    // A failed read of a memo field sets size to 0; it was 9 before the call.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(t->LastError().Code, TReadError::Inconsistent);
    EXPECT_TRUE(t->LastError().Text.contains("comes back")) << t->LastError().Text.toStdString();
}

// The reason a table did not open stays with it.
TEST_F(ODFFileTest, TheReasonATableDidNotOpenIsKept)
{
    writeFile(path("junk.odf"), "no table at all");
    // The memo file is removed after the table was closed, so the table file itself is complete
    // and the state is -2, not -1.
    const QString memoLess = dictionaryTable("m.odf", { "a" });
    QFile::remove(path("m.odm"));
    struct Case {
        const char* name;
        QString file;
        int state;
        const char* text;
    };
    const Case cases[] = {
        { "missing", path("none.odf"), -1, "No such file" },
        { "no table", path("junk.odf"), -1, "not a table" },
        { "memo file missing", memoLess, -2, "memo file is missing" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = TODFFile::Create(c.file, odfReadOnly);
        EXPECT_EQ(t->State(), c.state);
        EXPECT_TRUE(t->LastError().Text.contains(c.text)) << t->LastError().Text.toStdString();
    }
}

// An opener that others may write reads each record afresh and drops the keys its seeks kept
// once the file changed, whether the change came from this program or another one.
TEST_F(ODFFileTest, ASecondOpenerSeesChangesFlushedByOthers)
{
    const QString file = dictionaryTable("s.odf", { "apple", "banana", "cherry", "date" });
    {
        auto t = TODFFile::Create(file, odfReadOnly);
        ASSERT_EQ(t->IndexOn(u"Word", path("s.idx"), 0), 0);
    }
    auto reader = TODFFile::Create(file, odfReadOnly);
    reader->SetIndex(path("s.idx"), false);
    // Visiting the records and seeking once gives the reader rows and keys to hold on to, so an
    // outdated copy would show in the checks below.
    for (std::uint32_t n = 1; n <= 4; ++n)
        reader->Go(n);
    ASSERT_EQ(reader->Seek(QByteArray("banana")), 2u);

    ASSERT_EQ(memoOf(*reader), "meaning of banana");

    // A memo rewritten in place and a record changed: both seen by the opener that read them.
    auto writer = TODFFile::Create(file, odfReadWrite);
    writer->Go(2);
    // The writer has no index set, so s.idx keeps its entries. "blueberry" still sorts between
    // "apple" and "cherry", so the old order remains valid for a search: "banana" is no longer
    // found, and "cherry" is still at 3.
    writer->SetFs(u"Word", "blueberry");
    ASSERT_EQ(writer->SaveToMemo(u"Meaning", QByteArray("meaning of blueberries"), msText), 0);
    ASSERT_TRUE(writer->Flush());
    reader->Go(2);
    EXPECT_EQ(reader->GetFs(u"Word"), "blueberry");
    EXPECT_EQ(memoOf(*reader), "meaning of blueberries");
    EXPECT_EQ(reader->Seek(QByteArray("banana")), 0u);
    EXPECT_EQ(reader->Seek(QByteArray("cherry")), 3u);

    // The child opens the file for itself and leaves through _exit, so that the destructors of the
    // objects copied from the parent do not run there, among them the one that removes the
    // temporary folder. The exit code tells the parent whether Flush succeeded.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto other = TODFFile::Create(file, odfReadWrite);
        other->Go(3);
        // "coconut" keeps the index in order as well, between "blueberry" and "date".
        other->SetFs(u"Word", "coconut");
        other->AppendBlank();
        _exit(other->Flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    reader->Go(3);
    EXPECT_EQ(reader->GetFs(u"Word"), "coconut");
    EXPECT_EQ(reader->Seek(QByteArray("cherry")), 0u);
    EXPECT_EQ(reader->Seek(QByteArray("coconut")), 3u);
}

// Records that another process appends reach a table opened before, with their memos, however
// far they run past what the table had; a table that writes appends after them, not over them.
TEST_F(ODFFileTest, ASecondOpenersAppendsAreSeen)
{
    const QString file = dictionaryTable("grow.odf", { "one", "two" });
    auto reader = TODFFile::Create(file, odfReadOnly);
    // Both tables are opened while there are two records, so the child's appends make the count of
    // both outdated.
    auto writer = TODFFile::Create(file, odfReadWrite);
    reader->Go(2);
    ASSERT_EQ(reader->Reccount(), 2u);

    constexpr int added = 30000; // about 1.6 MB of records
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto other = TODFFile::Create(file, odfReadWrite);
        // The words are numbered from 0 behind the two existing records: "w0" is record 3 and
        // "w29999" is record 30002.
        for (int i = 0; i < added; ++i) {
            other->AppendBlank();
            other->SetStringValue(u"Word", QString("w%1").arg(i));
        }
        // The last appended record is still the current one, so it is the one that gets the memo.
        other->SaveToMemo(u"Meaning", QByteArray("the last one"), msText);
        _exit(other->Flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The reader has not moved since the child wrote, so Reccount itself has to notice that the
    // file has grown.
    EXPECT_EQ(reader->Reccount(), 2u + added);
    reader->Go(2 + added);
    EXPECT_EQ(reader->GetFs(u"Word"), "w29999");
    EXPECT_EQ(memoOf(*reader), "the last one");
    reader->Go(3);
    EXPECT_EQ(reader->GetFs(u"Word"), "w0");

    // This record has to become number 30003, behind the child's last one. By the count the writer
    // had on opening it would be number 3 and would overwrite "w0".
    ASSERT_TRUE(writer->AppendBlank());
    writer->SetStringValue(u"Word", "mine");
    ASSERT_TRUE(writer->Flush());
    auto back = TODFFile::Create(file, odfReadOnly);
    ASSERT_EQ(back->Reccount(), 3u + added);
    back->Go(2 + added);
    EXPECT_EQ(back->GetFs(u"Word"), "w29999");
    back->Go(3 + added);
    EXPECT_EQ(back->GetFs(u"Word"), "mine");
    EXPECT_EQ(reader->Reccount(), 3u + added);
}

// Two writers of one file, in this process and in another, each holding back appends: every
// record reaches the disk once, none over another, and each writer ends on its own record.
TEST_F(ODFFileTest, WritersOfOneFileAppendAfterEachOther)
{
    const QString file = dictionaryTable("both.odf", { "one" });
    auto a = TODFFile::Create(file, odfReadWrite);
    auto b = TODFFile::Create(file, odfReadWrite);
    auto reader = TODFFile::Create(file, odfReadOnly);
    // The first letter of the word picks the writer, so the two take turns and each append has to
    // allow for a record that the other writer may still hold back.
    for (const char* word : { "a1", "b1", "a2", "b2" }) {
        TODFFile& w = word[0] == 'a' ? *a : *b;
        ASSERT_TRUE(w.AppendBlank());
        w.SetStringValue(u"Word", QString::fromLatin1(word));
        ASSERT_EQ(w.SaveToMemo(u"Meaning", QByteArray("meaning of ") + word, msText), 0);
    }
    // A reader of this program counts the records the writers still hold back.
    EXPECT_EQ(reader->Reccount(), 5u);

    // Another process appends while a holds a run: a's run goes after that record. The child is
    // made before the run, so that it holds no copy of it.
    ASSERT_TRUE(a->Flush() && b->Flush());
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        // The child waits here for the byte that the parent sends after its own append, which
        // fixes the order of events: a holds its record before the other process appends.
        if (read(go[0], &byte, 1) != 1)
            _exit(2);
        auto other = TODFFile::Create(file, odfReadWrite);
        other->AppendBlank();
        other->SetStringValue(u"Word", "c1");
        _exit(other->Flush() ? 0 : 1);
    }
    ASSERT_TRUE(a->AppendBlank());
    a->SetStringValue(u"Word", "a3");
    ASSERT_EQ(write(go[1], "x", 1), 1);
    close(go[0]);
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(a->Flush());
    // "a3" was appended when there were five records and would have been number 6. The child's
    // "c1" took that place, so Flush stores "a3" behind it and a ends on record 7.
    EXPECT_EQ(a->RecNo(), 7u);
    EXPECT_EQ(a->GetFs(u"Word"), "a3");
    ASSERT_TRUE(b->Flush());

    auto back = TODFFile::Create(file, odfReadOnly);
    QStringList words;
    for (std::uint32_t n = 1; n <= back->Reccount(); ++n) {
        back->Go(n);
        words << back->GetFs(u"Word");
        // Records 2 to 5 were given memos in the loop above; "c1" and "a3" were saved without one.
        if (n >= 2 && n <= 5)
            EXPECT_EQ(memoOf(*back), "meaning of " + words.back().toLatin1());
    }
    EXPECT_EQ(words, QStringList({ "one", "a1", "b1", "a2", "b2", "c1", "a3" }));
}

// A file that another opener cuts shorter fails the reads past its new end, of an ordinary and of
// a packed table, and nothing faults; what the file still holds reads as before.
TEST_F(ODFFileTest, AFileCutShorterUnderAReaderFailsCleanly)
{
    QStringList words;
    for (int i = 0; i < 2000; ++i)
        words << QString("w%1").arg(i);
    const QString file = dictionaryTable("cut.odf", words);
    // The archive has to be made before the loop, because the first case cuts down the table it is
    // made from.
    ASSERT_TRUE(TODFFile::Create(file, odfReadOnly)->CreateArchive(path("cut.oda")));
    struct Case {
        const char* name;
        QString file;
        qint64 keep; // bytes left: the first records' page stays
    };
    // For the ordinary table 180 + 10 * 55 = 730 bytes keep the first ten records, so record 2 can
    // still be read while record 1500 is gone.
    const Case cases[] = {
        { "ordinary", file, 180 + 10 * 55 },
        { "packed", path("cut.oda"), 3 * 4096 }, // past the position table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = TODFFile::Create(c.file, odfReadOnly);
        ASSERT_EQ(t->State(), 0);
        // Reading the last record first shows that the table was complete before the cut.
        t->Go(2000);
        ASSERT_EQ(t->GetFs(u"Word"), "w1999");
        ASSERT_EQ(memoOf(*t), "meaning of w1999");

        ASSERT_TRUE(QFile::resize(c.file, c.keep));
        // RecNo takes the number asked for, but the word reads as empty and LastError reports the
        // damage. The move to record 2 that follows shows that one failed read does not spoil the
        // table.
        t->Go(1500);
        EXPECT_EQ(t->RecNo(), 1500u);
        EXPECT_EQ(t->GetFs(u"Word"), "");
        EXPECT_EQ(t->LastError().Code, TReadError::Inconsistent);
        t->Go(2);
        EXPECT_EQ(t->GetFs(u"Word"), "w1");

        // Nothing left at all: the header's page is gone too.
        ASSERT_TRUE(QFile::resize(c.file, 0));
        // Record 3 was among the ten that the first cut had left. It fails now, while Reccount
        // stays at 2000 rather than following the shrunken file.
        t->Go(3);
        EXPECT_EQ(t->GetFs(u"Word"), "");
        EXPECT_TRUE(memoOf(*t).isNull());
        EXPECT_EQ(t->Reccount(), 2000u);
    }
}
