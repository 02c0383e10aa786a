#include "updater/DownloadManager.h"

#include "controls/ActivityIndicator.h"
#include "controls/DexButton.h"
#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "platform/FileStream.h"
#include "platform/FontMapping.h"
#include "platform/Http.h"
#include "platform/Processes.h"
#include "platform/ui/ProgressBar.h"
#include "shell/transfer/Connection.h"
#include "updater/UpdateInstall.h"
#include "updater/UpdatePlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QtDebug>


// The frame's states and the functions that move it between them:
//
//   idle --DownloadFile, Attempt--> testing the connection (on a worker)
//   testing --offline, Offline--> no connection --cmdRetryClick--> testing
//   testing --online, FetchSignature--> fetching the signature (on a worker)
//   fetching --signed for this name, target made, ContinueDownload--> downloading
//   downloading --size differs, ZipDownloadDone--> RetryDownload
//   RetryDownload --third failure--> ReportError
//   RetryDownload --FRetryTimer, 3 s--> testing, resuming the file
//   downloading --longer than signed, ZipDownloadDone--> ReportError
//   downloading --whole, CheckArchive--> checking (on a worker)
//   checking --ArchiveChecked, the learning program runs, ShowCloseProgramPanel--> close it
//   close it --cmdReExtractClick, the program still runs--> close it
//   checking or close it --the program has ended, UnzipDownload--> installing (on a worker)
//   installing --UnzipDone, installed--> WaitTimer --WaitTimerTimer--> OnDownloadFinish
//   any step --failed--> ReportError --> error --cmdRetryClick--> testing
//   no connection or error --cmdReturnClick--> temporary files deleted, application ends
//   downloading, checking or installing --cmdCancelClick--> WaitTimer, the finish waiting for
//   the thread or the worker, which then removes the archive
//   any --StopDownload--> idle, quietly

namespace Updater {

const QString DownloadErrorMessage = QStringLiteral("Có lỗi trong quá trình tải dữ liệu.");
const QString CreateFileErrorMessage = QStringLiteral("Không thể tạo file để tải dữ liệu!");
const QString NoConnectionMessage = QStringLiteral("Không có kết nối internet!");
const QString CloseProgramMessage = QStringLiteral("Bạn cần đóng Kyvarnia Varnel trước khi tiếp tục.");

namespace {

constexpr int kLabelHeight = 28;
constexpr int kButtonHeight = 32;
// A signature file is a few hundred bytes; anything much longer is no signature.
constexpr qint64 kSignatureCap = 4096;

QFont PixelFont(int pixels)
{
    QFont font(MapFontFamily(QStringLiteral("Segoe UI")));
    font.setPixelSize(pixels);
    return font;
}

QLabel* MessageLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setFont(PixelFont(14));
    label->setAlignment(Qt::AlignCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, theme::SkyInk.Q());
    label->setPalette(colours);
    return label;
}

} // namespace

// The archive being downloaded: it takes no byte past the size its signature states, and says
// whether the reply tried to write more.
class TCappedFile : public TFileStream {
public:
    TCappedFile(const QString& path, qint64 cap)
        : TFileStream(path, EFileOpen::Create, EFileShare::Exclusive)
        , FCap(cap)
    {
    }
    bool Passed() const { return FPassed; }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (size > FCap - pos()) {
            FPassed = true;
            setErrorString(QStringLiteral("more than the %1 bytes signed").arg(FCap));
            return -1;
        }
        return TFileStream::writeData(data, size);
    }

private:
    const qint64 FCap;
    bool FPassed { false };
};

namespace {

struct TFetchedSignature {
    QByteArray File;
    qint64 Size { 0 };
};

} // namespace

QString GetServerBaseUrl()
{
    return ::GetServerBaseUrl() + QStringLiteral("Updates/");
}

QString GetServerUrl(const QString& AName)
{
    return GetServerBaseUrl() + AName;
}

