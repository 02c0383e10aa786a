// The learning program started over an update that a kill cut off in its swap: its first step
// makes the folder whole, before it reads any file there.
#include "KillSupport.h"
#include "ZipTestSupport.h"
#include "updater/UpdateInstall.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

bool WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size() && f.flush();
}

// The program's copy in the folder: a second name of the built one where the volume allows.
bool PlaceProgram(const QString& path)
{
    QFile::remove(path);
    return ::link(KYVARNEL_PATH, QFile::encodeName(path).constData()) == 0 || QFile::copy(QStringLiteral(KYVARNEL_PATH), path);
}

// Whether the process ignores SIGXFSZ, which the program sets right after its recovery step and
// before it opens any file of its folder.
bool PastRecovery(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("SigIgn:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGXFSZ - 1));
    }
    return false;
}

} // namespace

TEST(UpdateRecoveryAtStart, ACutInstallIsFinishedBeforeTheProgramReadsItsFolder)
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    QTemporaryDir runtime;
    const QString folder = root.path();
    const QString program = folder + u"/KYVARNEL"_qs;
    QDir().mkpath(folder + u"/Data"_qs);
    const QString archive = elsewhere.filePath(u"dwnfile.zip"_qs);
    ASSERT_TRUE(WriteTestZip(archive, { { u"Data/QA_A.oda"_qs, "new table" }, { u"Data/Added.oda"_qs, "added" },
        { u"KYVARNEL"_qs, "new program" } }));
    const QString stage = folder + u'/' + UpdateStageName;
    // The first kill that leaves a journal with the swap under way: the table new, the program
    // (which goes last) still the old one.
    bool cut = false;
    for (int n = 1; n < 100 && !cut; ++n) {
        ASSERT_TRUE(PlaceProgram(program));
        ASSERT_TRUE(WriteBytes(folder + u"/Data/QA_A.oda"_qs, "old table"));
        QFile::remove(folder + u"/Data/Added.oda"_qs);
        QDir(stage).removeRecursively();
        const TKillRun run = RunKilledBefore(n, [&](const TConfirm&) { (void)InstallUpdate(archive, folder); });
        ASSERT_TRUE(run.Killed);
        cut = QFileInfo::exists(stage + u"/journal"_qs) && ReadTestFile(folder + u"/Data/QA_A.oda"_qs) == "new table";
    }
    ASSERT_TRUE(cut);
    ASSERT_NE(ReadTestFile(program), "new program");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime folder of the test's own, so that another copy of the program on the machine
    // does not hold this one back.
    env.insert(u"XDG_RUNTIME_DIR"_qs, runtime.path());
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    env.insert(u"SDL_AUDIODRIVER"_qs, u"dummy"_qs);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    for (int i = 0; i < 400 && p.state() == QProcess::Running && !PastRecovery(p.processId()); ++i)
        p.waitForFinished(25);
    const bool past = p.state() == QProcess::Running && PastRecovery(p.processId());
    // What the folder holds as the program goes on to read it.
    const QByteArray table = ReadTestFile(folder + u"/Data/QA_A.oda"_qs);
    const QByteArray added = ReadTestFile(folder + u"/Data/Added.oda"_qs);
    const QByteArray newProgram = ReadTestFile(program);
    const bool stageLeft = QFileInfo::exists(stage);
    p.kill();
    p.waitForFinished(10000);
    ASSERT_TRUE(past) << "the program did not come past its first step";
    EXPECT_EQ(table, "new table");
    EXPECT_EQ(added, "added");
    EXPECT_EQ(newProgram, "new program");
    EXPECT_FALSE(stageLeft);
}
