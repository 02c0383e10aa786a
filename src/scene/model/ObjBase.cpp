/*
 * Gives a scene object its life cycle, setters, scripts and animators. Construction enters the
 * object in a table of live ids, and TObjRef links are looked up there, so a link to a destroyed
 * object reads as null. Setters normalise a value, store it and then tell whoever depends on it:
 * bounds, children, scripts or the scene. Parents, collision targets and drop partners are kept as
 * names and resolved through the scene in FParent, which may be null. BeforePlay resolves and
 * binds all this for play, while CopyFrom rebinds the scripts and animators of a copy.
 */
#include "scene/model/ObjBase.h"

#include "imaging/DibObject.h"
#include "scene/model/AniModel.h"
#include "scene/model/PropertyTable.h"
#include "scene/model/Scene.h"

#include <QHash>

#include <algorithm>

// ---- Object handles -----------------------------------------------------------------------------

namespace {

// Every live object by its id. GUI thread only, as the whole engine.
QHash<std::uint32_t, TDGObjBase*>& liveObjects()
{
    static QHash<std::uint32_t, TDGObjBase*> objects;
    return objects;
}

// Incremented before use, so the first object gets 1 and 0 stays free to mean "no object" in
// TObjRef and in script numbers.
std::uint32_t gNextObjectId = 0;

// The script event kinds in the order of the object's script slots.
constexpr int kSlotKinds[21] = { evOnClick, evOnMove, evOnEnd, evOnMouseDown, evOnMouseUp, evOnCollide,
    evOnAction, evOnDrop, evOnSoundEnd, evOnUser, evOnProc, evOnShow, evOnHide, evOnDraw, evOnMouseOver,
    evOnMouseLeave, evOnMouseWheel, evOnBeforeDraw, evOnDblClk, evOnSwipe, evOnTransform };

} // namespace

TObjRef::TObjRef(TDGObjBase* obj) : FId(obj ? obj->ObjectId() : 0) { }

// The pointer is looked up anew at each call and is good only until the object is destroyed, so
// keep the TObjRef and not the result.
TDGObjBase* TObjRef::get() const { return FId ? liveObjects().value(FId, nullptr) : nullptr; }

// A double holds every 32-bit id exactly, so the number converts back to the same object in
// ObjectOfNumber.
double ObjectNumber(const TDGObjBase* obj) { return obj ? double(obj->ObjectId()) : 0.0; }

TDGObjBase* ObjectOfNumber(double number)
{
    // The negated test also turns away NaN, for which both comparisons are false, and keeps the
    // cast below within range. A fraction is cut off: 7.9 finds object 7.
    if (!(number >= 1 && number <= 4294967295.0))
        return nullptr;
    return liveObjects().value(std::uint32_t(number), nullptr);
}

int MacroSlotOfKind(int Kind)
{
    // The position in kSlotKinds is the index into FMacros, so the table and that array must keep
    // the same length. For example evOnClick gives 0, evOnUser 9 and evOnTransform 20.
    for (int i = 0; i < 21; ++i)
        if (kSlotKinds[i] == Kind)
            return i;
    return -1;
}

// ---- Construction -------------------------------------------------------------------------------

TDGObjBase::TDGObjBase()
    : FObjectId(++gNextObjectId)
{
    liveObjects().insert(FObjectId, this);
}

TDGObjBase::~TDGObjBase()
{
    // Goes first, so that any TObjRef to this object already yields null while the scripts and
    // animators below are being freed.
    liveObjects().remove(FObjectId);
    FObjTag = {};
    FObjStore1 = {};
    FObjStore2 = {};
    FParent = nullptr;
    FGroup = nullptr;
    // In a destructor this virtual call reaches the base version only; scripts a kind holds
    // outside FMacros are the business of its own destructor.
    ClearMacros();
    FAnimations.clear();
    FChildren.clear();
    FDib = nullptr;
    FWillCollideObj = {};
}

