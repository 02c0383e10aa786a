/*
 * Paints a set of word pictures with QPainter and, separately, packs lists of illustrations into a
 * database. The drawing functions work in fixed coordinates on a canvas that DrawIllustrations has
 * already filled with a background, and they leave their last pen and brush set on the painter.
 * Pictures ties a drawing to its word, category bits and background, and the order of that list is
 * the numbering of the illustrations. DrawIllustrations walks the list and encodes the images.
 * WriteIllustrationTable does not care where its records come from: it fills a work table, indexes
 * it if asked, and only then packs it to the final path.
 */
#include "Illustrations.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/DibObject.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The shapes below are written as plain numbers for a 240 by 180 canvas. Only the ground and water
// strips use these constants, so changing them would crop the subjects or leave empty margins, not
// scale them.
constexpr int kWidth = 240;
constexpr int kHeight = 180;
constexpr std::uint16_t kQuality = 90;

namespace pc = picture_category;

// The setting stays until the next change. With the pen off, a line or arc draws nothing, so code
// that goes on to strokes has to set a pen again.
void NoPen(QPainter& p, QColor fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
}

// With the default fill the brush is switched off, so a stroke can go over a shape already painted
// without covering it. Round caps and joins reach half the width beyond the end points. To fill an
// area and edge it in one go, pass a fill, as Clock does.
void Outline(QPainter& p, QColor line, double width, QColor fill = Qt::transparent)
{
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill == Qt::transparent ? QBrush(Qt::NoBrush) : QBrush(fill));
}

// The strip runs from top to the lower edge: a top of 150 leaves 30 units of ground. Subjects that
// stand on it are drawn afterwards; Mountain calls it last, to cover the feet of its peaks.
void Ground(QPainter& p, QColor c, double top = 140)
{
    NoPen(p, c);
    p.drawRect(QRectF(0, top, kWidth, kHeight - top));
}

// The ellipse begins at the origin instead of being centred there, so the rotation swings the leaf
// around its stem end at the given point. With y growing downwards, a positive angle turns
// clockwise, and -20 points right and slightly up. The save and restore pair keeps the moved axes,
// and the leaf's pen and brush, from reaching the caller.
void Leaf(QPainter& p, QPointF at, double angle, QColor c)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    NoPen(p, c);
    p.drawEllipse(QRectF(0, -7, 30, 14));
    p.restore();
}

// The pen is a third of r wide and straddles the circle, so the tyre reaches beyond r. For r = 18
// the pen is 6 wide, the tyre covers radii 15 to 21, and the hub has radius 6. Allow for that
// extra sixth when placing a wheel on the ground.
void Wheel(QPainter& p, QPointF c, double r)
{
    Outline(p, QColor(40, 40, 40), r / 3, QColor(90, 90, 90));
    p.drawEllipse(c, r, r);
    NoPen(p, QColor(200, 200, 200));
    p.drawEllipse(c, r / 3, r / 3);
}

void Apple(QPainter& p)
{
    NoPen(p, QColor(200, 30, 40));
    p.drawEllipse(QRectF(62, 50, 60, 100));
    p.drawEllipse(QRectF(108, 50, 60, 100));
    NoPen(p, QColor(110, 70, 30));
    p.drawRect(QRectF(112, 28, 8, 30));
    Leaf(p, QPointF(122, 36), -20, QColor(60, 160, 60));
}

void Banana(QPainter& p)
{
    // The first curve runs along the lower edge to the tip and the second returns along the upper
    // edge to the start. The outline is therefore closed, and the same path serves for the fill
    // and then for the edge.
    QPainterPath b;
    b.moveTo(50, 70);
    b.cubicTo(70, 160, 180, 160, 200, 60);
    b.cubicTo(170, 120, 90, 125, 50, 70);
    NoPen(p, QColor(245, 205, 40));
    p.drawPath(b);
    Outline(p, QColor(150, 110, 20), 3);
    p.drawPath(b);
    NoPen(p, QColor(90, 60, 20));
    p.drawRect(QRectF(194, 52, 10, 12));
}

void Orange(QPainter& p)
{
    NoPen(p, QColor(245, 140, 20));
    p.drawEllipse(QRectF(65, 40, 110, 110));
    NoPen(p, QColor(255, 190, 90));
    p.drawEllipse(QRectF(85, 60, 26, 18));
    Leaf(p, QPointF(120, 42), -35, QColor(50, 140, 50));
}

void Cat(QPainter& p)
{
    NoPen(p, QColor(240, 150, 50));
    p.drawEllipse(QRectF(70, 50, 100, 90));
    p.drawPolygon(QPolygonF({ { 76, 80 }, { 84, 30 }, { 110, 56 } }));
    p.drawPolygon(QPolygonF({ { 164, 80 }, { 156, 30 }, { 130, 56 } }));
    NoPen(p, QColor(30, 30, 30));
    p.drawEllipse(QRectF(98, 80, 10, 14));
    p.drawEllipse(QRectF(132, 80, 10, 14));
    p.setPen(QPen(QColor(30, 30, 30), 2));
    // Three whiskers a side fan out from one point: the outer ends lie at y = 97, 105 and 113. The
    // two lines mirror each other about x = 120, the middle of the head.
    for (int i = -1; i <= 1; ++i) {
        p.drawLine(QPointF(110, 110), QPointF(60, 105 + i * 8));
        p.drawLine(QPointF(130, 110), QPointF(180, 105 + i * 8));
    }
}

