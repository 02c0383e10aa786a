/*
 * Carries a download from the connection test to its end, on the GUI thread. Attempt tests the
 * connection and passes to the derived Online or Offline; StartThread fetches into a stream the
 * frame holds, and its done handler can judge the reply with ShortReply and go on to RetryDownload
 * or ReportError. FAttempt ties late reports to the run that began them, so raising it is how a
 * stop calls off a test or a worker. WorkRunning decides whether an end is acted on now or left to
 * FinishWhenIdle.
 */
#include "shell/transfer/DownloadFrame.h"

#include "controls/ActivityIndicator.h"
#include "controls/DexButton.h"
#include "foundation/PathAlias.h"
#include "platform/FileStream.h"
#include "platform/FontMapping.h"
#include "platform/Workers.h"
#include "platform/ui/ProgressBar.h"

#include <QFileInfo>
#include <QLabel>
#include <QtDebug>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Also the side of the square cancel button and the width of the indicator's column.
constexpr int kRowHeight = 44;

} // namespace

void DropFile(const QString& path)
{
    // Opened before the removal: an unlinked file keeps its blocks while a descriptor is open, so
    // the close does the slow freeing. If the open fails, the file is still removed, just without
    // that deferral.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    RemoveFile(path);
    if (fd >= 0)
        RunOffGuiThread([fd] { ::close(fd); });
}

TDownloadFrame::TDownloadFrame(QWidget* AOwner, const TRowLook& look)
    : QWidget(AOwner)
    , FLook(look)
{
    ltDownloading = new QWidget(this);
    ltDownloading->hide();
    ltAniWait = new QWidget(ltDownloading);
    aniDownload = new TActivityIndicator(ltAniWait);
    lbFilename = new QLabel(ltDownloading);
    QFont font(MapFontFamily(QStringLiteral("Segoe UI")));
    font.setPixelSize(14);
    lbFilename->setFont(font);
    lbFilename->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    pbDownload = new TProgressBar(ltDownloading);
    pbDownload->SetColors(QColor(255, 255, 255, 60), QColor(0x30, 0x94, 0xD2));
    ltCancel = new QWidget(ltDownloading);
    ltCancel->hide();
    cmdCancel = new TDexButton(ltCancel);
    cmdCancel->SetBounds(0, 0, kRowHeight, kRowHeight);
    cmdCancel->SetText(QStringLiteral("X"));
    cmdCancel->SetTextSettings({ QStringLiteral("Segoe UI"), FLook.CancelFontSize, false, false });
    if (!FLook.CancelFilled)
        cmdCancel->SetFill(false);
    cmdCancel->SetOutline(false);
    cmdCancel->SetHotTrack(false);
    cmdCancel->OnClick = [this](TControl*) { cmdCancelClick(); };

    WaitTimer.SetEnabled(false);
    WaitTimer.SetInterval(100);
    WaitTimer.OnTimer = [this] { WaitTimerTimer(); };
    FRetryTimer.SetEnabled(false);
    FRetryTimer.SetInterval(3000);
    // One shot: the timer is switched off first, so Busy and RetryWaiting no longer count it while
    // the new attempt runs.
    FRetryTimer.OnTimer = [this] {
        FRetryTimer.SetEnabled(false);
        Attempt(EAttempt::Resume, EProbe::Kept);
    };
    // Comes last because it writes to lbFilename and cmdCancel, which must exist by now.
    SetTextColor(FTextColor);
}

// Reads the path alias for the file names, so a path alias that was set must outlive the frame.
TDownloadFrame::~TDownloadFrame()
{
    FKeepDownload.request_stop();
    FWorkerStop.request_stop();
    FStopByUser = true;
    ++FAttempt;
    // The worker keeps the stream until it is out of it, and calls nobody back.
    if (FThread)
        FThread->Abandon(std::move(FDownloadingStream));
    FDownloadingStream.reset();
    // An unpack, check or install still reading the archive removes it itself when it ends: a
    // file taken from under it could cut an install between its steps.
    if (FWorking && FWorkerEnd) {
        std::lock_guard hold(FWorkerEnd->Lock);
        // FWorking may still be true here although the worker has ended, because it is cleared by
        // a call queued to the GUI thread. Ended, read under the lock, tells the two cases apart;
        // when it is set, the files are deleted below.
        if (!FWorkerEnd->Ended) {
            FWorkerEnd->FrameGone = true;
            FWorkerEnd->Leftovers = TempFiles();
            return;
        }
    }
    DeleteTempFiles();
}

