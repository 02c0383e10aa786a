/*
 * Holds the objects, pictures, sounds, procedures and folders of one scene and carries out lookups
 * and changes on them. Deletions, additions and z-order requests gather in three queues, and each
 * Apply method takes its whole queue out before working through it, so requests raised meanwhile
 * wait in a fresh one. Objects refer to pictures by pointer and table index, so code that frees a
 * picture or shifts the table walks the object tree to correct both. FControlState marks teardown:
 * while it is anisFreeObjs, sound-end, sound-stop and font-change notifications return at once.
 * Folder changes by scripts are checked against FRoots, while those by the host move the roots
 * along.
 */
#include "scene/model/Scene.h"

#include "foundation/ByteStream.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "scene/model/DibEntry.h"
#include "scene/model/ObjBase.h"
#include "scene/model/ObjectKinds.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Every object, top-level or inside containers at any depth, in list order.
template <typename F>
void forEachObject(const TObjectList& list, F&& f)
{
    for (const auto& obj : list) {
        // A container is visited before its members. f must not insert into or erase from the list
        // being walked, since that would invalidate the loop's iterators.
        f(obj.get());
        if (const TObjectList* members = obj->ObjectList())
            forEachObject(*members, f);
    }
}

// Compares addresses only, so obj is never dereferenced; -1 means it is not in this list.
int indexIn(const TObjectList& list, const TDGObjBase* obj)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == obj)
            return int(i);
    return -1;
}

