/*
 * Turns the table gui/items.tsv into one resource pack, KyGUI.rsf. WriteGuiResources walks the
 * rows: ParseRow splits one into a TItemRow, and its kind then decides whether the item is a
 * synthesised sound, bytes fetched from another generator, a kept PNG or a fresh drawing. Drawings
 * come from Draw, which picks a function by kind and gets back a TDrawn, and AddImage hands that
 * to the pack with its frames and margins. Small symbols in strips, buttons and cards share
 * DrawSymbol, which looks a name up in several places in turn. The pack is saved only after the
 * last row has succeeded, so one bad row stops the run before the pack is written.
 */
#include "GuiResources.h"

#include "Conversations.h"

#include "BookPictures.h"
#include "DemoSounds.h"
#include "DictTemplates.h"
#include "GrammarContent.h"
#include "EquationPictures.h"
#include "GuiDrawing.h"
#include "NotebookPictures.h"
#include "GuiPictures.h"
#include "WordReferences.h"
#include "WritingLessons.h"

#include "foundation/ByteStream.h"
#include "imaging/DibObject.h"
#include "imaging/ResourcePackWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

using namespace gui_drawing;

// Big opaque pictures go through JPEG; everything else keeps every pixel as PNG.
constexpr std::uint16_t kLossless = 100;
constexpr std::uint16_t kPhoto = 85;

// One row of the table as ParseRow fills it; what Size and Name mean depends on Kind.
struct TItemRow {
    // The item's key in the pack, from 1 to 1000. It also names the PNG that may replace the
    // drawing and shifts the colour of a title card.
    int Number { 0 };
    // The kind without its ":WxH" part. It is compared whole, except for the prefixes "light"
    // (white ink) and "notebook." (drawn elsewhere).
    QString Kind;
    // For strips, buttons, keycaps and cards this is the size of one cell, not of the finished
    // image: a button of 200x50 makes an image of 800x50. ParseRow puts 48x48 here when the row
    // names no size.
    QSize Size;
    // Comma-separated symbols for a strip, "symbol|caption" for a button, a comma-separated list
    // of such pairs for cards, a colour for keycaps, tiles, nine-patches and badges, a title or
    // scene name for a picture, and the tune for a sound.
    QString Name;
    QString What;
};

// A drawn item: the bitmap, the frames it is cut into, its nine-patch margins.
struct TDrawn {
    QImage Image;
    // Frame names from left to right; frame i starts at x = i * FrameSize.width(). Left empty, the
    // image is stored as one whole picture and FrameSize is not looked at.
    std::vector<QString> Frames;
    QSize FrameSize;
    // Zero on all sides except for nine-patches, which set it in DrawNinePatch.
    QMargins Margins;
};

// A new QImage holds uninitialised memory, so the clear fill is needed before anything is painted
// over it; without it the parts a drawing leaves out would show garbage.
QImage NewImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to one painter, so each new painter needs this call again. DrawTile and
// DrawRuler leave it out, which keeps their one-pixel lines from being smoothed.
void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}


// Text as large as fits the box: fill is the share of the box height it may take.
void DrawText(QPainter& p, const QRectF& r, const QString& text, QColor c, double fill = 0.62, bool bold = true,
    bool italic = false, bool underline = false)
{
    if (text.isEmpty())
        return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // The floor of 4 pixels keeps the size positive even for a tiny box, as setPixelSize needs.
    double px = std::max(4.0, r.height() * fill);
    font.setPixelSize(int(px));
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    // Text width grows nearly in step with the font size, so one proportional cut is enough and no
    // loop is needed. In a box of 100x50 with fill 0.62 the size starts at 31; a text 180 wide
    // then gets 31 * 90 / 180 = 15.5, set as 15.
    if (width > r.width() * 0.9) {
        px = std::max(4.0, px * r.width() * 0.9 / width);
        font.setPixelSize(int(px));
    }
    p.save();
    p.setFont(font);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

// A button's caption at the size every button's caption has: a caption too long for one line
// breaks between its words, and only one that does not fit two lines gets smaller, so that the
// buttons of a panel read alike.
void DrawCaption(QPainter& p, const QRectF& r, const QString& text, QColor c, double fill)
{
    // Unlike DrawText, which shrinks a long text at once, this first tries to keep the size and
    // break the line. The size therefore depends on the height of the box for as long as the
    // caption fits, and equal boxes give equal captions.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    double px = std::max(4.0, r.height() * fill);
    int flags = Qt::AlignCenter;
    // Each round tries one line, then wrapped lines, then a size one pixel smaller. With a box 50
    // high and fill 0.34 it tries 17, 16, 15 and so on. It ends at 4 pixels at the latest, where
    // the caption is drawn even if it still does not fit.
    for (;;) {
        font.setPixelSize(int(px));
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= r.width())
            break;
        // Word wrap cannot break inside a word, so the wrapped rectangle may still be wider than
        // the box when one word is too long. That is why the width is tested as well as the
        // height, which must leave 8 percent free.
        const QRectF wrapped = metrics.boundingRect(r, Qt::TextWordWrap, text);
        if (wrapped.width() <= r.width() && wrapped.height() <= r.height() * 0.92) {
            flags |= Qt::TextWordWrap;
            break;
        }
        if (px <= 4.0)
            break;
        px = std::max(4.0, px - 1);
    }
    p.save();
    p.setFont(font);
    p.setPen(c);
    p.drawText(r, flags, text);
    p.restore();
}

using TPainter = std::function<void(QPainter&, const QRectF&, QColor, const QString& mod)>;

// One shape serves both directions: d mirrors the x offsets about the centre. For right (d = 1)
// the shaft runs from 0.3 of the width left of the centre to a tip 0.3 right of it; for left (d =
// -1) the two ends swap and the head follows the tip.
void Arrow(QPainter& p, const QRectF& r, QColor c, bool left)
{
    QPainterPath path;
    const double d = left ? -1 : 1;
    const QPointF m = At(r, 0.5, 0.5);
    path.moveTo(m + QPointF(-0.3 * d * r.width(), 0));
    path.lineTo(m + QPointF(0.3 * d * r.width(), 0));
    path.moveTo(m + QPointF(0.05 * d * r.width(), -0.25 * r.height()));
    path.lineTo(m + QPointF(0.3 * d * r.width(), 0));
    path.lineTo(m + QPointF(0.05 * d * r.width(), 0.25 * r.height()));
    p.strokePath(path, Stroke(r, c, 1.3));
}

void Tick(QPainter& p, const QRectF& r, QColor c)
{
    QPainterPath path;
    path.moveTo(At(r, 0.22, 0.52));
    path.lineTo(At(r, 0.42, 0.72));
    path.lineTo(At(r, 0.8, 0.28));
    p.strokePath(path, Stroke(r, c, 1.5));
}

// Sets a pen and leaves it on the painter, as many drawings in the table below do with pens and
// brushes; the save and restore in DrawSymbol undo that.
void Cross(QPainter& p, const QRectF& r, QColor c)
{
    p.setPen(Stroke(r, c, 1.5));
    p.drawLine(At(r, 0.27, 0.27), At(r, 0.73, 0.73));
    p.drawLine(At(r, 0.73, 0.27), At(r, 0.27, 0.73));
}

// Draws four corner marks. Outward puts each elbow at the outer point with its arms running
// inward, the other way puts the elbow at the inner point with its arms running outward.
void Brackets(QPainter& p, const QRectF& r, QColor c, bool outward)
{
    p.setPen(Stroke(r, c));
    const double a = 0.2, b = 0.4, e = 0.8, f = 0.6;
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of the corner number means right and bit 1 means bottom. Corner 3 is bottom right:
        // its outward elbow is at (0.8, 0.8) with arms to 0.6, its inward elbow at (0.6, 0.6) with
        // arms to 0.8.
        const bool right = corner & 1, bottom = corner & 2;
        const double x = right ? e : a, y = bottom ? e : a;
        const double ix = right ? f : b, iy = bottom ? f : b;
        const double cx = outward ? x : ix, cy = outward ? y : iy;
        p.drawLine(At(r, cx, cy), At(r, outward ? ix : x, cy));
        p.drawLine(At(r, cx, cy), At(r, cx, outward ? iy : y));
    }
}

// The step from (0.6, 0.12) to (0.75, 0.27) cuts off the top right corner like a fold. Only the
// three text lines tell a "doc" from a "new" page.
void Page(QPainter& p, const QRectF& r, QColor c, bool lines)
{
    QPainterPath path;
    path.moveTo(At(r, 0.25, 0.12));
    path.lineTo(At(r, 0.6, 0.12));
    path.lineTo(At(r, 0.75, 0.27));
    path.lineTo(At(r, 0.75, 0.88));
    path.lineTo(At(r, 0.25, 0.88));
    path.closeSubpath();
    p.strokePath(path, Stroke(r, c, 0.8));
    if (lines) {
        p.setPen(Stroke(r, c, 0.5));
        for (double y : { 0.4, 0.55, 0.7 })
            p.drawLine(At(r, 0.34, y), At(r, 0.66, y));
    }
}

