// The built-in functions on scene objects, list items, object fonts, geometry, the host
// application and the bitmap cursor.
#include "scene/scripting/FormulaFunctionTable.h"

#include "equations/PathDataEx.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Paths.h"
#include "scene/model/Scene.h"

#include <QFileInfo>

namespace {

// Lets a handler store its result and name its kind in one return statement.
std::uint8_t Number(double& Value, double v)
{
    Value = v;
    return vtNumber;
}

// Used for a missing object too: the result then keeps the object kind with a null pointer, so a
// script gets "no object" and not a number.
std::uint8_t ObjectResult(double& Value, TDGObjBase*& obj, TDGObjBase* o)
{
    obj = o;
    Value = ObjectNumber(o);
    return vtObject;
}

// Null means either that the argument is of another kind or that it is an object value with
// nothing in it; callers treat both alike.
TDGObjBase* ObjectOf(const TArg& a)
{
    return a.Kind == vtObject ? a.Obj : nullptr;
}

// -- Objects of the scene --

std::uint8_t fnGetObject(const TCallArgs& a, double& Value, QString&, TDGObjBase*& obj)
{
    const TArg x = a.First();
    // A text argument and a scene are both needed before the name is looked up; otherwise the
    // answer is no object.
    TDGObjBase* found = x.IsText() && a.Scene() ? a.Scene()->GetObjectName(x.Text) : nullptr;
    return ObjectResult(Value, obj, found);
}

// The list x selects: an object's own list, the list of the object a non-empty text names, or
// the scene's top-level objects for a number, an empty text or no object. Null for none.
const TObjectList* SelectedList(TDGScene* scene, const TArg& x)
{
    if (!scene)
        return nullptr;
    TDGObjBase* o = nullptr;
    if (x.Kind == vtObject)
        o = x.Obj;
    else if (x.IsText() && !x.Text.isEmpty()) {
        // A name that matches nothing must stop here. Going on with a null o would select the
        // top-level objects, and a misspelt name would count the whole scene.
        o = scene->GetObjectName(x.Text);
        if (!o)
            return nullptr;
    } else if (!x.IsNumber() && !x.IsText())
        return nullptr;
    return o ? o->ObjectList() : &scene->Objects();
}

std::uint8_t fnGetObjCount(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    if (a.Count() < 1)
        return Number(Value, 0);
    const TObjectList* list = SelectedList(a.Scene(), a.Eval(0));
    return Number(Value, list ? double(list->size()) : 0);
}

std::uint8_t fnGetObjectOf(const TCallArgs& a, double& Value, QString&, TDGObjBase*& obj)
{
    if (a.Count() < 2)
        return ObjectResult(Value, obj, nullptr);
    const TObjectList* list = SelectedList(a.Scene(), a.Eval(0));
    // Scripts count from 1: with three objects, 1 reads index 0 and 3 reads index 2, while 0 and 4
    // give no object. The null test on the list comes first because the size is read after it.
    const std::int64_t n = Near(a.Eval(1).Num());
    TDGObjBase* found = list && n >= 1 && n <= std::int64_t(list->size()) ? (*list)[std::size_t(n - 1)].get() : nullptr;
    return ObjectResult(Value, obj, found);
}

std::uint8_t fnGetFocus(const TCallArgs& a, double& Value, QString&, TDGObjBase*& obj)
{
    return ObjectResult(Value, obj, a.Scene() ? a.Scene()->FocusedObj() : nullptr);
}

std::uint8_t fnGetContainer(const TCallArgs& a, double& Value, QString&, TDGObjBase*& obj)
{
    TDGObjBase* o = ObjectOf(a.First());
    return ObjectResult(Value, obj, o && a.Scene() ? a.Scene()->SearchObjBelow(o) : nullptr);
}

std::uint8_t fnNewObjectFrom(const TCallArgs& a, double& Value, QString&, TDGObjBase*& obj)
{
    if (a.Count() < 1)
        return ObjectResult(Value, obj, nullptr);
    TDGObjBase* o = ObjectOf(a.Eval(0));
    TDGScene* scene = a.Scene();
    // While the scene is being designed no object is created, so evaluating a formula there does
    // not add to the scene.
    if (!o || !scene || scene->Designing())
        return ObjectResult(Value, obj, nullptr);
    return ObjectResult(Value, obj, scene->NewFrom(o));
}

std::uint8_t fnCollided(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    // The order matters here and in the handlers below: Typed fills v, so the entries may be read
    // only after it has returned true. The pattern has a letter for each argument, o for an
    // object, n for a number and s for a text; an object argument may still be null, hence the
    // extra tests.
    if (a.Count() != 2 || !a.Typed("oo", v) || !v[0].Obj || !v[1].Obj)
        return Number(Value, 0);
    return Number(Value, v[0].Obj->IsCollidedWith(v[1].Obj) ? 1 : 0);
}

std::uint8_t fnIntersect(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() != 2 || !a.Typed("oo", v) || !v[0].Obj || !v[1].Obj)
        return Number(Value, 0);
    // Compares the two rectangles only, whereas COLLIDED leaves the decision to the object itself.
    return Number(Value, v[0].Obj->ObjRect().intersects(v[1].Obj->ObjRect()) ? 1 : 0);
}

