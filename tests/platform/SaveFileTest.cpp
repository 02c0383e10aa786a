#include "platform/SaveFile.h"

#include "platform/FileStream.h"

#include "FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SaveFileTest, AWholeFileReplacesTheOldOneAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    ASSERT_TRUE(SaveWholeFile(path, "old"));
    ASSERT_TRUE(SaveWholeFile(path, "new content"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new content");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "f.bin" });

    std::vector<TFileStep> steps;
    FileStepHook = [&](TFileStep s) { steps.push_back(s); return true; };
    EXPECT_TRUE(SaveWholeFile(path, "abc"));
    FileStepHook = nullptr;
    EXPECT_EQ(steps, (std::vector<TFileStep> { TFileStep::Write, TFileStep::Rename }));

    QString why;
    EXPECT_FALSE(SaveWholeFile(dir.filePath("missing/f.bin"), "x", &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(SaveFileTest, AFullDiskFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    ASSERT_TRUE(SaveWholeFile(path, "old"));
    QString why;
    {
        // A buffered save would report this as stored with only 100 bytes of it on disk.
        FileSizeLimit limit(100);
        EXPECT_FALSE(SaveWholeFile(path, QByteArray(507, 'x'), &why));
    }
    EXPECT_FALSE(why.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "f.bin" });
}

TEST(SaveFileTest, AStreamedSaveMaySeekAndLeavesNothingWithoutCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    ASSERT_TRUE(SaveWholeFile(path, "old"));
    {
        TSaveFile file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_EQ(file.write("....body"), 8);
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write("head"), 4);
        // Destroyed without Commit: the old file stays and the temporary goes.
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "f.bin" });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    f.close();

    TSaveFile file(path);
    ASSERT_TRUE(file.Open());
    file.write("....body");
    file.seek(0);
    file.write("head");
    ASSERT_TRUE(file.Commit());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "headbody");
}

} // namespace
