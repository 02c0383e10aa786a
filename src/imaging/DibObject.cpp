/*
 * Holds one picture and moves it between image files, the DEX format and a QPainter, along with
 * optional frame records, an optional plane of alpha bytes and optional tiles for large pictures.
 * Loading and assigning start from an emptied object and end in one shared step that stores the
 * pixels in a single format and records their size. A DEX picture can stay encoded after loading;
 * the methods that need its pixels first trigger decoding, even const ones, so a const call may
 * change the stored image, size and plane. The plane has to be rebuilt after the pixels change,
 * which is why the editing methods finish with that step.
 */
#include "imaging/DibObject.h"

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/DexFormat.h"
#include "imaging/LargeImage.h"
#include "platform/Rounding.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// SetOwnedImage and the pointer form of AssignBitmap convert to this format, so the painting and
// encoding code meets one pixel layout.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// A side of zero or less gives a null image, which callers test before painting. The fill is
// needed because QImage leaves new pixels uninitialised.
QImage TransparentBitmap(int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    QImage bm(w, h, kFormat);
    bm.fill(Qt::transparent);
    return bm;
}

bool IsDexName(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix();
    return suffix.compare(u"dex", Qt::CaseInsensitive) == 0 || suffix.compare(u"tni", Qt::CaseInsensitive) == 0;
}

// Paints with the framework canvas's smooth bitmap drawing and an opacity, leaving the painter's
// own settings as they were.
class TDrawScope {
public:
    // The opacity is clamped to 0..1 and replaces the painter's current opacity instead of
    // multiplying it. The matching restore is in the destructor, so it also runs on an early
    // return.
    TDrawScope(QPainter& p, float opacity) : FPainter(p)
    {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setOpacity(std::clamp(double(opacity), 0.0, 1.0));
    }
    ~TDrawScope() { FPainter.restore(); }
    TDrawScope(const TDrawScope&) = delete;
    TDrawScope& operator=(const TDrawScope&) = delete;

private:
    QPainter& FPainter;
};

} // namespace

TDibObject::TDibObject(bool UseAlphaBuffer) : FAlphaBufferNeeded(UseAlphaBuffer) { }

TDibObject::~TDibObject() { Clear(); }

std::unique_ptr<TDibObject> TDibObject::CreateFromFile(const QString& AFilename, bool UseAlphaBuffer)
{
    auto dib = std::make_unique<TDibObject>(UseAlphaBuffer);
    // The object is the answer whatever the file held: one that does not read is empty.
    if (IsDexName(AFilename))
        (void)dib->LoadFromDEXFile(AFilename);
    else
        (void)dib->LoadFromFile(AFilename);
    return dib;
}

// The image is deleted only when owned; a borrowed one is just forgotten. Ownership then returns
// to true, the state expected by the next SetOwnedImage. FOldFormat is not reset here, so the DEX
// loaders do that themselves.
void TDibObject::Clear()
{
    FDeferred.reset();
    FFrames.reset();
    if (FOwnImage)
        delete FImage;
    FImage = nullptr;
    FOwnImage = true;
    FAlphaBuffer.clear();
    FLargeImage.reset();
    FUsingLargeImage = false;
    FWidth = 0;
    FHeight = 0;
}

// Turns the pending encoded data into FImage, and must run only while FDeferred is set, since it
// is dereferenced unchecked. It is const because readers such as AlphaAt and Draw reach it through
// decodeDeferred.
void TDibObject::decodeNow() const
{
    // Moving the pointer out leaves FDeferred empty before decoding starts, so the data is decoded
    // once, while this local reference keeps it alive until the end.
    const std::shared_ptr<const TDexDeferred> deferred = std::move(FDeferred);
    TDexDecoded decoded = DecodeDeferred(*deferred, FAlphaBufferNeeded);
    if (FOwnImage)
        delete FImage;
    FImage = decoded.Image.isNull() ? nullptr : new QImage(std::move(decoded.Image));
    FOwnImage = true;
    // The size announced by the loader gives way to that of the decoded picture. If decoding
    // yields nothing, both sides become 0.
    FWidth = FImage ? FImage->width() : 0;
    FHeight = FImage ? FImage->height() : 0;
    FAlphaBuffer = FAlphaBufferNeeded && FImage ? std::move(decoded.Plane) : QByteArray();
}

