#pragma once
// The framework's drop-down popup: a Qt::Popup window that opens below its placement target and
// closes when it is told to or when the user presses anywhere outside it. The drop-down panel is
// its child (with a layout or geometry of its own); the popup's size is the widget's size.

#include <QPointer>
#include <QWidget>

#include <functional>

class TPopup : public QWidget {
public:
    // owner holds the popup for its lifetime; the popup is a window of its own.
    explicit TPopup(QWidget* owner);

    QWidget* PlacementTarget() const { return FTarget; }
    void SetPlacementTarget(QWidget* target) { FTarget = target; }

    // Below the target, or at a point of the screen given to SetAbsolutePosition.
    enum class TPlacement { Bottom, Absolute };
    TPlacement Placement() const { return FPlacement; }
    void SetPlacement(TPlacement Value) { FPlacement = Value; }
    void SetAbsolutePosition(const QPoint& Global) { FAbsolute = Global; }

    bool IsOpen() const { return isVisible(); }
    // Opens below the target's bottom-left corner (below the owner when there is no target),
    // moved above it or to the left where the screen ends.
    void Popup();
    void ClosePopup();

    std::function<void(TPopup* sender)> OnPopup;
    // The popup closed, by ClosePopup or by a press outside it.
    std::function<void(TPopup* sender)> OnClosePopup;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPoint PlacedAt() const;

    QPointer<QWidget> FTarget;
    bool FOpen { false };
    TPlacement FPlacement { TPlacement::Bottom };
    QPoint FAbsolute;
};
