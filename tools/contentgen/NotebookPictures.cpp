#include "NotebookPictures.h"

#include "GuiDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace gui_drawing;

namespace {

QImage Blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A clear picture of size pixels, drawn by draw in units of two pixels over the unit rectangle.
template <class F>
QImage Drawn(QSize size, F draw)
{
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(2, 2);
    draw(p, QRectF(0, 0, size.width() / 2.0, size.height() / 2.0));
    return image;
}

QFont Sans(double pixels, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

// The ruled sheet with its two captions, in units (the painter is scaled by two); the top edge
// torn when it has left the pad.
void DrawSheet(QPainter& p, const QRectF& r, bool torn)
{
    QPainterPath sheet;
    if (torn) {
        sheet.moveTo(r.left(), r.top() + 4);
        for (double x = r.left(); x < r.right(); x += 8)
            sheet.lineTo(std::min(x + 4, r.right()), r.top() + ((int(x / 8) % 2) ? 1 : 6));
        sheet.lineTo(r.right(), r.top() + 3);
    } else {
        sheet.moveTo(r.topLeft());
        sheet.lineTo(r.topRight());
    }
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawPath(sheet.translated(2, 2));
    p.setBrush(QColor(0xff, 0xfc, 0xf0));
    p.drawPath(sheet);
    p.setPen(QPen(QColor(0xb8, 0xd4, 0xec), 1));
    for (double y = r.top() + 38; y < r.bottom() - 4; y += 24)
        p.drawLine(QPointF(r.left() + 6, y), QPointF(r.right() - 6, y));
    // The margin line and the two captions left of the fields.
    p.setPen(QPen(QColor(0xe8, 0x9a, 0x9a), 1));
    p.drawLine(QPointF(r.left() + 76, r.top() + 6), QPointF(r.left() + 76, r.bottom() - 4));
    p.setPen(kInk);
    p.setFont(Sans(11, true));
    p.drawText(QRectF(r.left() + 8, r.top() + 12, 66, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Word"));
    p.drawText(QRectF(r.left() + 8, r.top() + 40, 66, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Meaning"));
}

void Board(QPainter& p, const QRectF& r)
{
    // A wooden clipboard with the pad of sheets on it.
    QLinearGradient wood(r.topLeft(), r.bottomRight());
    wood.setColorAt(0, QColor(0xc9, 0x9a, 0x62));
    wood.setColorAt(1, QColor(0xa8, 0x77, 0x45));
    p.setPen(QPen(QColor(0x7a, 0x52, 0x2c), 1.5));
    p.setBrush(wood);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 10, 10);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    for (double y = 14; y < r.height(); y += 17)
        p.drawLine(QPointF(8, y), QPointF(r.width() - 8, y + 3));
    // The pad: sheets under the top one peek out below it.
    const QRectF sheet(96, 40, 316, 150);
    for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf2, 0xee, 0xe0).darker(100 + i * 4));
        p.drawRect(sheet.translated(i * 1.5, i * 2.0));
    }
    DrawSheet(p, sheet, false);
    // The clip holding the pad.
    p.setPen(QPen(QColor(0x5c, 0x66, 0x70), 1.5));
    p.setBrush(QColor(0x9a, 0xa3, 0xab));
    p.drawRoundedRect(QRectF(sheet.center().x() - 40, sheet.top() - 10, 80, 16), 4, 4);
    // The buttons' strip on the left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(QRectF(6, 40, 84, 150), 8, 8);
}

void Calendar(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(r.adjusted(3, 5, -1, -1), 8, 8);
    p.setPen(QPen(kMuted, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r.adjusted(1, 3, -3, -3), 8, 8);
    // The red band for the month, with two rings on top.
    QPainterPath band;
    band.setFillRule(Qt::WindingFill);
    band.addRoundedRect(QRectF(1, 3, r.width() - 4, 40), 8, 8);
    band.addRect(QRectF(1, 25, r.width() - 4, 18));
    p.setPen(Qt::NoPen);
    p.fillPath(band.simplified(), kRed);
    p.setBrush(QColor(0x5c, 0x66, 0x70));
    for (double x : { r.width() * 0.28, r.width() * 0.72 - 4 })
        p.drawRoundedRect(QRectF(x, 0, 6, 12), 3, 3);
    // A fold at the bottom.
    p.setPen(QPen(QColor(0xe4, 0xe4, 0xe4), 1));
    p.drawLine(QPointF(8, r.height() - 14), QPointF(r.width() - 12, r.height() - 14));
}

QImage Papers(QSize cell, QSize& frameSize, std::vector<QString>& frames)
{
    // Frame 0 is blank; papers 1 to 3 lie at the top-left of frames 1 to 3, at their own sizes.
    const QSizeF sizes[3] = { QSizeF(180, 130), QSizeF(150, 110), QSizeF(132, 115) };
    const QColor colours[3] = { QColor(0xff, 0xec, 0x8a), QColor(0xc4, 0xf0, 0xae), QColor(0xff, 0xc8, 0xda) };
    QImage image = Blank(QSize(cell.width() * 4, cell.height()));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int k = 0; k < 3; ++k) {
        p.save();
        p.translate(cell.width() * (k + 1), 0);
        p.scale(2, 2);
        const QSizeF s = sizes[k];
        const QRectF paper(3, 6, s.width() - 8, s.height() - 10);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRect(paper.translated(3, 3));
        QLinearGradient fill(paper.topLeft(), paper.bottomLeft());
        fill.setColorAt(0, colours[k].lighter(106));
        fill.setColorAt(1, colours[k]);
        p.setBrush(fill);
        p.drawRect(paper);
        if (k == 0) {
            // A red pin at (87, 31).
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawEllipse(QPointF(89, 34), 7, 7);
            p.setBrush(kRed);
            p.drawEllipse(QPointF(87, 31), 7, 7);
            p.setBrush(QColor(255, 255, 255, 150));
            p.drawEllipse(QPointF(85, 29), 2.5, 2.5);
        } else {
            // A strip of tape across the pin point.
            const QPointF pin = k == 1 ? QPointF(75, 11) : QPointF(68, 10);
            p.setBrush(QColor(0xf4, 0xf4, 0xf0, 190));
            p.drawRect(QRectF(pin.x() - 22, pin.y() - 8, 44, 16));
        }
        p.restore();
    }
    frameSize = cell;
    frames = { QStringLiteral("blank"), QStringLiteral("paper1"), QStringLiteral("paper2"), QStringLiteral("paper3") };
    return image;
}

} // namespace

QImage DrawNotebookPicture(const QString& kind, QSize size, QSize& frameSize, std::vector<QString>& frames)
{
    if (kind == u"notebook.board")
        return Drawn(size, Board);
    if (kind == u"notebook.sheet")
        return Drawn(size, [](QPainter& p, const QRectF& r) { DrawSheet(p, r.adjusted(0, 0, -3, -3), true); });
    if (kind == u"notebook.calendar")
        return Drawn(size, Calendar);
    if (kind == u"notebook.papers")
        return Papers(size, frameSize, frames);
    return QImage();
}
