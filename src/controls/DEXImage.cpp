/*
 * Keeps a list of equally treated images inside one bitmap, draws them singly and tells
 * subscribers when they change. The bitmap either carries frames, which then dictate the count
 * FNum, or is a plain strip that FNum divides into equal cells. Sizes given to callers are in
 * logical units, and drawing multiplies by FScale to find the stored pixels. Changes reach Changed
 * through the bitmap's own notice or directly from the methods here. A small watcher lets a
 * control borrow a list and drop it when the list is destroyed.
 */
#include "controls/DEXImage.h"

#include "imaging/DGContext.h"
#include "imaging/DexFrameList.h"
#include "imaging/DibObject.h"
#include "imaging/PaintScope.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

// Scales by (sx, sy) about centre: a factor of -1 mirrors that axis in place.
QTransform ScaleAbout(QPointF centre, double sx, double sy)
{
    // QTransform products apply from left to right: the centre moves to the origin, the scale
    // acts, and the centre moves back. With a centre at x 50 and sx -1, x 40 becomes -10, then 10,
    // then 60.
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate(centre.x(), centre.y());
}

} // namespace

TDEXImage::TDEXImage(QObject* AOwner)
    : QObject(AOwner)
    , FBitmap(std::make_unique<TDEXBitmap>())
{
    FBitmap->OnChanged = [this](TDEXBitmap*) { BitmapChanged(); };
}

TDEXImage::~TDEXImage()
{
    // The bitmap goes with the list; nothing is broadcast on the way out.
    FBitmap->OnChanged = nullptr;
}

void TDEXImage::BitmapChanged()
{
    // A strip has no frames to count, so its FNum stays as it was set.
    if (FBitmap->FrameCount() > 0)
        FNum = FBitmap->FrameCount();
    Changed();
}

void TDEXImage::Changed()
{
    TMessageManager::DefaultManager().SendMessage(this, TDexImageMessage());
    if (OnChanged)
        OnChanged(this);
}

int TDEXImage::Width() const
{
    if (IsEmpty())
        return 0;
    if (FBitmap->FrameCount() > 0)
        return RoundHalfEven(FrameWidth());
    // Integer division drops a remainder: a strip 100 wide with a count of 3 gives cells of 33,
    // and the last unit belongs to none.
    return FBitmap->Width() / std::max(FNum, 1);
}

int TDEXImage::Height() const
{
    if (IsEmpty())
        return 0;
    if (FBitmap->FrameCount() > 0)
        return RoundHalfEven(FrameHeight());
    return FBitmap->Height();
}

void TDEXImage::SetCount(int Value)
{
    // Frames fix the count, so Value is ignored while there are any.
    if (FBitmap->FrameCount() > 0) {
        FNum = FBitmap->FrameCount();
        return;
    }
    Value = std::max(Value, 1);
    if (Value == FNum)
        return;
    FNum = Value;
    Changed();
}

void TDEXImage::SetDEXBitmap(const TDEXBitmap* Value)
{
    FBitmap->Assign(Value);
    Changed();
}

void TDEXImage::SetScale(float Value)
{
    if (Value == FScale)
        return;
    FScale = Value;
    FBitmap->SetScale(Value);
}

float TDEXImage::FrameWidth() const { return FScale > 0 ? FBitmap->FrameWidth() / FScale : 0.0f; }

float TDEXImage::FrameHeight() const { return FScale > 0 ? FBitmap->FrameHeight() / FScale : 0.0f; }

void TDEXImage::Draw(QPainter& ACanvas, float X, float Y, int Index, float AOpacity, float Scale) const
{
    if (Index < 0 || Index >= FNum || IsEmpty() || !(FScale > 0))
        return;
    const TDibObject* dib = FBitmap->DEX();
    if (dib->FrameCount() > 0) {
        const TDexFrameItem* f = dib->Frames(Index);
        if (!f)
            return;
        // Frame offsets and sizes are stored pixels, so Scale / FScale takes them to the canvas.
        // At FScale 2 and Scale 1, a frame 32 wide with offset 4 is drawn 16 wide, 2 to the right
        // of X.
        const QRectF target = QRectF(QPointF(f->Offset) * (Scale / FScale), QSizeF(f->Size) * (Scale / FScale))
                                  .translated(X * Scale, Y * Scale);
        DrawBitmapPart(ACanvas, *dib->Image(), QRectF(QPointF(f->Position), QSizeF(f->Size)), target, AOpacity);
        return;
    }
    const int w = Width();
    // The cell is found in stored pixels: for Index 2, a width of 16 and FScale 2, the source
    // starts at 64 and is 32 wide.
    const QRectF source(Index * w * FScale, 0, w * FScale, Height() * FScale);
    const QRectF target(X * Scale, Y * Scale, w * Scale, Height() * Scale);
    DrawBitmapPart(ACanvas, *dib->Image(), source, target, AOpacity);
}

