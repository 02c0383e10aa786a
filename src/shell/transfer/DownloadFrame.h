#pragma once
// What the learning program's and the updater's download frames share: the downloading row
// (indicator, description, progress bar and cancel button), one TDownloaderThread at a time into
// a file the frame owns, the check of what came against what was announced, three tries three
// seconds apart, the quiet stop and the cancel, the finish that waits for the thread and the
// workers, and the removal of the archive, never under a worker that still reads it. Each frame
// adds its panels and what follows a whole transfer.

#include "foundation/Result.h"
#include "platform/ui/Timer.h"
#include "shell/transfer/Connection.h"
#include "shell/transfer/DownloaderThread.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

class QLabel;
class TActivityIndicator;
class TDexButton;
class TFileStream;
class TPathAlias;
class TProgressBar;

using TDownloadErrorEvent = std::function<void(QObject* Sender, const QString& AMessage)>;

class TDownloadFrame : public QWidget {
public:
    // How the downloading row looks in each program.
    struct TRowLook {
        float CancelFontSize { 24.0f };
        bool CancelFilled { true };
        // The description over the whole row with the bar at its foot, or a line of its own on top.
        bool LabelOnTop { false };
    };

    // As StopDownload; a running thread is abandoned with its stream. The temporary files go at
    // once, or, while a worker still reads them, when it ends.
    ~TDownloadFrame() override;

    // Cancels quietly: no panel and no event follow.
    void StopDownload();
    // Why the last download failed, for a tool or a test; Code None after a success.
    const TError& LastError() const { return FLastError; }

    TPathAlias* PathAlias() const { return FPathAlias; }
    void SetPathAlias(TPathAlias* value) { FPathAlias = value; }
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(QColor value);
    bool EnableCancel() const { return FCanCancel; }
    void SetEnableCancel(bool value);
    bool HideIndicator() const { return FHideIndicator; }
    void SetHideIndicator(bool value);
    bool Success() const { return FDownloadSuccess; }
    bool StoppedByUser() const { return FStopByUser; }
    bool Downloading() const { return FDownloading; }
    // A thread, a connection test or a worker has not reported yet, or a retry waits.
    bool Busy() const { return WorkRunning() || FProbing || FRetryTimer.Enabled(); }
    // An automatic retry waits for its three seconds.
    bool RetryWaiting() const { return FRetryTimer.Enabled(); }

    // True: every entry with its folders; false: entries under their base names.
    bool AutoUnzip { false };

    std::function<void(QObject* Sender)> OnDownloadFinish;
    TDownloadErrorEvent OnDownloadError;

    // The row's parts, open for the owner's look and for tests.
    QWidget* ltDownloading { nullptr };
    QWidget* ltAniWait { nullptr };
    TActivityIndicator* aniDownload { nullptr };
    QLabel* lbFilename { nullptr };
    TProgressBar* pbDownload { nullptr };
    QWidget* ltCancel { nullptr };
    TDexButton* cmdCancel { nullptr };
    TTimer WaitTimer;

protected:
    enum class EAttempt { Fresh, Resume };
    // Whether a reply without any announced length counts as whole once its GET completed.
    enum class EUnannounced { Whole, Short };

    TDownloadFrame(QWidget* AOwner, const TRowLook& look);

    // Success cleared and the connection tested off the GUI thread; then Online or Offline.
    void Attempt(EAttempt A, EProbe probe);
    virtual void ProbeStarted() { }
    virtual void Online(EAttempt A) = 0;
    virtual void Offline() = 0;
    // The error panel with M, or OnDownloadError; why is logged and kept in LastError.
    void ReportError(const QString& M, const TError& why);
    virtual void ShowErrorPanel(const QString& M) = 0;
    virtual void LayoutPanels() { }

    // Fetches url into stream (kept by the frame until done has run) on a TDownloaderThread.
    void StartThread(const QString& url, std::unique_ptr<TFileStream> stream, const TDownloadLimits& limits,
        std::function<void(TDownloaderThread&)> done);
    // The reply check: the stream holds other than the thread announced.
    bool ShortReply(const TDownloaderThread& thread, EUnannounced unannounced) const;
    void SizeError(const TDownloaderThread& thread);
    // One more try in three seconds (a timer, not a sleep), or after the third the error panel.
    void RetryDownload(const QString& M);
    // The row put away at the end of a transfer.
    void EndOfTransfer();
    // The owner told of the end once nothing runs any more.
    void FinishWhenIdle();

    // work on a worker thread, then done with its result on the GUI thread, unless the frame has
    // gone or StopDownload came meanwhile (then the archive goes and a waiting finish follows).
    template <class T>
    void RunWorker(std::function<T()> work, std::function<void(const T&)> done);
    bool WorkRunning() const { return FThread || FWorking; }

    // The archive of a DownloadFile in the path alias's folder, and another temporary file;
    // both go with DeleteTempFiles.
    QString ArchivePath() const;
    QString FTempFile;
    void DeleteTempFiles();

    void cmdCancelClick();
    void resizeEvent(QResizeEvent* event) override;
    void FrameResize();

    std::unique_ptr<TFileStream> FDownloadingStream;
    std::stop_source FKeepDownload;
    bool FDownloadSuccess { false };
    bool FDownloading { false };
    int FRetryCount { 0 };
    QString FUrlFile;
    bool FCanCancel { false };
    bool FStopByUser { false };
    bool FHideIndicator { false };
    QPointer<TDownloaderThread> FThread;
    TTimer FRetryTimer;
    // Each attempt's number; what a connection test or a worker reports for an earlier one is
    // dropped.
    unsigned FAttempt { 0 };
    bool FProbing { false };
    bool FWorking { false };
    // A worker of the unpack or install is told to stop through this.
    std::stop_source FWorkerStop;
    TError FLastError;

private:
    // What a worker and the frame's end agree on: the side that comes second removes the files.
    struct TWorkerEnd {
        std::mutex Lock;
        bool FrameGone { false };
        bool Ended { false };
        QStringList Leftovers;
    };
    void StartWorker(std::function<void(std::function<void()> finish)> run);
    void WaitTimerTimer();
    QStringList TempFiles() const;

    const TRowLook FLook;
    TPathAlias* FPathAlias { nullptr };
    QColor FTextColor { Qt::black };
    bool FFinishPending { false };
    std::shared_ptr<TWorkerEnd> FWorkerEnd;
};

// Removes the file at path at once; the room it held, which for a long file takes a while, is
// freed on a worker, where the last handle of it closes.
void DropFile(const QString& path);

template <class T>
void TDownloadFrame::RunWorker(std::function<T()> work, std::function<void(const T&)> done)
{
    const unsigned attempt = FAttempt;
    QPointer<TDownloadFrame> guard(this);
    StartWorker([work = std::move(work), done = std::move(done), guard, attempt](std::function<void()> finish) {
        const T result = work();
        finish();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, done, result, attempt] {
            if (!guard)
                return;
            guard->FWorking = false;
            if (attempt != guard->FAttempt) {
                // Called off meanwhile: the archive it kept goes now, and a cancel's finish waited
                // for this worker.
                if (!guard->FThread) {
                    guard->FDownloading = false;
                    guard->EndOfTransfer();
                    if (guard->FStopByUser)
                        guard->DeleteTempFiles();
                }
                return guard->FinishWhenIdle();
            }
            done(result);
        }, Qt::QueuedConnection);
    });
}
