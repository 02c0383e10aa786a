#pragma once
// The updater's download frame: it fetches the update archive and its signature from the update
// folder of the content server, checks the received size, retries, asks the user to close the
// learning program, then checks and installs the archive on a worker and tells its owner (the
// shared steps are TDownloadFrame's). It shows one of four panels: downloading, no connection,
// error, and close-the-learning-program. It is not the learning program's frame of the same
// name, hence the namespace.

#include "shell/transfer/DownloadFrame.h"
#include "updater/UpdateSignature.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QLabel;
class TDexButton;

namespace Updater {

extern const QString DownloadErrorMessage;
extern const QString CreateFileErrorMessage;
extern const QString NoConnectionMessage;
extern const QString CloseProgramMessage;

class TDownloadManager : public TDownloadFrame {
public:
    // No path alias, no stream, every flag false, the indicator shown.
    explicit TDownloadManager(QWidget* AOwner = nullptr);

    // Fetches the signature "AUrl.sig" of AUrl, a name in the server's update folder, then the
    // archive into "dwnfile.zip" of the path alias, no longer than the signature says; waits for
    // the learning program to end; installs the archive into InstallFolder and raises
    // OnDownloadFinish.
    void DownloadFile(const QString& AUrl, const QString& ADescription);
    // The error panel with M (or OnDownloadError); why is logged and kept in LastError.
    void ShowDownloadError(const QString& M, const TError& why = {}) { ReportError(M, why); }

    // Where the archive is installed; the path alias's folder when empty.
    QString InstallFolder;
    // The key the signature is checked with: the build's.
    TUpdateKey Key { UpdatePublicKey() };
    // How many learning programs from TargetFolder run; the user's processes unless a test says
    // otherwise.
    std::function<int()> CountLearningPrograms;
    // "ĐÓNG" ends the application through this; QCoreApplication::quit when unset.
    std::function<void()> OnEndApplication;

    // The frame's panels, open for the owner's look and for tests.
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

private:
    void ProbeStarted() override;
    void Online(EAttempt A) override;
    void Offline() override;
    void ShowErrorPanel(const QString& M) override;
    void LayoutPanels() override;

    // The signature fetched and read on a worker; it names the archive's size.
    void FetchSignature(EAttempt A);
    void ContinueDownload();
    void ZipDownloadDone(TDownloaderThread& thread);
    // The downloaded archive checked against its signature, on a worker.
    void CheckArchive();
    void ArchiveChecked(const Result<void>& checked);
    void ShowCloseProgramPanel();
    // The archive checked again and installed, on a worker.
    void UnzipDownload();
    void UnzipDone(const Result<void>& result);
    QString TargetFolder() const;
    int LearningPrograms() const;
    void ShowPanel(QWidget* panel);

    void cmdRetryClick();
    void cmdReturnClick();
    void cmdReExtractClick();
    void ltConnectionResize();

    // The signature file of the archive being fetched, once it has checked, and the size it
    // states.
    QByteArray FSignature;
    qint64 FSignedSize { 0 };
};

// The URL of the update folder: the content server's base URL and "Updates/".
QString GetServerBaseUrl();
// GetServerBaseUrl followed by AName, unchanged.
QString GetServerUrl(const QString& AName);

} // namespace Updater
