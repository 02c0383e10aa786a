/*
 * Exercises TFileStream on real files in a temporary directory: opening, sharing, positioned reads
 * and writes, reserving room, and the errors reported when one of these is refused. The fixture
 * prepares files and reads them back through plain QFile, so results are not judged by the stream
 * under test. Streams often live in inner scopes, because their destruction closes the file and
 * lets its lock go. FileStepHook and FileReserveUnsupported are globals that outlive a test, so
 * whoever sets one has to put it back. The file-size test forks, since its limit would otherwise
 * bind the whole test process.
 */
#include "platform/FileStream.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    // The bytes reach the file when f is destroyed on return, so the caller can open the returned
    // path at once.
    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        // EXPECT, not ASSERT: a fatal assertion returns void and does not compile in a function
        // that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // The "<missing>" marker keeps a file that can't be opened from passing for an empty one.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(FileStreamTest, MissingFileFailsForReadAndReadWriteWithoutCreatingIt)
{
    for (const EFileOpen mode : { EFileOpen::Read, EFileOpen::ReadWrite }) {
        TFileStream s(path("none"), mode, EFileShare::DenyNone);
        EXPECT_FALSE(s.isOpen());
        EXPECT_FALSE(s.errorString().isEmpty());
        // Checked while the stream still exists, and again for the second mode, so a file left by
        // either open would show.
        EXPECT_FALSE(QFile::exists(path("none")));
    }
}

TEST_F(FileStreamTest, OpenModesGiveTheirAccess)
{
    const QString file = writeFile("a", "abc");
    {
        TFileStream s(file, EFileOpen::Read, EFileShare::DenyNone);
        ASSERT_TRUE(s.isOpen());
        EXPECT_EQ(s.readAll(), QByteArray("abc"));
        EXPECT_EQ(s.write("x"), -1);
    }
    {
        TFileStream s(file, EFileOpen::ReadWrite, EFileShare::DenyNone);
        ASSERT_TRUE(s.isOpen());
        EXPECT_EQ(s.readAll(), QByteArray("abc")); // an existing file is kept
        // readAll left the position at 3; without the seek the Z would land at the end and give
        // "abcZ" instead of "aZc".
        ASSERT_TRUE(s.seek(1));
        EXPECT_EQ(s.write("Z"), 1);
    }
    EXPECT_EQ(contents(file), QByteArray("aZc"));
}

TEST_F(FileStreamTest, CreateMakesOrReplacesAndOpensForReadAndWrite)
{
    const QString fresh = path("fresh");
    {
        TFileStream s(fresh, EFileOpen::Create, EFileShare::DenyNone);
        ASSERT_TRUE(s.isOpen());
        EXPECT_EQ(s.write("12345"), 5);
        ASSERT_TRUE(s.seek(1));
        EXPECT_EQ(s.read(2), QByteArray("23"));
    }
    EXPECT_EQ(contents(fresh), QByteArray("12345"));

    const QString old = writeFile("old", "a longer old content");
    {
        TFileStream s(old, EFileOpen::Create, EFileShare::Exclusive);
        ASSERT_TRUE(s.isOpen());
        // The old content must be gone as soon as the stream is open, before the first write.
        // "new" is also shorter than what it replaces, so any remainder would show in the final
        // comparison.
        EXPECT_EQ(s.size(), 0);
        s.write("new");
    }
    EXPECT_EQ(contents(old), QByteArray("new"));
}

TEST_F(FileStreamTest, WritesReachOtherOpenersAtOnce)
{
    const QString file = writeFile("shared", "....");
    TFileStream writer(file, EFileOpen::ReadWrite, EFileShare::DenyNone);
    TFileStream reader(file, EFileOpen::Read, EFileShare::DenyNone);
    ASSERT_TRUE(writer.isOpen() && reader.isOpen());
    // No flush or close follows the write, so the stream may not hold the bytes back in a buffer
    // of its own. Two of the four dots are overwritten and the length stays 4.
    writer.write("ab");
    EXPECT_EQ(reader.read(4), QByteArray("ab.."));
}