// Takes the image by value, so a caller may pass a copy that shares pixels with the current
// FImage: the old object can be deleted while the new one keeps the data. A null image is still
// stored, as a non-null FImage of size 0 x 0. The plane is left alone, so callers set or rebuild
// it next.
void TDibObject::SetOwnedImage(QImage image)
{
    if (!image.isNull() && image.format() != kFormat)
        image.convertTo(kFormat);
    if (FOwnImage)
        delete FImage;
    FImage = new QImage(std::move(image));
    FOwnImage = true;
    FWidth = FImage->width();
    FHeight = FImage->height();
}

// The plane follows the picture only in objects that keep one; others build it while writing.
void TDibObject::RebuildPlane()
{
    if (FAlphaBufferNeeded)
        CreateAlphaBuffer();
    else
        FAlphaBuffer.clear();
}

// Gives a blank picture of the new size; the old pixels are not kept. Pending encoded data is
// dropped undecoded, because its pixels would be overwritten anyway.
void TDibObject::SetSize(int AWidth, int AHeight)
{
    FDeferred.reset();
    QImage bm = TransparentBitmap(AWidth, AHeight);
    // An existing QImage object is assigned in place, so FImage and its ownership stay the same. A
    // borrowed bitmap is therefore resized for its owner too, unlike in ResizeTo and ScaleTo,
    // which switch to a new owned image.
    if (FImage) {
        *FImage = std::move(bm);
        FWidth = FImage->width();
        FHeight = FImage->height();
    } else {
        SetOwnedImage(std::move(bm));
    }
    RebuildPlane();
}

// Changes the canvas and keeps the picture at its old scale in the top left corner. A larger
// canvas gains transparent space and a smaller one cuts the picture off.
void TDibObject::ResizeTo(int AWidth, int AHeight)
{
    decodeDeferred();
    if (!FImage) {
        SetSize(AWidth, AHeight);
        return;
    }
    QImage bm = TransparentBitmap(AWidth, AHeight);
    if (!bm.isNull() && !FImage->isNull()) {
        // The old picture unscaled, without its last column and row, as the source and target
        // rectangles (0, 0, width - 1, height - 1) give.
        const QRectF r(0, 0, FImage->width() - 1, FImage->height() - 1);
        QPainter p(&bm);
        p.drawImage(r, *FImage, r);
    }
    SetOwnedImage(std::move(bm));
    RebuildPlane();
}

// Stretches the whole picture to the new size without keeping its aspect. The frame records are
// not touched; Rescale is the method that scales both.
void TDibObject::ScaleTo(int AWidth, int AHeight)
{
    decodeDeferred();
    if (!FImage) {
        SetSize(AWidth, AHeight);
        return;
    }
    QImage bm = TransparentBitmap(AWidth, AHeight);
    if (!bm.isNull() && !FImage->isNull()) {
        QPainter p(&bm);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(0, 0, AWidth, AHeight), *FImage, QRectF(0, 0, FImage->width(), FImage->height()));
    }
    SetOwnedImage(std::move(bm));
    RebuildPlane();
}

void TDibObject::Rescale(float AScale)
{
    // The products are taken from the current size before ScaleTo replaces it. A picture 40 wide
    // and 30 high at 1.5 becomes 60 by 45.
    ScaleTo(RoundHalfEven(double(FWidth) * double(AScale)), RoundHalfEven(double(FHeight) * double(AScale)));
    if (FFrames)
        FFrames->Scale(AScale);
}

