/*
 * Checks reading and extracting zip entries from archives built in memory by the support header.
 * Sound archives are read back and compared with their source, while damaged ones are made by
 * patching header fields or data bytes of a good archive. The extraction tests then look at the
 * target file after a bad checksum, a failed write and a kill at each step.
 */
#include "platform/Zip.h"

#include "KillSupport.h"
#include "platform/FileStream.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Overwrites four bytes in place, low byte first as zip headers store numbers. The array does not
// grow, so at + 4 must lie within it.
void PutU32(QByteArray& a, qsizetype at, quint32 v)
{
    qToLittleEndian(v, a.data() + at);
}

// Offsets of the first entry's local header and of its central directory record.
qsizetype CentralRecord(const QByteArray& zip)
{
    // Finds the first central record by its signature, or gives -1. The first local header needs
    // no search: it starts at 0, so the tests use its field offsets directly.
    return zip.indexOf(QByteArray("PK\x01\x02", 4));
}

TEST(Zip, ReadsDeflate64EntriesWrittenBy7Zip)
{
    const TDeflate64Archive& a = SevenZipDeflate64();
    ASSERT_FALSE(a.Zip.isEmpty()) << "7z (p7zip-full) is needed to write the Deflate64 archive";
    TZipFile zip;
    ASSERT_TRUE(zip.OpenBuffer(a.Zip)) << zip.LastError().Text.toStdString();
    ASSERT_EQ(zip.FileCount(), 2);
    for (int i = 0; i < zip.FileCount(); ++i) {
        SCOPED_TRACE(zip.Entry(i).Name.toStdString());
        EXPECT_EQ(zip.Entry(i).Method, 9);
        EXPECT_EQ(zip.Entry(i).Name, a.Entries[std::size_t(i)].first);
        // The second argument is the largest size the caller accepts, here 1 GiB.
        const Result<QByteArray> out = zip.Read(i, 1 << 30);
        ASSERT_TRUE(out) << zip.LastError().Text.toStdString();
        EXPECT_EQ(*out, a.Entries[std::size_t(i)].second);
    }
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("long.bin"));
    // The entry is named media/long.bin, but the data goes to exactly the path given, with no
    // media folder made.
    ASSERT_TRUE(zip.ExtractTo(1, target)) << zip.LastError().Text.toStdString();
    EXPECT_EQ(ReadTestFile(target), a.Entries[1].second);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("long.bin") });
}

TEST(Zip, ReadsStoredAndDeflatedEntriesAndFolders)
{
    const QByteArray text = QByteArray("Xin chào! ").repeated(5000);
    const QByteArray zipBytes = TestZipBytes({ { QStringLiteral("sub/"), {} }, { QStringLiteral("sub/a.txt"), text },
        { QStringLiteral("b.bin"), QByteArray(1000, '\x01'), true }, { QStringLiteral("empty.txt"), {} } });
    TZipFile zip;
    ASSERT_TRUE(zip.OpenBuffer(zipBytes)) << zip.LastError().Text.toStdString();
    ASSERT_EQ(zip.FileCount(), 4);
    EXPECT_TRUE(zip.Entry(0).IsFolder());
    EXPECT_EQ(zip.Entry(1).Method, 8);
    EXPECT_EQ(zip.Entry(2).Method, 0);
    EXPECT_EQ(zip.Read(1, 1 << 20).value(), text);
    EXPECT_EQ(zip.Read(2, 1 << 20).value(), QByteArray(1000, '\x01'));
    EXPECT_TRUE(zip.Read(3, 1 << 20).value().isEmpty());
    // The text is 11 bytes times 5000, so 55000 bytes meet a limit of 100 and the read is refused.
    const Result<QByteArray> large = zip.Read(1, 100);
    ASSERT_FALSE(large) << "larger than the caller allows";
    EXPECT_EQ(large.error().Code, TReadError::Refused);
    // An index past the four entries gives an error result.
    EXPECT_FALSE(zip.Read(9, 100));
}

