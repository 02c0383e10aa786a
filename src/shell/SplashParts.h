#pragma once
// The splash's own pictures: the product title on its left, and the activity indicator it shows.

#include "controls/ActivityIndicator.h"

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
