#include "shell/ZipUnpack.h"

#include "../platform/ZipTestSupport.h"
#include "foundation/PathAlias.h"
#include "platform/Zip.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

// Everything below root, as relative paths.
QStringList Tree(const QString& root)
{
    QStringList all;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(root).relativeFilePath(it.next());
    all.sort();
    return all;
}

TEST(ZipUnpack, NamesFromOutsideNeverLeaveTheFolder)
{
    struct Case {
        const char* name;
        std::vector<TZipItem> items;
        EUnpackFolders folders;
    };
    const Case cases[] = {
        { "a parent segment", { { QStringLiteral("ok.txt"), "x" }, { QStringLiteral("../evil.txt"), "x" } }, EUnpackFolders::Keep },
        { "an absolute name", { { QStringLiteral("/tmp/evil.txt"), "x" } }, EUnpackFolders::Keep },
        { "backslashes", { { QStringLiteral("sub\\..\\..\\evil.txt"), "x" } }, EUnpackFolders::Keep },
        { "a drive", { { QStringLiteral("C:evil.txt"), "x" } }, EUnpackFolders::Keep },
        { "a duplicate", { { QStringLiteral("a.txt"), "1" }, { QStringLiteral("./a.txt"), "2" } }, EUnpackFolders::Keep },
        { "a duplicate base name", { { QStringLiteral("x/a.txt"), "1" }, { QStringLiteral("y/a.txt"), "2" } }, EUnpackFolders::Flatten },
        { "a file and a folder of one name", { { QStringLiteral("a"), "1" }, { QStringLiteral("a/b.txt"), "2" } }, EUnpackFolders::Keep },
        { "a folder entry without folders", { { QStringLiteral("sub/"), {} } }, EUnpackFolders::Flatten },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Data"));
        QDir().mkpath(folder);
        TPathAlias alias;
        alias.SetPath(folder);
        QTemporaryDir zipDir;
        const QString zipPath = zipDir.filePath(QStringLiteral("a.zip"));
        ASSERT_TRUE(WriteTestZip(zipPath, c.items));
        TZipFile zip;
        ASSERT_TRUE(zip.Open(zipPath)) << zip.LastError().toStdString();
        QString error;
        EXPECT_FALSE(UnzipArchive(zip, alias, c.folders, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Tree(root.path()), QStringList { QStringLiteral("Data") }) << "nothing is written, inside or out";
    }
}

TEST(ZipUnpack, EntriesReplaceFilesInTheirFolders)
{
    QTemporaryDir root;
    TPathAlias alias;
    alias.SetPath(root.path());
    QFile old(root.filePath(QStringLiteral("Book/one.oda")));
    QDir().mkpath(root.filePath(QStringLiteral("Book")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and longer file");
    old.close();
    const QString zipPath = root.filePath(QStringLiteral("a.zip"));
    ASSERT_TRUE(WriteTestZip(zipPath, { { QStringLiteral("Book\\one.oda"), "new" }, { QStringLiteral("Book/Sounds/"), {} },
                                          { QStringLiteral("two.oda"), QByteArray(70000, 't') } }));
    TZipFile zip;
    ASSERT_TRUE(zip.Open(zipPath));
    QString error;
    ASSERT_TRUE(UnzipArchive(zip, alias, EUnpackFolders::Keep, &error)) << error.toStdString();
    EXPECT_EQ(Tree(root.path()), (QStringList { "Book", "Book/Sounds", "Book/one.oda", "a.zip", "two.oda" }));
    EXPECT_EQ(ReadTestFile(root.filePath(QStringLiteral("Book/one.oda"))), "new");
    EXPECT_EQ(ReadTestFile(root.filePath(QStringLiteral("two.oda"))), QByteArray(70000, 't'));
}

} // namespace
