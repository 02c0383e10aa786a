/*
 * Offers each pointer event to the scene's objects from the last in the list to the first, until
 * one returns true, and turns to a scene script where the event has one. A press records its
 * taker, in the scene for the mouse and in the touch item for a finger, and the later release goes
 * to that record instead of searching again. Keys go to the focused object, while virtual keys are
 * compared step by step with the held flags kept in the scene. A paused scene refuses pointer,
 * touch and typed keys.
 */
#include "scene/runtime/SceneInputRouter.h"

#include "scene/model/Multitouch.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"

namespace {

// Hover needs an object that is no container and reacts to clicks in one of these two ways; other
// objects may take a move without becoming hot.
bool takesHover(const TDGObjBase* obj) { return !obj->IsContainerKind() && (obj->Sensitive() || obj->FloatWhenClick()); }

// A finger's object counts only while it is alive, of this scene, visible and active.
TDGObjBase* touchedObject(const TDGScene& scene, const TDGTouchItem& item)
{
    TDGObjBase* obj = item.Control.get();
    return obj && obj->Scene() == &scene && obj->Visible() && obj->Active() ? obj : nullptr;
}

} // namespace

bool TSceneInputRouter::MouseMove(float X, float Y)
{
    TDGScene& s = FScene;
    if (s.Paused())
        return false;
    const QPointF p = s.ZoomMapped(X, Y);
    const float x = float(p.x()), y = float(p.y());
    // While an object holds the capture it alone hears of moves: no other object is asked, and the
    // scene's move script does not run.
    if (TDGObjBase* captured = s.CaptureMouseObj()) {
        const bool taken = captured->MouseMove(x, y);
        if (takesHover(captured))
            s.SetHotObject(captured);
        return taken;
    }
    // Cleared before the search, so a move that no hover object takes leaves the scene without a
    // hot object.
    s.SetHotObject(nullptr);
    TDGObjBase* taker = nullptr;
    // Drawing walks the same list upwards, so the last object lies on top and must be asked first.
    for (int i = s.GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = s.GetObject(i);
        if (!obj)
            continue;
        // Once the move is taken, the objects further down are not asked but told that the pointer
        // is outside, so none of them keeps a stale hover state.
        if (taker) {
            obj->SetMouseIn(false);
            continue;
        }
        if (obj->Visible() && obj->Active() && obj->MouseMove(x, y)) {
            taker = obj;
            if (takesHover(obj))
                s.SetHotObject(obj);
        }
    }
    // The script runs whether or not an object took the move; a press reaches its script only when
    // nobody took it. The event values must be set before the script reads them.
    s.ScriptHost().SetEventValues(x, y);
    s.RunSceneScript(s.ScriptHost().Script(sevMouseMove), sevMouseMove, false);
    return taker != nullptr;
}

bool TSceneInputRouter::MouseDown(float X, float Y)
{
    TDGScene& s = FScene;
    if (s.Paused())
        return false;
    const QPointF p = s.ZoomMapped(X, Y);
    // Forgets the previous target first, or a press that hits nothing would send its release to an
    // old object.
    s.SetMouseDownObj(nullptr);
    for (int i = s.GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = s.GetObject(i);
        if (obj && obj->Visible() && obj->Active() && obj->MouseDown(float(p.x()), float(p.y()))) {
            s.SetMouseDownObj(obj);
            return true;
        }
    }
    s.ScriptHost().SetEventValues(p.x(), p.y());
    s.RunSceneScript(s.ScriptHost().Script(sevMouseDown), sevMouseDown, false);
    return false;
}

void TSceneInputRouter::MouseUp(float X, float Y, const TMouseGestureInfo& info)
{
    TDGScene& s = FScene;
    if (s.Paused())
        return;
    const QPointF p = s.ZoomMapped(X, Y);
    s.SetLastGestureInfo(info);
    // No hit test here: the capturing object comes first, then the one that took the press,
    // wherever the pointer is now. The scene script runs only when there is neither.
    if (TDGObjBase* obj = s.CaptureMouseObj())
        obj->MouseUp(float(p.x()), float(p.y()), s.LastGestureInfo());
    else if (TDGObjBase* down = s.MouseDownObj())
        down->MouseUp(float(p.x()), float(p.y()), s.LastGestureInfo());
    else {
        s.ScriptHost().SetEventValues(p.x(), p.y());
        s.RunSceneScript(s.ScriptHost().Script(sevMouseUp), sevMouseUp, false);
    }
    // Both records end with the release, so the next move searches the list again.
    s.SetMouseDownObj(nullptr);
    s.SetCaptureMouseObj(nullptr);
}

bool TSceneInputRouter::MouseWheel(int Delta, double X, double Y)
{
    if (FScene.Paused())
        return false;
    for (int i = FScene.GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = FScene.GetObject(i);
        // Visibility is the only condition before an object is asked, so an inactive object can
        // take the wheel too.
        if (obj && obj->Visible() && obj->MouseWheel(Delta, float(X), float(Y)))
            return true;
    }
    return false;
}

bool TSceneInputRouter::DoubleClick(double X, double Y)
{
    if (FScene.Paused())
        return false;
    for (int i = FScene.GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = FScene.GetObject(i);
        if (obj && obj->Visible() && obj->DoubleClick(float(X), float(Y)))
            return true;
    }
    return false;
}

