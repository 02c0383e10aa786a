// The options page's server part: the list of exams fetched on a worker, the chosen archive
// downloaded into the user folder, and its exam unpacked on a worker before it replaces the last
// one.
#include "controls/Theme.h"
#include "modules/exams/QAOptionsFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "modules/exams/ExamFile.h"
#include "modules/exams/ExamList.h"
#include "platform/FileStream.h"
#include "platform/Workers.h"
#include "platform/Zip.h"
#include "shell/ScreenContext.h"
#include "shell/transfer/DownloadFiles.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/MessageFrm.h"
#include "shell/SplashParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// Stored colours (0x00BBGGRR) of the download's outcome.
constexpr float kDownloadWidth = 110;
// Added to MaxExamFileSize for the download's limit, because a zip whose exam hardly compresses is
// slightly larger than the exam itself.
constexpr qint64 kArchiveHeaderRoom = 64 * 1024;

// Gives the archive's own faults the same error form that KY_TRY passes on from the zip reader, so
// the caller handles one kind of result.
Result<int> Refused(const QString& why)
{
    return Result<int>::Fail(TReadError::Refused, 0, why);
}

} // namespace

// Unpacks the archive's first entry beside the last exam, checks it there and only then renames it
// over that exam. A failure up to the rename leaves the last exam as it was. It touches no widget,
// so it can run on a worker, and it returns what ProbeExamFile says of the new file.
Result<int> UnpackExamArchive(const QString& archive, const QString& folder)
{
    TZipFile zip;
    KY_TRY(zip.Open(archive));
    if (zip.FileCount() == 0)
        return Refused(QStringLiteral("the archive holds no entry"));
    // Only the first entry counts; further ones are ignored. Its name is tested but never used as
    // a path, since the exam is written under DownloadedExamName whatever the archive calls it.
    const TZipEntry& entry = zip.Entry(0);
    if (!IsPlainSubPath(entry.Name) || entry.IsFolder() || entry.Symlink || entry.Encrypted)
        return Refused(QStringLiteral("the archive's first entry \"%1\" is no plain file").arg(entry.Name));
    // The size comes from the entry's own record, so an exam that is too large is turned down
    // before a byte of it is written.
    if (entry.Size > MaxExamFileSize)
        return Refused(QStringLiteral("the archive's exam of %1 bytes passes the %2 an exam may have")
                           .arg(entry.Size)
                           .arg(MaxExamFileSize));
    const QString target = QDir(folder).filePath(DownloadedExamName);
    // The staged file lies in the same folder as the target, so the rename stays within one volume
    // and needs no copying.
    const QString staged = QDir(folder).filePath(DownloadName(DownloadedExamName));
    KY_TRY(zip.ExtractTo(0, staged));
    const TDownloadKind exam = ExamDownloadKind();
    // The check runs on the staged file, before the rename. Done afterwards, a refusal would come
    // when the last exam was already gone.
    if (const Result<void> checked = CheckDownloadedFile(staged, DownloadedExamName, EUnknownKind::Refuse, { &exam, 1 }); !checked) {
        RemoveFile(staged);
        return checked.error();
    }
    if (const Result<void> renamed = RenameFile(staged, target); !renamed) {
        RemoveFile(staged);
        return renamed.error();
    }
    SyncFolder(folder);
    return ProbeExamFile(target);
}