const QHash<QString, TPainter>& Painters()
{
    // Built on the first call and kept for the whole run. DrawSymbol calls Painters() twice in one
    // test, for find and for end, and the two iterators may be compared because both come from
    // this one table. An entry without a name for its colour or mod parameter draws in fixed
    // colours or has a single look.
    static const QHash<QString, TPainter> painters {
        { QStringLiteral("blank"), [](QPainter&, const QRectF&, QColor, const QString&) { } },
        // A score badge: a dark band for the exercise's number over a light field for the score,
        // the field warmer once scored ("on").
        { QStringLiteral("badge"), [](QPainter& p, const QRectF& r, QColor, const QString& mod) {
              const QRectF box = r.adjusted(r.width() * 0.04, r.height() * 0.04, -r.width() * 0.04, -r.height() * 0.04);
              p.setPen(QPen(QColor(0x2E, 0x5E, 0x3A), r.width() * 0.03));
              p.setBrush(mod == u"on" ? QColor(0xFF, 0xF1, 0xC8) : QColor(0xF7, 0xFB, 0xF4));
              p.drawRoundedRect(box, r.width() * 0.12, r.width() * 0.12);
              p.setPen(Qt::NoPen);
              p.setBrush(QColor(0x2E, 0x5E, 0x3A));
              p.drawRoundedRect(QRectF(box.left(), box.top(), box.width(), r.height() * 0.36), r.width() * 0.12, r.width() * 0.12);
              // The rounded band above has round lower corners too. This plain rectangle covers
              // its lower part, from 0.2 to 0.36 of the height, so that the band meets the field
              // in a straight edge while its top keeps the rounding.
              p.drawRect(QRectF(box.left(), box.top() + r.height() * 0.2, box.width(), r.height() * 0.16));
          } },
        { QStringLiteral("search"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              p.setPen(Stroke(r, c));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(Part(r, 0.18, 0.18, 0.62, 0.62));
              p.setPen(Stroke(r, c, 1.6));
              p.drawLine(At(r, 0.58, 0.58), At(r, 0.82, 0.82));
          } },
        { QStringLiteral("speaker"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              QPainterPath cone;
              cone.moveTo(At(r, 0.14, 0.4));
              cone.lineTo(At(r, 0.28, 0.4));
              cone.lineTo(At(r, 0.48, 0.2));
              cone.lineTo(At(r, 0.48, 0.8));
              cone.lineTo(At(r, 0.28, 0.6));
              cone.lineTo(At(r, 0.14, 0.6));
              cone.closeSubpath();
              p.fillPath(cone, c);
              p.setPen(Stroke(r, c, 0.8));
              p.setBrush(Qt::NoBrush);
              // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
              // o'clock. Starting at -45 degrees and spanning 90 gives the part of the ellipse
              // that faces right, away from the cone.
              p.drawArc(Part(r, 0.4, 0.32, 0.76, 0.68), -45 * 16, 90 * 16);
              p.drawArc(Part(r, 0.36, 0.18, 0.9, 0.82), -45 * 16, 90 * 16);
          } },
        { QStringLiteral("board"), [](QPainter& p, const QRectF& r, QColor, const QString& mod) {
              // A course tile of the listening library: a frame around the cover, brighter with a
              // tick once the course is installed.
              const bool installed = mod == u"installed";
              const double radius = r.width() * 0.06;
              p.setPen(QPen(installed ? QColor(139, 255, 0) : QColor(91, 161, 123), r.width() * 0.012));
              p.setBrush(installed ? QColor(44, 96, 68) : QColor(30, 60, 45));
              p.drawRoundedRect(r.adjusted(2, 2, -2, -2), radius, radius);
              p.setPen(Qt::NoPen);
              p.setBrush(QColor(0, 0, 0, 70));
              p.drawRect(Part(r, 0.04, 0.062, 0.966, 0.937));
              if (installed) {
                  // A tab on the top edge, above where the cover lies.
                  const QRectF tab = Part(r, 0.62, 0.008, 0.9, 0.056);
                  p.setBrush(QColor(139, 255, 0));
                  p.drawRoundedRect(tab, tab.height() * 0.4, tab.height() * 0.4);
                  p.setPen(QPen(QColor(30, 60, 45), r.width() * 0.018, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                  p.drawPolyline(QPolygonF({ At(tab, 0.36, 0.52), At(tab, 0.47, 0.78), At(tab, 0.66, 0.24) }));
              }
          } },
        { QStringLiteral("mic"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              p.setPen(Qt::NoPen);
              p.setBrush(c);
              p.drawRoundedRect(Part(r, 0.38, 0.12, 0.62, 0.58), r.width() * 0.12, r.width() * 0.12);
              p.setPen(Stroke(r, c, 0.8));
              p.setBrush(Qt::NoBrush);
              // From 180 degrees over a span of 180 is the lower half of the ellipse, the cradle
              // below the capsule.
              p.drawArc(Part(r, 0.28, 0.3, 0.72, 0.72), 180 * 16, 180 * 16);
              p.drawLine(At(r, 0.5, 0.72), At(r, 0.5, 0.86));
              p.drawLine(At(r, 0.36, 0.86), At(r, 0.64, 0.86));
          } },
        { QStringLiteral("record"), [](QPainter& p, const QRectF& r, QColor, const QString&) {
              p.setPen(Qt::NoPen);
              p.setBrush(kRed);
              p.drawEllipse(Part(r, 0.22, 0.22, 0.78, 0.78));
          } },
        { QStringLiteral("go"), [](QPainter& p, const QRectF& r, QColor c, const QString&) { Arrow(p, r, c, false); } },
        { QStringLiteral("back"), [](QPainter& p, const QRectF& r, QColor c, const QString&) { Arrow(p, r, c, true); } },
        { QStringLiteral("fullscreen"), [](QPainter& p, const QRectF& r, QColor c, const QString&) { Brackets(p, r, c, true); } },
        { QStringLiteral("window"), [](QPainter& p, const QRectF& r, QColor c, const QString&) { Brackets(p, r, c, false); } },
        { QStringLiteral("new"), [](QPainter& p, const QRectF& r, QColor c, const QString&) { Page(p, r, c, false); } },
        { QStringLiteral("doc"), [](QPainter& p, const QRectF& r, QColor c, const QString&) { Page(p, r, c, true); } },
        { QStringLiteral("check"), [](QPainter& p, const QRectF& r, QColor, const QString&) { Tick(p, r, kGreen); } },
        { QStringLiteral("cross"), [](QPainter& p, const QRectF& r, QColor, const QString&) { Cross(p, r, kRed); } },
        { QStringLiteral("wrong"), [](QPainter& p, const QRectF& r, QColor, const QString&) { Cross(p, r, kRed); } },
        { QStringLiteral("box"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              p.setPen(Stroke(r, c, 0.8));
              p.setBrush(Qt::white);
              p.drawRoundedRect(Part(r, 0.15, 0.15, 0.85, 0.85), r.width() * 0.08, r.width() * 0.08);
              // The tick or the dash goes over the empty box; any other mod leaves it empty. The
              // dash uses the pen already set for the outline.
              if (mod == u"checked")
                  Tick(p, r, kGreen);
              else if (mod == u"cleared")
                  p.drawLine(At(r, 0.32, 0.5), At(r, 0.68, 0.5));
          } },
        { QStringLiteral("radio"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              p.setPen(Stroke(r, c, 0.8));
              p.setBrush(Qt::white);
              p.drawEllipse(Part(r, 0.15, 0.15, 0.85, 0.85));
              if (mod == u"on") {
                  p.setPen(Qt::NoPen);
                  p.setBrush(kAccent);
                  p.drawEllipse(Part(r, 0.33, 0.33, 0.67, 0.67));
              } else if (mod == u"right") {
                  // A pick that marking found right: the chosen dot in green, ringed in green.
                  p.setPen(Stroke(r, kGreen, 0.8));
                  p.setBrush(Qt::white);
                  // The same ellipse as the plain ring drawn before, so that the green ring lies
                  // over the one in the ink colour and does not stand beside it.
                  p.drawEllipse(Part(r, 0.15, 0.15, 0.85, 0.85));
                  p.setPen(Qt::NoPen);
                  p.setBrush(kGreen);
                  p.drawEllipse(Part(r, 0.3, 0.3, 0.7, 0.7));
              }
          } },
        { QStringLiteral("knob"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              p.setPen(Stroke(r, c, 0.8));
              p.setBrush(mod == u"on" ? kAccent : QColor(Qt::white));
              p.drawEllipse(Part(r, 0.28, 0.28, 0.72, 0.72));
          } },
        { QStringLiteral("bullet"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              p.setPen(Qt::NoPen);
              p.setBrush(mod == u"on" ? kAccent : c);
              p.drawEllipse(Part(r, 0.32, 0.32, 0.68, 0.68));
          } },
        { QStringLiteral("book"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              // Both pages share the edge at x = 0.5. The side only mirrors the outer edge: 0.5 -
              // 0.38 = 0.12 on the left and 0.88 on the right. The right page is lighter, which
              // makes the fold visible without a line.
              for (int side : { -1, 1 }) {
                  QPainterPath page;
                  page.moveTo(At(r, 0.5, 0.3));
                  page.lineTo(At(r, 0.5 + side * 0.38, 0.22));
                  page.lineTo(At(r, 0.5 + side * 0.38, 0.76));
                  page.lineTo(At(r, 0.5, 0.84));
                  page.closeSubpath();
                  p.fillPath(page, side < 0 ? c : c.lighter(140));
              }
          } },
        { QStringLiteral("books"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              p.setPen(Qt::NoPen);
              p.setBrush(c);
              p.drawRect(Part(r, 0.18, 0.22, 0.34, 0.84));
              p.setBrush(kAccent);
              p.drawRect(Part(r, 0.38, 0.3, 0.54, 0.84));
              p.setBrush(c.lighter(150));
              p.drawRect(Part(r, 0.58, 0.16, 0.76, 0.84));
          } },
        { QStringLiteral("film"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              // A strip whose holes and two frames are cut out, so that it reads in any ink on any
              // ground (white holes vanish on a white strip).
              QPainterPath strip;
              // Under the odd-even rule a rectangle lying inside the strip is covered twice and
              // stays unfilled. The holes and frames must therefore not overlap one another, since
              // an area covered three times would be filled again.
              strip.setFillRule(Qt::OddEvenFill);
              strip.addRect(Part(r, 0.12, 0.2, 0.88, 0.8));
              for (int i = 0; i < 5; ++i) {
                  // The holes are 0.08 wide at steps of 0.14, so the first begins at 0.17 and the
                  // fifth ends at 0.73 + 0.08 = 0.81, inside the strip's right edge at 0.88.
                  const double x = 0.17 + i * 0.14;
                  strip.addRect(Part(r, x, 0.24, x + 0.08, 0.32));
                  strip.addRect(Part(r, x, 0.68, x + 0.08, 0.76));
              }
              strip.addRect(Part(r, 0.18, 0.38, 0.47, 0.62));
              strip.addRect(Part(r, 0.53, 0.38, 0.82, 0.62));
              p.fillPath(strip, c);
          } },
        { QStringLiteral("open"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              QPainterPath folder;
              folder.moveTo(At(r, 0.14, 0.26));
              folder.lineTo(At(r, 0.4, 0.26));
              folder.lineTo(At(r, 0.46, 0.34));
              folder.lineTo(At(r, 0.86, 0.34));
              folder.lineTo(At(r, 0.86, 0.78));
              folder.lineTo(At(r, 0.14, 0.78));
              folder.closeSubpath();
              p.fillPath(folder, c);
          } },
        { QStringLiteral("save"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              p.setPen(Qt::NoPen);
              p.setBrush(c);
              p.drawRoundedRect(Part(r, 0.16, 0.16, 0.84, 0.84), r.width() * 0.05, r.width() * 0.05);
              p.setBrush(Qt::white);
              p.drawRect(Part(r, 0.28, 0.52, 0.72, 0.84));
              p.drawRect(Part(r, 0.32, 0.16, 0.62, 0.36));
          } },
        { QStringLiteral("calendar"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              p.setPen(Stroke(r, c, 0.7));
              p.setBrush(Qt::white);
              p.drawRect(Part(r, 0.18, 0.22, 0.82, 0.82));
              p.fillRect(Part(r, 0.18, 0.22, 0.82, 0.38), kRed);
              p.setPen(Qt::NoPen);
              p.setBrush(c);
              for (int row = 0; row < 3; ++row)
                  for (int col = 0; col < 4; ++col)
                      p.drawEllipse(At(r, 0.28 + col * 0.15, 0.5 + row * 0.1), r.width() * 0.025, r.width() * 0.025);
          } },
        { QStringLiteral("clock"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              // Only the face and its rim are drawn, coloured by state. The hand is an item of its
              // own, made by DrawHand, because the screen turns it.
              const QColor face = mod == u"blink" ? kAccent : mod == u"off" ? kMuted : c;
              p.setPen(Stroke(r, face, 0.9));
              p.setBrush(Qt::white);
              p.drawEllipse(Part(r, 0.14, 0.14, 0.86, 0.86));
          } },
        { QStringLiteral("headphones"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              const QColor ink = mod == u"none" ? kMuted : c;
              p.setPen(Stroke(r, ink));
              p.setBrush(Qt::NoBrush);
              p.drawArc(Part(r, 0.2, 0.18, 0.8, 0.78), 0, 180 * 16);
              p.setPen(Qt::NoPen);
              p.setBrush(ink);
              p.drawRoundedRect(Part(r, 0.16, 0.46, 0.3, 0.76), r.width() * 0.05, r.width() * 0.05);
              p.drawRoundedRect(Part(r, 0.7, 0.46, 0.84, 0.76), r.width() * 0.05, r.width() * 0.05);
          } },
        { QStringLiteral("talk"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              p.setPen(Qt::NoPen);
              p.setBrush(c);
              p.drawRoundedRect(Part(r, 0.1, 0.16, 0.6, 0.5), r.width() * 0.1, r.width() * 0.1);
              p.setBrush(kAccent);
              p.drawRoundedRect(Part(r, 0.4, 0.46, 0.9, 0.8), r.width() * 0.1, r.width() * 0.1);
          } },
        { QStringLiteral("cloud"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              p.setPen(Qt::NoPen);
              p.setBrush(c);
              p.drawEllipse(Part(r, 0.14, 0.42, 0.46, 0.74));
              p.drawEllipse(Part(r, 0.3, 0.24, 0.7, 0.64));
              p.drawEllipse(Part(r, 0.54, 0.4, 0.86, 0.72));
              p.drawRect(Part(r, 0.3, 0.56, 0.7, 0.74));
          } },
        { QStringLiteral("picture"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              p.setPen(Stroke(r, mod == u"on" ? kAccent : c, 0.7));
              p.setBrush(QColor(0xdd, 0xee, 0xff));
              p.drawRect(Part(r, 0.12, 0.2, 0.88, 0.8));
              QPainterPath hills;
              hills.moveTo(At(r, 0.14, 0.78));
              hills.lineTo(At(r, 0.38, 0.46));
              hills.lineTo(At(r, 0.56, 0.66));
              hills.lineTo(At(r, 0.68, 0.54));
              hills.lineTo(At(r, 0.86, 0.78));
              hills.closeSubpath();
              p.fillPath(hills, kGreen);
              p.setPen(Qt::NoPen);
              p.setBrush(kAccent);
              p.drawEllipse(Part(r, 0.66, 0.26, 0.78, 0.38));
          } },
        { QStringLiteral("key"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              const QColor ink = mod == u"on" ? kAccent : c;
              p.setPen(Stroke(r, ink));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(Part(r, 0.14, 0.34, 0.42, 0.62));
              p.drawLine(At(r, 0.42, 0.48), At(r, 0.86, 0.48));
              p.drawLine(At(r, 0.74, 0.48), At(r, 0.74, 0.62));
              p.drawLine(At(r, 0.84, 0.48), At(r, 0.84, 0.6));
          } },
        { QStringLiteral("pin"), [](QPainter& p, const QRectF& r, QColor, const QString&) {
              p.setPen(Stroke(r, kMuted, 0.8));
              p.drawLine(At(r, 0.5, 0.46), At(r, 0.5, 0.86));
              p.setPen(Qt::NoPen);
              p.setBrush(kRed);
              p.drawEllipse(Part(r, 0.3, 0.12, 0.7, 0.52));
          } },
        { QStringLiteral("lock"), [](QPainter& p, const QRectF& r, QColor c, const QString&) {
              p.setPen(Stroke(r, c));
              p.setBrush(Qt::NoBrush);
              p.drawArc(Part(r, 0.32, 0.16, 0.68, 0.58), 0, 180 * 16);
              p.fillRect(Part(r, 0.24, 0.44, 0.76, 0.84), c);
          } },
        { QStringLiteral("unlock"), [](QPainter& p, const QRectF& r, QColor, const QString&) {
              p.setPen(Stroke(r, kGreen));
              p.setBrush(Qt::NoBrush);
              p.drawArc(Part(r, 0.5, 0.12, 0.86, 0.54), 0, 180 * 16);
              p.fillRect(Part(r, 0.14, 0.44, 0.66, 0.84), kGreen);
          } },
        { QStringLiteral("person"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              const QColor ink = mod == u"b" ? kAccent : mod == u"c" ? kGreen : c;
              p.setPen(Qt::NoPen);
              p.setBrush(ink);
              p.drawEllipse(Part(r, 0.36, 0.14, 0.64, 0.42));
              // Only the upper half of this ellipse is drawn. It spans 0.48 to 1.08, so the flat
              // side of the shoulders lies at its middle, 0.78, and nothing reaches below the box.
              p.drawChord(Part(r, 0.2, 0.48, 0.8, 1.08), 0, 180 * 16);
          } },
        { QStringLiteral("note"), [](QPainter& p, const QRectF& r, QColor, const QString& mod) {
              const QColor paper = mod == u"green" ? QColor(0xb8, 0xf0, 0xa0)
                  : mod == u"pink"                 ? QColor(0xff, 0xb8, 0xd0)
                                                   : QColor(0xff, 0xe9, 0x7a);
              // The shadow must come before the paper, which covers all of it but a narrow rim at
              // the right and the bottom.
              p.fillRect(Part(r, 0.07, 0.08, 0.95, 0.96), QColor(0, 0, 0, 40));
              p.fillRect(Part(r, 0.05, 0.05, 0.93, 0.93), paper);
          } },
        { QStringLiteral("bar"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              // Stroke is given a square of the bar's height and not the bar itself, so that the
              // outline does not depend on how wide the bar is.
              p.setPen(Stroke(QRectF(0, 0, r.height(), r.height()), c, 0.4));
              p.setBrush(mod == u"on" ? QColor(0xc8, 0xf0, 0xc8) : mod == u"wrong" ? QColor(0xf8, 0xc8, 0xc8) : QColor(Qt::white));
              p.drawRoundedRect(r.adjusted(2, 2, -2, -2), r.height() * 0.3, r.height() * 0.3);
          } },
        { QStringLiteral("style"), [](QPainter& p, const QRectF& r, QColor c, const QString& mod) {
              // Light letters on the dark ink, as the other badges are.
              p.setPen(Qt::NoPen);
              p.setBrush(mod == u"none" ? kMuted.darker(165) : c);
              p.drawRoundedRect(r.adjusted(1, 1, -1, -1), r.height() * 0.3, r.height() * 0.3);
              const QString text = mod == u"ae" ? QStringLiteral("A + E") : mod == u"a" ? QStringLiteral("A")
                  : mod == u"e"                 ? QStringLiteral("E")
                                                : QStringLiteral("-");
              DrawText(p, r, text, Qt::white, 0.7);
          } },
        { QStringLiteral("toggle"), [](QPainter& p, const QRectF& r, QColor, const QString& mod) {
              // A pill with its knob: grey at the left when off, green at the right when on; a
              // white rim keeps it clear on dark panels as on light ones.
              const bool on = mod == u"on";
              const QRectF pill = Part(r, 0.06, 0.16, 0.94, 0.84);
              p.setPen(QPen(Qt::white, r.height() * 0.05));
              p.setBrush(on ? kGreen : QColor(0x8a, 0x94, 0x9e));
              p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
              // The knob is 0.78 of the pill's height, which leaves 0.22, or 0.11 above and below.
              // The x position uses the same 0.11 as its gap to the end. For a pill 100 high the
              // knob is 78 across and stays 11 away from the rim on three sides.
              const double d = pill.height() * 0.78;
              const double x = on ? pill.right() - d - pill.height() * 0.11 : pill.left() + pill.height() * 0.11;
              p.setPen(Qt::NoPen);
              p.setBrush(Qt::white);
              p.drawEllipse(QRectF(x, pill.center().y() - d / 2, d, d));
          } },
        { QStringLiteral("thumb"), [](QPainter& p, const QRectF& r, QColor, const QString& mod) {
              // A frame over a whole tile, clear inside so the tile's picture shows through; the
              // selected one thick and warm.
              const bool on = mod == u"on";
              const double w = on ? r.width() * 0.05 : r.width() * 0.015;
              p.setBrush(Qt::NoBrush);
              p.setPen(QPen(on ? QColor(0xE8, 0x9A, 0x1C) : QColor(0xB4, 0xBE, 0xC8), w));
              // A pen is centred on the path it follows. Moving the rectangle in by half the pen
              // width keeps the whole stroke inside the cell, where it cannot spill into the next
              // frame of a strip.
              p.drawRoundedRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), r.width() * 0.06, r.width() * 0.06);
          } },
    };
    return painters;
}