bool TSceneInputRouter::TouchDown(TDGTouchItem& item, QPointF Pt)
{
    TDGScene& s = FScene;
    if (s.Paused())
        return false;
    const QPointF p = s.ZoomMapped(float(Pt.x()), float(Pt.y()));
    // Each finger remembers its own object, so several can be held at once. The old one is dropped
    // first, so a touch on empty space does not move or release it.
    item.Control = {};
    for (int i = s.GetObjectCount() - 1; i >= 0; --i) {
        TDGObjBase* obj = s.GetObject(i);
        if (obj && obj->Visible() && obj->Active() && obj->MouseDown(float(p.x()), float(p.y()))) {
            item.Control = obj;
            return true;
        }
    }
    s.ScriptHost().SetEventValues(p.x(), p.y());
    s.RunSceneScript(s.ScriptHost().Script(sevMouseDown), sevMouseDown, false);
    return false;
}

bool TSceneInputRouter::TouchMove(TDGTouchItem& item, QPointF Pt)
{
    TDGScene& s = FScene;
    if (s.Paused())
        return false;
    const QPointF p = s.ZoomMapped(float(Pt.x()), float(Pt.y()));
    bool taken = false;
    // The finger stays with the object it went down on, even outside it, and counts as taken
    // whatever that object's MouseMove returns. The scene script runs in both cases.
    if (TDGObjBase* obj = touchedObject(s, item)) {
        obj->MouseMove(float(p.x()), float(p.y()));
        taken = true;
    }
    s.ScriptHost().SetEventValues(p.x(), p.y());
    s.RunSceneScript(s.ScriptHost().Script(sevMouseMove), sevMouseMove, false);
    return taken;
}

bool TSceneInputRouter::TouchUp(TDGTouchItem& item, QPointF Pt, const TMouseGestureInfo& info)
{
    TDGScene& s = FScene;
    if (s.Paused())
        return false;
    const QPointF p = s.ZoomMapped(float(Pt.x()), float(Pt.y()));
    s.SetLastGestureInfo(info);
    // The object may have died, been hidden or been deactivated since the touch began; the release
    // is then dropped and no script runs in its place.
    if (TDGObjBase* obj = touchedObject(s, item)) {
        obj->MouseUp(float(p.x()), float(p.y()), s.LastGestureInfo());
        return true;
    }
    return false;
}

bool TSceneInputRouter::KeyDown(std::uint16_t Key, int Shift)
{
    if (FScene.Paused())
        return false;
    TDGObjBase* focused = FScene.FocusedObj();
    if (focused && focused->GetObjectVisible())
        focused->KeyDown(Key, Shift);
    // Read again, because the key handler may have moved the focus or cleared it. Keys 13 and 27
    // are never claimed, even when the object needs keys.
    focused = FScene.FocusedObj();
    return focused && focused->GetObjectVisible() && focused->GetKeyNeeded() && Key != 13 && Key != 27;
}

bool TSceneInputRouter::KeyPress(QChar Key)
{
    TDGScene& s = FScene;
    if (s.Paused())
        return false;
    TDGObjBase* focused = s.FocusedObj();
    // A visible focused object shuts out the scene's key script, whether or not it uses the
    // character.
    if (focused && focused->GetObjectVisible()) {
        focused->KeyPress(Key);
    } else if (TMacroList* script = s.ScriptHost().Script(sevKeyPressed)) {
        s.ScriptHost().SetKeyEventValues(Key.unicode(), QString(Key));
        script->Execute(nullptr, sevKeyPressed);
    }
    focused = s.FocusedObj();
    return focused && focused->GetObjectVisible() && focused->GetKeyNeeded();
}

void TSceneInputRouter::PerformKeyEvent(int KeyID, bool ADowned)
{
    // KeyID 3 runs script 3 when pressed and 13 when released; ids outside the range would reach
    // scripts of other kinds.
    if (KeyID < 1 || KeyID > 10)
        return;
    // The file's kinds 1 ... 10 are the down scripts of the keys, 11 ... 20 the up scripts.
    FScene.RunSceneScript(FScene.ScriptHost().Script(ADowned ? KeyID : KeyID + 10), sevKey);
}

void TSceneInputRouter::ProcessKeyBuffer()
{
    TDGScene& s = FScene;
    if (s.NoKeyboardProcess())
        return;
    const TDGObjBase* focused = s.FocusedObj();
    // In a sub scene, or while a text object has the focus, only enter and escape run scripts.
    const bool restricted = s.ThisIsSubScene() || (focused && focused->GetObjectVisible() && focused->GetControlKeysNeeded());
    for (int n = 1; n <= 10; ++n) {
        // A skipped key keeps its held flag, so if it is let go meanwhile, its up script waits
        // until the restriction ends.
        if (restricted && n != kidEnter && n != kidEscape)
            continue;
        // The held flag still describes the previous step here, so it must be compared before it
        // is overwritten. Key 4 buffered for two steps and then gone runs script 4 in the first
        // and second step and script 14 in the third.
        if (!s.KeyBuffered(n) && s.KeyHeld(n))
            s.RunSceneScript(s.ScriptHost().Script(n + 10), sevKey);
        s.SetKeyHeld(n, s.KeyBuffered(n));
        if (s.KeyBuffered(n))
            s.RunSceneScript(s.ScriptHost().Script(n), sevKey);
    }
}
