/*
 * Installs zipped listening courses into a Listenings folder and checks what is on disk
 * afterwards. A successful install replaces the course folder as a whole, and a refused one must
 * leave the existing folder as it was. Work in progress lives in dot-named folders beside the
 * courses, which is why the listings below include hidden entries, and RecoverListeningInstalls
 * cleans up those left by an interrupted run. The last test goes through TKyListeningManager,
 * which does the same work in the background and reports through a callback.
 */
#include "LisTestSupport.h"

#include "ZipTestSupport.h"
#include "modules/courses/listening/LisCommon.h"
#include "platform/FileStream.h"
#include "platform/Zip.h"
#include "shell/DownloadTestSupport.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QString DemoArchive(const char* course)
{
    return QStringLiteral(DEMO_SERVER "/Listenings/") + QString::fromLatin1(course) + QStringLiteral(".zip");
}

// A copy of a demo archive, which installing deletes.
QString CopyOf(const QString& archive, const QTemporaryDir& dir)
{
    const QString copy = dir.filePath(QFileInfo(archive).fileName());
    // QFile::copy does not overwrite an existing file, so a copy left from an earlier call with
    // the same folder has to go first.
    QFile::remove(copy);
    QFile::copy(archive, copy);
    return copy;
}

TEST(ListeningInstall, AnArchiveOfACourseBecomesItsFolder)
{
    QTemporaryDir dir;
    const QString listenings = dir.filePath(QStringLiteral("Listenings"));
    ASSERT_TRUE(InstallListeningArchive(CopyOf(DemoArchive("starter"), dir), listenings, QStringLiteral("starter")));
    EXPECT_TRUE(TKyListeningManager::IsCourseFolder(QDir(listenings).filePath(QStringLiteral("starter"))));
    EXPECT_TRUE(QFile::exists(QDir(listenings).filePath(QStringLiteral("starter/hello.lis"))));
    // No stage is left beside it.
    EXPECT_EQ(QDir(listenings).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { "starter" });
}

TEST(ListeningInstall, WhatIsNoCourseChangesNothing)
{
    QTemporaryDir dir;
    const QString listenings = dir.filePath(QStringLiteral("Listenings"));
    // An installed course named Old stands under the same folder name that three of the cases
    // target, so an install that deleted or overwrote it before checking the archive would show.
    const QString existing = MakeCourseFolder(listenings, QStringLiteral("starter"), QStringLiteral("Old"));
    const QString noCourse = dir.filePath(QStringLiteral("readme.zip"));
    ASSERT_TRUE(WriteTestZip(noCourse, { { QStringLiteral("readme.txt"), "not a course" } }));
    const QString leaving = dir.filePath(QStringLiteral("leaving.zip"));
    ASSERT_TRUE(WriteTestZip(leaving, { { QStringLiteral("../outside.txt"), "x" } }));
    const QString notZip = dir.filePath(QStringLiteral("page.zip"));
    QFile page(notZip);
    page.open(QIODevice::WriteOnly);
    page.write("<html>error</html>");
    page.close();
    struct Case {
        const char* name;
        QString archive;
        QString folder;
    } cases[] = {
        { "no course inside", noCourse, QStringLiteral("starter") },
        { "an entry leaving the folder", leaving, QStringLiteral("starter") },
        { "no zip", notZip, QStringLiteral("starter") },
        { "a folder name going up", CopyOf(DemoArchive("starter"), dir), QStringLiteral("..") },
        { "a folder name with a separator", CopyOf(DemoArchive("starter"), dir), QStringLiteral("a/b") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(InstallListeningArchive(c.archive, listenings, c.folder));
        // The folder list must still be exactly starter. This catches a stage left behind as well
        // as a new folder made from a refused name.
        EXPECT_EQ(QDir(listenings).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { "starter" });
        // Reading the name back proves that the old course file is still there and readable, which
        // the folder list alone would not show.
        EXPECT_EQ(ReadListeningCourseFile(QDir(existing).filePath(QStringLiteral("Listen.dat")))->Name, QStringLiteral("Old"));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("outside.txt"))));
    }
}

