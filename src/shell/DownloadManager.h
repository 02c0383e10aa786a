#pragma once
// The download frame that a screen places where a download's progress should show: it fetches
// one file from the content server, checks the received size, retries, shows the no-internet and
// error panels, renames or unpacks the result and tells its owner (the shared steps are
// TDownloadFrame's). Nothing here blocks the GUI thread: the connection test and the unpacking
// run on workers. A file replaces another only once it has shown itself of its kind
// (CheckDownloadedFile); an archive is unpacked all or nothing. The panels keep their words; why
// a download failed is logged and kept in LastError.

#include "shell/transfer/DownloadFrame.h"

#include <QString>

class TDexButton;

class TDownloadManager : public TDownloadFrame {
public:
    // 320 x 44; no path alias, no stream, every flag false.
    explicit TDownloadManager(QWidget* AOwner = nullptr);

    // AUrl relative to the content server; unpacks "dwnfile.zip" in the path alias's folder.
    void DownloadFile(const QString& AUrl, const QString& ADescription);
    // AUrl a full address; AFilename arrives in the path alias's folder under its name only once
    // it is whole, by way of the same name with the extension ".download".
    void DownloadUnzipFile(const QString& AUrl, const QString& AFilename, const QString& ADescription);

    // The bounds of the downloads from here on; the owner sets MaxSize for a file whose size the
    // server may not announce.
    TDownloadLimits Limits;

    // The frame's panels, open for the owner's look and for tests.
    QWidget* ltConnection { nullptr };
    TDexButton* cmdRetryConnect { nullptr };
    TDexButton* cmdCancelConnect { nullptr };
    QWidget* ltError { nullptr };
    TDexButton* cmdRetry { nullptr };
    TDexButton* cmdReturn { nullptr };

    // The temporary file of the current DownloadUnzipFile; empty for an archive download.
    QString TempFile() const { return FTempFile; }

private:
    void Online(EAttempt A) override;
    void Offline() override;
    void ShowErrorPanel(const QString& M) override;
    void LayoutPanels() override;

    void StartDownload(EAttempt A);
    void StartFileDownload(EAttempt A);
    // Opens or makes the target and starts the thread; false after the error step.
    bool OpenTarget(const QString& path, EAttempt A, const QString& url, bool unzipDone);
    void ZipDownloadDone(TDownloaderThread& thread);
    void FileDownloadDone(TDownloaderThread& thread);
    void StartUnzip();
    void UnzipDone(const Result<void>& result);

    void cmdRetryClick();
    void cmdReturnClick();
    void LayoutButtons(QWidget* panel, TDexButton* retry, TDexButton* cancel);

    QString FFilename;
    bool FDownloadingUnzip { false };
};

extern const QString DownloadErrorMessage;
extern const QString CreateFileErrorMessage;
