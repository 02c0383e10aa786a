#pragma once
// The download frame that a screen places where a download's progress should show: it fetches
// one file from the content server on a TDownloaderThread, checks the received size, retries,
// shows the no-internet and error panels, renames or unpacks the result and tells its owner.
// Nothing here blocks the GUI thread: the connection test and the unpacking run on workers. A
// file replaces another only once it has shown itself of its kind (CheckDownloadedFile); an
// archive is unpacked all or nothing. The panels keep their words; why a download failed is
// logged and kept in LastError.

#include "foundation/Result.h"
#include "platform/ui/Timer.h"
#include "shell/Common.h"
#include "shell/DownloaderThread.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <stop_token>

class QLabel;
class TActivityIndicator;
class TDexButton;
class TFileStream;
class TPathAlias;
class TProgressBar;

using TDownloadErrorEvent = std::function<void(QObject* Sender, const QString& AMessage)>;

class TDownloadManager : public QWidget {
public:
    // 320 x 44; no path alias, no stream, every flag false.
    explicit TDownloadManager(QWidget* AOwner = nullptr);
    // As StopDownload; a running thread is abandoned with its stream, a running unpack is told
    // to stop, and the temporary files are deleted. Returns at once.
    ~TDownloadManager() override;

    // AUrl relative to the content server; unpacks "dwnfile.zip" in the path alias's folder.
    void DownloadFile(const QString& AUrl, const QString& ADescription);
    // AUrl a full address; AFilename arrives in the path alias's folder under its name only once
    // it is whole, by way of the same name with the extension ".download".
    void DownloadUnzipFile(const QString& AUrl, const QString& AFilename, const QString& ADescription);
    // Cancels quietly (no event follows); screens call it when they close.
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
    // An automatic retry waits for its three seconds.
    bool RetryWaiting() const { return FRetryTimer.Enabled(); }

    // True: every entry with its folders; false: entries under their base names, each checked
    // for its size.
    bool AutoUnzip { false };
    // The bounds of the downloads from here on; the owner sets MaxSize for a file whose size the
    // server may not announce.
    TDownloadLimits Limits;

    std::function<void(QObject* Sender)> OnDownloadFinish;
    TDownloadErrorEvent OnDownloadError;

    // The frame's parts, open for the owner's look and for tests.
    QWidget* ltDownloading { nullptr };
    QWidget* ltAniWait { nullptr };
    TActivityIndicator* aniDownload { nullptr };
    QLabel* lbFilename { nullptr };
    TProgressBar* pbDownload { nullptr };
    QWidget* ltCancel { nullptr };
    TDexButton* cmdCancel { nullptr };
    QWidget* ltConnection { nullptr };
    TDexButton* cmdRetryConnect { nullptr };
    TDexButton* cmdCancelConnect { nullptr };
    QWidget* ltError { nullptr };
    TDexButton* cmdRetry { nullptr };
    TDexButton* cmdReturn { nullptr };
    TTimer WaitTimer;

    // The temporary file of the current DownloadUnzipFile; empty for an archive download.
    QString TempFile() const { return FTempFile; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class EAttempt { Fresh, Resume };
    // Success cleared and the connection tested off the GUI thread; then, online, the
    // downloading panel and StartDownload or StartFileDownload, else the no-internet panel.
    void Attempt(EAttempt A, EProbe probe);
    void StartDownload(EAttempt A);
    void StartFileDownload(EAttempt A);
    void ShowOffline();
    // Opens or makes the target; false after the error step.
    bool OpenTarget(const QString& path, EAttempt A);
    void StartThread(const QString& url, bool unzipDone);
    void ZipDownloadDone(TDownloaderThread& thread);
    void FileDownloadDone(TDownloaderThread& thread);
    // Whether the stream holds what the thread announced. Without any announced length a
    // completed GET counts as whole.
    bool SizeMatches(const TDownloaderThread& thread) const;
    void EndOfTransfer();
    void RetryDownload();
    void RetryTimerTimer();
    void ShowDownloadError(const QString& M, const TError& why);
    void StartUnzip();
    void UnzipDone(const Result<void>& result);
    void DeleteTempFiles();
    QString ArchivePath() const;
    void FinishWhenIdle();

    void cmdCancelClick();
    void cmdRetryClick();
    bool Busy() const { return FThread || FUnpacking; }
    void cmdReturnClick();
    void WaitTimerTimer();
    void FrameResize();
    void LayoutButtons(QWidget* panel, TDexButton* retry, TDexButton* cancel);

    TPathAlias* FPathAlias { nullptr };
    QColor FTextColor { Qt::black };
    std::unique_ptr<TFileStream> FDownloadingStream;
    bool FDownloadSuccess { false };
    bool FDownloading { false };
    bool FKeepDownload { false };
    int FRetryCount { 0 };
    QString FUrlFile;
    QString FFilename;
    QString FTempFile;
    bool FDownloadingUnzip { false };
    bool FCanCancel { false };
    bool FStopByUser { false };
    bool FHideIndicator { false };
    // The finish event waits for a thread or an unpack that has not ended yet.
    bool FFinishPending { false };
    QPointer<TDownloaderThread> FThread;
    TTimer FRetryTimer;
    // Each attempt's number; the answer of a connection test for an earlier one is dropped.
    unsigned FAttempt { 0 };
    bool FProbing { false };
    bool FUnpacking { false };
    std::stop_source FUnpackStop;
    TError FLastError;
};

extern const QString DownloadErrorMessage;
extern const QString CreateFileErrorMessage;
