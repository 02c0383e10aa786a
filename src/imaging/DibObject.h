#pragma once
// The in-memory DEX image: a bitmap, an optional 8-bit alpha plane kept beside it, animation
// frames, nine-patch margins and an optional tile set; reads and writes DEX data and image files.

#include "foundation/Result.h"
#include "imaging/DexFrameList.h"

#include <QByteArray>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QIODevice;
class QPainter;
class TLargeImage;
struct TDexDecoded;
struct TDexDeferred;

// Line table of the displacement drawing of the drawing context.
using TLinePoint = std::array<std::int16_t, 2049>;
using PLinePoint = TLinePoint*;

class TDibObject {
public:
    explicit TDibObject(bool UseAlphaBuffer = false);
    ~TDibObject();
    TDibObject(const TDibObject&) = delete;
    TDibObject& operator=(const TDibObject&) = delete;

    // An object loaded from a file: DEX data for ".dex" and ".tni" (any case), else an image file.
    // Never null; empty when the file could not be read.
    static std::unique_ptr<TDibObject> CreateFromFile(const QString& AFilename, bool UseAlphaBuffer = false);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The bitmap (ARGB32 premultiplied), or nullptr when there is none. A picture read deferred
    // (LoadFromStreamDeferred) is decoded here, as by every call that needs its pixels.
    QImage* Image() const
    {
        decodeDeferred();
        return FImage;
    }
    bool OwnImage() const { return FOwnImage; }
    // A caller that takes the bitmap away clears this before freeing the object.
    void SetOwnImage(bool value) { FOwnImage = value; }
    bool UsingLargeImage() const { return FUsingLargeImage; }
    void SetUsingLargeImage(bool value) { FUsingLargeImage = value; }
    TLargeImage* LargeImage() const { return FLargeImage.get(); }
    QMargins CapInsets() const { return FCapInsets; }
    void SetCapInsets(const QMargins& value) { FCapInsets = value; }
    bool IsOldFormat() const { return FOldFormat; }
    // A picture read deferred counts as one until decoding it fails.
    bool IsEmpty() const { return !FDeferred && (!FImage || FImage->isNull()); }
    bool HasAlphaChannel() const
    {
        decodeDeferred();
        return !FAlphaBuffer.isEmpty();
    }
    // Width x height bytes, rows from the top; empty when every pixel counts as opaque.
    const QByteArray& AlphaBuffer() const
    {
        decodeDeferred();
        return FAlphaBuffer;
    }
    TDexFrameList* FrameList() const { return FFrames.get(); }
    int FrameCount() const { return FFrames ? FFrames->Count() : 0; }
    int FrameWidth() const { return FFrames ? FFrames->FWidth : FWidth; }
    int FrameHeight() const { return FFrames ? FFrames->FHeight : FHeight; }
    TDexFrameItem* Frames(int index) const { return GetFrameInfo(index); }

    // Frees frames, bitmap (when owned), plane and tile set; size 0 x 0.
    void Clear();

    // Content.
    void SetSize(int AWidth, int AHeight);
    void ResizeTo(int AWidth, int AHeight);
    void ScaleTo(int AWidth, int AHeight);
    void Rescale(float AScale);
    // Takes bm itself as the picture; the object frees it when AOwnBitmap is true. A bitmap in
    // another pixel format is converted in place.
    void AssignBitmap(QImage* bm, bool AOwnBitmap);
    // Takes a copy of bm as an owned picture.
    void AssignBitmap(const QImage& bm);
    // Decodes a device-independent bitmap given without its 14-byte file header; false when the
    // block is not one.
    bool AssignDib(std::span<const std::byte> data);
    void CopyFrom(const TDibObject& Src);
    void MakeFramesFromFiles(const QStringList& Files);

    // Alpha plane.
    void CreateAlphaBuffer();
    void UpdateAlphaChannel() { CreateAlphaBuffer(); }
    // 0 outside the picture, 255 without a plane, else the plane's value.
    std::uint8_t AlphaAt(int x, int y) const;