// Turns a folder into the form the path fields keep, so that a name can be appended directly:
// "data\one" becomes "data/one/". An empty path stays empty, because a lone "/" would mean the
// root of the drive.
QString withDelimiter(QString path)
{
    path.replace(u'\\', u'/');
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

TDGScene::TDGScene(TCanvasQuality AQuality)
    : FCanvas(std::make_unique<TDibCanvas>(AQuality))
    , FSoundManager(std::make_unique<TBassSoundManager>())
{
    FCanvas->SetScaleFactor(1);
    // The three callbacks capture this, so they hold only for this scene at this address.
    FSoundManager->OnNotify = [this](TBassSoundManager*, TDGObjBase* obj, std::int32_t id) { SoundEnded(obj, id); };
    FSoundManager->OnPlay = [this](TBassSoundManager*, TDGObjBase* obj, std::int32_t id) { ObjPlayed(obj, id); };
    FSoundManager->OnForceStop = [this](TBassSoundManager*, TDGObjBase* obj, std::int32_t id) { ObjStop(obj, id); };
    ResetState();
}

// BeforeFree runs first, while every object, script and table entry still exists. The state
// changes before StopAll, so that stop notifications it raises do not run end events on objects
// about to go. Scripts and objects are freed ahead of the picture and sound entries.
TDGScene::~TDGScene()
{
    forEachObject(FObjList, [](TDGObjBase* obj) { obj->BeforeFree(); });
    FControlState = TAnimatorState::anisFreeObjs;
    FSoundManager->StopAll();
    FreeSceneScripts();
    FScriptHost.Procedures().FreeAll();
    FObjList.clear();
    FDibEntries.clear();
    FSoundEntries.clear();
    FSounds.clear();
    FFileHandle.reset();
    FObjManagement.Clear();
}

// Puts the run state back to its start values: focus, pen, fade, zoom, flags and buffered keys.
// The object list, the picture and sound tables and the queues are left alone; Empty drops those.
void TDGScene::ResetState()
{
    FObjManagement.Clear();
    FScriptHost.UserFunctionResults().clear();
    FFocused = {};
    FScriptHost.ClearEvent();
    FPlaying = false;
    FPaused = false;
    FFade = {};
    FHotObject = {};
    FPen = {};
    FSceneReady = false;
    FDisableAutoDrawing = false;
    FNoKeyboardProcess = false;
    FHasDeletedObjects = false;
    FNeedDrawNow = true;
    FKeys.Buffer.fill(false);
    FZoom = 1;
    FZoomCenter = QPointF(0, 0);
    FZoomOrg = QPointF(0, 0);
}

void TDGScene::FreeSceneScripts()
{
    // A body DoThread left for later came from these scripts and belongs to this scene.
    ScriptStateOf(this).ForgetBackground(this);
    FScriptHost.FreeScripts();
}

// Sounds are stopped and the state set to anisFreeObjs before anything is freed, and the state
// returns to anisOK only after OnClose. Requests still queued are dropped without being applied.
void TDGScene::Empty()
{
    FObjManagement.Clear();
    FSoundManager->StopAllNonNotify();
    FControlState = TAnimatorState::anisFreeObjs;
    FreeSceneScripts();
    FScriptHost.Procedures().FreeAll();
    FObjList.clear();
    FDibEntries.clear();
    FSoundEntries.clear();
    FDeleteds.clear();
    FScriptHost.GlobalVars().FreeAll();
    MoveObjects.clear();
    AddedObjects.clear();
    FSounds.clear();
    FNotes.clear();
    // The host hears of the close when objects, tables and queues are already empty, so its
    // handler cannot look up anything of the old scene.
    if (FEvents.OnClose)
        FEvents.OnClose(this);
    FControlState = TAnimatorState::anisOK;
    FScriptHost.UserFunctionResults().clear();
    FMouseDownObj = {};
    FCaptureMouseObj = {};
    FFocused = {};
    FHotObject = {};
    FHotContainer = {};
    FBufferCanvas.reset();
}

void TDGScene::CloseScene()
{
    Empty();
    FFileHandle.reset();
    FSceneFilename.clear();
    FRealSceneFilename.clear();
    FScenePath.clear();
}

void TDGScene::RunSceneScript(TMacroList* script, int kind, bool clearValues)
{
    if (!script)
        return;
    // A caller that has set event values for the script passes false, or they would be zeroed
    // here. A missing script returns earlier and leaves the values as they were.
    if (clearValues)
        FScriptHost.SetEventValues(0, 0);
    script->Execute(nullptr, kind);
}

// ---- Objects ------------------------------------------------------------------------------------

TDGObjBase* TDGScene::GetObject(int Index) const
{
    // The range test comes before the cast to an unsigned index, so a negative index gives null.
    // GetEnable and SetEnable rely on this for bad indexes.
    return Index >= 0 && Index < GetObjectCount() ? FObjList[std::size_t(Index)].get() : nullptr;
}

void TDGScene::AddObject(std::unique_ptr<TDGObjBase> Obj)
{
    if (!Obj)
        return;
    Obj->SetParent(this);
    // While playing, a step may be walking FObjList, and a push_back could reallocate it under
    // that walk. The object is already owned by the scene's queue but is not found by index or
    // name until ApplyAdditions.
    if (FPlaying) {
        AddedObjects.push_back(TObjAddInfo { std::move(Obj), {}, false });
        return;
    }
    FObjList.push_back(std::move(Obj));
}

void TDGScene::InsertObjectAbove(TDGObjBase* obj, std::unique_ptr<TDGObjBase> newObj)
{
    if (!newObj)
        return;
    newObj->SetParent(this);
    // hasAnchor records that an anchor was asked for, since a null posToAdd alone could later mean
    // either no anchor or one that has since been freed.
    AddedObjects.push_back(TObjAddInfo { std::move(newObj), obj, obj != nullptr });
}

bool TDGScene::IsQueuedForDeletion(const TDGObjBase* Obj) const
{
    return std::any_of(FDeleteds.begin(), FDeleteds.end(), [Obj](const TObjRef& r) { return r.get() == Obj; });
}

void TDGScene::DeleteThis(TDGObjBase* Obj)
{
    if (!Obj || IsQueuedForDeletion(Obj))
        return;
    // Queued before SetFocus, so an OnSetFocus handler that asks IsQueuedForDeletion already gets
    // true, and a second DeleteThis from there does nothing.
    FDeleteds.push_back(Obj);
    if (FFocused.get() == Obj)
        SetFocus(nullptr);
    Obj->SetWillDeleted(true);
}

void TDGScene::PrepareMove(std::uint8_t APos, TDGObjBase* Obj0, TDGObjBase* Obj1)
{
    MoveObjects.push_back(TObjMoveInfo { APos, Obj0, Obj1 });
}

// An object without a container gets the scene list even when it is not in it, for example while
// it still waits in AddedObjects. Callers therefore check the position with indexIn before they
// use the list.
TObjectList* TDGScene::ListOf(const TDGObjBase* Obj)
{
    if (!Obj)
        return nullptr;
    if (TDGObjBase* container = Obj->Group())
        return container->GetObjectList();
    return &FObjList;
}

// Covers the focus, hot, capture and mouse-down references, so that no input goes to Obj once its
// deletion has begun.
void TDGScene::ClearReferencesTo(const TDGObjBase* Obj)
{
    for (TObjRef* ref : { &FFocused, &FHotObject, &FHotContainer, &FCaptureMouseObj, &FMouseDownObj })
        if (ref->get() == Obj)
            *ref = {};
}

void TDGScene::ApplyDeletions()
{
    // A frame that a script's ProcessLoop runs must not free the objects, and so the scripts,
    // of runs still live: they wait for a frame after the outermost run.
    if (ScriptStateOf(this).Runs > 0)
        return;
    if (FDeleteds.empty()) {
        FHasDeletedObjects = false;
        return;
    }
    // A deletion's BeforeFree may queue more; those wait for the next step.
    std::vector<TObjRef> queue = std::move(FDeleteds);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly before new
    // requests arrive.
    FDeleteds.clear();
    for (const TObjRef& ref : queue) {
        TDGObjBase* obj = ref.get();
        // The object may have gone earlier in this same loop, for instance as a member of a
        // container that was queued before it.
        if (!obj)
            continue;
        ClearReferencesTo(obj);
        obj->BeforeFree();
        FSoundManager->ObjectInvalid(obj);
        // The list and position are looked up only after BeforeFree and ObjectInvalid, as either
        // call could change the list. Erasing the entry destroys the object, because the list owns
        // it; nothing may touch obj afterwards.
        TObjectList* list = ListOf(obj);
        const int at = list ? indexIn(*list, obj) : -1;
        if (at >= 0)
            list->erase(list->begin() + at);
    }
    // Stays set until a later call finds the queue empty, so it can be read between two steps.
    FHasDeletedObjects = true;
}

// Sets parent and container before the object enters the list, and clamps the index: -1 inserts at
// the bottom, anything past the end appends.
void TDGScene::InsertInto(TObjectList& list, int index, std::unique_ptr<TDGObjBase> obj, TDGObjBase* container)
{
    obj->SetParent(this);
    obj->SetGroup(container);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, std::move(obj));
}

