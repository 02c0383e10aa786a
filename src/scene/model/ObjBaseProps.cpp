// The base's property table, and the property codes every kind answers from its table.
#include "scene/model/ObjBase.h"

#include "platform/Rounding.h"
#include "scene/model/PropertyTable.h"
#include "scene/model/Scene.h"

namespace {

// These numbers are the Code argument of SetValue and GetValue, and each one is tied to its field
// by a row of the table below. The numbers therefore have to stay as they are: changing one would
// make callers that pass the old number miss the row or reach a different one. The gaps are
// harmless, because a code without a row reads as the number 0.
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

// A store holds an object value only when its number is that object's number, compared at the
// store's single precision.
bool holdsObject(const TObjRef& ref, float store)
{
    // The cast rounds the object's number exactly as the store rounded it. An object numbered
    // 16777217 is kept in a float store as 16777216, and the cast brings both sides to that same
    // value, so the match still holds. An empty reference never matches.
    const TDGObjBase* obj = ref.get();
    return obj && float(ObjectNumber(obj)) == store;
}

TScriptValue storeValue(float store, const TObjRef& ref)
{
    // The kind depends on the comparison, but the object pointer is filled in either way. A store
    // whose number is 12 and whose reference is to object 12 reads as vtObject. If the number is
    // 12 and the object is numbered 30, it reads as vtNumber and still carries the pointer, which
    // GetValue passes on because the store rows are marked HandsObject.
    return { holdsObject(ref, store) ? std::uint8_t(vtObject) : std::uint8_t(vtNumber), store, {}, ref.get() };
}

TScriptValue number(double v) { return TScriptValue::OfNumber(v); }
TScriptValue text(const QString& v) { return TScriptValue::OfText(v); }

} // namespace

