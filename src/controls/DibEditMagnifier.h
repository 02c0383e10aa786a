#pragma once
// The magnifier glass of the edit box's long press: a rectangular loupe that shows its source
// widget's picture around a point, enlarged by LoupeScale.

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QImage;

class TMagnifierGlass : public QWidget {
public:
    // source is the widget whose picture is shown; the glass is placed in parent's coordinates.
    TMagnifierGlass(QWidget* parent, QWidget* source);

    // The point of the source shown at the glass's centre is the source point under the glass's
    // centre moved by this offset.
    QPointF ZoomRegionCenter() const { return FZoomRegionCenter; }
    void SetZoomRegionCenter(const QPointF& value);
    float LoupeScale() const { return FLoupeScale; }
    void SetLoupeScale(float value);

    // The source's picture and how many of its pixels make a logical unit; the source's own
    // widget grab is used when unset.
    std::function<const QImage*()> SourceImage;
    std::function<float()> SourceScale;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> FSource;
    QPointF FZoomRegionCenter { 0, 36 };
    float FLoupeScale { 1.5f };
};