void TDGObjBase::CopyFrom(const TDGObjBase& Source)
{
    // A copy starts from a zeroed instance, not from the constructor's defaults: what the rows
    // do not take is cleared here.
    BaseProperties().CopyRows(*this, Source);
    FWillDeleted = false;
    FStyle = Source.FStyle;
    FChildren.clear();
    FParentDistance = QPointF(0, 0);
    FIndex = 0;
    FHasCollided = false;
    FOrgPos = QPointF(0, 0);
    FDragDropName.clear();
    FHotOpacity = Source.FHotOpacity;
    FHotDelta = Source.FHotDelta;
    FID = Source.FID;
    // An image is shared only when it belongs to an image number. With a negative number the copy
    // starts without a picture.
    FDib = Source.FID >= 0 ? Source.FDib : nullptr;
    FOx = 0;
    FOy = 0;
    FDibStyle = Source.FDibStyle;
    FKeysNeeded = false;
    FInternalData = 0;
    FPathObj = TDGPathObject();
    FOnMoved = nullptr;
    FOnDeleted = nullptr;
    FStore1 = 0;
    FStore2 = 0;
    FObjStore1 = {};
    FObjStore2 = {};
    FLocalRect = QRectF(0, 0, 0, 0);
    FAnimations.clear();
    FParentSetPos = false;
    FDesignVisible = true;
    // The scene has to be set before the scripts and animators are copied: BindMacros passes it
    // on, and CopyAnimationsFrom asks it whether play is running.
    FParent = Source.FParent;
    FGroup = nullptr;
    FMacroUserName = Source.FMacroUserName;
    CopyMacrosFrom(Source);
    CopyAnimationsFrom(Source);
    // Comes last because the bounds were zeroed above and are computed from the copied position
    // and size.
    UpdateLocalRect();
}

Result<bool> TDGObjBase::Read(TDGScene* Scene, TDibObject* Image, TByteReader& f, std::int32_t Version)
{
    // Scene, kind and image are in place before the record is read, so reading can rely on them or
    // overwrite them.
    FParent = Scene;
    FStyle = 0;
    FDib = Image;
    Result<bool> read = ReadFromStream(f, Version);
    FDesignVisible = FEnabled;
    return read;
}

bool TDGObjBase::Designing() const { return FParent && FParent->Designing(); }

QPointF TDGObjBase::ScrollOffset() const
{
    // A locked object does not scroll with the scene, so its path points and home position are
    // used as they are.
    if (!FParent || FLocked)
        return QPointF(0, 0);
    return QPointF(FParent->PositionX(), FParent->PositionY());
}

void TDGObjBase::NeedRedraw() const
{
    if (FParent)
        FParent->SetNeedDrawNow(true);
}

// ---- Images -------------------------------------------------------------------------------------

void TDGObjBase::SetDibObject(TDibObject* Image)
{
    // An object without an image number takes no image from here; SetExternalDib is the way to
    // give it one.
    if (FID < 0)
        return;
    SetExternalDib(Image);
}

void TDGObjBase::SetExternalDib(TDibObject* Image)
{
    if (Image == FDib)
        return;
    FDib = Image;
    // Taking the image away keeps the last size, so the object still has its extent while it has
    // no picture.
    if (Image) {
        FWidth = Image->Width();
        FHeight = Image->Height();
    }
    NeedRedraw();
}

// ---- Position and size --------------------------------------------------------------------------

void TDGObjBase::SetXPos(float Value) { WritePosition(Value, Fy, TPosWrite::Move); }

void TDGObjBase::SetYPos(float Value) { WritePosition(Fx, Value, TPosWrite::Move); }

void TDGObjBase::SetPosition(float X, float Y) { WritePosition(X, Y, TPosWrite::Move); }

void TDGObjBase::SetWidth(int Value)
{
    // Clamped before the comparison, so a negative width on an object of width 0 counts as no
    // change and SizeChanged stays quiet.
    Value = std::max(Value, 0);
    if (Value == FWidth)
        return;
    FWidth = Value;
    SizeChanged();
}

void TDGObjBase::SetHeight(int Value)
{
    Value = std::max(Value, 0);
    if (Value == FHeight)
        return;
    FHeight = Value;
    SizeChanged();
}

void TDGObjBase::SetSize(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // Both sizes are stored before the hook runs, so SizeChanged sees the final pair and is called
    // once, where SetWidth followed by SetHeight could call it twice.
    const bool changed = AWidth != FWidth || AHeight != FHeight;
    FWidth = AWidth;
    FHeight = AHeight;
    if (changed) {
        SizeChanged();
        UpdateLocalRect();
    }
}

void TDGObjBase::SetFlipX(int Value)
{
    // Only -1 and 1 are ever stored, and 0 counts as mirrored.
    FFlipX = Value < 1 ? -1 : 1;
    UpdateLocalRect();
}

void TDGObjBase::SetFlipY(int Value)
{
    FFlipY = Value < 1 ? -1 : 1;
    UpdateLocalRect();
}

