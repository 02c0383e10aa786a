/*
 * Shows one course as a tile that follows the manager's state and gets its own cover. A line of
 * the server's list sets the name and the addresses derived from it, and the name then decides
 * through the manager which buttons the panel has. LoadIconImage looks for the cover in memory, on
 * disk and on the server, in that order; a download ends in IconDownloadDone, which checks, shows
 * and saves the picture. The buttons pass clicks on to callbacks that the owner sets.
 */
#include "modules/courses/listening/ListeningIcon.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "imaging/BitmapCodecs.h"
#include "modules/courses/listening/LisCommon.h"
#include "modules/courses/listening/ListeningList.h"
#include "platform/FontMapping.h"
#include "platform/SaveFile.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/ShellParts.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

namespace {

// Covers are small pictures; a server that sends more is not believed.
constexpr qint64 kMaxCoverSize = 4 << 20;
const QRect kCoverRect(6, 13, 139, 182);

} // namespace

TListeningIconFrm::TListeningIconFrm(QWidget* AOwner, TKyListeningManager& AManager, TDEXImage* ABoards)
    : QWidget(AOwner)
    , FManager(AManager)
    , FBoards(ABoards)
{
    resize(TileWidth, TileHeight);
    lbName = NewShellLabel(this, QString(), u"Segoe UI", 16, Qt::white, true);
    lbName->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lbName->setWordWrap(true);
    lbName->setGeometry(10, 110, 130, 84);
    panTask = NewShellPanel(this, theme::listening::DeepGreen.Argb());
    panTask->SetBounds(7, 144, 137, 50);
    NameParts({ { lbName, "lbName" }, { panTask, "panTask" } });
    // The top line of the panel.
    TAdvPanel* line = NewShellPanel(panTask, theme::listening::TaskLine.Argb());
    line->SetBounds(0, 0, 137, 1);
    cmdDownload = NewPillButton(panTask, QStringLiteral("cmdDownload"), QStringLiteral("DOWNLOAD"), theme::courses::ListeningTaskPill);
    cmdDownload->SetBounds(14, 10, 109, 30);
    cmdOpen = NewPillButton(panTask, QStringLiteral("cmdOpen"), QStringLiteral("OPEN"), theme::courses::ListeningTaskPill);
    cmdOpen->SetBounds(8, 10, 56, 30);
    // The longer caption gets the wider half of the row. The delete button stays lighter than
    // OPEN, but at half opacity its caption was too faint to read on the dark panel.
    cmdDelete = NewPillButton(panTask, QStringLiteral("cmdDelete"), QStringLiteral("DELETE"), theme::courses::ListeningTaskPill);
    cmdDelete->SetBounds(68, 10, 61, 30);
    cmdDelete->SetOpacity(0.85f);
    // The callback is looked up at the click, so the owner can set it after construction; an empty
    // one leaves the click without effect.
    cmdDownload->OnClick = [this](TControl*) {
        if (OnDownloadClick)
            OnDownloadClick(this);
    };
    cmdOpen->OnClick = [this](TControl*) {
        if (OnOpenClick)
            OnOpenClick(this);
    };
    cmdDelete->OnClick = [this](TControl*) {
        if (OnDeleteClick)
            OnDeleteClick(this);
    };
    panTask->hide();
    UpdateState();
}

TListeningIconFrm::~TListeningIconFrm()
{
    // The thread writes into the buffer through a plain pointer, so the buffer goes to it and is
    // not destroyed with the tile.
    if (FThread)
        FThread->Abandon(std::move(FDownloadStream));
}

void TListeningIconFrm::SetInfoFrom(const QString& ALine)
{
    // "Basics\files/basics.zip" gives the cover address "files/basics.jpg", the cover file
    // "basics.jpg" and the folder "basics".
    const TListeningListItem item = ParseListeningLine(ALine);
    FListeningName = item.Name;
    FZipUrl = item.ZipUrl;
    FIconUrl = item.IconUrl;
    FIconFile = item.IconFile;
    FFolderName = item.FolderName;
    lbName->setText(FListeningName);
    UpdateState();
}