// Builds the page of the fourth source in three parts: the waiting box with its error and Retry,
// the list of exams, and the progress of a single download. Most parts start hidden;
// FetchExamList, ExamListFetched and the download steps show them as they are needed.
void TQAOptionsFrm::BuildDownload()
{
    ltDownload = new QWidget(ltOptions);
    TFxLabel* what = dialoglook::MakeCaption(ltDownload, QStringLiteral("You've choosen to download exam test from server."),
        QRectF(0, 0, 300, 24));
    what->SetWordWrap(true);
    what->setObjectName(QStringLiteral("what"));
    lbListTitle = dialoglook::MakeCaption(ltDownload, QStringLiteral("~BExam tests from server:"), QRectF(0, 0, 300, 24));

    ltDownloadList = new QWidget(ltDownload);
    lbLoading1 = dialoglook::MakeCaption(ltDownloadList, QStringLiteral("Downloading the exam tests . . ."), QRectF(0, 0, 300, 24));
    aniLoading1 = new TActivityIndicator(ltDownloadList);
    cmdRetry = dialoglook::MakeButton(ltDownloadList, QStringLiteral("Retry"), QRectF(0, 0, 90, 32));
    cmdRetry->OnClick = [this](TControl*) { cmdRetryClick(); };
    lbListError = dialoglook::MakeCaption(ltDownloadList, QStringLiteral("Cannot get the list from server!"), QRectF(0, 0, 300, 24));
    lbListError->SetWordWrap(true);
    lbListError->SetFontColor(theme::exams::DownloadFailedInk.Stored());

    ServerList = new TOrvListControl(ltDownload);
    dialoglook::StyleList(*ServerList);
    // Every row keeps clear room at its right for the DOWNLOAD button, so no title hides under it.
    auto* room = new TDEXImage(ServerList);
    TDibObject clear(true);
    // The picture is 110 + 8 = 118 wide and only takes up room. ExamListFetched gives each row
    // trail icon 0, and that is what reserves the space.
    clear.SetSize(kDownloadWidth + 8, 2);
    room->AssignDib(&clear);
    ServerList->SetTrailIcons(room);
    ServerList->SetOnChanged([this](QObject*) { ServerListChanged(); });
    ServerList->OnOriginChanged = [this](QObject*) { ServerListOriginChanged(); };
    // The button is a child of the list, so PlaceDownloadButton can use row coordinates as they
    // are, and it has to follow the list's scrolling by itself.
    cmdDownload = dialoglook::MakeButton(ServerList, QStringLiteral("DOWNLOAD"), QRectF(0, 0, kDownloadWidth, 28));
    cmdDownload->OnClick = [this](TControl*) { cmdDownloadClick(); };

    ltDownloadFile = new QWidget(ltDownload);
    aniLoading2 = new TActivityIndicator(ltDownloadFile);
    lbLoading2 = dialoglook::MakeCaption(ltDownloadFile, QStringLiteral("Downloading the exam tests . . ."), QRectF(0, 0, 300, 24));
    lbDownloadedStatus = dialoglook::MakeCaption(ltDownloadFile, QString(), QRectF(0, 0, 300, 24));

    for (QWidget* w : std::initializer_list<QWidget*> { lbListTitle, ltDownloadList, cmdRetry, lbListError, ServerList,
             cmdDownload, aniLoading2, lbLoading2, lbDownloadedStatus })
        w->hide();
}

void TQAOptionsFrm::FetchExamList()
{
    // A filled list is kept for as long as the page lives, and a second call during a fetch
    // changes nothing. SelectOption can therefore call this each time the server source is chosen.
    if (ServerList->Count() > 0 || FFetching)
        return;
    for (QWidget* w : std::initializer_list<QWidget*> { lbListTitle, ServerList, aniLoading2, lbLoading2, lbListError, cmdRetry,
             lbDownloadedStatus })
        w->hide();
    ltDownloadList->show();
    lbLoading1->show();
    aniLoading1->show();
    aniLoading1->SetEnabled(true);
    // Row numbers belong to one filling of the list, so no row may count as downloaded once it is
    // fetched anew.
    FDownloadedIndex = -1;
    // Raised before the fetch starts and lowered first thing in ExamListFetched; in between,
    // further calls return at the top.
    FFetching = true;
    new TKyQAGetList(this, FQAServerListContent, [this] { ExamListFetched(); });
}

void TQAOptionsFrm::ExamListFetched()
{
    FFetching = false;
    lbLoading1->hide();
    aniLoading1->SetEnabled(false);
    aniLoading1->hide();
    FQAServerListStringList = ExamListLines(FQAServerListContent);
    // A failed fetch and a reply without lines look the same here. The waiting box stays visible
    // in this case, because the error text and Retry are its children.
    if (FQAServerListStringList.isEmpty()) {
        lbListError->show();
        cmdRetry->show();
        Arrange();
        return;
    }
    ServerList->SetEnableUpdate(false);
    for (qsizetype i = 0; i < FQAServerListStringList.size(); ++i)
        if (const std::optional<TExamListEntry> entry = ExamListEntry(FQAServerListStringList[i]))
            ServerList->AddItemData(entry->Title, int(i))->TrailIconIndex = 0;
    ServerList->SetEnableUpdate(true);
    lbListTitle->show();
    ServerList->show();
    ltDownloadList->hide();
    cmdDownload->hide();
    Arrange();
}

