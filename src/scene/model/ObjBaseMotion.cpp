// How an object moves and is drawn: the move notification, scrolling, drawing its image, hit
// tests, collisions, parent transforms and motion along its path.
#include "scene/model/ObjBase.h"

#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "scene/model/Scene.h"
#include "scene/model/SceneGeometry.h"

#include <QSet>

#include <cmath>
#include <numbers>

namespace {

// Property numbers passed to SetValue, through which this file sets angle, scale and centre on
// objects.
constexpr int pAngle = 125;
constexpr int pScaleX = 216;
constexpr int pScaleY = 217;
constexpr int pCenterX = 355;
constexpr int pCenterY = 356;

TIntRect roundedRect(const QRectF& r)
{
    return TIntRect { RoundHalfEven(r.left()), RoundHalfEven(r.top()), RoundHalfEven(r.right()), RoundHalfEven(r.bottom()) };
}

TIntRect intersection(const TIntRect& a, const TIntRect& b)
{
    // Rectangles that lie apart give right below left or bottom below top, so callers test the
    // result with isEmpty before using it.
    return TIntRect { std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom) };
}

bool isEmpty(const TIntRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// Turns about the origin. With y growing downwards a positive angle is clockwise on screen: (1, 0)
// by 90 degrees becomes (0, 1).
QPointF rotated(QPointF p, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return QPointF(p.x() * std::cos(a) - p.y() * std::sin(a), p.x() * std::sin(a) + p.y() * std::cos(a));
}

// The edge of a contact for a move of (0, 0): the nearer side of the contact point.
int edgeOf(float lx, float ly, float w, float h)
{
    // The larger coordinate picks the axis, and the half of the object picks the side. In a 40 by
    // 40 object, a contact at (35, 10) gives right, 4, and one at (10, 35) gives bottom, 8.
    if (lx > ly)
        return lx < w / 2 ? 1 : 4;
    return ly < h / 2 ? 2 : 8;
}

} // namespace

// ---- Moves --------------------------------------------------------------------------------------

void TDGObjBase::WritePosition(float X, float Y, TPosWrite How)
{
    const float oldX = Fx;
    const float oldY = Fy;
    Fx = X;
    Fy = Y;
    // A silent write changes the two coordinates and nothing else: no children, events or
    // collisions. The caller must bring the local rectangle up to date itself.
    if (How == TPosWrite::Move)
        PositionChanged(oldX, oldY, X, Y);
}

void TDGObjBase::PositionChanged(float OldX, float OldY, float NewX, float NewY)
{
    const float dx = NewX - OldX;
    const float dy = NewY - OldY;
    // A move of no distance ends here, so setting the same position again runs no event and no
    // collision test.
    if (dx == 0 && dy == 0)
        return;
    for (TDGObjBase* child : Children()) {
        // Children shift by the same distance rather than being placed anew, which keeps their
        // offsets from the parent.
        child->SetXPos(child->Fx + dx);
        child->SetYPos(child->Fy + dy);
        child->UpdateLocalRect();
        child->FParentSetPos = true;
    }
    DoMoveEvent(dx, dy, false);
    if (FCollide && FParent && !FParent->Designing() && !FHasCollided) {
        // The object stands at its new place already: the test starts from there.
        int edges = 0;
        TDGObjBase* hit = nullptr;
        // In this mode one recorded object is tested instead of the scene's list; it may be null,
        // and then no edges are found.
        if (FNegCollide) {
            hit = FWillCollideObj.get();
            if (hit && FEnabled)
                edges = CheckCollision(hit, dx, dy, true);
        } else {
            edges = CollideWithList(FParent->FObjList, dx, dy, hit, true);
        }
        if (edges != 0)
            CollideAction(hit, edges);
    } else {
        // A set FHasCollided skips a single test: this branch clears it, and the next move is
        // tested again.
        FHasCollided = false;
    }
    if (GetKeyNeeded() && FParent && FParent->FocusedObj() == this)
        FParent->DoFocusedObjMoved();
    // Must follow the collision test. CheckCollision shifts the local rectangle by the move, so a
    // rectangle refreshed earlier would count the move twice: a step of 5 would be tested 10 away.
    UpdateLocalRect();
    NeedRedraw();
    if (FOnMoved)
        FOnMoved(this);
}

void TDGObjBase::ChangePosition(QPointF Delta)
{
    if (FLocked)
        return;
    // The silent write leaves the local rectangle behind, so it is shifted by hand. The drag
    // region goes along, so the object keeps the same room to move within it.
    WritePosition(Fx + float(Delta.x()), Fy + float(Delta.y()), TPosWrite::Silent);
    FLocalRect.translate(Delta);
    FDragRegion.translate(Delta);
}

