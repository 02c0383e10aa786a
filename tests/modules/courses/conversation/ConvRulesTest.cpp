/*
 * Checks the conversation course's layout arithmetic, its test for blank answers, the unpacking of
 * a downloaded table and the storing of typed answers. The layout and blank cases call plain
 * functions; the unpacking cases zip a real table archive in a temporary folder and look at which
 * files are left. The answer tests share a fixture with a temporary folder and a table object:
 * SetUp makes the table on disk and names it, and a test has to open it before it saves or loads.
 * The last test interrupts a save at its file steps, then refuses the steps altogether, and
 * reopens the table to see which answer survived.
 */
#include "modules/courses/conversation/ConvAnswers.h"
#include "modules/courses/conversation/ConvCommon.h"

#include "KillSupport.h"
#include "ZipTestSupport.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "platform/FileStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ConvRules, PagesButtonsAndColumns)
{
    // A 600 window still gets a 700 page at left 0, 1200 gets 1024 centred at (1200 - 1024) / 2 =
    // 88, and 800 is used whole. The height loses 16 above and below: 500 - 32 = 468.
    EXPECT_EQ(ConvPageBounds(600, 500), QRect(0, 16, 700, 468));
    EXPECT_EQ(ConvPageBounds(1200, 500), QRect(88, 16, 1024, 468));
    EXPECT_EQ(ConvPageBounds(800, 500), QRect(0, 16, 800, 468));
    // Four buttons in a 300-wide selector: 50, 100, 150, 200.
    EXPECT_EQ(ConvFirstButtonLeft(4, 300), 50);
    // The switch falls between 999 and 1000: below it there is no column width, and at 1000 the
    // result equals (1000 + 10) / 2.
    EXPECT_EQ(ConvColumnWidth(999, 10), 0);
    EXPECT_EQ(ConvColumnWidth(1000, 10), 505);
    // Buttons run down in columns of five: index 4 is the fifth, at 4 + 4 * 46 = 188, and index 5
    // starts the next column, 50 further right and back at the top.
    EXPECT_EQ(ConvLetterButtonPos(0, 44, 40), QPoint(20, 4));
    EXPECT_EQ(ConvLetterButtonPos(4, 44, 40), QPoint(20, 4 + 4 * 46));
    EXPECT_EQ(ConvLetterButtonPos(5, 44, 40), QPoint(70, 4));
    // A piece that is no number becomes 0 and keeps its place, while an empty piece is dropped, so
    // five pieces give four entries.
    EXPECT_EQ(ConvRecordList(QStringLiteral(" 3, 4,x,,12 ")), (std::vector<int> { 3, 4, 0, 12 }));
}

TEST(ConvRules, BlankAnswers)
{
    struct Case {
        const char* name;
        QString text;
        bool blank;
    } cases[] = {
        { "empty", QString(), true },
        { "spaces and line breaks", QStringLiteral("  \r\n\r\n \n\r"), true },
        { "a tab", QStringLiteral(" \t\r\n"), false },
        { "a word", QStringLiteral("\r\nyes\r\n"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBlankAnswer(c.text), c.blank);
    }
}

// A packed table with one record, as the server's archives hold.
QByteArray SentenceTable()
{
    // The folder goes with dir on return, so the archive is handed back as bytes. If it cannot be
    // opened the result is empty, which the caller asserts against.
    QTemporaryDir dir;
    auto fields = std::make_unique<TODFStructure>();
    fields->Add(ftMemo, u"Sound", 0, 0);
    fields->UpdatePosition();
    auto table = TODFFile::CreateNew(dir.filePath(QStringLiteral("t.odf")), std::move(fields));
    EXPECT_TRUE(table->AppendBlank());
    EXPECT_EQ(table->SaveToMemo(u"Sound", QByteArray("sound"), msData), 0);
    EXPECT_TRUE(table->Flush());
    EXPECT_TRUE(table->CreateArchive(dir.filePath(QStringLiteral("t.oda"))));
    QFile f(dir.filePath(QStringLiteral("t.oda")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ConvUnpack, OnlyTheNamedTableWholeReplacesTheOldOne)
{
    const QByteArray table = SentenceTable();
    ASSERT_FALSE(table.isEmpty());
    // The expected result also decides the file checks: success puts the new bytes in place and
    // removes the zip, failure keeps the zip and leaves the new table out.
    struct Case {
        const char* name;
        std::vector<TZipItem> items;
        bool ok;
    } cases[] = {
        { "the table", { { QStringLiteral("CNSSents.oda"), table } }, true },
        { "the table, then more", { { QStringLiteral("CNSSents.oda"), table }, { QStringLiteral("KyGUI.rsf"), "x" } }, true },
        { "empty", {}, false },
        { "another file", { { QStringLiteral("KyGUI.rsf"), table } }, false },
        { "outside the folder", { { QStringLiteral("../CNSSents.oda"), table } }, false },
        { "in a folder", { { QStringLiteral("sub/CNSSents.oda"), table } }, false },
        { "not a table", { { QStringLiteral("CNSSents.oda"), QByteArray(200, 'x') } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The data folder sits one level below a fresh root, so an entry named with ../ would land
        // in root, where the loop can look for it.
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Data")) + u'/';
        QDir().mkpath(folder);
        const QString archive = folder + QStringLiteral("CNSSents.zip");
        // WriteTestZip cannot make an archive of no entries: that one is its end record alone.
        if (c.items.empty()) {
            QFile f(archive);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The end record is 22 bytes: a 4-byte signature and 18 bytes that, as zeros, state no
            // entries and no comment.
            f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        } else {
            ASSERT_TRUE(WriteTestZip(archive, c.items));
        }
        QFile old(folder + QStringLiteral("CNSSents.oda"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        EXPECT_EQ(UnpackConvTable(archive, folder, QStringLiteral("CNSSents.oda")).ok(), c.ok);
        EXPECT_EQ(QFile::exists(archive), !c.ok) << "only a whole table takes the archive away";
        EXPECT_EQ(ReadTestFile(folder + QStringLiteral("CNSSents.oda")) == table, c.ok);
        // Whatever the outcome, nothing may land outside the folder, no other entry may be written
        // and no partial file may stay.
        EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("CNSSents.oda"))));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("KyGUI.rsf")));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("CNSSents.download")));
    }
}

