/*
 * Holds one image object in FDib and loads, saves, edits and draws its picture. The loaders drop
 * the old object, build a new one and hand it to Install, which takes ownership and calls Changed;
 * that refreshes FFrameCount before OnChanged runs. FScale is the number of stored pixels per
 * logical unit: Width, Height, GetAlphaValue and the frame drawing convert by it, while Add and
 * Reduce work in stored pixels. FDib may be null, so the methods test for that or for Empty()
 * before they use the picture.
 */
#include "imaging/DEXBitmap.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "imaging/DexFrameList.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/PaintScope.h"
#include "platform/Rounding.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <span>
#include <utility>

TDEXBitmap::TDEXBitmap() = default;

TDEXBitmap::~TDEXBitmap() = default;

// A null Source leaves this bitmap as it is, whereas a null passed to AssignDib empties it. Only
// the image object is copied; FScale and OnChanged stay untouched.
void TDEXBitmap::Assign(const TDEXBitmap* Source)
{
    if (!Source || Source == this)
        return;
    AssignDib(Source->DEX());
}

Result<void> TDEXBitmap::ReadData(QIODevice& Stream) { return LoadFromStream(Stream); }

bool TDEXBitmap::WriteData(QIODevice& Stream) const { return SaveToStream(Stream); }

void TDEXBitmap::Changed()
{
    // Recounted before the callback, so a listener sees the count of the new object. This also
    // overwrites a number set through SetFrameCount.
    FFrameCount = FDib ? FDib->FrameCount() : 0;
    if (OnChanged)
        OnChanged(this);
}

Result<void> TDEXBitmap::Install(std::unique_ptr<TDibObject> dib, TError why)
{
    // A reader that failed leaves an empty object behind; the bitmap then holds nothing rather
    // than half an image, and its users still hear that the old one is gone.
    if (dib && dib->IsEmpty())
        dib.reset();
    // Noted before the move, which leaves dib null.
    const bool loaded = dib != nullptr;
    FDib = std::move(dib);
    Changed();
    if (!loaded)
        return why;
    return {};
}

Result<void> TDEXBitmap::LoadFromStream(QIODevice& Stream)
{
    // The old picture goes before the read, so a failed load leaves the bitmap empty. From here
    // each way out must pass through Install, or listeners would not hear of the loss.
    FDib.reset();
    auto dib = std::make_unique<TDibObject>();
    Result<void> read = dib->LoadFromStream(Stream);
    if (!read)
        return Install(nullptr, read.error());
    return Install(std::move(dib), TError { TReadError::Inconsistent, 0, QStringLiteral("the data holds no picture") });
}

// An empty bitmap writes nothing and still counts as success, so SaveToFile then commits a file
// without content.
bool TDEXBitmap::SaveToStream(QIODevice& Stream) const
{
    if (Empty())
        return true;
    return FDib->SaveDibExToStream(Stream, 100) > 0;
}

Result<void> TDEXBitmap::LoadFromFile(const QString& Filename)
{
    FDib.reset();
    QFile file(Filename);
    if (!file.open(QIODevice::ReadOnly))
        return Install(nullptr, TError { TReadError::Io, 0, QStringLiteral("cannot open %1: %2").arg(Filename, file.errorString()) });
    return LoadFromStream(file);
}

bool TDEXBitmap::SaveToFile(const QString& Filename) const
{
    TSaveFile file(Filename);
    // The chain stops at the first failure, so Commit is reached only after the whole picture was
    // written.
    return file.Open() && SaveToStream(file) && file.Commit();
}

Result<void> TDEXBitmap::LoadFromAnyFile(const QString& Filename)
{
    FDib.reset();
    return Install(TDibObject::CreateFromFile(Filename),
        TError { TReadError::BadMagic, 0, QStringLiteral("%1 holds no picture that decodes").arg(Filename) });
}

Result<void> TDEXBitmap::LoadFromLib(const QString& ALib, int ID)
{
    FDib.reset();
    // The pack lives until this method returns, and LoadFromResource has taken the image out by
    // then.
    TOrvResourceFile pack(ALib);
    return LoadFromResource(&pack, ID);
}

Result<void> TDEXBitmap::LoadFromResource(TOrvResourceFile* ARes, int ID)
{
    FDib.reset();
    if (!ARes || !ARes->IsValid())
        return Install(nullptr, TError { TReadError::Refused, 0, QStringLiteral("no readable pack to take image %1 from").arg(ID) });
    return Install(ARes->GetDibObject(ID),
        TError { TReadError::Refused, 0, QStringLiteral("the pack holds no readable image %1").arg(ID) });
}

