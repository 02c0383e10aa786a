#include "BookPictures.h"

#include "GuiDrawing.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

using namespace gui_drawing;

// The template is drawn in the coordinates the preview lays its parts at: the cover sheared from
// (224, 74) over 433 x 682 units, the spine from (185, 57) over 34 units, on a 720 x 800 picture.
void BookTemplate(QPainter& p, const QRectF& r)
{
    p.save();
    p.scale(r.width() / 720.0, r.height() / 800.0);
    QRadialGradient shadow(QPointF(440, 772), 320);
    shadow.setColorAt(0, QColor(0, 0, 0, 120));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(440, 772), 320, 26);

    // The back board, then the page block showing at the fore edge and the foot.
    p.setBrush(QColor(0x3A, 0x2A, 0x22));
    p.drawPolygon(QPolygonF({ { 226, 70 }, { 672, 40 }, { 672, 744 }, { 226, 772 } }));
    QLinearGradient pages(QPointF(657, 0), QPointF(670, 0));
    pages.setColorAt(0, QColor(0xE8, 0xE0, 0xCC));
    pages.setColorAt(1, QColor(0xFB, 0xF7, 0xEE));
    p.setBrush(pages);
    p.drawPolygon(QPolygonF({ { 657, 50 }, { 668, 46 }, { 668, 737 }, { 657, 731 } }));
    p.setBrush(QColor(0xF2, 0xEC, 0xDE));
    p.drawPolygon(QPolygonF({ { 224, 756 }, { 657, 730 }, { 668, 737 }, { 230, 764 } }));
    p.setPen(QPen(QColor(0xC8, 0xBE, 0xA8), 1));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(657 + i * 2.7, 50 - i), QPointF(657 + i * 2.7, 731 + i * 1.5));

    // The spine, turned towards the viewer, and the front board under the cover.
    QLinearGradient spine(QPointF(185, 0), QPointF(219, 0));
    spine.setColorAt(0, QColor(0x4A, 0x1E, 0x1A));
    spine.setColorAt(0.5, QColor(0x7A, 0x33, 0x2A));
    spine.setColorAt(1, QColor(0x52, 0x22, 0x1C));
    p.setPen(Qt::NoPen);
    p.setBrush(spine);
    p.drawPolygon(QPolygonF({ { 185, 57 }, { 219, 74.7 }, { 219, 756.7 }, { 185, 739 } }));
    p.setPen(QPen(QColor(0xD8, 0xB0, 0x60, 150), 2));
    for (double y : { 110.0, 690.0 })
        p.drawLine(QPointF(187, y), QPointF(217, y + 17.7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A, 0x18, 0x14));
    p.drawPolygon(QPolygonF({ { 219, 74.7 }, { 224, 74 }, { 224, 756 }, { 219, 756.7 } }));
    p.setBrush(QColor(0xF4, 0xF0, 0xE8));
    p.drawPolygon(QPolygonF({ { 224, 74 }, { 657, 47.5 }, { 657, 729.5 }, { 224, 756 } }));
    p.restore();
}

void AudioBadge(QPainter& p, const QRectF& r)
{
    const QRectF disc = r.adjusted(4, 4, -4, -4);
    p.setPen(QPen(Qt::white, r.width() * 0.04));
    p.setBrush(kAccent);
    p.drawEllipse(disc);
    const QRectF band = Part(r, 0.27, 0.2, 0.73, 0.66);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, r.width() * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(band, 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(Part(r, 0.22, 0.42, 0.34, 0.62), r.width() * 0.03, r.width() * 0.03);
    p.drawRoundedRect(Part(r, 0.66, 0.42, 0.78, 0.62), r.width() * 0.03, r.width() * 0.03);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(r.height() * 0.13));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(Part(r, 0.1, 0.64, 0.9, 0.84), Qt::AlignCenter, QStringLiteral("AUDIO"));
}

// A plain cloth cover with a framed panel, so that a title laid over it reads.
void BookCover(QPainter& p, const QRectF& r)
{
    QLinearGradient cloth(r.topLeft(), r.bottomRight());
    cloth.setColorAt(0, QColor(0x3E, 0x5C, 0x76));
    cloth.setColorAt(1, QColor(0x22, 0x36, 0x4A));
    p.fillRect(r, cloth);
    p.fillRect(QRectF(r.left(), r.top(), r.width() * 0.06, r.height()), QColor(0, 0, 0, 60));
    p.setPen(QPen(QColor(0xD8, 0xC0, 0x80, 170), std::max(1.0, r.width() * 0.012)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Part(r, 0.14, 0.08, 0.92, 0.92));
    p.drawRect(Part(r, 0.17, 0.1, 0.89, 0.9));
}

// The label at the head of the device strip: a caption turned upright on a clear ground, so it
// reads as the strip's name and not as a book without a cover.
void DeviceSide(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(Part(r, 0.8, 0.04, 0.9, 0.96), r.width() * 0.05, r.width() * 0.05);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(r.width() * 0.36));
    p.setFont(font);
    p.setPen(Qt::white);
    p.save();
    p.translate(r.left() + r.width() * 0.4, r.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-r.height() / 2, -r.width() * 0.4, r.height(), r.width() * 0.8), Qt::AlignCenter,
        QStringLiteral("MY BOOKS"));
    p.restore();
}

} // namespace

bool DrawBookPicture(QPainter& p, const QRectF& r, const QString& name)
{
    if (name == u"booktemplate")
        BookTemplate(p, r);
    else if (name == u"audiobadge")
        AudioBadge(p, r);
    else if (name == u"bookcover")
        BookCover(p, r);
    else if (name == u"deviceside")
        DeviceSide(p, r);
    else
        return false;
    return true;
}
