#include "shell/Common.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A helper process whose executable file is a copy of sleep under the given name.
class THelper {
public:
    THelper(const QTemporaryDir& dir, const QString& name)
    {
        const QString copy = dir.filePath(name);
        QFile::copy(QStringLiteral("/bin/sleep"), copy);
        FProcess.start(copy, { QStringLiteral("30") });
        FProcess.waitForStarted();
    }
    ~THelper()
    {
        FProcess.kill();
        FProcess.waitForFinished();
    }
    bool Running() const { return FProcess.state() == QProcess::Running; }

private:
    QProcess FProcess;
};

TEST(CountProcessesByName, CountsTheLiteralNameIgnoringCase)
{
    // A name of this run's own, so that copies of the program started by other tests running
    // at the same time are not counted.
    const QString name = QStringLiteral("KYCOUNT%1").arg(getpid());
    QTemporaryDir dir;
    THelper upper(dir, name);
    THelper lower(dir, name.toLower());
    THelper other(dir, name + u'2');
    ASSERT_TRUE(upper.Running() && lower.Running() && other.Running());
    EXPECT_EQ(CountProcessesByName(name), 2);
    // Only the file-name part of the name is compared.
    EXPECT_EQ(CountProcessesByName(u"C:\\Program Files\\"_qs + name), 2);
    EXPECT_EQ(CountProcessesByName(name + u'2'), 1);
    EXPECT_GE(CountProcessesByName(u"shell_tests"_qs), 1); // this process is listed too
}

// A listener on a loopback address; port 0 until it listens.
class TListener {
public:
    explicit TListener(int family)
    {
        FSocket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (FSocket < 0)
            return;
        int on = 1;
        sockaddr_storage address {};
        socklen_t size;
        if (family == AF_INET6) {
            ::setsockopt(FSocket, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
            auto* a = reinterpret_cast<sockaddr_in6*>(&address);
            a->sin6_family = AF_INET6;
            a->sin6_addr = in6addr_loopback;
            size = sizeof *a;
        } else {
            auto* a = reinterpret_cast<sockaddr_in*>(&address);
            a->sin_family = AF_INET;
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            size = sizeof *a;
        }
        if (::bind(FSocket, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(FSocket, 4) != 0)
            return;
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &size);
        FPort = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                         : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    }
    ~TListener() { Close(); }
    void Close()
    {
        if (FSocket >= 0)
            ::close(FSocket);
        FSocket = -1;
    }
    quint16 Port() const { return FPort; }

private:
    int FSocket { -1 };
    quint16 FPort { 0 };
};

class ConnectionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetProbeTarget(FProbe);
        SetServerAddress(FServer);
        InternetOverIPv6 = false;
    }
    TNetAddress FProbe { ProbeTarget() };
    TNetAddress FServer { ServerAddress() };
};

TEST_F(ConnectionTest, TheProbeReachesAListenerAndNothingElse)
{
    TListener listener(AF_INET);
    ASSERT_NE(listener.Port(), 0);
    SetProbeTarget({ u"localhost"_qs, listener.Port() });
    EXPECT_TRUE(IsInternetAvailable());
    EXPECT_FALSE(InternetOverIPv6);

    TListener closed(AF_INET);
    const quint16 port = closed.Port();
    closed.Close();
    SetProbeTarget({ u"127.0.0.1"_qs, port });
    EXPECT_FALSE(IsInternetAvailable());
    SetProbeTarget({ u"no-such-host.invalid"_qs, 80 });
    EXPECT_FALSE(IsInternetAvailable());
}

TEST_F(ConnectionTest, OnlyIPv6AnsweringSetsTheFlagUntilIPv4AnswersAgain)
{
    TListener six(AF_INET6);
    if (six.Port() == 0)
        GTEST_SKIP() << "no IPv6 loopback here";
    SetProbeTarget({ u"::1"_qs, six.Port() });
    SetServerAddress({ u"::1"_qs, 8765 });
    EXPECT_FALSE(ProbeInternetIPv4());
    EXPECT_TRUE(IsInternetAvailable());
    EXPECT_TRUE(InternetOverIPv6);
    EXPECT_EQ(ServerAddressFamily(), EAddressFamily::IPv6);
    EXPECT_EQ(GetServerUrl(u"WindowsAppVersion.inf"_qs), u"http://[::1]:8765/OrvApps/Kyvel/WindowsAppVersion.inf");
    // A host name takes no brackets; the HTTP layer is told the family instead.
    SetServerAddress({ u"localhost"_qs, 80 });
    EXPECT_EQ(GetServerBaseUrl(), u"http://localhost/OrvApps/Kyvel/");

    TListener four(AF_INET);
    SetProbeTarget({ u"127.0.0.1"_qs, four.Port() });
    EXPECT_TRUE(IsInternetAvailable());
    EXPECT_FALSE(InternetOverIPv6);
    EXPECT_EQ(ServerAddressFamily(), EAddressFamily::Any);
}

TEST(CommonRoutines, StripFormatMarks)
{
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        { u""_qs, u""_qs },
        { u"~Bbold~b word"_qs, u"bold word"_qs },
        { u"a\\~b"_qs, u"ab"_qs },
        { u"~C00FF00green"_qs, u"00FF00green"_qs },
        { u"end~"_qs, u"end"_qs },
        { u"Tiếng ~MViệt~M"_qs, u"Tiếng Việt"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(StripFormatMarks(c.text), c.expected);
    }
}

TEST(CommonRoutines, IsFieldOfType)
{
    QTemporaryDir dir;
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Word", 20, 0);
    structure->Add(ftMemo, u"Content", 0, 0);
    structure->UpdatePosition();
    auto table = TODFFile::CreateNew(dir.filePath(u"t.odf"_qs), std::move(structure));
    EXPECT_TRUE(IsFieldOfType(table.get(), u"word"_qs, ftString));
    EXPECT_FALSE(IsFieldOfType(table.get(), u"Word"_qs, ftMemo));
    EXPECT_TRUE(IsFieldOfType(table.get(), u"Content"_qs, ftMemo));
    EXPECT_FALSE(IsFieldOfType(table.get(), u"Meaning"_qs, ftMemo));
    EXPECT_FALSE(IsFieldOfType(nullptr, u"Word"_qs, ftString));
}

TEST(CommonRoutines, TheVersionTextAndNumberAgree)
{
    const QStringList parts = GetExeVersionText().split(u'.');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(GetExeVersionNumber(), (parts[0].toInt() << 16) | parts[1].toInt());
}

} // namespace
