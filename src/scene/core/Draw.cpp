/*
 * Draws an image object into a bitmap, once or as a row or column of copies, and tells whether a
 * point hits a pixel of it that is not fully transparent. FDib holds the image; Draw reloads it by
 * FID when it is missing, which lets objects with FAutoDie give it up while out of view. FRepeat,
 * FRepSpace and FOrient describe the copies, and UpdateRepeatSize derives FWidth and FHeight from
 * them. The hit test and the collision rectangle rely on that size.
 */
#include "scene/core/Draw.h"

#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "scene/core/AttrText.h"
#include "scene/core/Scene.h"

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

TDGObjDraw::TDGObjDraw() { FStyle = 1; }

// The base copies what the kinds share; the repeat, orientation and margin settings follow only
// when the source is a draw object too.
void TDGObjDraw::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    FStyle = 1;
    if (const auto* draw = dynamic_cast<const TDGObjDraw*>(&Source)) {
        FAutoDie = draw->FAutoDie;
        FRepeat = draw->FRepeat;
        FRepSpace = draw->FRepSpace;
        FOrient = draw->FOrient;
        FCollideRect = draw->FCollideRect;
    }
}

QString TDGObjDraw::GetAttributesText() const
{
    return TDGObjBase::GetAttributesText() + QStringLiteral("AutoDie:") + BoolToAttr(FAutoDie) + QStringLiteral("\rRepeat:")
        + QString::number(FRepeat) + QStringLiteral("\rSpacing:") + QString::number(FRepSpace) + QStringLiteral("\rOrient:")
        + QString::number(FOrient) + QStringLiteral("\rMarginLeft:") + QString::number(FCollideRect.Left)
        + QStringLiteral("\rMarginTop:") + QString::number(FCollideRect.Top) + QStringLiteral("\rMarginRight:")
        + QString::number(FCollideRect.Right) + QStringLiteral("\rMarginBottom:") + QString::number(FCollideRect.Bottom)
        + u'\r';
}

// Stores the values directly, not through SetRepeatTime or SetOrientation, so the size is not
// derived here. For two or more copies Draw does that later.
void TDGObjDraw::SetAttribute(QStringView Name, const QString& Value)
{
    if (Name == u"AutoDie")
        FAutoDie = AttrToBool(Value);
    else if (Name == u"Repeat")
        FRepeat = std::int16_t(AttrToIntDef(Value, 1));
    else if (Name == u"Spacing")
        FRepSpace = AttrToIntDef(Value, 1);
    else if (Name == u"Orient")
        FOrient = std::uint8_t(AttrToIntDef(Value, 10));
    else if (Name == u"MarginLeft")
        FCollideRect.Left = AttrToIntDef(Value, 0);
    else if (Name == u"MarginTop")
        FCollideRect.Top = AttrToIntDef(Value, 0);
    else if (Name == u"MarginRight")
        FCollideRect.Right = AttrToIntDef(Value, 0);
    else if (Name == u"MarginBottom")
        FCollideRect.Bottom = AttrToIntDef(Value, 0);
    else
        TDGObjBase::SetAttribute(Name, Value);
}

void TDGObjDraw::SetRepeatTime(int Value)
{
    FRepeat = std::int16_t(Value <= 0 ? 1 : Value);
    // A single copy takes the image's own size. UpdateRepeatSize would add the spacing: an image
    // 100 wide with spacing 5 would become 105.
    if (FRepeat < 2 && FDib) {
        FWidth = FDib->Width();
        FHeight = FDib->Height();
    } else {
        UpdateRepeatSize();
    }
}

// 0 lays the copies out to the right, any other value downwards. The size depends on the direction
// only when there is more than one copy.
void TDGObjDraw::SetOrientation(int Value)
{
    if (std::uint8_t(Value) == FOrient)
        return;
    FOrient = std::uint8_t(Value);
    if (FRepeat > 1)
        UpdateRepeatSize();
}

// Each copy counts with its spacing, the last one too. A 40 by 20 image with spacing 5 and 3
// copies becomes 135 by 20 in a row and 40 by 75 in a column. Without an image the size stays as
// it was.
void TDGObjDraw::UpdateRepeatSize()
{
    if (!FDib)
        return;
    if (FRepeat <= 0)
        FRepeat = 1;
    if (FOrient != 0) {
        FWidth = FDib->Width();
        FHeight = (FDib->Height() + FRepSpace) * FRepeat;
    } else {
        FWidth = (FDib->Width() + FRepSpace) * FRepeat;
        FHeight = FDib->Height();
    }
}

void TDGObjDraw::ReleaseResource()
{
    // Only a running scene gives images up; while designing they stay.
    if (FAutoDie && FDib && FParent && !FParent->Designing)
        FParent->TryRemoveDib(FID, this);
}

