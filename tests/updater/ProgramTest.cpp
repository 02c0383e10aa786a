// The program itself, started as the learning program starts it: one instance at a time, and a
// bad command line ends it at once. It runs from a copy in a folder of the test's own, so that
// whatever it might download lands there.
#include "KillSupport.h"
#include "UpdateTestSupport.h"
#include "ZipTestSupport.h"
#include "updater/UpdateInstall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class UpdaterProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(FRoot.filePath(u"Data"_qs));
        FProgram = FRoot.filePath(u"Data/kyvupdator"_qs);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KYVUPDATOR_PATH), FProgram));
        // The one-instance lock lives in the runtime folder; a folder of the test's own keeps an
        // updater that some other run on the machine started from counting here.
        FRuntime = FRoot.filePath(u"run"_qs);
        ASSERT_TRUE(QDir().mkpath(FRuntime));
        QFile::setPermissions(FRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Started with the arguments; the environment is the test's, offscreen.
    void Start(QProcess& p, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        env.insert(u"XDG_RUNTIME_DIR"_qs, FRuntime);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(FProgram, arguments);
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    // Whether it ended by itself, with code 0, within ms.
    static bool EndsAtOnce(QProcess& p, int ms = 20000)
    {
        return p.waitForFinished(ms) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir FRoot;
    QString FProgram;
    QString FRuntime;
};

TEST_F(UpdaterProgram, OneAtATimeABadCommandLineEndsItAndACutInstallIsMadeWholeFirst)
{
    for (const QStringList& arguments : { QStringList {}, QStringList { u"64bit.zip.bak"_qs }, QStringList { u"../64bit.zip"_qs } }) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess p;
        Start(p, arguments);
        EXPECT_TRUE(EndsAtOnce(p));
    }

    QProcess first;
    Start(first, { u"64bit.zip"_qs });
    EXPECT_FALSE(first.waitForFinished(3000)) << "the first runs on";
    QProcess second;
    Start(second, { u"64bit.zip"_qs });
    EXPECT_TRUE(EndsAtOnce(second));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(10000);
    EXPECT_FALSE(QFileInfo::exists(FRoot.filePath(u"KYVARNEL"_qs)));

    // Every updater that shares the runtime folder counts, so the next start is tried here
    // rather than in a test that may run beside this one.
    SCOPED_TRACE("an install cut in its swap is finished at the next start, whatever the command line");
    QTemporaryDir elsewhere;
    const QString archive = elsewhere.filePath(u"dwnfile.zip"_qs);
    ASSERT_TRUE(WriteTestZip(archive, { { u"Data/QA_A.oda"_qs, "new table" }, { u"KYVARNEL"_qs, "new program" } }));
    const QString stage = FRoot.filePath(UpdateStageName);
    // The first kill that leaves a journal with the swap under way.
    bool cut = false;
    for (int n = 1; n < 100 && !cut; ++n) {
        ASSERT_TRUE(WriteBytes(FRoot.filePath(u"KYVARNEL"_qs), "old program"));
        ASSERT_TRUE(WriteBytes(FRoot.filePath(u"Data/QA_A.oda"_qs), "old table"));
        QDir(stage).removeRecursively();
        const TKillRun run = RunKilledBefore(n, [&](const TConfirm&) { (void)InstallUpdate(archive, FRoot.path()); });
        ASSERT_TRUE(run.Killed);
        cut = QFileInfo::exists(stage + u"/journal"_qs) && ReadTestFile(FRoot.filePath(u"Data/QA_A.oda"_qs)) == "new table";
    }
    ASSERT_TRUE(cut);
    EXPECT_EQ(ReadTestFile(FRoot.filePath(u"KYVARNEL"_qs)), "old program") << "the program goes last";

    QProcess p;
    Start(p, {});
    EXPECT_TRUE(EndsAtOnce(p));
    EXPECT_EQ(ReadTestFile(FRoot.filePath(u"KYVARNEL"_qs)), "new program");
    EXPECT_EQ(ReadTestFile(FRoot.filePath(u"Data/QA_A.oda"_qs)), "new table");
    EXPECT_FALSE(QFileInfo::exists(stage));
}

} // namespace