// ---- Drawing ------------------------------------------------------------------------------------

void TDGObjBase::Draw(TDGDibContext* Context)
{
    if (FDib && FWidth > 0 && FHeight > 0)
        DrawImage(Context);
}

void TDGObjBase::DrawImage(TDGDibContext* Context)
{
    if (!Context || !FDib || FDib->IsEmpty())
        return;
    Context->DrawDib(FDib, QPointF(Fx, Fy), QPointF(FOriginX, FOriginY), QSizeF(FWidth, FHeight),
        QPointF(FFlipX, FFlipY), std::uint16_t(std::clamp<int>(FTrans, 0, 100)));
}

void TDGObjBase::DrawHottrack(TDGDibContext* Context)
{
    if (Context)
        Context->Rectangle(QPointF(Fx, Fy), float(FWidth), float(FHeight), 1, FHottrackColor,
            std::uint16_t(std::clamp<int>(FHotOpacity, 0, 100)));
    // The opacity steps once for each call, so the frame pulses at the pace of drawing.
    FHotOpacity = std::int16_t(FHotOpacity + FHotDelta);
    // As an unsigned number a negative opacity becomes very large, -5 turning into 65531, so it
    // fails the upper limit and turns the step round as well. With a step of 5, 78 goes to 83, the
    // step becomes -5 and the next value is 78.
    const std::uint16_t asUnsigned = std::uint16_t(FHotOpacity);
    if (asUnsigned < 10 || asUnsigned > 80)
        FHotDelta = -FHotDelta;
}

// ---- Hit tests ----------------------------------------------------------------------------------

bool TDGObjBase::PtInObject(float X, float Y)
{
    // An object of this style is hit by its rectangle alone and needs no image.
    const bool external = FStyle == 255;
    if (!external && !FDib)
        return false;
    const int x = RoundHalfEven(X - Fx);
    const int y = RoundHalfEven(Y - Fy);
    if (external)
        return x >= 0 && y >= 0 && x < FWidth && y < FHeight;
    QPoint at;
    // The flips are passed along so that the pixel tested is the one seen on screen, not the one
    // at that place in the unflipped image.
    if (!FDib->PosInFrame(QPoint(x, y), -1, 0, false, FFlipX, FFlipY, at))
        return false;
    return FDib->AlphaAt(at.x(), at.y()) != 0;
}

bool TDGObjBase::IsSolidAt(float X, float Y)
{
    const bool external = FStyle == 255;
    if (!external && !FDib)
        return false;
    // X and Y are relative to the object. The check is made against its size before the image is
    // read, since the collision scans also ask about points outside it.
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return false;
    if (external)
        return true;
    int x = RoundHalfEven(X);
    int y = RoundHalfEven(Y);
    // Mirrors the point back into the unflipped image: at a width of 40, x 10 reads column 30.
    if (FFlipX < 0)
        x = FWidth - x;
    if (FFlipY < 0)
        y = FHeight - y;
    return FDib->AlphaAt(x, y) != 0;
}

// Takes coordinates relative to the object, whereas PtInObject takes scene coordinates and
// subtracts the position itself. Without an image the answer is 0, fully transparent.
std::uint8_t TDGObjBase::AlphaAt(float X, float Y) const
{
    if (!FDib)
        return 0;
    QPoint at;
    if (!FDib->PosInFrame(QPoint(RoundHalfEven(X), RoundHalfEven(Y)), -1, 0, false, FFlipX, FFlipY, at))
        return 0;
    return FDib->AlphaAt(at.x(), at.y());
}

bool TDGObjBase::IsInView() const { return FParent && ObjRect().intersects(QRectF(FParent->VisibleBounds())); }

// Asked of a container: returns itself if the dragged object covers enough of it and the two share
// a solid pixel, otherwise null.
TDGObjBase* TDGObjBase::IntersectWith(TDGObjBase* Dragged, const TIntRect& Rect)
{
    if (!FContainer || !FEnabled || !Dragged)
        return nullptr;
    const TIntRect i = intersection(roundedRect(ObjRect()), Rect);
    if (isEmpty(i))
        return nullptr;
    // The overlap is refused only if it is small both ways. For a dragged object of 40 by 20, an
    // overlap of 15 by 8 is refused, but 15 by 12 goes on to the pixel test because 12 reaches
    // half the height.
    if (i.Right - i.Left < Dragged->FWidth / 2 && i.Bottom - i.Top < Dragged->FHeight / 2)
        return nullptr;
    for (int y = i.Top; y <= i.Bottom; ++y)
        for (int x = i.Left; x <= i.Right; ++x)
            if (Dragged->IsSolidAt(x - Dragged->Fx, y - Dragged->Fy) && IsSolidAt(x - Fx, y - Fy))
                return this;
    return nullptr;
}

