#include "controls/SelectionControl.h"

#include "controls/DEXImage.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The rotation centre, as fractions of the size; the control is never rotated, so it stays at
// the middle.
constexpr QPointF kCentre(0.5, 0.5);

QColor Argb(std::uint32_t c) { return QColor::fromRgba(c); }

double SkewTan(float degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

} // namespace

TSelectionControl::TSelectionControl(QWidget* parent)
    : TControl(parent)
{
    SetBounds(TControl::BoundsRect());
}

TSelectionControl::~TSelectionControl() = default;

QRectF TSelectionControl::BoundsRect() const
{
    const QRectF outer = TControl::BoundsRect();
    return QRectF(outer.x() + FMargin, outer.y() + FMargin, std::max(0.0, outer.width() - 2 * FMargin),
        std::max(0.0, outer.height() - 2 * FMargin));
}

float TSelectionControl::MarginFor(QSizeF size) const
{
    // The grips reach GripSize beyond the edges (and one more unit for their outline); a skewed
    // control reaches out by the shear of half its height or width.
    double m = std::ceil(FGripSize) + 1.0;
    if (FSkew && FSkewDistance != 0) {
        const double half = FSkewOrient == TSkewOrientation::skewHorizontal ? size.height() / 2 : size.width() / 2;
        m += std::ceil(std::abs(SkewTan(FSkewDistance)) * half);
    }
    return float(std::min(m, 10000.0));
}

void TSelectionControl::SetBounds(const QRectF& r)
{
    const QRectF b(r.x(), r.y(), std::max(0.0, r.width()), std::max(0.0, r.height()));
    FMargin = MarginFor(b.size());
    TControl::SetBounds(b.adjusted(-FMargin, -FMargin, FMargin, FMargin));
}

void TSelectionControl::SetWidth(float w)
{
    const QRectF b = BoundsRect();
    SetBounds(QRectF(b.x(), b.y(), w, b.height()));
}

void TSelectionControl::SetHeight(float h)
{
    const QRectF b = BoundsRect();
    SetBounds(QRectF(b.x(), b.y(), b.width(), h));
}

void TSelectionControl::UpdateMargin() { SetBounds(BoundsRect()); }

void TSelectionControl::SetColor(std::uint32_t Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    update();
}

void TSelectionControl::SetLineColor(std::uint32_t Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    update();
}

void TSelectionControl::SetPicture(TDEXImage* Value)
{
    FPicture.Set(this, Value, [this] { update(); });
    if (Value) {
        if (!Value->IsEmpty())
            SetBounds(QRectF(Position(), QSizeF(Value->Width(), Value->Height())));
    }
    update();
}

void TSelectionControl::SetFrameIndex(int Value)
{
    if (Value == FPictureIndex)
        return;
    FPictureIndex = Value;
    update();
}

void TSelectionControl::SetBitmap(const QImage& Value)
{
    FBitmap = Value;
    if (!FBitmap.isNull()) {
        const double ratio = FBitmap.devicePixelRatio() > 0 ? FBitmap.devicePixelRatio() : 1.0;
        SetBounds(QRectF(Position(), QSizeF(FBitmap.width() / ratio, FBitmap.height() / ratio)));
    }
    update();
}

void TSelectionControl::SetGripSize(float Value)
{
    if (Value == FGripSize)
        return;
    if (Value < FGripSize)
        update();
    FGripSize = std::clamp(Value, 1.0f, 20.0f);
    UpdateMargin();
    update();
}

void TSelectionControl::SetHideSelection(bool Value)
{
    if (Value == FHideSelection)
        return;
    FHideSelection = Value;
    update();
}

void TSelectionControl::SetCanResize(bool Value)
{
    if (Value == FCanResize)
        return;
    FCanResize = Value;
    update();
}

void TSelectionControl::SetMinSize(int Value) { FMinSize = std::max(Value, 1); }

void TSelectionControl::SetProportional(bool Value)
{
    if (Value == FProportional)
        return;
    FProportional = Value;
    update();
}

void TSelectionControl::SetSkew(bool Value)
{
    if (Value == FSkew)
        return;
    const QRectF b = BoundsRect();
    FSkew = Value;
    FixBugForSkew();
    SetBounds(b);
    update();
}

void TSelectionControl::SetSkewOrientation(TSkewOrientation Value)
{
    if (Value == FSkewOrient)
        return;
    const QRectF b = BoundsRect();
    FSkewOrient = Value;
    if (FSkew) {
        SetBounds(b);
        update();
    }
}

