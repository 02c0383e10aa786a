#pragma once
// The base of every scene object kind: kind byte, name, image, position, size, mirror, opacity,
// state flags, collision and drag settings, tags, event scripts, animators, children and the
// motion path. Its properties are rows of a property table (PropertyTable.h), from which it
// answers the property codes (SetValue, GetValue), the property text (GetAttributesText,
// SetAttribute), the object record of the scene file (Write, ReadFromStream) and the copy; a kind
// gives its own table (Properties) whose parent is its base's.

#include "foundation/IntRect.h"
#include "foundation/Result.h"
#include "scene/model/Macro.h"
#include "scene/model/Paths.h"
#include "scene/model/PropNames.h"
#include "scene/model/SceneTypes.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TByteReader;
class TByteWriter;
class TDGAnimator;
class TDGDibContext;
class TDGScene;
class TDibObject;
class TPropertyTable;
using TObjectList = std::vector<std::unique_ptr<TDGObjBase>>;

// Record versions of the scene file.
inline constexpr std::int32_t SceneVersion8 = 0x80000;
inline constexpr std::int32_t SceneVersion9 = 0x90000;

// How a write of the position is told.
enum class TPosWrite : std::uint8_t {
    Move,   // the move: children follow, OnMove, collisions, the bounds and a redraw
    Silent, // the fields only: FX and FY by code, a path step, scaling, scrolling, a record, a copy
};

// A name listed with the kind byte of its object.
struct TObjName {
    QString Name;
    std::uint8_t Style { 0 };
};

class TDGObjBase {
public:
    TDGObjBase();
    virtual ~TDGObjBase();
    TDGObjBase(const TDGObjBase&) = delete;
    TDGObjBase& operator=(const TDGObjBase&) = delete;

    // The copying constructor's work: this object (of Source's class, made fresh) takes Source's
    // settings; every base field not copied starts at zero, as a copy starts from a zeroed
    // instance. Kinds copy their own settings after calling the base.
    virtual void CopyFrom(const TDGObjBase& Source);
    // The loading constructor's work after the class made the object: scene, image, the record
    // body, and DesignVisible from the loaded visibility.
    [[nodiscard]] Result<bool> Read(TDGScene* Scene, TDibObject* Image, TByteReader& f, std::int32_t Version);

    // Identity.
    std::uint32_t ObjectId() const { return FObjectId; }
    std::uint8_t Style() const { return FStyle; }
    void SetStyle(std::uint8_t Value) { FStyle = Value; }
    const QString& ObjName() const { return FName; }
    void SetObjName(const QString& Value) { FName = Value; }
    const QString& Info() const { return FTextID; }
    TDGScene* Scene() const { return FParent; }
    virtual void SetParent(TDGScene* Scene) { FParent = Scene; }
    TDGObjBase* Group() const { return FGroup; }
    void SetGroup(TDGObjBase* Value) { FGroup = Value; }
    bool WillDeleted() const { return FWillDeleted; }
    void SetWillDeleted(bool Value) { FWillDeleted = Value; }
    int ObjIndex() const { return FIndex; }
    void SetObjIndex(int Value) { FIndex = Value; }

    // Image.
    std::int16_t DibID() const { return FID; }
    void SetDibID(std::int16_t Value) { FID = Value; }
    TDibObject* DibObject() const { return FDib; }
    virtual void SetDibObject(TDibObject* Image);
    // The same without the image-number condition, for images the scene does not own.
    void SetExternalDib(TDibObject* Image);

    // After the scene's image table changed: entry ID is now Image (none: the entry was removed).
    virtual void ValidateID(TDibObject* Image, int ID);
    // Entry ID holds a new image: an object using it takes the image and its size.
    virtual void ValidateDibID(TDibObject* Image, int ID);
    virtual void AssignDib(int ID, TDibObject* Image);
    virtual bool UseDib(const TDibObject* Image) const { return Image == FDib; }
    // True when this visible object, other than Other, holds image ID.
    virtual bool UsedDibID(int ID, const TDGObjBase* Other) const;
    // Gives the image back to the scene, drops the focus and the press.
    virtual void Clean();
    virtual void SetNullImage();
    bool IsDrawingObject() const;

