// Exam files: what the writer puts where, what the reader gives back, damaged files refused
// whole, and a save that fails or is killed keeping the exam that was there.
#include "modules/exams/ExamFile.h"

#include "ExamTestSupport.h"
#include "FileTestSupport.h"
#include "KillSupport.h"

#include "platform/FileStream.h"
#include "shell/transfer/DownloadFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder, where save() puts a known exam to damage, replace or
// compare with.
class ExamFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "exam.qaf") const { return FDir.filePath(QString::fromLatin1(name)); }

    // Saves an exam of ThreeItems; the header as the writer left it.
    TQAFileHeader save(bool passage, const QByteArray& request, const QString& file)
    {
        // The writer fills in ItemCount and HasPassage through the reference, so the header
        // returned holds more than is set here.
        TQAFileHeader header;
        header.Title = QStringLiteral("Kiểm tra giữa kỳ");
        header.Minutes = 45;
        header.Request = request;
        EXPECT_TRUE(SaveExamFile(ThreeItems(passage), header, file));
        return header;
    }

    QTemporaryDir FDir;
};

TEST_F(ExamFileTest, AnExamReadsBackAsWritten)
{
    for (const bool passage : { false, true }) {
        SCOPED_TRACE(passage ? "with a passage" : "without passages");
        const TQAFileHeader written = save(passage, QByteArray("packed request"), path());
        EXPECT_EQ(written.ItemCount, 3);
        EXPECT_EQ(written.HasPassage, passage);
        EXPECT_EQ(ProbeExamFile(path()), passage ? 1 : 0);

        TQAItemList items;
        TQAFileHeader header;
        ASSERT_TRUE(LoadExamFile(items, header, path()));
        EXPECT_EQ(header.Title, written.Title);
        EXPECT_EQ(header.Minutes, 45);
        EXPECT_EQ(header.ItemCount, 3);
        EXPECT_EQ(header.HasPassage, passage);
        EXPECT_EQ(header.Request, QByteArray("packed request"));
        const TQAItemList expected = ThreeItems(passage);
        ASSERT_EQ(items.size(), expected.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->FName, expected[i]->FName);
            EXPECT_EQ(items[i]->FContent, expected[i]->FContent);
            EXPECT_EQ(items[i]->FQACount, expected[i]->FQACount);
            EXPECT_EQ(items[i]->Passage(), expected[i]->Passage());
            EXPECT_EQ(items[i]->QAIndex, 0);
        }
    }
}

TEST_F(ExamFileTest, TheBytesStandWhereTheFormatSays)
{
    TQAItemList items;
    items.push_back(ExamItem(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("Q\\1\\a\\"), 1));
    items.push_back(ExamItem(QString::fromUtf16(u"Th\u00E9 \u20AC1"), QString(), 0));
    TQAFileHeader header;
    header.Title = QString(85, u'T');
    ASSERT_TRUE(SaveExamFile(items, header, path()));
    const QByteArray b = FileBytes(path());
    // The header takes 183 bytes and each item header 22. The first content is 6 characters and a
    // zero, 14 bytes; the empty one is still its zero, 2 bytes. Together that is 243.
    ASSERT_EQ(b.size(), 183 + 22 + 7 * 2 + 22 + 2);
    EXPECT_EQ(U32At(b, 0), 0x0EAD2008u);
    EXPECT_EQ(U32At(b, 4) & 0xFFFF, 183u);
    // 80 characters of the title, then its zero.
    EXPECT_EQ(b.mid(6 + 79 * 2, 4), QByteArray("T\0\0\0", 4));
    // Neither item has a passage, so the byte between the item count at 170 and the request size
    // at 173 is zero.
    EXPECT_EQ(b[172], '\0');
    // No request: the first item starts right after the header, its name cut to 11 and a zero.
    EXPECT_EQ(U32At(b, 173) & 0xFFFF, 0u);
    EXPECT_EQ(b.mid(183, 12), QByteArray("ABCDEFGHIJK\0", 12));
    EXPECT_EQ(U32At(b, 183 + 12), 7u * 2);
    EXPECT_EQ(U32At(b, 183 + 16), 0u);
    // The second item starts at 219. Its name is stored with one byte a character, é as E9 and the
    // euro sign as 80, as in Windows-1252. The literal is split so that the digit 1 is not read as
    // part of the hex escape.
    EXPECT_EQ(b.mid(183 + 22 + 14, 8), QByteArray("Th\xE9 \x80" "1\0\0", 8));

    TQAItemList back;
    TQAFileHeader read;
    ASSERT_TRUE(LoadExamFile(back, read, path()));
    EXPECT_EQ(read.Title, QString(80, u'T'));
    EXPECT_EQ(back[0]->FName, QStringLiteral("ABCDEFGHIJK"));
    EXPECT_EQ(back[1]->FName, items[1]->FName);
    EXPECT_EQ(back[1]->FContent, QString());
}