TDownloadManager::TDownloadManager(QWidget* AOwner)
    : TDownloadFrame(AOwner, TRowLook { 20.0f, false, true })
{
    resize(387, 84);

    ltConnection = new QWidget(this);
    ltConnection->hide();
    Label2 = MessageLabel(ltConnection, NoConnectionMessage);
    cmdRetryConnect = NewPillButton(ltConnection, QString(), QStringLiteral("THỬ LẠI"), theme::updater::PanelPill);
    cmdRetryConnect->SetBounds(0, 0, 100, kButtonHeight);
    cmdCancelConnect = NewPillButton(ltConnection, QString(), QStringLiteral("ĐÓNG"), theme::updater::PanelPill);
    cmdCancelConnect->SetBounds(0, 0, 100, kButtonHeight);
    cmdRetryConnect->OnClick = [this](TControl*) { cmdRetryClick(); };
    cmdCancelConnect->OnClick = [this](TControl*) { cmdReturnClick(); };

    ltError = new QWidget(this);
    ltError->hide();
    lbError = MessageLabel(ltError, QString());
    cmdRetry = NewPillButton(ltError, QString(), QStringLiteral("THỬ LẠI"), theme::updater::PanelPill);
    cmdRetry->SetBounds(0, 0, 100, kButtonHeight);
    cmdReturn = NewPillButton(ltError, QString(), QStringLiteral("ĐÓNG"), theme::updater::PanelPill);
    cmdReturn->SetBounds(0, 0, 100, kButtonHeight);
    cmdRetry->OnClick = [this](TControl*) { cmdRetryClick(); };
    cmdReturn->OnClick = [this](TControl*) { cmdReturnClick(); };

    ltExtract = new QWidget(this);
    ltExtract->hide();
    Label1 = MessageLabel(ltExtract, CloseProgramMessage);
    cmdReExtract = NewPillButton(ltExtract, QString(), QStringLiteral("THỬ LẠI"), theme::updater::PanelPill);
    cmdReExtract->SetBounds(0, 0, 124, kButtonHeight);
    cmdReExtract->OnClick = [this](TControl*) { cmdReExtractClick(); };

    FrameResize();
}

QString TDownloadManager::TargetFolder() const
{
    if (!InstallFolder.isEmpty())
        return InstallFolder;
    return PathAlias() ? QDir::cleanPath(PathAlias()->GetFullPath(QString())) : QString();
}

int TDownloadManager::LearningPrograms() const
{
    if (CountLearningPrograms)
        return CountLearningPrograms();
    // Only the copy that the install would replace holds it up: the user's own, from this folder.
    return CountOwnProcessesRunning(QDir(TargetFolder()).filePath(LearningProgramName));
}

void TDownloadManager::ShowPanel(QWidget* panel)
{
    for (QWidget* p : { ltDownloading, ltConnection, ltError, ltExtract })
        p->setVisible(p == panel);
}

void TDownloadManager::DownloadFile(const QString& AUrl, const QString& ADescription)
{
    FUrlFile = AUrl;
    lbFilename->setText(ADescription);
    FRetryCount = 0;
    Attempt(EAttempt::Fresh, EProbe::Kept);
}

void TDownloadManager::ProbeStarted()
{
    // The downloading panel shows while the connection is tested, so the window is never blank.
    ShowPanel(ltDownloading);
    pbDownload->SetValue(0);
    if (!FHideIndicator)
        aniDownload->SetEnabled(true);
}

void TDownloadManager::Online(EAttempt A)
{
    FetchSignature(A);
}

void TDownloadManager::Offline()
{
    ShowPanel(ltConnection);
    cmdCancelConnect->setVisible(FCanCancel);
    ltConnectionResize();
}

