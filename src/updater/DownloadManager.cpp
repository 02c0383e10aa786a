#include "updater/DownloadManager.h"

#include "controls/DexButton.h"
#include "foundation/PathAlias.h"
#include "platform/FileStream.h"
#include "platform/FontMapping.h"
#include "platform/Http.h"
#include "platform/Processes.h"
#include "platform/Workers.h"
#include "platform/ui/ProgressBar.h"
#include "shell/Common.h"
#include "shell/SplashParts.h"
#include "updater/UpdateInstall.h"
#include "updater/UpdatePlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QtDebug>

#include <fcntl.h>
#include <unistd.h>

// The frame's states and the functions that move it between them:
//
//   idle --DownloadFile, StartDownload--> testing the connection (on a worker)
//   testing --offline, ShowConnectionPanel--> no connection --cmdRetryClick--> testing
//   testing --online, FetchSignature--> fetching the signature (on a worker)
//   fetching --signed for this name, target made, ContinueDownload--> downloading
//   downloading --size differs, ZipDownloadDone--> RetryDownload
//   RetryDownload --third failure--> ShowDownloadError
//   RetryDownload --FRetryTimer, 3 s, RetryTimerTimer--> testing, resuming the file
//   downloading --longer than signed, ZipDownloadDone--> ShowDownloadError
//   downloading --whole, CheckArchive--> checking (on a worker)
//   checking --ArchiveChecked, the learning program runs, ShowCloseProgramPanel--> close it
//   close it --cmdReExtractClick, the program still runs--> close it
//   checking or close it --the program has ended, UnzipDownload--> installing (on a worker)
//   installing --UnzipDone, installed--> WaitTimer --WaitTimerTimer--> OnDownloadFinish
//   any step --failed--> ShowDownloadError --> error --cmdRetryClick--> testing
//   no connection or error --cmdReturnClick--> temporary files deleted, application ends
//   downloading --cmdCancelClick--> WaitTimer, the finish waiting for the thread
//   any --StopDownload--> idle, quietly

