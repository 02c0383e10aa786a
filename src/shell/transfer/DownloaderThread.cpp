#include "shell/transfer/DownloaderThread.h"

#include "platform/DiskSpace.h"
#include "platform/FileStream.h"
#include "platform/Http.h"
#include "platform/Workers.h"
#include "platform/ui/ProgressBar.h"
#include "shell/transfer/Connection.h"

#include <QFileDevice>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int kConnectTimeoutMs = 10000;
// The HEAD is one short reply.
constexpr int kHeadTimeoutMs = 30000;
constexpr auto kProgressEvery = std::chrono::milliseconds(30);
// The total time a download may take: a start, then its size at this speed.
constexpr qint64 kStartMs = 60000;
constexpr qint64 kSlowLineBytesPerSecond = 16 * 1024;

// The room the stream may still fill: the free bytes of its file's volume; -1 when it is no
// file or the volume cannot be asked.
qint64 FreeRoomOf(QIODevice* stream)
{
    const auto* file = qobject_cast<QFileDevice*>(stream);
    if (!file || file->fileName().isEmpty())
        return -1;
    const qint64 free = GetDiskFreeOfPath(QFileInfo(file->fileName()).absolutePath());
    return free < 0 ? -1 : free + file->size();
}

} // namespace

std::function<Result<void>(QIODevice& body)> CheckFileBody(std::function<Result<void>(const QString& path)> check)
{
    return [check = std::move(check)](QIODevice& body) -> Result<void> {
        const auto* file = qobject_cast<QFileDevice*>(&body);
        if (!file || file->fileName().isEmpty())
            return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("the download is no file"));
        return check(file->fileName());
    };
}

int DownloadTimeLimitMs(qint64 size)
{
    const qint64 ms = kStartMs + std::max<qint64>(size, 0) / kSlowLineBytesPerSecond * 1000;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

TDownloaderThread::TDownloaderThread(
    const QString& AURL, QIODevice* AMem, TProgressBar* pb, std::stop_token AStop, const TDownloadLimits& ALimits)
    : URL(AURL)
    , FMem(AMem)
    , FProgress(pb)
    , FShowsProgress(pb != nullptr)
    , FLimits(ALimits)
    , FOwnerStop(AStop)
{
    FForwardStop.emplace(AStop, std::function<void()>([this] { FStop.request_stop(); }));
    RunOffGuiThread([this] {
        Run();
        // Queued to this object's thread, the GUI thread that created it.
        QMetaObject::invokeMethod(this, [this] { Finished(); }, Qt::QueuedConnection);
        std::lock_guard hold(FWorkerLock);
        FWorkerDone = true;
        FWorkerLeft.notify_all();
    });
}

TDownloaderThread::~TDownloaderThread()
{
    std::unique_lock hold(FWorkerLock);
    if (!FWorkerDone) {
        FStop.request_stop();
        FWorkerLeft.wait(hold, [this] { return FWorkerDone; });
    }
}

void TDownloaderThread::Abandon(std::unique_ptr<QIODevice> AMem)
{
    OnTerminate = nullptr;
    FProgress = nullptr;
    FStop.request_stop();
    // The worker may still write into the open file; without a name it is gone once closed.
    if (const auto* file = qobject_cast<QFileDevice*>(AMem.get()); file && !file->fileName().isEmpty())
        RemoveFile(file->fileName());
    FAbandonedStream = std::move(AMem);
}

void TDownloaderThread::Fail(TReadError code, const QString& text)
{
    FLastError = TError { code, FPos, text };
}

void TDownloaderThread::Run()
{
    const qint64 cap = FLimits.MaxSize > 0 ? FLimits.MaxSize : DefaultDownloadCap;
    THttpOptions options;
    options.Family = ServerAddressFamily();
    options.ConnectTimeoutMs = kConnectTimeoutMs;
    options.TimeoutMs = kHeadTimeoutMs;
    options.LowSpeedBytes = FLimits.FloorBytesPerSecond;
    options.LowSpeedSeconds = FLimits.StallSeconds;
    options.MaxSize = cap;
    options.Stop = FStop.get_token();

    // A progress bar needs no more than a few updates a second; each one wakes the GUI thread.
    auto lastQueued = std::chrono::steady_clock::now() - kProgressEvery;
    const auto queueProgress = [&] {
        if (!FShowsProgress)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastQueued < kProgressEvery || FProgressQueued.exchange(true))
            return;
        lastQueued = now;
        QMetaObject::invokeMethod(this, [this] { UpdateProgress(); }, Qt::QueuedConnection);
    };

    THttpClient http(options);
    const THttpTransfer head = http.Head(URL);
    if (!head.Ok())
        return Fail(TReadError::Io, head.Error);
    FLength = head.ContentLength;
    FPos = 0;
    queueProgress();
    if (!FMem)
        return;
    // What the HEAD announced is all the GET may bring; without it the cap is.
    qint64 limit = FLength >= 0 ? std::min<qint64>(FLength, cap) : cap;
    const qint64 room = FreeRoomOf(FMem);
    if (room >= 0 && limit > room) {
        if (FLength >= 0)
            return Fail(TReadError::Refused, QStringLiteral("%1 bytes do not fit in the %2 free").arg(FLength).arg(room));
        limit = room;
    }
    http.Options().MaxSize = limit;
    http.Options().TimeoutMs = DownloadTimeLimitMs(limit);
    const THttpTransfer get = http.GetToDevice(URL, *FMem, [&](qint64 received, qint64) {
        // Relaxed: a full fence here would wait for the piece just copied to reach the cache,
        // on every piece; the GUI thread only shows the figure.
        FPos.store(received, std::memory_order_relaxed);
        queueProgress();
    });
    // A HEAD without a length (a chunked reply) leaves the GET's, when it has one, to check by.
    if (FLength < 0 && get.ContentLength >= 0)
        FLength = get.ContentLength;
    FCompleted = get.Ok();
    if (!FCompleted)
        return Fail(get.Cancelled ? TReadError::Refused : TReadError::Io, get.Error);
    if (FLimits.Check) {
        if (auto* file = qobject_cast<QFileDevice*>(FMem))
            file->flush();
        if (const Result<void> kind = FLimits.Check(*FMem); !kind) {
            FCompleted = false;
            Fail(TReadError::Refused, kind.error().Text);
        }
    }
}

void TDownloaderThread::UpdateProgress()
{
    FProgressQueued = false;
    if (FProgress) {
        FProgress->SetMax(double(FLength));
        FProgress->SetValue(double(FPos));
    }
}

void TDownloaderThread::Finished()
{
    UpdateProgress();
    FAbandonedStream.reset();
    // A stop asked for by the owner is no success, even after a whole transfer.
    if (FOwnerStop.stop_requested())
        FOutcome = TError { TReadError::Refused, FPos, QStringLiteral("%1: the download was stopped").arg(URL) };
    else if (FCompleted)
        FOutcome = {};
    else
        FOutcome = FLastError.Code == TReadError::None ? TError { TReadError::Io, FPos, QStringLiteral("%1: failed").arg(URL) } : FLastError;
    if (OnTerminate) {
        const auto handler = OnTerminate;
        handler(*this);
    }
    deleteLater();
}