void TDEXImage::DrawInRect(
    QPainter& ACanvas, const QRectF& Rt, std::uint16_t AOpacity, int Index, int AFlipX, int AFlipY) const
{
    if (Index < 0 || Index >= FNum || IsEmpty() || !(FScale > 0))
        return;
    const TDibObject* dib = FBitmap->DEX();
    QRectF source;
    QRectF target;
    if (dib->FrameCount() > 0) {
        const TDexFrameItem* f = dib->Frames(Index);
        if (!f || f->OriginSize.width() <= 0 || f->OriginSize.height() <= 0)
            return;
        // Rt stands for the frame's original size, so the stored part keeps its place within it.
        // With an original width of 32, offset 4 and size 24, an Rt 16 wide gets the part 2 from
        // its left edge, 12 wide.
        const double ex = Rt.width() / f->OriginSize.width();
        const double ey = Rt.height() / f->OriginSize.height();
        source = QRectF(QPointF(f->Position), QSizeF(f->Size));
        target = QRectF(
            Rt.left() + f->Offset.x() * ex, Rt.top() + f->Offset.y() * ey, f->Size.width() * ex, f->Size.height() * ey);
    } else {
        const int w = Width();
        source = QRectF(Index * w * FScale, 0, w * FScale, Height() * FScale);
        target = Rt;
    }
    const bool flip = AFlipX <= 0 || AFlipY <= 0;
    if (flip) {
        ACanvas.save();
        // The mirror is combined with the painter's current transform, not put in its place; the
        // save and restore around it keep it from later drawing.
        ACanvas.setTransform(ScaleAbout(Rt.center(), AFlipX <= 0 ? -1 : 1, AFlipY <= 0 ? -1 : 1), true);
    }
    DrawBitmapPart(ACanvas, *dib->Image(), source, target, AOpacity / 100.0f);
    if (flip)
        ACanvas.restore();
}

void TDEXImage::DrawMergeEx(QPainter& ACanvas, float X, float Y, int AMerge, int dx, int dy, int Index) const
{
    if (Index < 0 || Index >= FNum || IsEmpty())
        return;
    const QPointF centre(X + Width() / 2.0, Y + Height() / 2.0);
    ACanvas.save();
    ACanvas.setTransform(ScaleAbout(centre, dx, dy), true);
    Draw(ACanvas, X, Y, Index, AMerge / 100.0f, 1.0f);
    ACanvas.restore();
}

void TDEXImage::DrawOnContext(TDGDibContext* dib, float X, float Y, int AMerge, int dx, int dy, int Index) const
{
    if (!dib || Index < 0 || Index >= FNum || IsEmpty())
        return;
    const int w = Width();
    // Clamping comes before the narrowing cast, since a negative value would wrap to a large
    // unsigned one.
    dib->DrawDib(FBitmap->DEX(), QPointF(X, Y), QPointF(Index * w, 0), QSizeF(w, Height()), QPointF(dx, dy),
        std::uint16_t(std::clamp(AMerge, 0, 100)));
}

void TDEXImage::Add(const TDibObject* DEX)
{
    // Counting a cell that Add did not append would shrink every image of the strip.
    const int before = FBitmap->DEX() ? FBitmap->DEX()->Width() : 0;
    FBitmap->Add(DEX);
    if (!FBitmap->DEX() || FBitmap->DEX()->Width() == before)
        return;
    // A list of frames counts its frames; only a strip grows by a cell.
    FNum = FBitmap->FrameCount() > 0 ? FBitmap->FrameCount() : FNum + 1;
    Changed();
}

void TDEXImage::Remove(int Num)
{
    if (Num <= 0)
        return;
    // The cell width in pixels must be taken before Reduce, while the bitmap and FNum still agree.
    // Removing 2 cells of width 16 at FScale 2 takes off 64 pixels.
    const int w = RoundHalfEven(Width() * double(FScale));
    FBitmap->Reduce(Num * w);
    FNum = FBitmap->FrameCount() > 0 ? FBitmap->FrameCount() : std::max(FNum - Num, 1);
    Changed();
}

QImage TDEXImage::CreateNewBitmap() const
{
    if (IsEmpty())
        return QImage();
    return FBitmap->DEX()->Image()->copy();
}

void TDEXImage::AssignDib(const TDibObject* Value)
{
    FBitmap->AssignDib(Value);
    Changed();
}

void TWatchedImage::Set(QObject* owner, TDEXImage* image, std::function<void()> gone)
{
    // The old connection goes first; otherwise the end of the former list would clear the pointer
    // to the new one.
    QObject::disconnect(FGone);
    FGone = {};
    FImage = image;
    if (!image)
        return;
    // The connection also ends with owner. FImage is cleared before gone runs, so a handler that
    // redraws already finds no list.
    FGone = QObject::connect(image, &QObject::destroyed, owner, [this, gone = std::move(gone)] {
        FImage = nullptr;
        if (gone)
            gone();
    });
}
