/*
 * Gives the conversation pages their access to the data folder, a few pure rules of layout and
 * text, and the download of a zipped table. A download passes through CanStart, Start, Finished
 * and Unpacked: a thread writes into a file this object owns, a worker then unpacks it through a
 * staged copy, and the outcome is queued back to the GUI thread. FThread marks the fetching phase
 * and FUnpacking the unpacking one, and Running reads both.
 */
#include "modules/courses/conversation/ConvCommon.h"

#include "controls/DexButton.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FileStream.h"
#include "platform/FontMapping.h"
#include "platform/Workers.h"
#include "platform/Zip.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/transfer/DownloadFiles.h"
#include "shell/transfer/DownloaderThread.h"
#include "richtext/view/DocumentView.h"
#include "shell/MessageFrm.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <filesystem>

namespace {

// The archives hold a few megabytes; the cap leaves room for a larger edition.
constexpr qint64 kArchiveCap = qint64(64) << 20;
// Four times the archive's cap is room for any edition of a table; an entry stating more is
// refused before a byte of it is written.
constexpr qint64 kTableCap = 4 * kArchiveCap;
constexpr int kMaxLookUp = 30;

} // namespace

const QString TConvDownload::DownloadError = QStringLiteral("Có lỗi trong quá trình tải. Vui lòng download lại!");

TODFObj* NewConvTable(const TScreenContext& AContext, QObject* AOwner, const QString& AName)
{
    auto* table = new TODFObj(AOwner);
    if (const TKyDataObj* data = AContext.Data)
        table->SetAlias(data->DataAlias);
    table->SetFilename(AName);
    table->SetOpenMode(omRead);
    return table;
}

QString ConvDataPath(const TScreenContext& AContext, const QString& AName)
{
    // Without a data module the bare name comes back. An empty name is used by Finished to get the
    // folder itself.
    const TKyDataObj* data = AContext.Data;
    return data ? data->DataAlias->GetFullPath(AName) : AName;
}

QString ConvConfigFile(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    return data ? data->ConfigFilename : QString();
}

std::unique_ptr<TOrvResourceFile> ConvResources(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    return data ? data->OpenResourceFile() : nullptr;
}

bool OpenConvTable(TODFObj* ATable)
{
    if (!ATable)
        return false;
    ATable->SetActive(true);
    return ATable->Active();
}

std::vector<int> ConvRecordList(const QString& AText)
{
    std::vector<int> list;
    // Commas and line feeds separate alike and empty pieces vanish; a carriage return goes with
    // the trimming. "7,,x" gives 7 and 0, so callers must expect zeros.
    const QStringList lines = QString(AText).replace(u',', u'\n').split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        list.push_back(line.trimmed().toInt());
    }
    return list;
}

QRect ConvPageBounds(int AContentWidth, int AContentHeight)
{
    // An area 1200 wide gives a page 1024 wide at 88. One 600 wide still gives 700 at 0, so the
    // page is then wider than its area.
    const int w = std::clamp(AContentWidth, 700, 1024);
    const int left = AContentWidth > w ? (AContentWidth - w) / 2 : 0;
    return QRect(left, 16, w, std::max(0, AContentHeight - 32));
}

// Four buttons in 480 start at (480 - 200) / 2 = 140. With more buttons than fit, the result is
// negative.
int ConvFirstButtonLeft(int n, int Ws) { return (Ws - 50 * n) / 2; }

QPoint ConvLetterButtonPos(int i, int w, int h)
{
    // For a 40 x 40 image, button 7 is the third of the second column: x = 66, y = 4 + 2 * 46 =
    // 96.
    if (i < 5)
        return QPoint(20, 4 + i * (h + 6));
    return QPoint(w + 26, 4 + (i - 5) * (h + 6));
}

bool IsBlankAnswer(const QString& AText)
{
    // An empty text is blank too, as all_of holds for an empty range. A tab counts as content.
    return std::all_of(AText.cbegin(), AText.cend(), [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; });
}

// The halving is in whole numbers: with spacing 20, a width of 1000 gives 510, while 999 halves to
// 499 and gives 0.
int ConvColumnWidth(int AWidth, int ASpacing) { return AWidth / 2 >= 500 ? 500 + ASpacing / 2 : 0; }

void ConnectConvWords(const TScreenContext& AContext, TDocumentView* ADoc, EConvLookUp ALookUp)
{
    // The handlers keep a reference to AContext, so the context must outlive the document.
    const auto speak = [&AContext, ADoc](const QPointF& at) { AContext.ClickSpeakWord(*ADoc, at); };
    ADoc->OnTextClick = [&AContext, ADoc, ALookUp](QObject*) {
        const QString word = ADoc->SelText();
        if (word.isEmpty() || word.size() > kMaxLookUp)
            return;
        if (ALookUp == EConvLookUp::BoldOnly && !ADoc->GetFontFormat(ADoc->SelFormatID()).Bold())
            return;
        AContext.SearchEDic(word, 0, true, true, true);
    };
    ADoc->OnMouseDown = [speak](TControl*, Qt::MouseButton button, TShiftState shift, float x, float y) {
        if (button == Qt::RightButton || shift.testFlag(TShiftFlag::Ctrl))
            speak(QPointF(x, y));
    };
    // A long press brings no point of its own, so the last pressed position is used.
    ADoc->OnLongPressed = [ADoc, speak](QObject*) { speak(ADoc->LastPressedPos()); };
}