    // DEX data. Quality 100 or more writes PNG; below, JPEG with a zlib alpha plane.
    // Exactly the byte count SaveDexToBuffer writes at that quality; 0 without a bitmap.
    std::uint32_t GetDEXSize(std::uint16_t Quality) const;
    // Total size written, 0 on error (what was written stays).
    std::uint32_t SaveDibExToStream(QIODevice& f, std::uint16_t Quality) const;
    // Writes into buf, which must hold GetDEXSize(Quality) bytes; 0 without a bitmap or when buf
    // is too short (nothing is then written).
    std::uint32_t SaveDexToBuffer(std::span<std::byte> buf, std::uint16_t Quality) const;
    // The DEX data as a new byte array; empty without a bitmap.
    QByteArray SaveDexToBytes(std::uint16_t Quality) const;
    bool SaveToDexFile(const QString& AName, std::uint16_t Quality) const;
    // Reads DEX data at the stream's position. Fails for data that is not DEX or cannot be
    // decoded, saying why; the object is then empty.
    Result<void> LoadFromStream(QIODevice& f);
    // Reads DEX data from the start of buf, which is the rest of the memory block. On success buf
    // is moved past the bytes consumed; on failure it is left as it was and the object is empty.
    // Sizes that the data declares beyond the end of buf are refused.
    Result<void> LoadFromBuffer(std::span<const std::byte>& buf);
    // Succeeds once the file was opened and read, whatever it held; fails when it cannot be opened.
    Result<void> LoadFromDEXFile(const QString& AName);
    // As LoadFromStream, but a picture whose size its data states (a PNG-kind one) keeps its
    // pixels encoded until a call needs them: a reader of many pictures, not all of them shown
    // at once, decodes only those it shows. Should the pixels then not decode, the object is
    // empty from that call on.
    Result<void> LoadFromStreamDeferred(QIODevice& f);

    // Ordinary image files.
    Result<void> LoadFromFile(const QString& AName);
    bool SaveToFile(const QString& AName) const;

    // Frames.
    void SetFrameDimension(int AWidth, int AHeight);
    void AddFrameInfo(QPoint APos, QPoint AOfs, QSize ASize, QSize AOSize, const QString& AName);
    void AssignFrameInfo(const TDexFrameList* Source);
    void AssignFramesInfoFromDib(const TDibObject* ADib);
    void CreateFrames(int ANumFrames, bool InHorizontal);
    TDexFrameItem* GetFrameInfo(int Index) const;
    // A new object of the frame size holding the frame's picture at its offset; nullptr without
    // frames or for an index out of range.
    std::unique_ptr<TDibObject> CloneFrame(int index) const;
    // Which image pixel lies under SourcePt (relative to the drawn frame's top-left); dx and dy
    // are the drawing directions, negative when mirrored. AFrame < 0 means the whole picture.
    bool PosInFrame(QPoint SourcePt, int AFrame, int AMaxFrame, bool AVertical, int dx, int dy,
        QPoint& DesPt) const;

    // Tiles.
    void RequireForLargeImage(int MaxSize);
    void AddBitmapForLargeImage(const QImage& bm, const QRect& Rt);
    void ClearSubLargeImage();

    // Derived pictures; the caller owns them.
    std::unique_ptr<TDibObject> CreateScale(int w, int h) const;
    QImage CreateThumbnail(int AWidth, int AHeight) const;

    // Drawing with smooth scaling and the opacity 0 ... 1.
    void Draw(QPainter& ACanvas, QPointF pt, float AScale, float AOpacity) const;
    void DrawFrame(QPainter& ACanvas, QPointF pt, int FrameIdx, float AScale, float AOpacity) const;
    void DrawLargeImage(QPainter& Canvas, const QRectF& SRt, const QRectF& DRt, float AOpacity) const;
    void Draw9Patches(QPainter& Canvas, const QRectF& Rt, float AScale, float AOpacity) const;

private:
    void decodeDeferred() const
    {
        if (FDeferred)
            decodeNow();
    }
    void decodeNow() const;
    void SetOwnedImage(QImage image);
    void RebuildPlane();
    void LoadDecoded(TDexDecoded&& decoded);

    // The picture's state; the decoding of a deferred picture sets it from a const call.
    mutable int FWidth { 0 };
    mutable int FHeight { 0 };
    std::unique_ptr<TDexFrameList> FFrames;
    mutable QImage* FImage { nullptr };
    mutable bool FOwnImage { true };
    std::unique_ptr<TLargeImage> FLargeImage;
    mutable QByteArray FAlphaBuffer;
    // The encoded pixels of a picture read deferred, until they are decoded; shared by copies.
    mutable std::shared_ptr<const TDexDeferred> FDeferred;
    bool FUsingLargeImage { false };
    QMargins FCapInsets;
    bool FAlphaBufferNeeded { false };
    bool FOldFormat { false };
};