void TDGObjBase::SetTransparent(int Value)
{
    const std::int16_t v = std::int16_t(Value);
    FTrans = v < 0 ? 0 : v > 100 ? 100 : v;
}

void TDGObjBase::SetOriginX(int Value)
{
    // The origin stays inside the image: with a width of 50, a value of -5 becomes 0 and 80
    // becomes 49.
    Value = std::max(Value, 0);
    if (Value > FWidth - 1)
        Value = FWidth - 1;
    FOriginX = Value;
}

void TDGObjBase::SetOriginY(int Value)
{
    Value = std::max(Value, 0);
    if (Value > FHeight - 1)
        Value = FHeight - 1;
    FOriginY = Value;
}

QRectF TDGObjBase::ObjRect() const { return QRectF(Fx, Fy, FWidth, FHeight); }

// ---- State --------------------------------------------------------------------------------------

void TDGObjBase::SetVisible(bool Value)
{
    if (Value == FEnabled)
        return;
    // Stored before the children are told, so the early return above ends the recursion should a
    // family lead back to this object. Children() gives a separate list, so scripts run by a child
    // may add or remove children during the loop.
    FEnabled = Value;
    for (TDGObjBase* child : Children())
        child->SetVisible(Value);
    if (!Value)
        Clean();
    if (Value) {
        DoShowEvent();
    } else {
        DoHideEvent();
        FLeftDown = false;
        // Checked after the hide script, which may have moved the focus itself; the focus of
        // another object is left alone.
        if (FParent && FParent->FocusedObj() == this)
            FParent->SetFocus(nullptr);
    }
    if (FParent)
        FParent->ResetCursor();
}

void TDGObjBase::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    if (!Value) {
        FLeftDown = false;
        if (FParent && FParent->FocusedObj() == this)
            FParent->SetFocus(nullptr);
    }
}

void TDGObjBase::SetSensitive(bool Value)
{
    if (Value == FSensitive)
        return;
    FSensitive = Value;
    // Switching sensitivity on also makes the object take clicks. Switching it off does not bring
    // the earlier FIgnoreClick back.
    if (Value)
        FIgnoreClick = false;
    if (FParent)
        FParent->ResetCursor();
}

bool TDGObjBase::GetObjectVisible() const
{
    if (!FEnabled)
        return false;
    // Climbs the chain of groups, so one hidden group hides everything nested in it while the
    // members keep their own FEnabled. The parent by name plays no part here.
    return !FGroup || FGroup->GetObjectVisible();
}

// ---- Children -----------------------------------------------------------------------------------

std::vector<TDGObjBase*> TDGObjBase::Children() const
{
    // Entries of destroyed children are skipped but stay in FChildren. The result holds plain
    // pointers, valid only as long as no child is destroyed.
    std::vector<TDGObjBase*> alive;
    alive.reserve(FChildren.size());
    for (const TObjRef& ref : FChildren)
        if (TDGObjBase* child = ref.get())
            alive.push_back(child);
    return alive;
}

void TDGObjBase::AddChild(TDGObjBase* Child)
{
    if (Child)
        FChildren.push_back(Child);
}

void TDGObjBase::UpdateParent()
{
    if (FParentName.isEmpty() || !FParent)
        return;
    TDGObjBase* parent = FParent->GetObjectName(FParentName);
    // Refuses a parent that is this object or stands below it, as such a ring would never end when
    // moves pass to children.
    if (!parent || parent->IsSelfOrAncestor(this))
        return;
    const std::vector<TDGObjBase*> siblings = parent->Children();
    // Makes repeated calls harmless: an object already listed is not added again, so it would not
    // be moved twice with its parent.
    if (std::find(siblings.begin(), siblings.end(), this) == siblings.end())
        parent->AddChild(this);
}

void TDGObjBase::RemoveChild(TDGObjBase* Child)
{
    const TObjRef ref(Child);
    FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), ref), FChildren.end());
}

void TDGObjBase::SetParentObjName(const QString& Text)
{
    if (Text.compare(FName, Qt::CaseInsensitive) == 0 || Text.compare(FParentName, Qt::CaseInsensitive) == 0)
        return;
    // A parent below this object in its own family would make moves and transforms recurse.
    if (TDGObjBase* wanted = FParent ? FParent->GetObjectName(Text) : nullptr; wanted && wanted->IsSelfOrAncestor(this))
        return;
    // The old parent must be found while FParentName still holds its name, hence before the
    // assignment below.
    if (FParent) {
        if (TDGObjBase* old = FParent->GetObjectName(FParentName))
            old->RemoveChild(this);
    }
    // The name is kept even when no such object exists yet; UpdateParent can make the link later.
    FParentName = Text;
    if (FParent) {
        if (TDGObjBase* parent = FParent->GetObjectName(Text))
            parent->AddChild(this);
    }
}

