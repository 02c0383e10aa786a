// The scene's frame: the action step that moves everything on by one tick, the drawing step,
// the start and end of play, fades, and the view-size operations around them.
#include "scene/core/Scene.h"

#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"
#include "scene/core/DibEntry.h"
#include "scene/core/External.h"
#include "scene/core/ObjBase.h"
#include "scene/core/SoundEntry.h"
#include "scene/core/SoundManager.h"

#include <algorithm>

// Moves the scene on by one tick. Queued deletions and additions are applied even without a
// drawing context; the rest of the step needs one.
void TDGScene::DoAction(TDGDibContext* ADib)
{
    if (!FSceneReady || FPaused)
        return;
    ApplyDeletions();
    ApplyAdditions();
    if (!ADib)
        return;
    FSoundManager->Check();
    ProcessKeyBuffer();
    // As many positions as the list had when the walk began: copies made by scripts join at once.
    const std::size_t count = FObjList.size();
    // The second condition covers scripts that shorten the list. With 5 objects at the start, an
    // appended sixth waits for the next tick, and if two disappear the walk ends at 3. An index is
    // used because an iterator would not survive such changes.
    for (std::size_t i = 0; i < count && i < FObjList.size(); ++i) {
        TDGObjBase* obj = FObjList[i].get();
        if (!obj->Visible())
            continue;
        obj->Action(ADib);
        // Asked after Action, so an object that switches itself off there gets no animation step
        // and no script in this tick.
        if (obj->Active()) {
            obj->AutoAnimations();
            if (TMacroList* script = obj->Macro(evOnAction)) {
                // Cleared so that the script does not see numbers left over from an earlier event.
                FEventValue1 = 0;
                FEventValue2 = 0;
                script->Execute(obj, evOnAction);
            }
        }
    }
    if (!MoveObjects.empty())
        ApplyMoveRequests();
    PlayQueuedSounds();
}

void TDGScene::PlayQueuedSounds()
{
    // The queue is moved out first, so a sound queued while these are being started lands in the
    // emptied FSounds and waits for the next call instead of changing the list being walked.
    std::vector<TSoundItem> queue = std::move(FSounds);
    FSounds.clear();
    // Walked from the back, so the sound queued last starts first. An entry is looked up before
    // use because it may have left the scene since it was queued.
    for (auto it = queue.rbegin(); it != queue.rend(); ++it)
        if (HasSoundEntry(it->Entry))
            it->Entry->Play(it->Obj.get(), std::int32_t(it->ID), false);
}

void TDGScene::DoDraw(TDGDibContext* ADib)
{
    if (FPaused || !ADib)
        return;
    const QRectF view(0, 0, FViewWidth, FViewHeight);
    for (std::size_t i = 0; i < FObjList.size(); ++i) {
        TDGObjBase* obj = FObjList[i].get();
        // Styles 36 and 57 are drawn wherever their rectangle lies; other objects must touch the
        // view. Those not drawn release their resources on each pass, so coming back into view may
        // cost a reload.
        const bool drawn = obj->Visible()
            && (obj->LocalRect().intersects(view) || obj->Style() == 36 || obj->Style() == 57);
        if (!drawn) {
            obj->ReleaseResource();
            continue;
        }
        if (TMacroList* script = obj->Macro(evOnBeforeDraw))
            script->Execute(obj, evOnBeforeDraw);
        // Style 255 is drawn by the host through OnTask, and the cast relies on that style
        // belonging to TDGObjExternal alone. Visibility is asked again because the script just run
        // may have hidden the object.
        if (obj->Style() == 255) {
            if (OnTask && obj->Visible())
                OnTask(this, TAnimatorTask::atDraw, static_cast<TDGObjExternal*>(obj)->NameID(), obj);
        } else {
            obj->Draw(ADib);
        }
        if (obj == FHotContainer.get() && obj->Container() && obj->ShowHotrack())
            obj->DrawHottrack(ADib);
        if (TMacroList* script = obj->Macro(evOnDraw))
            script->Execute(obj, evOnDraw);
        if (obj == FFocused.get() && FCaret.Owner() == obj)
            FCaret.Draw(ADib);
    }
    // The fade is painted over the finished objects. FCurrentFade tells how much of the scene
    // shows: 0 is all colour, 100 is all scene.
    if (FFadeDelta == 0)
        return;
    if (FFadeDelta > 0) {
        if (FCurrentFade == 100)
            return;
        // With a delta of 30 the colour is laid on at 100, 70, 40 and 10, while FCurrentFade goes
        // 30, 60, 90, 100; after that nothing is painted.
        ADib->FillRect(view, FFadeColor, std::uint16_t(100 - FCurrentFade));
        FCurrentFade = std::int16_t(std::min(100, FCurrentFade + FFadeDelta));
        return;
    }
    if (FCurrentFade >= 0) {
        // With a delta of -30 the strengths are 0, 30, 60 and 90. At 0 the filling goes on at 100,
        // which keeps the scene covered until another fade is set.
        ADib->FillRect(view, FFadeColor, std::uint16_t(100 - FCurrentFade));
        FCurrentFade = std::int16_t(std::max(0, FCurrentFade + FFadeDelta));
    }
    if (FCurrentFade == 0)
        RunSceneScript(macroOnFadeOut.get(), sevFadeOut);
}

