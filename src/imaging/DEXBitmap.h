#pragma once
// The persistent holder of one DEX image: loads it from streams, files, resource packs and memo
// fields, draws it whole or frame by frame, and is stored in forms as the binary property "Data".

#include "foundation/Result.h"
#include "imaging/DibObject.h"

#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;
class QPainter;
class TDexFrameItem;
class TODFFile;
class TOrvResourceFile;

// The framework's stream-persistence interface: an object that reads and writes itself whole.
class IStreamPersist {
public:
    virtual ~IStreamPersist() = default;
    virtual Result<void> LoadFromStream(QIODevice& Stream) = 0;
    virtual bool SaveToStream(QIODevice& Stream) const = 0;
};

class TDEXBitmap : public IStreamPersist {
public:
    TDEXBitmap();
    ~TDEXBitmap() override;
    TDEXBitmap(const TDEXBitmap&) = delete;
    TDEXBitmap& operator=(const TDEXBitmap&) = delete;

    // Only another TDEXBitmap is taken (a copy of its image, or empty when it is empty); null is
    // ignored and nothing changes.
    void Assign(const TDEXBitmap* Source);

    // The form property "Data": stored only when an image is held; its bytes are the DEX stream
    // form at quality 100. Damaged bytes leave the bitmap empty (and say why), never half loaded.
    bool HasData() const { return !Empty(); }
    virtual Result<void> ReadData(QIODevice& Stream);
    virtual bool WriteData(QIODevice& Stream) const;

    // FFrameCount follows the image, then OnChanged.
    virtual void Changed();

    // Every loader frees the held image first, installs what it read (nothing on failure) and
    // calls Changed; a failure says why no image was read.
    Result<void> LoadFromStream(QIODevice& Stream) override;
    // Nothing is written without an image; false when writing fails.
    bool SaveToStream(QIODevice& Stream) const override;
    virtual Result<void> LoadFromFile(const QString& Filename);
    virtual bool SaveToFile(const QString& Filename) const;
    // Any image file the image object knows: DEX data or an ordinary picture.
    virtual Result<void> LoadFromAnyFile(const QString& Filename);
    // Image ID of the pack file ALib, opened for this call only.
    Result<void> LoadFromLib(const QString& ALib, int ID);
    // Image ID of an open pack; a null or invalid pack or a missing item fails and leaves the
    // bitmap empty.
    Result<void> LoadFromResource(TOrvResourceFile* ARes, int ID);
    // The DEX data in memo AFieldname of record idx. A null table fails and changes nothing (no
    // Changed).
    Result<void> LoadFromMemo(TODFFile* odf, int idx, const QString& AFieldname);
    // One equal cell a file, side by side.
    void MakeFromFiles(const QStringList& FileList);
    // A copy of Value; empty for null or an empty image.
    void AssignDib(const TDibObject* Value);
    // Appends dib's picture at the right of the held one (nothing without both).
    void Add(const TDibObject* dib);
    // Cuts AWidth pixel columns off the right, when the image is that wide.
    void Reduce(int AWidth);
    void Clear();
    bool Empty() const { return !FDib || FDib->IsEmpty(); }

    // Drawing at opacity 0 ... 1 with smooth scaling. X and Y are logical units, Scale the
    // canvas's units per logical unit; an index outside the frames draws frame 0.
    void DrawFrame(QPainter& ACanvas, float X, float Y, int Index, float AOpacity, float Scale) const;
    // Frame Index at Pt, the rectangle scaled by AScale / Scale(); nothing without a frame list
    // or for an index outside it.
    void DrawFrameAbsolute(QPainter& ACanvas, QPointF Pt, int Index, float AOpacity, float AScale) const;
    void Draw(QPainter& ACanvas, int X, int Y) const { DrawMerge(ACanvas, X, Y, 100); }
    // The whole image at its logical size, opacity AMerge percent.
    void DrawMerge(QPainter& ACanvas, int X, int Y, int AMerge) const;
    void StretchDraw(QPainter& ACanvas, const QRect& Rt) const;

    // The image (owned), or null. SetDEX frees the old one, takes Value and calls Changed.
    TDibObject* DEX() const { return FDib.get(); }
    void SetDEX(std::unique_ptr<TDibObject> Value);
    // The image's frame count (0 when empty); setting it counts only while the image has no
    // frame list, as the number of frames DrawFrame accepts.
    int FrameCount() const { return FDib ? FDib->FrameCount() : 0; }
    void SetFrameCount(int Value);
    // Image pixels per logical unit.
    float Scale() const { return FScale; }
    void SetScale(float Value) { FScale = Value; }
    // Logical size: pixels / Scale, rounded; 0 when empty.
    int Width() const;
    int Height() const;
    // The frame size in pixels (the whole image without frames); 0 when empty.
    int FrameWidth() const { return Empty() ? 0 : FDib->FrameWidth(); }
    int FrameHeight() const { return Empty() ? 0 : FDib->FrameHeight(); }
    const TDexFrameItem* Frames(int Index) const { return GetFrameItem(Index); }
    TDexFrameItem* Frames(int Index) { return GetFrameItem(Index); }
    const TDexFrameItem* GetFrameItem(int Index) const;
    TDexFrameItem* GetFrameItem(int Index);
    // The alpha under the logical point (X, Y); 0 when empty.
    std::uint8_t AlphaValue(int X, int Y) const { return GetAlphaValue(X, Y); }
    std::uint8_t GetAlphaValue(int X, int Y) const;

    std::function<void(TDEXBitmap* sender)> OnChanged;

private:
    // Installs the new image (or none, failing for the reason given) after a load and reports the
    // change.
    Result<void> Install(std::unique_ptr<TDibObject> dib, TError why = {});
    // Replaces the picture, keeping the frames, margins and plane choice.
    void ReplacePicture(const QImage& picture);

    std::unique_ptr<TDibObject> FDib;
    int FFrameCount { 0 };
    float FScale { 1.0f };
};
