/*
 * Carries out pen commands by asking what the given object can do and passing the command to it;
 * lines and bars fall back to the scene's canvas. The pen state lives in the scene and is read as
 * a copy, so a change counts only after SetPen. Drawing to a point ends in EndAt, which makes that
 * point the start of the next stroke.
 */
#include "scene/runtime/ScenePen.h"

#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"

#include <QRectF>

#include <algorithm>

namespace {

// Gives null both for a null object and for one without the interface, so callers may pass no
// object at all.
template <class I>
I* kind(TDGObjBase* obj)
{
    return dynamic_cast<I*>(obj);
}

// Limited on use, since SetGraphOpacity stores the number as it comes: 140 draws as 100 and -5 as
// 0.
std::uint16_t opacityOf(const TScenePenState& pen) { return std::uint16_t(std::clamp<int>(pen.Opacity, 0, 100)); }

} // namespace

void TScenePen::EndAt(float X, float Y)
{
    // Changes the position in a full copy, so colour, width and opacity survive.
    TScenePenState pen = FScene.Pen();
    pen.X = X;
    pen.Y = Y;
    FScene.SetPen(pen);
}

void TScenePen::MoveTo(TDGObjBase* obj, float X, float Y)
{
    // An object with both interfaces is treated as a pen target, not as a mover.
    if (auto* pen = kind<IDGPenTarget>(obj))
        pen->MoveTo(X, Y);
    else if (auto* mover = kind<IDGMover>(obj))
        mover->MoveTo(X, Y);
    EndAt(X, Y);
}

void TScenePen::PathTo(TDGObjBase* obj, float X, float Y)
{
    if (auto* mover = kind<IDGMover>(obj))
        mover->PathTo(X, Y);
    else if (auto* pathMover = kind<IDGPathMover>(obj))
        pathMover->PathTo(X, Y);
    EndAt(X, Y);
}

void TScenePen::LineTo(TDGObjBase* obj, float X, float Y)
{
    const TScenePenState pen = FScene.Pen();
    if (auto* target = kind<IDGPenTarget>(obj))
        target->LineTo(X, Y);
    else if (TDGDibContext* ctx = FScene.Canvas()->Context())
        ctx->Line(pen.X, pen.Y, X, Y, pen.Width, pen.Color, opacityOf(pen));
    EndAt(X, Y);
}

void TScenePen::BarTo(TDGObjBase* obj, float X, float Y)
{
    const TScenePenState pen = FScene.Pen();
    if (auto* target = kind<IDGPenTarget>(obj))
        target->BarTo(X, Y);
    else if (TDGDibContext* ctx = FScene.Canvas()->Context())
        ctx->FillRect(QRectF(QPointF(pen.X, pen.Y), QPointF(X, Y)).normalized(), pen.Color, opacityOf(pen));
    EndAt(X, Y);
}

void TScenePen::EllipseTo(TDGObjBase* obj, float X, float Y)
{
    // Other objects get no ellipse; only the pen moves.
    if (auto* target = kind<IDGPenTarget>(obj))
        target->ElippseTo(X, Y);
    EndAt(X, Y);
}

void TScenePen::DrawObjectOn(TDGObjBase* obj, TDGObjBase* drawObj, bool UseLocal)
{
    if (auto* target = kind<IDGPenTarget>(obj))
        target->DrawObject(drawObj, UseLocal);
}

void TScenePen::SetGraphAttr(TDGObjBase* obj, std::uint32_t AColor, int AWidth)
{
    TScenePenState pen = FScene.Pen();
    pen.Color = AColor;
    // The scene's own pen is at least 1 wide, while the object below receives the width as given.
    pen.Width = std::int16_t(AWidth <= 0 ? 1 : AWidth);
    FScene.SetPen(pen);
    if (auto* target = kind<IDGPenTarget>(obj))
        target->SetGraphAttr(AColor, AWidth);
}

void TScenePen::SetGraphOpacity(TDGObjBase*, int AMerge)
{
    TScenePenState pen = FScene.Pen();
    pen.Opacity = std::int16_t(AMerge);
    FScene.SetPen(pen);
}

void TScenePen::DrawDibItem(int ID)
{
    const TScenePenState pen = FScene.Pen();
    TDibObject* dib = FScene.GetDib(ID);
    // Drawn at the pen, which stays where it is.
    if (dib && FScene.Canvas()->Context())
        FScene.Canvas()->Context()->DrawDib(dib, pen.X, pen.Y, 100);
}