void TDGScene::FadeIn(int Delta, std::uint32_t AColor)
{
    // The sign of FFadeDelta carries the direction, so the sign of the argument is dropped:
    // FadeIn(-5) equals FadeIn(5).
    FFadeDelta = std::int16_t(std::abs(std::int16_t(Delta)));
    FFadeColor = AColor;
    FCurrentFade = 0;
}

void TDGScene::FadeOut(int Delta, std::uint32_t AColor)
{
    FFadeDelta = std::int16_t(-std::abs(std::int16_t(Delta)));
    FFadeColor = AColor;
    FCurrentFade = 100;
}

void TDGScene::BeforePlay()
{
    UserFunctionResultList.clear();
    GlobalValue1 = GlobalValue2 = GlobalValue3 = 0;
    GlobalObject1 = GlobalObject2 = GlobalObject3 = {};
    if (!FValidFilename)
        return;
    for (int kind = 1; kind <= 62; ++kind)
        if (std::unique_ptr<TMacroList>* slot = SceneScriptSlot(kind); slot && *slot)
            PrepareMacroList(this, nullptr, slot->get());
    for (int i = 0; i < ProcList.Count(); ++i)
        PrepareMacroList(this, nullptr, ProcList.GetItem(i)->piMacro.get());
    // Parent links are rebuilt before the objects' own BeforePlay and Initialize run, so both can
    // count on them.
    ResetParents();
    for (std::size_t i = 0; i < FObjList.size(); ++i) {
        FObjList[i]->SetObjIndex(int(i) + 1);
        FObjList[i]->BeforePlay();
    }
    // A separate loop, so that all objects have their index and have finished BeforePlay before
    // the first Initialize.
    for (std::size_t i = 0; i < FObjList.size(); ++i)
        FObjList[i]->Initialize();
    RunSceneScript(macroOnInit.get(), sevInit);
}

void TDGScene::ResetParents()
{
    const auto dropChildren = [](auto&& self, TObjectList& list) -> void {
        for (const auto& obj : list) {
            obj->ClearChildren();
            if (TObjectList* members = obj->GetObjectList())
                self(self, *members);
        }
    };
    // All links are dropped before the first is made. A parent may stand later in the list than
    // its child, and clearing it during the linking walk would wipe out the child just added.
    dropChildren(dropChildren, FObjList);
    ResetParentsOf(FObjList);
}

void TDGScene::ResetParentsOf(TObjectList& list)
{
    for (const auto& obj : list) {
        if (!obj->ParentObjName().isEmpty()) {
            TDGObjBase* parent = GetObjectName(obj->ParentObjName());
            // A parent that is the object itself or one of its descendants would make every move
            // of the one move the other without end: it is refused.
            if (parent && !parent->IsSelfOrAncestor(obj.get()))
                parent->AddChild(obj.get());
        }
        if (TObjectList* members = obj->GetObjectList())
            ResetParentsOf(*members);
        obj->UpdateParentDistance();
    }
    // Repeated once the whole list is linked, because in the first walk an object was measured
    // before those behind it had their parents.
    for (const auto& obj : list)
        obj->UpdateParentDistance();
}

