/*
 * Draws small pictures by name, placed at fractions of a given box so that they scale with it.
 * Icons() maps names to icons that are passed an ink colour, Scenes() to larger pictures. The
 * functions that take a name return false and leave the painter alone when it is unknown;
 * otherwise they wrap the drawing in save and restore, so the drawings may change pen and brush
 * freely. DrawDecoration and DrawWatermark share the scenes and differ in card and size.
 * DrawFilmTile stands apart and paints a whole image.
 */
#include "GuiPictures.h"

#include "GuiDrawing.h"

#include <QHash>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>

using namespace gui_drawing;

namespace {

const QColor kEnglish(0x2f, 0x5f, 0xb3);
const QColor kVietnam(0xd5, 0x2b, 0x1e);

// Returns a closed five-pointed star about c. Ten corners lie 36 degrees apart, the even ones at
// the outer radius and the odd ones at 0.42 of it. The angle starts at -90 degrees, which points
// up because y grows downwards: with c at (0, 0) and outer 10 the first corner is (0, -10).
QPainterPath Star(QPointF c, double outer)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double rad = i % 2 == 0 ? outer : outer * 0.42;
        const QPointF pt = c + QPointF(std::cos(a) * rad, std::sin(a) * rad);
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    return star;
}

// An open book whose two pages are the two languages of a dictionary: blue with lines for
// English, red with the yellow star for Vietnamese.
void LanguageBook(QPainter& p, const QRectF& r, bool leftVietnamese, bool rightVietnamese)
{
    // The factor side mirrors everything about the spine at 0.5: the pages end at 0.1 and 0.9 and
    // their contents are centred on 0.29 and 0.71. Each flag chooses its own page, so "EE" gets
    // two blue pages and "EV" a blue and a red one.
    for (int side : { -1, 1 }) {
        const bool viet = side < 0 ? leftVietnamese : rightVietnamese;
        const QPainterPath page = Polygon(r,
            { { 0.5, 0.26 }, { 0.5 + side * 0.4, 0.18 }, { 0.5 + side * 0.4, 0.78 }, { 0.5, 0.86 } });
        p.fillPath(page, viet ? kVietnam : kEnglish);
        const double cx = 0.5 + side * 0.21;
        if (viet) {
            p.fillPath(Star(At(r, cx, 0.5), r.width() * 0.11), kYellow);
        } else {
            p.setPen(Stroke(r, Qt::white, 0.45));
            for (double y : { 0.38, 0.5, 0.62 })
                p.drawLine(At(r, cx - 0.11, y + side * 0.0), At(r, cx + 0.11, y));
        }
    }
}

// A word as three pieces, the one that a prefix or suffix dictionary is about in the accent.
void WordPieces(QPainter& p, const QRectF& r, QColor ink, int lit)
{
    // Start and width of each piece, so the pieces cover 0.1 to 0.37, 0.4 to 0.61 and 0.64 to 0.9.
    // The index lit reads both arrays and must be 0, 1 or 2; the prefix icon passes 0 and the
    // suffix icon 2.
    const double xs[] = { 0.1, 0.4, 0.64 };
    const double ws[] = { 0.27, 0.21, 0.26 };
    for (int i = 0; i < 3; ++i) {
        const QRectF piece = Part(r, xs[i], 0.36, xs[i] + ws[i], 0.64);
        p.setPen(Qt::NoPen);
        p.setBrush(i == lit ? kAccent : ink);
        p.drawRoundedRect(piece, r.width() * 0.05, r.width() * 0.05);
    }
    // The marker under the piece in question.
    const double x = xs[lit] + ws[lit] / 2;
    const QPainterPath tip = Polygon(r, { { x, 0.7 }, { x - 0.08, 0.82 }, { x + 0.08, 0.82 } });
    p.fillPath(tip, kAccent);
}

using TIcon = std::function<void(QPainter&, const QRectF&, QColor)>;

