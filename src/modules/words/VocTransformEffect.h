#pragma once
// Shows a widget turned and scaled about a point of its own, as the framework's rotation and
// scale properties did: the widget paints itself upright and the effect draws that picture
// transformed, reaching beyond the widget's rectangle by Reach on every side.

#include <QGraphicsEffect>
#include <QPointF>

class TTransformEffect : public QGraphicsEffect {
public:
    explicit TTransformEffect(QObject* parent = nullptr);

    // Degrees, clockwise on the screen.
    float Angle() const { return FAngle; }
    void SetAngle(float value);
    float Scale() const { return FScale; }
    void SetScale(float value);
    // The centre of both, in the widget's coordinates.
    QPointF Centre() const { return FCentre; }
    void SetCentre(QPointF value);
    void SetReach(float value);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    float FAngle { 0 };
    float FScale { 1 };
    float FReach { 0 };
    QPointF FCentre;
};