// Pictograms that the font draws well, and short texts.
const QHash<QString, QString>& Glyphs()
{
    // Built once, on the first call. DrawSymbol goes by the length of the text: a single character
    // takes 0.7 of the box height, a longer one such as "123" takes 0.5.
    static const QHash<QString, QString> glyphs {
        { QStringLiteral("play"), QStringLiteral("▶") }, { QStringLiteral("stop"), QStringLiteral("■") },
        { QStringLiteral("replay"), QStringLiteral("↺") }, { QStringLiteral("redo"), QStringLiteral("↻") },
        { QStringLiteral("refresh"), QStringLiteral("↻") }, { QStringLiteral("menu"), QStringLiteral("☰") },
        { QStringLiteral("list"), QStringLiteral("☰") }, { QStringLiteral("settings"), QStringLiteral("⚙") },
        { QStringLiteral("switch"), QStringLiteral("⇄") }, { QStringLiteral("add"), QStringLiteral("+") },
        { QStringLiteral("remove"), QStringLiteral("−") }, { QStringLiteral("addall"), QStringLiteral("⊞") },
        { QStringLiteral("delete"), QStringLiteral("✖") }, { QStringLiteral("clear"), QStringLiteral("⌫") },
        { QStringLiteral("close"), QStringLiteral("✕") }, { QStringLiteral("up"), QStringLiteral("▲") },
        { QStringLiteral("down"), QStringLiteral("▼") }, { QStringLiteral("left"), QStringLiteral("❮") },
        { QStringLiteral("right"), QStringLiteral("❯") }, { QStringLiteral("next"), QStringLiteral("»") },
        { QStringLiteral("more"), QStringLiteral("…") }, { QStringLiteral("help"), QStringLiteral("?") },
        { QStringLiteral("info"), QStringLiteral("i") }, { QStringLiteral("hint"), QStringLiteral("!") },
        { QStringLiteral("answer"), QStringLiteral("A?") }, { QStringLiteral("pen"), QStringLiteral("✎") },
        { QStringLiteral("input"), QStringLiteral("✎") }, { QStringLiteral("design"), QStringLiteral("✐") },
        { QStringLiteral("exercise"), QStringLiteral("✍") }, { QStringLiteral("import"), QStringLiteral("⇩") },
        { QStringLiteral("star"), QStringLiteral("★") }, { QStringLiteral("filter"), QStringLiteral("▽") },
        { QStringLiteral("layout"), QStringLiteral("▤") }, { QStringLiteral("category"), QStringLiteral("▥") },
        { QStringLiteral("grid"), QStringLiteral("▦") }, { QStringLiteral("browse"), QStringLiteral("▦") },
        { QStringLiteral("tables"), QStringLiteral("▦") }, { QStringLiteral("home"), QStringLiteral("⌂") },
        { QStringLiteral("same"), QStringLiteral("≈") }, { QStringLiteral("idiom"), QStringLiteral("“ ”") },
        { QStringLiteral("brief"), QStringLiteral("¶") }, { QStringLiteral("format"), QStringLiteral("¶") },
        { QStringLiteral("quote"), QStringLiteral("❝") }, { QStringLiteral("user"), QStringLiteral("☺") },
        { QStringLiteral("learn"), QStringLiteral("❖") }, { QStringLiteral("match"), QStringLiteral("⇋") },
        { QStringLiteral("retype"), QStringLiteral("⌨") }, { QStringLiteral("vocabulary"), QStringLiteral("Vv") },
        { QStringLiteral("mouth"), QStringLiteral("/ə/") }, { QStringLiteral("quiz"), QStringLiteral("Q&A") },
        { QStringLiteral("auto"), QStringLiteral("A") }, { QStringLiteral("pinall"), QStringLiteral("✱") },
        { QStringLiteral("slow"), QStringLiteral("½") }, { QStringLiteral("rewind"), QStringLiteral("◀◀") },
        { QStringLiteral("wind"), QStringLiteral("▶▶") }, { QStringLiteral("playsel"), QStringLiteral("▶|") },
        { QStringLiteral("subtitle"), QStringLiteral("CC") }, { QStringLiteral("syncsel"), QStringLiteral("⇥") },
        { QStringLiteral("syncall"), QStringLiteral("⇉") }, { QStringLiteral("random"), QStringLiteral("?!") },
        { QStringLiteral("sequence"), QStringLiteral("123") }, { QStringLiteral("panel"), QStringLiteral("◧") },
        { QStringLiteral("saveas"), QStringLiteral("⇓") }, { QStringLiteral("find"), QStringLiteral("⌕") },
        { QStringLiteral("entry"), QStringLiteral("•") }, { QStringLiteral("missing"), QStringLiteral("○") },
        { QStringLiteral("verb"), QStringLiteral("v") }, { QStringLiteral("noun"), QStringLiteral("n") },
        { QStringLiteral("both"), QStringLiteral("nv") }, { QStringLiteral("note"), QStringLiteral("♪") },
        { QStringLiteral("file"), QStringLiteral("▤") }, { QStringLiteral("date"), QStringLiteral("▦") },
        { QStringLiteral("word"), QStringLiteral("W") }, { QStringLiteral("group"), QStringLiteral("◆") },
        { QStringLiteral("level1"), QStringLiteral("▁") }, { QStringLiteral("level2"), QStringLiteral("▃") },
        { QStringLiteral("level3"), QStringLiteral("▅") },
    };
    return glyphs;
}

