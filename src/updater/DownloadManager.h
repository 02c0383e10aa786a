#pragma once
// The updater's download frame: it fetches the update archive and its signature from the update
// folder of the content server on a TDownloaderThread, checks the received size, retries, asks
// the user to close the learning program, then checks and installs the archive on a worker and
// tells its owner. It shows one of four panels: downloading, no connection, error, and
// close-the-learning-program. It is not the learning program's frame of the same name, hence
// the namespace.

#include "foundation/Result.h"
#include "platform/ui/Timer.h"
#include "shell/DownloaderThread.h"
#include "updater/UpdateSignature.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class TActivityIndicator;
class TDexButton;
class TPathAlias;
class TProgressBar;

namespace Updater {

class TCappedFile;

using TDownloadErrorEvent = std::function<void(QObject* Sender, const QString& AMessage)>;

extern const QString DownloadErrorMessage;
extern const QString CreateFileErrorMessage;
extern const QString NoConnectionMessage;
extern const QString CloseProgramMessage;

class TDownloadManager : public QWidget {
public:
    // No path alias, no stream, every flag false, the indicator shown.
    explicit TDownloadManager(QWidget* AOwner = nullptr);
    // As StopDownload; a running thread is abandoned with its stream, and the temporary files
    // are deleted. Returns at once.
    ~TDownloadManager() override;

    // Fetches the signature "AUrl.sig" of AUrl, a name in the server's update folder, then the
    // archive into "dwnfile.zip" of the path alias, no longer than the signature says; waits for
    // the learning program to end; installs the archive into InstallFolder and raises
    // OnDownloadFinish.
    void DownloadFile(const QString& AUrl, const QString& ADescription);
    // Cancels quietly: no panel and no event follow.
    void StopDownload();
    // The error panel with M (or OnDownloadError); why is logged and kept in LastError.
    void ShowDownloadError(const QString& M, const TError& why = {});
    // Why the last attempt failed, for a tool or a test; Code None after a success.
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
    // A thread, a connection test, a check or an install has not reported yet, or a retry waits.
    bool Busy() const { return FThread || FProbing || FWorking || FRetryTimer.Enabled(); }
    bool RetryWaiting() const { return FRetryTimer.Enabled(); }

    // True: every entry into its folder below InstallFolder; false: every entry into
    // InstallFolder itself under its base name.
    bool AutoUnzip { false };
    // Where the archive is installed; the path alias's folder when empty.
    QString InstallFolder;
    // The key the signature is checked with: the build's.
    TUpdateKey Key { UpdatePublicKey() };
    // How many learning programs from TargetFolder run; the user's processes unless a test says
    // otherwise.
    std::function<int()> CountLearningPrograms;
    // "ĐÓNG" ends the application through this; QCoreApplication::quit when unset.
    std::function<void()> OnEndApplication;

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
    QLabel* Label2 { nullptr };
    TDexButton* cmdRetryConnect { nullptr };
    TDexButton* cmdCancelConnect { nullptr };
    QWidget* ltError { nullptr };
    QLabel* lbError { nullptr };
    TDexButton* cmdRetry { nullptr };
    TDexButton* cmdReturn { nullptr };
    QWidget* ltExtract { nullptr };
    QLabel* Label1 { nullptr };
    TDexButton* cmdReExtract { nullptr };
    TTimer WaitTimer;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class EAttempt { Fresh, Resume };
    // Success cleared, the connection tested off the GUI thread; then, online, the signature
    // fetched, else the no-connection panel.
    void StartDownload(EAttempt A, bool freshProbe);
    // The signature fetched and read on a worker; it names the archive's size.
    void FetchSignature(EAttempt A);
    void ContinueDownload(EAttempt A);
    void ShowConnectionPanel();
    bool OpenTarget(EAttempt A);
    void ZipDownloadDone(TDownloaderThread& thread);
    void RetryDownload();
    void RetryTimerTimer();
    // The downloaded archive checked against its signature, on a worker.
    void CheckArchive();
    void ArchiveChecked(const Result<void>& checked);
    void ShowCloseProgramPanel();
    // The archive checked again and installed, on a worker.
    void UnzipDownload();
    void UnzipDone(const Result<void>& result);
    void DeleteTempFiles();
    QString ArchivePath() const;
    QString TargetFolder() const;
    int LearningPrograms() const;
    void FinishWhenIdle();
    void ShowPanel(QWidget* panel);

    void cmdCancelClick();
    void cmdRetryClick();
    void cmdReturnClick();
    void cmdReExtractClick();
    void WaitTimerTimer();
    void FrameResize();
    void ltConnectionResize();

    TPathAlias* FPathAlias { nullptr };
    QColor FTextColor { Qt::black };
    std::unique_ptr<TCappedFile> FDownloadingStream;
    bool FDownloadSuccess { false };
    bool FDownloading { false };
    bool FKeepDownload { false };
    int FRetryCount { 0 };
    QString FUrlFile;
    bool FCanCancel { false };
    bool FStopByUser { false };
    bool FHideIndicator { false };
    // The signature file of the archive being fetched, once it has checked, and the size it
    // states.
    QByteArray FSignature;
    qint64 FSignedSize { 0 };
    QPointer<TDownloaderThread> FThread;
    TTimer FRetryTimer;
    // Each attempt's number; what a connection test or a worker reports for an earlier one is
    // dropped.
    unsigned FAttempt { 0 };
    bool FProbing { false };
    bool FWorking { false };
    // The finish event waits for a thread or a worker that has not ended yet.
    bool FFinishPending { false };
    TError FLastError;
};

// The URL of the update folder: the content server's base URL and "Updates/".
QString GetServerBaseUrl();
// GetServerBaseUrl followed by AName, unchanged.
QString GetServerUrl(const QString& AName);

} // namespace Updater
