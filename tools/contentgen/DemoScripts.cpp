/*
 * Builds the scripts scene from its text and saves it, drawing the pictures the text asks for
 * instead of loading them. BuildSceneFromGameText gets scriptsPicture as a callback from picture
 * name to image.
 */
#include "DemoScripts.h"

#include "DemoGames.h"

#include "scene/model/Scene.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

// Knows "panel" and names that start with "button:"; any other name gives a null image.
QImage scriptsPicture(const QString& name)
{
    if (name == u"panel") {
        QImage image(960, 540, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xFF, 0xF8, 0xE8));
        return image;
    }
    if (!name.startsWith(u"button:"))
        return QImage();
    // A blue plate with its caption in white, large enough to read at scale 1.
    QImage image(200, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and those outside the rounded corners are not painted
    // later, so they must be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x4E, 0x79), 2));
    p.setBrush(QColor(0x2E, 0x75, 0xB6));
    // The inset of 2 leaves room for the outline, whose 2-pixel pen reaches 1 pixel beyond the
    // rectangle.
    p.drawRoundedRect(QRectF(2, 2, 196, 76), 16, 16);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The caption follows the 7 characters of "button:", so "button:Say_hello" shows "Say hello".
    p.drawText(QRectF(0, 0, 200, 80), Qt::AlignCenter, name.mid(7).replace(u'_', u' '));
    return image;
}

} // namespace

std::unique_ptr<TDGScene> BuildScriptsScene(const QString& source, QString& error)
{
    return BuildSceneFromGameText(source + QStringLiteral("/scenes/scripts/Scripts.txt"), &scriptsPicture, error);
}

bool WriteScriptsScene(const QString& source, const QString& data, QStringList& made, QString& error)
{
    std::unique_ptr<TDGScene> scene = BuildScriptsScene(source, error);
    if (!scene)
        return false;
    const QString path = data + QStringLiteral("/Scripts.gmf");
    if (!scene->SaveToFile(path)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, scene->LastError().Text);
        return false;
    }
    made << path;
    return true;
}
