#pragma once
// Small makers shared by the reading module's frames: the font of their labels and a widget that
// its owner paints.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPainter;
class TDexButton;

// A plain widget whose painting is its owner's: a background, a page, a callout.
class TPaintedBox : public QWidget {
public:
    using TPaint = std::function<void(QPainter& painter, const QRect& rect)>;
    TPaintedBox(QWidget* parent, TPaint paint) : QWidget(parent), FPaint(std::move(paint)) { }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPaint FPaint;
};

// A font of a Windows family (mapped to its free family) at a pixel size.
QFont ReadingFont(QStringView family, int pixels, bool bold = false);
