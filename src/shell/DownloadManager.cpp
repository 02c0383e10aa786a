#include "shell/DownloadManager.h"

#include "controls/ActivityIndicator.h"
#include "controls/DexButton.h"
#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "platform/FileStream.h"
#include "platform/FontMapping.h"
#include "platform/Zip.h"
#include "shell/transfer/DownloadFiles.h"
#include "shell/transfer/ZipUnpack.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <unistd.h>

// The frame's states and the functions that move it between them:
//
//   idle --DownloadFile / DownloadUnzipFile, Attempt--> testing the connection (on a worker)
//   testing --offline, Offline--> no-internet panel --cmdRetryClick--> testing, afresh
//   testing --online, target made (StartDownload / StartFileDownload)--> downloading
//   downloading --size differs, ZipDownloadDone / FileDownloadDone--> RetryDownload
//   RetryDownload --third failure--> ReportError
//   RetryDownload --FRetryTimer, 3 s--> testing (resuming)
//   downloading --file whole and of its kind, renamed--> WaitTimer
//   downloading --archive whole, StartUnzip--> unpacking (on a worker)
//   unpacking --UnzipDone, unpacked--> WaitTimer --> OnDownloadFinish
//   downloading or unpacking --failed--> ReportError --> error panel (or OnDownloadError)
//   error panel --cmdRetryClick--> testing, afresh; --cmdReturnClick--> WaitTimer
//   downloading, unpacking or retry wait --cmdCancelClick--> WaitTimer (the finish waits for
//   the thread or the unpack to end; the archive goes when the unpack has)
//   any --StopDownload--> idle, quietly

const QString DownloadErrorMessage = QStringLiteral("(Có lỗi trong quá trình tải dữ liệu.)");
const QString CreateFileErrorMessage = QStringLiteral("(Không thể tạo file để tải dữ liệu!)");

namespace {

constexpr int kRowHeight = 44;

// An orange button of the panels: its caption, and under it the detail text when there is one.
TDexButton* PanelButton(QWidget* parent, const QString& caption, const QString& detail, int width,
    const theme::TPillLook& look)
{
    TDexButton* b = NewPillButton(parent, QString(), QString(), look);
    b->SetBounds(0, 0, float(width), float(kRowHeight));
    if (detail.isEmpty()) {
        b->SetText(caption);
        return b;
    }
    // The face holds two lines, drawn over the shape; a layout other than the default keeps the
    // shape without a caption.
    b->SetGlyphLayout(TPicButtonLayout::blTop);
    b->OnPaint = [caption, detail, font = look.Font](TControl* sender, QPainter& p, const QRectF& r) {
        p.save();
        p.setPen(theme::TextOnDark.Q());
        p.setFont(font.Font());
        p.drawText(QRectF(r.left(), r.top() + 3, r.width(), r.height() * 0.6), Qt::AlignHCenter | Qt::AlignBottom, caption);
        p.setFont(theme::shell::DownloadDetailFont.Font());
        p.drawText(QRectF(r.left(), r.top() + r.height() * 0.6 + 1, r.width(), r.height() * 0.4 - 2),
            Qt::AlignHCenter | Qt::AlignTop, detail);
        p.restore();
        Q_UNUSED(sender);
    };
    return b;
}

} // namespace

TDownloadManager::TDownloadManager(QWidget* AOwner)
    : TDownloadFrame(AOwner, TRowLook { 24.0f, true, false })
{
    resize(320, kRowHeight);

    ltConnection = new QWidget(this);
    ltConnection->hide();
    cmdRetryConnect = PanelButton(ltConnection, QStringLiteral("RETRY"), QStringLiteral("No Internet"), 130,
        theme::shell::DownloadCaptionPill);
    cmdCancelConnect = PanelButton(ltConnection, QStringLiteral("CANCEL"), QString(), 85, theme::shell::DownloadPill);
    cmdRetryConnect->OnClick = [this](TControl*) { cmdRetryClick(); };
    cmdCancelConnect->OnClick = [this](TControl*) { cmdReturnClick(); };

    ltError = new QWidget(this);
    ltError->hide();
    cmdRetry = PanelButton(ltError, QStringLiteral("RETRY"), QStringLiteral("Download error"), 145,
        theme::shell::DownloadCaptionPill);
    cmdReturn = PanelButton(ltError, QStringLiteral("CANCEL"), QString(), 92, theme::shell::DownloadPill);
    cmdRetry->OnClick = [this](TControl*) { cmdRetryClick(); };
    cmdReturn->OnClick = [this](TControl*) { cmdReturnClick(); };

    FrameResize();
}