TEST(ListeningInstall, ACourseArchiveStatingMoreThanACourseHoldsIsRefusedBeforeAnyWrite)
{
    QTemporaryDir dir;
    const QString listenings = dir.filePath(QStringLiteral("Listenings"));
    // The demo course, then a small entry that states 1 GiB in both of its headers.
    TZipFile demo;
    ASSERT_TRUE(demo.Open(DemoArchive("starter")));
    std::vector<TZipItem> items;
    // The real course goes in first, so the archive would pass as a course and only the oversized
    // entry gives a reason to refuse it.
    for (int i = 0; i < demo.FileCount(); ++i) {
        if (!demo.Entry(i).IsFolder())
            items.push_back({ demo.Entry(i).Name, *demo.Read(i, 1 << 24) });
    }
    demo.Close();
    // This entry must stay last: the searches below take the last local and the last central
    // header in the archive to be its own.
    items.push_back({ QStringLiteral("huge.lis"), QByteArray(1000, 'z') });
    QByteArray zip = TestZipBytes(items);
    const qsizetype local = zip.lastIndexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = zip.lastIndexOf(QByteArray("PK\x01\x02", 4));
    // In the ZIP format the uncompressed size lies 22 bytes into a local header and 24 bytes into
    // a central one. Both get 1 << 30, so the two headers agree with each other while the entry
    // really holds 1000 bytes.
    qToLittleEndian(quint32(1) << 30, zip.data() + local + 22);
    qToLittleEndian(quint32(1) << 30, zip.data() + central + 24);
    const QString archive = dir.filePath(QStringLiteral("huge.zip"));
    QFile out(archive);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(zip) == zip.size());
    out.close();

    int writes = 0;
    // The hook counts write steps, since a missing folder at the end would not tell whether
    // something had been unpacked and then removed. It is set only after the test has written its
    // own archive.
    FileStepHook = [&](TFileStep step) {
        writes += step == TFileStep::Write;
        return true;
    };
    const bool installed = InstallListeningArchive(archive, listenings, QStringLiteral("starter"));
    // The hook holds a reference to the local counter, so it is cleared before any check and
    // before the counter goes out of scope.
    FileStepHook = nullptr;
    EXPECT_FALSE(installed);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(listenings).filePath(QStringLiteral("starter"))));
}

TEST(ListeningInstall, AnExistingFolderIsReplacedWhole)
{
    QTemporaryDir dir;
    const QString listenings = dir.filePath(QStringLiteral("Listenings"));
    const QString folder = MakeCourseFolder(listenings, QStringLiteral("starter"), QStringLiteral("Old"));
    QFile stray(QDir(folder).filePath(QStringLiteral("stray.lis")));
    stray.open(QIODevice::WriteOnly);
    stray.close();
    ASSERT_TRUE(InstallListeningArchive(CopyOf(DemoArchive("starter"), dir), listenings, QStringLiteral("starter")));
    // A file that is not in the new archive must be gone: the new folder takes the old one's place
    // and is not merged into it.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("stray.lis"))));
    EXPECT_EQ(ReadListeningCourseFile(QDir(folder).filePath(QStringLiteral("Listen.dat")))->Name,
        QStringLiteral("Listening Starter"));
}

TEST(ListeningInstall, LeftoversOfAKilledInstallAreSetRight)
{
    QTemporaryDir dir;
    const QString listenings = dir.path();
    MakeCourseFolder(listenings, QStringLiteral(".install-starter-1a2b3c4d"), QStringLiteral("Stage"));
    // Moved aside and never replaced: it comes back.
    MakeCourseFolder(listenings, QStringLiteral(".replaced-everyday-1a2b3c4d"), QStringLiteral("Everyday"));
    // Moved aside and replaced: it goes.
    MakeCourseFolder(listenings, QStringLiteral(".replaced-hello-1a2b3c4d"), QStringLiteral("Older hello"));
    MakeCourseFolder(listenings, QStringLiteral("hello"), QStringLiteral("Hello"));
    // The result counts the leftovers dealt with: the stage that is deleted, everyday that is
    // moved back and the older hello that is deleted. The intact hello folder is not counted.
    EXPECT_EQ(RecoverListeningInstalls(listenings), 3);
    EXPECT_EQ(QDir(listenings).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { "everyday", "hello" }));
}

TEST(ListeningInstall, TheManagerInstallsOffTheGuiThreadAndRescans)
{
    QTemporaryDir dir;
    const QString listenings = dir.filePath(QStringLiteral("Listenings"));
    TKyListeningManager manager(listenings);
    manager.GetListeningList();
    const QString archive = CopyOf(DemoArchive("everyday"), dir);
    std::optional<bool> result;
    // Declared after result and so destroyed before it, the receiver is gone by the time the
    // variable that the callback writes to disappears.
    QObject receiver;
    manager.AddListening(archive, QStringLiteral("everyday"), &receiver, [&](bool ok) { result = ok; });
    // The answer must not arrive inside the AddListening call itself. It comes later, while
    // WaitUntil is waiting, so a caller cannot expect the course to be listed on return.
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // The lookup uses the course's own name, not its folder name everyday, and succeeds without
    // another GetListeningList call, so the list was rescanned before the callback ran.
    EXPECT_EQ(manager.FindListening(QStringLiteral("everyday conversations")), 0);
    EXPECT_FALSE(QFile::exists(archive));

    // A failed install deletes the archive too, and the list stays.
    const QString bad = dir.filePath(QStringLiteral("bad.zip"));
    ASSERT_TRUE(WriteTestZip(bad, { { QStringLiteral("x.txt"), "x" } }));
    // Without the reset the next wait would end at once on the first install's answer.
    result.reset();
    manager.AddListening(bad, QStringLiteral("bad"), &receiver, [&](bool ok) { result = ok; });
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_EQ(manager.ListeningCount(), 1);
}

} // namespace
