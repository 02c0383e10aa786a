/*
 * Tests how an archive is installed over a program folder, and what is left when a step fails or
 * the process is killed. Entries are first unpacked to a stage folder, then a journal is renamed
 * into place, then the files are swapped in one by one; RecoverUpdate finishes or clears what a
 * cut install left. FileStepHook is called before the file steps and makes a step fail by
 * returning false, which lets the tests walk through the points of failure one after another. The
 * folder is compared as a whole with Old() and New(), so a mixture of versions is caught.
 */
#include "updater/UpdateInstall.h"

#include "KillSupport.h"
#include "UpdateTestSupport.h"
#include "ZipTestSupport.h"
#include "platform/FileStream.h"
#include "updater/UpdatePlan.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using TState = std::map<QString, std::optional<QByteArray>>;

// A program folder with an old version, and an archive of a new one that changes three of its
// files, adds a file in a new folder and leaves one alone.
class Installs : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder = FRoot.filePath(u"Kyvarnia"_qs);
        FArchive = FRoot.filePath(u"dwnfile.zip"_qs);
        ASSERT_TRUE(WriteTestZip(FArchive, {
            { u"KYVARNEL"_qs, "#!/bin/sh\necho new\n" },
            { u"Data/"_qs, {} },
            { u"Data/QA_A.oda"_qs, QByteArray(70000, 'n') },
            { u"Data/kyvupdator"_qs, "new updater" },
            { u"Data/Lessons/Unit1.etf"_qs, "new lesson" },
        }));
        Prepare();
    }
    // The hook is global and often refers to a test's local variables. Clearing it here keeps a
    // test that left early through an ASSERT from handing it on to the next one.
    void TearDown() override { FileStepHook = nullptr; }

    QString Path(const QString& name) const { return FFolder + u'/' + name; }
    // By default only the owner may read and write. The permissions test relies on that: the new
    // table must take over these narrow rights.
    void Write(const QString& name, const QByteArray& data, QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner)
    {
        QDir().mkpath(QFileInfo(Path(name)).path());
        ASSERT_TRUE(WriteBytes(Path(name), data));
        QFile::setPermissions(Path(name), mode);
    }
    // The old version, afresh.
    void Prepare()
    {
        // The folder is removed first, because tests call this many times and a stage or a Lessons
        // folder from the round before would change the next result.
        QDir(FFolder).removeRecursively();
        const QFile::Permissions program = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        Write(u"KYVARNEL"_qs, "#!/bin/sh\necho old\n", program);
        Write(u"Data/QA_A.oda"_qs, "old table");
        Write(u"Data/kyvupdator"_qs, "old updater", program);
        Write(u"Data/Notes.txt"_qs, "the user's own file");
    }
    TState State() const
    {
        TState state;
        for (const QString& name : { u"KYVARNEL"_qs, u"Data/QA_A.oda"_qs, u"Data/kyvupdator"_qs, u"Data/Lessons/Unit1.etf"_qs, u"Data/Notes.txt"_qs }) {
            QFile f(Path(name));
            // A missing file becomes nullopt and an empty one an empty array, so the two never
            // compare equal.
            state[name] = f.open(QIODevice::ReadOnly) ? std::optional(f.readAll()) : std::nullopt;
        }
        return state;
    }
    // The names must be the same five that State() reads, with nullopt for the lesson the old
    // version lacks, because comparing maps compares their keys too.
    static TState Old()
    {
        return { { u"KYVARNEL"_qs, "#!/bin/sh\necho old\n" }, { u"Data/QA_A.oda"_qs, "old table" }, { u"Data/kyvupdator"_qs, "old updater" },
            { u"Data/Lessons/Unit1.etf"_qs, std::nullopt }, { u"Data/Notes.txt"_qs, "the user's own file" } };
    }
    static TState New()
    {
        return { { u"KYVARNEL"_qs, "#!/bin/sh\necho new\n" }, { u"Data/QA_A.oda"_qs, QByteArray(70000, 'n') },
            { u"Data/kyvupdator"_qs, "new updater" }, { u"Data/Lessons/Unit1.etf"_qs, "new lesson" }, { u"Data/Notes.txt"_qs, "the user's own file" } };
    }
    bool StagePresent() const { return QFileInfo::exists(Path(UpdateStageName)); }
    Result<void> Install() { return InstallUpdate(FArchive, FFolder); }
    // At every moment each file is whole, of one version or the other, and the two programs are
    // there to start.
    void ExpectEachFileWhole() const
    {
        // Weaker than comparing with Old() or New(): in the middle of a swap the table may be new
        // while the program is old, and that is allowed. A lesson that is not there yet counts as
        // old.
        const TState now = State();
        const TState old = Old();
        const TState fresh = New();
        for (const auto& [name, content] : now) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(content == old.at(name) || content == fresh.at(name));
        }
        EXPECT_TRUE(QFileInfo(Path(u"KYVARNEL"_qs)).isExecutable());
        EXPECT_TRUE(QFileInfo(Path(u"Data/kyvupdator"_qs)).isExecutable());
    }

    QTemporaryDir FRoot;
    QString FFolder;
    QString FArchive;
};

