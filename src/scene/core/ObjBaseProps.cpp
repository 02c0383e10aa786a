// The property codes every object kind answers through its base.
#include "scene/core/ObjBase.h"

#include "platform/Rounding.h"
#include "scene/core/Scene.h"

namespace {

// A kind's own SetValue and GetValue see a code first and pass on those they do not know. A number
// used both here and in a kind is therefore answered by the kind, and the base never sees it.
enum : int {
    pInfo = 1,
    pLevel = 2,
    pCollision = 3,
    pActive = 4,
    pXPos = 5,
    pYPos = 6,
    pWidth = 7,
    pHeight = 8,
    pVisible = 9,
    pOriginX = 10,
    pOriginY = 11,
    pFlipX = 12,
    pFlipY = 13,
    pOpacity = 14,
    pCanFloat = 15,
    pSensitive = 16,
    pTag = 82,
    pMousePressed = 100,
    pMouseIn = 101,
    pEnableClickEvent = 116,
    pEnableCollideEvent = 117,
    pEnableEndEvent = 118,
    pFX = 119,
    pFY = 120,
    pDibID = 121,
    pContainer = 132,
    pParent = 134,
    pName = 135,
    pStore1 = 157,
    pStore2 = 158,
    pSounding = 177,
    pIsInView = 183,
    pShowHottrack = 198,
    pHotCursor = 199,
    pStyle = 200,
    pHottrackColor = 203,
    pIgnoreClick = 210,
    pLocked = 212,
    pPathMoving = 219,
    pDragLeft = 349,
    pDragTop = 350,
    pDragRight = 351,
    pDragBottom = 352,
    pAutoMoveFront = 353,
    pPathPointCount = 362,
    pPathIndex = 363,
    pTagFloat = 378,
    pAbsX = 380,
    pAbsY = 381,
    pNegCollide = 402,
    pCollidedObj = 403,
    pAbsVisible = 404,
    pOwnTransform = 417,
    pAutoDragDrop = 426,
    pFloatID = 427,
    pDragOrgX = 428,
    pDragOrgY = 429,
    pContainerName = 430,
    pDropName = 431,
    pTagString = 438,
};

// The codes GetPropsToList offers, in its order.
constexpr int kListed[] = { pStyle, pDibID, pName, pParent, pInfo, pLevel, pCollision, pNegCollide, pCollidedObj,
    pActive, pHotCursor, pXPos, pYPos, pFX, pFY, pAbsX, pAbsY, pWidth, pHeight, pVisible, pAbsVisible, pOriginX,
    pOriginY, pFlipX, pFlipY, pOpacity, pCanFloat, pSensitive, pTag, pTagFloat, pTagString, pMousePressed,
    pContainer, pStore1, pStore2, pEnableClickEvent, pEnableCollideEvent, pEnableEndEvent, pSounding, pIsInView,
    pMouseIn, pShowHottrack, pHottrackColor, pIgnoreClick, pPathMoving, pPathPointCount, pPathIndex, pDragLeft,
    pDragTop, pDragRight, pDragBottom, pAutoDragDrop, pFloatID, pDragOrgX, pDragOrgY, pContainerName, pDropName };

// A store holds an object value only when its number is that object's number, compared at the
// store's single precision.
bool holdsObject(const TObjRef& ref, float store)
{
    const TDGObjBase* obj = ref.get();
    // The object's number is narrowed to float because the store was. 16777217 is kept in a float
    // as 16777216, so comparing it unnarrowed would miss the match. A reference that no longer
    // gives an object never matches.
    return obj && float(ObjectNumber(obj)) == store;
}

} // namespace