// Built on the first call and kept for the rest of the run. Names are matched with case, so "Th"
// and "th" differ. Entries with fixed colours, such as the language books, leave the ink parameter
// unnamed.
const QHash<QString, TIcon>& Icons()
{
    static const QHash<QString, TIcon> icons {
        { QStringLiteral("EV"), [](QPainter& p, const QRectF& r, QColor) { LanguageBook(p, r, false, true); } },
        { QStringLiteral("EE"), [](QPainter& p, const QRectF& r, QColor) { LanguageBook(p, r, false, false); } },
        { QStringLiteral("VE"), [](QPainter& p, const QRectF& r, QColor) { LanguageBook(p, r, true, false); } },
        { QStringLiteral("Th"), [](QPainter& p, const QRectF& r, QColor ink) {
              // Two words side by side, and the wavy sign of "means about the same".
              p.setPen(Qt::NoPen);
              p.setBrush(ink);
              p.drawRoundedRect(Part(r, 0.1, 0.2, 0.42, 0.48), r.width() * 0.05, r.width() * 0.05);
              p.setBrush(kAccent);
              p.drawRoundedRect(Part(r, 0.58, 0.2, 0.9, 0.48), r.width() * 0.05, r.width() * 0.05);
              p.setPen(Stroke(r, ink, 0.9));
              // The waves are open curves, and drawPath would fill them with the orange brush of
              // the second word if it were still set.
              p.setBrush(Qt::NoBrush);
              for (double y : { 0.64, 0.78 }) {
                  QPainterPath wave;
                  wave.moveTo(At(r, 0.3, y));
                  wave.cubicTo(At(r, 0.4, y - 0.08), At(r, 0.5, y + 0.08), At(r, 0.6, y));
                  wave.cubicTo(At(r, 0.65, y - 0.04), At(r, 0.68, y - 0.04), At(r, 0.7, y));
                  p.drawPath(wave);
              }
          } },
        { QStringLiteral("Us"), [](QPainter& p, const QRectF& r, QColor ink) {
              // A speech bubble: how a word is used in what people say.
              QPainterPath bubble;
              bubble.addRoundedRect(Part(r, 0.12, 0.16, 0.88, 0.66), r.width() * 0.12, r.width() * 0.12);
              const QPainterPath tail = Polygon(r, { { 0.28, 0.62 }, { 0.22, 0.84 }, { 0.46, 0.64 } });
              // united makes one outline of bubble and tail. Adding the tail to the same path
              // instead would leave a hole where they overlap, because a QPainterPath fills by the
              // odd-even rule by default.
              p.fillPath(bubble.united(tail), ink);
              p.setPen(Stroke(r, Qt::white, 0.5));
              p.drawLine(At(r, 0.26, 0.32), At(r, 0.74, 0.32));
              p.drawLine(At(r, 0.26, 0.48), At(r, 0.6, 0.48));
          } },
        { QStringLiteral("Pre"), [](QPainter& p, const QRectF& r, QColor ink) { WordPieces(p, r, ink, 0); } },
        { QStringLiteral("Suf"), [](QPainter& p, const QRectF& r, QColor ink) { WordPieces(p, r, ink, 2); } },
        { QStringLiteral("people"), [](QPainter& p, const QRectF& r, QColor ink) {
              p.setPen(Qt::NoPen);
              p.setBrush(ink.lighter(150));
              p.drawEllipse(Part(r, 0.52, 0.18, 0.76, 0.42));
              p.drawChord(Part(r, 0.42, 0.46, 0.86, 0.98), 0, 180 * 16);
              p.setBrush(ink);
              p.drawEllipse(Part(r, 0.24, 0.24, 0.5, 0.5));
              // Only the upper half of the ellipse is drawn, from 0.54 down to its middle at 0.8,
              // so the shoulders stay inside the box although the rectangle reaches 1.06.
              p.drawChord(Part(r, 0.12, 0.54, 0.62, 1.06), 0, 180 * 16);
          } },
        { QStringLiteral("animal"), [](QPainter& p, const QRectF& r, QColor ink) {
              // A paw print.
              p.setPen(Qt::NoPen);
              p.setBrush(ink);
              p.drawEllipse(Part(r, 0.3, 0.46, 0.7, 0.82));
              const QPointF toes[] = { { 0.2, 0.36 }, { 0.37, 0.2 }, { 0.63, 0.2 }, { 0.8, 0.36 } };
              for (const QPointF& toe : toes)
                  p.drawEllipse(At(r, toe.x(), toe.y()), r.width() * 0.08, r.width() * 0.1);
          } },
        { QStringLiteral("food"), [](QPainter& p, const QRectF& r, QColor ink) {
              // A bowl of rice with chopsticks.
              p.setPen(Qt::NoPen);
              p.setBrush(Qt::white);
              p.drawEllipse(Part(r, 0.2, 0.3, 0.8, 0.56));
              p.setBrush(ink);
              // A half turn from 180 degrees is the lower half of the circle, with its flat rim at
              // 0.5. Drawn after the rice, it hides the rice below the rim; the chopsticks come
              // last and lie on top.
              p.drawChord(Part(r, 0.14, 0.14, 0.86, 0.86), 180 * 16, 180 * 16);
              p.setPen(Stroke(r, kAccent, 0.7));
              p.drawLine(At(r, 0.5, 0.38), At(r, 0.86, 0.12));
              p.drawLine(At(r, 0.58, 0.42), At(r, 0.92, 0.2));
          } },
        { QStringLiteral("home"), [](QPainter& p, const QRectF& r, QColor ink) {
              const QPainterPath house = Polygon(r,
                  { { 0.5, 0.14 }, { 0.88, 0.48 }, { 0.78, 0.48 }, { 0.78, 0.86 }, { 0.22, 0.86 }, { 0.22, 0.48 },
                      { 0.12, 0.48 } });
              p.fillPath(house, ink);
              p.fillRect(Part(r, 0.43, 0.6, 0.57, 0.86), kAccent);
          } },
        { QStringLiteral("body"), [](QPainter& p, const QRectF& r, QColor ink) {
              // A figure with arms and legs.
              p.setPen(Qt::NoPen);
              p.setBrush(ink);
              p.drawEllipse(Part(r, 0.4, 0.08, 0.6, 0.28));
              p.setPen(Stroke(r, ink, 1.3));
              p.drawLine(At(r, 0.5, 0.34), At(r, 0.5, 0.62));
              p.drawLine(At(r, 0.22, 0.42), At(r, 0.78, 0.42));
              p.drawLine(At(r, 0.5, 0.62), At(r, 0.32, 0.9));
              p.drawLine(At(r, 0.5, 0.62), At(r, 0.68, 0.9));
          } },
        { QStringLiteral("nature"), [](QPainter& p, const QRectF& r, QColor) {
              // The trunk goes first, so the crown, which reaches down to 0.66, covers its top at
              // 0.55.
              p.fillRect(Part(r, 0.45, 0.55, 0.55, 0.88), QColor(0x8a, 0x5a, 0x2b));
              p.setPen(Qt::NoPen);
              p.setBrush(kGreen);
              p.drawEllipse(Part(r, 0.2, 0.12, 0.8, 0.66));
          } },
        { QStringLiteral("city"), [](QPainter& p, const QRectF& r, QColor ink) {
              p.fillRect(Part(r, 0.12, 0.4, 0.36, 0.88), ink.lighter(150));
              p.fillRect(Part(r, 0.38, 0.14, 0.62, 0.88), ink);
              p.fillRect(Part(r, 0.64, 0.3, 0.88, 0.88), ink.lighter(125));
              for (double y : { 0.24, 0.4, 0.56, 0.72 })
                  p.fillRect(Part(r, 0.45, y, 0.55, y + 0.07), kYellow);
          } },
        { QStringLiteral("travel"), [](QPainter& p, const QRectF& r, QColor ink) {
              // An aeroplane seen from above.
              const QPainterPath plane = Polygon(r,
                  { { 0.5, 0.08 }, { 0.56, 0.4 }, { 0.9, 0.58 }, { 0.56, 0.54 }, { 0.55, 0.78 }, { 0.68, 0.9 },
                      { 0.32, 0.9 }, { 0.45, 0.78 }, { 0.44, 0.54 }, { 0.1, 0.58 }, { 0.44, 0.4 } });
              // The outline runs down the right side and back up the left, with points mirrored
              // about 0.5, such as 0.56 and 0.44 at the front of the wings. A point moved on one
              // side needs its partner moved too.
              p.fillPath(plane, ink);
          } },
        { QStringLiteral("school"), [](QPainter& p, const QRectF& r, QColor ink) {
              // A mortarboard with its tassel.
              const QPainterPath board = Polygon(r, { { 0.5, 0.2 }, { 0.92, 0.4 }, { 0.5, 0.6 }, { 0.08, 0.4 } });
              p.fillPath(board, ink);
              p.fillRect(Part(r, 0.28, 0.5, 0.72, 0.76), ink.lighter(140));
              p.setPen(Stroke(r, kAccent, 0.6));
              p.drawLine(At(r, 0.82, 0.45), At(r, 0.82, 0.74));
          } },
        { QStringLiteral("work"), [](QPainter& p, const QRectF& r, QColor ink) {
              p.setPen(Stroke(r, ink, 0.8));
              p.setBrush(Qt::NoBrush);
              // The handle comes first, so its lower part, from 0.3 to 0.34, disappears behind the
              // case.
              p.drawRoundedRect(Part(r, 0.36, 0.16, 0.64, 0.34), r.width() * 0.04, r.width() * 0.04);
              p.setPen(Qt::NoPen);
              p.setBrush(ink);
              p.drawRoundedRect(Part(r, 0.12, 0.3, 0.88, 0.84), r.width() * 0.08, r.width() * 0.08);
              p.fillRect(Part(r, 0.44, 0.48, 0.56, 0.58), kAccent);
          } },
        { QStringLiteral("sport"), [](QPainter& p, const QRectF& r, QColor ink) {
              // A ball with its seams.
              p.setPen(Qt::NoPen);
              p.setBrush(kAccent);
              p.drawEllipse(Part(r, 0.14, 0.14, 0.86, 0.86));
              p.setPen(Stroke(r, ink, 0.5));
              p.setBrush(Qt::NoBrush);
              p.drawLine(At(r, 0.14, 0.5), At(r, 0.86, 0.5));
              p.drawArc(Part(r, 0.28, 0.14, 0.72, 0.86), 90 * 16, 180 * 16);
              p.drawArc(Part(r, 0.28, 0.14, 0.72, 0.86), -90 * 16, 180 * 16);
          } },
        { QStringLiteral("music"), [](QPainter& p, const QRectF& r, QColor ink) {
              p.setPen(Qt::NoPen);
              p.setBrush(ink);
              p.drawEllipse(Part(r, 0.16, 0.62, 0.4, 0.84));
              p.drawEllipse(Part(r, 0.56, 0.54, 0.8, 0.76));
              p.setPen(Stroke(r, ink, 0.7));
              // Each stem stands 0.02 inside the right edge of its head, so the two join. Heads
              // and stem tops both rise by 0.08 from left to right, which keeps the beam in line
              // with the heads.
              p.drawLine(At(r, 0.38, 0.72), At(r, 0.38, 0.2));
              p.drawLine(At(r, 0.78, 0.64), At(r, 0.78, 0.12));
              p.drawLine(At(r, 0.38, 0.2), At(r, 0.78, 0.12));
          } },
        { QStringLiteral("health"), [](QPainter& p, const QRectF& r, QColor) {
              p.setPen(Qt::NoPen);
              p.setBrush(kRed);
              p.drawRoundedRect(Part(r, 0.38, 0.14, 0.62, 0.86), r.width() * 0.04, r.width() * 0.04);
              p.drawRoundedRect(Part(r, 0.14, 0.38, 0.86, 0.62), r.width() * 0.04, r.width() * 0.04);
          } },
        { QStringLiteral("clothes"), [](QPainter& p, const QRectF& r, QColor ink) {
              const QPainterPath shirt = Polygon(r,
                  { { 0.36, 0.14 }, { 0.64, 0.14 }, { 0.9, 0.3 }, { 0.8, 0.46 }, { 0.7, 0.4 }, { 0.7, 0.88 },
                      { 0.3, 0.88 }, { 0.3, 0.4 }, { 0.2, 0.46 }, { 0.1, 0.3 } });
              p.fillPath(shirt, ink);
              p.setPen(Stroke(r, kAccent, 0.5));
              p.drawArc(Part(r, 0.4, 0.06, 0.6, 0.24), 180 * 16, 180 * 16);
          } },
    };
    return icons;
}