void Dog(QPainter& p)
{
    // This head is centred on x = 125, not on the canvas middle at 120. Paired parts mirror about
    // that line, for example the ears at 60 to 94 and 156 to 190, so move both of a pair together.
    NoPen(p, QColor(170, 120, 70));
    p.drawEllipse(QRectF(80, 45, 90, 95));
    NoPen(p, QColor(110, 70, 40));
    p.drawEllipse(QRectF(60, 50, 34, 70));
    p.drawEllipse(QRectF(156, 50, 34, 70));
    NoPen(p, QColor(250, 240, 225));
    p.drawEllipse(QRectF(102, 95, 46, 38));
    NoPen(p, QColor(30, 30, 30));
    p.drawEllipse(QRectF(103, 75, 10, 12));
    p.drawEllipse(QRectF(137, 75, 10, 12));
    p.drawEllipse(QRectF(116, 98, 18, 12));
}

void Bird(QPainter& p)
{
    NoPen(p, QColor(50, 120, 210));
    p.drawEllipse(QRectF(70, 70, 100, 70));
    p.drawEllipse(QRectF(140, 50, 50, 46));
    NoPen(p, QColor(30, 80, 160));
    p.drawPolygon(QPolygonF({ { 90, 90 }, { 130, 70 }, { 140, 110 } }));
    NoPen(p, QColor(245, 170, 30));
    p.drawPolygon(QPolygonF({ { 188, 68 }, { 210, 76 }, { 188, 84 } }));
    NoPen(p, Qt::white);
    p.drawEllipse(QRectF(166, 60, 12, 12));
    NoPen(p, Qt::black);
    p.drawEllipse(QRectF(170, 64, 6, 6));
    p.setPen(QPen(QColor(120, 80, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(110, 138), QPointF(106, 160));
    p.drawLine(QPointF(130, 138), QPointF(134, 160));
}

void Duck(QPainter& p)
{
    // The water goes down first: the body reaches to y = 150 and has to cover the water that
    // starts at 130, so that the duck sits in it.
    NoPen(p, QColor(60, 130, 200));
    p.drawRect(QRectF(0, 130, kWidth, 50));
    NoPen(p, QColor(250, 215, 60));
    p.drawEllipse(QRectF(60, 90, 120, 60));
    p.drawEllipse(QRectF(140, 50, 50, 50));
    NoPen(p, QColor(240, 120, 20));
    p.drawEllipse(QRectF(182, 70, 30, 14));
    NoPen(p, Qt::black);
    p.drawEllipse(QRectF(166, 64, 8, 8));
}

void Fish(QPainter& p)
{
    NoPen(p, QColor(240, 110, 60));
    p.drawEllipse(QRectF(50, 60, 120, 64));
    p.drawPolygon(QPolygonF({ { 160, 92 }, { 205, 58 }, { 205, 126 } }));
    NoPen(p, Qt::white);
    p.drawEllipse(QRectF(70, 76, 18, 18));
    NoPen(p, Qt::black);
    p.drawEllipse(QRectF(75, 81, 8, 8));
    Outline(p, QColor(200, 70, 30), 3);
    // Qt counts arc angles in sixteenths of a degree, from three o'clock and counterclockwise,
    // hence the factor 16 here and in the later arcs. The second angle is a span, not an end: -60
    // with a span of 120 ends at +60 and gives a curve bulging to the right.
    p.drawArc(QRectF(95, 70, 40, 44), -60 * 16, 120 * 16);
}

void Tree(QPainter& p)
{
    Ground(p, QColor(110, 180, 80), 150);
    NoPen(p, QColor(120, 80, 40));
    // The trunk runs from y = 90 to 160, past the ground line at 150, and the crown painted
    // afterwards hides its upper end.
    p.drawRect(QRectF(110, 90, 20, 70));
    NoPen(p, QColor(50, 150, 60));
    p.drawEllipse(QRectF(70, 20, 100, 90));
    p.drawEllipse(QRectF(55, 55, 70, 60));
    p.drawEllipse(QRectF(115, 55, 70, 60));
}

void Flower(QPainter& p)
{
    p.setPen(QPen(QColor(50, 140, 50), 6));
    p.drawLine(QPointF(120, 100), QPointF(120, 170));
    Leaf(p, QPointF(120, 140), -30, QColor(60, 160, 60));
    NoPen(p, QColor(230, 90, 160));
    // Six petals stand 60 degrees apart, 28 from the centre. Neighbouring centres are also 28
    // apart, less than two radii of 20, so the petals overlap into a ring. They stop 8 short of
    // the centre, and the disc of radius 18 painted last covers that hole.
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        p.drawEllipse(QPointF(120 + 28 * std::cos(a), 70 + 28 * std::sin(a)), 20, 20);
    }
    NoPen(p, QColor(250, 210, 50));
    p.drawEllipse(QPointF(120, 70), 18, 18);
}

void Rose(QPainter& p)
{
    p.setPen(QPen(QColor(40, 120, 40), 6));
    p.drawLine(QPointF(120, 110), QPointF(120, 172));
    Leaf(p, QPointF(122, 145), 20, QColor(50, 140, 50));
    NoPen(p, QColor(200, 20, 50));
    p.drawEllipse(QRectF(82, 40, 76, 72));
    Outline(p, QColor(130, 0, 30), 4);
    // Both arcs span 270 degrees but start a quarter turn apart: the outer one leaves the lower
    // right quarter open, the inner one the upper right.
    p.drawArc(QRectF(98, 56, 44, 40), 0, 270 * 16);
    p.drawArc(QRectF(108, 66, 24, 20), 90 * 16, 270 * 16);
}

void House(QPainter& p)
{
    Ground(p, QColor(120, 190, 90), 150);
    NoPen(p, QColor(240, 225, 190));
    p.drawRect(QRectF(60, 80, 120, 75));
    NoPen(p, QColor(190, 60, 40));
    // The roof overhangs the walls by 15 on both sides and comes down to y = 85, covering the wall
    // tops that begin at 80.
    p.drawPolygon(QPolygonF({ { 45, 85 }, { 120, 25 }, { 195, 85 } }));
    NoPen(p, QColor(120, 80, 40));
    p.drawRect(QRectF(105, 110, 30, 45));
    NoPen(p, QColor(150, 200, 240));
    p.drawRect(QRectF(72, 95, 24, 22));
    p.drawRect(QRectF(144, 95, 24, 22));
}

void Car(QPainter& p)
{
    Ground(p, QColor(120, 120, 120), 150);
    NoPen(p, QColor(210, 40, 40));
    p.drawRoundedRect(QRectF(30, 90, 180, 45), 12, 12);
    p.drawPolygon(QPolygonF({ { 70, 92 }, { 95, 55 }, { 160, 55 }, { 185, 92 } }));
    NoPen(p, QColor(170, 215, 250));
    p.drawPolygon(QPolygonF({ { 82, 90 }, { 100, 63 }, { 124, 63 }, { 124, 90 } }));
    p.drawPolygon(QPolygonF({ { 132, 90 }, { 132, 63 }, { 155, 63 }, { 174, 90 } }));
    // Painted after the body so that the wheels cover its lower edge. With radius 18 the tyres
    // reach down to y = 159, below the ground line at 150.
    Wheel(p, QPointF(72, 138), 18);
    Wheel(p, QPointF(170, 138), 18);
}

void Bicycle(QPainter& p)
{
    // No fill is passed, so the background shows through the wheels. Their centres are also end
    // points of the frame lines below; moving a wheel means moving those points too.
    Outline(p, QColor(40, 40, 40), 5);
    p.drawEllipse(QPointF(70, 120), 36, 36);
    p.drawEllipse(QPointF(175, 120), 36, 36);
    p.setPen(QPen(QColor(30, 110, 190), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({ { 70, 120 }, { 105, 70 }, { 160, 70 }, { 175, 120 } }));
    p.drawPolyline(QPolygonF({ { 105, 70 }, { 125, 120 }, { 160, 70 } }));
    p.drawLine(QPointF(125, 120), QPointF(70, 120));
    p.drawLine(QPointF(160, 70), QPointF(156, 52));
    p.drawLine(QPointF(146, 52), QPointF(170, 52));
    p.drawLine(QPointF(98, 60), QPointF(115, 60));
}

void Boat(QPainter& p)
{
    NoPen(p, QColor(40, 110, 190));
    p.drawRect(QRectF(0, 130, kWidth, 50));
    NoPen(p, QColor(140, 80, 40));
    p.drawPolygon(QPolygonF({ { 40, 120 }, { 200, 120 }, { 175, 150 }, { 65, 150 } }));
    p.setPen(QPen(QColor(90, 60, 30), 4));
    p.drawLine(QPointF(120, 120), QPointF(120, 25));
    NoPen(p, QColor(250, 250, 245));
    // The sails begin 4 units to either side of x = 120 while the mast is 4 wide in all, so a
    // strip 2 units wide stays clear on both sides of it.
    p.drawPolygon(QPolygonF({ { 124, 30 }, { 124, 112 }, { 190, 112 } }));
    p.drawPolygon(QPolygonF({ { 116, 40 }, { 116, 112 }, { 70, 112 } }));
}

void Bus(QPainter& p)
{
    Ground(p, QColor(120, 120, 120), 150);
    NoPen(p, QColor(245, 185, 30));
    p.drawRoundedRect(QRectF(20, 50, 200, 90), 10, 10);
    NoPen(p, QColor(170, 215, 250));
    // Windows 28 wide at steps of 36 leave gaps of 8; the last one spans 176 to 204, within the
    // body that ends at 220.
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(32 + i * 36, 62, 28, 30));
    NoPen(p, QColor(60, 60, 60));
    p.drawRect(QRectF(20, 110, 200, 6));
    Wheel(p, QPointF(60, 142), 16);
    Wheel(p, QPointF(180, 142), 16);
}

void Plane(QPainter& p)
{
    NoPen(p, QColor(240, 240, 245));
    p.drawRoundedRect(QRectF(30, 80, 180, 30), 15, 15);
    NoPen(p, QColor(60, 110, 180));
    p.drawPolygon(QPolygonF({ { 100, 92 }, { 150, 92 }, { 110, 150 }, { 90, 150 } }));
    p.drawPolygon(QPolygonF({ { 100, 96 }, { 150, 96 }, { 110, 40 }, { 90, 40 } }));
    p.drawPolygon(QPolygonF({ { 40, 92 }, { 55, 92 }, { 40, 60 }, { 30, 60 } }));
    NoPen(p, QColor(120, 170, 220));
    // The row comes after the wings because the upper wing crosses y = 90, where the windows lie,
    // and would hide some of them.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(160 - i * 16, 90), 4, 4);
}

void Sun(QPainter& p)
{
    p.setPen(QPen(QColor(250, 170, 20), 6, Qt::SolidLine, Qt::RoundCap));
    // Twelve rays, 30 degrees apart, run from radius 52 to 76. Their round caps reach 3 further
    // in, to 49, which still leaves a gap around the disc of radius 44.
    for (int i = 0; i < 12; ++i) {
        const double a = i * std::numbers::pi / 6;
        p.drawLine(QPointF(120 + 52 * std::cos(a), 90 + 52 * std::sin(a)), QPointF(120 + 76 * std::cos(a), 90 + 76 * std::sin(a)));
    }
    NoPen(p, QColor(250, 200, 40));
    p.drawEllipse(QPointF(120, 90), 44, 44);
}

void Moon(QPainter& p)
{
    NoPen(p, QColor(250, 240, 170));
    QPainterPath moon;
    moon.addEllipse(QRectF(70, 40, 90, 90));
    QPainterPath bite;
    bite.addEllipse(QRectF(95, 28, 90, 90));
    // The crescent is cut out as geometry, not by painting a second disc in the sky colour, so the
    // drawing does not depend on the background chosen for it in the list.
    p.drawPath(moon.subtracted(bite));
    for (const QPointF c : { QPointF(40, 40), QPointF(190, 50), QPointF(170, 140), QPointF(60, 150), QPointF(210, 110) })
        p.drawEllipse(c, 3, 3);
}

void Cloud(QPainter& p)
{
    NoPen(p, QColor(255, 255, 255));
    // The overlapping parts share one opaque colour, so no seams show; the rounded bar at the end
    // gives the cloud a level base at y = 130.
    p.drawEllipse(QRectF(50, 70, 80, 60));
    p.drawEllipse(QRectF(90, 45, 80, 80));
    p.drawEllipse(QRectF(140, 70, 60, 55));
    p.drawRoundedRect(QRectF(60, 95, 130, 35), 17, 17);
}

void Mountain(QPainter& p)
{
    NoPen(p, QColor(110, 120, 140));
    p.drawPolygon(QPolygonF({ { 10, 160 }, { 95, 40 }, { 180, 160 } }));
    NoPen(p, QColor(90, 100, 120));
    p.drawPolygon(QPolygonF({ { 100, 160 }, { 170, 70 }, { 235, 160 } }));
    NoPen(p, Qt::white);
    p.drawPolygon(QPolygonF({ { 95, 40 }, { 75, 68 }, { 90, 62 }, { 100, 72 }, { 114, 66 } }));
    // Drawn last on purpose: the peaks end at y = 160 and the ground starts at 158, so their base
    // lines disappear under it.
    Ground(p, QColor(90, 160, 80), 158);
}

void Island(QPainter& p)
{
    NoPen(p, QColor(30, 110, 190));
    p.drawRect(QRectF(0, 120, kWidth, 60));
    NoPen(p, QColor(235, 205, 130));
    // The half turn keeps the upper half of the ellipse, closed by a straight edge at y = 130. The
    // sand thus rises to y = 100, above the water that begins at 120.
    p.drawChord(QRectF(50, 100, 140, 60), 0, 180 * 16);
    NoPen(p, QColor(120, 80, 40));
    p.drawRect(QRectF(114, 60, 10, 70));
    // The angles come to -160, -115, -70 and -25, so the leaves all point upwards from the top of
    // the trunk, spread from left to right.
    for (int i = 0; i < 4; ++i)
        Leaf(p, QPointF(119, 60), -160 + i * 45, QColor(40, 150, 60));
}

void Star(QPainter& p)
{
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between radius 70 for the tips and 28 for the
    // notches. Starting at minus a quarter turn puts the first tip straight up: i = 0 gives (120,
    // 25), and i = 1 gives about (136.5, 72.3). drawPolygon joins the last corner to the first.
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? 70 : 28;
        star << QPointF(120 + r * std::cos(a), 95 + r * std::sin(a));
    }
    NoPen(p, QColor(250, 205, 40));
    p.drawPolygon(star);
}

