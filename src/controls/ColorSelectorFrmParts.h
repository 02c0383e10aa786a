#pragma once
// The small framework controls that the colour selector frame is built from: a tab control whose
// pages slide and whose page indicator is a row of dots, a label, a colour swatch and a picture.
// They live in their own namespace: they serve this frame, not the whole program.

#include "platform/ui/Control.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFloatAnimation;

namespace colorframe {

enum class TTabTransitionDirection { Normal, Reversed };

// Pages stacked above a bar of dots, one dot a page, the active one filled. A press on a dot
// shows its page at once; Next and Previous slide. Presses on a page's background reach the tab
// control's mouse handlers.
class TTabControl : public TControl {
public:
    static constexpr float DotsHeight = 24.0f;

    explicit TTabControl(QWidget* parent = nullptr);
    ~TTabControl() override;

    // A new page, last in the order; the first page added becomes active.
    QWidget* AddTab(const QString& text);
    int TabCount() const { return int(FTabs.size()); }
    QWidget* Tab(int index) const;
    QString TabText(int index) const;
    int TabIndex() const { return FIndex; }
    QWidget* ActiveTab() const { return Tab(FIndex); }
    // At once, ending any slide; an index outside the pages is ignored.
    void SetTabIndex(int index);
    void SetActiveTab(QWidget* tab);
    // Normal: the new page comes in from the right and the old one leaves to the left.
    void SetActiveTabWithTransition(int index, TTabTransitionDirection direction);
    // The page after (before) the active one with a slide; false on the last (first) page.
    bool Next(TTabTransitionDirection direction = TTabTransitionDirection::Normal);
    bool Previous(TTabTransitionDirection direction = TTabTransitionDirection::Normal);
    bool Transitioning() const;
    // The area of the pages and the dot of a page, in local coordinates.
    QRectF PageRect() const;
    QRectF DotRect(int index) const;
    // Transition length in seconds.
    float TransitionDuration { 0.2f };

protected:
    void Paint(QPainter& painter) override;
    void Resize() override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y) override;

private:
    struct TTab {
        QWidget* Page { nullptr };
        QString Text;
    };
    int DotAt(QPointF local) const;
    void LayoutPages();
    void FinishTransition();

    std::vector<TTab> FTabs;
    int FIndex { -1 };
    // The page leaving during a slide, and which way the new one comes in (+1 from the right).
    int FLeaving { -1 };
    int FSlideSign { 1 };
    float FSlide { 1.0f };
    int FPressedDot { -1 };
    std::unique_ptr<TFloatAnimation> FAnimation;
};

// One line of text, left aligned and vertically centred; size in logical units.
class TLabel : public TControl {
public:
    explicit TLabel(QWidget* parent = nullptr, const QString& text = {});

    QString Text() const { return FText; }
    void SetText(const QString& value);
    float FontSize() const { return FFontSize; }
    void SetFontSize(float value);
    QColor FontColor() const { return FColor; }
    void SetFontColor(const QColor& value);

protected:
    void Paint(QPainter& painter) override;

private:
    QString FText;
    float FFontSize { 12.0f };
    QColor FColor { Qt::black };
};

// A swatch of one alpha colour (0xAARRGGBB) over a checkerboard, in a thin grey frame.
class TColorBox : public TControl {
public:
    explicit TColorBox(QWidget* parent = nullptr);

    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t value);

protected:
    void Paint(QPainter& painter) override;

private:
    std::uint32_t FColor { 0xFF000000 };
};

// A picture stretched over the control.
class TImage : public TControl {
public:
    explicit TImage(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& value);

protected:
    void Paint(QPainter& painter) override;

private:
    QImage FBitmap;
};

} // namespace colorframe