// Scenes of the decoration pictures, drawn into a square.
void OpenBook(QPainter& p, const QRectF& s)
{
    // One pass a page, with side as the mirror. The curved edges run from the spine at 0.5 to 0.06
    // on the left and 0.94 on the right, and the text lines rise by 0.02 outwards to follow them.
    for (int side : { -1, 1 }) {
        QPainterPath page;
        page.moveTo(At(s, 0.5, 0.3));
        page.cubicTo(At(s, 0.5 + side * 0.15, 0.22), At(s, 0.5 + side * 0.32, 0.22), At(s, 0.5 + side * 0.44, 0.26));
        page.lineTo(At(s, 0.5 + side * 0.44, 0.78));
        page.cubicTo(At(s, 0.5 + side * 0.32, 0.74), At(s, 0.5 + side * 0.15, 0.74), At(s, 0.5, 0.82));
        page.closeSubpath();
        p.fillPath(page, Qt::white);
        p.strokePath(page, Stroke(s, kInk, 0.35));
        p.setPen(Stroke(s, kMuted, 0.25));
        for (double y : { 0.38, 0.47, 0.56, 0.65 })
            p.drawLine(At(s, 0.5 + side * 0.08, y), At(s, 0.5 + side * 0.36, y - 0.02));
    }
}

