// Runs odfdump on tables made here and compares what it prints.
#include "foundation/ODFFile.h"

#include "ToolRunSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TRun RunDump(const QStringList& args)
{
    return RunTool(QStringLiteral(ODFDUMP_PATH), args);
}

// Each test gets a fresh fixture, and with it a new directory and table, so a test may damage its
// files without affecting the others.
class OdfDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftDate, u"Date", 0, 0);
        s->Add(ftString, u"Word", 40, 0);
        s->Add(ftMemo, u"Meaning", 0, 0);
        s->Add(ftLongInt, u"Count", 0, 0);
        s->Add(ftDouble, u"Ratio", 0, 3);
        s->Add(ftLogical, u"Ok", 0, 0);
        s->Add(ftReal, u"Score", 0, 2);
        s->Add(ftUnicode, u"Uni", 10, 0);
        // Positions are worked out after the last field is added, since each depends on the widths
        // of the fields before it.
        s->UpdatePosition();
        FTable = FDir.filePath("words.odf");
        auto t = TODFFile::CreateNew(FTable, std::move(s));
        ASSERT_EQ(t->State(), 0);

        ASSERT_TRUE(t->AppendBlank());
        t->SetFd(u"Date", TODFDate { 2024, 3, 5 });
        t->SetFs(u"Word", "hello\tworld\\");
        ASSERT_EQ(t->SaveToMemo(u"Meaning", QByteArray("abc"), msText), 0);
        t->SetFl(u"Count", -5);
        t->SetFe(u"Ratio", 0.1);
        t->SetFlog(u"Ok", true);
        t->SetFr(u"Score", 2.5);
        t->SetFu(u"Uni", u"Việt");

        ASSERT_TRUE(t->AppendBlank());
        t->SetFs(u"Word", "b");
        t->SetFe(u"Ratio", 1e-7);
        // Marks record 2 as deleted. It stays in the table and is still printed and indexed.
        t->setDeleted(true);

        ASSERT_TRUE(t->AppendBlank());
        t->SetFd(u"Date", TODFDate { 2023, 12, 31 });
        t->SetFs(u"Word", "line\nbreak\r");
        // An empty memo is saved here on purpose, to be told apart from record 2, where no memo
        // was saved at all.
        ASSERT_EQ(t->SaveToMemo(u"Meaning", QByteArray(), msData), 0);
        t->SetFl(u"Count", 7);
        t->SetFe(u"Ratio", -0.5);
        t->SetFr(u"Score", -1.25);
        // The index is built once the three words are set. Its order is "b", "hello...",
        // "line...", which is records 2, 1, 3.
        ASSERT_EQ(t->IndexOn(u"Word", FDir.filePath("words.idx"), 0), 0);
    }

    QTemporaryDir FDir;
    QString FTable;
};

// After the name come type, width, position and decimals. Positions start at 1 and add up the
// widths: Date 1+4 gives 5, Word 5+40 gives 45, Meaning 45+10 gives 55, and Uni at 74 with 20
// bytes ends at recsize 94. Uni was added with a length of 10 but takes 20 bytes.
const QByteArray kHead = "table version=0x00030000 struct=126 style=0 records=3 deleted=1 fields=8 recsize=94 memo=1\n"
                         "field 1 Date 8 4 1 0\n"
                         "field 2 Word 0 40 5 0\n"
                         "field 3 Meaning 9 10 45 0\n"
                         "field 4 Count 5 4 55 0\n"
                         "field 5 Ratio 10 8 59 3\n"
                         "field 6 Ok 7 1 67 0\n"
                         "field 7 Score 6 6 68 2\n"
                         "field 8 Uni 11 20 74 0\n";
// Tabs separate the values, so a tab or backslash inside a word is escaped. A memo prints as its
// kind, length and digest instead of its content. The hex escape before the final t ends there
// because t is no hex digit.
const QByteArray kRecord1 = "live\t2024-03-05\thello\\tworld\\\\\tmemo:1:3:900150983cd24fb0d6963f7d28e17f72\t-5\t0.1\t1\t2.5\tVi\xe1\xbb\x87t\n";
// Values that were not set print as a dash for the date, 0 for numbers and nothing for text. Ratio
// comes out as 1e-07 although the field has three decimals, so the dump does not round to them.
const QByteArray kRecord2 = "deleted\t-\tb\tmemo:0:0:-\t0\t1e-07\t0\t0\t\n";
const QByteArray kRecord3 = "live\t2023-12-31\tline\\nbreak\\r\tmemo:4:0:d41d8cd98f00b204e9800998ecf8427e\t7\t-0.5\t0\t-1.25\t\n";

} // namespace

