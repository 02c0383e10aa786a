// The learning program started for real in a folder of its own, with its sound output on, and
// ended by a signal as a logout or a kill ends it: it goes at once and through its own end, with
// no fault on the way out. What the screens store as the window goes is tried in the shell's tests.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

// A program folder with the demo data and the program itself (a hard link, so that the program
// takes the folder for its own; a copy where the file system has no links).
class ProgramEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Folder = new QTemporaryDir();
        QProcess gen;
        gen.start(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), Folder->filePath(QStringLiteral("Data")) });
        const bool made = gen.waitForFinished(600000) && gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0;
        std::error_code error;
        const std::filesystem::path program = Folder->filePath(QStringLiteral("KYVARNEL")).toStdString();
        std::filesystem::create_hard_link(KYVARNEL_PATH, program, error);
        if (error)
            std::filesystem::copy_file(KYVARNEL_PATH, program, error);
        Ready = made && !error;
    }
    static void TearDownTestSuite()
    {
        delete Folder;
        Folder = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(Ready) << "no program folder"; }

    // Started with SDL's dummy audio driver, so that the sound output starts as on a machine
    // with a sound device; returns once the main window is up.
    std::unique_ptr<QProcess> startUntilShown()
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        p->setProcessEnvironment(env);
        p->start(Folder->filePath(QStringLiteral("KYVARNEL")), {});
        QByteArray log;
        const QDeadlineTimer deadline(120000);
        while (!log.contains("Finished Launching") && !deadline.hasExpired() && p->state() != QProcess::NotRunning) {
            p->waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000)));
            log += p->readAllStandardError();
        }
        EXPECT_TRUE(log.contains("Finished Launching")) << log.constData();
        return p;
    }

    static QString settingsFile() { return Folder->filePath(QStringLiteral("Data/KYVARNEL.ini")); }

    static inline QTemporaryDir* Folder { nullptr };
    static inline bool Ready { false };
    QTemporaryDir FRuntime;
};

} // namespace

TEST_F(ProgramEndTest, EachEndingSignalEndsTheProgramAtOnceThroughItsOwnEnd)
{
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = { { "SIGTERM", SIGTERM }, { "SIGINT", SIGINT }, { "SIGHUP", SIGHUP } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsFile());
        auto p = startUntilShown();
        ASSERT_EQ(p->state(), QProcess::Running);
        ::kill(pid_t(p->processId()), c.signal);
        const bool ended = p->waitForFinished(2000);
        if (!ended) {
            p->kill();
            p->waitForFinished();
        }
        ASSERT_TRUE(ended) << "still running 2 s after the signal";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
}