void Pencil(QPainter& p, const QRectF& s)
{
    // The origin moves to the pencil's middle and turns, so the parts below are laid out upright,
    // from -h / 2 to h / 2. The turn is clockwise and swings the point to the lower left. Without
    // the restore it would also turn whatever is drawn next.
    p.save();
    p.translate(At(s, 0.72, 0.5));
    p.rotate(35);
    const double w = s.width() * 0.07;
    const double h = s.height() * 0.5;
    // The body ends at -0.5 h + 0.82 h = 0.32 h, exactly where the tip begins.
    p.fillRect(QRectF(-w / 2, -h / 2, w, h * 0.82), kYellow);
    p.fillRect(QRectF(-w / 2, -h / 2, w, h * 0.1), kRed);
    QPainterPath tip;
    tip.moveTo(-w / 2, h * 0.32);
    tip.lineTo(w / 2, h * 0.32);
    tip.lineTo(0, h / 2);
    tip.closeSubpath();
    p.fillPath(tip, kPaper.darker(130));
    p.restore();
}

void Cards(QPainter& p, const QRectF& s)
{
    const QColor colours[] = { kAccent, kGreen, kFace };
    for (int i = 0; i < 3; ++i) {
        // Each card saves and restores, since otherwise its shift and turn would add to the next
        // card's. The angles are -14, 0 and 14 degrees, and a later card lies over the earlier
        // ones.
        p.save();
        p.translate(At(s, 0.5, 0.55));
        p.rotate(-14 + i * 14);
        const QRectF card(-s.width() * 0.2, -s.height() * 0.27, s.width() * 0.4, s.height() * 0.54);
        p.setPen(Stroke(s, kInk, 0.3));
        p.setBrush(Qt::white);
        p.drawRoundedRect(card, s.width() * 0.03, s.width() * 0.03);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        const QSizeF dot(card.width() * 0.44, card.width() * 0.44);
        // Going left by half the dot's width centres it, and going up by a quarter of the card's
        // height puts it in the upper part. A card of 40 by 54 gets a dot 17.6 wide, starting 8.8
        // left of the middle and 13.5 above it.
        p.drawEllipse(QRectF(card.center() - QPointF(card.width() * 0.22, card.height() * 0.25), dot));
        p.setPen(Stroke(s, kMuted, 0.3));
        p.drawLine(QPointF(card.left() + card.width() * 0.2, card.bottom() - card.height() * 0.2),
            QPointF(card.right() - card.width() * 0.2, card.bottom() - card.height() * 0.2));
        p.restore();
    }
}

