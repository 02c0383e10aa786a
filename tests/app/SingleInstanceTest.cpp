// The learning program started for real: one instance for each user, and a file-size limit that
// a save meets as an error.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Starts of the program that share one runtime folder, as one user's session would; the folder
// is the test's own, so that other runs of the program on the machine do not count.
class SingleInstanceTest : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> start()
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(KYVARNEL_PATH), {});
        return p;
    }
    static void stop(QProcess& p)
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }

    QTemporaryDir FRuntime;
};

// The signals a process ignores, from its status in /proc.
unsigned long long IgnoredSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("SigIgn:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

} // namespace

TEST_F(SingleInstanceTest, ASecondStartEndsAtOnceAndTheFirstGoesOn)
{
    auto first = start();
    ASSERT_TRUE(first->waitForStarted());
    // The first has taken its place once it ignores the file-size signal, just after.
    for (int i = 0; i < 200 && !(IgnoredSignals(first->processId()) & (1ull << (SIGXFSZ - 1))); ++i)
        first->waitForFinished(50);
    EXPECT_TRUE(IgnoredSignals(first->processId()) & (1ull << (SIGXFSZ - 1)));
    auto second = start();
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    stop(*first);
    // The lock went with the process that held it.
    auto third = start();
    EXPECT_FALSE(third->waitForFinished(1500));
    stop(*third);
}

TEST_F(SingleInstanceTest, TwoStartsAtTheSameMomentLeaveExactlyOne)
{
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        auto a = start();
        auto b = start();
        ASSERT_TRUE(a->waitForStarted() && b->waitForStarted());
        QProcess* ended = nullptr;
        for (int i = 0; i < 400 && !ended; ++i) {
            if (a->waitForFinished(25))
                ended = a.get();
            else if (b->waitForFinished(25))
                ended = b.get();
        }
        ASSERT_TRUE(ended) << "neither start ended";
        EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ended->exitCode(), 0);
        QProcess& other = ended == a.get() ? *b : *a;
        EXPECT_FALSE(other.waitForFinished(1000)) << "both starts ended";
        stop(*a);
        stop(*b);
    }
}
