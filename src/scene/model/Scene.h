#pragma once
// One loaded scene: its objects in z-order, image and sound tables, the script host (scene
// scripts, procedures, variables and globals), the runtime handle table, the drawing surface, the sound manager
// and the host events. The file reader fills it; the runtime (scene/runtime: TSceneRuntime,
// TSceneInputRouter) steps it and routes input into it through the operations below.
//
//   empty --LoadFromFile--> loaded --BeforePlay, Playing--> playing --EndPlay--> stopped
//   (any) --Empty / CloseScene / the next LoadFromFile--> empty
// While a step walks the object list, deletions, insertions (while playing) and z-order requests
// are queued and applied by the next step (ApplyDeletions, ApplyAdditions, ApplyMoveRequests).

#include "foundation/Result.h"
#include "scene/model/DibCaret.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjectManager.h"
#include "scene/model/SceneRoots.h"
#include "scene/model/SceneScriptHost.h"
#include "scene/model/SceneTypes.h"

#include <QByteArray>
#include <QFile>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TBassSoundManager;
class TByteReader;
class TByteWriter;
class TDGObjBase;
class TDGScene;
class TDEXImage;
class TDibCanvas;
class TDibEntry;
class TDibFont;
class TDibObject;
class TDGDibContext;
class TSceneFileReader;
class TSoundEntry;
class TODFFile;
struct TObjName;
struct TSoundItem;
enum class TCanvasQuality;

using TObjectList = std::vector<std::unique_ptr<TDGObjBase>>;

// The scene's view of its player.
class TDGPlayerAbstract {
public:
    virtual ~TDGPlayerAbstract() = default;
    // Lets one frame run while a script waits.
    virtual void ProcessLoop() { }
};

// A z-order request: 0 bring to front, 1 send to back, 2 move above, 3 move below.
struct TObjMoveInfo {
    std::uint8_t omiPos { 0 };
    TObjRef omiObj;
    TObjRef omiOrigin;
};

// A deferred insertion: newObject goes directly above posToAdd, or on top without one.
struct TObjAddInfo {
    std::unique_ptr<TDGObjBase> newObject;
    TObjRef posToAdd;
    bool hasAnchor { false };
};

enum class TAnimatorTask { atDraw, atAction };
enum class TMouseTask { mtMove, mtDown, mtUp, mtOver, mtLeave };
enum class TAnimatorState { anisOK, anisFreeObjs };

// The scripts' pen: where it stands, its colour, width and opacity (0 ... 100).
struct TScenePenState {
    float X { 0 };
    float Y { 0 };
    std::uint32_t Color { 0 };
    std::int16_t Width { 1 };
    std::int16_t Opacity { 100 };
};

// A fade over the scene's picture: Delta percent a frame, in (above 0) or out (below 0), at
// Current percent of the way.
struct TSceneFade {
    std::int16_t Delta { 0 };
    std::int16_t Current { 0 };
    std::uint32_t Color { 0 };
};