// With AOwnBitmap the bitmap must come from new, since this object will delete it. Without it the
// caller keeps ownership and must keep the bitmap alive while it is in use here.
void TDibObject::AssignBitmap(QImage* bm, bool AOwnBitmap)
{
    Clear();
    if (!bm)
        return;
    // The conversion happens in the caller's own QImage, so a borrowed bitmap can change format.
    if (!bm->isNull() && bm->format() != kFormat)
        bm->convertTo(kFormat);
    FImage = bm;
    FOwnImage = AOwnBitmap;
    FWidth = bm->width();
    FHeight = bm->height();
    RebuildPlane();
}

void TDibObject::AssignBitmap(const QImage& bm)
{
    Clear();
    SetOwnedImage(bm);
    RebuildPlane();
}

// The object is cleared before decoding, so data that does not decode returns false and leaves no
// earlier picture behind.
bool TDibObject::AssignDib(std::span<const std::byte> data)
{
    Clear();
    const QImage bm = DecodeBitmap(data);
    if (bm.isNull())
        return false;
    SetOwnedImage(bm);
    RebuildPlane();
    return true;
}

void TDibObject::CopyFrom(const TDibObject& Src)
{
    // Without this test, copying an object onto itself would clear the source before it was read.
    if (&Src == this)
        return;
    Clear();
    if (Src.IsEmpty())
        return;
    if (Src.FDeferred) {
        // The copy shares the encoded pixels and decodes them when it needs them.
        FDeferred = Src.FDeferred;
        // The size is copied too, so it can be asked for before the copy decodes. The plane is
        // left for decodeNow, which follows this object's own FAlphaBufferNeeded.
        FWidth = Src.FWidth;
        FHeight = Src.FHeight;
    } else {
        // The copy owns its image even when the source only borrows one.
        SetOwnedImage(*Src.FImage);
        RebuildPlane();
    }
    if (Src.FrameCount() > 0)
        FFrames = std::make_unique<TDexFrameList>(*Src.FFrames);
}

// Joins the readable files into one horizontal strip of equal cells, as wide as the widest picture
// and as high as the highest. Pictures of 30 x 40 and 50 x 20 give a 100 x 40 sheet, with the
// second drawn at x = 50. An empty list leaves the object as it was, but a list with no readable
// picture leaves it cleared. No frame records are made; CreateFrames can add them.
void TDibObject::MakeFramesFromFiles(const QStringList& Files)
{
    if (Files.isEmpty())
        return;
    Clear();
    std::vector<QImage> pictures;
    int wm = 0;
    int hm = 0;
    for (const QString& name : Files) {
        // Skipped files take no cell, so a cell's index counts the pictures read and can differ
        // from the index in Files.
        if (!QFileInfo::exists(name))
            continue;
        QImage bm(name);
        if (bm.isNull())
            continue;
        wm = std::max(wm, bm.width());
        hm = std::max(hm, bm.height());
        pictures.push_back(std::move(bm));
    }
    if (pictures.empty() || wm <= 0 || hm <= 0)
        return;
    // The product is formed in 64 bits and capped before it is narrowed to int, so many wide
    // pictures cannot wrap it to a small or negative width.
    QImage sheet = TransparentBitmap(int(std::min<qint64>(qint64(wm) * qint64(pictures.size()), 1 << 30)), hm);
    if (sheet.isNull())
        return;
    {
        QPainter p(&sheet);
        for (std::size_t i = 0; i < pictures.size(); ++i)
            p.drawImage(QPoint(int(i) * wm, 0), pictures[i]);
    }
    SetOwnedImage(std::move(sheet));
    RebuildPlane();
}

void TDibObject::CreateAlphaBuffer()
{
    decodeDeferred();
    FAlphaBuffer.clear();
    if (FImage)
        FAlphaBuffer = AlphaPlaneOf(*FImage);
}

