#pragma once
// An animated character: a figure of named gestures, each a strip of frames shown for a number
// of ticks that may move the figure. TDibCharacter keeps the character file open, loads gestures
// when they play, runs the current one a tick at a time, queues and chains them, plays returnable
// ones backwards when they stop, and draws the current frame scaled, rotated and mirrored.
//
// Character file (little-endian; names are 16 bytes of 8-bit text ending at the first 0):
//   offset  size  field
//   0       16    identifier "DibCharacter"
//   16      4     version: major (1, 2 or 3) in the high 16 bits, minor 0
//   20      16    figure name (not read)
//   36      4     size of the whole file
//   40      8     int32 width, int32 height of a frame
//   48      4     offset (not read)
//   52      2     uint16 number of gestures
//   54      21 each  directory: name, uint32 address of the gesture record, uint8 returnable
// Gesture record: uint8 style (0 once, 1 back and forth, 2 loop), previous and next gesture
// names, in version 3 one DEX image holding every frame, uint16 frame count, per frame uint32
// ticks, int32 dx, int32 dy (versions 1 and 2: then the frame's own DEX image), uint32 size of a
// trailing block that is skipped.
//
//   resting --Play / ForcePlay / queue: StartCommand--> playing
//   playing --Play without Wait, returnable: ReturnGesture--> returning
//   playing --ran out (DoAction): ReturnGesture or hand over--> returning / next / resting
//   returning --ran out (DoAction): NextGesture or the queue--> playing / resting

#include <QByteArray>
#include <QIODevice>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TByteWriter;
class TDibCharacter;
class TDibObject;
class TDGDibContext;

struct TCharFileHeader {
    QByteArray cfhIdentifier;
    std::uint32_t cfhVersion { 0 };
    QByteArray cfhName;
    std::uint32_t cfhFilesize { 0 };
    std::int32_t Width { 0 };
    std::int32_t Height { 0 };
    std::uint32_t cfhOffset { 0 };
    std::uint16_t cfhGesCount { 0 };
};

inline constexpr int CharHeaderSize = 54;
inline constexpr int CharEntrySize = 21;

class TGestureItem {
public:
    bool ReadFromStream(QIODevice& f);
    // The previous and next names of the gesture record.
    bool PreloadInfo(QIODevice& f);
    void SaveToStream(TByteWriter& f) const;

    QString giName;
    std::uint32_t giAddress { 0 };
    bool giEnableReturn { false };
    QString PrevGes;
    QString NextGes;
};

class TFrameObj {
public:
    // Versions 1 and 2 read the frame's own image; version 3 draws frame FIndex - 1 of sheet.
    bool Load(QIODevice& f, bool OldVersion, TDibObject* Sheet);
    // One tick of the hold: true while the frame is still held.
    bool Action();
    void Write(TByteWriter& f) const;
    std::uint8_t AlphaAt(int x, int y) const;

    TDibObject* FDib { nullptr };
    std::unique_ptr<TDibObject> FOwnDib;
    std::uint32_t FDuring { 0 };
    std::int32_t FDx { 0 };
    std::int32_t FDy { 0 };
    std::int32_t FCount { 0 };
    std::int32_t FIndex { 0 };
    bool FOldVersion { false };
};

class TGesture {
public:
    explicit TGesture(TDibCharacter* AParent) : FParent(AParent) { }
    ~TGesture();

    // False for a record that runs past the data or whose images do not decode.
    bool Load(QIODevice& f, int AVersion);
    void Start();
    // One tick; false once the gesture has no current frame.
    bool Action();
    void Return();
    void FastReturn();
    void Reset();
    void ResetFrames();
    const TFrameObj* GetFrame(int Index) const;
    TFrameObj* GetFrame(int Index) { return const_cast<TFrameObj*>(std::as_const(*this).GetFrame(Index)); }
    std::uint8_t AlphaAt(int x, int y) const;
    void Draw(TDGDibContext* ADib, QPointF Pt, QSizeF Scale, float AAngle, QPointF CenterPos, QPointF Flip,
        int Opacity) const;
    void DrawEx(float x, float y, TDGDibContext* ADib, int ox, int oy, int w, int h, int fx, int fy, int Opacity) const;
    void Write(TByteWriter& f) const;

    int FrameCount() const { return int(FFrames.size()); }
    const QString& PreviousGesture() const { return FPrevGes; }
    const QString& NextGesture() const { return FNextGes; }

    TDibCharacter* FParent;
    std::vector<std::unique_ptr<TFrameObj>> FFrames;
    TFrameObj* FCurrent { nullptr };
    TFrameObj* FDrawing { nullptr };
    int FCurrentIndex { -1 };
    int FOrientation { 1 };
    std::uint8_t FStyle { 0 };
    bool FMustStop { false };
    bool FReturning { false };
    bool FCanReturn { true };
    QString FPrevGes;
    QString FNextGes;
    float FDx { 0 };
    float FDy { 0 };
    bool FEnableReposition { true };
    std::unique_ptr<TDibObject> FImage;
    QString GestureName;
    bool Permanent { false };
};

class TDibCharacter {
public:
    TDibCharacter();
    ~TDibCharacter();
    TDibCharacter(const TDibCharacter&) = delete;
    TDibCharacter& operator=(const TDibCharacter&) = delete;

