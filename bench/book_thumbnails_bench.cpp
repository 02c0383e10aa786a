// The bookshelf's thumbnail chain: the catalogue of 200 server books fetched, a tile made for
// each and their thumbnails fetched one after another from a loopback server (each through a
// download thread: HEAD, GET, decode, kept in the books folder), beside curl fetching the same
// files one after another on one kept connection (the floor). The chain waits 10 ms after each
// thumbnail so the window paints between them; the floor is also timed with that pause. The
// download threads alone, one after another without a shelf, show what the chain adds to them.
#include "BenchSupport.h"

#include "foundation/PathAlias.h"
#include "modules/reading/BookshelfFrm.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/transfer/KeepGoing.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kBooks = 200;
constexpr int kPauseMs = 10;

std::string Name(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "B%03d_tb.jpg", i);
    return name;
}

struct TServer {
    httplib::Server Http;
    std::thread Thread;
    std::string Catalogue;
    std::vector<std::string> Thumbnails;

    TServer()
    {
        for (int i = 0; i < kBooks; ++i) {
            Catalogue += "Book " + std::to_string(i) + "\\N\\" + Name(i).substr(0, 4) + "\\20 KB\r\n";
            QImage image(100, 150, QImage::Format_RGB32);
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 100; ++x)
                    image.setPixel(x, y, qRgb((x * 3 + i) & 0xFF, (y * 2 + i * 7) & 0xFF, (x ^ y) & 0xFF));
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 85);
            Thumbnails.push_back(jpeg.toStdString());
        }
        Http.Get("/OrvApps/Kyvel/Books/Books.list", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(Catalogue, "text/plain");
        });
        Http.Get(R"(/OrvApps/Kyvel/Books/B(\d+)_tb\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
            const int i = std::stoi(req.matches[1]);
            if (i < 0 || i >= kBooks) {
                res.status = 404;
                return;
            }
            res.set_content(Thumbnails[std::size_t(i)], "image/jpeg");
        });
        // Replies go out at once, as a real server's do; Nagle's wait would be most of the floor.
        Http.set_tcp_nodelay(true);
        const int port = Http.bind_to_any_port("127.0.0.1");
        Thread = std::thread([this] { Http.listen_after_bind(); });
        while (!Http.is_running())
            std::this_thread::yield();
        SetServerAddress({ QStringLiteral("127.0.0.1"), quint16(port) });
        SetProbeTarget({ QStringLiteral("127.0.0.1"), quint16(port) });
    }
    ~TServer()
    {
        Http.stop();
        Thread.join();
    }
};

void Ours(benchmark::State& state, TKyDataObj* data)
{
    const QString books = data->BookAlias->GetFullPath(QString());
    for (auto _ : state) {
        state.PauseTiming();
        // Each run fetches every thumbnail: none is kept from the run before.
        QDir(books).removeRecursively();
        QWidget form;
        form.resize(760, 600);
        auto* shelf = new TBookshelfFrm(&form);
        shelf->setGeometry(0, 0, 760, 600);
        form.show();
        state.ResumeTiming();
        shelf->GetBooksOnServer();
        while (shelf->BookCount() != kBooks || shelf->WaitingThumbnails() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// TDownloaderThread for each file in turn, its end awaited on the event loop.
void Threads(benchmark::State& state)
{
    const QString base = GetServerUrl(QStringLiteral("Books/"));
    for (auto _ : state) {
        for (int i = 0; i < kBooks; ++i) {
            QBuffer stream;
            stream.open(QIODevice::WriteOnly);
            TKeepGoing keep;
            bool ended = false;
            auto* thread = new TDownloaderThread(base + QString::fromStdString(Name(i)), &stream, nullptr, keep.Start());
            thread->OnTerminate = [&](TDownloaderThread&) { ended = true; };
            while (!ended)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
}

size_t Append(char* p, size_t size, size_t n, void* user)
{
    static_cast<std::string*>(user)->append(p, size * n);
    return size * n;
}

void Curl(benchmark::State& state, bool paced)
{
    const std::string base = GetServerUrl(QStringLiteral("Books/")).toStdString();
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const auto get = [&](const std::string& url) {
        body.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        return curl_easy_perform(curl) == CURLE_OK && !body.empty();
    };
    for (auto _ : state) {
        if (!get(base + "Books.list"))
            state.SkipWithError("curl failed");
        for (int i = 0; i < kBooks; ++i) {
            if (!get(base + Name(i)))
                state.SkipWithError("curl failed");
            if (paced)
                std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
        }
    }
    curl_easy_cleanup(curl);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TServer server;
    QTemporaryDir program;
    TKyDataObj data(nullptr, program.path() + u'/');
    benchmark::RegisterBenchmark("Thumbnails_Ours", Ours, &data)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    benchmark::RegisterBenchmark("Thumbnails_CurlPaced", Curl, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    benchmark::RegisterBenchmark("Thumbnails_Threads", Threads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("Thumbnails_Curl", Curl, false)->Unit(benchmark::kMillisecond)->UseRealTime();
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: %s, one easy handle kept for the catalogue and the %d thumbnails, GET into memory; "
                "paced: %d ms between thumbnails as the chain waits\n",
        curl_version(), kBooks, kPauseMs);
    reporter.PrintRatio("Thumbnails_Ours", "Thumbnails_CurlPaced", "goal <= 1.3");
    reporter.PrintRatio("Thumbnails_Ours", "Thumbnails_Curl", "without the chain's pause in the floor");
    benchmark::Shutdown();
    return 0;
}