// Objects without an anchor go on top in the order they were queued. Those with the same anchor
// end up reversed, as each goes directly above it: queueing X and then Y above A in the list A, B
// gives A, Y, X, B.
void TDGScene::ApplyAdditions()
{
    std::vector<TObjAddInfo> queue = std::move(AddedObjects);
    AddedObjects.clear();
    for (TObjAddInfo& info : queue) {
        if (!info.hasAnchor) {
            InsertInto(FObjList, GetObjectCount(), std::move(info.newObject), nullptr);
            continue;
        }
        TDGObjBase* anchor = info.posToAdd.get();
        // An anchor that is gone, or in no list, takes the insertion with it.
        if (!anchor)
            continue;
        // An anchor inside a container is not in FObjList, so its container does the insertion
        // among its own members.
        if (TDGObjBase* container = anchor->Group()) {
            container->InsertObjectAt(anchor, std::move(info.newObject));
            continue;
        }
        const int at = indexIn(FObjList, anchor);
        if (at >= 0)
            InsertInto(FObjList, at + 1, std::move(info.newObject), nullptr);
    }
}

void TDGScene::ApplyMoveRequests()
{
    std::vector<TObjMoveInfo> queue = std::move(MoveObjects);
    MoveObjects.clear();
    // References are resolved only now. If the first object has gone, get gives null, ListOf
    // answers null and the request does nothing.
    for (const TObjMoveInfo& m : queue) {
        switch (m.omiPos) {
        case 0: BringToFront(m.omiObj.get()); break;
        case 1: SendToBack(m.omiObj.get()); break;
        case 2: MoveAbove(m.omiObj.get(), m.omiOrigin.get()); break;
        case 3: MoveBelow(m.omiObj.get(), m.omiOrigin.get()); break;
        default: break;
        }
    }
}