// Outside the picture the answer is 0. Inside it, 255 is returned when there is no plane or the
// plane is too short.
std::uint8_t TDibObject::AlphaAt(int x, int y) const
{
    decodeDeferred();
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return 0;
    // The plane holds one byte per pixel, row after row without padding: at width 10, the point
    // (3, 2) is byte 23.
    const std::size_t at = std::size_t(y) * std::size_t(FWidth) + std::size_t(x);
    if (FAlphaBuffer.isEmpty() || at >= std::size_t(FAlphaBuffer.size()))
        return 255;
    return std::uint8_t(FAlphaBuffer[qsizetype(at)]);
}

// The size is known only after a full encode, so this costs about as much as saving. The result
// fits a later SaveDexToBuffer only for the same Quality and an unchanged picture and frame list.
std::uint32_t TDibObject::GetDEXSize(std::uint16_t Quality) const
{
    decodeDeferred();
    if (IsEmpty())
        return 0;
    return DexDataSize(EncodeDex(*FImage, FAlphaBuffer, Quality), FFrames.get());
}

QByteArray TDibObject::SaveDexToBytes(std::uint16_t Quality) const
{
    decodeDeferred();
    if (IsEmpty())
        return {};
    TByteWriter w;
    if (!WriteDex(w, EncodeDex(*FImage, FAlphaBuffer, Quality), FFrames.get()))
        return {};
    return w.take();
}

std::uint32_t TDibObject::SaveDexToBuffer(std::span<std::byte> buf, std::uint16_t Quality) const
{
    decodeDeferred();
    if (IsEmpty())
        return 0;
    const TDexEncoded blocks = EncodeDex(*FImage, FAlphaBuffer, Quality);
    const std::uint32_t total = DexDataSize(blocks, FFrames.get());
    // The caller sized buf with GetDEXSize; a shorter block is refused rather than overrun.
    if (total == 0 || buf.size() < total)
        return 0;
    // The writer sees exactly the computed number of bytes, so the rest of a larger buffer stays
    // untouched.
    TByteWriter w(buf.first(total));
    return WriteDex(w, blocks, FFrames.get());
}

std::uint32_t TDibObject::SaveDibExToStream(QIODevice& f, std::uint16_t Quality) const
{
    // The whole picture is encoded in memory first, so a failed encode writes nothing to the
    // stream.
    const QByteArray data = SaveDexToBytes(Quality);
    if (data.isEmpty() || !WriteExact(f, data.constData(), data.size()))
        return 0;
    return std::uint32_t(data.size());
}

bool TDibObject::SaveToDexFile(const QString& AName, std::uint16_t Quality) const
{
    const QByteArray data = SaveDexToBytes(Quality);
    if (data.isEmpty())
        return false;
    return SaveWholeFile(AName, data).ok();
}

// Shared last step of the DEX loaders, which clear the object beforehand; a null image then leaves
// it without a picture. The plane is taken from the decoded data instead of being rebuilt from the
// image.
void TDibObject::LoadDecoded(TDexDecoded&& decoded)
{
    FDeferred.reset();
    if (!decoded.Image.isNull())
        SetOwnedImage(std::move(decoded.Image));
    FAlphaBuffer = FAlphaBufferNeeded ? std::move(decoded.Plane) : QByteArray();
    FFrames = std::move(decoded.Frames);
    FOldFormat = decoded.OldFormat;
}

// The object is cleared before reading, so a failed read leaves it empty and passes the error on.
Result<void> TDibObject::LoadFromStream(QIODevice& f)
{
    Clear();
    FOldFormat = false;
    LoadDecoded(KY_TRY(ReadDex(f, FAlphaBufferNeeded)));
    return {};
}

