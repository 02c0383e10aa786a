#pragma once
// One HTTP file fetch on a worker thread: HEAD for the announced length, then GET into a stream
// that the caller owns, with progress on the GUI thread. The caller owns the success and
// keep-going Booleans, which are touched on the GUI thread only; clearing keep-going cancels.
// The thread frees itself once its termination handler has run.

#include <QIODevice>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <stop_token>

class TProgressBar;

class TDownloaderThread : public QThread {
public:
    // On the GUI thread: keeps the arguments, sets *AContinue true and *ASuccess false, starts.
    // The owner sets OnTerminate right after; it is read only when the thread has ended.
    TDownloaderThread(const QString& AURL, QIODevice* AMem, bool* ASuccess, TProgressBar* pb, bool* AContinue);
    ~TDownloaderThread() override;

    // The length that the HEAD reply announced, or the GET's when the HEAD gave none; -1 when
    // neither did, 0 when the HEAD itself failed.
    qint64 DataSize() const { return FLength; }
    // Body bytes written to the stream so far.
    qint64 Position() const { return FPos; }

    // For an owner that goes away first: stops the transfer, waits for the worker to leave the
    // stream, and forgets the owner's Booleans and OnTerminate.
    void Abandon();

    // On the GUI thread once the transfer is over; the success flag is set by then.
    std::function<void(TDownloaderThread& sender)> OnTerminate;

    const QString URL;

protected:
    void run() override;

private:
    // Progress update, on the GUI thread.
    void UpdateProgress();
    void CheckContinue();
    void Finished();

    QIODevice* FMem;
    bool* FSuccess;
    bool* FContinue;
    QPointer<TProgressBar> FProgress;
    std::atomic<qint64> FLength { 0 };
    std::atomic<qint64> FPos { 0 };
    // One progress call waits on the GUI thread at a time; it shows the latest position.
    std::atomic<bool> FProgressQueued { false };
    std::stop_source FStop;
    // Written by the worker, read after it has ended.
    bool FCompleted { false };
    class TTimer* FPoll { nullptr };
};