void PaperAndPen(QPainter& p, const QRectF& s)
{
    p.setPen(Stroke(s, kInk, 0.3));
    p.setBrush(Qt::white);
    p.drawRect(Part(s, 0.2, 0.14, 0.66, 0.86));
    p.setPen(Stroke(s, kMuted, 0.25));
    for (double y : { 0.3, 0.42, 0.54, 0.66 })
        p.drawLine(At(s, 0.27, y), At(s, 0.59, y));
    // Drawn last, so that the pencil lies over the sheet and its lines.
    Pencil(p, s);
}

void Bubbles(QPainter& p, const QRectF& s)
{
    QPainterPath ask;
    ask.addRoundedRect(Part(s, 0.1, 0.16, 0.58, 0.5), s.width() * 0.06, s.width() * 0.06);
    p.fillPath(ask, kFace);
    QPainterPath answer;
    answer.addRoundedRect(Part(s, 0.42, 0.5, 0.9, 0.84), s.width() * 0.06, s.width() * 0.06);
    p.fillPath(answer, kGreen);
    // Three dots of a question waiting, and the tick of its answer.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (double x : { 0.24, 0.34, 0.44 })
        p.drawEllipse(At(s, x, 0.33), s.width() * 0.03, s.width() * 0.03);
    // strokePath uses only the pen it is given, so the white brush left from the dots does not
    // fill the tick.
    QPainterPath tick;
    tick.moveTo(At(s, 0.55, 0.67));
    tick.lineTo(At(s, 0.63, 0.75));
    tick.lineTo(At(s, 0.78, 0.59));
    p.strokePath(tick, Stroke(s, Qt::white, 0.6));
}