void TSelectionControl::SetSkewDistance(float Value)
{
    if (Value == FSkewDistance)
        return;
    const QRectF b = BoundsRect();
    FSkewDistance = Value;
    if (FSkew) {
        SetBounds(b);
        update();
    }
}

QPointF TSelectionControl::SkewPoint(QPointF p) const
{
    if (!FSkew || FSkewDistance == 0)
        return p;
    const double t = SkewTan(FSkewDistance);
    if (FSkewOrient == TSkewOrientation::skewHorizontal)
        return QPointF(p.x() + t * (p.y() - Height() / 2.0), p.y());
    return QPointF(p.x(), p.y() + t * (p.x() - Width() / 2.0));
}

QPointF TSelectionControl::UnskewPoint(QPointF p) const
{
    if (!FSkew || FSkewDistance == 0)
        return p;
    const double t = SkewTan(-FSkewDistance);
    if (FSkewOrient == TSkewOrientation::skewHorizontal)
        return QPointF(p.x() + t * (p.y() - Height() / 2.0), p.y());
    return QPointF(p.x(), p.y() + t * (p.x() - Width() / 2.0));
}

void TSelectionControl::ApplySkewToCanvas(QPainter& painter) const
{
    if (!FSkew || FSkewDistance == 0)
        return;
    const double t = SkewTan(FSkewDistance);
    // x' = x + t (y - H/2), or y' = y + t (x - W/2): SkewPoint as a matrix.
    const QTransform skew = FSkewOrient == TSkewOrientation::skewHorizontal
        ? QTransform(1, 0, t, 1, -t * Height() / 2.0, 0)
        : QTransform(1, t, 0, 1, 0, -t * Width() / 2.0);
    painter.setTransform(skew, true);
}

QRectF TSelectionControl::GripRect(QPointF anchor) const
{
    const double g = FGripSize;
    return QRectF(anchor.x() - g, anchor.y() - g, 2 * g, 2 * g);
}

TSelectionControl::TGrabHandle TSelectionControl::HandleAtPoint(QPointF p) const
{
    if (!FCanResize)
        return TGrabHandle::None;
    const double W = Width();
    const double H = Height();
    const auto hit = [&](QPointF anchor) {
        const QRectF r = GripRect(anchor);
        return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
    };
    if (!FProportional) {
        if (hit(QPointF(0, H / 2)))
            return TGrabHandle::MiddleLeft;
        if (hit(QPointF(W, H / 2)))
            return TGrabHandle::MiddleRight;
        if (hit(QPointF(W / 2, 0)))
            return TGrabHandle::MiddleTop;
        if (hit(QPointF(W / 2, H)))
            return TGrabHandle::MiddleBottom;
    }
    if (hit(QPointF(0, 0)))
        return TGrabHandle::LeftTop;
    if (hit(QPointF(W, 0)))
        return TGrabHandle::RightTop;
    if (hit(QPointF(W, H)))
        return TGrabHandle::RightBottom;
    if (hit(QPointF(0, H)))
        return TGrabHandle::LeftBottom;
    return TGrabHandle::None;
}

bool TSelectionControl::PointInObjectLocal(float X, float Y) const
{
    const QRectF r = LocalRect();
    if (X >= r.left() && Y >= r.top() && X < r.right() && Y < r.bottom())
        return true;
    return HandleAtPoint(UnskewPoint(QPointF(X, Y))) != TGrabHandle::None;
}

bool TSelectionControl::PointInObject(const QPointF& widgetPoint) const
{
    return PointInObjectLocal(float(widgetPoint.x() - FMargin), float(widgetPoint.y() - FMargin));
}

void TSelectionControl::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (!isEnabled())
        return;
    x -= FMargin;
    y -= FMargin;
    TControl::MouseDown(button, shift, x, y);
    FDownPos = UnskewPoint(QPointF(x, y));
    if (button != Qt::LeftButton)
        return;
    FTracking = true;
    FRatio = Height() > 0 ? Width() / Height() : 1.0f;
    FActiveHandle = HandleAtPoint(FDownPos);
    if (FActiveHandle == TGrabHandle::None && OnStartMoving) {
        const QPointF inParent = Position() + QPointF(x, y);
        bool continueMove = true;
        OnStartMoving(this, float(inParent.x()), float(inParent.y()), continueMove);
        if (!continueMove) {
            FTracking = false;
            FDisableChangeEvent = true;
        }
    }
}