TEST_F(ExamFileTest, DamagedFilesAreRefusedWhole)
{
    save(true, QByteArray("req"), path("good.qaf"));
    const QByteArray good = FileBytes(path("good.qaf"));
    // The request "req" moves the first item to 186. Its content is 56 bytes and it has no
    // passage, so the second item starts at 186 + 22 + 56 = 264.
    const qsizetype item1 = 183 + 3;
    const qsizetype item2 = item1 + 22 + qsizetype(U32At(good, item1 + 12));
    struct Case {
        const char* name;
        QByteArray bytes;
        // What ProbeExamFile gives for these bytes. Damage further in can leave it at 1 although
        // the load refuses the file, so a probe does not replace a check.
        int probe;
    };
    const auto patched = [&](auto patch) {
        QByteArray b = good;
        patch(b);
        return b;
    };
    // The odd size is 55 in place of 56. 0xFFFFFFFE is even, so a test for odd sizes does not
    // catch it, and adding an item header's 22 bytes to it in 32 bits would wrap round to 20.
    const Case cases[] = {
        { "a header alone", good.left(183), -1 },
        { "a wrong magic", patched([](QByteArray& b) { PatchU32(b, 0, 0x00030000); }), -1 },
        { "a wrong header size", patched([](QByteArray& b) { PatchU16(b, 4, 184); }), -1 },
        { "cut inside item 2", good.left(item2 + 30), 1 },
        { "cut inside item 2's header", good.left(item2 + 10), 1 },
        { "more items than the file holds", patched([](QByteArray& b) { PatchU16(b, 170, 4); }), 1 },
        { "a request past the end", patched([](QByteArray& b) { PatchU16(b, 173, 0xFFFF); }), 1 },
        { "an odd content size", patched([&](QByteArray& b) { PatchU32(b, item1 + 12, U32At(b, item1 + 12) - 1); }), 1 },
        { "a content size of gigabytes", patched([&](QByteArray& b) { PatchU32(b, item1 + 12, 0xFFFFFFFE); }), 1 },
        { "a passage past the end", patched([&](QByteArray& b) { PatchU32(b, item2 + 16, 0x7FFFFFFF); }), 1 },
        { "nothing", QByteArray(), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PutFile(path("bad.qaf"), c.bytes));
        EXPECT_EQ(ProbeExamFile(path("bad.qaf")), c.probe);
        TQAItemList items;
        // The item put in beforehand shows that a failed load leaves the caller's list alone,
        // neither emptied nor partly filled.
        items.push_back(ExamItem(QStringLiteral("kept"), QString(), 0));
        TQAFileHeader header;
        const Result<void> loaded = LoadExamFile(items, header, path("bad.qaf"));
        EXPECT_FALSE(loaded.ok());
        EXPECT_FALSE(loaded.error().Text.isEmpty());
        EXPECT_EQ(items.size(), 1u);
        EXPECT_FALSE(CheckExamFile(path("bad.qaf")).ok());
    }
    EXPECT_EQ(ProbeExamFile(path("missing.qaf")), -1);
    EXPECT_TRUE(CheckExamFile(path("good.qaf")).ok());
    // The check a downloaded exam passes before it replaces another, given by the one who asks;
    // without it the download code takes no exam.
    const TDownloadKind exam = ExamDownloadKind();
    EXPECT_TRUE(CheckDownloadedFile(path("good.qaf"), QStringLiteral("QADownloaded.qaf"), EUnknownKind::Refuse, { &exam, 1 }).ok());
    EXPECT_FALSE(CheckDownloadedFile(path("bad.qaf"), QStringLiteral("QADownloaded.qaf"), EUnknownKind::Refuse, { &exam, 1 }).ok());
    EXPECT_FALSE(CheckDownloadedFile(path("good.qaf"), QStringLiteral("QADownloaded.qaf"), EUnknownKind::Refuse).ok());
}