// One glyph in its box: "name" or "name.mod" (mod "on" in the accent colour, "off" muted).
void DrawSymbol(QPainter& p, const QRectF& r, const QString& symbol, QColor ink)
{
    // Splits at the first dot: "radio.right" gives the base "radio" and the mod "right", while
    // "play" has no mod. Only "on" and "off" change the ink here; any other mod is passed on to
    // the painter, which may give it a meaning of its own.
    const qsizetype dot = symbol.indexOf(u'.');
    const QString base = dot < 0 ? symbol : symbol.left(dot);
    const QString mod = dot < 0 ? QString() : symbol.mid(dot + 1);
    const QColor c = mod == u"on" ? kAccent : mod == u"off" ? kMuted : ink;
    // Painters change the pen and brush freely. Saving here and restoring at the end lets a caller
    // draw symbol after symbol with one painter without any of them inheriting settings.
    p.save();
    // The tests run in order and the first match draws: the waiting ring, the named icons, the
    // painter table, the glyph table, the style letters, and last the name itself. DrawNamedIcon
    // draws and answers in one call, so its branch has nothing left to do. A name added to an
    // earlier place hides the same name in a later one.
    if (base.startsWith(u"wait") && base.size() == 5) {
        // Eight dots on a ring, the lit one moving on by frame.
        const int lit = base.back().digitValue();
        for (int i = 0; i < 8; ++i) {
            // The angle grows by pi / 4, or 45 degrees, from one dot to the next, so that eight of
            // them close the ring evenly.
            const double a = i * std::numbers::pi / 4;
            p.setPen(Qt::NoPen);
            p.setBrush(i == lit || i == lit + 1 ? kAccent : kMuted);
            p.drawEllipse(At(r, 0.5 + 0.32 * std::cos(a), 0.5 + 0.32 * std::sin(a)), r.width() * 0.06, r.width() * 0.06);
        }
    } else if (DrawNamedIcon(p, r, base, c)) {
    } else if (const auto painter = Painters().find(base); painter != Painters().end()) {
        (*painter)(p, r, c, mod);
    } else if (const auto glyph = Glyphs().find(base); glyph != Glyphs().end()) {
        DrawText(p, r, *glyph, c, glyph->size() > 1 ? 0.5 : 0.7);
    } else if (base == u"B" || base == u"I" || base == u"U") {
        DrawText(p, r, base, c, 0.7, base == u"B", base == u"I", base == u"U");
    } else if (base.size() <= 3) {
        // Names of up to three characters are shown as they are written, with two or three of them
        // drawn smaller to fit. An empty name gets here too unless DrawNamedIcon takes it, and
        // DrawText then returns at once, leaving the cell clear.
        DrawText(p, r, base, c, base.size() > 1 ? 0.5 : 0.7);
    } else {
        // Names without a drawing of their own (categories) get their initials.
        DrawText(p, r, base.left(1).toUpper() + base.mid(1, 1), c, 0.5);
    }
    p.restore();
}

