// A downloaded archive's exam: unpacked as QADownloaded.qaf only when the archive's first entry is
// a plain file that loads whole as an exam; every other archive leaves the user folder as it was.
#include "modules/exams/QAOptionsFrm.h"

#include "ExamTestSupport.h"
#include "FileTestSupport.h"
#include "KillSupport.h"
#include "ZipTestSupport.h"

#include "modules/exams/ExamFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exam is built in memory by the program's own writer, and value() takes it for granted that
// the writing succeeds. The title is the mark by which the tests tell one exam from another.
QByteArray ExamBytes(bool passage, const QString& title)
{
    TQAFileHeader header;
    header.Title = title;
    return WriteExamFile(ThreeItems(passage), header).value();
}

// The user folder lies one level below the temporary root, so a file unpacked outside it, such as
// ../x.qaf, would still land where everything() lists it. Each test starts with an exam titled
// "old" in place.
class ExamArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        FUser = FRoot.filePath(QStringLiteral("User"));
        QDir().mkpath(FUser);
        ASSERT_TRUE(PutFile(user(DownloadedExamName), ExamBytes(false, QStringLiteral("old"))));
    }
    QString user(const QString& name) const { return FUser + u'/' + name; }
    // Lists the root and the user folder, hidden names included, so a leftover temporary file
    // shows up too. It does not go deeper, but a folder made inside either one is itself listed.
    QStringList everything() const
    {
        QStringList all;
        for (const QString& name : QDir(FRoot.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            all << name;
        for (const QString& name : QDir(FUser).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            all << QStringLiteral("User/") + name;
        // Sorted here and in Expected(), so the comparison does not hang on the order in which
        // folders are read.
        all.sort();
        return all;
    }

    // The user folder with the archive and the exam, and nothing beside it.
    static QStringList Expected()
    {
        QStringList all { QStringLiteral("User"), QStringLiteral("User/") + DownloadedArchiveName,
            QStringLiteral("User/") + DownloadedExamName };
        all.sort();
        return all;
    }

    QTemporaryDir FRoot;
    QString FUser;
};

TEST_F(ExamArchive, TheFirstEntryBecomesTheDownloadedExamWhateverItsName)
{
    const QString zip = user(DownloadedArchiveName);
    ASSERT_TRUE(WriteTestZip(zip, { { QStringLiteral("exams/Any name.qaf"), ExamBytes(true, QStringLiteral("new")) },
                                      { QStringLiteral("second.qaf"), ExamBytes(false, QStringLiteral("second")) } }));
    const Result<int> unpacked = UnpackExamArchive(zip, FUser);
    ASSERT_TRUE(unpacked.ok()) << unpacked.error().Text.toStdString();
    EXPECT_EQ(unpacked.value(), 1);
    TQAItemList items;
    TQAFileHeader header;
    ASSERT_TRUE(LoadExamFile(items, header, user(DownloadedExamName)));
    EXPECT_EQ(header.Title, QStringLiteral("new"));
    // The archive stays; nothing else is left, and no folder is made for the entry's name.
    EXPECT_EQ(everything(), Expected());
}

TEST_F(ExamArchive, AnythingElseIsRefusedAndTheOldExamKept)
{
    const QByteArray exam = ExamBytes(false, QStringLiteral("new"));
    QByteArray cut = exam;
    // The last item's content takes 66 bytes, 32 characters and a zero at two bytes each. With 20
    // gone, 46 are left and its stated size points past the end.
    cut.chop(20);
    struct Case {
        const char* name;
        std::vector<TZipItem> items;
    };
    // In the folder case a good exam stands second and must not be taken in place of the first
    // entry. The last case is over the cap by the size of the exam in front of the zeros.
    const Case cases[] = {
        { "no entry", {} },
        { "an entry leaving the folder", { { QStringLiteral("../x.qaf"), exam } } },
        { "an absolute entry", { { QStringLiteral("/x.qaf"), exam } } },
        { "a folder first", { { QStringLiteral("exams/"), {} }, { QStringLiteral("exams/x.qaf"), exam } } },
        { "a symbolic link", { { QStringLiteral("x.qaf"), QByteArray("../../etc/passwd"), false, true } } },
        { "no exam", { { QStringLiteral("x.qaf"), QByteArray("<html>not found</html>") } } },
        { "a cut exam", { { QStringLiteral("x.qaf"), cut } } },
        { "an exam above the cap", { { QStringLiteral("x.qaf"), exam + QByteArray(MaxExamFileSize, '\0') } } },
    };
    // Read once before the loop, so a change made by any case shows against the first state.
    const QByteArray old = FileBytes(user(DownloadedExamName));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zip = user(DownloadedArchiveName);
        // libzip writes no archive without entries: its end record alone is one.
        if (c.items.empty())
            ASSERT_TRUE(PutFile(zip, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
        else
            ASSERT_TRUE(WriteTestZip(zip, c.items));
        EXPECT_FALSE(UnpackExamArchive(zip, FUser).ok());
        EXPECT_EQ(FileBytes(user(DownloadedExamName)), old);
        EXPECT_EQ(everything(), Expected());
    }
    ASSERT_TRUE(PutFile(user(DownloadedArchiveName), QByteArray("PK\x03\x04 but no archive")));
    EXPECT_FALSE(UnpackExamArchive(user(DownloadedArchiveName), FUser).ok());
    EXPECT_FALSE(UnpackExamArchive(user(QStringLiteral("missing.zip")), FUser).ok());
    EXPECT_EQ(FileBytes(user(DownloadedExamName)), old);
}

TEST_F(ExamArchive, AFullDiskKeepsTheOldExam)
{
    const QString zip = user(DownloadedArchiveName);
    const QByteArray exam = ExamBytes(true, QStringLiteral("new"));
    // The exam must be larger than the 300 bytes allowed below; a smaller one could be written in
    // full and the unpack would not fail.
    ASSERT_GT(exam.size(), 400);
    ASSERT_TRUE(WriteTestZip(zip, { { QStringLiteral("x.qaf"), exam } }));
    const QByteArray old = FileBytes(user(DownloadedExamName));
    {
        FileSizeLimit limit(300);
        EXPECT_FALSE(UnpackExamArchive(zip, FUser).ok());
    }
    EXPECT_EQ(FileBytes(user(DownloadedExamName)), old);
    EXPECT_EQ(everything(), Expected());
}

// Killed before each write, rename and removal: the old exam or the new one, whole.
TEST_F(ExamArchive, AKilledUnpackLeavesTheOldExamOrTheNew)
{
    const QString zip = user(DownloadedArchiveName);
    ASSERT_TRUE(WriteTestZip(zip, { { QStringLiteral("x.qaf"), ExamBytes(true, QStringLiteral("new")) } }));
    const QByteArray old = ExamBytes(false, QStringLiteral("old"));
    // The first callback puts the old exam back. The archive is written only once, as unpacking
    // leaves it in place.
    const int kills = WalkKills([&] { ASSERT_TRUE(PutFile(user(DownloadedExamName), old)); },
        [&](const TConfirm& confirm) {
            // The confirmation comes after success was reported, so a confirmed run must show the
            // new exam.
            if (UnpackExamArchive(zip, FUser).ok())
                confirm(1);
        },
        [&](const TKillRun& run) {
            TQAItemList items;
            TQAFileHeader header;
            // The load must succeed whether the run was confirmed or not. An unconfirmed run may
            // leave either exam, so the title is checked only after a confirmation.
            ASSERT_TRUE(LoadExamFile(items, header, user(DownloadedExamName)));
            if (run.Confirmed == 1) {
                EXPECT_EQ(header.Title, QStringLiteral("new"));
            }
        });
    EXPECT_GE(kills, 3);
}

} // namespace
