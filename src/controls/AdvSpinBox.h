#pragma once
// The number field with "-" and "+" buttons whose background is its own fill, outline and
// corners instead of a style's; the background painting is shared with the colour combo box.

#include "imaging/DibCanvas.h"

#include <QBrush>
#include <QDoubleSpinBox>
#include <QPen>

#include <functional>

class QPainter;

// The fill, outline and corners of a control's own background. A fill of Qt::NoBrush or a
// stroke of Qt::NoPen is of kind none and is not drawn.
struct TBackgroundShape {
    QBrush Fill { QColor(0xFF, 0xFF, 0xFF) };
    QPen Stroke { QBrush(QColor(0, 0, 0)), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin };
    float XRadius { 0 };
    float YRadius { 0 };
    TCorners Corners { AllCorners };
    TCornerType CornerType { TCornerType::Round };
};

// Fills r (inset by half the stroke's thickness when there is a stroke), then outlines r inset by
// half the thickness, both with the shape's radii, corners and corner type, at opacity 0 ... 1.
void PaintBackground(QPainter& canvas, const QRectF& r, const TBackgroundShape& shape, float opacity);

enum class TNumValueType { Integer, Float };

class TAdvSpinBox : public QDoubleSpinBox {
public:
    explicit TAdvSpinBox(QWidget* parent = nullptr);

    // Min 0, Max 100, Value 0, Increment 1, whole numbers after creation. A value is kept within
    // Min ... Max; a minimum above the maximum moves the maximum up.
    double Min() const { return minimum(); }
    void SetMin(double value) { setMinimum(value); }
    double Max() const { return maximum(); }
    void SetMax(double value) { setMaximum(value); }
    double Value() const { return value(); }
    void SetValue(double value);
    double Increment() const { return singleStep(); }
    void SetIncrement(double value) { setSingleStep(value); }
    TNumValueType ValueType() const { return FValueType; }
    // Whole numbers show no decimals; decimal numbers show DecimalDigits of them.
    void SetValueType(TNumValueType value);
    int DecimalDigits() const { return FDecimalDigits; }
    void SetDecimalDigits(int value);

    const QBrush& Fill() const { return FShape.Fill; }
    void SetFill(const QBrush& value);
    const QPen& Stroke() const { return FShape.Stroke; }
    void SetStroke(const QPen& value);
    float XRadius() const { return FShape.XRadius; }
    void SetXRadius(float value);
    float YRadius() const { return FShape.YRadius; }
    void SetYRadius(float value);
    TCorners Corners() const { return FShape.Corners; }
    void SetCorners(TCorners value);
    TCornerType CornerType() const { return FShape.CornerType; }
    void SetCornerType(TCornerType value);
    const TBackgroundShape& BackgroundShape() const { return FShape; }

    // The spin box's background painted for c onto any canvas and rectangle, at c's absolute
    // opacity (so another control can look like a spin box).
    static void CustomBackgroundPaint(QPainter& Canvas, const QRectF& ARect, const TAdvSpinBox* c);

    // The value was changed: by a button, a key, the wheel or a setter at once, by typing when
    // the text is committed (Return or leaving the field).
    std::function<void(TAdvSpinBox* sender)> OnChange;
    // Every change of the value, typing included.
    std::function<void(TAdvSpinBox* sender)> OnChangeTracking;

    // The step buttons, in local coordinates.
    QRectF MinusButtonRect() const;
    QRectF PlusButtonRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Focus from anything but a click selects the number, so that no caret stands on its digits
    // and typing replaces it.
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Buttons, arrow keys and the wheel step through here; a step commits what was typed.
    void stepBy(int steps) override;

private:
    void LayoutEdit();
    void ValueChanged();
    void EditingFinished();
    void FireChange();

    TBackgroundShape FShape;
    TNumValueType FValueType { TNumValueType::Integer };
    int FDecimalDigits { 2 };
    // Typed text not yet committed.
    bool FTyping { false };
    double FLastChange { 0 };
};