// ---- Collisions ---------------------------------------------------------------------------------

int TDGObjBase::CheckCollideWith(TDGObjBase* Other, float Dx, float Dy)
{
    return CheckCollision(Other, Dx, Dy, false);
}

// Returns the edges on this object's side, 0 for no contact. It is more than a query: on contact
// it also runs the other object's CollideAction, while acting on the returned edges is left to the
// caller. IsCollidedWith tests without such effects.
int TDGObjBase::CheckCollision(TDGObjBase* Other, float Dx, float Dy, bool Moved)
{
    if (!Other || !FEnabled || !Other->FEnabled)
        return 0;
    // The moved object's place: its position plus the move, or where it stands when the move is
    // already made (the move notification), whose bounds are those before the move.
    const float ox = Moved ? Fx : Fx + Dx;
    const float oy = Moved ? Fy : Fy + Dy;
    // The cheap rectangle test comes first, and the pixel scan then covers just the shared area.
    const QRectF a = LocalRect().translated(Dx, Dy);
    const QRectF b = Other->LocalRect();
    if (!a.intersects(b))
        return 0;
    const TIntRect r = roundedRect(a.intersected(b));
    int hx = 0, hy = 0;
    bool found = false;
    // The scan goes row by row and stops at the first pixel solid in both objects, so the contact
    // point is the topmost one, and the leftmost in its row.
    for (int y = r.Top; y <= r.Bottom && !found; ++y)
        for (int x = r.Left; x <= r.Right && !found; ++x)
            if (IsSolidAt(x - ox, y - oy) && Other->IsSolidAt(x - Other->Fx, y - Other->Fy)) {
                hx = x;
                hy = y;
                found = true;
            }
    if (!found)
        return 0;
    // e holds the edges of this object and f the facing ones of the other. A move of (3, 2) leads
    // with right and bottom, so e is 4 + 8 = 12 and f is 1 + 2 = 3.
    int e = 0, f = 0;
    if (Dx > 0)
        e |= 4, f |= 1;
    else if (Dx < 0)
        e |= 1, f |= 4;
    if (Dy > 0)
        e |= 8, f |= 2;
    else if (Dy < 0)
        e |= 2, f |= 8;
    // Without a move there is no leading edge, so the sides come from where the contact point lies
    // in each object.
    if (Dx == 0 && Dy == 0) {
        e = edgeOf(hx - ox, hy - oy, float(a.width()), float(a.height()));
        f = edgeOf(hx - Other->Fx, hy - Other->Fy, float(b.width()), float(b.height()));
    }
    // Set before the other object's action, so that a script run by it finds this object as the
    // one it met.
    if (TDGScene* scene = Other->FParent)
        scene->ScriptHost().SetEventObject(this);
    Other->CollideAction(this, f);
    return e;
}

bool TDGObjBase::IsCollidedWith(TDGObjBase* Other)
{
    if (!Other)
        return false;
    const QRectF a = LocalRect();
    const QRectF b = Other->LocalRect();
    if (!a.intersects(b))
        return false;
    const TIntRect r = roundedRect(a.intersected(b));
    for (int y = r.Top; y <= r.Bottom; ++y)
        for (int x = r.Left; x <= r.Right; ++x)
            if (IsSolidAt(x - Fx, y - Fy) && Other->IsSolidAt(x - Other->Fx, y - Other->Fy))
                return true;
    return false;
}

