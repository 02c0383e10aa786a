/*
 * Pins down the name=value settings file: how its lines are read, how one value is replaced
 * without disturbing the others, which encoding is written back and what is left after a failed or
 * killed write. Each test puts raw bytes into a temporary folder of its own, calls the read and
 * write routines by path and compares values or bytes. A reader answers trouble with the caller's
 * default, a writer with false. FileStepHook is shared by the whole process, so the test that sets
 * it clears it again.
 */
#include "shell/ConfigFile.h"

#include "platform/FileStream.h"

#include "KillSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "KYVARNEL.ini") const { return FDir.filePath(QLatin1StringView(name)); }
    // Writes in place and past the routines under test, as another program would, so a test can
    // change the file without their knowing.
    void put(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing or unreadable file gives an empty array, the same as an empty file.
    QByteArray contents() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
    QStringList leftovers() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir FDir;
};

TEST_F(ConfigFileTest, ReadsValuesByTheLineRules)
{
    struct Case {
        const char* name;
        QByteArray file;
        const char* key;
        int expected;
    };
    // The default passed is 7, which no case stores, so a 7 always means that the default was
    // used. RecentTip=5=6 yields it because the value 5=6 is no number. The UTF-16 rows give their
    // length because they hold zero bytes: a mark of 2 and 11 characters of 2 make 24. Their
    // digits are escaped, since a plain 3 after \0 would be read as part of an octal escape.
    const Case cases[] = {
        { "plain", "AutoSpeak=1\r\n", "AutoSpeak", 1 },
        { "name ignores case", "autospeak=1\r\n", "AutoSpeak", 1 },
        { "spaces around the value go", "AutoSpeak=  1  \r\n", "AutoSpeak", 1 },
        { "a blank before = is part of the name", "AutoSpeak =1\r\n", "AutoSpeak", 7 },
        { "empty value gives the default", "AutoSpeak=\r\n", "AutoSpeak", 7 },
        { "not a number gives the default", "AutoSpeak=yes\r\n", "AutoSpeak", 7 },
        { "beyond 32 bits gives the default", "AutoSpeak=99999999999\r\n", "AutoSpeak", 7 },
        { "negative", "RecentTip=-3\r\n", "RecentTip", -3 },
        { "first of duplicates counts", "RecentTip=4\r\nRecentTip=5\r\n", "RecentTip", 4 },
        { "the value is everything after the first =", "RecentTip=5=6\r\n", "RecentTip", 7 },
        { "a line without = matches nothing", "RecentTip\r\nRecentTip=2\r\n", "RecentTip", 2 },
        { "no section syntax", "[RecentTip]=3\r\n", "RecentTip", 7 },
        { "LF and CR also end lines", "A=1\nRecentTip=8\rB=2", "RecentTip", 8 },
        { "missing key", "Other=1\r\n", "RecentTip", 7 },
        { "UTF-8 mark", "\xEF\xBB\xBFRecentTip=9\r\n", "RecentTip", 9 },
        { "UTF-16 mark", QByteArray("\xFF\xFER\0e\0c\0e\0n\0t\0T\0i\0p\0=\0\x33\0", 24), "RecentTip", 3 },
        { "UTF-16 big-endian mark", QByteArray("\xFE\xFF\0R\0e\0c\0e\0n\0t\0T\0i\0p\0=\0\x34", 24), "RecentTip", 4 },
        { "binary rubbish", QByteArray("\x00\x01\xFF=\x80\r\n\x00", 8), "RecentTip", 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.file);
        EXPECT_EQ(ReadConfigInt(path(), QLatin1StringView(c.key), 7), c.expected);
    }
    EXPECT_EQ(ReadConfigInt(path("missing.ini"), u"RecentTip"_qs, 7), 7);
    EXPECT_EQ(ReadConfigString(path("missing.ini"), u"RecentTip"_qs, u"d"_qs), u"d");
}

