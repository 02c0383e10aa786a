/*
 * Runs real transfers against an httplib server living in the same process, so redirects, limits,
 * cancellation and broken bodies can be checked without a network. A test first calls serve(),
 * which registers the routes, binds a free port and starts the listening thread, and then builds
 * its addresses with url(). The requests go through HttpGet, HttpGetToDevice, HttpHead or a
 * THttpClient, and their results are compared with what the routes are known to send. TearDown
 * raises the stop flag before it stops the server and joins the thread. Several tests walk a table
 * of cases with SCOPED_TRACE naming the row that failed.
 */
#include "platform/Http.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QBuffer>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A content server of the test's own on a loopback address.
class HttpTest : public ::testing::Test {
protected:
    // The routes are registered before the thread starts, so no request meets a half-filled table.
    // The ASSERT below leaves only this method, not the calling test: after a failed bind the test
    // goes on with no server thread, which is why TearDown checks joinable().
    void serve(const char* host)
    {
        // The body is 18 bytes long: 8 for "AppInfo=", 8 for the name and 2 for the line end. The
        // length checks on /moved rely on that number.
        FServer.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("AppInfo=KYVARNEL\r\n", "text/plain"); });
        FServer.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        // Hops that leave the server: another host name, another port, another scheme.
        FServer.Get("/away-host", [this](const httplib::Request&, httplib::Response& res) {
            // FPort is read when the request arrives. At registration it is still 0, so capturing
            // its value instead of this would send the client to port 0.
            res.set_redirect("http://localhost:" + std::to_string(FPort) + "/text");
        });
        FServer.Get("/away-port", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://127.0.0.1:1/text"); });
        FServer.Get("/away-scheme", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/text"); });
        // Points at itself, so a client that follows redirects gets out only by a limit or a
        // refusal of its own.
        FServer.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // A redirect and an error page with bodies of their own, which are not the file.
        FServer.Get("/moved-with-body", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>moved</html>", "text/html");
            res.status = 302;
            res.set_header("Location", "/text");
        });
        FServer.Get("/error-page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>no such file</html>", "text/html");
            res.status = 500;
        });
        // The 5000 bytes sit just at, just above and far above the limits of 5000, 4999 and 1000
        // that the tests set.
        FServer.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
        FServer.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again and again with the number of bytes sent so far. No
            // length is announced, so the client learns the size only when done() closes the body
            // at 300000 bytes, after 300 pieces.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 300000) {
                    sink.done();
                    return true;
                }
                // The letter changes with each piece and wraps after 26: offset 27000 gives 27 %
                // 26 = 1, a piece of 'b'.
                const std::string piece(1000, char('a' + offset / 1000 % 26));
                return sink.write(piece.data(), piece.size());
            });
        });
        // Announces 10000 bytes, sends 4000 and hangs up.
        FServer.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(10000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                // Pieces go out at offsets 0, 1000, 2000 and 3000. The call at 4000 returns false,
                // which makes httplib drop the connection with 6000 bytes still owed.
                if (offset >= 4000)
                    return false;
                const std::string piece(1000, 'c');
                return sink.write(piece.data(), piece.size());
            });
        });
        // A trickle that goes on until the client leaves or the test ends.
        FServer.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                // Up to 200 naps of 10 ms put about two seconds between bytes. The short naps let
                // the handler notice FStopping quickly, so TearDown need not wait out a whole
                // pause.
                for (int i = 0; i < 200 && !FStopping; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return !FStopping && sink.write("s", 1);
            });
        });
        FServer.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("User-Agent"), "text/plain");
        });
        // Connections that curl keeps open would hold the server's stop for the default 5 s.
        FServer.set_keep_alive_timeout(1);
        // Binding is split from listening so that the port the system picked is known here, before
        // the thread starts and before url() needs it.
        FPort = FServer.bind_to_any_port(host);
        ASSERT_GT(FPort, 0);
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        // Holds the test back until the server loop is up, so neither the first request nor the
        // stop() in TearDown can run ahead of it.
        while (!FServer.is_running())
            std::this_thread::yield();
    }
    void TearDown() override
    {
        // The flag goes up before stop(), because a /slow handler that is still running would
        // otherwise keep the server's thread from ending, and the join with it.
        FStopping = true;
        FServer.stop();
        // The thread has to be joined before the fixture is destroyed, since destroying a joinable
        // std::thread terminates the program. It is not joinable when serve() failed to bind.
        if (FThread.joinable())
            FThread.join();
    }
    QString url(const char* path, const char* host = "127.0.0.1") const
    {
        return QStringLiteral("http://%1:%2%3").arg(QLatin1StringView(host)).arg(FPort).arg(QLatin1StringView(path));
    }

    httplib::Server FServer;
    // Written by the test thread and read by the server's handlers, hence atomic.
    std::atomic<bool> FStopping { false };
    // Set before the server thread is started and left alone afterwards, so handlers may read it
    // without a lock.
    int FPort { 0 };
    std::thread FThread;
};

