#pragma once
// The main window's title in its caption bar: the current screen's title, upper case, on one line;
// a fast leftward swipe across it asks to go back.

#include "platform/ui/Control.h"

#include <QString>

#include <functional>

class TTaskTitle : public TControl {
public:
    explicit TTaskTitle(QWidget* parent);

    QString Text() const { return FText; }
    void SetText(const QString& value);

    // A fast swipe from right to left ended on the title.
    std::function<void()> OnSwipedBack;

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void Paint(QPainter& painter) override;

private:
    QString FText;
    bool FPressed { false };
};