void TDGScene::BringToFront(TDGObjBase* Obj)
{
    TObjectList* list = FDesigning ? nullptr : ListOf(Obj);
    const int at = list ? indexIn(*list, Obj) : -1;
    if (at < 0)
        return;
    // Shifts the objects above down by one and keeps their order: with B at 1, A, B, C, D becomes
    // A, C, D, B. While designing, the list is null and nothing moves.
    std::rotate(list->begin() + at, list->begin() + at + 1, list->end());
}

void TDGScene::SendToBack(TDGObjBase* Obj)
{
    TObjectList* list = FDesigning ? nullptr : ListOf(Obj);
    const int at = list ? indexIn(*list, Obj) : -1;
    if (at < 0)
        return;
    // The mirror of BringToFront: with C at 2, A, B, C, D becomes C, A, B, D.
    std::rotate(list->begin(), list->begin() + at, list->begin() + at + 1);
}

void TDGScene::MoveAbove(TDGObjBase* Obj1, TDGObjBase* Obj2)
{
    TObjectList* list = FDesigning ? nullptr : ListOf(Obj1);
    const int at = list ? indexIn(*list, Obj2) : -1;
    if (at >= 0 && at < int(list->size()) - 1)
        std::swap((*list)[std::size_t(at)], (*list)[std::size_t(at + 1)]);
}

void TDGScene::MoveBelow(TDGObjBase* Obj1, TDGObjBase* Obj2)
{
    TObjectList* list = FDesigning ? nullptr : ListOf(Obj1);
    const int at = list ? indexIn(*list, Obj2) : -1;
    if (at > 0)
        std::swap((*list)[std::size_t(at)], (*list)[std::size_t(at - 1)]);
}

// Asks the top-level objects in list order and returns the first answer, so the lowest one wins
// among duplicate names.
TDGObjBase* TDGScene::GetObjectName(const QString& AName) const
{
    for (const auto& obj : FObjList)
        if (TDGObjBase* found = obj->ObjOfName(AName))
            return found;
    return nullptr;
}

bool TDGScene::GetEnable(int Index) const
{
    const TDGObjBase* obj = GetObject(Index);
    return obj && obj->Visible();
}

void TDGScene::SetEnable(int Index, bool Value)
{
    if (TDGObjBase* obj = GetObject(Index))
        obj->SetVisible(Value);
}

