#pragma once
// The scene player: a main scene that its host loads and a sub scene that scripts open over or
// under it, played every 30 ms on the UI clock: both action steps, both drawing steps into the
// main scene's picture, the bitmap cursor and a repaint of the host. Input from the host reaches
// the scenes in their stacking order; scene-change tasks that scripts raise are queued and done
// at the end of the frame; the bitmap cursors are listed here.
//
//   stopped --Active(true) / task 1 loaded: SetMainActive(true)--> playing
//   playing --Pause--> paused (frames skipped) --Resume--> playing
//   playing --Active(false) / task 1 before its load: SetMainActive(false)--> stopped

#include "scene/runtime/DibCursor.h"
#include "scene/model/Macro.h"
#include "scene/model/Scene.h"
#include "scene/model/SceneTypes.h"

#include "platform/ui/Timer.h"

#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDEXImage;
class TDGTouchItem;
class QPainter;
class TDGViewer;
class TDibObject;

struct TDGSceneTaskInfo {
    std::uint8_t FTaskEvent { 0 };
    QString FTaskData;
    std::int32_t FTaskDataNum1 { 0 };
    std::int32_t FTaskDataNum2 { 0 };
};

class TDGSceneTaskList {
public:
    void Add(std::unique_ptr<TDGSceneTaskInfo> Item) { List.push_back(std::move(Item)); }
    void Delete(int Index);
    void Remove(const TDGSceneTaskInfo* Item);
    int Count() const { return int(List.size()); }
    const TDGSceneTaskInfo* Items(int Index) const;
    void Clear() { List.clear(); }

    std::vector<std::unique_ptr<TDGSceneTaskInfo>> List;
};

class TDGPlayer : public TDGPlayerAbstract {
public:
    TDGPlayer();
    ~TDGPlayer() override;
    TDGPlayer(const TDGPlayer&) = delete;
    TDGPlayer& operator=(const TDGPlayer&) = delete;

    // The hosting control (not owned); geometry and the host's cursor need one.
    void SetViewer(TDGViewer* Viewer) { FViewer = Viewer; }
    TDGViewer* Viewer() const { return FViewer; }

    // 0 when the main scene loaded, -1 otherwise.
    std::int32_t LoadFromFile(const QString& AFile);
    bool Active() const { return FAction; }
    void SetActive(bool Value);
    bool Pausing() const { return FPausing; }
    void Pause();
    void Resume();
    void Clean();
    void CloseScene() { FMainScene->CloseScene(); }
    void CloseSubScene() { FSubScene->CloseScene(); }
    void Close();
    // A frame from inside a script, at most one each 30 ms.
    void ProcessLoop() override;
    void DoFrame();
    bool Working() const { return FWorking; }

    void ControlResize();
    void ResetVisibleBounding();

    // Positions in the host's coordinates.
    bool GestureDown(QPointF Pt);
    bool GestureMove(QPointF Pt);
    bool GestureUp(QPointF Pt, const TMouseGestureInfo& info);
    bool TouchDown(TDGTouchItem& item, QPointF Pt);
    bool TouchMove(TDGTouchItem& item, QPointF Pt);
    bool TouchUp(TDGTouchItem& item, QPointF Pt, const TMouseGestureInfo& info);
    bool DoubleClick();
    bool MouseWheel(std::int32_t WheelDelta);
    void DoMouseLeave();
    void SetKeyState(std::int32_t KeyID, bool ADowned) { FMainScene->SetKeyState(KeyID, ADowned); }
    void KeyDown(std::uint16_t Key, int Shift);
    void KeyPress(QChar Key);
    void PerformKeyEvent(std::int32_t KeyID, bool ADowned);

    void SetAppData(std::int32_t ID, std::int32_t Value) { FMainScene->SetAppData(ID, Value); }
    void SetAppString(std::int32_t ID, const QString& Value) { FMainScene->SetAppString(ID, Value); }
    std::int32_t SetAppDataEx(std::int32_t AppID, std::int32_t AppValue) { return FMainScene->SetAppDataEx(AppID, AppValue); }
    void SetSubAppData(std::int32_t ID, std::int32_t Value) { FSubScene->SetAppData(ID, Value); }
    void SetSubAppString(std::int32_t ID, const QString& Value) { FSubScene->SetAppString(ID, Value); }
    void SetAppVar(const QString& VarName, const QString& st);
    void SetAppVar(const QString& VarName, float Value);
    TVariableList& AppVars() { return FVarList; }

    const QString& DataPath() const { return FDataPath; }
    void SetDataPath(const QString& Value);
    void SetScenePath(const QString& APath);
    void SetCharacterPath(const QString& APath);
    // The user's own folder, where the scenes' scripts may write beside their own folders.
    void SetUserPath(const QString& APath);

    bool UseDibCursor() const { return FUseDibCursor; }
    // Desktop Linux takes the Windows branch: the bitmap cursor is drawn when asked for.
    void SetUseDibCursor(bool Value) { FUseDibCursor = Value; }
    void SetCursorDibs();
    // -1 without an image.
    int AppendCursor(TDibObject* image, int frames, int speed, int hotX, int hotY);
    void SelectCursor(int index);
    void RestoreDefaultCursors();
    int CursorCount() const { return int(FCursorList.size()); }
    int DibCursorID() const { return FDibCursorID; }
    bool CursorVisible() const { return FCursorVisible; }
    TDibCursor* DibCursor() const { return FDibCursor.get(); }
    QPoint CursorPos() const { return FCursorPos; }

    void GoBack();
    bool CanGoBack() const;
    void SetAutoCheckFileSecurity(bool Value);
    bool AutoCheckFileSecurity() const { return FAutoCheckFileSecurity; }