// Puts the single button on the given row, or hides it when no row is chosen, the list is
// disabled, or the row is scrolled out of sight.
void TQAOptionsFrm::PlaceDownloadButton(int AIndex)
{
    if (AIndex < 0 || !ServerList->isEnabled()) {
        cmdDownload->hide();
        return;
    }
    const QRectF item = ServerList->GetItemRect(AIndex);
    if (!item.intersects(ServerList->LocalRect())) {
        cmdDownload->hide();
        return;
    }
    // The button follows the row's height only between 24 and 32: a row of 40 gets 32, a row of 18
    // gets 24.
    const float h = std::clamp(float(item.height()), 24.0f, 32.0f);
    cmdDownload->SetBounds(ServerList->Width() - kDownloadWidth - 14, float(item.top()), kDownloadWidth, h);
    cmdDownload->show();
    cmdDownload->raise();
}

void TQAOptionsFrm::ServerListChanged() { RefreshDownloadState(); }

void TQAOptionsFrm::ServerListOriginChanged() { RefreshDownloadState(); }

// Derives the button, the status line and START from the chosen row. Both a new choice and a
// scrolling of the list lead here, so it must be harmless to repeat.
void TQAOptionsFrm::RefreshDownloadState()
{
    // The list also lays itself out while another source is chosen; its START state is not ours then.
    if (FCurrentOption != 4)
        return;
    const int index = ServerList->ItemIndex();
    PlaceDownloadButton(index);
    // Success belongs to one row. Choosing another hides the status and disables START, and coming
    // back restores both, provided the exam is still on disk and readable.
    if (index >= 0 && index == FDownloadedIndex && FDownloadSuccess && DownloadedExamReady()) {
        lbDownloadedStatus->show();
        ShowDownloadStatus(true);
        return;
    }
    lbDownloadedStatus->hide();
    PlaceDownloadButton(index);
    EnableStart(false);
}

// Asks the disk each time instead of trusting FDownloadSuccess alone, as the file may have been
// removed or replaced since. ProbeExamFile gives -1 for what is no exam.
bool TQAOptionsFrm::DownloadedExamReady() const
{
    const QString exam = UserFolder() + DownloadedExamName;
    return QFileInfo::exists(exam) && ProbeExamFile(exam) != -1;
}

// Switched off for the length of a download, so no click on a source can change the page under it.
void TQAOptionsFrm::EnableOptions(bool AEnable)
{
    for (TAdvPanel* panel : Option)
        panel->setEnabled(AEnable);
}

void TQAOptionsFrm::cmdDownloadClick()
{
    const int index = ServerList->ItemIndex();
    // FDownloader stays set until DownloadFinished, which allows one download at a time.
    if (index < 0 || FDownloader)
        return;
    const std::optional<TExamListEntry> entry = ExamListEntry(FQAServerListStringList.value(ServerList->GetItemData(index)));
    if (!entry)
        return;
    FDownloadedIndex = index;
    // An earlier stream is let go before the same archive name is created again below.
    FDownloadingFile.reset();
    const QString folder = UserFolder();
    QDir().mkpath(folder);
    auto file = std::make_unique<TFileStream>(folder + DownloadedArchiveName, EFileOpen::Create, EFileShare::DenyNone);
    if (!file->isOpen()) {
        // Without a file there is no download, so no row may be remembered as the downloaded one.
        FDownloadedIndex = -1;
        FContext.MessageDialog(QStringLiteral("Không thể tạo file để download!"), mtError, mbOK);
        return;
    }
    cmdDownload->hide();
    ServerList->setEnabled(false);
    EnableOptions(false);
    EnableStart(false);
    aniLoading2->show();
    aniLoading2->SetEnabled(true);
    lbLoading2->show();
    lbDownloadedStatus->hide();
    // Cleared before the start, so the result of an earlier download cannot pass for this one.
    FDownloadSuccess = false;
    FDownloadingFile = std::move(file);
    TDownloadLimits limits;
    // One exam and the archive's own headers.
    limits.MaxSize = MaxExamFileSize + kArchiveHeaderRoom;
    limits.Check = CheckFileBody([](const QString& path) { return CheckDownloadedFile(path, DownloadedArchiveName, EUnknownKind::Refuse); });
    // The downloader gets a plain pointer and the page keeps the stream. The stream must therefore
    // outlive the transfer: DownloadFinished frees it at the end, and the destructor hands it over
    // if the page goes first.
    auto* thread = new TDownloaderThread(ExamArchiveUrl(*entry), FDownloadingFile.get(), nullptr, FDownloadContinue.Start(), limits);
    // The outcome is stored before DownloadFinished runs, because that method reads the flag and
    // not the sender.
    thread->OnTerminate = [this](TDownloaderThread& sender) { FDownloadSuccess = sender.Outcome().ok(); DownloadFinished(sender); };
    FDownloader = thread;
}

