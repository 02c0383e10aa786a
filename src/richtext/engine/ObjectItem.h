#pragma once
// The base of every embedded object: its 200-byte head, its size arithmetic in layout pixels,
// fitting to the page, hit testing and the wrap test. The kinds (ObjectKinds.h) add their data,
// drawing and stream record.
//
// Sizes and positions are layout pixels (96 per inch); margins are points, so a margin m is
// m x 96 / 72 pixels.

#include "foundation/IntRect.h"
#include "richtext/engine/ObjectInfo.h"

#include <QByteArray>
#include <QPoint>

#include <cstdint>
#include <memory>

class QIODevice;
class QPainter;
class TByteWriter;
class TEditorInfo;

class TObjectItem {
public:
    // Create: the head's defaults (margins 2 points, wrapping on, scale 0) under id AID; the
    // kind sets its style and sizes.
    TObjectItem(TEditorInfo* AInfo, std::uint8_t AID);
    virtual ~TObjectItem();
    TObjectItem(const TObjectItem&) = delete;
    TObjectItem& operator=(const TObjectItem&) = delete;

    // InitFrom: a copy of this object under id AID, bound to AInfo (another document's, maybe).
    virtual std::unique_ptr<TObjectItem> CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const = 0;

    virtual void SetDarkMode(bool Value) { FDarkMode = Value; }
    bool DarkMode() const { return FDarkMode; }
    // Records where it is drawn (X its left, Y the base line inline or the top when floating),
    // clears the canvas offset and marks it drawn; each kind then draws in device pixels (the
    // layout's times eiScale()).
    virtual void DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint);
    // Fits the natural size into an area; margins changed on the way stay changed.
    virtual void Fit(float AWidth, float AHeight);
    // The length of the object's stream record.
    virtual std::uint32_t GetDataSize() const { return 0; }
    std::uint32_t DataSize() const { return GetDataSize(); }
    // Writes the stream record (the head, then the kind's data); the head's oiSize follows what
    // is written.
    virtual void WriteTo(TByteWriter& w) { (void)w; }
    bool WriteToStream(QIODevice& AStream);
    // A step of the document's timer while it is shown.
    virtual void Action(QPainter& ACanvas) { (void)ACanvas; }
    // Tells the host through the document state's ObjectClick.
    virtual void OnClick(int X, int Y);
    // Back to the natural size.
    virtual void Reset();
    // Inside the drawn rectangle grown by 5 pixels and moved by the canvas offset.
    virtual bool IsPointIn(QPoint Pt) const;
    virtual bool MouseDown(int X, int Y);
    virtual bool MouseUp(int X, int Y);
    virtual bool MouseMove(int X, int Y);
    virtual bool DoubleClick(int X, int Y);
    virtual void Hide() { }
    // Cut to 128 characters, stored in the 8-bit code page.
    virtual void SetIDText(QStringView AText);
    virtual void SetActive(bool Value) { (void)Value; }
    virtual void FontIncrease(int AInc) { (void)AInc; }
    virtual void ResetSize(int AWidth, int AHeight) { (void)AWidth, (void)AHeight; }

    const TObjectInfo& ObjectInfo() const { return Info; }
    // Copies a whole head; scale 0 becomes 1 and the natural size the head's size.
    void SetObjectInfo(const TObjectInfo& Value);
    std::uint8_t ID() const { return Info.oiID; }
    std::uint16_t Style() const { return Info.oiStyle; }
    bool Floated() const { return Info.oiFloated; }
    bool Linked() const { return Info.oiLink; }

    // Round(oiWidth / oiScale) and Round(oiHeight / oiScale); 0 becomes 5.
    int GetDataWidth() const;
    int GetDataHeight() const;
    int DataWidth() const { return GetDataWidth(); }
    int DataHeight() const { return GetDataHeight(); }
    // The data size, plus the margins for a floating object; 0 becomes 5.
    int GetWidth() const;
    int GetHeight() const;
    int Width() const { return GetWidth(); }
    int Height() const { return GetHeight(); }
    int BelowHeight() const { return Info.oiBelowHeight; }
    std::int32_t Position() const { return Info.oiPosition; }
    // Where it was last drawn: floating from the top-left corner, inline about the base line.
    TIntRect GetObjectRect() const;
    TIntRect ObjectRect() const { return GetObjectRect(); }
    bool VisibleIn(const TIntRect& Rt) const;
    // A floating, wrapping object with a valid position whose band meets AbsY ... AbsY + AHeight
    // (16 when AHeight is 0).
    bool IsWrappedAt(std::int64_t AbsY, int AHeight) const;
    // R's size placed at the object's position and side.
    TIntRect GetWrappedRect(const TIntRect& R) const;
    QString GetTextData() const { return Info.ToText(); }
    static TObjectInfo ObjectInfoFromText(QStringView AText) { return TObjectInfo::FromText(AText); }

    bool Showing() const { return FDrawn; }
    void SetShowing(bool Value) { FDrawn = Value; }
    bool CanResize() const { return FCanResize; }
    int OriginX() const { return FOriginX; }
    int OriginY() const { return FOriginY; }
    void SetOriginX(int Value) { FOriginX = Value; }
    void SetOriginY(int Value) { FOriginY = Value; }
    int OriginWidth() const { return FOriginWidth; }
    int OriginHeight() const { return FOriginHeight; }
    bool PositionInvalid() const { return FPositionInvalid; }
    void SetPositionInvalid(bool Value) { FPositionInvalid = Value; }

    TEditorInfo* EditorInfo { nullptr };
    std::uint8_t Language { 0 };
    bool ShowContent { true };
    int TheX { 0 };
    int TheY { 0 };
    // The head as the object keeps it; ObjectInfo() for reading.
    TObjectInfo Info;
    // The object's data block (a sound's bytes); empty when it has none.
    QByteArray Handle;

protected:
    // For the kinds' CreateFrom: the stored head as it is, with the flags of Create.
    TObjectItem(TEditorInfo* AInfo, const TObjectInfo& AStored);
    // For the kinds' InitFrom: Obj's head under AID with oiData 0, the flags of Create.
    TObjectItem(TEditorInfo* AInfo, std::uint8_t AID, const TObjectItem& Obj);
    // The natural size becomes the head's present size.
    void KeepNaturalSize();
    float Scale() const;

    bool FIsMouseDown { false };
    bool FDrawn { false };
    int FOriginWidth { 0 };
    int FOriginHeight { 0 };
    bool FCanResize { false };
    int FOriginX { 0 };
    int FOriginY { 0 };
    bool FDarkMode { false };
    bool FPositionInvalid { false };
};

// Pixels of a margin given in points.
int MarginPixels(double points);
// A computed size as a head stores it: rounded half to even and kept within 0 ... 65,535.
std::uint16_t StoredSize(double pixels);
