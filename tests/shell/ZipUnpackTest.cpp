/*
 * Checks that unpacking an archive into a folder either succeeds completely or leaves the folder
 * as it was. Archives are built in memory and go through Unzip() into Data, a folder inside a
 * temporary root, and the outcome is judged by comparing Tree() listings from before and after.
 * Listing the root instead of Data also shows what was written beside the target. Failures come
 * from the archive's content, from a hook on the file steps or from kills, and after a kill
 * RecoverUnpacks has to run before the folder is looked at.
 */
#include "shell/transfer/ZipUnpack.h"

#include "../platform/ZipTestSupport.h"
#include "DownloadTestSupport.h"
#include "KillSupport.h"
#include "platform/FileStream.h"

#include <QDir>
#include <QDirIterator>
#include <QObject>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Everything below root, as relative paths, with each file's content.
QStringList Tree(const QString& root)
{
    // A file appears as "path=content" and a folder as its path alone. The content is cut at 40
    // bytes to keep failure messages readable, so two files that differ further on look alike
    // here. Hidden and system entries are included so that leftovers with such names are seen, and
    // the sorting is needed because QDirIterator promises no order.
    QStringList all;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString line = QDir(root).relativeFilePath(path);
        if (QFileInfo(path).isFile())
            line += u'=' + QString::fromUtf8(ReadTestFile(path).left(40));
        all << line;
    }
    all.sort();
    return all;
}

// Creates the folders above the file as needed. A failed ASSERT leaves this function but not the
// test that called it.
void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// An archive whose entry at index has a wrong CRC, so it fails only once it has been read whole.
QByteArray WithBadCrc(QByteArray zip, int index)
{
    // Walks to the entry by its signatures: starting from -1, index 2 takes three searches in both
    // the local headers and the central directory. This relies on the signatures not occurring in
    // the entries' data.
    qsizetype local = -1;
    qsizetype central = -1;
    for (int i = 0; i <= index; ++i) {
        local = zip.indexOf(QByteArray("PK\x03\x04", 4), local + 1);
        central = zip.indexOf(QByteArray("PK\x01\x02", 4), central + 1);
    }
    // The CRC stands at offset 14 in a local header and at 16 in a central one. Both get the same
    // value, so the two headers agree with each other and the mismatch shows when the data is
    // summed.
    qToLittleEndian(quint32(1), zip.data() + local + 14);
    qToLittleEndian(quint32(1), zip.data() + central + 16);
    return zip;
}

// Gives each test a fresh temporary root with an empty Data folder in it, and a path for an
// archive beside that folder.
class Unpack : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder = FRoot.filePath(QStringLiteral("Data"));
        QDir().mkpath(FFolder);
        FZipPath = FRoot.filePath(QStringLiteral("a.zip"));
    }
    // The hook is global, so one left set by a test that ended early would disturb the tests after
    // it.
    void TearDown() override { FileStepHook = nullptr; }
    Result<void> Unzip(const QByteArray& bytes, EUnpackFolders folders = EUnpackFolders::Keep, const TUnpackLimits& limits = {})
    {
        TZipFile zip;
        // An archive that cannot be opened returns its error here, before the target folder is
        // touched.
        if (Result<void> opened = zip.OpenBuffer(bytes); !opened)
            return opened;
        return UnzipArchive(zip, FFolder, folders, limits);
    }

    QTemporaryDir FRoot;
    QString FFolder;
    QString FZipPath;
};

