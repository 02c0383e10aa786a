#pragma once
// The splash's own pictures: the product title on its left and the activity indicator.

#include "platform/ui/Timer.h"

#include <QImage>
#include <QWidget>

// The title picture, drawn once at 672 x 800 pixels and shown at half that size.
QImage SplashTitlePicture();

class TSplashTitle : public QWidget {
public:
    explicit TSplashTitle(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
};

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