void Umbrella(QPainter& p)
{
    NoPen(p, QColor(40, 90, 200));
    // The upper half of the ellipse, whose centre (120, 90) is where the shaft starts.
    p.drawPie(QRectF(40, 30, 160, 120), 0, 180 * 16);
    p.setPen(QPen(QColor(50, 50, 50), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(120, 90), QPointF(120, 150));
    p.setBrush(Qt::NoBrush);
    // Starting at 180 degrees puts the beginning at (120, 150), the end of the shaft; the half
    // turn then goes through the bottom and up on the right to form the hook.
    p.drawArc(QRectF(120, 140, 24, 20), 180 * 16, 180 * 16);
}

void Clock(QPainter& p)
{
    Outline(p, QColor(60, 60, 60), 6, QColor(250, 250, 250));
    p.drawEllipse(QPointF(120, 90), 70, 70);
    p.setPen(QPen(QColor(40, 40, 40), 3));
    // The marks run from radius 56 to 64 and so stay clear of the rim, whose 6 wide stroke on
    // radius 70 reaches in to 67.
    for (int i = 0; i < 12; ++i) {
        const double a = i * std::numbers::pi / 6;
        p.drawLine(QPointF(120 + 56 * std::cos(a), 90 + 56 * std::sin(a)), QPointF(120 + 64 * std::cos(a), 90 + 64 * std::sin(a)));
    }
    p.setPen(QPen(QColor(30, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(120, 90), QPointF(120, 48));
    p.drawLine(QPointF(120, 90), QPointF(152, 102));
}

void Cup(QPainter& p)
{
    NoPen(p, QColor(200, 80, 60));
    p.drawRoundedRect(QRectF(70, 60, 90, 90), 10, 10);
    Outline(p, QColor(200, 80, 60), 10);
    p.drawArc(QRectF(140, 78, 44, 46), -90 * 16, 180 * 16);
    NoPen(p, QColor(110, 70, 40));
    p.drawEllipse(QRectF(76, 56, 78, 14));
    p.setPen(QPen(QColor(180, 180, 180), 3, Qt::SolidLine, Qt::RoundCap));
    // The left half of one ellipse and the right half of its neighbour make two wisps that mirror
    // each other about x = 115, the middle of the cup.
    p.drawArc(QRectF(95, 20, 20, 30), 90 * 16, 180 * 16);
    p.drawArc(QRectF(115, 20, 20, 30), -90 * 16, 180 * 16);
}

void Key(QPainter& p)
{
    // Without a fill the bow stays open: the 12 wide stroke on radius 30 leaves a hole of radius
    // 24. The shaft starts at x = 105, on the ring itself, so the two join.
    Outline(p, QColor(190, 150, 40), 12);
    p.drawEllipse(QPointF(75, 90), 30, 30);
    p.drawLine(QPointF(105, 90), QPointF(205, 90));
    p.drawLine(QPointF(180, 90), QPointF(180, 115));
    p.drawLine(QPointF(200, 90), QPointF(200, 110));
}

void Chair(QPainter& p)
{
    NoPen(p, QColor(150, 95, 50));
    // This long post is both a rear leg and the upright of the backrest; the two rails below start
    // at x = 94, its right edge.
    p.drawRect(QRectF(80, 20, 14, 150));
    p.drawRect(QRectF(146, 90, 14, 80));
    p.drawRect(QRectF(80, 90, 80, 14));
    p.drawRect(QRectF(94, 30, 52, 12));
    p.drawRect(QRectF(94, 56, 52, 12));
    p.drawRect(QRectF(94, 104, 6, 66));
}

void Lamp(QPainter& p)
{
    NoPen(p, QColor(250, 220, 120));
    p.drawPolygon(QPolygonF({ { 80, 90 }, { 100, 30 }, { 140, 30 }, { 160, 90 } }));
    NoPen(p, QColor(80, 80, 90));
    p.drawRect(QRectF(116, 90, 8, 60));
    p.drawRoundedRect(QRectF(85, 148, 70, 14), 6, 6);
}

void Guitar(QPainter& p)
{
    // The instrument is laid out along the x axis around the origin, then moved to the middle of
    // the canvas and turned so that the neck points up to the right. Inside this pair the
    // coordinates are relative to that centre, hence the negative ones.
    p.save();
    p.translate(120, 90);
    p.rotate(-35);
    NoPen(p, QColor(200, 120, 50));
    p.drawEllipse(QRectF(-70, -30, 60, 60));
    p.drawEllipse(QRectF(-30, -24, 48, 48));
    NoPen(p, QColor(60, 40, 20));
    p.drawEllipse(QRectF(-34, -10, 20, 20));
    p.drawRect(QRectF(10, -6, 80, 12));
    p.drawRect(QRectF(86, -10, 20, 20));
    p.restore();
}

void Piano(QPainter& p)
{
    NoPen(p, QColor(30, 30, 35));
    p.drawRect(QRectF(20, 50, 200, 40));
    NoPen(p, Qt::white);
    p.drawRect(QRectF(20, 90, 200, 50));
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    // Nine lines divide the 200 wide keyboard into ten white keys of 20.
    for (int i = 1; i < 10; ++i)
        p.drawLine(QPointF(20 + i * 20, 90), QPointF(20 + i * 20, 140));
    NoPen(p, QColor(20, 20, 20));
    // A black key is 14 wide and centred on a dividing line: i = 0 spans 33 to 47 around the line
    // at 40. Positions 2 and 6 of a group of seven have none, as between E and F and between B and
    // C, so the keys drawn are 0, 1, 3, 4, 5, 7 and 8.
    for (int i = 0; i < 9; ++i) {
        if (i % 7 == 2 || i % 7 == 6)
            continue;
        p.drawRect(QRectF(33 + i * 20, 90, 14, 30));
    }
}

void Eye(QPainter& p)
{
    Outline(p, QColor(60, 40, 30), 4, Qt::white);
    QPainterPath eye;
    eye.moveTo(30, 90);
    // A quadratic curve reaches only halfway to its control point: with corners at y = 90 and the
    // control at 10, the lid peaks at 50, and the lower one likewise at 130. The iris spans 56 to
    // 124 and fits between them without clipping.
    eye.quadTo(120, 10, 210, 90);
    eye.quadTo(120, 170, 30, 90);
    p.drawPath(eye);
    NoPen(p, QColor(60, 130, 90));
    p.drawEllipse(QPointF(120, 90), 34, 34);
    NoPen(p, Qt::black);
    p.drawEllipse(QPointF(120, 90), 14, 14);
    NoPen(p, Qt::white);
    p.drawEllipse(QPointF(110, 80), 6, 6);
}

void Hand(QPainter& p)
{
    NoPen(p, QColor(240, 195, 160));
    p.drawRoundedRect(QRectF(80, 80, 80, 80), 24, 24);
    // The outer two fingers start 14 lower than the middle ones. All four end at y = 104 or 118,
    // well inside the palm that begins at 80, so no gap shows at the knuckles.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(82 + i * 20, 24 + (i == 0 || i == 3 ? 14 : 0), 16, 80), 8, 8);
    p.save();
    // The origin moves to the root of the thumb, so that the turn of -50 degrees swings it
    // outwards to the left while its lower end stays in the palm.
    p.translate(84, 120);
    p.rotate(-50);
    p.drawRoundedRect(QRectF(-8, -60, 18, 64), 9, 9);
    p.restore();
}

void Cake(QPainter& p)
{
    NoPen(p, QColor(240, 190, 140));
    p.drawRect(QRectF(50, 90, 140, 60));
    NoPen(p, QColor(250, 240, 245));
    p.drawRect(QRectF(50, 80, 140, 16));
    NoPen(p, QColor(220, 60, 110));
    // The centres run from 66 to 174 in steps of 27, which leaves 16 to both edges of the cake. A
    // different count needs a new step.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(66 + i * 27, 80), 8, 8);
    NoPen(p, QColor(100, 170, 230));
    p.drawRect(QRectF(114, 45, 10, 35));
    NoPen(p, QColor(250, 180, 30));
    p.drawEllipse(QRectF(112, 28, 14, 20));
}

void Egg(QPainter& p)
{
    NoPen(p, Qt::white);
    p.drawEllipse(QRectF(40, 60, 160, 100));
    NoPen(p, QColor(250, 190, 30));
    p.drawEllipse(QPointF(125, 108), 32, 30);
}

void Bread(QPainter& p)
{
    NoPen(p, QColor(200, 140, 70));
    p.drawRoundedRect(QRectF(40, 70, 160, 70), 30, 30);
    Outline(p, QColor(150, 95, 40), 4);
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(70 + i * 32, 80), QPointF(86 + i * 32, 104));
}

void Kite(QPainter& p)
{
    NoPen(p, QColor(230, 60, 80));
    p.drawPolygon(QPolygonF({ { 120, 20 }, { 170, 70 }, { 120, 140 }, { 70, 70 } }));
    p.setPen(QPen(QColor(250, 250, 250), 3));
    p.drawLine(QPointF(120, 20), QPointF(120, 140));
    p.drawLine(QPointF(70, 70), QPointF(170, 70));
    p.setPen(QPen(QColor(80, 80, 80), 2));
    // The red fill of the kite is still set here, and drawPath fills even an open path as if it
    // were closed. Without this line the tail would become a red patch.
    p.setBrush(Qt::NoBrush);
    QPainterPath tail;
    tail.moveTo(120, 140);
    tail.cubicTo(90, 160, 150, 165, 110, 178);
    p.drawPath(tail);
}

void Mouse(QPainter& p)
{
    NoPen(p, QColor(150, 150, 160));
    p.drawEllipse(QRectF(60, 80, 110, 65));
    p.drawEllipse(QRectF(140, 60, 40, 40));
    NoPen(p, QColor(240, 180, 190));
    p.drawEllipse(QRectF(146, 64, 24, 24));
    NoPen(p, Qt::black);
    p.drawEllipse(QRectF(174, 100, 8, 8));
    p.setPen(QPen(QColor(150, 150, 160), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(20, 100, 50, 40), 90 * 16, 180 * 16);
}

void Zebra(QPainter& p)
{
    NoPen(p, Qt::white);
    p.drawEllipse(QRectF(50, 60, 130, 70));
    p.drawRect(QRectF(60, 110, 14, 50));
    p.drawRect(QRectF(150, 110, 14, 50));
    p.drawPolygon(QPolygonF({ { 160, 80 }, { 190, 30 }, { 215, 45 }, { 180, 95 } }));
    p.setPen(QPen(Qt::black, 8));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(70 + i * 22, 62), QPointF(80 + i * 22, 126));
    p.drawLine(QPointF(186, 36), QPointF(206, 52));
    // The edge is stroked again after the stripes, to lie over them where they cross it. It must
    // stay without a fill, which would hide the stripes.
    Outline(p, Qt::black, 2);
    p.drawEllipse(QRectF(50, 60, 130, 70));
}

void Frog(QPainter& p)
{
    NoPen(p, QColor(80, 170, 70));
    p.drawEllipse(QRectF(60, 70, 120, 70));
    p.drawEllipse(QRectF(70, 48, 36, 36));
    p.drawEllipse(QRectF(134, 48, 36, 36));
    p.drawEllipse(QRectF(40, 118, 56, 26));
    p.drawEllipse(QRectF(144, 118, 56, 26));
    NoPen(p, Qt::white);
    p.drawEllipse(QRectF(78, 54, 20, 20));
    p.drawEllipse(QRectF(142, 54, 20, 20));
    NoPen(p, QColor(30, 30, 30));
    p.drawEllipse(QRectF(84, 60, 9, 9));
    p.drawEllipse(QRectF(148, 60, 9, 9));
    p.setPen(QPen(QColor(40, 90, 40), 3));
    p.setBrush(Qt::NoBrush);
    // From 200 degrees over a span of 140 the arc ends at 340, which is the lower part of the
    // ellipse: a smile.
    p.drawArc(QRectF(95, 88, 50, 24), 200 * 16, 140 * 16);
}

void Bee(QPainter& p)
{
    // The wings are slightly see-through, with alpha 200 of 255, so the background tints them.
    // They come before the body, which covers their lower ends.
    NoPen(p, QColor(200, 225, 250, 200));
    p.drawEllipse(QRectF(92, 36, 44, 56));
    p.drawEllipse(QRectF(128, 36, 44, 56));
    NoPen(p, QColor(245, 200, 40));
    p.drawEllipse(QRectF(70, 72, 120, 70));
    NoPen(p, QColor(40, 30, 20));
    p.drawRect(QRectF(104, 74, 14, 66));
    p.drawRect(QRectF(136, 76, 14, 62));
    p.drawEllipse(QRectF(52, 86, 40, 40));
    p.drawPolygon(QPolygonF({ { 188, 100 }, { 212, 107 }, { 188, 114 } }));
    NoPen(p, Qt::white);
    p.drawEllipse(QRectF(62, 96, 10, 10));
}

void Dinosaur(QPainter& p)
{
    QPainterPath d;
    // The path starts at the tip of the tail, follows the back to the head, comes down the chest
    // and returns along the belly to its start. The straight lines in between cut out two legs,
    // with feet at y = 150 and the gap between them rising to 130.
    d.moveTo(30, 140);
    d.cubicTo(60, 120, 80, 90, 110, 90);
    d.cubicTo(130, 60, 150, 30, 180, 30);
    d.cubicTo(205, 30, 210, 50, 195, 55);
    d.cubicTo(175, 60, 170, 80, 165, 100);
    d.cubicTo(180, 115, 175, 140, 160, 150);
    d.lineTo(150, 150);
    d.lineTo(148, 130);
    d.lineTo(122, 130);
    d.lineTo(120, 150);
    d.lineTo(108, 150);
    d.lineTo(104, 128);
    d.cubicTo(80, 130, 60, 140, 30, 140);
    NoPen(p, QColor(110, 160, 90));
    p.drawPath(d);
    Outline(p, QColor(50, 90, 40), 3);
    p.drawPath(d);
    NoPen(p, QColor(30, 30, 30));
    p.drawEllipse(QRectF(182, 38, 7, 7));
}

void Ball(QPainter& p)
{
    NoPen(p, QColor(230, 60, 60));
    p.drawEllipse(QRectF(70, 40, 100, 100));
    NoPen(p, Qt::white);
    // The two white wedges span 30 to 90 and 210 to 270 degrees, exactly opposite each other. They
    // use the same rectangle as the ball, so change all of these together.
    p.drawPie(QRectF(70, 40, 100, 100), 30 * 16, 60 * 16);
    p.drawPie(QRectF(70, 40, 100, 100), 210 * 16, 60 * 16);
    Outline(p, QColor(120, 30, 30), 3);
    p.drawEllipse(QRectF(70, 40, 100, 100));
}

// One row of the list. Word is read as Latin-1, Attr holds picture_category bits or 0 for none,
// and Sky fills the whole canvas before Draw runs. White subjects such as Cloud and Egg depend on
// a Sky they stand out against.
struct TDrawn {
    const char* Word;
    std::uint32_t Attr;
    QColor Sky;
    std::function<void(QPainter&)> Draw;
};

// The position in this list is the number of the illustration, so a row inserted or removed in the
// middle renumbers the ones after it; new rows belong at the end. The list is built on the first
// call, and the reference stays valid for later ones.
const std::vector<TDrawn>& Pictures()
{
    static const std::vector<TDrawn> pictures = {
        { "apple", pc::Fruit, QColor(255, 244, 230), Apple },
        { "banana", pc::Fruit, QColor(240, 248, 255), Banana },
        { "orange", pc::Fruit, QColor(235, 250, 235), Orange },
        { "cat", pc::Mammals, QColor(235, 250, 235), Cat },
        { "dog", pc::Mammals, QColor(250, 240, 220), Dog },
        { "mouse", pc::Rodents, QColor(250, 245, 235), Mouse },
        { "zebra", pc::Mammals, QColor(230, 210, 150), Zebra },
        { "bird", pc::Birds, QColor(210, 235, 250), Bird },
        { "duck", pc::Birds, QColor(215, 238, 250), Duck },
        { "fish", pc::Fish, QColor(200, 230, 250), Fish },
        { "tree", pc::Plants, QColor(210, 235, 250), Tree },
        { "flower", pc::Flowers, QColor(250, 245, 225), Flower },
        { "rose", pc::Flowers, QColor(250, 240, 240), Rose },
        { "house", pc::Things, QColor(205, 230, 250), House },
        { "chair", pc::Things, QColor(245, 240, 230), Chair },
        { "lamp", pc::Things, QColor(60, 60, 80), Lamp },
        { "clock", pc::Things, QColor(230, 235, 245), Clock },
        { "cup", pc::Things, QColor(250, 245, 235), Cup },
        { "key", pc::Things, QColor(235, 240, 250), Key },
        { "umbrella", pc::Things, QColor(250, 250, 230), Umbrella },
        { "kite", pc::Things, QColor(195, 225, 250), Kite },
        { "car", pc::Transportation, QColor(215, 235, 250), Car },
        { "bicycle", pc::Transportation, QColor(250, 250, 240), Bicycle },
        { "boat", pc::Transportation, QColor(200, 230, 250), Boat },
        { "bus", pc::Transportation, QColor(215, 235, 250), Bus },
        { "plane", pc::Transportation, QColor(170, 210, 245), Plane },
        { "sun", pc::Nature, QColor(200, 230, 250), Sun },
        { "moon", pc::Nature, QColor(20, 30, 70), Moon },
        { "star", pc::Nature, QColor(30, 40, 90), Star },
        { "cloud", pc::Nature, QColor(120, 180, 235), Cloud },
        { "mountain", pc::Nature, QColor(200, 225, 250), Mountain },
        { "island", pc::Nature, QColor(190, 225, 250), Island },
        { "guitar", pc::Music, QColor(250, 240, 225), Guitar },
        { "piano", pc::Music, QColor(235, 235, 240), Piano },
        { "eye", pc::HumanBody, QColor(250, 235, 225), Eye },
        { "hand", pc::HumanBody, QColor(225, 240, 250), Hand },
        { "cake", pc::Food, QColor(250, 240, 245), Cake },
        { "egg", pc::Food, QColor(120, 160, 110), Egg },
        { "bread", pc::Food, QColor(250, 245, 230), Bread },
        { "frog", pc::Amphibians, QColor(215, 240, 220), Frog },
        { "bee", pc::Insects, QColor(250, 248, 225), Bee },
        { "dinosaur", pc::Prehistorical, QColor(245, 235, 210), Dinosaur },
        // No category: the browser's "Miscellanous".
        { "ball", 0, QColor(225, 240, 250), Ball },
    };
    return pictures;
}

} // namespace

// Returns one entry for each row, in the same order. SoundPos and Meanings keep their defaults, 0
// and empty, for the caller to fill in. Image and painter are new for each row, so the pen, brush
// or axes left by one drawing cannot affect the next.
std::vector<TIllustration> DrawIllustrations()
{
    std::vector<TIllustration> out;
    for (const TDrawn& d : Pictures()) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so the fill is needed even where a drawing covers
        // much of the canvas.
        image.fill(d.Sky);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        d.Draw(p);
        // Ends the painting before the image is handed on; it must not be read while a painter is
        // still active on it.
        p.end();
        TDibObject dib;
        dib.AssignBitmap(image);
        TIllustration picture;
        picture.Word = QString::fromLatin1(d.Word);
        picture.Attr = d.Attr;
        picture.Picture = dib.SaveDexToBytes(kQuality);
        out.push_back(std::move(picture));
    }
    return out;
}

