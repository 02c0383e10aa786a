#include "shell/DownloadManager.h"

#include "controls/DexButton.h"
#include "foundation/PathAlias.h"
#include "platform/FileStream.h"
#include "platform/FontMapping.h"
#include "platform/ui/ProgressBar.h"
#include "shell/DownloadFiles.h"
#include "shell/SplashParts.h"
#include "shell/ZipUnpack.h"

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
//   testing --offline, ShowOffline--> no-internet panel --cmdRetryClick--> testing, afresh
//   testing --online, target made (StartDownload / StartFileDownload)--> downloading
//   downloading --size differs, ZipDownloadDone / FileDownloadDone--> RetryDownload
//   RetryDownload --third failure--> ShowDownloadError
//   RetryDownload --FRetryTimer, 3 s, RetryTimerTimer--> testing (resuming)
//   downloading --file whole and of its kind, renamed--> WaitTimer
//   downloading --archive whole, StartUnzip--> unpacking (on a worker)
//   unpacking --UnzipDone, unpacked--> WaitTimer --WaitTimerTimer--> OnDownloadFinish
//   downloading or unpacking --failed--> ShowDownloadError --> error panel (or OnDownloadError)
//   error panel --cmdRetryClick--> testing, afresh; --cmdReturnClick--> WaitTimer
//   downloading, unpacking or retry wait --cmdCancelClick--> WaitTimer (the finish waits for
//   the thread or the unpack to end)
//   any --StopDownload--> idle, quietly

const QString DownloadErrorMessage = QStringLiteral("(Có lỗi trong quá trình tải dữ liệu.)");
const QString CreateFileErrorMessage = QStringLiteral("(Không thể tạo file để tải dữ liệu!)");