void TDownloadManager::DownloadFile(const QString& AUrl, const QString& ADescription)
{
    FUrlFile = AUrl;
    lbFilename->setText(ADescription);
    FRetryCount = 0;
    FDownloadingUnzip = false;
    Attempt(EAttempt::Fresh, EProbe::Kept);
}

void TDownloadManager::DownloadUnzipFile(const QString& AUrl, const QString& AFilename, const QString& ADescription)
{
    FUrlFile = AUrl;
    FFilename = AFilename;
    lbFilename->setText(ADescription);
    FRetryCount = 0;
    FDownloadingUnzip = true;
    // What killed downloads left in the folder goes before a new one starts there.
    if (PathAlias())
        ClearDownloadLeftovers(PathAlias()->GetFullPath(QString()));
    Attempt(EAttempt::Fresh, EProbe::Kept);
}

void TDownloadManager::Online(EAttempt A)
{
    ltConnection->hide();
    ltError->hide();
    ltDownloading->show();
    if (!FHideIndicator)
        aniDownload->SetEnabled(true);
    if (FDownloadingUnzip)
        StartFileDownload(A);
    else
        StartDownload(A);
}

void TDownloadManager::Offline()
{
    ltError->hide();
    ltDownloading->hide();
    ltConnection->show();
    cmdCancelConnect->setVisible(FCanCancel);
    LayoutButtons(ltConnection, cmdRetryConnect, cmdCancelConnect);
}

void TDownloadManager::StartDownload(EAttempt A)
{
    FTempFile.clear();
    OpenTarget(ArchivePath(), A, GetServerUrl(FUrlFile), true);
}

void TDownloadManager::StartFileDownload(EAttempt A)
{
    // The name is the caller's, but it may come from a list: it has to stay in the folder.
    const Result<QString> temp = PathAlias() ? PathAlias()->ResolveOutsideName(DownloadName(FFilename))
                                             : Result<QString>::Fail(TReadError::Refused, 0, QStringLiteral("no folder"));
    FTempFile = temp ? *temp : QString();
    if (!temp)
        return ReportError(CreateFileErrorMessage, temp.error());
    if (const Result<QString> target = PathAlias()->ResolveOutsideName(FFilename); !target)
        return ReportError(CreateFileErrorMessage, target.error());
    OpenTarget(FTempFile, A, FUrlFile, false);
}

bool TDownloadManager::OpenTarget(const QString& path, EAttempt A, const QString& url, bool unzipDone)
{
    if (path.isEmpty()) {
        ReportError(CreateFileErrorMessage, TError { TReadError::Refused, 0, QStringLiteral("no folder") });
        return false;
    }
    // A retry reopens the partly written file and writes it again from its start. It is cut to
    // nothing first, so that bytes of an older, longer attempt cannot trail the new content.
    const bool reopen = A == EAttempt::Resume && QFileInfo::exists(path);
    auto stream = std::make_unique<TFileStream>(path, reopen ? EFileOpen::ReadWrite : EFileOpen::Create, EFileShare::Exclusive);
    if (!stream->isOpen() || (stream->size() > 0 && !stream->resize(0))) {
        ReportError(CreateFileErrorMessage, TError { TReadError::Io, 0, stream->errorString() });
        return false;
    }
    StartThread(url, std::move(stream), Limits, [this, unzipDone](TDownloaderThread& sender) {
        if (unzipDone)
            ZipDownloadDone(sender);
        else
            FileDownloadDone(sender);
    });
    return true;
}

void TDownloadManager::ZipDownloadDone(TDownloaderThread& thread)
{
    if (ShortReply(thread, EUnannounced::Whole)) {
        SizeError(thread);
        return RetryDownload(DownloadErrorMessage);
    }
    FDownloadingStream.reset();
    EndOfTransfer();
    if (!FStopByUser) {
        if (!FDownloadSuccess) {
            ReportError(DownloadErrorMessage, thread.Outcome().error());
        } else {
            // The unpacking runs on a worker; the frame stays busy until it reports.
            StartUnzip();
            return;
        }
    }
    FDownloading = false;
    FinishWhenIdle();
}