// Reads a picture but may leave its pixels encoded until they are needed. When the reader hands
// back decoded data instead, this ends just as LoadFromStream does.
Result<void> TDibObject::LoadFromStreamDeferred(QIODevice& f)
{
    Clear();
    FOldFormat = false;
    TDexRead r = KY_TRY(ReadDexDeferred(f, FAlphaBufferNeeded));
    if (!r.Deferred) {
        LoadDecoded(std::move(r.Decoded));
        return {};
    }
    // Frames and size are taken out first, because r.Deferred is given away below. They are then
    // usable before any decoding, and decodeNow leaves the frames alone.
    FFrames = std::move(r.Deferred->Frames);
    FWidth = r.Deferred->Size.width();
    FHeight = r.Deferred->Size.height();
    FDeferred = std::move(r.Deferred);
    return {};
}

Result<void> TDibObject::LoadFromBuffer(std::span<const std::byte>& buf)
{
    Clear();
    FOldFormat = false;
    std::size_t consumed = 0;
    LoadDecoded(KY_TRY(ReadDex(buf, FAlphaBufferNeeded, consumed)));
    // The span moves past the bytes used only after a successful read, so pictures stored one
    // after another can be loaded in turn. After a failure it still points at the start of the
    // data.
    buf = buf.subspan(consumed);
    return {};
}

// An error is returned only when the file cannot be opened, and the object then keeps its earlier
// picture. Success does not mean a picture was read, so callers have to test IsEmpty.
Result<void> TDibObject::LoadFromDEXFile(const QString& AName)
{
    QFile file(AName);
    if (!file.open(QIODevice::ReadOnly))
        return Result<void>::Fail(TReadError::Io, 0, QStringLiteral("%1: %2").arg(AName, file.errorString()));
    // Whatever the file held it was read: one that is no DEX picture leaves the object empty.
    (void)LoadFromStream(file);
    return {};
}

Result<void> TDibObject::LoadFromFile(const QString& AName)
{
    Clear();
    QString name = AName;
    // Lets paths with backslashes open on systems whose separator is a slash. Error texts still
    // show the name as it was given.
    name.replace(u'\\', u'/');
    QImage bm = DecodeImageFile(name);
    if (bm.isNull())
        return Result<void>::Fail(TReadError::BadMagic, 0, QStringLiteral("%1: no picture the codecs read").arg(AName));
    SetOwnedImage(std::move(bm));
    RebuildPlane();
    if (IsEmpty())
        return Result<void>::Fail(TReadError::BadHeader, 0, QStringLiteral("%1: a picture without pixels").arg(AName));
    return {};
}

// The file name's suffix picks the format: DEX names go to the DEX writer at quality 100, others
// to the image writer.
bool TDibObject::SaveToFile(const QString& AName) const
{
    decodeDeferred();
    if (IsDexName(AName))
        return SaveToDexFile(AName, 100);
    if (IsEmpty())
        return false;
    TSaveFile file(AName);
    if (!file.Open())
        return false;
    QImageWriter writer(&file, QFileInfo(AName).suffix().toLower().toLatin1());
    // Commit is reached only when the writer succeeded, so a partly encoded picture is not
    // committed.
    return writer.write(*FImage) && file.Commit();
}

void TDibObject::SetFrameDimension(int AWidth, int AHeight)
{
    if (!FFrames)
        FFrames = std::make_unique<TDexFrameList>();
    FFrames->FWidth = AWidth;
    FFrames->FHeight = AHeight;
}

void TDibObject::AddFrameInfo(QPoint APos, QPoint AOfs, QSize ASize, QSize AOSize, const QString& AName)
{
    if (!FFrames)
        FFrames = std::make_unique<TDexFrameList>();
    FFrames->AddFrameInfo(APos, AOfs, ASize, AOSize, AName);
}

// A null source removes the frame list. Passing this object's own list changes nothing, which
// avoids assigning a list to itself.
void TDibObject::AssignFrameInfo(const TDexFrameList* Source)
{
    if (!Source) {
        FFrames.reset();
        return;
    }
    if (Source == FFrames.get())
        return;
    if (!FFrames)
        FFrames = std::make_unique<TDexFrameList>();
    FFrames->Assign(*Source);
}