TEST(Zip, DamagedArchivesFailCleanly)
{
    const QByteArray text = QByteArray("lesson ").repeated(3000);
    const QByteArray good = TestZipBytes({ { QStringLiteral("a.txt"), text } });
    const QByteArray stored = TestZipBytes({ { QStringLiteral("a.txt"), text, true } });
    const QByteArray sevenZip = SevenZipDeflate64().Zip;
    ASSERT_FALSE(good.isEmpty());
    ASSERT_FALSE(sevenZip.isEmpty());
    const qsizetype central = CentralRecord(good);
    ASSERT_GT(central, 0);

    struct Case {
        const char* name;
        QByteArray zip;
        // Tells whether the damage is found while opening or only when the entry is read.
        bool opens;
    };
    std::vector<Case> cases;
    cases.push_back({ "not a zip", QByteArray("PK but nothing more").repeated(10), false });
    cases.push_back({ "cut before its central directory", good.left(central), false });
    // The end record takes 22 bytes, so cutting 30 also removes the last 8 bytes of the central
    // directory.
    cases.push_back({ "central directory cut", good.left(good.size() - 30), false });
    {
        QByteArray z = good; // the record's offset of the local header points past the file
        PutU32(z, central + 42, 0x7FFFFF00);
        cases.push_back({ "local header offset out of range", z, false });
    }
    {
        QByteArray z = good; // the central record disagrees with the local header
        PutU32(z, central + 24, quint32(text.size() + 1));
        cases.push_back({ "sizes that disagree", z, false });
    }
    {
        QByteArray z = good; // both headers claim one byte more than the data holds
        // Both headers must change together: if only one did, opening would already fail, as in
        // the case above. They now claim 21001 bytes where the data unpacks to 21000.
        PutU32(z, 22, quint32(text.size() + 1));
        PutU32(z, central + 24, quint32(text.size() + 1));
        cases.push_back({ "a size that lies", z, true });
    }
    {
        QByteArray z = stored; // stored data claiming less than it holds
        PutU32(z, 22, quint32(text.size() - 1));
        // The record is looked up again because stored data is longer than deflated data, which
        // moves the central directory.
        PutU32(z, CentralRecord(z) + 24, quint32(text.size() - 1));
        cases.push_back({ "a stored size that lies", z, true });
    }
    {
        QByteArray z = good;
        // The checksum stands at offset 14 of the local header and 16 of the central record.
        // Changing both alike leaves the error for Read to find.
        PutU32(z, 14, 0x12345678);
        PutU32(z, central + 16, 0x12345678);
        cases.push_back({ "a wrong CRC", z, true });
    }
    {
        QByteArray z = sevenZip; // Deflate64 data with bytes changed in its middle
        for (qsizetype i = 2000; i < 2040; ++i)
            z[i] = char(z[i] ^ 0x5A);
        cases.push_back({ "damaged Deflate64 data", z, true });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZipFile zip;
        const Result<void> opened = zip.OpenBuffer(c.zip);
        EXPECT_EQ(opened.ok(), c.opens) << zip.LastError().Text.toStdString();
        if (!opened) {
            EXPECT_NE(opened.error().Code, TReadError::None);
            EXPECT_FALSE(zip.LastError().Text.isEmpty());
            // Nothing was opened, so there is no entry to read.
            continue;
        }
        const Result<QByteArray> out = zip.Read(0, 1 << 30);
        ASSERT_FALSE(out);
        EXPECT_FALSE(out.error().Text.isEmpty());
        EXPECT_EQ(zip.LastError().Text, out.error().Text);
    }
}

// Holds an archive with a good entry 0 and an entry 1 whose checksum is wrong, plus a target path
// in a folder of its own. Tests call PutOld to place the old content there first.
class ZipExtract : public ::testing::Test {
protected:
    void SetUp() override
    {
        FZip = TestZipBytes({ { QStringLiteral("a.txt"), FNew }, { QStringLiteral("bad.txt"), FNew } });
        // The second entry's CRC is made wrong, so it fails only once it has been read whole.
        const qsizetype second = FZip.indexOf(QByteArray("PK\x03\x04", 4), 4);
        // The search starts 4 bytes past the first record's signature, so it finds the second
        // record.
        const qsizetype central2 = FZip.indexOf(QByteArray("PK\x01\x02", 4), CentralRecord(FZip) + 4);
        PutU32(FZip, second + 14, 1);
        PutU32(FZip, central2 + 16, 1);
        FTarget = FDir.filePath(QStringLiteral("a.txt"));
    }
    // Clears the hook even when a failed ASSERT leaves the test early, so that it cannot disturb
    // later tests.
    void TearDown() override { FileStepHook = nullptr; }
    void PutOld()
    {
        QFile f(FTarget);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(FOld);
    }
    // Lists hidden files too, so a temporary whose name starts with a dot would be seen.
    QStringList Files() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir FDir;
    QByteArray FZip;
    QString FTarget;
    const QByteArray FOld { "the old lesson" };
    // 45 bytes times 4000 make 180000 bytes.
    const QByteArray FNew { QByteArray("a new lesson, long enough for several writes ").repeated(4000) };
};

TEST_F(ZipExtract, ReplacesTheTargetOnlyWithAWholeCheckedEntry)
{
    PutOld();
    TZipFile zip;
    ASSERT_TRUE(zip.OpenBuffer(FZip));
    EXPECT_FALSE(zip.ExtractTo(1, FTarget));
    EXPECT_EQ(ReadTestFile(FTarget), FOld);
    EXPECT_EQ(Files(), QStringList { QStringLiteral("a.txt") }) << "no temporary file is left";

    // A full disk.
    FileStepHook = [](TFileStep step) { return step != TFileStep::Write; };
    // The hook answers false for a Write step, which the extraction must report as an input/output
    // error.
    const Result<void> full = zip.ExtractTo(0, FTarget);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().Code, TReadError::Io);
    EXPECT_EQ(ReadTestFile(FTarget), FOld);
    EXPECT_EQ(Files(), QStringList { QStringLiteral("a.txt") });
    FileStepHook = nullptr;

    EXPECT_TRUE(zip.ExtractTo(0, FTarget)) << zip.LastError().Text.toStdString();
    EXPECT_EQ(ReadTestFile(FTarget), FNew);
}

TEST_F(ZipExtract, AKillAtAnyStepLeavesTheOldOrTheNewFile)
{
    const int kills = WalkKills([&] { PutOld(); },
        [&](const TConfirm& confirm) {
            TZipFile zip;
            // Confirms only after ExtractTo has succeeded.
            if (zip.OpenBuffer(FZip) && zip.ExtractTo(0, FTarget))
                confirm(1);
        },
        [&](const TKillRun& run) {
            const QByteArray now = ReadTestFile(FTarget);
            // A missing target reads as empty, which matches neither content, so losing the file
            // would fail here as well.
            EXPECT_TRUE(now == FOld || now == FNew);
            // The steps lie inside ExtractTo, so a killed run cannot have reached confirm.
            EXPECT_EQ(run.Confirmed, 0);
        });
    EXPECT_GE(kills, 3) << "writes and the rename were each a step";
    EXPECT_EQ(ReadTestFile(FTarget), FNew);
}

} // namespace
