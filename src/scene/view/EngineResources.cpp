/*
 * Paints the built-in pictures with QPainter at run time and shares them through one object.
 * GetEngineResource builds that object on its first call; the constructor points each public name
 * at a slot of one fixed array and fills the slot by way of draw, which paints a QImage, and
 * makeImage, which hands it to the TDEXImage. Callers only borrow the pointers, which end with the
 * application object. One key is painted with text, so the first call needs a QGuiApplication.
 */
#include "scene/view/EngineResources.h"

#include "controls/DEXImage.h"
#include "imaging/DibObject.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using TPaint = std::function<void(QPainter&, const QRectF&)>;

const QColor kKeyFace(58, 64, 76);
const QColor kKeyEdge(28, 32, 40);

QImage draw(int w, int h, const TPaint& paint)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill they would show wherever paint draws
    // nothing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(0, 0, w, h));
    return image;
}

// cells is the number of pictures lying side by side in the image: 84 pixels with 2 cells make two
// of 42.
void makeImage(TDEXImage* into, const QImage& image, float scale, int cells)
{
    TDibObject dib;
    dib.AssignBitmap(image);
    into->AssignDib(&dib);
    into->SetScale(scale);
    into->SetCount(cells);
}

// A rounded key with a symbol painted over it.
void key(QPainter& p, const QRectF& r, const std::function<void(QPainter&, const QRectF&)>& symbol)
{
    // The bottom margin is larger to leave room for the edge. In a 47 x 66 key the face covers 2
    // to 62 in height and the edge 4 to 64.
    const QRectF face = r.adjusted(2, 2, -2, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(kKeyEdge);
    p.drawRoundedRect(face.translated(0, 2), 8, 8);
    p.setBrush(kKeyFace);
    p.drawRoundedRect(face, 8, 8);
    // The symbol starts with a white brush and no pen; one that draws lines or text must set a pen
    // itself.
    p.setBrush(Qt::white);
    symbol(p, face);
}

// A filled arrow pointing at angle degrees (0 up, clockwise), inside r.
void arrow(QPainter& p, const QRectF& r, double angle)
{
    // The outline is in units of the arrow's size around the origin, so the transform can turn it
    // about its own centre.
    QPainterPath path;
    path.moveTo(0, -0.42);
    path.lineTo(0.36, 0.02);
    path.lineTo(0.14, 0.02);
    path.lineTo(0.14, 0.4);
    path.lineTo(-0.14, 0.4);
    path.lineTo(-0.14, 0.02);
    path.lineTo(-0.36, 0.02);
    path.closeSubpath();
    // QTransform applies the last call first: turn, scale, then move. At 90 degrees the tip (0,
    // -0.42) becomes (0.42, 0), pointing right.
    QTransform t;
    t.translate(r.center().x(), r.center().y());
    // The shorter side sets the size, so the arrow keeps its proportions in tall and wide keys
    // alike.
    const double s = std::min(r.width(), r.height());
    t.scale(s, s);
    t.rotate(angle);
    p.drawPath(t.map(path));
}

QPainterPath star(QPointF c, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up because y grows downwards; even ones
        // are tips, odd ones the notches.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 ? inner : outer;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// A pointing hand with its finger up-left, in a 42 x 42 cell, pressed a little when down.
void hand(QPainter& p, QPointF at, bool down)
{
    const double d = down ? 2 : 0;
    QPainterPath h;
    h.addRoundedRect(QRectF(at.x() + 7 + d, at.y() + 4 + d, 8, 22), 4, 4); // the finger
    h.addRoundedRect(QRectF(at.x() + 6 + d, at.y() + 18 + d, 26, 20), 7, 7); // the palm
    for (int i = 0; i < 3; ++i)
        h.addRoundedRect(QRectF(at.x() + 15 + d + 6 * i, at.y() + 15 + d, 7, 10), 3, 3);
    p.setPen(QPen(QColor(40, 30, 20), 2));
    p.setBrush(QColor(255, 224, 189));
    p.drawPath(h.simplified());
}

} // namespace

// The pictures lie in the array by value and it never grows, so the public pointers stay valid as
// long as the object lives.
struct TZevraResource::TImages {
    std::array<TDEXImage, 11> All;
};

TZevraResource::TZevraResource()
    : FImages(std::make_unique<TImages>())
{
    auto& a = FImages->All;
    dexBack = &a[0];
    dexShift = &a[1];
    dexHideKeyboard = &a[2];
    dexCursorNormal = &a[3];
    dexCursorHot = &a[4];
    dexStar = &a[5];
    dexKeyUp = &a[6];
    dexKeyDown = &a[7];
    dexKeyLeft = &a[8];
    dexKeyRight = &a[9];
    dexKeyCtrl = &a[10];

    makeImage(dexBack, draw(100, 100, [](QPainter& p, const QRectF&) {
        QPainterPath b;
        b.moveTo(12, 50);
        b.lineTo(34, 24);
        b.lineTo(88, 24);
        b.lineTo(88, 76);
        b.lineTo(34, 76);
        b.closeSubpath();
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(b);
        p.drawLine(QPointF(48, 38), QPointF(72, 62));
        p.drawLine(QPointF(72, 38), QPointF(48, 62));
    }), 2, 1);
    makeImage(dexShift, draw(100, 100, [](QPainter& p, const QRectF&) {
        QPainterPath s;
        s.moveTo(50, 10);
        s.lineTo(88, 52);
        s.lineTo(66, 52);
        s.lineTo(66, 88);
        s.lineTo(34, 88);
        s.lineTo(34, 52);
        s.lineTo(12, 52);
        s.closeSubpath();
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(s);
    }), 2, 1);
    makeImage(dexHideKeyboard, draw(100, 100, [](QPainter& p, const QRectF&) {
        p.setPen(QPen(Qt::white, 5));
        p.drawRoundedRect(QRectF(10, 12, 80, 48), 6, 6);
        p.setBrush(Qt::white);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 6; ++col)
                p.drawRect(QRectF(19 + col * 11.5, 21 + row * 11, 6, 5));
        QPainterPath v;
        v.moveTo(34, 70);
        v.lineTo(66, 70);
        v.lineTo(50, 90);
        v.closeSubpath();
        p.setPen(Qt::NoPen);
        p.drawPath(v);
    }), 2, 1);
    makeImage(dexCursorNormal, draw(42, 42, [](QPainter& p, const QRectF&) {
        QPainterPath c;
        c.moveTo(7, 4);
        c.lineTo(33, 24);
        c.lineTo(21, 25);
        c.lineTo(28, 37);
        c.lineTo(22, 40);
        c.lineTo(15, 28);
        c.lineTo(7, 35);
        c.closeSubpath();
        p.setPen(QPen(QColor(60, 30, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 140, 0));
        p.drawPath(c);
    }), 1, 1);
    makeImage(dexCursorHot, draw(84, 42, [](QPainter& p, const QRectF&) {
        hand(p, QPointF(0, 0), false);
        // Starts at 42, the left border of the second cell.
        hand(p, QPointF(42, 0), true);
    }), 1, 2);
    makeImage(dexStar, draw(20, 20, [](QPainter& p, const QRectF&) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(star(QPointF(10, 10.5), 9.5, 4));
    }), 1, 1);
    // angle is captured by copy, since the painting runs after arrowKey has returned. For the 47 x
    // 66 key the face is 43 x 60 and the inset leaves 31 x 48, so the arrow is scaled by 31.
    const auto arrowKey = [](double angle) {
        return [angle](QPainter& p, const QRectF& r) { key(p, r, [angle](QPainter& q, const QRectF& f) { arrow(q, f.adjusted(6, 6, -6, -6), angle); }); };
    };
    makeImage(dexKeyUp, draw(47, 66, arrowKey(0)), 2, 1);
    makeImage(dexKeyDown, draw(47, 66, arrowKey(180)), 2, 1);
    makeImage(dexKeyLeft, draw(67, 47, arrowKey(270)), 2, 1);
    makeImage(dexKeyRight, draw(67, 47, arrowKey(90)), 2, 1);
    makeImage(dexKeyCtrl, draw(66, 65, [](QPainter& p, const QRectF& r) {
        key(p, r, [](QPainter& q, const QRectF& f) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(16);
            font.setBold(true);
            q.setFont(font);
            // Text is drawn with the pen, and key has switched the pen off.
            q.setPen(Qt::white);
            q.drawText(f, Qt::AlignCenter, QStringLiteral("ctrl"));
        });
    }), 2, 1);
}

// Defined here, where TImages is complete, as the unique_ptr needs for deleting it.
TZevraResource::~TZevraResource() = default;

namespace {

TZevraResource* gResource = nullptr;

void freeResource()
{
    delete gResource;
    // Lets a later GetEngineResource build the pictures anew instead of returning a dead object.
    gResource = nullptr;
}

} // namespace

TZevraResource& GetEngineResource()
{
    // Kept until the application object ends, as a module owned by the application.
    if (!gResource) {
        gResource = new TZevraResource;
        // Qt calls the routine while the QCoreApplication is being destroyed. It is registered
        // once for each object built.
        qAddPostRoutine(freeResource);
    }
    return *gResource;
}