Result<void> TDEXBitmap::LoadFromMemo(TODFFile* odf, int idx, const QString& AFieldname)
{
    // Checked before the reset: without a table the held picture stays and no change is announced,
    // unlike the other failures here.
    if (!odf)
        return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("no table to read memo %1 from").arg(AFieldname));
    FDib.reset();
    // A negative idx reads record 0. The table is left on the record it was moved to.
    odf->Go(std::uint32_t(std::max(idx, 0)));
    std::uint32_t size = 0;
    const QByteArray block = odf->ReadFromMemo(AFieldname, size);
    std::unique_ptr<TDibObject> dib;
    if (!block.isEmpty()) {
        dib = std::make_unique<TDibObject>();
        // This only views the bytes of block, which must stay alive until LoadFromBuffer is done.
        std::span<const std::byte> rest = std::as_bytes(std::span(block.constData(), std::size_t(block.size())));
        Result<void> read = dib->LoadFromBuffer(rest);
        if (!read)
            return Install(nullptr, read.error());
    }
    return Install(std::move(dib), TError { TReadError::Truncated, 0, QStringLiteral("memo %1 is empty").arg(AFieldname) });
}

void TDEXBitmap::MakeFromFiles(const QStringList& FileList)
{
    FDib.reset();
    auto dib = std::make_unique<TDibObject>();
    dib->MakeFramesFromFiles(FileList);
    // Files that give no picture leave the bitmap empty, which is what this maker promises.
    (void)Install(std::move(dib));
}

void TDEXBitmap::AssignDib(const TDibObject* Value)
{
    // Must come before the reset, which would otherwise destroy the very object to be copied.
    if (Value && Value == FDib.get())
        return;
    FDib.reset();
    std::unique_ptr<TDibObject> dib;
    if (Value && !Value->IsEmpty()) {
        dib = std::make_unique<TDibObject>();
        dib->CopyFrom(*Value);
    }
    // Assigning nothing empties the bitmap on purpose; there is nothing to report.
    (void)Install(std::move(dib));
}

// Needs a non-null FDib, which Add and Reduce ensure through Empty(). It does not call Changed;
// the caller does so afterwards.
void TDEXBitmap::ReplacePicture(const QImage& picture)
{
    // AssignBitmap empties the object, frames and margins included; both stay with the image.
    std::unique_ptr<TDexFrameList> frames;
    // A full copy, because the list belongs to the object that is about to be emptied.
    if (FDib->FrameList())
        frames = std::make_unique<TDexFrameList>(*FDib->FrameList());
    const QMargins margins = FDib->CapInsets();
    FDib->AssignBitmap(picture);
    FDib->SetCapInsets(margins);
    if (frames)
        FDib->AssignFrameInfo(frames.get());
}

// Appends dib's picture at the right edge: a strip 100 wide plus a picture 30 wide gives 130, with
// the new part starting at x = 100. The height stays that of the held strip, and no frame is
// created for the new part. An empty bitmap stays empty.
void TDEXBitmap::Add(const TDibObject* dib)
{
    if (!dib || dib->IsEmpty() || Empty())
        return;
    // Every pixel of both pictures is kept: the strip is the list's storage, so a lost column or
    // row would eat into the images at each addition.
    const QImage& held = *FDib->Image();
    QImage wider(held.width() + dib->Width(), held.height(), QImage::Format_ARGB32_Premultiplied);
    if (wider.isNull())
        return;
    wider.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed on.
        QPainter p(&wider);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), held);
        p.drawImage(QPoint(held.width(), 0), *dib->Image());
    }
    ReplacePicture(wider);
    Changed();
}

// Cuts AWidth stored pixels off the right edge, so 130 less 30 keeps columns 0 to 99. The frame
// list is put back as it was, not trimmed.
void TDEXBitmap::Reduce(int AWidth)
{
    if (Empty() || AWidth < 0 || FDib->Width() < AWidth)
        return;
    ReplacePicture(FDib->Image()->copy(0, 0, FDib->Width() - AWidth, FDib->Height()));
    Changed();
}

void TDEXBitmap::Clear()
{
    FDib.reset();
    Changed();
}