TEST_F(HttpTest, GetsTheBodyFollowsRedirectsAndKeepsTheStatus)
{
    serve("127.0.0.1");
    THttpReply reply = HttpGet(url("/text"));
    EXPECT_TRUE(reply.Ok());
    EXPECT_EQ(reply.Body, "AppInfo=KYVARNEL\r\n");
    reply = HttpGet(url("/moved"));
    EXPECT_TRUE(reply.Ok());
    EXPECT_EQ(reply.Body, "AppInfo=KYVARNEL\r\n");
    THttpOptions noRedirects;
    noRedirects.FollowRedirects = false;
    // With following switched off the redirect itself is the reply, and its status comes back
    // unchanged.
    EXPECT_EQ(HttpGet(url("/moved"), noRedirects).Status, 302);
    reply = HttpGet(url("/missing"));
    EXPECT_FALSE(reply.Ok());
    EXPECT_EQ(reply.Status, 404);
    // A 404 is a complete answer from the server: Ok() is false because of the status, while Error
    // stays empty because the transfer itself worked.
    EXPECT_TRUE(reply.Error.isEmpty());
}

TEST_F(HttpTest, RefusesWhatItShouldNotFetch)
{
    serve("127.0.0.1");
    THttpOptions small;
    small.MaxSize = 1000;
    THttpReply reply = HttpGet(url("/big"), small);
    EXPECT_FALSE(reply.Ok());
    EXPECT_FALSE(reply.Error.isEmpty());
    // The part of the body that fitted under the limit is not handed out either.
    EXPECT_TRUE(reply.Body.isEmpty());
    EXPECT_FALSE(HttpGet(QStringLiteral("file:///etc/hostname")).Ok());
    // Nothing listens on port 1.
    EXPECT_FALSE(HttpGet(QStringLiteral("http://127.0.0.1:1/")).Error.isEmpty());
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyOnTheServerAsked)
{
    serve("127.0.0.1");
    struct Case {
        const char* name;
        const char* path;
        bool ok;
    };
    // In the /away-host row the target is this same server wherever localhost means 127.0.0.1.
    // Following it would then succeed, so the expected failure shows that the host names
    // themselves are compared.
    const Case cases[] = {
        { "a path on the same server", "/moved", true },
        { "another host name", "/away-host", false },
        { "another port", "/away-port", false },
        { "another scheme", "/away-scheme", false },
        { "a redirect without end", "/loop", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const THttpReply reply = HttpGet(url(c.path));
        EXPECT_EQ(reply.Ok(), c.ok) << reply.Error.toStdString();
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const THttpTransfer get = HttpGetToDevice(url(c.path), sink);
        EXPECT_EQ(get.Ok(), c.ok) << get.Error.toStdString();
        // Both directions are checked: the allowed redirect must deliver bytes, and a refused one
        // must leave the stream untouched.
        EXPECT_EQ(sink.data().isEmpty(), !c.ok);
        EXPECT_EQ(HttpHead(url(c.path)).Ok(), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(reply.Error.isEmpty());
            EXPECT_TRUE(reply.Body.isEmpty());
        }
    }
}

TEST_F(HttpTest, OnlyTheFinalReplysBodyIsWrittenAndOnlyWithinTheLimit)
{
    serve("127.0.0.1");
    struct Case {
        const char* name;
        const char* path;
        qint64 limit;
        bool ok;
        QByteArray body;
    };
    // A limit of -1 sets no bound. The pair 4999 and 5000 pins the edge: a body exactly as long as
    // the limit passes. The chunked body announces nothing, so its limit can only take effect
    // while bytes are arriving.
    const Case cases[] = {
        { "a redirect's own body", "/moved-with-body", -1, true, "AppInfo=KYVARNEL\r\n" },
        { "an error page", "/error-page", -1, false, {} },
        { "an announced length past the limit", "/big", 4999, false, {} },
        { "an announced length at the limit", "/big", 5000, true, QByteArray(5000, 'x') },
        { "a chunked body past the limit", "/chunked", 100000, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THttpOptions options;
        options.MaxSize = c.limit;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const THttpTransfer get = HttpGetToDevice(url(c.path), sink, options);
        EXPECT_EQ(get.Ok(), c.ok) << get.Error.toStdString();
        // A failed transfer may already have written something, so only an upper bound is checked:
        // 0 for the error page, whose limit is -1, and 100000 for the chunked body.
        if (c.ok)
            EXPECT_EQ(sink.data(), c.body);
        else
            EXPECT_LE(sink.data().size(), c.limit < 0 ? 0 : c.limit) << "nothing past the limit reaches the stream";
    }
}

TEST_F(HttpTest, ReachesAnIPv6OnlyServerWhenAskedTo)
{
    // Bound to the IPv6 loopback alone. On a machine without one the bind fails, and the test with
    // it.
    serve("::1");
    THttpOptions six;
    six.Family = EAddressFamily::IPv6;
    EXPECT_TRUE(HttpGet(url("/text", "[::1]"), six).Ok());
    THttpOptions four;
    four.Family = EAddressFamily::IPv4;
    // Asking for IPv4 must make an IPv6 address fail rather than quietly override the option.
    EXPECT_FALSE(HttpGet(url("/text", "[::1]"), four).Ok());
}

TEST_F(HttpTest, HeadTellsTheLengthOrItsAbsence)
{
    serve("127.0.0.1");
    THttpTransfer head = HttpHead(url("/big"));
    EXPECT_TRUE(head.Ok()) << head.Error.toStdString();
    EXPECT_EQ(head.ContentLength, 5000);
    // Received counts body bytes, and a HEAD reply has none even when it announces 5000.
    EXPECT_EQ(head.Received, 0);
    head = HttpHead(url("/moved"));
    EXPECT_EQ(head.ContentLength, 18) << "the redirect is followed";
    // A chunked reply carries no length, which is reported as -1 and so stays distinct from an
    // empty body of length 0.
    EXPECT_EQ(HttpHead(url("/chunked")).ContentLength, -1);
    head = HttpHead(url("/missing"));
    EXPECT_FALSE(head.Ok());
    EXPECT_EQ(head.Status, 404);
}

TEST_F(HttpTest, GetsIntoAStreamWithProgress)
{
    serve("127.0.0.1");
    struct Case {
        const char* name;
        const char* path;
        bool ok;
        qint64 length;
        qint64 received;
    };
    // In the "cut short" row ContentLength keeps the announced 10000 while Received tells the 4000
    // that came. That gap is what makes the transfer a failure although the headers were fine.
    const Case cases[] = {
        { "with a length", "/big", true, 5000, 5000 },
        { "chunked", "/chunked", true, -1, 300000 },
        { "redirected", "/moved", true, 18, 18 },
        { "not found, nothing written", "/missing", false, -1, 0 },
        { "cut short", "/cut", false, 10000, 4000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        qint64 last = 0;
        int calls = 0;
        const THttpTransfer get = HttpGetToDevice(url(c.path), sink, {}, [&](qint64 received, qint64) {
            // Each progress call must report more than the one before, so a repeated or zero count
            // fails here.
            EXPECT_GT(received, last);
            last = received;
            ++calls;
        });
        EXPECT_EQ(get.Ok(), c.ok) << get.Error.toStdString();
        // A row with length -1 leaves ContentLength unchecked. For /missing the server may well
        // announce the length of its error reply.
        if (c.length >= 0)
            EXPECT_EQ(get.ContentLength, c.length);
        EXPECT_EQ(get.Received, c.received);
        EXPECT_EQ(sink.data().size(), c.received);
        EXPECT_EQ(last, c.received);
        // No bytes means no progress call at all, as with /missing.
        EXPECT_EQ(calls > 0, c.received > 0);
    }
}

TEST_F(HttpTest, AStopEndsASlowTransferAtOnce)
{
    serve("127.0.0.1");
    std::stop_source stop;
    THttpOptions options;
    // No time limit is relied on here; the stop request is what has to end the transfer.
    options.TimeoutMs = 0;
    options.Stop = stop.get_token();
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    const THttpTransfer get = HttpGetToDevice(url("/slow"), sink, options);
    const auto took = std::chrono::steady_clock::now() - start;
    // Joined before the checks, because the thread uses the local stop source by reference.
    stopper.join();
    EXPECT_TRUE(get.Cancelled);
    EXPECT_FALSE(get.Ok());
    // Well before the server's next byte would have come.
    EXPECT_LT(took, std::chrono::seconds(5));
    // A stop request cannot be taken back, so the same options cancel even a request that the
    // server would answer at once.
    EXPECT_TRUE(HttpHead(url("/big"), options).Cancelled) << "a stop asked for earlier holds";
}

TEST_F(HttpTest, AStreamThatRefusesAWriteFailsTheTransfer)
{
    serve("127.0.0.1");
    QBuffer closed; // never opened: every write fails
    const THttpTransfer get = HttpGetToDevice(url("/big"), closed);
    EXPECT_FALSE(get.Ok());
    // Received counts what the stream accepted, not what came over the network.
    EXPECT_EQ(get.Received, 0);
}

TEST_F(HttpTest, AThreadsKeptHandlesCarryNothingFromOneRequestToTheNext)
{
    serve("127.0.0.1");
    THttpOptions named;
    named.UserAgent = "KYVARNEL";
    EXPECT_EQ(HttpGet(url("/agent"), named).Body, "KYVARNEL");
    // The second request sets no agent and runs on the same thread, so a name left on a reused
    // handle would be echoed back here.
    EXPECT_EQ(HttpGet(url("/agent")).Body, "") << "no user agent left from the request before";
    // The order matters: a handle still set to skip the body after this HEAD would make the next
    // GET come back empty.
    ASSERT_TRUE(HttpHead(url("/big")).Ok());
    EXPECT_EQ(HttpGet(url("/big")).Body.size(), 5000) << "a GET after a HEAD has its body";

    // A transfer stopped midway, then one that may be stopped too, on the same multi handle.
    std::stop_source first;
    THttpOptions stoppable;
    stoppable.TimeoutMs = 0;
    stoppable.Stop = first.get_token();
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        first.request_stop();
    });
    EXPECT_TRUE(HttpGetToDevice(url("/slow"), sink, stoppable).Cancelled);
    stopper.join();
    // A new source is needed because the first one stays stopped for good, and its token would
    // cancel the next request as well.
    std::stop_source second;
    stoppable.Stop = second.get_token();
    stoppable.TimeoutMs = 5000;
    const THttpReply after = HttpGet(url("/big"), stoppable);
    EXPECT_TRUE(after.Ok()) << after.Error.toStdString();
    EXPECT_EQ(after.Body.size(), 5000);
}

TEST_F(HttpTest, NestedRequestsAndOtherThreadsGetHandlesOfTheirOwn)
{
    serve("127.0.0.1");
    // A request from inside another's progress call, on the thread that holds the kept handles.
    THttpClient outer;
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QByteArray inner;
    const THttpTransfer get = outer.GetToDevice(url("/chunked"), sink, [&](qint64, qint64) {
        // Progress is called many times; the test for an empty result keeps the nested request to
        // one once it has succeeded. The outer transfer must still deliver its full 300000 bytes
        // afterwards.
        if (inner.isEmpty())
            inner = HttpGet(url("/text")).Body;
    });
    EXPECT_TRUE(get.Ok()) << get.Error.toStdString();
    EXPECT_EQ(sink.data().size(), 300000);
    EXPECT_EQ(inner, "AppInfo=KYVARNEL\r\n");

    std::atomic<int> whole { 0 };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // Four threads with five requests each give the 20 expected below. Comparing the whole
            // body rather than its size also catches bytes mixed in from another thread's
            // transfer.
            for (int j = 0; j < 5; ++j)
                whole += HttpGet(url("/big")).Body == QByteArray(5000, 'x');
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(whole, 20);
}

TEST(Net, NumericIPv6AddressesAreToldApart)
{
    // The bare address counts, without the brackets it wears in a URL, so "[::1]" belongs to the
    // other list.
    for (const char* six : { "::1", "fe80::1", "2001:db8::ff00:42:8329" })
        EXPECT_TRUE(IsIPv6Literal(QLatin1StringView(six))) << six;
    for (const char* other : { "localhost", "127.0.0.1", "[::1]", "", "example.org" })
        EXPECT_FALSE(IsIPv6Literal(QLatin1StringView(other))) << other;
}

} // namespace
