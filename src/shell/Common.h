#pragma once
// Routines that the whole program shares: the process count, the connection test and the
// content server's address, the program's version, and two small text and table routines.

#include "platform/Net.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class QObject;
class TODFFile;

// Set when only the IPv6 probe reached the internet, cleared by every IPv4 probe.
extern std::atomic<bool> InternetOverIPv6;
// Points added to every document font, and the base of the paragraph scale (2 + 12) / 12.
inline constexpr std::int16_t DocumentFontOffset = 2;
// Whether the dictionary screens speak a looked-up word by themselves ("AutoSpeak").
extern bool AutoSpeakEnabled;

// The number of running processes whose executable file name equals the file-name part of
// AName, ignoring ASCII case; this process counts too when its name matches. 0 when the
// processes cannot be listed.
int CountProcessesByName(const QString& AName);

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

// "major.minor" of the program's version, and (major << 16) | minor taken back from that text
// (0 when it does not have two parts).
QString GetExeVersionText();
int GetExeVersionNumber();

// The text without the drawing surface's marks: every "~" code goes whole, as FormatCodeLength
// measures it ("~C00A000apple" gives "apple"), and every "\" goes with the one character after it.
QString StripFormatMarks(const QString& AText);
// Whether the table has a field of that name (ignoring case) whose type code is AType.
bool IsFieldOfType(const TODFFile* ATable, const QString& AName, std::uint8_t AType);