// A null ADib leaves the frames as they are, whereas an ADib without a frame list removes them.
void TDibObject::AssignFramesInfoFromDib(const TDibObject* ADib)
{
    if (ADib)
        AssignFrameInfo(ADib->FFrames.get());
}

// Cuts the picture into equal frames in a row or a column, replacing earlier records. It needs
// only the size, so it works before the pixels are decoded. A count below 1 leaves an empty list.
void TDibObject::CreateFrames(int ANumFrames, bool InHorizontal)
{
    if (!FFrames)
        FFrames = std::make_unique<TDexFrameList>();
    FFrames->Clear();
    if (ANumFrames < 1)
        return;
    // Integer division leaves any remainder outside the frames: a width of 100 in 3 frames gives
    // 33 each, and the last column belongs to none.
    const int w = InHorizontal ? FWidth / ANumFrames : FWidth;
    const int h = InHorizontal ? FHeight : FHeight / ANumFrames;
    for (int i = 0; i < ANumFrames; ++i) {
        const QPoint pos = InHorizontal ? QPoint(w * i, 0) : QPoint(0, h * i);
        FFrames->AddFrameInfo(pos, QPoint(0, 0), QSize(w, h), QSize(w, h), QStringLiteral("frame_%1").arg(i));
    }
    FFrames->FWidth = w;
    FFrames->FHeight = h;
}

TDexFrameItem* TDibObject::GetFrameInfo(int Index) const { return FFrames ? FFrames->Frames(Index) : nullptr; }

// Returns null for an unknown frame. Otherwise the frame's rectangle is painted at its Offset on a
// transparent canvas of the common frame size, so a trimmed frame keeps its place.
std::unique_ptr<TDibObject> TDibObject::CloneFrame(int index) const
{
    decodeDeferred();
    const TDexFrameItem* frame = GetFrameInfo(index);
    if (!frame)
        return nullptr;
    auto clone = std::make_unique<TDibObject>(FAlphaBufferNeeded);
    clone->SetSize(FrameWidth(), FrameHeight());
    if (clone->FImage && !clone->FImage->isNull() && !IsEmpty()) {
        QPainter p(clone->FImage);
        p.drawImage(frame->Offset, *FImage, QRect(frame->Position, frame->Size));
    }
    // SetSize built the plane from the blank canvas, so it has to be made again from the painted
    // pixels.
    clone->RebuildPlane();
    return clone;
}

// Maps a point in a displayed frame to a point in the stored picture and returns false when it
// lies outside, leaving DesPt unchanged. A negative AFrame means the whole picture; otherwise
// frame records are used if there are some, and failing that the picture is treated as a strip of
// AMaxFrame equal cells. A negative dx or dy mirrors that axis.
bool TDibObject::PosInFrame(
    QPoint SourcePt, int AFrame, int AMaxFrame, bool AVertical, int dx, int dy, QPoint& DesPt) const
{
    int x = SourcePt.x();
    int y = SourcePt.y();
    if (AFrame < 0) {
        if (x < 0 || x >= FWidth || y < 0 || y >= FHeight)
            return false;
        DesPt = QPoint(dx < 0 ? FWidth - x : x, dy < 0 ? FHeight - y : y);
        return true;
    }
    if (FrameCount() > 0) {
        const TDexFrameItem* f = GetFrameInfo(AFrame);
        if (!f)
            return false;
        // In 64 bits: a frame's fields are whatever its file holds.
        std::int64_t fx = std::int64_t(x) - (dx <= 0 ? f->flipOffset.x() : f->Offset.x());
        std::int64_t fy = std::int64_t(y) - (dy <= 0 ? f->flipOffset.y() : f->Offset.y());
        const std::int64_t w = f->Size.width();
        const std::int64_t h = f->Size.height();
        // The frame's last column and row count as outside.
        if (fx < 0 || fx >= w - 1 || fy < 0 || fy >= h - 1)
            return false;
        if (dx < 0)
            fx = w - fx;
        if (dy < 0)
            fy = h - fy;
        // From frame to sheet coordinates: with dx = 1, Offset.x 4 and Position.x 100, a source x
        // of 10 becomes 6 and then 106.
        fx += f->Position.x();
        fy += f->Position.y();
        constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (fx < lo || fx > hi || fy < lo || fy > hi)
            return false;
        DesPt = QPoint(int(fx), int(fy));
        return true;
    }
    if (AMaxFrame < 1)
        return false;
    const int cellW = AVertical ? FWidth : FWidth / AMaxFrame;
    const int cellH = AVertical ? FHeight / AMaxFrame : FHeight;
    if (x < 0 || x >= cellW || y < 0 || y >= cellH)
        return false;
    if (dx < 0)
        x = cellW - x;
    if (dy < 0)
        y = cellH - y;
    // Only the coordinate along the strip moves by whole cells: in a vertical strip with cells 32
    // high, y = 5 in frame 2 becomes 69. Neither term can be negative here, so checking the upper
    // limit is enough.
    const std::int64_t along = (AVertical ? std::int64_t(y) + std::int64_t(cellH) * AFrame
                                          : std::int64_t(x) + std::int64_t(cellW) * AFrame);
    if (along > std::numeric_limits<int>::max())
        return false;
    DesPt = AVertical ? QPoint(x, int(along)) : QPoint(int(along), y);
    return true;
}

