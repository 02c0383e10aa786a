#pragma once
// Layers that dim what lies under them: TDimLayer, a shadow over its parent (the backdrop of
// in-window popups, the shade behind a sliding panel), and the opacity of a container of widgets.

#include <QColor>
#include <QWidget>

#include <functional>

// Covers its parent widget whole, above its siblings, following the parent's size; paints Color
// at Opacity and takes the presses that fall on it, so nothing under it reacts. Popups over the
// form are its children.
class TDimLayer : public QWidget {
public:
    explicit TDimLayer(QWidget* parent);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    // 0 ... 1, multiplied with the colour's own alpha.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float value);

    // A press and release on the layer itself (not on a child).
    std::function<void(TDimLayer* sender)> OnClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Watch(QWidget* parent);
    void Cover();

    QWidget* FWatched { nullptr };
    QColor FColor { 0, 0, 0 };
    float FOpacity { 1.0f };
    bool FPressed { false };
};

// Opacity of a container and everything in it (the content area while the main window switches
// screens), through a QGraphicsOpacityEffect that exists only while the value is below 1. It takes
// the place of any other graphics effect of the widget.
void SetContainerOpacity(QWidget* container, float opacity);
float ContainerOpacity(const QWidget* container);