// What a scene asks of its host: tasks, input and user events, buffers, queries, the cursor,
// errors and the log.
struct TSceneHostEvents {
    std::function<void(TDGScene* Sender, TAnimatorTask Task, std::int16_t ID, TDGObjBase* Obj)> OnTask;
    std::function<void(TDGScene* Sender, TMouseTask Task, std::int16_t ID, TDGObjBase* Obj, bool& Processed)> OnMouseEvent;
    std::function<void(TDGScene* Sender, TDGObjBase* Obj, std::int32_t APara1, std::int32_t APara2)> OnUserEvent;
    std::function<void(TDGScene* Sender, TDGObjBase* Obj, std::int32_t APara1, const QString& AText)> OnStringEvent;
    std::function<void(TDGScene* Sender, const QRect& ARect, const QString& ID)> OnHottrack;
    std::function<void(TDGScene* Sender, std::int32_t Max, std::int32_t Position)> OnProgress;
    std::function<void(TDGScene* Sender, std::int32_t TaskID, double IPara1, double IPara2, const QString& SPara)> OnSceneTask;
    std::function<bool(TDGScene* Sender, std::int32_t ID, std::int32_t Data, QByteArray& buffer)> OnRequireBuffer;
    std::function<void(TDGScene* Sender, QString& AScenePath)> OnGetScenePath;
    std::function<void(TDGScene* Sender, const QString& ID, float& AValue)> OnQueryValue;
    std::function<void(TDGScene* Sender, const QString& ID, QString& AValue)> OnQueryString;
    std::function<void(TDGScene* Sender)> OnSetFocus;
    std::function<void(TDGScene* Sender)> OnClose;
    std::function<void(TDGScene* Sender)> OnFocusedObjMoved;
    std::function<void(TDGScene* Sender, TDibObject* image, std::int32_t FrameCount, std::int32_t Speed, std::int32_t HotX,
        std::int32_t HotY, std::int32_t& ID)> OnCRSAdd;
    std::function<void(TDGScene* Sender, std::int32_t ID, TDibObject* image, std::int32_t FrameCount, std::int32_t Speed,
        std::int32_t HotX, std::int32_t HotY)> OnCRSReplace;
    std::function<void(TDGScene* Sender, bool AVisible)> OnCRSShow;
    std::function<void(TDGScene* Sender, std::int32_t& Count)> OnCRSCount;
    std::function<void(TDGScene* Sender, bool& Visible)> OnCRSVisible;
    std::function<void(TDGScene* Sender)> OnCRSReset;
    // Sender none, code 1 for a main scene and 2 for a sub scene, the file name.
    std::function<void(TDGScene* Sender, std::int32_t ErrorCode, const QString& Msg)> OnError;
    std::function<void(TDGScene* Sender, TDGObjBase* Obj)> OnDrop;
    std::function<void(TDGScene* Sender, const QString& Text)> OnLog;
};

class TDGScene {
public:
    explicit TDGScene(TCanvasQuality AQuality);
    ~TDGScene();
    TDGScene(const TDGScene&) = delete;
    TDGScene& operator=(const TDGScene&) = delete;

    // ---- Construction and freeing ----
    // Drops the loaded scene and raises OnClose.
    void Empty();
    // Empty, then closes the scene file and forgets its names.
    void CloseScene();
    // What a load resets.
    void ResetState();

    // ---- Objects ----
    int GetObjectCount() const { return int(FObjList.size()); }
    TDGObjBase* GetObject(int Index) const;
    const TObjectList& Objects() const { return FObjList; }
    // Appends at the top; queued while the scene plays.
    void AddObject(std::unique_ptr<TDGObjBase> Obj);
    // Always queued: newObj goes directly above obj (in obj's own list), on top without obj.
    void InsertObjectAbove(TDGObjBase* obj, std::unique_ptr<TDGObjBase> newObj);
    // Queues Obj for deletion (once); it loses the focus and is no longer found by name.
    void DeleteThis(TDGObjBase* Obj);
    void PrepareMove(std::uint8_t APos, TDGObjBase* Obj0, TDGObjBase* Obj1);
    void BringToFront(TDGObjBase* Obj);
    void SendToBack(TDGObjBase* Obj);
    void MoveAbove(TDGObjBase* Obj1, TDGObjBase* Obj2);
    void MoveBelow(TDGObjBase* Obj1, TDGObjBase* Obj2);
    TDGObjBase* GetObjectName(const QString& AName) const;
    bool GetEnable(int Index) const;
    void SetEnable(int Index, bool Value);
    // Sorted by name.
    std::vector<TObjName> GetListOfObjectNames(const QString& AName) const;
    QString GetDuplicateName(const QString& AName) const;
    std::unique_ptr<TDGObjBase> CreateNewFrom(const TDGObjBase* Obj) const;
    // A copy inserted at once above Obj (in its container when it has one).
    TDGObjBase* NewFrom(TDGObjBase* Obj);
    void ResetParents();
    void ClearAllMacros();
    // The list that holds Obj: its container's members or the scene list; null when Obj is in
    // neither.
    TObjectList* ListOf(const TDGObjBase* Obj);
    // The queued work of the frame step.
    void ApplyDeletions();
    void ApplyAdditions();
    void ApplyMoveRequests();
    bool HasDeletedObjects() const { return FHasDeletedObjects; }
    bool IsQueuedForDeletion(const TDGObjBase* Obj) const;