void TDownloadFrame::SetTextColor(QColor value)
{
    FTextColor = value;
    QPalette colours = lbFilename->palette();
    colours.setColor(QPalette::WindowText, value);
    lbFilename->setPalette(colours);
    // Packed with blue in the high byte and red in the low one: QColor(0x30, 0x94, 0xD2) becomes
    // 0xD29430.
    const std::uint32_t stored = std::uint32_t(value.blue()) << 16 | std::uint32_t(value.green()) << 8 | value.red();
    cmdCancel->Colors()->SetTextNormal(stored);
    cmdCancel->Colors()->SetTextHot(stored);
}

void TDownloadFrame::SetEnableCancel(bool value)
{
    if (value == FCanCancel)
        return;
    FCanCancel = value;
    ltCancel->setVisible(value);
    FrameResize();
}

void TDownloadFrame::SetHideIndicator(bool value)
{
    if (value == FHideIndicator)
        return;
    FHideIndicator = value;
    ltAniWait->setVisible(!value);
    FrameResize();
}

QString TDownloadFrame::ArchivePath() const
{
    return FPathAlias ? FPathAlias->GetFullPath(QStringLiteral("dwnfile.zip")) : QString();
}

QStringList TDownloadFrame::TempFiles() const
{
    QStringList files;
    for (const QString& path : { ArchivePath(), FTempFile })
        if (!path.isEmpty())
            files << path;
    return files;
}

void TDownloadFrame::DeleteTempFiles()
{
    for (const QString& path : TempFiles())
        if (QFileInfo::exists(path))
            DropFile(path);
}

void TDownloadFrame::Attempt(EAttempt A, EProbe probe)
{
    FDownloadSuccess = false;
    FDownloading = true;
    FProbing = true;
    // The number this test must still match when it answers. If it began as 4 and StopDownload
    // raised FAttempt to 5, the answer is dropped, and StopDownload has already cleared FProbing.
    const unsigned attempt = ++FAttempt;
    ProbeStarted();
    ProbeInternetAsync(this, [this, attempt, A](bool online) {
        // A stop, or a newer attempt, since the test began.
        if (attempt != FAttempt)
            return;
        FProbing = false;
        if (!online) {
            FDownloading = false;
            FLastError = TError { TReadError::Io, 0, QStringLiteral("%1: no connection").arg(FUrlFile) };
            aniDownload->SetEnabled(false);
            return Offline();
        }
        Online(A);
    }, probe);
}

void TDownloadFrame::StartThread(const QString& url, std::unique_ptr<TFileStream> stream, const TDownloadLimits& limits,
    std::function<void(TDownloaderThread&)> done)
{
    // Replaces the stream held before, to which a running thread has only a bare pointer, so no
    // thread may be running at this call.
    FDownloadingStream = std::move(stream);
    FDownloading = true;
    FStopByUser = false;
    // A stop source cannot be taken back once asked to stop, and EndOfTransfer asks on every end,
    // so each thread needs a fresh one.
    FKeepDownload = std::stop_source();
    pbDownload->SetValue(0);
    auto* thread = new TDownloaderThread(url, FDownloadingStream.get(), pbDownload, FKeepDownload.get_token(), limits);
    // In time although the fetch has already started: the thread's end is queued to the GUI
    // thread, which is still in this method.
    thread->OnTerminate = [this, done = std::move(done)](TDownloaderThread& sender) {
        // Cleared before done runs, so that WorkRunning no longer counts this thread inside it.
        FThread = nullptr;
        FDownloadSuccess = sender.Outcome().ok();
        done(sender);
    };
    FThread = thread;
}

// With 1000 bytes announced and 600 in the stream this is true. An unannounced length is -1, which
// no size equals, so Short makes it true. A failed HEAD leaves 0, which equals an empty stream, so
// false alone does not mean success.
bool TDownloadFrame::ShortReply(const TDownloaderThread& thread, EUnannounced unannounced) const
{
    if (!FDownloadingStream || FStopByUser)
        return false;
    if (thread.DataSize() < 0 && unannounced == EUnannounced::Whole)
        return !FDownloadSuccess;
    return FDownloadingStream->size() != thread.DataSize();
}

// Needs the stream, so it must come before RetryDownload, which lets it go.
void TDownloadFrame::SizeError(const TDownloaderThread& thread)
{
    FLastError = TError { TReadError::Truncated, FDownloadingStream->size(),
        QStringLiteral("%1: %2 bytes where %3 were announced").arg(FUrlFile).arg(FDownloadingStream->size()).arg(thread.DataSize()) };
}

void TDownloadFrame::RetryDownload(const QString& M)
{
    FDownloadingStream.reset();
    ++FRetryCount;
    // Counting from 0, the first and second failures make 1 and 2 and start the timer; the third
    // makes 3 and reports.
    if (FRetryCount > 2) {
        ReportError(M, FLastError);
        FKeepDownload.request_stop();
        FDownloading = false;
        FinishWhenIdle();
        return;
    }
    FRetryTimer.SetEnabled(true);
}

void TDownloadFrame::EndOfTransfer()
{
    FKeepDownload.request_stop();
    aniDownload->SetEnabled(false);
    ltDownloading->hide();
}