    // The four exercise pictures handed to both scenes (not owned).
    void SetExerciseBitmaps(TDEXImage* Check, TDEXImage* QA, TDEXImage* Connect, TDEXImage* Wrong);

    TDGScene* MainScene() const { return FMainScene.get(); }
    TDGScene* SubScene() const { return FSubScene.get(); }
    TDGObjBase* FocusObject() const { return FMainScene->FocusedObj(); }
    QSizeF SceneScale() const { return QSizeF(FScaleX, FScaleY); }
    bool ModalSub() const { return FModalSub; }
    const TDGSceneTaskList& Tasks() const { return FTaskList; }
    const QString& FileExtension() const { return FFileExtension; }
    TTimer& FrameTimer() { return FTimer; }
    // A frame goes straight onto the viewer's window where the viewer shows the scene at its own
    // size and scale; the scene's picture then falls behind until UpdatePicture draws it anew.
    // DrawFrameOn is that frame's drawing (the scenes, then the picture cursor) through a painter
    // over the viewer.
    void DrawFrameOn(QPainter& APainter);
    bool PictureBehind() const { return FPictureBehind; }
    void UpdatePicture();
    // Backslashes become "/", the extension that of the last file loaded; a name not found where
    // it points is looked for in the main scene's folder.
    QString ResolveSceneFile(const QString& Name) const;

    std::function<void(TDGScene* Sender, const QString& Text)> OnLog;
    void SetOnLog(std::function<void(TDGScene* Sender, const QString& Text)> Handler);
    std::function<void(TDGPlayer* Sender, TDGObjBase* focusedObj)> OnFocusChanged;
    std::function<void(TDGPlayer* Sender, const QString& ASceneFile, bool& canLoad)> OnPrepareLoad;
    std::function<void(TDGPlayer* Sender, const QString& ASceneFile)> OnLoaded;
    std::function<void(TDGPlayer* Sender)> OnFinishInit;
    std::function<void(TDGScene* Sender, TDGObjBase* Obj, std::int32_t APara1, std::int32_t APara2)> OnUserEvent;
    std::function<void(TDGScene* Sender, TDGObjBase* Obj, std::int32_t APara1, const QString& AText)> OnStringEvent;
    // Sender the host control.
    std::function<void(TDGViewer* Sender)> OnSceneClosed;
    std::function<bool(TDGScene* Sender, std::int32_t ID, std::int32_t Data, QByteArray& buffer)> OnRequireBuffer;
    std::function<void(TDGScene* Sender)> OnFocusedObjMoved;
    std::function<void(TDGScene* Sender, const QString& ID, float& AValue)> OnQueryValue;
    std::function<void(TDGScene* Sender, const QString& ID, QString& AValue)> OnQueryString;
    std::function<void(TDGPlayer* Sender, std::int32_t ErrorCode, const QString& Msg)> OnError;

private:
    void BindCursorEvents();
    void BindFocusAndErrors();
    void BindSceneEvents();
    void SceneTask(TDGScene* Sender, std::int32_t TaskID, double IPara1, double IPara2, const QString& SPara);
    void ProcessTasks();
    // Frees the sub scene that a ClearSubScene task ended.
    void FlushSubClear();
    void LoadMainTask(TDGSceneTaskInfo& Task);
    void LoadSubTask(TDGSceneTaskInfo& Task);
    // The main scene alone (a scene task's load).
    void SetMainActive(bool Value);
    // Starts or stops playing the main scene and, WithSub, the sub scene.
    void Switch(bool Value, bool WithSub);
    void DrawScenes();
    void DrawMain(TDGDibContext* ctx, bool zoomed);
    // The scenes in their order, then the picture cursor.
    void DrawLayers(TDGDibContext* ctx, bool zoomed);
    void FitSceneView();
    void UpdateSceneScale();
    void UpdateHostCursor(int index);
    void ShowWaiting();
    void HideWaiting();
    void HandExerciseBitmaps();
    void RepaintHost();
    QPointF Scaled(QPointF Pt) const;
    // Main first when the sub scene lies below.
    TDGScene* FirstScene() const;
    TDGScene* SecondScene() const;

    TDGViewer* FViewer { nullptr };
    bool FWorking { false };
    bool FPictureBehind { false };
    bool FWaiting { false };
    QString FDataPath;
    std::unique_ptr<TDGScene> FMainScene;
    std::unique_ptr<TDGScene> FSubScene;
    bool FAction { false };
    bool FPausing { false };
    QString FFileExtension;
    int sceneWidth { 0 };
    int sceneHeight { 0 };
    TVariableList FVarList;
    TDGSceneTaskList FTaskList;
    std::uint16_t FSpeed { 30 };
    bool FEnableSizeX { false };
    bool FEnableSizeY { false };
    bool FModalSub { false };
    bool FGestureDowned { false };
    bool FClearSub { false };
    QPointF FLastMousePos;
    QPoint FCursorPos;
    TDibObject* FDefCursorDib { nullptr };
    TDibObject* FHotCursorDib { nullptr };
    bool FUseDibCursor { false };
    std::vector<std::unique_ptr<TDibCursorInfoItem>> FCursorList;
    int FDefaultCursor { 0 };
    std::unique_ptr<TDibCursor> FDibCursor;
    int FDibCursorID { -1 };
    bool FCursorVisible { true };
    TTimer FTimer;
    double FScaleX { 1 };
    double FScaleY { 1 };
    qint64 FPrevTime { 0 };
    bool FAutoCheckFileSecurity { false };
    TDEXImage* FCheckBitmap { nullptr };
    TDEXImage* FQABitmap { nullptr };
    TDEXImage* FConnectBitmap { nullptr };
    TDEXImage* FWrongBitmap { nullptr };
};
