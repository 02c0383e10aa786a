#pragma once
// Small makers shared by the reading module's frames: the filled buttons of its dark screens, the
// font of their labels and a widget that its owner paints.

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

// A rounded, filled caption button; colours are stored 0x00BBGGRR values.
TDexButton* NewPillButton(QWidget* parent, const QString& caption, std::uint32_t fill, std::uint32_t fillDown,
    std::uint32_t ink);
// The orange button of the module's actions (READ, DOWNLOAD, RETRY).
TDexButton* NewActionButton(QWidget* parent, const QString& caption);

// A font of a Windows family (mapped to its free family) at a pixel size.
QFont ReadingFont(QStringView family, int pixels, bool bold = false);