void Blocks(QPainter& p, const QRectF& s)
{
    const QColor colours[] = { kRed, kFace, kGreen };
    for (int i = 0; i < 3; ++i) {
        // The middle block stands a little higher.
        const double lift = i == 1 ? 0.12 : 0;
        // The blocks are 0.24 wide at steps of 0.27: 0.12 to 0.36, 0.39 to 0.63 and 0.66 to 0.9.
        // The lift moves top and bottom alike, so the middle one keeps its size.
        const QRectF b = Part(s, 0.12 + i * 0.27, 0.4 - lift, 0.36 + i * 0.27, 0.64 - lift);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawRoundedRect(b, s.width() * 0.02, s.width() * 0.02);
        // A shape of its own on each: the first steps of learning.
        p.setBrush(Qt::white);
        const QRectF in = b.adjusted(b.width() * 0.28, b.height() * 0.28, -b.width() * 0.28, -b.height() * 0.28);
        if (i == 0) {
            p.drawEllipse(in);
        } else if (i == 1) {
            QPainterPath tri;
            tri.moveTo(QPointF(in.center().x(), in.top()));
            tri.lineTo(in.bottomRight());
            tri.lineTo(in.bottomLeft());
            tri.closeSubpath();
            p.fillPath(tri, Qt::white);
        } else {
            p.drawRect(in);
        }
    }
}

