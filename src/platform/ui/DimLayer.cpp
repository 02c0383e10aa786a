/*
 * Lays a coloured sheet over a parent widget and fades whole containers. The layer filters its
 * parent's events, so a resize fits it again and a newly added sibling puts it back on top; a
 * change of parent moves the filter along. A click is a left press followed by a left release
 * inside the layer, joined by FPressed. The free functions at the end keep their state in the
 * container's own graphics effect.
 */
#include "platform/ui/DimLayer.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TDimLayer::TDimLayer(QWidget* parent)
    : QWidget(parent)
{
    Watch(parent);
    Cover();
}

void TDimLayer::SetColor(const QColor& color)
{
    FColor = color;
    update();
}

void TDimLayer::SetOpacity(float value)
{
    // Clamped before the comparison, so 1.5 on a layer already at 1 causes no repaint.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == FOpacity)
        return;
    FOpacity = value;
    update();
}

void TDimLayer::Watch(QWidget* parent)
{
    if (FWatched)
        FWatched->removeEventFilter(this);
    FWatched = parent;
    if (FWatched)
        FWatched->installEventFilter(this);
}

void TDimLayer::Cover()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    raise();
}

bool TDimLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWatched) {
        if (event->type() == QEvent::Resize)
            Cover();
        // A child added after the layer would lie over it.
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

bool TDimLayer::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        Watch(parentWidget());
        Cover();
    }
    return QWidget::event(event);
}

void TDimLayer::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The painter's opacity multiplies the colour's alpha: 0.5 with alpha 128 covers at about a
    // quarter.
    painter.setOpacity(FOpacity);
    painter.fillRect(rect(), FColor);
}

void TDimLayer::mousePressEvent(QMouseEvent* event)
{
    FPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TDimLayer::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the pressed widget even when the mouse has left it, so the position
    // is checked: dragging off the layer cancels the click.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    event->accept();
    if (click && OnClick)
        OnClick(this);
}

void SetContainerOpacity(QWidget* container, float opacity)
{
    if (!container)
        return;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    // An effect of another kind casts to null: below 1 setGraphicsEffect deletes it for the new
    // one, at 1 it stays.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(container->graphicsEffect());
    if (opacity >= 1.0f) {
        // Painting through an effect costs an off-screen pass; a fully opaque container skips it.
        if (effect)
            container->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(container);
        container->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

float ContainerOpacity(const QWidget* container)
{
    const auto* effect = container ? qobject_cast<QGraphicsOpacityEffect*>(container->graphicsEffect()) : nullptr;
    return effect ? float(effect->opacity()) : 1.0f;
}
