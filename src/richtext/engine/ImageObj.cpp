/*
 * Holds one picture of a document as a decoded image plus the head that describes it. TakeData and
 * TakeBitmap replace the image, drop the cached encoding and set the sizes in Info. A linked
 * picture gets its bytes from the editor and is written as a head alone. For any other, WriteTo
 * encodes the decoded image through Encoded, which keeps the result until the picture changes.
 */
#include "richtext/engine/ImageObj.h"

#include "imaging/OrvImage.h"

#include "foundation/ByteStream.h"
#include "imaging/DexFormat.h"
#include "richtext/engine/EditorInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {

constexpr std::uint16_t kMissingSize = 10;
// Pictures are always written lossless.
constexpr std::uint16_t kQuality = 100;
// Drawn in place of a picture that is missing or hidden.
const QColor kMissingColor(128, 0, 0);

// The span does not own the bytes, so the array must outlive its use; callers keep it in a local
// variable for that reason.
std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

QByteArray ReadWholeFile(const QString& path, bool& exists)
{
    QFile file(path);
    // A directory or a file that cannot be opened counts as not existing, while an empty file
    // exists and gives empty data.
    exists = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    return exists ? file.readAll() : QByteArray();
}

} // namespace

TImageObj::TImageObj(TEditorInfo* AInfo, const TObjectInfo& AStored)
    : TObjectItem(AInfo, AStored)
    , FImage(std::make_unique<TOrvImage>())
{
    // Brings a stored head into range: an unknown style becomes a picture, and a scale of 0 or
    // above 2 becomes 1. The image holder starts out empty.
    Info.oiStyle = IsPictureStyle(Info.oiStyle) ? Info.oiStyle : osPicture;
    if (Info.oiScale == 0 || Info.oiScale > 2)
        Info.oiScale = 1;
}

TImageObj::TImageObj(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec, std::span<const std::byte> AData)
    : TImageObj(AInfo, ARec)
{
    // The ID and style are set before ObjectGetData, because the host is handed this Info to find
    // the data.
    Info.oiID = AID;
    Info.oiStyle = osPicture;
    Info.oiAction = 0;
    if (Info.oiLink) {
        const QByteArray host = AInfo ? AInfo->ObjectGetData(Info) : QByteArray();
        TakeData(BytesOf(host));
    } else {
        TakeData(AData);
    }
    KeepNaturalSize();
}

TImageObj::~TImageObj() = default;

std::unique_ptr<TImageObj> TImageObj::CreateFromBitmap(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec,
    const QImage& ABitmap)
{
    TObjectInfo rec = ARec;
    // With the link cleared, the constructor does not ask the host for data; it sizes the object
    // as a missing picture until TakeBitmap replaces that.
    rec.oiLink = false;
    auto obj = std::unique_ptr<TImageObj>(new TImageObj(AInfo, AID, rec, {}));
    obj->TakeBitmap(ABitmap);
    obj->KeepNaturalSize();
    return obj;
}

std::unique_ptr<TImageObj> TImageObj::CreateFromFile(TEditorInfo* AInfo, const QString& Path, std::uint8_t AID,
    const TObjectInfo& ARec)
{
    bool exists = false;
    const QByteArray data = ReadWholeFile(Path, exists);
    TObjectInfo rec = ARec;
    rec.oiLink = false;
    if (exists)
        return std::make_unique<TImageObj>(AInfo, AID, rec, BytesOf(data));
    // This constructor skips TakeData, which would overwrite the sizes from ARec with the 10 x 10
    // of a missing picture.
    auto obj = std::unique_ptr<TImageObj>(new TImageObj(AInfo, rec));
    obj->Info.oiID = AID;
    obj->Info.oiStyle = osPicture;
    obj->Info.oiAction = 0;
    obj->KeepNaturalSize();
    return obj;
}

Result<std::unique_ptr<TObjectItem>> TImageObj::CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
    std::span<const std::byte> AData)
{
    auto obj = std::unique_ptr<TImageObj>(new TImageObj(AInfo, AStored));
    if (obj->Info.oiLink) {
        const QByteArray host = AInfo ? AInfo->ObjectGetData(obj->Info) : QByteArray();
        obj->TakeData(BytesOf(host));
    } else {
        obj->TakeData(AData);
    }
    // TakeData has just set oiSize to the length of the block it was given, which for a linked
    // picture is the host's data, so the stored value is put back.
    obj->Info.oiSize = AStored.oiSize;
    obj->KeepNaturalSize();
    return std::unique_ptr<TObjectItem>(std::move(obj));
}

