/*
 * Drives a scene through its life: BeforePlay once, then DoAction and DoDraw for the frames, and
 * EndPlay at the close. Action changes state and draws through the objects' own Action; DoDraw
 * paints from the bottom of the list up and lays the fade over the result. Scripts run in the
 * middle of both walks, so list changes, z-order moves and sounds go through queues in the scene
 * that are emptied at fixed points.
 */
#include "scene/runtime/SceneRuntime.h"

#include "imaging/DGContext.h"
#include "scene/model/External.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"
#include "scene/runtime/SceneInputRouter.h"

#include <algorithm>

void TSceneRuntime::DoAction(TDGDibContext* ADib)
{
    TDGScene& s = FScene;
    if (!s.SceneReady() || s.Paused())
        return;
    // Done before the context is checked, so queued changes to the list take effect even in a step
    // without a picture.
    s.ApplyDeletions();
    s.ApplyAdditions();
    if (!ADib)
        return;
    s.SoundManager().Check();
    TSceneInputRouter(s).ProcessKeyBuffer();
    const TObjectList& objects = s.Objects();
    // As many positions as the list had when the walk began: copies made by scripts join at once.
    const std::size_t count = objects.size();
    // The second test ends the walk in time if a script has shortened the list.
    for (std::size_t i = 0; i < count && i < objects.size(); ++i) {
        TDGObjBase* obj = objects[i].get();
        if (!obj->Visible())
            continue;
        obj->Action(ADib);
        // Asked after Action, so an object that switches itself off there gets no animation or
        // script in this step.
        if (obj->Active()) {
            obj->AutoAnimations();
            if (TMacroList* script = obj->Macro(evOnAction)) {
                s.ScriptHost().SetEventValues(0, 0);
                script->Execute(obj, evOnAction);
            }
        }
    }
    // Held back until the walk is over, since reordering the list under the index could skip an
    // object or run it twice.
    s.ApplyMoveRequests();
    PlayQueuedSounds();
}

void TSceneRuntime::PlayQueuedSounds()
{
    // The queue is taken out first, so the loop walks its own list whatever Play sets off.
    const std::vector<TSoundItem> queue = FScene.TakeQueuedSounds();
    for (auto it = queue.rbegin(); it != queue.rend(); ++it)
        if (FScene.HasSoundEntry(it->Entry))
            it->Entry->Play(it->Obj.get(), std::int32_t(it->ID), false);
}

void TSceneRuntime::DoDraw(TDGDibContext* ADib)
{
    TDGScene& s = FScene;
    if (s.Paused() || !ADib)
        return;
    const QRectF view(0, 0, s.ViewWidth(), s.ViewHeight());
    const TObjectList& objects = s.Objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        TDGObjBase* obj = objects[i].get();
        // Styles 36 and 57 count as in view wherever their rectangle lies.
        const bool drawn = obj->Visible()
            && (obj->LocalRect().intersects(view) || obj->Style() == 36 || obj->Style() == 57);
        if (!drawn) {
            // Hidden and out-of-view objects give up their resources in every draw.
            obj->ReleaseResource();
            continue;
        }
        if (TMacroList* script = obj->Macro(evOnBeforeDraw))
            script->Execute(obj, evOnBeforeDraw);
        if (obj->Style() == 255) {
            // Style 255 is painted by the host through OnTask. Visibility is asked again because
            // the OnBeforeDraw script may just have hidden the object. The cast relies on this
            // style belonging to TDGObjExternal alone.
            if (s.Events().OnTask && obj->Visible())
                s.Events().OnTask(&s, TAnimatorTask::atDraw, static_cast<TDGObjExternal*>(obj)->NameID(), obj);
        } else {
            obj->Draw(ADib);
        }
        if (obj == s.HotContainer() && obj->Container() && obj->ShowHotrack())
            obj->DrawHottrack(ADib);
        if (TMacroList* script = obj->Macro(evOnDraw))
            script->Execute(obj, evOnDraw);
        if (obj == s.FocusedObj() && s.Caret().Owner() == obj)
            s.Caret().Draw(ADib);
    }
    // Comes last so that the fade covers every object.
    StepFade(ADib);
}

void TSceneRuntime::StepFade(TDGDibContext* ADib)
{
    const TSceneFade fade = FScene.Fade();
    if (fade.Delta == 0)
        return;
    const QRectF view(0, 0, FScene.ViewWidth(), FScene.ViewHeight());
    // Level 100 is a clear picture and 0 a fully covered one. With Delta 25 from level 0 the cover
    // is 100, 75, 50 and 25 in four draws; the fifth finds level 100 and fills nothing.
    if (fade.Delta > 0) {
        if (fade.Current == 100)
            return;
        ADib->FillRect(view, fade.Color, std::uint16_t(100 - fade.Current));
        FScene.SetFadeLevel(std::int16_t(std::min(100, fade.Current + fade.Delta)));
        return;
    }
    int current = fade.Current;
    // With Delta -40 from level 100 the cover is 0, 40 and 80, and the level goes to 60, 20 and 0.
    // The third draw reaches 0 and so runs the script. A level below 0 neither fills nor runs it.
    if (current >= 0) {
        ADib->FillRect(view, fade.Color, std::uint16_t(100 - current));
        current = std::max(0, current + fade.Delta);
        FScene.SetFadeLevel(std::int16_t(current));
    }
    if (current == 0)
        FScene.RunSceneScript(FScene.ScriptHost().Script(sevFadeOut), sevFadeOut);
}

void TSceneRuntime::BeforePlay()
{
    TDGScene& s = FScene;
    s.ScriptHost().ResetGlobals();
    // Without a valid file name only the globals are reset.
    if (!s.ValidFilename())
        return;
    // All scripts are prepared before the first object starts, as BeforePlay and Initialize may
    // already lead to them.
    for (int kind = 1; kind <= 62; ++kind)
        if (TMacroList* script = s.ScriptHost().Script(kind))
            PrepareMacroList(&s, nullptr, script);
    for (int i = 0; i < s.ScriptHost().Procedures().Count(); ++i)
        PrepareMacroList(&s, nullptr, s.ScriptHost().Procedures().GetItem(i)->piMacro.get());
    s.ResetParents();
    const TObjectList& objects = s.Objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Object indexes count from 1, list positions from 0.
        objects[i]->SetObjIndex(int(i) + 1);
        objects[i]->BeforePlay();
    }
    // A second loop, so that every object has its index and has finished BeforePlay before the
    // first Initialize runs.
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->Initialize();
    s.RunSceneScript(s.ScriptHost().Script(sevInit), sevInit);
}

void TSceneRuntime::EndPlay()
{
    // Runs before the stop, so a sound that the script starts directly is stopped as well.
    FScene.RunSceneScript(FScene.ScriptHost().Script(sevClose), sevClose);
    FScene.SoundManager().StopAllNonNotify();
}