// FDir is declared before User, so the table object is destroyed first and its folder is removed
// after it.
class ConvAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The User folder does not exist yet, so this call has to make it as well as the table. A
        // failed assert here keeps the test body from running.
        ASSERT_TRUE(EnsureCompletionsTable(Folder()));
        User.SetFilename(Folder() + QStringLiteral("Completions.odf"));
        User.SetOpenMode(omReadWrite);
    }
    QString Folder() const { return FDir.path() + QStringLiteral("/User/"); }
    bool Open()
    {
        User.SetActive(true);
        return User.Active();
    }
    QTemporaryDir FDir;
    TODFObj User;
};

TEST_F(ConvAnswers, BlankAnswersFreeOnlyTheirMemo)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE(SaveCompletionAnswer(&User, 7, QStringLiteral("  \r\n")));
    EXPECT_EQ(User.ODF()->Reccount(), 0u) << "a blank answer is never stored";
    EXPECT_TRUE(SaveCompletionAnswer(&User, 7, QStringLiteral("I'm fine.\r\n")));
    EXPECT_TRUE(SaveCompletionAnswer(&User, 9, QStringLiteral("\t\r\n")));
    EXPECT_EQ(User.ODF()->Reccount(), 2u) << "a tab is an answer";
    EXPECT_EQ(LoadCompletionAnswer(&User, 7), QStringLiteral("I'm fine.\r\n"));
    // Clearing a stored answer frees its memo but keeps its record, so exercise 7 stays at record
    // 1 and 9 at record 2.
    EXPECT_TRUE(SaveCompletionAnswer(&User, 7, QStringLiteral("\r\n")));
    EXPECT_EQ(User.ODF()->Reccount(), 2u) << "the record stays";
    EXPECT_EQ(FindCompletionRecord(&User, 7), 1);
    User.ODF()->Go(1);
    EXPECT_FALSE(User.ODF()->GetFm(u"Content").HasData());
    EXPECT_TRUE(SaveCompletionAnswer(&User, 7, QStringLiteral("Again")));
    EXPECT_EQ(User.ODF()->Reccount(), 2u) << "the exercise's record is used again";
    // Reopening shows that the answers come from the disk.
    User.SetActive(false);
    ASSERT_TRUE(Open());
    EXPECT_EQ(LoadCompletionAnswer(&User, 7), QStringLiteral("Again"));
    EXPECT_EQ(LoadCompletionAnswer(&User, 9), QStringLiteral("\t\r\n"));
    EXPECT_EQ(LoadCompletionAnswer(&User, 8), QString());
}