    // Geometry.
    float XPos() const { return Fx; }
    float YPos() const { return Fy; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    std::int16_t FlipX() const { return FFlipX; }
    std::int16_t FlipY() const { return FFlipY; }
    std::int16_t Transparent() const { return FTrans; }
    int OriginX() const { return FOriginX; }
    int OriginY() const { return FOriginY; }
    bool Locked() const { return FLocked; }
    const QRectF& DragRegion() const { return FDragRegion; }
    QPointF ParentDistance() const { return FParentDistance; }
    bool OwnTransform() const { return FOwnTransform; }
    virtual void SetXPos(float Value);
    virtual void SetYPos(float Value);
    virtual void SetPosition(float X, float Y);
    virtual void SetWidth(int Value);
    virtual void SetHeight(int Value);
    virtual void SetSize(int AWidth, int AHeight);
    void SetFlipX(int Value);
    void SetFlipY(int Value);
    void SetTransparent(int Value);
    void SetOriginX(int Value);
    void SetOriginY(int Value);
    // (Fx, Fy) to (Fx + width, Fy + height); kinds whose drawn shape differs override it.
    virtual QRectF ObjRect() const;
    QRectF BoundsRect() const { return QRectF(0, 0, FWidth, FHeight); }
    virtual QRectF LocalRect() const { return FLocalRect; }
    virtual QRectF CollidedRect() const { return FLocalRect; }
    virtual void UpdateLocalRect() { FLocalRect = ObjRect(); }
    virtual QPointF GetCenterPos() const { return QPointF(0.5, 0.5); }
    virtual QPointF GetScale() const { return QPointF(1, 1); }
    virtual float GetAngle() const { return 0; }

    // State.
    bool Visible() const { return FEnabled; }
    bool Active() const { return FActive; }
    bool Sensitive() const { return FSensitive; }
    bool IgnoreClick() const { return FIgnoreClick; }
    bool FloatWhenClick() const { return FFloatWhenClick; }
    // The scripts' switch: an object that floats when clicked takes clicks.
    void SetFloatWhenClick(bool Value)
    {
        FFloatWhenClick = Value;
        if (Value)
            FIgnoreClick = false;
    }
    bool Container() const { return FContainer; }
    bool ShowHotrack() const { return FShowHotrack; }
    std::int16_t HotOpacity() const { return FHotOpacity; }
    bool LeftDown() const { return FLeftDown; }
    bool MouseIn() const { return FMouseIn; }
    bool Sounding() const { return FSounding; }
    void SetSounding(bool Value) { FSounding = Value; }
    int HotCursor() const { return FHotCursor; }
    bool DesignVisible() const { return FDesignVisible; }
    virtual void SetVisible(bool Value);
    virtual void SetActive(bool Value);
    virtual void SetSensitive(bool Value);
    virtual void SetIgnoreClick(bool Value) { FIgnoreClick = Value; }
    virtual void SetInfo(const QString& Text) { FTextID = Text; }
    // Visible, and visible with every group that holds it.
    bool GetObjectVisible() const;

    // Tags and stores.
    std::int32_t Tag() const { return FTag; }
    float Store1() const { return FStore1; }
    float Store2() const { return FStore2; }
    TDGObjBase* ObjTag() const { return FObjTag.get(); }

    // Children and parent.
    const QString& ParentObjName() const { return FParentName; }
    void SetParentObjName(const QString& Text);
    // The children still alive, in list order.
    std::vector<TDGObjBase*> Children() const;
    void AddChild(TDGObjBase* Child);
    // Joins the children of the object its parent name names, once.
    virtual void UpdateParent();
    void RemoveChild(TDGObjBase* Child);
    void ClearChildren() { FChildren.clear(); }
    bool ParentSetPos() const { return FParentSetPos; }
    void SetParentSetPos(bool Value) { FParentSetPos = Value; }

    // Collisions.
    const QString& CollideObjName() const { return FWillCollideObjName; }
    TDGObjBase* WillCollideObj() const { return FWillCollideObj.get(); }
    void SetCollideObjName(const QString& Text);
    void ResolveCollideObj();

    // Motion path.
    TDGPathObject& PathObject() { return FPathObj; }
    const TDGPathObject& PathObject() const { return FPathObj; }
    bool PathMoving() const { return FPathMoving; }
    void SetPathMoving(bool Value);
    virtual void SetPathIndex(int Value);
    // The path becomes the path mover's curve, its first point at the object's position less the
    // scroll offset; moving is not started.
    virtual void PathFrom(TDGObjBase* PathMover, bool AAutoRotate);
    void StartPathMoving();
    void StopPathMoving();
    // One frame along the path, for a kind's frame step while PathMoving.
    void StepPath();
    // A path mover's curve; none for other kinds.
    virtual const TPathItemList* PathMoverCurve() const { return nullptr; }

    // Drag and drop links.
    const QString& DragDropName() const { return FDragDropName; }
    void SetContainerName(const QString& Text);
    void SetDropName(const QString& Text);

    // Text form and record.
    virtual QString GetAttributesText() const;
    virtual void SetAttribute(QStringView Name, const QString& Value);
    // Applies a whole property text (lines of key ":" value), then UpdateLocalRect.
    void SetAttributesText(const QString& Text);
    [[nodiscard]] virtual Result<bool> ReadFromStream(TByteReader& f, std::int32_t Version);
    virtual void Write(TByteWriter& f) const;

    // The kind's property table; the base's for kinds that declare none.
    virtual const TPropertyTable& Properties() const { return BaseProperties(); }
    static const TPropertyTable& BaseProperties();

    // Property codes.
    virtual void SetValue(int Code, double Number, const QString& Text, TDGObjBase* Obj);
    virtual std::uint8_t GetValue(int Code, double& Number, QString& Text, TDGObjBase*& Obj) const;
    virtual void GetPropsToList(TPropList& List) const;

    // Scripts.
    TMacroList* Macro(int Kind) const;
    // Takes Script for event kind Kind; false (and Script freed) for a kind without a slot.
    bool SetMacro(int Kind, std::unique_ptr<TMacroList> Script);
    virtual void ClearMacros();
    virtual int GetAssignedMacroCount() const;
    virtual int GetCustomMacroCount() const { return 0; }
    virtual TMacroList* GetCustomMacroIndex(int) const { return nullptr; }
    virtual QString GetCustomMacroName(int) const { return {}; }
    virtual QString GetCustomMacroPrototype(int) const { return {}; }
    // Takes Script for class-script Index (1 ...); false when the kind does not take it.
    virtual bool SetCustomMacro(int Index, std::unique_ptr<TMacroList>& Script);
    void BindMacros();
    // The name under which the kind shows its user event (event kind 10); a kind sets it.
    const QString& UserEventName() const { return FMacroUserName; }
    // Whether the end, click and collide events run their scripts (a script switches them).
    bool EndEventEnabled() const { return FEnableEndEvent; }
    void SetEndEventEnabled(bool Value) { FEnableEndEvent = Value; }
    bool ClickEventEnabled() const { return FEnableClickEvent; }
    void SetClickEventEnabled(bool Value) { FEnableClickEvent = Value; }
    bool CollideEventEnabled() const { return FEnableCollideEvent; }
    void SetCollideEventEnabled(bool Value) { FEnableCollideEvent = Value; }

    // Animators.
    TDGAnimator* AddAnimation();
    bool AddAnimationFromText(const QString& AText);
    TDGAnimator* AnimationOfName(const QString& AName) const;
    bool ResetAnimationFromText(const QString& AniName, const QString& AText);
    int GetAnimationsCount() const { return int(FAnimations.size()); }
    TDGAnimator* GetAnimations(int AIndex) const;
    void RemoveAnimation(int Index);
    void ClearAnimations();
    QString GetAnimationsText() const;
    void AutoAnimations();
    void TurnAnimation(const QString& AName, bool OnOff);
    bool SetAnimationValue(const QString& AName, const QString& valueName, float Value);
    float GetAnimationValue(const QString& AName, const QString& valueName) const;

    // Containers (groups and scroll boxes) own a member list; others have none.
    virtual TObjectList* GetObjectList() { return nullptr; }
    const TObjectList* ObjectList() const { return const_cast<TDGObjBase*>(this)->GetObjectList(); }
    bool IsContainerKind() const { return ObjectList() != nullptr; }
    // Puts NewObject directly after Obj in the member list (at the end for none or the last) and
    // binds it to this container.
    virtual void InsertObjectAt(TDGObjBase* Obj, std::unique_ptr<TDGObjBase> NewObject);
    // After the scene removed sound entry Index (groups and dialogues keep their numbers in step).
    virtual void SoundRemoved(int) { }
    // The scene is scaled: position and size follow.
    virtual void ScaleObject(float AScale);
    // Just before the scene frees the object.
    virtual void BeforeFree();

    // Names.
    virtual TDGObjBase* ObjOfName(const QString& AName);
    virtual void GetObjNamesToList(const QString& AName, std::vector<TObjName>& AList) const;

    // Lifecycle hooks.
    virtual void BeforePlay();
    virtual void Initialize() { }
    virtual void Update() { }
    virtual void Changed() { }
    virtual void Pause() { }
    virtual void Resume() { }
    virtual void DibFontChanged() { }
    // The scene's picture is now drawn at another screen scale (TDGScene::PixelRatio).
    virtual void PixelRatioChanged() { }
    virtual void SizeChanged() { }
    virtual void Action(TDGDibContext*) { }

    // Keys.
    virtual bool GetKeyNeeded() const { return FKeysNeeded; }
    virtual bool GetControlKeysNeeded() const { return false; }
    virtual bool GetKeyNumbers() const { return false; }

    // Event runners: each sets the scene's event values and runs its script when it exists.
    virtual void DoSoundEndEvent(std::int32_t SoundID);
    void DoMoveEvent(float Dx, float Dy, bool PathEnd);
    void DoShowEvent();
    void DoHideEvent();
    void DoEndEvent();
    void DoTransformEvent();

    void DoClickEvent();
    virtual void DoMouseDownEvent(float X, float Y);
    virtual void DoMouseUpEvent(float X, float Y);
    void DoCollideEvent(TDGObjBase* Other, int Edges);
    void DoDropEvent(TDGObjBase* Below);
    void DoMouseOverEvent();
    void DoMouseLeaveEvent();
    virtual void DoMouseWheelEvent(float X, float Y, int Delta);
    void DoDblClickEvent(float X, float Y);
    void DoSwipeEvent(float X, float Y, TMouseGestureInfo& Gesture);

    // Scrolling moves every unlocked object, its bounds and drag region, without any event.
    virtual void ChangePosition(QPointF Delta);
    virtual void VScroll(float) { }
    virtual void HScroll(float) { }

    // Drawing.
    virtual void Draw(TDGDibContext* Context);
    // A drawing object that is not drawn gives its image back (auto die); nothing for others.
    virtual void ReleaseResource() { }
    virtual void DrawImage(TDGDibContext* Context);
    // The pulsing frame of a container while something is dragged over it.
    void DrawHottrack(TDGDibContext* Context);

    // Hit tests: PtInObject in scene coordinates, IsSolidAt and AlphaAt in the object's own.
    virtual bool PtInObject(float X, float Y);
    virtual bool IsSolidAt(float X, float Y);
    std::uint8_t AlphaAt(float X, float Y) const;
    bool IsInView() const;
    // The drop-target test: this container when it shares enough and a solid pixel with Dragged.
    virtual TDGObjBase* IntersectWith(TDGObjBase* Dragged, const TIntRect& Rect);

    // Collisions. Edge flags: 1 left, 2 top, 4 right, 8 bottom.
    bool LevelMatches(const TDGObjBase& Other) const { return FLevel == Other.FLevel || FLevel == 0 || Other.FLevel == 0; }
    bool IsCollidedWith(TDGObjBase* Other);
    int CheckCollideWith(TDGObjBase* Other, float Dx, float Dy);
    int CollideWithList(TObjectList& List, float Dx, float Dy, TDGObjBase*& Hit, bool Moved = false);
    int Collide(float Dx, float Dy, TDGObjBase*& Hit);
    virtual void CollideAction(TDGObjBase* Other, int Edges) { DoCollideEvent(Other, Edges); }
    bool Collision() const { return FCollide; }
    void SetCollision(bool Value) { FCollide = Value; }
    void SetHasCollided(bool Value) { FHasCollided = Value; }

    // Parent transforms.
    virtual void UpdateParentDistanceForOwnTransform(TDGObjBase* Child);
    virtual void UpdateParentDistance();
    virtual void UpdateChildCenters();
    virtual void TransformChildren();
    void ChangeFlipChildren();
    // Whether Candidate is this object or one of its ancestors by parent name.
    bool IsSelfOrAncestor(const TDGObjBase* Candidate) const;

    // Pointer and keys (scene coordinates); each answers whether it took the event.
    virtual bool MouseDown(float X, float Y);
    virtual bool MouseMove(float X, float Y);
    virtual bool MouseUp(float X, float Y, TMouseGestureInfo& Gesture);
    virtual bool MouseWheel(int Delta, float X, float Y);
    virtual bool DoubleClick(float X, float Y);
    virtual void SetMouseIn(bool Value);
    virtual void KeyDown(std::uint16_t, int) { }
    virtual void KeyPress(QChar) { }

    // Drag and drop.
    void Float();
    void DragTo(float X, float Y);
    void DropObject();
    void ReturnDroppedObject();

    void Die();
    virtual void SetFocus();
    void ShowCaret(int AHeight);
    void HideCaret();

    // Host hooks.
    std::function<void(TDGObjBase*)> FOnMoved;
    std::function<void(TDGObjBase*)> FOnDeleted;

protected:
    // The one road by which the position is written. A writer with work between the write and
    // the move (a path step's turn, a bounce) writes Silent and tells PositionChanged itself.
    void WritePosition(float X, float Y, TPosWrite How);
    // The notification of every move: children follow, OnMove runs, the bounds are refreshed.
    virtual void PositionChanged(float OldX, float OldY, float NewX, float NewY);
    // The scroll offset that path points and starting positions get: the scene's, or (0, 0) for
    // a locked object or one without a scene.
    QPointF ScrollOffset() const;
    void NeedRedraw() const;
    void RunScript(int Kind);
    // The script section of the record.
    virtual void WriteMacros(TByteWriter& f) const;
    [[nodiscard]] Result<bool> ReadMacros(TByteReader& f);
    [[nodiscard]] virtual Result<bool> ReadCustomMacro(TByteReader& f, int Kind);
    void CopyMacrosFrom(const TDGObjBase& Source);
    void CopyAnimationsFrom(const TDGObjBase& Source);
    bool Designing() const;
    // The pixel test of a move; Moved: the object stands at its new place already.
    int CheckCollision(TDGObjBase* Other, float Dx, float Dy, bool Moved);
    // A kind that opens, plays or loads when switched on keeps the switch itself: the flag only,
    // without the base's release of the press and the focus.
    void StoreActive(bool Value) { FActive = Value; }
    // The size a kind takes from its image while drawing: stored only, as no setter's work
    // (bounds, children, SizeChanged) belongs to it.
    void WriteSize(int AWidth, int AHeight)
    {
        FWidth = AWidth;
        FHeight = AHeight;
    }
    // The picture a kind draws from: its own rendering, the scene's reloaded entry or none. The
    // pointer only: the size and the image number stay as they are.
    void StoreDib(TDibObject* Image) { FDib = Image; }
    // A kind whose drawn shape is turned or scaled gives its bounds in the scene.
    void SetLocalRect(const QRectF& Rect) { FLocalRect = Rect; }
    // Drawing never starts left of or above the image.
    void ClampOriginAtZero()
    {
        FOriginX = std::max(FOriginX, 0);
        FOriginY = std::max(FOriginY, 0);
    }
    void SetUserEventName(const QString& Name) { FMacroUserName = Name; }

private:
    // The scene, the kind, its image and its number, the switch, the size and the position
    // (WritePosition writes it).
    TDGScene* FParent { nullptr };
    QString FMacroUserName;
    bool FEnableEndEvent { true };
    bool FEnableClickEvent { true };
    bool FEnableCollideEvent { true };
    bool FActive { true };
    TDibObject* FDib { nullptr };
    std::uint8_t FStyle { 0 };
    std::int16_t FID { -1 };
    int FWidth { 0 };
    int FHeight { 0 };
    float Fx { 0 };
    float Fy { 0 };

    // Identity and state.
    int FIndex { 0 };
    QString FName { QStringLiteral("Noname") };
    QString FTextID;
    bool FEnabled { true };
    bool FSensitive { false };
    bool FMouseIn { false };
    bool FFloatWhenClick { false };
    bool FLocked { false };
    bool FParentSetPos { false };

    // Geometry and the image's drawing.
    QRectF FLocalRect { 0, 0, 0, 0 };
    int FOriginX { 0 };
    int FOriginY { 0 };
    std::int16_t FFlipX { 1 };
    std::int16_t FFlipY { 1 };
    std::int16_t FTrans { 100 };

    // Collisions and the path.
    bool FCollide { false };
    bool FHasCollided { false };
    bool FPathMoving { false };

    // Identity and the owning tree.
    std::uint32_t FObjectId { 0 };
    bool FWillDeleted { false };
    QString FParentName;
    std::vector<TObjRef> FChildren;
    QPointF FParentDistance { 0, 0 };
    bool FOwnTransform { false };
    TDGObjBase* FGroup { nullptr };

    // Collisions.
    bool FNegCollide { true };
    QString FWillCollideObjName;
    TObjRef FWillCollideObj;

    // Dragging, dropping and the hot-track frame.
    QPointF FOrgPos { 0, 0 };
    bool FAutoDragDrop { false };
    bool FContainer { false };
    std::int32_t FFloatID { 0 };
    QString FDragDropName;
    bool FAutoToFront { false };
    QRectF FDragRegion { 0, 0, 0, 0 };
    bool FShowHotrack { true };
    std::uint32_t FHottrackColor { 0xFFFFFF };
    std::int16_t FHotOpacity { 10 };
    std::int32_t FHotDelta { 5 };
    std::int16_t FHotCursor { 1 };
    bool FIgnoreClick { true };

    // The image's drawing.
    std::uint8_t FDibStyle { 1 };
    float FOx { 0 };
    float FOy { 0 };

    // Input and sound.
    bool FKeysNeeded { false };
    bool FLeftDown { false };
    std::int32_t FInternalData { 0 };
    bool FSounding { false };

    // The path, the animations and the scripts.
    TDGPathObject FPathObj;
    std::vector<std::unique_ptr<TDGAnimator>> FAnimations;
    std::array<std::unique_ptr<TMacroList>, 21> FMacros;

    // Tags and stores.
    std::int16_t FLevel { 0 };
    std::int32_t FTag { 0 };
    double FTagFloat { 0 };
    QString FTagString;
    TObjRef FObjTag;
    float FStore1 { 0 };
    float FStore2 { 0 };
    TObjRef FObjStore1;
    TObjRef FObjStore2;

    // Designing.
    bool FDesignVisible { true };
};

// The slot (0 ... 20) of an object event kind's script, -1 for a kind without one.
int MacroSlotOfKind(int Kind);