// A name that is not a colour gives the fallback and is not an error, so a misspelt colour shows
// up only in the picture.
QColor ColourOf(const QString& name, QColor fallback)
{
    const QColor c = QColor::fromString(name);
    return c.isValid() ? c : fallback;
}

// A colour of its own for each caption, so that the pictures tell apart at a glance.
QColor CaptionColour(const QString& text, int number)
{
    // The text picks the hue and the number shifts it, so that equal captions differ too:
    // neighbours with the same text stand 47 degrees apart on the colour wheel. Saturation and
    // value are fixed, which keeps the tones equally strong behind the white captions. The hash is
    // taken without a seed, so QHash's random seed for the process plays no part.
    const int hue = int((qHash(text) + std::size_t(number) * 47) % 360);
    return QColor::fromHsv(hue, 110, 150);
}

// Paints the comma-separated symbols into one row of equal cells and names each frame by its full
// symbol, mod included. "play,stop.on" at 48x48 gives an image of 96x48 with the frames "play" and
// "stop.on".
TDrawn DrawStrip(const TItemRow& row, QSize cell, QColor ink)
{
    TDrawn d;
    const QStringList names = row.Name.split(u',');
    d.FrameSize = cell;
    d.Image = NewImage(QSize(cell.width() * int(names.size()), cell.height()));
    QPainter p(&d.Image);
    Prepare(p);
    for (qsizetype i = 0; i < names.size(); ++i) {
        DrawSymbol(p, QRectF(QPointF(double(i * cell.width()), 0), QSizeF(cell)), names[i], ink);
        d.Frames.push_back(names[i]);
    }
    return d;
}

// Faces in the button's state order: normal, pressed, disabled, hot.
TDrawn DrawButton(const TItemRow& row)
{
    TDrawn d;
    const QSize cell = row.Size;
    d.FrameSize = cell;
    d.Image = NewImage(QSize(cell.width() * 4, cell.height()));
    QPainter p(&d.Image);
    Prepare(p);
    // Faces and state names are paired by index, so the two arrays must be changed together and
    // stay in the button's order.
    const QColor faces[] = { kFace, kFace.darker(130), kMuted, kFace.lighter(125) };
    const char* states[] = { "normal", "pressed", "disabled", "hot" };
    for (int i = 0; i < 4; ++i) {
        const QRectF r(QPointF(double(i * cell.width()), 0), QSizeF(cell));
        const double radius = std::min(r.width(), r.height()) * 0.18;
        p.setPen(Qt::NoPen);
        p.setBrush(faces[i]);
        // The inset of one pixel leaves a clear gap of two pixels between neighbouring faces, so
        // that their smoothed edges do not run into each other.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
        const double side = std::min(r.width(), r.height()) * 0.8;
        // "symbol|caption": the symbol at the left end and the caption beside it.
        const qsizetype bar = row.Name.indexOf(u'|');
        if (bar < 0) {
            DrawSymbol(p, QRectF(r.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), row.Name, Qt::white);
        } else {
            // The margin m is half of what the symbol leaves free in the height, and it is used
            // three times: before the symbol, after it and after the caption. On a face of 200x50
            // the side is 40 and m is 5: the symbol spans 5 to 45 and the caption starts at 50
            // with a width of 200 - 15 - 40 = 145, ending at 195.
            const double m = (r.height() - side) / 2;
            DrawSymbol(p, QRectF(r.left() + m, r.top() + m, side, side), row.Name.left(bar), Qt::white);
            const QRectF text(r.left() + 2 * m + side, r.top(), r.width() - 3 * m - side, r.height());
            DrawCaption(p, text, row.Name.mid(bar + 1), Qt::white, 0.34);
        }
        d.Frames.push_back(QString::fromLatin1(states[i]));
    }
    return d;
}

