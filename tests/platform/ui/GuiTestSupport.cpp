/*
 * Saves test pictures and reads colours back at logical positions, so that a check written in
 * logical units holds at a device pixel ratio of 1 or 2 alike.
 */
#include "GuiTestSupport.h"

#include <QDir>

#include <cstdlib>

void SaveShot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KY_TEST_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

double ExpectedScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

QColor LogicalPixel(const QImage& shot, double x, double y)
{
    const double dpr = shot.devicePixelRatio();
    return shot.pixelColor(int(x * dpr), int(y * dpr));
}

int InkIn(const QImage& shot, const QRect& area, const QColor& back)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = LogicalPixel(shot, x, y);
            // The sum binds tighter than the comparison, so a pixel adds 1 or 0: differences of
            // 30, 30 and 30 make 90 and do not count, 91 does.
            ink += std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) + std::abs(c.blue() - back.blue()) > 90;
        }
    }
    return ink;
}