std::unique_ptr<TObjectItem> TImageObj::CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const
{
    TObjectInfo rec = Info;
    rec.oiID = AID;
    rec.oiData = 0;
    auto obj = std::unique_ptr<TImageObj>(new TImageObj(AInfo, rec));
    // The image is set directly rather than through TakeBitmap, which would reset the sizes and
    // oiSize that rec carries over. The encoding is not copied, so the copy makes its own when
    // needed.
    obj->FImage->SetImage(FImage->Image());
    obj->FOldFormat = FOldFormat;
    obj->FOriginWidth = FOriginWidth;
    obj->FOriginHeight = FOriginHeight;
    return obj;
}

void TImageObj::TakeData(std::span<const std::byte> AData)
{
    // A picture that does not decode is drawn as the missing-picture box sized below.
    (void)FImage->SetImageData(AData);
    FOldFormat = FImage->IsOldFormat();
    PictureChanged();
    Info.oiSize = std::uint32_t(AData.size());
    if (FImage->Empty()) {
        Info.oiWidth = kMissingSize;
        Info.oiHeight = kMissingSize;
    } else {
        Info.oiWidth = StoredSize(FImage->Width());
        Info.oiHeight = StoredSize(FImage->Height());
    }
}

void TImageObj::TakeBitmap(const QImage& ABitmap)
{
    if (ABitmap.isNull())
        FImage->Clear();
    else
        FImage->SetImage(ABitmap);
    FOldFormat = false;
    PictureChanged();
    // A bitmap has no stored bytes yet; WriteTo fills in oiSize once the picture is encoded.
    Info.oiSize = 0;
    Info.oiWidth = FImage->Empty() ? kMissingSize : StoredSize(FImage->Width());
    Info.oiHeight = FImage->Empty() ? kMissingSize : StoredSize(FImage->Height());
}

void TImageObj::PictureChanged()
{
    // Must run whenever the image is replaced, or Encoded would go on returning the previous
    // picture's bytes.
    FEncoded.clear();
    FEncodedValid = false;
}

void TImageObj::ResetImageFromFile(const QString& FileName)
{
    bool exists = false;
    const QByteArray data = ReadWholeFile(FileName, exists);
    if (exists)
        TakeData(BytesOf(data));
    ShowContent = true;
    KeepNaturalSize();
}

void TImageObj::ResetImageFromBitmap(const QImage& Bm)
{
    if (!Bm.isNull())
        TakeBitmap(Bm);
    ShowContent = true;
    KeepNaturalSize();
}

void TImageObj::SetDarkMode(bool Value)
{
    TObjectItem::SetDarkMode(Value);
    if (Info.oiAutoDark)
        FImage->SetDarkMode(Value);
}

void TImageObj::DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint)
{
    TObjectItem::DrawObject(ACanvas, X, Y, IsPrint);
    // Y is the bottom edge for a picture in the text line and the top edge for a floated one. The
    // shift comes before scaling: Y 100, height 40 and scale 1.5 put the top at 90.
    if (!Info.oiFloated)
        Y -= Height();
    const float s = Scale();
    const QRectF rect(X * s, Y * s, DataWidth() * s, DataHeight() * s);
    if (!ShowContent || FImage->Empty()) {
        ACanvas.fillRect(rect, kMissingColor);
        return;
    }
    FImage->Draw(ACanvas, rect, EditorInfo ? EditorInfo->ObjectOpacity() : 1.0f);
}

const QByteArray& TImageObj::Encoded() const
{
    // A separate flag marks the cache as filled because an empty result is valid too: no picture,
    // or a writer that failed, is not tried again on each call.
    if (!FEncodedValid) {
        FEncoded.clear();
        if (!FImage->Empty()) {
            const TDexEncoded blocks = EncodeDex(FImage->Image(), {}, kQuality);
            TByteWriter w;
            WriteDex(w, blocks, nullptr);
            FEncoded = w.ok() ? w.take() : QByteArray();
        }
        FEncodedValid = true;
    }
    return FEncoded;
}

std::uint32_t TImageObj::GetDataSize() const
{
    return Info.oiLink ? std::uint32_t(TObjectInfo::Size) : std::uint32_t(TObjectInfo::Size) + Info.oiSize;
}

void TImageObj::WriteTo(TByteWriter& w)
{
    if (Info.oiLink) {
        TObjectInfo head = Info;
        // Only the written copy says 0, as no data follows the head; Info keeps its own value.
        head.oiSize = 0;
        head.Write(w);
        return;
    }
    const QByteArray& data = Encoded();
    // Stored in Info as well as in the head, so GetDataSize afterwards matches the record just
    // written.
    Info.oiSize = std::uint32_t(data.size());
    TObjectInfo head = Info;
    if (!FImage->Empty()) {
        head.oiWidth = StoredSize(FImage->Width());
        head.oiHeight = StoredSize(FImage->Height());
    }
    head.oiBelowHeight = 0;
    head.Write(w);
    w.bytes(data);
}