std::uint8_t fnIsInView(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    // Exactly one argument is accepted; with more the answer is 0 as well.
    if (a.Count() != 1)
        return Number(Value, 0);
    TDGObjBase* o = ObjectOf(a.Eval(0));
    return Number(Value, o && o->IsInView() ? 1 : 0);
}

std::uint8_t fnAlphaAt(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 3 || !a.Typed("onn", v) || !v[0].Obj)
        return Number(Value, 0);
    // With the object at x 100, a scene x of 130 asks for 30. The script's coordinates go through
    // Near before the position is taken off.
    TDGObjBase* o = v[0].Obj;
    // The object answers in its own coordinates.
    return Number(Value, o->AlphaAt(float(Near(v[1].Value)) - o->XPos(), float(Near(v[2].Value)) - o->YPos()));
}

std::uint8_t fnSetAnimateValue(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    // Three answers are possible: -1 when the arguments do not fit, 0 when the object turns the
    // value down, 1 when it takes it.
    if (a.Count() < 4 || !a.Typed("ossn", v) || !v[0].Obj)
        return Number(Value, -1);
    return Number(Value, v[0].Obj->SetAnimationValue(v[1].Text, v[2].Text, float(v[3].Value)) ? 1 : 0);
}

std::uint8_t fnGetAnimateValue(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 3 || !a.Typed("oss", v) || !v[0].Obj)
        return Number(Value, -1);
    return Number(Value, v[0].Obj->GetAnimationValue(v[1].Text, v[2].Text));
}

std::uint8_t fnMoveOnLine(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 6 || !a.Typed("onnnnn", v) || !v[0].Obj)
        return Number(Value, 0);
    TDGObjBase* o = v[0].Obj;
    // The running move is stopped before its path is replaced, and the new one starts only when
    // path and rotation are both set. Keep this order, since the object has a single path object
    // that is written in place.
    o->StopPathMoving();
    o->PathObject().CreateLinear(NearInt(v[1].Value), NearInt(v[2].Value), NearInt(v[3].Value), NearInt(v[4].Value),
        NearInt(v[5].Value));
    o->PathObject().EnableRotating = false;
    o->StartPathMoving();
    return Number(Value, 1);
}

std::uint8_t fnMoveByPath(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 5 || !a.Typed("oonn?", v) || !v[0].Obj || !v[1].Obj)
        return Number(Value, 0);
    // The curve is fetched before anything is stopped, so a second object without one leaves the
    // first object's current move as it was.
    const TPathItemList* curve = v[1].Obj->PathMoverCurve();
    if (!curve)
        return Number(Value, 0);
    TDGObjBase* o = v[0].Obj;
    o->StopPathMoving();
    o->PathObject().CreateFromPathMover(curve, QPointF(double(Near(v[2].Value)), double(Near(v[3].Value))));
    // Any value but 0 in the fifth argument turns rotation on; MOVEONLINE always turns it off.
    o->PathObject().EnableRotating = v[4].Num() != 0;
    o->StartPathMoving();
    return Number(Value, 1);
}

