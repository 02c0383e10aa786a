#pragma once
// A control that the user drags, and resizes by grips, inside its parent: it shows a frame of an
// image list, a bitmap or a dashed outline, optionally skewed (selection handles, object frames).

#include "controls/DEXImage.h"
#include "platform/ui/Control.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <functional>


class TSelectionControl : public TControl {
public:
    enum class TGrabHandle {
        None,
        LeftTop,
        RightTop,
        LeftBottom,
        RightBottom,
        MiddleLeft,
        MiddleTop,
        MiddleRight,
        MiddleBottom
    };
    enum class TSkewOrientation { skewHorizontal, skewVertical };
    enum class TSelectionConstrain { Anywhere, Vertical, Horizontal };

    explicit TSelectionControl(QWidget* parent = nullptr);
    ~TSelectionControl() override;

    // The grips (and a skewed drawing) stick out of the control, so the widget reaches beyond the
    // control's bounds on every side by Margin. These give and take the control's own bounds, in the
    // parent's logical coordinates; local coordinates of the events and of painting have the
    // control's top-left at (0, 0).
    QRectF BoundsRect() const;
    void SetBounds(const QRectF& r);
    void SetBounds(float x, float y, float w, float h) { SetBounds(QRectF(x, y, w, h)); }
    QPointF Position() const { return BoundsRect().topLeft(); }
    void SetPosition(const QPointF& p) { SetBounds(QRectF(p, BoundsRect().size())); }
    float Width() const { return float(BoundsRect().width()); }
    void SetWidth(float w);
    float Height() const { return float(BoundsRect().height()); }
    void SetHeight(float h);
    QRectF LocalRect() const { return QRectF(QPointF(0, 0), BoundsRect().size()); }
    // Widget coordinates minus this are local coordinates.
    float Margin() const { return FMargin; }

    // Colours are 32-bit ARGB.
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t Value);
    std::uint32_t LineColor() const { return FLineColor; }
    void SetLineColor(std::uint32_t Value);
    std::uint32_t SelColor() const { return FSelColor; }
    void SetSelColor(std::uint32_t Value) { FSelColor = Value; }
    // Not owned; a list that is destroyed is forgotten. A non-empty one sizes the control.
    TDEXImage* Picture() const { return FPicture; }
    void SetPicture(TDEXImage* Value);
    int FrameIndex() const { return FPictureIndex; }
    void SetFrameIndex(int Value);
    // Owned; shown when no picture is set. A non-empty one sizes the control to its size divided
    // by its device pixel ratio.
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Value);
    bool UseCustomBounds() const { return FUseCustomBounds; }
    void SetUseCustomBounds(bool Value) { FUseCustomBounds = Value; }
    // Moving limits in the parent's coordinates, used with UseCustomBounds when not empty.
    QRectF CustomBounds() const { return FCustomBounds; }
    void SetCustomBounds(const QRectF& Value) { FCustomBounds = Value; }
    bool DisableMoving() const { return FDisableMoving; }
    void SetDisableMoving(bool Value) { FDisableMoving = Value; }
    // Half the side of a grip square, 1 to 20.
    float GripSize() const { return FGripSize; }
    void SetGripSize(float Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool CanResize() const { return FCanResize; }
    void SetCanResize(bool Value);
    TSelectionConstrain Constraint() const { return FConstraint; }
    void SetConstraint(TSelectionConstrain Value) { FConstraint = Value; }
    // The smallest width and height while resizing, at least 1.
    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value);
    bool ParentBounds() const { return FParentBounds; }
    void SetParentBounds(bool Value) { FParentBounds = Value; }
    // Keeps the width/height ratio; the middle grips are then neither drawn nor active.
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool Skew() const { return FSkew; }
    void SetSkew(bool Value);
    TSkewOrientation SkewOrientation() const { return FSkewOrient; }
    void SetSkewOrientation(TSkewOrientation Value);
    // Degrees.
    float SkewDistance() const { return FSkewDistance; }
    void SetSkewDistance(float Value);
    // The grip being dragged (None for a move) and the grip under the pointer.
    TGrabHandle ActiveHandle() const { return FActiveHandle; }
    TGrabHandle HotHandle() const { return FHotHandle; }

    // The original's workaround for its GPU canvas; this canvas is never that one, so there is
    // nothing to do.
    void FixBugForSkew() { }

    // Local point p, unskewed, to the grip around it; None without CanResize.
    TGrabHandle HandleAtPoint(QPointF p) const;
    // The control's shape: its rectangle, or a grip (which may lie outside it).
    bool PointInObjectLocal(float X, float Y) const;
    QPointF SkewPoint(QPointF p) const;
    QPointF UnskewPoint(QPointF p) const;

    // After the release of a move or resize.
    std::function<void(TControl* sender)> OnChange;
    // At every step of a move or resize.
    std::function<void(TControl* sender)> OnTrack;
    // Asked before a move starts, with the press point in the parent's coordinates; setting
    // ContinueMove false keeps the control where it is.
    std::function<void(TControl* sender, float X, float Y, bool& ContinueMove)> OnStartMoving;

protected:
    bool PointInObject(const QPointF& widgetPoint) const override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseLeave() override;
    void Paint(QPainter& painter) override;
    void DoPaint(QPainter& painter) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF GripRect(QPointF anchor) const;
    void ApplySkewToCanvas(QPainter& painter) const;
    QRectF MoveBounds() const;
    QSizeF ProportionalSize(QSizeF S) const;
    void ResizeByHandle(float AX, float AY);
    void PlaceAroundPivot(QPointF pivot, QSizeF S);
    float MarginFor(QSizeF size) const;
    // The widget follows a new margin, keeping the control's bounds.
    void UpdateMargin();

    QImage FBitmap;
    TWatchedImage FPicture;
    int FPictureIndex { 0 };
    bool FParentBounds { true };
    bool FUseCustomBounds { false };
    QRectF FCustomBounds;
    bool FHideSelection { false };
    int FMinSize { 15 };
    bool FProportional { false };
    float FGripSize { 3.0f };
    float FRatio { 1.0f };
    TGrabHandle FActiveHandle { TGrabHandle::None };
    TGrabHandle FHotHandle { TGrabHandle::None };
    QPointF FDownPos;
    bool FCanResize { true };
    std::uint32_t FLineColor { 0xFF1072C5 };
    bool FDisableChangeEvent { false };
    std::uint32_t FColor { 0xFFFFFFFF };
    std::uint32_t FSelColor { 0xFFFF0000 };
    bool FSkew { false };
    TSkewOrientation FSkewOrient { TSkewOrientation::skewHorizontal };
    float FSkewDistance { 0.0f };
    bool FDisableMoving { false };
    TSelectionConstrain FConstraint { TSelectionConstrain::Anywhere };
    // A left press that began a move or resize and was not refused.
    bool FTracking { false };
    float FMargin { 4.0f };
};