TEST_F(Installs, FilesAreSwappedInKeepingTheirPermissions)
{
    ASSERT_TRUE(Install());
    EXPECT_EQ(State(), New());
    EXPECT_FALSE(StagePresent());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(Path(u"Data/QA_A.oda"_qs)).permissions() & others) << "as the old file's, for its owner only";
    EXPECT_TRUE(QFileInfo(Path(u"KYVARNEL"_qs)).isExecutable());
    EXPECT_FALSE(QFileInfo(Path(u"Data/Lessons/Unit1.etf"_qs)).isExecutable());
    // A complete install leaves nothing for the next start to do.
    EXPECT_EQ(RecoverUpdate(FFolder), ERecovery::Nothing);
}

TEST_F(Installs, SomethingInTheWayRefusesTheArchiveBeforeAnyWrite)
{
    struct Case {
        const char* name;
        QString file;
    };
    for (const Case& c : { Case { "a file where a folder goes", u"Data/Lessons"_qs }, Case { "a file where the data folder goes", u"Data"_qs } }) {
        SCOPED_TRACE(c.name);
        Prepare();
        // Prepare() has made Data a folder with files, so it has to go before a file can take its
        // name.
        if (c.file == u"Data") {
            QDir(Path(u"Data"_qs)).removeRecursively();
            Write(u"Data"_qs, "in the way");
        } else {
            Write(c.file, "in the way");
        }
        // Taken after the obstacle is in place. When Data is a file, the names below it read as
        // missing, and must still do so after the refusal.
        const TState before = State();
        EXPECT_FALSE(Install());
        EXPECT_EQ(State(), before);
        EXPECT_FALSE(StagePresent());
    }
}

TEST_F(Installs, AFailedSwapPutsTheOldFilesBack)
{
    // The renames are the journal's, then one a file: the fourth puts the third file in place.
    int renames = 0;
    TState atFailure;
    FileStepHook = [&](TFileStep step) {
        // The count rises only for renames, since || skips it for other steps. Only the fourth
        // fails; the renames that put the old files back are the fifth and later, and they go
        // through.
        if (step != TFileStep::Rename || ++renames != 4)
            return true;
        // The hook runs before the rename it refuses, so this is the folder with two files swapped
        // in and the third not.
        atFailure = State();
        return false;
    };
    EXPECT_FALSE(Install());
    FileStepHook = nullptr;
    ASSERT_FALSE(atFailure.empty());
    EXPECT_EQ(atFailure[u"Data/QA_A.oda"_qs], New()[u"Data/QA_A.oda"_qs]) << "the first two files were in";
    EXPECT_EQ(atFailure[u"Data/kyvupdator"_qs], New()[u"Data/kyvupdator"_qs]);
    EXPECT_EQ(State(), Old());
    EXPECT_FALSE(QFileInfo::exists(Path(u"Data/Lessons"_qs))) << "the folder it made goes too";
    EXPECT_FALSE(StagePresent());
}

TEST_F(Installs, AFullDiskAtAnyStepLeavesTheOldProgram)
{
    // One step fails in each round, the n-th, until a round uses fewer than n steps and so had no
    // failure. If an install takes 30 steps, round 31 counts only 30 and ends the loop. The limit
    // of 200 stops a walk that would not end.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(::testing::Message() << "step " << n << " fails");
        Prepare();
        // Atomic because several threads stage the entries and call the hook at the same time.
        std::atomic<int> steps = 0;
        FileStepHook = [&](TFileStep) { return ++steps != n; };
        const bool installed = bool(Install());
        FileStepHook = nullptr;
        // An install may still report success when the failing step comes late, for example while
        // the stage is removed. Then the new version must be complete; after a reported failure,
        // the old one.
        EXPECT_EQ(State(), installed ? New() : Old());
        // What a failed removal leaves is cleared at the next start.
        RecoverUpdate(FFolder);
        EXPECT_FALSE(StagePresent());
        EXPECT_EQ(State(), installed ? New() : Old());
        if (steps < n || n > 200)
            break;
    }
}