// -- Items of list-like objects --

bool ItemArgs(const TCallArgs& a, TArgList& v)
{
    return a.Scene() && a.Count() >= 2 && a.Typed("on", v) && v[0].Obj;
}

std::uint8_t fnItems(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    TArgList v;
    // The cast asks whether the object offers items at all. An object of another sort gives null
    // and so an empty text, the same answer as for arguments that do not fit.
    const auto* items = ItemArgs(a, v) ? dynamic_cast<IDGItemSource*>(v[0].Obj) : nullptr;
    st = items ? items->GetItemText(NearInt(v[1].Value)) : QString();
    return vtText;
}

std::uint8_t fnItemData(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    const auto* items = ItemArgs(a, v) ? dynamic_cast<IDGItemSource*>(v[0].Obj) : nullptr;
    return Number(Value, items ? items->GetItemData(NearInt(v[1].Value)) : 0);
}

std::uint8_t fnItemIcon(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    // Icons need the list box interface, not just an item source, so an object can answer ITEMS
    // and still give 0 here.
    const auto* box = ItemArgs(a, v) ? dynamic_cast<IDGListBox*>(v[0].Obj) : nullptr;
    return Number(Value, box ? box->GetItemIconIndex(NearInt(v[1].Value)) : 0);
}

std::uint8_t fnItemTrailIcon(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    const auto* box = ItemArgs(a, v) ? dynamic_cast<IDGListBox*>(v[0].Obj) : nullptr;
    return Number(Value, box ? box->GetItemTrailIconIndex(NearInt(v[1].Value)) : 0);
}

// -- Texts with an object's font --

std::uint8_t fnTextOut(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Scene() && a.Count() >= 4 && a.Typed("onns", v) && v[0].Obj)
        a.Scene()->DATextOut(v[0].Obj, NearInt(v[1].Value), NearInt(v[2].Value), v[3].Text);
    return Number(Value, 0);
}

std::uint8_t fnTextWidth(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    // Measuring goes through the scene with the object passed along, so without either of them the
    // width is 0.
    if (!a.Scene() || a.Count() < 2 || !a.Typed("os", v) || !v[0].Obj)
        return Number(Value, 0);
    return Number(Value, a.Scene()->DATextWidth(v[0].Obj, v[1].Text));
}

std::uint8_t fnTextHeight(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (!a.Scene() || a.Count() < 2 || !a.Typed("os", v) || !v[0].Obj)
        return Number(Value, 0);
    return Number(Value, a.Scene()->DATextHeight(v[0].Obj, v[1].Text));
}

std::uint8_t fnZero(const TCallArgs&, double& Value, QString&, TDGObjBase*&) { return Number(Value, 0); }

std::uint8_t fnNoObject(const TCallArgs&, double& Value, QString&, TDGObjBase*& obj)
{
    return ObjectResult(Value, obj, nullptr);
}

// -- Geometry --

