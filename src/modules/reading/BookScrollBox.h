#pragma once
// The bookshelf's scrolling area: a content widget moved up and down under a viewport the size of
// the box, with a thin scroll bar laid over its right edge, so the tiles get the box's whole
// width. The wheel and the bar scroll it; presses on the content go to OnMouseDown / Move / Up in
// content coordinates (the point plus the viewport position).

#include <QPointF>
#include <QWidget>

#include <functional>

class QScrollBar;

class TBookScrollBox : public QWidget {
public:
    explicit TBookScrollBox(QWidget* parent);

    // The widget that holds the tiles; its height is set with SetContentHeight.
    QWidget* Content() const { return FContent; }
    void SetContentHeight(int height);
    int ContentHeight() const;
    // The vertical scroll, 0 at the top.
    int ViewportY() const;
    void SetViewportY(int y);
    QScrollBar* ScrollBar() const { return FBar; }

    std::function<void(const QPointF& contentPoint)> OnMouseDown;
    std::function<void(const QPointF& contentPoint)> OnMouseMove;
    std::function<void(const QPointF& contentPoint)> OnMouseUp;
    std::function<void()> OnResize;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Place();

    QWidget* FContent { nullptr };
    QScrollBar* FBar { nullptr };
    int FContentHeight { 0 };
};