void Cover(QPainter& p, const QRectF& s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kFace);
    p.drawRoundedRect(Part(s, 0.22, 0.1, 0.78, 0.9), s.width() * 0.03, s.width() * 0.03);
    p.fillRect(Part(s, 0.22, 0.1, 0.28, 0.9), kFace.darker(130));
    p.setPen(Stroke(s, kYellow, 0.3));
    // The brush is still the cover's blue, so the rectangle shows only as a yellow frame.
    p.drawRect(Part(s, 0.34, 0.22, 0.7, 0.4));
    p.fillPath(Star(At(s, 0.52, 0.6), s.width() * 0.08), kYellow);
}

using TScene = std::function<void(QPainter&, const QRectF&)>;

// Built once, on the first call, as Icons() is. One scene may serve two names, as the writing ones
// do, and a scene may be put together from others: for "Grammar" the pencil lies over the book, so
// OpenBook must come first.
const QHash<QString, TScene>& Scenes()
{
    static const QHash<QString, TScene> scenes {
        { QStringLiteral("Grammar"), [](QPainter& p, const QRectF& s) {
              OpenBook(p, s);
              Pencil(p, s);
          } },
        { QStringLiteral("ABC Grammar"), Blocks },
        { QStringLiteral("Vocabulary"), Cards },
        { QStringLiteral("Reading"), OpenBook },
        { QStringLiteral("Writing"), PaperAndPen },
        { QStringLiteral("Writing Assistant"), PaperAndPen },
        { QStringLiteral("Q&A"), Bubbles },
        { QStringLiteral("BOOK"), Cover },
    };
    return scenes;
}

} // namespace

// The lookup comes before the painter is touched, so an unknown name returns false with nothing
// drawn, and the caller can choose something else.
bool DrawNamedIcon(QPainter& p, const QRectF& r, const QString& name, QColor ink)
{
    const auto icon = Icons().find(name);
    if (icon == Icons().end())
        return false;
    p.save();
    (*icon)(p, r, ink);
    p.restore();
    return true;
}

// Paints the card over r and the scene in a square at its middle. The square takes 0.92 of the
// shorter side: for 300 by 200 it is 184 wide and starts at x 58 and y 8, and the corner radius is
// 16.
bool DrawDecoration(QPainter& p, const QRectF& r, const QString& name)
{
    const auto scene = Scenes().find(name);
    if (scene == Scenes().end())
        return false;
    p.save();
    // A pale card of the module's colour, the scene in the middle square.
    QLinearGradient ground(r.topLeft(), r.bottomLeft());
    ground.setColorAt(0, kPaper);
    ground.setColorAt(1, QColor(0xe6, 0xee, 0xf6));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    const double radius = std::min(r.width(), r.height()) * 0.08;
    p.drawRoundedRect(r, radius, radius);
    const double side = std::min(r.width(), r.height()) * 0.92;
    (*scene)(p, QRectF(r.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
    p.restore();
    return true;
}

// Looks up and centres as DrawDecoration does, but the scene gets the whole shorter side: 300 by
// 200 gives a square of 200 that starts at x 50. No opacity is set here, so the scene takes the
// one p already has.
bool DrawWatermark(QPainter& p, const QRectF& r, const QString& name)
{
    const auto scene = Scenes().find(name);
    if (scene == Scenes().end())
        return false;
    p.save();
    // No card: a faint picture behind a panel's controls must show no edges of its own.
    const double side = std::min(r.width(), r.height());
    (*scene)(p, QRectF(r.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
    p.restore();
    return true;
}

// Paints over the whole image, whatever it held, so the caller only chooses its size.
void DrawFilmTile(QImage& image)
{
    image.fill(QColor(0x20, 0x20, 0x20));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xd8, 0xd0));
    // Two holes to a tile, evenly spaced, so that tiles join without a seam.
    const double w = image.width() / 2.0;
    const double h = image.height();
    // With a tile of 40 by 20, w is 20 and the holes span x 6 to 14 and 26 to 34. The gap between
    // them is 12, and the margins of two joined tiles, 6 + 6, give the same 12.
    for (int i = 0; i < 2; ++i)
        p.drawRoundedRect(QRectF(i * w + w * 0.3, h * 0.3, w * 0.4, h * 0.4), h * 0.08, h * 0.08);
}