void TDGObjDraw::Draw(TDGDibContext* ADib)
{
    if (!FEnabled || !ADib)
        return;
    if (FParent && !FParent->Designing && FAutoDie) {
        // Tested before the reload below, so an object out of view does not fetch its image again
        // only to drop it.
        if (!ObjRect().intersects(QRectF(0, 0, FParent->ViewWidth(), FParent->ViewHeight()))) {
            if (FDib)
                FParent->TryRemoveDib(FID, this);
            return;
        }
    }
    if (!FDib && FParent)
        FDib = FParent->Reload(FID);
    // An origin at or past the image's edge leaves nothing to show. Negative origins pass this
    // test and are raised to 0 next.
    if (!FDib || FDib->IsEmpty() || FOriginX >= FDib->Width() || FOriginY >= FDib->Height())
        return;
    FOriginX = std::max(FOriginX, 0);
    FOriginY = std::max(FOriginY, 0);
    if (FRepeat < 2) {
        // Never larger than the image, so a size left over from several copies shrinks back; a
        // smaller size is kept.
        FWidth = std::min(FWidth, FDib->Width());
        FHeight = std::min(FHeight, FDib->Height());
        DrawImage(ADib);
        return;
    }
    // Done at each draw because the image may just have been loaded, or the settings changed
    // through SetAttribute.
    UpdateRepeatSize();
    // Each copy is drawn at its own place; the object's position stays where it is.
    const QPointF step = FOrient != 0 ? QPointF(0, float(FDib->Height() + FRepSpace))
                                      : QPointF(float(FDib->Width() + FRepSpace), 0);
    QPointF at(Fx, Fy);
    for (int i = 0; i < FRepeat; ++i) {
        DrawOriginDib(ADib, at);
        at += step;
    }
}

void TDGObjDraw::DrawOriginDib(TDGDibContext* ADib, QPointF At)
{
    if (!ADib || !FDib)
        return;
    // Skips a copy that lies wholly outside the target, which saves work in long rows.
    if (!QRectF(At, QSizeF(FDib->Width(), FDib->Height())).intersects(QRectF(0, 0, ADib->Width(), ADib->Height())))
        return;
    ADib->DrawDib(FDib, At, QPointF(FOriginX, FOriginY), QSizeF(FDib->Width(), FDib->Height()),
        QPointF(FFlipX, FFlipY), std::uint16_t(std::clamp<int>(FTrans, 0, 100)));
}

void TDGObjDraw::Action(TDGDibContext*)
{
    // The flag holds the path back for one call: that call clears it, and the next one steps
    // again.
    if (FParentSetPos)
        FParentSetPos = false;
    else if (FPathMoving)
        StepPath();
}

// Positive margins shrink the rectangle on all four sides, negative ones widen it. With Fx 10,
// width 100, left margin 5 and right margin 20 it runs from 15 to 90.
QRectF TDGObjDraw::CollidedRect() const
{
    return QRectF(QPointF(Fx + FCollideRect.Left, Fy + FCollideRect.Top),
        QPointF(Fx + FWidth - FCollideRect.Right, Fy + FHeight - FCollideRect.Bottom));
}

bool TDGObjDraw::PtInObject(float X, float Y) { return IsSolidAt(X - Fx, Y - Fy); }

// X and Y are relative to the object's top left. A missing image counts as not hit; it is not
// loaded for the test.
bool TDGObjDraw::IsSolidAt(float X, float Y)
{
    if (!FDib)
        return false;
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return false;
    int x = RoundHalfEven(X);
    int y = RoundHalfEven(Y);
    // Folds a point in any copy back onto the first. In a column with image height 20 and spacing
    // 5, y 52 becomes 2, in the third copy. The lower bound of 1 keeps the divisor above zero when
    // a negative spacing cancels the height.
    if (FOrient != 0)
        y %= std::max(1, FDib->Height() + FRepSpace);
    else
        x %= std::max(1, FDib->Width() + FRepSpace);
    QPoint at;
    if (!FDib->PosInFrame(QPoint(x, y), -1, 0, false, FFlipX, FFlipY, at))
        return false;
    return FDib->AlphaAt(at.x(), at.y()) != 0;
}

void TDGObjDraw::SetValue(int Code, double Number, const QString& Text, TDGObjBase* Obj)
{
    const int rounded = RoundHalfEven(Number);
    switch (Code) {
    // Tested unrounded, so 0.3 switches it on although it rounds to 0.
    case pAutoDie: FAutoDie = Number != 0; break;
    // Repeat and orientation go through their setters so that the object's size follows at once.
    case pRepeat: SetRepeatTime(rounded); break;
    case pOrientation: SetOrientation(std::uint8_t(rounded)); break;
    case pSpacing: SetSpacing(rounded); break;
    case pMarginLeft: FCollideRect.Left = rounded; break;
    case pMarginTop: FCollideRect.Top = rounded; break;
    case pMarginRight: FCollideRect.Right = rounded; break;
    case pMarginBottom: FCollideRect.Bottom = rounded; break;
    default: TDGObjBase::SetValue(Code, Number, Text, Obj); break;
    }
}

std::uint8_t TDGObjDraw::GetValue(int Code, double& Number, QString& Text, TDGObjBase*& Obj) const
{
    switch (Code) {
    case pAutoDie: Number = FAutoDie; break;
    case pRepeat: Number = FRepeat; break;
    case pOrientation: Number = FOrient; break;
    case pSpacing: Number = FRepSpace; break;
    case pMarginLeft: Number = FCollideRect.Left; break;
    case pMarginTop: Number = FCollideRect.Top; break;
    case pMarginRight: Number = FCollideRect.Right; break;
    case pMarginBottom: Number = FCollideRect.Bottom; break;
    // Codes unknown here go to the base, which sets Number and Text itself; the cases above share
    // the return below.
    default: return TDGObjBase::GetValue(Code, Number, Text, Obj);
    }
    Text.clear();
    return vtNumber;
}

void TDGObjDraw::GetPropsToList(TPropList& List) const
{
    TDGObjBase::GetPropsToList(List);
    for (const int code : { 49, 184, 297, 213, 422, 423, 424, 425 })
        AddPropName(List, code);
}