int TDGObjBase::CollideWithList(TObjectList& List, float Dx, float Dy, TDGObjBase*& Hit, bool Moved)
{
    // The mover's place is the same against every other object: those plainly apart from it are
    // passed over before the exact test, as a moving object meets few of a scene's objects.
    const QRectF place = LocalRect().translated(Dx, Dy).normalized();
    // Strict comparisons: rectangles that merely touch are not apart and go on to the exact test.
    const auto apart = [&place](const QRectF& r) {
        const QRectF o = r.normalized();
        return o.left() > place.right() || o.right() < place.left() || o.top() > place.bottom()
            || o.bottom() < place.top();
    };
    for (std::size_t i = 0; i < List.size(); ++i) {
        TDGObjBase* other = List[i].get();
        if (other == this || !other->FEnabled)
            continue;
        // A group is not tested itself. Its members are, at any depth, but a disabled group is
        // passed over together with them.
        if (TObjectList* members = other->GetObjectList()) {
            if (const int edges = CollideWithList(*members, Dx, Dy, Hit, Moved))
                return edges;
            continue;
        }
        if (!other->FCollide || !LevelMatches(*other) || apart(other->LocalRect()))
            continue;
        // The first contact ends the search, so list order decides which object is hit when the
        // move would meet several.
        if (const int edges = CheckCollision(other, Dx, Dy, Moved)) {
            Hit = other;
            return edges;
        }
    }
    return 0;
}

int TDGObjBase::Collide(float Dx, float Dy, TDGObjBase*& Hit)
{
    if (Designing())
        return 0;
    Hit = nullptr;
    // The flag excuses one call: it is cleared here, and the next call tests again.
    if (FHasCollided) {
        FHasCollided = false;
        return 0;
    }
    if (!FEnabled || !FParent)
        return 0;
    return CollideWithList(FParent->FObjList, Dx, Dy, Hit, false);
}

// ---- Parent transforms --------------------------------------------------------------------------

bool TDGObjBase::IsSelfOrAncestor(const TDGObjBase* Candidate) const
{
    // Walks up by parent names; a chain that comes back to an object already passed is a loop,
    // and counts as reaching the candidate.
    QSet<const TDGObjBase*> passed;
    // The walk starts at the object itself, so an object counts as its own ancestor. A parent name
    // that finds no object ends the chain with false.
    const TDGObjBase* at = this;
    while (at) {
        if (at == Candidate || passed.contains(at))
            return true;
        passed.insert(at);
        if (at->FParentName.isEmpty() || !at->FParent)
            return false;
        at = at->FParent->GetObjectName(at->FParentName);
    }
    return false;
}

// Records where the children stand relative to this object. Those with their own transform get the
// place of their centre with the parent's turn and scale taken out; the rest get a plain
// difference of corners.
void TDGObjBase::UpdateParentDistance()
{
    for (TDGObjBase* child : Children()) {
        if (child->FOwnTransform)
            UpdateParentDistanceForOwnTransform(child);
        else
            child->FParentDistance = QPointF(child->Fx - Fx, child->Fy - Fy);
    }
}

void TDGObjBase::UpdateParentDistanceForOwnTransform(TDGObjBase* Child)
{
    const QPointF c = GetCenterPos();
    const QPointF s = GetScale();
    const double pcx = Fx + FWidth * c.x();
    const double pcy = Fy + FHeight * c.y();
    const QPointF cc = Child->GetCenterPos();
    const double qx = Child->Fx + Child->FWidth * cc.x();
    const double qy = Child->Fy + Child->FHeight * cc.y();
    // A parent scaled to nothing gives no distance to divide: the child keeps the unscaled one.
    const QPointF d = rotated(QPointF(s.x() != 0 ? (qx - pcx) / s.x() : 0, s.y() != 0 ? (qy - pcy) / s.y() : 0), -GetAngle());
    Child->FParentDistance = QPointF(FWidth * c.x() + d.x(), FHeight * c.y() + d.y());
}

// Gives children without their own transform the parent's centre, as a fraction of their own size,
// so that they turn about the same point. With that centre at 50, a child at 80 and 20 wide gets
// (50 - 80) / 20 = -1.5; values outside 0 to 1 are normal here.
void TDGObjBase::UpdateChildCenters()
{
    const QPointF c = GetCenterPos();
    const double pcx = Fx + FWidth * c.x();
    const double pcy = Fy + FHeight * c.y();
    for (TDGObjBase* child : Children()) {
        if (child->FOwnTransform) {
            UpdateParentDistanceForOwnTransform(child);
            continue;
        }
        // A child without width or height turns about its own origin.
        child->SetValue(pCenterX, child->FWidth ? (pcx - child->Fx) / child->FWidth : 0, QString(), nullptr);
        child->SetValue(pCenterY, child->FHeight ? (pcy - child->Fy) / child->FHeight : 0, QString(), nullptr);
    }
}