// Builds the tiles once. A later call keeps them, whatever its MaxSize, until Clear drops them.
void TDibObject::RequireForLargeImage(int MaxSize)
{
    if (FLargeImage)
        return;
    FLargeImage = std::make_unique<TLargeImage>(MaxSize);
    FLargeImage->SplitFromDib(*this);
    FUsingLargeImage = true;
}

void TDibObject::AddBitmapForLargeImage(const QImage& bm, const QRect& Rt)
{
    if (!FLargeImage)
        FLargeImage = std::make_unique<TLargeImage>(0);
    FLargeImage->AddBitmap(bm, Rt);
    // The object's size follows the tiles, so it is reported even though no FImage was set here.
    FWidth = FLargeImage->Width();
    FHeight = FLargeImage->Height();
    FUsingLargeImage = true;
}

// Only the tiles go. The TLargeImage and FUsingLargeImage stay, so DrawLargeImage still takes the
// tile path.
void TDibObject::ClearSubLargeImage()
{
    if (FLargeImage)
        FLargeImage->ClearTiles();
}

// Returns a scaled copy and leaves this picture's size alone, unlike ScaleTo. The last column and
// row are left out of both source and target, and frame records are not carried over.
std::unique_ptr<TDibObject> TDibObject::CreateScale(int w, int h) const
{
    decodeDeferred();
    auto scaled = std::make_unique<TDibObject>(FAlphaBufferNeeded);
    scaled->SetSize(w, h);
    if (scaled->FImage && !scaled->FImage->isNull() && !IsEmpty()) {
        QPainter p(scaled->FImage);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(0, 0, w - 1, h - 1), *FImage, QRectF(0, 0, FImage->width() - 1, FImage->height() - 1));
    }
    scaled->RebuildPlane();
    return scaled;
}

QImage TDibObject::CreateThumbnail(int AWidth, int AHeight) const
{
    decodeDeferred();
    QImage thumb = TransparentBitmap(AWidth, AHeight);
    if (thumb.isNull() || IsEmpty())
        return thumb;
    // The framework's fit: scaled up or down until it just fits, aspect kept, centred.
    const double ratio = std::max(double(FImage->width()) / AWidth, double(FImage->height()) / AHeight);
    const double w = FImage->width() / ratio;
    const double h = FImage->height() / ratio;
    QPainter p(&thumb);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF((AWidth - w) / 2, (AHeight - h) / 2, w, h), *FImage);
    return thumb;
}