// Faces of a button that carries its own caption, in the button's state order: light with a
// coloured rim, pressed darker, disabled (the one chosen) filled with the colour, hot paler.
TDrawn DrawKeycap(const TItemRow& row)
{
    // The row's name gives only the colour here; no symbol or text is painted on the faces. An
    // empty name takes the default blue.
    TDrawn d;
    const QSize cell = row.Size;
    d.FrameSize = cell;
    d.Image = NewImage(QSize(cell.width() * 4, cell.height()));
    QPainter p(&d.Image);
    Prepare(p);
    const QColor rim(row.Name.isEmpty() ? QStringLiteral("#005caa") : row.Name);
    const QColor fills[] = { QColor(Qt::white), QColor(0xdc, 0xe8, 0xf4), rim, QColor(0xf0, 0xf6, 0xfc) };
    const char* states[] = { "normal", "pressed", "disabled", "hot" };
    for (int i = 0; i < 4; ++i) {
        // The inset leaves room for the outer half of the rim. In a cell 48 high the rim is 2.4
        // wide, so 1.2 of it lies outside this rectangle, within the 3 pixels kept free.
        const QRectF r = QRectF(QPointF(double(i * cell.width()), 0), QSizeF(cell)).adjusted(3, 3, -3, -3);
        const double radius = std::min(r.width(), r.height()) * 0.22;
        p.setPen(QPen(rim, cell.height() * 0.05));
        p.setBrush(fills[i]);
        p.drawRoundedRect(r, radius, radius);
        d.Frames.push_back(QString::fromLatin1(states[i]));
    }
    return d;
}

// Picture buttons side by side, one frame a "symbol|caption": a card of a colour of its own with
// the symbol on its left and the caption beside it.
TDrawn DrawCards(const TItemRow& row)
{
    TDrawn d;
    // Commas separate the cards, so a caption cannot contain one.
    const QStringList names = row.Name.split(u',');
    const QSize cell = row.Size;
    d.FrameSize = cell;
    d.Image = NewImage(QSize(cell.width() * int(names.size()), cell.height()));
    QPainter p(&d.Image);
    Prepare(p);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QRectF r = QRectF(QPointF(double(i * cell.width()), 0), QSizeF(cell)).adjusted(3, 3, -3, -3);
        // The symbol is the text before the first bar, and the caption is everything after it,
        // further bars included. The frame is named by the symbol alone, so rewording a caption
        // leaves the frame name unchanged.
        const QString symbol = names[i].section(u'|', 0, 0);
        const QString caption = names[i].section(u'|', 1);
        const QColor c = CaptionColour(caption, int(i));
        QLinearGradient fill(r.topLeft(), r.bottomRight());
        fill.setColorAt(0, c.lighter(120));
        fill.setColorAt(1, c.darker(115));
        const double radius = r.height() * 0.12;
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, radius, radius);
        const double side = r.height() * 0.62;
        // For a card whose inner height is 100 the disc is 62 across and m is 19. The disc starts
        // at 15.2 and ends at 77.2, the caption starts at 1.8 * 19 + 62 = 96.2, and it stops 0.8 *
        // 19 = 15.2 before the right edge, the same distance as the disc keeps from the left.
        const double m = (r.height() - side) / 2;
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawEllipse(QRectF(r.left() + m * 0.8, r.top() + m, side, side));
        // The symbol's square is 0.14 of the side smaller on each edge, which keeps its corners
        // from sticking far out of the round disc. Its ink is a darker tone of the card, as the
        // disc behind it is nearly white.
        DrawSymbol(p, QRectF(r.left() + m * 0.8, r.top() + m, side, side).adjusted(side * 0.14, side * 0.14, -side * 0.14, -side * 0.14), symbol, c.darker(140));
        DrawCaption(p, QRectF(r.left() + m * 1.8 + side, r.top(), r.width() - side - m * 2.6, r.height()), caption, Qt::white, 0.3);
        d.Frames.push_back(symbol);
    }
    return d;
}

// A seamless fill: the colour with a faint diagonal weave whose period divides the tile.
TDrawn DrawTile(const TItemRow& row)
{
    TDrawn d;
    const QColor c = ColourOf(row.Name, kMuted);
    d.Image = QImage(row.Size, QImage::Format_ARGB32_Premultiplied);
    if (row.Name == u"film") {
        DrawFilmTile(d.Image);
        return d;
    }
    d.Image.fill(c);
    QPainter p(&d.Image);
    // A tile of 64x64 has the common divisor 64 and a period of 16; one of 64x48 has 16 and gets
    // the minimum of 4. The weave joins up at the seams only if the period divides both sides,
    // which holds when their common divisor is a multiple of 4, so tile sizes should be chosen
    // that way.
    const int period = std::max(4, std::gcd(row.Size.width(), row.Size.height()) / 4);
    p.setPen(QPen(c.darker(106), 1));
    // Each line falls at 45 degrees across the full height. Starting at minus the height brings in
    // the lines that enter through the left edge; starting at 0 would leave the lower left
    // triangle plain.
    for (int x = -row.Size.height(); x < row.Size.width(); x += period)
        p.drawLine(x, 0, x + row.Size.height(), row.Size.height());
    return d;
}

TDrawn DrawNinePatch(const TItemRow& row)
{
    TDrawn d;
    const QColor c = ColourOf(row.Name, Qt::white);
    d.Image = NewImage(row.Size);
    // A quarter of the shorter side is kept unstretched at each edge, and the rounding must stay
    // within it or it would be pulled out of shape. At 48x48 m is 12 and the radius 7.2; with the
    // inset of 1.5 the curve ends at 8.7, inside the margin.
    const int m = std::min(row.Size.width(), row.Size.height()) / 4;
    d.Margins = QMargins(m, m, m, m);
    QPainter p(&d.Image);
    Prepare(p);
    // The pen is 2 wide and centred on the edge, so one pixel of it lies outside this rectangle;
    // the other half pixel keeps the smoothed edge off the border of the image.
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(row.Size)).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(c.darker(125), 2));
    p.setBrush(c);
    p.drawRoundedRect(r, m * 0.6, m * 0.6);
    return d;
}

// Asks for a scene first and falls back to a card with the name written on it. The two scene
// functions draw and answer in one call, so when either returns true the image is finished; the
// book pictures are asked only if no decoration has that name.
TDrawn DrawPicture(const TItemRow& row)
{
    TDrawn d;
    d.Image = NewImage(row.Size);
    QPainter p(&d.Image);
    Prepare(p);
    const QRectF r(QPointF(0, 0), QSizeF(row.Size));
    // The modules' decorations are scenes of their own; titles and blanks stay cards.
    if (DrawDecoration(p, r, row.Name) || DrawBookPicture(p, r, row.Name))
        return d;
    // The row number goes into the colour, so two rows with the same title still get cards of
    // different hues.
    const QColor c = CaptionColour(row.Name, row.Number);
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, c.lighter(130));
    fill.setColorAt(1, c.darker(120));
    const double radius = std::min(r.width(), r.height()) * 0.08;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    // Soft circles give the empty pictures (backgrounds, decorations) some shape.
    p.setBrush(QColor(255, 255, 255, 36));
    const double s = std::min(r.width(), r.height());
    p.drawEllipse(At(r, 0.78, 0.3), s * 0.35, s * 0.35);
    p.drawEllipse(At(r, 0.2, 0.85), s * 0.25, s * 0.25);
    // An empty name writes nothing, which leaves the plain card with its circles as a background.
    DrawText(p, r.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06), row.Name, Qt::white, 0.42);
    return d;
}

// Draws a blank sheet with a red head and no month or day on it.
TDrawn DrawCalendar(const TItemRow& row)
{
    TDrawn d;
    d.Image = NewImage(row.Size);
    QPainter p(&d.Image);
    Prepare(p);
    const QRectF r(QPointF(0, 0), QSizeF(row.Size));
    p.setPen(QPen(kMuted, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() * 0.22), 8, 8);
    // Squares off the lower corners of the rounded red head: the head ends at 0.22 of the height,
    // and this rectangle runs from 0.12 to the same line.
    p.drawRect(QRectF(r.left() + 1, r.top() + r.height() * 0.12, r.width() - 2, r.height() * 0.1));
    return d;
}

// Draws the 16 segments of a level meter, all in grey or, for the name "lit", all in their
// colours. Rows of equal size put the segments in the same places, so the lit picture fits exactly
// over the unlit one.
TDrawn DrawMeter(const TItemRow& row)
{
    TDrawn d;
    d.Image = NewImage(row.Size);
    QPainter p(&d.Image);
    Prepare(p);
    const int segments = 16;
    const double w = double(row.Size.width()) / segments;
    const bool lit = row.Name == u"lit";
    for (int i = 0; i < segments; ++i) {
        // Segments 0 to 9 are green, 10 to 12 yellow and 13 to 15 red.
        const QColor c = !lit ? QColor(0xd0, 0xd4, 0xd8) : i < 10 ? kGreen : i < 13 ? QColor(0xe8, 0xc0, 0x20) : kRed;
        // One pixel is left free on each side, so segments stand two pixels apart. A meter 160
        // wide has steps of 10 and bars of 8. Steps of two pixels or less would leave no bar at
        // all.
        p.fillRect(QRectF(i * w + 1, 1, w - 2, row.Size.height() - 2), c);
    }
    return d;
}

