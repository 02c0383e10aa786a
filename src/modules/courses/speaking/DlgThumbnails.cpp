/*
 * Keeps the files of the dialogues folder and runs one tile of the dialogue list on top of them. A
 * list line gives the tile its number, style, title and file name; the file name then decides the
 * board frame and the name of the thumbnail. A thumbnail is looked for in memory, then in the
 * folder, then on the server when that is allowed, and a downloaded one is saved for later
 * reading. Painting uses only what these steps left in the fields, so a step that changes them
 * also asks for an update.
 */
#include "modules/courses/speaking/DlgThumbnails.h"

#include "controls/DEXImage.h"
#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "imaging/BitmapCodecs.h"
#include "modules/courses/speaking/DialogList.h"
#include "platform/FontMapping.h"
#include "platform/SaveFile.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/transfer/DownloaderThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {

// Thumbnails are small pictures; a server that sends more is not believed.
constexpr qint64 kMaxThumbnailSize = 1 << 20;
// The cache of a list of a megabyte of 8-bit text, in UTF-16.
constexpr qint64 kMaxListCacheSize = (2 << 20) + 2;
// In tile units the picture ends at x = 145 and y = 119, between the number and style above and
// the title below.
const QRectF kThumbRect(5, 31, 140, 88);

} // namespace

QString DialogFolder(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    if (!data)
        return {};
    const QString folder = data->DialogAlias->GetFullPath(QString());
    // mkpath also succeeds for a folder that is already there, so this can run before each write.
    QDir().mkpath(folder);
    return folder;
}

// Builds the name without making the folder, so looking for a file leaves the disk as it was. Code
// that writes to the name must call DialogFolder first.
QString DialogFolderFile(const TScreenContext& AContext, const QString& AName)
{
    const TKyDataObj* data = AContext.Data;
    if (!data || !IsPlainName(AName))
        return {};
    return QDir(data->DialogAlias->GetFullPath(QString())).filePath(AName);
}

bool SaveDialogListCache(const TScreenContext& AContext, const QString& AText)
{
    const QString cache = DialogFolderFile(AContext, DialogListCacheName);
    // The order matters: DialogFolder is called here to make the folder, and the write comes only
    // after it.
    return !cache.isEmpty() && !DialogFolder(AContext).isEmpty() && SaveWholeFile(cache, DialogListCacheBytes(AText));
}

QString LoadDialogListCache(const TScreenContext& AContext)
{
    QFile cache(DialogFolderFile(AContext, DialogListCacheName));
    // Without a data module the file name is empty and the open fails, which gives the empty text.
    // The size is tested first, so a file over the limit is never read into memory.
    if (cache.size() > kMaxListCacheSize || !cache.open(QIODevice::ReadOnly))
        return {};
    return DialogListCacheText(cache.readAll());
}

