#include "modules/reading/BookPicture.h"

#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"

#include <QLocale>
#include <QPainter>
#include <QTransform>

namespace {

constexpr QSize kCoverSize(433, 682);
constexpr QPointF kCoverAt(224, 74);
constexpr QSizeF kCoverShear(0, -3.5);
constexpr std::uint16_t kCoverOpacity = 80;
constexpr QSizeF kSpineSize(682, 34);
constexpr QPointF kSpineAt(185, 57);
constexpr QSizeF kSpineShear(0, 27.5);
constexpr std::uint16_t kSpineOpacity = 40;
constexpr QPointF kBadgeAt(18, 369);

} // namespace

QImage MakeSpineTitle(const QString& ATitle)
{
    TDibCanvas surface(TCanvasQuality::HighQuality);
    const float scale = surface.ScaleFactor();
    surface.SetCanvasSize(int(kSpineSize.width() * scale), int(kSpineSize.height() * scale));
    if (!surface.BeginScene())
        return {};
    surface.Clear();
    QFont font(QStringLiteral("Myriad Condense"));
    font.setPointSizeF(24);
    font.setBold(true);
    font.setItalic(false);
    font.setStretch(QFont::Unstretched);
    surface.SetFont(font);
    surface.SetTextColor(0xFFFFFF);
    surface.DrawText(QRectF(QPointF(0, 0), kSpineSize), QLocale().toUpper(ATitle), dtoCenter | dtoVCenter);
    surface.EndScene();

    // The strip at its logical size, then turned.
    QImage strip(kSpineSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        surface.DrawStretchOn(&p, 0, 0, float(kSpineSize.width()), float(kSpineSize.height()), 1.0f);
    }
    return strip.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
}

QImage MakeBigBook(const QImage& ACover, const QString& ATitle, bool AAudio, const QImage& ABook, const QImage& ABadge)
{
    if (ABook.isNull())
        return {};
    QImage stretched(kCoverSize, QImage::Format_ARGB32_Premultiplied);
    stretched.fill(Qt::transparent);
    if (!ACover.isNull()) {
        QPainter p(&stretched);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(kCoverSize)), ACover);
    }
    TDibObject cover;
    cover.AssignBitmap(stretched);

    TDibCanvas surface(TCanvasQuality::HighQuality);
    surface.SetScaleFactor(1.0f);
    surface.SetCanvasSize(ABook.width(), ABook.height());
    if (!surface.BeginScene())
        return {};
    surface.Clear();
    TDGDibContext* context = surface.Context();
    surface.DrawBitmap(ABook, 0, 0);
    context->DrawSkew(&cover, kCoverAt, QPointF(0, 0), kCoverShear, kCoverOpacity);
    TDibObject spine;
    spine.AssignBitmap(MakeSpineTitle(ATitle));
    context->DrawSkew(&spine, kSpineAt, QPointF(0, 0), kSpineShear, kSpineOpacity);
    if (AAudio && !ABadge.isNull())
        surface.DrawBitmap(ABadge, float(kBadgeAt.x()), float(kBadgeAt.y()));
    surface.EndScene();
    return surface.Bitmap() ? surface.Bitmap()->copy() : QImage();
}