// The clock's hand, pointing up from the centre, for the screen to turn.
TDrawn DrawHand(const TItemRow& row)
{
    TDrawn d;
    d.Image = NewImage(row.Size);
    QPainter p(&d.Image);
    Prepare(p);
    const QRectF r(QPointF(0, 0), QSizeF(row.Size));
    p.setPen(Stroke(r, kRed, 0.6));
    // The hand starts at the exact centre of the image, so turning the picture about its centre
    // turns the hand about its foot.
    p.drawLine(At(r, 0.5, 0.5), At(r, 0.5, 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The hub comes last to cover the foot of the hand.
    p.drawEllipse(At(r, 0.5, 0.5), r.width() * 0.06, r.width() * 0.06);
    return d;
}

// A picture of the row's size drawn by draw(painter, its rectangle).
template <class TDraw>
TDrawn Painted(const TItemRow& row, TDraw draw)
{
    TDrawn d;
    d.Image = NewImage(row.Size);
    QPainter p(&d.Image);
    Prepare(p);
    // The rectangle starts at the origin. DrawBattery and DrawLid rely on that where they compute
    // positions from the width and height alone, without adding its left or top.
    draw(p, QRectF(QPointF(0, 0), QSizeF(row.Size)));
    return d;
}

// The game's question number: a round badge of the colour with a light rim.
TDrawn DrawBadge(const TItemRow& row)
{
    return Painted(row, [&](QPainter& p, const QRectF& whole) {
        // Leaves room for the outer half of the rim. An item 108 wide has a circle of 100 and a
        // rim of 6, of which 3 lie outside the circle, inside the 4 pixels kept free. The number
        // itself is not part of the picture.
        const QRectF r = whole.adjusted(4, 4, -4, -4);
        const QColor c = ColourOf(row.Name, kAccent);
        // The light starts up and to the left of the centre, which makes the flat circle look like
        // a ball.
        QRadialGradient fill(r.center() - QPointF(r.width() * 0.15, r.height() * 0.2), r.width() * 0.7);
        fill.setColorAt(0, c.lighter(125));
        fill.setColorAt(1, c.darker(115));
        p.setPen(QPen(QColor(255, 255, 255, 230), r.width() * 0.06));
        p.setBrush(fill);
        p.drawEllipse(r);
    });
}

// The game's battery: a glass box with marks at each tenth; the fills are drawn inside it.
TDrawn DrawBattery(const TItemRow& row)
{
    return Painted(row, [](QPainter& p, const QRectF& r) {
        const double w = r.width();
        const double line = w * 0.05;
        // Moved in by a full line width: the outline is centred on this edge, so half a line of
        // clear space remains outside it.
        const QRectF box = r.adjusted(line, line, -line, -line);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf4, 0xf7, 0xfa, 235));
        p.drawRoundedRect(box, w * 0.12, w * 0.12);
        p.setPen(QPen(QColor(0x9a, 0xa8, 0xb4, 160), line * 0.4));
        for (int i = 1; i < 10; ++i) {
            // The tenths are measured on the whole height of the image, not on the box inside it:
            // 200 high puts the marks at 20, 40 and on to 180. A fill meant to agree with them has
            // to use the same measure.
            const double y = r.top() + r.height() * i / 10.0;
            p.drawLine(QPointF(w * 0.72, y), QPointF(w * 0.86, y));
        }
        // The glass is filled first without a pen and outlined last without a brush, so that the
        // marks lie on the glass and the outline stays on top.
        p.setPen(QPen(QColor(0x3a, 0x4a, 0x5a), line));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, w * 0.12, w * 0.12);
    });
}

// The battery's lid: a bar with a knob, hinged at its left end.
TDrawn DrawLid(const TItemRow& row)
{
    return Painted(row, [](QPainter& p, const QRectF& r) {
        const double h = r.height();
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, QColor(0x7a, 0x8c, 0x9c));
        fill.setColorAt(1, QColor(0x3a, 0x4a, 0x5a));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0, h * 0.35, r.width(), h * 0.6), h * 0.25, h * 0.25);
        // The knob reaches down to 0.5 of the height while the bar starts at 0.35; the overlap
        // joins the two without a gap.
        p.drawRoundedRect(QRectF(r.width() * 0.38, 0, r.width() * 0.24, h * 0.5), h * 0.15, h * 0.15);
        p.setBrush(QColor(0xe8, 0xc0, 0x20));
        // The hinge pin sits at half the height of the bar, which runs from 0.35 to 0.95, so at
        // 0.65. In a lid 40 high its centre is at (18, 26).
        p.drawEllipse(QPointF(h * 0.45, h * 0.65), h * 0.18, h * 0.18);
    });
}

// One repeat of the subtitle editor's time ruler: a long tick and four short ones.
TDrawn DrawRuler(const TItemRow& row)
{
    TDrawn d;
    d.Image = QImage(row.Size, QImage::Format_ARGB32_Premultiplied);
    d.Image.fill(QColor(0xf4, 0xf4, 0xf0));
    QPainter p(&d.Image);
    p.setPen(QPen(kInk, 1));
    const int h = row.Size.height();
    for (int i = 0; i < 5; ++i) {
        // Multiplying before dividing keeps the rounding error of each tick below one pixel: a
        // width of 52 gives 0, 10, 20, 31 and 41. No tick is drawn at the right edge, because the
        // next repeat begins there with its long one.
        const int x = i * row.Size.width() / 5;
        // Ticks grow from the bottom: the first fills the whole height, the others reach up a
        // third of it.
        p.drawLine(x, h - 1, x, i == 0 ? 0 : h * 2 / 3);
    }
    return d;
}

// 16-bit mono PCM at 22050 Hz: a RIFF "WAVE" file of the samples.
QByteArray Wave(const std::vector<double>& samples)
{
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    // Samples are clamped to -1..1 before scaling. The largest result is 32000, below the 16-bit
    // limit of 32767, so the cast cannot overflow.
    for (const double s : samples)
        pcm.push_back(std::int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32000)));
    // The rate given here must stay equal to the one in Tones; otherwise the notes would play at
    // another pitch and speed.
    return WavePcm16(pcm, 22050, 1);
}

// Notes of (frequency, seconds), each with a short fade so that nothing clicks.
QByteArray Tones(std::initializer_list<std::pair<double, double>> notes, bool square = false)
{
    constexpr double rate = 22050;
    std::vector<double> samples;
    for (const auto& [freq, seconds] : notes) {
        const int n = int(seconds * rate);
        for (int i = 0; i < n; ++i) {
            const double t = i / rate;
            // The level is the lowest of three: full, a rise over 10 ms (220.5 samples) and a fall
            // over 20 ms (441 samples). A note begins at 0 and its last sample is at 1/441. The
            // 0.03 second note of "pop" has 661 samples, just enough for the rise and the fall to
            // meet close to full level; a shorter note would stay quieter.
            const double fade = std::min({ 1.0, i / (0.01 * rate), (n - i) / (0.02 * rate) });
            double v = std::sin(2 * std::numbers::pi * freq * t);
            // A square wave carries more energy than a sine of the same height and sounds louder,
            // so it is held to 0.6.
            if (square)
                v = v >= 0 ? 0.6 : -0.6;
            // Halving leaves headroom: after the scaling in Wave a sine peaks near 16000 and a
            // square wave at 9600.
            samples.push_back(0.5 * v * fade);
        }
    }
    return Wave(samples);
}

// Picks the notes for a sound by its name and returns them as a complete WAV file.
QByteArray Sound(const QString& name)
{
    if (name == u"buzz")
        return Tones({ { 150, 0.45 } }, true);
    if (name == u"success")
        return Tones({ { 660, 0.12 }, { 880, 0.25 } });
    if (name == u"correct")
        return Tones({ { 523, 0.08 }, { 659, 0.08 }, { 784, 0.2 } });
    if (name == u"wrong")
        return Tones({ { 440, 0.15 }, { 220, 0.3 } }, true);
    if (name == u"pop")
        return Tones({ { 520, 0.03 }, { 980, 0.05 } });
    if (name == u"notify")
        return Tones({ { 988, 0.12 } });
    // Any other name gets a short high blip, so a sound row does not fail because of its name.
    return Tones({ { 1200, 0.06 } });
}