QRectF TSelectionControl::MoveBounds() const
{
    if (FUseCustomBounds && !FCustomBounds.isEmpty())
        return FCustomBounds;
    if (const QWidget* p = parentWidget())
        return QRectF(0, 0, p->width(), p->height());
    // A control without a parent is a window of its own: nothing to keep it inside.
    return QRectF();
}

void TSelectionControl::MouseMove(TShiftState shift, float x, float y)
{
    if (!isEnabled() || FDisableMoving)
        return;
    x -= FMargin;
    y -= FMargin;
    TControl::MouseMove(shift, x, y);
    FixBugForSkew();
    const QPointF P = UnskewPoint(QPointF(x, y));
    if (!FTracking) {
        const TGrabHandle hot = HandleAtPoint(P);
        if (hot != FHotHandle) {
            FHotHandle = hot;
            update();
        }
        return;
    }
    if (!shift.testFlag(TShiftFlag::Left))
        return;
    if (FActiveHandle != TGrabHandle::None) {
        ResizeByHandle(float(P.x()), float(P.y()));
        return;
    }
    const QPointF before = Position();
    QPointF pos = before + (P - FDownPos);
    const QRectF limits = MoveBounds();
    if (FParentBounds && !limits.isNull()) {
        pos.setX(std::max(pos.x(), limits.left()));
        pos.setY(std::max(pos.y(), limits.top()));
        if (pos.x() + Width() > limits.right())
            pos.setX(limits.right() - Width());
        if (pos.y() + Height() > limits.bottom())
            pos.setY(limits.bottom() - Height());
    }
    if (FConstraint == TSelectionConstrain::Vertical)
        pos.setX(before.x());
    else if (FConstraint == TSelectionConstrain::Horizontal)
        pos.setY(before.y());
    SetPosition(pos);
    if (OnTrack)
        OnTrack(this);
}

void TSelectionControl::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (!isEnabled())
        return;
    TControl::MouseUp(button, shift, x - FMargin, y - FMargin);
    if (!FDisableChangeEvent && OnChange)
        OnChange(this);
    FActiveHandle = TGrabHandle::None;
    FDisableChangeEvent = false;
    if (button == Qt::LeftButton)
        FTracking = false;
}

void TSelectionControl::MouseLeave()
{
    TControl::MouseLeave();
    FHotHandle = TGrabHandle::None;
    update();
}

QSizeF TSelectionControl::ProportionalSize(QSizeF S) const
{
    const double m = FMinSize;
    const double r = FRatio > 0 ? FRatio : 1.0;
    if (r * S.height() > S.width()) {
        S.setWidth(std::max(S.width(), m));
        S.setHeight(S.width() / r);
        if (S.height() < m)
            S = QSizeF(m * r, m);
    } else {
        S.setHeight(std::max(S.height(), m));
        S.setWidth(S.height() * r);
        if (S.width() < m)
            S = QSizeF(m, m / r);
    }
    return S;
}

void TSelectionControl::ResizeByHandle(float AX, float AY)
{
    const double W = Width();
    const double H = Height();
    const double m = FMinSize;
    const double cx = kCentre.x();
    const double cy = kCentre.y();
    double ax = AX;
    double ay = AY;
    // Each grip moves its own edges: a left edge takes x from the pointer (left = W - ax), a right
    // edge takes the width from it, and so on; the pivot is where the centre of the old frame
    // must go so that the edges that do not move stay put.
    bool left = false;
    bool top = false;
    bool sizesX = true;
    bool sizesY = true;
    switch (FActiveHandle) {
    case TGrabHandle::LeftTop:
        left = top = true;
        break;
    case TGrabHandle::RightTop:
        top = true;
        break;
    case TGrabHandle::LeftBottom:
        left = true;
        break;
    case TGrabHandle::RightBottom:
        break;
    case TGrabHandle::MiddleLeft:
        left = true;
        sizesY = false;
        break;
    case TGrabHandle::MiddleRight:
        sizesY = false;
        break;
    case TGrabHandle::MiddleTop:
        top = true;
        sizesX = false;
        break;
    case TGrabHandle::MiddleBottom:
        sizesX = false;
        break;
    case TGrabHandle::None:
        return;
    }
    QSizeF S(sizesX ? (left ? W - ax : ax) : W, sizesY ? (top ? H - ay : ay) : H);
    // The height is clamped before the width.
    if (sizesY && S.height() < m) {
        ay = top ? H - m : m;
        S.setHeight(m);
    }
    if (sizesX && S.width() < m) {
        ax = left ? W - m : m;
        S.setWidth(m);
    }
    if (FProportional && sizesX && sizesY) {
        const QSizeF P = ProportionalSize(S);
        const QSizeF k = S - P;
        ax += left ? k.width() : -k.width();
        ay += top ? k.height() : -k.height();
        S = P;
    }
    QPointF pivot(W * cx, H * cy);
    if (sizesX)
        pivot.setX(left ? W * cx + ax * (1 - cx) : W * cx + (ax - W) * cx);
    if (sizesY)
        pivot.setY(top ? H * cy + ay * (1 - cy) : H * cy + (ay - H) * cy);
    PlaceAroundPivot(pivot, S);
    if (OnTrack)
        OnTrack(this);
}

