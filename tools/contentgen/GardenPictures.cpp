/*
 * Paints small scene pictures with QPainter calls, with no image files behind them. GardenPicture
 * compares the name, and the matching branch passes a canvas size and a painting lambda through
 * canvas to PaintedPicture, which sets up the image and runs the lambda at once. Coordinates in a
 * lambda are pixels of that branch's own canvas, so changing a size means reworking its numbers.
 * Shapes are painted back to front, later ones covering earlier ones. Nothing is cached, so a
 * repeated call paints the picture again.
 */
#include "GardenPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

// The lambda starts with Qt's default pen, a thin black line, and no brush, so a painter that
// wants fills without outlines has to say so itself. It runs before this function returns, which
// is why callers may capture locals by reference.
QImage PaintedPicture(int w, int h, const std::function<void(QPainter&)>& paint)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill, whatever the lambda leaves
    // unpainted would show garbage instead of being transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

namespace {

QImage canvas(int w, int h, const std::function<void(QPainter&)>& paint)
{
    return PaintedPicture(w, h, paint);
}

// Leaves its brush and outline pen set on p, so the caller must choose its own before drawing on.
// A count of zero draws nothing.
void petals(QPainter& p, QPointF c, int count, double length, double width, const QColor& colour)
{
    p.setBrush(colour);
    p.setPen(QPen(colour.darker(130), 1.5));
    for (int i = 0; i < count; ++i) {
        // Saving and restoring drops the move and turn after each petal; otherwise they would add
        // up and the petals would wander off the centre.
        p.save();
        p.translate(c);
        // The 360.0 keeps the division in floating point: with 7 petals the second one turns by
        // about 51.43 degrees, not 51.
        p.rotate(360.0 * i / count);
        // The ellipse runs from -length to 0, so its lower end sits on the centre point and
        // turning swings it around that point.
        p.drawEllipse(QRectF(-width / 2, -length, width, length));
        p.restore();
    }
}

// Stem and leaf come first so that the petals and then the heart lie over them. Petals of length
// 24 around (30, 30) reach from 6 to 54 at most, which fits the width of 60 with room for their
// outline.
QImage flower(const QColor& colour, const QColor& heart)
{
    return canvas(60, 110, [&](QPainter& p) {
        p.setPen(QPen(QColor(60, 130, 50), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(30, 50), QPointF(30, 108));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 160, 60));
        p.drawEllipse(QRectF(30, 70, 24, 10));
        petals(p, QPointF(30, 30), 7, 24, 15, colour);
        p.setPen(Qt::NoPen);
        p.setBrush(heart);
        p.drawEllipse(QPointF(30, 30), 8, 8);
    });
}

} // namespace