void TDibObject::Draw(QPainter& ACanvas, QPointF pt, float AScale, float AOpacity) const
{
    decodeDeferred();
    // AScale divides the size, so 2 draws at half size. Writing the test as a negated comparison
    // also turns away NaN.
    if (IsEmpty() || !(AScale > 0))
        return;
    TDrawScope scope(ACanvas, AOpacity);
    ACanvas.drawImage(QRectF(pt, QSizeF(FImage->width() / AScale, FImage->height() / AScale)), *FImage);
}

// Draws the whole picture when there is no such frame. The frame's offset is divided by AScale
// like its size, while pt is used as given.
void TDibObject::DrawFrame(QPainter& ACanvas, QPointF pt, int FrameIdx, float AScale, float AOpacity) const
{
    decodeDeferred();
    const TDexFrameItem* f = FrameCount() > 0 ? GetFrameInfo(FrameIdx) : nullptr;
    if (!f) {
        Draw(ACanvas, pt, AScale, AOpacity);
        return;
    }
    if (IsEmpty() || !(AScale > 0))
        return;
    TDrawScope scope(ACanvas, AOpacity);
    const QRectF target(pt.x() + f->Offset.x() / AScale, pt.y() + f->Offset.y() / AScale,
        f->Size.width() / AScale, f->Size.height() / AScale);
    ACanvas.drawImage(target, *FImage, QRectF(f->Position, f->Size));
}

// SRt is the part of the picture to show and DRt the place on the canvas. Once tiles are in use
// the plain image is not consulted, even if the tiles have been cleared.
void TDibObject::DrawLargeImage(QPainter& Canvas, const QRectF& SRt, const QRectF& DRt, float AOpacity) const
{
    decodeDeferred();
    if (FUsingLargeImage) {
        if (FLargeImage)
            FLargeImage->Draw(Canvas, SRt, DRt, AOpacity);
        return;
    }
    if (IsEmpty())
        return;
    TDrawScope scope(Canvas, AOpacity);
    Canvas.drawImage(DRt, *FImage, SRt);
}

// Stretches the picture over Rt in nine parts: corners keep their size, edges stretch along one
// axis and the centre along both. The cap insets are in picture pixels and are divided by AScale
// on the canvas.
void TDibObject::Draw9Patches(QPainter& Canvas, const QRectF& Rt, float AScale, float AOpacity) const
{
    decodeDeferred();
    if (IsEmpty() || !(AScale > 0))
        return;
    const double W = FImage->width();
    const double H = FImage->height();
    const double L = FCapInsets.left();
    const double T = FCapInsets.top();
    const double R = FCapInsets.right();
    const double B = FCapInsets.bottom();
    const double s = AScale;
    // The centre is computed with L + R - 1 and T + B - 1, so it overlaps its neighbours by up
    // to a pixel and hides the seams.
    const double cw = Rt.width() - RoundHalfEven((L + R - 1) / s);
    const double ch = Rt.height() - RoundHalfEven((T + B - 1) / s);
    const double xs[3] = { Rt.left(), Rt.left() + L / s, Rt.right() - R / s };
    const double ws[3] = { L / s, cw, R / s };
    const double ys[3] = { Rt.top(), Rt.top() + T / s, Rt.bottom() - B / s };
    const double hs[3] = { T / s, ch, B / s };
    const double sx[3] = { 0, L, W - R };
    const double sw[3] = { L, W - L - R, R };
    const double sy[3] = { 0, T, H - B };
    const double sh[3] = { T, H - T - B, B };
    TDrawScope scope(Canvas, AOpacity);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips parts whose inset is zero, and the middle ones when the target is too small to
            // leave room between the caps.
            if (ws[col] <= 0 || hs[row] <= 0)
                continue;
            Canvas.drawImage(QRectF(xs[col], ys[row], ws[col], hs[row]), *FImage,
                QRectF(sx[col], sy[row], sw[col], sh[row]));
        }
    }
}