    // ---- Images ----
    TDibObject* GetDib(int Index);
    TDibEntry* GetDibEntry(int Index) const;
    int GetDibCount() const { return int(FDibEntries.size()); }
    TDibObject* Reload(int aid);
    int AddDib(std::unique_ptr<TDibObject> Dib, const QString& AName);
    int InsertDib(std::unique_ptr<TDibObject> Dib, int AtIndex);
    void RemoveDib(int Index);
    void AssignDibToObject(TDGObjBase* AObj, int aid);
    void ReplaceDibEntry(int aid, std::unique_ptr<TDibObject> ADib);
    void UpdateDibEntry(int aid, TDibObject* ADib);
    void TryRemoveDib(int Index, TDGObjBase* Obj);
    void Clean();
    bool CheckImageNames() const;

    // ---- Sounds ----
    TSoundEntry* AddSound(QByteArray Buf);
    TSoundEntry* InsertSound(QByteArray Buf, int AtIndex);
    void MoveSoundItemUp(int Idx);
    void MoveSoundItemDown(int Idx);
    void RemoveSound(int Idx);
    TSoundEntry* GetSoundEntry(int Index) const;
    int GetSoundCount() const { return int(FSoundEntries.size()); }
    int GetSoundName(const QString& AName) const;
    bool HasSoundEntry(const TSoundEntry* Entry) const;
    TBassSoundManager& SoundManager() { return *FSoundManager; }
    // Sound manager notifications.
    void SoundEnded(TDGObjBase* Obj, std::int32_t ID);
    void ObjPlayed(TDGObjBase* Obj, std::int32_t ID);
    void ObjStop(TDGObjBase* Obj, std::int32_t ID);

    // ---- Procedures and paths ----
    void SaveProcsToStream(TByteWriter& f) const;
    [[nodiscard]] Result<bool> LoadProcsFromStream(TByteReader& f);
    // The scripts' way to move the folders: once the roots are fixed, a folder outside them is
    // logged and the old one kept.
    void SetDataPath(const QString& APath);
    void ChangeScenePath(const QString& APath);
    // The host's: the roots become DataPath, ScenePath and UserPath as they stand. LoadFromFile
    // fixes them before it reads the file; nothing a script does changes them.
    void FixRoots() { FRoots.Fix(FDataPath, FScenePath, FUserPath); }
    // The host sets a folder and, once the roots are fixed, its root with it.
    void SetHostDataPath(const QString& APath);
    void SetHostScenePath(const QString& APath);
    void SetHostUserPath(const QString& APath);
    // The folders as they stand, each with a delimiter at the end unless empty.
    const QString& DataPath() const { return FDataPath; }
    const QString& ScenePath() const { return FScenePath; }
    // The user's own folder: with the scene's folder, the only place where a scene's table object
    // may write or create a table.
    const QString& UserPath() const { return FUserPath; }
    const TSceneRoots& Roots() const { return FRoots; }
    // Whether a script may delete, create or change this file: in the scene's or the user's root
    // (before any roots are fixed, the scene's and the user's folders as they stand).
    bool MayWriteFile(const QString& File) const;
    // The open scene file, opened again when it was closed; null when it cannot be.
    QIODevice* GetFileHandle();

    // ---- Scene file ----
    bool LoadFromFile(const QString& Filename);
    bool LoadFromStream(QIODevice& f);
    bool ImportFromFile(const QString& Filename);
    bool SaveToFile(const QString& Filename);
    // One object record; null for a kind no reader knows, which also ends the section it is in.
    [[nodiscard]] Result<std::unique_ptr<TDGObjBase>> ReadAnObject(TByteReader& f, std::int32_t Version, int Idx);
    TDGObjBase* ImportObject(const QString& AFile);
    TDGObjBase* ImportObjectFromStream(TByteReader* f);
    void SaveObjectsTo(TByteWriter& f) const;
    bool LoadObjectsFrom(TByteReader& f);
    // Why the last load, import or save failed.
    const TError& LastError() const { return FLastError; }

