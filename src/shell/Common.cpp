#include "shell/Common.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/PathAlias.h"
#include "platform/Version.h"
#include "platform/ui/PlatformExtensions.h"
#include "shell/ServerConfig.h"

#include <QMutex>
#include <QStringList>

std::atomic<bool> InternetOverIPv6 { false };
bool AutoSpeakEnabled { false };

namespace {

constexpr int kProbeTimeoutMs = 2000;

// The addresses may be read by a worker thread's probe while a test sets them.
QMutex& AddressLock()
{
    static QMutex lock;
    return lock;
}

TNetAddress& Probe()
{
    static TNetAddress probe { QStringLiteral(KY_PROBE_HOST), quint16(KY_PROBE_PORT) };
    return probe;
}

TNetAddress& Server()
{
    static TNetAddress server { QStringLiteral(KY_SERVER_HOST), quint16(KY_SERVER_PORT) };
    return server;
}

} // namespace

int CountProcessesByName(const QString& AName)
{
    const QString name = FileNamePart(AName);
    QStringList running;
    GlobalPlatformExtensions().GetRunningAplications(running);
    int count = 0;
    for (const QString& app : running)
        count += SameTextAscii(app, name);
    return count;
}

TNetAddress ProbeTarget()
{
    QMutexLocker hold(&AddressLock());
    return Probe();
}

void SetProbeTarget(const TNetAddress& target)
{
    QMutexLocker hold(&AddressLock());
    Probe() = target;
}

TNetAddress ServerAddress()
{
    QMutexLocker hold(&AddressLock());
    return Server();
}

void SetServerAddress(const TNetAddress& server)
{
    QMutexLocker hold(&AddressLock());
    Server() = server;
}

bool ProbeInternetIPv4()
{
    InternetOverIPv6 = false;
    const TNetAddress target = ProbeTarget();
    return TcpConnectTest(target.Host, target.Port, EAddressFamily::IPv4, kProbeTimeoutMs);
}

bool ProbeInternetIPv6()
{
    const TNetAddress target = ProbeTarget();
    return TcpConnectTest(target.Host, target.Port, EAddressFamily::IPv6, kProbeTimeoutMs);
}

bool IsInternetAvailable()
{
    if (ProbeInternetIPv4())
        return true;
    if (!ProbeInternetIPv6())
        return false;
    InternetOverIPv6 = true;
    return true;
}

QString GetServerBaseUrl()
{
    const TNetAddress server = ServerAddress();
    // Only a numeric IPv6 address takes brackets; a host name reaches IPv6 through the HTTP
    // layer's choice of family (ServerAddressFamily).
    QString url = QStringLiteral("http://") + (IsIPv6Literal(server.Host) ? u'[' + server.Host + u']' : server.Host);
    if (server.Port != 80)
        url += u':' + QString::number(server.Port);
    return url + QStringLiteral("/OrvApps/Kyvel/");
}

QString GetServerUrl(const QString& ARelative)
{
    return GetServerBaseUrl() + ARelative;
}

EAddressFamily ServerAddressFamily()
{
    return InternetOverIPv6 ? EAddressFamily::IPv6 : EAddressFamily::Any;
}

QString GetExeVersionText()
{
    const TProgramVersion v = ProgramVersion();
    return QStringLiteral("%1.%2").arg(v.Major).arg(v.Minor);
}

int GetExeVersionNumber()
{
    const TProgramVersion v = ProgramVersion();
    return (v.Major << 16) | v.Minor;
}

QString StripFormatMarks(const QString& AText)
{
    QString out;
    out.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] == u'~' || AText[i] == u'\\')
            ++i; // the mark and the character it governs
        else
            out += AText[i];
    }
    return out;
}

bool IsFieldOfType(const TODFFile* ATable, const QString& AName, std::uint8_t AType)
{
    if (!ATable)
        return false;
    const TStructItem* field = ATable->GetStructOfName(AName);
    return field && field->FieldType() == AType;
}