// Takes the value in whichever argument suits the code: Number, Text or Obj. Codes that can only
// be read, such as pStyle, pDibID or pAbsX, have no case and are ignored without a report.
void TDGObjBase::SetValue(int Code, double Number, const QString& Text, TDGObjBase* Obj)
{
    // Taken from the unrounded number, so 0.4 means on, while the integer properties would take it
    // as 0.
    const bool on = Number != 0;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const int rounded = RoundHalfEven(Number);
    switch (Code) {
    case pLevel: FLevel = std::int16_t(rounded); break;
    // Writes the coordinate directly, while pXPos and pYPos go through their setters. Both pairs
    // read back the same Fx and Fy.
    case pFX: Fx = float(Number); break;
    case pFY: Fy = float(Number); break;
    case pName: FName = Text; break;
    case pShowHottrack: FShowHotrack = on; break;
    case pHotCursor: FHotCursor = std::int16_t(rounded); break;
    case pHottrackColor: FHottrackColor = std::uint32_t(rounded); break;
    case pLocked: FLocked = on; break;
    // Each of the four codes moves one edge and leaves the opposite one in place, so they can be
    // set in any order.
    case pDragLeft: FDragRegion.setLeft(Number); break;
    case pDragTop: FDragRegion.setTop(Number); break;
    case pDragRight: FDragRegion.setRight(Number); break;
    case pDragBottom: FDragRegion.setBottom(Number); break;
    case pAutoMoveFront: FAutoToFront = on; break;
    case pTagFloat: FTagFloat = Number; break;
    case pNegCollide: FNegCollide = on; break;
    case pOwnTransform: FOwnTransform = on; break;
    case pAutoDragDrop: FAutoDragDrop = on; break;
    case pFloatID: FFloatID = rounded; break;
    case pDragOrgX: FOrgPos.setX(Number); break;
    case pDragOrgY: FOrgPos.setY(Number); break;
    case pTagString: FTagString = Text; break;
    case pInfo: SetInfo(Text); break;
    case pCollision:
        FCollide = on;
        // Cleared on every change, also when collision is switched on again, so an earlier hit is
        // not carried over.
        FHasCollided = false;
        break;
    case pActive: SetActive(on); break;
    case pXPos: SetXPos(float(Number)); break;
    case pYPos: SetYPos(float(Number)); break;
    case pWidth: SetWidth(rounded); break;
    case pHeight: SetHeight(rounded); break;
    case pVisible: SetVisible(on); break;
    case pOriginX: SetOriginX(rounded); break;
    case pOriginY: SetOriginY(rounded); break;
    case pFlipX: SetFlipX(rounded); break;
    case pFlipY: SetFlipY(rounded); break;
    case pOpacity: SetTransparent(rounded); break;
    // Floating on click excludes ignoring clicks and being a container, so switching it on clears
    // both. Switching it off does not bring them back.
    case pCanFloat:
        FFloatWhenClick = on;
        if (on) {
            FIgnoreClick = false;
            FContainer = false;
        }
        // Runs for on and off alike, but needs a parent.
        if (FParent)
            FParent->ResetCursor();
        break;
    case pSensitive: SetSensitive(on); break;
    case pTag:
        FTag = rounded;
        // Replaced together with the number, even by null, so that a plain number set later does
        // not leave an earlier object as the tag.
        FObjTag = Obj;
        break;
    case pEnableClickEvent:
        EnableClickEvent = on;
        // An object cannot report clicks and ignore them, so enabling the event ends the ignoring;
        // disabling it leaves that flag alone.
        if (on)
            FIgnoreClick = false;
        break;
    case pEnableCollideEvent: EnableCollideEvent = on; break;
    case pEnableEndEvent: EnableEndEvent = on; break;
    case pContainer:
        FContainer = on;
        // The other half of the rule under pCanFloat: a container does not float when clicked.
        if (on)
            FFloatWhenClick = false;
        break;
    case pParent: SetParentObjName(Text); break;
    case pStore1:
        // Kept at single precision, with the object beside it. GetValue later compares the two to
        // decide whether the store counts as an object.
        FStore1 = float(Number);
        FObjStore1 = Obj;
        break;
    case pStore2:
        FStore2 = float(Number);
        FObjStore2 = Obj;
        break;
    case pIgnoreClick: SetIgnoreClick(on); break;
    case pPathMoving: SetPathMoving(on); break;
    case pPathIndex: SetPathIndex(rounded); break;
    case pCollidedObj: SetCollideObjName(Text); break;
    case pContainerName: SetContainerName(Text); break;
    case pDropName: SetDropName(Text); break;
    default: break;
    }
}