void TSelectionControl::PlaceAroundPivot(QPointF pivot, QSizeF S)
{
    // Local coordinates map to the parent's by the control's position; without a parent the
    // same sum gives the window's coordinates.
    const QPointF inParent = Position() + SkewPoint(pivot);
    QPointF topLeft(inParent.x() - S.width() * kCentre.x(), inParent.y() - S.height() * kCentre.y());
    if (const QWidget* p = parentWidget(); p && FParentBounds) {
        if (topLeft.x() < 0) {
            S.setWidth(S.width() + topLeft.x());
            topLeft.setX(0);
        }
        if (topLeft.y() < 0) {
            S.setHeight(S.height() + topLeft.y());
            topLeft.setY(0);
        }
        if (topLeft.x() + S.width() > p->width())
            S.setWidth(p->width() - topLeft.x());
        if (topLeft.y() + S.height() > p->height())
            S.setHeight(p->height() - topLeft.y());
    }
    SetBounds(QRectF(topLeft, S));
}

void TSelectionControl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(AbsoluteOpacity());
    painter.translate(FMargin, FMargin);
    if (OnPainting)
        OnPainting(this, painter, LocalRect());
    Paint(painter);
    DoPaint(painter);
}

void TSelectionControl::DoPaint(QPainter& painter)
{
    if (OnPaint)
        OnPaint(this, painter, LocalRect());
}

void TSelectionControl::Paint(QPainter& painter)
{
    if (FHideSelection)
        return;
    painter.save();
    ApplySkewToCanvas(painter);
    const double opacity = AbsoluteOpacity();
    const QRectF local = LocalRect();
    if (!OnPaint) {
        if (FPicture) {
            FPicture->DrawInRect(painter, local, std::uint16_t(RoundHalfEven(opacity * 100)), FPictureIndex, 1, 1);
        } else if (!FBitmap.isNull()) {
            painter.save();
            painter.setOpacity(1.0);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(local, FBitmap, QRectF(FBitmap.rect()));
            painter.restore();
        } else {
            QPen pen(Argb(FLineColor), 1.0, Qt::DashLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(local.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    if (FCanResize) {
        const double W = Width();
        const double H = Height();
        struct TGrip {
            TGrabHandle Handle;
            QPointF Anchor;
        };
        const TGrip grips[] = {
            { TGrabHandle::MiddleLeft, QPointF(0, H / 2) },
            { TGrabHandle::MiddleRight, QPointF(W, H / 2) },
            { TGrabHandle::MiddleTop, QPointF(W / 2, 0) },
            { TGrabHandle::MiddleBottom, QPointF(W / 2, H) },
            { TGrabHandle::LeftTop, QPointF(0, 0) },
            { TGrabHandle::RightTop, QPointF(W, 0) },
            { TGrabHandle::RightBottom, QPointF(W, H) },
            { TGrabHandle::LeftBottom, QPointF(0, H) },
        };
        painter.setOpacity(opacity);
        painter.setPen(QPen(Argb(FLineColor), 1.0));
        for (const TGrip& g : grips) {
            const bool middle = g.Handle == TGrabHandle::MiddleLeft || g.Handle == TGrabHandle::MiddleRight
                || g.Handle == TGrabHandle::MiddleTop || g.Handle == TGrabHandle::MiddleBottom;
            if (middle && FProportional)
                continue;
            const std::uint32_t fill = !isEnabled() ? 0xFF808080 : g.Handle == FHotHandle ? FSelColor : FColor;
            painter.setBrush(Argb(fill));
            painter.drawRect(GripRect(g.Anchor).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    painter.restore();
}