// The base's properties. The rows with a key stand in the order of the record's property text;
// ListAt is the place in the property list scripts and the designer are offered.
const TPropertyTable& TDGObjBase::BaseProperties()
{
    using O = TDGObjBase;
    using F = TAttrFormat;
    using V = const TScriptValue&;
    constexpr auto Move = TPropEffect::Move;
    constexpr auto Zero = TPropCopy::Zero;
    // Built once, on the first call, and shared by all objects from then on. For that reason the
    // handlers capture nothing and are given the object to work on as an argument. The position of
    // a keyed row decides where its line stands in the property text, while Listed is independent
    // of it, so a new row can be placed in one order without disturbing the other.
    static const TPropertyTable table({
        // The record's lines.
        Field<&O::FName>(pName, u"Name", F::Text)
            .Listed(2)
            .OnRestore<O, [](O& o, V v) { o.FName = v.Text.trimmed(); }>()
            .OnCopy<O, [](O& o, const O& s) { o.FName = s.FName + QStringLiteral("_copy"); }>(),
        Field<&O::FTextID>(pInfo, u"Text", F::Text).Listed(4).Via<&O::SetInfo>(),
        Field<&O::FParentName>(pParent, u"Parent", F::Text).Listed(3).Via<&O::SetParentObjName>(),
        Field<&O::Fx>(pXPos, u"X", F::Single)
            .Listed(11)
            .Via<&O::SetXPos>()
            .Raises(Move)
            .OnRestore<O, [](O& o, V v) { o.WritePosition(float(v.Value), o.Fy, TPosWrite::Silent); }>()
            .OnCopy<O, [](O& o, const O& s) { o.WritePosition(s.Fx, o.Fy, TPosWrite::Silent); }>(),
        Field<&O::Fy>(pYPos, u"Y", F::Single)
            .Listed(12)
            .Via<&O::SetYPos>()
            .Raises(Move)
            .OnRestore<O, [](O& o, V v) { o.WritePosition(o.Fx, float(v.Value), TPosWrite::Silent); }>()
            .OnCopy<O, [](O& o, const O& s) { o.WritePosition(o.Fx, s.Fy, TPosWrite::Silent); }>(),
        Field<&O::FOriginX>(pOriginX, u"OX", F::Int).Listed(21).Via<&O::SetOriginX>(),
        Field<&O::FOriginY>(pOriginY, u"OY", F::Int).Listed(22).Via<&O::SetOriginY>(),
        Field<&O::FWidth>(pWidth, u"Width", F::Int).Listed(17).Via<&O::SetWidth>(),
        Field<&O::FHeight>(pHeight, u"Height", F::Int).Listed(18).Via<&O::SetHeight>(),
        Field<&O::FFlipX>(pFlipX, u"FlipX", F::Int, 1).Listed(23).Via<&O::SetFlipX>(),
        Field<&O::FFlipY>(pFlipY, u"FlipY", F::Int, 1).Listed(24).Via<&O::SetFlipY>(),
        Field<&O::FTrans>(pOpacity, u"Opacity", F::Int, 100).Listed(25).Via<&O::SetTransparent>(),
        // A copy starts visible.
        Field<&O::FEnabled>(pVisible, u"Visible", F::Bool)
            .Listed(19)
            .Via<&O::SetVisible>()
            .OnCopy<O, [](O& o, const O&) { o.FEnabled = true; }>(),
        Field<&O::FLevel>(pLevel, u"Level", F::Int).Listed(5),
        Field<&O::FCollide>(pCollision, u"Collided", F::Bool)
            .Listed(6)
            .OnSet<O, [](O& o, V v) {
                // Any number other than 0 switches the flag on, so 0.5 counts as true. The other
                // hand-written switches in this table use the same test.
                o.FCollide = v.Value != 0;
                // Cleared whether the flag goes on or off, and even when it keeps its value, so
                // each set discards the record of an earlier collision.
                o.FHasCollided = false;
            }>(),
        Field<&O::FNegCollide>(pNegCollide, u"NegCollide", F::Bool).Listed(7),
        Field<&O::FWillCollideObjName>(pCollidedObj, u"CollideObj", F::Text)
            .Listed(8)
            .Via<&O::SetCollideObjName>()
            .OnCopy<O, [](O& o, const O& s) {
                // The name and the reference it stands for are copied as a pair. The copy then
                // points at the same object as its source at once, without going through
                // SetCollideObjName.
                o.FWillCollideObjName = s.FWillCollideObjName;
                o.FWillCollideObj = s.FWillCollideObj;
            }>(),
        Field<&O::FActive>(pActive, u"Active", F::Bool).Listed(9).Via<&O::SetActive>(),
        // Floating takes clicks and ends being a container.
        Field<&O::FFloatWhenClick>(pCanFloat, u"Floated", F::Bool)
            .Listed(26)
            .OnSet<O, [](O& o, V v) {
                // Tested against 0 before the value becomes a bool, so fractions such as 0.4 also
                // count as on.
                const bool on = v.Value != 0;
                o.FFloatWhenClick = on;
                // Only switching on touches the other two flags. Switching off leaves them alone,
                // so an object that stopped being a container when it began to float does not
                // become one again.
                if (on) {
                    o.FIgnoreClick = false;
                    o.FContainer = false;
                }
                // Runs for both on and off, since either may change what the cursor should show.
                // An object without a parent has no cursor to reset.
                if (o.FParent)
                    o.FParent->ResetCursor();
            }>(),
        Field<&O::FSensitive>(pSensitive, u"Sensitive", F::Bool).Listed(27).Via<&O::SetSensitive>(),
        Field<&O::FLocked>(pLocked, u"Locked", F::Bool),
        Field<&O::FContainer>(pContainer, u"Container", F::Bool)
            .Listed(32)
            .OnSet<O, [](O& o, V v) {
                // The counterpart of the Floated handler. Each of the two setters clears the
                // other's flag when it switches its own on, so a set through either never leaves
                // both on: Floated = 1 followed by Container = 1 ends with FFloatWhenClick false.
                // Setting Container to 0 does not bring floating back.
                o.FContainer = v.Value != 0;
                if (o.FContainer)
                    o.FFloatWhenClick = false;
            }>(),
        // The tag holds a number or, set with an object, that object.
        Field<&O::FTag>(pTag, u"Tag", F::Int)
            .Listed(28)
            .OnGet<O, [](const O& o) {
                // The object takes precedence over the number. FTag is returned only while the
                // reference is empty.
                if (TDGObjBase* tagged = o.FObjTag.get())
                    return TScriptValue::OfObject(tagged);
                return number(o.FTag);
            }>()
            .OnSet<O, [](O& o, V v) {
                // The tag is a whole number, and halves go to the even neighbour: 2.5 is kept as 2
                // and 3.5 as 4.
                o.FTag = RoundHalfEven(v.Value);
                // Assigned even when it is null. A plain number set after an object thus drops the
                // object; otherwise the getter would go on returning the old object instead of the
                // new number.
                o.FObjTag = v.Obj;
            }>()
            .OnCopy<O, [](O& o, const O& s) {
                // Both halves have to be copied. With FTag alone, a source tagged with an object
                // would give a copy that answers with a bare number.
                o.FTag = s.FTag;
                o.FObjTag = s.FObjTag;
            }>(),
        Field<&O::FTagFloat>(pTagFloat, u"TagFloat", F::Double).Listed(29),
        Field<&O::FHotCursor>(pHotCursor, u"HotCursor", F::Int).Listed(10),
        Field<&O::FIgnoreClick>(pIgnoreClick, u"IgnoreClick", F::Bool).Listed(43).Via<&O::SetIgnoreClick>(),
        Field<&O::FHottrackColor>(pHottrackColor, u"HotColor", F::Color).Listed(42),
        Field<&O::FShowHotrack>(pShowHottrack, u"ShowHottrack", F::Bool).Listed(41),
        RectLine<&O::FDragRegion>(u"DragRgn"),
        Field<&O::FAutoToFront>(pAutoMoveFront, u"AutoFront", F::Bool),
        Field<&O::FOwnTransform>(pOwnTransform, u"OwnTransform", F::Bool),
        Field<&O::FAutoDragDrop>(pAutoDragDrop, u"AutoDragDrop", F::Bool).Listed(51),
        Field<&O::FFloatID>(pFloatID, u"FloatID", F::Int).Listed(52),
        // Each animator writes its own line; the copy takes them with the scripts.
        Custom(0, u"Animation", F::Lines)
            .OnGet<O, [](const O& o) { return text(o.GetAnimationsText()); }>()
            .OnRestore<O, [](O& o, V v) { o.AddAnimationFromText(v.Text); }>(),

        // Reached by code only. FX and FY place the object without telling anyone.
        Field<&O::FStyle>(pStyle, nullptr, F::Int).Listed(0).ReadOnly().NotCopied(),
        Field<&O::FID>(pDibID, nullptr, F::Int).Listed(1).ReadOnly().NotCopied(),
        Field<&O::Fx>(pFX, nullptr, F::Single)
            .Listed(13)
            .OnSet<O, [](O& o, V v) { o.WritePosition(float(v.Value), o.Fy, TPosWrite::Silent); }>()
            .NotCopied(),
        Field<&O::Fy>(pFY, nullptr, F::Single)
            .Listed(14)
            .OnSet<O, [](O& o, V v) { o.WritePosition(o.Fx, float(v.Value), TPosWrite::Silent); }>()
            .NotCopied(),
        Custom(pAbsX, nullptr, F::Double).Listed(15).OnGet<O, [](const O& o) { return number(o.FLocalRect.left()); }>(),
        Custom(pAbsY, nullptr, F::Double).Listed(16).OnGet<O, [](const O& o) { return number(o.FLocalRect.top()); }>(),
        Custom(pAbsVisible, nullptr, F::Bool).Listed(20).OnGet<O, [](const O& o) { return number(o.GetObjectVisible()); }>(),
        Field<&O::FTagString>(pTagString, nullptr, F::Text, 0, Zero).Listed(30),
        Field<&O::FLeftDown>(pMousePressed, nullptr, F::Bool, 0, Zero).Listed(31).ReadOnly(),
        Custom(pStore1, nullptr, F::Double)
            .Listed(33)
            .HandsObject()
            .OnGet<O, [](const O& o) { return storeValue(o.FStore1, o.FObjStore1); }>()
            .OnSet<O, [](O& o, V v) {
                // Stores keep single precision, so a value such as 0.1 comes back slightly
                // changed, as about 0.1000000015. Whole numbers up to 16777216 survive exactly.
                o.FStore1 = float(v.Value);
                // Replaced together with the number, also by null. If an old reference to object
                // 12 were left behind, a later plain 12 would match it in holdsObject and read as
                // that object.
                o.FObjStore1 = v.Obj;
            }>(),
        Custom(pStore2, nullptr, F::Double)
            .Listed(34)
            .HandsObject()
            .OnGet<O, [](const O& o) { return storeValue(o.FStore2, o.FObjStore2); }>()
            .OnSet<O, [](O& o, V v) {
                // Follows the same rules as the first store, with its own number and reference, so
                // the two never affect each other.
                o.FStore2 = float(v.Value);
                o.FObjStore2 = v.Obj;
            }>(),
        // The event switches are written only. An object that takes click events takes clicks.
        Field<&O::FEnableClickEvent>(pEnableClickEvent, nullptr, F::Bool)
            .Listed(35)
            .WriteOnly()
            .OnSet<O, [](O& o, V v) {
                // The new state is stored first because the test below reads the field, not the
                // incoming value. Switching click events off leaves FIgnoreClick as it was.
                o.FEnableClickEvent = v.Value != 0;
                if (o.FEnableClickEvent)
                    o.FIgnoreClick = false;
            }>(),
        Field<&O::FEnableCollideEvent>(pEnableCollideEvent, nullptr, F::Bool).Listed(36).WriteOnly(),
        Field<&O::FEnableEndEvent>(pEnableEndEvent, nullptr, F::Bool).Listed(37).WriteOnly(),
        Field<&O::FSounding>(pSounding, nullptr, F::Bool, 0, Zero).Listed(38).ReadOnly(),
        Custom(pIsInView, nullptr, F::Bool).Listed(39).OnGet<O, [](const O& o) { return number(o.IsInView()); }>(),
        Field<&O::FMouseIn>(pMouseIn, nullptr, F::Bool, 0, Zero).Listed(40).ReadOnly(),
        Field<&O::FPathMoving>(pPathMoving, nullptr, F::Bool, 0, Zero).Listed(44).Via<&O::SetPathMoving>(),
        Custom(pPathPointCount, nullptr, F::Int)
            .Listed(45)
            .OnGet<O, [](const O& o) { return number(o.FPathObj.GetMaxPoint()); }>(),
        Custom(pPathIndex, nullptr, F::Int)
            .Listed(46)
            .OnGet<O, [](const O& o) { return number(o.FPathObj.Index()); }>()
            .Via<&O::SetPathIndex>()
            .Raises(Move),
        RectEdge<&O::FDragRegion, 0>(pDragLeft).Listed(47),
        RectEdge<&O::FDragRegion, 1>(pDragTop).Listed(48),
        RectEdge<&O::FDragRegion, 2>(pDragRight).Listed(49),
        RectEdge<&O::FDragRegion, 3>(pDragBottom).Listed(50),
        PointPart<&O::FOrgPos, 0>(pDragOrgX, nullptr, F::Double, 0, TPropCopy::Skip).Listed(53),
        PointPart<&O::FOrgPos, 1>(pDragOrgY, nullptr, F::Double, 0, TPropCopy::Skip).Listed(54),
        // One drag-and-drop name, a drop name for a container and a container name for others.
        Custom(pContainerName, nullptr, F::Text)
            .Listed(55)
            .OnGet<O, [](const O& o) { return text(o.FContainer ? QString() : o.FDragDropName); }>()
            .Via<&O::SetContainerName>(),
        Custom(pDropName, nullptr, F::Text)
            .Listed(56)
            .OnGet<O, [](const O& o) { return text(o.FContainer ? o.FDragDropName : QString()); }>()
            .Via<&O::SetDropName>(),
    });
    return table;
}

