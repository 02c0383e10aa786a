#pragma once
// The image list that forms place beside their controls: one DEX bitmap whose frames (or, without
// frames, equal cells side by side) are its images; every change is broadcast as TDexImageMessage.

#include "imaging/DEXBitmap.h"
#include "platform/ui/MessageManager.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class TDGDibContext;
class TDibObject;

// Sent through the default message manager by an image list whose images changed; the sender is
// the list, so subscribers compare it with the list they use.
class TDexImageMessage : public TMessageBase { };

class TDEXImage : public QObject {
public:
    // An empty list with Count 1 and Scale 1; AOwner holds it for its lifetime.
    explicit TDEXImage(QObject* AOwner = nullptr);
    ~TDEXImage() override;

    // The size of one image in logical units; 0 without an image.
    int Width() const;
    int Height() const;
    // The number of images: the frame count while the bitmap has frames, else at least 1.
    int Count() const { return FNum; }
    void SetCount(int Value);
    // The bitmap, owned. SetDEXBitmap copies Value's image into it (null is ignored), then Changed.
    const TDEXBitmap* DEXBitmap() const { return FBitmap.get(); }
    TDEXBitmap* DEXBitmap() { return FBitmap.get(); }
    void SetDEXBitmap(const TDEXBitmap* Value);
    // Pixels per logical unit of the stored images, shared with the bitmap; sends nothing.
    float Scale() const { return FScale; }
    void SetScale(float Value);
    // The bitmap's frame size / Scale.
    float FrameWidth() const;
    float FrameHeight() const;
    bool IsEmpty() const { return FBitmap->Empty(); }

    // Broadcasts TDexImageMessage, then OnChanged.
    virtual void Changed();

    // Image Index at (X, Y) in logical units; Scale is the canvas's units per logical unit and
    // AOpacity runs 0 ... 1. An index outside 0 ... Count - 1 draws nothing.
    void Draw(QPainter& ACanvas, float X, float Y, int Index) const { Draw(ACanvas, X, Y, Index, 1.0f, 1.0f); }
    void Draw(QPainter& ACanvas, float X, float Y, int Index, float AOpacity, float Scale) const;
    // Image Index fitted into Rt at AOpacity percent; a flip factor of 0 or below mirrors that
    // axis about the centre of Rt.
    void DrawInRect(
        QPainter& ACanvas, const QRectF& Rt, std::uint16_t AOpacity, int Index, int AFlipX, int AFlipY) const;
    // dx and dy scale the image about its centre (1 normal, -1 mirrored).
    void DrawEx(QPainter& ACanvas, float X, float Y, int dx, int dy, int Index) const
    {
        DrawMergeEx(ACanvas, X, Y, 100, dx, dy, Index);
    }
    void DrawMergeEx(QPainter& ACanvas, float X, float Y, int AMerge, int dx, int dy, int Index) const;
    // Through the drawing context, in its pixels, flipped by (dx, dy), at AMerge percent.
    void DrawOnContext(TDGDibContext* dib, float X, float Y, int AMerge, int dx, int dy, int Index) const;

    // Images are added and removed at the right end of the strip.
    void Add(const TDibObject* DEX);
    void Remove(int Num);
    // A copy of the whole image at its pixel size; a null image without one.
    QImage CreateNewBitmap() const;
    // The bitmap's AssignDib, then Changed: subscribers hear both.
    void AssignDib(const TDibObject* Value);

    std::function<void(TDEXImage* sender)> OnChanged;

private:
    void BitmapChanged();

    std::unique_ptr<TDEXBitmap> FBitmap;
    int FNum { 1 };
    float FScale { 1.0f };
};

// An image list lent to a control, forgotten when it is destroyed: the control hears of that
// through the handler it gave, and from then on holds none.
class TWatchedImage {
public:
    TWatchedImage() = default;
    ~TWatchedImage() { QObject::disconnect(FGone); }
    TWatchedImage(const TWatchedImage&) = delete;
    TWatchedImage& operator=(const TWatchedImage&) = delete;

    // Watches image for owner (none for null); gone runs once the list has been forgotten.
    void Set(QObject* owner, TDEXImage* image, std::function<void()> gone = {});
    TDEXImage* data() const { return FImage; }
    operator TDEXImage*() const { return FImage; }
    TDEXImage* operator->() const { return FImage; }

private:
    QPointer<TDEXImage> FImage;
    QMetaObject::Connection FGone;
};