// Names must match exactly, including case. A new picture needs its branch before the final
// return, which answers unknown names.
QImage GardenPicture(const QString& name)
{
    if (name == u"sky")
        return canvas(1280, 800, [](QPainter& p) {
            QLinearGradient sky(0, 0, 0, 600);
            sky.setColorAt(0, QColor(96, 170, 235));
            sky.setColorAt(1, QColor(200, 232, 250));
            p.fillRect(QRectF(0, 0, 1280, 800), sky);
            QPainterPath far;
            // The path follows the hill line and then runs along the bottom corners; filling
            // closes it from (0, 800) back to (0, 520). As it reaches the bottom edge, no sky
            // shows between this hill and the nearer one painted over it.
            far.moveTo(0, 520);
            far.cubicTo(250, 420, 480, 470, 700, 500);
            far.cubicTo(900, 530, 1100, 430, 1280, 480);
            far.lineTo(1280, 800);
            far.lineTo(0, 800);
            p.fillPath(far, QColor(122, 180, 96));
            QPainterPath near;
            near.moveTo(0, 600);
            near.cubicTo(300, 560, 700, 620, 1280, 580);
            near.lineTo(1280, 800);
            near.lineTo(0, 800);
            // The gradient starts at 560 because the curve cannot rise above its highest control
            // point, so the whole slope falls within the colour range.
            QLinearGradient grass(0, 560, 0, 800);
            grass.setColorAt(0, QColor(96, 168, 70));
            grass.setColorAt(1, QColor(60, 122, 44));
            p.fillPath(near, grass);
        });
    if (name == u"sun")
        return canvas(140, 140, [](QPainter& p) {
            QRadialGradient glow(70, 70, 70);
            glow.setColorAt(0, QColor(255, 240, 140));
            glow.setColorAt(0.5, QColor(255, 210, 70));
            // The same yellow with zero alpha lets the glow fade out without changing hue. The
            // radius of 70 is half the canvas, so it vanishes just at the edge.
            glow.setColorAt(1, QColor(255, 210, 70, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(QRectF(0, 0, 140, 140));
            p.setBrush(QColor(255, 214, 60));
            p.drawEllipse(QPointF(70, 70), 38, 38);
        });
    if (name == u"cloud")
        return canvas(220, 100, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            // The puffs are blended one by one, so overlaps are denser: one layer covers about 92
            // percent, two about 99.
            p.setBrush(QColor(255, 255, 255, 235));
            for (const QRectF& r : { QRectF(10, 40, 90, 55), QRectF(55, 10, 100, 80), QRectF(120, 35, 90, 60) })
                p.drawEllipse(r);
        });
    if (name == u"tree")
        return canvas(260, 330, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 80, 44));
            QPainterPath trunk;
            trunk.moveTo(112, 330);
            trunk.lineTo(122, 170);
            trunk.lineTo(140, 170);
            trunk.lineTo(150, 330);
            p.drawPath(trunk);
            const QColor leaves[] = { QColor(50, 130, 55), QColor(64, 150, 62), QColor(44, 116, 50) };
            const QRectF crowns[] = { QRectF(20, 40, 140, 140), QRectF(100, 20, 140, 150), QRectF(50, 0, 150, 120),
                QRectF(40, 110, 180, 100) };
            int i = 0;
            for (const QRectF& r : crowns) {
                // Four crowns share three greens, so the index wraps and the fourth takes the
                // first colour again. The crowns are painted after the trunk and hide its top.
                p.setBrush(leaves[i++ % 3]);
                p.drawEllipse(r);
            }
            p.setBrush(QColor(220, 40, 40));
            for (const QPointF& c : { QPointF(70, 90), QPointF(180, 80), QPointF(130, 150), QPointF(90, 170) })
                p.drawEllipse(c, 8, 8);
        });
    if (name == u"fence")
        return canvas(48, 110, [](QPainter& p) {
            QPainterPath board;
            board.moveTo(6, 110);
            board.lineTo(6, 14);
            board.lineTo(24, 0);
            board.lineTo(42, 14);
            board.lineTo(42, 110);
            board.closeSubpath();
            p.setPen(QPen(QColor(150, 110, 70), 2));
            p.setBrush(QColor(238, 220, 186));
            p.drawPath(board);
        });
    if (name == u"flower")
        return flower(QColor(230, 60, 80), QColor(255, 210, 60));
    if (name == u"flowerblue")
        return flower(QColor(80, 120, 230), QColor(255, 240, 120));
    if (name == u"bee")
        return canvas(70, 50, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 200));
            // The wings reach down to 24 while the body starts at 16, so painting the body
            // afterwards hides where they join.
            p.drawEllipse(QRectF(22, 0, 18, 24));
            p.drawEllipse(QRectF(34, 2, 18, 22));
            p.setBrush(QColor(250, 200, 40));
            p.drawEllipse(QRectF(8, 16, 54, 32));
            p.setBrush(QColor(40, 30, 20));
            for (const double x : { 24.0, 38.0 })
                p.drawRect(QRectF(x, 17, 7, 30));
            p.drawEllipse(QPointF(56, 30), 3, 3);
        });
    if (name == u"butterfly")
        return canvas(90, 70, [](QPainter& p) {
            p.setPen(QPen(QColor(80, 30, 90), 2));
            p.setBrush(QColor(180, 90, 210));
            p.drawEllipse(QRectF(6, 4, 38, 36));
            p.drawEllipse(QRectF(46, 4, 38, 36));
            p.setBrush(QColor(240, 150, 60));
            p.drawEllipse(QRectF(12, 36, 30, 28));
            p.drawEllipse(QRectF(48, 36, 30, 28));
            p.setBrush(QColor(50, 30, 40));
            // The body spans 41 to 49 and covers the gaps between the wing pairs, 44 to 46 above
            // and 42 to 48 below.
            p.drawRoundedRect(QRectF(41, 10, 8, 52), 4, 4);
        });
    if (name == u"bird")
        return canvas(80, 40, [](QPainter& p) {
            QPainterPath wings;
            wings.moveTo(4, 24);
            wings.quadTo(22, 2, 40, 22);
            wings.quadTo(58, 2, 76, 24);
            p.setPen(QPen(QColor(40, 40, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wings);
        });
    if (name == u"leaf")
        return canvas(40, 30, [](QPainter& p) {
            QPainterPath leaf;
            leaf.moveTo(2, 15);
            // A control point only pulls the curve: although it lies at -6, off the canvas, the
            // edge peaks at 0.25 * 15 + 0.5 * -6 + 0.25 * 15 = 4.5.
            leaf.quadTo(20, -6, 38, 15);
            leaf.quadTo(20, 36, 2, 15);
            p.setPen(QPen(QColor(150, 100, 20), 1.5));
            p.setBrush(QColor(220, 160, 40));
            p.drawPath(leaf);
            p.drawLine(QPointF(4, 15), QPointF(36, 15));
        });
    if (name == u"basket")
        return canvas(180, 130, [](QPainter& p) {
            p.setPen(QPen(QColor(120, 70, 30), 6));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
            // ellipse. Its ends lie at y 55, below the rim at 50, and the body painted next covers
            // them.
            p.drawArc(QRectF(30, 0, 120, 110), 0, 180 * 16);
            QPainterPath body;
            body.moveTo(8, 50);
            body.lineTo(172, 50);
            body.lineTo(150, 128);
            body.lineTo(30, 128);
            body.closeSubpath();
            p.setPen(QPen(QColor(110, 64, 28), 3));
            p.setBrush(QColor(196, 140, 74));
            p.drawPath(body);
            p.setPen(QPen(QColor(150, 96, 46), 2));
            for (int y = 66; y < 128; y += 16)
                p.drawLine(QPointF(16 + (y - 50) * 0.28, y), QPointF(164 - (y - 50) * 0.28, y));
        });
    if (name == u"apple")
        return canvas(64, 70, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            // The light centre sits up and left of the apple's middle at (32, 40), which makes the
            // shape look round.
            QRadialGradient shine(24, 30, 40);
            shine.setColorAt(0, QColor(255, 110, 100));
            shine.setColorAt(1, QColor(190, 20, 30));
            p.setBrush(shine);
            p.drawEllipse(QRectF(2, 12, 60, 56));
            p.setPen(QPen(QColor(100, 60, 20), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(32, 16), QPointF(36, 2));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 150, 50));
            p.drawEllipse(QRectF(36, 2, 20, 10));
        });
    if (name == u"board")
        return canvas(360, 120, [](QPainter& p) {
            // A wooden board on two ropes, with the garden's name.
            p.setPen(QPen(QColor(120, 90, 50), 3));
            p.drawLine(QPointF(60, 0), QPointF(70, 30));
            p.drawLine(QPointF(300, 0), QPointF(290, 30));
            QLinearGradient wood(0, 30, 0, 116);
            wood.setColorAt(0, QColor(205, 150, 90));
            wood.setColorAt(1, QColor(160, 105, 55));
            p.setBrush(wood);
            p.setPen(QPen(QColor(110, 70, 35), 3));
            p.drawRoundedRect(QRectF(6, 30, 348, 84), 14, 14);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(30);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(255, 245, 220));
            p.drawText(QRectF(6, 30, 348, 50), Qt::AlignCenter, QStringLiteral("The Garden"));
            font.setPixelSize(20);
            font.setBold(false);
            // The painter keeps its own copy of the font, so the smaller size takes effect only
            // when set again.
            p.setFont(font);
            p.drawText(QRectF(6, 76, 348, 34), Qt::AlignCenter, QStringLiteral("Khu vườn"));
        });
    return QImage();
}
