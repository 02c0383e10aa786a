#pragma once
// The connection test of the program: one TCP connection opened and closed again, with a time-out.

#include <QString>

enum class EAddressFamily {
    Any,   // whatever the host name resolves to
    IPv4,
    IPv6,
};

// Resolves host (a name or a numeric address) for the family and tries its addresses in turn
// until one accepts a TCP connection on port; the connection is closed at once. True when one
// did. Every failure (no such host, refused, unreachable, no answer within timeoutMs, counted
// over all the addresses) gives false. Name resolution itself is the system resolver's and is
// not bounded by timeoutMs.
bool TcpConnectTest(const QString& host, quint16 port, EAddressFamily family, int timeoutMs);

// True for a numeric IPv6 address such as "::1" (without brackets).
bool IsIPv6Literal(const QString& host);
