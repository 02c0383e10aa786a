// Path text of the symbol table's glyphs (and of scenes): parsed, written again, stretched by
// point number and filled. Whatever parsed must read back the same and fill without a crash.
#include "equations/PathData.h"
#include "equations/PathDataEx.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 15)
        return 0;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const TPathData path(text);
    const QString written = path.Data();
    const TPathData again(written);
    if (again.Count() != path.Count() || again.Data() != written)
        std::abort();
    TPathDataEx ex;
    ex.PathFrom(path);
    for (int i = 0; i < 40; i += 3)
        ex.MoveRelPointTo(i, 1.5, -2);
    const TPathData stretched = ex.ToPathData();
    const QRectF b = stretched.GetBounds();
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Only paths of sane extent are filled; Qt's rasteriser is not what is tested here.
    if (std::isfinite(b.width()) && std::isfinite(b.height()) && b.width() < 1e6 && b.height() < 1e6)
        p.fillPath(stretched.ToPainterPath(), Qt::black);
    return 0;
}