    // ---- Play state (the runtime, scene/runtime, steps the scene) ----
    bool Playing() const { return FPlaying; }
    // False also stops every sound of the scene.
    void SetPlaying(bool Value);
    bool Paused() const { return FPaused; }
    void SetPaused(bool Value);
    // The sound manager and every top-level object; Paused does not change.
    void Pause();
    void Resume();
    void FadeIn(int Delta, std::uint32_t AColor);
    void FadeOut(int Delta, std::uint32_t AColor);
    const TSceneFade& Fade() const { return FFade; }
    void SetFadeLevel(std::int16_t Current) { FFade.Current = Current; }
    void ResetVisibleBounding(const QRect& R);
    // Draws into Ani's drawing context from now on (the sub scene into the main scene's picture).
    void WorkWith(TDGScene* Ani);
    TDibCanvas* GetBufferCanvas();
    QRectF CalculateDrawRect();
    void ScaleScene(float AScale);
    // The sounds queued during a step, handed over to the runtime that starts them.
    std::vector<TSoundItem> TakeQueuedSounds();
    bool ValidFilename() const { return FValidFilename; }

    // ---- Input state (the runtime's input router routes the events) ----
    // The view's virtual keys 1 ... 10: buffered as they come, held as the last step gave them out.
    void SetKeyState(int KeyID, bool ADowned);
    bool KeyBuffered(int KeyID) const { return KeyID >= 1 && KeyID <= 10 && FKeys.Buffer[std::size_t(KeyID - 1)]; }
    bool KeyHeld(int KeyID) const { return KeyID >= 1 && KeyID <= 10 && FKeys.Held[std::size_t(KeyID - 1)]; }
    void SetKeyHeld(int KeyID, bool Held);
    const TMouseGestureInfo& LastGestureInfo() const { return FLastGestureInfo; }
    // The object that takes the gesture may mark it for the scripts that read it after.
    TMouseGestureInfo& LastGestureInfo() { return FLastGestureInfo; }
    void SetLastGestureInfo(const TMouseGestureInfo& Info) { FLastGestureInfo = Info; }
    // A position of the view in the scene's coordinates, through the magnification.
    QPointF ZoomMapped(float X, float Y) const;
    void SetCaretPos(int X, int Y);
    void Scroll(TDGObjBase* AObj, float Dx, float Dy);
    void ScrollTo(TDGObjBase* AObj, float X, float Y);
    void ChangePosition(QPointF Pt);
    float PositionX() const { return FXPos; }
    float PositionY() const { return FYPos; }
    void SetPositionX(float Value);
    void SetPositionY(float Value);
    float Zoom() const { return FZoom; }
    void SetZoom(float Value) { FZoom = Value < 1 ? 1 : Value; }
    // The object directly under Obj that overlaps it most and could take it as a drop.
    TDGObjBase* SearchObjBelow(TDGObjBase* Obj);
    void DoFocusedObjMoved();

    // ---- Services for objects and scripts (the sound front and the pen are the runtime's) ----
    // Queues sound Index of the table for the end of the frame step; false when there is none.
    bool QueueSound(int Index, TDGObjBase* ObjOwner, std::uint32_t aid);
    const std::vector<TSoundItem>& QueuedSounds() const { return FSounds; }
    // Where the pen stands and how it draws.
    const TScenePenState& Pen() const { return FPen; }
    void SetPen(const TScenePenState& Pen) { FPen = Pen; }
    // Text in an object's font.
    void DATextOut(TDGObjBase* Obj, int X, int Y, const QString& AText);
    int DATextWidth(TDGObjBase* Obj, const QString& AText);
    int DATextHeight(TDGObjBase* Obj, const QString& AText);
    // A new picture of the text with a space on each side, in the object's font and AColor; the
    // caller owns it.
    std::unique_ptr<TDibObject> CreateDibFromText(TDGObjBase* obj, const QString& st, std::uint32_t AColor);
    // The host.
    std::int32_t RequireBuffer(std::int32_t ID, std::int32_t Data);
    QString QueryString(const QString& ID);
    float QueryValue(const QString& ID);
    void SetAppData(std::int32_t AppID, std::int32_t AppValue);
    std::int32_t SetAppDataEx(std::int32_t AppID, std::int32_t AppValue);
    void SetAppString(std::int32_t AppID, const QString& AppStr);
    void GoBack();
    void OnOffCursor(bool AVisible);
    bool CursorVisible();
    std::int32_t CursorCount();
    std::int32_t AddCursor(int DibID, int AFrameCount, int ASpeed, int AHotX, int AHotY);
    void ReplaceCursor(int ID, int DibID, int AFrameCount, int ASpeed, int AHotX, int AHotY);
    // A picture from a memo field of the table's current record into entry aid.
    bool LoadDibMemoToEntry(TODFFile* AODF, const QString& AField, int aid);

