/*
 * Paints one image, or a row or column of copies of it, and tells which points of the object are
 * solid. Property values arrive through the table or the setters, and the size is worked out from
 * the image, the gap and the repeat count. Draw is where these meet: it asks the scene for a
 * missing image, brings the size up to date and only then paints. The hit test folds a point back
 * onto the first copy with the same step that Draw uses between copies, so the two must change
 * together.
 */
#include "scene/model/Draw.h"

#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "scene/model/PropertyTable.h"
#include "scene/model/Scene.h"

namespace {

enum : int {
    pAutoDie = 49,
    pRepeat = 184,
    pOrientation = 213,
    pSpacing = 297,
    pMarginLeft = 422,
    pMarginTop = 423,
    pMarginRight = 424,
    pMarginBottom = 425,
};

} // namespace

TDGObjDraw::TDGObjDraw() { SetStyle(1); }

// The base copy may bring in the source's style, so style 1 is set again after it. A source of
// another kind gives only what the base copies.
void TDGObjDraw::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    SetStyle(1);
    // The qualified call takes this class's table even when the object is of a derived class with
    // a table of its own.
    if (const auto* draw = dynamic_cast<const TDGObjDraw*>(&Source))
        TDGObjDraw::Properties().CopyRows(*this, *draw);
}

template <int TIntRect::*Side>
TPropRow TDGObjDraw::MarginRow(int Code, const char16_t* Key)
{
    using D = TDGObjDraw;
    using V = const TScriptValue&;
    return Custom(Code, Key, TAttrFormat::Int)
        .template OnGet<D, [](const D& o) { return TScriptValue::OfNumber(o.FCollideRect.*Side); }>()
        .template OnSet<D, [](D& o, V v) { o.FCollideRect.*Side = RoundHalfEven(v.Value); }>()
        .template OnRestore<D, [](D& o, V v) { o.FCollideRect.*Side = RoundHalfEven(v.Value); }>();
}

// The record's lines stand in their order after the base's. A line stores its value only: the
// size follows the repeat when the object is drawn.
const TPropertyTable& TDGObjDraw::Properties() const
{
    using D = TDGObjDraw;
    using F = TAttrFormat;
    // Built on the first call and shared by all objects of the class, so a row must not hold the
    // state of one object.
    static const TPropertyTable table(
        {
            Field<&D::FAutoDie>(pAutoDie, u"AutoDie", F::Bool).Listed(0),
            Field<&D::FRepeat>(pRepeat, u"Repeat", F::Int, 1).Listed(1).Via<&D::SetRepeatTime>(),
            Field<&D::FRepSpace>(pSpacing, u"Spacing", F::Int, 1).Listed(2).Via<&D::SetSpacing>(),
            Field<&D::FOrient>(pOrientation, u"Orient", F::Int, 10).Listed(3).Via<&D::SetOrientation>(),
            // The margins are the collision rectangle's insets; the first copies the rectangle.
            MarginRow<&TIntRect::Left>(pMarginLeft, u"MarginLeft")
                .Listed(4)
                .OnCopy<D, [](D& o, const D& s) { o.FCollideRect = s.FCollideRect; }>(),
            MarginRow<&TIntRect::Top>(pMarginTop, u"MarginTop").Listed(5),
            MarginRow<&TIntRect::Right>(pMarginRight, u"MarginRight").Listed(6),
            MarginRow<&TIntRect::Bottom>(pMarginBottom, u"MarginBottom").Listed(7),
        },
        &TDGObjBase::BaseProperties());
    return table;
}

// A count of 0 or less becomes 1. One copy takes the image's own size with no gap: an image 40
// wide with a gap of 5 gives 40, while a count of 3 gives 135. Without an image the size stays as
// it is.
void TDGObjDraw::SetRepeatTime(int Value)
{
    FRepeat = std::int16_t(Value <= 0 ? 1 : Value);
    if (FRepeat < 2 && DibObject()) {
        WriteSize(DibObject()->Width(), DibObject()->Height());
    } else {
        UpdateRepeatSize();
    }
}

void TDGObjDraw::SetOrientation(int Value)
{
    if (std::uint8_t(Value) == FOrient)
        return;
    FOrient = std::uint8_t(Value);
    // A single copy has the same size in both directions, and UpdateRepeatSize would add a gap to
    // it.
    if (FRepeat > 1)
        UpdateRepeatSize();
}

