#pragma once
// One HTTP file fetch on a worker thread (one of the program's workers, RunOffGuiThread): HEAD
// for the announced length, then GET into a stream that the caller owns, with progress on the
// GUI thread. The caller cancels through the stop token it gives; the outcome is read in the
// termination handler, after which the object frees itself.
//
// Every fetch is bounded. The body may not pass the caller's cap (DefaultDownloadCap unless
// given), nor the length the HEAD announced, nor the free room of the volume that the stream's
// file lies on; a reply that announces more fails before its body is read. A transfer slower
// than the floor speed for half a minute fails, and so does one that outlasts the time its size
// needs at a slow line's speed. Redirects are followed only on the server asked. A body that
// came whole is then shown to the caller's check of its kind, on the worker, before the fetch
// counts as a success.

#include "foundation/Result.h"

#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

class TProgressBar;

// The bounds of one download.
struct TDownloadLimits {
    // The caller's cap on the body; 0 for DefaultDownloadCap.
    qint64 MaxSize { 0 };
    // A transfer slower than this many bytes a second, over StallSeconds, fails.
    int FloorBytesPerSecond { 1024 };
    int StallSeconds { 30 };
    // Whether the whole body is of the kind asked for (a unit that reads, a picture that
    // decodes), given the stream flushed; runs on the worker and must touch nothing else. A
    // refusal fails the fetch, so the owner keeps what it had.
    std::function<Result<void>(QIODevice& body)> Check;
};

// A body check of a file stream by a check of the file at its path (one of the file checks);
// a stream that is no named file is refused.
std::function<Result<void>(QIODevice& body)> CheckFileBody(std::function<Result<void>(const QString& path)> check);

// The cap of a download whose caller gives none: more than any file of the content server.
inline constexpr qint64 DefaultDownloadCap = qint64(1) << 30;

// The longest a download of size bytes may take: a minute to start, then the size at a slow
// line's 16 KiB a second.
int DownloadTimeLimitMs(qint64 size);

class TDownloaderThread : public QObject {
public:
    // On the GUI thread: keeps the arguments and starts; a stop asked for through AStop ends the
    // transfer as a failure. The owner sets OnTerminate right after; it is read only when the
    // thread has ended.
    TDownloaderThread(const QString& AURL, QIODevice* AMem, TProgressBar* pb, std::stop_token AStop,
        const TDownloadLimits& ALimits = {});
    // Freed while its worker runs (only by an owner that does not wait for the end), it stops
    // the transfer and waits for the worker to leave.
    ~TDownloaderThread() override;

    // The length that the HEAD reply announced, or the GET's when the HEAD gave none; -1 when
    // neither did, 0 when the HEAD itself failed.
    qint64 DataSize() const { return FLength; }
    // Body bytes written to the stream so far.
    qint64 Position() const { return FPos; }
    // A whole transfer, or why the fetch failed (an HTTP status, a limit, a cut transfer, a
    // stop). Read once the thread has ended.
    const Result<void>& Outcome() const { return FOutcome; }

    // For an owner that goes away first (a screen freed mid-download), on the GUI thread: the
    // transfer is stopped, the thread's end reaches nobody (OnTerminate and the progress bar are
    // forgotten), and the stream, handed over here, is closed once the worker
    // has left it; the file it writes, when it is one, is removed at once. Returns at once.
    void Abandon(std::unique_ptr<QIODevice> AMem);

    // On the GUI thread once the transfer is over; the outcome is set by then.
    std::function<void(TDownloaderThread& sender)> OnTerminate;

    const QString URL;

private:
    // The fetch, on the worker.
    void Run();
    // Progress update, on the GUI thread.
    void UpdateProgress();
    void Finished();
    void Fail(TReadError code, const QString& text);

    QIODevice* FMem;
    QPointer<TProgressBar> FProgress;
    // Without a bar the progress calls are skipped.
    const bool FShowsProgress;
    const TDownloadLimits FLimits;
    std::atomic<qint64> FLength { 0 };
    std::atomic<qint64> FPos { 0 };
    // One progress call waits on the GUI thread at a time; it shows the latest position.
    std::atomic<bool> FProgressQueued { false };
    std::stop_source FStop;
    // The owner's stop, read on the GUI thread when the worker has ended.
    std::stop_token FOwnerStop;
    // The owner's stop reaches the transfer at once, from whatever thread asks for it.
    std::optional<std::stop_callback<std::function<void()>>> FForwardStop;
    // Written by the worker, read after it has ended.
    bool FCompleted { false };
    TError FLastError;
    Result<void> FOutcome { TError { TReadError::Io, 0, QStringLiteral("the download has not ended") } };
    // The stream of an owner that went away, kept until the worker is done with it.
    std::unique_ptr<QIODevice> FAbandonedStream;
    // Set by the worker as its last touch of this object.
    std::mutex FWorkerLock;
    std::condition_variable FWorkerLeft;
    bool FWorkerDone { false };
};