// Packs the three parts into one script value and lets the row of that code choose what it needs:
// numeric handlers read Value, text handlers read Text, and the tag and the stores also keep Obj.
// The kind is vtNumber even when an object is passed, so a handler has to look at Obj rather than
// at Kind. The table comes from Properties(), not straight from BaseProperties().
void TDGObjBase::SetValue(int Code, double Number, const QString& Text, TDGObjBase* Obj)
{
    Properties().SetByCode(*this, Code, TScriptValue { vtNumber, Number, Text, Obj });
}

// Looks up the row of the code, runs its getter and spreads the result over the output arguments.
// The return value is the kind, which tells the caller whether to treat the answer as a number, a
// text or an object.
std::uint8_t TDGObjBase::GetValue(int Code, double& Number, QString& Text, TDGObjBase*& Obj) const
{
    // Reset before the lookup, so that an unknown code or a row without a getter answers 0 with
    // empty text and vtNumber.
    Number = 0;
    Text.clear();
    const TPropRow* row = Properties().RowOfCode(Code);
    if (!row || !row->Get)
        return vtNumber;
    const TScriptValue v = row->Get(*this);
    Number = v.Value;
    Text = v.Text;
    // Obj is written only for object values and for rows that hand out their object regardless of
    // kind. In all other cases the caller's pointer keeps its previous value, so a caller has to
    // initialise it before the call.
    if (row->HandsObj || v.IsObject())
        Obj = v.Obj;
    return v.Kind;
}

void TDGObjBase::GetPropsToList(TPropList& List) const { Properties().ListCodes(List); }
