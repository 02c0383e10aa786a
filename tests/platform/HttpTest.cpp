#include "platform/Http.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// A content server of the test's own on a loopback address.
class HttpTest : public ::testing::Test {
protected:
    void serve(const char* host)
    {
        FServer.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("AppInfo=KYVARNEL\r\n", "text/plain"); });
        FServer.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        FServer.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
        FPort = FServer.bind_to_any_port(host);
        ASSERT_GT(FPort, 0);
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        while (!FServer.is_running())
            std::this_thread::yield();
    }
    void TearDown() override
    {
        FServer.stop();
        if (FThread.joinable())
            FThread.join();
    }
    QString url(const char* path, const char* host = "127.0.0.1") const
    {
        return QStringLiteral("http://%1:%2%3").arg(QLatin1StringView(host)).arg(FPort).arg(QLatin1StringView(path));
    }

    httplib::Server FServer;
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
    EXPECT_EQ(HttpGet(url("/moved"), noRedirects).Status, 302);
    reply = HttpGet(url("/missing"));
    EXPECT_FALSE(reply.Ok());
    EXPECT_EQ(reply.Status, 404);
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
    EXPECT_TRUE(reply.Body.isEmpty());
    EXPECT_FALSE(HttpGet(QStringLiteral("file:///etc/hostname")).Ok());
    // Nothing listens on port 1.
    EXPECT_FALSE(HttpGet(QStringLiteral("http://127.0.0.1:1/")).Error.isEmpty());
}

TEST_F(HttpTest, ReachesAnIPv6OnlyServerWhenAskedTo)
{
    serve("::1");
    THttpOptions six;
    six.Family = EAddressFamily::IPv6;
    EXPECT_TRUE(HttpGet(url("/text", "[::1]"), six).Ok());
    THttpOptions four;
    four.Family = EAddressFamily::IPv4;
    EXPECT_FALSE(HttpGet(url("/text", "[::1]"), four).Ok());
}

TEST(Net, NumericIPv6AddressesAreToldApart)
{
    for (const char* six : { "::1", "fe80::1", "2001:db8::ff00:42:8329" })
        EXPECT_TRUE(IsIPv6Literal(QLatin1StringView(six))) << six;
    for (const char* other : { "localhost", "127.0.0.1", "[::1]", "", "example.org" })
        EXPECT_FALSE(IsIPv6Literal(QLatin1StringView(other))) << other;
}

} // namespace
