/*
 * Plays a main scene and a sub scene above or below it from one timer. SetActive hands the host's
 * handlers to the scenes and starts them; each tick then runs DoFrame, which steps both scenes,
 * draws them and last works off the queued tasks. Input arrives in viewer points, is scaled to
 * scene units and is routed by the layering and by FModalSub. Scripts reach the player through
 * scene events, and what would destroy a running scene is put off: loads wait in FTaskList, the
 * emptying of the sub scene waits behind FClearSub.
 */
#include "scene/view/Player.h"

#include "controls/DEXImage.h"
#include "imaging/DEXBitmap.h"
#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"
#include "platform/ui/Clock.h"
#include "scene/model/ObjBase.h"
#include "scene/runtime/SceneInputRouter.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/view/EngineResources.h"
#include "scene/view/Viewer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

// ---- TDGSceneTaskList ---------------------------------------------------------------------------

void TDGSceneTaskList::Delete(int Index)
{
    // The list owns its tasks, so erasing one destroys it. An index out of range is ignored.
    if (Index >= 0 && Index < Count())
        List.erase(List.begin() + Index);
}

void TDGSceneTaskList::Remove(const TDGSceneTaskInfo* Item)
{
    for (auto it = List.begin(); it != List.end(); ++it)
        if (it->get() == Item) {
            // The erase invalidates the iterator, so the loop must end here; Item itself is gone
            // after this.
            List.erase(it);
            return;
        }
}

const TDGSceneTaskInfo* TDGSceneTaskList::Items(int Index) const
{
    // The list keeps ownership: the pointer is good only until that task is removed.
    return Index >= 0 && Index < Count() ? List[std::size_t(Index)].get() : nullptr;
}

// ---- TDGPlayer ----------------------------------------------------------------------------------