std::vector<TObjName> TDGScene::GetListOfObjectNames(const QString& AName) const
{
    std::vector<TObjName> names;
    for (const auto& obj : FObjList)
        obj->GetObjNamesToList(AName, names);
    // Names that differ only in case compare as equal, and std::sort gives no fixed order among
    // those.
    std::sort(names.begin(), names.end(), [](const TObjName& a, const TObjName& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// Cuts the name at its first underscore and counts up from 1 until a name is free: for "Ball_07"
// it tries "Ball_01", then "Ball_02". Numbers are padded to two digits, so 100 simply gets three.
// Objects still waiting in AddedObjects are not seen by the lookup.
QString TDGScene::GetDuplicateName(const QString& AName) const
{
    const qsizetype bar = AName.indexOf(u'_');
    const QString base = bar >= 0 ? AName.left(bar) : AName;
    for (int n = 1;; ++n) {
        const QString candidate = base + u'_' + QString::number(n).rightJustified(2, u'0');
        if (!GetObjectName(candidate))
            return candidate;
    }
}

// Makes a copy that belongs to no list yet; null when the kind is unknown or has no copy function.
std::unique_ptr<TDGObjBase> TDGScene::CreateNewFrom(const TDGObjBase* Obj) const
{
    if (!Obj)
        return nullptr;
    const TObjectKind* kind = ObjectKindOf(Obj->Style());
    if (!kind || !kind->Copy)
        return nullptr;
    return kind->Copy(*Obj);
}

TDGObjBase* TDGScene::NewFrom(TDGObjBase* Obj)
{
    std::unique_ptr<TDGObjBase> copy = CreateNewFrom(Obj);
    if (!copy) {
        FCurrentObj = {};
        return nullptr;
    }
    // Taken before the move into the list, which leaves copy empty.
    TDGObjBase* raw = copy.get();
    TDGObjBase* container = Obj->Group();
    TObjectList& list = container && container->GetObjectList() ? *container->GetObjectList() : FObjList;
    const int at = indexIn(list, Obj);
    // A scroll box keeps its members in a row: a copy joins the end.
    const bool append = at < 0 || (container && container->Style() == 57);
    // Inserted at once, even while playing, so a caller must not be iterating over this list.
    // Initialize comes after, when the copy has its parent, container and place.
    InsertInto(list, append ? int(list.size()) : at + 1, std::move(copy), container);
    raw->Initialize();
    FCurrentObj = raw;
    return raw;
}

void TDGScene::ClearAllMacros()
{
    for (const auto& obj : FObjList)
        obj->ClearMacros();
    FreeSceneScripts();
    FScriptHost.Procedures().FreeAll();
}

// An object that is inactive or not visible does not leave the focus where it was: the focus is
// cleared. OnSetFocus is raised on every call, also when the focus stays the same.
void TDGScene::SetFocus(TDGObjBase* Obj)
{
    if (Obj != FFocused.get()) {
        if (Obj && Obj->Active() && Obj->GetObjectVisible()) {
            FFocused = Obj;
            FCaret.SetOwner(Obj);
            double n = 0;
            QString t;
            TDGObjBase* o = nullptr;
            // The caret's colour is the number the object returns for value 207; it comes as a
            // double and is rounded to a whole colour.
            Obj->GetValue(207, n, t, o);
            FCaret.SetColor(std::uint32_t(RoundHalfEven(n)));
        } else {
            FFocused = {};
        }
    }
    if (FEvents.OnSetFocus)
        FEvents.OnSetFocus(this);
}

void TDGScene::ResetCursor()
{
    if (!FDesigning && FEvents.OnCRSReset)
        FEvents.OnCRSReset(this);
}

void TDGScene::DibFontChanged()
{
    // During teardown the tree is being freed and must not be walked.
    if (FControlState == TAnimatorState::anisFreeObjs)
        return;
    forEachObject(FObjList, [](TDGObjBase* obj) {
        if (obj->Style() != 40)
            obj->DibFontChanged();
    });
}

void TDGScene::SetDibAttr(int w, int h)
{
    FWidth = w;
    FHeight = h;
    // A new scene size starts at the unscrolled position.
    FXPos = 0;
    FYPos = 0;
}

void TDGScene::SetViewTo(int w, int h)
{
    // Both the canvas and the stored view size are compared, so a call counts as a resize when
    // either one is out of step.
    const bool resized
        = FCanvas->CanvasWidth() != w || FCanvas->CanvasHeight() != h || FViewWidth != w || FViewHeight != h;
    if (!resized && FCanvas->PixelRatio() == FPixelRatio)
        return;
    FViewWidth = w;
    FViewHeight = h;
    FVisibleBounds = QRect(0, 0, w, h);
    // Must be read before SetCanvasSize, which gives the canvas the new ratio and would make the
    // two equal.
    const bool rescaled = FCanvas->PixelRatio() != FPixelRatio;
    FCanvas->SetCanvasSize(w, h, FPixelRatio);
    if (rescaled && FControlState != TAnimatorState::anisFreeObjs)
        forEachObject(FObjList, [](TDGObjBase* obj) { obj->PixelRatioChanged(); });
    // A new screen scale alone leaves the view as the scene's scripts know it.
    if (resized)
        RunSceneScript(FScriptHost.Script(sevResize), sevResize);
}

// ---- Images -------------------------------------------------------------------------------------

TDibEntry* TDGScene::GetDibEntry(int Index) const
{
    return Index >= 0 && Index < GetDibCount() ? FDibEntries[std::size_t(Index)].get() : nullptr;
}

// Loads on demand: an entry without a picture is reloaded first. The result can still be null when
// the reload brings none, so callers must test it.
TDibObject* TDGScene::GetDib(int Index)
{
    TDibEntry* entry = GetDibEntry(Index);
    if (!entry)
        return nullptr;
    if (!entry->Dib())
        entry->Reload();
    return entry->Dib();
}

TDibObject* TDGScene::Reload(int aid) { return GetDib(aid); }

int TDGScene::AddDib(std::unique_ptr<TDibObject> Dib, const QString& AName)
{
    auto entry = std::make_unique<TDibEntry>(this);
    entry->SetDib(std::move(Dib));
    entry->LoadWhenUsed = false;
    entry->Filename = AName;
    FDibEntries.push_back(std::move(entry));
    return GetDibCount() - 1;
}

int TDGScene::InsertDib(std::unique_ptr<TDibObject> Dib, int AtIndex)
{
    auto entry = std::make_unique<TDibEntry>(this);
    entry->SetDib(std::move(Dib));
    entry->LoadWhenUsed = false;
    if (AtIndex >= 0 && AtIndex < GetDibCount() - 1)
        FDibEntries.insert(FDibEntries.begin() + AtIndex, std::move(entry));
    else
        FDibEntries.push_back(std::move(entry));
    // Returns the index it was given, not a position read back from the table.
    return AtIndex;
}

// Offers every object each picture with its current index, so that indexes can follow a shifted
// table. Going through GetDib also loads entries that hold no picture at the moment.
void TDGScene::ValidateIDs()
{
    for (int i = 0; i < GetDibCount(); ++i) {
        TDibObject* dib = GetDib(i);
        forEachObject(FObjList, [dib, i](TDGObjBase* obj) { obj->ValidateID(dib, i); });
    }
}

void TDGScene::RemoveDib(int Index)
{
    TDibEntry* entry = GetDibEntry(Index);
    if (!entry)
        return;
    // Objects drawing the removed picture let go of it before it is freed.
    if (TDibObject* gone = entry->Dib())
        forEachObject(FObjList, [gone](TDGObjBase* obj) {
            if (obj->DibObject() == gone) {
                obj->SetNullImage();
                obj->SetDibID(-1);
            }
        });
    // Later entries move down by one, so the picture at 3 is at 2 after entry 2 is removed;
    // ValidateIDs passes the new numbers on to the objects.
    FDibEntries.erase(FDibEntries.begin() + Index);
    ValidateIDs();
}

void TDGScene::AssignDibToObject(TDGObjBase* AObj, int aid)
{
    TDibObject* dib = GetDib(aid);
    if (!AObj || !dib)
        return;
    AObj->SetDibObject(dib);
    // Asks for a frame, so the new picture shows without waiting for another change.
    FNeedDrawNow = true;
}

void TDGScene::ReplaceDibEntry(int aid, std::unique_ptr<TDibObject> ADib)
{
    TDibEntry* entry = GetDibEntry(aid);
    if (!entry)
        return;
    TDibObject* old = entry->Dib();
    // The users are collected before Replace, while old still points to a live picture. Afterwards
    // old serves only for comparing addresses and must not be dereferenced.
    std::vector<TDGObjBase*> users;
    if (old)
        forEachObject(FObjList, [old, &users](TDGObjBase* obj) {
            if (obj->DibObject() == old)
                users.push_back(obj);
        });
    entry->Replace(std::move(ADib));
    UpdateDibEntry(aid, entry->Dib());
    // Kinds that the table update does not reach still must not keep the freed picture.
    for (TDGObjBase* obj : users)
        if (obj->DibObject() == old)
            obj->SetExternalDib(entry->Dib());
}

void TDGScene::UpdateDibEntry(int aid, TDibObject* ADib)
{
    forEachObject(FObjList, [aid, ADib](TDGObjBase* obj) {
        if (obj->IsDrawingObject() || obj->IsContainerKind())
            obj->ValidateDibID(ADib, aid);
    });
}

// Frees the memory of a picture that no object uses, but keeps its entry, so indexes stay valid
// and GetDib can load it again. Entries that cannot be reloaded are left alone, as their picture
// would be lost.
void TDGScene::TryRemoveDib(int Index, TDGObjBase* Obj)
{
    TDibEntry* entry = GetDibEntry(Index);
    if (FDesigning || !entry || !entry->LoadWhenUsed || !entry->CanReload())
        return;
    bool used = false;
    // Obj is passed on to each object's UsedDibID. Once one use is found, the remaining objects
    // are no longer asked.
    forEachObject(FObjList, [&](TDGObjBase* obj) { used = used || obj->UsedDibID(Index, Obj); });
    if (used)
        return;
    // Objects are told that the index has no picture before Remove frees it.
    forEachObject(FObjList, [Index](TDGObjBase* obj) { obj->ValidateID(nullptr, Index); });
    entry->Remove();
}

void TDGScene::Clean()
{
    // Objects let go of their pictures before the entries are cleaned, so none keeps a pointer to
    // a freed one.
    forEachObject(FObjList, [](TDGObjBase* obj) { obj->SetNullImage(); });
    for (const auto& entry : FDibEntries)
        entry->Clean();
}

// An empty table counts as valid.
bool TDGScene::CheckImageNames() const
{
    return std::all_of(FDibEntries.begin(), FDibEntries.end(), [](const auto& e) { return e->IsValid(); });
}

// ---- Sounds -------------------------------------------------------------------------------------

TSoundEntry* TDGScene::AddSound(QByteArray Buf) { return InsertSound(std::move(Buf), GetSoundCount()); }

TSoundEntry* TDGScene::InsertSound(QByteArray Buf, int AtIndex)
{
    auto entry = std::make_unique<TSoundEntry>(this);
    // The size is read before the buffer is moved from.
    entry->Size = std::uint32_t(Buf.size());
    entry->Buffer = std::move(Buf);
    entry->LoadWhenUsed = true;
    TSoundEntry* raw = entry.get();
    if (AtIndex >= 0 && AtIndex < GetSoundCount() - 1)
        FSoundEntries.insert(FSoundEntries.begin() + AtIndex, std::move(entry));
    else
        FSoundEntries.push_back(std::move(entry));
    return raw;
}

void TDGScene::MoveSoundItemUp(int Idx)
{
    if (Idx > 0 && Idx < GetSoundCount())
        std::swap(FSoundEntries[std::size_t(Idx)], FSoundEntries[std::size_t(Idx - 1)]);
}

void TDGScene::MoveSoundItemDown(int Idx)
{
    if (Idx >= 0 && Idx < GetSoundCount() - 1)
        std::swap(FSoundEntries[std::size_t(Idx)], FSoundEntries[std::size_t(Idx + 1)]);
}

void TDGScene::RemoveSound(int Idx)
{
    if (Idx < 0 || Idx >= GetSoundCount())
        return;
    FSoundEntries.erase(FSoundEntries.begin() + Idx);
    // Reported after the erase, when later sounds have already moved down by one: sound 5 is at 4
    // once sound 3 is gone.
    for (const auto& obj : FObjList)
        obj->SoundRemoved(Idx);
}

TSoundEntry* TDGScene::GetSoundEntry(int Index) const
{
    return Index >= 0 && Index < GetSoundCount() ? FSoundEntries[std::size_t(Index)].get() : nullptr;
}

// Returns an index, not a name: the first entry that matches regardless of case, or -1.
int TDGScene::GetSoundName(const QString& AName) const
{
    for (int i = 0; i < GetSoundCount(); ++i)
        if (FSoundEntries[std::size_t(i)]->SoundName.compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Compares addresses only, so it can be asked about an entry that may already have been freed.
bool TDGScene::HasSoundEntry(const TSoundEntry* Entry) const
{
    return std::any_of(FSoundEntries.begin(), FSoundEntries.end(), [Entry](const auto& e) { return e.get() == Entry; });
}

void TDGScene::SoundEnded(TDGObjBase* Obj, std::int32_t ID)
{
    if (!Obj || FControlState == TAnimatorState::anisFreeObjs)
        return;
    // Cleared before the event, so a script that runs on it finds the object no longer sounding
    // and can start the next sound.
    Obj->SetSounding(false);
    Obj->DoSoundEndEvent(ID);
}

void TDGScene::ObjPlayed(TDGObjBase* Obj, std::int32_t)
{
    if (Obj)
        Obj->SetSounding(true);
}

void TDGScene::ObjStop(TDGObjBase* Obj, std::int32_t ID)
{
    if (!Obj || FControlState == TAnimatorState::anisFreeObjs)
        return;
    // Objects of style 35 also become inactive when stopped by force; a sound that ends by itself
    // goes through SoundEnded and leaves them active.
    if (Obj->Style() == 35)
        Obj->SetActive(false);
    Obj->SetSounding(false);
    Obj->DoSoundEndEvent(ID);
}

// ---- Procedures and paths -----------------------------------------------------------------------

void TDGScene::SaveProcsToStream(TByteWriter& f) const
{
    f.u16(std::uint16_t(FScriptHost.Procedures().Count()));
    FScriptHost.Procedures().Write(f);
}

// Replaces the present procedures. It rewinds to the start, so the reader must hold just this
// block: a 16-bit count, then records that each begin with the byte 254. On an error the old
// procedures are gone and those read so far remain.
Result<bool> TDGScene::LoadProcsFromStream(TByteReader& f)
{
    FScriptHost.Procedures().FreeAll();
    f.seek(0);
    const std::uint16_t count = f.u16();
    for (int i = 0; i < count; ++i) {
        // Reading past the end is caught here together with a wrong marker, before a record is
        // built from it.
        if (f.u8() != 254 || f.failed())
            return TError { TReadError::Inconsistent, std::int64_t(f.position()), QStringLiteral("no procedure record") };
        auto proc = std::make_unique<TProcedureInfo>();
        Result<bool> read = proc->Read(f);
        if (!read)
            return read;
        FScriptHost.Procedures().Add(std::move(proc));
    }
    return true;
}

void TDGScene::SetDataPath(const QString& APath)
{
    const QString folder = withDelimiter(APath);
    // Before the roots are fixed any folder is accepted; afterwards one outside them is logged and
    // FDataPath keeps its value.
    if (FRoots.Fixed() && !FRoots.HoldsFolder(folder)) {
        MacroLog(this, QStringLiteral("DataPath outside the scene's folders: ") + APath);
        return;
    }
    FDataPath = folder;
}

// APath is taken relative to the data folder: with "D:/app/" and "unit\two" the scene folder
// becomes "D:/app/unit/two/". A folder that does not exist is ignored without a log entry.
void TDGScene::ChangeScenePath(const QString& APath)
{
    const QString folder = FDataPath + QString(APath).replace(u'\\', u'/');
    if (!QFileInfo(folder).isDir())
        return;
    if (FRoots.Fixed() && !FRoots.HoldsFolder(folder)) {
        MacroLog(this, QStringLiteral("ScenePath outside the scene's folders: ") + APath);
        return;
    }
    FScenePath = withDelimiter(folder);
}

// Unlike SetDataPath, this is not checked against the roots but moves the data root along, so
// later script requests are measured against the new folder. The scene and user setters work the
// same way.
void TDGScene::SetHostDataPath(const QString& APath)
{
    FDataPath = withDelimiter(APath);
    if (FRoots.Fixed())
        FRoots.FixData(FDataPath);
}

void TDGScene::SetHostScenePath(const QString& APath)
{
    FScenePath = withDelimiter(APath);
    if (FRoots.Fixed())
        FRoots.FixScene(FScenePath);
}

void TDGScene::SetHostUserPath(const QString& APath)
{
    FUserPath = withDelimiter(APath);
    if (FRoots.Fixed())
        FRoots.FixUser(FUserPath);
}

bool TDGScene::MayWriteFile(const QString& File) const
{
    if (FRoots.Fixed())
        return FRoots.MayWrite(File);
    // Without fixed roots a temporary set is built from the present scene and user folders, so the
    // same rule decides in both cases. The data folder is passed as empty.
    TSceneRoots asTheyStand;
    asTheyStand.Fix(QString(), FScenePath, FUserPath);
    return asTheyStand.MayWrite(File);
}