Result<void> UnpackConvTable(const QString& AArchive, const QString& AFolder, const QString& ATableName)
{
    TZipFile zip;
    KY_TRY(zip.Open(AArchive));
    if (zip.FileCount() == 0)
        return Result<void>::Fail(TReadError::Inconsistent, 0, QStringLiteral("the archive is empty"));
    // Only the one table, under its own name: an entry may not replace another file of the
    // folder nor leave it.
    if (zip.Entry(0).Name != ATableName)
        return Result<void>::Fail(TReadError::Refused, 0,
            QStringLiteral("the archive holds \"%1\", not \"%2\"").arg(zip.Entry(0).Name, ATableName));
    if (zip.Entry(0).Size > kTableCap)
        return Result<void>::Fail(TReadError::Refused, 0,
            QStringLiteral("\"%1\" states %2 bytes, more than a table may have").arg(ATableName).arg(zip.Entry(0).Size));
    const QString target = AFolder + ATableName;
    // The stage lies in the target's own folder, so the final rename stays on one volume and the
    // old table remains in place until the new one has been checked.
    const QString stage = AFolder + DownloadName(ATableName);
    KY_TRY(zip.ExtractTo(0, stage));
    zip.Close();
    if (Result<void> checked = CheckDownloadedFile(stage, ATableName, EUnknownKind::Accept); !checked) {
        QFile::remove(stage);
        return checked.error();
    }
    std::error_code failed;
    // Unlike QFile::rename, this one replaces an existing target, so there is no moment without a
    // table.
    std::filesystem::rename(QFile::encodeName(stage).constData(), QFile::encodeName(target).constData(), failed);
    if (failed) {
        QFile::remove(stage);
        return Result<void>::Fail(TReadError::Io, 0, QString::fromStdString(failed.message()));
    }
    // Reached only with the new table in place. A leftover archive does no harm to the result, so
    // the removal is not checked.
    QFile::remove(AArchive);
    return {};
}

TConvDownload::TConvDownload(QObject* AOwner, const TScreenContext& AContext, const QString& AArchive, const QString& ATable, float AMegabytes)
    : QObject(AOwner)
    , FArchive(AArchive)
    , FTable(ATable)
    , FMegabytes(AMegabytes)
    , FContext(AContext)
{
}

TConvDownload::~TConvDownload()
{
    // Withdraws the go-ahead the thread was given in Start. The thread writes through a plain
    // pointer to FDownloadingFile, so the file is handed over to it instead of being closed here.
    // A worker that is unpacking runs on, and its result then finds no object.
    FKeepDownload = false;
    // The thread's end must not reach the page; the partial archive goes with it.
    if (FThread)
        FThread->Abandon(std::move(FDownloadingFile));
}

bool TConvDownload::CanStart() const
{
    // Refuses without a message while a download is under way: a second Start would replace the
    // file the thread is writing to.
    if (Running())
        return false;
    if (TKyDataObj* data = FContext.Data; data && !data->CheckAvailableSpaces(FMegabytes))
        return false;
    if (!IsInternetAvailable()) {
        FContext.MessageDialog(QStringLiteral("Bạn đang không kết nối internet!"), mtInformation, mbOK);
        return false;
    }
    return true;
}

bool TConvDownload::Start(TProgressBar* AProgress)
{
    // Held in a local until it is known to be open, so a failure leaves the members as they were.
    auto file = std::make_unique<TFileStream>(ConvDataPath(FContext, FArchive), EFileOpen::Create, EFileShare::Exclusive);
    if (!file->isOpen()) {
        FContext.MessageDialog(QStringLiteral("Không thể tạo file để download!"), mtError, mbOK);
        return false;
    }
    FDownloadingFile = std::move(file);
    TDownloadLimits limits;
    limits.MaxSize = kArchiveCap;
    FThread = new TDownloaderThread(GetServerUrl(FArchive), FDownloadingFile.get(), AProgress, FKeepDownload.Start(), limits);
    FThread->OnTerminate = [this](TDownloaderThread& thread) { FDownloadSuccess = thread.Outcome().ok(); Finished(thread); };
    return true;
}

void TConvDownload::Finished(TDownloaderThread& AThread)
{
    // Cleared first, so that freeing this object from a later callback does not abandon a thread
    // that has already ended.
    FThread = nullptr;
    // The thread already holds the body to the length it announced; a shorter one is cut.
    const bool whole = FDownloadSuccess && FDownloadingFile
        && (AThread.DataSize() < 0 || FDownloadingFile->size() == AThread.DataSize());
    // The file must be closed before it is removed or unpacked below; its size was taken above. A
    // negative DataSize means no length to compare with.
    FDownloadingFile.reset();
    FKeepDownload = false;
    if (!whole) {
        QFile::remove(ConvDataPath(FContext, FArchive));
        Unpacked(false);
        return;
    }
    if (OnBeforeUnpack)
        OnBeforeUnpack();
    FUnpacking = true;
    // The worker gets copies of the paths and a guarded pointer, never this object, which may be
    // freed meanwhile.
    QPointer<TConvDownload> self(this);
    const QString archive = ConvDataPath(FContext, FArchive);
    const QString folder = ConvDataPath(FContext, QString());
    const QString table = FTable;
    RunOffGuiThread([self, archive, folder, table] {
        const bool ok = UnpackConvTable(archive, folder, table).ok();
        // The guarded pointer is tested on the GUI thread, where the page is freed, so the object
        // cannot vanish between the test and the call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, ok] {
            if (self)
                self->Unpacked(ok);
        }, Qt::QueuedConnection);
    });
}

void TConvDownload::Unpacked(bool AOk)
{
    // Also reached without any unpacking after a failed fetch. The flag falls before OnDone, so
    // the handler may start another download.
    FUnpacking = false;
    if (!AOk)
        FContext.MessageDialog(DownloadError, mtError, mbOK);
    if (OnDone)
        OnDone(AOk);
}