// Number and Text are cleared first, so the one that does not apply is zero or empty. Obj is
// written only for the tag and the two stores; for other codes the caller's pointer stays as it
// was, and the returned kind tells whether to use it.
std::uint8_t TDGObjBase::GetValue(int Code, double& Number, QString& Text, TDGObjBase*& Obj) const
{
    Number = 0;
    Text.clear();
    // Sets the output and gives the matching kind, so that a case can do both in one return.
    const auto number = [&Number](double v) {
        Number = v;
        return std::uint8_t(vtNumber);
    };
    const auto text = [&Text](const QString& v) {
        Text = v;
        return std::uint8_t(vtText);
    };
    switch (Code) {
    case pLevel: return number(FLevel);
    case pFX: return number(Fx);
    case pFY: return number(Fy);
    case pName: return text(FName);
    case pShowHottrack: return number(FShowHotrack);
    case pHotCursor: return number(FHotCursor);
    case pHottrackColor: return number(FHottrackColor);
    case pLocked: return number(FLocked);
    case pDragLeft: return number(FDragRegion.left());
    case pDragTop: return number(FDragRegion.top());
    case pDragRight: return number(FDragRegion.right());
    case pDragBottom: return number(FDragRegion.bottom());
    case pAutoMoveFront: return number(FAutoToFront);
    case pTagFloat: return number(FTagFloat);
    case pNegCollide: return number(FNegCollide);
    case pOwnTransform: return number(FOwnTransform);
    case pAutoDragDrop: return number(FAutoDragDrop);
    case pFloatID: return number(FFloatID);
    case pDragOrgX: return number(FOrgPos.x());
    case pDragOrgY: return number(FOrgPos.y());
    case pTagString: return text(FTagString);
    case pInfo: return text(FTextID);
    case pCollision: return number(FCollide);
    case pActive: return number(FActive);
    case pXPos: return number(Fx);
    case pYPos: return number(Fy);
    case pWidth: return number(FWidth);
    case pHeight: return number(FHeight);
    // The object's own flag; pAbsVisible asks GetObjectVisible instead.
    case pVisible: return number(FEnabled);
    case pOriginX: return number(FOriginX);
    case pOriginY: return number(FOriginY);
    case pFlipX: return number(FFlipX);
    case pFlipY: return number(FFlipY);
    case pOpacity: return number(FTrans);
    case pCanFloat: return number(FFloatWhenClick);
    case pSensitive: return number(FSensitive);
    case pTag:
        // A tagged object comes before the number and answers with its own object number. Once the
        // reference gives no object, the number stored with it is returned.
        if (TDGObjBase* tagged = FObjTag.get()) {
            Number = ObjectNumber(tagged);
            Obj = tagged;
            return vtObject;
        }
        return number(FTag);
    case pMousePressed: return number(FLeftDown);
    case pMouseIn: return number(FMouseIn);
    case pDibID: return number(FID);
    case pContainer: return number(FContainer);
    case pParent: return text(FParentName);
    case pStore1:
    case pStore2: {
        // Both stores share this code, so the number and the reference must be picked by the same
        // test.
        const float store = Code == pStore1 ? FStore1 : FStore2;
        const TObjRef& ref = Code == pStore1 ? FObjStore1 : FObjStore2;
        Number = store;
        Obj = ref.get();
        // Obj is set even when the answer is a plain number. With store 7 and an object numbered 5
        // the result is vtNumber, and with store 5 it is vtObject, so callers must go by the
        // returned kind, not by Obj.
        return holdsObject(ref, store) ? vtObject : vtNumber;
    }
    case pSounding: return number(FSounding);
    // An object without a parent is never in view; the check also keeps the null parent from being
    // read.
    case pIsInView: return number(FParent && ObjRect().intersects(QRectF(FParent->FVisibleBounds)));
    case pStyle: return number(FStyle);
    case pIgnoreClick: return number(FIgnoreClick);
    case pPathMoving: return number(FPathMoving);
    case pPathPointCount: return number(FPathObj.GetMaxPoint());
    case pPathIndex: return number(FPathObj.Index());
    case pAbsX: return number(FLocalRect.left());
    case pAbsY: return number(FLocalRect.top());
    case pCollidedObj: return text(FWillCollideObjName);
    case pAbsVisible: return number(GetObjectVisible());
    // One field, FDragDropName, serves both names, and FContainer decides which of them shows it.
    // With "box" stored, a container answers "box" for pDropName and empty text for
    // pContainerName; other objects answer the reverse.
    case pContainerName: return text(FContainer ? QString() : FDragDropName);
    case pDropName: return text(FContainer ? FDragDropName : QString());
    // A code without a case reads as the number 0, not as an error.
    default: return vtNumber;
    }
}

// Derived kinds call this first and add their own codes after it. pLocked, pAutoMoveFront and
// pOwnTransform are left out of the list, though SetValue and GetValue handle them.
void TDGObjBase::GetPropsToList(TPropList& List) const
{
    for (const int code : kListed)
        AddPropName(List, code);
}