void TDownloadFrame::ReportError(const QString& M, const TError& why)
{
    FDownloadSuccess = false;
    FDownloading = WorkRunning();
    // LastError must not read as a success after a failure, so a reason without a code gets a
    // general one.
    FLastError = why.Code == TReadError::None ? TError { TReadError::Io, 0, QStringLiteral("%1: failed").arg(FUrlFile) } : why;
    // The panel keeps its words; the reason goes to the log.
    qWarning().noquote() << QStringLiteral("Download of %1 failed: %2").arg(FUrlFile, FLastError.Text);
    // A handler takes the place of the panel, and the indicator is then left as it is. It must not
    // delete the frame directly, since RetryDownload goes on using it afterwards.
    if (OnDownloadError) {
        OnDownloadError(this, M);
        return;
    }
    aniDownload->SetEnabled(false);
    ShowErrorPanel(M);
}

void TDownloadFrame::StopDownload()
{
    FKeepDownload.request_stop();
    FWorkerStop.request_stop();
    FStopByUser = true;
    // The thread sees the stop at once and ends; a retry that waits, or a connection test, is
    // called off here, and what a worker reports is dropped.
    ++FAttempt;
    FProbing = false;
    FRetryTimer.SetEnabled(false);
    // With work still running, Downloading stays true and the row stays up until the thread's or
    // worker's own end is handled.
    if (!WorkRunning()) {
        FDownloading = false;
        EndOfTransfer();
    }
}

void TDownloadFrame::cmdCancelClick()
{
    StopDownload();
    // The finish event comes from this timer, not from inside the button's click; StopDownload by
    // itself sends none.
    WaitTimer.SetEnabled(true);
}

void TDownloadFrame::WaitTimerTimer()
{
    WaitTimer.SetEnabled(false);
    // The owner hears of the end only once the thread has left the stream and the workers are over.
    if (WorkRunning()) {
        FFinishPending = true;
        return;
    }
    if (OnDownloadFinish)
        OnDownloadFinish(this);
}

void TDownloadFrame::FinishWhenIdle()
{
    if (!FFinishPending || WorkRunning())
        return;
    // Cleared before the event, so that one cancel gives one finish even if the handler leads back
    // here.
    FFinishPending = false;
    if (OnDownloadFinish)
        OnDownloadFinish(this);
}

// run must call finish after its last read of the files. The shared record outlives the frame, and
// its lock settles who removes them: if the worker ends first, the frame's end does; if the frame
// goes first, the worker does. FWorking and FWorkerEnd hold one worker at a time.
void TDownloadFrame::StartWorker(std::function<void(std::function<void()> finish)> run)
{
    FWorking = true;
    auto end = std::make_shared<TWorkerEnd>();
    FWorkerEnd = end;
    RunOffGuiThread([run = std::move(run), end] {
        run([end] {
            std::lock_guard hold(end->Lock);
            end->Ended = true;
            if (end->FrameGone)
                for (const QString& path : end->Leftovers)
                    RemoveFile(path);
        });
    });
}

void TDownloadFrame::resizeEvent(QResizeEvent*)
{
    FrameResize();
}

void TDownloadFrame::FrameResize()
{
    const int w = width();
    const int h = std::min(kRowHeight, height());
    ltDownloading->setGeometry(0, (height() - h) / 2, w, h);
    const int left = FHideIndicator ? 0 : kRowHeight;
    const int right = FCanCancel ? w - kRowHeight : w;
    ltAniWait->setGeometry(0, 0, kRowHeight, h);
    aniDownload->setGeometry(6, (h - 32) / 2, 32, 32);
    ltCancel->setGeometry(w - kRowHeight, (h - kRowHeight) / 2, kRowHeight, kRowHeight);
    // At width 400 with indicator and cancel shown, left is 44, right 356 and inner 296, which
    // leaves 8 clear on each side. A narrow frame gives 0 rather than a negative width.
    const int inner = std::max(0, right - left - 16);
    if (FLook.LabelOnTop) {
        // The description along the top, 6 clear of what is below; the bar in the middle of the rest.
        const int labelHeight = std::min(h, 20);
        const int rest = std::max(0, h - labelHeight - 6);
        lbFilename->setGeometry(left + 8, 0, inner, labelHeight);
        // For a row 44 high, rest is 18, so the bar starts at 20 + 6 + 2 = 28 and ends at 42.
        pbDownload->setGeometry(left + 8, labelHeight + 6 + std::max(0, rest - 14) / 2, inner, std::min(14, rest));
    } else {
        lbFilename->setGeometry(left + 8, 0, inner, std::max(0, h - 16));
        pbDownload->setGeometry(left + 8, std::max(0, h - 15), inner, 14);
    }
    LayoutPanels();
}