void TDGObjBase::TransformChildren()
{
    const QPointF s = GetScale();
    for (TDGObjBase* child : Children()) {
        child->SetFlipX(FFlipX);
        child->SetFlipY(FFlipY);
        // Such a child copies the parent's angle and scale, and relies on the shared centre from
        // UpdateChildCenters to stay in place around the parent.
        if (!child->FOwnTransform) {
            child->SetValue(pAngle, GetAngle(), QString(), nullptr);
            child->SetValue(pScaleX, s.x(), QString(), nullptr);
            child->SetValue(pScaleY, s.y(), QString(), nullptr);
            continue;
        }
        // A child with its own transform keeps its angle and scale; only its place follows the
        // parent, worked out from the stored FParentDistance, which must therefore be up to date.
        const QPointF c = TransformLocalPoint(float(child->FParentDistance.x()), float(child->FParentDistance.y()), *this,
            GetCenterPos(), GetAngle(), float(s.x()), float(s.y()));
        const QPointF cc = child->GetCenterPos();
        // The transformed point is where the child's centre belongs, so the centre's offset within
        // the child is subtracted to get its corner.
        child->SetPosition(float(Fx + c.x() - cc.x() * child->FWidth), float(Fy + c.y() - cc.y() * child->FHeight));
    }
}

void TDGObjBase::ChangeFlipChildren()
{
    for (TDGObjBase* child : Children()) {
        child->SetFlipX(FFlipX);
        child->SetFlipY(FFlipY);
    }
}

// ---- Motion path --------------------------------------------------------------------------------

void TDGObjBase::PathFrom(TDGObjBase* PathMover, bool AAutoRotate)
{
    if (!PathMover || PathMover->FStyle != 42)
        return;
    const TPathItemList* curve = PathMover->PathMoverCurve();
    if (!curve)
        return;
    // Ends any motion under way and empties the old points before the new ones are built. The
    // object then waits for StartPathMoving.
    StopPathMoving();
    FPathObj.EnableRotating = AAutoRotate;
    // The starting place is stored without the scroll offset; starting and stepping add the offset
    // of the moment.
    FPathObj.CreateFromPathMover(curve, QPointF(Fx, Fy) - ScrollOffset());
    FPathObj.SetIndex(0);
}

void TDGObjBase::StartPathMoving()
{
    if (FPathObj.GetMaxPoint() == 0)
        return;
    FPathObj.SetIndex(0);
    const QPointF p = FPathObj.GetPoint(0) + ScrollOffset();
    SetPosition(float(p.x()), float(p.y()));
    FPathMoving = true;
}

void TDGObjBase::StopPathMoving()
{
    FPathMoving = false;
    // The points go too, so StartPathMoving does nothing after this until a path is built again.
    FPathObj.Clear();
}

void TDGObjBase::StepPath()
{
    if (FPathObj.GetMaxPoint() == 0) {
        FPathMoving = false;
        return;
    }
    // Read afresh at each step, so the object stays on its path when the scene scrolls during the
    // motion.
    const QPointF offset = ScrollOffset();
    const int index = FPathObj.Index();
    const bool focused = GetKeyNeeded() && FParent && FParent->FocusedObj() == this;
    // With 5 points, index 3 still steps to 4; the next call finds index 4 and ends the motion.
    // The object thus rests on the last point for one step before the end is reported.
    if (index < FPathObj.GetMaxPoint() - 1) {
        FPathObj.SetIndex(index + 1);
        const QPointF p = FPathObj.GetPoint(index + 1) + offset;
        // Steps are silent, so motion along a path shifts no children and tests no collisions
        // here.
        WritePosition(float(p.x()), float(p.y()), TPosWrite::Silent);
        if (FPathObj.EnableRotating)
            SetValue(pAngle, FPathObj.GetAngle(index + 1), QString(), nullptr);
        if (focused)
            FParent->DoFocusedObjMoved();
    } else {
        FPathMoving = false;
        // The last point is written again because the scroll offset may have changed since the
        // previous step.
        const QPointF p = FPathObj.GetPoint(FPathObj.GetMaxPoint() - 1) + offset;
        WritePosition(float(p.x()), float(p.y()), TPosWrite::Silent);
        if (FPathObj.EnableRotating)
            SetValue(pAngle, FPathObj.GetAngle(FPathObj.Index()), QString(), nullptr);
        // Must come after the last point and angle are read, as it empties the path.
        FPathObj.Clear();
        if (focused)
            FParent->DoFocusedObjMoved();
        // The end of the path is reported as a move of no distance with the last argument true,
        // where ordinary moves pass false. By now the path is cleared and the motion flag is off.
        DoMoveEvent(0, 0, true);
    }
    // Needed in both branches, since the silent writes leave the local rectangle at the old place.
    UpdateLocalRect();
}
