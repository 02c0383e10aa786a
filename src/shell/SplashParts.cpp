/*
 * Paints the picture on the left of the splash: a graded sky, a glow, an open book and three
 * centred lines of text. The whole picture is drawn into an image once per title widget, kept in
 * FPicture, and from then on just scaled to the widget's rectangle, so a repaint costs one image
 * draw. Positions are pixels of that image, not of the screen.
 */
#include "shell/SplashParts.h"

#include "controls/Theme.h"
#include "platform/FontMapping.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

QFont TitleFont(int pixels, bool bold)
{
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// An open book, its pages fanned from the spine at (cx, top).
void DrawBook(QPainter& p, double cx, double top, double w, double h)
{
    // One page is described and side mirrors it about the spine. With cx 336 and w 330 the outer
    // edges fall at 171 and 501.
    for (int side : { -1, 1 }) {
        QPainterPath page;
        page.moveTo(cx, top + h * 0.08);
        page.cubicTo(cx + side * w * 0.2, top - h * 0.04, cx + side * w * 0.38, top, cx + side * w * 0.5, top + h * 0.04);
        page.lineTo(cx + side * w * 0.5, top + h);
        page.cubicTo(cx + side * w * 0.36, top + h * 0.95, cx + side * w * 0.18, top + h * 0.97, cx, top + h * 1.06);
        page.closeSubpath();
        QLinearGradient paper(cx, top, cx + side * w * 0.5, top);
        paper.setColorAt(0, theme::shell::SplashPageShade.Q());
        paper.setColorAt(1, theme::shell::SplashPage.Q());
        p.fillPath(page, paper);
        p.setPen(QPen(theme::shell::SplashBookLine.Q(), 3));
        for (int line = 1; line <= 4; ++line) {
            // The four rules run from 0.35 to 0.86 of the page height: with top 190 and h 210,
            // from 263.5 down to 370.6, short of the outer corner at 400.
            const double y = top + h * (0.18 + 0.17 * line);
            p.drawLine(QPointF(cx + side * w * 0.1, y), QPointF(cx + side * w * 0.4, y - h * 0.02));
        }
    }
}

} // namespace

QImage SplashTitlePicture()
{
    QImage image(672, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, theme::shell::SplashSkyTop.Q());
    sky.setColorAt(1, theme::shell::SplashGround.Q());
    // First, and over the whole rectangle, because a new QImage starts with undefined pixels.
    p.fillRect(image.rect(), sky);
    QRadialGradient glow(336, 300, 300);
    glow.setColorAt(0, theme::shell::SplashGlow.Q(110));
    // Past its radius the gradient keeps its last colour, here fully transparent, so the second
    // full fill leaves the rest of the sky as it was.
    glow.setColorAt(1, theme::shell::SplashGlow.Q(0));
    p.fillRect(image.rect(), glow);

    DrawBook(p, 336, 190, 330, 210);

    p.setPen(Qt::white);
    p.setFont(TitleFont(92, true));
    p.drawText(QRectF(0, 450, 672, 110), Qt::AlignCenter, QStringLiteral("Kyvarnia"));
    p.setPen(theme::SkyInk.Q());
    p.setFont(TitleFont(54, false));
    p.drawText(QRectF(0, 555, 672, 70), Qt::AlignCenter, QStringLiteral("Varnel"));
    p.setPen(theme::shell::SplashMottoInk.Q());
    p.setFont(TitleFont(34, false));
    p.drawText(QRectF(0, 670, 672, 60), Qt::AlignCenter, QStringLiteral("Học tiếng Anh mỗi ngày"));
    return image;
}

TSplashTitle::TSplashTitle(QWidget* parent)
    : QWidget(parent)
{
}

void TSplashTitle::paintEvent(QPaintEvent*)
{
    // Drawn when first shown, which falls in the splash's fixed wait; its fonts are then ready
    // for the screens after it.
    if (FPicture.isNull())
        FPicture = SplashTitlePicture();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), FPicture);
}