    // ---- Host services used by objects ----
    void ResetCursor();
    void SetDibAttr(int w, int h);
    int SceneWidth() const { return FWidth; }
    int SceneHeight() const { return FHeight; }
    int ViewWidth() const { return FViewWidth; }
    int ViewHeight() const { return FViewHeight; }
    void SetViewTo(int w, int h);
    // Device pixels a unit of the scene's picture, the screen's scale: the view keeps its size in
    // units and its picture is drawn at the screen's resolution. Applied by the next SetViewTo.
    qreal PixelRatio() const { return FPixelRatio; }
    void SetPixelRatio(qreal Value) { FPixelRatio = Value > 0 ? Value : 1; }
    TDibCanvas* Canvas() const { return FCanvas.get(); }
    TDibCaret& Caret() { return FCaret; }
    TDGObjectManager& ObjManagement() { return FObjManagement; }
    TDGObjBase* FocusedObj() const { return FFocused.get(); }
    void DibFontChanged();
    // Runs a scene script (nothing when it is missing) as kind, event values 1 and 2 cleared.
    void RunSceneScript(TMacroList* script, int kind, bool clearValues = true);
    // The scene scripts, procedures, variables, globals, event values and run state.
    TSceneScriptHost& ScriptHost() { return FScriptHost; }
    const TSceneScriptHost& ScriptHost() const { return FScriptHost; }

    // ---- The host's settings and the play flags ----
    TDGPlayerAbstract* Player() const { return FPlayer; }
    void SetPlayer(TDGPlayerAbstract* Value) { FPlayer = Value; }
    // While designing, objects do not animate, collide or die and scripts do not scroll.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool Value) { FDesigning = Value; }
    // Scripts log what they do.
    bool Debugging() const { return FDebugging; }
    void SetDebugging(bool Value) { FDebugging = Value; }
    // Scripts run while the scene is not playing.
    bool EnableExecuteCode() const { return FEnableExecuteCode; }
    void SetEnableExecuteCode(bool Value) { FEnableExecuteCode = Value; }
    // Asks the player to draw the next frame.
    bool NeedDrawNow() const { return FNeedDrawNow; }
    void SetNeedDrawNow(bool Value) { FNeedDrawNow = Value; }
    bool DisableAutoDrawing() const { return FDisableAutoDrawing; }
    bool IsPhone() const { return FIsPhone; }
    void SetIsPhone(bool Value) { FIsPhone = Value; }
    bool AutoCheckFileSecurity() const { return FAutoCheckFileSecurity; }
    void SetAutoCheckFileSecurity(bool Value) { FAutoCheckFileSecurity = Value; }
    // Whether the view may grow the scene on each axis (from the file).
    bool EnableSizeX() const { return FEnableSizeX; }
    void SetEnableSizeX(bool Value) { FEnableSizeX = Value; }
    bool EnableSizeY() const { return FEnableSizeY; }
    void SetEnableSizeY(bool Value) { FEnableSizeY = Value; }
    // The designer's notes, kept with the file.
    const QByteArray& Notes() const { return FNotes; }
    void SetNotes(const QByteArray& Value) { FNotes = Value; }
    // The part of the scene the view shows.
    const QRect& VisibleBounds() const { return FVisibleBounds; }
    void SetVisibleBounds(const QRect& Value) { FVisibleBounds = Value; }
    // The magnification's centre and where the magnified picture starts, in the view.
    QPointF ZoomCenter() const { return FZoomCenter; }
    void SetZoomCenter(QPointF Value) { FZoomCenter = Value; }
    QPointF ZoomOrg() const { return FZoomOrg; }
    void SetZoomOrg(QPointF Value) { FZoomOrg = Value; }