void TDGScene::EndPlay()
{
    // The closing script runs first, so sounds it starts are covered by the stop that follows.
    RunSceneScript(macroOnClose.get(), sevClose);
    FSoundManager->StopAllNonNotify();
}

void TDGScene::SetPlaying(bool Value)
{
    FPlaying = Value;
    if (!Value)
        FSoundManager->StopAll();
}

// Sets the flag that makes DoAction, DoDraw and the input methods return early. Pause() below
// leaves that flag alone and halts the sounds and the objects themselves.
void TDGScene::SetPaused(bool Value)
{
    FPaused = Value;
    if (Value)
        FSoundManager->Pause();
    else
        FSoundManager->Resume();
}

void TDGScene::Pause()
{
    FSoundManager->Pause();
    for (const auto& obj : FObjList)
        obj->Pause();
}

void TDGScene::Resume()
{
    FSoundManager->Resume();
    for (const auto& obj : FObjList)
        obj->Resume();
}

void TDGScene::ResetVisibleBounding(const QRect& R)
{
    FVisibleBounds = R;
    RunSceneScript(macroOnResize.get(), sevResize);
}

void TDGScene::WorkWith(TDGScene* Ani)
{
    if (!Ani)
        return;
    FSetAttr = false;
    FCanvas->SetCanvasContext(Ani->FCanvas->Context());
}

TDibCanvas* TDGScene::GetBufferCanvas()
{
    if (!FBufferCanvas) {
        FBufferCanvas = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
        FBufferCanvas->SetScaleFactor(1);
    }
    // Set on every call, so the buffer follows changes of the main canvas. The scene keeps
    // ownership of it.
    FBufferCanvas->SetCanvasSize(FCanvas->CanvasWidth(), FCanvas->CanvasHeight(), FCanvas->PixelRatio());
    return FBufferCanvas.get();
}

QRectF TDGScene::CalculateDrawRect()
{
    if (FZoom <= 1 || FViewWidth <= 0 || FViewHeight <= 0) {
        FZoomOrg = QPointF(0, 0);
        return QRectF(0, 0, FViewWidth, FViewHeight);
    }
    const double w = FViewWidth * double(FZoom);
    const double h = FViewHeight * double(FZoom);
    // Keeps the zoom centre in place. With a view 200 wide, zoom 2 and centre 50, w is 400 and
    // left is 50 - 400 * 0.25 = -50; the scene point 50 is then drawn at -50 + 2 * 50 = 50.
    double left = FZoomCenter.x() - w * (FZoomCenter.x() / FViewWidth);
    double top = FZoomCenter.y() - h * (FZoomCenter.y() / FViewHeight);
    // The magnified picture always covers the whole view.
    if (left > 0)
        left = 0;
    if (top > 0)
        top = 0;
    if (top + h < FViewHeight)
        top += FViewHeight - (top + h);
    if (left + w < FViewWidth)
        left += FViewWidth - (left + w);
    // ZoomMapped turns pointer positions back with this origin, so it must match the rectangle
    // being drawn.
    FZoomOrg = QPointF(left, top);
    return QRectF(left, top, w, h);
}

void TDGScene::ScaleScene(float AScale)
{
    for (const auto& obj : FObjList)
        obj->ScaleObject(AScale);
    for (const auto& entry : FDibEntries)
        entry->Scale(AScale);
    // The sizes are overwritten with rounded values, so scaling back may not restore them: 5
    // scaled by 0.5 is 2.5, which rounds to 2, and doubling gives 4.
    FWidth = RoundHalfEven(FWidth * double(AScale));
    FHeight = RoundHalfEven(FHeight * double(AScale));
    FViewWidth = RoundHalfEven(FViewWidth * double(AScale));
    FViewHeight = RoundHalfEven(FViewHeight * double(AScale));
}