// Reads NUMBER, KIND[:WxH], NAME and WHAT separated by tabs. "12, strip:32x32, play, Player" with
// tabs for the commas gives number 12, kind "strip" and cells of 32x32. After a false return the
// row may be half filled and must not be used.
bool ParseRow(const QString& line, TItemRow& row)
{
    const QStringList cols = line.split(u'\t');
    // Empty columns are kept by the split, so a row without a description still needs its third
    // tab.
    if (cols.size() != 4)
        return false;
    bool ok = false;
    row.Number = cols[0].toInt(&ok);
    if (!ok || row.Number < 1 || row.Number > 1000)
        return false;
    const QStringList kind = cols[1].split(u':');
    row.Kind = kind[0];
    // The size for a kind without a colon; the lines below replace it or reject the row.
    row.Size = QSize(48, 48);
    if (kind.size() == 2) {
        const QStringList wh = kind[1].split(u'x');
        bool okW = false, okH = false;
        // A size without exactly one "x", such as ":32", leaves both flags false and the row is
        // refused. The limit of 4096 applies to one cell, and a strip multiplies its width by the
        // number of its symbols.
        row.Size = wh.size() == 2 ? QSize(wh[0].toInt(&okW), wh[1].toInt(&okH)) : QSize();
        if (!okW || !okH || row.Size.width() < 1 || row.Size.height() < 1 || row.Size.width() > 4096
            || row.Size.height() > 4096)
            return false;
    }
    row.Name = cols[2];
    row.What = cols[3];
    return true;
}

// Chooses the drawing function by kind and fills d. It returns false for an unknown kind, an
// unknown watermark or an image that came out null, which the caller reports with the table's line
// number.
bool Draw(const TItemRow& row, TDrawn& d)
{
    // The light kinds are drawn in white, for dark bars and menus.
    const QColor ink = row.Kind.startsWith(u"light") ? QColor(Qt::white) : kInk;
    if (row.Kind == u"icon" || row.Kind == u"lighticon") {
        d = DrawStrip(row, row.Size, ink);
        // An icon is drawn as a strip, and dropping the frame names makes AddImage store it as one
        // plain picture.
        d.Frames.clear();
    } else if (row.Kind == u"strip" || row.Kind == u"lightstrip") {
        d = DrawStrip(row, row.Size, ink);
    } else if (row.Kind == u"button") {
        d = DrawButton(row);
    } else if (row.Kind == u"keycap") {
        d = DrawKeycap(row);
    } else if (row.Kind == u"cards") {
        d = DrawCards(row);
    } else if (row.Kind == u"tile") {
        d = DrawTile(row);
    } else if (row.Kind == u"ninepatch") {
        d = DrawNinePatch(row);
    } else if (row.Kind == u"picture") {
        d = DrawPicture(row);
    } else if (row.Kind == u"watermark") {
        d.Image = NewImage(row.Size);
        QPainter p(&d.Image);
        Prepare(p);
        // A watermark has to be a known scene. There is no title card to fall back on as in
        // DrawPicture.
        if (!DrawWatermark(p, QRectF(QPointF(0, 0), QSizeF(row.Size)), row.Name))
            return false;
    } else if (row.Kind == u"calendar") {
        d = DrawCalendar(row);
    } else if (row.Kind.startsWith(u"notebook.")) {
        // The whole kind is passed on, prefix included; what follows the dot is not checked here.
        d.Image = DrawNotebookPicture(row.Kind, row.Size, d.FrameSize, d.Frames);
    } else if (row.Kind == u"meter") {
        d = DrawMeter(row);
    } else if (row.Kind == u"hand") {
        d = DrawHand(row);
    } else if (row.Kind == u"badge") {
        d = DrawBadge(row);
    } else if (row.Kind == u"battery") {
        d = DrawBattery(row);
    } else if (row.Kind == u"lid") {
        d = DrawLid(row);
    } else if (row.Kind == u"ruler") {
        d = DrawRuler(row);
    } else if (row.Kind == u"equation") {
        d.Image = DrawEquationPictures(row.Name, row.Size, d.Frames);
        // The row's size is that of one equation frame, as AddImage needs it to place the frames,
        // and not that of the returned image.
        d.FrameSize = row.Size;
    } else {
        return false;
    }
    return !d.Image.isNull();
}

// Converts a drawing to a DIB with its frames and insets and puts it into the pack under the row's
// number.
bool AddImage(TResourcePackWriter& pack, const TItemRow& row, const TDrawn& d)
{
    TDibObject dib;
    dib.AssignBitmap(d.Image);
    if (!d.Frames.empty()) {
        dib.SetFrameDimension(d.FrameSize.width(), d.FrameSize.height());
        // Frames lie in a single row, so frame i starts at i times the frame width: the third one
        // of 48 wide starts at x = 96. The order of names in d.Frames must match the order in
        // which the cells were painted.
        for (std::size_t i = 0; i < d.Frames.size(); ++i)
            dib.AddFrameInfo(QPoint(int(i) * d.FrameSize.width(), 0), QPoint(0, 0), d.FrameSize, d.FrameSize, d.Frames[i]);
    }
    dib.SetCapInsets(d.Margins);
    // Only the kind "picture" may be stored with loss, and only above 65536 pixels: 256x256 is
    // still kept exactly, 320x240 with its 76800 is not. Strips, buttons and watermarks stay
    // lossless at any size.
    const bool photo = row.Kind == u"picture" && d.Image.width() * d.Image.height() > 256 * 256;
    return pack.SetImage(row.Number, dib, photo ? kPhoto : kLossless);
}

} // namespace

// Returns false with a message in error at the first problem. The target's path is added to made
// only after the file has been saved, so made lists no failed pack.
bool WriteGuiResources(const QString& source, const QString& data, QStringList& made, QString& error)
{
    const QString table = source + QStringLiteral("/gui/items.tsv");
    QFile in(table);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(table);
        return false;
    }
    TResourcePackWriter pack;
    int lineNo = 0;
    while (!in.atEnd()) {
        QString line = QString::fromUtf8(in.readLine());
        // Only line endings are cut off. Trimming the line would also remove a trailing tab, and a
        // row with an empty last column would then have three columns and be refused.
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        // Counted before blank lines and comments are skipped, so the number in a message is the
        // line's place in the file.
        ++lineNo;
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        TItemRow row;
        if (!ParseRow(line, row)) {
            error = QStringLiteral("%1:%2: expected NUMBER<tab>KIND[:WxH]<tab>NAME<tab>WHAT").arg(table).arg(lineNo);
            return false;
        }
        bool added = false;
        // A picture kept as a file beside the table stands in for the drawn one.
        const QString kept = source + QStringLiteral("/gui/%1.png").arg(row.Number);
        // Sounds, trackers and templates are tested before the kept file, so a PNG with their
        // number does not replace them.
        if (row.Kind == u"sound") {
            added = pack.SetData(row.Number, row.Name + QStringLiteral(".wav"), Sound(row.Name));
        } else if (row.Kind == u"tracker") {
            // One tracker number stands for the ABC lesson menu; each other tracker row gets the
            // conversation menu. An empty result counts as a failure.
            const QByteArray menu = row.Number == ABCLessonMenuItem ? ABCLessonMenuData(source) : ConversationMenuData(source);
            added = !menu.isEmpty() && pack.SetData(row.Number, row.Name + QStringLiteral(".trk"), menu);
        } else if (row.Kind == u"template") {
            // Three sources are asked in turn by number, and the first that returns data wins. A
            // number known to two of them is served by the earlier one, so the numbers should not
            // overlap.
            QByteArray formats = DictTemplateData(row.Number);
            if (formats.isEmpty())
                formats = WritingTemplateData(row.Number);
            if (formats.isEmpty())
                formats = ReferenceTemplateData(row.Number);
            added = !formats.isEmpty() && pack.SetData(row.Number, row.Name + QStringLiteral(".itf"), formats);
        } else if (QFileInfo::exists(kept)) {
            TDrawn d;
            // A kept picture is taken at its own pixel size; the row's size is not applied, and no
            // frames or margins are set. The row's kind then matters only for the choice of
            // compression in AddImage.
            d.Image = QImage(kept).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            added = !d.Image.isNull() && AddImage(pack, row, d);
        } else {
            TDrawn d;
            // The order matters: AddImage may run only after Draw has returned true, since a
            // failed drawing can leave d without an image.
            added = Draw(row, d) && AddImage(pack, row, d);
        }
        if (!added) {
            error = QStringLiteral("%1:%2: cannot make item %3 of kind %4").arg(table).arg(lineNo).arg(row.Number).arg(row.Kind);
            return false;
        }
    }
    const QString target = data + QStringLiteral("/KyGUI.rsf");
    // The pack has been held in memory up to this call; a failed save passes its own message on to
    // the caller.
    if (const Result<void> saved = pack.SaveToFile(target); !saved) {
        error = saved.error().Text;
        return false;
    }
    made << target;
    return true;
}