TEST_F(Installs, ManyFilesAreStagedByAFewThreadsAndTheFirstFailureStopsThemAll)
{
    std::vector<TZipItem> items;
    // The 400 files spread over 7 folders and differ in length and content, so entries mixed up
    // between threads would show. File 8 is Data/Part1/File8.dat with 1008 bytes of 'i'.
    for (int i = 0; i < 400; ++i)
        items.push_back({ u"Data/Part%1/File%2.dat"_qs.arg(i % 7).arg(i), QByteArray(1000 + i, char('a' + i % 26)) });
    ASSERT_TRUE(WriteTestZip(FArchive, items));
    std::atomic<int> writes = 0;
    // Only the 200th write fails, while other threads are likely to be busy with entries of their
    // own.
    FileStepHook = [&](TFileStep step) { return step != TFileStep::Write || ++writes != 200; };
    EXPECT_FALSE(Install());
    FileStepHook = nullptr;
    EXPECT_EQ(State(), Old());
    EXPECT_FALSE(StagePresent());
    EXPECT_FALSE(QFileInfo::exists(Path(u"Data/Part0"_qs)));

    // The same archive goes in on the second try, which shows that the failed one left nothing in
    // the way.
    ASSERT_TRUE(Install());
    for (const TZipItem& item : items)
        ASSERT_EQ(ReadTestFile(Path(item.Name)), item.Data) << item.Name.toStdString();
}

TEST_F(Installs, AKillAtAnyStepLeavesAProgramThatStartsAndTheNextStartMakesItWhole)
{
    bool newSeen = false;
    const int kills = WalkKills([&] { Prepare(); },
        [&](const TConfirm& confirm) {
            // Only an install that reports success is confirmed; a failed one gives no
            // confirmation.
            if (Install())
                confirm(1);
        },
        [&](const TKillRun&) {
            // Checked before the recovery, as the user might start the program at that moment, and
            // again as a whole version after it.
            ExpectEachFileWhole();
            RecoverUpdate(FFolder);
            const TState state = State();
            EXPECT_TRUE(state == Old() || state == New());
            // Once the journal is whole, every later kill ends in the new version.
            if (newSeen) {
                EXPECT_EQ(state, New());
            }
            newSeen = newSeen || state == New();
            EXPECT_FALSE(StagePresent());
        });
    // Guards against a walk that ends too soon and would pass without having tested anything.
    EXPECT_GT(kills, 10);
    EXPECT_TRUE(newSeen);
}

TEST_F(Installs, AKillDuringARollBackGoesOnRollingBack)
{
    const int kills = WalkKills([&] { Prepare(); },
        [&](const TConfirm&) {
            // The third file's swap fails as a full disk would; the kill comes at a later step.
            const auto kill = FileStepHook;
            int renames = 0;
            FileStepHook = [kill, renames](TFileStep step) mutable {
                if (step == TFileStep::Rename && ++renames == 4)
                    return false;
                return kill(step);
            };
            (void)Install();
        },
        [&](const TKillRun&) {
            ExpectEachFileWhole();
            RecoverUpdate(FFolder);
            const TState state = State();
            // New is accepted too: a kill after the journal but before the failing rename is an
            // ordinary cut install, which the recovery completes.
            EXPECT_TRUE(state == Old() || state == New());
            EXPECT_FALSE(StagePresent());
        });
    EXPECT_GT(kills, 10);
    Prepare();
}

TEST_F(Installs, ARecoveryDuringAnInstallWaitsForItAndFindsTheFolderWhole)
{
    // The install halts at its first rename, the journal's, with every entry staged.
    std::mutex lock;
    std::condition_variable changed;
    bool halted = false;
    bool release = false;
    // Only the first rename halts; once halted is set, the later ones pass. The wait gives up the
    // lock, so the test's thread can see halted and set release.
    FileStepHook = [&](TFileStep step) {
        if (step != TFileStep::Rename)
            return true;
        std::unique_lock hold(lock);
        if (!halted) {
            halted = true;
            changed.notify_all();
            changed.wait(hold, [&] { return release; });
        }
        return true;
    };
    Result<void> installed;
    std::thread install([&] { installed = Install(); });
    {
        std::unique_lock hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(30), [&] { return halted; }));
    }
    std::atomic<bool> recovered { false };
    ERecovery recovery = ERecovery::Failed;
    std::thread recover([&] {
        recovery = RecoverUpdate(FFolder);
        recovered = true;
    });
    // Time for a recovery that does not wait to go ahead and be noticed. The install is still
    // halted, so its stage must be there afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(recovered) << "a stage in use is not taken for a cut install";
    EXPECT_TRUE(StagePresent());
    {
        std::lock_guard hold(lock);
        // Set under the same lock the waiting hook uses, so the wake-up cannot slip in between its
        // check and its wait.
        release = true;
    }
    changed.notify_all();
    install.join();
    recover.join();
    EXPECT_TRUE(installed);
    // The recovery got its turn only after the install had removed its stage, so it found nothing
    // to do. Both results are read after the joins, when no thread can still be writing them.
    EXPECT_EQ(recovery, ERecovery::Nothing);
    EXPECT_EQ(State(), New());
    EXPECT_FALSE(StagePresent());
}

} // namespace