// The gap is counted after each copy, the last one too: (40 + 5) * 3 = 135. Any orientation other
// than 0 is a column.
void TDGObjDraw::UpdateRepeatSize()
{
    if (!DibObject())
        return;
    if (FRepeat <= 0)
        FRepeat = 1;
    if (FOrient != 0) {
        WriteSize(DibObject()->Width(), (DibObject()->Height() + FRepSpace) * FRepeat);
    } else {
        WriteSize((DibObject()->Width() + FRepSpace) * FRepeat, DibObject()->Height());
    }
}

void TDGObjDraw::ReleaseResource()
{
    if (FAutoDie && DibObject() && Scene() && !Scene()->Designing())
        Scene()->TryRemoveDib(DibID(), this);
}

void TDGObjDraw::Draw(TDGDibContext* ADib)
{
    if (!Visible() || !ADib)
        return;
    // This test stands before the reload below, so an AutoDie object out of the view does not
    // fetch its image again on each draw.
    if (Scene() && !Scene()->Designing() && FAutoDie) {
        if (!ObjRect().intersects(QRectF(0, 0, Scene()->ViewWidth(), Scene()->ViewHeight()))) {
            if (DibObject())
                Scene()->TryRemoveDib(DibID(), this);
            return;
        }
    }
    if (!DibObject() && Scene())
        StoreDib(Scene()->Reload(DibID()));
    if (!DibObject() || DibObject()->IsEmpty() || OriginX() >= DibObject()->Width() || OriginY() >= DibObject()->Height())
        return;
    ClampOriginAtZero();
    if (FRepeat < 2) {
        // The size only shrinks here: with an image 40 wide, a width of 100 becomes 40 and a width
        // of 30 stays.
        WriteSize(std::min(Width(), DibObject()->Width()), std::min(Height(), DibObject()->Height()));
        DrawImage(ADib);
        return;
    }
    UpdateRepeatSize();
    // Each copy is drawn at its own place; the object's position stays where it is.
    const QPointF step = FOrient != 0 ? QPointF(0, float(DibObject()->Height() + FRepSpace))
                                      : QPointF(float(DibObject()->Width() + FRepSpace), 0);
    QPointF at(XPos(), YPos());
    for (int i = 0; i < FRepeat; ++i) {
        DrawOriginDib(ADib, at);
        at += step;
    }
}

void TDGObjDraw::DrawOriginDib(TDGDibContext* ADib, QPointF At)
{
    if (!ADib || !DibObject())
        return;
    // A copy wholly outside the target is skipped, so a long row costs little beyond its visible
    // copies.
    if (!QRectF(At, QSizeF(DibObject()->Width(), DibObject()->Height())).intersects(QRectF(0, 0, ADib->Width(), ADib->Height())))
        return;
    ADib->DrawDib(DibObject(), At, QPointF(OriginX(), OriginY()), QSizeF(DibObject()->Width(), DibObject()->Height()),
        QPointF(FlipX(), FlipY()), std::uint16_t(std::clamp<int>(Transparent(), 0, 100)));
}

void TDGObjDraw::Action(TDGDibContext*)
{
    // A position set by the parent wins for this step: the flag is used up and the path waits for
    // the next call.
    if (ParentSetPos())
        SetParentSetPos(false);
    else if (PathMoving())
        StepPath();
}

// An object at (10, 20) of 100 x 50 with margins 5, 5, 10, 10 gives the corners (15, 25) and (100,
// 60).
QRectF TDGObjDraw::CollidedRect() const
{
    return QRectF(QPointF(XPos() + FCollideRect.Left, YPos() + FCollideRect.Top),
        QPointF(XPos() + Width() - FCollideRect.Right, YPos() + Height() - FCollideRect.Bottom));
}

bool TDGObjDraw::PtInObject(float X, float Y) { return IsSolidAt(X - XPos(), Y - YPos()); }

bool TDGObjDraw::IsSolidAt(float X, float Y)
{
    if (!DibObject())
        return false;
    if (X < 0 || Y < 0 || X >= Width() || Y >= Height())
        return false;
    int x = RoundHalfEven(X);
    int y = RoundHalfEven(Y);
    // With an image 40 wide and a gap of 5, x = 50 lies in the second copy and becomes 5. The
    // lower bound of 1 keeps the divisor from reaching zero when a negative gap cancels the
    // image's size.
    if (FOrient != 0)
        y %= std::max(1, DibObject()->Height() + FRepSpace);
    else
        x %= std::max(1, DibObject()->Width() + FRepSpace);
    QPoint at;
    if (!DibObject()->PosInFrame(QPoint(x, y), -1, 0, false, FlipX(), FlipY(), at))
        return false;
    return DibObject()->AlphaAt(at.x(), at.y()) != 0;
}