namespace Updater {

const QString DownloadErrorMessage = QStringLiteral("Có lỗi trong quá trình tải dữ liệu.");
const QString CreateFileErrorMessage = QStringLiteral("Không thể tạo file để tải dữ liệu!");
const QString NoConnectionMessage = QStringLiteral("Không có kết nối internet!");
const QString CloseProgramMessage = QStringLiteral("Bạn cần đóng Kyvarnia Varnel trước khi tiếp tục.");

namespace {

constexpr int kRowHeight = 44;
constexpr int kLabelHeight = 28;
constexpr int kButtonHeight = 32;
constexpr std::uint32_t kButtonFill = 0xD29430;  // stored colour (0x00BBGGRR) of #3094D2
constexpr std::uint32_t kButtonDown = 0xA0701E;  // #1E70A0
constexpr std::uint32_t kWhite = 0xFFFFFF;
const QColor kSkyBlue(0x87, 0xCE, 0xEB);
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
    colours.setColor(QPalette::WindowText, kSkyBlue);
    label->setPalette(colours);
    return label;
}

TDexButton* PanelButton(QWidget* parent, const QString& caption, int width)
{
    auto* b = new TDexButton(parent);
    b->SetBounds(0, 0, float(width), float(kButtonHeight));
    b->SetFill(true);
    b->SetOutline(false);
    b->SetXRadius(16);
    b->SetYRadius(16);
    b->Colors()->SetBackColor(kButtonFill);
    b->Colors()->SetHighlightColor(kButtonDown);
    b->Colors()->SetTextNormal(kWhite);
    b->Colors()->SetTextHot(kWhite);
    b->Colors()->SetTextPressed(kWhite);
    b->SetHotTrack(false);
    b->SetTextSettings({ QStringLiteral("Segoe UI"), 14.0f, false, false });
    b->SetText(caption);
    return b;
}

// Removes the file at path at once; the room it held, which for a long file takes a while, is
// freed on a worker, where the last handle of it closes.
void DropFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    RemoveFile(path);
    if (fd >= 0)
        RunOffGuiThread([fd] { ::close(fd); });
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

// work on a worker thread; done with its result on the GUI thread, unless receiver is gone.
struct TFetchedSignature {
    QByteArray File;
    qint64 Size { 0 };
};

template <class T>
void OffGuiThread(QObject* receiver, std::function<T()> work, std::function<void(const T&)> done)
{
    QPointer<QObject> guard(receiver);
    RunOffGuiThread([guard, work = std::move(work), done = std::move(done)] {
        const T result = work();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, done, result] {
            if (guard)
                done(result);
        }, Qt::QueuedConnection);
    });
}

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
    : QWidget(AOwner)
{
    resize(387, 84);

    ltDownloading = new QWidget(this);
    ltDownloading->hide();
    ltAniWait = new QWidget(ltDownloading);
    aniDownload = new TActivityIndicator(ltAniWait);
    lbFilename = new QLabel(ltDownloading);
    lbFilename->setFont(PixelFont(14));
    lbFilename->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    pbDownload = new TProgressBar(ltDownloading);
    pbDownload->SetColors(QColor(255, 255, 255, 60), QColor(0x30, 0x94, 0xD2));
    ltCancel = new QWidget(ltDownloading);
    ltCancel->hide();
    cmdCancel = new TDexButton(ltCancel);
    cmdCancel->SetBounds(0, 0, kRowHeight, kRowHeight);
    cmdCancel->SetText(QStringLiteral("X"));
    cmdCancel->SetTextSettings({ QStringLiteral("Segoe UI"), 20.0f, false, false });
    cmdCancel->SetFill(false);
    cmdCancel->SetOutline(false);
    cmdCancel->SetHotTrack(false);
    cmdCancel->OnClick = [this](TControl*) { cmdCancelClick(); };

    ltConnection = new QWidget(this);
    ltConnection->hide();
    Label2 = MessageLabel(ltConnection, NoConnectionMessage);
    cmdRetryConnect = PanelButton(ltConnection, QStringLiteral("THỬ LẠI"), 100);
    cmdCancelConnect = PanelButton(ltConnection, QStringLiteral("ĐÓNG"), 100);
    cmdRetryConnect->OnClick = [this](TControl*) { cmdRetryClick(); };
    cmdCancelConnect->OnClick = [this](TControl*) { cmdReturnClick(); };

    ltError = new QWidget(this);
    ltError->hide();
    lbError = MessageLabel(ltError, QString());
    cmdRetry = PanelButton(ltError, QStringLiteral("THỬ LẠI"), 100);
    cmdReturn = PanelButton(ltError, QStringLiteral("ĐÓNG"), 100);
    cmdRetry->OnClick = [this](TControl*) { cmdRetryClick(); };
    cmdReturn->OnClick = [this](TControl*) { cmdReturnClick(); };

    ltExtract = new QWidget(this);
    ltExtract->hide();
    Label1 = MessageLabel(ltExtract, CloseProgramMessage);
    cmdReExtract = PanelButton(ltExtract, QStringLiteral("THỬ LẠI"), 124);
    cmdReExtract->OnClick = [this](TControl*) { cmdReExtractClick(); };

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
    // The worker keeps the stream until it is out of it, and calls nobody back. A running check
    // or install reports to nobody; the application's end waits for it.
    if (FThread)
        FThread->Abandon(std::move(FDownloadingStream));
    FDownloadingStream.reset();
    if (!FWorking)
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

QString TDownloadManager::TargetFolder() const
{
    if (!InstallFolder.isEmpty())
        return InstallFolder;
    return FPathAlias ? QDir::cleanPath(FPathAlias->GetFullPath(QString())) : QString();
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
    StartDownload(EAttempt::Fresh, false);
}

void TDownloadManager::StartDownload(EAttempt A, bool freshProbe)
{
    FDownloadSuccess = false;
    FDownloading = true;
    FProbing = true;
    const unsigned attempt = ++FAttempt;
    // The downloading panel shows while the connection is tested, so the window is never blank.
    ShowPanel(ltDownloading);
    pbDownload->SetValue(0);
    if (!FHideIndicator)
        aniDownload->SetEnabled(true);
    ProbeInternetAsync(this, [this, attempt, A](bool online) {
        if (attempt != FAttempt)
            return;
        FProbing = false;
        if (!online)
            return ShowConnectionPanel();
        FetchSignature(A);
    }, freshProbe ? EProbe::Fresh : EProbe::Kept);
}

void TDownloadManager::ShowConnectionPanel()
{
    FDownloading = false;
    FLastError = TError { TReadError::Io, 0, QStringLiteral("%1: no connection").arg(FUrlFile) };
    aniDownload->SetEnabled(false);
    ShowPanel(ltConnection);
    cmdCancelConnect->setVisible(FCanCancel);
    ltConnectionResize();
}

void TDownloadManager::FetchSignature(EAttempt A)
{
    FWorking = true;
    const unsigned attempt = FAttempt;
    const QString url = Updater::GetServerUrl(FUrlFile + QStringLiteral(".sig"));
    const TUpdateKey key = Key;
    const TUpdateRequest asked { FUrlFile };
    OffGuiThread<Result<TFetchedSignature>>(this,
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
        [this, attempt, A](const Result<TFetchedSignature>& signature) {
            FWorking = false;
            // Called off meanwhile: a cancel's finish waited for this worker.
            if (attempt != FAttempt)
                return FinishWhenIdle();
            if (!signature) {
                ShowDownloadError(DownloadErrorMessage, signature.error());
                FDownloading = false;
                return FinishWhenIdle();
            }
            FSignature = signature->File;
            FSignedSize = signature->Size;
            ContinueDownload(A);
        });
}

void TDownloadManager::ContinueDownload(EAttempt A)
{
    if (!OpenTarget(A))
        return;
    FKeepDownload = true;
    FStopByUser = false;
    auto* thread = new TDownloaderThread(Updater::GetServerUrl(FUrlFile), FDownloadingStream.get(), &FDownloadSuccess, pbDownload,
        &FKeepDownload);
    thread->OnTerminate = [this](TDownloaderThread& sender) { ZipDownloadDone(sender); };
    FThread = thread;
}

bool TDownloadManager::OpenTarget(EAttempt)
{
    const QString path = ArchivePath();
    if (path.isEmpty()) {
        ShowDownloadError(CreateFileErrorMessage, TError { TReadError::Refused, 0, QStringLiteral("no folder") });
        return false;
    }
    // A retry writes the archive again from its start. The partly written one goes first, so
    // that bytes of an older, longer attempt cannot trail the new ones; its room is freed on a
    // worker.
    DropFile(path);
    auto stream = std::make_unique<TCappedFile>(path, FSignedSize);
    if (!stream->isOpen()) {
        ShowDownloadError(CreateFileErrorMessage, TError { TReadError::Io, 0, stream->errorString() });
        return false;
    }
    FDownloadingStream = std::move(stream);
    return true;
}

void TDownloadManager::ZipDownloadDone(TDownloaderThread& thread)
{
    FThread = nullptr;
    // A reply longer than the signed archive is no attempt that another one could mend: it is
    // refused at once, whatever HEAD announced.
    const bool tooLong = FDownloadingStream && !FStopByUser && (FDownloadingStream->Passed() || thread.DataSize() > FSignedSize);
    // Whether or not the thread reported success: a HEAD without a length, or one that GET
    // contradicts, is a failed attempt. A failed HEAD on an empty file compares 0 with 0.
    if (!tooLong && FDownloadingStream && !FStopByUser && FDownloadingStream->size() != thread.DataSize()) {
        FLastError = TError { TReadError::Truncated, FDownloadingStream->size(),
            QStringLiteral("%1: %2 bytes where %3 were announced").arg(FUrlFile).arg(FDownloadingStream->size()).arg(thread.DataSize()) };
        return RetryDownload();
    }
    FDownloadingStream.reset();
    FKeepDownload = false;
    if (tooLong) {
        DeleteTempFiles();
        ShowDownloadError(DownloadErrorMessage, TError { TReadError::Refused, FSignedSize,
            QStringLiteral("%1: the reply is longer than the %2 bytes signed").arg(FUrlFile).arg(FSignedSize) });
    } else if (!FStopByUser) {
        if (FDownloadSuccess)
            return CheckArchive();
        ShowDownloadError(DownloadErrorMessage, thread.LastError());
    }
    FDownloading = false;
    aniDownload->SetEnabled(false);
    ltDownloading->hide();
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
    StartDownload(EAttempt::Resume, false);
}

void TDownloadManager::CheckArchive()
{
    FWorking = true;
    const unsigned attempt = FAttempt;
    const QString archive = ArchivePath();
    const QByteArray signature = FSignature;
    const TUpdateKey key = Key;
    const TUpdateRequest asked { FUrlFile };
    OffGuiThread<Result<void>>(this,
        [archive, signature, key, asked]() -> Result<void> {
            KY_TRY(VerifyUpdateArchive(archive, signature, key, asked));
            return {};
        },
        [this, attempt](const Result<void>& checked) {
            if (attempt == FAttempt)
                ArchiveChecked(checked);
        });
}

void TDownloadManager::ArchiveChecked(const Result<void>& checked)
{
    FWorking = false;
    if (!checked) {
        // An archive that is not the maker's is never opened, and goes at once.
        DeleteTempFiles();
        ShowDownloadError(DownloadErrorMessage, checked.error());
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
    FWorking = true;
    ShowPanel(ltDownloading);
    if (!FHideIndicator)
        aniDownload->SetEnabled(true);
    const unsigned attempt = FAttempt;
    const QString archive = ArchivePath();
    const QString folder = TargetFolder();
    const QByteArray signature = FSignature;
    const TUpdateKey key = Key;
    const TUpdateRequest asked { FUrlFile };
    const EUnpackFolders folders = AutoUnzip ? EUnpackFolders::Keep : EUnpackFolders::Flatten;
    // The archive is checked again: it lay on the disk while the user closed the program.
    OffGuiThread<Result<void>>(this,
        [archive, signature, key, asked, folder, folders] { return VerifyAndInstallUpdate(archive, signature, key, asked, folder, folders); },
        [this, attempt](const Result<void>& result) {
            if (attempt == FAttempt)
                UnzipDone(result);
        });
}

void TDownloadManager::UnzipDone(const Result<void>& result)
{
    FWorking = false;
    FDownloading = false;
    DeleteTempFiles();
    aniDownload->SetEnabled(false);
    ltDownloading->hide();
    if (FStopByUser)
        return FinishWhenIdle();
    if (result) {
        FLastError = {};
        WaitTimer.SetEnabled(true);
        return;
    }
    ShowDownloadError(DownloadErrorMessage, result.error());
}

void TDownloadManager::ShowDownloadError(const QString& M, const TError& why)
{
    FDownloadSuccess = false;
    FLastError = why.Code == TReadError::None ? TError { TReadError::Io, 0, QStringLiteral("%1: failed").arg(FUrlFile) } : why;
    // The panel keeps its words; the reason goes to the log.
    qWarning().noquote() << QStringLiteral("Update %1: %2").arg(FUrlFile, FLastError.Text);
    if (OnDownloadError) {
        OnDownloadError(this, M);
        return;
    }
    aniDownload->SetEnabled(false);
    lbError->setText(M);
    ShowPanel(ltError);
}

void TDownloadManager::DeleteTempFiles()
{
    const QString archive = ArchivePath();
    if (!archive.isEmpty())
        DropFile(archive);
}

void TDownloadManager::StopDownload()
{
    FKeepDownload = false;
    FStopByUser = true;
    // The thread sees the cleared flag at its next progress call or poll and ends; a retry that
    // waits, or a connection test, is called off here.
    ++FAttempt;
    FProbing = false;
    FRetryTimer.SetEnabled(false);
    if (!FThread && !FWorking) {
        FDownloading = false;
        aniDownload->SetEnabled(false);
        ltDownloading->hide();
    }
}

void TDownloadManager::cmdCancelClick()
{
    StopDownload();
    WaitTimer.SetEnabled(true);
}

void TDownloadManager::cmdRetryClick()
{
    if (Busy())
        return;
    // The user asks again: the answer of a few seconds ago does not serve.
    StartDownload(EAttempt::Resume, true);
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

void TDownloadManager::WaitTimerTimer()
{
    WaitTimer.SetEnabled(false);
    // The owner hears of the end only once the thread has left the stream.
    if (FThread || FWorking) {
        FFinishPending = true;
        return;
    }
    if (OnDownloadFinish)
        OnDownloadFinish(this);
}

void TDownloadManager::FinishWhenIdle()
{
    if (!FFinishPending || FThread || FWorking)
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
    // The description along the top, 6 clear of what is below; the bar in the middle of the rest.
    const int labelHeight = std::min(h, 20);
    const int rest = std::max(0, h - labelHeight - 6);
    lbFilename->setGeometry(left + 8, 0, inner, labelHeight);
    pbDownload->setGeometry(left + 8, labelHeight + 6 + std::max(0, rest - 14) / 2, inner, std::min(14, rest));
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
