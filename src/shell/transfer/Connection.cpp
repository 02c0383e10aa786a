#include "shell/transfer/Connection.h"

#include "platform/Workers.h"
#include "shell/transfer/ServerConfig.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <mutex>

std::atomic<bool> InternetOverIPv6 { false };

namespace {

constexpr int kProbeTimeoutMs = 2000;
// How long an answer of the connection test serves the askers after it.
constexpr auto kKeepAnswer = std::chrono::seconds(5);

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

// The kept answer of the connection test, and the probe that may be running for it.
struct TProbeAnswer {
    std::mutex Lock;
    std::condition_variable Answered;
    bool Running { false };
    bool Known { false };
    bool Online { false };
    std::chrono::steady_clock::time_point At;
    unsigned Round { 0 };
};

TProbeAnswer& Answer()
{
    static TProbeAnswer answer;
    return answer;
}

void ForgetAnswer()
{
    TProbeAnswer& a = Answer();
    std::lock_guard hold(a.Lock);
    a.Known = false;
}

bool ProbeNow()
{
    if (ProbeInternetIPv4())
        return true;
    if (!ProbeInternetIPv6())
        return false;
    InternetOverIPv6 = true;
    return true;
}

} // namespace

TNetAddress ProbeTarget()
{
    QMutexLocker hold(&AddressLock());
    return Probe();
}

void SetProbeTarget(const TNetAddress& target)
{
    {
        QMutexLocker hold(&AddressLock());
        Probe() = target;
    }
    ForgetAnswer();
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

bool IsInternetAvailable(EProbe AProbe)
{
    TProbeAnswer& a = Answer();
    std::unique_lock hold(a.Lock);
    if (AProbe == EProbe::Kept && a.Known && std::chrono::steady_clock::now() - a.At < kKeepAnswer)
        return a.Online;
    if (a.Running) {
        // A probe that runs now answers for this asker too.
        const unsigned round = a.Round;
        a.Answered.wait(hold, [&] { return a.Round != round; });
        return a.Online;
    }
    a.Running = true;
    hold.unlock();
    const bool online = ProbeNow();
    hold.lock();
    a.Running = false;
    a.Known = true;
    a.Online = online;
    a.At = std::chrono::steady_clock::now();
    ++a.Round;
    a.Answered.notify_all();
    return online;
}

void ProbeInternetAsync(QObject* receiver, std::function<void(bool online)> done, EProbe AProbe)
{
    // Made here, on the GUI thread, and looked at there: the receiver may go while the probe runs.
    QPointer<QObject> guard(receiver);
    RunOffGuiThread([guard, done = std::move(done), AProbe] {
        const bool online = IsInternetAvailable(AProbe);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, done, online] {
            if (guard)
                done(online);
        }, Qt::QueuedConnection);
    });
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