void TDownloadManager::FetchSignature(EAttempt)
{
    const QString url = Updater::GetServerUrl(FUrlFile + QStringLiteral(".sig"));
    const TUpdateKey key = Key;
    const TUpdateRequest asked { FUrlFile };
    RunWorker<Result<TFetchedSignature>>(
        [url, key, asked]() -> Result<TFetchedSignature> {
            THttpOptions options;
            options.Family = ServerAddressFamily();
            options.ConnectTimeoutMs = 10000;
            options.TimeoutMs = 30000;
            options.MaxSize = kSignatureCap;
            const THttpReply reply = HttpGet(url, options);
            if (!reply.Ok())
                return TError { TReadError::Io, 0,
                    QStringLiteral("%1: %2").arg(url, reply.Error.isEmpty() ? QStringLiteral("status %1").arg(reply.Status) : reply.Error) };
            const TSignedUpdate signed_ = KY_TRY(CheckUpdateSignature(reply.Body, key, asked));
            return TFetchedSignature { reply.Body, signed_.Digest.Size };
        },
        [this](const Result<TFetchedSignature>& signature) {
            if (!signature) {
                ReportError(DownloadErrorMessage, signature.error());
                FDownloading = false;
                return FinishWhenIdle();
            }
            FSignature = signature->File;
            FSignedSize = signature->Size;
            ContinueDownload();
        });
}

void TDownloadManager::ContinueDownload()
{
    const QString path = ArchivePath();
    if (path.isEmpty())
        return ReportError(CreateFileErrorMessage, TError { TReadError::Refused, 0, QStringLiteral("no folder") });
    // A retry writes the archive again from its start. The partly written one goes first, so
    // that bytes of an older, longer attempt cannot trail the new ones; its room is freed on a
    // worker.
    DropFile(path);
    auto stream = std::make_unique<TCappedFile>(path, FSignedSize);
    if (!stream->isOpen())
        return ReportError(CreateFileErrorMessage, TError { TReadError::Io, 0, stream->errorString() });
    StartThread(Updater::GetServerUrl(FUrlFile), std::move(stream), {}, [this](TDownloaderThread& sender) { ZipDownloadDone(sender); });
}

void TDownloadManager::ZipDownloadDone(TDownloaderThread& thread)
{
    const auto* capped = static_cast<const TCappedFile*>(FDownloadingStream.get());
    // A reply longer than the signed archive is no attempt that another one could mend: it is
    // refused at once, whatever HEAD announced.
    const bool tooLong = capped && !FStopByUser && (capped->Passed() || thread.DataSize() > FSignedSize);
    // Whether or not the thread reported success: a HEAD without a length, or one that GET
    // contradicts, is a failed attempt. A failed HEAD on an empty file compares 0 with 0.
    if (!tooLong && ShortReply(thread, EUnannounced::Short)) {
        SizeError(thread);
        return RetryDownload(DownloadErrorMessage);
    }
    FDownloadingStream.reset();
    FKeepDownload.request_stop();
    if (tooLong) {
        DeleteTempFiles();
        ReportError(DownloadErrorMessage, TError { TReadError::Refused, FSignedSize,
            QStringLiteral("%1: the reply is longer than the %2 bytes signed").arg(FUrlFile).arg(FSignedSize) });
    } else if (!FStopByUser) {
        if (FDownloadSuccess)
            return CheckArchive();
        ReportError(DownloadErrorMessage, thread.Outcome().error());
    }
    FDownloading = false;
    aniDownload->SetEnabled(false);
    ltDownloading->hide();
    FinishWhenIdle();
}

void TDownloadManager::CheckArchive()
{
    const QString archive = ArchivePath();
    const QByteArray signature = FSignature;
    const TUpdateKey key = Key;
    const TUpdateRequest asked { FUrlFile };
    RunWorker<Result<void>>(
        [archive, signature, key, asked]() -> Result<void> {
            KY_TRY(VerifyUpdateArchive(archive, signature, key, asked));
            return {};
        },
        [this](const Result<void>& checked) { ArchiveChecked(checked); });
}

void TDownloadManager::ArchiveChecked(const Result<void>& checked)
{
    if (!checked) {
        // An archive that is not the maker's is never opened, and goes at once.
        DeleteTempFiles();
        ReportError(DownloadErrorMessage, checked.error());
        FDownloading = false;
        return FinishWhenIdle();
    }
    if (LearningPrograms() > 0) {
        FDownloading = false;
        return ShowCloseProgramPanel();
    }
    UnzipDownload();
}

