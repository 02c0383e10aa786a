/*
 * Draws the editor's pictures in code and saves them as PNG files, each a strip of equal frames
 * side by side. Strip makes the transparent picture, and EachFrame calls a drawing function once a
 * frame with the painter already moved and scaled, so that the shapes are written in the logical
 * units of a single frame. The small shape helpers work with whatever pen and brush the painter
 * has at the time, and some of them change these. A frame's place in its strip is its only
 * identity, so the order of the cases matters as much as the shapes. Text is drawn too, so a
 * QGuiApplication must exist before WriteEditorGlyphs is called.
 */
#include "EditorGlyphs.h"

#include "platform/FontMapping.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Stored at twice the logical size, as the module reads them.
constexpr int kScale = 2;
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kMarker(0x4a, 0x4a, 0x4a);

// Sizes are logical and doubled here: three frames of 11 x 9 give a picture of 66 x 18 pixels.
QImage Strip(int frames, int w, int h)
{
    QImage image(frames * w * kScale, h * kScale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without the fill the ground around the shapes would
    // be noise.
    image.fill(Qt::transparent);
    return image;
}

// Each frame starts from the same painter state, because save and restore undo whatever pen, brush
// or font the drawing function leaves behind. Nothing clips a frame, so a shape that goes past its
// width shows in the neighbouring one.
void EachFrame(QImage& image, int frames, int w, const std::function<void(QPainter&, int)>& draw)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < frames; ++i) {
        p.save();
        // Scaling before translating keeps the offset in logical units: frame 2 of an 11 wide
        // strip starts at 22, which is pixel 44.
        p.scale(kScale, kScale);
        p.translate(i * w, 0);
        draw(p, i);
        p.restore();
    }
}