TEST_F(Unpack, ArchivesThatWouldLeaveTheFolderOrCannotBeWholeAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::vector<TZipItem> items;
        EUnpackFolders folders { EUnpackFolders::Keep };
        // The limits are, in order, the number of entries, the bytes in total and the bytes of one
        // entry. With { 100, 1000 } two entries of 600 fail on their sum of 1,200; with { 100,
        // 10000, 500 } the sum of 601 fits but the entry of 600 does not.
        TUnpackLimits limits {};
    };
    // Several cases put a harmless entry first. An unpacker that checked names one by one while
    // writing would leave that entry behind, and the listing at the end of the loop would show it.
    const Case cases[] = {
        { "a parent segment", { { QStringLiteral("ok.txt"), "x" }, { QStringLiteral("../evil.txt"), "x" } } },
        { "an absolute name", { { QStringLiteral("/tmp/evil.txt"), "x" } } },
        { "backslashes", { { QStringLiteral("sub\\..\\..\\evil.txt"), "x" } } },
        { "a drive", { { QStringLiteral("C:evil.txt"), "x" } } },
        { "a current-folder segment", { { QStringLiteral("a.txt"), "1" }, { QStringLiteral("./a.txt"), "2" } } },
        { "an option", { { QStringLiteral("sub/-rf"), "x" } } },
        { "a duplicate base name", { { QStringLiteral("x/a.txt"), "1" }, { QStringLiteral("y/a.txt"), "2" } }, EUnpackFolders::Flatten },
        { "a file and a folder of one name", { { QStringLiteral("a"), "1" }, { QStringLiteral("a/b.txt"), "2" } } },
        { "a folder entry without folders", { { QStringLiteral("sub/"), {} } }, EUnpackFolders::Flatten },
        { "a symbolic link", { { QStringLiteral("ok.txt"), "x" }, { QStringLiteral("link"), "/etc/passwd", true, true } } },
        { "more entries than allowed", { { QStringLiteral("1"), "x" }, { QStringLiteral("2"), "x" }, { QStringLiteral("3"), "x" } },
            EUnpackFolders::Keep, { 2, 1000 } },
        { "more bytes than allowed", { { QStringLiteral("1"), QByteArray(600, 'x') }, { QStringLiteral("2"), QByteArray(600, 'y') } },
            EUnpackFolders::Keep, { 100, 1000 } },
        { "an entry larger than allowed", { { QStringLiteral("1"), "x" }, { QStringLiteral("2"), QByteArray(600, 'y') } },
            EUnpackFolders::Keep, { 100, 10000, 500 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = TestZipBytes(c.items);
        const Result<void> r = Unzip(bytes, c.folders, c.limits);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().Code, TReadError::Refused);
        EXPECT_FALSE(r.error().Text.isEmpty());
        EXPECT_EQ(Tree(FRoot.path()), QStringList { QStringLiteral("Data") }) << "nothing is written, inside or out";
    }
    // An archive of no entries is no update.
    const Result<void> empty = Unzip(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    // The 22 bytes are an end record with zero counts, which is a well-formed archive without
    // entries, and it is refused all the same.
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().Code, TReadError::Refused);
}

TEST_F(Unpack, EntriesReplaceFilesInTheirFolders)
{
    WriteFile(FFolder + QStringLiteral("/Book/one.oda"), "an older and longer file");
    // A backslash that stays inside the folder is taken as a separator, so this entry lands in
    // Book. The older one.oda there has another extension and has to survive.
    const QByteArray bytes = TestZipBytes({ { QStringLiteral("Book\\one.txt"), "new" }, { QStringLiteral("Book/Sounds/"), {} },
        { QStringLiteral("two.txt"), QByteArray(70000, 't') } });
    const Result<void> r = Unzip(bytes);
    ASSERT_TRUE(r) << r.error().Text.toStdString();
    EXPECT_EQ(Tree(FFolder), (QStringList { "Book", "Book/Sounds", "Book/one.oda=an older and longer file", "Book/one.txt=new",
                                 "two.txt=" + QString(40, u't') }));
    // The listing shows 40 bytes of a file, so the large entry is compared in full here.
    EXPECT_EQ(ReadTestFile(FFolder + QStringLiteral("/two.txt")), QByteArray(70000, 't'));
    // Flattened, the base names go straight into the folder.
    ASSERT_TRUE(Unzip(TestZipBytes({ { QStringLiteral("deep/er/three.txt"), "3" } }), EUnpackFolders::Flatten));
    EXPECT_EQ(ReadTestFile(FFolder + QStringLiteral("/three.txt")), "3");
}