void TListeningIconFrm::UpdateState()
{
    const int index = FManager.FindListening(FListeningName);
    FInstalled = index >= 0;
    // The index holds as of this call; it is negative for a course that is not installed.
    FListeningID = index;
    cmdDownload->setVisible(!FInstalled);
    cmdOpen->setVisible(FInstalled);
    cmdDelete->setVisible(FInstalled);
    update();
}

bool TListeningIconFrm::TaskShown() const
{
    // isVisible also needs the ancestors shown, so this is false on a hidden tile even after
    // ShowTask.
    return panTask->isVisible();
}

void TListeningIconFrm::ShowTask()
{
    panTask->show();
    panTask->raise();
}

void TListeningIconFrm::HideTask()
{
    panTask->hide();
}

QString TListeningIconFrm::CoverPath() const
{
    // The name comes from the server's list, so only a plain one names a file here.
    if (!IsPlainName(FIconFile))
        return {};
    return QDir(FManager.Path()).filePath(FIconFile);
}

void TListeningIconFrm::SetCover(const QImage& cover)
{
    FCover = cover;
    lbName->hide();
    update();
}

void TListeningIconFrm::LoadIconImage(bool AOnline)
{
    // A download under way reports its own end.
    if (FThread)
        return;
    if (HasCover()) {
        if (OnThumbnailDone)
            OnThumbnailDone(this);
        return;
    }
    const QString path = CoverPath();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // A saved file that cannot be decoded is passed over, and the cover is downloaded again
        // when AOnline allows it.
        const QImage cover = DecodeImageFile(path);
        if (!cover.isNull()) {
            SetCover(cover);
            if (OnThumbnailDone)
                OnThumbnailDone(this);
            return;
        }
    }
    if (AOnline && !FIconUrl.isEmpty()) {
        DownloadIcon();
        return;
    }
    if (OnThumbnailDone)
        OnThumbnailDone(this);
}

void TListeningIconFrm::DownloadIcon()
{
    FDownloadStream = std::make_unique<QBuffer>();
    FDownloadStream->open(QIODevice::ReadWrite);
    TDownloadLimits limits;
    limits.MaxSize = kMaxCoverSize;
    auto* thread = new TDownloaderThread(FIconUrl, FDownloadStream.get(), nullptr, FContinueDownload.Start(), limits);
    // The outcome is noted before IconDownloadDone runs, which reads it.
    thread->OnTerminate = [this](TDownloaderThread& t) { FDownloadSuccess = t.Outcome().ok(); IconDownloadDone(t); };
    FThread = thread;
}

void TListeningIconFrm::StopDownloading()
{
    // The download then ends without showing or saving a cover and without calling
    // OnThumbnailDone.
    FContinueDownload = false;
}

void TListeningIconFrm::IconDownloadDone(TDownloaderThread& thread)
{
    // Cleared first, so that a LoadIconImage called from OnThumbnailDone is not turned away as if
    // a download were still running.
    FThread = nullptr;
    std::unique_ptr<QBuffer> stream = std::move(FDownloadStream);
    if (!FContinueDownload)
        return;
    // The buffer must hold exactly the number of bytes the thread reports; otherwise the picture
    // is not decoded.
    if (FDownloadSuccess && stream && stream->size() == thread.DataSize()) {
        const QByteArray bytes = stream->data();
        // Decoding comes before saving, so bytes that are no picture do not reach the listening
        // folder.
        const QImage cover = DecodeWholeImageData(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
        if (!cover.isNull()) {
            SetCover(cover);
            const QString path = CoverPath();
            if (!path.isEmpty() && QDir().mkpath(FManager.Path()))
                // A cover that cannot be kept is fetched again next time.
                (void)SaveWholeFile(path, bytes);
        }
    }
    if (OnThumbnailDone)
        OnThumbnailDone(this);
}

void TListeningIconFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // FBoards turns null when the lent boards are destroyed; the tile then falls back to a flat
    // colour.
    if (FBoards && !FBoards->IsEmpty())
        FBoards->DrawInRect(p, QRectF(0, 0, TileWidth, TileHeight), 100, FInstalled ? 1 : 0, 1, 1);
    else
        p.fillRect(rect(), FInstalled ? theme::listening::InstalledTile.Q() : theme::listening::Tile.Q());
    // The cover is stretched to the rectangle, whatever its own shape.
    if (!FCover.isNull())
        p.drawImage(QRectF(kCoverRect), FCover);
}