// The outline is always closed, so the last point must not repeat the first. Whether it is filled
// depends on the painter's brush.
QPainterPath Poly(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        // The first point has to be a move, as a path that begins with a line starts from (0, 0).
        first ? path.moveTo(pt) : path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// Three markers, 11 x 9: the left indent a house pointing up, the first line a triangle pointing
// down, the right indent a triangle pointing up. Grey with a white rim, so they read on the
// ruler's light ground and over its ticks.
QImage Indents()
{
    constexpr int w = 11, h = 9;
    QImage image = Strip(3, w, h);
    EachFrame(image, 3, w, [](QPainter& p, int i) {
        // Half of the 0.8 rim lies outside the path. With the outermost points 0.6 from the left
        // and top edges, the rim ends 0.2 inside the frame and does not touch the next marker.
        p.setPen(QPen(kWhite, 0.8));
        p.setBrush(kMarker);
        if (i == 0)
            p.drawPath(Poly({ { 5.5, 0.6 }, { 10.4, 4.5 }, { 10.4, 8.4 }, { 0.6, 8.4 }, { 0.6, 4.5 } }));
        else if (i == 1)
            p.drawPath(Poly({ { 0.6, 0.6 }, { 10.4, 0.6 }, { 5.5, 8.4 } }));
        else
            p.drawPath(Poly({ { 5.5, 0.6 }, { 10.4, 8.4 }, { 0.6, 8.4 } }));
    });
    return image;
}

// Five stop kinds, 12 x 34, the sign low on the ruler between the numbers and the markers: left,
// centre, right, decimal and bar.
QImage Tabs()
{
    constexpr int w = 12, h = 34;
    QImage image = Strip(5, w, h);
    EachFrame(image, 5, w, [](QPainter& p, int i) {
        QPen pen(QColor(0x20, 0x20, 0x20), 1.6);
        // Flat caps end a line exactly at its coordinates, which the joins of stem and foot below
        // count on.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        const double top = 24, base = 31, mid = 6;
        switch (i) {
        case 0: // left
            p.drawLine(QPointF(mid, top), QPointF(mid, base));
            // The stem is 1.6 wide, so starting the foot 0.8 to the left of its middle makes the
            // corner flush with the stem's outer edge. The right stop does the same on the other
            // side.
            p.drawLine(QPointF(mid - 0.8, base), QPointF(11, base));
            break;
        case 1: // centre
            p.drawLine(QPointF(mid, top), QPointF(mid, base));
            p.drawLine(QPointF(1, base), QPointF(11, base));
            break;
        case 2: // right
            p.drawLine(QPointF(mid, top), QPointF(mid, base));
            p.drawLine(QPointF(1, base), QPointF(mid + 0.8, base));
            break;
        case 3: // decimal
            p.drawLine(QPointF(mid, top), QPointF(mid, base));
            p.drawLine(QPointF(1, base), QPointF(11, base));
            // Filled in the pen's colour, the point is 1.7 in radius with its outline, and so
            // stays clear of both stem (right edge 6.8) and foot (top edge 30.2).
            p.setBrush(pen.color());
            p.drawEllipse(QPointF(9.5, top + 2.5), 0.9, 0.9);
            break;
        default: // bar
            p.drawLine(QPointF(mid, top - 2), QPointF(mid, base + 1));
            break;
        }
    });
    return image;
}

// The size is in pixels and not points, so it does not depend on the screen's resolution. The
// painter's scale still applies: 22 here becomes 44 in the stored picture.
QFont Face(int pixels, bool bold = true, bool italic = false)
{
    QFont font(MapFontFamily(u"Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The rectangle only places the text, by its centre; the size comes from pixels alone. The colour
// is that of the current pen, and the font stays set on the painter afterwards.
void Letter(QPainter& p, const QRectF& r, const QString& text, int pixels, bool bold = true, bool italic = false)
{
    p.setFont(Face(pixels, bold, italic));
    p.drawText(r, Qt::AlignCenter, text);
}

// Each pair is the left and right end of one line, and line k lies at top + k * step. With top 13
// and step 6, four lines lie at 13, 19, 25 and 31, evenly about the button's middle at 22.
void Lines(QPainter& p, const std::vector<std::pair<double, double>>& spans, double top = 13, double step = 4.5)
{
    for (std::size_t k = 0; k < spans.size(); ++k)
        p.drawLine(QPointF(spans[k].first, top + k * step), QPointF(spans[k].second, top + k * step));
}

// A sheet with its top right corner cut off by 5. The default values run from 14 to 30 and from 11
// to 33, which centres it on (22, 22).
void Page(QPainter& p, double x = 14, double y = 11, double w = 16, double h = 22)
{
    p.drawPath(Poly({ { x, y }, { x + w - 5, y }, { x + w, y + 5 }, { x + w, y + h }, { x, y + h } }));
}

// The border square: the thin dotted outline with some edges drawn strong.
void BorderSquare(QPainter& p, bool top, bool bottom, bool left, bool right, bool none)
{
    // The square runs from 13 to 31 both ways, so the inner dotted lines at 22 halve it.
    const QRectF r(13, 13, 18, 18);
    QPen dotted(kWhite, 1, Qt::DotLine);
    p.setPen(dotted);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.drawLine(QPointF(22, 13), QPointF(22, 31));
    p.drawLine(QPointF(13, 22), QPointF(31, 22));
    QPen strong(kWhite, 2.4);
    // Square caps lengthen each edge by half its width, 1.2, so that two strong edges fill the
    // corner where they meet; flat ones would leave a notch.
    strong.setCapStyle(Qt::SquareCap);
    p.setPen(strong);
    if (top)
        p.drawLine(r.topLeft(), r.topRight());
    if (bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (right)
        p.drawLine(r.topRight(), r.bottomRight());
    // One reddish diagonal, reaching 2 beyond the square at both ends, which tells this glyph from
    // the plain dotted grid.
    if (none) {
        QPen cross(QColor(0xff, 0x9a, 0x8a), 2);
        p.setPen(cross);
        p.drawLine(QPointF(11, 33), QPointF(33, 11));
    }
}

void Arrow(QPainter& p, bool up, double x = 22)
{
    // The tip is at a, the tail at b, and the sign of head turns the triangle round. Up gives a
    // tip at 12 and a head base at 18; down gives 32 and 26.
    const double a = up ? 12 : 32, b = up ? 32 : 12, head = up ? 6 : -6;
    // The shaft stops a third of the way into the head, 2 short of the tip, so its round cap stays
    // hidden under the triangle.
    p.drawLine(QPointF(x, a + head / 3), QPointF(x, b));
    p.setBrush(kWhite);
    p.drawPath(Poly({ { x, a }, { x - 6, a + head }, { x + 6, a + head } }));
    p.setBrush(Qt::NoBrush);
}

// Two overlapping squares, the one in front filled.
void Stack(QPainter& p, bool frontOnTop)
{
    // The squares share the area from 19 to 25. The hollow one is drawn first, so that the white
    // fill of the second covers its lines there; the flag chooses which of the two comes last.
    const QRectF back(11, 11, 14, 14), front(19, 19, 14, 14);
    p.setBrush(Qt::NoBrush);
    p.drawRect(frontOnTop ? back : front);
    p.setBrush(kWhite);
    p.drawRect(frontOnTop ? front : back);
    p.setBrush(Qt::NoBrush);
}

// Glyph n (1 ... 46) of the toolbar, white on the toolbar's grey, inside a 44 x 44 button.
void ToolGlyph(QPainter& p, int n)
{
    // The common pen is kept in a variable because some glyphs switch to another and then need
    // this one back. Those that change it for their last strokes may leave it so, as EachFrame
    // restores the painter.
    QPen pen(kWhite, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF box(0, 0, 44, 44);
    switch (n) {
    case 1: // file panel: a folder
        p.drawPath(Poly({ { 10, 14 }, { 18, 14 }, { 21, 17 }, { 34, 17 }, { 34, 31 }, { 10, 31 } }));
        break;
    case 2: // edit panel: a pencil
        p.drawPath(Poly({ { 13, 31 }, { 14, 26 }, { 27, 13 }, { 31, 17 }, { 18, 30 } }));
        p.drawLine(QPointF(24, 16), QPointF(28, 20));
        break;
    case 3: // font panel
        // Taking 6 off the right side moves the centre from 22 to 19 and makes room for the small
        // letter.
        Letter(p, box.adjusted(0, 0, -6, 0), QStringLiteral("A"), 22);
        Letter(p, QRectF(22, 16, 16, 20), QStringLiteral("a"), 14);
        break;
    case 4: // paragraph
        Letter(p, box, QStringLiteral("\u00B6"), 24);
        break;
    case 5: // bullets
        p.setBrush(kWhite);
        for (int k = 0; k < 3; ++k)
            p.drawEllipse(QPointF(13, 14 + k * 8), 1.8, 1.8);
        p.setBrush(Qt::NoBrush);
        // The same start and step as the dots above, so each line lies level with its dot: 14, 22
        // and 30.
        Lines(p, { { 18, 32 }, { 18, 32 }, { 18, 32 } }, 14, 8);
        break;
    case 6: // modify format: a brush
        p.drawRect(QRectF(12, 12, 20, 8));
        p.drawLine(QPointF(22, 20), QPointF(22, 25));
        p.drawRect(QRectF(20, 25, 4, 8));
        break;
    case 7: // objects: a shape group
        p.drawRect(QRectF(11, 21, 12, 12));
        p.drawEllipse(QPointF(27, 17), 6.5, 6.5);
        break;
    case 8: // spare: a gear-like dot ring
        p.drawEllipse(QPointF(22, 22), 7, 7);
        p.drawEllipse(QPointF(22, 22), 2, 2);
        break;
    case 9: // new
        Page(p);
        p.drawLine(QPointF(30, 26), QPointF(30, 34));
        p.drawLine(QPointF(26, 30), QPointF(34, 30));
        break;
    case 10: // open
        p.drawPath(Poly({ { 10, 14 }, { 18, 14 }, { 21, 17 }, { 32, 17 }, { 32, 21 } }));
        p.drawPath(Poly({ { 10, 31 }, { 14, 21 }, { 35, 21 }, { 31, 31 } }));
        break;
    case 11: // save: a disk
    case 12: // save as: a disk and a pen
        p.drawPath(Poly({ { 11, 11 }, { 29, 11 }, { 33, 15 }, { 33, 33 }, { 11, 33 } }));
        p.drawRect(QRectF(16, 11, 11, 7));
        p.drawRect(QRectF(15, 24, 14, 9));
        // Both save glyphs share the disk; only the second gets a yellow stroke across the lower
        // right corner.
        if (n == 12) {
            QPen accent(QColor(0xff, 0xd4, 0x5a), 2.4);
            accent.setCapStyle(Qt::RoundCap);
            p.setPen(accent);
            p.drawLine(QPointF(26, 36), QPointF(37, 25));
        }
        break;
    case 13: // copy
        p.drawRect(QRectF(11, 11, 14, 17));
        p.drawRect(QRectF(19, 17, 14, 17));
        break;
    case 14: // paste: a clipboard
        p.drawRect(QRectF(12, 13, 20, 21));
        p.drawRect(QRectF(17, 10, 10, 5));
        Lines(p, { { 16, 28 }, { 16, 28 } }, 21, 5);
        break;
    case 15: // clear: a cross
        p.drawLine(QPointF(14, 14), QPointF(30, 30));
        p.drawLine(QPointF(30, 14), QPointF(14, 30));
        break;
    case 16: // select all: a dashed frame round lines
        p.setPen(QPen(kWhite, 1.4, Qt::DashLine));
        p.drawRect(QRectF(10, 10, 24, 24));
        // Without this the text lines would come out dashed like the frame.
        p.setPen(pen);
        Lines(p, { { 15, 29 }, { 15, 29 }, { 15, 25 } }, 16, 6);
        break;
    case 17: // find: a magnifier
        p.drawEllipse(QPointF(20, 20), 7, 7);
        p.setPen(QPen(kWhite, 3.2, Qt::SolidLine, Qt::RoundCap));
        // The lens has radius 7 about (20, 20), so its rim crosses the diagonal at about 24.95;
        // the handle starts just outside it.
        p.drawLine(QPointF(25.5, 25.5), QPointF(32, 32));
        break;
    case 18: // replace: two arrows round
        Letter(p, QRectF(8, 8, 16, 16), QStringLiteral("a"), 15);
        Letter(p, QRectF(20, 20, 16, 16), QStringLiteral("b"), 15);
        p.drawLine(QPointF(26, 13), QPointF(32, 13));
        p.drawLine(QPointF(32, 13), QPointF(32, 19));
        p.drawLine(QPointF(18, 31), QPointF(12, 31));
        p.drawLine(QPointF(12, 31), QPointF(12, 25));
        break;
    case 19: // font dialog
        Letter(p, QRectF(6, 6, 26, 30), QStringLiteral("F"), 22);
        p.drawLine(QPointF(26, 33), QPointF(36, 33));
        p.drawLine(QPointF(31, 28), QPointF(36, 33));
        break;
    case 20:
        Letter(p, box, QStringLiteral("B"), 22);
        break;
    case 21:
        Letter(p, box, QStringLiteral("I"), 22, true, true);
        break;
    case 22:
        // The letter is moved up by 3 and its underline drawn as a line of its own, so the gap
        // between them does not depend on the font.
        Letter(p, box.adjusted(0, -3, 0, -3), QStringLiteral("U"), 20);
        p.drawLine(QPointF(14, 33), QPointF(30, 33));
        break;
    case 23:
        // The letter sits lower here and higher in the subscript glyph, centred at 24 and 20, to
        // balance the digit on the other side.
        Letter(p, QRectF(6, 12, 24, 24), QStringLiteral("x"), 20, false);
        Letter(p, QRectF(24, 6, 14, 14), QStringLiteral("2"), 12);
        break;
    case 24:
        Letter(p, QRectF(6, 8, 24, 24), QStringLiteral("x"), 20, false);
        Letter(p, QRectF(24, 24, 14, 14), QStringLiteral("2"), 12);
        break;
    case 25: // left
        Lines(p, { { 11, 33 }, { 11, 26 }, { 11, 33 }, { 11, 24 } }, 13, 6);
        break;
    case 26: // centre
        Lines(p, { { 11, 33 }, { 15, 29 }, { 11, 33 }, { 16, 28 } }, 13, 6);
        break;
    case 27: // right
        Lines(p, { { 11, 33 }, { 18, 33 }, { 11, 33 }, { 20, 33 } }, 13, 6);
        break;
    case 28: // justify
        Lines(p, { { 11, 33 }, { 11, 33 }, { 11, 33 }, { 11, 33 } }, 13, 6);
        break;
    case 29:
        // The flags are top, bottom, left, right and none. The next four glyphs set one edge each,
        // then comes one with all four edges, and last the struck-through one.
        BorderSquare(p, true, false, false, false, false);
        break;
    case 30:
        BorderSquare(p, false, true, false, false, false);
        break;
    case 31:
        BorderSquare(p, false, false, true, false, false);
        break;
    case 32:
        BorderSquare(p, false, false, false, true, false);
        break;
    case 33:
        BorderSquare(p, true, true, true, true, false);
        break;
    case 34:
        BorderSquare(p, false, false, false, false, true);
        break;
    case 35: // caption: a big letter on a ground
        // An alpha of 70 out of 255 leaves the ground faint enough for the solid white letter to
        // stand out on it.
        p.setBrush(QColor(0xff, 0xff, 0xff, 70));
        p.drawRoundedRect(QRectF(10, 10, 24, 24), 4, 4);
        p.setBrush(Qt::NoBrush);
        Letter(p, box, QStringLiteral("C"), 20);
        break;
    case 36: // text box
        p.drawRect(QRectF(10, 12, 24, 20));
        Lines(p, { { 14, 30 }, { 14, 30 }, { 14, 25 } }, 17, 5);
        break;
    case 37: // drawing: line, rectangle and ellipse
        p.drawLine(QPointF(10, 33), QPointF(20, 23));
        p.drawRect(QRectF(22, 10, 12, 9));
        p.drawEllipse(QPointF(27, 29), 6, 4.5);
        break;
    case 38: // sound: a speaker
        p.setBrush(kWhite);
        p.drawPath(Poly({ { 11, 18 }, { 16, 18 }, { 23, 12 }, { 23, 32 }, { 16, 26 }, { 11, 26 } }));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -50 and spanning 100 gives a wave that opens evenly to the right of the
        // cone.
        p.drawArc(QRectF(20, 15, 10, 14), -50 * 16, 100 * 16);
        p.drawArc(QRectF(19, 11, 16, 22), -50 * 16, 100 * 16);
        break;
    case 39: // image: a landscape
        p.drawRect(QRectF(10, 12, 24, 20));
        p.drawPath(Poly({ { 12, 30 }, { 19, 21 }, { 24, 27 }, { 27, 24 }, { 32, 30 } }));
        p.drawEllipse(QPointF(28, 17), 2, 2);
        break;
    case 40: // equation
        Letter(p, box, QStringLiteral("\u221A\u03C0"), 18);
        break;
    case 41: // modify object: a frame with grips
        p.setPen(QPen(kWhite, 1.4, Qt::DashLine));
        p.drawRect(QRectF(12, 12, 20, 20));
        // Back to the solid pen, or the small grips would get dashed outlines.
        p.setPen(pen);
        p.setBrush(kWhite);
        for (QPointF c : { QPointF(12, 12), QPointF(32, 12), QPointF(12, 32), QPointF(32, 32) })
            p.drawRect(QRectF(c - QPointF(2.5, 2.5), QSizeF(5, 5)));
        p.setBrush(Qt::NoBrush);
        break;
    case 42: // up
        Arrow(p, true);
        break;
    case 43: // to front
        Stack(p, true);
        break;
    case 44: // to back
        Stack(p, false);
        break;
    case 45: // down
        Arrow(p, false);
        break;
    // This also catches a number outside 1 to 46, so a glyph added later needs its own case here
    // as well as a higher count in Toolbar.
    default: // 46 delete: a bin
        p.drawLine(QPointF(11, 14), QPointF(33, 14));
        p.drawRect(QRectF(18, 10, 8, 4));
        p.drawPath(Poly({ { 14, 14 }, { 30, 14 }, { 28, 34 }, { 16, 34 } }));
        p.drawLine(QPointF(20, 19), QPointF(20, 29));
        p.drawLine(QPointF(24, 19), QPointF(24, 29));
        break;
    }
}

// The sound object's two pictures, 32 x 32: a speaker sending out its sound, on a light disc
// while it waits and on a blue one while it plays. Neither is struck through: a waiting sound is
// one to play, not one that is muted.
QImage Speaker()
{
    constexpr int side = 32;
    QImage image = Strip(2, side, side);
    EachFrame(image, 2, side, [](QPainter& p, int i) {
        const bool playing = i == 1;
        p.setPen(QPen(playing ? QColor(0x17, 0x55, 0xb8) : QColor(0x8c, 0x96, 0xa3), 1));
        p.setBrush(playing ? QColor(0x1f, 0x6f, 0xe0) : QColor(0xee, 0xf1, 0xf4));
        p.drawEllipse(QRectF(1, 1, 30, 30));
        // The ink changes with the disc to keep the contrast: white on the blue one, dark on the
        // light one.
        const QColor ink = playing ? kWhite : QColor(0x2b, 0x38, 0x48);
        // Without an outline the cone keeps exactly the size of its points.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(Poly({ { 7, 13 }, { 11, 13 }, { 16.5, 8 }, { 16.5, 24 }, { 11, 19 }, { 7, 19 } }));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        // Both arcs have their centre at height 16, the same as the cone and the disc, so the
        // waves spread evenly.
        p.drawArc(QRectF(13, 11.5, 7, 9), -55 * 16, 110 * 16);
        p.drawArc(QRectF(13, 7.5, 12, 17), -55 * 16, 110 * 16);
    });
    return image;
}

QImage Toolbar()
{
    constexpr int count = 46, side = 44;
    QImage image = Strip(count, side, side);
    // Frames count from 0 and glyphs from 1, so glyph 9 is frame 8 and starts at pixel 704 of the
    // 4048 wide strip.
    EachFrame(image, count, side, [](QPainter& p, int i) { ToolGlyph(p, i + 1); });
    return image;
}

} // namespace

// Creates the folder with its parents where needed and replaces pictures already there. It stops
// at the first failure, which leaves the pictures saved before it in place; error is set only when
// the result is false.
bool WriteEditorGlyphs(const QString& folder, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create ") + folder;
        return false;
    }
    // All four pictures are drawn before the first one is saved.
    const std::pair<const char*, QImage> pictures[] = {
        { "dexIndents.png", Indents() },
        { "dexTabs.png", Tabs() },
        { "dexToolbar.png", Toolbar() },
        { "dexSpeaker.png", Speaker() },
    };
    for (const auto& [name, image] : pictures) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        if (!image.save(path, "PNG")) {
            error = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    return true;
}
