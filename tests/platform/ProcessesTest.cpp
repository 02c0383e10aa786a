/*
 * Checks that running processes are counted by the program file they were started from, not by
 * name alone. Copies of sleep are started under the same file name in two folders, and
 * CountOwnProcessesRunning is asked about them through direct, linked and dotted paths. Then one
 * copy is killed and another's file removed to see how the count follows.
 */
#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A copy of sleep under the given path, running until the test ends.
std::unique_ptr<QProcess> StartCopy(const QString& path)
{
    // The second start from a path reuses the file already there, so both processes run the very
    // same one.
    if (!QFile::exists(path) && !QFile::copy(QStringLiteral("/bin/sleep"), path))
        return nullptr;
    auto process = std::make_unique<QProcess>();
    // The 30 seconds must outlast the test, or a copy would end by itself and lower the counts.
    process->start(path, { QStringLiteral("30") });
    if (!process->waitForStarted())
        return nullptr;
    return process;
}

} // namespace

TEST(CountOwnProcessesRunning, CountsOnlyTheCopiesOfThatFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")) && QDir(dir.path()).mkpath(QStringLiteral("b")));
    const QString a = dir.filePath(QStringLiteral("a/KYPROGRAM"));
    const QString b = dir.filePath(QStringLiteral("b/KYPROGRAM"));
    // Declared after dir, so the processes are destroyed, and with that killed, before their
    // folder is removed, also when an ASSERT leaves early.
    std::vector<std::unique_ptr<QProcess>> running;
    for (const QString& path : { a, a, b })
        running.push_back(StartCopy(path));
    for (const auto& p : running)
        ASSERT_TRUE(p && p->state() == QProcess::Running);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("link"))));

    struct Case {
        const char* name;
        QString path;
        int count;
    };
    const Case cases[] = {
        { "two from one folder", a, 2 },
        { "one of the same name from another", b, 1 },
        { "through a link to the folder", dir.filePath(QStringLiteral("link/KYPROGRAM")), 2 },
        { "with dots in the path", dir.filePath(QStringLiteral("b/../a/./KYPROGRAM")), 2 },
        { "a file that runs nowhere", dir.filePath(QStringLiteral("a/OTHER")), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountOwnProcessesRunning(c.path), c.count);
    }
    // At least one rather than exactly one, since the same test program may be running elsewhere
    // at the same time.
    EXPECT_GE(CountOwnProcessesRunning(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))), 1) << "this process counts";

    running.front()->kill();
    // Waiting makes sure the killed process is really gone before the next count.
    running.front()->waitForFinished();
    EXPECT_EQ(CountOwnProcessesRunning(a), 1);
    // Replaced while it runs, as an install replaces the program: the running copy still counts.
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_EQ(CountOwnProcessesRunning(b), 1);
    for (const auto& p : running) {
        // The first copy has ended already; for it both calls have nothing to do.
        p->kill();
        p->waitForFinished();
    }
}