TEST_F(OdfDumpTest, PrintsHeaderFieldsAndRecords)
{
    const TRun run = RunDump({ FTable });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, kHead + "record 1 " + kRecord1 + "record 2 " + kRecord2 + "record 3 " + kRecord3);
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST_F(OdfDumpTest, PrintsInIndexOrder)
{
    const TRun run = RunDump({ FTable, "--index", FDir.filePath("words.idx") });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // The number after "record" is the place in index order, not the place in the table: the
    // table's second record is printed as record 1.
    EXPECT_EQ(run.Out, kHead + "record 1 " + kRecord2 + "record 2 " + kRecord1 + "record 3 " + kRecord3);
}

TEST_F(OdfDumpTest, AFileThatIsNoTableGetsOneLineAndStatusOne)
{
    const QString junk = FDir.filePath("junk.odf");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a table at all, only some text");
    f.close();
    // The reason is the one the table met when it tried to open the file.
    const std::pair<QString, const char*> cases[] = { { junk, "not a table" },
        { FDir.filePath("missing.odf"), "No such file" } };
    for (const auto& [file, why] : cases) {
        const TRun run = RunDump({ file });
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(why)) << run.Err.toStdString();
    }
    EXPECT_EQ(RunDump({}).Status, 2);
    EXPECT_EQ(RunDump({ FTable, "--index", FDir.filePath("missing.idx") }).Status, 1);
}

TEST_F(OdfDumpTest, PrintsAPackedTableWithItsIndexBlock)
{
    {
        auto t = TODFFile::Create(FTable, odfReadOnly);
        // The archive takes its records in the order of the index that is set here, so it must be
        // set before CreateArchive.
        t->SetIndex(FDir.filePath("words.idx"), false);
        ASSERT_TRUE(t->CreateArchive(FDir.filePath("words.oda")));
    }
    const TRun run = RunDump({ FDir.filePath("words.oda") });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // The packed header differs from the table's in its style and in the extra second line. It
    // still says deleted=1, though that record is printed as live.
    QByteArray head = kHead;
    head.replace("style=0", "style=1");
    head.insert(head.indexOf('\n') + 1, "packed indexed=1 field=Word case=0 advanced=0 positions=313 data=325 version=2\n");
    // The deleted record is packed as a live one.
    QByteArray record2 = kRecord2;
    record2.replace("deleted", "live");
    EXPECT_EQ(run.Out, head + "record 1 " + record2 + "record 2 " + kRecord1 + "record 3 " + kRecord3);
    EXPECT_TRUE(run.Err.isEmpty());

    // A damaged one says what is wrong with it.
    QFile f(FDir.filePath("words.oda"));
    // ReadWrite keeps the file's content; WriteOnly would truncate it before the patch.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(270 + 19));
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    f.write(QByteArray("\x01\0\0\0", 4));
    f.close();
    const TRun bad = RunDump({ FDir.filePath("words.oda") });
    EXPECT_EQ(bad.Status, 1);
    EXPECT_TRUE(bad.Err.contains("not a table: record position table overlaps")) << bad.Err.toStdString();
}

// A packed record whose inline memo size is damaged is named, never printed as a blank record.
TEST_F(OdfDumpTest, ADamagedPackedRecordIsNamedAndGivesStatusOne)
{
    {
        auto t = TODFFile::Create(FTable, odfReadOnly);
        t->SetIndex(FDir.filePath("words.idx"), false);
        ASSERT_TRUE(t->CreateArchive(FDir.filePath("words.oda")));
    }
    QFile f(FDir.filePath("words.oda"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.readAll();
    const QByteArray word = "hello\tworld\\";
    // The damage goes right after the word's bytes, which are found by searching the packed file.
    // If they were missing, indexOf would give -1 and memoSize 11, which is below the word's 12
    // bytes, so the next check stops the test before it writes anywhere.
    const qsizetype memoSize = bytes.indexOf(word) + word.size();
    ASSERT_GT(memoSize, word.size());
    ASSERT_TRUE(f.seek(memoSize));
    f.write(QByteArray("\0\xFF\xFF\x7F", 4));
    f.close();
    const TRun run = RunDump({ FDir.filePath("words.oda") });
    EXPECT_EQ(run.Status, 1);
    // The damaged record is the one with "hello", second in index order. Reading goes on after it,
    // so record 3 must still be printed.
    EXPECT_TRUE(run.Err.contains("record 2:")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("damaged")) << run.Err.toStdString();
    EXPECT_FALSE(run.Out.contains("record 2 ")) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("record 3 ")) << run.Out.toStdString();
}
