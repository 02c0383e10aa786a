// How an object binds its image from the scene's image table, and what containers and the scene's
// freeing ask of every object.
#include "scene/model/ObjBase.h"

#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "scene/model/ObjectKinds.h"
#include "scene/model/Scene.h"

// Keeps number and image in step from either side: a null image under the object's own number
// drops the pointer, and an image the object already holds gives it the new number.
void TDGObjBase::ValidateID(TDibObject* Image, int ID)
{
    if (!Image && FID == ID)
        FDib = nullptr;
    else if (Image && FDib == Image)
        FID = std::int16_t(ID);
}

void TDGObjBase::ValidateDibID(TDibObject* Image, int ID)
{
    if (FID != ID)
        return;
    if (Image) {
        FWidth = Image->Width();
        FHeight = Image->Height();
    }
    SetDibObject(Image);
}

void TDGObjBase::AssignDib(int ID, TDibObject* Image)
{
    if (std::int16_t(ID) == FID)
        return;
    // Clean reads FID to tell the scene which image is being let go, so it must run before the new
    // number is stored.
    Clean();
    FID = std::int16_t(ID);
    if (!Image && FParent)
        Image = FParent->Reload(ID);
    SetDibObject(Image);
}

bool TDGObjBase::UsedDibID(int ID, const TDGObjBase* Other) const
{
    // Other is left out of the count, so an object giving up an image does not count as a user of
    // it itself.
    return this != Other && FEnabled && FID == ID && FDib;
}

void TDGObjBase::Clean()
{
    if (!FDib)
        return;
    if (FParent) {
        FParent->TryRemoveDib(FID, this);
        if (FParent->FocusedObj() == this)
            FParent->SetFocus(nullptr);
    }
    FLeftDown = false;
}

void TDGObjBase::SetNullImage()
{
    if (FID >= 0)
        FDib = nullptr;
}

bool TDGObjBase::IsDrawingObject() const { return IsDrawingStyle(FStyle); }

void TDGObjBase::InsertObjectAt(TDGObjBase* Obj, std::unique_ptr<TDGObjBase> NewObject)
{
    TObjectList* members = GetObjectList();
    if (!members || !NewObject)
        return;
    // When Obj is null or not a member, the new object goes to the end of the list.
    auto at = members->end();
    for (auto it = members->begin(); it != members->end(); ++it)
        if (it->get() == Obj) {
            at = it + 1;
            break;
        }
    // Group and scene are set while NewObject still owns the object; the move into the list
    // empties that pointer.
    NewObject->SetGroup(this);
    NewObject->SetParent(FParent);
    members->insert(at, std::move(NewObject));
}

void TDGObjBase::ScaleObject(float AScale)
{
    // The silent write skips the move event and the shift of children.
    WritePosition(Fx * AScale, Fy * AScale, TPosWrite::Silent);
    // Halves round to the even number: a width of 5 scaled by 0.5 is 2.5 and becomes 2.
    SetWidth(RoundHalfEven(FWidth * double(AScale)));
    SetHeight(RoundHalfEven(FHeight * double(AScale)));
}

void TDGObjBase::BeforeFree()
{
    if (FParent && !FParentName.isEmpty()) {
        if (TDGObjBase* parent = FParent->GetObjectName(FParentName))
            parent->RemoveChild(this);
    }
    FObjTag = {};
    FObjStore1 = {};
    FObjStore2 = {};
    Clean();
    // The handler runs last, once the object has left its parent and cleared its stored values.
    if (FOnDeleted)
        FOnDeleted(this);
}
