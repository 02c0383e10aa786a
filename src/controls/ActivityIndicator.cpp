/*
 * Draws a ring of twelve fading dots that a timer turns by one dot per tick. Nothing is painted
 * while the timer is off, so SetEnabled repaints to show or clear the ring at once.
 */
#include "controls/ActivityIndicator.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

TActivityIndicator::TActivityIndicator(QWidget* parent)
    : QWidget(parent)
{
    FTimer.SetEnabled(false);
    FTimer.SetInterval(80);
    FTimer.OnTimer = [this] {
        FStep = (FStep + 1) % 12;
        update();
    };
}

void TActivityIndicator::SetEnabled(bool value)
{
    FTimer.SetEnabled(value);
    update();
}

void TActivityIndicator::paintEvent(QPaintEvent*)
{
    if (!FTimer.Enabled())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) * 0.38;
    const double dot = std::max(1.5, radius * 0.16);
    for (int i = 0; i < 12; ++i) {
        // Dot 0 is at the top, and the dots follow clockwise, 30 degrees apart.
        const double angle = i * std::numbers::pi / 6 - std::numbers::pi / 2;
        // The dot at the current step is brightest; the ones behind it fade.
        const int age = (FStep - i + 12) % 12;
        // The age runs from 0 to 11, so alpha falls from 1 to 2/13 and no dot vanishes.
        QColor c(Qt::white);
        c.setAlphaF(1.0 - age / 13.0);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius, dot, dot);
    }
}
