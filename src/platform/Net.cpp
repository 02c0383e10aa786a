/*
 * Tests whether a host accepts TCP connections and recognises numeric IPv6 addresses.
 * TcpConnectTest resolves the host and hands each address to TryAddress, which starts a
 * non-blocking connect and lets AwaitConnect wait for its outcome.
 */
#include "platform/Net.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Frees the resolver's list on each way out of TcpConnectTest; List stays null until a lookup
// succeeds.
struct TAddrInfoList {
    addrinfo* List { nullptr };
    ~TAddrInfoList()
    {
        if (List)
            freeaddrinfo(List);
    }
};

// Waits for a non-blocking connect to finish; true when it connected.
bool AwaitConnect(int fd, int remainingMs)
{
    pollfd p { fd, POLLOUT, 0 };
    int ready;
    do
        ready = ::poll(&p, 1, remainingMs);
    while (ready < 0 && errno == EINTR);
    // 0 means the time ran out, a negative value that poll itself failed.
    if (ready <= 0)
        return false;
    // A refused connection also wakes poll, so only SO_ERROR tells success from failure.
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool TryAddress(const addrinfo& a, int remainingMs)
{
    const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0)
        return false;
    bool connected = ::connect(fd, a.ai_addr, a.ai_addrlen) == 0;
    // EINPROGRESS means the connect is still under way; any other error is final for this address.
    if (!connected && errno == EINPROGRESS)
        connected = AwaitConnect(fd, remainingMs);
    ::close(fd);
    return connected;
}

} // namespace

bool TcpConnectTest(const QString& host, quint16 port, EAddressFamily family, int timeoutMs)
{
    if (host.isEmpty() || port == 0)
        return false;
    addrinfo hints {};
    hints.ai_family = family == EAddressFamily::IPv4 ? AF_INET : family == EAddressFamily::IPv6 ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    TAddrInfoList found;
    const QByteArray name = host.toUtf8();
    const QByteArray service = QByteArray::number(port);
    if (::getaddrinfo(name.constData(), service.constData(), &hints, &found.List) != 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    for (const addrinfo* a = found.List; a; a = a->ai_next) {
        // The addresses share one time budget: with 3000 ms, a first address that takes 1200
        // leaves 1800 for the next.
        const qint64 remaining = timeoutMs - clock.elapsed();
        if (remaining <= 0)
            return false;
        if (TryAddress(*a, int(remaining)))
            return true;
    }
    return false;
}

bool IsIPv6Literal(const QString& host)
{
    in6_addr address {};
    return ::inet_pton(AF_INET6, host.toLatin1().constData(), &address) == 1;
}
