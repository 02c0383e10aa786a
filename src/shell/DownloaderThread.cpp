#include "shell/DownloaderThread.h"

#include "platform/Http.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Timer.h"
#include "shell/Common.h"

#include <chrono>

namespace {

// A download may take long; it fails when nothing arrives for half a minute.
constexpr int kConnectTimeoutMs = 10000;
constexpr int kStallSeconds = 30;
// How often the keep-going flag is looked at while no progress call comes.
constexpr int kPollMs = 100;
constexpr auto kProgressEvery = std::chrono::milliseconds(30);

} // namespace

TDownloaderThread::TDownloaderThread(
    const QString& AURL, QIODevice* AMem, bool* ASuccess, TProgressBar* pb, bool* AContinue)
    : URL(AURL)
    , FMem(AMem)
    , FSuccess(ASuccess)
    , FContinue(AContinue)
    , FProgress(pb)
{
    if (FContinue)
        *FContinue = true;
    if (FSuccess)
        *FSuccess = false;
    // A stalled transfer makes no progress calls, so the flag is also polled.
    FPoll = new TTimer(this);
    FPoll->SetInterval(kPollMs);
    FPoll->OnTimer = [this] { CheckContinue(); };
    FPoll->SetEnabled(true);
    // finished reaches this object's thread, the GUI thread that created it.
    connect(this, &QThread::finished, this, [this] { Finished(); });
    start();
}

TDownloaderThread::~TDownloaderThread()
{
    if (isRunning()) {
        FStop.request_stop();
        wait();
    }
}

void TDownloaderThread::Abandon()
{
    OnTerminate = nullptr;
    FSuccess = nullptr;
    FContinue = nullptr;
    FProgress = nullptr;
    FStop.request_stop();
    wait();
}

void TDownloaderThread::run()
{
    THttpOptions options;
    options.Family = ServerAddressFamily();
    options.ConnectTimeoutMs = kConnectTimeoutMs;
    options.TimeoutMs = 0;
    options.LowSpeedBytes = 1;
    options.LowSpeedSeconds = kStallSeconds;
    options.Stop = FStop.get_token();

    // A progress bar needs no more than a few updates a second; each one wakes the GUI thread.
    auto lastQueued = std::chrono::steady_clock::now() - kProgressEvery;
    const auto queueProgress = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastQueued < kProgressEvery || FProgressQueued.exchange(true))
            return;
        lastQueued = now;
        QMetaObject::invokeMethod(this, [this] { UpdateProgress(); }, Qt::QueuedConnection);
    };

    THttpClient http(options);
    const THttpTransfer head = http.Head(URL);
    if (!head.Ok())
        return;
    FLength = head.ContentLength;
    FPos = 0;
    queueProgress();
    if (!FMem)
        return;
    const THttpTransfer get = http.GetToDevice(URL, *FMem, [&](qint64 received, qint64) {
        FPos = received;
        queueProgress();
    });
    // A HEAD without a length (a chunked reply) leaves the GET's, when it has one, to check by.
    if (FLength < 0 && get.ContentLength >= 0)
        FLength = get.ContentLength;
    FCompleted = get.Ok();
}

void TDownloaderThread::CheckContinue()
{
    if (FContinue && !*FContinue)
        FStop.request_stop();
}

void TDownloaderThread::UpdateProgress()
{
    FProgressQueued = false;
    CheckContinue();
    if (FProgress) {
        FProgress->SetMax(double(FLength));
        FProgress->SetValue(double(FPos));
    }
}

void TDownloaderThread::Finished()
{
    FPoll->SetEnabled(false);
    UpdateProgress();
    // A stop asked for by the owner is no success, even after a whole transfer.
    const bool stopped = FContinue && !*FContinue;
    if (FSuccess)
        *FSuccess = FCompleted && !stopped;
    if (OnTerminate) {
        const auto handler = OnTerminate;
        handler(*this);
    }
    deleteLater();
}
