#pragma once
// The framework's track bar (a value between Min and Max set by dragging a thumb along a track)
// and its bitmap variant, whose track is a picture that a subclass fills.

#include "platform/ui/Control.h"

#include <QImage>

#include <functional>

enum class TOrientation { Horizontal, Vertical };

class TTrackBar : public TControl {
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    double Min() const { return FMin; }
    // A minimum above the maximum raises the maximum; the value is kept within both.
    void SetMin(double value);
    double Max() const { return FMax; }
    void SetMax(double value);
    double Value() const { return FValue; }
    // Clamped to Min ... Max; OnChange follows a change.
    void SetValue(double value);
    TOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TOrientation value);

    // The thumb in local coordinates: Min at the left (top), Max at the right (bottom).
    QRectF ThumbRect() const;
    // The value whose thumb is centred on the local point, clamped to Min ... Max.
    double ValueAt(const QPointF& local) const;

    std::function<void(TControl* sender)> OnChange;

protected:
    // The track behind the thumb; the plain track is a grey groove.
    virtual void PaintTrack(QPainter& painter);
    virtual void PaintThumb(QPainter& painter);
    void Paint(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;

private:
    double ThumbLength() const;

    double FMin { 0 };
    double FMax { 10 };
    double FValue { 0 };
    TOrientation FOrientation { TOrientation::Horizontal };
    bool FDragging { false };
    // Where in the thumb the press caught it, so the thumb does not jump under the pointer.
    QPointF FGrip;
};

// A track bar whose whole track is a bitmap of the control's size, filled by FillBitmap and
// filled again when the size, orientation or screen scale changes.
class TBitmapTrackBar : public TTrackBar {
public:
    explicit TBitmapTrackBar(QWidget* parent = nullptr);

    // The track picture as last filled; it carries the screen's device pixel ratio.
    const QImage& Bitmap();

protected:
    // Paints the track into bitmap, in the control's logical coordinates.
    virtual void FillBitmap(QImage& bitmap);
    void PaintTrack(QPainter& painter) override;

private:
    QImage FBitmap;
    TOrientation FFilledOrientation { TOrientation::Horizontal };
};
