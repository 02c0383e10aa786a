/*
 * Exercises the shell's shared routines against real system objects: child processes to be
 * counted, loopback sockets to be probed and a table file on disk. The probe target, the server
 * address and InternetOverIPv6 belong to the whole process, so ConnectionTest notes the two
 * addresses before each test and puts everything back afterwards. Listeners let the system pick
 * their port, which the test then sets as the probe target. The markup cases run the same text
 * through the stripper and the list's search, so a change to one that leaves the other behind
 * shows up here.
 */
#include "shell/Common.h"

#include "controls/OrvListModel.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A helper process whose executable file is a copy of sleep under the given name.
class THelper {
public:
    // Waiting for the start makes sure the process exists before the test counts it. The 30
    // seconds given to sleep end the helper even if the destructor never runs.
    THelper(const QTemporaryDir& dir, const QString& name)
    {
        const QString copy = dir.filePath(name);
        QFile::copy(QStringLiteral("/bin/sleep"), copy);
        FProcess.start(copy, { QStringLiteral("30") });
        FProcess.waitForStarted();
    }
    // The wait after the kill reaps the child, so it is gone before the temporary folder, declared
    // ahead of the helpers, is removed.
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
    // The searched name is only a prefix of this one: with process number 4711, KYCOUNT47112 must
    // not count as KYCOUNT4711.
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
        // Non-blocking, so that accept4 in TakeConnections fails on an empty queue and ends the
        // loop there instead of waiting for a caller.
        FSocket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (FSocket < 0)
            return;
        int on = 1;
        // Zeroed, which leaves the port at 0 and so asks the system for a free one; getsockname
        // then tells which it was.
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
        // On failure the port stays 0, which the tests check for, and the destructor still closes
        // the socket.
        if (::bind(FSocket, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(FSocket, 16) != 0)
            return;
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &size);
        FPort = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                         : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    }
    ~TListener() { Close(); }
    // The connections made to it since the last call.
    int TakeConnections()
    {
        // The kernel completes connections into the listen queue by itself, so a probe succeeds
        // with no accept running and can still be counted here later.
        int n = 0;
        for (int fd; (fd = ::accept4(FSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0; ++n)
            ::close(fd);
        return n;
    }
    void Close()
    {
        if (FSocket >= 0)
            ::close(FSocket);
        // Marks the socket as closed, so the destructor's second call does not close a descriptor
        // number that has since been given to something else.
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
    // Initialised when the fixture is built, before the test body runs, so these hold the settings
    // as the test found them.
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

    // Listening and closing at once yields a port that was just free, where a connection is
    // refused. No fresh probe is asked for, so the false answer also shows that the one kept for
    // the former target is not reused.
    TListener closed(AF_INET);
    const quint16 port = closed.Port();
    closed.Close();
    SetProbeTarget({ u"127.0.0.1"_qs, port });
    EXPECT_FALSE(IsInternetAvailable());
    SetProbeTarget({ u"no-such-host.invalid"_qs, 80 });
    EXPECT_FALSE(IsInternetAvailable());
}

// A screen of tiles asks once per tile; the probe runs once.
TEST_F(ConnectionTest, AnAnswerIsKeptAFewSecondsAndAskersMeanwhileShareOneProbe)
{
    TListener listener(AF_INET);
    ASSERT_NE(listener.Port(), 0);
    SetProbeTarget({ u"127.0.0.1"_qs, listener.Port() });
    std::vector<std::thread> tiles;
    std::atomic<int> online { 0 };
    for (int i = 0; i < 8; ++i)
        tiles.emplace_back([&] { online += IsInternetAvailable(); });
    for (std::thread& t : tiles)
        t.join();
    EXPECT_EQ(online, 8);
    // A ninth question, after all threads have ended, is still answered from the same single
    // connection.
    EXPECT_TRUE(IsInternetAvailable());
    EXPECT_EQ(listener.TakeConnections(), 1);
    EXPECT_TRUE(IsInternetAvailable(EProbe::Fresh));
    EXPECT_EQ(listener.TakeConnections(), 1) << "a fresh answer probes again";

    // Off the GUI thread, answered on it; a receiver gone by then hears nothing.
    QObject receiver;
    std::optional<bool> answer;
    QThread* on = nullptr;
    ProbeInternetAsync(&receiver, [&](bool ok) {
        answer = ok;
        on = QThread::currentThread();
    }, EProbe::Fresh);
    bool goneCalled = false;
    {
        QObject gone;
        // The event loop does not run inside this block, so the receiver is destroyed before an
        // answer could be delivered to it.
        ProbeInternetAsync(&gone, [&](bool) { goneCalled = true; });
    }
    // The answer arrives through this thread's event loop, so it must be pumped. The callback
    // writes to locals by reference, so they have to stay alive until then.
    for (int i = 0; i < 1000 && !answer; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    // At least another second of event handling, in which a call for the destroyed receiver would
    // show itself.
    for (int i = 0; i < 200; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
    EXPECT_EQ(on, QCoreApplication::instance()->thread());
    EXPECT_FALSE(goneCalled);
}

TEST_F(ConnectionTest, OnlyIPv6AnsweringSetsTheFlagUntilIPv4AnswersAgain)
{
    TListener six(AF_INET6);
    if (six.Port() == 0)
        GTEST_SKIP() << "no IPv6 loopback here";
    SetProbeTarget({ u"::1"_qs, six.Port() });
    SetServerAddress({ u"::1"_qs, 8765 });
    // The target has an IPv6 address alone, so the IPv4 probe fails; the full probe then succeeds
    // and sets the flag that the address family below follows.
    EXPECT_FALSE(ProbeInternetIPv4());
    EXPECT_TRUE(IsInternetAvailable());
    EXPECT_TRUE(InternetOverIPv6);
    EXPECT_EQ(ServerAddressFamily(), EAddressFamily::IPv6);
    // The brackets keep the colons of the address apart from the one before the port.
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

// The mark stripper and the list's prefix search read the codes alike.
TEST(CommonRoutines, MarksGoWholeInTheStripperAndTheListSearch)
{
    struct Case {
        const char* name;
        QString text;
        QString stripped;
        // A prefix the list finds the row by, with UseSpecText.
        QString sought;
    };
    // A colour code takes its six hex digits along only if all are there: ~C00A000apple leaves
    // apple, but ~C12345 has five, so just ~C goes and 12345 stays. The stripper removes codes
    // anywhere, while the list passes over those at the start of a row: x~C0000FFy~0z becomes xyz
    // but is found by x~C.
    const Case cases[] = {
        { "empty", u""_qs, u""_qs, {} },
        { "bold on and off", u"~Bbold~b word"_qs, u"bold word"_qs, u"bold~b"_qs },
        { "an escaped tilde", u"a\\~b"_qs, u"ab"_qs, u"a\\"_qs },
        { "a colour", u"~C00A000apple"_qs, u"apple"_qs, u"APP"_qs },
        { "a colour in lower case", u"~c00a0ffred"_qs, u"red"_qs, u"red"_qs },
        { "no colour without six digits", u"~Cgrapefruit"_qs, u"grapefruit"_qs, u"grape"_qs },
        { "a colour cut short", u"~C12345"_qs, u"12345"_qs, u"123"_qs },
        { "codes in a row", u"~B~C0000FFblue~b"_qs, u"blue"_qs, u"blue"_qs },
        { "codes inside", u"x~C0000FFy~0z"_qs, u"xyz"_qs, u"x~C"_qs },
        { "paragraph letters", u"~PCNcentred"_qs, u"centred"_qs, u"cent"_qs },
        { "a mark at the end", u"end~"_qs, u"end"_qs, u"end"_qs },
        { "highlight", u"Tiếng ~MViệt~M"_qs, u"Tiếng Việt"_qs, u"tiếng"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripFormatMarks(c.text), c.stripped);
        if (c.sought.isEmpty())
            continue;
        TOrvListModel list(QRectF(0, 0, 200, 100));
        list.SetUseSpecText(true);
        // Takes row 0, so the expected 1 can only be the row under test.
        list.AddItem(u"zzz"_qs, true);
        list.AddItem(c.text, true);
        EXPECT_EQ(list.SeekNear(c.sought), 1);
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
    // The major part sits above the low 16 bits: a text of 1.2 gives 65536 + 2 = 65538.
    EXPECT_EQ(GetExeVersionNumber(), (parts[0].toInt() << 16) | parts[1].toInt());
}

} // namespace