// Stops at the first step that fails, returning false with error naming the file concerned; on
// success error is left untouched. The table is built as Illustrations.odf in the work folder,
// which must be writable, and this function does not delete it afterwards.
bool WriteIllustrationTable(const QString& path, const QString& work, const std::vector<TIllustration>& pictures,
    const QString& index, QString& error)
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Word", 60, 0);
    structure->Add(ftMemo, u"Picture", 0, 0);
    structure->Add(ftMemo, u"Meanings", 0, 0);
    structure->Add(ftLongInt, u"SoundPos", 0, 0);
    structure->Add(ftLongInt, u"Attr", 0, 0);
    // Called once the last field has been added and before the structure goes to the table. The
    // move hands over ownership, so structure must not be used after CreateNew.
    structure->UpdatePosition();
    const QString temp = QDir(work).filePath(QStringLiteral("Illustrations.odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    // Returns false itself, so that a failing step can report and leave in one statement. Failures
    // of the work table are reported under the final path, the name the caller knows.
    const auto fail = [&](const QString& what) {
        error = QStringLiteral("cannot write %1").arg(what);
        return false;
    };
    if (table->State() != 0)
        return fail(path);
    // One record is appended for each illustration, in the order given; the numbering relies on
    // this, so nothing may be skipped or sorted here.
    for (const TIllustration& picture : pictures) {
        if (!table->AppendBlank())
            return fail(path);
        table->SetFs(u"Word", EncodeCp1252(picture.Word));
        table->SetFl(u"SoundPos", picture.SoundPos);
        // The cast keeps the bits as they are. The highest category bit, 65536, is far below the
        // sign bit of the 32-bit field.
        table->SetFl(u"Attr", std::int32_t(picture.Attr));
        // Empty data is not written at all, so its memo field stays as the blank record left it;
        // pictures straight from DrawIllustrations have no meanings and take that way. For
        // SaveToMemo any result other than 0 counts as a failure, unlike AppendBlank and Flush,
        // which report success as true.
        if ((!picture.Picture.isEmpty() && table->SaveToMemo(u"Picture", picture.Picture, msDex) != 0)
            || (!picture.Meanings.isEmpty() && table->SaveToMemo(u"Meanings", picture.Meanings, msCFText) != 0))
            return fail(path);
    }
    if (!table->Flush())
        return fail(path);
    // The index names record numbers, which packing keeps as long as it goes in record order.
    if (!index.isEmpty()) {
        // Here the message names the index file, not the database, since that is what could not be
        // made.
        if (table->IndexOn(u"Word", index, 0) != 0)
            return fail(index);
        // The index orders records by word, while packing has to follow record order, so it comes
        // off the table before CreateArchive.
        table->RemoveIndex();
    }
    // The final path is first handed to the table here, after the records, the flush and the index
    // have succeeded.
    if (!table->CreateArchive(path))
        return fail(path);
    return true;
}