void TDEXBitmap::DrawFrame(QPainter& ACanvas, float X, float Y, int Index, float AOpacity, float Scale) const
{
    // Written as a negation so that a NaN scale is refused along with zero and negative ones;
    // FScale is a divisor below.
    if (Empty() || !(FScale > 0))
        return;
    if (Index < 0 || Index >= FFrameCount)
        Index = 0;
    if (const TDexFrameItem* f = FDib->FrameCount() > 0 ? FDib->Frames(Index) : nullptr) {
        // The frame's offset and size are in stored pixels, hence Scale / FScale, while X and Y
        // are logical and take Scale alone. With FScale 2 and Scale 1 a frame 40 wide is drawn 20
        // wide, and X = 10 moves it by 10.
        const QRectF target
            = ScaleRectF(QRectF(QPointF(f->Offset), QSizeF(f->Size)), Scale / FScale).translated(X * Scale, Y * Scale);
        DrawBitmapPart(ACanvas, *FDib->Image(), QRectF(QPointF(f->Position), QSizeF(f->Size)), target, AOpacity);
        return;
    }
    // Without a frame list the whole picture is drawn, whatever the index.
    const QRectF source(0, 0, Width() * FScale, Height() * FScale);
    const QRectF target(X * Scale, Y * Scale, Width() * Scale, Height() * Scale);
    DrawBitmapPart(ACanvas, *FDib->Image(), source, target, AOpacity);
}

// Stricter than DrawFrame: a bad index or a picture without a frame list draws nothing instead of
// falling back. The frame's own Offset is not applied; Pt takes its place.
void TDEXBitmap::DrawFrameAbsolute(QPainter& ACanvas, QPointF Pt, int Index, float AOpacity, float AScale) const
{
    if (Empty() || !(FScale > 0) || Index < 0 || Index >= FFrameCount || FDib->FrameCount() == 0)
        return;
    const TDexFrameItem* f = FDib->Frames(Index);
    if (!f)
        return;
    const QRectF target = ScaleRectF(QRectF(Pt, QSizeF(f->Size)), AScale / FScale);
    DrawBitmapPart(ACanvas, *FDib->Image(), QRectF(QPointF(f->Position), QSizeF(f->Size)), target, AOpacity);
}

// AMerge is an opacity in percent, so 50 becomes 0.5. The whole picture is drawn at its logical
// size, frames ignored.
void TDEXBitmap::DrawMerge(QPainter& ACanvas, int X, int Y, int AMerge) const
{
    if (Empty() || !(FScale > 0))
        return;
    const QImage& image = *FDib->Image();
    DrawBitmapPart(ACanvas, image, QRectF(image.rect()), QRectF(X, Y, image.width() / FScale, image.height() / FScale),
        AMerge / 100.0f);
}

void TDEXBitmap::StretchDraw(QPainter& ACanvas, const QRect& Rt) const
{
    if (Empty())
        return;
    const QImage& image = *FDib->Image();
    DrawBitmapPart(ACanvas, image, QRectF(image.rect()), QRectF(Rt), 1.0f);
}

// Takes ownership without Install's check for an empty object; null empties the bitmap.
void TDEXBitmap::SetDEX(std::unique_ptr<TDibObject> Value)
{
    FDib = std::move(Value);
    Changed();
}

void TDEXBitmap::SetFrameCount(int Value)
{
    // Accepted only while the picture has no frame list of its own. The number lasts until the
    // next Changed, which sets it back to what FDib reports.
    if (FDib && FDib->FrameCount() == 0)
        FFrameCount = Value;
}

// In logical units: 200 stored pixels at FScale 2 give 100. An empty bitmap or an unusable scale
// gives 0.
int TDEXBitmap::Width() const { return Empty() || !(FScale > 0) ? 0 : RoundHalfEven(FDib->Width() / double(FScale)); }

int TDEXBitmap::Height() const { return Empty() || !(FScale > 0) ? 0 : RoundHalfEven(FDib->Height() / double(FScale)); }

const TDexFrameItem* TDEXBitmap::GetFrameItem(int Index) const { return FDib ? FDib->Frames(Index) : nullptr; }
TDexFrameItem* TDEXBitmap::GetFrameItem(int Index) { return const_cast<TDexFrameItem*>(std::as_const(*this).GetFrameItem(Index)); }

std::uint8_t TDEXBitmap::GetAlphaValue(int X, int Y) const
{
    if (Empty())
        return 0;
    // Read from the picture itself: the image object keeps a separate plane only on request, and
    // without one it would call every pixel opaque.
    const QImage& image = *FDib->Image();
    // From logical to stored pixels: X = 10 at FScale 2 reads column 20. A point outside the
    // picture counts as transparent.
    const QPoint p(RoundHalfEven(X * double(FScale)), RoundHalfEven(Y * double(FScale)));
    return image.valid(p) ? std::uint8_t(qAlpha(image.pixel(p))) : 0;
}