void TDownloadManager::StartUnzip()
{
    const QString archive = ArchivePath();
    const QString folder = PathAlias()->GetFullPath(QString());
    const EUnpackFolders folders = AutoUnzip ? EUnpackFolders::Keep : EUnpackFolders::Flatten;
    const std::stop_token stop = (FWorkerStop = std::stop_source()).get_token();
    RunWorker<Result<void>>(
        [archive, folder, folders, stop]() -> Result<void> {
            TZipFile zip;
            Result<void> result = zip.Open(archive);
            if (result)
                result = UnzipArchive(zip, folder, folders, {}, stop);
            zip.Close();
            return result;
        },
        [this](const Result<void>& result) { UnzipDone(result); });
}

void TDownloadManager::UnzipDone(const Result<void>& result)
{
    DeleteTempFiles();
    if (!FStopByUser) {
        if (result)
            WaitTimer.SetEnabled(true);
        else
            ReportError(DownloadErrorMessage, result.error());
    }
    FDownloading = false;
    FinishWhenIdle();
}

void TDownloadManager::FileDownloadDone(TDownloaderThread& thread)
{
    if (FDownloadSuccess && ShortReply(thread, EUnannounced::Whole)) {
        SizeError(thread);
        return RetryDownload(DownloadErrorMessage);
    }
    TError why = thread.Outcome().error();
    // What is renamed into place has reached the disk first.
    if (FDownloadingStream && FDownloadSuccess && !FStopByUser && ::fsync(FDownloadingStream->handle()) != 0) {
        FDownloadSuccess = false;
        why = TError { TReadError::Io, 0, QStringLiteral("%1: %2").arg(FTempFile, QString::fromLocal8Bit(std::strerror(errno))) };
    }
    FDownloadingStream.reset();
    EndOfTransfer();
    if (!FStopByUser) {
        const Result<QString> target = PathAlias()->ResolveOutsideName(FFilename);
        // Only a file of its kind replaces an old one, in one step; otherwise the old file
        // stays and the download counts as failed.
        const Result<void> kind = FDownloadSuccess ? CheckDownloadedFile(FTempFile, FFilename, EUnknownKind::Refuse) : Result<void>(why);
        const Result<void> renamed = kind && target ? RenameFile(FTempFile, *target) : Result<void>();
        if (kind && target && renamed) {
            SyncFolder(QFileInfo(*target).absolutePath());
            FLastError = {};
            WaitTimer.SetEnabled(true);
        } else {
            ReportError(DownloadErrorMessage, !kind ? kind.error()
                    : !target                     ? target.error()
                                                  : TError { TReadError::Io, 0, QStringLiteral("%1: %2").arg(*target, renamed.error().Text) });
        }
    }
    FDownloading = false;
    FinishWhenIdle();
}

void TDownloadManager::ShowErrorPanel(const QString&)
{
    ltConnection->hide();
    ltDownloading->hide();
    ltError->show();
    cmdReturn->setVisible(FCanCancel);
    LayoutButtons(ltError, cmdRetry, cmdReturn);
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
    DeleteTempFiles();
    ltConnection->hide();
    ltError->hide();
    ltDownloading->hide();
    FDownloadSuccess = false;
    WaitTimer.SetEnabled(true);
}

void TDownloadManager::LayoutPanels()
{
    // The base lays its row out before the panels are made.
    if (!ltConnection || !ltError)
        return;
    ltConnection->setGeometry(rect());
    ltError->setGeometry(rect());
    LayoutButtons(ltConnection, cmdRetryConnect, cmdCancelConnect);
    LayoutButtons(ltError, cmdRetry, cmdReturn);
}

void TDownloadManager::LayoutButtons(QWidget* panel, TDexButton* retry, TDexButton* cancel)
{
    const float y = float(panel->height()) - kRowHeight;
    const float rw = float(retry->BoundsRect().width());
    if (FCanCancel) {
        const float cw = float(cancel->BoundsRect().width());
        const float x = (float(panel->width()) - (rw + 12 + cw)) / 2;
        retry->SetBounds(x, y, rw, kRowHeight);
        cancel->SetBounds(x + rw + 12, y, cw, kRowHeight);
        cancel->show();
    } else {
        retry->SetBounds((float(panel->width()) - rw) / 2, y, rw, kRowHeight);
        cancel->hide();
    }
}