void TQAOptionsFrm::DownloadFinished(TDownloaderThread&)
{
    FDownloader = nullptr;
    // The stream is closed before the archive is removed or unpacked, as either step needs the
    // file complete and no longer held by us.
    FDownloadingFile.reset();
    if (!FDownloadSuccess) {
        // What came of a refused or cut reply is no use to a later download.
        RemoveFile(UserFolder() + DownloadedArchiveName);
        // A failed download takes the same way out as a failed unpacking, so the controls are
        // enabled again in one place only.
        UnpackFinished(Result<int>::Fail(TReadError::Io, 0, QStringLiteral("the download failed")));
        return;
    }
    UnpackDownloadedExam();
}

void TQAOptionsFrm::UnpackDownloadedExam()
{
    // The list and the options stay disabled until the exam is in place.
    const QString folder = UserFolder();
    // The page may be destroyed while the worker unpacks. The worker uses only the copied folder,
    // and the guard is tested back on the GUI thread, where the page is also destroyed.
    QPointer<TQAOptionsFrm> guard(this);
    RunOffGuiThread([guard, folder] {
        const Result<int> result = UnpackExamArchive(folder + DownloadedArchiveName, folder);
        // The exam is in place or refused; either way the archive has served.
        RemoveFile(folder + DownloadedArchiveName);
        // Posted to the application object and not to the page, which may be gone by now; the
        // queued call runs on the GUI thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, result] {
            if (guard)
                guard->UnpackFinished(result);
        }, Qt::QueuedConnection);
    });
}

void TQAOptionsFrm::UnpackFinished(const Result<int>& result)
{
    lbLoading2->hide();
    aniLoading2->SetEnabled(false);
    aniLoading2->hide();
    // The list must be enabled before ShowDownloadStatus, because PlaceDownloadButton hides the
    // button on a disabled list and the user could not try again.
    ServerList->setEnabled(true);
    EnableOptions(true);
    lbDownloadedStatus->show();
    // Success needs both halves, the transfer and the unpacking.
    FDownloadSuccess = FDownloadSuccess && result.ok();
    // The style is stored before ShowDownloadStatus reads it to decide about START FUNNY; after a
    // failure the former value stays.
    if (result)
        FQAFileStyle = result.value();
    ShowDownloadStatus(FDownloadSuccess);
}

void TQAOptionsFrm::ShowDownloadStatus(bool ASuccess)
{
    if (ASuccess) {
        lbDownloadedStatus->SetText(QStringLiteral("Downloaded successfully!"));
        lbDownloadedStatus->SetFontColor(theme::exams::DownloadSucceededInk.Stored());
        cmdDownload->hide();
        // A game-style run takes no passages.
        EnableStart(true, FQAFileStyle != 1);
        return;
    }
    lbDownloadedStatus->SetText(QStringLiteral("Downloaded error!"));
    lbDownloadedStatus->SetFontColor(theme::exams::DownloadFailedInk.Stored());
    // After a failure the button returns to the chosen row, so the download can be repeated.
    PlaceDownloadButton(ServerList->ItemIndex());
    cmdDownload->setEnabled(true);
    EnableStart(false);
}
