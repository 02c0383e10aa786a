// A loopback download through TDownloaderThread (HEAD, then GET into a stream on a worker, its
// end through the event loop) against a bare libcurl GET of the same file into memory, at 5 and
// 50 MB. Both write into memory reserved beforehand. Our HTTP layer alone (HEAD, then GET, on the
// calling thread) runs beside them, to tell the cost of the hand-over between threads, which on
// a loaded machine is a wake-up's scheduling delay, from the cost of the transfer.
#include "BenchSupport.h"
#include "platform/Http.h"
#include "shell/Common.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/transfer/KeepGoing.h"

#include <QBuffer>
#include <QCoreApplication>

#include <curl/curl.h>
#include <httplib.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string Payload(int mb)
{
    std::string s(std::size_t(mb) << 20, '\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = char((i * 2654435761u) >> 13);
    return s;
}

struct TServer {
    httplib::Server Http;
    std::thread Thread;
    int Port { 0 };
    std::string Small = Payload(5);
    std::string Large = Payload(50);

    TServer()
    {
        // Served from memory without a copy of the file a request.
        const auto serve = [](const std::string& file) {
            return [&file](const httplib::Request&, httplib::Response& res) {
                res.set_content_provider(file.size(), "application/octet-stream",
                    [&file](size_t offset, size_t length, httplib::DataSink& sink) {
                        return sink.write(file.data() + offset, std::min<size_t>(length, 1 << 20));
                    });
            };
        };
        // As a web server is set up: a kept connection serves many requests (httplib closes it
        // after 5 by default, which would make every other HEAD and GET connect anew), and
        // replies go out without waiting on Nagle's algorithm.
        Http.set_keep_alive_max_count(1000);
        Http.set_tcp_nodelay(true);
        Http.Get("/OrvApps/Kyvel/5.bin", serve(Small));
        Http.Get("/OrvApps/Kyvel/50.bin", serve(Large));
        Port = Http.bind_to_any_port("127.0.0.1");
        Thread = std::thread([this] { Http.listen_after_bind(); });
        while (!Http.is_running())
            std::this_thread::yield();
        SetServerAddress({ QStringLiteral("127.0.0.1"), quint16(Port) });
    }
    ~TServer()
    {
        Http.stop();
        Thread.join();
    }
};

TServer* Server = nullptr;

void Ours(benchmark::State& state, int mb)
{
    const QString url = GetServerUrl(QStringLiteral("%1.bin").arg(mb));
    QByteArray data;
    data.reserve(qsizetype(mb) << 20);
    for (auto _ : state) {
        data.resize(0);
        QBuffer stream(&data);
        stream.open(QIODevice::WriteOnly);
        TKeepGoing keepGoing;
        bool ended = false, success = false;
        auto* thread = new TDownloaderThread(url, &stream, nullptr, keepGoing.Start());
        thread->OnTerminate = [&](TDownloaderThread& t) {
            success = t.Outcome().ok();
            ended = true;
        };
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!success || data.size() != (qsizetype(mb) << 20))
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * (int64_t(mb) << 20));
}

void Layer(benchmark::State& state, int mb)
{
    const QString url = GetServerUrl(QStringLiteral("%1.bin").arg(mb));
    QByteArray data;
    data.reserve(qsizetype(mb) << 20);
    THttpOptions options;
    options.MaxSize = -1;
    THttpClient http(options);
    for (auto _ : state) {
        data.resize(0);
        QBuffer stream(&data);
        stream.open(QIODevice::WriteOnly);
        if (!http.Head(url).Ok() || !http.GetToDevice(url, stream).Ok() || data.size() != (qsizetype(mb) << 20))
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * (int64_t(mb) << 20));
}

size_t Append(char* p, size_t size, size_t n, void* user)
{
    static_cast<std::string*>(user)->append(p, size * n);
    return size * n;
}

void Curl(benchmark::State& state, int mb)
{
    const std::string url = GetServerUrl(QStringLiteral("%1.bin").arg(mb)).toStdString();
    std::string data;
    data.reserve(std::size_t(mb) << 20);
    // One handle for every run, so the connection is kept, as a program that fetches often would.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &data);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
    for (auto _ : state) {
        data.clear();
        if (curl_easy_perform(curl) != CURLE_OK || data.size() != (std::size_t(mb) << 20))
            state.SkipWithError("curl failed");
    }
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(state.iterations() * (int64_t(mb) << 20));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TServer server;
    Server = &server;
    for (int mb : { 5, 50 }) {
        benchmark::RegisterBenchmark(("Download_Ours_" + std::to_string(mb) + "MB").c_str(), Ours, mb)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("Download_Layer_" + std::to_string(mb) + "MB").c_str(), Layer, mb)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("Download_Curl_" + std::to_string(mb) + "MB").c_str(), Curl, mb)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: %s, one easy handle kept between runs, GET into a reserved string, a buffer of 256 KiB as ours; "
                "server: kept connections for 1000 requests, TCP_NODELAY; medians of 5 interleaved repetitions\n",
        curl_version());
    reporter.PrintRatio("Download_Ours_5MB", "Download_Curl_5MB", "goal <= 1.1");
    reporter.PrintRatio("Download_Ours_50MB", "Download_Curl_50MB", "goal <= 1.1");
    reporter.PrintRatio("Download_Layer_5MB", "Download_Curl_5MB", "our HTTP layer alone, a HEAD more");
    const auto a = reporter.Times.find("Download_Ours_5MB");
    const auto b = reporter.Times.find("Download_Ours_50MB");
    if (a != reporter.Times.end() && b != reporter.Times.end())
        std::printf("Download_Ours growth at 10x the size: %.2f\n", b->second / a->second);
    benchmark::Shutdown();
    return 0;
}