std::uint8_t fnEndLinePointOfAngle(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    TArgList v;
    // Seven arguments bring their own rectangle. With three to six only the first three are used,
    // and the view takes the rectangle's place.
    const bool ownRect = a.Count() >= 7;
    if (a.Count() < 3 || !a.Typed(ownRect ? "nnnnnnn" : "nnn", v)) {
        st.clear();
        return vtText;
    }
    QRect r;
    if (ownRect) {
        // The script gives left, top, right and bottom, while QRect wants a width and a height:
        // 10, 20, 110, 70 becomes a rectangle at 10, 20 that is 100 wide and 50 high.
        const int l = NearInt(v[3].Value), t = NearInt(v[4].Value);
        r = QRect(l, t, NearInt(v[5].Value) - l, NearInt(v[6].Value) - t);
    } else if (a.Scene()) {
        // Without a scene r stays the empty default rectangle and is still passed on.
        r = QRect(0, 0, a.Scene()->ViewWidth(), a.Scene()->ViewHeight());
    }
    const QPoint p = GetRectEdgePoint(v[0].Value, NearInt(v[1].Value), NearInt(v[2].Value), r);
    // Two values come back in one text, each on its own line: the point 12, 34 gives X=12, a line
    // break, then Y=34. Scripts depend on this layout, down to the CR LF between the lines.
    st = u"X="_qs + QString::number(p.x()) + u"\r\nY="_qs + QString::number(p.y());
    return vtText;
}

std::uint8_t fnAngleOfLine(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 4 || !a.Typed("nnnn", v))
        return Number(Value, 0);
    // The coordinates go through Near before the angle is taken, so two lines that differ only by
    // small fractions can give the same answer.
    auto c = [&](int i) { return float(Near(v[std::size_t(i)].Value)); };
    return Number(Value, GetLineAngle(c(0), c(1), c(2), c(3)));
}

std::uint8_t fnLineLength(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 4 || !a.Typed("nnnn", v))
        return Number(Value, 0);
    auto c = [&](int i) { return float(Near(v[std::size_t(i)].Value)); };
    return Number(Value, GetPointDistance(c(0), c(1), c(2), c(3)));
}

std::uint8_t fnPtInRect(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    // Set first, so that arguments that do not fit answer false; the kind is logical in both
    // cases.
    Value = 0;
    if (a.Count() >= 6 && a.Typed("nnnnnn", v)) {
        const std::int64_t x = Near(v[0].Value), y = Near(v[1].Value);
        // Left and top belong to the rectangle, right and bottom do not. For 0, 0, 10, 10 the
        // point 0, 9 is inside and 10, 5 is outside, so a point on the shared edge of two
        // neighbours falls into one of them only.
        Value = x >= Near(v[2].Value) && y >= Near(v[3].Value) && x < Near(v[4].Value) && y < Near(v[5].Value) ? 1 : 0;
    }
    return vtLogical;
}

// -- The host and the bitmap cursor --

std::uint8_t fnQueryValue(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    // The name must be a text; a number in its place is not converted but gives 0.
    if (!a.Scene() || a.Count() < 1 || !a.Typed("s", v))
        return Number(Value, 0);
    return Number(Value, a.Scene()->QueryValue(v[0].Text));
}

std::uint8_t fnQueryString(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    TArgList v;
    st = a.Scene() && a.Count() >= 1 && a.Typed("s", v) ? a.Scene()->QueryString(v[0].Text) : QString();
    return vtText;
}

std::uint8_t fnRequireBuffer(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (!a.Scene() || a.Count() < 2 || !a.Typed("nn", v))
        return Number(Value, 0);
    return Number(Value, a.Scene()->RequireBuffer(NearInt(v[0].Value), NearInt(v[1].Value)));
}

std::uint8_t fnCursorVisible(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    // The condition groups as "no scene, or visible", so without a scene the cursor counts as
    // visible, unlike the handlers that fall back to 0.
    return Number(Value, !a.Scene() || a.Scene()->CursorVisible() ? 1 : 0);
}

std::uint8_t fnCursorCount(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    // Without a scene the count is 2, not 0.
    return Number(Value, a.Scene() ? a.Scene()->CursorCount() : 2);
}

std::uint8_t fnAddCursor(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    if (!a.Scene() || a.Count() < 5)
        return Number(Value, -1);
    // No kinds are checked here: Num turns each argument into a number, where the typed handlers
    // would refuse the call. Arguments after the fifth are ignored.
    const TArgList v = a.All();
    auto n = [&](int i) { return NearInt(v[std::size_t(i)].Num()); };
    return Number(Value, a.Scene()->AddCursor(n(0), n(1), n(2), n(3), n(4)));
}