// ---- Collisions ---------------------------------------------------------------------------------

void TDGObjBase::SetCollideObjName(const QString& Text)
{
    if (Text.compare(FWillCollideObjName, Qt::CaseInsensitive) == 0)
        return;
    FWillCollideObjName = Text;
    ResolveCollideObj();
}

void TDGObjBase::ResolveCollideObj()
{
    // While designing, only the name is kept. BeforePlay calls this again, so the name may be set
    // before the object it names exists.
    if (FWillCollideObjName.isEmpty() || !FParent || FParent->Designing())
        return;
    FWillCollideObj = FParent->GetObjectName(FWillCollideObjName);
}

// ---- Motion path --------------------------------------------------------------------------------

void TDGObjBase::SetPathMoving(bool Value)
{
    if (!Value) {
        // Stopping a running path also discards its points, so a new path is needed to move again.
        // A path that was filled but not started is left untouched.
        if (FPathMoving) {
            FPathMoving = false;
            FPathObj.Clear();
        }
        return;
    }
    if (FPathObj.GetMaxPoint() == 0) {
        FPathMoving = false;
        return;
    }
    FPathMoving = true;
    // The points may have changed since the index was set: index 12 on a path of 10 points becomes
    // 9.
    FPathObj.SetIndex(std::clamp(FPathObj.Index(), 0, FPathObj.GetMaxPoint() - 1));
}

void TDGObjBase::SetPathIndex(int Value)
{
    const int count = FPathObj.GetMaxPoint();
    if (count == 0)
        return;
    Value = std::clamp(Value, 0, count - 1);
    if (Value == FPathObj.Index())
        return;
    FPathObj.SetIndex(Value);
    const QPointF offset = ScrollOffset();
    // Path points are stored without the scroll offset. A point (40, 10) in a scene scrolled by
    // (100, 0) puts the object at (140, 10).
    const QPointF p = FPathObj.GetPoint(Value) + offset;
    const float oldX = Fx;
    const float oldY = Fy;
    // The turn is taken before the move is told, so OnMove sees both.
    WritePosition(float(p.x()), float(p.y()), TPosWrite::Silent);
    if (FPathObj.EnableRotating)
        SetValue(125, FPathObj.GetAngle(Value), QString(), nullptr);
    // The silent write told nobody, so the move is announced here with the old position saved
    // above.
    PositionChanged(oldX, oldY, Fx, Fy);
}

// ---- Drag and drop links ------------------------------------------------------------------------

void TDGObjBase::SetContainerName(const QString& Text)
{
    // The link is held on both sides, so the old partner's name is cleared first. Its field is
    // written directly, which keeps the two objects from calling each other in turn.
    if (!FDragDropName.isEmpty() && FParent) {
        if (TDGObjBase* container = FParent->GetObjectName(FDragDropName))
            container->FDragDropName.clear();
    }
    FDragDropName = Text;
}

void TDGObjBase::SetDropName(const QString& Text)
{
    if (Text.isEmpty()) {
        ReturnDroppedObject();
        return;
    }
    TDGObjBase* dropped = FParent ? FParent->GetObjectName(Text) : nullptr;
    if (!dropped)
        return;
    // A container with FFloatID 0 accepts any object, otherwise the two numbers must match.
    // Whatever it held before is sent back first.
    if (FFloatID == 0 || FFloatID == dropped->FFloatID) {
        ReturnDroppedObject();
        FDragDropName = Text;
        dropped->SetContainerName(FName);
        // Centres the object in the container: at x 100 with width 80, an object 20 wide lands at
        // 100 + 60 / 2 = 130.
        dropped->SetPosition(Fx + (FWidth - dropped->FWidth) / 2.0f, Fy + (FHeight - dropped->FHeight) / 2.0f);
        return;
    }
    // Not accepted: the object leaves its former container and returns to the position BeforePlay
    // recorded, shifted by the current scroll.
    dropped->SetContainerName(QString());
    const QPointF home = dropped->FOrgPos + dropped->ScrollOffset();
    dropped->SetPosition(float(home.x()), float(home.y()));
}

// ---- Scripts ------------------------------------------------------------------------------------

TMacroList* TDGObjBase::Macro(int Kind) const
{
    const int slot = MacroSlotOfKind(Kind);
    return slot >= 0 ? FMacros[std::size_t(slot)].get() : nullptr;
}