    bool LoadFromFile(const QString& Filename);
    // The same from an open device, which the player keeps.
    bool LoadFromDevice(std::unique_ptr<QIODevice> Device);
    void CreatePermanetGestures(const QString& ANames);
    void DoAction();
    void Play(const QString& Command, bool Wait);
    void ForcePlay(const QString& Command);
    void Return();
    void Draw(float x, float y, TDGDibContext* ADib);
    void DrawOn(TDGDibContext* ADib) { Draw(float(FPos.x()), float(FPos.y()), ADib); }
    void DrawExOn(int x, int y, TDGDibContext* ADib, int ox, int oy, int w, int h, int fx, int fy, int Opacity);
    std::uint8_t AlphaAt(int x, int y) const;
    bool IsRepeating() const;
    QString GetGestureName(int Index) const;
    const TGestureItem* GetGestureInfo(int i) const;
    TGestureItem* GetGestureInfo(int i) { return const_cast<TGestureItem*>(std::as_const(*this).GetGestureInfo(i)); }
    std::uint8_t GetGestureStyle(int Index);
    void Close();
    // Recorded only: the figure moves by its frames' offsets alone.
    void WalkTo(int x, int y, int StepX, int StepY);
    void StopWalking();
    void MoveTo(int, int) { }

    const TCharFileHeader& Header() const { return FHeader; }
    bool Returnable() const { return FReturnable; }
    void SetReturnable(bool Value) { FReturnable = Value; }
    bool Playing() const { return FGesture != nullptr; }
    bool Active() const { return FActive; }
    int GestureCount() const { return FHeader.cfhGesCount; }
    QString CurrentCommand() const { return FGesture ? FCurCommand : QString(); }
    int CurrentCommandIdx() const { return FCurCommandIdx; }
    float XPos() const { return float(FPos.x()); }
    float YPos() const { return float(FPos.y()); }
    void SetXPos(float x) { FPos.setX(x); }
    void SetYPos(float y) { FPos.setY(y); }
    int Width() const;
    int Height() const;
    QPointF CenterPos() const { return FCenterPos; }
    void SetCenterPos(QPointF p) { FCenterPos = p; }
    float Angle() const { return FAngle; }
    void SetAngle(float a) { FAngle = a; }
    float ScaleX() const { return float(FScale.width()); }
    float ScaleY() const { return float(FScale.height()); }
    // Kept between 0.01 and 5; proportional scaling copies into the other axis.
    void SetScaleX(float Value);
    void SetScaleY(float Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    int Boundary() const { return FBoundary; }
    void SetBoundary(int Value) { FBoundary = Value; }
    bool MinimumSpeed() const { return FMinimumSpeed; }
    void SetMinimumSpeed(bool Value) { FMinimumSpeed = Value; }
    bool JustAction() const { return FJustAction; }
    float FlipX() const { return float(FFlip.x()); }
    float FlipY() const { return float(FFlip.y()); }
    void SetFlipX(float Value) { FFlip.setX(Value < 0 ? -1 : 1); }
    void SetFlipY(float Value) { FFlip.setY(Value < 0 ? -1 : 1); }
    const TGesture* CurrentGesture() const { return FGesture ? FGesture : FResGesture.get(); }
    TGesture* CurrentGesture() { return FGesture ? FGesture : FResGesture.get(); }
    const QStringList& Commands() const { return FCommands; }
    int PermanentCount() const { return int(FPermanentGestures.size()); }
    QPoint WalkTarget() const { return FWalkTo; }

    // Sender, the new frame's 1-based number.
    std::function<void(TDibCharacter* Sender, int AIndex)> OnCharAction;
    // 1 a gesture ended (not by returning), 2 a gesture is stepped, 3 the figure met its boundary.
    std::function<void(TDibCharacter* Sender, int NotifyCode)> OnNotify;
    int Opacity { 100 };

private:
    friend class TGesture;

    void ClearGestures();
    void LoadRestGesture();
    int IndexOfGesture(const QString& Name) const;
    const TGesture* FindPermanentGesture(const QString& Name) const;
    TGesture* FindPermanentGesture(const QString& Name)
    {
        return const_cast<TGesture*>(std::as_const(*this).FindPermanentGesture(Name));
    }
    void LoadPermanentGesture(const TGestureItem& Item);
    // Null when the record cannot be read.
    std::unique_ptr<TGesture> LoadGesture(const TGestureItem& Item);
    TGesture* PrepareGesture(const TGestureItem& Item, int Index, std::unique_ptr<TGesture>& Owned);
    // The current gesture becomes G (Owned holds it unless it is permanent); the one before is
    // freed unless it is permanent.
    void SetCurrent(TGesture* G, std::unique_ptr<TGesture> Owned);
    void DropCurrent();
    // Kept to the start of the next tick: a gesture may be let go of inside its own tick.
    void Retire(std::unique_ptr<TGesture> G);
    bool StartCommand(const QString& Name);
    void ReturnGesture();
    bool ReturnCommand(const QString& Name);
    void NextCommand();
    bool StepGesture();
    bool Reposition(float dx, float dy);
    void Notify(int Code);

    TCharFileHeader FHeader;
    std::vector<std::unique_ptr<TGestureItem>> FGestures;
    std::vector<std::unique_ptr<TGesture>> FPermanentGestures;
    std::unique_ptr<TGesture> FResGesture;
    TGesture* FGesture { nullptr };
    // The current gesture when it belongs to no set (or left the permanent set while it played).
    std::unique_ptr<TGesture> FOwnedGesture;
    std::vector<std::unique_ptr<TGesture>> FRetired;
    QStringList FCommands;
    std::unique_ptr<QIODevice> FStream;
    bool FActive { false };
    QString FCurCommand;
    int FCurCommandIdx { 0 };
    bool FReturnable { true };
    QString NextGesture;
    QPointF FPos;
    QPointF FCenterPos { 0.5, 0.5 };
    float FAngle { 0 };
    float FStepX { 0 };
    float FStepY { 0 };
    QPoint FWalkTo;
    int FBoundary { 0 };
    bool FMinimumSpeed { false };
    bool FJustAction { false };
    QPointF FFlip { 1, 1 };
    QSizeF FScale { 1, 1 };
    bool FProportional { true };
};
