/*
 * Drives whole-file saves, streamed saves and the sweep of leftover temporary files in a real
 * temporary folder. Results are judged from outside, by reading the target back and listing the
 * folder. A step hook, a file size limit and a forked child supply events that an ordinary save
 * would not meet.
 */
#include "platform/SaveFile.h"

#include "platform/FileStream.h"

#include "FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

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
    // The hook returns true to let each step go on. It holds a reference to the local steps, so it
    // must be cleared before this test returns.
    FileStepHook = [&](TFileStep s) { steps.push_back(s); return true; };
    EXPECT_TRUE(SaveWholeFile(path, "abc"));
    FileStepHook = nullptr;
    EXPECT_EQ(steps, (std::vector<TFileStep> { TFileStep::Write, TFileStep::Rename }));

    const Result<void> missing = SaveWholeFile(dir.filePath("missing/f.bin"), "x");
    ASSERT_FALSE(missing);
    EXPECT_FALSE(missing.error().Text.isEmpty());
}

TEST(SaveFileTest, AFullDiskFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    ASSERT_TRUE(SaveWholeFile(path, "old"));
    {
        // A buffered save would report this as stored with only 100 bytes of it on disk.
        FileSizeLimit limit(100);
        // 507 bytes against a limit of 100: the save has to fail before the target is replaced.
        // The limit ends with this block.
        const Result<void> full = SaveWholeFile(path, QByteArray(507, 'x'));
        ASSERT_FALSE(full);
        EXPECT_FALSE(full.error().Text.isEmpty());
    }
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
        // Going back to 0 lets "head" overwrite the four dots, as a format does that fills in its
        // header last. The committed file below therefore reads "headbody".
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

TEST(SaveFileTest, WhatAKilledSaveLeftGoesAtTheNextSaveAndARunningSaveKeepsItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.odf");
    // QDir::Hidden is needed because the temporary names start with a dot.
    const auto hidden = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".kytmp")); };
    // A save killed before its rename leaves its temporary file.
    std::fflush(nullptr);
    const pid_t child = fork();
    // _exit skips destructors, so TSaveFile cannot clean up and its temporary stays, as after a
    // kill. Exit code 0 tells the parent that the four bytes were written.
    if (child == 0) {
        TSaveFile file(path);
        if (file.Open() && file.write("half") == 4)
            _exit(0);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(hidden().size(), 1);
    // Gives a second leftover, this one under the name of another target, other.odf.
    QFile::copy(dir.filePath(hidden().first()), dir.filePath(QStringLiteral(".other.odf.ABC123.kytmp")));

    // A save of another file leaves it; the next save of this one removes it.
    ASSERT_TRUE(SaveWholeFile(dir.filePath("other.txt"), "x"));
    EXPECT_EQ(hidden().size(), 2);
    TSaveFile running(path);
    ASSERT_TRUE(running.Open());
    // Still two: the leftover of other.odf and the temporary of the running save.
    EXPECT_EQ(hidden().size(), 2) << "the killed one went, the running one came";
    // A sweep of the folder takes what no save holds, never a running save's file.
    EXPECT_EQ(RemoveStaleSaveFiles(dir.path()), 1);
    ASSERT_EQ(hidden().size(), 1);
    ASSERT_EQ(running.write("whole"), 5);
    ASSERT_TRUE(running.Commit());
    EXPECT_TRUE(hidden().isEmpty());
}

} // namespace
