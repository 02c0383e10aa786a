#pragma once
// The turning dots that the splash and the download frames show while they wait.

#include "platform/ui/Timer.h"

#include <QWidget>

// Twelve dots going round while Enabled; its steps follow the program's clock.
class TActivityIndicator : public QWidget {
public:
    explicit TActivityIndicator(QWidget* parent);
    bool Enabled() const { return FTimer.Enabled(); }
    void SetEnabled(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTimer FTimer;
    int FStep { 0 };
};