TEST_F(Unpack, AFailureAtAnyEntryLeavesTheFolderAsItWas)
{
    WriteFile(FFolder + QStringLiteral("/a.txt"), "old a");
    WriteFile(FFolder + QStringLiteral("/Lessons"), "a file where a folder would go");
    // Taken over the root, so a stage folder left beside Data would count as a difference too.
    const QStringList before = Tree(FRoot.path());
    const QByteArray good = TestZipBytes({ { QStringLiteral("a.txt"), "new a" }, { QStringLiteral("b.txt"), QByteArray(90000, 'b') },
        { QStringLiteral("c.txt"), "c" } });
    struct Case {
        const char* name;
        QByteArray zip;
        TReadError code;
        // Asked at the file steps; returning false makes the step fail. An empty function leaves
        // the steps alone.
        std::function<bool(TFileStep)> hook;
    };
    // Each of these archives starts with, or contains, a good a.txt, so an unpacker that replaced
    // files as it went would have overwritten "old a" by the time the later entry fails.
    const Case cases[] = {
        { "the last entry fails its CRC", WithBadCrc(good, 2), TReadError::Inconsistent, {} },
        { "a table that is no table", TestZipBytes({ { QStringLiteral("a.txt"), "new a" }, { QStringLiteral("EDS01.oda"), "<html>" } }),
            TReadError::Refused, {} },
        { "a file stands where a folder goes", TestZipBytes({ { QStringLiteral("a.txt"), "new a" }, { QStringLiteral("Lessons/1.txt"), "1" } }),
            TReadError::Refused, {} },
        { "a full disk", good, TReadError::Io, [](TFileStep step) { return step != TFileStep::Write; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileStepHook = c.hook;
        const Result<void> r = Unzip(c.zip);
        // Cleared before the assertions, since a failing ASSERT leaves the test at once.
        FileStepHook = nullptr;
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().Code, c.code) << r.error().Text.toStdString();
        EXPECT_EQ(Tree(FRoot.path()), before) << "no entry replaced, no stage left";
    }
}

TEST_F(Unpack, AKillAtAnyStepLeavesTheOldFilesOrAllTheNewOnesOnceRecovered)
{
    const QByteArray zip = TestZipBytes({ { QStringLiteral("a.txt"), "new a" }, { QStringLiteral("Sub/"), {} },
        { QStringLiteral("Sub/b.txt"), QByteArray(70000, 'b') }, { QStringLiteral("c.txt"), "new c" } });
    const auto prepare = [&] {
        // Removes the whole folder, so that nothing from the run before, such as Sub or a leftover
        // note, is carried into the next; WriteFile creates the folder again.
        QDir(FFolder).removeRecursively();
        WriteFile(FFolder + QStringLiteral("/a.txt"), "old a");
        WriteFile(FFolder + QStringLiteral("/c.txt"), "old c");
    };
    prepare();
    const QStringList before = Tree(FFolder);
    // One undisturbed run supplies the listing that a completed update has to match.
    ASSERT_TRUE(Unzip(zip));
    const QStringList after = Tree(FFolder);
    const int kills = WalkKills(prepare,
        [&](const TConfirm& confirm) {
            if (Unzip(zip))
                confirm(1);
        },
        [&](const TKillRun& run) {
            // The confirmation is sent after Unzip returned, so a run stopped inside it has
            // confirmed nothing.
            EXPECT_EQ(run.Confirmed, 0);
            RecoverUnpacks(FFolder);
            const QStringList now = Tree(FFolder);
            // A mixture, such as the new a.txt beside the old c.txt, matches neither listing and
            // fails.
            EXPECT_TRUE(now == before || now == after) << now.join(u' ').toStdString();
        });
    // Fewer stops would mean that the walk had not reached the steps in between, and the checks
    // above would prove little.
    EXPECT_GE(kills, 5) << "the writes of each entry and the note, the renames and the removal of the note";
}

TEST_F(Unpack, OffTheGuiThreadTheResultComesBackOnIt)
{
    ASSERT_TRUE(WriteTestZip(FZipPath, { { QStringLiteral("a.txt"), "a" } }));
    struct Case {
        const char* name;
        QString archive;
        bool ok;
    };
    const Case cases[] = {
        { "an archive", FZipPath, true },
        { "no archive", FRoot.filePath(QStringLiteral("missing.zip")), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject receiver;
        // Empty until the callback has run, which tells "no answer yet" from an answer that is an
        // error.
        std::optional<Result<void>> result;
        QThread* on = nullptr;
        UnzipArchiveAsync(c.archive, FFolder, EUnpackFolders::Keep, &receiver, [&](const Result<void>& r) {
            result = r;
            on = QThread::currentThread();
        });
        ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->ok(), c.ok);
        EXPECT_EQ(result->error().Text.isEmpty(), c.ok);
        // The callback has to run on the application's thread, so it may touch widgets without
        // locking.
        EXPECT_EQ(on, QCoreApplication::instance()->thread());
    }
    // A receiver freed before the end hears nothing.
    bool called = false;
    {
        // The receiver dies at the end of this block, right after the call. The flag lives outside
        // it, because the callback holds a reference to it and could still run later.
        QObject gone;
        UnzipArchiveAsync(FZipPath, FFolder, EUnpackFolders::Keep, &gone, [&](const Result<void>&) { called = true; });
    }
    // Gives the work at least 200 * 5 ms = 1 s to finish, and handles events all the while, so
    // that an answer queued for this thread would be delivered and noticed.
    for (int i = 0; i < 200; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    EXPECT_FALSE(called);
}

} // namespace