// flock() locks belong to the open file description, so two opens in one process conflict
// just as two processes do.
TEST_F(FileStreamTest, ShareModesAdmitOrRefuseASecondOpener)
{
    struct Case {
        const char* name;
        EFileShare first;
        EFileShare second;
        bool admitted;
    };
    // Two DenyWrite openers live side by side, Exclusive conflicts with itself and with DenyWrite
    // in either order, and DenyNone is admitted beside Exclusive whichever comes first.
    const Case cases[] = {
        { "exclusive, exclusive", EFileShare::Exclusive, EFileShare::Exclusive, false },
        { "exclusive, deny-write", EFileShare::Exclusive, EFileShare::DenyWrite, false },
        { "deny-write, exclusive", EFileShare::DenyWrite, EFileShare::Exclusive, false },
        { "deny-write, deny-write", EFileShare::DenyWrite, EFileShare::DenyWrite, true },
        { "exclusive, deny-none", EFileShare::Exclusive, EFileShare::DenyNone, true },
        { "deny-none, exclusive", EFileShare::DenyNone, EFileShare::Exclusive, true },
    };
    const QString file = writeFile("locked", "data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFileStream first(file, EFileOpen::ReadWrite, c.first);
        ASSERT_TRUE(first.isOpen());
        TFileStream second(file, EFileOpen::Read, c.second);
        EXPECT_EQ(second.isOpen(), c.admitted);
        if (!c.admitted) {
            EXPECT_FALSE(second.errorString().isEmpty());
        }
    }
    // Every lock went with its stream.
    TFileStream again(file, EFileOpen::Read, EFileShare::Exclusive);
    EXPECT_TRUE(again.isOpen());
}

TEST_F(FileStreamTest, RefusedCreateLeavesTheHeldFileWhole)
{
    const QString file = writeFile("held", "keep me");
    TFileStream holder(file, EFileOpen::Read, EFileShare::Exclusive);
    ASSERT_TRUE(holder.isOpen());
    // Create empties an existing file, so the lock has to be won before anything is cut; the other
    // order would refuse the open and still lose the content.
    TFileStream create(file, EFileOpen::Create, EFileShare::DenyWrite);
    EXPECT_FALSE(create.isOpen());
    EXPECT_EQ(contents(file), QByteArray("keep me"));
}

TEST_F(FileStreamTest, ReadOnlyFileRefusesWriting)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores file permissions";
    const QString file = writeFile("ro", "fixed");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    // Create is refused here as well, although it would replace the content: the file exists, and
    // its permissions decide.
    for (const EFileOpen mode : { EFileOpen::ReadWrite, EFileOpen::Create }) {
        TFileStream s(file, mode, EFileShare::DenyNone);
        EXPECT_FALSE(s.isOpen());
        EXPECT_FALSE(s.errorString().isEmpty());
    }
    EXPECT_EQ(contents(file), QByteArray("fixed"));
    TFileStream reader(file, EFileOpen::Read, EFileShare::DenyNone);
    EXPECT_TRUE(reader.isOpen());
}