std::uint8_t fnReplaceCursor(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    if (!a.Scene() || a.Count() < 6)
        return Number(Value, -1);
    const TArgList v = a.All();
    auto n = [&](int i) { return NearInt(v[std::size_t(i)].Num()); };
    a.Scene()->ReplaceCursor(n(0), n(1), n(2), n(3), n(4), n(5));
    // Gives back the first argument as a whole number. It does not report what ReplaceCursor did;
    // only -1 tells that the call was not made.
    return Number(Value, n(0));
}

std::uint8_t fnSceneExists(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    TDGScene* scene = a.Scene();
    // An empty name is refused, as it would otherwise test for a file made of the suffix alone.
    if (!scene || a.Count() < 1 || !a.Typed("s", v) || v[0].Text.isEmpty())
        return Number(Value, 0);
    // The name is given without its ending, which is borrowed from the current scene: with
    // intro.abc open, menu looks for menu.abc, and menu.abc would look for menu.abc.abc. If the
    // current file has no suffix, none is added.
    const QString suffix = QFileInfo(scene->SceneFilename()).suffix();
    // Path and name are joined with no separator between them, so ScenePath has to end with one.
    const QString file = scene->ScenePath() + v[0].Text + (suffix.isEmpty() ? QString() : u'.' + suffix);
    // A folder of that name does not count as a scene.
    return Number(Value, QFileInfo(file).isFile() ? 1 : 0);
}

// Each name here also stands in the parser's kFunctionNames. A handler added under a name that is
// missing there would not be reached by its number, because the parser marks such a call as a user
// function.
const TFunctionEntry kFunctions[] = {
    { u"GETOBJECT", fnGetObject },
    { u"GETOBJCOUNT", fnGetObjCount },
    { u"GETOBJECTOF", fnGetObjectOf },
    { u"GETFOCUS", fnGetFocus },
    { u"GETCONTAINER", fnGetContainer },
    { u"NEWOBJECTFROM", fnNewObjectFrom },
    { u"COLLIDED", fnCollided },
    { u"INTERSECT", fnIntersect },
    { u"ISINVIEW", fnIsInView },
    { u"ALPHAAT", fnAlphaAt },
    { u"SETANIMATEVALUE", fnSetAnimateValue },
    { u"GETANIMATEVALUE", fnGetAnimateValue },
    { u"MOVEONLINE", fnMoveOnLine },
    { u"MOVEBYPATH", fnMoveByPath },
    { u"ITEMS", fnItems },
    { u"ITEMDATA", fnItemData },
    { u"ITEMICON", fnItemIcon },
    { u"ITEMTRAILICON", fnItemTrailIcon },
    { u"TEXTOUT", fnTextOut },
    { u"TEXTWIDTH", fnTextWidth },
    { u"TEXTHEIGHT", fnTextHeight },
    { u"DIBTEXTWIDTH", fnZero },
    { u"DIBFROMJPGLIB", fnNoObject },
    { u"ENDLINEPOINTOFANGLE", fnEndLinePointOfAngle },
    { u"ANGLEOFLINE", fnAngleOfLine },
    { u"LINELENGTH", fnLineLength },
    { u"PTINRECT", fnPtInRect },
    { u"QUERYVALUE", fnQueryValue },
    { u"QUERYSTRING", fnQueryString },
    { u"REQUIREBUFFER", fnRequireBuffer },
    { u"CURSORVISIBLE", fnCursorVisible },
    { u"CURSORCOUNT", fnCursorCount },
    { u"ADDCURSOR", fnAddCursor },
    { u"REPLACECURSOR", fnReplaceCursor },
    { u"SCENEEXISTS", fnSceneExists },
};

} // namespace

// The span only points at the table, which lives as long as the program, so callers may keep it.
std::span<const TFunctionEntry> SceneObjectFunctions()
{
    return kFunctions;
}