bool TDGObjBase::SetMacro(int Kind, std::unique_ptr<TMacroList> Script)
{
    const int slot = MacroSlotOfKind(Kind);
    if (slot < 0)
        return false;
    FMacros[std::size_t(slot)] = std::move(Script);
    return true;
}

void TDGObjBase::ClearMacros()
{
    for (auto& m : FMacros)
        m.reset();
}

int TDGObjBase::GetAssignedMacroCount() const
{
    int count = 0;
    for (const auto& m : FMacros)
        count += m ? 1 : 0;
    for (int i = 1; i <= GetCustomMacroCount(); ++i)
        count += GetCustomMacroIndex(i) ? 1 : 0;
    return count;
}

// The base takes no class scripts. Script is passed by reference, so on false it still belongs to
// the caller.
bool TDGObjBase::SetCustomMacro(int, std::unique_ptr<TMacroList>&) { return false; }

void TDGObjBase::BindMacros()
{
    for (auto& m : FMacros)
        PrepareMacroList(FParent, this, m.get());
    for (int i = 1; i <= GetCustomMacroCount(); ++i)
        PrepareMacroList(FParent, this, GetCustomMacroIndex(i));
}

void TDGObjBase::CopyMacrosFrom(const TDGObjBase& Source)
{
    // Scripts are owned by their object, so each is cloned; an empty slot in Source empties the
    // slot here too.
    for (std::size_t i = 0; i < FMacros.size(); ++i)
        FMacros[i] = Source.FMacros[i] ? Source.FMacros[i]->Clone() : nullptr;
    for (int i = 1; i <= GetCustomMacroCount(); ++i) {
        if (TMacroList* script = Source.GetCustomMacroIndex(i)) {
            std::unique_ptr<TMacroList> copy = script->Clone();
            if (copy)
                SetCustomMacro(i, copy);
        }
    }
    // The clones must be prepared for this object and its scene, not for Source.
    BindMacros();
}

void TDGObjBase::RunScript(int Kind)
{
    if (TMacroList* script = Macro(Kind))
        script->Execute(this, Kind);
}

void TDGObjBase::DoMoveEvent(float Dx, float Dy, bool PathEnd)
{
    // Without a script the host's event values are left as they are. With one they must be set
    // before it runs, since it reads them from there.
    if (!Macro(evOnMove))
        return;
    if (FParent) {
        FParent->ScriptHost().SetEventValue1(Dx);
        FParent->ScriptHost().SetEventValue2(Dy);
        FParent->ScriptHost().SetEventValue3(PathEnd ? 1 : 0);
    }
    RunScript(evOnMove);
}

void TDGObjBase::DoSoundEndEvent(std::int32_t SoundID)
{
    if (!Macro(evOnSoundEnd))
        return;
    if (FParent)
        FParent->ScriptHost().SetEventValue1(SoundID);
    RunScript(evOnSoundEnd);
}

static void clearEventValues(TDGScene* scene)
{
    // Keeps a script whose event carries no values from reading the first two left by an earlier
    // event.
    if (scene) {
        scene->ScriptHost().SetEventValue1(0);
        scene->ScriptHost().SetEventValue2(0);
    }
}

void TDGObjBase::DoShowEvent()
{
    if (!Macro(evOnShow))
        return;
    clearEventValues(FParent);
    RunScript(evOnShow);
}

void TDGObjBase::DoHideEvent()
{
    if (!Macro(evOnHide))
        return;
    clearEventValues(FParent);
    RunScript(evOnHide);
}

void TDGObjBase::DoEndEvent()
{
    if (!FEnableEndEvent || !Macro(evOnEnd))
        return;
    clearEventValues(FParent);
    RunScript(evOnEnd);
}

void TDGObjBase::DoTransformEvent()
{
    if (!Macro(evOnTransform))
        return;
    clearEventValues(FParent);
    RunScript(evOnTransform);
}

// ---- Animators ----------------------------------------------------------------------------------

TDGAnimator* TDGObjBase::AddAnimation()
{
    FAnimations.push_back(std::make_unique<TDGAnimator>(this));
    // The object keeps ownership. The pointer survives further additions, as the list stores
    // pointers, but not the animator's removal.
    return FAnimations.back().get();
}

bool TDGObjBase::AddAnimationFromText(const QString& AText)
{
    FAnimations.push_back(std::make_unique<TDGAnimator>(this, AText));
    return true;
}