TEST_F(FileStreamTest, ReadAtReadsWhereAskedAndLeavesThePositionAlone)
{
    const QString file = writeFile("at", "0123456789");
    TFileStream s(file, EFileOpen::ReadWrite, EFileShare::DenyNone);
    ASSERT_TRUE(s.isOpen());
    ASSERT_TRUE(s.seek(2));
    struct Case {
        const char* name;
        qint64 pos;
        qint64 size;
        qint64 result;
        QByteArray bytes;
    };
    // On ten bytes, a read of 5 at position 8 returns the 2 that are left. Reaching the end gives
    // a short count or 0, while -1 is kept for arguments that make no sense.
    const Case cases[] = {
        { "inside", 5, 3, 3, "567" },
        { "across the end", 8, 5, 2, "89" },
        { "at the end", 10, 4, 0, "" },
        { "beyond the end", 50, 4, 0, "" },
        { "nothing", 3, 0, 0, "" },
        { "negative position", -1, 4, -1, "" },
        { "negative size", 0, -1, -1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[8] = {};
        EXPECT_EQ(s.ReadAt(c.pos, buffer, c.size), c.result);
        // The clamp matters for the -1 rows: QByteArray takes a negative length as a request to
        // measure a zero-terminated string.
        EXPECT_EQ(QByteArray(buffer, qsizetype(std::max<qint64>(c.result, 0))), c.bytes);
    }
    // A size that would run the position past every file.
    char byte = 0;
    // 2 plus the largest qint64 overflows, so the call must be refused before it reads; the buffer
    // holds a single byte.
    EXPECT_EQ(s.ReadAt(2, &byte, std::numeric_limits<qint64>::max()), -1);
    EXPECT_FALSE(s.errorString().isEmpty());

    // The stream reads and writes on from where it was, and a positioned read sees every write.
    EXPECT_EQ(s.read(2), QByteArray("23"));
    // The read moved the position from 2 to 4, so "ab" replaces "45" and the file holds
    // "0123ab6789". ReadAt(3) then sees "3ab6" without a flush, and the position stays at 6.
    EXPECT_EQ(s.write("ab"), 2);
    char written[4] = {};
    EXPECT_EQ(s.ReadAt(3, written, 4), 4);
    EXPECT_EQ(QByteArray(written, 4), QByteArray("3ab6"));
    EXPECT_EQ(s.pos(), 6);
    EXPECT_EQ(s.read(1), QByteArray("6"));

    s.close();
    EXPECT_EQ(s.ReadAt(0, written, 1), -1);
}

// Pieces land one after another at the position, past the end too, in one step that the seam can
// refuse; the stream's own position stays where it was, and Length sees what was written.
TEST_F(FileStreamTest, WriteAtWritesItsPiecesInOneStepAndLeavesThePositionAlone)
{
    const QString file = writeFile("wat", "0123456789");
    TFileStream s(file, EFileOpen::ReadWrite, EFileShare::DenyNone);
    ASSERT_TRUE(s.isOpen());
    ASSERT_TRUE(s.seek(1));
    int steps = 0;
    // Only Write steps are counted; the first two pass and the third is refused. The hook refers
    // to the local counter, so it must be cleared before the test returns, and no ASSERT may stand
    // in between.
    FileStepHook = [&](TFileStep step) { return step != TFileStep::Write || ++steps <= 2; };
    // The empty piece adds nothing and ends nothing: "ab" fills 3 and 4, "cde" follows at 5 to 7.
    const TFileStream::TPiece pieces[] = { { "ab", 2 }, { "", 0 }, { "cde", 3 } };
    EXPECT_TRUE(s.WriteAt(3, pieces));
    EXPECT_EQ(contents(file), QByteArray("012abcde89"));
    // The file ends at 10, so bytes 10 and 11 become a gap that reads as zeros, and the length
    // grows to 14.
    EXPECT_TRUE(s.WriteAt(12, "xy", 2));
    EXPECT_EQ(s.Length(), 14);
    EXPECT_EQ(contents(file), QByteArray("012abcde89\0\0xy", 14));
    // Three pieces and one single write make two steps, so the pieces did not go out one by one.
    EXPECT_EQ(steps, 2);
    // A refused step writes nothing and says why.
    EXPECT_FALSE(s.WriteAt(0, "zz", 2));
    EXPECT_FALSE(s.errorString().isEmpty());
    FileStepHook = nullptr;
    EXPECT_EQ(contents(file).left(2), QByteArray("01"));
    EXPECT_FALSE(s.WriteAt(-1, "zz", 2));
    EXPECT_EQ(s.pos(), 1);
    EXPECT_EQ(s.read(2), QByteArray("12"));

    TFileStream reader(file, EFileOpen::Read, EFileShare::DenyNone);
    EXPECT_FALSE(reader.WriteAt(0, "zz", 2));
    s.close();
    EXPECT_EQ(s.Length(), -1);
}

TEST(TempFolder, IsTheSystemsTemporaryFolder)
{
    EXPECT_EQ(TempFolder(), QDir::tempPath());
    EXPECT_TRUE(QDir(TempFolder()).exists());
}

TEST_F(FileStreamTest, ReserveWithoutFallocateChecksTheFreeRoom)
{
    TFileStream f(writeFile("r.bin", QByteArray(100, 'x')), EFileOpen::ReadWrite, EFileShare::Exclusive);
    ASSERT_TRUE(f.isOpen());
    struct statvfs volume {};
    ASSERT_EQ(::fstatvfs(f.handle(), &volume), 0);
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
    const qint64 free = qint64(volume.f_bavail) * qint64(volume.f_frsize);
    FileReserveUnsupported = true;
    EXPECT_TRUE(f.Reserve(100, 4096));
    EXPECT_TRUE(f.Reserve(0, 100)) << "room the file already has";
    // The extra 1 GiB keeps the request too large even if other programs free some space after the
    // volume was measured.
    EXPECT_FALSE(f.Reserve(100, free + (qint64(1) << 30)));
    EXPECT_FALSE(f.errorString().isEmpty());
    FileReserveUnsupported = false;
    // Even the reservation that succeeded leaves the visible size alone.
    EXPECT_EQ(f.size(), 100);
}

// A write past the file-size limit is an error its caller sees, once the signal is ignored.
TEST_F(FileStreamTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess)
{
    const QString file = writeFile("limit.bin", "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IgnoreFileSizeSignal();
        // The hard limit is lowered too, which an unprivileged process can't undo; only the child
        // is bound by it.
        const rlimit limit { 4096, 4096 };
        setrlimit(RLIMIT_FSIZE, &limit);
        TFileStream f(file, EFileOpen::ReadWrite, EFileShare::Exclusive);
        const QByteArray big(8192, 'y');
        // 8192 bytes against a limit of 4096: a short count and -1 both count as failure, as long
        // as an error text is set.
        const bool failed = f.isOpen() && f.write(big) != big.size() && !f.errorString().isEmpty();
        // _exit skips destructors, so the child does not delete the temporary directory its parent
        // still uses.
        _exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
