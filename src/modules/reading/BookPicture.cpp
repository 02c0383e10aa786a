#include "modules/reading/BookPicture.h"

#include "imaging/DibCanvas.h"
#include "controls/Theme.h"

#include <QLocale>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace {

constexpr QSizeF kCoverSize(433, 682);
constexpr QPointF kCoverAt(224, 74);
constexpr double kCoverShear = -3.5;
constexpr float kCoverOpacity = 0.8f;
constexpr QSizeF kSpineSize(682, 34);
constexpr QPointF kSpineAt(185, 57);
constexpr double kSpineShear = 27.5;
constexpr float kSpineOpacity = 0.4f;
constexpr QPointF kBadgeAt(18, 369);

// A vertical shear of angle degrees about the top-left corner, which then lands at the point:
// each column moves down by its x times the angle's tangent.
QTransform ShearAt(QPointF at, double degrees)
{
    return QTransform(1, std::tan(degrees * std::numbers::pi / 180.0), 0, 1, at.x(), at.y());
}

} // namespace

QImage MakeSpineTitle(const QString& ATitle)
{
    QImage strip(QSize(int(kSpineSize.height()), int(kSpineSize.width())), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    const std::unique_ptr<TDibCanvas> surface = TDibCanvas::CreateFromBitmap(&strip, TCanvasQuality::HighQuality);
    surface->SetScaleFactor(1.0f);
    if (!surface->BeginScene())
        return {};
    QFont font(QStringLiteral("Myriad Condense"));
    font.setPointSizeF(24);
    font.setBold(true);
    font.setItalic(false);
    font.setStretch(QFont::Unstretched);
    surface->SetFont(font);
    surface->SetTextColor(theme::TextOnDark.Stored());
    // Written along the strip's length and turned a quarter clockwise, so it reads downwards.
    surface->Canvas()->setTransform(QTransform(0, 1, -1, 0, kSpineSize.height(), 0));
    surface->DrawText(QRectF(QPointF(0, 0), kSpineSize), QLocale().toUpper(ATitle), dtoCenter | dtoVCenter);
    surface->EndScene();
    return strip;
}

QImage MakeBigBook(const QImage& ACover, const QString& ATitle, bool AAudio, const QImage& ABook, const QImage& ABadge)
{
    if (ABook.isNull())
        return {};
    QImage book(ABook.size(), QImage::Format_ARGB32_Premultiplied);
    book.fill(Qt::transparent);
    const QImage spine = MakeSpineTitle(ATitle);
    const std::unique_ptr<TDibCanvas> surface = TDibCanvas::CreateFromBitmap(&book, TCanvasQuality::HighQuality);
    surface->SetScaleFactor(1.0f);
    if (!surface->BeginScene())
        return {};
    QPainter* canvas = surface->Canvas();
    surface->DrawBitmap(ABook, 0, 0);
    // The cover is stretched to its place and sheared in one resampling.
    canvas->setTransform(ShearAt(kCoverAt, kCoverShear));
    if (!ACover.isNull())
        surface->DrawBitmap(ACover, QRectF(QPointF(0, 0), kCoverSize), kCoverOpacity);
    canvas->setTransform(ShearAt(kSpineAt, kSpineShear));
    surface->DrawBitmap(spine, QRectF(QPointF(0, 0), QSizeF(spine.size())), kSpineOpacity);
    canvas->resetTransform();
    if (AAudio && !ABadge.isNull())
        surface->DrawBitmap(ABadge, float(kBadgeAt.x()), float(kBadgeAt.y()));
    surface->EndScene();
    return book;
}