TEST_F(ConfigFileTest, WritesChangeOnlyTheFirstLineOfANameAndKeepTheOrder)
{
    struct Case {
        const char* name;
        QByteArray before;
        const char* key;
        const char* value;
        QByteArray after;
    };
    const Case cases[] = {
        { "new file gets the one line", QByteArray(), "AutoSpeak", "1", "AutoSpeak=1\r\n" },
        { "a new name goes last", "Grammar=3\r\nnote\r\n", "AutoSpeak", "1", "Grammar=3\r\nnote\r\nAutoSpeak=1\r\n" },
        { "in place", "A=1\r\nautospeak=0\r\nB=2\r\n", "AutoSpeak", "1", "A=1\r\nAutoSpeak=1\r\nB=2\r\n" },
        { "only the first duplicate", "X=1\r\nX=2\r\n", "X", "3", "X=3\r\nX=2\r\n" },
        { "empty value removes the first line", "X=1\r\nY=1\r\nX=2\r\n", "X", "", "Y=1\r\nX=2\r\n" },
        { "line ends become CR LF", "A=1\nB=2", "C", "3", "A=1\r\nB=2\r\nC=3\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        // A null array, unlike an empty one, means that there is no file at all, so the first case
        // tests creation.
        if (!c.before.isNull())
            put(c.before);
        ASSERT_TRUE(WriteConfigString(path(), QLatin1StringView(c.key), QString::fromUtf8(c.value)));
        EXPECT_EQ(contents(), c.after);
    }
    EXPECT_EQ(leftovers(), QStringList { u"KYVARNEL.ini"_qs });
}

TEST_F(ConfigFileTest, KeepsTheEncodingItReadAndNeverLosesAValue)
{
    const QString vietnamese = u"Tiếng Việt"_qs;
    struct Case {
        const char* name;
        QByteArray mark;
        ETextEncoding written;
    };
    const Case cases[] = {
        { "no mark: code page, then UTF-8 for what it cannot hold", QByteArray(), ETextEncoding::Utf8 },
        { "UTF-8", "\xEF\xBB\xBF", ETextEncoding::Utf8 },
        { "UTF-16", "\xFF\xFE", ETextEncoding::Utf16LE },
        { "UTF-16 big-endian", "\xFE\xFF", ETextEncoding::Utf16BE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNameValueText start;
        start.Lines = { u"Café=1"_qs };
        // Decoding the mark alone tells its encoding, so the table need not name it twice.
        start.Encoding = c.mark.isEmpty() ? ETextEncoding::Ansi : TNameValueText::Decode(c.mark).Encoding;
        put(start.Encode());
        // Checks the starting file itself: without a mark, é must be the single code page byte, or
        // the step to UTF-8 below would prove nothing.
        EXPECT_EQ(contents().startsWith(c.mark.isEmpty() ? QByteArray("Caf\xE9") : c.mark), true);
        ASSERT_TRUE(WriteConfigString(path(), u"Name"_qs, vietnamese));
        const TNameValueText back = TNameValueText::Decode(contents());
        EXPECT_EQ(back.Encoding, c.written);
        EXPECT_EQ(ReadConfigString(path(), u"Name"_qs, {}), vietnamese);
        // The older line has to survive the change of encoding as well, not only the value just
        // written.
        EXPECT_EQ(ReadConfigString(path(), u"Café"_qs, {}), u"1");
    }
    // What the code page holds stays in it, without a mark.
    QFile::remove(path());
    ASSERT_TRUE(WriteConfigString(path(), u"Name"_qs, u"Café"_qs));
    EXPECT_EQ(contents(), QByteArray("Name=Caf\xE9\r\n"));
}

TEST_F(ConfigFileTest, AFileTooLargeReadsAsDefaultsAndIsLeftAlone)
{
    const QByteArray head = "RecentTip=4\r\n";
    const auto filled = [&](qint64 size) {
        QByteArray bytes = head;
        while (bytes.size() < size)
            bytes += "k=v\r\n";
        return bytes.left(size);
    };
    put(filled(MaxConfigFileSize));
    EXPECT_EQ(ReadConfigInt(path(), u"RecentTip"_qs, 7), 4);

    const QByteArray large = filled(MaxConfigFileSize + 1);
    put(large);
    EXPECT_EQ(ReadConfigInt(path(), u"RecentTip"_qs, 7), 7);
    EXPECT_EQ(ReadConfigString(path(), u"RecentTip"_qs, u"d"_qs), u"d");
    EXPECT_FALSE(WriteConfigInt(path(), u"RecentTip"_qs, 5));
    // The write must refuse, since saving only what it could read would throw away the rest of the
    // file.
    EXPECT_EQ(contents(), large);
}

TEST_F(ConfigFileTest, WhatAnotherOpenerChangesIsReadBack)
{
    // Long unchanged, so that its lines are kept in memory after the first read.
    put("A=1\r\n");
    // Sets the modification time a minute back, without touching the contents.
    const auto age = [&] {
        const QDateTime past = QDateTime::currentDateTime().addSecs(-60);
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    };
    age();
    EXPECT_EQ(ReadConfigInt(path(), u"A"_qs, 0), 1);
    EXPECT_EQ(ReadConfigInt(path(), u"A"_qs, 0), 1);
    // Rewritten in place, to the same length.
    put("A=2\r\n");
    EXPECT_EQ(ReadConfigInt(path(), u"A"_qs, 0), 2);
    age();
    EXPECT_EQ(ReadConfigInt(path(), u"A"_qs, 0), 2);
    ASSERT_TRUE(WriteConfigInt(path(), u"B"_qs, 3));
    EXPECT_EQ(ReadConfigInt(path(), u"B"_qs, 0), 3);
    put("B=4\r\n");
    EXPECT_EQ(ReadConfigInt(path(), u"B"_qs, 0), 4);
    // The last put left no line for A, so a kept copy of the old lines would show here as 2.
    EXPECT_EQ(ReadConfigInt(path(), u"A"_qs, 0), 0);
    QFile::remove(path());
    EXPECT_EQ(ReadConfigInt(path(), u"B"_qs, 0), 0);
}

TEST_F(ConfigFileTest, AFileThatCannotBeReadIsLeftAlone)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    put("A=1\r\n");
    // The file can still be written but not read, so a write that took it for empty would lose
    // A=1.
    QFile::setPermissions(path(), QFileDevice::WriteOwner);
    EXPECT_FALSE(WriteConfigString(path(), u"B"_qs, u"2"_qs));
    EXPECT_EQ(ReadConfigInt(path(), u"A"_qs, 5), 5);
}

TEST_F(ConfigFileTest, AFullDiskFailsTheWriteAndKeepsTheOldFile)
{
    put("A=1\r\n");
    // The hook's false makes each Write step fail, as on a full disk, and lets the other steps
    // through.
    FileStepHook = [](TFileStep step) { return step != TFileStep::Write; };
    EXPECT_FALSE(WriteConfigInt(path(), u"RecentTip"_qs, 3));
    FileStepHook = nullptr;
    EXPECT_EQ(contents(), "A=1\r\n");
    EXPECT_EQ(leftovers(), QStringList { u"KYVARNEL.ini"_qs });
}

TEST_F(ConfigFileTest, AKillBeforeAnyStepLeavesTheOldOrTheNewFile)
{
    const QByteArray before = "Grammar=3\r\nRecentTip=1\r\n";
    const QByteArray after = "Grammar=3\r\nRecentTip=2\r\n";
    // The first function restores the old file for a run, the second does the write and confirms
    // it only on success, and the third checks that a killed run left the old bytes whole.
    const int kills = WalkKills([&] { put(before); },
        [&](const TConfirm& confirm) {
            if (WriteConfigInt(path(), u"RecentTip"_qs, 2))
                confirm(1);
        },
        [&](const TKillRun&) { EXPECT_EQ(contents(), before); });
    EXPECT_GE(kills, 2); // at least one write and the rename were seen
    // Once the walk is over, the write has also gone through undisturbed, so the new value is in
    // place.
    EXPECT_EQ(contents(), after);
}

} // namespace