    // ---- Main and sub scene ----
    // A sub scene's main scene; none for a main scene.
    TDGScene* MainScene() const { return FMainScene; }
    void SetMainScene(TDGScene* Value) { FMainScene = Value; }
    bool ThisIsSubScene() const { return FThisIsSubScene; }
    void SetThisIsSubScene(bool Value) { FThisIsSubScene = Value; }
    // The sub scene is drawn and takes input below the main scene.
    bool SubSceneBelow() const { return FSubSceneBelow; }
    void SetSubSceneBelow(bool Value) { FSubSceneBelow = Value; }
    // The virtual keys run no scripts.
    bool NoKeyboardProcess() const { return FNoKeyboardProcess; }
    void SetNoKeyboardProcess(bool Value) { FNoKeyboardProcess = Value; }

    // ---- The exercise kinds' pictures, handed over by the player (not owned) ----
    TDEXImage* BitmapCheck() const { return FBitmapCheck; }
    void SetBitmapCheck(TDEXImage* Value) { FBitmapCheck = Value; }
    TDEXImage* BitmapQA() const { return FBitmapQA; }
    void SetBitmapQA(TDEXImage* Value) { FBitmapQA = Value; }
    TDEXImage* BitmapConnect() const { return FBitmapConnect; }
    void SetBitmapConnect(TDEXImage* Value) { FBitmapConnect = Value; }
    TDEXImage* BitmapWrong() const { return FBitmapWrong; }
    void SetBitmapWrong(TDEXImage* Value) { FBitmapWrong = Value; }

    // The bitmap font of text objects whose own bitmap-font object has none; the host's, not
    // owned, and may be none.
    TDibFont* DibFont() const { return FFont; }
    void SetDibFont(TDibFont* Value) { FFont = Value; }
    // The object a script made current (SetCurrent).
    const TObjRef& CurrentObj() const { return FCurrentObj; }
    void SetCurrentObj(TObjRef Value) { FCurrentObj = Value; }
    // The file the last failed load named.
    const QString& ErrorInfo() const { return FErrorInfo; }
    const QString& SceneFilename() const { return FSceneFilename; }
    void SetSceneFilename(const QString& Value) { FSceneFilename = Value; }
    const QString& RealSceneFilename() const { return FRealSceneFilename; }
    // The folder of the characters' files.
    const QString& CharacterPath() const { return FCharacterPath; }
    void SetCharacterPath(const QString& Value) { FCharacterPath = Value; }
    // The scenes whose objects a load imports, separated by semicolons.
    const QString& SceneToImport() const { return FSceneToImport; }
    void SetSceneToImport(const QString& Value) { FSceneToImport = Value; }

    // ---- Host events ----
    // Set by the view or a module that hosts the scene; each is called only when set.
    TSceneHostEvents& Events() { return FEvents; }
    const TSceneHostEvents& Events() const { return FEvents; }

private:
    friend class TDGObjBase;

    void OpenSceneFile();
    void RaiseError(const QString& Msg);
    void FreeSceneScripts();
    [[nodiscard]] Result<bool> ReadSceneBody(TSceneFileReader& f, std::int32_t Version);
    [[nodiscard]] Result<bool> ImportSceneBody(TSceneFileReader& f, std::int32_t Version);
    [[nodiscard]] Result<bool> ReadMacroBlocks(TByteReader& f, int count, bool merge);
    void ImportListedScenes();
    void Progress(int Max, int Position);
    void ValidateIDs();
    void ClearReferencesTo(const TDGObjBase* Obj);
    void InsertInto(TObjectList& list, int index, std::unique_ptr<TDGObjBase> obj, TDGObjBase* container);
    void ResetParentsOf(TObjectList& list);
    QPointF ScrollLimit() const;