TDGAnimator* TDGObjBase::AnimationOfName(const QString& AName) const
{
    // Case is ignored, and among animators of the same name the first one is found.
    for (const auto& a : FAnimations)
        if (a->AnimationName().compare(AName, Qt::CaseInsensitive) == 0)
            return a.get();
    return nullptr;
}

bool TDGObjBase::ResetAnimationFromText(const QString& AniName, const QString& AText)
{
    TDGAnimator* a = AnimationOfName(AniName);
    if (!a)
        return false;
    a->SetDataString(AText);
    return true;
}

TDGAnimator* TDGObjBase::GetAnimations(int AIndex) const
{
    return AIndex >= 0 && AIndex < GetAnimationsCount() ? FAnimations[std::size_t(AIndex)].get() : nullptr;
}

void TDGObjBase::RemoveAnimation(int Index)
{
    // GetAnimations serves as the range check; an index outside the list does nothing.
    if (GetAnimations(Index))
        FAnimations.erase(FAnimations.begin() + Index);
}

void TDGObjBase::ClearAnimations() { FAnimations.clear(); }

QString TDGObjBase::GetAnimationsText() const
{
    QString text;
    for (const auto& a : FAnimations)
        text += QStringLiteral("Animation:") + a->GetDataString() + u'\r';
    return text;
}

void TDGObjBase::AutoAnimations()
{
    // An animator may remove others from its property writes; walk by index.
    for (std::size_t i = 0; i < FAnimations.size(); ++i)
        FAnimations[i]->Action();
}

void TDGObjBase::TurnAnimation(const QString& AName, bool OnOff)
{
    // A name addresses one animator, and an unknown name does nothing; an empty name addresses all
    // of them.
    if (!AName.isEmpty()) {
        if (TDGAnimator* a = AnimationOfName(AName))
            a->SetActive(OnOff);
        return;
    }
    for (std::size_t i = 0; i < FAnimations.size(); ++i)
        FAnimations[i]->SetActive(OnOff);
}

bool TDGObjBase::SetAnimationValue(const QString& AName, const QString& valueName, float Value)
{
    if (!AName.isEmpty()) {
        TDGAnimator* a = AnimationOfName(AName);
        return a && a->SetValueString(valueName, Value);
    }
    bool result = false;
    for (const auto& a : FAnimations)
        result = a->SetValueString(valueName, Value);
    return result;
}

float TDGObjBase::GetAnimationValue(const QString& AName, const QString& valueName) const
{
    if (AName.isEmpty())
        return -1;
    TDGAnimator* a = AnimationOfName(AName);
    return a ? a->GetValueString(valueName) : -1;
}

void TDGObjBase::CopyAnimationsFrom(const TDGObjBase& Source)
{
    // Source must be another object, since its own list would be emptied here before it is read.
    FAnimations.clear();
    // A copy made during play gets its animators prepared at once; while designing they wait for
    // the object's BeforePlay.
    const bool start = FParent && !FParent->Designing();
    for (const auto& a : Source.FAnimations) {
        FAnimations.push_back(std::make_unique<TDGAnimator>(this, a->GetDataString()));
        if (start)
            FAnimations.back()->BeforePlay();
    }
}

// ---- Names and lifecycle ------------------------------------------------------------------------

TDGObjBase* TDGObjBase::ObjOfName(const QString& AName)
{
    // An object marked for deletion no longer answers to its name, yet its members are still
    // searched. The search goes depth first and the first match wins.
    if (!FWillDeleted && FName.compare(AName, Qt::CaseInsensitive) == 0)
        return this;
    if (TObjectList* members = GetObjectList())
        for (const auto& member : *members)
            if (TDGObjBase* found = member->ObjOfName(AName))
                return found;
    return nullptr;
}

void TDGObjBase::GetObjNamesToList(const QString& AName, std::vector<TObjName>& AList) const
{
    if (AName.isEmpty())
        return;
    const QString name = FName.toLower();
    const QString wanted = AName.toLower();
    // Matches in both directions: "but" finds "Button1", and so does "Button12".
    if (name.contains(wanted) || wanted.contains(name))
        AList.push_back(TObjName { FName, FStyle });
}

void TDGObjBase::BeforePlay()
{
    BindMacros();
    ResolveCollideObj();
    for (std::size_t i = 0; i < FAnimations.size(); ++i)
        FAnimations[i]->BeforePlay();
    // Recorded last, so it includes any move made by the steps above. SetDropName sends a refused
    // object back here.
    FOrgPos = QPointF(Fx, Fy);
}
