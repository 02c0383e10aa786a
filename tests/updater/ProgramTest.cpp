// The program itself, started as the learning program starts it: one instance at a time, and a
// bad command line ends it at once. It runs from a copy in a folder of the test's own, so that
// whatever it might download lands there.
#include "ZipTestSupport.h"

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
    }
    // Started with the arguments; the environment is the test's, offscreen.
    void Start(QProcess& p, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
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
};

TEST_F(UpdaterProgram, ABadCommandLineEndsItAndASecondUpdaterEndsWhileTheFirstGoesOn)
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
}

} // namespace