    TObjectList FObjList;
    std::vector<TObjRef> FDeleteds;
    std::vector<TObjMoveInfo> MoveObjects;
    std::vector<TObjAddInfo> AddedObjects;
    std::unique_ptr<QFile> FFileHandle;
    qint64 FObjectPositionInFile { 0 };
    std::vector<TSoundItem> FSounds;
    bool FSceneReady { false };
    std::unique_ptr<TDibCanvas> FCanvas;
    std::unique_ptr<TDibCanvas> FBufferCanvas;
    int FWidth { 0 };
    int FHeight { 0 };
    int FViewWidth { 0 };
    int FViewHeight { 0 };
    qreal FPixelRatio { 1 };
    std::vector<std::unique_ptr<TDibEntry>> FDibEntries;
    std::vector<std::unique_ptr<TSoundEntry>> FSoundEntries;
    bool FSetAttr { true };
    int FOffsetDibID { 0 };
    int FOffsetSoundID { 0 };
    TDibCaret FCaret;
    TObjRef FFocused;
    TObjRef FHotObject;
    TObjRef FHotContainer;
    TObjRef FCaptureMouseObj;
    TObjRef FMouseDownObj;
    TDGObjectManager FObjManagement;
    std::unique_ptr<TBassSoundManager> FSoundManager;
    bool FHasDeletedObjects { false };
    // Set when a record of a kind no reader knows was met at any depth: nothing after it in the
    // section can be found, since records carry no length.
    bool FObjectSectionCut { false };
    TError FLastError;
    TSceneRoots FRoots;
    QString FDataPath;
    QString FScenePath;
    QString FUserPath;
    // Scroll position, both 0 or negative.
    float FXPos { 0 };
    float FYPos { 0 };
    TSceneScriptHost FScriptHost;
    struct {
        std::array<bool, 10> Held {};
        std::array<bool, 10> Buffer {};
    } FKeys;
    TSceneFade FFade;
    TScenePenState FPen;
    TSceneHostEvents FEvents;
    TDibFont* FFont { nullptr };
    QString FErrorInfo;
    TObjRef FCurrentObj;
    QString FSceneFilename;
    QString FRealSceneFilename;
    QString FCharacterPath;
    QString FSceneToImport;
    TDGPlayerAbstract* FPlayer { nullptr };
    QRect FVisibleBounds;
    bool FEnableSizeX { false };
    bool FEnableSizeY { false };
    QByteArray FNotes;
    bool FPlaying { false };
    bool FPaused { false };
    TAnimatorState FControlState { TAnimatorState::anisOK };
    float FZoom { 1 };
    QPointF FZoomCenter { 0, 0 };
    QPointF FZoomOrg { 0, 0 };
    bool FAutoCheckFileSecurity { false };
    bool FValidFilename { true };
    bool FDesigning { false };
    bool FDebugging { false };
    bool FEnableExecuteCode { false };
    bool FNeedDrawNow { true };
    bool FDisableAutoDrawing { false };
    TDGScene* FMainScene { nullptr };
    bool FThisIsSubScene { false };
    bool FSubSceneBelow { false };
    bool FNoKeyboardProcess { false };
    bool FIsPhone { false };
    TDEXImage* FBitmapCheck { nullptr };
    TDEXImage* FBitmapQA { nullptr };
    TDEXImage* FBitmapConnect { nullptr };
    TDEXImage* FBitmapWrong { nullptr };
    TMouseGestureInfo FLastGestureInfo;

public:
    bool SceneReady() const { return FSceneReady; }
    int OffsetSoundID() const { return FOffsetSoundID; }
    int OffsetDibID() const { return FOffsetDibID; }
    TDGObjBase* HotContainer() const { return FHotContainer.get(); }
    void SetHotContainer(TDGObjBase* Obj) { FHotContainer = Obj; }
    TDGObjBase* CaptureMouseObj() const { return FCaptureMouseObj.get(); }
    void SetCaptureMouseObj(TDGObjBase* Obj) { FCaptureMouseObj = Obj; }
    TDGObjBase* HotObject() const { return FHotObject.get(); }
    void SetHotObject(TDGObjBase* Obj) { FHotObject = Obj; }
    TDGObjBase* MouseDownObj() const { return FMouseDownObj.get(); }
    void SetMouseDownObj(TDGObjBase* Obj) { FMouseDownObj = Obj; }
    // Gives the focus to Obj (only an active object visible with its containers takes it).
    void SetFocus(TDGObjBase* Obj);
};