namespace {

constexpr int kRowHeight = 44;
constexpr std::uint32_t kOrange = 0x1E93F7;     // stored colour (0x00BBGGRR) of #F7931E
constexpr std::uint32_t kOrangeDown = 0x0F6FC9; // #C96F0F
constexpr std::uint32_t kWhite = 0xFFFFFF;

QFont PixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont font(MapFontFamily(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// An orange button of the panels: its caption, and under it the detail text when there is one.
TDexButton* PanelButton(QWidget* parent, const QString& caption, const QString& detail, int width, bool bold,
    const QString& family)
{
    auto* b = new TDexButton(parent);
    b->SetBounds(0, 0, float(width), float(kRowHeight));
    b->SetFill(true);
    b->SetOutline(false);
    b->SetXRadius(6);
    b->SetYRadius(6);
    b->Colors()->SetBackColor(kOrange);
    b->Colors()->SetHighlightColor(kOrangeDown);
    b->Colors()->SetTextNormal(kWhite);
    b->Colors()->SetTextHot(kWhite);
    b->Colors()->SetTextPressed(kWhite);
    b->SetHotTrack(false);
    b->SetTextSettings({ family, 16.0f, bold, false });
    if (detail.isEmpty()) {
        b->SetText(caption);
        return b;
    }
    // The face holds two lines, drawn over the shape; a layout other than the default keeps the
    // shape without a caption.
    b->SetGlyphLayout(TPicButtonLayout::blTop);
    b->OnPaint = [caption, detail, family, bold](TControl* sender, QPainter& p, const QRectF& r) {
        p.save();
        p.setPen(Qt::white);
        p.setFont(PixelFont(family, 16, bold));
        p.drawText(QRectF(r.left(), r.top() + 3, r.width(), r.height() * 0.6), Qt::AlignHCenter | Qt::AlignBottom, caption);
        p.setFont(PixelFont(QStringLiteral("Segoe UI"), 11));
        p.drawText(QRectF(r.left(), r.top() + r.height() * 0.6 + 1, r.width(), r.height() * 0.4 - 2),
            Qt::AlignHCenter | Qt::AlignTop, detail);
        p.restore();
        Q_UNUSED(sender);
    };
    return b;
}

} // namespace

TDownloadManager::TDownloadManager(QWidget* AOwner)
    : QWidget(AOwner)
{
    resize(320, kRowHeight);

    ltDownloading = new QWidget(this);
    ltDownloading->hide();
    ltAniWait = new QWidget(ltDownloading);
    aniDownload = new TActivityIndicator(ltAniWait);
    lbFilename = new QLabel(ltDownloading);
    lbFilename->setFont(PixelFont(QStringLiteral("Segoe UI"), 14));
    lbFilename->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    pbDownload = new TProgressBar(ltDownloading);
    pbDownload->SetColors(QColor(255, 255, 255, 60), QColor(0x30, 0x94, 0xD2));
    ltCancel = new QWidget(ltDownloading);
    ltCancel->hide();
    cmdCancel = new TDexButton(ltCancel);
    cmdCancel->SetBounds(0, 0, kRowHeight, kRowHeight);
    cmdCancel->SetText(QStringLiteral("X"));
    cmdCancel->SetTextSettings({ QStringLiteral("Segoe UI"), 24.0f, false, false });
    cmdCancel->SetOutline(false);
    cmdCancel->SetHotTrack(false);
    cmdCancel->OnClick = [this](TControl*) { cmdCancelClick(); };

    ltConnection = new QWidget(this);
    ltConnection->hide();
    cmdRetryConnect = PanelButton(ltConnection, QStringLiteral("RETRY"), QStringLiteral("No Internet"), 130, true,
        QStringLiteral("Segoe UI"));
    cmdCancelConnect = PanelButton(ltConnection, QStringLiteral("CANCEL"), QString(), 85, false,
        QStringLiteral("MyriadProCond"));
    cmdRetryConnect->OnClick = [this](TControl*) { cmdRetryClick(); };
    cmdCancelConnect->OnClick = [this](TControl*) { cmdReturnClick(); };

    ltError = new QWidget(this);
    ltError->hide();
    cmdRetry = PanelButton(ltError, QStringLiteral("RETRY"), QStringLiteral("Download error"), 145, true,
        QStringLiteral("Segoe UI"));
    cmdReturn = PanelButton(ltError, QStringLiteral("CANCEL"), QString(), 92, false, QStringLiteral("MyriadProCond"));
    cmdRetry->OnClick = [this](TControl*) { cmdRetryClick(); };
    cmdReturn->OnClick = [this](TControl*) { cmdReturnClick(); };

    WaitTimer.SetEnabled(false);
    WaitTimer.SetInterval(100);
    WaitTimer.OnTimer = [this] { WaitTimerTimer(); };
    FRetryTimer.SetEnabled(false);
    FRetryTimer.SetInterval(3000);
    FRetryTimer.OnTimer = [this] { RetryTimerTimer(); };

    SetTextColor(FTextColor);
    FrameResize();
}

TDownloadManager::~TDownloadManager()
{
    FKeepDownload = false;
    FStopByUser = true;
    ++FAttempt;
    FUnpackStop.request_stop();
    // The worker keeps the stream until it is out of it, and calls nobody back.
    if (FThread)
        FThread->Abandon(std::move(FDownloadingStream));
    FDownloadingStream.reset();
    DeleteTempFiles();
}

void TDownloadManager::SetTextColor(QColor value)
{
    FTextColor = value;
    QPalette colours = lbFilename->palette();
    colours.setColor(QPalette::WindowText, value);
    lbFilename->setPalette(colours);
    const std::uint32_t stored = std::uint32_t(value.blue()) << 16 | std::uint32_t(value.green()) << 8 | value.red();
    cmdCancel->Colors()->SetTextNormal(stored);
    cmdCancel->Colors()->SetTextHot(stored);
}

void TDownloadManager::SetEnableCancel(bool value)
{
    if (value == FCanCancel)
        return;
    FCanCancel = value;
    ltCancel->setVisible(value);
    FrameResize();
}

void TDownloadManager::SetHideIndicator(bool value)
{
    if (value == FHideIndicator)
        return;
    FHideIndicator = value;
    ltAniWait->setVisible(!value);
    FrameResize();
}

QString TDownloadManager::ArchivePath() const
{
    return FPathAlias ? FPathAlias->GetFullPath(QStringLiteral("dwnfile.zip")) : QString();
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
    if (FPathAlias)
        ClearDownloadLeftovers(FPathAlias->GetFullPath(QString()));
    Attempt(EAttempt::Fresh, EProbe::Kept);
}

void TDownloadManager::Attempt(EAttempt A, EProbe probe)
{
    FDownloadSuccess = false;
    FDownloading = true;
    FProbing = true;
    const unsigned attempt = ++FAttempt;
    ProbeInternetAsync(this, [this, attempt, A](bool online) {
        // A stop, or a newer attempt, since the test began.
        if (attempt != FAttempt)
            return;
        FProbing = false;
        if (!online)
            return ShowOffline();
        ltConnection->hide();
        ltError->hide();
        ltDownloading->show();
        if (!FHideIndicator)
            aniDownload->SetEnabled(true);
        if (FDownloadingUnzip)
            StartFileDownload(A);
        else
            StartDownload(A);
    }, probe);
}

void TDownloadManager::ShowOffline()
{
    FDownloading = false;
    FLastError = TError { TReadError::Io, 0, QStringLiteral("%1: no connection").arg(FUrlFile) };
    ltError->hide();
    ltDownloading->hide();
    ltConnection->show();
    cmdCancelConnect->setVisible(FCanCancel);
    LayoutButtons(ltConnection, cmdRetryConnect, cmdCancelConnect);
}

void TDownloadManager::StartDownload(EAttempt A)
{
    FTempFile.clear();
    if (!OpenTarget(ArchivePath(), A))
        return;
    StartThread(GetServerUrl(FUrlFile), true);
}

void TDownloadManager::StartFileDownload(EAttempt A)
{
    // The name is the caller's, but it may come from a list: it has to stay in the folder.
    const Result<QString> temp = FPathAlias ? FPathAlias->ResolveOutsideName(DownloadName(FFilename))
                                            : Result<QString>::Fail(TReadError::Refused, 0, QStringLiteral("no folder"));
    FTempFile = temp ? *temp : QString();
    if (!temp)
        return ShowDownloadError(CreateFileErrorMessage, temp.error());
    if (const Result<QString> target = FPathAlias->ResolveOutsideName(FFilename); !target)
        return ShowDownloadError(CreateFileErrorMessage, target.error());
    if (OpenTarget(FTempFile, A))
        StartThread(FUrlFile, false);
}

bool TDownloadManager::OpenTarget(const QString& path, EAttempt A)
{
    if (path.isEmpty()) {
        ShowDownloadError(CreateFileErrorMessage, TError { TReadError::Refused, 0, QStringLiteral("no folder") });
        return false;
    }
    // A retry reopens the partly written file and writes it again from its start. It is cut to
    // nothing first, so that bytes of an older, longer attempt cannot trail the new content.
    const bool reopen = A == EAttempt::Resume && QFileInfo::exists(path);
    auto stream = std::make_unique<TFileStream>(path, reopen ? EFileOpen::ReadWrite : EFileOpen::Create, EFileShare::Exclusive);
    if (!stream->isOpen() || (stream->size() > 0 && !stream->resize(0))) {
        ShowDownloadError(CreateFileErrorMessage, TError { TReadError::Io, 0, stream->errorString() });
        return false;
    }
    FDownloadingStream = std::move(stream);
    return true;
}

void TDownloadManager::StartThread(const QString& url, bool unzipDone)
{
    FDownloading = true;
    FStopByUser = false;
    pbDownload->SetValue(0);
    auto* thread = new TDownloaderThread(url, FDownloadingStream.get(), &FDownloadSuccess, pbDownload, &FKeepDownload, Limits);
    thread->OnTerminate = [this, unzipDone](TDownloaderThread& sender) {
        if (unzipDone)
            ZipDownloadDone(sender);
        else
            FileDownloadDone(sender);
    };
    FThread = thread;
}

bool TDownloadManager::SizeMatches(const TDownloaderThread& thread) const
{
    if (thread.DataSize() < 0)
        return FDownloadSuccess;
    return FDownloadingStream->size() == thread.DataSize();
}

void TDownloadManager::EndOfTransfer()
{
    FKeepDownload = false;
    aniDownload->SetEnabled(false);
    ltDownloading->hide();
}

void TDownloadManager::ZipDownloadDone(TDownloaderThread& thread)
{
    FThread = nullptr;
    if (FDownloadingStream && !FStopByUser && !SizeMatches(thread)) {
        FLastError = TError { TReadError::Truncated, FDownloadingStream->size(),
            QStringLiteral("%1: %2 bytes where %3 were announced").arg(FUrlFile).arg(FDownloadingStream->size()).arg(thread.DataSize()) };
        return RetryDownload();
    }
    FDownloadingStream.reset();
    EndOfTransfer();
    if (!FStopByUser) {
        if (!FDownloadSuccess) {
            ShowDownloadError(DownloadErrorMessage, thread.LastError());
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
    FUnpacking = true;
    FUnpackStop = std::stop_source();
    UnzipArchiveAsync(ArchivePath(), FPathAlias->GetFullPath(QString()), AutoUnzip ? EUnpackFolders::Keep : EUnpackFolders::Flatten,
        this, [this](const Result<void>& result) { UnzipDone(result); }, FUnpackStop.get_token());
}

void TDownloadManager::UnzipDone(const Result<void>& result)
{
    FUnpacking = false;
    DeleteTempFiles();
    if (!FStopByUser) {
        if (result)
            WaitTimer.SetEnabled(true);
        else
            ShowDownloadError(DownloadErrorMessage, result.error());
    }
    FDownloading = false;
    FinishWhenIdle();
}

void TDownloadManager::FileDownloadDone(TDownloaderThread& thread)
{
    FThread = nullptr;
    if (FDownloadingStream && !FStopByUser && FDownloadSuccess && !SizeMatches(thread)) {
        FLastError = TError { TReadError::Truncated, FDownloadingStream->size(),
            QStringLiteral("%1: %2 bytes where %3 were announced").arg(FUrlFile).arg(FDownloadingStream->size()).arg(thread.DataSize()) };
        return RetryDownload();
    }
    TError why = thread.LastError();
    // What is renamed into place has reached the disk first.
    if (FDownloadingStream && FDownloadSuccess && !FStopByUser && ::fsync(FDownloadingStream->handle()) != 0) {
        FDownloadSuccess = false;
        why = TError { TReadError::Io, 0, QStringLiteral("%1: %2").arg(FTempFile, QString::fromLocal8Bit(std::strerror(errno))) };
    }
    FDownloadingStream.reset();
    EndOfTransfer();
    if (!FStopByUser) {
        const Result<QString> target = FPathAlias->ResolveOutsideName(FFilename);
        // Only a file of its kind replaces an old one, in one step; otherwise the old file
        // stays and the download counts as failed.
        const Result<void> kind = FDownloadSuccess ? CheckDownloadedFile(FTempFile, FFilename, EUnknownKind::Refuse) : Result<void>(why);
        const Result<void> renamed = kind && target ? RenameFile(FTempFile, *target) : Result<void>();
        if (kind && target && renamed) {
            SyncFolder(QFileInfo(*target).absolutePath());
            FLastError = {};
            WaitTimer.SetEnabled(true);
        } else {
            ShowDownloadError(DownloadErrorMessage, !kind ? kind.error()
                    : !target                           ? target.error()
                                                        : TError { TReadError::Io, 0, QStringLiteral("%1: %2").arg(*target, renamed.error().Text) });
        }
    }
    FDownloading = false;
    FinishWhenIdle();
}

void TDownloadManager::RetryDownload()
{
    FDownloadingStream.reset();
    ++FRetryCount;
    if (FRetryCount > 2) {
        ShowDownloadError(DownloadErrorMessage, FLastError);
        FKeepDownload = false;
        FDownloading = false;
        FinishWhenIdle();
        return;
    }
    // A timer, not a sleep: the window stays live while it waits.
    FRetryTimer.SetEnabled(true);
}

void TDownloadManager::RetryTimerTimer()
{
    FRetryTimer.SetEnabled(false);
    Attempt(EAttempt::Resume, EProbe::Kept);
}

void TDownloadManager::ShowDownloadError(const QString& M, const TError& why)
{
    FDownloadSuccess = false;
    FDownloading = Busy();
    FLastError = why.Code == TReadError::None ? TError { TReadError::Io, 0, QStringLiteral("%1: failed").arg(FUrlFile) } : why;
    // The panel keeps its words; the reason goes to the log.
    qWarning().noquote() << QStringLiteral("Download of %1 failed: %2").arg(FUrlFile, FLastError.Text);
    if (OnDownloadError) {
        OnDownloadError(this, M);
        return;
    }
    aniDownload->SetEnabled(false);
    ltConnection->hide();
    ltDownloading->hide();
    ltError->show();
    cmdReturn->setVisible(FCanCancel);
    LayoutButtons(ltError, cmdRetry, cmdReturn);
}

void TDownloadManager::DeleteTempFiles()
{
    const QString archive = ArchivePath();
    if (!archive.isEmpty() && QFileInfo::exists(archive))
        RemoveFile(archive);
    if (!FTempFile.isEmpty() && QFileInfo::exists(FTempFile))
        RemoveFile(FTempFile);
}

void TDownloadManager::StopDownload()
{
    FKeepDownload = false;
    FStopByUser = true;
    FUnpackStop.request_stop();
    // The thread sees the cleared flag at its next progress call or poll and ends; a retry that
    // waits, or a connection test, is called off here.
    ++FAttempt;
    if (FRetryTimer.Enabled() || FProbing) {
        FRetryTimer.SetEnabled(false);
        FProbing = false;
        EndOfTransfer();
        FDownloading = false;
    }
}

void TDownloadManager::cmdCancelClick()
{
    StopDownload();
    WaitTimer.SetEnabled(true);
}

void TDownloadManager::cmdRetryClick()
{
    if (Busy() || FProbing)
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

void TDownloadManager::WaitTimerTimer()
{
    WaitTimer.SetEnabled(false);
    // The owner hears of the end only once the thread has left the stream and the unpack is over.
    if (Busy()) {
        FFinishPending = true;
        return;
    }
    if (OnDownloadFinish)
        OnDownloadFinish(this);
}

void TDownloadManager::FinishWhenIdle()
{
    if (!FFinishPending)
        return;
    FFinishPending = false;
    if (OnDownloadFinish)
        OnDownloadFinish(this);
}

void TDownloadManager::resizeEvent(QResizeEvent*)
{
    FrameResize();
}

void TDownloadManager::FrameResize()
{
    const int w = width();
    const int h = std::min(kRowHeight, height());
    ltDownloading->setGeometry(0, (height() - h) / 2, w, h);
    const int left = FHideIndicator ? 0 : kRowHeight;
    const int right = FCanCancel ? w - kRowHeight : w;
    ltAniWait->setGeometry(0, 0, kRowHeight, h);
    aniDownload->setGeometry(6, (h - 32) / 2, 32, 32);
    ltCancel->setGeometry(w - kRowHeight, (h - kRowHeight) / 2, kRowHeight, kRowHeight);
    const int inner = std::max(0, right - left - 16);
    lbFilename->setGeometry(left + 8, 0, inner, std::max(0, h - 16));
    pbDownload->setGeometry(left + 8, std::max(0, h - 15), inner, 14);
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
