#pragma once
// The content server of the download tests: a cpp-httplib server on 127.0.0.1 under
// "/OrvApps/Kyvel/", which the program's server and probe settings point at while a test runs.

#include "shell/transfer/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TContentServer {
public:
    TContentServer()
    {
        // Any file put with Put; HEAD is answered by the same handler.
        FServer.Get(R"(/OrvApps/Kyvel/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            // The server answers on several threads: the counts are kept under the lock too.
            std::lock_guard hold(FLock);
            if (req.method == "GET")
                ++FGets[name];
            const auto it = FFiles.find(name);
            if (it == FFiles.end()) {
                res.status = 404;
                return;
            }
            const TFile& file = it->second;
            if (file.Kind == EKind::Mismatch && req.method == "HEAD") {
                res.set_content(std::string(file.Data.size() * 2, 'h'), "application/octet-stream");
                return;
            }
            if (file.Kind == EKind::Redirect) {
                res.set_redirect(file.Data);
                return;
            }
            if (file.Kind == EKind::HeadLies && req.method == "HEAD") {
                res.set_content(std::string(1000, 'h'), "application/octet-stream");
                return;
            }
            if (file.Kind == EKind::Huge) {
                // The length is announced; a few bytes come, then the server hangs up.
                res.set_content_provider(size_t(std::stoll(file.Data)), "application/octet-stream",
                    [](size_t offset, size_t, httplib::DataSink& sink) { return offset == 0 && sink.write("huge", 4); });
                return;
            }
            if (file.Kind == EKind::Endless) {
                const std::string block = file.Data.empty() ? std::string(16384, 'e') : file.Data;
                res.set_chunked_content_provider("application/octet-stream", [this, block](size_t, httplib::DataSink& sink) {
                    return !FStopping && sink.write(block.data(), block.size());
                });
                return;
            }
            const std::string data = file.Data;
            const EKind kind = file.Kind;
            const auto provide = [this, data, kind](size_t offset, httplib::DataSink& sink) {
                // Held transfers wait here (bounded), so a test can look at the files mid-way.
                for (int i = 0; i < 1000 && (FHold || kind == EKind::Slow) && !FStopping; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (FStopping || offset >= data.size())
                    return false;
                if (kind == EKind::Cut && offset >= data.size() / 2)
                    return false;
                const size_t n = std::min<size_t>(kind == EKind::Slow ? 16 : 16384, data.size() - offset);
                return sink.write(data.data() + offset, n);
            };
            if (kind == EKind::Chunked || kind == EKind::Slow || kind == EKind::HeadLies) {
                res.set_chunked_content_provider("application/octet-stream", [provide, data](size_t offset, httplib::DataSink& sink) {
                    if (offset >= data.size()) {
                        sink.done();
                        return true;
                    }
                    return provide(offset, sink);
                });
            } else {
                res.set_content_provider(data.size(), "application/octet-stream",
                    [provide](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
            }
        });
        // Connections that curl keeps open would hold the server's stop for the default 5 s.
        FServer.set_keep_alive_timeout(1);
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        while (!FServer.is_running())
            std::this_thread::yield();
        FOldServer = ServerAddress();
        FOldProbe = ProbeTarget();
        SetServerAddress({ QStringLiteral("127.0.0.1"), quint16(FPort) });
        SetProbeTarget({ QStringLiteral("127.0.0.1"), quint16(FPort) });
    }
    ~TContentServer()
    {
        FStopping = true;
        FServer.stop();
        FThread.join();
        SetServerAddress(FOldServer);
        SetProbeTarget(FOldProbe);
    }

    enum class EKind {
        Length,   // Content-Length on HEAD and GET
        Chunked,  // no length anywhere
        Mismatch, // HEAD announces twice the length that GET sends
        Cut,      // announces the length, sends half and hangs up
        Slow,     // chunked, 16 bytes every 10 s
        Redirect, // 302 to the address that Data holds
        HeadLies, // HEAD announces 1000 bytes, GET sends Data chunked
        Huge,     // announces the length that Data spells in decimal on HEAD and GET
        Endless,  // chunked, Data over and over until the client gives up
    };
    void Put(const std::string& name, const QByteArray& data, EKind kind = EKind::Length)
    {
        std::lock_guard hold(FLock);
        FFiles[name] = { data.toStdString(), kind };
    }
    int Gets(const std::string& name)
    {
        std::lock_guard hold(FLock);
        return FGets[name];
    }
    int Port() const { return FPort; }
    // The connection test fails while offline: the probe goes to a port where nothing listens.
    void SetOffline(bool offline)
    {
        SetProbeTarget({ QStringLiteral("127.0.0.1"), quint16(offline ? 1 : FPort) });
    }

    std::atomic<bool> FHold { false };

private:
    struct TFile {
        std::string Data;
        EKind Kind { EKind::Length };
    };
    httplib::Server FServer;
    std::thread FThread;
    int FPort { 0 };
    std::mutex FLock;
    std::map<std::string, TFile> FFiles;
    std::map<std::string, std::atomic<int>> FGets;
    std::atomic<bool> FStopping { false };
    TNetAddress FOldServer;
    TNetAddress FOldProbe;
};

// Runs the event loop in real time until done() or the time-out; worker threads end on their
// own clock whatever the program's clock says. The time-out is long because a loaded machine can
// hold a download, an fsync or an install for seconds; a passing wait ends as soon as done().
inline bool WaitUntil(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}