TEST_F(ConvAnswers, AMemoThatIsNoUnicodeTextIsFreed)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(User.ODF()->AppendBlank());
    User.ODF()->SetFw(u"ID", 3);
    ASSERT_EQ(User.ODF()->SaveToMemo(u"Content", QByteArray("8-bit"), msText), 0);
    // Loading has a side effect: an answer stored as 8-bit text reads as empty, and its memo is
    // freed in the table.
    EXPECT_EQ(LoadCompletionAnswer(&User, 3), QString());
    User.ODF()->Go(1);
    EXPECT_FALSE(User.ODF()->GetFm(u"Content").HasData());
}

TEST_F(ConvAnswers, ATableOfOtherFieldsIsMovedAsideNotLost)
{
    QFile::remove(Folder() + QStringLiteral("Completions.odf"));
    QFile::remove(Folder() + QStringLiteral("Completions.odm"));
    auto fields = std::make_unique<TODFStructure>();
    // The field names match, but ID is text here, while the answers table takes a number in it.
    fields->Add(ftUnicode, u"ID", 10, 0);
    fields->Add(ftMemo, u"Content", 0, 0);
    fields->UpdatePosition();
    ASSERT_EQ(TODFFile::CreateNew(Folder() + QStringLiteral("Completions.odf"), std::move(fields))->State(), 0);
    ASSERT_TRUE(EnsureCompletionsTable(Folder()));
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("Completions-old.odf")));
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("Completions-old.odm")));
    ASSERT_TRUE(Open());
    EXPECT_EQ(User.ODF()->Reccount(), 0u);
    // A valid table is kept as it is.
    ASSERT_TRUE(SaveCompletionAnswer(&User, 1, QStringLiteral("kept")));
    User.SetActive(false);
    ASSERT_TRUE(EnsureCompletionsTable(Folder()));
    ASSERT_TRUE(Open());
    EXPECT_EQ(LoadCompletionAnswer(&User, 1), QStringLiteral("kept"));
}

TEST_F(ConvAnswers, AKilledOrFullSaveLeavesTheOldOrTheNewAnswer)
{
    const QString old = QStringLiteral("old answer\r\n");
    const QString fresh = QStringLiteral("a new and longer answer\r\n");
    // Brings the table back to two known answers before a run. Exercise 1 is the neighbour that an
    // interrupted save of another exercise must leave alone.
    const auto prepare = [&] {
        User.SetActive(false);
        QFile::remove(Folder() + QStringLiteral("Completions.odf"));
        QFile::remove(Folder() + QStringLiteral("Completions.odm"));
        ASSERT_TRUE(EnsureCompletionsTable(Folder()));
        ASSERT_TRUE(Open());
        ASSERT_TRUE(SaveCompletionAnswer(&User, 1, QStringLiteral("other\r\n")));
        ASSERT_TRUE(SaveCompletionAnswer(&User, 2, old));
        User.SetActive(false);
    };
    const auto check = [&](bool mayBeNew) {
        ASSERT_TRUE(Open());
        const QString now = LoadCompletionAnswer(&User, 2);
        EXPECT_TRUE(now == old || (mayBeNew && now == fresh)) << now.toStdString();
        EXPECT_EQ(LoadCompletionAnswer(&User, 1), QStringLiteral("other\r\n"));
        User.SetActive(false);
    };
    for (const bool newRecord : { false, true }) {
        SCOPED_TRACE(newRecord ? "a new exercise" : "an exercise with an answer");
        const int n = newRecord ? 3 : 2;
        // The save is confirmed after it has returned true, so a run killed earlier may show
        // either answer, but a confirmed one must show the new.
        const int kills = WalkKills(prepare,
            [&](const TConfirm& confirm) {
                if (Open() && SaveCompletionAnswer(&User, n, fresh))
                    confirm(1);
                User.SetActive(false);
            },
            [&](const TKillRun& run) {
                // Exercise 3 had no answer before, so empty text is its old state.
                if (newRecord) {
                    ASSERT_TRUE(Open());
                    const QString now = LoadCompletionAnswer(&User, 3);
                    EXPECT_TRUE(now.isEmpty() || now == fresh);
                    if (run.Confirmed)
                        EXPECT_EQ(now, fresh);
                    User.SetActive(false);
                }
                check(true);
            });
        // A walk that interrupted nothing would pass the checks above without proving anything.
        EXPECT_GT(kills, 0);
    }
    // A full disk: the save reports failure, and what was stored stays.
    prepare();
    ASSERT_TRUE(Open());
    // The table is opened before the hook refuses its first step, and the hook is cleared before
    // the close, so the failure meets the save alone.
    FileStepHook = [](TFileStep) { return false; };
    const bool saved = SaveCompletionAnswer(&User, 2, fresh);
    FileStepHook = nullptr;
    User.SetActive(false);
    EXPECT_FALSE(saved);
    check(false);
}

} // namespace
