#pragma once
// The connection test and the content server's address, which every download asks first.

#include "platform/Net.h"

#include <QString>

#include <atomic>
#include <functional>

class QObject;

// Set when only the IPv6 probe reached the internet, cleared by every IPv4 probe.
extern std::atomic<bool> InternetOverIPv6;

// Where the connection probes and the content server are; the build's settings until changed
// (tests point them at servers of their own). A new probe target forgets the kept answer.
struct TNetAddress {
    QString Host;
    quint16 Port { 0 };
};
TNetAddress ProbeTarget();
void SetProbeTarget(const TNetAddress& target);
TNetAddress ServerAddress();
void SetServerAddress(const TNetAddress& server);

// A TCP connection to the probe target over IPv4 (clearing InternetOverIPv6) or IPv6, with a
// time-out of 2000 ms.
bool ProbeInternetIPv4();
bool ProbeInternetIPv6();
enum class EProbe {
    Kept,  // an answer of the last few seconds serves
    Fresh, // the probes run again (the user pressed RETRY)
};
// IPv4, then IPv6; InternetOverIPv6 is set when only IPv6 answered. The answer is kept for a few
// seconds, so that a screen asking once per tile probes once; askers during a probe wait for
// its answer. Blocks for the probes (up to 4 s offline): the GUI thread asks ProbeInternetAsync.
bool IsInternetAvailable(EProbe AProbe = EProbe::Kept);
// The same answer computed on a worker thread: done runs on the GUI thread afterwards, and not
// at all when receiver has been freed by then.
void ProbeInternetAsync(QObject* receiver, std::function<void(bool online)> done, EProbe AProbe = EProbe::Kept);

// "http://", the server's host (an IPv6 address in brackets), its port unless 80, and
// "/OrvApps/Kyvel/".
QString GetServerBaseUrl();
// GetServerBaseUrl followed directly by ARelative.
QString GetServerUrl(const QString& ARelative);
// The family the HTTP layer is to reach the server over: IPv6 after only IPv6 answered.
EAddressFamily ServerAddressFamily();