TEST_F(ExamFileTest, WhatDoesNotFitIsNotSaved)
{
    save(false, {}, path());
    const QByteArray old = FileBytes(path());
    TQAFileHeader header;
    // The request size is stored in 16 bits, so 65535 bytes is the most; one more must be refused
    // and not wrapped to 0.
    header.Request = QByteArray(65536, 'r');
    EXPECT_FALSE(SaveExamFile(ThreeItems(false), header, path()));
    TQAItemList many;
    for (int i = 0; i < 65536; ++i)
        many.push_back(std::make_unique<TQADesignItem>());
    // Back at the largest request that fits, so the refusal can only come from the 65536 items.
    header.Request = QByteArray(65535, 'r');
    EXPECT_FALSE(SaveExamFile(many, header, path()));
    // With 65535 items both counts are at their limit and the exam can be written. WriteExamFile
    // makes it in memory, so the file keeps the old bytes.
    many.pop_back();
    EXPECT_TRUE(WriteExamFile(many, header).ok());
    EXPECT_EQ(FileBytes(path()), old);
}

TEST_F(ExamFileTest, AFullDiskKeepsTheOldExam)
{
    save(false, {}, path());
    const QByteArray old = FileBytes(path());
    {
        // The header's 183 bytes fit under 200, but the first item's header does not, as it ends
        // at 205.
        FileSizeLimit limit(200);
        TQAFileHeader header;
        EXPECT_FALSE(SaveExamFile(ThreeItems(true), header, path()));
    }
    EXPECT_EQ(FileBytes(path()), old);
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("exam.qaf") });
}

// Killed before each write and the rename: the old exam or the new one, whole, and the new one
// once the save said so.
TEST_F(ExamFileTest, AKilledSaveLeavesTheOldExamOrTheNew)
{
    // Removing the whole folder also clears what a killed save left behind, but the folder must
    // then be made again before the next save.
    const auto prepare = [&] {
        QDir(FDir.path()).removeRecursively();
        QDir().mkpath(FDir.path());
        save(false, {}, path());
    };
    prepare();
    const QByteArray old = FileBytes(path());
    const auto work = [&](const TConfirm& confirm) {
        TQAFileHeader header;
        header.Title = QStringLiteral("new");
        if (SaveExamFile(ThreeItems(true), header, path()))
            confirm(1);
    };
    const int kills = WalkKills(prepare, work, [&](const TKillRun& run) {
        const QByteArray now = FileBytes(path());
        TQAItemList items;
        TQAFileHeader header;
        ASSERT_TRUE(LoadExamFile(items, header, path()));
        // Bytes other than the old ones must be the new exam even without a confirmation; the old
        // ones are accepted only when the save had not reported success.
        if (run.Confirmed == 1 || now != old) {
            EXPECT_EQ(header.Title, QStringLiteral("new"));
        }
    });
    // There are exactly two steps to be killed at, one write and the rename; a save that writes in
    // more pieces changes this count.
    EXPECT_EQ(kills, 2);
}

} // namespace