void TDownloadManager::ShowCloseProgramPanel()
{
    aniDownload->SetEnabled(false);
    ShowPanel(ltExtract);
}

void TDownloadManager::cmdReExtractClick()
{
    if (FWorking)
        return;
    ltExtract->hide();
    if (LearningPrograms() > 0)
        return ShowCloseProgramPanel();
    UnzipDownload();
}

void TDownloadManager::UnzipDownload()
{
    FDownloading = true;
    ShowPanel(ltDownloading);
    if (!FHideIndicator)
        aniDownload->SetEnabled(true);
    const QString archive = ArchivePath();
    const QString folder = TargetFolder();
    const QByteArray signature = FSignature;
    const TUpdateKey key = Key;
    const TUpdateRequest asked { FUrlFile };
    const EUnpackFolders folders = AutoUnzip ? EUnpackFolders::Keep : EUnpackFolders::Flatten;
    // The archive is checked again: it lay on the disk while the user closed the program.
    RunWorker<Result<void>>(
        [archive, signature, key, asked, folder, folders] { return VerifyAndInstallUpdate(archive, signature, key, asked, folder, folders); },
        [this](const Result<void>& result) { UnzipDone(result); });
}

void TDownloadManager::UnzipDone(const Result<void>& result)
{
    FDownloading = false;
    DeleteTempFiles();
    aniDownload->SetEnabled(false);
    ltDownloading->hide();
    if (result) {
        FLastError = {};
        WaitTimer.SetEnabled(true);
        return;
    }
    ReportError(DownloadErrorMessage, result.error());
}

void TDownloadManager::ShowErrorPanel(const QString& M)
{
    lbError->setText(M);
    ShowPanel(ltError);
}

void TDownloadManager::cmdRetryClick()
{
    if (Busy())
        return;
    // The user asks again: the answer of a few seconds ago does not serve.
    Attempt(EAttempt::Resume, EProbe::Fresh);
}

void TDownloadManager::cmdReturnClick()
{
    if (Busy())
        return;
    DeleteTempFiles();
    if (OnEndApplication)
        OnEndApplication();
    else
        QCoreApplication::quit();
}

void TDownloadManager::LayoutPanels()
{
    // The base lays its row out before the panels are made.
    if (!ltExtract)
        return;
    const int w = width();
    for (QWidget* panel : { ltConnection, ltError, ltExtract })
        panel->setGeometry(rect());
    for (QLabel* label : { Label2, lbError, Label1 })
        label->setGeometry(0, 0, w, kLabelHeight);
    ltConnectionResize();
    const float y = float(height() - kButtonHeight);
    const float pair = cmdRetry->Width() + 12 + cmdReturn->Width();
    cmdRetry->SetBounds((float(w) - pair) / 2, y, cmdRetry->Width(), kButtonHeight);
    cmdReturn->SetBounds((float(w) - pair) / 2 + cmdRetry->Width() + 12, y, cmdReturn->Width(), kButtonHeight);
    cmdReExtract->SetBounds((float(w) - cmdReExtract->Width()) / 2, y, cmdReExtract->Width(), kButtonHeight);
}

void TDownloadManager::ltConnectionResize()
{
    const float w = float(ltConnection->width());
    const float y = float(ltConnection->height() - kButtonHeight);
    const float rw = cmdRetryConnect->Width();
    if (FCanCancel) {
        const float cw = cmdCancelConnect->Width();
        const float x = (w - (rw + 12 + cw)) / 2;
        cmdRetryConnect->SetBounds(x, y, rw, kButtonHeight);
        cmdCancelConnect->SetBounds(x + rw + 12, y, cw, kButtonHeight);
        cmdCancelConnect->show();
    } else {
        cmdRetryConnect->SetBounds((w - rw) / 2, y, rw, kButtonHeight);
        cmdCancelConnect->hide();
    }
}

} // namespace Updater
