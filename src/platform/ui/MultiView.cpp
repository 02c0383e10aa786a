/*
 * Slides a panel in from the left edge of a target widget over a darkening shadow. The shadow is
 * the target's child and the panel the shadow's, so both are clipped to the target and a click
 * beside the panel closes it. ShowMaster and HideMaster set FShowing and start the slide; each
 * step moves FPosition, from minus the drawer width (closed) to 0 (open), and SlideDone reads
 * FShowing to tell which way it ended.
 */
#include "platform/ui/MultiView.h"

#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TMultiView::TMultiView(QWidget* target)
    : QWidget(nullptr)
{
    FShadow = new TDimLayer(target);
    FShadow->SetColor(Qt::black);
    FShadow->SetOpacity(0);
    FShadow->OnClick = [this](TDimLayer*) { HideMaster(); };
    FShadow->hide();
    setParent(FShadow);
    setAutoFillBackground(false);
    FPosition = -float(FDrawerWidth);
    // No QObject parent, as the unique_ptr owns the animation. The getter lets a slide reversed
    // halfway go on from where the panel is.
    FSlide = std::make_unique<TFloatAnimation>(
        nullptr, [this](float x) { SlideStep(x); }, [this] { return FPosition; });
    FSlide->StartFromCurrent = true;
    FSlide->Interpolation = TInterpolationType::Cubic;
    FSlide->AnimationType = TAnimationType::Out;
    FSlide->OnFinish = [this](TFloatAnimation*) { SlideDone(); };
    // The shadow follows the target's size; the panel follows the shadow's height.
    FShadow->installEventFilter(this);
    Fit();
}

TMultiView::~TMultiView()
{
    FSlide.reset();
}

void TMultiView::SetDrawerWidth(int value)
{
    // At least 1, because SlideStep divides by the width. A closed, resting panel also moves to
    // its new hidden position, such as -300 for 300.
    FDrawerWidth = std::max(1, value);
    if (!FShowing && !IsSliding())
        FPosition = -float(FDrawerWidth);
    Fit();
}

bool TMultiView::IsSliding() const
{
    return FSlide->Running();
}

void TMultiView::ShowMaster()
{
    if (FShowing)
        return;
    // Set before the slide starts: a duration that rounds to 0 runs SlideDone inside Slide.
    FShowing = true;
    if (OnStartShowing)
        OnStartShowing(this);
    FShadow->show();
    FShadow->raise();
    Slide(0);
}

void TMultiView::HideMaster()
{
    if (!FShowing)
        return;
    FShowing = false;
    if (OnStartHiding)
        OnStartHiding(this);
    Slide(-float(FDrawerWidth));
}

void TMultiView::Slide(float to)
{
    FSlide->StopValue = to;
    FSlide->Duration = FDuration;
    FSlide->Start();
}

void TMultiView::SlideStep(float x)
{
    // With a width of 200, x = -50 gives 1 - 0.25, so 0.75 of FShadowOpacity; x = -200 gives 0.
    FPosition = x;
    // The shadow darkens as the panel comes in.
    FShadow->SetOpacity(FShadowOpacity * (1.0f + x / float(FDrawerWidth)));
    Fit();
}

void TMultiView::SlideDone()
{
    if (FShowing) {
        if (OnShown)
            OnShown(this);
        return;
    }
    // The shadow stays up until the panel is out, so it still takes the presses meant for the
    // target during the slide.
    FShadow->hide();
    if (OnHidden)
        OnHidden(this);
}

void TMultiView::Fit()
{
    if (!FShadow->parentWidget())
        return;
    setGeometry(int(std::lround(FPosition)), 0, FDrawerWidth, FShadow->height());
}

void TMultiView::SetContent(QWidget* content)
{
    FContent = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(rect());
}

void TMultiView::resizeEvent(QResizeEvent*)
{
    if (FContent)
        FContent->setGeometry(rect());
}

bool TMultiView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FShadow && event->type() == QEvent::Resize)
        Fit();
    return QWidget::eventFilter(watched, event);
}

void TMultiView::paintEvent(QPaintEvent*)
{
    // The panel's own edge: a thin darker line on its right side.
    QPainter painter(this);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), QColor(0, 0, 0, 90));
}

// Left unaccepted, the press would pass to the shadow, the panel's parent, and the release after
// it would count as a click that closes the menu.
void TMultiView::mousePressEvent(QMouseEvent* event)
{
    // A press between the menu's rows stays on the menu.
    event->accept();
}
