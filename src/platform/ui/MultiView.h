#pragma once
// The framework's side menu in drawer mode: a panel that slides in from the left edge of its
// target over a shadow that darkens the target, and slides out again when the shadow is pressed
// or when asked. The menu's content is the panel's child.
//
//   hidden --ShowMaster--> showing --slide ends--> shown
//   shown --HideMaster or a press on the shadow--> hiding --slide ends--> hidden (OnHidden)

#include <QWidget>

#include <functional>
#include <memory>

class TDimLayer;
class TFloatAnimation;

class TMultiView : public QWidget {
public:
    // Lies over target, closed; target's size is followed.
    explicit TMultiView(QWidget* target);
    ~TMultiView() override;

    // The panel's width in logical units.
    int DrawerWidth() const { return FDrawerWidth; }
    void SetDrawerWidth(int value);
    // 0 ... 1: how dark the shadow is once the panel is in.
    float ShadowOpacity() const { return FShadowOpacity; }
    void SetShadowOpacity(float value) { FShadowOpacity = value; }
    // Seconds a slide takes.
    float DurationSliding() const { return FDuration; }
    void SetDurationSliding(float value) { FDuration = value; }

    void ShowMaster();
    void HideMaster();
    // The panel is in, or on its way in.
    bool IsShowed() const { return FShowing; }
    // The panel is moving.
    bool IsSliding() const;
    // The shadow under the panel, while the panel is not out.
    TDimLayer* Shadow() const { return FShadow; }
    // The menu's content, a child that the panel keeps at its own size.
    QWidget* Content() const { return FContent; }
    void SetContent(QWidget* content);

    std::function<void(TMultiView* sender)> OnStartShowing;
    std::function<void(TMultiView* sender)> OnShown;
    std::function<void(TMultiView* sender)> OnStartHiding;
    std::function<void(TMultiView* sender)> OnHidden;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Slide(float to);
    void SlideStep(float x);
    void SlideDone();
    void Fit();

    TDimLayer* FShadow { nullptr };
    QWidget* FContent { nullptr };
    std::unique_ptr<TFloatAnimation> FSlide;
    int FDrawerWidth { 260 };
    float FShadowOpacity { 0.5f };
    float FDuration { 0.2f };
    // The panel's left edge: -width when out, 0 when in.
    float FPosition { 0 };
    bool FShowing { false };
};
