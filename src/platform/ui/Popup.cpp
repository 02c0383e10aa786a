#include "platform/ui/Popup.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

TPopup::TPopup(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint)
{
}

QPoint TPopup::PlacedAt() const
{
    if (FPlacement == TPlacement::Absolute)
        return FAbsolute;
    const QWidget* anchor = FTarget ? FTarget.data() : parentWidget();
    if (!anchor)
        return pos();
    const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
    const QScreen* screen = anchor->screen();
    if (!screen)
        return below;
    const QRect area = screen->availableGeometry();
    QPoint p = below;
    if (p.y() + height() > area.bottom() + 1) {
        const int above = anchor->mapToGlobal(QPoint(0, 0)).y() - height();
        if (above >= area.top())
            p.setY(above);
    }
    if (p.x() + width() > area.right() + 1)
        p.setX(std::max(area.left(), area.right() + 1 - width()));
    return p;
}

void TPopup::Popup()
{
    if (IsOpen())
        return;
    setAttribute(Qt::WA_NoMouseReplay, false);
    move(PlacedAt());
    show();
}

void TPopup::ClosePopup()
{
    if (IsOpen())
        close();
}

void TPopup::mousePressEvent(QMouseEvent* event)
{
    // A press on the target while open only closes the popup: replayed to the target, it would
    // open it again at once.
    if (FTarget && !rect().contains(event->position().toPoint())) {
        const QPointF local = FTarget->mapFromGlobal(event->globalPosition());
        if (FTarget->rect().contains(local.toPoint()))
            setAttribute(Qt::WA_NoMouseReplay, true);
    }
    // Qt's popup handling closes the popup for a press outside it.
    QWidget::mousePressEvent(event);
}

void TPopup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (FOpen)
        return;
    FOpen = true;
    if (OnPopup)
        OnPopup(this);
}

void TPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!FOpen)
        return;
    FOpen = false;
    if (OnClosePopup)
        OnClosePopup(this);
}
