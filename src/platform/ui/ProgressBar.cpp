#include "platform/ui/ProgressBar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TProgressBar::TProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TProgressBar::SetMax(double value)
{
    if (value == FMax)
        return;
    FMax = value;
    update();
}

void TProgressBar::SetValue(double value)
{
    if (value == FValue)
        return;
    FValue = value;
    update();
}

double TProgressBar::Fraction() const
{
    return FMax > 0 ? std::clamp(FValue / FMax, 0.0, 1.0) : 0.0;
}

void TProgressBar::SetColors(QColor track, QColor bar)
{
    FTrack = track;
    FBar = bar;
    update();
}

void TProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    const double radius = r.height() / 2;
    QPainterPath track;
    track.addRoundedRect(r, radius, radius);
    p.fillPath(track, FTrack);
    const double w = r.width() * Fraction();
    if (w <= 0)
        return;
    // The filled part is the track cut at the fraction, so its left end keeps the track's round.
    p.setClipPath(track);
    p.fillRect(QRectF(r.left(), r.top(), w, r.height()), FBar);
}
