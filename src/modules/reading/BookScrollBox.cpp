/*
 * Scrolls a tall content widget by moving it, with the scroll bar's value as the one record of the
 * position. The wheel, the bar and SetViewportY change that value, and its signal runs Place,
 * which sets the range, the bar and the content afresh. An event filter catches the mouse on the
 * content and hands it on through callbacks.
 */
#include "modules/reading/BookScrollBox.h"

#include "controls/SmallScrollBar.h"
#include "controls/Theme.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kBarWidth = 8;
// One notch of the wheel, as a list scrolls by three rows.
constexpr int kWheelStep = 60;

} // namespace

TBookScrollBox::TBookScrollBox(QWidget* parent)
    : QWidget(parent)
{
    FContent = new QWidget(this);
    FContent->installEventFilter(this);
    FBar = new QScrollBar(Qt::Vertical, this);
    FBar->setStyleSheet(SmallScrollBarSheet(theme::reading::ScrollHandle.Stored()) + QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(kBarWidth));
    FBar->hide();
    connect(FBar, &QScrollBar::valueChanged, this, [this](int) { Place(); });
}

void TBookScrollBox::SetContentHeight(int height)
{
    FContentHeight = std::max(0, height);
    Place();
}

int TBookScrollBox::ContentHeight() const
{
    return FContentHeight;
}

int TBookScrollBox::ViewportY() const
{
    return FBar->value();
}

void TBookScrollBox::SetViewportY(int y)
{
    FBar->setValue(y);
}

void TBookScrollBox::Place()
{
    // Content 1000 high in a box of 400 gives a room of 600, and the value 600 puts the content at
    // -600.
    const int room = std::max(0, FContentHeight - height());
    // A shrinking range cuts the value, whose signal runs Place once more inside this call; the
    // range is then unchanged, so it ends there.
    FBar->setRange(0, room);
    FBar->setPageStep(height());
    FBar->setSingleStep(kWheelStep / 3);
    FBar->setVisible(room > 0);
    FBar->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
    FBar->raise();
    FContent->setGeometry(0, -FBar->value(), width(), std::max(FContentHeight, height()));
}

void TBookScrollBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Place();
    if (OnResize)
        OnResize();
}

void TBookScrollBox::wheelEvent(QWheelEvent* event)
{
    // One notch reports 120, so turning it away from the user moves the view up by 60; setValue
    // keeps the result in range.
    FBar->setValue(FBar->value() - event->angleDelta().y() * kWheelStep / 120);
    event->accept();
}

bool TBookScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FContent)
        return QWidget::eventFilter(watched, event);
    const auto point = [event] { return static_cast<QMouseEvent*>(event)->position(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnMouseDown)
            OnMouseDown(point());
        return true;
    case QEvent::MouseMove:
        if (OnMouseMove)
            OnMouseMove(point());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnMouseUp)
            OnMouseUp(point());
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