TDialogThumbItem::TDialogThumbItem(QWidget* AOwner, const TScreenContext& AContext, TDEXImage* ABoard, TDEXImage* AStyle)
    : QWidget(AOwner)
    , FBoard(ABoard)
    , FStyleImages(AStyle)
    , FContext(AContext)
{
    resize(TileSize, TileSize);
    // Presses reach the scroll box's content, which finds the tile under a tap.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TDialogThumbItem::~TDialogThumbItem()
{
    // The thread was given a bare pointer to the buffer, so the buffer is handed over to it here
    // instead of being freed with the tile.
    FContinueDownload = false;
    if (FThread)
        FThread->Abandon(std::move(FThumbnail));
}

// A line that does not parse changes only the number; style, title and file name keep their
// earlier values.
void TDialogThumbItem::SetInfoFromText(const QString& ALine, int ANumber)
{
    if (ALine.isEmpty())
        return;
    FNumber = ANumber;
    const TDialogListEntry entry = ParseDialogListLine(ALine);
    if (entry.Parsed) {
        FStyle = entry.Style;
        FTitle = entry.Title;
        SetFilename(entry.Filename);
    }
    update();
}

void TDialogThumbItem::SetFilename(const QString& AName)
{
    FFilename = AName;
    CheckExisted();
}

void TDialogThumbItem::CheckExisted()
{
    const QString path = DialogFolderFile(FContext, FFilename);
    // This is a snapshot that IsReady and the painting rely on, so it must be taken again after
    // the dialogue file is stored or removed. A folder of that name does not count as the file.
    FBoardFrame = !path.isEmpty() && QFileInfo(path).isFile() ? 1 : 0;
    update();
}

QString TDialogThumbItem::GetThumbnailFilename() const
{
    return FFilename.isEmpty() ? QString() : DialogFolderFile(FContext, DialogThumbnailName(FFilename));
}

// Tells that the attempt is over, not that it succeeded: the handler has to look at Thumbnail()
// for a null image. It can run before LoadThumbnail returns, so it must be set before that call.
void TDialogThumbItem::Done()
{
    if (FOnThumbnailDone)
        FOnThumbnailDone(this);
}

void TDialogThumbItem::LoadThumbnail(bool AOnline)
{
    // A download under way reports its own end.
    if (FThread)
        return;
    if (!FImage.isNull())
        return Done();
    const QString path = GetThumbnailFilename();
    if (path.isEmpty())
        return Done();
    if (QFileInfo(path).isFile()) {
        FImage = DecodeImageFile(path);
        update();
        return Done();
    }
    if (!AOnline)
        return Done();
    FDownloading = true;
    FDownloadSuccess = false;
    FContinueDownload = true;
    // The buffer is made and opened before the thread, which takes its bare pointer and writes the
    // reply into it.
    FThumbnail = std::make_unique<QBuffer>();
    FThumbnail->open(QIODevice::ReadWrite);
    TDownloadLimits limits;
    limits.MaxSize = kMaxThumbnailSize;
    const QString url = GetServerUrl(QStringLiteral("Speaking/") + DialogThumbnailName(FFilename));
    auto* thread = new TDownloaderThread(url, FThumbnail.get(), nullptr, FContinueDownload.Start(), limits);
    // The outcome is stored first because ThumbnailReceived reads FDownloadSuccess.
    thread->OnTerminate = [this](TDownloaderThread& t) { FDownloadSuccess = t.Outcome().ok(); ThumbnailReceived(t); };
    FThread = thread;
}

void TDialogThumbItem::ThumbnailReceived(TDownloaderThread& AThread)
{
    // The thread and the flag are cleared before Done, so that a handler may call LoadThumbnail
    // again without being turned away. The buffer moves to a local and is freed on every way out.
    FThread = nullptr;
    FDownloading = false;
    const std::unique_ptr<QBuffer> stream = std::move(FThumbnail);
    if (!FContinueDownload)
        return;
    // The buffer must hold exactly as many bytes as the thread counted; otherwise the reply is
    // treated as no picture.
    if (FDownloadSuccess && stream && stream->size() == AThread.DataSize()) {
        const QByteArray bytes = stream->data();
        const QImage picture = DecodeWholeImageData(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
        // Only a picture is kept, so that a broken reply is fetched again next time.
        if (!picture.isNull()) {
            FImage = picture;
            const QString path = GetThumbnailFilename();
            if (!path.isEmpty() && !DialogFolder(FContext).isEmpty())
                // A picture that cannot be kept is fetched again next time.
                (void)SaveWholeFile(path, bytes);
            update();
        }
    }
    Done();
}

void TDialogThumbItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, TileSize, TileSize);
    // The board pointer turns null when the page's picture list is destroyed; a plain colour then
    // shows the same two states as the frames.
    if (FBoard && !FBoard->IsEmpty())
        FBoard->DrawInRect(p, whole, 100, FBoardFrame, 1, 1);
    else
        p.fillRect(whole, FBoardFrame ? theme::speaking::TileFramedBoard.Q() : theme::speaking::TileBoard.Q());
    // The whole picture is stretched to the rectangle, whatever its own proportions.
    if (!FImage.isNull())
        p.drawImage(kThumbRect, FImage);
    // FStyle is -1 until a line has been parsed, and no style picture is drawn then.
    if (FStyle >= 0 && FStyleImages && !FStyleImages->IsEmpty())
        FStyleImages->DrawInRect(p, QRectF(50, 6, 95, 21), 100, FStyle, 1, 1);
    QFont font(MapFontFamily(QStringLiteral("Segoe UI")));
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(theme::TextOnDark.Q());
    p.drawText(QRectF(6, 3, 42, 24), Qt::AlignLeft | Qt::AlignVCenter, QString::number(FNumber));
    font.setPixelSize(12);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRectF(6, 118, 138, 30), Qt::AlignCenter | Qt::TextWordWrap, FTitle);
}