namespace {

// Turns "C:\a" into "C:/a/". An empty path stays empty, since a lone slash would mean the root.
QString withDelimiter(QString path)
{
    path.replace(u'\\', u'/');
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

TDibObject* dibOf(TDEXImage* image)
{
    return image && image->DEXBitmap() ? image->DEXBitmap()->DEX() : nullptr;
}

} // namespace

TDGPlayer::TDGPlayer()
    : FMainScene(std::make_unique<TDGScene>(TCanvasQuality::HighQuality))
    , FSubScene(std::make_unique<TDGScene>(TCanvasQuality::HighQuality))
{
    // The program runs on desktops only: never a phone.
    for (TDGScene* scene : { FMainScene.get(), FSubScene.get() }) {
        scene->SetIsPhone(false);
        scene->SetPlayer(this);
        // Both scenes get the same list, so an application variable set in one is seen in the
        // other.
        scene->ScriptHost().SetAppVars(&FVarList);
    }
    FSubScene->SetThisIsSubScene(true);
    FSubScene->SetNoKeyboardProcess(true);
    FSubScene->SetMainScene(FMainScene.get());
    FMainScene->SetDibAttr(640, 400);
    sceneWidth = FMainScene->ViewWidth();
    sceneHeight = FMainScene->ViewHeight();
    // Must exist before SetCursorDibs below, because SelectCursor does nothing without it.
    FDibCursor = std::make_unique<TDibCursor>();
    BindCursorEvents();
    BindFocusAndErrors();
    FTimer.SetEnabled(false);
    FTimer.SetInterval(FSpeed);
    // The timer goes on ticking during a pause; the ticks just draw no frame.
    FTimer.OnTimer = [this] {
        if (!FPausing)
            DoFrame();
    };
    SetCursorDibs();
}

TDGPlayer::~TDGPlayer()
{
    // Cleared first, so nothing that Close sets off can reach the viewer.
    FViewer = nullptr;
    Close();
}

// Lets the main scene manage the bitmap cursors. An id is a position in FCursorList, where 0 and 1
// are the defaults, so a scene's first own cursor gets 2.
void TDGPlayer::BindCursorEvents()
{
    TDGScene* main = FMainScene.get();
    main->Events().OnCRSAdd = [this, main](TDGScene* sender, TDibObject* image, std::int32_t frames, std::int32_t speed,
                         std::int32_t hotX, std::int32_t hotY, std::int32_t& id) {
        if (sender == main)
            id = AppendCursor(image, frames, speed, hotX, hotY);
    };
    main->Events().OnCRSReplace = [this, main](TDGScene* sender, std::int32_t id, TDibObject* image, std::int32_t frames,
                             std::int32_t speed, std::int32_t hotX, std::int32_t hotY) {
        if (sender != main || id < 0 || id >= CursorCount())
            return;
        // The item is changed in place, so its id and address stay the same; if it is the selected
        // one, it is handed to FDibCursor again below.
        TDibCursorInfoItem& item = *FCursorList[std::size_t(id)];
        item.dciDib = image;
        item.dciFrames = std::uint16_t(frames);
        // Without the lower bound a speed of -1 would turn into 4294967295 in the unsigned field.
        item.dciSpeed = std::uint32_t(speed < 1 ? 1 : speed);
        item.dciHotX = hotX;
        item.dciHotY = hotY;
        if (id == FDibCursorID)
            FDibCursor->SetCursor(&item);
    };
    main->Events().OnCRSShow = [this](TDGScene*, bool visible) { FCursorVisible = visible; };
    main->Events().OnCRSCount = [this](TDGScene*, std::int32_t& count) { count = CursorCount(); };
    main->Events().OnCRSVisible = [this](TDGScene*, bool& visible) { visible = FCursorVisible; };
    main->Events().OnCRSReset = [](TDGScene*) { };
    // The list holds plain pointers to the images the scene gave, so its entries are dropped when
    // the scene closes.
    main->Events().OnClose = [this, main](TDGScene* sender) {
        if (sender == main)
            RestoreDefaultCursors();
    };
}

// Takes effect in both scenes at once, unlike the handlers BindSceneEvents copies, which wait for
// the next SetActive.
void TDGPlayer::SetOnLog(std::function<void(TDGScene*, const QString&)> Handler)
{
    OnLog = std::move(Handler);
    FMainScene->Events().OnLog = OnLog;
    FSubScene->Events().OnLog = OnLog;
}

void TDGPlayer::HandExerciseBitmaps()
{
    for (TDGScene* scene : { FMainScene.get(), FSubScene.get() }) {
        scene->SetBitmapCheck(FCheckBitmap);
        scene->SetBitmapQA(FQABitmap);
        scene->SetBitmapConnect(FConnectBitmap);
        scene->SetBitmapWrong(FWrongBitmap);
    }
}

// Only remembers the pictures; HandExerciseBitmaps passes them on at the next LoadFromFile or
// start of play. The pointers are borrowed and must outlive their use by the scenes.
void TDGPlayer::SetExerciseBitmaps(TDEXImage* Check, TDEXImage* QA, TDEXImage* Connect, TDEXImage* Wrong)
{
    FCheckBitmap = Check;
    FQABitmap = QA;
    FConnectBitmap = Connect;
    FWrongBitmap = Wrong;
}

void TDGPlayer::ShowWaiting()
{
    if (FViewer)
        FViewer->ShowWaiting();
    // Set without a viewer too, so that HideWaiting pairs with this call either way.
    FWaiting = true;
}

void TDGPlayer::HideWaiting()
{
    // Only the first call after ShowWaiting reaches the viewer, so callers may hide without
    // knowing whether anything was shown.
    if (FWaiting && FViewer)
        FViewer->HideWaiting();
    FWaiting = false;
}

void TDGPlayer::RepaintHost()
{
    if (FViewer)
        FViewer->update();
}

// ---- Loading and playing ------------------------------------------------------------------------

std::int32_t TDGPlayer::LoadFromFile(const QString& AFile)
{
    ShowWaiting();
    FModalSub = false;
    // The result is 0 after a load, and -1 when OnPrepareLoad refused the file or the scene could
    // not read it.
    std::int32_t result = -1;
    bool canLoad = true;
    if (OnPrepareLoad)
        OnPrepareLoad(this, AFile, canLoad);
    if (canLoad) {
        HandExerciseBitmaps();
        // Set before the load starts, as the progress is reported from within it.
        FMainScene->Events().OnProgress = [this](TDGScene*, std::int32_t max, std::int32_t position) {
            if (FViewer)
                FViewer->LoadingProgress(max, position);
        };
        if (FMainScene->LoadFromFile(AFile)) {
            FSubScene->SetFocus(nullptr);
            // The order counts: FitSceneView reads these flags and sets the view size,
            // UpdateSceneScale divides by that size, and ResetVisibleBounding uses the scale.
            FEnableSizeX = FMainScene->EnableSizeX();
            FEnableSizeY = FMainScene->EnableSizeY();
            FitSceneView();
            UpdateSceneScale();
            ResetVisibleBounding();
            const QString suffix = QFileInfo(AFile).suffix();
            // Kept with its dot, ".abc" for "intro.abc"; ResolveSceneFile gives it to each scene a
            // script names later.
            FFileExtension = suffix.isEmpty() ? QString() : u'.' + suffix;
            if (OnLoaded)
                OnLoaded(this, AFile);
            result = 0;
        }
    }
    HideWaiting();
    return result;
}

// These handlers look up OnFocusChanged and OnError when they fire, so the host may set those at
// any time. BindSceneEvents calls this again because Close removes them.
void TDGPlayer::BindFocusAndErrors()
{
    for (TDGScene* scene : { FMainScene.get(), FSubScene.get() }) {
        scene->Events().OnSetFocus = [this](TDGScene* sender) {
            if (OnFocusChanged)
                OnFocusChanged(this, sender->FocusedObj());
        };
        scene->Events().OnError = [this](TDGScene*, std::int32_t code, const QString& msg) {
            if (OnError)
                OnError(this, code, msg);
        };
    }
}

// Copies the host's handlers as they are now. One that is changed later reaches the scenes at the
// next SetActive.
void TDGPlayer::BindSceneEvents()
{
    FSubScene->WorkWith(FMainScene.get());
    BindFocusAndErrors();
    for (TDGScene* scene : { FMainScene.get(), FSubScene.get() }) {
        scene->Events().OnUserEvent = OnUserEvent;
        scene->Events().OnStringEvent = OnStringEvent;
        scene->Events().OnRequireBuffer = OnRequireBuffer;
        scene->Events().OnQueryValue = OnQueryValue;
        scene->Events().OnQueryString = OnQueryString;
        scene->Events().OnSceneTask = [this](TDGScene* sender, std::int32_t id, double p1, double p2, const QString& text) {
            SceneTask(sender, id, p1, p2, text);
        };
    }
    FMainScene->Events().OnFocusedObjMoved = OnFocusedObjMoved;
}

void TDGPlayer::SetActive(bool Value)
{
    // Done before the early return, so SetActive with an unchanged value still renews the
    // handlers.
    BindSceneEvents();
    if (Value == FAction)
        return;
    if (Value)
        HandExerciseBitmaps();
    Switch(Value, true);
}

// Stops or starts the main scene while the sub scene plays on, as LoadMainTask needs when it swaps
// the main scene.
void TDGPlayer::SetMainActive(bool Value)
{
    if (Value != FAction)
        Switch(Value, false);
}

// Starting marks the scenes as playing before BeforePlay; stopping runs EndPlay while they are
// still marked so. The timer is shared, so it stops and starts even when WithSub is false.
void TDGPlayer::Switch(bool Value, bool WithSub)
{
    FAction = Value;
    TDGScene* sub = WithSub ? FSubScene.get() : nullptr;
    if (Value) {
        FMainScene->SetPlaying(true);
        if (sub)
            sub->SetPlaying(true);
        TSceneRuntime(*FMainScene).BeforePlay();
        if (sub) {
            TSceneRuntime(*sub).BeforePlay();
            sub->SetNoKeyboardProcess(true);
        }
        // A flag left set by an interrupted frame would make DoFrame return at every tick.
        FWorking = false;
        FTimer.SetEnabled(true);
        FPausing = false;
        DrawScenes();
        if (OnFinishInit)
            OnFinishInit(this);
    } else {
        // Off before EndPlay, so no tick steps a scene that is being ended.
        FTimer.SetEnabled(false);
        TSceneRuntime(*FMainScene).EndPlay();
        if (sub)
            TSceneRuntime(*sub).EndPlay();
        RestoreDefaultCursors();
        FMainScene->SetPlaying(false);
        if (sub)
            sub->SetPlaying(false);
        // Fires for a swap of the main scene as well, not only when the host stops the player.
        if (OnSceneClosed)
            OnSceneClosed(FViewer);
    }
}

void TDGPlayer::Pause()
{
    FMainScene->Pause();
    FSubScene->Pause();
    // The timer is left running; its handler looks at this flag.
    FPausing = true;
}

void TDGPlayer::Resume()
{
    if (!FPausing)
        return;
    FPausing = false;
    FMainScene->Resume();
    FSubScene->Resume();
}

void TDGPlayer::Clean()
{
    // Works only during a pause; otherwise the call is ignored.
    if (!FPausing)
        return;
    FMainScene->Clean();
    FSubScene->Clean();
}

void TDGPlayer::Close()
{
    FTimer.SetEnabled(false);
    FAction = false;
    // Handlers go before the scenes close, so that closing calls no host code and OnClose does not
    // rebuild the cursor list released below.
    for (TDGScene* scene : { FMainScene.get(), FSubScene.get() }) {
        scene->Events().OnSetFocus = nullptr;
        scene->Events().OnError = nullptr;
        scene->Events().OnSceneTask = nullptr;
        scene->Events().OnUserEvent = nullptr;
        scene->Events().OnStringEvent = nullptr;
        scene->Events().OnRequireBuffer = nullptr;
        scene->Events().OnFocusedObjMoved = nullptr;
        scene->Events().OnClose = nullptr;
    }
    FMainScene->CloseScene();
    FSubScene->CloseScene();
    FTaskList.Clear();
    // Freed after both scenes are closed, as they share this list.
    FVarList.FreeAll();
    // The cursor goes before the list, since it was given pointers to the list's items.
    FDibCursor.reset();
    FCursorList.clear();
    FDibCursorID = -1;
}

// ---- The frame ----------------------------------------------------------------------------------

void TDGPlayer::DrawMain(TDGDibContext* ctx, bool zoomed)
{
    // At zoom 1, or when the caller wants no zoom, the scene draws straight into ctx.
    if (!zoomed || FMainScene->Zoom() == 1) {
        TSceneRuntime(*FMainScene).DoDraw(ctx);
        return;
    }
    // A zoomed scene is drawn once at its size and stretched, not drawn scaled object by object.
    TDibCanvas* buffer = FMainScene->GetBufferCanvas();
    TDGDibContext* bctx = buffer->Context();
    if (!bctx)
        return;
    bctx->Clear();
    buffer->BeginScene();
    TSceneRuntime(*FMainScene).DoDraw(bctx);
    buffer->EndScene();
    // The whole buffer is stretched into this rectangle at full opacity.
    const QRectF r = FMainScene->CalculateDrawRect();
    bctx->DrawStretchOn(ctx->Canvas(), float(r.x()), float(r.y()), float(r.width()), float(r.height()), 1.0f);
}

void TDGPlayer::DrawLayers(TDGDibContext* ctx, bool zoomed)
{
    // What is drawn later lies on top. The zoom buffer of DrawMain is used only when the main
    // scene is the lower layer.
    if (FMainScene->SubSceneBelow()) {
        TSceneRuntime(*FSubScene).DoDraw(ctx);
        TSceneRuntime(*FMainScene).DoDraw(ctx);
    } else {
        DrawMain(ctx, zoomed);
        TSceneRuntime(*FSubScene).DoDraw(ctx);
    }
    if (FUseDibCursor && FDibCursor && FCursorVisible && FViewer) {
        // The cursor is drawn last, over both scenes. Its position is read anew for each frame and
        // scaled to scene units: 300 in a viewer at scale 1.5 is 200 in the scene.
        FCursorPos = FViewer->mapFromGlobal(QCursor::pos());
        FDibCursor->FX = RoundHalfEven(FCursorPos.x() / FScaleX);
        FDibCursor->FY = RoundHalfEven(FCursorPos.y() / FScaleY);
        FDibCursor->Action(ctx);
    }
    // This drawing meets any request for a redraw made so far.
    FMainScene->SetNeedDrawNow(false);
}

// Draws a frame straight through the caller's painter, leaving the scene's own picture as it was.
// DoFrame sets FPictureBehind for such frames, and UpdatePicture catches up.
void TDGPlayer::DrawFrameOn(QPainter& APainter)
{
    TDibCanvas* main = FMainScene->Canvas();
    TDibCanvas* sub = FSubScene->Canvas();
    TDGDibContext* picture = main->Context();
    // Given the size of the main canvas, so the same scene coordinates fit both targets.
    std::unique_ptr<TDGDibContext> window
        = TDGDibContext::CreateOn(&APainter, main->CanvasWidth(), main->CanvasHeight(), TCanvasQuality::HighQuality);
    if (!picture || !window->BeginScene())
        return;
    // What scripts draw through the scenes' surfaces goes where the objects go.
    main->DrawInto(window.get());
    // The sub scene is redirected only if it draws on the main scene's context; one with its own
    // context keeps it.
    const bool subShares = sub->Context() == picture;
    if (subShares)
        sub->DrawInto(window.get());
    DrawLayers(window.get(), false);
    // Both redirections must be undone before the function ends, because window is destroyed there
    // and the canvases would point at a dead context.
    if (subShares)
        sub->DrawInto(nullptr);
    main->DrawInto(nullptr);
    window->EndScene();
}

void TDGPlayer::UpdatePicture()
{
    // Only frames painted directly on the window leave the picture behind, so otherwise there is
    // nothing to redraw.
    if (!FPictureBehind)
        return;
    FPictureBehind = false;
    TDGDibContext* ctx = FMainScene->Canvas()->Context();
    if (!ctx || !ctx->BeginScene())
        return;
    ctx->Clear();
    DrawLayers(ctx, true);
    ctx->EndScene();
}

void TDGPlayer::DoFrame()
{
    // Keeps a tick that arrives during a frame from starting another. ProcessLoop clears the flag
    // on purpose to run a nested frame.
    if (FWorking)
        return;
    FWorking = true;
    // The scripts' time limit counts from the last frame.
    TScriptState& scripts = ScriptStateOf(FMainScene.get());
    scripts.FrameMs = TClock::NowMs();
    ++scripts.Frames;
    // Every script of the frame shares that time; a nested frame's end is not the frame's.
    const bool outerFrame = scripts.InFrame;
    scripts.InFrame = true;
    TDGDibContext* ctx = FMainScene->Canvas()->Context();
    TSceneRuntime(*FMainScene).DoAction(ctx);
    TSceneRuntime(*FSubScene).DoAction(ctx);
    // Both steps have returned here, so the sub scene's objects can be freed if a script asked for
    // it.
    FlushSubClear();
    if (ctx && FViewer && FViewer->TakesFramesDirectly()) {
        // The window is drawn on at once: the scene's picture and its copy onto the window would
        // cost more than the objects themselves.
        FPictureBehind = true;
        // repaint paints before it returns, so the drawing still falls inside this frame, with
        // InFrame set.
        FViewer->repaint();
    } else {
        if (ctx && ctx->BeginScene()) {
            // Scenes with see-through parts must not keep the last frame's picture.
            ctx->Clear();
            DrawLayers(ctx, true);
            ctx->EndScene();
            FPictureBehind = false;
        }
        // update only asks for a paint event, which comes once control is back in the event loop.
        RepaintHost();
    }
    // Puts back the outer value, so the end of a nested frame does not end the frame around it.
    scripts.InFrame = outerFrame;
    // A frame that a script's ProcessLoop runs loads and clears no scene under the live run: the
    // tasks wait for the next frame.
    if (FTaskList.Count() > 0 && scripts.Runs == 0)
        ProcessTasks();
    FWorking = false;
}

// Lets a script that runs long keep the scenes moving: it runs a whole frame from inside the
// script, at most one for each FSpeed milliseconds.
void TDGPlayer::ProcessLoop()
{
    const qint64 now = TClock::MillisecondOfDay();
    // The first call counts as 100 ms, as there is no earlier frame to measure from.
    const qint64 elapsed = FPrevTime == 0 ? 100 : now - FPrevTime;
    // The interval counts from the last nested frame that ran, so a script that asks more often
    // than that still gets its frames.
    if (std::abs(elapsed) >= FSpeed) {
        FPrevTime = now;
        // The script usually runs inside a frame, where the flag is set and DoFrame would return
        // at once.
        FWorking = false;
        DoFrame();
        // Delivers the paint and input events that pile up while the script holds the event loop.
        QCoreApplication::processEvents();
    }
}

// Draws both layers without the zoom and without the bitmap cursor; Switch uses it for the picture
// shown before the first tick.
void TDGPlayer::DrawScenes()
{
    TDGDibContext* ctx = FMainScene->Canvas()->Context();
    if (!ctx || !ctx->BeginScene())
        return;
    ctx->Clear();
    if (FMainScene->SubSceneBelow()) {
        TSceneRuntime(*FSubScene).DoDraw(ctx);
        TSceneRuntime(*FMainScene).DoDraw(ctx);
    } else {
        TSceneRuntime(*FMainScene).DoDraw(ctx);
        TSceneRuntime(*FSubScene).DoDraw(ctx);
    }
    ctx->EndScene();
    FPictureBehind = false;
    if (FWorking)
        RepaintHost();
}

// ---- Scene tasks --------------------------------------------------------------------------------

void TDGPlayer::SceneTask(TDGScene* Sender, std::int32_t TaskID, double IPara1, double IPara2, const QString& SPara)
{
    // The only task handled at once and not queued: it ends the sub scene, gives the keyboard back
    // to the main scene and leaves just the freeing of objects for later.
    if (TaskID == 3) {
        TSceneRuntime(*FSubScene).EndPlay();
        // With the name gone, LoadSubTask no longer takes the same file for one already loaded.
        FSubScene->SetSceneFilename({});
        FModalSub = false;
        FMainScene->SetNoKeyboardProcess(false);
        // The sub scene's own script runs inside its step or input handling, whose objects must
        // outlive it: they are freed as soon as that returns, before anything else reaches them.
        FClearSub = true;
        // Even for another sender FlushSubClear waits while scripts run.
        if (Sender != FSubScene.get())
            FlushSubClear();
        return;
    }
    auto task = std::make_unique<TDGSceneTaskInfo>();
    task->FTaskEvent = std::uint8_t(TaskID);
    // Tasks 6 and 7 carry two numbers, 8 and 9 a number and a text, all others a text only.
    // ProcessTasks reads the same fields by the same ids.
    if (TaskID == 6 || TaskID == 7) {
        task->FTaskDataNum1 = RoundHalfEven(IPara1);
        task->FTaskDataNum2 = RoundHalfEven(IPara2);
    } else if (TaskID == 8 || TaskID == 9) {
        task->FTaskDataNum1 = RoundHalfEven(IPara1);
        task->FTaskData = SPara;
    } else {
        task->FTaskData = SPara;
    }
    FTaskList.Add(std::move(task));
}

// Empties the sub scene once that was asked for and no script run is open. The frame and the input
// methods call it right after a scene has returned, so a request waits no longer than the next
// such call.
void TDGPlayer::FlushSubClear()
{
    if (!FClearSub || ScriptStateOf(FMainScene.get()).Runs > 0)
        return;
    // Cleared before Empty, so a call that comes back here meanwhile finds nothing to do.
    FClearSub = false;
    FSubScene->Empty();
    FSubScene->SetSceneFilename({});
}

void TDGPlayer::ProcessTasks()
{
    while (FTaskList.Count() > 0) {
        // A task may queue more (a loaded scene's first frame); each is taken off before it runs.
        std::unique_ptr<TDGSceneTaskInfo> task = std::move(FTaskList.List.front());
        // The task was moved out of the list first, so it stays alive here while its own work adds
        // to the list.
        FTaskList.List.erase(FTaskList.List.begin());
        switch (task->FTaskEvent) {
        case 1: LoadMainTask(*task); break;
        case 2: LoadSubTask(*task); break;
        case 4: FMainScene->SetPaused(true); break;
        case 5: FMainScene->SetPaused(false); break;
        case 6: FMainScene->SetAppData(task->FTaskDataNum1, task->FTaskDataNum2); break;
        case 7: FSubScene->SetAppData(task->FTaskDataNum1, task->FTaskDataNum2); break;
        case 8: FMainScene->SetAppString(task->FTaskDataNum1, task->FTaskData); break;
        case 9: FSubScene->SetAppString(task->FTaskDataNum1, task->FTaskData); break;
        // Other ids are dropped silently.
        default: break;
        }
    }
    FTaskList.Clear();
    // Ends the waiting display that LoadMainTask began, also when that load returned early.
    HideWaiting();
}

// Puts the extension of the first loaded file on Name. With ".abc", "old\part2.x" becomes
// "old/part2.abc"; if that does not exist, the result is "part2.abc" in the main scene's folder,
// which is not checked for existence.
QString TDGPlayer::ResolveSceneFile(const QString& Name) const
{
    QString file = QString(Name).replace(u'\\', u'/');
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    // The extra 1 takes the dot away with the suffix.
    if (!suffix.isEmpty())
        file.chop(suffix.size() + 1);
    file += FFileExtension;
    if (!QFileInfo::exists(file))
        file = FMainScene->ScenePath() + QFileInfo(file).fileName();
    return file;
}

void TDGPlayer::LoadMainTask(TDGSceneTaskInfo& Task)
{
    if (Task.FTaskData.isEmpty())
        return;
    Task.FTaskData = ResolveSceneFile(Task.FTaskData);
    bool canLoad = true;
    if (OnPrepareLoad)
        OnPrepareLoad(this, Task.FTaskData, canLoad);
    // A refusal leaves the present scene playing, since nothing has been stopped yet.
    if (!canLoad)
        return;
    // The old scene has to end its play before its content is replaced. The sub scene keeps
    // playing.
    SetMainActive(false);
    ShowWaiting();
    FMainScene->Events().OnProgress = [this](TDGScene*, std::int32_t max, std::int32_t position) {
        if (FViewer)
            FViewer->LoadingProgress(max, position);
    };
    if (!FMainScene->LoadFromFile(Task.FTaskData))
        return;
    FSubScene->SetFocus(nullptr);
    // Runs before OnLoaded, so the host hears OnFinishInit first and finds the new scene already
    // playing.
    SetMainActive(true);
    if (OnLoaded)
        OnLoaded(this, Task.FTaskData);
    ControlResize();
}

void TDGPlayer::LoadSubTask(TDGSceneTaskInfo& Task)
{
    if (Task.FTaskData.isEmpty())
        return;
    Task.FTaskData = ResolveSceneFile(Task.FTaskData);
    // A scene that is already loaded is neither reloaded nor restarted; case makes no difference.
    if (Task.FTaskData.compare(FSubScene->SceneFilename(), Qt::CaseInsensitive) == 0)
        return;
    TSceneRuntime(*FSubScene).EndPlay();
    if (!FSubScene->LoadFromFile(Task.FTaskData))
        return;
    FMainScene->SetFocus(nullptr);
    // A sub scene on top becomes modal and gets input first; one below the main scene does not.
    FModalSub = !FMainScene->SubSceneBelow();
    // Follows the player's state, so a sub scene loaded while the player is stopped is not marked
    // as playing.
    FSubScene->SetPlaying(FAction);
    TSceneRuntime(*FSubScene).BeforePlay();
    ControlResize();
}

// ---- Geometry -----------------------------------------------------------------------------------

void TDGPlayer::ControlResize()
{
    if (!FViewer)
        return;
    // Each step uses the result of the one before: view size, then scale, then visible part.
    FitSceneView();
    UpdateSceneScale();
    ResetVisibleBounding();
}

void TDGPlayer::FitSceneView()
{
    if (!FViewer)
        return;
    // A direction the scene allows to be resized takes the viewer's size, which makes the scale
    // there 1; a fixed one keeps the scene's size and is scaled.
    const int w = FEnableSizeX ? FViewer->width() : FMainScene->ViewWidth();
    const int h = FEnableSizeY ? FViewer->height() : FMainScene->ViewHeight();
    // The picture is drawn at the screen's resolution; stretched from scale 1 it would blur.
    FMainScene->SetPixelRatio(FViewer->devicePixelRatioF());
    // A viewer not yet laid out may have no size; the view then stays as it is.
    if (w > 0 && h > 0)
        FMainScene->SetViewTo(w, h);
}

void TDGPlayer::UpdateSceneScale()
{
    sceneWidth = FMainScene->ViewWidth();
    sceneHeight = FMainScene->ViewHeight();
    // If a size is missing the old scale stays, so Scaled is not left dividing by a view without
    // width.
    if (FViewer && sceneWidth > 0 && sceneHeight > 0 && FViewer->width() > 0) {
        // A viewer 1280 wide showing a scene 640 wide gives 2, and a click at 300 then lands at
        // 150.
        FScaleX = double(FViewer->width()) / sceneWidth;
        FScaleY = double(FViewer->height()) / sceneHeight;
    }
}

void TDGPlayer::ResetVisibleBounding()
{
    // A viewer of height 0 passes the test in UpdateSceneScale and gives FScaleY 0, which must not
    // reach the divisions below.
    if (!FViewer || sceneWidth <= 0 || sceneHeight <= 0 || FScaleX <= 0 || FScaleY <= 0)
        return;
    QRect reference;
    if (const QWidget* parent = FViewer->parentWidget())
        reference = parent->rect();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        reference = QRect(QPoint(0, 0), screen->size());
    // A negative position means that part of the viewer is hidden at the left. At x -100, scale 2,
    // a parent 800 wide and a scene 640 wide, the visible part runs from 50 to 450.
    const double left = FViewer->x() < 0 ? -FViewer->x() : 0;
    const double top = FViewer->y() < 0 ? -FViewer->y() : 0;
    const double right = std::min((left + reference.width()) / FScaleX, double(sceneWidth));
    const double bottom = std::min((top + reference.height()) / FScaleY, double(sceneHeight));
    const int l = RoundHalfEven(left / FScaleX), t = RoundHalfEven(top / FScaleY);
    // The width is the difference of the rounded edges, so the right edge falls where it was
    // rounded to.
    const QRect bounds(l, t, RoundHalfEven(right) - l, RoundHalfEven(bottom) - t);
    FMainScene->ResetVisibleBounding(bounds);
    FSubScene->ResetVisibleBounding(bounds);
}

// ---- Input --------------------------------------------------------------------------------------

QPointF TDGPlayer::Scaled(QPointF Pt) const { return QPointF(Pt.x() / FScaleX, Pt.y() / FScaleY); }

// The scene on top, which is asked first when a press arrives.
TDGScene* TDGPlayer::FirstScene() const { return FMainScene->SubSceneBelow() ? FMainScene.get() : FSubScene.get(); }

TDGScene* TDGPlayer::SecondScene() const { return FMainScene->SubSceneBelow() ? FSubScene.get() : FMainScene.get(); }

bool TDGPlayer::GestureDown(QPointF Pt)
{
    // Remembered so that GestureUp can tell whether its release belongs to a press.
    FGestureDowned = true;
    const QPointF p = Scaled(Pt);
    // The lower scene is asked only when the upper one did not take the press.
    const bool handled = TSceneInputRouter(*FirstScene()).MouseDown(float(p.x()), float(p.y())) || TSceneInputRouter(*SecondScene()).MouseDown(float(p.x()), float(p.y()));
    FlushSubClear();
    return handled;
}

bool TDGPlayer::TouchDown(TDGTouchItem& item, QPointF Pt)
{
    FGestureDowned = true;
    const QPointF p = Scaled(Pt);
    // Same order as in GestureDown: the second scene gets the touch only if the first leaves it.
    const bool handled = TSceneInputRouter(*FirstScene()).TouchDown(item, p) || TSceneInputRouter(*SecondScene()).TouchDown(item, p);
    FlushSubClear();
    return handled;
}

bool TDGPlayer::GestureMove(QPointF Pt)
{
    const QPointF p = Scaled(Pt);
    // Kept in scene units for DoubleClick and MouseWheel, which are given no position.
    FLastMousePos = p;
    // A sub scene that is on top but not modal is passed over: first is null and only the main
    // scene gets the move.
    TDGScene* first = FMainScene->SubSceneBelow() ? FMainScene.get() : (FModalSub ? FSubScene.get() : nullptr);
    TDGScene* second = FMainScene->SubSceneBelow() ? FSubScene.get() : FMainScene.get();
    TDGScene* handledBy = nullptr;
    if (first && TSceneInputRouter(*first).MouseMove(float(p.x()), float(p.y())))
        handledBy = first;
    else if (TSceneInputRouter(*second).MouseMove(float(p.x()), float(p.y())))
        handledBy = second;
    int index = FDefaultCursor;
    // The hot object must be read before FlushSubClear, which may free it.
    if (handledBy && handledBy->HotObject())
        index = handledBy->HotObject()->HotCursor();
    FlushSubClear();
    UpdateHostCursor(index);
    return handledBy != nullptr;
}

void TDGPlayer::UpdateHostCursor(int index)
{
    if (FUseDibCursor) {
        // The bitmap cursor is part of the drawn frame, so the system's cursor is hidden. During a
        // pause no frames come, so the arrow is shown instead.
        if (FViewer)
            FViewer->setCursor(FPausing ? Qt::ArrowCursor : Qt::BlankCursor);
        if (index != FDibCursorID)
            SelectCursor(index);
    } else if (FViewer) {
        // Without bitmap cursors an index only tells the default, 0, from everything else, shown
        // as a hand.
        FViewer->setCursor(index != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

bool TDGPlayer::TouchMove(TDGTouchItem& item, QPointF Pt)
{
    const QPointF p = Scaled(Pt);
    bool handled = false;
    // Routed as in GestureMove, but a touch changes neither the cursor nor the remembered
    // position.
    if (FMainScene->SubSceneBelow())
        handled = TSceneInputRouter(*FMainScene).TouchMove(item, p) || TSceneInputRouter(*FSubScene).TouchMove(item, p);
    else
        handled = (FModalSub && TSceneInputRouter(*FSubScene).TouchMove(item, p)) || TSceneInputRouter(*FMainScene).TouchMove(item, p);
    FlushSubClear();
    return handled;
}

bool TDGPlayer::GestureUp(QPointF Pt, const TMouseGestureInfo& info)
{
    const bool downed = FGestureDowned;
    FGestureDowned = false;
    const QPointF p = Scaled(Pt);
    // A release goes to both scenes, whoever took the press, with the modal sub scene first. The
    // result says whether a press came before, not whether a scene used the release.
    if (FModalSub)
        TSceneInputRouter(*FSubScene).MouseUp(float(p.x()), float(p.y()), info);
    FlushSubClear();
    TSceneInputRouter(*FMainScene).MouseUp(float(p.x()), float(p.y()), info);
    return downed;
}

bool TDGPlayer::TouchUp(TDGTouchItem& item, QPointF Pt, const TMouseGestureInfo& info)
{
    const bool downed = FGestureDowned;
    FGestureDowned = false;
    const QPointF p = Scaled(Pt);
    if (FModalSub)
        TSceneInputRouter(*FSubScene).TouchUp(item, p, info);
    // The sub scene's handling may have asked to close it, so it is emptied before the main
    // scene's code runs.
    FlushSubClear();
    TSceneInputRouter(*FMainScene).TouchUp(item, p, info);
    return downed;
}

bool TDGPlayer::DoubleClick()
{
    // Only one scene is asked: a modal sub scene keeps the double click from the main scene even
    // if it does nothing with it.
    TDGScene* scene = FModalSub ? FSubScene.get() : FMainScene.get();
    const bool handled = TSceneInputRouter(*scene).DoubleClick(FLastMousePos.x(), FLastMousePos.y());
    FlushSubClear();
    return handled;
}

bool TDGPlayer::MouseWheel(std::int32_t WheelDelta)
{
    TDGScene* scene = FModalSub ? FSubScene.get() : FMainScene.get();
    const bool handled = TSceneInputRouter(*scene).MouseWheel(WheelDelta, FLastMousePos.x(), FLastMousePos.y());
    FlushSubClear();
    return handled;
}

void TDGPlayer::DoMouseLeave() { FCursorPos = QPoint(FMainScene->ViewWidth(), FMainScene->ViewHeight()); }

void TDGPlayer::KeyDown(std::uint16_t Key, int Shift)
{
    // The main scene gets the key only if a modal sub scene did not handle it, and only after a
    // pending emptying is done.
    const bool handled = FModalSub && TSceneInputRouter(*FSubScene).KeyDown(Key, Shift);
    FlushSubClear();
    if (!handled)
        TSceneInputRouter(*FMainScene).KeyDown(Key, Shift);
}

void TDGPlayer::KeyPress(QChar Key)
{
    const bool handled = FModalSub && TSceneInputRouter(*FSubScene).KeyPress(Key);
    FlushSubClear();
    if (!handled)
        TSceneInputRouter(*FMainScene).KeyPress(Key);
}

void TDGPlayer::PerformKeyEvent(std::int32_t KeyID, bool ADowned)
{
    // Goes to one scene only; unlike KeyDown there is no second try with the main scene.
    TSceneInputRouter(*(FModalSub ? FSubScene : FMainScene)).PerformKeyEvent(KeyID, ADowned);
    FlushSubClear();
}

// ---- Data, paths, navigation --------------------------------------------------------------------

void TDGPlayer::SetAppVar(const QString& VarName, const QString& st)
{
    TVariableItem* v = FVarList.GetVar(VarName);
    // Changes an existing text variable only. An unknown name or another type is ignored, and no
    // variable is created.
    if (v && v->VarType == vtText)
        v->StValue = st;
}

void TDGPlayer::SetAppVar(const QString& VarName, float Value)
{
    TVariableItem* v = FVarList.GetVar(VarName);
    // Same rule for numbers: text and object variables stay untouched.
    if (v && v->VarType == vtNumber)
        v->Value = Value;
}

void TDGPlayer::SetDataPath(const QString& Value)
{
    FDataPath = withDelimiter(Value);
    FMainScene->SetHostDataPath(FDataPath);
    FSubScene->SetHostDataPath(FDataPath);
}

// Passed on exactly as given; no closing slash is added, as SetDataPath does.
void TDGPlayer::SetUserPath(const QString& APath)
{
    FMainScene->SetHostUserPath(APath);
    FSubScene->SetHostUserPath(APath);
}

void TDGPlayer::SetScenePath(const QString& APath)
{
    FMainScene->SetHostScenePath(APath);
    // Replaces the main scene's data path too, so a SetDataPath meant to differ has to come after
    // this call.
    FMainScene->SetHostDataPath(APath);
}

void TDGPlayer::SetCharacterPath(const QString& APath)
{
    const QString path = withDelimiter(APath);
    FMainScene->SetCharacterPath(path);
    FSubScene->SetCharacterPath(path);
}

void TDGPlayer::GoBack()
{
    // The main scene's script has precedence; the sub scene's runs only when the main scene has
    // none.
    if (FMainScene->ScriptHost().Script(sevGoBack))
        FMainScene->GoBack();
    else if (FSubScene->ScriptHost().Script(sevGoBack))
        FSubScene->GoBack();
}

// Tests the same scripts as GoBack, so true means that GoBack has one to run.
bool TDGPlayer::CanGoBack() const { return FMainScene->ScriptHost().Script(sevGoBack) || FSubScene->ScriptHost().Script(sevGoBack); }

void TDGPlayer::SetAutoCheckFileSecurity(bool Value)
{
    FAutoCheckFileSecurity = Value;
    FMainScene->SetAutoCheckFileSecurity(Value);
}

// ---- Bitmap cursors -----------------------------------------------------------------------------

void TDGPlayer::SetCursorDibs()
{
    TZevraResource& res = GetEngineResource();
    FDefCursorDib = dibOf(res.dexCursorNormal);
    FHotCursorDib = dibOf(res.dexCursorHot);
    // The hot spot (7, 4) is the arrow's tip in the drawn picture. The hand below has two frames,
    // one for each 42 pixel cell.
    AppendCursor(FDefCursorDib, 1, 8, 7, 4);
    AppendCursor(FHotCursorDib, 2, 8, 7, 4);
    SelectCursor(0);
}

int TDGPlayer::AppendCursor(TDibObject* image, int frames, int speed, int hotX, int hotY)
{
    // Without a picture nothing is added and no id is used up.
    if (!image)
        return -1;
    auto item = std::make_unique<TDibCursorInfoItem>();
    item->dciDib = image;
    item->dciFrames = std::uint16_t(frames);
    item->dciSpeed = std::uint32_t(speed < 1 ? 1 : speed);
    item->dciHotX = hotX;
    item->dciHotY = hotY;
    // Items are held by pointer, so the one FDibCursor was given stays in place when the list
    // grows.
    FCursorList.push_back(std::move(item));
    return CursorCount() - 1;
}

void TDGPlayer::SelectCursor(int index)
{
    // Ignores the current cursor, ids outside the list, and calls after Close has released
    // FDibCursor.
    if (index == FDibCursorID || index < 0 || index >= CursorCount() || !FDibCursor)
        return;
    FDibCursorID = index;
    FDibCursor->SetCursor(FCursorList[std::size_t(index)].get());
}

void TDGPlayer::RestoreDefaultCursors()
{
    if (!FDibCursor)
        return;
    // Comes before the clear, which destroys the item the cursor was last given.
    FDibCursor->InvalidDib();
    FCursorList.clear();
    AppendCursor(FDefCursorDib, 1, 8, 7, 4);
    AppendCursor(FHotCursorDib, 2, 8, 7, 4);
    // Without the reset SelectCursor(0) would return early when cursor 0 was already selected, and
    // the new item would not be set.
    FDibCursorID = -1;
    SelectCursor(0);
}
