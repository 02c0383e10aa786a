/*
 * Turns pointer input on a host-drawn rectangle into calls of the scene's OnMouseEvent handler,
 * passing the object's name ID. Each handler runs the base class first and lets the host's answer
 * in the processed flag decide the result. Hidden or inactive objects report nothing.
 */
#include "scene/model/External.h"

#include "scene/model/PropertyTable.h"
#include "scene/model/Scene.h"

TDGObjExternal::TDGObjExternal()
{
    SetStyle(255);
    SetDibID(-1);
}

void TDGObjExternal::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    SetStyle(255);
    if (const auto* external = dynamic_cast<const TDGObjExternal*>(&Source))
        TDGObjExternal::Properties().CopyRows(*this, *external);
}

// The host knows the object by its name ID, which only the record sets.
const TPropertyTable& TDGObjExternal::Properties() const
{
    static const TPropertyTable table({ Field<&TDGObjExternal::FNameID>(0, u"NameID", TAttrFormat::Int) },
        &TDGObjBase::BaseProperties());
    return table;
}

bool TDGObjExternal::MouseMove(float X, float Y)
{
    if (!Visible() || !Active())
        return false;
    // Read before the base handler runs, so that a change it makes to the flag cannot hide a
    // crossing of the edge.
    const bool wasIn = MouseIn();
    const bool inside = PtInObject(X, Y);
    const bool base = TDGObjBase::MouseMove(X, Y);
    if (!Scene() || !Scene()->Events().OnMouseEvent)
        return base;
    bool processed = false;
    // Inside twice in a row is a move, outside twice is nothing, and a change is an over or a
    // leave.
    if (inside == wasIn) {
        if (!inside)
            return false;
        Scene()->Events().OnMouseEvent(Scene(), TMouseTask::mtMove, FNameID, this, processed);
    } else {
        Scene()->Events().OnMouseEvent(Scene(), inside ? TMouseTask::mtOver : TMouseTask::mtLeave, FNameID, this, processed);
    }
    SetMouseIn(inside);
    return processed;
}

bool TDGObjExternal::MouseDown(float X, float Y)
{
    if (!Visible() || !Active())
        return false;
    TDGObjBase::MouseDown(X, Y);
    if (!Scene() || !Scene()->Events().OnMouseEvent)
        return false;
    const QRectF r = ObjRect();
    // The right and bottom edges are outside.
    if (X < r.left() || Y < r.top() || X >= r.right() || Y >= r.bottom())
        return false;
    bool processed = false;
    Scene()->Events().OnMouseEvent(Scene(), TMouseTask::mtDown, FNameID, this, processed);
    return processed;
}

// The position is not tested here, so a release outside the rectangle still reaches the host, for
// example after a drag.
bool TDGObjExternal::MouseUp(float X, float Y, TMouseGestureInfo& Gesture)
{
    if (!Visible() || !Active())
        return false;
    TDGObjBase::MouseUp(X, Y, Gesture);
    if (!Scene() || !Scene()->Events().OnMouseEvent)
        return false;
    bool processed = false;
    Scene()->Events().OnMouseEvent(Scene(), TMouseTask::mtUp, FNameID, this, processed);
    return processed;
}
